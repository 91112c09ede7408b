// The materials block reader.
#include "model_input/materials.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/problem_control.hpp"
#include "model/databases.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Reads the materials block into two pool arrays: MATS with two names per material and PROM with
// eight properties. MLPROM creates them as large as space and the model limit allow, has LPROM
// fill them, and cuts them to the highest material number. Each data line applies to a set of
// material numbers, filled by from_database when item 2 is a word and by from_values otherwise. A
// Store carries the array addresses, the capacity, the number offset and the counts through these
// steps. MaterialDefinido later relies on the names written here.
constexpr int kProps = 8;
constexpr int kNameWidth = 12;

input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

// The arrays being filled and the reading state of the block.
struct Store {
  double* prom = nullptr;  // capacity x 8
  char* mats = nullptr;    // capacity x 2 texts of 12
  int capacity = 0;
  // Set by a MODIFICAR line through ReadModi and handed to ItemNumbers for each numbered line that
  // follows.
  int offset = 0;
  int count = 0;    // materials defined, repeats included
  int highest = 0;  // highest material number defined
  bool pending = false;

  // Both indices start at 1 and the material runs fastest: with a capacity of 50, P(3, 2) is entry
  // 52. Nothing is checked here, so m must already be known to lie in 1..capacity.
  double& P(int m, int p) const { return prom[static_cast<std::size_t>((m - 1) + (p - 1) * capacity)]; }
  char* name(int m, int j) const { return mats + static_cast<std::size_t>((m - 1) + (j - 1) * capacity) * kNameWidth; }
};

void error_exit() {
  Show("** ERROR ** En lectura de Propiedades de Materiales");
  Show(std::string("   Línea: "_l1) + std::string(CurrentLine()));
  core::STATUS = 1;
}

void memory_notice(const Store& s, int needed) {
  ShowLines({core::list_directed({"Memoria insuficiente para materiales. "}),
             core::list_directed({"Disponible: ", s.capacity, ", necesaria: ", needed})});
}

// A database material for the set: 0 to read on, 1 to stop the block.
int from_database(Store& s, const std::vector<std::int32_t>& set) {
  std::string name, quality;
  // With two items, item 2 holds name and quality joined by an underscore; with more, they are
  // items 2 and 3.
  if (nitems() == 2) {
    SepGamaComp(core::trimmed(item(2).text_w(24)), name, quality);
  } else {
    name = std::string(item(2).text12());
    quality = std::string(item(3).text12());
  }
  name = core::padded(name, kNameWidth);
  quality = core::padded(quality, kNameWidth);
  // The names are stored before the search, so a material whose file is not found is still named,
  // and LPROM still counts it.
  for (std::int32_t m : set) {
    core::put_field(s.name(m, 1), kNameWidth, name);
    core::put_field(s.name(m, 2), kNameWidth, quality);
  }
  const std::string system = core::padded(input::ParamsCP.SISUNI, 4);
  for (int p = 1; p <= kProps; ++p) {
    const std::string_view prop = kNombresPropMat[p - 1];
    int status = 0;
    double value = 0.0;
    model::BUSPROP(core::trimmed(name), core::trimmed(quality), prop, system, "SI", status, value, ".BDM");
    if (status == 0) {
      for (std::int32_t m : set) s.P(m, p) = value;
    } else if (status == 1) {
      // Leaving at the first property gives one notice instead of one for each of the eight. The
      // result 0 lets the block go on.
      Show("* ATENCION * No existe el archivo del material: " + name);
      return 0;
    } else if (status == 2) {
      core::STATUS = 1;  // the quality is not in its file: the load stops after the block
      return 0;
    } else if (status == 3) {
      // The one unsuccessful outcome that goes on to the next property: this one becomes zero and
      // the others are still looked up.
      for (std::int32_t m : set) s.P(m, p) = 0.0;
      ShowLines({"** No existe la propiedad: " + std::string(prop),
                 "   de la calidad: " + std::string(core::trimmed(quality)) + ", del material: " +
                     std::string(core::trimmed(name))});
    } else {
      error_exit();
      return 1;
    }
  }
  return 0;
}

// A material given by its values for the set: 0 to read on, 1 to stop.
int from_values(Store& s, const std::vector<std::int32_t>& set) {
  const int n = nitems();
  // The range test is needed here because the set is checked against 1 and the capacity only
  // further down.
  for (std::int32_t m : set)
    if (m >= 1 && m <= s.capacity) {
      core::put_field(s.name(m, 1), kNameWidth, "-");
      core::put_field(s.name(m, 2), kNameWidth, "-");
    }

  struct Check {
    int item;
    std::string_view message;
  };
  static constexpr Check kChecks[] = {
      {2, "El módulo de elasticidad longitudinal debe ser >= 0.0"_l1},
      {3, "El módulo de elasticidad transversal debe ser >= 0.0"_l1},
      {4, "El coeficiente de Poisson debe ser >= 0.0"_l1},
      {5, "El peso específico debe ser >= 0.0"_l1},
      {6, "El coeficiente de dilatación lineal debe ser >= 0.0"_l1},
      {7, "El límite elástico para pandeo debe ser >= 0.0"_l1},
  };
  if (n == 1) Show("Número de datos de materiales menor al esperado,"_l1);
  // Faults are collected, so one pass shows every message that applies before the block stops.
  bool faulty = false;
  if (std::any_of(set.begin(), set.end(), [](std::int32_t m) { return m <= 0; })) {
    Show("El número de materiales debe ser > 0"_l1);
    faulty = true;
  }
  // Items the line does not have are not tested; value() below turns them into 0.0.
  for (const Check& c : kChecks)
    if (c.item <= n && item(c.item).dval < 0.0) {
      Show(c.message);
      faulty = true;
    }
  if (faulty) {
    error_exit();
    return 1;
  }
  if (std::any_of(set.begin(), set.end(), [&](std::int32_t m) { return m > s.capacity; })) {
    memory_notice(s, set.back());
    error_exit();
    return 1;
  }

  auto value = [&](int k) { return k <= n ? item(k).dval : 0.0; };
  for (std::int32_t m : set) {
    for (int p = 1; p <= 6; ++p) s.P(m, p) = value(p + 1);
    // Properties 7 and 8 fall back on item 7. A line of seven items gives properties 6, 7 and 8
    // the same value; with eight items, property 7 takes item 8 and property 8 still takes item 7.
    s.P(m, 7) = n >= 8 ? value(8) : value(7);
    s.P(m, 8) = n >= 9 ? value(9) : value(7);
  }
  // G or Nu from the other, judged on the first material of the set.
  const std::int32_t m0 = set.front();
  // Every material of the set has just received the same values, so the first can speak for all. E
  // = 210000 and Nu = 0.3 give G = 105000 / 1.3, about 80769; E = 210000 and G = 84000 give Nu =
  // 1.25 - 1 = 0.25. When both are given, or both are zero, they stay as read.
  const double E = s.P(m0, 1), G = s.P(m0, 2), Nu = s.P(m0, 3);
  if (G == 0.0 && Nu > 0.0) {
    for (std::int32_t m : set) s.P(m, 2) = E * 0.5 / (Nu + 1.0);
  } else if (G > 0.0 && Nu == 0.0) {
    for (std::int32_t m : set) s.P(m, 3) = E * 0.5 / G - 1.0;
  }
  return 0;
}

// LPROM: the block's lines.
void LPROM(Store& s) {
  std::vector<std::int32_t> set;
  for (;;) {
    if (NextLine(s.pending) != 0) {
      error_exit();
      return;
    }
    UpperItems(2);

    if (item(1).kind_is(input::kinds::ALFA)) {
      switch (ReadModi("MATE", s.offset)) {
        case Modi::Set: continue;
        case Modi::Missing: Show(" Faltan datos para MODIFICAR MATERIALES. Se ignora"); continue;
        case Modi::None: break;
      }
      // This break leaves the reading loop, whereas the one in the switch above leaves only the
      // switch.
      if (IsBlockEnd()) break;
      continue;  // any other word
    }

    const NumbersResult r = ItemNumbers(s.offset, set);
    if (r == NumbersResult::NotNumbers) {
      ShowLines({"   El número del material debe ser entero"_l1,
                 std::string("   Línea: "_l1) + std::string(CurrentLine(70))});
      continue;
    }
    if (r == NumbersResult::ListFailed) {
      error_exit();
      return;
    }
    // An empty set must not go further: front(), back() and the dereferenced max_element below all
    // need at least one number.
    if (set.empty()) continue;

    if (item(2).kind_is(input::kinds::ALFA)) {
      // from_database writes to each number without checking it, so the range is tested before the
      // call. from_values makes its own tests.
      if (std::any_of(set.begin(), set.end(), [](std::int32_t m) { return m <= 0; })) {
        Show("El número de materiales debe ser > 0"_l1);
        error_exit();
        return;
      }
      if (std::any_of(set.begin(), set.end(), [&](std::int32_t m) { return m > s.capacity; })) {
        memory_notice(s, set.back());
        error_exit();
        return;
      }
      if (from_database(s, set) != 0) return;
    } else if (from_values(s, set) != 0) {
      return;
    }

    // Reached only by lines that were accepted. Repeats count again: materials 1, 2 and 2 give a
    // count of 3 and a highest of 2, which brings the notice below.
    s.count += static_cast<int>(set.size());
    s.highest = std::max(s.highest, *std::max_element(set.begin(), set.end()));
    // A provisional figure while the block is read; MLPROM replaces it with the highest number.
    core::TAMMODELO.NumMateriales = s.count;
  }

  if (s.count != s.highest)
    ShowLines({std::string("*AVISO* Núm. materiales definidos:"_l1) + Num(s.count, 4) +
                   std::string(", núm. más alto definido:"_l1) + Num(s.highest, 4),
               "        Numeración no válida"_l1});
}

}  // namespace

void SepGamaComp(std::string_view text, std::string& name, std::string& component) {
  // Both results are blanked first, so a text that is refused returns blanks and not the caller's
  // old values.
  name = std::string(8, ' ');
  component = std::string(12, ' ');
  const std::string_view t = core::trimmed(text);
  const std::size_t bar = t.find('_');
  // The first underscore divides the text: A_B_C gives A and B_C. Without one, the whole text is
  // the name and the empty component is refused with the second notice.
  const std::string_view before = t.substr(0, std::min(bar, t.size()));
  const std::string_view after = bar == std::string_view::npos ? std::string_view{} : t.substr(bar + 1);
  if (before.empty() || before.size() > 8) {
    Show(std::string("* ATENCION * Especificación de gama incorrecta:"_l1) + core::padded(text, 12));
    return;
  }
  if (after.empty() || after.size() > 12) {
    Show("* ATENCION * Especificacion de componente incorrecta: ");
    return;
  }
  name = core::padded(before, 8);
  component = core::padded(after, 12);
}

bool MaterialDefinido(int m) {
  if (m < 1 || m > core::TAMMODELO.NumMateriales) return false;
  static ArregloRecordado mats;
  const ArregloRecordado& a = recuerda_arreglo("MATS", mats);
  // A leading null character marks a row that no line filled. Both ways of reading a material
  // write a name, which is why from_values stores "-" when there is none to give.
  return a.existe && m <= a.nf && core::CHA12(a.pos + m - 1)[0] != '\0';
}

void MLPROM() {
  core::TamModelo& t = core::TAMMODELO;
  BarraEstado("Leyendo Propiedades de materiales ...");
  t.NumMateriales = 0;
  auto fail = [] {
    Show("** ERROR ** En lectura de materiales");
    core::STATUS = 1;
  };

  switch (LocateBlock(">MAT", ">MATERIALES", 11, "TEXTO")) {
    case BlockSearch::Failed: fail(); return;
    case BlockSearch::Absent:
      Show("No se ha localizado la instrucción >MATERIALES"_l1);
      BarraEstado("Fin de lectura de Propiedades de materiales");
      return;
    case BlockSearch::Found: break;
  }

  t.NumPropsMat = kProps;
  int free = 0, pos = 0;
  if (core::HUECO("D", free, pos) != 0) {
    fail();
    return;
  }
  Store s;
  // Each material needs eight doubles: 4000 free ones allow 500 rows, or MaxMatProp if that is
  // lower, and never less than one.
  s.capacity = std::max(1, std::min(free / kProps, CAPMODELO.MaxMatProp));
  int pmats = 0, pprom = 0;
  {
    PrefixGuard prefix;
    if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0 ||
        core::CREA_C("MATS", "A12", s.capacity, 2, 1, pmats) != 0 ||
        core::CREA_C("PROM", "D", s.capacity, kProps, 1, pprom) != 0 || prefix.restore() != 0) {
      fail();
      return;
    }
  }
  if (model::PERFIL("ABRE") != 0) {
    fail();
    return;
  }
  s.mats = core::CHA12(pmats);
  s.prom = core::DA(pprom);

  // LPROM returns nothing and the steps below run even after it stopped on a fault: materials
  // accepted before that are kept, and STATUS carries the failure.
  LPROM(s);

  // Row m is material m: the arrays keep every number up to the highest.
  if (s.count < 1) {
    t.NumMateriales = 0;
    if (core::BORRA("PROM") != 0 || core::BORRA("MATS") != 0) fail();
  } else {
    t.NumMateriales = s.highest;
    // The argument is the number of rows to cut: with a capacity of 500 and a highest number of
    // 12, 488 go. Rows up to 12 that no line defined remain.
    if (core::REDUCE("MATS", s.capacity - s.highest, 0, 0) != 0 ||
        core::REDUCE("PROM", s.capacity - s.highest, 0, 0) != 0)
      fail();
  }
  BarraEstado("Fin de lectura de Propiedades de materiales");
}

}  // namespace model_input

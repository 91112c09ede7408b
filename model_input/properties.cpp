// The properties block reader.
#include "model_input/properties.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/problem_control.hpp"
#include "model/databases.hpp"
#include "model_input/line_grammar.hpp"
#include "model_input/materials.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Fills a table of numbered section property sets, 22 numbers and two labels per set, from lines
// that give either a profile to look up or the values themselves. MLPROE finds the block, creates
// the arrays as large as memory and the model limit allow, lets LPROE fill them through a Store,
// and cuts them to the highest number used. LPROE checks the set numbers and passes a line to
// from_profile or from_values. The Store holds raw addresses, so it is good only between the
// creation of both arrays and their reduction.
constexpr int kProps = 22;
constexpr int kLabel = 8;

input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

struct Store {
  double* proe = nullptr;  // capacity x 22
  char* epre = nullptr;    // capacity x 2 labels of 8
  int capacity = 0;
  int offset = 0;
  // Counts stored sets, a repeated number again at each line; highest is the largest number seen.
  int count = 0;
  int highest = 0;
  bool lookup_failed = false;  // a series file or a profile was missing
  bool pending = false;

  // Sets run fastest and the stride is the full capacity, not the number of sets used. With
  // capacity 100, set 3 property 2 is element 102. Nothing checks the range, so LPROE must do it
  // first.
  double& P(int s, int p) const { return proe[static_cast<std::size_t>((s - 1) + (p - 1) * capacity)]; }
  // The same layout in steps of 8 characters: with capacity 100, label 2 of set 3 starts at
  // character 816.
  char* label(int s, int j) const { return epre + static_cast<std::size_t>((s - 1) + (j - 1) * capacity) * kLabel; }
  void set_labels(const std::vector<std::int32_t>& set, std::string_view l1, std::string_view l2) const {
    for (std::int32_t s : set) {
      core::put_field(label(s, 1), kLabel, l1);
      core::put_field(label(s, 2), kLabel, l2);
    }
  }
};

// The message shows the current line, so call this before another line is read.
void error_exit() {
  core::STATUS = 1;
  Show("** ERROR ** En lectura de Propiedades de Elementos");
  Show(std::string("   Línea: "_l1) + std::string(CurrentLine()));
}

bool is_label(int k) {
  // Item 1 is the set number and no label. The lower bound also lets callers pass n - 1 on a line
  // of one item.
  return k >= 2 && (item(k).kind_is(input::kinds::TIRA) || item(k).kind_is(input::kinds::ALFA));
}

// The characters of a quoted text, found from its length and column.
std::string quoted_text(const input::LineItem& it) {
  // rval packs two numbers: the whole part is the length and the hundredths are the column,
  // counted from 1. 5.25 means 5 characters from column 25. A closing quote inside that length is
  // dropped.
  const int length = static_cast<int>(it.rval);
  const int column = static_cast<int>((it.rval - static_cast<float>(length)) * 100.0f);
  const std::string_view line = input::LINEA_DATOS.line_text();
  if (column < 1 || static_cast<std::size_t>(column) > line.size()) return {};
  std::string t(line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(std::max(length, 0))));
  if (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

// A profile of a series file for the set: 0 to read on, 1 to stop.
int from_profile(Store& st, const std::vector<std::int32_t>& set) {
  std::string series, profile;
  double beta = 0.0;
  // With two items the series and profile come joined by "_"; otherwise they are items 2 and 3.
  // The angle is read when the line has exactly four items, and is 0 otherwise.
  if (nitems() == 2) {
    SepGamaComp(core::trimmed(item(2).text_w(24)), series, profile);
  } else {
    series = std::string(item(2).text8());
    profile = std::string(item(3).text12());
    if (nitems() == 4) beta = item(4).dval;
  }
  // The angle goes to the last column, which the lookup loop below leaves alone.
  for (std::int32_t s : set) st.P(s, kProps) = beta;

  const std::string system = core::padded(input::ParamsCP.SISUNI, 4);
  for (int p = 1; p < kProps; ++p) {
    const std::string_view name = kNombresPropElem[p - 1];
    int status = 0;
    double value = 0.0;
    model::BUSPROP(core::trimmed(series), core::trimmed(profile), name, system, "SI", status, value, ".PER");
    if (status == 0) {
      for (std::int32_t s : set) st.P(s, p) = value;
    } else if (status == 1) {
      // A file that is there but cannot be read (not a file, malformed) was
      // told by the reader with its reason: it is no missing file.
      int refused = 0;
      const std::string path = model::database_path(series, ".PER", refused, false);
      const bool there = refused == 0 && core::path_exists(path);
      Show((there ? "* ATENCION * No se puede usar el archivo de la gama de perfiles: "
                  : "* ATENCION * No existe el archivo de la gama de perfiles: ") +
           core::padded(series, 8));
      // The failure is noted and the reading goes on, so later lines are still checked. LPROE
      // turns the note into STATUS at the end of the block.
      st.lookup_failed = true;
      break;
    } else if (status == 2) {
      st.lookup_failed = true;
      break;
    } else if (status == 3) {
      // A property the profile lacks becomes zero with a notice, and the remaining ones are still
      // looked up.
      for (std::int32_t s : set) st.P(s, p) = 0.0;
      ShowLines({"* ATENCION * No existe la propiedad: " + std::string(name),
                 "  del perfil: " + std::string(core::trimmed(series)) + " " + std::string(core::trimmed(profile))});
    } else {
      error_exit();
      return 1;
    }
  }

  const double b = st.P(set.front(), kProps);
  // 90 and -90 have the same effect: values 10 and 20 in columns 2 and 3 end up as 20 and 10. The
  // angle itself stays in its column, and any other nonzero angle stops the reading.
  if (std::fabs(b) == 90.0) {
    // The section turned a quarter: the y and z values change places.
    constexpr std::pair<int, int> kPairs[] = {{2, 3}, {5, 6}, {9, 10}, {11, 12}};
    for (std::int32_t s : set)
      for (const auto& [y, z] : kPairs) std::swap(st.P(s, y), st.P(s, z));
  } else if (b != 0.0) {
    Show("Beta debe ser 0 o +90º o -90º"_l1);
    error_exit();
    return 1;
  }
  // The lookup used the profile name in full; the label keeps its first 8 characters.
  st.set_labels(set, series, profile.substr(0, kLabel));
  return 0;
}

// A set given by its values and labels: 0 to read on, 1 to stop.
int from_values(Store& st, const std::vector<std::int32_t>& set) {
  const int n = nitems();
  int last_value = n;
  // The last but one item is tested first, because two labels may close the line. With eight items
  // and labels in 7 and 8, the values end at item 6; testing the last item first would leave label
  // 7 among the values and have it refused as no number.
  if (is_label(n - 1))
    last_value = n - 2;
  else if (is_label(n))
    last_value = n - 1;

  struct Check {
    std::string real, negative;
  };
  auto axis = [](std::string_view head, std::string_view a, std::string_view tail1, std::string_view tail2) {
    return Check{std::string(head) + std::string(a) + std::string(tail1), std::string(head) + std::string(a) + std::string(tail2)};
  };
  auto dim = [](std::string_view real, std::string_view d) {
    return Check{std::string(real), std::string("La dimensión "_l1) + std::string(d) + " no puede ser negativa"};
  };
  // The order must follow the line: entry k - 2 holds the messages for item k.
  static const Check kChecks[10] = {
      {std::string("El area, o espesor, de la sección recta debe ser real"_l1),
       "El area de la seccion recta (o el espesor) debe ser positiva"},
      axis("El area a cortante segun el eje ", "y", " debe ser real", " no puede ser negativa"),
      axis("El area a cortante segun el eje ", "z", " debe ser real", " no puede ser negativa"),
      axis("La inercia segun el eje ", "x", " debe ser real", " no puede ser negativa"),
      axis("La inercia segun el eje ", "y", " debe ser real", " no puede ser negativa"),
      axis("La inercia segun el eje ", "z", " debe ser real", " no puede ser negativa"),
      dim("El ancho \"b\" debe ser real", "b"),
      dim("La altura \"h\" debe ser real", "h"),
      dim("El diámetro \"De\" debe ser real"_l1, "De"),
      dim("El espesor \"et\" debe ser real", "et"),
  };
  // Ten values, items 2 to 11, are checked; the copy below reads none beyond them.
  for (int k = 2; k <= std::min(last_value, 11); ++k) {
    const Check& c = kChecks[k - 2];
    if (!ItemIsNumber(k)) {
      Show(c.real);
      error_exit();
      return 1;
    }
    if (item(k).rval < 0.0f) {
      Show(c.negative);
      error_exit();
      return 1;
    }
  }

  // Values left out at the end count as zero, and a label is not read as a value.
  auto value = [&](int k) { return k <= last_value ? item(k).dval : 0.0; };
  for (std::int32_t s : set) {
    for (int p = 1; p <= 6; ++p) st.P(s, p) = value(p + 1);
    // Items 8 to 11 skip to columns 13 to 16: the width "b" in item 8 goes to column 13 and the
    // thickness "et" in item 11 to column 16.
    for (int p = 13; p <= 16; ++p) st.P(s, p) = value(p - 5);
  }

  if (n >= 2 && item(n).kind_is(input::kinds::TIRA)) {
    st.set_labels(set, "-", quoted_text(item(n)).substr(0, kLabel));
  } else if (is_label(n - 1) && item(n - 1).kind_is(input::kinds::ALFA)) {
    st.set_labels(set, item(n - 1).text8(), item(n).text8());
  } else if (n >= 2 && item(n).kind_is(input::kinds::ALFA)) {
    std::string l1, l2;
    SepGamaComp(core::trimmed(item(n).text_w(24)), l1, l2);
    st.set_labels(set, l1, l2.substr(0, kLabel));
  } else {
    // A set without labels still gets a mark, because PropiedadDefinida takes a row whose first
    // label starts with NUL as undefined.
    st.set_labels(set, "-", "-");
  }
  return 0;
}

// LPROE: the block's lines.
void LPROE(Store& st) {
  std::vector<std::int32_t> set;
  for (;;) {
    if (NextLine(st.pending) != 0) {
      error_exit();
      return;
    }
    UpperItems(2);

    if (item(1).kind_is(input::kinds::ALFA)) {
      switch (ReadModi("PROP", st.offset)) {
        case Modi::Set: continue;
        case Modi::Missing: Show(" * ATENCION * Faltan datos para MODIFICAR PROPIEDADES. Se ignora"); continue;
        case Modi::None: break;
      }
      // This break leaves the line loop, while the one in the switch above leaves just the switch.
      if (IsBlockEnd()) break;
      continue;  // any other word
    }

    const NumbersResult r = ItemNumbers(st.offset, set);
    if (r == NumbersResult::NotNumbers) {
      Show("El número del elemento debe ser entero"_l1);
      error_exit();
      return;
    }
    if (r == NumbersResult::ListFailed) {
      error_exit();
      return;
    }
    if (set.empty()) continue;
    // The numbers are tested with the offset already added. This and the capacity test must come
    // before anything is stored, since Store writes without range checks.
    if (std::any_of(set.begin(), set.end(), [](std::int32_t s) { return s < 1; })) {
      Show("El numero del elemento debe ser positivo");
      error_exit();
      return;
    }
    if (std::any_of(set.begin(), set.end(), [&](std::int32_t s) { return s > st.capacity; })) {
      ShowLines({"Memoria insuficiente en Lectura de datos,",
                 "para almacenar " + Num(set.back(), 4) + " propiedades de elementos",
                 std::string("máximo número de propiedades admisible "_l1) + Num(st.capacity, 4)});
      error_exit();
      return;
    }

    const int rc = item(2).kind_is(input::kinds::ALFA) ? from_profile(st, set) : from_values(st, set);
    if (rc != 0) return;

    st.count += static_cast<int>(set.size());
    st.highest = std::max(st.highest, *std::max_element(set.begin(), set.end()));
    // A running count while the block is read; MLPROE replaces it with the highest number at the
    // end.
    core::TAMMODELO.NumPropiedades = st.count;
  }

  // Gaps or repeats make the two differ: sets 1, 2 and 5 give a count of 3 and a highest of 5.
  // This gives notices and does not set STATUS.
  if (st.count != st.highest) {
    WriteError("Se han definido " + Num(st.count, 4) + " conjuntos de propiedades geometricas,");
    WriteError("habiendose numerado hasta el" + Num(st.highest, 4) + std::string(". Comprobar la numeración"_l1));
    ShowLines({"* ATENCION * se han definido " + Num(st.count, 4) + " conjuntos de propiedades",
               std::string("  geométricas, que se han numerado hasta la "_l1) + Num(st.highest, 4)});
  }
  if (st.lookup_failed) core::STATUS = 1;
}

}  // namespace

bool PropiedadDefinida(int s) {
  if (s < 1 || s > core::TAMMODELO.NumPropiedades) return false;
  static ArregloRecordado epre;
  const ArregloRecordado& a = recuerda_arreglo("EPRE", epre);
  // The first labels fill the first column of EPRE, so row s is element s - 1 from its start. Both
  // ways of storing a set write that label, which makes its first byte a mark of definition.
  return a.existe && s <= a.nf && core::CHA8(a.pos + s - 1)[0] != '\0';
}

void MLPROE() {
  core::TamModelo& t = core::TAMMODELO;
  BarraEstado("Leyendo Propiedades geométricas ..."_l1);
  t.NumPropiedades = 0;
  auto fail = [] {
    Show("** ERROR ** En lectura de Propiedades Geométricas"_l1);
    core::STATUS = 1;
  };

  switch (LocateBlock(">PRO", ">PROPIEDADES", 12, "TEXTO")) {
    case BlockSearch::Failed: fail(); return;
    case BlockSearch::Absent:
      Show("No se ha encontrado la instrucción >PROPIEDADES"_l1);
      BarraEstado("Fin de lectura de Propiedades Geométricas"_l1);
      return;
    case BlockSearch::Found: break;
  }

  t.NumPropsElem = kProps;
  int free = 0, pos = 0;
  if (core::HUECO("D", free, pos) != 0) {
    fail();
    return;
  }
  Store st;
  // A set takes 22 doubles and 16 label characters, the room of 24 doubles, so dividing by 38
  // leaves space over. 38000 free give 970 sets before the model limit applies. With little memory
  // the result can fall below 1 and is raised to 1.
  st.capacity = std::max(1, std::min(free / 38 - 30, CAPMODELO.MaxMatProp));
  int pproe = 0, pepre = 0;
  {
    // PROE is created under the common prefix and the former one is restored before EPRE, which
    // belongs to the caller's prefix. The restore is called openly so that its failure can be
    // tested.
    PrefixGuard prefix;
    if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0 ||
        core::CREA_C("PROE", "D", st.capacity, kProps, 1, pproe) != 0 || prefix.restore() != 0) {
      fail();
      return;
    }
  }
  if (core::CREA_C("EPRE", "A8", st.capacity, 2, 1, pepre) != 0 || model::PERFIL("ABRE") != 0) {
    fail();
    return;
  }
  // The addresses are taken after both arrays exist, as they hold only while the pool leaves the
  // arrays in place.
  st.proe = core::DA(pproe);
  st.epre = core::CHA8(pepre);

  LPROE(st);
  // LPROE has already shown its message; the arrays keep their full capacity in this case.
  if (core::STATUS != 0) return;

  // Row s is set s: the arrays keep every number up to the highest.
  if (st.count < 1) {
    t.NumPropiedades = 0;
    Show("   No se han definido Propiedades Geométricas de elementos"_l1);
    if (core::BORRA("EPRE") != 0 || core::BORRA("PROE") != 0) fail();
  } else {
    t.NumPropiedades = st.highest;
    // The rows above the highest number are cut: capacity 970 and highest 12 drop 958. Rows of
    // unused lower numbers stay, so row s remains set s.
    if (core::REDUCE("EPRE", st.capacity - st.highest, 0, 0) != 0 ||
        core::REDUCE("PROE", st.capacity - st.highest, 0, 0) != 0)
      fail();
  }
  BarraEstado("Fin de lectura de Propiedades Geométricas"_l1);
}

}  // namespace model_input

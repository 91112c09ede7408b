// The coordinates block reader: node lines, offsets, translation and scale,
// generation, and the ordering of the nodes by number.
#include "model_input/coordinates.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Reads the nodes of the model into a work table in reading order, then copies them into two
// arrays ordered by node number. MLCOOR zeroes the counters, finds the block and lets LCOOR take
// it line by line; LCOOR and the generation code under GCOOR both get a node's row from COMNUC,
// the one place that registers a number. Offset, translation and scale live in Reader and act on
// the lines after them. Faults travel through core::STATUS, and ORCOOR runs last, once the array
// sizes are known.
constexpr int kCoords = 3;

input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

// The reading state of one block.
struct Reader {
  CoordinatesWork& work;
  int offset = 0;
  SumaFact sf{kCoords};
  bool pending = false;  // a generation has read the line that follows it
};

void error_exit() {
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En Lectura de coordenadas de Puntos Nodales (LCOOR)");
}

// Checks the items of one generation line, the letter at item f.  true when
// sound; otherwise the notice, STATUS 1 and "** ERROR ** En COGECO".
bool COGECO(int f) {
  const int n = nitems();
  std::string_view message;
  // f is 5 on a node line and 1 on a continuation. With the letter at 5 the line may hold 6 to 10
  // items: the count is required, the step and the three increments are optional. This test comes
  // first because the later ones read item f + 1 and beyond.
  if (n > f + 5 || n <= f)
    message = "   El número de datos no es correcto"_l1;
  else if (!item(f + 1).kind_is(input::kinds::ENTE))
    message = "   El número de nudos a generar debe ser entero"_l1;
  else if (item(f + 1).ival < 1)
    message = "   El número de nudos a generar debe ser positivo"_l1;
  else if (n >= f + 2 && !item(f + 2).kind_is(input::kinds::ENTE))
    message = "   El incremento del número de nudos a generar debe ser entero"_l1;
  else if (n >= f + 3 && !ItemIsNumber(f + 3))
    message = "   El incremento de X debe ser un número"_l1;
  else if (n >= f + 4 && !ItemIsNumber(f + 4))
    message = "   El incremento de Y debe ser un número"_l1;
  else if (n == f + 5 && !ItemIsNumber(f + 5))
    message = "   El incremento de Z debe ser un número"_l1;
  if (message.empty()) return true;
  core::AVISOS_T("SEGUIR", message);
  core::STATUS = 1;
  Show("** ERROR ** En COGECO");
  return false;
}

// One direction of a generation from the items after the letter at f: the
// count, the number step and the increments, which keep single precision
// and take the scale factors (not the translation).
void take_direction(const Reader& r, int f, GenDirection& d) {
  d.count = item(f + 1).ival;
  d.step = item(f + 2).ival;
  for (int k = 1; k <= kCoords; ++k)
    d.inc[static_cast<std::size_t>(k - 1)] =
        static_cast<double>(item(f + 2 + k).rval) * r.sf.FACT[static_cast<std::size_t>(k - 1)];
}

// EGCOOR: every node of the generation through COMNUC.
void EGCOOR(Reader& r, std::int64_t first, const std::array<double, 3>& start, const Generation& g) {
  // The callback returns nothing and cannot end for_each, so stop turns the remaining calls into
  // no-ops after the first refused node.
  bool stop = false;
  g.for_each([&](int i, int m, int q) {
    if (stop) return;
    const int row = COMNUC(g.number(first, i, m, q), r.work);
    if (row == 0) {
      stop = true;
      return;
    }
    // W is indexed afresh after COMNUC, since registering a node may reallocate it. A number that
    // already had a row gets its coordinates overwritten.
    for (int k = 1; k <= kCoords; ++k)
      r.work.W[static_cast<std::size_t>((row - 1) * kCoords + k - 1)] = g.value(start[k - 1], k, i, m, q);
  });
}

// GCOOR: the generation of the current line (n X Y Z L N dN dX dY dZ) and
// its continuation lines.
void GCOOR(Reader& r) {
  // The start and the first direction are taken before ReadContinuations, which replaces the
  // current line that item() reads. The start repeats what LCOOR computed for this node, so the
  // generated nodes share its offset, scale and translation.
  const std::int64_t first = std::int64_t{item(1).ival} + r.offset;
  std::array<double, 3> start{};
  for (int k = 1; k <= kCoords; ++k) start[k - 1] = r.sf.apply(k, item(k + 1).dval);
  if (!COGECO(5)) return;
  Generation g;
  take_direction(r, 5, g.dir[0]);
  const int rc = ReadContinuations(r.pending, [&](int direction) {
    if (!COGECO(1)) return false;
    take_direction(r, 1, g.dir[static_cast<std::size_t>(direction - 1)]);
    g.directions = direction;
    return true;
  });
  if (rc != 0) {
    core::STATUS = 1;
    Show(CurrentLine());
    Show("** ERROR ** En GCOOR");
    return;
  }
  if (core::STATUS != 0) return;
  EGCOOR(r, first, start, g);
}

}  // namespace

// The lookup comes before any counter changes, so a known node keeps its row and can be redefined.
// A new one gets row NumNudos + 1: nodes 5 and 2, read in that order, give N[5] = 1 and N[2] = 2.
// The 64-bit n lets a number plus offset be range-checked before it is narrowed to int.
int COMNUC(std::int64_t n, CoordinatesWork& work) {
  core::TamModelo& t = core::TAMMODELO;
  auto fail = [](std::string_view l1, std::string_view l2) {
    ShowLines({l1, l2});
    core::STATUS = 1;
    Show("** ERROR ** En COMNUC");
    return 0;
  };
  if (n < 1)  // a generation stepping below node 1
    return fail(std::string("El número de nudo debe ser positivo * "_l1) + Num(n, 6) + " *",
                "Los nudos pueden numerarse entre 1 y " + Num(work.capacity, 6));
  if (n > work.capacity)
    return fail("Memoria insuficiente para almacenar la numeracion del nudo " + Num(n, 6),
                "Los nudos pueden numerarse entre 1 y " + Num(work.capacity, 6));
  const auto nn = static_cast<std::size_t>(n);
  if (nn < work.N.size() && work.N[nn] != 0) return work.N[nn];
  t.MaxNumNudo = std::max<int>(t.MaxNumNudo, static_cast<int>(n));
  if (t.NumNudos >= work.capacity)
    return fail("Memoria insuficiente para almacenar las coordenadas",
                std::string("Sólo caben coordenadas de "_l1) + Num(work.capacity, 6) + " nudos");
  // Doubling keeps reallocations few when numbers rise one by one: with 8 entries, node 8 makes
  // 16. The zeros mark the new numbers as undefined.
  if (work.N.size() <= nn) work.N.resize(std::max(nn + 1, work.N.size() * 2), 0);
  ++t.NumNudos;
  work.N[nn] = t.NumNudos;
  work.W.resize(static_cast<std::size_t>(t.NumNudos) * kCoords, 0.0);
  return t.NumNudos;
}

void LCOOR(CoordinatesWork& work) {
  Reader r{work};
  for (;;) {
    if (NextLine(r.pending) != 0) {
      error_exit();
      return;
    }
    UpperItems(2);

    if (item(1).kind_is(input::kinds::ALFA)) {
      switch (ReadModi("NUDO", r.offset)) {
        case Modi::Set: continue;
        case Modi::Missing: Show("Faltan datos para MODIFICAR NUDOS. Se ignora"); continue;
        case Modi::None: break;
      }
      if (r.sf.take()) continue;
      if (IsBlockEnd()) return;
      continue;  // any other word
    }

    if (!item(1).kind_is(input::kinds::ENTE)) {
      ShowLines({std::string("El número de nudo debe ser entero * "_l1) + std::string(item(1).text8()) + " *",
                 "   " + std::string(CurrentLine(77))});
      error_exit();
      return;
    }
    const std::int64_t node = std::int64_t{item(1).ival} + r.offset;
    // The test follows the offset: node 3 with offset -5 gives -2 and is refused, though the
    // notice shows the number as written.
    if (node <= 0) {
      ShowLines({std::string("El número de nudo debe ser positivo * "_l1) + std::string(item(1).text4()) + " *",
                 "   " + std::string(CurrentLine(77))});
      error_exit();
      return;
    }
    const int row = COMNUC(node, work);
    if (row == 0) {
      error_exit();
      return;
    }
    // Coordinates left out become exactly 0.0, without translation or scale: "7 1.5" has given =
    // 1, so X goes through sf.apply while Y and Z are zero.
    const int given = std::min(kCoords, nitems() - 1);
    for (int k = 1; k <= kCoords; ++k)
      work.W[static_cast<std::size_t>((row - 1) * kCoords + k - 1)] =
          k <= given ? r.sf.apply(k, item(k + 1).dval) : 0.0;

    if (nitems() > 4) {
      if (core::upper_az(item(5).text4()) == "L   ") {
        GCOOR(r);
        if (core::STATUS != 0) return;
      } else {
        ShowLines({"Después de las coordenadas, sólo se puede incluir"_l1,
                   "el identificador de generación lineal (L)"_l1});
        error_exit();
        return;
      }
    }
  }
}

// Walking the numbers upwards makes j the index in number order. With node 5 read before node 2,
// nudi becomes 0, 1, 0, 0, 2. The copy also turns W's three values per row into one column per
// coordinate: with two rows, Y of node 2 lands at coor[2].
void ORCOOR(const CoordinatesWork& work, std::int32_t* nudi, double* coor) {
  const core::TamModelo& t = core::TAMMODELO;
  const auto rows = static_cast<std::size_t>(t.NumNudos);
  int j = 0;
  for (int n = 1; n <= t.MaxNumNudo; ++n) {
    const auto nn = static_cast<std::size_t>(n);
    const int row = nn < work.N.size() ? work.N[nn] : 0;
    if (row == 0) {
      nudi[n - 1] = 0;
      continue;
    }
    ++j;
    nudi[n - 1] = j;
    if (static_cast<std::size_t>(j) > rows) continue;
    for (std::size_t k = 0; k < kCoords; ++k)
      coor[k * rows + static_cast<std::size_t>(j - 1)] = work.W[static_cast<std::size_t>(row - 1) * kCoords + k];
  }
  if (j != t.NumNudos) {
    ShowLines({std::string("El número de nudos leidos ("_l1) + Num(t.NumNudos, 5) + ")",
               "distinto al de nudos leidos con num. usuario (" + Num(j, 5) + ")"});
    core::STATUS = 1;
    Show("En ORCOOR");
  }
}

void MLCOOR() {
  core::TamModelo& t = core::TAMMODELO;
  BarraEstado("Coordenadas ...");
  // COMNUC counts up from these; zeroing them before the search also leaves the model with no
  // nodes when the block is absent.
  t.NumNudos = 0;
  t.MaxNumNudo = 0;
  auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En lectura de coordenadas de Puntos Nodales");
  };

  switch (LocateBlock(">COO", ">COORDENADAS", 12, "TEXTO")) {
    case BlockSearch::Failed: fail(); return;
    case BlockSearch::Absent: Show(" No se ha encontrado la instrucción >COORDENADAS"_l1); return;
    case BlockSearch::Found: break;
  }

  CoordinatesWork work;
  work.capacity = CAPMODELO.MaxNudos;
  LCOOR(work);  // a line fault still leaves the nodes read before it

  if (t.NumNudos <= 0 || t.MaxNumNudo <= 0) {
    Show("   No se han definido Puntos Nodales");
    return;
  }
  // The sizes come from the counters LCOOR left, so gaps in the numbering cost entries in NUDI but
  // no rows in COOR.
  int pcoor = 0, pnudi = 0;
  if (core::CREA_C("COOR", "D", t.NumNudos, kCoords, 1, pcoor) != 0 ||
      core::CREA_C("NUDI", "E", t.MaxNumNudo, 1, 1, pnudi) != 0) {
    fail();
    return;
  }
  ORCOOR(work, core::IA(pnudi), core::DA(pcoor));
}

}  // namespace model_input

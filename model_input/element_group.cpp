// The pieces the two element-group readers share: line items, the "MODI"
// lines, the checks of an element line, the default auxiliary point, the
// group arrays and the checks of a generated row.
#include "model_input/element_group.hpp"

#include <cmath>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "model_input/elements.hpp"

namespace model_input::element_group {

using namespace core::literals;

// ---- items of the current line -------------------------------------------------------

const input::LineItem& It(int k) {
  // Callers may ask for items the line does not have, so an index outside 1..kMaxItems yields this
  // one shared blank item. It is static because the function returns a reference.
  static const input::LineItem blank;
  if (k < 1 || k > input::kMaxItems) return blank;
  return input::LINEA_DATOS.item(k);
}
int Items() { return input::LINEA_DATOS.nitems; }
bool IsInt(int k) { return It(k).kind_is(input::kinds::ENTE); }
std::string Upper4(int k) { return core::upper_az(It(k).text4()); }

void Fault(int& faults, std::string_view line) {
  WriteError(line);
  ++faults;
}

// ---- one group being read ---------------------------------------------------------------

void Modify(GroupState& G, int x, ReglaCone cone) {
  int& faults = *G.faults;
  const int n = Items();
  if (ItemWord(2, "ELEM")) {
    // An offset line too short to hold its number counts a fault and leaves the former offset in
    // force. The number is item 3 here, but item 4 after the two-word forms "INFO EJES" and "INFO
    // DISE".
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora");
    else
      G.off_elem = It(3).ival;
  } else if (ItemWord(2, "CONE")) {
    if (cone == ReglaCone::BarraRigida) {
      G.cone[0] = n >= 4 ? It(3).ival : 0;
      if (n >= 4) G.cone[1] = It(4).ival;
    } else {
      // The offsets are replaced, not added to the earlier ones. For x = 4, "MODI CONE 10 20" has
      // n = 4 items, so nodes 1 and 2 get 10 and 20 while nodes 3 and 4 go back to 0.
      for (int j = 1; j <= x; ++j) G.cone[static_cast<std::size_t>(j - 1)] = j + 2 <= n ? It(j + 2).ival : 0;
    }
  } else if (ItemWord(2, "MATE")) {
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR MATERIALES. Se ignora");
    else
      G.off_mat = It(3).ival;
  } else if (ItemWord(2, "PROP")) {
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR PROPIEDADES. Se ignora");
    else
      G.off_prop = It(3).ival;
  } else if (ItemWord(2, "INFO") && ItemWord(3, "EJES")) {
    if (n < 4)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR INFORMACION de EJES locales. Se ignora");
    else
      G.off_aux = It(4).ival;
  } else if (ItemWord(2, "INFO") && ItemWord(3, "DISE")) {
    if (n < 4)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR INFORMACION de DISENO. Se ignora");
    else
      G.off_dis = It(4).ival;
  } else {
    // A "MODI" line of no known form: dropped, but never silently.
    Fault(faults, " * ATENCION * Linea MODIFICAR no valida. Se ignora: " + std::string(core::trimmed(CurrentLine(60))));
  }
}

void BelowGroup(GroupState& G, std::int64_t E) {
  Fault(*G.faults, " * ATENCION * El numero del elemento " + Num(E, 6) + " es menor que el primero del grupo (" +
                       Num(G.F, 6) + ")");
  ++G.c;
}

void CheckAuxNode(const GroupState& G, std::int64_t E, std::int64_t aux) {
  // Zero means that no auxiliary node was given, so only positive numbers are looked up.
  if (aux > 0 && !G.nodes->defined(aux))
    Fault(*G.faults, " * ATENCION * El elemento " + Num(E, 6) + " usa el nudo auxiliar " + Num(aux, 6) +
                         S(", que no está definido"_l1));
}

void CheckPropertyItem(bool integer, std::int64_t E, std::int64_t prop, int& faults) {
  // The tests are chained, so one item gives one fault at most. A set number of 0 passes the sign
  // test and is refused by CompruebaPropiedad, which accepts numbers from 1.
  if (!integer)
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de geometria debe ser entero");
  else if (prop < 0)
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de geometria debe ser positivo");
  else
    CompruebaPropiedad(E, prop, faults);
}

void DefaultAuxPoint(GroupState& G, std::int64_t e, std::int64_t n1, std::int64_t n2,
                     const std::array<double, 3>& start) {
  const auto [X1, Y1, Z1] = G.point(n1);
  const auto [X2, Y2, Z2] = G.point(n2);
  std::array<double, 3> a = start;
  // d is the sum of the coordinate differences, not the true length: 7, not 5, for a bar from
  // (0,0,0) to (3,4,0). Its horizontal part 3 exceeds 0.07, so that bar's point goes to (0,7,0). A
  // bar from (0,0,0) to (0,5,0) has no horizontal part and gets (-5,0,0). With coincident nodes d
  // is 0 and the point stays at start.
  const double d = std::abs(X2 - X1) + std::abs(Y2 - Y1) + std::abs(Z2 - Z1);
  if (std::abs(X2 - X1) + std::abs(Z2 - Z1) >= 0.01 * d)
    a[1] += d;
  else if (Y1 <= Y2)
    a[0] -= d;
  else
    a[0] += d;
  for (int k = 1; k <= 3; ++k) G.ca(e, k) = a[static_cast<std::size_t>(k - 1)];
}

void KeepAuxOffset(GroupState& G, std::int64_t e, std::int64_t n1) {
  // An unknown n1 has coordinates 0 here, so the offset is then the auxiliary point itself.
  for (int k = 1; k <= 3; ++k) G.v[static_cast<std::size_t>(k - 1)] = G.ca(e, k) - G.coord(n1, k);
}

int CreateGroupArray(std::string_view name, std::string_view type, int per_row, int columns, bool at_least_one,
                     int& rows, int& pos) {
  int count = 0, free_pos = 0;
  if (core::HUECO(type, count, free_pos) != 0) return 1;
  // Whole rows only: 1000 free entries at 6 a row give 166 rows, unless MaxElementos is lower.
  // When space is short, at_least_one still asks for one row and leaves it to CREA_C to accept or
  // refuse it.
  rows = std::min(CAPMODELO.MaxElementos, count / per_row);
  if (at_least_one) rows = std::max(1, rows);
  return core::CREA_C(name, type, rows, columns, 1, pos) != 0 ? 1 : 0;
}

// ---- generation --------------------------------------------------------------------------

int CheckGeneratedRow(const GroupState& G, std::int64_t e, std::span<const std::int64_t> node,
                      std::string_view where) {
  // Negative increments can lead below the first row. With F = 11, row 0 would be element 10,
  // which belongs to an earlier group. The upper limit is not tested here: the caller must have
  // compared e with the capacity.
  if (e < 1) {
    // Nothing is stored outside the group's rows.
    WriteError(" ** ERROR ** En lectura de datos");
    WriteError("    Elemento generado " + Num(G.F + e - 1, 11) + " anterior al primero del grupo " + Num(G.F, 11));
    core::STATUS = 1;
    Show(where);
    return 1;
  }
  // All the nodes are checked before the caller stores anything, and the first undefined one stops
  // the group. The notice tells a number above the highest node from a gap in the numbering.
  for (const std::int64_t n : node) {
    if (G.nodes->defined(n)) continue;
    const std::string second = n > G.nodes->max_number()
                                   ? S("superior al nodo más alto definido: "_l1) + Num(G.nodes->max_number(), 6)
                                   : std::string("que no tiene coordenadas definidas");
    ShowLines({S("Nodo de conexión generado: "_l1) + Num(n, 6) + " para elemento: " + Num(G.F + e - 1, 6), second});
    core::STATUS = 1;
    Show(where);
    return 1;
  }
  return 0;
}

void CountGenerated(GroupState& G, const std::array<Direction, 3>& dir, int directions) {
  // A 3 x 2 generation adds 5 and the caller's own increment makes it 6. A direction with N = 0
  // makes the product 0, so this adds -1 and the line counts as no element at all.
  std::int64_t count = dir[0].N;
  if (directions >= 2) count *= dir[1].N;
  if (directions >= 3) count *= dir[2].N;
  G.c += count - 1;
}

}  // namespace model_input::element_group

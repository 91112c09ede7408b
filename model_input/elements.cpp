// The ">ELEMENTOS" block: MLELEM and ELELEM drive it, LEGRUP reads the
// "GRUP" lines, MLNOD / LLNOD read the element lines of pinned bars and
// plane elements, GNNOD / COMGEN / CALNNG carry out their generations.
#include "model_input/elements.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model/lengths.hpp"
#include "model_input/element_group.hpp"
#include "model_input/line_grammar.hpp"
#include "model_input/materials.hpp"
#include "model/node_table.hpp"
#include "model_input/properties.hpp"
#include "model_input/rigid_bars.hpp"

namespace model_input {

using namespace core::literals;

namespace {

using namespace element_group;

// ---- items of the current line ---------------------------------------------------

// The values of item k as its slot holds them.
std::int64_t Val(int k) { return It(k).ival; }
double Dbl(int k) { return It(k).dval; }

// Three blanks and the current line, as the two-line notices show it.
std::string QuotedLine() { return "   " + std::string(CurrentLine(100)); }

// ---- one group being read -----------------------------------------------------------

struct Grupo : GroupState {
  int kind = 0;  // 1 pinned bars, 3 plane elements
  int x = 2;     // nodes per element; IE is C x (x + 4), CA (pinned bars only) C' x 3

  bool bars() const { return kind == kBarraArticulada; }
};

// The memory message of a generated row beyond the group's capacity.
void GenerationFull(const Grupo& G, std::int64_t rows) {
  // The number shown depends on the caller: CALNNG passes the size of the whole generation, Place
  // the row that did not fit.
  WriteError(" ** ERROR ** En lectura de datos");
  WriteError("    Memoria insuficiente para almacenar " + Num(rows, 11) + " elementos de " + Num(G.x, 11) +
             " nudos");
  WriteError(" Numero maximo de elementos admisible= " + Num(G.capacity, 11));
  core::STATUS = 1;
  Show("** ERROR ** En CALNNG");
}

// Stores one generated element at row e with the given nodes and the base
// line's other numbers; 1 stops the group (STATUS 1).
int Place(Grupo& G, std::int64_t e, const Nodes& node, const std::array<std::int32_t, 4>& rest) {
  // Generate compares only the number of elements with the capacity, so the row must be tested as
  // well. With 100 rows, 20 elements from row 5 in steps of 10 would reach row 195.
  if (e > G.capacity) {
    GenerationFull(G, e);
    return 1;
  }
  // This comes before any write: it refuses rows below 1 and undefined nodes, so the indexing that
  // follows stays within the group's arrays.
  if (CheckGeneratedRow(G, e, std::span(node).first(static_cast<std::size_t>(G.x)), "** ERROR ** En CALNNG") != 0)
    return 1;
  G.H = std::max(G.H, G.F + e - 1);
  for (int j = 1; j <= G.x; ++j) G.ie(e, j) = static_cast<std::int32_t>(node[static_cast<std::size_t>(j - 1)]);
  // Columns x+1 to x+4 hold material, property set, auxiliary node and design number. Generated
  // elements take them unchanged from the base line.
  for (int r = 0; r < 4; ++r) G.ie(e, G.x + 1 + r) = rest[static_cast<std::size_t>(r)];
  // The auxiliary point moves with the first node. If the base bar starts at (0,0,0) with its
  // point at (0,7,0), a generated bar starting at (5,0,0) gets (5,7,0). G.v must therefore still
  // belong to the base line.
  if (G.bars())
    for (int k = 1; k <= 3; ++k) G.ca(e, k) = G.coord(G.ie(e, 1), k) + G.v[static_cast<std::size_t>(k - 1)];
  return 0;
}

// Carries out a generation from base row b in up to three nested
// directions; the first element of each direction is the one it starts
// from, stored again.  0, or 1 when the group must stop (STATUS 1).
int CALNNG(Grupo& G, const std::array<Direction, 3>& dir, int directions, std::int64_t b,
           const std::array<std::int32_t, 4>& rest) {
  return Generate(
      G, G.x, dir, directions, b, [&](std::int64_t rows) { GenerationFull(G, rows); },
      [&](std::int64_t e, const Nodes& node) { return Place(G, e, node, rest); });
}

// A generation announced by the letter at item p of the line stored at row
// b; reads its "P" and "E" lines.  0, or 1 when the group must stop.
int GNNOD(Grupo& G, int p, std::int64_t b) {
  const int iferr = core::FICHSES.IFERR;
  std::array<std::int32_t, 4> rest{};
  // These are taken from the stored row, not from the line, because the offsets are already
  // included there and the continuation lines are about to replace the current line.
  for (int r = 0; r < 4; ++r) rest[static_cast<std::size_t>(r)] = G.ie(b, G.x + 1 + r);

  std::array<Direction, 3> dir{};
  int directions = 1;
  auto take = [&](Direction& d, int first) {
    // A negative count becomes 0, which makes the loops of that direction run no times. COMGEN has
    // already counted the fault.
    d.N = std::max<std::int64_t>(Val(first), 0);
    // The items run count, element increment, then one increment per node. For a bar, "L 5 1 1 1"
    // asks for 5 elements, each one number higher than the last, with both nodes going up by 1.
    d.D = Val(first + 1);
    for (int j = 1; j <= G.x; ++j) d.I[static_cast<std::size_t>(j - 1)] = Val(first + 1 + j);
  };
  // Faults found here do not stop the generation. They are only counted, and ELELEM fails the load
  // at the end, so that one run can report many of them.
  COMGEN(iferr, p, G.x, *G.faults);
  take(dir[0], p + 1);
  // On a continuation line the letter is item 1, so its count is item 2. Direction 2 fills dir[1],
  // and directions keeps the last one read, which sets how deep the nesting goes.
  const int rc = ReadContinuations(*G.pending, [&](int direction) {
    COMGEN(iferr, 1, G.x, *G.faults);
    take(dir[static_cast<std::size_t>(direction - 1)], 2);
    directions = direction;
    return true;
  });
  if (rc != 0) {
    core::STATUS = 1;
    Show(CurrentLine(100));
    Show("En GNNOD");
    return 1;
  }
  if (CALNNG(G, dir, directions, b, rest) != 0) return 1;
  // The whole generation, the line's own element included, counts
  // N1 x N2 x N3 elements (no more than the group holds); the caller adds
  // the last one.
  CountGenerated(G, dir, directions);
  return 0;
}

// One element line.  0 to go on, 1 when the group must stop (STATUS 1).
int ElementLine(Grupo& G) {
  int& faults = *G.faults;
  const int x = G.x;
  const NodeTable& nodes = *G.nodes;
  // The "MODI ELEM" offset is part of E from here on, so notices, row and highest number all refer
  // to the final number.
  const std::int64_t E = Val(1) + G.off_elem;

  // The item checks down to the capacity test only count faults and let the line go on, so several
  // errors in one line are all reported. ELELEM turns the total into STATUS = 1.
  if (!IsInt(1)) {
    ShowLines({"El numero del elemento debe ser entero", QuotedLine()});
    ++faults;
  }
  for (int j = 1; j <= x; ++j) {
    // The offset is added before the tests, so it is the resulting number that must be positive
    // and defined.
    const std::int64_t n = Val(j + 1) + G.cone[static_cast<std::size_t>(j - 1)];
    if (!IsInt(j + 1))
      Fault(faults, " * ATENCION * El numero de nudo debe ser entero");
    else if (n <= 0)
      Fault(faults, " * ATENCION * El numero de nudo debe ser positivo");
    else if (!nodes.defined(n))
      Fault(faults, " * ATENCION * El elemento " + Num(E, 6) + " usa el nudo " + Num(n, 6) +
                        S(", que no está definido"_l1));
  }
  // Items after the nodes shift with x. For a bar (x = 2) material is item 4, property set 5,
  // auxiliary node 6, design number 7, and the word "CA" or "CAR" item 8 with its coordinates in 9
  // to 11.
  const std::int64_t mat = Val(x + 2) + G.off_mat;
  if (!IsInt(x + 2)) {
    ShowLines({"El numero del material debe ser entero", QuotedLine()});
    ++faults;
  } else if (mat < 0) {
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de material debe ser positivo");
  } else {
    CompruebaMaterial(E, mat, faults);
  }
  const std::int64_t prop = Val(x + 3) + G.off_prop;
  CheckPropertyItem(IsInt(x + 3), E, prop, faults);
  const std::int64_t aux = Val(x + 4) + G.off_aux;
  // This item and the design number may be left out, so their kind is checked only when the line
  // is long enough to contain them.
  if (Items() >= x + 4 && !IsInt(x + 4))
    Fault(faults, " * ATENCION * El numero auxiliar de coordenadas debe ser entero");
  else if (aux < 0)
    Fault(faults, " * ATENCION * El numero auxiliar de coordenadas debe ser positivo");
  const std::int64_t dis = Val(x + 5) + G.off_dis;
  if (Items() >= x + 5 && !IsInt(x + 5))
    Fault(faults, " * ATENCION * El numero de caracteristicas de diseño debe ser entero"_l1);
  else if (dis < 0)
    Fault(faults, " * ATENCION * El numero de caracteristicas de diseno debe ser positivo");

  // A line without the item has a blank one there.
  const std::string point = Items() >= x + 6 ? Upper4(x + 6) : std::string("    ");
  // The comparison covers four characters, blanks included, which keeps "CA" and "CAR" apart.
  const bool CA = point == "CA  ", CAR = point == "CAR ";
  // The auxiliary node of a bar whose point is not written must be a node.
  if (G.bars() && !CA && !CAR) CheckAuxNode(G, E, aux);

  G.H = std::max(G.H, E);
  // Rows count from the group's first element: with F = 11, element 13 goes to row 3.
  const std::int64_t e = E - G.F + 1;
  // Unlike a data fault, a lack of rows stops the group at once, before anything is written beyond
  // the arrays.
  if (e > G.capacity) {
    WriteError(" ** ERROR ** El lectura de datos");
    WriteError("    Memoria insuficiente para almacenar " + Num(e, 6) + " elementos");
    WriteError(S("    Numero máximo de elementos admisibles = "_l1) + Num(G.capacity, 6));
    core::STATUS = 1;
    Show(CurrentLine(100));
    Show("En LLNOD");
    return 1;
  }
  if (e < 1) {
    BelowGroup(G, E);
    return 0;
  }

  // Numbers that failed a check are stored too. The fault already counted keeps such a model from
  // being accepted.
  for (int j = 1; j <= x; ++j)
    G.ie(e, j) = static_cast<std::int32_t>(Val(j + 1) + G.cone[static_cast<std::size_t>(j - 1)]);
  G.ie(e, x + 1) = static_cast<std::int32_t>(mat);
  G.ie(e, x + 2) = static_cast<std::int32_t>(prop);
  G.ie(e, x + 3) = static_cast<std::int32_t>(aux);
  G.ie(e, x + 4) = static_cast<std::int32_t>(dis);

  if (G.bars()) {
    const std::int64_t n1 = G.ie(e, 1), n2 = G.ie(e, 2);
    if (CA || CAR) {
      // The point is written on the line itself, so an auxiliary node number given beside it is
      // dropped.
      G.ie(e, x + 3) = 0;
      // "CA" gives the point as it is, "CAR" relative to the first node: 0 7 0 with that node at
      // (5,0,0) means (5,7,0).
      for (int k = 1; k <= 3; ++k) G.ca(e, k) = (CAR ? G.coord(n1, k) : 0.0) + Dbl(x + 6 + k);
    } else if (G.ie(e, x + 3) > 0) {
      for (int k = 1; k <= 3; ++k) G.ca(e, k) = G.coord(G.ie(e, x + 3), k);
    } else if (nodes.defined(n1) && nodes.defined(n2)) {
      // This needs both end nodes, because distance and direction come from them. If either is
      // undefined no point is computed, and the fault has been counted above.
      DefaultAuxPoint(G, e, n1, n2, G.point(n1));
    }
    // Must come before GNNOD, which places the generated bars' points with this offset.
    KeepAuxOffset(G, e, n1);
  }

  // Where a generation letter would stand: for a bar item 12 after a written point, item 8
  // otherwise. A line that ends earlier defines a single element.
  const int p = (CA || CAR) ? x + 10 : x + 6;
  if (Items() < p) {
    ++G.c;
    return 0;
  }
  if (Upper4(p) == "L   ") {
    // GNNOD adds all the generated elements but one, and the increment after it adds that one.
    const int stop = GNNOD(G, p, e);
    ++G.c;
    return stop;
  }
  ShowLines({"Dato incorrecto en lectura de elementos: " + std::string(It(p).text4()),
             "   Después de la información de diseño sólo se puede"_l1,
             "   incluir el identificador de generación lineal (L)"_l1, "L: " + std::string(CurrentLine(100))});
  // The element itself has been stored and is counted. Only the item that follows it is at fault,
  // and that fails the load later.
  ++faults;
  ++G.c;
  return 0;
}

// Reads the element lines of one group; n = the elements read.
void LLNOD(Grupo& G, int& n) {
  const bool ended = ReadGroupLines(
      G,
      [] {
        core::STATUS = 1;
        Show(CurrentLine(100));
        Show("En LLNOD");
      },
      [&] {
        // A word line other than "MODI" ends the group. It stays current and pending, so LEGRUP
        // reads it next, normally as the following "GRUP" line.
        if (!ItemWord(1, "MODI")) return false;  // not a line of the group
        Modify(G, G.x);
        return true;
      },
      [&] { return ElementLine(G); });
  // Set even when the reading stopped early, so the caller knows how many rows to keep.
  n = G.elements_read();
  if (!ended) return;
  // c starts at F and rises by one per element, so after consecutive numbers c - 1 equals H. With
  // F = 1 and elements 1, 2 and 5, c - 1 is 3 and H is 5: the notice is given and n becomes 5, so
  // that row 5 is not cut off. A repeated number gives the opposite case: 1, 2, 2 counts 3 and
  // keeps 2 rows.
  if (G.c != G.F && G.c - 1 != G.H) {
    ShowLines({"Se han definido" + Num(G.c - 1, 8) + " elementos, y se ha numerado hasta el" + Num(G.H, 8)});
    n = static_cast<int>(std::clamp<std::int64_t>(G.H - G.F + 1, 0, G.capacity));
  }
}

}  // namespace

// ---- references to materials and property sets -----------------------------------------

void CompruebaMaterial(std::int64_t E, std::int64_t material, int& faults) {
  // The number is 64 bits wide because offsets have been added, so the range is tested before it
  // is narrowed to int for the lookup.
  if (material >= 1 && material <= INT32_MAX && MaterialDefinido(static_cast<int>(material))) return;
  Fault(faults, " * ATENCION * El elemento " + Num(E, 6) + " usa el material " + Num(material, 6) +
                    S(", que no está definido"_l1));
}

void CompruebaPropiedad(std::int64_t E, std::int64_t property, int& faults) {
  // As for materials, the range test comes first and spares the lookup any number that does not
  // fit an int or is below 1.
  if (property >= 1 && property <= INT32_MAX && PropiedadDefinida(static_cast<int>(property))) return;
  Fault(faults, " * ATENCION * El elemento " + Num(E, 6) + " usa el conjunto de propiedades " + Num(property, 6) +
                    S(", que no está definido"_l1));
}

// ---- generation checks --------------------------------------------------------------------

void COMGEN(int iferr, int p, int x, int& faults) {
  auto fault = [&](std::string_view line) {
    core::write_fmt(iferr, "(A)", {line});
    ++faults;
  };
  const int n = Items();
  // After the letter at item p come the count, the element increment and up to x node increments.
  // A bar with "L" at item 8 may thus have 10 to 12 items, and its continuation lines, with the
  // letter at item 1, 3 to 5.
  if (n > x + p + 2 || n < p + 2) {
    // This notice takes two lines but is one fault, so the first line is written without counting.
    core::write_fmt(iferr, "(A)", {" * ATENCION * El numero de datos no corresponde con el esperado"});
    fault("   para una generacion");
  }
  if (!IsInt(p + 1)) fault(" * ATENCION * El numero de elementos a generar debe ser entero");
  if (Val(p + 1) < 1) fault(" * ATENCION * El numero de elementos a generar debe ser positivo");
  // A line that ends before the increment was already reported for its length, so it gets no
  // second fault here.
  if (n >= p + 2 && !IsInt(p + 2))
    fault(" * ATENCION * El incremento del numero de los elementos a generar debe ser entero");
  for (int k = p + 3; k <= n; ++k)
    if (!IsInt(k)) fault(" * ATENCION * El incremento del numero de los nudos debe ser entero");
}

// ---- group readers ---------------------------------------------------------------------------

void MLNOD(int kind, int g, int F, int& n, int x, int& faults, bool& LineaPendiente) {
  // Cleared first, so that a failure on the way out reports no elements to ELELEM.
  n = 0;
  auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En lectura de elementos de NUDOKG Puntos Nodales (MLNOD)");
  };
  const bool bars = kind == kBarraArticulada;
  std::string ie_name(4, ' '), ca_name(4, ' ');
  if (core::NOMBRE("IE", g, ie_name) != 0 || core::NOMBRE("CA", g, ca_name) != 0) return fail();

  NodeTable nodes;
  // The node table is needed for checking node numbers and for the bars' auxiliary points, so the
  // elements cannot be read before the nodes.
  if (nodes.load() != 0) return fail();
  if (!nodes.exists()) {
    Show("   No se han definido Puntos Nodales");
    return fail();
  }

  int C = 0, Cp = 1, ie_pos = 0, ca_pos = 0;
  // The arrays are made as large as space allows, because the number of elements is known only
  // after reading. Each row takes x + 4 integers: 6 for a bar, 12 for an element of 8 nodes.
  if (CreateGroupArray(ie_name, "E", x + 4, x + 4, false, C, ie_pos) != 0) return fail();
  // Space is reckoned at 4 numbers a row for 3 columns, which leaves some free: 100 free places
  // give 25 rows that use 75.
  if (bars && CreateGroupArray(ca_name, "D", 4, 3, false, Cp, ca_pos) != 0) return fail();

  Grupo G;
  G.kind = kind;
  G.x = x;
  G.F = F;
  // C is also the distance between columns in ie(): with C = 100, column 2 of row 3 is at index
  // 102. The arrays must therefore keep their size until LLNOD has finished.
  G.C = C;
  G.IE = std::span<std::int32_t>(core::IA(ie_pos), static_cast<std::size_t>(C) * (x + 4));
  G.Cp = Cp;
  if (bars) G.CA = std::span<double>(core::DA(ca_pos), static_cast<std::size_t>(Cp) * 3);
  // A bar needs a row in both arrays, so the shorter one sets the limit.
  G.capacity = bars ? std::min(C, Cp) : C;
  G.nodes = &nodes;
  G.faults = &faults;
  G.pending = &LineaPendiente;
  G.c = F;
  LLNOD(G, n);

  if (n > 0) {
    // REDUCE is given the rows to remove, not those to keep: with C = 100 and n = 12 it takes away
    // 88. Each array uses its own row count, since C and Cp may differ.
    if (core::REDUCE(ie_name, C - n, 0, 0) != 0) return fail();
    if (bars && core::REDUCE(ca_name, Cp - n, 0, 0) != 0) return fail();
  } else {
    // A group without elements keeps no arrays, so later code must look at the count in IGRU
    // before asking for them.
    if (core::BORRA(ie_name) != 0) return fail();
    if (bars && core::BORRA(ca_name) != 0) return fail();
  }
}

// ---- groups ---------------------------------------------------------------------------------------

void LEGRUP(int& found, int maxg, int& g, int& kind, int& subtype, int& nodes, bool& LineaPendiente,
            int& end, int& faults) {
  found = 0;
  end = 0;
  if (NextLine(LineaPendiente) != 0) {
    Show(CurrentLine(100));
    core::STATUS = 1;
    Show("** ERROR ** En lectura de parámetros de grupos de elementos"_l1);
    end = 1;
    return;
  }
  if (Upper4(1) == "GRUP") {
    // Groups are numbered by their order in the block, refused ones included. A number written on
    // the line is only compared with this count.
    ++g;
    int t = 2;
    if (IsInt(2)) {
      // The group number is optional, and when it is present the type word moves from item 2 to
      // item 3.
      t = 3;
      if (Val(2) != g)
        ShowLines({"* ATENCION * La numeracion del grupo es incorrecta (" + Num(Val(2), 4) + ")",
                   S("  Se adopta el número correcto ("_l1) + Num(g, 4) + ")"});
    }
    const std::string word = Upper4(t);
    kind = subtype = nodes = 0;
    if (word == "BNA ") {
      kind = kBarraArticulada;
      nodes = 2;
      found = 1;
    } else if (word == "BNR ") {
      kind = kBarraRigida;
      nodes = 2;
      found = 1;
    } else if (word.substr(0, 2) == "EP") {
      kind = kElementoPlano;
      found = 1;
      const std::string pair = word.substr(2, 2);
      if (pair == "TP") {
        subtype = 1;
      } else if (pair == "DP") {
        subtype = 2;
      } else {
        // A refused group loses its element lines: that fails the load.
        Fault(faults, " * ATENCION * Tipo de elemento plano no valido (" + std::string(It(t).text4()) +
                          ") para el grupo " + Num(g, 4));
        found = 0;
      }
      if (!IsInt(t + 1)) {
        // The number of nodes may be left out for plane elements and is then 4. Written values are
        // accepted from 4 to kMaxNodes.
        nodes = 4;
      } else if (Val(t + 1) >= 4 && Val(t + 1) <= kMaxNodes) {
        nodes = static_cast<int>(Val(t + 1));
      } else {
        Fault(faults, S(" * ATENCION * Número de nudos fuera de rango "_l1) + Num(Val(t + 1), 6) +
                          " para el grupo " + Num(g, 4));
        found = 0;
        nodes = 0;
      }
    } else {
      // The following groups are not read: counted, so the load fails.
      Fault(faults, " * ATENCION * Tipo de elementos sin especificar, o inexistente");
      end = 1;
    }
  } else if (IsBlockEnd()) {
    // Any other line leaves both found and end at 0, so ELELEM simply calls again. This is how the
    // element lines of a refused group are passed over.
    end = 1;
  }
  if (g > maxg) {
    WriteError(" * ATENCION * Se ha sobrepasado el maximo numero de grupos admisibles (" + Num(maxg, 4) + ")");
    Fault(faults, "   Se omite el grupo " + Num(g, 4) + " y los siguientes");
    // g goes back to the limit, so that NumGrupos does not count the omitted group and no column
    // beyond IGRU is used.
    g = maxg;
    found = 0;
    end = 1;
  }
}

void ELELEM(std::span<std::int32_t> IGRU, int nrows, int ncols, int& NumElementos, int& NumGrupos,
            int& MaxElemsGrupo) {
  core::TamModelo& t = core::TAMMODELO;
  NumElementos = NumGrupos = MaxElemsGrupo = 0;
  t.HayBNAE = t.HayBNRE = t.HayEPTP = t.HayEPDP = 0;
  int g = 0, faults = 0;
  // One flag serves all the readers: a line that ended a group is thereby handed to the next
  // LEGRUP call instead of being skipped.
  bool pending = false;
  std::int64_t T = 0;
  const int maxg = std::min(ncols, kMaxGrupos);

  for (;;) {
    int found = 0, kind = 0, subtype = 0, nodes = 0, end = 0;
    LEGRUP(found, maxg, g, kind, subtype, nodes, pending, end, faults);
    if (found == 1) {
      // Element numbers run on from group to group: after groups of 6 and 4 elements, T is 10 and
      // the next group starts at 11.
      const int F = static_cast<int>(T + 1);
      int n = 0;
      if (kind == kBarraRigida)
        MLBNRE(g, F, n, 2, faults, pending);
      else
        MLNOD(kind, g, F, n, nodes, faults, pending);
      // IGRU is stored by columns, one per group: with 4 rows, group 3 begins at index 8.
      std::int32_t* column = &IGRU[static_cast<std::size_t>(nrows * (g - 1))];
      column[0] = kind;
      column[1] = n;
      column[2] = subtype;
      column[3] = nodes;
      MaxElemsGrupo = std::max(MaxElemsGrupo, n);
      T += n;
      // The model's own lists have a fixed size that may differ from maxg, so they are guarded
      // separately from IGRU.
      if (g <= static_cast<int>(t.TipoGrupo.size())) {
        t.TipoGrupo[static_cast<std::size_t>(g - 1)] = kind;
        t.SubtipoGrupo[static_cast<std::size_t>(g - 1)] = subtype;
      }
      // These flags record that a group of the type was declared, even if it ended up with no
      // elements.
      if (kind == kBarraArticulada) t.HayBNAE = 1;
      if (kind == kBarraRigida) t.HayBNRE = 1;
      if (kind == kElementoPlano && subtype == 1) t.HayEPTP = 1;
      if (kind == kElementoPlano && subtype == 2) t.HayEPDP = 1;
    }
    if (end == 1) break;
  }
  NumElementos = static_cast<int>(T);
  NumGrupos = g;

  // Here the counted faults become a failure, once the whole block has been read. Without this a
  // model with undefined nodes or materials would go on to the next steps.
  if (faults > 0) {
    ShowLines({"Detectados " + Num(faults, 4) + " fallos", "Ver archivo de errores:",
               "   " + std::string(core::trimmed(core::FICHSES.NFERR))});
    const std::vector<std::string> blank{std::string(80, ' ')};
    core::AVISOS("IFERR", blank, 80, 1);
    core::STATUS = 1;
    Show("En lectura de grupos de elementos (ELELEM)");
  }
}

void MLELEM() {
  core::TamModelo& t = core::TAMMODELO;
  auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En lectura de elementos");
  };
  BarraEstado("Elementos ...");
  t.NumGrupos = 0;
  t.NumElementos = 0;

  const BlockSearch where = LocateBlock(">ELE", ">ELEMENTOS", 10, "TEXTO");
  if (where == BlockSearch::Failed) return fail();
  // A model without the block is not an error: the counts stay 0, the elements are marked as
  // treated and STATUS is left alone. A block that is present but defines no elements does fail,
  // further down.
  if (where == BlockSearch::Absent) {
    Show("No se ha encontrado la instrucción >ELEMENTOS"_l1);
    core::ESTADO_MODELO.ElementosTratados = 1;
    return;
  }

  int pos = 0;
  // Created for the largest number of groups, because the real number is known only after reading.
  // The unused columns are removed below.
  if (core::CREA_C("IGRU", "E", 4, kMaxGrupos, 1, pos) != 0) return fail();
  ELELEM(std::span<std::int32_t>(core::IA(pos), static_cast<std::size_t>(4 * kMaxGrupos)), 4, kMaxGrupos,
         t.NumElementos, t.NumGrupos, t.MaxElemsGrupo);
  // The group readers return no code, so their failures are seen only through STATUS.
  if (core::STATUS != 0) return fail();

  if (t.NumElementos == 0) {
    Show("   No se han definido elementos");
    return fail();
  }
  if (t.NumGrupos == 0) {
    Show("   No se han definido grupos de elementos");
    return fail();
  }
  if (core::REDUCE("IGRU", 0, kMaxGrupos - t.NumGrupos, 0) != 0) return fail();

  // Runs only after the groups have been read without failure and IGRU has its final size.
  model::MLONG();
  // Elements without lengths cannot be used.
  if (core::STATUS != 0) return fail();
  // Set last, so a failure at any earlier step leaves the elements unmarked.
  core::ESTADO_MODELO.ElementosTratados = 1;
}

}  // namespace model_input

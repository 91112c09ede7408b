// Rigid-jointed bar groups: MLBNRE makes the group's arrays, LBNRE reads
// its lines, CODLIB turns release codes into masks, GBNRE reads the
// continuation lines of a generation and CALBRG carries it out.
#include "model_input/rigid_bars.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/format.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/element_group.hpp"
#include "model_input/elements.hpp"
#include "model_input/line_grammar.hpp"
#include "model/node_table.hpp"

namespace model_input {

using namespace core::literals;

namespace {

using namespace element_group;

// ---- items of the current line ---------------------------------------------------

// Items beyond the line's count read as 0.
std::int64_t Val(int k) { return k <= Items() ? It(k).ival : 0; }
double Dbl(int k) { return k <= Items() ? It(k).dval : 0.0; }

constexpr int kColumnsIE = 6;  // node i, node j, material, property, axes, design

// ---- one group being read ------------------------------------------------------------

// IE is C x 6 and CA C' x 3; capacity is the smallest of C, C' and C''.
struct GrupoBNR : GroupState {
  std::span<std::int32_t> LN;  // C'' x 2
  int Cpp = 0;
  std::array<double, 3> T{};  // translation of the auxiliary points ("TRAS")

  std::int32_t& ln(std::int64_t e, int end) {
    return LN[static_cast<std::size_t>((end - 1) * static_cast<std::int64_t>(Cpp) + (e - 1))];
  }
};

// The fatal exit of a group's reading: STATUS 1 and the line.
void FatalExit() {
  core::STATUS = 1;
  ShowLines({"** ERROR ** En lectura de datos de elementos de nudos rígidos"_l1,
             S("   Línea: "_l1) + std::string(core::trimmed(CurrentLine(100)))});
}

// ---- generation --------------------------------------------------------------------------

// The memory report of CALBRG: row e does not fit.
void GenerationFull(const GrupoBNR& G, std::int64_t e) {
  WriteError(" ** ERROR ** En lectura de datos");
  WriteError("    Memoria insuficiente para almacenar " + Num(e, 11) + " elementos barra de nudos rigidos");
  WriteError(" Numero maximo de elementos admisible= " + Num(G.C, 11));
  WriteError(" ** ERROR ** En lectura de datos");
  WriteError("    Memoria insuficiente para almacenar " + Num(G.Cp, 11) + " elementos barra de nudos rigidos");
  WriteError(" Numero maximo de elementos admisible= " + Num(G.Cpp, 11));
  core::STATUS = 1;
  Show("** ERROR **  En CALBRG");
}

// The base of a generation: the line's own bar as stored at row b.
struct BaseGeneracion {
  std::int64_t b = 0;
  std::array<std::int32_t, 4> rest{};  // material, property, axes, design
  std::array<std::int32_t, 2> masks{};
};

// Stores the generated bar at row e with nodes i and j.  0, or 1 when the
// group must stop (STATUS 1).
int Place(GrupoBNR& G, const BaseGeneracion& base, std::int64_t e, std::int64_t ni, std::int64_t nj) {
  if (e > G.capacity) {
    GenerationFull(G, e);
    return 1;
  }
  const std::array<std::int64_t, 2> ends{ni, nj};
  if (CheckGeneratedRow(G, e, ends, "** ERROR **  En CALBRG") != 0) return 1;
  G.H = std::max(G.H, G.F + e - 1);
  G.ie(e, 1) = static_cast<std::int32_t>(ni);
  G.ie(e, 2) = static_cast<std::int32_t>(nj);
  for (int r = 0; r < 4; ++r) G.ie(e, 3 + r) = base.rest[static_cast<std::size_t>(r)];
  for (int k = 1; k <= 3; ++k) G.ca(e, k) = G.coord(ni, k) + G.v[static_cast<std::size_t>(k - 1)];
  G.ln(e, 1) = base.masks[0];
  G.ln(e, 2) = base.masks[1];
  return 0;
}

// The three nested directions of a generation from the base row; the first
// bar of each direction is the one it starts from, stored again.  0, or 1
// when the group must stop.
int CALBRG(GrupoBNR& G, const BaseGeneracion& base, const std::array<Direction, 3>& dir, int directions) {
  return Generate(
      G, 2, dir, directions, base.b, [&](std::int64_t bars) { GenerationFull(G, bars); },
      [&](std::int64_t e, const Nodes& node) { return Place(G, base, e, node[0], node[1]); });
}

// The next continuation line of a generation: true when it is one, its
// first character (upper-cased) being the letter; otherwise the line stays
// pending.  read_failed is set when no line could be read.
bool Continuation(GrupoBNR& G, char letter, bool& read_failed) {
  read_failed = false;
  if (NextLine(*G.pending) != 0) {
    read_failed = true;
    return false;
  }
  UpperItems(1);
  if (It(1).text[0] == letter) return true;
  *G.pending = true;
  return false;
}

// A generation announced by the letter "L" at item r of the line stored at
// row b.  0, or 1 when the group must stop.
int GBNRE(GrupoBNR& G, int r, std::int64_t b) {
  const int iferr = core::FICHSES.IFERR;
  BaseGeneracion base;
  base.b = b;
  for (int k = 0; k < 4; ++k) base.rest[static_cast<std::size_t>(k)] = G.ie(b, 3 + k);
  base.masks = {G.ln(b, 1), G.ln(b, 2)};

  std::array<Direction, 3> dir{};
  auto take = [](Direction& d, int first) {
    d.N = std::max<std::int64_t>(Val(first), 0);
    d.D = Val(first + 1);
    d.I = {Val(first + 2), Val(first + 3)};
  };
  COMGEN(iferr, r, 2, *G.faults);
  take(dir[0], r + 1);
  int directions = 1;

  bool read_failed = false;
  if (Continuation(G, 'P', read_failed)) {
    COMGEN(iferr, 1, 2, *G.faults);
    take(dir[1], 2);
    directions = 2;
    if (Continuation(G, 'E', read_failed)) {
      COMGEN(iferr, 1, 2, *G.faults);
      take(dir[2], 2);
      directions = 3;
    }
  }
  if (read_failed) {
    core::STATUS = 1;
    Show(CurrentLine(100));
    Show("** ERROR ** En GBNRE");
    return 1;
  }
  if (CALBRG(G, base, dir, directions) != 0) return 1;
  // The whole generation, the line's own bar included, counts N1 x N2 x N3
  // bars; the caller adds the last one.
  CountGenerated(G, dir, directions);
  return 0;
}

// ---- element lines ------------------------------------------------------------------------

// One element line.  0 to go on, 1 when the group must stop (STATUS 1).
int ElementLine(GrupoBNR& G) {
  int& faults = *G.faults;
  const NodeTable& nodes = *G.nodes;

  std::int64_t N = Val(1);
  if (!IsInt(1)) {
    Fault(faults, " * ATENCION * El numero del elemento debe ser entero");
  } else if (N < 1) {
    Fault(faults, " * ATENCION * El numero del elemento debe ser positivo");
    N = 1;
  }
  const std::int64_t E = N + G.off_elem;
  const std::int64_t ni = Val(2) + G.cone[0], nj = Val(3) + G.cone[1];
  if (!IsInt(2))
    Fault(faults, " * ATENCION * El numero del nudo inicial debe ser entero");
  else if (ni <= 0)
    Fault(faults, " * ATENCION * El numero del nudo inicial debe ser positivo");
  if (!IsInt(3))
    Fault(faults, " * ATENCION * El numero del nudo final debe ser entero");
  else if (nj <= 0)
    Fault(faults, " * ATENCION * El numero del nudo final debe ser positivo");
  const std::int64_t mat = Val(4) + G.off_mat;
  if (!IsInt(4))
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de material debe ser entero");
  else if (mat < 0)
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de material debe ser positivo");
  else
    CompruebaMaterial(E, mat, faults);
  const std::int64_t prop = Val(5) + G.off_prop;
  CheckPropertyItem(IsInt(5), E, prop, faults);
  const std::int64_t aux = Val(6) + G.off_aux;
  if (Items() >= 6 && !IsInt(6))
    Fault(faults, " * ATENCION * El numero de informacion de ejes locales debe ser entero");
  else if (aux < 0)
    Fault(faults, " * ATENCION * El numero de informacion de ejes locales debe ser positivo");
  const std::int64_t dis = Val(7) + G.off_dis;
  if (Items() >= 7 && !IsInt(7))
    Fault(faults, " * ATENCION * El numero de informacion de diseno debe ser entero");
  else if (dis < 0)
    Fault(faults, " * ATENCION * El numero de informacion de diseno debe ser positivo");

  // Optional items: the written point, the releases, the generation.
  const std::string point = Upper4(8);
  const bool CA = point == "CA  ", CAR = point == "CAR ";
  const int q = (CA || CAR) ? 12 : 8;
  const bool LIBE = Upper4(q) == "LIBE";
  int r = q;
  if (LIBE) {
    for (int k = q + 1; k <= q + 2; ++k) {
      const std::int64_t code = Val(k);
      if (code < 0 || code > 666666)
        Fault(faults, " * ATENCION * El codigo de liberacion esta fuera de rango (" + Num(code, 11) + ")");
    }
    r = q + 3;
  }
  const bool generation = Upper4(r) == "L   ";
  // The auxiliary node of a bar whose point is not written must be a node.
  if (!CA && !CAR) CheckAuxNode(G, E, aux);

  G.H = std::max(G.H, E);
  const std::int64_t e = E - G.F + 1;
  if (e > G.capacity) {
    WriteError(" ** ERROR ** En lectura de datos");
    WriteError("    Memoria insuficiente para almacenar " + Num(e, 6) + " elementos");
    WriteError("    Numero maximo de elementos admisibles = " + Num(G.C, 6));
    WriteError(" ** ERROR ** En lectura de datos");
    WriteError("    Memoria insuficiente para almacenar " + Num(G.Cp, 6) + " elementos");
    WriteError("    Numero maximo de elementos admisibles = " + Num(G.Cpp, 6));
    FatalExit();
    return 1;
  }
  if (e < 1) {
    BelowGroup(G, E);
    return 0;
  }

  G.ie(e, 1) = static_cast<std::int32_t>(ni);
  G.ie(e, 2) = static_cast<std::int32_t>(nj);
  G.ie(e, 3) = static_cast<std::int32_t>(mat);
  G.ie(e, 4) = static_cast<std::int32_t>(prop);
  G.ie(e, 5) = static_cast<std::int32_t>(aux);
  G.ie(e, 6) = static_cast<std::int32_t>(dis);

  // Both ends must be nodes before their coordinates are read (numbers of
  // 0 or less have been counted as faults already).
  const bool undefined_i = ni >= 1 && !nodes.defined(ni), undefined_j = nj >= 1 && !nodes.defined(nj);
  if (undefined_i || undefined_j) {
    const bool beyond = std::max(ni, nj) > nodes.max_number();
    ShowLines({S("Número/s de nudo/s ("_l1) + Num(ni, 6) + Num(nj, 6) +
               (beyond ? ") > numPN =" + Num(nodes.max_number(), 6) : std::string(") sin coordenadas definidas"))});
    FatalExit();
    return 1;
  }

  // The auxiliary point, translated by TRAS.
  const auto& T = G.T;
  if (CA || CAR) {
    G.ie(e, 5) = 0;
    for (int k = 1; k <= 3; ++k)
      G.ca(e, k) = (CAR ? G.coord(ni, k) : 0.0) + Dbl(8 + k) + T[static_cast<std::size_t>(k - 1)];
  } else if (aux > 0) {
    for (int k = 1; k <= 3; ++k) G.ca(e, k) = G.coord(aux, k) + T[static_cast<std::size_t>(k - 1)];
  } else {
    DefaultAuxPoint(G, e, ni, nj, {G.coord(ni, 1) + T[0], G.coord(ni, 2) + T[1], G.coord(ni, 3) + T[2]});
  }
  KeepAuxOffset(G, e, ni);

  // The releases.
  std::int32_t mi = 0, mj = 0;
  if (LIBE) {
    CODLIB(core::FICHSES.IFERR, Val(q + 1), mi, faults);
    CODLIB(core::FICHSES.IFERR, Val(q + 2), mj, faults);
  }
  G.ln(e, 1) = mi;
  G.ln(e, 2) = mj;

  if (generation) {
    const int stop = GBNRE(G, r, e);
    ++G.c;
    return stop;
  }
  ++G.c;
  return 0;
}

// Reads the lines of one group; n = the bars read.
void LBNRE(GrupoBNR& G, int& n) {
  const bool ended = ReadGroupLines(
      G, FatalExit,
      [&] {
        if (ItemWord(1, "MODI")) {
          Modify(G, 2, ReglaCone::BarraRigida);
        } else if (ItemWord(1, "TRAS")) {
          for (int k = 1; k <= 3; ++k) G.T[static_cast<std::size_t>(k - 1)] = Dbl(k + 1);
        } else {
          return false;  // not a line of the group
        }
        return true;
      },
      [&] { return ElementLine(G); });
  n = G.elements_read();
  if (!ended) return;
  if (G.c != G.F && G.c - 1 != G.H) {
    WriteError(" * ATENCION * Se han definido" + Num(G.c - 1, 6) + " elementos, habiendose numerado hasta el " +
               Num(G.H, 6));
    WriteError("   Se debe comprobar la numeracion");
    std::string first = S("Se han definido        elementos BNRE,  ");
    std::string second = S("habiendose numerado hasta el       ");
    core::eslii(static_cast<std::int32_t>(G.c - 1), 17, 6, first, "D");
    core::eslii(static_cast<std::int32_t>(G.H), 30, 6, second, "D");
    ShowLines({first, second, "Compruebe la numeracion"});
    ++*G.faults;
    core::STATUS = 1;
  }
}

}  // namespace

// ---- release codes ---------------------------------------------------------------------------

void CODLIB(int iferr, std::int64_t code, std::int32_t& mask, int& faults) {
  auto write = [&](std::string_view line) {
    if (iferr > 0) core::write_fmt(iferr, "(A)", {line});
  };
  mask = 0;
  // Digits from the hundred-thousands down to the units; the first takes
  // whatever lies above it, so a longer code shows a digit above 6 there.
  std::int64_t place = 100000;
  for (int k = 1; k <= 6; ++k, place /= 10) {
    const std::int64_t d = k == 1 ? code / place : (code / place) % 10;
    if (d == 0) continue;
    if (d < 1 || d > 6) {
      write(" * ATENCION * Codigo de liberacion fuera de rango (" + Num(d, 11) + ")");
      write("   Se omite el dato erróneo"_l1);
      ++faults;
      continue;
    }
    std::int32_t value = 1;
    for (int p = 0; p < 6 - d; ++p) value *= 10;
    if ((mask / value) % 10 == 1) {
      write(" * ATENCION * Codigo de liberacion repetido (" + Num(d, 11) + ")");
      write("   Se omite el dato erróneo"_l1);
      ++faults;
      continue;
    }
    mask += value;
  }
}

// ---- the group ---------------------------------------------------------------------------------

void MLBNRE(int g, int F, int& n, int /*x*/, int& faults, bool& LineaPendiente) {
  n = 0;
  auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En MLBNRE");
  };
  std::string ie_name(4, ' '), ca_name(4, ' '), ln_name(4, ' ');
  if (core::NOMBRE("IE", g, ie_name) != 0 || core::NOMBRE("CA", g, ca_name) != 0 ||
      core::NOMBRE("LN", g, ln_name) != 0)
    return fail();

  for (const auto& [array, what] : {std::pair<std::string_view, std::string_view>{"COOR", "coordenadas"},
                                    std::pair<std::string_view, std::string_view>{"NUDI", "numeracion"}}) {
    int flag = 0;
    if (core::EXISTE(array, flag) != 0) return fail();
    if (flag == 0) {
      WriteError(" ** ERROR ** En lectura de datos");
      WriteError("    Falta informacion de " + std::string(what) + " de nudos");
      WriteError("    Durante la lectura y generacion de datos");
      WriteError("    de elementos barra de nudos rigidos");
      return fail();
    }
  }
  NodeTable nodes;
  if (nodes.load() != 0) return fail();

  // Each capacity is taken once the arrays before it exist; the first
  // leaves room for the other two (6 + 3 doubles + 2 words a bar).
  int C = 0, Cp = 0, Cpp = 0, ie_pos = 0, ca_pos = 0, ln_pos = 0;
  if (CreateGroupArray(ie_name, "E", kColumnsIE + 5, kColumnsIE, true, C, ie_pos) != 0 ||
      CreateGroupArray(ca_name, "D", 4, 3, true, Cp, ca_pos) != 0 ||
      CreateGroupArray(ln_name, "E", 2, 2, true, Cpp, ln_pos) != 0)
    return fail();

  GrupoBNR G;
  G.F = F;
  G.C = C;
  G.IE = std::span<std::int32_t>(core::IA(ie_pos), static_cast<std::size_t>(C) * kColumnsIE);
  G.Cp = Cp;
  G.CA = std::span<double>(core::DA(ca_pos), static_cast<std::size_t>(Cp) * 3);
  G.Cpp = Cpp;
  G.LN = std::span<std::int32_t>(core::IA(ln_pos), static_cast<std::size_t>(Cpp) * 2);
  G.capacity = std::min({C, Cp, Cpp});
  G.nodes = &nodes;
  G.faults = &faults;
  G.pending = &LineaPendiente;
  G.c = F;
  LBNRE(G, n);

  if (n > 0) {
    if (core::REDUCE(ln_name, Cpp - n, 0, 0) != 0 || core::REDUCE(ca_name, Cp - n, 0, 0) != 0 ||
        core::REDUCE(ie_name, C - n, 0, 0) != 0)
      return fail();
  } else {
    if (core::BORRA(ln_name) != 0 || core::BORRA(ca_name) != 0 || core::BORRA(ie_name) != 0) return fail();
  }
}

}  // namespace model_input

// Rigid-jointed bar groups: MLBNRE makes the group's arrays, LBNRE reads
// its lines, CODLIB turns release codes into masks, GBNRE reads the
// continuation lines of a generation and CALBRG carries it out.
#include "model_input/rigid_bars.hpp"

#include <algorithm>
#include <array>
#include <cmath>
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
#include "model_input/elements.hpp"
#include "model_input/line_grammar.hpp"
#include "model/node_table.hpp"

namespace model_input {

using namespace core::literals;

namespace {

std::string S(std::string_view text) { return std::string(text); }

// ---- items of the current line ---------------------------------------------------

const input::LineItem& It(int k) {
  static const input::LineItem blank;
  if (k < 1 || k > input::kMaxItems) return blank;
  return input::LINEA_DATOS.item(k);
}
int Items() { return input::LINEA_DATOS.nitems; }
bool IsInt(int k) { return It(k).kind_is(input::kinds::ENTE); }
std::int64_t Val(int k) { return k <= Items() ? It(k).ival : 0; }
double Dbl(int k) { return k <= Items() ? It(k).dval : 0.0; }
std::string Upper4(int k) { return core::upper_az(It(k).text4()); }

// A faulty item: its line in the errors file, and one more fault.
void Fault(int& faults, std::string_view line) {
  WriteError(line);
  ++faults;
}

constexpr int kColumnsIE = 6;  // node i, node j, material, property, axes, design

// ---- one group being read ------------------------------------------------------------

struct GrupoBNR {
  int F = 1;
  std::span<std::int32_t> IE;  // C x 6
  int C = 0;
  std::span<double> CA;  // C' x 3
  int Cp = 0;
  std::span<std::int32_t> LN;  // C'' x 2
  int Cpp = 0;
  int capacity = 0;  // rows the group may fill: the smallest of C, C', C''
  const NodeTable* nodes = nullptr;
  int* faults = nullptr;
  bool* pending = nullptr;

  // Reading state, anew for every group.
  std::int64_t off_elem = 0, off_mat = 0, off_prop = 0, off_aux = 0, off_dis = 0;
  std::array<std::int64_t, 2> cone{};
  std::array<double, 3> T{};  // translation of the auxiliary points ("TRAS")
  std::int64_t c = 0;         // counted number: F + bars met so far
  std::int64_t H = 0;         // highest element number stored
  std::array<double, 3> v{};  // auxiliary point minus node i, for the current line

  std::int32_t& ie(std::int64_t e, int r) {
    return IE[static_cast<std::size_t>((r - 1) * static_cast<std::int64_t>(C) + (e - 1))];
  }
  double& ca(std::int64_t e, int k) {
    return CA[static_cast<std::size_t>((k - 1) * static_cast<std::int64_t>(Cp) + (e - 1))];
  }
  std::int32_t& ln(std::int64_t e, int end) {
    return LN[static_cast<std::size_t>((end - 1) * static_cast<std::int64_t>(Cpp) + (e - 1))];
  }
  // Coordinate k of the node numbered n; 0 when it names no node (that
  // fault has been reported already).
  double coord(std::int64_t n, int k) const {
    const int j = nodes->index(n);
    return j > 0 ? nodes->coord_of_index(j, k) : 0.0;
  }
  int elements_read() const { return static_cast<int>(std::clamp<std::int64_t>(c - F, 0, capacity)); }
};

// The fatal exit of a group's reading: STATUS 1 and the line.
void FatalExit() {
  core::STATUS = 1;
  ShowLines({"** ERROR ** En lectura de datos de elementos de nudos rígidos"_l1,
             S("   Línea: "_l1) + std::string(core::trimmed(CurrentLine(100)))});
}

// The "MODI" lines of a group.
void Modify(GrupoBNR& G) {
  int& faults = *G.faults;
  const int n = Items();
  if (ItemWord(2, "ELEM")) {
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora");
    else
      G.off_elem = Val(3);
  } else if (ItemWord(2, "CONE")) {
    // The offsets written set node i and node j in turn; one not written is
    // 0, as in every other element group.
    G.cone[0] = Val(3);
    G.cone[1] = Val(4);
  } else if (ItemWord(2, "MATE")) {
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR MATERIALES. Se ignora");
    else
      G.off_mat = Val(3);
  } else if (ItemWord(2, "PROP")) {
    if (n < 3)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR PROPIEDADES. Se ignora");
    else
      G.off_prop = Val(3);
  } else if (ItemWord(2, "INFO") && ItemWord(3, "EJES")) {
    if (n < 4)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR INFORMACION de EJES locales. Se ignora");
    else
      G.off_aux = Val(4);
  } else if (ItemWord(2, "INFO") && ItemWord(3, "DISE")) {
    if (n < 4)
      Fault(faults, " * ATENCION * Faltan datos para MODIFICAR INFORMACION de DISENO. Se ignora");
    else
      G.off_dis = Val(4);
  } else {
    // A "MODI" line of no known form: dropped, but never silently.
    Fault(faults, " * ATENCION * Linea MODIFICAR no valida. Se ignora: " + std::string(core::trimmed(CurrentLine(60))));
  }
}

// ---- generation --------------------------------------------------------------------------

struct Direccion {
  std::int64_t N = 1, D = 0;
  std::array<std::int64_t, 2> I{};  // increments of node i and node j
};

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
  std::array<std::int64_t, 2> nodes{};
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
  if (e < 1) {
    // Nothing is stored outside the group's rows.
    WriteError(" ** ERROR ** En lectura de datos");
    WriteError("    Elemento generado " + Num(G.F + e - 1, 11) + " anterior al primero del grupo " + Num(G.F, 11));
    core::STATUS = 1;
    Show("** ERROR **  En CALBRG");
    return 1;
  }
  for (const std::int64_t n : {ni, nj}) {
    if (G.nodes->defined(n)) continue;
    const std::string second = n > G.nodes->max_number()
                                   ? S("superior al nodo más alto definido: "_l1) + Num(G.nodes->max_number(), 6)
                                   : std::string("que no tiene coordenadas definidas");
    ShowLines({S("Nodo de conexión generado: "_l1) + Num(n, 6) + " para elemento: " + Num(G.F + e - 1, 6), second});
    core::STATUS = 1;
    Show("** ERROR **  En CALBRG");
    return 1;
  }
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
int CALBRG(GrupoBNR& G, const BaseGeneracion& base, const std::array<Direccion, 3>& dir, int directions) {
  // More bars than the group holds cannot be stored, whatever the steps.
  const double total = static_cast<double>(dir[0].N) * static_cast<double>(directions >= 2 ? dir[1].N : 1) *
                       static_cast<double>(directions >= 3 ? dir[2].N : 1);
  if (total > G.capacity) {
    GenerationFull(G, static_cast<std::int64_t>(std::min(total, 1e15)));
    return 1;
  }
  const std::int64_t b = base.b;
  for (std::int64_t i = 0; i < dir[0].N; ++i)
    if (Place(G, base, b + i * dir[0].D, base.nodes[0] + i * dir[0].I[0], base.nodes[1] + i * dir[0].I[1]) != 0)
      return 1;
  if (directions < 2) return 0;
  for (std::int64_t i = 0; i < dir[0].N; ++i) {
    const std::int64_t e1 = b + i * dir[0].D;
    const std::int64_t ni = G.ie(e1, 1), nj = G.ie(e1, 2);
    for (std::int64_t m = 0; m < dir[1].N; ++m)
      if (Place(G, base, e1 + m * dir[1].D, ni + m * dir[1].I[0], nj + m * dir[1].I[1]) != 0) return 1;
  }
  if (directions < 3) return 0;
  for (std::int64_t i = 0; i < dir[0].N; ++i) {
    for (std::int64_t m = 0; m < dir[1].N; ++m) {
      const std::int64_t e2 = b + i * dir[0].D + m * dir[1].D;
      const std::int64_t ni = G.ie(e2, 1), nj = G.ie(e2, 2);
      for (std::int64_t q = 0; q < dir[2].N; ++q)
        if (Place(G, base, e2 + q * dir[2].D, ni + q * dir[2].I[0], nj + q * dir[2].I[1]) != 0) return 1;
    }
  }
  return 0;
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
  base.nodes = {G.ie(b, 1), G.ie(b, 2)};
  for (int k = 0; k < 4; ++k) base.rest[static_cast<std::size_t>(k)] = G.ie(b, 3 + k);
  base.masks = {G.ln(b, 1), G.ln(b, 2)};

  std::array<Direccion, 3> dir{};
  auto take = [](Direccion& d, int first) {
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
  std::int64_t count = dir[0].N;
  if (directions >= 2) count *= dir[1].N;
  if (directions >= 3) count *= dir[2].N;
  G.c += count - 1;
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
  if (!IsInt(5))
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de geometria debe ser entero");
  else if (prop < 0)
    Fault(faults, " * ATENCION * El numero de conjunto de propiedades de geometria debe ser positivo");
  else
    CompruebaPropiedad(E, prop, faults);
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
  if (!CA && !CAR && aux > 0 && !nodes.defined(aux))
    Fault(faults, " * ATENCION * El elemento " + Num(E, 6) + " usa el nudo auxiliar " + Num(aux, 6) +
                      S(", que no está definido"_l1));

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
    // Nothing is stored outside the group's rows.
    Fault(faults, " * ATENCION * El numero del elemento " + Num(E, 6) + " es menor que el primero del grupo (" +
                      Num(G.F, 6) + ")");
    ++G.c;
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
    // The default point: at the distance d from node i along Y, or along X
    // for a bar (nearly) parallel to Y.
    const double Xi = G.coord(ni, 1), Yi = G.coord(ni, 2), Zi = G.coord(ni, 3);
    const double Xj = G.coord(nj, 1), Yj = G.coord(nj, 2), Zj = G.coord(nj, 3);
    for (int k = 1; k <= 3; ++k) G.ca(e, k) = G.coord(ni, k) + T[static_cast<std::size_t>(k - 1)];
    const double d = std::abs(Xj - Xi) + std::abs(Yj - Yi) + std::abs(Zj - Zi);
    if (std::abs(Xj - Xi) + std::abs(Zj - Zi) >= 0.01 * d)
      G.ca(e, 2) += d;
    else if (Yi <= Yj)
      G.ca(e, 1) -= d;
    else
      G.ca(e, 1) += d;
  }
  for (int k = 1; k <= 3; ++k) G.v[static_cast<std::size_t>(k - 1)] = G.ca(e, k) - G.coord(ni, k);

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
  for (;;) {
    if (NextLine(*G.pending) != 0) {
      FatalExit();
      n = G.elements_read();
      return;
    }
    UpperItems(3);
    if (It(1).kind_is(input::kinds::ALFA)) {
      if (ItemWord(1, "MODI")) {
        Modify(G);
      } else if (ItemWord(1, "TRAS")) {
        for (int k = 1; k <= 3; ++k) G.T[static_cast<std::size_t>(k - 1)] = Dbl(k + 1);
      } else {
        break;  // not a line of the group
      }
      continue;
    }
    if (ElementLine(G) != 0) {
      n = G.elements_read();
      return;
    }
  }
  *G.pending = true;
  n = G.elements_read();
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
  const int max_elements = CAPACIDADES.MaxElementos;
  int count = 0, pos = 0, ie_pos = 0, ca_pos = 0, ln_pos = 0;
  if (core::HUECO("E", count, pos) != 0) return fail();
  const int C = std::max(1, std::min(max_elements, count / (kColumnsIE + 5)));
  if (core::CREA_C(ie_name, "E", C, kColumnsIE, 1, ie_pos) != 0) return fail();
  if (core::HUECO("D", count, pos) != 0) return fail();
  const int Cp = std::max(1, std::min(max_elements, count / 4));
  if (core::CREA_C(ca_name, "D", Cp, 3, 1, ca_pos) != 0) return fail();
  if (core::HUECO("E", count, pos) != 0) return fail();
  const int Cpp = std::max(1, std::min(max_elements, count / 2));
  if (core::CREA_C(ln_name, "E", Cpp, 2, 1, ln_pos) != 0) return fail();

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

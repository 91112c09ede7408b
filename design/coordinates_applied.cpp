// The design coordinates and design materials applied: MACOOR, EACOOR,
// MAPROM and EAPROM.
#include "design/coordinates_applied.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "model/bar_geometry.hpp"
#include "model/info_services.hpp"

namespace design {

namespace {

// Computes node coordinates and material constants from the current values of the design
// variables. MACOOR and MAPROM find the arrays by name and pass them to EACOOR and EAPROM, which
// do the work. EACOOR evaluates the independent coordinates, places the direct ones, and then
// generates the dependent ones in passes until none is waiting. During this the sign of each IVCN
// code records progress: positive is pending, negative is done. EAPROM needs no passes, since each
// link gives one entry of PROM.
constexpr int kPrimerDependiente = 2, kUltimoDependiente = 10;
constexpr int kInterpolado = 9, kInterseccion = 10;

// Failure becomes -1, which no valid count can be, so callers test the sign instead of a separate
// status.
int modelo(std::string_view order) {
  int v = 0;
  double d = 0.0;
  std::string c;
  return model::inf_pc_a(0, order, v, d, c) == 0 ? v : -1;
}

// The generation of the coordinates of one application.
struct Generador {
  // Views of the caller's arrays: the methods are const yet change COOR and IVCN. The two arrays
  // have their own column strides, coor_rows and nu, which need not be equal.
  std::span<double> COOR;
  int coor_rows, nu, nd;
  std::span<std::int32_t> IVCN;
  int iferr;

  std::int32_t& code(int L, int c) const { return IVCN[static_cast<std::size_t>((L - 1) + (c - 1) * nu)]; }
  double& coor(int L, int d) const { return COOR[static_cast<std::size_t>((L - 1) + (d - 1) * coor_rows)]; }
  // Coordinate d of node L can be read: it follows no design (code 0) or
  // has been generated (code negative).
  bool lista(int L, int d) const { return code(L, d) <= 0; }
  // To be asked before coor() is used: a node can have a row in IVCN and none in COOR.
  bool nudo(int L) const { return L >= 1 && L <= nu && L <= coor_rows; }
  model::Punto punto(int L) const { return {coor(L, 1), nd >= 2 ? coor(L, 2) : 0.0, nd >= 3 ? coor(L, 3) : 0.0}; }

  template <class... T>
  void registro(T&&... items) const {
    // Without an errors unit the records are dropped, but the fatal report is still made.
    if (iferr > 0) core::write_list(iferr, {core::FmtArg(items)...});
  }
  int fatal() const {
    core::ErrorIrrecuperable("EACOOR");
    return 1;
  }
  int nudo_no_valido(int M, int L) const {
    registro(" **ERROR**");
    registro(" Nudo de referencia ", M, " no valido. Nudo ", L);
    return fatal();
  }

  void restaura() const {
    // Turns the done marks back into codes. Without this the next application would take every
    // coordinate as already generated and leave the old values.
    for (int L = 1; L <= nu; ++L)
      for (int d = 1; d <= nd; ++d)
        if (code(L, d) < 0) code(L, d) = -code(L, d);
  }

  // Dependent coordinate (L, i) of kind c: 1 computed, 0 waiting, -1 fault.
  int dependiente(int L, int i, int c) const {
    // Kinds 2 to 8 copy one coordinate of the reference node, with its sign changed or not. For a
    // reference at (1, 2, 3), kind 2 gives (1, 2, -3), kind 5 gives (1, -2, -3) and kind 8 gives
    // (-1, -2, -3).
    if (c < kInterpolado) {
      const int M = code(L, nd + i);
      if (!nudo(M)) return nudo_no_valido(M, L), -1;
      // Only the same coordinate of the reference is needed, so the other directions of that node
      // may still be pending.
      if (!lista(M, i)) return 0;
      const double v = coor(M, i);
      bool negate = false;
      switch (c) {
        case 2: negate = i == 3; break;
        case 3: negate = i == 2; break;
        case 4: negate = i == 1; break;
        case 5: negate = i != 1; break;
        case 6: negate = i != 2; break;
        case 7: negate = i != 3; break;
        default: negate = true; break;
      }
      coor(L, i) = negate ? -v : v;
      code(L, i) = -c;
      return 1;
    }
    if (c == kInterpolado) {
      const int A = code(L, nd + 1), B = code(L, nd + 2);
      std::int32_t pc = code(L, nd + 3);
      if (!nudo(A)) return nudo_no_valido(A, L), -1;
      if (!nudo(B)) return nudo_no_valido(B, L), -1;
      if (!lista(A, i) || !lista(B, i)) return 0;
      double s = 0.0;
      core::CODIRE(s, pc, "DECOD");
      // A negative code names the direction whose position along A-B sets the factor. With x = 0
      // at A, 4 at B and 1 at L, s is 0.25; if z is 10 at A and 20 at B, L gets z = 12.5.
      if (s < 0.0) {
        const int d = std::abs(pc);
        if (d < 1 || d > nd) {
          registro(" **ERROR**");
          registro(" Direccion de interpolacion ", d, " no valida. Nudo ", L);
          return fatal(), -1;
        }
        // The node's own coordinate d must be ready as well. If d is the very direction being
        // interpolated, it stays pending until the passes run out.
        if (!lista(L, d) || !lista(A, d) || !lista(B, d)) return 0;
        const double span = coor(B, d) - coor(A, d);
        if (span == 0.0) {
          registro(" **ERROR**");
          registro(" Interpolacion del nudo ", L, ": los nudos ", A, " y ", B, " coinciden en la direccion ", d);
          return fatal(), -1;
        }
        s = (coor(L, d) - coor(A, d)) / span;
      }
      coor(L, i) = coor(A, i) + s * (coor(B, i) - coor(A, i));
      code(L, i) = -c;
      return 1;
    }
    // The intersection of two lines gives every coordinate of the node.
    const std::array<int, 4> n{code(L, nd + 1), code(L, nd + 2), code(L, nd + 3), code(L, nd + 4)};
    if (n[0] == 0 || n[1] == 0 || n[2] == 0 || n[3] == 0) {
      registro(" **ERROR**");
      registro(" Rectas para interseccion nudo ", L, " mal definidas");
      registro("kn... ", n[0], n[1], n[2], n[3]);
      return fatal(), -1;
    }
    for (int m : n)
      if (!nudo(m)) return nudo_no_valido(m, L), -1;
    // Every coordinate of the four nodes is needed at once, because the lines are intersected as a
    // whole.
    for (int m : n)
      for (int d = 1; d <= nd; ++d)
        if (!lista(m, d)) return 0;
    model::Punto R{};
    if (model::intERE(punto(n[0]), punto(n[1]), punto(n[2]), punto(n[3]), nd, R, 1) != 0) {
      registro("Recta 1: ni=", n[0], "  nf=", n[1]);
      registro("Recta 2: ni=", n[2], "  nf=", n[3]);
      for (int m : n) {
        const model::Punto p = punto(m);
        registro("Coords punto ", m, ": ", p[0], p[1], p[2]);
      }
      return fatal(), -1;
    }
    for (int d = 1; d <= nd; ++d) {
      coor(L, d) = R[static_cast<std::size_t>(d - 1)];
      // All directions are marked in one go, so the pass skips the remaining ones of this node
      // instead of intersecting again.
      if (code(L, d) == kInterseccion) code(L, d) = -kInterseccion;
    }
    return 1;
  }
};

}  // namespace

// Returns 0 when every dependent coordinate was generated and 1 after a failure. COOR may then be
// partly updated, while the codes are restored in both cases.
int EACOOR(std::span<const double> VDIS, std::span<double> COOR, int coor_rows, int nu, int nd,
           const Enlaces& link, std::span<std::int32_t> IVCN, int iferr) {
  const Generador g{COOR, coor_rows, nu, nd, IVCN, iferr};
  // Every way out leaves the codes positive, ready for the next application.
  struct AlSalir {
    const Generador& g;
    ~AlSalir() { g.restaura(); }
  } restore{g};
  const int nc = link.entries;
  // Each independent coordinate is evaluated once, since many nodes may refer to the same one.
  std::vector<double> value(static_cast<std::size_t>(std::max(0, nc)));
  for (int m = 1; m <= nc; ++m) value[static_cast<std::size_t>(m - 1)] = valor_enlace(link, m, VDIS, true);

  // Direct coordinates.
  for (int L = 1; L <= nu; ++L)
    for (int i = 1; i <= nd; ++i) {
      std::int32_t c = g.code(L, i);
      // Leaves out fixed coordinates (0), dependent kinds (2 to 10) and those already done. Only
      // what remains is decoded as a pair.
      if (c == 0 || (c >= kPrimerDependiente && c <= kUltimoDependiente) || c < 0) continue;
      std::int32_t one = 0, k = 0;
      if (core::CODI2E(one, k, c, "DEC_4") != 0) return 1;
      if (one != 1) continue;
      if (k == 0 || std::abs(k) > nc) {
        g.registro(" **ERROR**");
        g.registro(" Coord. indep. ", k, " no valida. Max. ", nc);
        g.registro(" Nudo ", L, " dim. ", i);
        return g.fatal();
      }
      if (!g.nudo(L)) return g.nudo_no_valido(L, L);
      const double v = value[static_cast<std::size_t>(std::abs(k) - 1)];
      // The sign of k belongs to the reference, not to the index: k = -3 takes value 3 with its
      // sign changed.
      g.coor(L, i) = k < 0 ? -v : v;
      g.code(L, i) = -c;
    }

  // Dependent coordinates, in passes.
  int waiting_node = 0, waiting_dim = 0;
  // Nodes are visited in ascending order, so a reference to a higher node can cost another pass.
  // If node 1 depends on 2 and 2 on a direct node 3, the first pass generates 2 and the second 1.
  // Circular references never resolve, which is why the passes are limited.
  for (int pass = 1; pass <= kPasadasCoordenadas; ++pass) {
    bool left = false;
    for (int L = 1; L <= nu; ++L)
      for (int i = 1; i <= nd; ++i) {
        const std::int32_t c = g.code(L, i);
        if (c < kPrimerDependiente || c > kUltimoDependiente) continue;
        if (!g.nudo(L)) return g.nudo_no_valido(L, L);
        const int r = g.dependiente(L, i, c);
        if (r < 0) return 1;
        if (r == 0) {
          left = true;
          // Overwritten each time, so the final report names the last coordinate found waiting,
          // not the only one.
          waiting_node = L, waiting_dim = i;
        }
      }
    if (!left) return 0;
  }
  g.registro("**ERROR** En generacion de coordenadas");
  g.registro("  Existen coordenadas no generables");
  g.registro("  Despues de ", kPasadasCoordenadas, " iteraciones");
  g.registro("  Falta nudo ", waiting_node, " dimension ", waiting_dim);
  return g.fatal();
}

void MACOOR() {
  const auto falla = [] { core::ErrorIrrecuperable("MACOOR"); };
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return falla();
  const int nu = modelo("NU  "), nd = modelo("NDIM");
  Arreglo vdis, ivcn, coor;
  Enlaces link;
  if (nu < 0 || nd < 1 || nd > 3 || !busca_arreglo("VDIS", vdis) || !busca_arreglo("IVCN", ivcn) ||
      !busca_arreglo("COOR", coor) || busca_enlaces("SUMC", "FACC", "INVC", "EXVC", link) != 0 ||
      ivcn.nf < nu || ivcn.nc < nd + 4 || coor.nc < nd)
    return falla();
  // The rows of IVCN are passed as nu because EACOOR uses that argument as the column stride; with
  // a smaller NU every column after the first would be misread.
  EACOOR({core::DA(vdis.pos), vdis.size()}, {core::DA(coor.pos), coor.size()}, coor.nf, ivcn.nf, nd, link,
         {core::IA(ivcn.pos), ivcn.size()}, core::FICHSES.IFERR);
}

int EAPROM(std::span<const double> VDIS, std::span<double> PROM, int npm, int ncol, const Enlaces& link,
           std::span<const std::int32_t> INMD, const char* TIPM, int iferr) {
  constexpr std::array<std::string_view, 6> kConstantes{"E", "G", "Nu", "Rho", "Alfa", "SigE"};
  for (int k = 1; k <= link.entries; ++k) {
    const int row = INMD[static_cast<std::size_t>(k - 1)];
    if (row == 0) continue;  // a material number the data left out
    // The names are packed four characters each without separators, so entry k starts at (k - 1) *
    // 4.
    const std::string name = core::padded(std::string_view(TIPM + (k - 1) * 4, 4), 4);
    int column = 0;
    // The position in the list is the column of PROM, so the order of the names must not change.
    // The comparison respects case: "Rho " gives column 4, "RHO " none.
    for (std::size_t c = 0; c < kConstantes.size(); ++c)
      if (core::trimmed(name) == kConstantes[c]) column = static_cast<int>(c) + 1;
    if (column == 0 || column > ncol || row < 1 || row > npm) {
      if (iferr > 0) {
        core::write_list(iferr, {"** ERROR **"});
        if (column == 0)
          core::write_list(iferr, {"   Tipo de Material ", name, " no valido"});
        else
          core::write_list(iferr, {"   Material ", row - 1, " o constante ", name, " fuera de PROM"});
      }
      core::ErrorIrrecuperable("EAPROM");
      return 1;
    }
    // Column after column: with npm 5, row 3 and Rho in column 4, the index is 3 * 5 + 2 = 17.
    PROM[static_cast<std::size_t>((column - 1) * npm + (row - 1))] = valor_enlace(link, k, VDIS);
  }
  return 0;
}

void MAPROM() {
  const auto falla = [] { core::ErrorIrrecuperable("MAPROM"); };
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return falla();
  Arreglo vdis, inmd, tipm, prom;
  Enlaces link;
  // INMD and TIPM are read once per link, so both must reach link.entries. NPM and NIM only have
  // to be obtainable; the limits used by EAPROM come from the dimensions of PROM itself.
  if (modelo("NPM ") < 0 || modelo("NIM ") < 0 || !busca_arreglo("VDIS", vdis) || !busca_arreglo("INMD", inmd) ||
      !busca_arreglo("TIPM", tipm) || !busca_arreglo("PROM", prom) ||
      busca_enlaces("SUMM", "FACM", "INVM", "EXVM", link) != 0 || static_cast<int>(inmd.size()) < link.entries ||
      static_cast<int>(tipm.size()) < link.entries)
    return falla();
  EAPROM({core::DA(vdis.pos), vdis.size()}, {core::DA(prom.pos), prom.size()}, prom.nf, prom.nc, link,
         {core::IA(inmd.pos), inmd.size()}, core::CHA(tipm.pos), core::FICHSES.IFERR);
}

}  // namespace design

// Pin-jointed bars: direction, axial stiffness, force-recovery row and the
// geometric term of the nonlinear analysis.
#include "analysis/truss_bar.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// An absolute distance in the units of the coordinates. direccion_barra and STBNAE both test
// against it, so for finite coordinates the zero direction and the notice of coincident nodes go
// together.
constexpr double kDistanciaMinima = 1.0e-12;  // end nodes closer than this are coincident

// A notice line: the template blank-padded to 80 characters.
std::string linea(std::string_view text) { return core::padded(text, 80); }

}  // namespace

// With X1 = (3, 4, 0) and X2 at the origin, Lc is 5 and ST becomes (0.6, 0.8, 0, -0.6, -0.8, 0).
double direccion_barra(std::span<const double, 3> X1, std::span<const double, 3> X2,
                       std::span<double, 6> ST) {
  const double dx[3] = {X1[0] - X2[0], X1[1] - X2[1], X1[2] - X2[2]};
  const double Lc = std::sqrt(dx[0] * dx[0] + dx[1] * dx[1] + dx[2] * dx[2]);
  for (int i = 0; i < 3; ++i) {
    // The test keeps the division away from a zero Lc. A zero ST then makes STRI and the k part of
    // RIG zero as well.
    ST[i] = Lc > kDistanciaMinima ? dx[i] / Lc : 0.0;
    ST[3 + i] = -ST[i];
  }
  return Lc;
}

// L divides unchecked here; MRBNAE turns away a length that is not positive before this is
// reached.
void matrices_barra_articulada(double E, double A, double L, double N, bool geometrica,
                               std::span<const double, 6> ST, std::span<double, 21> RIL,
                               std::span<double, 6> STRI, std::span<double, 21> RIG) {
  const double k = E * A / L;
  // Only three of the 21 entries are set below, so the rest must be cleared. RIG needs no
  // clearing, since its loop assigns the whole upper triangle.
  std::fill(RIL.begin(), RIL.end(), 0.0);
  RIL[posicion_empaquetada(1, 1, 6) - 1] = k;
  RIL[posicion_empaquetada(1, 4, 6) - 1] = -k;
  RIL[posicion_empaquetada(4, 4, 6) - 1] = k;
  for (int i = 0; i < 6; ++i) STRI[i] = k * ST[i];
  // STRI already carries k, so each product is k·ST(i)·ST(l). With k = 100 and s = (0.6, 0.8, 0),
  // STRI(1) is 60, RIG(1,2) is 48 and RIG(1,5) is -48. These are assignments, so the geometric
  // term has to be added afterwards.
  for (int i = 1; i <= 6; ++i)
    for (int l = i; l <= 6; ++l) RIG[posicion_empaquetada(i, l, 6) - 1] = ST[l - 1] * STRI[i - 1];
  if (geometrica && N != 0.0) {
    const double f = N / L;
    for (int a = 1; a <= 3; ++a)
      for (int b = a; b <= 3; ++b) {
        // The term acts across the bar: with f = 10 and s = (0.6, 0.8, 0), g is 6.4 at (1,1), -4.8
        // at (1,2) and the full 10 at (3,3).
        const double g = f * ((a == b ? 1.0 : 0.0) - ST[a - 1] * ST[b - 1]);
        RIG[posicion_empaquetada(a, b, 6) - 1] += g;          // end 1, end 1
        RIG[posicion_empaquetada(a + 3, b + 3, 6) - 1] += g;  // end 2, end 2
        RIG[posicion_empaquetada(a, b + 3, 6) - 1] -= g;      // end 1, end 2
        // The coupling block lies wholly in the upper triangle, so its nine entries are all
        // stored: a = 1, b = 2 must reach both (1,5) and (2,4). On the diagonal both positions are
        // the same entry, and without the test g would be subtracted twice.
        if (a != b) RIG[posicion_empaquetada(b, a + 3, 6) - 1] -= g;
      }
  }
}

// Both end nodes must have a row in the coordinate table, which MRBNAE checks before the call.
// Here e only serves the notice, while j finds the nodes.
int STBNAE(const DatosElementos& d, const GrupoElementos& grp, int e, int j, std::span<double, 6> ST,
           double& Lc) {
  const int r1 = d.fila(grp.ie(j, 1)), r2 = d.fila(grp.ie(j, 2));
  std::array<double, 3> X1{}, X2{};
  for (int k = 1; k <= 3; ++k) {
    X1[k - 1] = d.coor(r1, k);
    X2[k - 1] = d.coor(r2, k);
  }
  Lc = direccion_barra(X1, X2, ST);
  if (Lc <= kDistanciaMinima) {
    std::vector<std::string> lines = {linea("  * AVISO* en datos para el analisis"),
                                      linea("    Existe un elemento (       )"),
                                      linea("    con nudos coincidentes o muy próximos"_l1),
                                      linea(core::fmt("(A,1PE17.6)", {"    Longitud elemento=", Lc}))};
    // Column 25 is the first blank after the parenthesis in the template, so the text and this
    // number must change together.
    if (core::eslii(e, 25, 6, lines[1], "D") != 0) core::ErrorIrrecuperable("STBNAE");
    core::AVISOS("INFORMACION", lines, 80, 4);
  }
  return 0;
}

// Reads ST from slot c, so STBNAE must have filled it for this same bar first.
int mrBNAE2(const DatosElementos& d, const GrupoElementos& grp, int e, int j, BloqueElementos& b, int c,
            double L, double N) {
  const int m = grp.ie(j, 3);
  const int p = grp.ie(j, 4);
  // A number out of range fails the step with an ordinary notice; the
  // tables are not read with it and the bar's slot stays zero.
  if (m < 1 || m > d.NPM) {
    std::vector<std::string> lines = {linea(" ** ERROR ** en datos para el análisis"_l1),
                                      linea("    Material fuera de rango (       )"),
                                      linea("    Para el elemento (       )")};
    if (core::eslii(m, 30, 6, lines[1], "D") != 0 || core::eslii(j, 23, 6, lines[2], "D") != 0)
      core::ErrorIrrecuperable("mrBNAE2");
    core::AVISOS("ERROR", lines, 80, 3);
    return 1;
  }
  if (p < 1 || p > d.NPG) {
    std::vector<std::string> lines = {linea(" ** ERROR ** en datos para el análisis"_l1),
                                      linea("    Propiedades fuera de rango (       )"),
                                      linea("    Para el elemento (       )")};
    if (core::eslii(p, 33, 6, lines[1], "D") != 0 || core::eslii(j, 23, 6, lines[2], "D") != 0)
      core::ErrorIrrecuperable("mrBNAE2");
    core::AVISOS("ERROR", lines, 80, 3);
    return 1;
  }
  const double E = d.prom(m, 1);
  if (E < 0.0) {
    std::vector<std::string> lines = {linea(" * ATENCION * en datos para el analisis"),
                                      linea("   Módulo elasticidad negativo"_l1),
                                      linea("    Para el elemento (       )(           )")};
    if (core::eslir(static_cast<float>(E), 34, 10, 0, lines[1], "D") != 0 ||
        core::eslii(e, 23, 6, lines[2], "D") != 0)
      core::ErrorIrrecuperable("mrBNAE2");
    core::AVISOS("SEGUIR", lines, 80, 3);
  }
  // An area of zero gives k = 0, leaving only the geometric term in RIG when there is one. The
  // matrices are formed after the notice with A as it was read.
  const double A = d.proe(p, 1);
  if (A <= 0.0) {
    std::vector<std::string> lines = {linea(" * ATENCION * en datos para el analisis"),
                                      linea("  Área cero o negativa (           )"_l1),
                                      linea("    Para el elemento (       )")};
    if (core::eslir(static_cast<float>(A), 24, 10, 3, lines[1], "D") != 0 ||
        core::eslii(e, 23, 6, lines[2], "D") != 0)
      core::ErrorIrrecuperable("mrBNAE2");
    core::AVISOS(A == 0.0 ? "SEGUIR" : "ERROR", lines, 80, 3);
  }
  auto st = b.ST(c);
  // The fixed sizes are the 6 freedoms and the 6·7/2 = 21 entries of a packed triangle.
  matrices_barra_articulada(E, A, L, N, d.geometrica, std::span<const double, 6>(st.data(), 6),
                            std::span<double, 21>(b.RIL(c).data(), 21), std::span<double, 6>(b.STRI(c).data(), 6),
                            std::span<double, 21>(b.RIG(c).data(), 21));
  return 0;
}

int MRBNAE(const DatosElementos& d, const GrupoElementos& grp) {
  BloqueElementos b;
  if (!b.crea(1, 2, d.NBLOX, "MRBNAE")) return 0;
  // Remembers a failed bar without leaving the loop, so the bars after it are still checked and
  // reported.
  int failed = 0;
  for (int e = grp.first; e <= grp.last; ++e) {
    const int c = b.siguiente();
    // Row of the bar within its group: with first = 11, element 13 is row 3.
    const int j = e - grp.first + 1;
    const double L = d.LONG[static_cast<std::size_t>(e - 1)];
    // The accumulated force enters with its sign changed, because the matrices take tension as
    // positive: a stored -50 gives N = 50.
    const double N = d.geometrica ? -d.esfuerzo_acumulado(e, 1) : 0.0;
    const int r1 = d.fila(grp.ie(j, 1)), r2 = d.fila(grp.ie(j, 2));
    // Row 0 marks a node that does not exist, and it must be caught before the rows index the
    // equation and coordinate tables.
    if (r1 == 0 || r2 == 0) {
      core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para el analisis"});
      core::write_fmt(d.errors_unit, "(A,I11,A)", {"    Existe un elemento (", e, ")"});
      core::write_fmt(d.errors_unit, "(A,I11,A,I11)",
                      {"    conectado a nudos inexistentes", grp.ie(j, 1), " y", grp.ie(j, 2)});
      failed = 1;
    } else {
      // Equation numbers of end 1, then of end 2, in the same order as the entries of ST and the
      // rows of RIG.
      auto ml = b.ML(c);
      for (int k = 1; k <= 3; ++k) {
        ml[k - 1] = d.necu(r1, k);
        ml[k + 2] = d.necu(r2, k);
      }
      double Lc = 0.0;
      STBNAE(d, grp, e, j, std::span<double, 6>(b.ST(c).data(), 6), Lc);
      // Written as a negation so that a NaN length is refused too.
      if (!(L > 0.0)) {
        // A bar of no length has no stiffness to give: k = EA/L would be infinite.
        core::write_fmt(d.errors_unit, "(A)", {" ** ERROR ** en datos para el analisis"});
        core::write_fmt(d.errors_unit, "(A,I11,A)", {"    Existe un elemento (", e, ")"});
        core::write_fmt(d.errors_unit, "(A,1PE15.7,A)", {"    de longitud no positiva (", L, ")"});
        failed = 1;
      } else if (mrBNAE2(d, grp, e, j, b, c, L, N) != 0) {
        failed = 1;
      }
    }
    // Reached by failed bars as well, so each slot taken by siguiente is closed before the next
    // one is asked for.
    const int w = b.cierra_elemento(d, e, grp.last);
    if (w == 1) return 1;
    if (w == 2 || core::STATUS != 0) return 0;
  }
  if (b.termina(d) != 0) return 0;
  return failed;
}

}  // namespace analysis

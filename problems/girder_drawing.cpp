// The drawing of the plate girder "VA10": flanges, web and longitudinal
// stiffener as solids along the span, the supports, the braced points, the
// pairs of transverse stiffeners and the loads as arrows.
//
// x runs along the span, y upward, z across the girder (the view's
// vertical axis becomes "EjeY").  The cross-section is drawn enlarged by
// the section scale s of the drawing attributes (the span is not), on a
// copy of the girder: the girder's own dimensions are never touched.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/text.hpp"
#include "problems/drawings.hpp"
#include "problems/girder_data.hpp"
#include "problems/problem_frame.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"

namespace problems {

namespace {

constexpr int kAzulOscuro = 20, kGrisOscuro = 5, kGrisMedio = 4, kRojoMedio = 7, kVerdeMedio = 13;
constexpr int kTipoCarga = 10;

// A count of items along the span from a quotient: 0 when it has no value
// or no item fits, never more than `cap`.
int cuenta(double q, int cap, bool rounded) {
  if (!std::isfinite(q) || q < 0.0) return 0;
  const double v = rounded ? std::round(q) : std::trunc(q);
  return v > cap ? cap : static_cast<int>(v);
}

using Caras = std::array<std::array<int, kVerticesCara>, kCarasSolido>;

// A box of eight points from x0 to x1, y0 to y1 and z0 to z1, in the order
// (lower, smaller z), (lower, larger z), (upper, smaller z), (upper, larger
// z) at x0 and then at x1; left out whole when it does not fit.
void caja(Trazado& t, const ContadoresDibujo& n, double x0, double x1, double y0, double y1, double z0, double z1,
          int colour) {
  if (n.puntos + 8 > kCapPuntos || n.solidos >= kCapSolidos) return;
  int a = 0;
  for (double x : {x0, x1})
    for (double y : {y0, y1})
      for (double z : {z0, z1}) {
        const int p = t.punto(x, y, z, 0, 1);
        if (a == 0) a = p;
      }
  const Caras f{{{a, a + 1, a + 3, a + 2},
                 {a + 1, a + 5, a + 7, a + 3},
                 {a + 3, a + 7, a + 6, a + 2},
                 {a + 2, a + 6, a + 4, a},
                 {a, a + 4, a + 5, a + 1},
                 {a + 4, a + 6, a + 7, a + 5}}};
  t.solido(f, colour);
}

}  // namespace

void DibujoVA10(std::span<const double> VDIS, const ArraysDibujo& a, ContadoresDibujo& n) {
  view3d::INTERACCION.OcultarPartes = 0;
  n.dimension = 3;
  view3d::CAMARA.EjeArriba = "EjeY";
  if (!DerivaVA10(VDIS, "D_Graficos_Cims")) return;
  CosteVA10();

  const ParametrosVA10& g = PARAMETROS_VA10;
  const double s = view3d::ATRIB_DIBUJO.EscalaPerfiles, rs = std::sqrt(std::max(0.0, s));
  const double h = g.h * s, e = g.e * s, bs = g.bs * s, bi = g.bi * s, e1s = g.e1s * s, e1i = g.e1i * s,
               hl = g.hl * s;
  const double bt = g.bt * s, bl = g.bl * s, ttd = 8.0 * g.tt * rs, tld = 8.0 * g.tl * rs;
  const double L = g.L;

  Trazado t(a, n);
  std::fill(a.ITPU.begin(), a.ITPU.end(), 0);
  std::fill(a.IEPU.begin(), a.IEPU.end(), 0.0f);
  t.colores_puntos(1);
  t.textos_en_blanco();

  // 1-16 at x = 0 and 17-32 at x = L (the stiffener's 7-10 and 23-26 at
  // the ends of its length), as (y, z).
  const double yl = h / 2 + e1s / 2 - hl;
  const double yz[16][2] = {{-h / 2 - e1i, -bi / 2}, {-h / 2 - e1i, bi / 2}, {-h / 2, -bi / 2},   {-h / 2, -e / 2},
                            {-h / 2, e / 2},         {-h / 2, bi / 2},        {yl - tld / 2, e / 2}, {yl - tld / 2, e / 2 + bl},
                            {yl + tld / 2, e / 2},   {yl + tld / 2, e / 2 + bl}, {h / 2, -bs / 2}, {h / 2, -e / 2},
                            {h / 2, e / 2},          {h / 2, bs / 2},         {h / 2 + e1s, -bs / 2}, {h / 2 + e1s, bs / 2}};
  for (int end = 0; end < 2; ++end)
    for (int k = 0; k < 16; ++k) {
      const bool stiffener = k >= 6 && k <= 9;
      const double x = stiffener ? (end == 0 ? (L - g.Ll) / 2 : (L + g.Ll) / 2) : (end == 0 ? 0.0 : L);
      t.punto(x, yz[k][0], yz[k][1], 0, 1);
    }
  t.solido({{{1, 2, 6, 3}, {2, 18, 22, 6}, {6, 22, 19, 3}, {1, 3, 19, 17}, {1, 17, 18, 2}, {17, 19, 22, 18}}},
           kAzulOscuro, "PE 00001");
  t.solido({{{4, 5, 13, 12}, {5, 21, 29, 13}, {13, 29, 28, 12}, {4, 12, 28, 20}, {4, 20, 21, 5}, {21, 20, 28, 29}}},
           kAzulOscuro);
  t.solido({{{11, 14, 16, 15}, {11, 27, 30, 14}, {14, 30, 32, 16}, {15, 16, 32, 31}, {15, 31, 27, 11}, {27, 31, 32, 30}}},
           kAzulOscuro);
  t.solido({{{7, 8, 10, 9}, {7, 23, 24, 8}, {8, 24, 26, 10}, {9, 10, 26, 25}, {9, 25, 23, 7}, {23, 25, 26, 24}}},
           kGrisOscuro);

  // The supports.
  t.punto(0, 0, 0, 1111, 0);
  t.punto(L, 0, 0, 1011, 0);

  // The braced points of the top flange.
  const int nb = cuenta(L / g.lb, kCapPuntos, false);
  for (int k = 0; k <= nb; ++k) t.punto(nb > 0 ? k * L / nb : 0.0, h / 2 + e1s / 2, -bs / 2, 1001, kGrisMedio);

  // The pairs of transverse stiffeners.
  const int m = cuenta((L - ttd) / g.srt, kCapSolidos, true);
  for (int i = 1; i <= m + 1; ++i) {
    const double xi = m > 0 ? (i - 1) * (L - ttd) / m : 0.0;
    caja(t, n, xi, xi + ttd, -h / 2 + 2 * g.tt, h / 2, e / 2, e / 2 + bt, kGrisOscuro);
    caja(t, n, xi + ttd / 2, xi + 3 * ttd / 2, -h / 2 + ttd, h / 2, -e / 2 - bt, -e / 2, kGrisOscuro);
  }

  // The loads: arrows down to the head of the web.
  const auto flecha = [&](double x, double top, int colour, double value) {
    const int p1 = t.punto(x, top, 0, 0, 1);
    const int p2 = p1 > 0 ? t.punto(x, h / 2, 0, 0, 1) : 0;
    t.linea(p1, p2, kTipoCarga, value, colour);
  };
  for (double x : {g.a1, g.a1 + g.d}) flecha(x, h / 2 + 250 * s, kRojoMedio, 20.0);
  const int nq = cuenta(L / 100.0, kCapLineas, false);
  const double sq = nq > 0 ? L / nq : L;
  // Sized against the point loads; without them, as a point load's arrow.
  const double r = g.P != 0.0 ? g.q * sq / g.P : 0.25;
  for (int k = 0; k <= nq; ++k) flecha(nq > 0 ? k * sq : 0.0, h / 2 + 1000 * s * r, kVerdeMedio, 100 * r);

  view3d::MCajaCentro();
}

}  // namespace problems

/*
 * Turns the extremes of a result into colour levels, values into band colours, and both into the
 * legend. RangoUniforme fills the levels, the tolerance and the uniform flag in ATRIB_DIBUJO, and
 * ColorValor reads them for each value. The band order set by TipoRangoCol and the colours set by
 * ColoresModelo are shared by the map and the legend, so they must be set before either is drawn.
 * RangoCol draws the boxes and labels from that same state and leaves the width it took in
 * AnchoLeyenda.
 */
#include "view3d/colour_range.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// Relative width of a range at or below which its levels are collapsed onto one value.
constexpr double kAnchoMinimo = 1.0e-5;
constexpr double kCasiCero = 1.0e-12;
constexpr float kAltoLetra = 14.0f;     // legend font height, pixels
constexpr float kAspectoLetra = 0.45f;  // its width factor
constexpr int kAnchoMinimoLeyenda = 90;

// The entry of a kind among the kept extremes; -1 unknown.
int kind_index(std::string_view kind) {
  const std::string_view k = core::trimmed(kind);
  for (int i = 0; i < 11; ++i)
    if (k == kTiposRango[i]) return i;
  return -1;
}

// An unknown kind is reported and then shares entry 0, the one of "GEOM", so the result can be
// used as an index without a further check.
int entry_of(std::string_view modo, std::string_view kind) {
  const int i = kind_index(kind);
  if (i >= 0) return i;
  core::AVISOS_T("SEGUIR", "Modo (" + std::string(modo) + std::string(") no válido para Rango Uniforme"_l1));
  return 0;
}

}  // namespace

// The extremes come from one of three places: the entry kept for a kind ("RecuESFU" reads the one
// of "ESFU"), the present first and last levels times factor, or vmax and vmin. The last two are
// also kept for the kind, as {max, min}, which is what a later "Recu" call finds.
int RangoUniforme(double vmax, double vmin, double factor, std::string_view modo) {
  AtribDibujo& a = ATRIB_DIBUJO;
  const int n = a.NumColores;
  const int k = n - 2;
  double mn = 0, mx = 0;
  if (modo.substr(0, std::min<std::size_t>(4, modo.size())) == "Recu") {
    const auto& e = a.ExtremosTipo[static_cast<std::size_t>(entry_of(modo, modo.substr(std::min<std::size_t>(4, modo.size()))))];
    mx = e[0];
    mn = e[1];
  } else {
    if (factor != 0.0 && k >= 1) {
      mn = a.Niveles[0] * factor;
      mx = a.Niveles[static_cast<std::size_t>(k - 1)] * factor;
    } else {
      mn = vmin;
      mx = vmax;
    }
    a.ExtremosTipo[static_cast<std::size_t>(entry_of(modo, modo))] = {mx, mn};
  }
  // The width is measured against the size of the values: 1000 to 1000.01 gives 0.01/2000.01,
  // about 5e-6, and counts as collapsed. The sum is 0 only when both extremes are 0, and the other
  // branch avoids 0/0 there.
  const double sum = std::abs(mx) + std::abs(mn);
  const double r = sum != 0.0 ? std::abs(mx - mn) / sum : std::abs(mx - mn) / kCasiCero;
  if (k >= 1) {
    if (r <= kAnchoMinimo) {
      // The outer levels are moved apart by a tiny amount so that the value lies between them. In
      // single precision this shows only for values near zero; at 1000 all the levels come out
      // equal.
      a.Niveles[0] = static_cast<float>(mn - kCasiCero);
      for (int j = 2; j <= k - 1; ++j) a.Niveles[static_cast<std::size_t>(j - 1)] = static_cast<float>(mx);
      a.Niveles[static_cast<std::size_t>(k - 1)] = static_cast<float>(mx + kCasiCero);
    } else if (n >= 3) {
      // Both extremes are themselves levels: with n = 75 there are 73 levels and 72 steps, so a
      // range of 0 to 144 gives 0, 2, 4 up to 144.
      for (int j = 1; j <= k; ++j)
        a.Niveles[static_cast<std::size_t>(j - 1)] =
            static_cast<float>(mn + (j - 1) * (mx - mn) / static_cast<double>(n - 3));
    }
  }
  // A millionth of the width, but at least 1e-6. The uniform flag therefore rises only for widths
  // under 1e-6: 1000 to 1000.01 has collapsed levels and still a flag of 0.
  const double t = (mx - mn) * 1.0e-6;
  a.Tolerancia = static_cast<float>(t >= 1.0e-6 ? t : 1.0e-6);
  a.Uniforme = std::abs(mx - mn) < a.Tolerancia ? 1 : 0;
  return a.Uniforme;
}

namespace {

// Whether levels never fall (no NaN among them).  A map asks it of the same
// levels for each of its values: the answer for the last levels is kept.
bool rising(std::span<const float> levels) {
  // Kept per thread, so threads colouring at the same time do not disturb each other's answer. The
  // levels are compared by their bytes, not by address, so levels rewritten in the same array are
  // noticed.
  thread_local std::vector<float> last;
  thread_local bool answer = false;
  if (levels.size() == last.size() &&
      (levels.empty() || std::memcmp(levels.data(), last.data(), levels.size_bytes()) == 0))
    return answer;
  last.assign(levels.begin(), levels.end());
  // Written as !(a <= b) because a comparison with NaN is false: a pair holding one counts as a
  // fall and sends ColorValor to the linear search.
  answer = std::adjacent_find(levels.begin(), levels.end(), [](float a, float b) { return !(a <= b); }) == levels.end();
  return answer;
}

}  // namespace

void ColorValor(double v, int& color, int& banda, std::span<const float> niveles, std::span<const int> colores,
                int n, int orden) {
  // Levels are numbered from 1 and stored from index 0, while colours are stored at their own
  // number. With n = 6 and levels 0, 10, 20, 30, the value 25 passes two thresholds: ascending it
  // gets band 3 and C4, descending band 2 and C2. Above 30 ascending gives C5, the colour over the
  // range; descending gives C1.
  const AtribDibujo& a = ATRIB_DIBUJO;
  auto C = [&](int i) { return colores[static_cast<std::size_t>(i)]; };
  if (a.Uniforme != 0) {
    banda = 1;
    color = C(2);
    return;
  }
  // What a value below the first level keeps, and also the answer when n is too small to have a
  // level.
  color = C(1);
  banda = 0;
  const int order = orden == 1 || orden == 2 ? orden : a.OrdenBandas;
  if (n < 3) return;
  const int k = n - 2;
  const double tol = a.Tolerancia;
  auto L = [&](int j) { return static_cast<double>(niveles[static_cast<std::size_t>(j - 1)]); };
  if (v >= L(1) - tol) {
    banda = order == 1 ? 1 : k;
    color = order == 1 ? C(2) : C(k);
  }
  // The value passes the thresholds L(2) .. L(k) (the last one widened by
  // the tolerance) up to the first it falls below: m of them.  Over rising
  // levels the thresholds passed are a leading run, found by halving.
  auto below = [&](int j) { return v < L(j + 1) + (j == k - 1 ? tol : 0.0); };
  int m = 0;
  const auto levels = niveles.subspan(1, static_cast<std::size_t>(std::max(k - 1, 0)));
  // A negative tolerance could pull the last threshold under the one before it; the passed
  // thresholds would then not be a leading run and halving could miss the first failure.
  if (tol >= 0.0 && rising(levels)) {
    // hi = k stands for "all passed". For the value 25 among 0, 10, 20, 30: mid 2 is passed (20),
    // so lo = 3; mid 3 is not (30), so hi = 3 and m = 2.
    int lo = 1, hi = k;  // the first threshold the value is below lies in [lo, hi]
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (below(mid))
        hi = mid;
      else
        lo = mid + 1;
    }
    m = lo - 1;
  } else {
    while (m + 1 <= k - 1 && !below(m + 1)) ++m;
  }
  if (m > 0) {
    banda = order == 1 ? m + 1 : k - m;
    color = order == 1 ? C(m + 2) : C(k - m);
  }
}

void ColorValor(double v, int& color, int& banda, int orden) {
  const AtribDibujo& a = ATRIB_DIBUJO;
  ColorValor(v, color, banda, a.Niveles, a.ColoresBanda, a.NumColores, orden);
}

void TipoRangoCol(std::string_view tipo) {
  AtribDibujo& a = ATRIB_DIBUJO;
  a.OrdenBandas = 1;
  const std::string_view t = core::trimmed(tipo);
  if (t == "REST") {
    a.OrdenBandas = 2;
    return;
  }
  for (std::string_view k : {"GEOM", "MATE", "PROP", "DESP", "FUNU", "REAC", "ESFU", "TENS"})
    if (t == k) return;
  // While loads are shown, a kind outside the list is accepted in silence with the ascending order
  // set above.
  if (a.Cargas != 0) return;
  core::AVISOS_T("ATENCION_NoA", "En TipoRangoCol");
  core::STATUS = 1;
}

void ColoresModelo() {
  AtribDibujo& a = ATRIB_DIBUJO;
  const int n = a.NumColores;
  core::DefPaleta(n - 2, a.PaletaGrises != 0 ? "Grises" : "Colores");
  core::Colores& c = core::COLORES;
  // Palette entry 1 lands on colour 41. The break stops the copy at the end of the colour table if
  // there are more bands than room.
  for (int i = 1; i <= n - 2; ++i) {
    const auto at = static_cast<std::size_t>(40 + i);
    if (at >= c.rojo.size()) break;
    c.rojo[at] = core::PALETA.rojo[static_cast<std::size_t>(i)];
    c.verde[at] = core::PALETA.verde[static_cast<std::size_t>(i)];
    c.azul[at] = core::PALETA.azul[static_cast<std::size_t>(i)];
  }
  a.ColoresBanda.fill(0);
  a.ColoresBanda[1] = core::kBlanco;
  // With n = 75, C2 is colour 41 and C73 is colour 112, the same numbers the palette was copied
  // to.
  for (int i = 2; i <= n - 2; ++i) a.ColoresBanda[static_cast<std::size_t>(i)] = 41 + (i - 2);
  a.ColoresBanda[static_cast<std::size_t>(n - 1)] = 3;
  a.ColoresBanda[static_cast<std::size_t>(n)] = core::kNegro;
}

GeometriaLeyenda geometria_leyenda() {
  const AreaModelo& m = AREA_MODELO;
  const AtribDibujo& a = ATRIB_DIBUJO;
  GeometriaLeyenda g;
  const int n = a.NumColores;
  g.wL = static_cast<float>(std::max(static_cast<int>(a.FraccionLeyenda * (m.x1 - m.x0)), kAnchoMinimoLeyenda));
  const float H = std::floor(m.y1 - m.y0);
  // The label step grows with the number of levels to hold the labels to about ten: 73 levels give
  // a step of 8. With n = 75 and H = 720 each band is 0.75 * 720 / 72 = 7.5 pixels high.
  g.m = std::max(1, (n - 2) / 10 + 1);
  g.b = n > 3 ? 0.75f * H / static_cast<float>(n - 3) : 0.0f;
  const float letter = H > 0 ? kAltoLetra / H * kAspectoLetra * H : 0.0f;
  g.xL = m.x1 - 9.0f * letter;
  g.xB1 = g.xL - letter;
  g.xB0 = g.xB1 - 0.22f * g.wL;
  g.yT = m.y1 - 0.15f * H;
  return g;
}

int color_caja_leyenda(int i) {
  const AtribDibujo& a = ATRIB_DIBUJO;
  const int n = a.NumColores;
  auto C = [&](int j) { return a.ColoresBanda[static_cast<std::size_t>(std::clamp(j, 1, n))]; };
  if (a.Uniforme != 0) return C(2);
  // Box i shows the band that ColorValor colours in that place: from the
  // lowest level at the top, C2 up in ascending order, C(n-2) down in
  // descending order.
  return a.OrdenBandas == 2 ? C(n - 1 - i) : C(i + 1);
}

// Takes the first step whose bound lies above A, so a bound itself belongs to the next step: 1000
// is already scaled by 1000. A = 25000 gives "*1.0E+3 " and a label of 25. From 0.1 up to below
// 1000 the text is empty and the legend shows none.
double escala_leyenda(double A, std::string_view& text) {
  struct Paso {
    double below, scale;
    std::string_view text;
  };
  static constexpr Paso kPasos[] = {
      {1.0e-5, 1.0e-8, "*1.0E-8 "},  {1.0e-3, 1.0e-6, "*1.0E-6 "},  {0.1, 1.0e-3, "*1.0E-3 "},
      {1000.0, 1.0, ""},             {1.0e6, 1000.0, "*1.0E+3 "},   {1.0e9, 1.0e6, "*1.0E+6 "},
      {1.0e12, 1.0e9, "*1.0E+9 "},   {1.0e15, 1.0e12, "*1.0E+12"},  {1.0e18, 1.0e15, "*1.0E+15"},
      {1.0e21, 1.0e18, "*1.0E+18"},
  };
  for (const Paso& p : kPasos)
    if (A < p.below) {
      text = p.text;
      return p.scale;
    }
  text = "*1.0E+30";
  return 1.0e30;
}

int decimales_etiqueta(double v) {
  const double m = std::abs(v);
  if (m <= 0.001) return 5;
  if (m < 1) return 4;
  if (m < 10) return 3;
  if (m < 100) return 2;
  if (m < 1000) return 1;
  return 0;
}

void RangoCol() {
  AtribDibujo& a = ATRIB_DIBUJO;
  Interaccion& in = INTERACCION;
  const AreaModelo& m = AREA_MODELO;
  // Cleared first, so that a legend switched off or broken off by an error takes no width.
  a.AnchoLeyenda = 0.0f;
  if (a.RangoColores == 0) return;

  const int outline = a.FuenteContorno;
  a.FuenteContorno = 0;
  const std::array<int, 4> modes{in.ModeloSolido, in.ModeloAlambrico, in.ModeloPuntos, in.ModeloLineal};
  in.ModeloSolido = 1;
  in.ModeloAlambrico = in.ModeloPuntos = in.ModeloLineal = 0;
  const int lighting = in.Iluminacion;
  IluminacionGL(0);
  TipoRangoCol(MODELO_GRAFICO.TipoEfectivo);

  // Undoes the two matrix pushes below and puts back the switches saved above, so it may run only
  // after both pushes, and once on each way out. The projection is popped first, which leaves the
  // model matrix as the current one.
  auto restore = [&] {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    in.Iluminacion = lighting;
    IluminacionGL(lighting);
    in.ModeloSolido = modes[0];
    in.ModeloAlambrico = modes[1];
    in.ModeloPuntos = modes[2];
    in.ModeloLineal = modes[3];
    a.FuenteContorno = outline;
  };

  const int n = a.NumColores;
  const GeometriaLeyenda g = geometria_leyenda();
  const float H = std::floor(m.y1 - m.y0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  VtM_creaFuente(a.FuenteLeyenda, core::kTextoM, 1, 3, 0.0f, H > 0 ? kAltoLetra / H : 0.0f, kAspectoLetra);
  VtM_viewport(m.x0, m.x1, m.y0, m.y1);
  VtM_ortho(m.x0, m.x1, m.y0, m.y1);
  glDisable(GL_DEPTH_TEST);

  if (n >= 4) {
    for (int i = 1; i <= n - 3; ++i) {
      const float top = g.yT - static_cast<float>(i - 1) * g.b, bottom = g.yT - static_cast<float>(i) * g.b;
      const std::array<Vertice, 4> v{{{g.xB0, bottom, 0.0f}, {g.xB1, bottom, 0.0f}, {g.xB1, top, 0.0f},
                                      {g.xB0, top, 0.0f}}};
      const int c = color_caja_leyenda(i);
      int below = c;
      if (a.ColoresSuavizados != 0 && a.Uniforme == 0) {
        // A smoothed box takes the next box's colour at its lower corners, so the shades join up.
        // In ascending order the last box stays plain: the next colour would be C(n-1), which lies
        // outside the palette.
        const bool flat = a.OrdenBandas == 2 ? i == 1 : i == n - 3;
        if (!flat) below = color_caja_leyenda(i + 1);
      }
      const std::array<int, 4> colours{below, below, c, c};
      VtM_poligono(colours, v, false, "");
    }
  }

  double A = 0;
  for (float L : a.Niveles) A = std::max(A, static_cast<double>(std::abs(L)));
  std::string_view scale_text;
  const double s = escala_leyenda(A, scale_text);
  if (!scale_text.empty()) VtM_texto2D(g.xB0 + 0.11f * g.wL, m.y1 - 0.12f * H, scale_text);

  // The n - 2 levels divided by the step, rounded up: 73 levels at a step of 8 give (75 + 8 - 3)/8
  // = 10 labels, on levels 1, 9 and so on to 73.
  const int labels = (n + g.m - 3) / g.m;
  float y = g.yT;
  for (int j = 0; j < labels; ++j) {
    const int level = 1 + j * g.m;
    if (level > n - 2) break;
    const double v = a.Niveles[static_cast<std::size_t>(level - 1)] / s;
    std::string text(8, ' ');
    if (core::eslir(static_cast<float>(v), 1, 8, decimales_etiqueta(v), text, "D") != 0) {
      // The matrices and switches go back before the fatal report, as on the normal way out.
      restore();
      core::ErrorIrrecuperable("RangoCol");
      return;
    }
    VtM_texto2D(g.xL, y, text);
    // One label covers g.m bands, so label j stands at the top edge of box 1 + j * g.m, and the
    // last of the ten at the bottom edge of box 72.
    y -= static_cast<float>(g.m) * g.b;
  }
  a.AnchoLeyenda = 1.005f * g.wL;
  restore();
}

}  // namespace view3d

// One function plot: ranges, margins, scale factors and tick steps; the
// background, axes, curves, bars and value labels through the primitives of
// the function windows.
#include "graphs/function_plot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/plot_settings.hpp"
#include "platform/gl_context.hpp"
#include "view3d/function_primitives.hpp"

namespace graphs {

namespace {

constexpr float k2a31 = 2147483648.0f;  // 2^31
// Absolute tolerance, on the tick value after any division by a power of ten: 3.000005 is still
// written as the integer 3, while 3.01 gets decimals.
constexpr float kTolEntero = 1.0e-5f;
// The arrays BorraCurvas deletes after a plot. LIPU is not among them, because METIPU deletes it
// itself once the labels are written.
constexpr std::array<std::string_view, 9> kCurvas{"CYPC", "CXPC", "IBAR", "IPLI", "NPFU",
                                                   "EPFU", "CPFU", "TPFU", "COFU"};

// Without a positive errors unit the record is dropped silently, so callers need no test of their
// own.
void errores(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// ---- the primitives, watched -------------------------------------------------

// The primitives draw only while a drawing target is current and the
// window being drawn got it (a window without OpenGL still records its
// histories, drawing nothing).
bool dibuja() { return DIBUJO_F.Permitido && platform::gl_current_window() >= 0; }

// Tells the observer, when there is one, of a primitive of a kind that
// `fill` describes (no record is made without one).
template <typename F>
void observa(PrimitivaF::Tipo tipo, F&& fill) {
  if (!OBSERVADOR_PRIMITIVAS) return;
  PrimitivaF p;
  p.tipo = tipo;
  fill(p);
  OBSERVADOR_PRIMITIVAS(p);
}

// As in the other wrappers here, the observer is told before dibuja() is asked, so a watched plot
// leaves its full sequence of records even when there is no target to draw on.
void viewport(float x0, float x1, float y0, float y1) {
  observa(PrimitivaF::Tipo::Viewport, [&](PrimitivaF& p) {
    p.xs = {x0, x1};
    p.ys = {y0, y1};
  });
  if (dibuja()) view3d::VtF_viewport(x0, x1, y0, y1);
}

void ortho(float x0, float x1, float y0, float y1) {
  observa(PrimitivaF::Tipo::Ortho, [&](PrimitivaF& p) {
    p.xs = {x0, x1};
    p.ys = {y0, y1};
  });
  if (dibuja()) view3d::VtF_ortho(x0, x1, y0, y1);
}

void marcador(int symbol, int colour, float size, float x, float y) {
  observa(PrimitivaF::Tipo::Marcador, [&](PrimitivaF& p) {
    p.a = symbol;
    p.color = colour;
    p.tam = size;
    p.xs = {x};
    p.ys = {y};
  });
  if (dibuja()) view3d::VtF_marcador(symbol, colour, size, x, y);
}

void polilinea(int type, int colour, std::span<const float> xs, std::span<const float> ys, float width) {
  observa(PrimitivaF::Tipo::Polilinea, [&](PrimitivaF& p) {
    p.a = type;
    p.color = colour;
    p.ancho = width;
    p.xs.assign(xs.begin(), xs.end());
    p.ys.assign(ys.begin(), ys.end());
  });
  if (dibuja()) view3d::VtF_polilinea(type, colour, xs, ys, width);
}

void poligono(int fill, int colour, std::span<const float> xs, std::span<const float> ys) {
  observa(PrimitivaF::Tipo::Poligono, [&](PrimitivaF& p) {
    p.a = fill;
    p.color = colour;
    p.xs.assign(xs.begin(), xs.end());
    p.ys.assign(ys.begin(), ys.end());
  });
  if (dibuja()) view3d::VtF_poligono(fill, colour, xs, ys);
}

void fuente(int face, int colour, int horizontal, int vertical, float angle, float size, float ratio) {
  observa(PrimitivaF::Tipo::Fuente, [&](PrimitivaF& p) {
    p.a = face;
    p.color = colour;
    p.h = horizontal;
    p.v = vertical;
    p.angulo = angle;
    p.tam = size;
    p.relacion = ratio;
  });
  if (dibuja()) view3d::vtF_creaFuente(face, colour, horizontal, vertical, angle, size, ratio);
}

void texto(float x, float y, std::string_view text) {
  // An empty text leaves before the observer is called, so it makes no record; the font set for it
  // beforehand still does.
  if (text.empty()) return;
  observa(PrimitivaF::Tipo::Texto, [&](PrimitivaF& p) {
    p.xs = {x};
    p.ys = {y};
    p.texto = std::string(text);
  });
  if (dibuja()) view3d::VtF_texto(x, y, text);
}

// A line between two points.
void segmento(int type, int colour, float x0, float y0, float x1, float y1, float width) {
  const std::array<float, 2> xs{x0, x1}, ys{y0, y1};
  polilinea(type, colour, xs, ys, width);
}

// ---- the plot being drawn ---------------------------------------------------------

// The world height of the plot.
float alto_mundo() {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  return a.Mundo[3] - a.Mundo[2];
}

// The first and last tick index of a range for step s; none (i1 < i0) for a
// step that is not positive or would give an absurd number of ticks.
struct Marcas {
  // The defaults describe an empty range: a loop from i0 to i1 runs zero times, so callers need no
  // special case.
  int i0 = 0, i1 = -1;
};
Marcas marcas(float from, float to, float s) {
  // Written as !(s > 0) so that a NaN step is refused together with zero and negative ones.
  if (!(s > 0.0f) || !std::isfinite(s) || !std::isfinite(from) || !std::isfinite(to)) return {};
  if ((static_cast<double>(to) - from) / s > 10000.0) return {};
  Marcas m;
  // trunc goes towards zero, which can land outside the range on one side, hence the corrections.
  // With s = 1, from = 2.5 gives 2 and is raised to 3, while from = -2.5 gives -2 and stays; to =
  // -2.5 gives -2 and is lowered to -3.
  m.i0 = static_cast<int>(std::trunc(from / s));
  if (static_cast<float>(m.i0) * s < from) ++m.i0;
  m.i1 = static_cast<int>(std::trunc(to / s));
  if (static_cast<float>(m.i1) * s > to) --m.i1;
  return m;
}

// Digits of |v|: the smallest n >= 0 with |v| < 10^n.
int digitos(float v) {
  const double a = std::fabs(static_cast<double>(v));
  int n = 0;
  double p = 1.0;
  while (a >= p && n < 40) {
    p *= 10.0;
    ++n;
  }
  return n;
}

// A field of the template from column c (1-based) with a number F10.4.
void f10_4(std::string& line, std::size_t c, float v) {
  const std::string f = core::fmt("(F10.4)", {v});
  line.replace(c - 1, f.size(), f);
}

void aviso_limites(float from, float to) {
  // The two blank fields are columns 41 to 50 and 52 to 61, ten characters each as F10.4 fills
  // them, and the closing bracket is column 62. A change in the wording moves the columns passed
  // below.
  std::string line = "* ATENCION * Limites de la funcion mal (          ,          )";
  f10_4(line, 41, from);
  f10_4(line, 52, to);
  AvisoFuncion("ATENCION", line, 62);
}

// Ranges, margins and tick steps from the range-mode word.
void MPARFU(bool auto_x, bool auto_y, std::span<const float> cofu, int npts, int ncur) {
  AjustesFuncion& a = AJUSTES_FUNCION;
  float xmin = 0.0f, xmax = 0.0f, ymin = 0.0f, ymax = 0.0f;
  bool first = true;
  for (int k = 0; k < ncur; ++k)
    for (int j = 0; j < npts; ++j) {
      // Curve k takes 2·npts consecutive values, first its abscissas and then its ordinates. With
      // npts = 3 the curve k = 1 has x at 6..8 and y at 9..11.
      const float x = cofu[static_cast<std::size_t>(2 * k * npts + j)];
      const float y = cofu[static_cast<std::size_t>(2 * k * npts + npts + j)];
      if (first) {
        xmin = xmax = x;
        ymin = ymax = y;
        first = false;
      }
      xmin = std::min(xmin, x), xmax = std::max(xmax, x);
      ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
  // A single repeated value would give a range of no width, so the range is started at 0: all x at
  // 5 gives 0..5. When the value is 0 the width stays 0 and MFUNBO has to deal with it.
  if (xmin == xmax) xmin = 0.0f;
  if (ymin == ymax) ymin = 0.0f;
  // The given ranges are copied first and replaced axis by axis, so one axis can be automatic
  // while the other is fixed. An automatic range 0..10 with a margin of 0.05 becomes -0.5..10.5.
  a.X = a.RangoX;
  a.Y = a.RangoY;
  if (auto_x) a.X = {xmin - a.MargenAutoX * (xmax - xmin), xmax + a.MargenAutoX * (xmax - xmin)};
  if (auto_y) a.Y = {ymin - a.MargenAutoY * (ymax - ymin), ymax + a.MargenAutoY * (ymax - ymin)};
  // The half makes the fraction count for both sides together: 0.4 over a range of 10 leaves 2 on
  // each side and a total width of 14. MX and MY are in data units and still need SX and SY.
  a.MX = a.MargenMarcoX * (a.X[1] - a.X[0]) * 0.5f;
  a.MY = a.MargenMarcoY * (a.Y[1] - a.Y[0]) * 0.5f;
  a.PasoX = PasoEje(a.X[0], a.X[1], a.PasoPedidoX);
  a.PasoY = PasoEje(a.Y[0], a.Y[1], a.PasoPedidoY);
}

// Each text is preceded by its own font call, because size, colour, alignment and angle differ
// between the three. The positions hang from the outer edges of the margins, shifted by a fraction
// of the text height.
void titulos() {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float H = alto_mundo();
  const float xc = (a.X[0] + a.X[1]) / 2 * a.SX;
  fuente(a.Fuente, core::kNegro, 2, 1, 0.0f, 0.068f, 0.5f);
  texto(xc, (a.Y[1] + a.MY) * a.SY - 0.4f * 0.068f * H, std::string_view(a.Rotulo).substr(0, a.LRotulo));
  fuente(a.Fuente, a.ColorTextos, 2, 5, 0.0f, 0.06f, 0.5f);
  texto(xc, (a.Y[0] - a.MY) * a.SY + 0.07f * 0.06f * H, std::string_view(a.EjeX).substr(0, a.LEjeX));
  fuente(a.Fuente, a.ColorTextos, 2, 1, 90.0f, 0.06f, 0.5f);
  texto((a.X[0] - a.MX) * a.SX + 0.3f * 0.06f * H, (a.Y[0] + a.Y[1]) / 2 * a.SY,
        std::string_view(a.EjeY).substr(0, a.LEjeY));
}

// Tick lines start at the lower and left edges and cover a fraction of the range, so a fraction of
// 1 gives a full grid and a small one gives short marks.
void rejilla() {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const int t = a.TipoLineaEjes, c = a.ColorRejilla;
  const Marcas mx = marcas(a.X[0], a.X[1], a.PasoX), my = marcas(a.Y[0], a.Y[1], a.PasoY);
  const bool cero_y = a.Y[0] < 0.0f && 0.0f < a.Y[1], cero_x = a.X[0] < 0.0f && 0.0f < a.X[1];
  for (int i = mx.i0; i <= mx.i1; ++i) {
    const float x = static_cast<float>(i) * a.PasoX * a.SX;
    segmento(t, c, x, a.Y[0] * a.SY, x, (a.Y[0] + a.FraccionX * (a.Y[1] - a.Y[0])) * a.SY, 1.0f);
    if (cero_y) {
      // Marks on the zero line reach u to both sides and are cut at the range. For Y = -10..30,
      // FraccionX = 0.05 and SY = 1, u is 2 and the mark runs from -2 to 2; for Y = -1..39 it runs
      // from -1 to 2.
      const float u = (a.Y[1] - a.Y[0]) * a.FraccionX * a.SY;
      segmento(t, c, x, std::max(-u, a.Y[0] * a.SY), x, std::min(u, a.Y[1] * a.SY), 1.0f);
    }
  }
  for (int i = my.i0; i <= my.i1; ++i) {
    const float y = static_cast<float>(i) * a.PasoY * a.SY;
    segmento(t, c, a.X[0] * a.SX, y, (a.X[0] + a.FraccionY * (a.X[1] - a.X[0])) * a.SX, y, 1.0f);
    if (cero_x) {
      const float w = (a.X[1] - a.X[0]) * a.FraccionY * a.SX;
      segmento(t, c, std::max(-w, a.X[0] * a.SX), y, std::min(w, a.X[1] * a.SX), y, 1.0f);
    }
  }
}

void marco() {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float x0 = a.X[0] * a.SX, x1 = a.X[1] * a.SX, y0 = a.Y[0] * a.SY, y1 = a.Y[1] * a.SY;
  const std::array<float, 5> xs{x0, x1, x1, x0, x0}, ys{y0, y0, y1, y1, y0};
  polilinea(a.TipoLineaEjes, a.ColorEjes, xs, ys, 1.0f);
  // The comparisons are strict: a zero lying on the edge of the range is already drawn as part of
  // the frame.
  if (a.Y[0] < 0.0f && 0.0f < a.Y[1]) segmento(a.TipoLineaEjes, a.ColorEjes, x0, 0.0f, x1, 0.0f, 2.0f);
  if (a.X[0] < 0.0f && 0.0f < a.X[1]) segmento(a.TipoLineaEjes, a.ColorEjes, 0.0f, y0, 0.0f, y1, 2.0f);
}

// The power-of-ten label of an axis; false after the fatal-error report.
bool EXPEJE(bool x_axis, int E) {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float b = 0.05625f * alto_mundo();
  fuente(a.Fuente, a.ColorTextos, x_axis ? 2 : 1, 1, 0.0f, 0.05625f, 0.5f);
  // One place for the sign plus the digits of E. With E = 5 the field has two characters, and the
  // blank in front of the digit becomes '+' below, giving "+5".
  const int w = E < 10 ? 2 : E < 100 ? 3 : 4;
  std::string e(static_cast<std::size_t>(w), ' ');
  if (core::eslii(E, 1, w, e, "D") != 0) {
    core::ErrorIrrecuperable("EXPEJE");
    return false;
  }
  if (E >= 0) e[0] = '+';
  if (x_axis) {
    // The x label goes near the right end inside the bottom margin; the y label goes above the top
    // right corner, on the side where etiquetas_eje writes the y values. The exponent is a second
    // text, moved right past "*10".
    const float x = a.X[1] * a.SX - b / 2, y = (a.Y[0] - a.MY) * a.SY + 2.01f * b;
    texto(x, y, "*10");
    texto(x + b, y, e);
  } else {
    const float x = a.X[1] * a.SX + 0.01f * b, y = a.Y[1] * a.SY + b;
    texto(x, y, "*10");
    texto(x + 1.5f * b, y, e);
  }
  return true;
}

// The rectangle x +- 0.4 w from y0 to y1: filled, then outlined.
void barra(const std::int32_t* ibar, float x, float w, float y0, float y1) {
  const float xa = x - 0.4f * w, xb = x + 0.4f * w;
  const std::array<float, 4> fx{xa, xb, xb, xa}, fy{y0, y0, y1, y1};
  poligono(ibar[3], ibar[5], fx, fy);
  const std::array<float, 5> ox{xa, xb, xb, xa, xa}, oy{y0, y0, y1, y1, y0};
  polilinea(ibar[1], ibar[2], ox, oy, 1.0f);
}

// The width of the bars over n points of world abscissas xs.
float ancho_barras(std::span<const float> xs) {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float top = 0.05f * (a.X[1] - a.X[0]) * a.SX;
  if (xs.size() < 2) return top;
  float d = xs[1] - xs[0];
  for (std::size_t i = 1; i + 1 < xs.size(); ++i) d = std::min(d, std::fabs(xs[i + 1] - xs[i]));
  return d <= top ? d : top;
}

void barra1(const std::int32_t* ibar, std::span<const float> xs, std::span<const float> ys) {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const int n = static_cast<int>(xs.size());
  if (n < 1) {
    std::string line = core::padded("* ATENCION * Numero de barras mal !", 40);
    core::eslii(n, 36, 4, line, "D");
    AvisoFuncion("ATENCION", line, 40);
    return;
  }
  if (a.Y[0] > a.Y[1]) return aviso_limites(a.Y[0], a.Y[1]);
  // Bars grow from zero when it lies inside the range, otherwise from the range edge nearest to
  // it: 2..8 starts them at 2, and -8..-2 hangs them from -2. The base is in data units and is
  // scaled below; ys already is.
  const float base = (a.Y[0] < 0.0f && 0.0f < a.Y[1]) ? 0.0f : a.Y[0] >= 0.0f ? a.Y[0] : a.Y[1];
  const float w = ancho_barras(xs);
  for (int j = 0; j < n; ++j) barra(ibar, xs[j], w, base * a.SY, ys[j]);
}

// Draws bars between two curves, the first giving the lower ends and the second the upper ones.
// Both must have the same points, since only the abscissas of the first are used.
void barra2(const std::int32_t* ibar, std::span<const float> xs, std::span<const float> bottom,
            std::span<const float> top) {
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const int n = static_cast<int>(xs.size());
  if (n < 1) {
    std::string line = "* ATENCION * Numero de barras mal (    )";
    core::eslii(n, 36, 4, line, "D");
    AvisoFuncion("ATENCION", line, 40);
    return;
  }
  if (a.Y[1] < a.Y[0]) return aviso_limites(a.Y[0], a.Y[1]);
  const float w = ancho_barras(xs);
  for (int j = 0; j < n; ++j) {
    // The first point with its ends inverted stops the loop after the notice; the bars to its left
    // in the list remain drawn.
    if (bottom[j] > top[j]) {
      std::string line = core::padded("* ATENCION * Minimo mayor que el maximo(", 62);
      f10_4(line, 41, bottom[j]);
      // Index 50 is column 51, the one between the two number fields.
      line[50] = ',';
      f10_4(line, 52, top[j]);
      AvisoFuncion("SEGUIR", line, 62);
      return;
    }
    barra(ibar, xs[j], w, bottom[j], top[j]);
  }
}

// Whether every array of the list exists; the first missing one is
// noticed in the brackets of the template from column c.
bool existen(std::initializer_list<std::string_view> names, std::string_view notice, std::size_t c, int nc) {
  for (std::string_view name : names) {
    int flag = 0;
    // A failed query counts as a missing array, so the caller gives up in both cases.
    if (core::EXISTE(name, flag) != 0 || flag == 0) {
      std::string line(notice);
      line.replace(c - 1, name.size(), name);
      AvisoFuncion("ATENCION", line, nc);
      return false;
    }
  }
  return true;
}

// Sizes and pool positions of the loaded curves, shared by dibufu and METIPU. x(k) and y(k) view
// column k of CXPC and CYPC without copying, so they must not be used after BorraCurvas has run;
// MFUNBO puts world units there before either function is called.
struct Curvas {
  int npts = 0, ncur = 0;
  int cofu = 0, cxpc = 0, cypc = 0, tpfu = 0, cpfu = 0, ipli = 0, ibar = 0;
  std::span<const float> x(int k) const {
    return {core::RA(cxpc) + static_cast<std::size_t>(k) * npts, static_cast<std::size_t>(npts)};
  }
  std::span<const float> y(int k) const {
    return {core::RA(cypc) + static_cast<std::size_t>(k) * npts, static_cast<std::size_t>(npts)};
  }
};

void dibufu(const Curvas& c) {
  if (!existen({"COFU", "CXPC", "CYPC", "TPFU", "CPFU", "IPLI", "IBAR"},
               "* ATENCION * Faltan datos de la funcion (    )", 42, 46))
    return;
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float size = 0.025f * (a.X[1] - a.X[0]) * a.SX;
  for (int k = 0; k < c.ncur; ++k) {
    const std::span<const float> xs = c.x(k), ys = c.y(k);
    // Marker symbol and colour are stored per point, whereas the line (three integers) and the
    // bars (six) are stored per curve.
    const std::int32_t* tp = core::IA(c.tpfu) + static_cast<std::size_t>(k) * c.npts;
    const std::int32_t* cp = core::IA(c.cpfu) + static_cast<std::size_t>(k) * c.npts;
    for (int j = 0; j < c.npts; ++j) marcador(tp[j], cp[j], size, xs[j], ys[j]);
    const std::int32_t* li = core::IA(c.ipli) + 3 * static_cast<std::size_t>(k);
    // li holds the switch, the colour and the line type, in that order. One point alone makes no
    // line.
    if (c.npts >= 2 && li[0] != 0) polilinea(li[2], li[1], xs, ys, 1.0f);
    const std::int32_t* ba = core::IA(c.ibar) + 6 * static_cast<std::size_t>(k);
    if (ba[0] == 1) {
      barra1(ba, xs, ys);
    } else if (ba[0] == 2 && k + 1 < c.ncur && core::IA(c.ibar)[6 * static_cast<std::size_t>(k + 1)] == 2) {
      barra2(ba, xs, ys, c.y(k + 1));
      ++k;  // the top curve of the pair draws nothing of its own
    }
  }
}

void METIPU(const Curvas& c) {
  if (!existen({"NPFU", "CXPC", "CYPC", "EPFU"}, "* ATENCION * Funcion no definida (    )", 35, 40)) return;
  const AjustesFuncion& a = AJUSTES_FUNCION;
  int maxp = 0, unused = 0, length = 0, npfu = 0, epfu = 0;
  std::string type;
  if (core::TAMANO("NPFU", maxp, unused, unused, type, length) != 0 || core::BUSCA("NPFU", npfu) != 0 ||
      core::BUSCA("EPFU", epfu) != 0) {
    core::ErrorIrrecuperable("METIPU");
    return;
  }
  int lipu_flag = 0, nl = 0, ncl = 0, lipu = 0;
  // LIPU is optional: column k lists which entries of NPFU are to be labelled for curve k. Without
  // it every entry is tried.
  if (core::EXISTE("LIPU", lipu_flag) != 0 ||
      (lipu_flag != 0 && (core::TAMANO("LIPU", nl, ncl, unused, type, length) != 0 || core::BUSCA("LIPU", lipu) != 0))) {
    core::ErrorIrrecuperable("METIPU");
    return;
  }
  fuente(a.Fuente, a.ColorTextos, 2, 5, 0.0f, 0.065f, 0.5f);
  // p is a row of NPFU, whose content j is the point to label; both count from 1 and anything out
  // of range is skipped, so unused entries may hold 0. The eight characters are found by point,
  // not by p: with npts = 5, k = 1 and j = 3 they start at 8·(5 + 2) = 56.
  const auto etiqueta = [&](int k, int p) {
    if (p < 1 || p > maxp) return;
    const int j = core::IA(npfu)[static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(k) * maxp];
    if (j < 1 || j > c.npts) return;
    const char* label = core::CHA8(epfu) + 8 * (static_cast<std::size_t>(k) * c.npts + (j - 1));
    texto(c.x(k)[static_cast<std::size_t>(j - 1)], c.y(k)[static_cast<std::size_t>(j - 1)], std::string_view(label, 8));
  };
  for (int k = 0; k < c.ncur; ++k) {
    if (lipu_flag != 0) {
      // A curve beyond the columns of LIPU gets no labels, rather than all of them.
      if (k >= ncl) continue;
      for (int q = 0; q < nl; ++q) etiqueta(k, core::IA(lipu)[static_cast<std::size_t>(q) + static_cast<std::size_t>(k) * nl]);
    } else {
      for (int p = 1; p <= maxp; ++p) etiqueta(k, p);
    }
  }
  // The selection serves one labelled plot; the next one labels all entries again unless LIPU is
  // created anew.
  if (lipu_flag != 0 && core::BORRA("LIPU") != 0) core::ErrorIrrecuperable("METIPU");
}

// Deletes the curve arrays that exist, on every way out of the plot.
struct BorraCurvas {
  ~BorraCurvas() {
    for (std::string_view name : kCurvas) {
      int flag = 0;
      // Missing arrays are passed over, so the guard also works when loading stopped halfway. The
      // first failing query or deletion is reported and ends the cleanup.
      if (core::EXISTE(name, flag) != 0 || (flag != 0 && core::BORRA(name) != 0)) {
        core::ErrorIrrecuperable("MFUNBO");
        return;
      }
    }
  }
};

}  // namespace

float PasoEje(float from, float to, float requested) {
  const float s = (to - from) / 10.0f;
  float step = s;
  // A range that is inverted, empty or extremely small skips the rounding and returns its tenth;
  // marcas then gives no ticks for a step that is not positive.
  if (s > 1.0e-37f) {
    for (int n = -36; n <= 36; ++n) {
      const double p = std::pow(10.0, n);
      // Finds the decade holding s and rounds up within it to 0.2, 0.5 or 1 times p. For 0..30, s
      // = 3 lies in 1..10 and the step is 5, giving 7 ticks; for 0..1.5, s = 0.15 gives 0.2.
      if (p / 10.0 <= s && s <= p) {
        step = s <= 0.2 * p ? static_cast<float>(0.2 * p) : s <= 0.5 * p ? static_cast<float>(0.5 * p) : static_cast<float>(p);
        break;
      }
    }
  }
  // A positive request is a lower bound: 1 leaves a computed 5 alone, 8 replaces it. Zero makes
  // the step the whole range, and a negative request keeps the computed step.
  if (requested > 0.0f) step = std::max(requested, step);
  else if (requested == 0.0f) step = to - from;
  return step;
}

namespace {

// The tick labels of one axis; false after a fatal-error report.
bool etiquetas_eje(std::string_view axis) {
  const std::string_view letter = core::trimmed(axis);
  if (letter != "X" && letter != "Y") {
    errores({"**ERROR**"});
    errores({"Eje *", axis, "* no definido"});
    core::ErrorIrrecuperable("ETEJE");
    return false;
  }
  const bool x_axis = letter == "X";
  const AjustesFuncion& a = AJUSTES_FUNCION;
  const float s = x_axis ? a.PasoX : a.PasoY;
  const std::array<float, 2>& r = x_axis ? a.X : a.Y;
  const Marcas m = marcas(r[0], r[1], s);
  // No ticks is not an error: the plot goes on without labels on this axis.
  if (m.i1 < m.i0) return true;
  const float o = 0.06f * alto_mundo(), v = o / 2;
  // Characters that fit, taking half the text height as the width of one: between two ticks for x,
  // in the margin for y. With a tick spacing of 50 and v = 6 it is 8.33 - 0.3, so 8. NCH is then
  // held within 2..9.
  const double room = x_axis ? static_cast<double>(s) * a.SX / v - 0.05 * v : static_cast<double>(a.MX) * a.SX / v;
  const double c = std::trunc(std::clamp(room, -1.0e6, 1.0e6));
  const int NCH = c < 3 ? 2 : c <= 8 ? static_cast<int>(c) : 9;

  const auto tick = [&](int i) { return static_cast<float>(i) * s; };
  const auto entero = [](float t) { return std::fabs(t) <= k2a31 && std::fabs(t - std::trunc(t)) <= kTolEntero; };
  bool integral = true;
  for (int i = m.i0; i <= m.i1 && integral; ++i) integral = entero(tick(i));
  const float vmin = tick(m.i0), vmax = tick(m.i1);
  const float extent = std::fabs(static_cast<float>(m.i1 - m.i0) * s);
  // Places needed before the decimal point, with one more for a minus sign: a range from -250 to
  // 100 needs 4.
  const int ND = std::max(digitos(vmax), digitos(vmin) + (vmin < 0.0f ? 1 : 0));

  int W = 0, D = 0, E = 0;
  bool power = false;
  if (integral) {
    W = ND, D = 1;
    // Whole numbers too long for the room are divided by 10^ND, which brings them below 1. Ticks
    // up to 20000 with NCH = 4 have ND = 5, so 20000 is written as 0.20 with two decimals, and
    // EXPEJE adds the power +5.
    if (NCH < ND) E = ND, D = NCH - 2, power = true;
  } else {
    // rest is the room left for the point and the decimals. Below 3 the power of ten is used; with
    // 3 or 4 the field fills the room; with more, a spread of at least 1 needs just two decimals.
    // Ticks 0 to 2.5 by 0.5 with NCH = 8 have rest = 7, so D = 2 and W = 5.
    const int rest = NCH - ND;
    W = NCH, D = rest - 2;
    if (rest < 3) {
      E = ND, D = NCH - 2, power = true;
    } else if (rest > 4) {
      if (extent >= 1.0f) D = 2, W = ND + 4;
      else if (rest > 8) D = 6, W = ND + 8;
    }
  }

  fuente(a.Fuente, a.ColorTextos, x_axis ? 2 : 3, x_axis ? 1 : 3, 0.0f, 0.06f, 0.5f);
  const float divisor = static_cast<float>(std::pow(10.0, E));
  for (int i = m.i0; i <= m.i1; ++i) {
    const float t = tick(i) / divisor;
    std::string field(static_cast<std::size_t>(std::max(NCH, W)), ' ');
    // The integer test is repeated on the divided value, so a tick at 0 is written as an integer
    // even among decimals. A value that cannot be written loses its own label and the loop goes
    // on.
    const int rc = entero(t) ? core::eslii(static_cast<std::int32_t>(std::trunc(t)), 1, W, field, "D")
                             : core::eslir(t, 1, W, D, field, "D");
    if (rc != 0) continue;
    const std::string_view label = std::string_view(field).substr(0, static_cast<std::size_t>(W));
    // The label is placed by the undivided tick, so it stays on its mark when a power of ten is
    // used.
    if (x_axis) texto(tick(i) * a.SX, a.Y[0] * a.SY - 0.2f * o, label);
    else texto((a.X[1] + a.MX) * a.SX - 0.4f * o, tick(i) * a.SY, label);
  }
  return !power || EXPEJE(x_axis, E);
}

}  // namespace

// Works on the ranges, steps, scale factors and world window left in AJUSTES_FUNCION, so these
// must be set first, as MFUNBO does. The result is dropped: an error has already been reported.
void ETEJE(std::string_view axis) { etiquetas_eje(axis); }

void MFUNBO(std::string_view table, std::string_view kind, int ncur, std::span<const int> curves, int npts,
            std::span<const int> points, std::string_view abscissa, int area, float scale, int changed, int& ierr) {
  AjustesFuncion& a = AJUSTES_FUNCION;
  if (!a.Ejes && !a.Funciones && !a.Etiquetas && changed == 0) return;
  ierr = 0;
  // Must be built before MFUNDI, so that arrays created by a load that then fails are deleted too.
  // It comes after the early return above, which therefore leaves existing arrays alone.
  const BorraCurvas clean_up;
  if (MFUNDI(table, kind, ncur, curves, npts, points, abscissa, scale) != 0) return;

  Curvas c;
  c.ncur = std::clamp<int>(ncur, 0, static_cast<int>(curves.size()));
  c.npts = std::clamp<int>(npts, 0, static_cast<int>(points.size()));
  if (core::BUSCA("COFU", c.cofu) != 0 || core::BUSCA("CXPC", c.cxpc) != 0 || core::BUSCA("CYPC", c.cypc) != 0 ||
      core::BUSCA("TPFU", c.tpfu) != 0 || core::BUSCA("CPFU", c.cpfu) != 0 || core::BUSCA("IPLI", c.ipli) != 0 ||
      core::BUSCA("IBAR", c.ibar) != 0) {
    core::ErrorIrrecuperable("MFUNBO");
    return;
  }
  if (area < 1 || area > static_cast<int>(AREAS_FUNCIONES.area.size())) {
    core::ErrorIrrecuperable("MFUNBO");
    return;
  }

  // Viewport, ranges, scale factors and the world window.
  const std::array<float, 4>& px = AREAS_FUNCIONES.area[static_cast<std::size_t>(area - 1)];
  viewport(px[0], px[1], px[2], px[3]);
  const float aspect = px[1] != px[0] ? (px[3] - px[2]) / (px[1] - px[0]) : 0.0f;
  const std::span<const float> cofu(core::RA(c.cofu), static_cast<std::size_t>(2) * c.npts * c.ncur);
  MPARFU(a.ModoX == "AUTO", a.ModoY == "AUTO", cofu, c.npts, c.ncur);
  const float width = (a.X[1] - a.X[0]) + 2 * a.MX;
  // SX stretches x until the world window has the proportions of the area. For an area of 200 x
  // 100 the aspect is 0.5; with a width of 10 and a height of 50, margins included, SX = 50 / 10 /
  // 0.5 = 10 and the world is 100 x 50.
  a.SX = width != 0.0f && aspect != 0.0f ? ((a.Y[1] - a.Y[0]) + 2 * a.MY) / width / aspect : 0.0f;
  a.SY = 1.0f;
  // An x range of no width (every point at one x) has no scale factor.
  if (width == 0.0f || !std::isfinite(a.SX) || (std::fabs(a.Y[1]) > 0.0f && a.SX <= 0.0f)) {
    ierr = 1;
    errores({" **ERROR**. Factor de escala en x mal"});
    errores({" Funcion: *", core::trimmed(table), "*"});
    errores({" fymax=", a.Y[1], "   fymin=", a.Y[0]});
    errores({" fxmax=", a.X[1], "   fxmin=", a.X[0]});
    return;
  }
  // A y range of no width at 0 (every value 0 under a given range 0..0)
  // leaves no world window to draw in.
  if (a.SX <= 0.0f) return;
  // Has to be set before titulos and the labels, which take their text heights from it.
  a.Mundo = {(a.X[0] - a.MX) * a.SX, (a.X[1] + a.MX) * a.SX, (a.Y[0] - a.MY) * a.SY, (a.Y[1] + a.MY) * a.SY};
  ortho(a.Mundo[0], a.Mundo[1], a.Mundo[2], a.Mundo[3]);

  // The points in world units, for the curves and the labels.
  float* cx = core::RA(c.cxpc);
  // The loop overwrites CXPC and CYPC with scaled copies of COFU, turning its alternating blocks
  // of x and y into one column per curve. COFU itself keeps the data units.
  float* cy = core::RA(c.cypc);
  for (int k = 0; k < c.ncur; ++k)
    for (int j = 0; j < c.npts; ++j) {
      const std::size_t at = static_cast<std::size_t>(k) * c.npts + j;
      cx[at] = cofu[2 * static_cast<std::size_t>(k) * c.npts + j] * a.SX;
      cy[at] = cofu[2 * static_cast<std::size_t>(k) * c.npts + c.npts + j] * a.SY;
    }

  // The background spans the margins as well and is painted first, since it would cover whatever
  // was drawn before it.
  if (changed != 0) {
    const std::array<float, 4> xs{a.Mundo[0], a.Mundo[1], a.Mundo[1], a.Mundo[0]};
    const std::array<float, 4> ys{a.Mundo[2], a.Mundo[2], a.Mundo[3], a.Mundo[3]};
    poligono(1, core::kFondoF, xs, ys);
  }
  if (a.Ejes) {
    titulos();
    rejilla();
    marco();
    // Axes come before the curves so that these lie on top. A fatal error in the labels ends the
    // plot here without curves, and the guard still deletes the arrays.
    if (!etiquetas_eje("X") || !etiquetas_eje("Y")) return;
  }
  if (a.Funciones) dibufu(c);
  if (a.Etiquetas) METIPU(c);
}

}  // namespace graphs

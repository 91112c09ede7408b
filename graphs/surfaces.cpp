// The fit, penalty and parameter-study surfaces and their common drawing.
#include "graphs/surfaces.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "core/colors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/raster_drawing.hpp"
#include "input/files.hpp"
#include "platform/gl_fonts.hpp"
#include "platform/toolkit.hpp"

namespace graphs {

using namespace core::literals;

namespace {

Superficie3D ultima;

// The integer part of a value, held inside the range of an int.
int parte_entera(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -2.0e9, 2.0e9));
}

// zmin stepped down, towards zero, to a multiple of a step that grows with
// the range, when the range is wider than 50.
float paso_zmin(float zmin, float zmax) {
  const double range = static_cast<double>(zmax) - zmin;
  if (!(range > 50.0)) return zmin;
  const double step = range > 5000 ? 5000 : range > 1000 ? 100 : range > 500 ? 50 : range > 250 ? 20 : 10;
  return static_cast<float>(std::trunc(zmin / step) * step);
}

// The number of distinct values (exact equality).
int distintos(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
}

// Grid nodes along an axis of nd distinct values.
int nodos(int nd) { return std::min({nd < 3 ? 2 : nd, 5 * std::max(nd, 1), kTopeMalla}); }

// Points with the same (x, y) all take the smallest (or largest) z of
// their group: what comparing each point with every later one gives,
// hashed on the pair instead of pairwise.
void filtro_extremos(const std::vector<float>& x, const std::vector<float>& y, std::vector<float>& z, bool minimo) {
  const auto bits = [](float f) {
    f += 0.0f;  // -0 and +0 are the same coordinate
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  std::unordered_map<std::uint64_t, float> extremo;
  extremo.reserve(x.size());
  for (std::size_t p = 0; p < x.size(); ++p) {
    const std::uint64_t k = (static_cast<std::uint64_t>(bits(x[p])) << 32) | bits(y[p]);
    const auto [it, nuevo] = extremo.try_emplace(k, z[p]);
    if (!nuevo) it->second = minimo ? std::min(it->second, z[p]) : std::max(it->second, z[p]);
  }
  for (std::size_t p = 0; p < x.size(); ++p)
    z[p] = extremo[(static_cast<std::uint64_t>(bits(x[p])) << 32) | bits(y[p])];
}

std::string sin_blancos(std::string_view t) { return std::string(core::trimmed(t)); }

// The result palette built as 31 colours and handed to the chart palette;
// the result palette itself is left as it was.
void paleta_bandas() {
  const core::Paleta guardada = core::PALETA;
  core::DefPaleta(kBandasSuperficie, "Colores");
  core::DefPaleta(kBandasSuperficie, "ColoresW");
  core::PALETA = guardada;
}

platform::GlFont fuente(int height) {
  platform::GlFont f;
  f.face = 3;
  f.height = std::max(8, height);
  return f;
}

void texto(platform::Raster& r, const platform::GlFont& f, int x, int y, std::string_view t) {
  platform::raster_text(r, f, x, y, t, 0, 0, 0);
}

void centrado(platform::Raster& r, const platform::GlFont& f, int x, int y, std::string_view t) {
  texto(r, f, x - platform::text_advance(f, t) / 2, y, t);
}

std::string numero_eje(double v) { return sin_blancos(core::fmt("(G10.3)", {static_cast<float>(v)})); }

// The axes of the contour map: x below, y at the left, five divisions each.
void ejes_2d(platform::Raster& r, const platform::ChartBox& a, const Superficie3D& s, const platform::GlFont& f) {
  constexpr std::int32_t negro = 0;
  platform::draw_line(r, a.left, a.bottom, a.right, a.bottom, negro);
  platform::draw_line(r, a.left, a.bottom, a.left, a.top, negro);
  for (int k = 0; k <= 5; ++k) {
    const int px = a.left + (a.right - a.left) * k / 5;
    const int py = a.bottom - (a.bottom - a.top) * k / 5;
    platform::draw_line(r, px, a.bottom, px, a.bottom + 4, negro);
    platform::draw_line(r, a.left - 4, py, a.left, py, negro);
    centrado(r, f, px, a.bottom + 6 + f.height, numero_eje(s.xmin + (s.xmax - s.xmin) * k / 5.0));
    const std::string t = numero_eje(s.ymin + (s.ymax - s.ymin) * k / 5.0);
    texto(r, f, a.left - 6 - platform::text_advance(f, t), py + f.height / 3, t);
  }
  centrado(r, f, (a.left + a.right) / 2, a.bottom + 10 + 2 * f.height, s.xtitulo);
  platform::GlFont v = f;
  v.escapement = 900;
  texto(r, v, std::max(f.height, a.left / 4), (a.top + a.bottom) / 2 + platform::text_advance(v, s.ytitulo) / 2,
        s.ytitulo);
}

// The axis numbers and titles of the 3-D surface beside the base of its
// cube: x along its edge from (x0, y0) to (x1, y0), y along the edge from
// (x1, y0) to (x1, y1), five divisions each.
void ejes_3d(platform::Raster& r, const platform::SurfaceCorners& c, const Superficie3D& s,
             const platform::GlFont& f) {
  constexpr std::int32_t negro = 0;
  for (int k = 0; k <= 5; ++k) {
    const int xx = c.x[0] + (c.x[1] - c.x[0]) * k / 5, xy = c.y[0] + (c.y[1] - c.y[0]) * k / 5;
    platform::draw_line(r, xx, xy, xx, xy + 4, negro);
    centrado(r, f, xx, xy + 6 + f.height, numero_eje(s.xmin + (s.xmax - s.xmin) * k / 5.0));
    const int yx = c.x[1] + (c.x[2] - c.x[1]) * k / 5, yy = c.y[1] + (c.y[2] - c.y[1]) * k / 5;
    platform::draw_line(r, yx, yy, yx + 4, yy, negro);
    texto(r, f, yx + 6, yy + f.height / 3, numero_eje(s.ymin + (s.ymax - s.ymin) * k / 5.0));
  }
  centrado(r, f, (c.x[0] + c.x[1]) / 2, (c.y[0] + c.y[1]) / 2 + 3 * f.height, s.xtitulo);
  // The y title just beyond the far end of its edge.
  centrado(r, f, c.x[2] + (c.x[2] - c.x[1]) / 10, c.y[2] + (c.y[2] - c.y[1]) / 10 - f.height, s.ytitulo);
  texto(r, f, r.width / 20, r.height / 6, s.ztitulo);
}

// The file of a graph could not be read: the notice, nothing drawn.
void aviso_archivo(std::string_view path) {
  core::AVISOS_T("ATENCION", std::string("No se puede leer el archivo de datos gráficos "_l1) + std::string(core::trimmed(path)));
}

void aviso_vacio(std::string_view path) {
  core::AVISOS_T("ATENCION", std::string("Sin registros en el archivo de datos gráficos "_l1) +
                                 std::string(core::trimmed(path)));
}

}  // namespace

const Superficie3D& UltimaSuperficie() { return ultima; }

void DibSuperficie3D(int n, std::span<const float> x, std::span<const float> y, std::span<float> z,
                     std::string_view title, std::string_view xtitle, std::string_view ytitle,
                     std::string_view ztitle, float& zmin, float zmax) {
  const AjustesGraficos& a = AJUSTES_GRAFICOS;
  ultima = Superficie3D{};
  Superficie3D& s = ultima;
  const std::size_t total = std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});

  // 1. The z factor, on the caller's values and on the range they are drawn in.
  for (std::size_t p = 0; p < total; ++p) z[p] *= a.FactorZ;
  zmin *= a.FactorZ;
  zmax *= a.FactorZ;
  if (zmin > zmax) std::swap(zmin, zmax);

  // 2. The filters that are on (bounds included); points that are not
  // numbers are never drawn.
  const auto pasa = [](int on, float v, float lo, float hi) { return on == 0 || (lo <= v && v <= hi); };
  for (std::size_t p = 0; p < total; ++p) {
    if (!std::isfinite(x[p]) || !std::isfinite(y[p]) || !std::isfinite(z[p])) continue;
    if (!pasa(a.FiltroX, x[p], a.FiltroXmin, a.FiltroXmax) || !pasa(a.FiltroY, y[p], a.FiltroYmin, a.FiltroYmax) ||
        !pasa(a.FiltroZ, z[p], a.FiltroZmin, a.FiltroZmax))
      continue;
    s.x.push_back(x[p]);
    s.y.push_back(y[p]);
    s.z.push_back(z[p]);
  }
  s.puntos = static_cast<int>(s.z.size());
  if (s.puntos == 0) {
    core::AVISOS_T("ATENCION", "Gráfico de superficie: ningún punto pasa los filtros"_l1);
    return;
  }

  // 3. Equal (x, y) keep their smallest or largest z.
  if ((a.FiltroMinimo != 0 || a.FiltroMaximo != 0) && s.puntos >= 2)
    filtro_extremos(s.x, s.y, s.z, a.FiltroMinimo != 0);

  // 4, 5. Distinct values and grid size.
  s.nx = distintos(s.x);
  s.ny = distintos(s.y);
  s.gx = nodos(s.nx);
  s.gy = nodos(s.ny);

  // 6. The 31 colours.
  paleta_bandas();

  // 7. Axis ranges.
  const auto [xa, xb] = std::minmax_element(s.x.begin(), s.x.end());
  const auto [ya, yb] = std::minmax_element(s.y.begin(), s.y.end());
  s.xmin = *xa, s.xmax = *xb, s.ymin = *ya, s.ymax = *yb;
  if (s.xmin == s.xmax) s.xmin = 0.0f;
  if (s.ymin == s.ymax) s.ymin = 0.0f;
  zmin = paso_zmin(zmin, zmax);
  s.zmin = zmin, s.zmax = zmax;
  if (a.EscalaX != 0) s.xmin = a.EscalaXmin, s.xmax = a.EscalaXmax;
  if (a.EscalaY != 0) s.ymin = a.EscalaYmin, s.ymax = a.EscalaYmax;
  if (a.EscalaZ != 0) s.zmin = a.EscalaZmin, s.zmax = a.EscalaZmax;

  // 8. Thousands on x and y.
  s.xtitulo = sin_blancos(xtitle);
  s.ytitulo = sin_blancos(ytitle);
  s.ztitulo = sin_blancos(ztitle);
  if (s.xmax >= 1000.0f) {
    for (float& v : s.x) v /= 1000.0f;
    s.xmin /= 1000.0f, s.xmax /= 1000.0f;
    s.xtitulo += "/1.0E+3";
  }
  if (s.ymax >= 1000.0f) {
    for (float& v : s.y) v /= 1000.0f;
    s.ymin /= 1000.0f, s.ymax /= 1000.0f;
    s.ytitulo += "/1.0E+3";
  }

  // 9. Bands and levels.
  const double dz = static_cast<double>(s.zmax) - s.zmin;
  for (int k = 1; k <= kNivelesSuperficie; ++k) s.niveles[static_cast<std::size_t>(k - 1)] = s.zmin + k * dz / 31.0;
  for (int k = 1; k <= kBandasSuperficie; ++k) {
    const int idx = std::max(1, (k - 1) * 31 / 30);
    s.indices[static_cast<std::size_t>(k - 1)] = idx;
    s.colores[static_cast<std::size_t>(k - 1)] = platform::chart_palette_colour(idx);
  }

  // 10. Gridding.
  s.rx = 2.0 * (a.InterpolacionX + 0.55) * (static_cast<double>(s.xmax) - s.xmin) / s.nx;
  s.ry = 2.0 * (a.InterpolacionY + 0.55) * (static_cast<double>(s.ymax) - s.ymin) / s.ny;
  s.malla = platform::grid_scattered(s.x, s.y, s.z, s.gx, s.gy, s.xmin, s.xmax, s.ymin, s.ymax, s.rx, s.ry);

  // 11. The drawing area cleared.
  s.tres_d = a.Grafico3D != 0;
  platform::Raster& r = platform::window_raster(platform::current_window());
  rellena(r, color_fondo());

  // 12. Title.
  double suma = 0.0;
  for (float v : s.z) suma += v;
  const std::string interpolacion =
      sin_blancos(core::fmt("('gvpX/Y=',F7.3,1X,F7.3)", {a.InterpolacionX, a.InterpolacionY}));
  const std::string media = sin_blancos(core::fmt("(', zm=',F10.3)", {suma / s.puntos}));
  s.titulo = s.tres_d ? sin_blancos(title) + " (" + interpolacion + media + ")"
                      : sin_blancos(title) + " (" + s.ztitulo + ")" + " (" + interpolacion + media + ")";

  // 13. The z title's spacing by the size of zmax.
  const int e5 = parte_entera(s.zmax / 1.0e5);
  s.espaciado_z = 0.5f;
  if (e5 >= 2) s.espaciado_z = 0.9f;
  else if (parte_entera(s.zmax / 1.0e4) >= 2) s.espaciado_z = 0.8f;
  else if (parte_entera(s.zmax / 1.0e3) >= 2) s.espaciado_z = 0.7f;
  else if (parte_entera(s.zmax / 1.0e2) >= 2) s.espaciado_z = 0.6f;
  else if (parte_entera(s.zmax / 10.0) >= 2) s.espaciado_z = 0.5f;
  else if (parte_entera(s.zmax) >= 2) s.espaciado_z = 0.4f;

  // 14. The chart.
  s.dibujada = true;
  const platform::GlFont f = fuente(static_cast<int>(0.022 * r.height));
  if (r.width > 0 && r.height > 0) {
    s.area = platform::ChartBox{static_cast<int>(0.14 * r.width), static_cast<int>(0.12 * r.height),
                                static_cast<int>(0.82 * r.width), static_cast<int>(0.82 * r.height)};
    centrado(r, f, r.width / 2, static_cast<int>(0.06 * r.height), s.titulo);
    if (s.tres_d) {
      const platform::SurfaceCorners c = platform::draw_surface_contours(
          r, s.malla, s.niveles, s.colores, s.zmin, s.zmax, a.AnguloRotacion, a.AnguloElevacion, s.area);
      ejes_3d(r, c, s, f);
    } else {
      platform::draw_filled_contours(r, s.malla, s.niveles, s.colores, s.area);
      ejes_2d(r, s.area, s, f);
    }
  }

  // 15. Legend: band 31 at the top, labels on every third band, from the
  // bottom of the z range (the smallest z the chart draws) to its top.
  const double paso = (1.0 - 0.12 * 1.4) / 31.0;
  const char* forma = s.zmax > 99999.0f ? "(I6)" : s.zmax > 9999.0f ? "(I5)" : "(I4)";
  for (int k = 1; k <= kBandasSuperficie; ++k) {
    const auto b = static_cast<std::size_t>(k - 1);
    if ((k - 1) % 3 == 0) {
      const double v = k == 31 ? s.zmin + 31.0 * dz / 31.0 : s.zmin + (k - 1) * dz / 31.0;
      s.etiquetas[b] = core::fmt(forma, {parte_entera(v)});
    }
    s.leyenda[b] = platform::LegendBox{0.9, 0.88 - (31 - k) * paso, 0.03, paso, s.colores[b], s.etiquetas[b]};
  }
  if (r.width > 0 && r.height > 0) platform::draw_legend_boxes(r, s.leyenda, fuente(static_cast<int>(paso * r.height)));

  // 16. The toolkit's palette as it was at the start.
  platform::reset_chart_palette();
}

void SuperficiesAjusteAG(std::string_view mode, int xi, int xj) {
  ultima = Superficie3D{};
  const std::string m = core::padded(mode, 4).substr(0, 4);
  const bool variables = m == "SAXY" || m == "SPXY";
  const bool ajuste = m == "SAXY" || m == "SAGP";
  if (!variables && m != "SAGP" && m != "SPGP") return;
  // 1. The records of the last run.
  const std::string path = std::string(core::trimmed(input::CARPETAS.DirResultados)) + std::string(kArchivoXYZ);
  DatosXYZ d;
  if (LeeArchivoXYZ(path, d) != 0) {
    aviso_archivo(path);
    return;
  }
  const int n = d.registros();
  if (n == 0) {
    aviso_vacio(path);
    return;
  }
  xi = std::clamp(xi, 1, d.nvar);
  xj = std::clamp(xj, 1, d.nvar);
  // 2.
  const float zmax = *std::max_element(d.z.begin(), d.z.end());
  // 3, 4.
  std::vector<float> x(static_cast<std::size_t>(n)), y(x.size()), z(x.size());
  const auto nvar = static_cast<std::size_t>(d.nvar);
  for (std::size_t l = 0; l < x.size(); ++l) {
    if (variables) {
      x[l] = static_cast<float>(d.x[l * nvar + static_cast<std::size_t>(xi - 1)]);
      y[l] = static_cast<float>(d.x[l * nvar + static_cast<std::size_t>(xj - 1)]);
    } else {
      const auto npop = static_cast<std::size_t>(d.npop);
      x[l] = -static_cast<float>(l / npop + 1);
      y[l] = -static_cast<float>(l % npop + 1);
    }
    z[l] = ajuste ? zmax - d.z[l] : d.z[l];
  }
  const std::string title(ajuste ? std::string_view("Superficie de ajuste") : "Superficie de penalización"_l1);
  const std::string xt = variables ? core::fmt("('VD',I2)", {xi}) : std::string("Generación"_l1);
  const std::string yt = variables ? core::fmt("('VD',I2)", {xj}) : std::string("Población"_l1);
  const auto [za, zb] = std::minmax_element(z.begin(), z.end());
  float zmin = *za;
  // 5.
  DibSuperficie3D(n, x, y, z, title, xt, yt, ajuste ? "Ajuste" : "Fp", zmin, *zb);
}

bool EligeArchivoParametrico() {
  std::string chosen;
  if (HOOKS_SUPERFICIES.SeleccionArchivos) HOOKS_SUPERFICIES.SeleccionArchivos("GRAF", chosen);
  else core::STATUS = 1;
  if (core::STATUS == 1) core::AVISOS_T("ATENCION", "Error al seleccionar archivo FvOpt");
  if (core::STATUS != 0) {
    core::STATUS = 0;
    return false;
  }
  VENTANAS_GRAFICOS.ArchivoParametrico = chosen;
  core::call_hook(core::HOOKS.ProcesarMensaje);
  return true;
}

void GraficosParamsAG(std::string_view mode) {
  ultima = Superficie3D{};
  const std::string_view m = core::trimmed(mode);
  const bool elegir = m == "SelFich";
  if (!elegir && m != "FVOpt" && m != "NIterDV" && m != "FPMedia" && m != "MedFVOpt") return;
  VentanasGraficos& v = VENTANAS_GRAFICOS;
  // 1. The study file, asked for when there is none or the user wants another.
  if (elegir || !core::file_exists(v.ArchivoParametrico))
    if (!EligeArchivoParametrico() || elegir) return;
  // 2. The surface window, opened once.
  if (v.GraficosParametricos == 0 || !platform::window_exists(v.Superficie)) {
    int h = -1;
    core::call_hook(HOOKS_SUPERFICIES.VentanaSuperficie, h);
    if (h < 0) return;
    v.Superficie = h;
    v.GraficosParametricos = 1;
  }
  // 3. The runs of the study.
  DatosEstudio d;
  if (LeeArchivoEstudio(v.ArchivoParametrico, d) != 0) {
    aviso_archivo(v.ArchivoParametrico);
    return;
  }
  if (d.registros.empty()) {
    aviso_vacio(v.ArchivoParametrico);
    return;
  }
  // 4. z by the graph, and its range.
  const std::size_t n = d.registros.size();
  std::vector<float> x(n), y(n), z(n);
  for (std::size_t l = 0; l < n; ++l) {
    const RegistroEstudio& r = d.registros[l];
    x[l] = static_cast<float>(r.x);
    y[l] = static_cast<float>(r.y);
    z[l] = static_cast<float>(m == "NIterDV" ? r.NIterDV : m == "FPMedia" ? r.FPMedia
                              : m == "MedFVOpt"                         ? r.MedFVOpt
                                                                        : r.FVOpt);
  }
  const auto [za, zb] = std::minmax_element(z.begin(), z.end());
  float zmin = *za;
  const float zmax = m == "NIterDV" ? *zb : std::max(*zb, zmin + 1.0f);
  const std::string_view ztitle = m == "FVOpt" ? "f(x)" : m;
  // 5.
  const int previa = platform::current_window();
  platform::select_window(v.Superficie);
  DibSuperficie3D(static_cast<int>(n), x, y, z, d.titulo, d.titulo_x, d.titulo_y, ztitle, zmin, zmax);
  platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
}

void RepintaVentanaSuperficie() {
  const VentanasGraficos& v = VENTANAS_GRAFICOS;
  // A repaint never asks for a file: without one it draws nothing.
  if (v.GraficosParametricos == 1 && core::file_exists(v.ArchivoParametrico)) GraficosParamsAG("FVOpt");
}

void DibEspacioDiseno(const platform::SurfaceGrid& g) {
  platform::Raster& r = platform::window_raster(platform::current_window());
  rellena(r, color_fondo());
  if (r.width <= 0 || r.height <= 0 || g.z.empty()) return;
  const auto [za, zb] = std::minmax_element(g.z.begin(), g.z.end());
  const double zmin = *za, zmax = *zb;
  paleta_bandas();
  std::array<double, kNivelesSuperficie> niveles{};
  std::array<std::int32_t, kBandasSuperficie> colores{};
  for (int k = 1; k <= kNivelesSuperficie; ++k)
    niveles[static_cast<std::size_t>(k - 1)] = zmin + k * (zmax - zmin) / 31.0;
  for (int k = 1; k <= kBandasSuperficie; ++k)
    colores[static_cast<std::size_t>(k - 1)] = platform::chart_palette_colour(std::max(1, (k - 1) * 31 / 30));
  const platform::ChartBox area{static_cast<int>(0.1 * r.width), static_cast<int>(0.12 * r.height),
                                static_cast<int>(0.9 * r.width), static_cast<int>(0.88 * r.height)};
  const platform::GlFont f = fuente(static_cast<int>(0.022 * r.height));
  centrado(r, f, r.width / 2, static_cast<int>(0.06 * r.height), "Espacio de diseño"_l1);
  Superficie3D s;
  s.xmin = static_cast<float>(g.x0), s.xmax = static_cast<float>(g.x1);
  s.ymin = static_cast<float>(g.y0), s.ymax = static_cast<float>(g.y1);
  s.xtitulo = "Variable X1";
  s.ytitulo = "Variable X2";
  s.ztitulo = "Función objetivo"_l1;
  ejes_3d(r, platform::draw_surface_contours(r, g, niveles, colores, zmin, zmax, 0.0, 22.5, area), s, f);
  platform::reset_chart_palette();
}

void EspacioDiseno() {
  const VentanasGraficos& v = VENTANAS_GRAFICOS;
  if (!platform::window_exists(v.EspacioDiseno) || !HOOKS_SUPERFICIES.FuncionAG) return;
  // Ten variables, the first five at x1 and the last five at x2.
  constexpr int kLado = 100;
  constexpr double kPaso = 0.35;
  platform::SurfaceGrid g;
  g.nx = g.ny = kLado;
  g.x0 = g.y0 = kPaso;
  g.x1 = g.y1 = kPaso * kLado;
  g.z.resize(static_cast<std::size_t>(kLado * kLado));
  std::array<double, 10> diseno{};
  for (int j = 0; j < kLado && core::STATUS == 0; ++j)
    for (int i = 0; i < kLado; ++i) {
      const double x1 = kPaso * (i + 1), x2 = kPaso * (j + 1);
      std::fill(diseno.begin(), diseno.begin() + 5, x1);
      std::fill(diseno.begin() + 5, diseno.end(), x2);
      const double fp = std::min(std::fabs(HOOKS_SUPERFICIES.FuncionAG(diseno)), 20000.0);
      g.z[static_cast<std::size_t>(j * kLado + i)] = static_cast<float>(std::isfinite(fp) ? fp : 20000.0);
    }
  const int previa = platform::current_window();
  platform::select_window(v.EspacioDiseno);
  DibEspacioDiseno(g);
  platform::select_window(platform::window_exists(previa) ? previa : platform::kMainWindow);
}

}  // namespace graphs

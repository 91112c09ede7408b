// The load layer of the model window (list 2311): the loads of a simple
// state, or of every simple state of a combination times its coefficient,
// as arrows, moment arcs, the self-weight arrow and thermal bars.
#include "view3d/loads.hpp"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/load_info.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/members.hpp"
#include "view3d/view_state.hpp"
#include "view3d/views.hpp"

namespace view3d {

using namespace core::literals;

namespace {

constexpr double kCoefMinimo = 1.0e-6;   // states of smaller coefficients are not drawn
// Floor for the divisors in scales: a family without loads has a maximum of 0, and the floor keeps
// its factor finite.
constexpr double kMaximoMinimo = 1.0e-12;

// One question to the load-case service; 0 answered.
int ask(int item, int state, int k, std::string_view order, std::span<std::int32_t> i, std::span<double> d) {
  std::string text;
  int error = 0;
  model::InfCargas(item, state, k, order, i, d, text, error);
  return error;
}

// The first integer of the answer, or -1 when the service fails. Callers that test <= 0 take a
// failure as "no loads"; those that must tell them apart test < 0.
int count(int item, int state, std::string_view order) {
  std::array<std::int32_t, 1> i{};
  std::array<double, 1> d{};
  return ask(item, state, 0, order, i, d) == 0 ? i[0] : -1;
}

// The range only widens, so one that starts at 0, 0 keeps containing zero.
void update(double v, double& lo, double& hi) {
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

int band_colour(double v) {
  int colour = 0, band = 0;
  ColorValor(v, colour, band);
  return colour;
}

bool labels() { return ATRIB_DIBUJO.Valores != 0; }

// The text goes at the midpoint of a and b; a moment arc passes its own point twice to be labelled
// there.
void label(const Vertice& a, const Vertice& b, double value) {
  if (labels()) VtM_textoReal((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, static_cast<float>(value));
}

// A load v of scale s at P: a force along axis c (0..2) ending at P, or a
// moment arc about axis c - 3; labelled with v times the coefficient.
void point_load(const Vertice& P, int c, double v, double s, int colour, float width, double coef) {
  if (c < 3) {
    Vertice tail = P;
    // The head stays on P and the tail moves back by s * v, so the sign turns the arrow: with P at
    // 5, s = 0.02 and v = -10 the tail is at 5.2 and the arrow points to smaller coordinates. The
    // caller has already put the coefficient in s, which is why only the label multiplies by it.
    tail[static_cast<std::size_t>(c)] -= static_cast<float>(s * v);
    RepFlecha3D("3D", tail, P, width, 0.25f, 3.0f, colour);
    label(tail, P, v * coef);
  } else {
    arco_momento(P, c - 3, static_cast<float>(std::abs(s * v)), s * v, width, colour);
    label(P, P, v * coef);
  }
}

// An unknown key gives 0, which shrinks the glyph to no length after FactoresRepCargas has given
// its notice.
float factor_of(std::string_view key) {
  float s = 0.0f;
  char axis = ' ';
  return FactoresRepCargas(key, s, axis) ? s : 0.0f;
}

// The factors of the families over the extremes of the states, each state
// with its coefficient.
void scales(const std::vector<ExtremosCargas>& x, int first, std::span<const double> coef) {
  // Each factor turns a load into a drawn length, a fraction of the model's mean size L times the
  // user's scale a. With a = 1, L = 8 and a largest nodal force of 100, FuerzasNudos is 0.25 * 8 /
  // 100 = 0.02, so that force is drawn 2 long.
  const double a = ESCALAS.Cargas;
  const double L = MODELO_GRAFICO.Media;
  EscalasCargas e;
  for (std::size_t j = 0; j < x.size(); ++j) {
    const ExtremosCargas& s = x[j];
    const std::size_t k = static_cast<std::size_t>(first) + j;
    // coef is indexed by state number, not by position in x; a state beyond its end counts with 1.
    const double c = std::abs(k < coef.size() ? coef[k] : 1.0);
    auto biggest = [c](double lo, double hi) { return std::max(std::max(std::abs(lo), std::abs(hi)) * c, kMaximoMinimo); };
    // The smallest factor over the states is kept, so that the largest load of any state stays
    // within its length. A state with coefficient 0 yields a huge factor through kMaximoMinimo and
    // so does not lower the result.
    auto lower = [](float& f, double v) { f = std::min(f, static_cast<float>(v)); };
    lower(e.FuerzasNudos, 0.25 * a * L / biggest(s.fmin, s.fmax));
    lower(e.MomentosNudos, a * L / 12.0 / biggest(s.mmin, s.mmax));
    lower(e.FuerzasBarras, 0.125 * a * L / biggest(s.pfmin, s.pfmax));
    lower(e.MomentosBarras, a * L / 24.0 / biggest(s.pmmin, s.pmmax));
    lower(e.Repartidas, 0.125 * a * L / biggest(s.qmin, s.qmax));
    lower(e.MomentosRepartidos, a * L / 24.0 / biggest(s.m2min, s.m2max));
    e.qmax = std::max(std::abs(s.qmin), std::abs(s.qmax));
  }
  e.PesoPropio = static_cast<float>(a * L / 5.0);
  // From here FactoresRepCargas answers with the new factors, so this must run before the glyphs
  // are drawn.
  ESCALAS_CARGAS = e;
}

// The extremes of states first .. last (nodal and element loads).
bool extremes(int first, int last, std::vector<ExtremosCargas>& x) {
  // An empty interval (last < first) gives an empty vector and still counts as success.
  x.assign(static_cast<std::size_t>(std::max(0, last - first + 1)), ExtremosCargas{});
  for (int k = first; k <= last; ++k) {
    ExtremosCargas& s = x[static_cast<std::size_t>(k - first)];
    if (ValsExtsCN(k, s) != 0) return false;
    ValsExtsCE(k, s);
  }
  return true;
}

// The drawing mode "Sólido" alone for the duration of one glyph.
class SoloSolido {
 public:
  SoloSolido() {
    Interaccion& in = INTERACCION;
    // The order here must match the indices the destructor restores. The object has to live until
    // the glyph's call has returned, and it is not copyable because a copy would restore the modes
    // a second time.
    saved_ = {in.ModeloSolido, in.ModeloAlambrico, in.ModeloPuntos, in.ModeloLineal};
    in.ModeloSolido = 1;
    in.ModeloAlambrico = in.ModeloPuntos = in.ModeloLineal = 0;
  }
  ~SoloSolido() {
    Interaccion& in = INTERACCION;
    in.ModeloSolido = saved_[0];
    in.ModeloAlambrico = saved_[1];
    in.ModeloPuntos = saved_[2];
    in.ModeloLineal = saved_[3];
  }
  SoloSolido(const SoloSolido&) = delete;
  SoloSolido& operator=(const SoloSolido&) = delete;

 private:
  std::array<int, 4> saved_{};
};

// An element whose type cannot be read is not a bar, so the load layer passes over it.
bool is_bar(int element) {
  int group = 0;
  std::string type;
  return tipo_de_elemento(element, group, type) == 0 && (group == 1 || group == 2);
}

// The factor FACSIS gives for "m" in the problem's unit system; numero_flechas takes it as the
// widest spacing between arrows.
double metre() {
  double f = 1.0;
  input::FACSIS("m", input::ParamsCP.SISUNI, f);
  return f;
}

}  // namespace

// The spacing d is a metre or the summed drawn lengths of the two end loads, whichever is smaller.
// With S = 5, metre = 1, q1 = q2 = 10 and s = 0.02, d is 0.4, U is 12.5 and 13 arrows result. The
// answer stays within 2 to 15, and a d of zero or less gives 2; the caller divides by n - 1 and
// relies on that lower limit.
int numero_flechas(int type, double S, double q1, double q2, double s, double metre) {
  if (type == 6) return 2;
  const double d = std::min(metre, (std::abs(q1) + std::abs(q2)) * s);
  const double U = d > 0.0 ? S / d : 0.0;
  if (U < 2.0) return 2;
  if (U < 14.0) return static_cast<int>(U) + 1;
  return 15;
}

// The case of the axis letter picks the family: "FX" gives the nodal force factor, "Fx" that of
// the bars. Distributed loads exist only with lower-case axes, so "qX" is refused like any unknown
// key: a notice is given, and scale and axis keep their former values.
bool FactoresRepCargas(std::string_view key, float& scale, char& axis) {
  const std::string_view k = core::trimmed(key);
  const EscalasCargas& e = ESCALAS_CARGAS;
  if (k == "VGRA") {
    scale = e.PesoPropio;
    axis = 'A';
    return true;
  }
  if (k.size() == 2 && std::string_view("xyzXYZ").find(k[1]) != std::string_view::npos) {
    const bool global = k[1] >= 'X' && k[1] <= 'Z';
    const float* f = nullptr;
    switch (k[0]) {
      case 'F': f = global ? &e.FuerzasNudos : &e.FuerzasBarras; break;
      case 'M': f = global ? &e.MomentosNudos : &e.MomentosBarras; break;
      case 'q': f = global ? nullptr : &e.Repartidas; break;
      case 'm': f = global ? nullptr : &e.MomentosRepartidos; break;
      default: break;
    }
    if (f) {
      scale = *f;
      axis = k[1];
      return true;
    }
  }
  const std::array<std::string, 2> lines{"En FactoresRepCargas",
                                         std::string(" Función: "_l1) + core::padded(key, 4) + " no implementada"};
  core::AVISOS("ATENCION_NoA", lines, 80, 2);
  return false;
}

// A state without nodal loads returns 0 with zero extremes and an empty cargados. When a node's
// query fails, STATUS is set and 1 returned, with the extremes covering only the nodes read until
// then.
int ValsExtsCN(int state, ExtremosCargas& x) {
  x.fmin = x.fmax = x.mmin = x.mmax = 0.0;
  x.cargados.clear();
  if (count(0, state, "NTCAN") <= 0) return 0;
  const core::TamModelo& tm = core::TAMMODELO;
  // Node numbers may run past the number of nodes, so the loop goes to the larger of the two.
  const int nodes = std::max(tm.MaxNumNudo, tm.NumNudos);
  bool first = true;
  for (int n = 1; n <= nodes; ++n) {
    std::array<std::int32_t, 1> i{};
    std::array<double, 6> d{};
    if (ask(n, state, 0, "DCAN", i, d) != 0) {
      core::AVISOS_T("ATENCION_NoA", "En ValsExtsCN");
      core::STATUS = 1;
      return 1;
    }
    // Nodes are visited by rising number, so cargados comes out sorted and without duplicates.
    if (i[0] != 0) x.cargados.push_back(n);
    // The first node seeds both ranges, so they hold values really present and need not contain
    // zero.
    if (first) {
      x.fmin = x.fmax = d[0];
      x.mmin = x.mmax = d[3];
      first = false;
    }
    for (std::size_t c = 0; c < 3; ++c) {
      update(d[c], x.fmin, x.fmax);
      update(d[c + 3], x.mmin, x.mmax);
    }
  }
  return 0;
}

// All ranges start at 0, so they contain zero even when every load has the same sign. A failed
// query ends the scan without a report, leaving the extremes found so far.
void ValsExtsCE(int state, ExtremosCargas& x) {
  x.pfmin = x.pfmax = x.pmmin = x.pmmax = x.qmin = x.qmax = x.m2min = x.m2max = 0.0;
  if (count(0, state, "NTCAE") <= 0) return;
  const int elements = core::TAMMODELO.NumElementos;
  for (int e = 1; e <= elements; ++e) {
    const int n = count(e, state, "NCAE");
    if (n < 0) return;
    for (int k = 1; k <= n; ++k) {
      std::array<std::int32_t, 1> type{};
      std::array<double, 12> v{};
      if (ask(e, state, k, "TDCAE", type, v) != 0) return;
      // Widens a range with three consecutive components, x, y and z, starting at index from.
      auto group = [&](std::size_t from, double& lo, double& hi) {
        for (std::size_t c = from; c < from + 3; ++c) update(v[c], lo, hi);
      };
      switch (type[0]) {
        case 1:
          group(0, x.pfmin, x.pfmax);
          group(3, x.pmmin, x.pmmax);
          break;
        case 2:
          group(0, x.qmin, x.qmax);
          group(3, x.m2min, x.m2max);
          break;
        case 3:
        case 4:
        case 5:
          group(0, x.qmin, x.qmax);
          break;
        case 6:
          // Type 6 carries two full sets of end loads: forces in 0 to 2 and moments in 3 to 5 for
          // one end, then the same in 6 to 11 for the other.
          group(0, x.pfmin, x.pfmax);
          group(6, x.pfmin, x.pfmax);
          group(3, x.pmmin, x.pmmax);
          group(9, x.pmmin, x.pmmax);
          break;
        default:
          break;
      }
    }
  }
}

// Only positive values count, as in RepCargasTermicas, so tmin stays 0. Both results at 0 tell
// RepCargas that there is no thermal bar to draw.
void ValsExtsCT(int state, double& tmin, double& tmax) {
  tmin = tmax = 0.0;
  if (count(0, state, "NTCTE") <= 0) return;
  const int elements = core::TAMMODELO.NumElementos;
  for (int e = 1; e <= elements; ++e) {
    std::array<std::int32_t, 1> i{};
    std::array<double, 1> t{};
    if (ask(e, state, 0, "DCTE", i, t) != 0) return;
    if (t[0] > 0.0) update(t[0], tmin, tmax);
  }
}

// Sets the factors without drawing anything. If the extremes cannot be read, the previous factors
// stay in force.
void EscalasRepCargas(int first, int last, std::span<const double> coef) {
  std::vector<ExtremosCargas> x;
  if (extremes(first, last, x)) scales(x, first, coef);
}

void RepCargasPesoPropio(int state, double coef, bool range_set) {
  if (ATRIB_DIBUJO.Cargas == 0) return;
  std::array<std::int32_t, 1> i{};
  std::array<double, 3> g{};
  if (ask(0, state, 0, "VGRA", i, g) != 0) {
    core::ErrorIrrecuperable("RepCargasPesoPropio");
    return;
  }
  if (g[0] == 0.0 && g[1] == 0.0 && g[2] == 0.0) return;
  // Without a range from the caller, the arrow's colour comes from the components of this vector
  // alone.
  if (!range_set) RangoUniforme(*std::max_element(g.begin(), g.end()), *std::min_element(g.begin(), g.end()), 0.0, "CARG");
  // The component of largest magnitude, with its sign, gives colour and label: for (0, 0, -9.8) it
  // is -9.8, whereas a plain maximum would return 0.
  const double big = *std::max_element(g.begin(), g.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
  const int colour = band_colour(big);
  const double s = factor_of("VGRA") * coef;
  const auto& C = MODELO_GRAFICO.Centro;
  const Vertice head{static_cast<float>(C[0]), static_cast<float>(C[1]), static_cast<float>(C[2])};
  // The head is at the model's centre and the tail lies against the load: with s = 0.1 and g = (0,
  // 0, -9.8) the tail is 0.98 above the centre and the arrow points down.
  const Vertice tail{static_cast<float>(C[0] - s * g[0]), static_cast<float>(C[1] - s * g[1]),
                     static_cast<float>(C[2] - s * g[2])};
  {
    const SoloSolido solid;
    RepFlecha3D("3D", tail, head, 3.0f * static_cast<float>(PROYECCION.TamPixel) * ATRIB_DIBUJO.EscalaCargasNudos, 0.4f,
                3.0f, colour);
  }
  label(tail, head, big * coef);
}

void RepCargasNudos(int node, int state, double coef) {
  if (ATRIB_DIBUJO.Cargas == 0) return;
  // A node without a load of its own draws nothing (the layer skips the
  // states without nodal loads at all).
  std::array<std::int32_t, 1> loaded{};
  std::array<double, 6> d{};
  if (ask(node, state, 0, "DCAN", loaded, d) != 0) {
    core::ErrorIrrecuperable("RepCargasNudos");
    return;
  }
  if (loaded[0] == 0) return;
  Vertice P{};
  // The position is asked for with the deformation factor, so the loads follow the node on a
  // deformed drawing.
  if (posicion_nudo(node, state, TIPO_RESUL.FactorDeformada, P) != 0) {
    core::ErrorIrrecuperable("RepCargasNudos");
    return;
  }
  static constexpr std::string_view kKeys[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  const float width = static_cast<float>(PROYECCION.TamPixel) * ATRIB_DIBUJO.EscalaCargasNudos;
  for (int c = 0; c < 6; ++c) {
    const double v = d[static_cast<std::size_t>(c)];
    if (v == 0.0) continue;
    // The colour comes from the load without its coefficient, matching the range RepCargas sets
    // from uncombined extremes, while length and label include it.
    point_load(P, c, v, factor_of(kKeys[c]) * coef, band_colour(v), width, coef);
  }
}

// Draws in the member's own frame, where x runs along the bar from its first end. Each load is
// split into its components, and each non-zero component is drawn by itself with the factor of its
// family.
void RepCargasElementos(int element, int state, double coef) {
  if (ATRIB_DIBUJO.Cargas == 0) return;
  // An element without loads is done before its geometry is asked for.
  const int loads = count(element, state, "NCAE");
  if (loads < 0) {
    core::ErrorIrrecuperable("RepCargasElementos");
    return;
  }
  if (loads == 0) return;
  const float factor = TIPO_RESUL.FactorDeformada;
  Vertice I{}, J{}, K{};
  double Le = 0.0;
  if (extremos_elemento(element, state, factor, I, J) != 0 || punto_auxiliar(element, K) != 0 ||
      (factor <= 0.0f && dato_seccion(element, "LONG", Le) != 0)) {
    core::ErrorIrrecuperable("RepCargasElementos");
    return;
  }
  static constexpr char kAxes[] = {'x', 'y', 'z'};
  const float width = static_cast<float>(PROYECCION.TamPixel) * ATRIB_DIBUJO.EscalaCargasElementos;
  const double unit = metre();
  // The push is undone at the end of the method, so the load loop must be left with break; a
  // return would leave the member's frame on the matrix stack.
  glPushMatrix();
  const float L = marco_miembro(I, J, K, element);
  // On a deformed drawing the length is the one marco_miembro returns; otherwise it is the "LONG"
  // value read above.
  if (factor > 0.0f) Le = L;
  auto at = [](double x, double y = 0.0, double z = 0.0) {
    return Vertice{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  };
  for (int k = 1; k <= loads && core::STATUS == 0; ++k) {
    std::array<std::int32_t, 1> tp{};
    std::array<double, 12> v{};
    if (ask(element, state, k, "TDCAE", tp, v) != 0) {
      core::ErrorIrrecuperable("RepCargasElementos");
      break;
    }
    const int type = tp[0];
    if (type < 1 || type > 6) {
      std::string text = "Cargas de tipo:      no implementadas";
      core::eslii(type, 17, 4, text, "D");
      for (int c = 0; c < 6; ++c) core::AVISOS_T("SEGUIR", text);
      continue;
    }
    // Distances of the load from the first end (a) and from the second end (b). Type 6 holds end
    // forces in these places and does not use a or b.
    const double a = v[6], b = v[7];
    for (int c = 0; c < 6; ++c) {
      const char axis = kAxes[c % 3];
      if (type == 1) {
        const double q = v[static_cast<std::size_t>(c)];
        if (q == 0.0) continue;
        const std::string key{c < 3 ? 'F' : 'M', axis};
        point_load(at(a), c, q, factor_of(key) * coef, band_colour(q), width, coef);
        continue;
      }
      if (type == 6) {
        const double q1 = v[static_cast<std::size_t>(c)], q2 = v[static_cast<std::size_t>(c + 6)];
        if (q1 == 0.0 && q2 == 0.0) continue;
        const std::string key{c < 3 ? 'F' : 'M', axis};
        const double s = factor_of(key) * coef;
        // The end of larger magnitude decides the colour, so both ends look alike.
        const int colour = band_colour(std::abs(q1) >= std::abs(q2) ? q1 : q2);
        // The end loads are drawn slightly inside the bar: with Le = 4, at x = 0.2 and 3.8. An
        // axial force starts at its station and points along the bar; a transverse one is centred
        // on the axis, half its length on either side.
        for (const auto& [x, q] : {std::pair{0.05 * Le, q1}, std::pair{0.95 * Le, q2}}) {
          if (q == 0.0) continue;
          if (c >= 3) {
            point_load(at(x), c, q, s, colour, width, coef);
          } else if (c == 0) {
            const Vertice p = at(x), e = at(x + s * q);
            RepFlecha3D("3D", p, e, width, 0.25f, 3.0f, colour);
            label(p, e, q * coef);
          } else {
            Vertice p = at(x), e = at(x);
            p[static_cast<std::size_t>(c)] = static_cast<float>(-s * q / 2);
            e[static_cast<std::size_t>(c)] = static_cast<float>(s * q / 2);
            RepFlecha3D("3D", p, e, width, 0.25f, 3.0f, colour);
            label(p, e, q * coef);
          }
        }
        continue;
      }
      // Distributed loads: the forces of types 2 to 5, the moments of type 2.
      if (c >= 3 && type != 2) continue;
      // The type sets the values at the two ends of the loaded stretch: 2 is uniform, 3 rises from
      // zero, 4 falls to zero, and 5 goes from v[c] to v[c + 3].
      double q1 = v[static_cast<std::size_t>(c)], q2 = q1;
      if (type == 3) q1 = 0.0;
      if (type == 4) q2 = 0.0;
      if (type == 5) q2 = v[static_cast<std::size_t>(c + 3)];
      if (q1 == 0.0 && q2 == 0.0) continue;
      const std::string key{c < 3 ? 'q' : 'm', axis};
      const double s = factor_of(key) * coef;
      const int colour = band_colour(std::abs(q1) >= std::abs(q2) ? q1 : q2);
      // The loaded length: with Le = 6, a = 1 and b = 2 it is 3.
      const double S = (Le - b) - a;
      const int n = numero_flechas(type, S, q1, q2, s, unit);
      // A uniform load gets one label, near the middle (n = 13 gives arrow 5); the other types are
      // labelled at their ends, where the values differ.
      const int label_at = type == 2 ? n / 2 - 1 : -1;
      for (int j = 0; j < n; ++j) {
        const double X = a + j * S / (n - 1);
        // Linear interpolation between the end values: with a = 1, S = 4, q1 = 10, q2 = 20 and n =
        // 5, station 1 is at X = 2 with q = 12.5. A stretch of no length takes q1 instead of
        // dividing by zero.
        const double q = S != 0.0 ? q1 + (X - a) * (q2 - q1) / S : q1;
        const bool end_label = type != 2 && (j == 0 || j == n - 1);
        if (c >= 3) {
          // A distributed moment: an arc at each station.
          point_load(at(X), c, q, s, colour, width, coef);
          continue;
        }
        Vertice p{}, e{};
        if (c == 0) {
          // An axial arrow reaches forward from its station, so one at the last station would
          // leave the loaded stretch; a type 3 load is zero at the first.
          if (j == n - 1 || (type == 3 && j == 0)) continue;
          // Axial arrows run beside the bar so as not to coincide with it. The offset depends on
          // the largest load, not on q, so arrows of one sign stay in line, and opposite signs lie
          // on opposite sides.
          const double side = 0.075 * s * ESCALAS_CARGAS.qmax * (q >= 0 ? 1.0 : -1.0);
          p = q > 0 ? at(X, side) : at(X - s * q, side);
          e = q > 0 ? at(X + s * q, side) : at(X, side);
        } else {
          // The head rests on the bar and the tail is set back by the scaled load.
          p = c == 1 ? at(X, -s * q) : at(X, 0.0, -s * q);
          e = at(X);
        }
        RepFlecha3D("3D", p, e, width, 0.25f, 3.0f, colour);
        if (j == label_at || end_label) label(p, e, q * coef);
      }
      if (c == 1 || c == 2) {
        const Vertice t1 = c == 1 ? at(a, -s * q1) : at(a, 0.0, -s * q1);
        const Vertice t2 = c == 1 ? at(Le - b, -s * q2) : at(Le - b, 0.0, -s * q2);
        // Joins the tails of the end arrows, which gives the outline of the load; zero head sizes
        // leave a plain bar.
        RepFlecha3D("3D", t1, t2, width, 0.0f, 0.0f, colour);
      }
    }
  }
  glPopMatrix();
}

void RepCargasTermicas(int element, int state, double coef) {
  if (ATRIB_DIBUJO.Cargas == 0) return;
  const float factor = TIPO_RESUL.FactorDeformada;
  Vertice I{}, J{};
  if (extremos_elemento(element, state, factor, I, J) != 0) {
    core::ErrorIrrecuperable("RepCargasTermicas");
    return;
  }
  if (count(0, state, "NTCTE") <= 0) return;
  std::array<std::int32_t, 1> i{};
  std::array<double, 1> t{};
  if (ask(element, state, 0, "DCTE", i, t) != 0) {
    core::ErrorIrrecuperable("RepCargasTermicas");
    return;
  }
  // Written as a negation so that a NaN is also rejected.
  if (!(t[0] > 0.0)) return;
  const double v = t[0] * coef;
  RepFlecha3D("3D", I, J, 3.0f * static_cast<float>(PROYECCION.TamPixel) * ATRIB_DIBUJO.EscalaCargasNudos, 0.0f, 0.0f,
              band_colour(v));
  label(I, J, v);
}

// Extremes, colour range and scale factors are settled first, for all the states together, and
// only then is each state drawn, so that glyphs of different states can be compared. With the
// layer switched off, the list keeps its old contents.
void RepCargas() {
  AtribDibujo& a = ATRIB_DIBUJO;
  if (a.Cargas == 0) return;
  a.RangoColores = 1;
  // The loads set ranges of their own; a map of another kind keeps its
  // range for the legend.
  struct Rango {
    ~Rango() {
      const std::string_view kind = core::trimmed(MODELO_GRAFICO.TipoEfectivo);
      if (kind != "GEOM") RangoUniforme(0.0, 0.0, 0.0, "Recu" + core::padded(kind, 4));
    }
  } const keep_range;
  const core::TamModelo& tm = core::TAMMODELO;
  const int s = a.EstadoCarga, ns = tm.NumEstadosSimples, nc = tm.NumEstadosCombinados;
  // An empty interval unless the state exists. With 3 simple and 2 combined states, 2 gives 2 to
  // 2, 5 gives 1 to 3, and 6 leaves the interval empty and so the list empty.
  int first = 1, last = 0;
  if (s >= 1 && s <= ns) {
    first = last = s;
  } else if (s > ns && s <= ns + nc) {
    first = 1;
    last = ns;
  }
  if (labels()) fuente_etiquetas(4, a.ColoresCapas[6]);
  glNewList(kListaCargas, GL_COMPILE);
  // The list is closed on every way out, so that nothing later compiles
  // into it.
  struct Cierre {
    // Being declared after keep_range, this is destroyed before it: the list is closed first and
    // the colour range restored afterwards.
    ~Cierre() { glEndList(); }
  } const close;
  if (first > last) return;
  // Indexed by state number, with slot 0 unused; hence the subspan from 1 for the combination's
  // coefficients. A simple state keeps 1.
  std::array<double, kEstadosCarga> coef{};
  coef.fill(1.0);
  if (s > ns) {
    std::array<std::int32_t, 1> i{};
    if (ask(0, s, 0, "Combinaciones", i, std::span<double>(coef).subspan(1, static_cast<std::size_t>(std::min(ns, kEstadosCarga - 1)))) != 0) {
      core::ErrorIrrecuperable("RepCargas");
      return;
    }
  }
  // The extremes of every state, once: they give the colour range and the
  // scale factors of the whole layer.
  std::vector<ExtremosCargas> x;
  if (!extremes(first, last, x)) return;
  double fmax = -1.0e-32, fmin = 1.0e-32, mmax = -1.0e-32, mmin = 1.0e-32;
  for (int k = first; k <= last; ++k) {
    if (std::abs(coef[static_cast<std::size_t>(k)]) < kCoefMinimo) continue;
    const ExtremosCargas& e = x[static_cast<std::size_t>(k - first)];
    fmax = std::max({fmax, e.fmax, e.pfmax, e.qmax});
    fmin = std::min({fmin, e.fmin, e.pfmin, e.qmin});
    mmax = std::max({mmax, e.mmax, e.pmmax, e.m2max});
    mmin = std::min({mmin, e.mmin, e.pmmin, e.m2min});
  }
  const double hi = std::max(fmax, mmax), lo = std::min(fmin, mmin);
  bool range_set = false;
  // With no nodal or element loads both limits are 0, and the self-weight arrow is left to set a
  // range of its own.
  if (hi != 0.0 || lo != 0.0) {
    RangoUniforme(hi, lo, 0.0, "CARG");
    range_set = true;
  }
  scales(x, first, coef);
  // The thermal range is the displayed state's, the same for every state drawn.
  double tmin = 0, tmax = 0;
  ValsExtsCT(s, tmin, tmax);
  const std::vector<int> nodes = nudos_dibujados();
  std::vector<int> bars;
  for (int e = 1; e <= tm.NumElementos; ++e)
    if (ElemSeleccionado(e, "Dibujo") && is_bar(e)) bars.push_back(e);
  for (int k = first; k <= last && core::STATUS == 0; ++k) {
    const double c = coef[static_cast<std::size_t>(k)];
    if (std::abs(c) < kCoefMinimo) continue;
    RepCargasPesoPropio(k, c, range_set);
    // The drawn nodes that carry loads in the state.
    for (int n : x[static_cast<std::size_t>(k - first)].cargados) {
      if (core::STATUS != 0) break;
      // The search needs the drawn nodes in ascending order.
      if (std::binary_search(nodes.begin(), nodes.end(), n)) RepCargasNudos(n, k, c);
    }
    if (count(0, k, "NTCAE") > 0)
      for (std::size_t j = 0; j < bars.size() && core::STATUS == 0; ++j) RepCargasElementos(bars[j], k, c);
    if (tmin == 0.0 && tmax == 0.0) continue;
    RangoUniforme(tmax, tmin, 0.0, "CATE");
    for (std::size_t j = 0; j < bars.size() && core::STATUS == 0; ++j) RepCargasTermicas(bars[j], k, c);
  }
}

}  // namespace view3d

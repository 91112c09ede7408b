// The nodal forces and reactions of the model view: at every drawn node the
// component chosen for the view, as an arrow (forces) or an open arc with
// an arrowhead (moments), coloured by value and scaled so that the largest
// value is a fixed share of the model size.  Drawn into the diagram list.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/nodal_force_info.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/layers.hpp"
#include "view3d/members.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

namespace {

// The test against it uses the raw value, in its own units, and comes before the value takes a
// colour. A node passed over this way still counts in the extremes that set the scale.
constexpr double kValorMinimo = 1.0e-10;  // smaller values are not drawn
// One segment turns 270/14 = 19.29 degrees, so fourteen plain segments cover 270 degrees and the
// fifteenth, which bears the arrowhead, ends at about 289.
constexpr int kSegmentosArco = 15;

bool reactions() { return core::same_text(TIPO_RESUL.Tipo, "REAC"); }
// The clamp to 1..6 keeps component - 1 a valid index into the six values of a node and into the
// key table; 1 to 3 are forces, 4 to 6 moments.
int chosen() { return std::clamp(reactions() ? TIPO_RESUL.CompReaccion : TIPO_RESUL.CompFuerzaNudo, 1, 6); }

// Returns the code of inf_funu, which the callers take as a failure when it is not 0. A kind other
// than REAC is read as nodal forces.
int values_of(int node, int state, std::string_view kind, std::array<double, 6>& v) {
  std::array<std::int32_t, 6> flags{};
  v.fill(0.0);
  return results::inf_funu(node, state, core::same_text(kind, "REAC") ? "REAC" : "FUNU", flags, v);
}

}  // namespace

// Node numbers start at 1, so slot 0 is passed over; a non-zero entry marks a node that is in the
// drawing model. The numbers come out in ascending order.
std::vector<int> nudos_dibujados() {
  std::vector<int> out;
  const std::vector<std::int32_t>& p = MODELO_GRAFICO.PuntoDeNudo;
  for (std::size_t n = 1; n < p.size(); ++n)
    if (p[n] != 0) out.push_back(static_cast<int>(n));
  return out;
}

// The arc lies in the plane normal to the axis, centred on P, and begins at angle 0. The radius r
// carries no sign: the sign of v goes into the step of the angle.
void arco_momento(const std::array<float, 3>& P, int axis, float r, double v, float width, int colour) {
  const double w = (3.0 * std::numbers::pi / 2.0) / 14.0 * (v >= 0 ? 1.0 : -1.0);
  const double turn = axis == 0 ? -w : w;
  auto at = [&](double t) {
    const auto c = static_cast<float>(r * std::cos(t)), s = static_cast<float>(r * std::sin(t));
    if (axis == 0) return Vertice{P[0], P[1] + c, P[2] + s};
    if (axis == 1) return Vertice{P[0] + c, P[1], P[2] + s};
    return Vertice{P[0] + c, P[1] + s, P[2]};
  };
  double t = 0.0;
  for (int k = 1; k <= kSegmentosArco; ++k) {
    const Vertice a = at(t), b = at(t + turn);
    // The last segment alone gets non-zero arrow arguments, so the head sits at the end of the
    // arc.
    if (k < kSegmentosArco)
      RepFlecha3D("3D", a, b, width, 0.0f, 0.0f, colour);
    else
      RepFlecha3D("3D", a, b, width, 1.0f, 3.0f, colour);
    t += turn;
  }
}

// Takes absmax over all six components but the minimum and maximum for the chosen one, in the
// force or the moment fields; the other pair stays as initialised. It leaves out the same nodes as
// RepFuerzasNudos, so the scale rests on the nodes that are drawn. A failed lookup gives a notice,
// sets STATUS and returns 1; a model without drawn nodes returns 0.
int ValsExtsFN(int state, std::string_view kind, int component, ExtremosFuerzas& x) {
  x = ExtremosFuerzas{};
  bool first_force = true, first_moment = true;
  for (int n : nudos_dibujados()) {
    if (NudoSeleccionado(n, "Seleccion")) continue;
    std::array<double, 6> v{};
    if (values_of(n, state, kind, v) != 0) {
      core::AVISOS_T("ATENCION_NoA", "En ValsExtsFN");
      core::STATUS = 1;
      return 1;
    }
    for (double c : v) x.absmax = std::max(x.absmax, std::abs(c));
    const double c = v[static_cast<std::size_t>(component - 1)];
    const bool force = component <= 3;
    bool& first = force ? first_force : first_moment;
    double& lo = force ? x.fmin : x.mmin;
    double& hi = force ? x.fmax : x.mmax;
    // The first value seeds both ends; otherwise values from 5 to 9 would have their range
    // stretched to whatever the struct starts with.
    if (first) lo = hi = c;
    lo = std::min(lo, c);
    hi = std::max(hi, c);
    first = false;
  }
  return 0;
}

// Sets the colour range as well as the two factors, so it has to run before ColorValor is asked
// for a colour. When the extremes fail it returns early with Calculadas unchanged, and the caller
// learns of it through STATUS.
void EscalasRepFuerzas(int state) {
  const std::string kind(core::trimmed(TIPO_RESUL.Tipo));
  const int c = chosen();
  ExtremosFuerzas x;
  if (ValsExtsFN(state, kind, c, x) != 0) return;
  if (c <= 3)
    RangoUniforme(x.fmax, x.fmin, 0.0, kind);
  else
    RangoUniforme(x.mmax, x.mmin, 0.0, kind);
  const double b = ESCALAS.FuerzasNudos;
  const double L = MODELO_GRAFICO.Media;
  // Nothing is drawn where every value is 0: the floor only keeps the
  // factors finite.
  const double fm = std::max({std::abs(x.fmin), std::abs(x.fmax), 1.0e-6 * x.absmax, 1.0e-30});
  // The share of absmax also keeps noise small: with absmax 1000 and a largest moment of 1e-8, mm
  // is 1e-3 and the arc gets 1e-5 of the full radius.
  const double mm = std::max({std::abs(x.mmin), std::abs(x.mmax), 1.0e-6 * x.absmax, 1.0e-30});
  EscalasFuerzas& e = ESCALAS_FUERZAS;
  // The largest force becomes an arrow of b * L / 4: with b = 1, L = 10 and fm = 50 the factor is
  // 0.05 and the arrow 2.5 long. The largest moment gets a radius of b * L / 18.
  e.Fuerzas = static_cast<float>(0.25 * b * L / fm);
  e.Momentos = static_cast<float>(b * L / 18.0 / mm);
  e.Calculadas = 1;
}

// An unknown key gives a notice and false, with scale and axis untouched. True does not prove that
// the factors were computed, so the caller checks STATUS too.
bool FactoresRepFuerzas(std::string_view key, float& scale, char& axis, int state) {
  const std::string_view k = core::trimmed(key);
  const bool force = k == "FX" || k == "FY" || k == "FZ";
  const bool moment = k == "MX" || k == "MY" || k == "MZ";
  if (!force && !moment) {
    const std::array<std::string, 2> lines{"En FactoresRepFuerzas",
                                           std::string(" Función: ") + std::string(key) + " no implementada"};
    core::AVISOS("ATENCION_NoA", lines, 80, 2);
    return false;
  }
  // The flag does not record the state or component the factors belong to; whoever changes either
  // must clear it first, as RepFuerzasNudos does.
  if (ESCALAS_FUERZAS.Calculadas == 0) EscalasRepFuerzas(state);
  scale = force ? ESCALAS_FUERZAS.Fuerzas : ESCALAS_FUERZAS.Momentos;
  axis = k[1];
  return true;
}

void RepFuerzasNudos(int state) {
  static constexpr std::string_view kKeys[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
  const std::string kind(core::trimmed(TIPO_RESUL.Tipo));
  const int i = chosen();
  const float factor = TIPO_RESUL.FactorDeformada;
  const float width = static_cast<float>(PROYECCION.TamPixel) * ATRIB_DIBUJO.EscalaCargasNudos;
  const bool labels = ATRIB_DIBUJO.Valores2 != 0;
  // The factors and the colour range hold for the whole layer: computed
  // once, before the first node takes its colour.
  ESCALAS_FUERZAS.Calculadas = 0;
  EscalasRepFuerzas(state);
  if (core::STATUS != 0) return;
  for (int n : nudos_dibujados()) {
    if (NudoSeleccionado(n, "Seleccion")) continue;
    Vertice P{};
    std::array<double, 6> v{};
    // The position takes the deformation factor, so the arrows sit on the deformed shape when one
    // is shown.
    if (posicion_nudo(n, state, factor, P) != 0 || values_of(n, state, kind, v) != 0) {
      core::AVISOS_T("ATENCION_NoA", "En RepFuerzasNudos");
      core::STATUS = 1;
      return;
    }
    const double value = v[static_cast<std::size_t>(i - 1)];
    if (std::abs(value) <= kValorMinimo) continue;
    int colour = 0, band = 0;
    ColorValor(value, colour, band);
    float s = 0.0f;
    char axis = 'X';
    if (!FactoresRepFuerzas(kKeys[i - 1], s, axis, state) || core::STATUS != 0) return;
    // Forces and moments share the axis indices 0 to 2: component 2 (FY) and component 5 (MY) both
    // give 1.
    const int a = i <= 3 ? i - 1 : i - 4;
    if (i <= 3) {
      Vertice tail = P;
      // The tip stays on the node and the tail moves against the signed length: with s = 0.05 and
      // value = -40 the tail lies 2 up the axis, so the arrow points down it.
      tail[static_cast<std::size_t>(a)] -= static_cast<float>(s * value);
      RepFlecha3D("3D", tail, P, width, 0.25f, 3.0f, colour);
      if (labels)
        VtM_textoReal((tail[0] + P[0]) / 2, (tail[1] + P[1]) / 2, (tail[2] + P[2]) / 2, static_cast<float>(value));
    } else {
      arco_momento(P, a, std::abs(static_cast<float>(s * value)), value, width, colour);
      if (labels) VtM_textoReal(P[0], P[1], P[2], static_cast<float>(value));
    }
  }
}

}  // namespace view3d

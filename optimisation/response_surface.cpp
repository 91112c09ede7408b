// Response surfaces: MOPT_SR.
#include "optimisation/response_surface.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/notices.hpp"
#include "design/variable_info.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// A fitted vertex this close to the middle point, relative to the bracket,
// is the middle point: fitting the same three points again gives nothing new.
constexpr double kMismoPunto = 1e-9;
// A curvature below this share of the responses' size is a straight line.
constexpr double kSinCurvatura = 1e-12;

// The parabola f = A x^2 + B x + C through three points, by divided
// differences (the same A and B as the determinant form, without its
// cancellation for abscissae far from 0).
struct Ajuste {
  enum class Tipo { Minimo, SinMinimo, Coincidentes } tipo = Tipo::Minimo;
  double vertice = 0.0;
};

Ajuste ajusta(double xl, double fl, double xm, double fm, double xu, double fu) {
  Ajuste a;
  if (xl == xm || xm == xu || xl == xu) {
    a.tipo = Ajuste::Tipo::Coincidentes;
    return a;
  }
  const double s1 = (fm - fl) / (xm - xl), s2 = (fu - fm) / (xu - xm);
  const double A = (s2 - s1) / (xu - xl);
  const double escala = std::max({std::abs(fl), std::abs(fm), std::abs(fu)});
  const double ancho = std::abs(xu - xl);
  if (!(A > 0.0) || A * ancho * ancho <= kSinCurvatura * escala) {
    a.tipo = Ajuste::Tipo::SinMinimo;
    return a;
  }
  const double B = s1 - A * (xl + xm);
  a.vertice = -B / (2.0 * A);
  return a;
}

// The fit that cannot go on, and why, in a notice of two lines.
void aviso_parada(Ajuste::Tipo tipo) {
  const std::array<std::string, 2> lines{
      core::padded(tipo == Ajuste::Tipo::Coincidentes
                       ? "Superficies de respuesta: abscisas coincidentes en el ajuste"
                       : std::string("Superficies de respuesta: la parábola ajustada no tiene mínimo"_l1),
                   80),
      core::padded("Se conserva el mejor diseño evaluado"_l1, 80)};
  core::AVISOS("ATENCION", lines, 70, 2);
}

// The model and the function windows redrawn with the words of the method.
bool redibuja() {
  if (!palabras_dibujo("SUPR", "IVF ")) return !fatal("MOPT_SR");
  view3d::RepMF();
  return core::STATUS == 0;
}

// The resizing of the design in VDIS.
void redimensiona(int report) {
  if (REDIMENSIONADO_SR.MREDIM)
    REDIMENSIONADO_SR.MREDIM(0, 0, report);
  else
    MREDIM(0, 0, report);
}

// The response at x: VDIS(j) = x, the sections resized, FOBJ.  false on a
// failure or a stop of the resizing (STATUS tells which).
bool respuesta(int j, double x, int report, double& f) {
  Arreglo vdis;
  if (!busca_arreglo("VDIS", vdis) || static_cast<int>(vdis.size()) < j) return !fatal("MOPT_SR");
  core::DA(vdis.pos)[j - 1] = x;
  redimensiona(report);
  if (core::STATUS != 0) return false;
  if (!doble("FOBJ", f)) return !fatal("MOPT_SR");
  return true;
}

void fin(int unit) {
  if (unit <= 0) return;
  const std::string rule(" " + std::string(45, '*'));
  core::write_list(unit, {rule});
  core::write_list(unit, {" Fin optimizacion con superficies de respuesta"});
  core::write_list(unit, {rule});
}

}  // namespace

void MOPT_SR() {
  const auto falla = [] { fatal("MOPT_SR"); };
  int nvd = 0, nvp = 0, nvg = 0;
  double unused = 0.0;
  std::string kind;
  if (design::INF_VARS(0, "NVD ", nvd, unused, kind) != 0) return;
  if (!entero("NVP", nvp) || !entero("NVG", nvg)) return falla();
  const int j = nvp + 1;
  if (nvg < 1 || j > nvd) {
    core::AVISOS_T("ATENCION", "Superficies de respuesta: el problema no tiene variables geométricas"_l1);
    return;
  }
  int code = 0;
  if (design::INF_VARS(j, "TIPV", code, unused, kind) != 0) return;
  if (core::padded(kind, 4) != "VGEO") {
    core::AVISOS_T("ATENCION", "Superficies de respuesta: la variable de diseño " + std::to_string(j) +
                                   std::string(" no es geométrica"_l1));
    return;
  }
  // Without a free property variable the resizing sizes nothing and leaves
  // the objective as it stood: there would be no response to fit.
  int nvpa = 0;
  if (design::INF_VARS(0, "NVPA", nvpa, unused, kind) != 0) return;
  if (nvpa < 1) {
    core::AVISOS_T("ATENCION", "Superficies de respuesta: el problema no tiene variables de propiedades activas");
    return;
  }
  Arreglo dmin, vdis, dmax;
  if (!busca_arreglo("DMIN", dmin) || !busca_arreglo("VDIS", vdis) || !busca_arreglo("DMAX", dmax) ||
      static_cast<int>(std::min({dmin.size(), vdis.size(), dmax.size()})) < j)
    return falla();

  M_FUNCS(1);
  if (core::STATUS != 0) return;
  ORDPRO("MPEFDA", "IMPR", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0) return;
  MPEFDA();
  if (core::STATUS != 0 || !redibuja()) return;

  // Every way out gives the iteration of the caller back.
  core::EstadoOptimizacion& state = core::ESTADO_OPTIM;
  struct Restaura {
    core::EstadoOptimizacion& s;
    int v;
    ~Restaura() { s.Iteracion = v; }
  } restore{state, state.Iteracion};
  state.Iteracion = 0;
  if (core::COPIMD("VDIS", "VDIS1") != 0 || core::COPIMD("VDIS", "VDISO") != 0) return falla();
  if (!busca_arreglo("DMIN", dmin) || !busca_arreglo("VDIS", vdis) || !busca_arreglo("DMAX", dmax)) return falla();
  double xl = core::DA(dmin.pos)[j - 1], xm = core::DA(vdis.pos)[j - 1], xu = core::DA(dmax.pos)[j - 1];

  // The best point evaluated; the design in VDIS is always that of the
  // last one, x_actual.
  double fl = 0.0, fm = 0.0, fu = 0.0;
  if (!respuesta(j, xm, 1, fm) || !redibuja() || !respuesta(j, xl, 1, fl) || !respuesta(j, xu, 1, fu)) return;
  struct Punto {
    double x, f;
  } best{xm, fm};
  for (const Punto p : {Punto{xl, fl}, Punto{xu, fu}})
    if (p.f < best.f) best = p;
  Punto actual{xu, fu};

  const int unit = core::FICHSES.IFSAL;
  do {
    ++state.Iteracion;
    const Ajuste a = ajusta(xl, fl, xm, fm, xu, fu);
    if (a.tipo != Ajuste::Tipo::Minimo) {
      aviso_parada(a.tipo);
      break;
    }
    double x = a.vertice;
    if (x >= xu) x = xu;
    if (x <= xl) x = xl;
    if (unit > 0) {
      core::write_list(unit, {" Iter=", state.Iteracion, " xoptc=", a.vertice, " xopt=", x, " xmin=", xl, " xmax=", xu});
      core::write_list(unit, {" Iter=", state.Iteracion, " fint=", fm, " fmin=", fl, " fmax=", fu});
    }
    double f = 0.0;
    if (!respuesta(j, x, 0, f) || !redibuja()) return;
    actual = {x, f};
    if (f < best.f) best = actual;
    if (x == xl || x == xu) break;
    if (std::abs(x - xm) <= kMismoPunto * (xu - xl)) break;
    if (x < xm) {
      xu = xm, fu = fm;
    } else {
      xl = xm, fl = fm;
    }
    xm = x, fm = f;
  } while (state.Iteracion < kMaxAjustes);

  // A trial worse than an earlier point gives way to that point's design.
  if (best.f < actual.f) {
    double f = 0.0;
    if (!respuesta(j, best.x, 0, f) || !redibuja()) return;
  }
  fin(unit);
}

}  // namespace optimisation

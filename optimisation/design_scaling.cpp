// Design scaling: mp_EscalV and M_ESCD.
#include "optimisation/design_scaling.hpp"

#include <array>
#include <string>

#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "input/problem_control.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/stress_ratio.hpp"
#include "optimisation/violation_check.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using namespace core::literals;

namespace {

// The words of the drawing, then every view brought up to date.
bool redibuja() {
  if (!palabras_dibujo("ESCV", "IVF ")) return !fatal("M_ESCD");
  view3d::RepMF();
  return core::STATUS == 0;
}

void informa(int scalings, double worst) {
  if (scalings >= kMaxEscalados) {
    std::string line = core::padded("Realizado el número máximo de iteraciones ("_l1, 80);
    core::eslii(kMaxEscalados, 44, 2, line, "D");
    line.replace(45, 23, ") en Escalado de Diseño"_l1);
    const std::array<std::string, 1> lines{line};
    core::AVISOS("ATENCION", lines, 80, 1);
    return;
  }
  std::string first = core::padded("Se ha obtenido un diseño con violación máxima: "_l1, 60);
  first.replace(47, 8, core::fmt("(F8.4)", {worst}));
  std::string second = core::padded("en", 60);
  core::eslii(scalings, 4, 2, second, "D");
  second.replace(5, 34, " iteraciones de Escalado de Diseño"_l1);
  const std::array<std::string, 2> lines{first, second};
  core::AVISOS("INFORMACION", lines, 60, 2);
}

}  // namespace

void M_ESCD(int evaluate_first, int& code) {
  core::EstadoOptimizacion& state = core::ESTADO_OPTIM;
  const int saved = state.Iteracion;
  state.Iteracion = 0;
  // Every way out gives the iteration of the caller back.
  struct Restaura {
    core::EstadoOptimizacion& s;
    int v;
    ~Restaura() { s.Iteracion = v; }
  } restore{state, saved};

  // The scaling multiplies the variables of the element properties by the
  // structure's constraint ratios (stresses, slenderness, displacements):
  // a built-in problem has neither, so its design is left as it is and the
  // user is told why the asked scaling is not made.
  if (core::padded(input::ParamsCP.IDPU, 4) != "TOEF") {
    core::AVISOS_T("ATENCION", "Escalado de Diseño: el problema no tiene propiedades de diseño"_l1);
    code = 0;
    return;
  }
  if (evaluate_first != 0) {
    M_FUNCS(0);
    if (core::STATUS != 0) return;
  }
  state.ITERESC = state.Iteracion;
  if (!redibuja()) return;

  int violated = 0, stop = 0;
  double worst = 0.0;
  do {
    ++state.Iteracion;
    MESCV("esca", 0.0);
    if (core::STATUS != 0) return;
    M_FUNCS(0);
    if (core::STATUS != 0) return;
    state.ITERESC = state.Iteracion;
    if (!redibuja()) return;
    ORDPRO("MPEFDA", "IMPR", "PO");
    ORDPRO("MPEFDA", "BORR", "PO");
    if (core::STATUS != 0) return;
    MPEFDA();
    if (core::STATUS != 0) return;
    MREVRE(violated, stop, worst);
    if (core::STATUS != 0) return;
  } while (violated != 0 && state.Iteracion < kMaxEscalados);

  informa(state.Iteracion, worst);
  code = 0;
}

void mp_EscalV() {
  bool values_stand = false;
  if (!logico("REST_V", values_stand)) return void(fatal("mp_EscalV"));
  int code = 0;
  M_ESCD(values_stand ? 0 : 1, code);
}

}  // namespace optimisation

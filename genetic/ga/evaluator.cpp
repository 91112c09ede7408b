// The evaluator of the runs and the calls that go through it.
#include "genetic/ga/evaluator.hpp"

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "genetic/ga/param_ag.hpp"

namespace genetic {

using namespace core::literals;

namespace {
EvaluadorAG* g_evaluador = nullptr;
}

void FijaEvaluadorAG(EvaluadorAG* e) { g_evaluador = e; }

EvaluadorAG* EvaluadorInstaladoAG() { return g_evaluador; }

EvaluacionAG ag_EvalIndiv(int ind, std::span<double> x) {
  ++PARAM_AG.NEVALAG;
  if (!g_evaluador) {
    core::AVISOS_T("SEGUIR", "AG. No hay evaluación de individuos disponible"_l1);
    core::STATUS = 1;
    return {};
  }
  const EvaluacionAG r = g_evaluador->Evalua(ind, x);
  // A failure stays in STATUS until the caller that handles it clears it.
  if (r.status != 0) core::STATUS = r.status;
  return r;
}

int ValorCompliance(double& C) {
  C = 0.0;
  return g_evaluador ? g_evaluador->ValorCompliance(C) : 0;
}

}  // namespace genetic

// The evaluation of an individual, as the genetic algorithm sees it.
//
// The algorithm knows nothing of what it optimises: every individual goes
// to the evaluator installed for the runs, which turns its decoded values
// into a penalized objective Fp (objective plus penalties, lower is better;
// -1 for a design whose evaluation failed) and a valid flag, and gives the
// compliance of the design it evaluated last.  The structure's evaluator
// (the design applied to the model, analysed and penalized) is installed by
// the GA command; tests install analytic ones.
#pragma once

#include <span>

namespace genetic {

// What one evaluation gives.
struct EvaluacionAG {
  double Fp = -1.0;    // penalized objective; -1: the evaluation failed
  double fobj = 0.0;   // objective
  double PT = 0.0, PE = 0.0, PD = 0.0;  // penalties of the stress, slenderness and displacement families
  double PU = 0.0;     // penalty of the user constraints of a built-in problem
  int valido = 0;      // 1: no constraint violated (and ind > 0)
  int status = 0;      // 0; 1 a failure; 10 the user asked to end the process
};

class EvaluadorAG {
 public:
  virtual ~EvaluadorAG() = default;
  // Evaluates individual ind (1 .. NPOPSIZ in a generation, 2 for the
  // filter, negative for the report's re-evaluation of the best) with the
  // values x, which it may change.  The first evaluation of a run (IGEN 1,
  // ind 1) may set FVOPT to its starting value.
  virtual EvaluacionAG Evalua(int ind, std::span<double> x) = 0;
  // The compliance of the design evaluated last (load state 1); 0, or 1
  // after the evaluator's notice, C then holding what was summed.
  virtual int ValorCompliance(double& C) {
    C = 0.0;
    return 0;
  }
};

// Installs the evaluator of the runs (not owned; nullptr removes it).
void FijaEvaluadorAG(EvaluadorAG* e);
EvaluadorAG* EvaluadorInstaladoAG();

// One evaluation: counts it (NEVALAG), hands it to the evaluator and puts
// a status other than 0 into STATUS.  Without an evaluator it fails with a notice.
EvaluacionAG ag_EvalIndiv(int ind, std::span<double> x);

// The compliance of the design evaluated last (0 without an evaluator).
int ValorCompliance(double& C);

}  // namespace genetic

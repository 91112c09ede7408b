// The genetic algorithm on structures: the evaluation of an individual.
//
// Every individual's decoded values are applied to the model as the design
// of the optimisation variables, the function-evaluation processor of the
// optimisation driver analyses the structure and computes the objective
// and the constraints, and the violated constraints become penalties: the
// three families of the general model "TOEF" (stress and buckling T,
// slenderness E, displacements D) by ag_restX, the user constraints of a
// built-in problem (U) by ag_restU.  The penalized objective Fp is the
// objective plus the penalties (lower is better).
//
// The evaluation state (EVAL_AG) is program-wide: the first evaluation of a
// command evaluates the initial structure, the first evaluation of a run
// resets the adaptive coefficients and counters, and each generation's
// first and last evaluations keep the generation's bookkeeping.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/penalties.hpp"

namespace genetic {

// The four constraint families, in the state's arrays.
enum FamiliaRest : int { kFamT = 0, kFamE = 1, kFamD = 2, kFamU = 3 };
inline constexpr int kValoresInformeAG = 1000;  // amplified values the report keeps per family

struct EstadoEvalAG {
  int PrimeraEval = 0;      // set by the GA command: evaluate the initial structure
  bool InicioEjec = false;  // set by individual 1 of generation 1
  double FOBJ0 = 0.0;       // objective of the initial structure
  double FOPTREF = 0.0;     // 5 x FOBJ0, the reference of the form "Fopt"
  double FACPENG = 1.0;     // global penalty factor of the general model
  int NRT = 0, NRE = 0, NRD = 0, NRU = 0;
  std::array<EstadoFamiliaAG, 4> fam{};  // HISTGEN, coefficients, PORINV, report values per family
  std::array<int, 4> NINVGEN{};          // invalid individuals of the generation
  std::array<int, 4> NVIOLULT{};         // violations of the evaluation, for the report
  std::array<bool, 4> VIOLMEJ{};         // the best individual violates the family
  int GENULT = 0, NUEVAGEN = 0;
  std::vector<int> MATORIG;              // material of each element at the command's start
  std::array<std::vector<double>, 3> GAMP;   // amplified values of T, E, D (kValoresInformeAG)
  std::array<std::vector<double>, 3> PELEM;  // per-element penalties of T, E, D
  double TopeGrafico = 0.0;              // largest Fp written to "datosxyz.grf"
};
inline EstadoEvalAG EVAL_AG;

// The state at program start and at every data load.
void IniEvalAG();

// What the evaluation asks of the optimisation driver and of the model.
class ProcesoEvalAG {
 public:
  virtual ~ProcesoEvalAG() = default;
  virtual int num_elementos() = 0;
  virtual bool material(int e, int& m) = 0;               // "KMAT"
  virtual bool fija_material(int e, int m) = 0;           // "EMAT"
  virtual bool num_materiales(int& n) = 0;                // "NPM "
  virtual bool variable_elemento(int e, int& v) = 0;      // "KPD ", then "VDPD"
  // The initial structure evaluated: the first-call flag, the result
  // arrays made, the functions prepared.  STATUS as left.
  virtual void evalua_inicial() = 0;
  // The constraint counts: T, E and D of the general model, or the user
  // constraints of a built-in problem.  false on a pool failure.
  virtual bool num_restricciones(bool toef, int& nrt, int& nre, int& nrd, int& nru) = 0;
  virtual bool escribe_diseno(std::span<const double> x) = 0;  // "VOPT"
  // The design evaluated: objective and constraints.  STATUS as left.
  virtual void evalua() = 0;
  virtual bool objetivo(double& f) = 0;                         // "FOBJ"
  virtual bool restricciones(std::span<const double>& rest) = 0;  // "REST"
  virtual ConsultasAG& consultas() = 0;
  // Before the questions of one evaluation: the program registers the
  // positions of the services' arrays (PreparaConsultasAG).
  virtual void prepara_consultas() {}
  // The compliance of the design analysed last, load state 1.
  virtual int compliance(double& C) = 0;
};

// The program's driver and services.
ProcesoEvalAG& ProcesoProgramaAG();

// The evaluator of the structures, installed by the GA command.
class EvaluadorEstructuraAG : public EvaluadorAG {
 public:
  explicit EvaluadorEstructuraAG(ProcesoEvalAG& m) : m_(m) {}
  EvaluacionAG Evalua(int ind, std::span<double> x) override;
  int ValorCompliance(double& C) override { return m_.compliance(C); }

 private:
  ProcesoEvalAG& m_;
};

// The compliance of the design in the model after its last analysis: the
// work of the nodal loads of the load state on their displacements, over
// the nodes that exist.  0, or 1 after the notice "En ValorCompliance"
// (C then holding what was summed).
int ValorComplianceModelo(double& C, int estado);

}  // namespace genetic

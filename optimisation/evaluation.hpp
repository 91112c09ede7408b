// The function-evaluation processor: every method obtains the objective,
// the constraints and their derivatives of the current design through
// MPEFDA.  A caller puts four-character orders into the order vector OFDA
// with ORDPRO (in the order they are to be read), calls MPEFDA, tests
// STATUS and reads the result arrays.  Orders:
//
//   MDIN  create the result arrays (put alone; ends the reading at once)
//   FOBD  objective value                  FOBJ FOBS  the same, scaled
//   RESD  constraint values, checked       REST RESS  the same, scaled
//   DFOB  objective derivatives, transformed and scaled
//   DRES  constraint derivatives, checked, transformed and scaled
//   ESCA  scale what earlier calls computed   VIES  compute the scale factors
//   IMPR  print the evaluation as the design-results options ask
//   BORR  empty the vector after this reading
//
// Steps, each when its orders ask for it: read the vector (OPEFDA), create
// (MDEFDA), evaluate (the general model "TOEF" through MPTOEF: the design
// applied, the analysis with the optimisation steps when constraints are
// wanted, the objective and constraints; a built-in problem through its
// evaluator), check the constraints (MPCOMR), transform the derivatives
// (MTRSDA), scale (MESFDA, when values or derivatives are newer than their
// scaled copies), print (MIMPRO).  The result arrays live in the program's
// data set:
//
//   FOBJ D 1, IFOB E 1, OSVD E nvd, VD_OLD D nvd x 2, REST D nrest,
//   I_REST E nrest x 4, OSRD E nrest, RD_OLD E nrest, REST_V L 1,
//   SCRE D nrest, IRES E nrest, DFOB D nvd, IDFO E nvd, and IRESV E nrest
//   (1 for a constraint the last evaluation gave a value: the check turns
//   the others into 999.0, "sin valor", whatever REST holds for them).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace optimisation {

inline constexpr int kOrdenesEvaluacion = 25;   // slots of OFDA
inline constexpr double kSinValor = 999.0;      // a constraint that got no value

// ORDPRO("MPEFDA", order, action): "PO" puts the order into the first empty
// slot (an order already standing before it is only warned of, except
// "BORR"), "AO" empties the first slot that holds it (warned when none
// does), "IO" empties every slot.  Another processor or action, or a full
// vector, writes its records and ends in the fatal-error report "ORDPRO".
void ORDPRO(std::string_view processor, std::string_view order, std::string_view action);

// Runs the orders of OFDA.  Failures go through the fatal-error report and
// STATUS; the caller tests STATUS after the call.
void MPEFDA();

// The current evaluation printed as the design-results options ask
// ("IMPR", "BORR"); false when STATUS is set.
bool imprime_evaluacion();

// The result arrays, created or cleared; "No hay datos de variables y
// restricciones" (mode "ATENCION_NoA") and the fatal-error report "MDEFDA"
// when there is no problem (ICPD).
void MDEFDA();

// The general model: IntOA, the analysis ("OPT_") when the constraints are
// wanted, KRES(1) = ICON(1), OIAO ("FUNV", "RESV", "BORR"), IntAO.
void MPTOEF(bool objective, bool constraints);

// The check of the constraints nri + 1 .. nrest: each one that got no value
// in the evaluation (valued 0) becomes 999.0 with its notice on the
// evolution file; when none of them got one (or there is none) the records
// "Todas las restricciones estan a cero" and the fatal-error report
// "EPCOMR".  0 or 1.
int EPCOMR(std::span<double> REST, std::span<const std::int32_t> valued, int nrest, int nri, int evd, int err);

// What the evaluator of a built-in problem is given: the design, the
// arrays it fills with their state words (DRES and IDRES, nrest x nvd,
// once a constraint reduction has made them; empty before), what it must
// compute, the call state, the print selection and the results-file unit.
struct EvaluacionPredefinida {
  std::span<const double> VDIS;
  int nrest = 0, nri = 0;
  double* FOBJ = nullptr;
  std::int32_t* IFOB = nullptr;
  std::span<double> REST, DFOB, DRES;
  std::span<std::int32_t> IRES, IDFO, IRESV, IDRES;
  bool objective = false, constraints = false, objective_derivatives = false, constraint_derivatives = false;
  int call_state = 0, print = 0, results_unit = -1;
};

// The evaluator of the foundation of separate legs ("CIM5"), installed by
// the shell when it is part of the program; until then it says it is not
// available and leaves STATUS 1.
struct EvaluadoresPredefinidos {
  std::function<void(const EvaluacionPredefinida&)> Efda_CIM5;
};
inline EvaluadoresPredefinidos EVALUADORES;

// The built-in problem of IDPU evaluated: the stepped footing "CIM2" and
// the plate girder "VA10" by their evaluation routines, each constraint
// they were asked for counted as valued; another identifier writes its
// record and ends in the fatal-error report "Efda_PU".
void Efda_PU(const EvaluacionPredefinida& e);

}  // namespace optimisation

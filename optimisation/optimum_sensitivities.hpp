// Optimum sensitivities ("SENSIBILIDADES DEL OPTIMO"): how the optimum of a
// built-in design problem moves when one of its parameters changes.  The
// problem is optimised (the driver's "AUTO"), then optimised again with
// each parameter moved by d = max(|p|, 1) h, once forward ("DFF", h = EPSO
// or sqrt(ACC)) or once each way ("DFC", h = EPSO or ACC^(1/3)); the
// differences of the optimal objective, design variables and constraint
// values over the step are the sensitivities:
//   SFOP(i)     dF*/dp_i           (np)
//   SVDP(k, i)  dVDIS*(k)/dp_i     (nd x np, a column per parameter)
//   SREP(k, i)  dREST*(k)/dp_i     (max(nr, 1) x np)
// Every perturbed value is taken from the parameter's reference value and
// every re-optimisation starts from the reference optimum; afterwards the
// parameters hold their reference values again and the design is the
// reference optimum, evaluated.
//
// The parameters of a problem are those it declared (problems/
// problem_parameters.hpp): PSOP holds their values, which its evaluator
// reads at every evaluation.  The options are OSOP (entry 2 the type,
// entries 3 to 5 the outputs "IMPF", "IMPV", "IMPR") and EPSO.
#pragma once

namespace optimisation {

// The analysis: set-up, the differences of the type, the report and the
// clean-up.  The printing of evaluations and optimisations (IMRD, IMRO)
// is off while it runs.  A failed re-optimisation ends it without the
// report, STATUS kept; an unknown type: " Tipo de sensibilidades del
// óptimo *<type>* no válido", " Tipos válidos: DFF y DFC" on the errors file
// and the fatal-error report "MP_ESOP".
void MP_ESOP();

// The differences forward and on both sides, into SFOP, SVDP and SREP
// (made by MP_ESOP).  false when an optimisation failed or after the
// fatal-error report of the routine.
bool SOPDFF();
bool SOPDFC();

// The report on the results file: a page header, "SENSIBILIDADES DEL
// OPTIMO" underlined, then the sensitivities of the objective ("IMPF"), of
// the design variables ("IMPV") and of the constraints ("IMPR") as the
// three output words ask, four values to a record in E18.10.
void IMPSOP(bool objective, bool variables, bool constraints);

// The parameter data of the problem loaded: np the number of parameters it
// declared; parameter 0 asks only for np, 1..np also checks that value i
// exists.  A problem identifier that begins with neither "BAR3", "COL1",
// "TEST" nor "CIM": " **ERROR**", " Problema <id> no existe" on the errors
// file; a problem without parameters, or a parameter it does not have:
// the same with its own record; then the fatal-error report "INSOPD".
// 0, or 1 after the report.
int INSOPD(int parameter, int& np);

}  // namespace optimisation

// The optimisation driver: the entry of every optimisation the "Optimizar"
// menu starts.  MP_OPTIM decodes a 9-character order (a word in characters
// 1 to 4 and one in 6 to 9, upper-cased; character 5 is not read) into one
// stage and runs it:
//   "AUTO"        the sequence of the execution kind TIPEJ (oauto):
//                 "OPTIM" the continuous control MPCONTI, "VDISC" and
//                 "VDISC_RU" the profile discretisation, "TEST" and "VINT"
//                 no stage; then the design results, the bolted members
//                 and the optimum sensitivities as the options ask;
//                 "OPTCON" is refused ("En MPOPTI: Optimizacion conjunta NO
//                 INCLUIDA", STATUS 1)
//   "CRIT OPTI"   stress ratio          "SUPE RESP"   response surface
//   "REDI"        resizing              "ESCA DISE"   design scaling
//   "VARS CONT"   continuous mathematical programming (MPCONTI_PM)
//   "VARS DISC"   profile discretisation ("VDISC" kinds only)
//   "CONT" "DISC" the continuous or discrete design applied and redrawn
//   "EVAL FUNC"   the functions re-evaluated      "REPR GRAF"   a redraw
// and returns as soon as STATUS is not 0 after a stage.
#pragma once

#include <array>
#include <string_view>

namespace optimisation {

// The stages of the orders, in the order of the table above.
enum Etapa : int {
  kAuto, kStressRatio, kSuperficies, kRedimensionado, kEscalado, kContinuas, kDiscretas, kDisenoContinuo,
  kDisenoDiscreto, kEvaluacion, kRedibujo, kEtapas
};
using EtapasOptimizacion = std::array<int, kEtapas>;

// Runs the stage of the order.  A failing stage leaves STATUS set.
void MP_OPTIM(std::string_view order);

// Sets the one flag of the order; an order no row matches: "**ERROR** Orden
// *<order>* no valida" on the errors file and the fatal-error report "oopti".
void oopti(std::string_view order, EtapasOptimizacion& flags);

// What the automatic sequence does for the execution kind: kind (kept by
// the caller between the two calls of a run, 0 at its start) 1 "OPTIM", 2
// "OPTCON", 3 "TEST", 4 "VDISC" and "VDISC_RU", 5 "VINT"; the results flag
// only when first is 0.
struct SecuenciaAutomatica {
  int conjunta = 0, continua = 0, resultados = 0, tornillos = 0, sensibilidades = 0, discreta = 0;
};
void oauto(int first, SecuenciaAutomatica& s, int& kind);

// The continuous control of the automatic sequence: the functions
// prepared, then stress ratio (NITSR0), resizing (REDIM), design scaling
// (ESCAL) as the problem asks, and the method of METO.
void MPCONTI();
// The mathematical-programming method of METO: "DIEX" direct, "DIAP" and
// "DUAP" the approximation loop.
void MPCONTI_PM();

}  // namespace optimisation

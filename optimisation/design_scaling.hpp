// Design scaling: an infeasible design brought back towards the feasible
// region by multiplying every sized design variable by one factor, the
// largest constraint ratio of the whole structure (the stress-ratio update
// with the method code "esca"), until no constraint is violated by more
// than the accuracy ACC of mathematical programming or ten scalings have
// been made.  The first scaling is always made.  The outcome is told with
// the plain notice service (a long run of scalings never ends the program):
//   "Realizado el número máximo de iteraciones (10) en Escalado de Diseño"
// after the tenth scaling (mode "ATENCION"), else (mode "INFORMACION")
//   "Se ha obtenido un diseño con violación máxima:  -0.0012"
//   "en  n iteraciones de Escalado de Diseño".
#pragma once

namespace optimisation {

inline constexpr int kMaxEscalados = 10;

// The design-scaling command: evaluates the current design first unless
// REST_V says its values stand.  REST_V missing: the fatal-error report
// "mp_EscalV".
void mp_EscalV();

// The scalings; evaluate_first evaluates the current design before the
// first one.  code becomes 0 when the scalings are over.
void M_ESCD(int evaluate_first, int& code);

}  // namespace optimisation

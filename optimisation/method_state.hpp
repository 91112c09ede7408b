// What the optimisation methods keep between their calls for the problem
// loaded: whether the optimisation functions have been fully prepared, the
// first set-up of the approximation arrays, the move of a "DATO"
// transformation matrix, and the records of the oscillation control.  The
// load of every data file starts them afresh (IniEstadoMetodos, run by the
// shell at start-up and at each load), so that a new problem never inherits
// the preparation, the matrix or the swings of the one before.
#pragma once

namespace optimisation {

struct EstadoMetodos {
  // M_FUNCS: the full preparation has run for this problem; the next
  // set-up of the approximation arrays is the first one (a fresh start).
  bool FuncionesListas = false;
  int PrimeraPreparacion = 1;
  // MTRSVO: the "DATO" matrix of this problem has had its entries moved
  // into the columns of the optimisation variables.
  bool MatrizDatoMovida = false;
  // The oscillation control: the run of swings of the objective, its last
  // two values, the limit of the run and the continuations granted in
  // automatic mode.
  int OscilacionesObjetivo = 0;
  double ObjetivoAnterior = 0.0, ObjetivoPenultimo = 0.0;
  int LimiteOscilaciones = 0;
  int Continuaciones = 0;
};
inline EstadoMetodos ESTADO_METODOS;

void IniEstadoMetodos();

}  // namespace optimisation

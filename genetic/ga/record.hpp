// The record of each generation of a genetic-algorithm run and the report
// of its best valid design.
//
// After every generation the run calls ResultadosAG: the generation's best
// design is evaluated again (so that the evaluation state holds its
// constraint values), its figures go to the status bar and, outside a
// parameter study, its trace lines to the warnings file; the generation is
// recorded in the results store (graphs/ga_history.hpp), the population
// graphs are redrawn and, after the last generation, the best valid design
// of the run is reported in the warnings file.
#pragma once

#include <functional>

namespace genetic {

// What the report asks of the optimisation driver: the results of the
// design standing in the model (MP_RESU); tests replace it.
struct ServiciosInformeAG {
  std::function<void()> resultados_diseno;
};
ServiciosInformeAG& ServiciosInformeProgramaAG();

// The record of the current generation; nothing before the first one.
void ResultadosAG();
void EscResultadosAG();

// The report of the best valid design of the run (after its last
// generation).
void InformeMejorValidoAG();

}  // namespace genetic

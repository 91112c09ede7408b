// The population graphs of a genetic-algorithm run in the function windows
// and the replay of stored individuals.
//
// DibFunsAG draws thirteen graphs from the results store
// (graphs/ga_history.hpp) and the run state: the variables with their
// bounds and their evolution, the constraint rows, the objective figures,
// the last population and the statistics of valid designs; each graph goes
// to the function window its slot names.  The generation shown and graph
// 10's population are kept between calls, so that a repaint shows what was
// drawn last.
#pragma once

#include <array>
#include <string_view>

namespace genetic {

// A mode above this draws every window (the callers pass 100).
inline constexpr int kTodasVentanasAG = 100;

// What the graphs keep between calls (all zero at program start).
struct GraficosAG {
  int S = 0;  // generation shown
  std::array<float, 500> A{}, B{};  // graph 10: objective and objective plus penalty, by position
  float Tope = 0.0f;                // graph 10's cap for the run
};
inline GraficosAG GRAFICOS_AG;

// The state at program start.
void IniGraficosAG();

// mode: the handle of one function window (only its graphs) or a value
// above 20 (every graph); word "actv" (take the current generation and
// recompute) or "rege" (redraw what was drawn last).
void DibFunsAG(int mode, std::string_view word);

// Replays the stored individuals i1..i2 of generations g1..g2 on the model,
// one at a time, with a pause between them; the design values and the
// generation counter are restored afterwards.  A stop request or a failed
// evaluation ends the replay (STATUS kept).
void MostrarIndividuosAG(int g1, int g2, int i1, int i2, float pause);

}  // namespace genetic

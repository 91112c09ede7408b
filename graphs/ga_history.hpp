// The genetic algorithm's results store (HistorialAG): what each generation
// of a run leaves for the report, its population graphs and the replay of
// individuals.
//
// PoblacionAG holds, for every generation g of the run, the decoded
// parameters of its individuals in fitness order (rank 1 the best), in
// single precision.  It is sized by the run that creates it (MAXGEN x
// NPOPSIZ x NPARAM), not by the limits, and laid out generation after
// generation: its zeroed memory is taken from the system as the run writes
// it, so a short run of a large store costs what it fills.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace graphs {

struct HistorialAG {
  int MaxGenHist = 0;  // generations the store was created for (MAXGEN of the run)
  int PobHist = 0;     // individuals per generation
  int ParHist = 0;     // parameters per individual

  struct Libera {
    void operator()(float* p) const { std::free(p); }
  };
  std::unique_ptr<float, Libera> poblacion;

  // The cell (g, r, k), 1-based; nullptr outside the store.
  float* PoblacionAG(int g, int r, int k);
  // Its value; 0 outside the store.
  float valor(int g, int r, int k) const;
  // Bytes the store spans.
  std::size_t bytes() const;
};
inline HistorialAG HISTORIAL_AG;

// "CREA": the store made anew, all zero, for maxgen generations of npopsiz
// individuals of nparam parameters (an empty store when one of them is not
// positive or the memory is refused); "BORRA": released.
void MemResultadosAG(std::string_view mode, int maxgen, int npopsiz, int nparam);

// The genetic algorithm's report of the last generation (from the run
// state); it comes with the report itself, and does nothing until then.
void ResultadosAG();

}  // namespace graphs

// The genetic algorithm's results store (HistorialAG): what each generation
// of a run leaves for the report, its population graphs and the replay of
// individuals.
//
// Beside it, per generation: the summary of the objective figures, the
// best design's variables, its constraint rows and the statistics of the
// population (each a table of MaxGenHist rows, all zero when created).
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
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace graphs {

inline constexpr int kColsResumenAG = 6;
inline constexpr int kColsEstadisticasAG = 11;
inline constexpr int kColsRestAG = 999;  // constraint values of a row, the tolerance included
inline constexpr int kSeriesRestAG = 998;  // most constraint values a row keeps

// One of the per-generation tables of the store: MaxGenHist rows of cols
// single-precision values, stored by columns (generation g, column c at
// (c - 1)·rows + g - 1), so that a column is the series of a graph.
struct TablaAG {
  int rows = 0, cols = 0;
  std::vector<float> v;
  void crea(int r, int c);
  // The cell (g, c), 1-based; nullptr outside the table.
  float* at(int g, int c);
  float valor(int g, int c) const;
  // A whole row set to 0.
  void limpia_fila(int g);
};

// The constraint families of the rows and their series counts.
enum FamiliaHistAG : int { kHistT = 0, kHistE = 1, kHistD = 2, kHistU = 3 };

struct HistorialAG {
  int MaxGenHist = 0;  // generations the store was created for (MAXGEN of the run)
  int PobHist = 0;     // individuals per generation
  int ParHist = 0;     // parameters per individual

  TablaAG ResumenAG;        // best fitness, Fo, Fp, Fv, FpM, medFuncValR
  TablaAG VarPropAG;        // property variables of the generation's best design
  TablaAG VarGeomAG;        // its geometry variables
  TablaAG VarUsuAG;         // the design variables of a built-in problem
  std::array<TablaAG, 4> RestAG;  // stress, slenderness, displacement, built-in constraint rows
  TablaAG EstadisticasAG;   // the eleven statistics of each generation

  // Series each constraint graph draws: stress and slenderness the values
  // kept (at most 998), displacement and built-in ones the values and the
  // tolerance.
  std::array<int, 4> SeriesRest{};
  // Running maxima of CPMM, CoefCPU and CoefCPPU, reset at generation 1.
  double CPMMmax = 0.0, CoefCPUmax = 0.0, CoefCPPUmax = 0.0;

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

// The stress and slenderness overflow notices, each given once in the
// program's life (a new run does not give them again).
struct AvisosHistorialAG {
  bool AvisoRT = true, AvisoRE = true;
};
inline AvisosHistorialAG AVISOS_HISTORIAL_AG;

// "CREA": the store made anew, all zero, for maxgen generations of npopsiz
// individuals of nparam parameters (an empty store when one of them is not
// positive or the memory is refused); "BORRA": released.
void MemResultadosAG(std::string_view mode, int maxgen, int npopsiz, int nparam);

// The record of the genetic algorithm's current generation, through the
// hook the shell installs (Hooks::ResultadosAG); nothing without it.
void ResultadosAG();

}  // namespace graphs

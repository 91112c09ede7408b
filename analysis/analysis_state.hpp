// The state of the analysis engine: the analysis-control values, the results
// flags, the step flags of the linear sequence with the orders that choose
// them, the size parameters of the equation system, the block buffers of the
// global matrix, and the owner-prefix guard every engine entry uses.
//
// Who resets what: LiberaAnalisis (every reset of the model sizes: start-up
// and every data load) resets ESTADO_ANALISIS, ESTADO_RESULTADOS, SISTEMA
// and releases BLOQUES; CONTADORES_ANALISIS and LIMITE_MEMORIA live for the
// whole program run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"
#include "core/zeroed_array.hpp"

namespace analysis {

// Owner prefix of the analysis data set.
inline constexpr std::string_view kPrefUlvo1 = "Ulvo";
inline constexpr std::string_view kPrefUlvo2 = "90  ";

// Analysis-control state (IniEstadoAnalisis).
struct EstadoAnalisis {
  int EcPivMin = 0;              // global equation of PivMin (assembly)
  int EcPivMax = 0;              // global equation of PivMax (assembly)
  std::array<int, 4> Contadores{};  // further counts of the solver
  double PivMin = 0.0;           // smallest pivot: of the assembled diagonal, then of the last triangularisation
  double PivMax = 0.0;           // largest diagonal term of the last assembly
  double NumCon = 0.0;           // condition estimate PivMax/PivMin of the last assembly
  double sumDiag = 0.0;          // sum of the assembled diagonal terms
  std::array<double, 2> Reales{};  // further values of the solver
  int Bandera = 0;
  double TolPivote = 1.0e-14;    // relative tolerance of the assembly and the factorisation
  double MaxLog10NumCon = 14.0;  // threshold read by the assembly and the nonlinear dialog
  // Load-factor increment of the increment in progress of the nonlinear
  // analysis (written by it); the element-force recovery scales the bars'
  // fixed-end terms by it while TIPAN is "NOLI".
  double DeltaLambda = 0.0;
  // Critical load factor: lambda at the end of the last nonlinear analysis
  // (written by it; read by inf_fccrit, results/nodal_force_info.hpp).
  double FactorCritico = 0.0;
};
inline EstadoAnalisis ESTADO_ANALISIS;

// Results flags (IniEstadoResultados).
struct EstadoResultados {
  int HayDesplazamientos = 0;  // the load cases are solved: DEnn exist
  int HayEsfuerzos = 0;        // element forces computed
  int HayTensiones = 0;        // element stresses computed
  int HayFuerzasNudos = 0;     // nodal forces and reactions computed
  int TensionesLineales = 0;   // the stresses of the linear elements are computed
  int NuevosResultados = 0;    // the last run produced new results (cleared by each run)
};
inline EstadoResultados ESTADO_RESULTADOS;

// State kept for the whole program run (never reset by a load).
struct ContadoresAnalisis {
  int kms = 0;                   // singular-matrix failures since the program started
  int LatchDesplazamientos = 0;  // displacements were produced once: raises NuevosResultados the first time
  int LatchEsfuerzos = 0;        // the same for element forces
  int LatchTensiones = 0;        // the same for element stresses
  int ResumenSistemaMostrado = 0;  // the summary of a large equation system was shown
  int PlanMemoriaInformado = 0;    // the memory plan was reported in the evolution file
};
inline ContadoresAnalisis CONTADORES_ANALISIS;

// Step flags of the linear sequence, numbered 1..15 (element 0 unused):
// 1 numbering, 2 matrix parameters, 3 element matrices, 4 load vectors,
// 5 assembly, 6 triangularisation, 7 solution, 8 element forces, 9 element
// stresses, 10 nodal forces, 11 force components, 12 combinations, 13 force
// laws, 14 stress laws, 15 envelopes.
inline std::array<int, 16> PasosAnalisis{};

// Size parameters of the equation system, written by MPARIG and MEMOAN.
// NEQ and NR are the model-size counters core::TAMMODELO.NumEcuaciones and
// NumGdlRestringidos (written by MCNECU); the equation numbers themselves
// are the pool array "NECU" (integer, NU x NGDL: > 0 equation 1..NEQ of a
// free degree of freedom, -r the r-th restrained one).
struct ParametrosSistema {
  int NBANDA = 0;   // half band width, diagonal included
  int NEQB = 0;     // equations per block of the global matrix
  int NBLOQS = 0;   // blocks of the global matrix (1: in core; > 1: work files RIBL/RITB)
  int NBLOX = 0;    // element slots per block of the element buffers
  int NFILML = 0;   // rows of ML (largest degrees of freedom of an element)
  int NFILRIG = 0;  // rows of RIG (largest packed element matrix)
};
inline ParametrosSistema SISTEMA;

// The global matrix is in core, one block: NBLOQS <= 1.
bool matriz_en_memoria();
// The element matrices are kept in the pool ("ML", "RIG") rather than in the
// work file IERI: at most one element group and NBLOX >= NE.
bool matrices_elementos_en_memoria();

// Block buffers of the global matrix, shared by the assembly, the
// triangularisation and the solution.  Row layout (the engine's own; see
// banded_solver.hpp): a block of NEQB rows keeps the NBANDA band terms of
// each row together, X(r, k) = K(e, e + k - 1) for the block's row r
// (equation e) at index (r - 1)*NBANDA + (k - 1) of the vector (pos_banda).
// After the factorisation X(r, 1) is the pivot d_e and X(r, k), k > 1, the
// multiplier L(e + k - 1, e).  The work files RIBL, AUX1, AUX2 and RITB hold
// blocks in the same layout.  Only the pool copy "Kred" of the assembled
// matrix keeps the column layout, X(r, k) at (k - 1)*NEQ + (r - 1) (pos_kred).
//
// In core the factor stays in rga, with the pool array "LOCO", after the
// solution of an optimiser's analysis, for the design sensitivities that
// follow it: FactorEnMemoria is 1 while rga holds a complete in-core factor
// (set by a finished in-core solution, cleared by the next assembly and by
// LiberaAnalisis).  ConservarFactor says whether the analysis running keeps
// the factor (its order is an optimiser's, OrdenAnalisis sets it); any other
// analysis gives both buffers back to the system once its load cases are
// solved (LiberaFactor), so that its recovery and laws run without them.
//
// The buffers come zeroed from the system (core::ZeroedArray) and are kept
// from the assembly to the solution: out of core the same two blocks serve
// every block the assembly, the triangularisation and the solution read or
// write, until a plan of another block size replaces them.
struct BloquesMatriz {
  core::ZeroedArray<double> rga;  // block M (in core: the whole matrix)
  core::ZeroedArray<double> rgb;  // block M + 1 (one double when NBLOQS = 1)
  int FactorEnMemoria = 0;
  int ConservarFactor = 0;
};
inline BloquesMatriz BLOQUES;

// The block buffers given back to the system: no factor is left in core
// (out of core RITB stays on disk for the sensitivity solves).
void LiberaFactor();

// Index (0-based) of X(r, k) in a block of the engine (row layout, band nbanda).
constexpr std::size_t pos_banda(int r, int k, int nbanda) {
  return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(nbanda) +
         static_cast<std::size_t>(k - 1);
}
// Index (0-based) of X(r, k) in Kred (column layout, neq rows).
constexpr std::size_t pos_kred(int r, int k, int neq) {
  return static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(neq) +
         static_cast<std::size_t>(r - 1);
}

// Profile pointers LOCO of a block (NEQB + NBANDA - 1 entries): entry i is
// the block-local column i (global column e1 + i - 1).  Its candidate rows
// run from the topmost row of the block that reaches column i, top(i) =
// max(1, i - NBANDA + 1), down to the lowest, min(i, NEQB); LOCO(i) counts
// the first non-zero among them from top(i) (1 = top(i) itself), or points
// at the lowest candidate when all are zero.  LOCO(1) = 1.
constexpr int loco_fila_superior(int i, int nbanda) { return i > nbanda ? i - nbanda + 1 : 1; }
// The first row of column i inside the profile, from its LOCO entry.
constexpr int loco_primera_fila(int i, int loco, int nbanda) {
  return loco_fila_superior(i, nbanda) + loco - 1;
}

// Lowers the memory the memory plan may take, so that small models can be
// solved out of core (tests, machines with little memory): MaxBytes caps the
// system memory AV of the plan (bytes), MaxPalabras the free pool space
// NFREE it plans with (32-bit words); 0 leaves a figure as measured.  When
// both are 0 the environment variable VORTANE_MEMORIA_ANALISIS (a number of
// bytes) caps AV at that number and NFREE at a quarter of it.  Kept for the
// program run.
struct LimiteMemoria {
  std::int64_t MaxBytes = 0;
  std::int64_t MaxPalabras = 0;
};
inline LimiteMemoria LIMITE_MEMORIA;

// Analysis-control state to its start values (tolerance 1.0E-14, threshold 14.0).
void IniEstadoAnalisis();
// Every results flag to 0 (the new-results flag is the runs' own).
void IniEstadoResultados();
// Releases the analysis module: the iso-line factor table and its active
// flag (and, by hook LiberaFactorE, the method's drawing switches), the
// analysis-control and results state, the system parameters and block
// buffers, the law arrays (hook LiberaLeyes) and the diagram scale (hook
// IniEscalaDiagramas).
void LiberaAnalisis();

// Sets the step flags from an order word (first 8 characters, upper-cased):
// "NADA", "TODO", "ANALISIS", "ANAL-RED", "OPT_", "OPT_ISO", "OPT_AG",
// "CALCLTEN" (which then runs ULVOAN(1)).  Every order first clears the
// flags; an unknown word gives the notice "Orden de análisis no válida: "
// + the 8-character order (mode "SEGUIR").
void OrdenAnalisis(std::string_view order);

// Switches the owner prefix to the analysis data set for its lifetime and
// puts the caller's prefix back on every way out.  ok() is false when the
// prefix could not be read or set (the caller reports it).
class PrefijoAnalisis : public core::GuardaPrefijo {
 public:
  PrefijoAnalisis();
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace analysis

// The state of the analysis engine that the start-up and every load reset:
// the analysis-control values, the results flags and the step flags of the
// linear sequence, with the orders that choose the steps.
#pragma once

#include <array>
#include <string_view>

namespace analysis {

// Analysis-control state (IniEstadoAnalisis).
struct EstadoAnalisis {
  std::array<int, 6> Contadores{};  // equation counts kept beside the pivots
  double PivMin = 0.0;              // smallest pivot of the last triangularisation
  double PivMax = 0.0;              // largest pivot
  double NumCon = 0.0;              // condition estimate
  std::array<double, 3> Reales{};   // further values of the solver
  int Bandera = 0;
  double TolPivote = 1.0e-14;       // relative tolerance of the assembly and the factorisation
  double MaxLog10NumCon = 14.0;     // threshold read by the assembly and the nonlinear dialog
};
inline EstadoAnalisis ESTADO_ANALISIS;

// Results flags (IniEstadoResultados).
struct EstadoResultados {
  int HayDesplazamientos = 0;  // the load cases are solved: results exist
  int HayEsfuerzos = 0;        // element forces computed
  int HayTensiones = 0;        // element stresses computed
  int HayFuerzasNudos = 0;     // nodal forces and reactions computed
  int TensionesLineales = 0;   // the stresses of the linear elements are computed
  int NuevosResultados = 0;    // the last run produced new results (cleared by each run)
};
inline EstadoResultados ESTADO_RESULTADOS;

// Step flags of the linear sequence, numbered 1..15 (element 0 unused):
// 1 numbering, 2 matrix parameters, 3 element matrices, 4 load vectors,
// 5 assembly, 6 triangularisation, 7 solution, 8 element forces, 9 element
// stresses, 10 nodal forces, 11 force components, 12 combinations, 13 force
// laws, 14 stress laws, 15 envelopes.
inline std::array<int, 16> PasosAnalisis{};

// Analysis-control state to its start values (tolerance 1.0E-14, threshold 14.0).
void IniEstadoAnalisis();
// Every results flag to 0 (the new-results flag is the runs' own).
void IniEstadoResultados();
// Releases the analysis module: IniEstadoAnalisis, IniEstadoResultados.
void LiberaAnalisis();

// Sets the step flags from an order word (first 8 characters, upper-cased):
// "NADA", "TODO", "ANALISIS", "ANAL-RED", "OPT_", "OPT_ISO", "OPT_AG",
// "CALCLTEN".  Every order first clears the flags; an unknown word gives the
// notice "Orden de análisis no válida: <order>" (mode "SEGUIR").
void OrdenAnalisis(std::string_view order);

}  // namespace analysis

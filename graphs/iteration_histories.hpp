// The iteration histories of the function windows (HistorialFunciones) and
// the drawing of one iteration.
//
// Each redraw of a function window calls MFUNS: it reads the request that
// the optimiser wrote into "REFU" ("I" a new iteration, "V" the design
// variables, "F" the objective and the constraints, "S" the derivatives,
// "REDI" what was last chosen), advances the iteration counter on "I",
// records the current design in the row of the iteration and draws the
// progress plots (progress_plots.hpp) in the eight areas of the window.
//
// The histories are single-precision pool arrays of 100 rows, one per
// iteration, made at the first recording after a load under the owner
// prefix in force (NV design variables, NG property groups of a general
// problem, NV for a built-in one; NC plot columns):
//   EVVARS 100 x NV   EVFOBJ 100 x 1   EVDFOB 100 x NV
//   EVRESGU 100 x NRGU (built-in)   EVRESD 100 x NRD, EVRESEG 100 x NREG,
//   EV_RTP, EV_REP 100 x NG (general: the least stress and slenderness
//   constraint of each group, 2.0 for a group without one)
//   VALFUN 1 x NC, LIFUN NC and LITER 100 (integers), LIVARS NV x 6
// Constraint values are kept clamped to [-1, 1].  From the 101st iteration
// on row 100 is written again.  The iteration counter is the second word of
// core::ESTADO.DibujoFunciones (0 after a load); while the SQP solver marks
// a trial point (core::ESTADO_OPTIM.EVPRUEBA) it does not advance.
#pragma once

#include <span>
#include <string>

namespace graphs {

inline constexpr int kFilasHistorial = 100;
inline constexpr int kMaxColumnasGraficos = 75;

// The drawing switches of one call, the choices remembered from call to
// call, the plot options and the end of the iteration axis.
struct EstadoHistorialFunciones {
  bool Avanzar = false, Dibujar = false;
  bool Variables = false, Objetivo = false, Restricciones = false, Derivadas = false;
  bool RVariables = false, RObjetivo = false, RRestricciones = false, RDerivadas = false;
  bool Opciones = false;  // the plot options are chosen (first call of the program run)
  float EscalaPropiedades = 1.0f;
  std::string EtiquetaPropiedades = "      ";
  float Escala = 1.0f;
  bool EvolucionPropiedades = true, RangoPropiedades = false;
  bool EvolucionGeometria = true, RangoGeometria = false;
  bool EvolucionUsuario = true, RangoUsuario = true;
  int NX = 10;
};
inline EstadoHistorialFunciones HISTORIAL_F;

// Program start: no switches, no remembered choices, no options chosen.
void IniHistorialFunciones();

// The iteration counter of the histories.
int& ContadorIteraciones();

// Records and draws the current iteration in the current function window.
void MFUNS();
// The drawing switches from "REFU".
void ORG_FUNS();

// The histories of MFUNS and their sizes.
struct HistorialFunciones {
  bool general = true;  // a "TOEF" problem
  int NV = 0, NG = 0, NT = 0, NC = 0, NREST = 0, NRGU = 0, NRD = 0, NREG = 0;
  int evvars = 0, evfobj = 0, evdfob = 0, evresgu = 0, evresd = 0, evreseg = 0, ev_rtp = 0, ev_rep = 0;
  int valfun = 0, lifun = 0, liter = 0, livars = 0;
};
// Row n of the histories from the current design; false after the fatal
// report "AEV_FUNS".
bool AEV_FUNS(int n, std::span<const double> vdis, double fobj, std::span<const double> dfob,
              std::span<const double> rest, const HistorialFunciones& h);
// The orders every progress plot starts from: face 1, black texts, frame
// and zero lines, grey grid, the marker symbol given, palette colours,
// solid joined lines, axes and curves on, labels off, x ticks at least 1.
void OrdenesComunes(int symbol);
// The common plot orders and the plots the switches ask for.
void ERG_FUNS(int iter, std::span<const double> vdis, std::span<const double> dmin, std::span<const double> dmax,
              double fobj, std::span<const double> dfob, std::span<const double> rest, const HistorialFunciones& h);

}  // namespace graphs

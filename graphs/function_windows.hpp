// The function windows: the child windows in which an optimisation run
// draws its progress, each divided into eight plot areas, and the drawing
// of the genetic algorithm's graphs, as the program shell calls them.
//
// An optimisation command switches the function windows on, sets its
// running flag and defines the windows of its method (DefVentanasFunciones,
// which also names the layout that shows them) before the layout opens
// them; the layout gives the drawable size of function window 1 to
// PosVentanasFunciones.  The optimisers never draw: they write the request
// "REFU" and call DibFunciones, which records the iteration and draws the
// plots (iteration_histories.hpp) in every function window; a repaint calls
// it with whatever "REFU" still holds.
//
// Each window keeps its picture (the toolkit's retained image): a plot
// draws over it unless it changed, and the window is cleared with the
// background only at the first drawing after a load.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "platform/toolkit.hpp"

namespace graphs {

// What the function windows need of the window layouts above them; the
// shell installs it at start-up.
struct Hooks {
  // The handle of function window k (1-based, in the order of the layout's
  // table), or -1 when it is not open.
  std::function<int(int k)> VentanaFunciones;
  // Makes code ("OPT_PMNL", "OPT_AG", "OPT_ISO") the layout of the windows.
  std::function<void(std::string_view code)> ConfVent;
  // Whether one of the penalty settings PENCP, PENCPP, PENDNV, PENRP of the
  // genetic algorithm is non-zero (its penalty graph gets a window).
  std::function<bool()> PenalizacionesAG;
  // The record of the genetic algorithm's current generation (ResultadosAG).
  std::function<void()> ResultadosAG;
};
inline Hooks HOOKS;

// The eight plot areas of a function window: x from, x to, y from, y to in
// pixels of the window (y up).
struct AreasFunciones {
  std::array<std::array<float, 4>, 8> area{};
};
inline AreasFunciones AREAS_FUNCIONES;

inline constexpr int kGraficosAG = 16;
inline constexpr int kMetodosOptim = 7;

// The function windows of the run and their switches.
struct VentanasFunciones {
  int NumVentanas = 0;  // function windows of the method
  // The window (1..11) that shows each graph of the genetic algorithm; -1
  // not shown.  Slots 14 to 16 are not used.
  std::array<int, kGraficosAG> Graficos{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int Activas = 0;  // the function-window switch: the windows are drawn only while it is on
  // The running flags of the optimisation commands 40039, 40040, 40041,
  // 40156, 40118, 40042 and 40043, in this order: the windows are drawn
  // while one is set.
  std::array<int, kMetodosOptim> Ejecutando{};
};
inline VentanasFunciones VENTANAS_FUNCIONES;

// Whether the plots may draw now: off while a window whose drawing target
// could not be had is drawn (it still records its histories).  Counted: the
// iteration of this redraw has been counted by an earlier window, so that
// the later windows of one redraw record and draw that same row.
struct DibujoFunciones {
  bool Permitido = true;
  bool Contada = false;
  // A function window is being printed: the charts draw onto its page
  // without clearing it (the print command sets it around the drawing).
  int Imprimiendo = 0;
};
inline DibujoFunciones DIBUJO_F;

// The function windows, the plot settings, the remembered ranges and
// choices of the plots back at the program's start (start-up).
void IniFunciones();

// The handle of function window k, -1 when it is not open or no layout
// answers.
int VentanaFunciones(int k);

// "ISO...": 11 windows; "PMNL...", or an execution type other than
// "OPT_AG": 1 window; else the genetic algorithm's 11 windows and the
// window of each of its graphs from the problem's counts.  The layout code
// of the method goes to the layout.  Counts that cannot be read: the fatal
// report "DefVentanasFunciones", the windows left as they were.
void DefVentanasFunciones(std::string_view method);

// The plot areas of a window of width W and height H: r = 0.98 W, m =
// int(r/2), q = int(H/4); areas 1-4 x 0..m, 5-8 x m..r; rows from the top
// (1 and 5 from H - q to H), the bottom row (4 and 8) from 0 to H - 3q.
void PosVentanasFunciones(int width, int height);

// Redraws the function windows: nothing while they are switched off; the
// genetic algorithm's report for its runs; DIBFUNSG while an optimisation
// command runs.
void DibFunciones();
// Draws every function window: nothing without "FOBJ"; the first drawing
// after a load resets the plot settings and clears each window with its
// background; MFUNS in each, whose picture is then shown.
void DIBFUNSG();

// The fit or penalty surface of the last genetic-algorithm run from
// "datosxyz.grf" into the current window: "SAXY", "SPXY" over the design
// variables xi and xj (clamped to the file's), "SAGP", "SPGP" over
// generation and individual (surfaces.hpp).
void SuperficiesAjusteAG(std::string_view mode, int xi, int xj);
// The parameter-study graphs in the surface window: "SelFich" asks for the
// study file; "FVOpt", "NIterDV", "FPMedia", "MedFVOpt" draw its runs.
void GraficosParamsAG(std::string_view mode);
// The design-space plot in its own window, when that window is open.
void EspacioDiseno();

}  // namespace graphs

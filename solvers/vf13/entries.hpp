// The VF13 entries of the optimisation driver, on the named arrays of the
// pool under the owner prefix current at the call:
//
//   VF13    the design problem: "F", "DF", "G" (MC), "DG" (a row per
//           constraint), "VOPT" between "XLV" and "XUV"
//   DIREVF  the approximate primal sub-problem: "FA", "DFA", "GA", "DGA" (a
//           column per constraint), "VOPT" between the larger of "XUMI" and
//           "XAMI" and the smaller of "XUMA" and "XAMA"
//   DUALVF  the dual sub-problem: the maximum of "LG" over the multipliers
//           "MUL" ≥ 0 (the core minimises −"LG"; the signs stay changed)
//
// The status is "INF": −5 starts a run, 0 asks for the functions at the new
// variables, 1 to 8 end it (VF13AD's codes).  Every call adds 1 to ITEROPT.
// The direct modes give the core the MC constraints and then, per variable,
// its lower and upper bound as constraints ("FVF", "DFVF", "GVF", "DGVF").
// VF13 makes its arrays at the first call of a run (ITEROPT 0), and such a
// call starts a new run whatever "INF" holds; DIREVF's and DUALVF's arrays
// are made and deleted around each sub-problem by the driver (ASDIVF,
// ASDUVF).  With "IMRO" > 0 every call writes its report (ESCIVF).
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace solvers::vf13 {

// Counts and positions of a call's arrays.
struct PosicionesVF13 {
  int N = 0, MC = 0, N1 = 0, M = 0, LW = 0;
  int MAXI = 0, ACC = 0, IMRO = 0;
  // The core's arrays ("FVF", "DFVF", "GVF", "DGVF"; dual "DUC", "DDUC") and workspace.
  int FVF = 0, DFVF = 0, GVF = 0, DGVF = 0, W = 0, IW = 0;
  // The problem's arrays of the mode and its two pairs of bounds.
  int F = 0, DF = 0, G = 0, DG = 0, X = 0;
  int XL1 = 0, XL2 = 0, XU1 = 0, XU2 = 0;
};

void VF13();
void DIREVF();
void DUALVF();

// The dual's start: every "MUL" 1, "DDUC" the unit columns.
void INDUVF();

// "CREAR" deletes (when "IW" exists) and makes the arrays of the direct
// modes, "BORRAR" deletes them; 0, or 1 after the fatal-error report.
int ASDIVF(std::string_view modo);
int ASDUVF(std::string_view modo);

// Locate the arrays of a call ("EXACTOS", "APROXI"; the dual's); 0, or 1
// after the fatal-error report "REDIVF" or "REDUVF".
int REDIVF(std::string_view modo, PosicionesVF13& p);
int REDUVF(PosicionesVF13& p);

// The core's arrays of the direct modes from the problem's (bounds as
// scaled constraints, the relaxation row of every gradient column 0).
void PREPVF(const PosicionesVF13& p, std::string_view modo);

// The report of a call, at a level (1 the call and the objective, 2 also the
// variables and constraints, 3 the derivatives), on the results unit.
void ESCIVF(int llamada, int n, int mc, int ld, int m, std::span<const double> x, double f,
            std::span<const double> c, std::span<const double> g, std::span<const double> cn, int nivel, int unit);

// The seven report switches of a level.
std::array<int, 7> NIVEVF(int nivel);

}  // namespace solvers::vf13

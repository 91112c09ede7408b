// The stepped footing "CIM2": one concrete block under all the legs of a
// lattice tower, a lower step a1 x b1 x t1 and an upper step a2 x b2 x t2
// centred on it, the upper step continuing above ground as a pedestal (Hs)
// that ends in a pyramid (Hp), the legs anchored into the concrete.  x runs
// along a (loads "en el plano xz"), y along b (plane yz), z upward; kp, m,
// kp*m, kp/m2, kp/m3.
//
// Datos_Cim2 reads the "*PARAMETROS DE DISEÑO" block (header compared on
// its first 19 characters, "*PARAMETROS DE DISE") and its seven sections,
// each found forward from the current line and then from the file's start:
//
//   >ESTRUCTURA                   NPATAS LADOA0 LADOB0 / X0 Y0 Z0
//   >GEOMETRIA DE LA CIMENTACION  anchor type, minimum length / angles xz,
//                                 yz / Hs, Hp / covers of the steps xz /
//                                 covers yz / base cover
//   >MATERIALES                   specific weight of concrete
//   >TERRENO                      soil type, specific weight / allowable
//                                 pressures "(1 O 1.5)", "(0.5)", friction
//                                 angle / CCOMPT, CCOMCO, their law
//   >CARGAS                       count / count lines Fx Fy Fz Mx My Mz /
//                                 reduction word
//   >FUNCION OBJETIVO             cost factor, unit costs of concrete and
//                                 excavation / of anchorage, compaction and
//                                 formwork
//   >RESTRICCIONES                a1, b1, a2, b2 max and min / ratios a1/b1,
//                                 a2/b2 max and min / height max and min /
//                                 grouping word
//
// Every line holds label-value pairs (the labels are free words, skipped),
// except the load lines, which hold six numbers.  The reader echoes the
// data to the results file and sets 7 design variables and 27 constraints
// with grouping "SI", 23 + 4 per load state otherwise.
#pragma once

#include <string>

namespace problems {

struct ParametrosCim2 {
  // >ESTRUCTURA
  int NPATAS = 0;          // legs of the tower (echoed only: four are drawn)
  double LADOA0 = 0.0;     // leg separation in xz (Sx)
  double LADOB0 = 0.0;     // leg separation in yz (Sy)
  double X0 = 0.0, Y0 = 0.0, Z0 = 0.0;  // a leg's anchor point (echoed only)
  // >GEOMETRIA DE LA CIMENTACION
  std::string TIPANC = std::string(8, ' ');  // "TOTAL": the anchor runs down to the base
  double LANCMIN = 0.0;    // minimum anchor length
  double ANGXZ = 0.0, ANGYZ = 0.0;  // anchor angles, rad
  double HS = 0.0;         // pedestal height above ground
  double HP = 0.0;         // height of the pyramid zone
  double RLIXZ = 0.0, RLSXZ = 0.0;  // lateral covers of the lower and upper step, xz
  double RLIYZ = 0.0, RLSYZ = 0.0;  // the same, yz
  double RBASE = 0.0;      // cover at the base
  // >MATERIALES
  double GAMH = 0.0;       // specific weight of concrete
  // >TERRENO
  std::string TIPTER = std::string(8, ' ');  // "COHESI" or "NOCOHE"
  double GAMT = 0.0;       // specific weight of the soil
  double PADM1 = 0.0;      // allowable pressure "(1 O 1.5)"
  double PADM05 = 0.0;     // allowable pressure "(0.5)"
  double PHI = 0.0;        // friction angle of the soil, rad
  double CCOMPT = 0.0;     // compressibility of the soil at 2 m
  double CCOMCO = 0.0;     // compressibility of the compacted fill
  std::string LEYCC = std::string(8, ' ');   // "CONST." or "LINEAL"
  // >CARGAS (the loads themselves go to CARGAS_CIM)
  std::string REDUC = std::string(4, ' ');   // reduction of equal load states (echoed only)
  // >FUNCION OBJETIVO
  double FCOSTE = 0.0;     // cost factor
  double CUH = 0.0, CUE = 0.0;             // unit costs: concrete, excavation (uc/m3)
  double CUA = 0.0, CUC = 0.0, CUEN = 0.0; // anchorage (uc/m), compaction (uc/m3), formwork (uc/m2)
  // >RESTRICCIONES
  double A1MAX = 0.0, A1MIN = 0.0, B1MAX = 0.0, B1MIN = 0.0;
  double A2MAX = 0.0, A2MIN = 0.0, B2MAX = 0.0, B2MIN = 0.0;
  double R1MAX = 0.0, R1MIN = 0.0;  // a1/b1
  double R2MAX = 0.0, R2MIN = 0.0;  // a2/b2
  double HMAX = 0.0, HMIN = 0.0;    // t1 + t2
  std::string AGRUP = std::string(4, ' ');   // "SI" groups the load-state constraints

  // Derived from the design variables at every evaluation.
  double a1 = 0.0, b1 = 0.0, t1 = 0.0, a2 = 0.0, b2 = 0.0, t2 = 0.0;
  double alfa = 0.0;       // rotation of the footing in the stability checks
  double h = 0.0;          // depth of the base, t1 + t2
  double L = 0.0;          // anchor length

  bool total() const { return TIPANC.starts_with("TOTAL"); }
  bool agrupa() const { return AGRUP.starts_with("SI"); }
};
inline ParametrosCim2 PARAMETROS_CIM2;

inline constexpr int kVariablesCim2 = 7;
inline constexpr int kRestriccionesFijasCim2 = 23;

// Reads the parameters and loads of "CIM2", echoes them and sets the
// problem's dimensions.  A missing block or section, a line short of a
// value, more than 15 load states or a state loaded in both planes stop
// the load (the fatal report "Datos_Cim2", or "DATOS_CIM2" for a failure
// of the block service or of the pool).
void Datos_Cim2();

// The design variables of the footing, once read: the heights t1, t2 and
// the half sides a2/2, b2/2 (variables 3, 6, 4, 5) positive at their start
// and bounds, the steps' offsets (a1 - a2)/2, (b1 - b2)/2 (variables 1, 2)
// not negative.
void VariablesCim2();

// The number of constraints of the data read: 27 grouped, else 23 + 4n.
int restricciones_cim2();

}  // namespace problems

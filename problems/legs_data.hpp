// The separate-legs foundation "CIM5": under each leg of a tower an
// identical foundation of three stacked concrete blocks, a base plate
// a1 x b1 x t1, a step a2 x b2 x t2 on it and a shaft a3 x b3 x t3 that
// rises, possibly inclined along the leg, to a pedestal above the ground
// in which the leg's anchor is embedded.  Local axes of the foundation: x
// along a, y along b, z upward; m, kp, kp*m, kp/m2, kp/m3.
//
// Datos_Cim5 reads the "*PARAMETROS DE DISEÑO" block (its header compared
// on 19 characters) and its nine sections, each searched from the start of
// the file, so that they may stand in any order:
//
//   >ESTRUCTURA                  NPATAS LADOA0 LADOB0 X0 Y0 Z0, by name
//                                (the sub-block copied into "BLOQUE"),
//                                single-precision values widened
//   >GEOMETRIA DE LA CIMENTACION 9 lines: anchor, angles, leg profile,
//                                heights, covers, mechanical covers, bars
//   >MATERIALES                  2 lines: concrete, steel
//   >MODELO DE ANALISIS          6 lines of factors and the pressure method
//   >TERRENO                     4 lines: soil, strength, earth cone, water
//   >CARGAS                      NHIP; NHIP x NPATAS lines "code Fx Fy Fz Mx
//                                My Mz" (hypothesis after hypothesis, leg
//                                after leg, global axes); REDU
//   >COEFICIENTES DE SEGURIDAD   3 lines
//   >FUNCION OBJETIVO            2 lines of unit costs
//   >RESTRICCIONES               9 lines of limits, least ratios, AGRUPA
//
// Every line but the load lines alternates label words (skipped) and
// values.  The reader echoes the data, turns the leg loads into the
// foundation's axes (SignosPatas), merges equal entries when REDU is "SI"
// (ReduceCargas) and sets 20 design variables and 56 constraints with
// AGRUPA "SI", otherwise 39 + 17 per leg-load entry.
#pragma once

#include <array>
#include <string>

#include "core/text.hpp"
#include "problems/problem_frame.hpp"

namespace problems {

struct ParametrosCim5 {
  // >ESTRUCTURA
  int NPATAS = 0;          // legs of the tower
  double LADOA0 = 0.0;     // leg separation in the global plane XZ
  double LADOB0 = 0.0;     // leg separation in the global plane YZ
  double X0 = 0.0, Y0 = 0.0;  // the leg's anchor point in the axes of the pedestal
  double Z0 = 0.0;         // its height above the pedestal
  // >GEOMETRIA DE LA CIMENTACION
  std::string TANCLA = std::string(8, ' ');  // "TOTAL": the anchor runs down to the base
  double LANCMIN = 0.0;    // minimum anchor length
  double ANGAXZ = 0.0, ANGAYZ = 0.0;  // anchor angles, rad (the shaft's from the first evaluation on)
  double APXZ = 0.0, APYZ = 0.0;      // widths of the leg profile
  double HSOB = 0.0;       // height of the pedestal above ground
  double HPIR = 0.0;       // height of its pyramidal top
  double RPA = 0.0, RPB = 0.0, REA = 0.0, REB = 0.0, RFA = 0.0, RFB = 0.0;  // least covers of the anchor
  double RBASE = 0.0;      // least cover at the base
  double RMF = 0.0, RME = 0.0, RMP = 0.0;  // mechanical covers of the shaft, step and plate bars
  int NRA3 = 0, NRB3 = 0;  // shaft bars parallel to a3 and to b3
  // >MATERIALES
  double EC = 0.0, GH = 0.0, FCK = 0.0, GAMC = 0.0;  // concrete: modulus, weight, strength, factor
  double ES = 0.0, GS = 0.0, FYK = 0.0, GAMS = 0.0;  // steel
  // >MODELO DE ANALISIS
  double FEMP = 0.0;       // factor of the passive earth pressure
  std::string METPRES = std::string(8, ' ');  // "NUCLEO", "AREAEF" or another word
  double FCOE = 0.0, FCOP = 0.0;  // share of the compression bars of the step and the plate
  double FDFE = 0.0, FDFP = 0.0;  // distance factors of the bending sections
  double DVC = 0.0, DVA = 0.0;    // divisors of the step's overhang (compression, uplift)
  double FEXC = 0.0;       // factor of the largest eccentricity
  // >TERRENO
  std::string TIPOT = std::string(8, ' ');  // "ARENAS", "ARCILLAS" or another word
  double GT = 0.0;         // specific weight of the soil
  double PHI = 0.0;        // friction angle, degrees
  double COH = 0.0;        // cohesion
  double SADM = 0.0;       // allowable pressure
  double ANGCONO = 0.0;    // angle of the earth cone, degrees
  std::string HCONO = std::string(8, ' ');  // "HTOT": the cone starts at the base of the plate
  double NF = 0.0;         // depth of the water table
  double GTS = 0.0, GHS = 0.0;  // submerged soil and concrete
  // >CARGAS (the entries themselves go to CARGAS_CIM)
  std::string REDU = std::string(4, ' ');   // "SI" merges equal entries
  // >COEFICIENTES DE SEGURIDAD
  double CSE = 0.0;        // structural design
  double CSA = 0.0, CSC = 0.0;    // soil under uplift and compression
  double CSVA = 0.0, CSVC = 0.0;  // overturning under uplift and compression
  // >FUNCION OBJETIVO
  double FCOSTE = 0.0, CHOR = 0.0, CEXC = 0.0, CCOMP = 0.0;
  double CANC = 0.0, CENC = 0.0, CAL = 0.0, CAT = 0.0;
  // >RESTRICCIONES
  double A1MAX = 0.0, A1MIN = 0.0, B1MAX = 0.0, B1MIN = 0.0;
  double A2MAX = 0.0, A2MIN = 0.0, B2MAX = 0.0, B2MIN = 0.0;
  double R1MAX = 0.0, R1MIN = 0.0, R2MAX = 0.0, R2MIN = 0.0, R3MAX = 0.0, R3MIN = 0.0;
  double CGP = 0.0, CGE = 0.0, CGF = 0.0;   // least geometric ratios of plate, step and shaft steel
  std::string AGRUPA = std::string(4, ' '); // "SI" groups the constraints of the entries

  // The leg code of each entry of CARGAS_CIM, row for row.
  std::array<int, kMaxEstadosCarga> IPATA{};

  // Derived from the 20 design variables at every evaluation (Dims_CIM5).
  double a1 = 0.0, b1 = 0.0, t1 = 0.0, a2 = 0.0, b2 = 0.0, t2 = 0.0, a3 = 0.0, b3 = 0.0, t3 = 0.0;
  double ASF = 0.0, ATF = 0.0;      // shaft: longitudinal area, transverse area per metre
  double AEA = 0.0, AEB = 0.0;      // step bars parallel to a and to b
  double APSA = 0.0, APSB = 0.0;    // plate top bars
  double APIA = 0.0, APIB = 0.0;    // plate bottom bars
  double ALFA = 0.0, BXZ = 0.0, BYZ = 0.0;  // rad: local x to global X; shaft in xz and yz
  double HT = 0.0;         // depth of the base below ground, t1 + t2 + t3
  double LANC = 0.0;       // anchor length
  double coste = 0.0;      // the last objective

  bool total() const { return core::same_text(TANCLA, "TOTAL"); }
  bool reduce() const { return core::same_text(REDU, "SI"); }
  bool agrupa() const { return core::same_text(AGRUPA, "SI"); }
};
inline ParametrosCim5 PARAMETROS_CIM5;

inline constexpr int kVariablesCim5 = 20;
inline constexpr int kRestriccionesFijasCim5 = 39;
inline constexpr int kCriteriosCim5 = 17;

// Reads the parameters and leg loads of "CIM5", echoes them, turns and
// merges the loads and sets the problem's dimensions.  A missing block or
// section, a line that cannot be read, a failure of the block service or of
// the pool, or more leg-load entries than the 15 the table holds give the
// fatal report "Datos_Cim5".
void Datos_Cim5();

// The leg-load entries 1..NHIP x npatas from the global axes to the
// foundation's, by leg code: 1 negates Fx, Fy, Mx, My; 2 negates Fy, Mx, Mz;
// 4 negates Fx, My; any other code leaves the entry as it is.
void SignosPatas(int npatas);

// Merges the entries that differ by at most 100 in each action into the
// first of them (later entries move up); n the number kept.
void ReduceCargas(int npatas, int& n);

// The number of constraints of the data read: 56 grouped, else 39 + 17n.
int restricciones_cim5();

}  // namespace problems

// The design variables of a design problem and the options that go with
// them (constraint reduction, variable transformation, function scaling).
//
// datosg_vt creates the design-variable arrays at their largest size (1000
// variables), reads the reduction options, lets edatosg_vt read the block
// "*VARIABLES DE DISEÑO" and the transformation and scaling sub-blocks,
// then shrinks every array to the variables defined.  All arrays are made
// under the prefix current during the load ("####"), so every subsystem
// sees them until the next load empties the pool:
//
//   ICPD  E 6      1 constraints, 2 equality constraints, 3 NVD
//   ICON  E 6      1 retained constraints, 2 their equalities, 3 NOPT, ...
//   VDIS  D NVD    value of each design variable (Dini x fac_ini)
//   DMIN, DMAX     D NVD  its bounds (Dmin x fac_min, Dmax x fac_max)
//   TXVD  A8 NVD   its label;  TDIS A8 NVD its discretisation kind ("CONT",
//                  "NENT", "ESP1", "SRIG", "Vesk", "AISC", "No" for none)
//   I_VDIS E NVD x 4, column after column: 1 link kind (0 none, 1 design
//                  properties, 2 coordinates, 3 materials), 2 order among
//                  the variables of its kind, 3 state (1 active, 0
//                  inactive, -1 fixed: both bounds equal its value), 4 its
//                  optimisation variable (0 none)
//   INDV  E NOPT   design variable of each optimisation variable
//   VOPT, XLV, XUV D NOPT  optimisation variables and bounds (filled later)
//   MTRS  D NVD x NVD, VCD0 D NVD  the transformation VDIS = MTRS VOPT + VCD0
//   REDRI A "NO", MAXDRI D 1e-8, IMPRED A "NO", IMPRIN A "NO",
//   PRPD  D 6      1 VMAXRO 1.0, 2 NMINRO, 3 NMAXRO, 4 NMINRP 1
//   IRDC  E        the constraints to consider, when the data list them
//   TRSVAR A8 "OM1T", IMPTRSV A "NO"
//   SCBO  D 1000.0, SCF D 0, SCG D (scale factors read; deleted when none),
//   ESFO  A "SI", FE_FO D 0, SCFO D 0, ESRE A "NO"
// Invariants after a load: DMIN(k) <= VDIS(k) <= DMAX(k); INDV(j) = k
// exactly when I_VDIS(k, 4) = j; optimisation variables follow the design
// variables' order.  Every option has its default before any sub-block is
// read, and each sub-block is read on its own: a missing one keeps its
// options' defaults and leaves the others to be read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace design {

inline constexpr int kMaxVariables = 1000;      // design variables of a problem
inline constexpr int kMaxRestricciones = 5000;  // constraints of a problem

// Reads the design variables and their options.  STATUS 1 after a data
// error (with its records and notices); the fatal-error report "datosg_vt"
// after a pool failure or when no variable is defined.
void datosg_vt();

// The arrays edatosg_vt fills, at their largest size.
struct ArraysVariables {
  std::span<double> VDIS, DMIN, DMAX;      // kMaxVariables
  std::span<char> TXVD, TDIS;              // kMaxVariables x 8 characters
  std::span<std::int32_t> I_VDIS;          // kMaxVariables x 4, column after column
  std::span<std::int32_t> INDV;            // kMaxVariables
  std::span<double> FACV;                  // kMaxVariables x 3
  std::span<double> MTRS, VCD0;            // kMaxVariables^2, kMaxVariables
  double* SCBO = nullptr;
  double* SCF = nullptr;
  double* FE_FO = nullptr;
  std::span<double> SCG;                   // kMaxRestricciones
  char* ESFO = nullptr;                    // 4 characters
  char* ESRE = nullptr;                    // 4 characters
};

struct LecturaVariables {
  int NVD = 0, NOPT = 0;
  int factores_escala = 0;             // constraint scale factors read into SCG
  std::string TRSVAR = "OM1T    ";     // 8 characters
  std::string IMPTRSV = "NO  ";        // 4 characters
};

// Reads the block of design variables, numbers the optimisation variables,
// lists them, then reads the transformation and scaling sub-blocks.  Leaves
// STATUS 1 after a data error.
LecturaVariables edatosg_vt(const ArraysVariables& a);

}  // namespace design

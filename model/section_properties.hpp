// Element section properties from profile design variables: the section
// calculator of the profile design.
//
// A design property of kind "VL_M" (TIPV) is a thin-walled profile whose
// dimensions are design variables; design property s changes row s of the
// element properties PROE.  Each time the design model transfers a design,
// MPROEV recomputes every such profile and writes into its row of PROE:
//   1 "A"  area          2, 3 "Ay", "Az"  0 (no shear deformation)
//   4 "It" torsion constant IX
//   5 "Iy", 6 "Iz"  principal moments IY, IZ
//   9 "Wy" = min(|WYPOS|, |WYNEG|), 10 "Wz" = min(|WZPOS|, |WZNEG|): the
//          smaller elastic moduli, positive, as the member checks read them
// Columns 7, 8 and 11 on are left as they are.
//
// MPPROP computes, for one design property, the 17-value property vector in
// four axis systems, kept in the pool under the caller's prefix:
//   PROPEP (NPD x 17)  principal central axes (Y, Z)
//   PROPEG (NPD x 17)  centroidal axes (Yg, Zg) parallel to the calculation axes
//   PROPER (17)        reference axes, last profile computed (deleted after the call)
//   PROPEC (17)        calculation axes, last profile computed (deleted after the call)
//   PROAUX (NPD x 10)  centroid (reference, calculation axes), first moments,
//                      BETA, sectorial moments ISECY, ISECZ, ISEC
// Property vector: 1 A; 2, 3 shear areas (0); 4 IX; 5, 6, 7 moments about the
// system's axes and product (principal: IY, IZ, 0); 8 0; 9-12 WYPOS, WYNEG,
// WZPOS, WZNEG (principal only, 0 elsewhere); 13 0; 14, 15 radii of gyration
// of positions 5 and 6; 16, 17 the shear centre in the system.
// Positions whose computation the order list did not ask for hold 0.
//
// The order list ORDPRO (five 4-character words, "****" = empty): "PROF"
// flexure, "PROC" flexure and shear, "PROT" torsion, "TODO" all three,
// "IMPR" the reports to the results file, "BORR" empty the list after
// reading it.  MPROEV asks for "TODO"; a caller that wants the reports
// creates ORDPRO with "IMPR" in it before the call.
//
// None of these routines changes the owner prefix.
#pragma once

#include <span>

#include "model/profile_geometry.hpp"
#include "model/thin_walled.hpp"

namespace model {

inline constexpr int kPalabrasOrden = 5;  // words of ORDPRO
inline constexpr int kPropsVector = 17;   // values of a property vector
inline constexpr int kPropsAux = 10;      // values of a PROAUX row

// What the order list asks for.
struct OrdenesSeccion {
  bool flexion = false, cortante = false, torsion = false, imprimir = false;
};

// The result arrays of the section calculator (views of the pool arrays).
struct ResultadosSeccion {
  Tabla<double> PROPEP, PROPEG;         // NPD x 17
  std::span<double> PROPER, PROPEC;     // 17
  Tabla<double> PROAUX;                 // NPD x 10
};

// Recomputes the profile of every "VL_M" row of PROE.  0, or 1 after the
// fatal-error report (of "MPROEV" or of the routine that failed).
int MPROEV();

// The loop over the rows of PROE (nrows x columns); TIPV holds one word per
// design property, and rows beyond it are not design properties.  0 or 1.
int EPROEV(int nrows, const Tabla<double>& PROE, std::span<const char> TIPV);

// The section properties of design property s (1..NPD) from its current
// design variables, as ORDPRO asks.  0, or 1 after the fatal-error report.
int MPPROP(int s);

// Runs the computations that ORDPRO asks for on the profile of g and stores
// the results of design property s; writes YGO, ZGO, BETA into g.ejes[3..5].
// 0, or 1 after the fatal-error report of the routine that failed.
int EPPROP(GeomSec& g, std::span<char> ORDPRO, int npd, int s, TrabajoSeccion& w, ResultadosSeccion& r);

// Decodes the order list (4 characters per word).  0, or 1 after the
// errors-file lines and the fatal-error report "OPPROP".
int OPPROP(std::span<char> ORDPRO, OrdenesSeccion& o);

}  // namespace model

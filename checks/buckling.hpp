// The buckling information service: the buckling data of one bar by order.
//
// Inf_Pandeo answers from the design characteristics read with the model
// (buckling planes and coefficients, macro-elements and their lengths,
// maximum slenderness) and the element, property and material tables.  The
// buckling index k of an element is the element itself while the model has
// no macro-elements (NMEP 0), else its macro-element IMEP(e); BETA, PLANOSP
// and ESBM are read at row k.  Orders, in any letter case ("p" = 1 or 2,
// the buckling plane):
//   "KMEP"          IRES = k
//   "ESBT" "ESBC"   DRES = the largest slenderness in tension, compression
//   "BEp"           DRES = beta
//   "EPPp" "PPp"    CRES = the axis ("Z", "Y", "N", "M") or the plane
//                   ("PPXY", "PPXZ", "PPXM", "PPXN") of plane code 1..4
//   "LMEP"          DRES = L: the element's length, or its macro-element's
//   "LPp"           DRES = beta L
//   "RGp"           DRES = i = sqrt(I / A), I of the plane's axis
//   "ESBp"          DRES = lambda = beta L / i
//   "SCRp"          DRES = sigma_cr = E 9.8696097 / lambda^2 (1.0e12 for lambda 0)
//   "Wp"            DRES = omega from sigma_cr and the yield stress SigE
//   "A_IM" "C_IM"   look the arrays up and register them / release them
// The arrays (INFE, PROE, PROM, LONG, NMEP, IMEP, LMEP, BETA, PLANOSP,
// ESBM) are looked up under the program's model prefix and their highest
// position is registered with the pool's position registry; they are looked
// up again when the registry says the pool moved data (" * ATENCION *
// Movimiento de memoria en inf_pandeo" in the errors file), after "A_IM",
// and while the service holds no registration.
//
// Inf_PandeoElem answers the coefficient, radius-of-gyration, slenderness,
// buckling-length and omega orders of one element from its structural type
// instead (the rules of buckling_coefficients.hpp), with the element's own
// length and the stress "SigP".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace checks {

inline constexpr double kPi2Servicio = 9.8696097;  // pi squared of the service
inline constexpr double kTensionCriticaNula = 1.0e12;  // sigma_cr of a slenderness 0

// Asks one order about bar `element`.  IRES := 0 on entry.  0 answered; 1
// failed with IRES = 1: an unknown order or a pool failure (STATUS = 1 and
// the notice "** ERROR ** En Inf_Pandeo"), or the element's data do not
// give the answer (the warnings-file lines "En cálculos de pandeo
// (ev_Pandeo)", DRES = 0, STATUS untouched).  The caller's owner prefix is
// in force again on return.
int Inf_Pandeo(int element, std::string_view order, int& IRES, double& DRES, std::string& CRES);

// What ev_Pandeo answers from: views of the arrays (first index fastest).
struct DatosPandeo {
  std::span<const std::int32_t> INFE;
  int ne = 0, ncINFE = 0;  // elements (rows of INFE) and its columns
  std::span<const double> PROE, PROM, LONG, LMEP;
  int nfPROE = 0, nfPROM = 0, ncPROE = 0, ncPROM = 0;
  int NPG = 0, NPM = 0, NIM = 0;
  std::span<const float> BETA, ESBM;
  std::span<const std::int32_t> PLANOSP, IMEP;
  int ldBETA = 0, ldESBM = 0, ldPLANOSP = 0;
  int NMEP = 0;
};

// The executor: answers the data order o (4 characters, upper case) about
// element e from d.  0; or 1 after its warnings-file lines (IRES = 1).
int ev_Pandeo(int e, std::string_view o, const DatosPandeo& d, int& IRES, double& DRES, std::string& CRES);

// Asks one order ("BE1 " "BE2 " "RG1 " "RG2 " "ESB1" "ESB2" "LP1 " "LP2 "
// "W1  " "W2  " "WMAX", exactly) about element e in load state s.  0
// answered; 1 failed (STATUS = 1, the notice "En Inf_Pandeo"): a failed
// element query, an invalid structural type, a family whose coefficients
// are not computed, an unknown order.  IRES is not set.
int Inf_PandeoElem(int e, int s, std::string_view order, int& IRES, double& DRES, std::string& CRES);

// Whether the model has the structural types (>TIPOS ESTRUCTURALES) that
// Inf_PandeoElem answers from; asked quietly, for the values that only feed
// trace lines.
bool HayTiposEstructurales();

}  // namespace checks

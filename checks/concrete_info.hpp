// The concrete element information service INF_E_H.
//
// Answers the section, reinforcement, materials, partial safety factors
// and densities of a reinforced-concrete member, one order a call.  The
// section is not stored: it is rebuilt on every request from the design
// variables of the member's design profile (model::EDATSEC_H):
//   "VHSR" rectangular beam   H, B, AS (top), AI (bottom), AT (transverse)
//   "VHST" T beam             H, HF, B, BW, AS, AI, AT
//   "PHSR" rectangular column H, B, AL (longitudinal), AT
//   "PHSC" circular column    D, AL, AT
//
// Orders (upper-cased first; "CMA" compared on 3 characters, the others on
// 4): "CMA" 1.15, "CMH" 1.5, "CMC" 1.6 (the load factor), "ROA" and "ROH"
// the steel and concrete densities of the units system, answered for any
// element; "TIPP" the kind (text); "FCK", "FYK", "FYKT" the concrete,
// longitudinal and transverse steel strengths of the design profile
// (SIGM, three columns of NPD values); "REC" the cover (B/12, BW/12 for a
// T beam, D/12); "H", "B", "AS", "AI", "AT", "HF", "BW", "AL", "D" the
// section data of the member's kind.  "A_IM" looks the arrays up and
// registers their highest position under the key "EH"; "C_IM" releases the
// registration.  A long computation brackets its orders with the two.
//
// NE > 0 is an element: its material and geometric property from INFE, its
// design profile the position of the property in INPD.  NE = −k asks about
// design profile k directly; NE = 0 answers only the orders that do not
// depend on the element and leaves the double result alone for the others.
// The integer result is always set to 0.  The arrays (INFE, TIPP, SIGM,
// PROE, NPD, INPD) are those of the program's model and the design data.
//
// Result 0 answered, 1 refused after its lines in the errors file (an
// unknown order, an order the kind has not, element identifiers out of
// range, a missing array, a units system without densities); a failing
// section service has made the fatal-error report.  The caller turns 1
// into the fatal-error report under its own name.  The caller's owner
// prefix is in force again on every return.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace checks {

int INF_E_H(int NE, std::string_view order, int& IRES, double& DRES, std::string& CRES);

// What eINF_E_H answers from: the arrays and counts INF_E_H keeps.
struct DatosHormigon {
  int NNE = 0, NPM = 0, NPG = 0, NPD = 0;
  std::span<const std::int32_t> INFE;  // rows x columns, first index fastest
  int filas_INFE = 0, columnas_INFE = 0;
  std::span<const char> TIPP;          // 4 characters per design profile
  std::span<const float> SIGMr;        // single-precision strengths, or
  std::span<const double> SIGMd;       // the same in double precision
  std::span<const std::int32_t> INPD;  // geometric property of each design profile
};

// The executor: answers the upper-cased 4-character order.  0 or 1.
int eINF_E_H(int NE, std::string_view order4, int& IRES, double& DRES, std::string& CRES, const DatosHormigon& d);

// What a member check reads of member NE, in one call and with one rebuild
// of its section: the answers of "TIPP", "FCK", "FYK", "FYKT", "CMA",
// "CMH", "REC" and the section data of its kind, in the order of the
// kind's table above.  0, or 1 as INF_E_H (element 0 answers nothing).
struct MiembroHormigon {
  std::string kind;
  double fck = 0, fyk = 0, fykt = 0, cma = 0, cmh = 0, rec = 0;
  std::array<double, 7> datos{};
};
int datos_miembro_hormigon(int NE, MiembroHormigon& m);

// The section data of design profile kp (model::EDATSEC_H), for the code
// that also reads the element service, whose header the model's section
// header cannot stand beside.  0, or 1 after the fatal-error report.
int seccion_hormigon(int kp, std::span<double> datos);

// The densities of concrete and steel in the units system (its first 4
// characters): false for a system without them.
bool densidades_hormigon(std::string_view system, double& roh, double& roa);

}  // namespace checks

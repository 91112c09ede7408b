// Global buckling constraints of buckling macro-elements by the omega method.
//
// A buckling macro-element is a chain of bars that buckles as one member.
// For each global-buckling constraint of the design problem (a row of
// I_RPG: column 1 the macro-element m, column 2 the load state s) the mean
// axial force of m, amplified by the omega coefficient of its slenderness,
// plus the bending stresses of its governing end moments, is compared with
// the allowable stress: REST = 1 - sigma* / sigma_adm, with I_REST = (5, m,
// s).  The section data are the length-weighted means of m's bars.
//
// Arrays read, under the caller's owner prefix (the design data; the
// model's own arrays are seen under every prefix): NMEP, IMEP, LMEP, BETA
// (R, per macro-element: the coefficients of planes 1 and 2), SIGM (R, per
// property row: column 2 the allowable stress, 3 the stress of omega),
// PROPEP (1 A; 9, 10 the moduli about y for My <= 0 and My > 0; 11, 12
// those about z; 14, 15 the radii of gyration of planes 2 and 1), PROM
// (column 1 E), INFE (3 material, 4 property row), LONG, I_RPG, NPD, NCD.
//
// Forces: the mean axial force N is tension-positive: -"ESF1"(1) of a
// pinned bar (its end-1 component), (F7 - F1) / 2 of a rigid-jointed bar's
// "ESFE".  The end moments of a rigid-jointed bar: My from -F5 or F11,
// Mz from F6 or -F12, the one of larger magnitude at either end.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "model/thin_walled.hpp"

namespace checks {

inline constexpr double kPi2Global = 9.8696044;  // pi squared of the omega method here
inline constexpr int kFamiliaPandeo = 5;         // family code of the buckling constraints

// The arrays of the macro-elements and their bars, as the buckling
// constraints read them.
struct DatosMacroelementos {
  int NE = 0, NMEP = 0, NPD = 0;
  std::span<const std::int32_t> INFE;  // NE x ncINFE
  int ncINFE = 0;
  std::span<const std::int32_t> IMEP;
  std::span<const double> LMEP, LONG;
  model::Tabla<const float> BETA, SIGM;
  model::Tabla<const double> PROPEP, PROM;
  // The bars of each macro-element 1..NMEP in element order (IndexaMacroelementos).
  std::vector<std::vector<int>> barras;
  // INFE(e, c)
  int infe(int e, int c) const {
    return INFE[static_cast<std::size_t>(e - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(NE)];
  }
  // The bars of macro-element m (none outside 1..NMEP).
  const std::vector<int>& de(int m) const {
    static const std::vector<int> none;
    return m >= 1 && static_cast<std::size_t>(m) <= barras.size() ? barras[static_cast<std::size_t>(m - 1)] : none;
  }
};

// Lists the bars of every macro-element from IMEP (the first NE entries),
// so that a constraint visits the bars of its own macro-element only.
void IndexaMacroelementos(DatosMacroelementos& d);

// Looks the arrays up (routine names the fatal report of a missing one);
// recomputes the macro-element lengths when NCD > 0 or LMEP(1) = 0.
// rows_name is "I_RPG" or "I_RPL", found into rows.  0; or 1 after the
// fatal report.
int DatosPandeoMacro(std::string_view routine, std::string_view rows_name, DatosMacroelementos& d,
                     model::Tabla<const std::int32_t>& rows);

// The two ends of the chain of macro-element m: the end element of side a
// and of side b (the first element of m starts both).  0; or 1 after
// "**ERROR** en detección de los" / "extremos del macroelemento " m and the
// fatal report of routine (a bar that does not continue the chain built by
// the bars before it).
int ExtremosMacroelemento(int m, const DatosMacroelementos& d, std::string_view routine, int& first, int& end_a,
                          int& end_b);

// The mean axial force N of macro-element m in load state s (tension
// positive), 0, and its governing end moments Mz and My.  0; or 1 after the
// fatal report "ESFMEP".
int ESFMEP(int s, int m, const DatosMacroelementos& d, double& N, double& zero, double& Mz, double& My);

// The omega-method stress sigma* of a macro-element of type "BNAE" or
// "BNRE": slenderness beta L / i of each plane, omega of each, the bending
// stresses with 0.9 on the moment term where one moment acts alone.
// N >= 0 (no compression) gives 0.  0; or 1 after " Tipo de elemento "
// type " no válido" and the fatal report "PANDGE" (also for a zero area or
// a zero modulus where it divides).
int PANDGE(std::string_view type, double L, double beta1, double beta2, double A, double Wz_neg, double Wz_pos,
           double Wy_pos, double Wy_neg, double i2, double i1, double N, double unused, double Mz, double My,
           double E, double sigma_w, double& sigma_star);

// Appends one buckling constraint after nc: REST(nc) = value, I_REST(nc, 1
// .. 3) = 5, item, s.  0; or 1 when REST holds no more room (its line and
// the fatal report of routine).
int AnadeRestriccionPandeo(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int& nc, double value,
                           int item, int s, std::string_view routine);

// The constraints of load state s: for each row of I_RPG of state s, in
// row order, one value appended after nc.  0; or 1 after the fatal report.
int ERESPG(int s, std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPG, int& nc,
           const DatosMacroelementos& d, const model::Tabla<const std::int32_t>& I_RPG);

// Every global-buckling constraint of every load state, appended to REST
// (NREST values) and I_REST (NREST x 4) after nc; NRPG is the number of
// rows of I_RPG.  A failure ends in the fatal-error report ("MRESTPG_V" or
// the routine below that detected it); the constraint vector is then
// incomplete.
void MRESTPG_V(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPG, int& nc);

}  // namespace checks

// Reinforced-concrete member checks: the constraint value of one bar in
// one load state.
//
// The stress-constraint executor of the optimisation calls DTENN_H for the
// kind "TN_H" (normal stresses: bending with or without axial force, and
// the minimum bending reinforcement of rectangular beams), DTENT_H for
// "TT_H" (shear, and the minimum transverse reinforcement) and DTENTO_H for
// "TO_H" (torsion).  Each dispatches by element type and section kind
// ("VHSR", "VHST", "PHSR", "PHSC") to its routine, which reads the section
// through INF_E_H (checks/concrete_info.hpp) and the end forces through
// inf_esfs, calls the section checks and combines the partial values
// 1 − demand/capacity (≥ 0 passes) into VALOR, mostly by the smooth minimum
// of C_REST.
//
// End forces are the components stored for the bar, in local axes: a
// member is compressed when FX1 > 0 and FX2 < 0.  Values are in the
// problem's units, which the section checks require to be "mt" or "mkp".
//
// Each returns 0 with VALOR set, or 1 after the fatal-error report (STATUS
// 1), VALOR then left as it was.  Pinned and planar bars have no normal-
// stress check: DTENN_H gives them 1, with one notice per load of a model.
#pragma once

#include <span>
#include <string_view>

namespace checks {

int DTENN_H(int NE, int IHC, double& VALOR);
int DTENT_H(int NE, int IHC, double& VALOR);
int DTENTO_H(int NE, int IHC, double& VALOR);

int TENN_H_VHSR(int NE, int IHC, double& VALOR);
int TENN_H_VHST(int NE, int IHC, double& VALOR);
int TENN_H_PHSR(int NE, int IHC, double& VALOR);
int TENN_H_PHSC(int NE, int IHC, double& VALOR);
int TENT_H_VHSR(int NE, int IHC, double& VALOR);
int TENT_H_VHST(int NE, int IHC, double& VALOR);
int TENT_H_PHSR(int NE, int IHC, double& VALOR);
int TENT_H_PHSC(int NE, int IHC, double& VALOR);
int TENTO_H_VHSR(int NE, int IHC, double& VALOR);
int TENTO_H_VHST(int NE, int IHC, double& VALOR);
int TENTO_H_PHSR(int NE, int IHC, double& VALOR);
int TENTO_H_PHSC(int NE, int IHC, double& VALOR);

// Minimum bending reinforcement of a rectangular section: 1 − Asmin/As,
// with Asmin0 = 0.04·fcd·Ac/fyd and, when As is below it, Asmin the
// reduced requirement of the moment |M| (between 0 and Asmin0).
double AMIN_FLEX(double M, double As, double fcd, double h, double rec, double Ac, double fyd);

// Combines the values G into VALOR: mode "CRES" their smallest; "KRST" the
// Kreisselmeier-Steinhauser smooth minimum −ln(Σ exp(−ρ·g))/ρ, each
// exponent at most 200, ρ ≤ 0 becoming 10 (written back into PARAM).
// 0, or 1 after the report of an unknown mode and the fatal-error report.
int C_REST(std::string_view MODO, double& PARAM, std::span<const double> G, double& VALOR);

// The state of the member checks that lasts for a loaded model: the notice
// of unchecked pinned and planar bars given once.
struct EstadoComprobacionesHormigon {
  bool aviso_barras_sin_comprobar = false;
};
inline EstadoComprobacionesHormigon ESTADO_HORMIGON;

// Start-up and load reset of that state.
void IniComprobacionesHormigon();

}  // namespace checks

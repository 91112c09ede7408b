// Reinforced-concrete sections in simple bending, and the units service of
// every concrete section check.
//
// A section check takes the geometry, the characteristic strengths with
// their partial safety factors (fck with cmh, fyk with cma) and the
// reinforcement of one cross-section in the caller's units (units system
// "mt" or "mkp": metres, tonnes or kiloponds, t/m² or kp/m², t·m or kp·m,
// areas in m²) and gives its ultimate strength in the caller's units.  It
// reads no pool and keeps no state; the caller's values are never changed.
// Each returns 0, or 1 after its report and the fatal-error report (STATUS
// 1), its result then left as it was.
//
// Material model: steel elastic–perfectly plastic, Es = 2.1·10¹⁰ kp/m²,
// limit strain 0.01; concrete parabola–rectangle, 0.002 at the end of the
// parabola, ultimate 0.0035, peak 0.85·fcd, no tensile strength.  The T
// sections use the rectangular block 0.85·fcd over y = 0.8·x.
#pragma once

namespace checks {

inline constexpr double kModuloAcero = 2.1e10;        // kp/m²
inline constexpr double kDeformacionAcero = 0.01;     // limit tensile strain
inline constexpr double kDeformacionHormigon = 0.0035;  // ultimate compressive strain

// The factors of the current units system (SISUNI): length, force,
// reinforcement area, stress and moment: "mt" (1, 1000, 1, 1000, 1000),
// "mkp" (1, 1, 1, 1, 1).  Another system is reported and the factors are
// left unset: 1.
int UNI_H(double& f1, double& f2, double& f3, double& f4, double& f5);

// Ultimate moment Mult (≥ 0) of a rectangular section b × h with tension
// steel Ast and compression steel Asc, each at the cover r from its face;
// the neutral axis by a secant search on the force balance.
int CMFSSR(double b, double h, double r, double fyk, double cma, double fck, double cmh, double Ast, double Asc,
           double& Mult);

// The balance of CMFSSR at the relative neutral-axis depth xi, with the
// mechanical ratios w1 = Ast·fyd/(fcd·b·d), w2 = Asc·fyd/(fcd·b·d):
// mu = moment about the tension steel / (fcd·b·d²), R = force residual /
// (fcd·b·d).  Internal units.
void EQFSSR(double xi, double w1, double w2, double r, double d, double fyd, double& mu, double& R);

// Ultimate moment of a T section (flange b × hf on the compressed side,
// web bw, total depth h); the rectangular result of width b when the block
// stays in the flange.
int CMFSST(double b, double h, double bw, double hf, double r, double fyk, double cma, double fck, double cmh,
           double Ast, double Asc, double& Mult);

// Ultimate moment of an inverted T section (flange b × hf on the tensioned
// side); the block depth by damped fixed-point steps.
int CMFSTI(double b, double h, double bw, double hf, double r, double fyk, double cma, double fck, double cmh,
           double Ast, double Asc, double& Mult);

// Steel stresses of a doubly reinforced section at the neutral-axis depth
// x: s1 of the tension steel (≤ fyd), s2 of the compression steel (within
// ±fyd, positive in compression).
void TACERO(double x, double d, double r, double fyd, double Es, double es, double ecu, double& s1, double& s2);

}  // namespace checks

// The member stress laws: six stresses at four section points of every bar
// at its 21 law points, derived from the force laws (LEYES.LeyTens,
// laws.hpp), and the bar stresses TEnn rewritten from them.
//
// Stress components: 1 SxE normal stress N/A ± My/Iy·c1 ± Mz/Iz·c2; 2 Pa1E
// and 3 Pa2E the same with the buckling coefficient of plane 1 or 2 on the
// axial part when N < 0; 4 TxyE = Vy/Ay + τT and 5 TxzE = Vz/Az + τT, with
// the torsion stress τT = |T/It|·rT; 6 TEVM = |SxE|.  Section points carry
// the signs (sy, sz) = (-,-), (+,-), (+,+), (-,+) on the bending terms and
// are then reordered by the element angle β: +90 keeps them, -90 takes 3,
// 4, 1, 2, otherwise (0) 4, 1, 2, 3.  Levers: a rectangular section (b or h
// given) c1 = h/2, c2 = b/2 (swapped when β = ±90); a circular one (De) the
// radius split by the angle of the moment pair.  The torsion lever of a
// rectangular section is half its larger side, of a circular one its radius.
// A pinned bar has SxE = Pa1E = Pa2E = N/A (with buckling in compression)
// and no shear.
//
// The section of a bar (element service orders "TIPA", "PROE", "Beta") and
// its buckling coefficients (ENGANCHES_LEYES.Inf_Pandeo, asked only once a
// law point is in compression) are read once per bar and computation.
//
// Notices to the warnings file (mode "IFAVS"), each given once per
// computation: missing Iy or Iz, missing b, h and De, the bending stress
// that cannot be worked out (My, Mz), and the buckling coefficient that
// cannot be had (plane 1, plane 2); the first bar that meets the condition
// is named.  A computation is the run from element 1, state 1, point 1.
//
// TEnn (D, 6 x 2 x NE) of each state holds the extremes of the bars' ends;
// in a model that also has plane elements, a TEnn of the plane layout (10 x
// (nodes + 5) x NE) keeps it and only the bars' records (component 1..6,
// point 1..2) are written, so that the plane stresses stay.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace results {

// Computes the stress laws for a criterion ("Todos", "Simples",
// "Combinados", "Envolventes"), computing the force laws first when they
// are missing or belong to other dimensions; then mCopiaTensiones and the
// conversion of the results (MCIR_ULVT).  A model whose element 1 is not a
// bar has none.  Failure: STATUS := 1, "** ERROR **  En Cálculo Leyes
// Tensiones", no stress laws.  Runs under the analysis data set's prefix
// and puts the caller's back on every way out.
void CalculoLeyesTensiones(std::string_view criterion);

// The 24 stresses of element e in state s at law point p: value (section
// point k, component c) at rec[6(k-1) + c - 1].  Needs the force laws.  0;
// or 1 (record zero) when the element, state or point lies outside the
// laws or its data cannot be had (STATUS := 1, "** ERROR ** En
// TensionesElemento").  A non-bar gives the zero record and 0.
int TensionesElemento(int e, int s, int p, std::span<double, 24> rec);

// Rewrites TEnn of the states the criterion covers with the end extremes
// of the stress laws.  "** ERROR ** En mCopiaTensiones" when a name or an
// array cannot be made (the copy stops; STATUS unchanged).
void mCopiaTensiones(std::string_view criterion);

// The extremes of stress component c of element e in state s at the first
// and at the last law point: of the four section points, the maximum when
// |maximum| > |minimum|, else the minimum.  0; 1 (both 0) outside the laws.
int TensExtremosElem(int e, int s, int c, double& first, double& last);

// ---- the stress kernel ------------------------------------------------------------

// What the stresses of a bar need: its kind and section.
struct SeccionLeyes {
  bool truss = false;  // a pinned bar (else rigid-jointed)
  double A = 0.0, Ay = 0.0, Az = 0.0, It = 0.0, Iy = 0.0, Iz = 0.0;
  double b = 0.0, h = 0.0, De = 0.0;
  double beta = 0.0;  // degrees: 0, +90 or -90
};

// The forces at one law point (N, Vy, Vz, T, My, Mz) and the buckling
// coefficients ω1, ω2 (used when N < 0).
struct ValoresPunto {
  std::array<double, 6> F{};
  double w1 = 0.0, w2 = 0.0;
};

// Which of the section's data are missing: what the notices say.
struct Carencias {
  bool bending_y = false;  // My != 0 with neither b nor Iy (nor De)
  bool bending_z = false;  // Mz != 0 with neither h nor Iz (nor De)
};

// The bending stresses of a rigid-jointed bar that its section cannot give
// (none for a pinned bar).
Carencias carencias_flexion(const SeccionLeyes& sec, double My, double Mz);

// The 24 stresses of one law point (layout of TensionesElemento).
void tensiones_punto(const SeccionLeyes& sec, const ValoresPunto& v, std::span<double, 24> rec, Carencias& faltan);

}  // namespace results

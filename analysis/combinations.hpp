// Combined load states: the results of each combination as the weighted sum
// of the results of the simple load cases.
//
// With NECS simple cases and NECC combinations, combination i is load state
// NECS + i, and ESCO (D, NECC x NECS) holds in (i, k) the factor of simple
// case k in it; a factor of exactly 0 leaves the case out (its arrays need
// not exist).  For each combined state s COMBI deletes and creates anew, in
// the layouts of the simple cases:
//
//   DEs  (NEQ)               when the model has equations
//   ESs  (the shape of ES01) when ES01 exists
//   TEs  (the shape of TE01) and TNs (10 x NU)  with plane elements and TE01
//   FUs  (NEQ + NR), REs (NR)
//
// Everything linear in the displacements is summed.  What is not is
// recomputed from the summed values: the strain-energy density of the
// pinned bars, ES(2,1,e) = N²/(2A²E); the derived components 4..10 of the
// plane stresses, from the summed sigma X, sigma Y, tau XY by the rule of
// the stress step (plane_stresses.hpp); and the nodal stresses TNs, smoothed
// from the combined element stresses as for a simple case (the smoothing is
// linear in the element values, so its first components are the weighted
// sums of the simple cases' nodal values).
//
// Every routine works under the analysis data set's prefix and puts the
// caller's back on every way out.  A failure of the pool is the fatal-error
// report with the routine's name (STATUS = 1), and the step stops there.
#pragma once

#include <span>

#include "analysis/load_vectors.hpp"

namespace analysis {

// The coefficients of the combinations: ESCO(i, k) = factor of simple case
// k in combination i.
struct Ponderaciones {
  TablaD ESCO;
  int NECS = 0, NECC = 0;
  double operator()(int i, int k) const { return ESCO(i, k); }
};

// The step.  With combinations: "Estados combinados ..." in the status bar,
// then MSDESE, MSESFE, MSTENE, MSFNUE up to the first that fails; report 0
// makes that failure fatal (ErrorIrrecuperable "COMBI").  Without: report
// 1 writes " * ATENCION * No existen estados combinados" to the evolution
// file.  0 done (or nothing to do), 1 when a quantity could not be combined.
int COMBI(int report);

// One routine per quantity: displacements, element forces, element stresses
// (with the nodal stresses), nodal forces with reactions.  0 done or nothing
// to do (a missing ES01 / TE01 is a notice in the errors file), 1 when data
// were missing (its message is in the errors file).
int MSDESE();
int MSESFE();
int MSTENE();
int MSFNUE();

// The sums of combination i into the new arrays: for every simple case k
// with a factor c != 0, the array of case k times c is added entry by entry
// (ES / TE over their first two dimensions and NE elements; MSFUKH both FU
// and RE, FU looked at first).  0, or 1 after the message naming the case
// whose array is missing or of another shape.
int MSDEKH(const Ponderaciones& w, int i, std::span<double> DE);
int MSESKH(const Ponderaciones& w, int i, const TablaD& ES, int NE);
int MSTEKH(const Ponderaciones& w, int i, const TablaD& TE, int NE);
int MSFUKH(const Ponderaciones& w, int i, std::span<double> FU, std::span<double> RE);

}  // namespace analysis

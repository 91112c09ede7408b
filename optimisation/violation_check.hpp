// The check of excessively violated constraints: whether the constraint
// values REST of the last evaluation violate any constraint (the
// equalities apart) by more than the accuracy ACC of mathematical
// programming.  The report goes to the results file and then to the
// evolution file.
#pragma once

#include <span>

namespace optimisation {

// violated = 1 when some REST(i), nri < i <= nrest, is below -|ACC|; stop
// = violated, but 0 when NMAXRO (PRPD(3)) is below 1; worst = the smallest
// of those values when below 0, else 0.  A failing pool operation ends in
// the fatal-error report "MREVRE".
void MREVRE(int& violated, int& stop, double& worst);

// The worker on plain values: what MREVRE answers, its report on the units.
void EREVRE(std::span<const double> REST, int nrest, int nri, double ACC, int NMAXRO, int& violated, int& stop,
            double& worst, int results_unit, int evolution_unit);

}  // namespace optimisation

// The derivative check: the analytic derivatives of the objective and of
// the constraints against derivatives by finite differences at the current
// design, as relative differences in per cent on the results file.  The
// derivative kinds of ODER are changed for the check's own evaluations and
// put back at the end.
#pragma once

#include <span>

namespace optimisation {

// Makes the work arrays DFOA, DREA, DFON, DREN, runs EPCOMPD and deletes
// them; a pool failure: the fatal-error report "MP_COMPDER".
void MP_COMPDER();
void EPCOMPD();

// The comparison on the results unit: 200 (A - N) / (A + N) for the
// objective's nv derivatives and each of the nc constraints' (a column
// per variable, nc rows), A kept at least 1e-10 away from 0, four values
// to a record; a sum A + N of 0 is written as asterisks.
void escribe_comparacion(int unit, std::span<double> DFOA, std::span<const double> DFON, std::span<double> DREA,
                         std::span<const double> DREN, int nv, int nc);

}  // namespace optimisation

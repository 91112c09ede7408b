// The search data of the discrete-profile runs: for every design property,
// the profile series in which a real profile is chosen for it and the
// condition on the profile labels, from its profile code (TIPP).
//
//   GAMAD  A8   series: "L" (LS..), "LC" (LC..), "TUBV" (TUBV, TUB), "MIPE",
//               "IPE", "IPND", "IPNC", "IPN", "HEB", "UPNC", "UPNP", "UPN"
//   COND   A12  condition: the series name; "L" for LS00, "LC" for LC00,
//               "T" for TUBV; a size suffix "." + digits for the sized
//               codes (LS05 ".5", LS12 ".12", TUB ".B")
//   IDPERF A12  the profile finally chosen (blank here)
// Codes of four letters and of three (blank-padded) are compared whole, LS
// and LC on their first two characters.  A code that is no profile stops
// the load.
#pragma once

#include <string_view>

namespace design {

// Creates GAMAD, COND and IDPERF with one entry per design property (the
// rows of TIPP; none when there is no TIPP) and fills the first two.  The
// fatal-error report "CONDIS" after a pool failure.
void CONDIS();

// The worker: fills n series and conditions from n profile codes (4
// characters each, GAMAD 8 and COND 12).  A code that matches no profile
// writes its records and ends in the fatal-error report "ECONDIS"; the
// later entries stay blank.  0 or 1.
int ECONDIS(int n, const char* TIPP, char* GAMAD, char* COND);

}  // namespace design

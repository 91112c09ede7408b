// One sub-problem of the approximation loop: its move limits (LIMVAR), its
// solution in primal form by NLPQL or VF13 with restarts (PRIMAL) or
// through its dual (DUAL), the dispatch between them (SUBPRO), and the
// convergence test that follows it (CONVER).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace optimisation {

// The move-limit options of a cycle (OpcionesAP).
struct OpcionesLimites {
  std::string limov = "SI  ", tlims = "VMIN", tlims2 = "VMIN", implv = "NO  ";
  double incv = 0.1, inci = 0.1, incv2 = 0.1, inci2 = 0.1, faclv = 1.0, explv = 1.0, mini = 0.0, mins = 0.0;
};

// What a cycle works with (REMESU): the method, the algorithm, the sizes,
// the move-limit options and the tolerances.
struct DatosCiclo {
  std::string meto, algo;
  int n = 0, m = 0, ndv = 0;
  OpcionesLimites limites;
  double erfu = 1e-4, erva = 1e-4;
};

// The cycle's data read from the pool; false after the fatal-error report
// "REMESU".
bool REMESU(DatosCiclo& d);

inline constexpr int kMaxVariablesLimites = 100;

// The move limits of sub-problem k around XO inside XLV..XUV into XUMI,
// XUMA (and XAMI, XAMA the same); kind(i) gives "VPRO" or "VGEO" for
// variable i (from 0).  The increments decay by FACLV v^EXPLV once per
// sub-problem after the first.  With IMPLV "SI" the table goes to the
// results unit.  false after the records and the fatal-error report "LIMVAR".
bool LIMVAR(const OpcionesLimites& o, int k, std::span<const double> XO, std::span<const double> XLV,
            std::span<const double> XUV, std::span<double> XUMI, std::span<double> XUMA, std::span<double> XAMI,
            std::span<double> XAMA, std::span<const std::string> TXVD,
            const std::function<std::string(int)>& kind, int results_unit);

// The test of sub-problem k: variable 1 when every variable moved by at
// most ERVA relatively (2 |x0 - x| / (|x0| + |x|)), else objective 1 when
// the objective changed by at most ERFU; the message on the evolution and
// the results files.  With print the table of the changes first.
void CONVER(int& variable, int& objective, std::span<const double> x, std::span<const double> x0, double f,
            double f0, std::span<const double> XUV, std::span<const double> XLV, double erva, double erfu, int k,
            bool print, int results_unit, int evolution_unit);

// The sub-problem of the cycle: the expansion point (XO, FO), the move
// limits, and the solution into VOPT.
void SUBPRO(const DatosCiclo& d);
// The primal sub-problem by "NLPQ" or "VF13".
void PRIMAL(std::string_view algorithm);

}  // namespace optimisation

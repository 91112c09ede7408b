// The check of excessively violated constraints: MREVRE.
#include "optimisation/violation_check.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "optimisation/pool_access.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

// Constraints are numbered from 1 and the first nri, the equalities, are skipped. REST must hold
// at least nrest values; MREVRE checks this before the call.
void EREVRE(std::span<const double> REST, int nrest, int nri, double ACC, int NMAXRO, int& violated, int& stop,
            double& worst, int results_unit, int evolution_unit) {
  // The sign of ACC does not matter: 0.001 and -0.001 both give the limit -0.001. A value equal to
  // the limit passes.
  const double limit = -std::fabs(ACC);
  violated = stop = 0;
  worst = 0.0;
  int worst_at = 0;
  std::vector<int> IRV;
  for (int i = nri + 1; i <= nrest; ++i) {
    const double v = REST[static_cast<std::size_t>(i - 1)];
    if (v < limit) {
      violated = stop = 1;
      IRV.push_back(i);
    }
    // Followed for every value below 0, not just those beyond the limit: a lone -0.0005 with ACC
    // 0.001 gives worst = -0.0005 and violated = 0.
    if (v < worst) worst = v, worst_at = i;
  }
  // Only the request to stop is dropped; violated and the report still tell of the constraints.
  if (NMAXRO < 1) stop = 0;

  for (int u : {results_unit, evolution_unit}) {
    if (u <= 0) continue;
    core::write_list(u, {"Modulo de comprobacion de restricciones"});
    core::write_list(u, {std::string(40, '=')});
    core::write_list(u, {"Precisión en algoritmo de optimización   "_l1, ACC});
    core::write_list(u, {"Valor máximo admisible de violación      "_l1, limit});
    if (violated == 0) {
      core::write_list(u, {"No hay restricciones de diseño excesivamente violadas"_l1});
      continue;
    }
    core::write_list(u, {"Restricciones de diseño excesivamente violadas"_l1});
    core::write_list(u, {std::string(46, '-')});
    core::write_list(u, {"Maxima violación "_l1, worst, " en restricción "_l1, worst_at});
    for (int i : IRV) core::write_list(u, {i, REST[static_cast<std::size_t>(i - 1)]});
  }
}

void MREVRE(int& violated, int& stop, double& worst) {
  // Cleared first, so a failure below leaves all three answers at 0.
  violated = stop = 0;
  worst = 0.0;
  Arreglo icpd, rest, prpd;
  double acc = 0.0;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 2 || !busca_arreglo("REST", rest) ||
      !busca_arreglo("PRPD", prpd) || prpd.size() < 3 || !doble("ACC", acc))
    return void(fatal("MREVRE"));
  const int nrest = core::IA(icpd.pos)[0], nri = core::IA(icpd.pos)[1];
  // The span below is built from nrest, so the stored array must be at least that long.
  if (nrest < 0 || static_cast<int>(rest.size()) < nrest) return void(fatal("MREVRE"));
  // The list of the constraints to consider (IRDC) does not change the answer.
  EREVRE({core::DA(rest.pos), static_cast<std::size_t>(nrest)}, nrest, nri, acc,
         static_cast<int>(core::DA(prpd.pos)[2]), violated, stop, worst, core::FICHSES.IFSAL, core::FICHSES.IFEVD);
}

}  // namespace optimisation

// The profile data of the discrete methods, made on first use.
#include "optimisation/discrete_profiles.hpp"

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/discrete_conditions.hpp"
#include "design/reader_support.hpp"
#include "input/options.hpp"
#include "model/databases.hpp"

namespace optimisation {

int asegura_perfiles_discretos() {
  if (design::existe("GAMAD")) return 0;
  core::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.set(input::kPrefijoDatos1, input::kPrefijoDatos2) != 0) {
    core::ErrorIrrecuperable("asegura_perfiles_discretos");
    return 1;
  }
  design::CONDIS();
  if (core::STATUS != 0) return 1;
  if (model::PERFIL("ABRE") != 0) {
    if (core::STATUS == 0) core::ErrorIrrecuperable("asegura_perfiles_discretos");
    return 1;
  }
  return prefix.restore() == 0 ? 0 : (core::ErrorIrrecuperable("asegura_perfiles_discretos"), 1);
}

}  // namespace optimisation

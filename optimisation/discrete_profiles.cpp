// The profile search data of the discrete methods.
#include "optimisation/discrete_profiles.hpp"

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/discrete_conditions.hpp"
#include "design/reader_support.hpp"
#include "model/databases.hpp"
#include "model/info_services.hpp"

namespace optimisation {

void asegura_perfiles_discretos() {
  if (design::existe("GAMAD") && design::existe("COND") && design::existe("IDPERF")) return;
  {
    // Made beside the design properties, in the program's model.
    model::GuardaPrefijo prefix;
    if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return core::ErrorIrrecuperable("CONDIS");
    for (const char* name : {"GAMAD", "COND", "IDPERF"})
      if (design::borra(name) != 0) return core::ErrorIrrecuperable("CONDIS");
    design::CONDIS();
    if (core::STATUS != 0) return;
  }
  if (model::PERFIL("ABRE") != 0 && core::STATUS == 0) core::ErrorIrrecuperable("PERFIL");
}

}  // namespace optimisation

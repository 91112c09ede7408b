// The profile data of the discrete methods, made on first use.
#include "optimisation/discrete_profiles.hpp"

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/discrete_conditions.hpp"
#include "design/reader_support.hpp"
#include "model/databases.hpp"
#include "model/info_services.hpp"

namespace optimisation {

int asegura_perfiles_discretos() {
  if (design::existe("GAMAD") && design::existe("COND") && design::existe("IDPERF")) return 0;
  const auto fatal = [](const char* name) {
    if (core::STATUS == 0) core::ErrorIrrecuperable(name);
    return 1;
  };
  {
    // Made beside the design properties, in the program's model; a part
    // left by an earlier failure is made again whole.
    model::GuardaPrefijo prefix;
    if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return fatal("CONDIS");
    for (const char* name : {"GAMAD", "COND", "IDPERF"})
      if (design::borra(name) != 0) return fatal("CONDIS");
    design::CONDIS();
    if (core::STATUS != 0) return 1;
  }
  if (model::PERFIL("ABRE") != 0) return fatal("PERFIL");
  return 0;
}

}  // namespace optimisation

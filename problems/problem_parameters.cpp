// The parameters of a built-in design problem.
#include "problems/problem_parameters.hpp"

#include <algorithm>
#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"

namespace problems {

int DeclaraParametros(std::span<const double> values) {
  int flag = 0, pos = 0;
  // An existing PSOP is deleted first, since the number of values may differ. With no values it
  // stays deleted and the copy below moves nothing.
  const bool ok = core::EXISTE("PSOP", flag) == 0 && (flag == 0 || core::BORRA("PSOP") == 0) &&
                  (values.empty() || core::CREA("PSOP", "D", static_cast<int>(values.size()), 1, 1, pos) == 0);
  if (!ok) {
    core::ErrorIrrecuperable("DeclaraParametros");
    return 1;
  }
  std::copy(values.begin(), values.end(), core::DA(pos));
  return 0;
}

std::span<double> ParametrosProblema() {
  int flag = 0, pos = 0, nf = 0, nc = 0, np = 0, len = 0;
  std::string type;
  // A failed look-up gives the same empty span as a problem without parameters, so callers cannot
  // tell the two apart.
  if (core::EXISTE("PSOP", flag) != 0 || flag == 0 || core::TAMANO("PSOP", nf, nc, np, type, len) != 0 ||
      core::BUSCA("PSOP", pos) != 0)
    return {};
  return {core::DA(pos), static_cast<std::size_t>(nf) * nc * np};
}

}  // namespace problems

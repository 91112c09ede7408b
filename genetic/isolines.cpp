#include "genetic/isolines.hpp"

namespace genetic {

// Will redraw every iso-line graph of the iso-line optimisation; nothing to
// draw until that optimisation exists.
void DibFunsOptimIso(std::string_view /*mode*/) {}

}  // namespace genetic

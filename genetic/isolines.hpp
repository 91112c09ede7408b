// The iso-line optimisation, as the program shell calls it.
#pragma once

#include <string_view>

namespace genetic {

// Redraws the iso-line graphs ("TODO" every one).
void DibFunsOptimIso(std::string_view mode);

}  // namespace genetic

// Views of the pool's double arrays for the gradient-based methods, which
// work on them in place, and the index of a count.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/pool.hpp"
#include "design/reader_support.hpp"

namespace optimisation {

inline std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A double array of the pool of at least `least` elements as a span; false
// when it is missing or shorter.
inline bool vista(std::string_view name, std::span<double>& out, std::size_t least = 0) {
  design::Arreglo a;
  if (!design::busca_arreglo(name, a) || a.size() < least) return false;
  out = {core::DA(a.pos), a.size()};
  return true;
}

}  // namespace optimisation

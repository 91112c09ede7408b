// Views of the pool's double and integer arrays for the gradient-based methods, which
// work on them in place, and the index of a count.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The same for an integer array.
inline bool vista(std::string_view name, std::span<std::int32_t>& out, std::size_t least = 0) {
  design::Arreglo a;
  if (!design::busca_arreglo(name, a) || a.size() < least) return false;
  out = {core::IA(a.pos), a.size()};
  return true;
}

}  // namespace optimisation

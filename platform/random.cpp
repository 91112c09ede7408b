// The toolkit's uniform random numbers.
#include <random>

#include "platform/toolkit.hpp"

namespace platform {

namespace {
std::mt19937& generador() {
  static std::mt19937 g(5489u);
  return g;
}
}  // namespace

// 24 random bits over 2^24: strictly below 1.
double uniform_random() { return static_cast<double>(generador()() >> 8) * (1.0 / 16777216.0); }

void seed_uniform_random(std::uint32_t seed) { generador().seed(seed); }

}  // namespace platform

/*
 * Sets the C library's trim threshold to 128 << 20 = 134,217,728 bytes, and trims on demand.
 */
#include "platform/heap.hpp"

#include <malloc.h>

namespace platform {

namespace {

constexpr int kMontonRetenido = 128 << 20;

}  // namespace

void conserva_monton_libre() { mallopt(M_TRIM_THRESHOLD, kMontonRetenido); }

void devuelve_monton_libre() { malloc_trim(0); }

}  // namespace platform

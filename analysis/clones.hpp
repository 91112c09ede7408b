// The attribute that builds a routine twice, for any x86-64 and for one with
// AVX2 and FMA, the processor choosing at load time; nothing elsewhere.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define VORTANE_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define VORTANE_CLONES
#endif

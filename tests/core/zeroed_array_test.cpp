// The system-zeroed arrays: their large pages made ahead of the first
// writes, in runs that share no large page; arrays of small pages, and the
// clearing of either in place.
#include "core/zeroed_array.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

TEST(ZeroedArray, RunsOfLargePagesAreMadeAheadAndReadAsZero) {
  // 20 MB and a little: a mapping of its own, with large pages, whose end
  // lies inside a large page.
  const std::size_t n = (std::size_t{20} << 20) / sizeof(float) + 123;
  core::ZeroedArray<float> a(n);
  ASSERT_TRUE(a.mapped());
  ASSERT_EQ(a.size(), n);

  // Bounds from anywhere: each starts a large page (or is the end), and
  // the first at or after its element.
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = 1000; i < n; i += n / 7) {
    const std::size_t b = a.pagina_grande(i);
    ASSERT_GE(b, i);
    ASSERT_LE(b, n);
    if (b < n) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data() + b) % kLargePage, 0u) << i;
      EXPECT_LT(b - i, kLargePage / sizeof(float)) << i;
    }
    if (b > bounds.back() && b < n) bounds.push_back(b);
  }
  bounds.push_back(n);
  EXPECT_EQ(a.pagina_grande(n), n);
  ASSERT_GT(bounds.size(), 4u);

  for (std::size_t r = 0; r + 1 < bounds.size(); ++r) a.prepara_paginas(bounds[r], bounds[r + 1]);
  a.prepara_paginas(5, 5);   // an empty run
  a.prepara_paginas(0, n + 1);  // past the end: nothing
  bool zero = true;
  for (std::size_t i = 0; i < n; i += 997) zero = zero && a[i] == 0.0f;
  EXPECT_TRUE(zero && a[n - 1] == 0.0f);

  a[n - 1] = 4.0f;
  a[bounds[1]] = 2.0f;
  EXPECT_EQ(a[n - 1], 4.0f);
  EXPECT_EQ(a[bounds[1]], 2.0f);
  EXPECT_EQ(a[bounds[1] - 1], 0.0f);
}

TEST(ZeroedArray, ASmallArrayHasNoPagesOfItsOwn) {
  core::ZeroedArray<double> a(100);
  EXPECT_FALSE(a.mapped());
  EXPECT_EQ(a.pagina_grande(3), 100u);
  a.prepara_paginas(0, 100);  // nothing to make
  EXPECT_EQ(a[99], 0.0);
}

// Cleared in place, an array of either kind of pages, mapped or not, reads
// zero everywhere (the last element too) and keeps what is written after.
TEST(ZeroedArray, ClearedInPlaceReadsZeroAndTakesNewValues) {
  struct Case {
    std::size_t n;
    core::Paginas pages;
    bool mapped;
  };
  const Case cases[] = {
      {(std::size_t{3} << 20) / sizeof(float) + 7, core::Paginas::Pequenas, true},
      {(std::size_t{9} << 20) / sizeof(float) + 7, core::Paginas::Pequenas, true},
      {(std::size_t{9} << 20) / sizeof(float) + 7, core::Paginas::Grandes, true},
      {1000, core::Paginas::Pequenas, false},
  };
  for (const Case& c : cases) {
    core::ZeroedArray<float> a;
    a.reset(c.n, c.pages);
    ASSERT_EQ(a.mapped(), c.mapped) << c.n;
    const std::size_t at[] = {0, c.n / 3, c.n / 2 + 1, c.n - 1};
    for (const std::size_t i : at) EXPECT_EQ(a[i], 0.0f) << c.n << " " << i;
    for (const std::size_t i : at) a[i] = 1.5f;
    a.fill_zero();
    ASSERT_EQ(a.size(), c.n);
    bool zero = true;
    for (std::size_t i = 0; i < c.n; i += 331) zero = zero && a[i] == 0.0f;
    for (const std::size_t i : at) zero = zero && a[i] == 0.0f;
    EXPECT_TRUE(zero) << c.n;
    a[c.n - 1] = -2.0f;
    a[c.n / 3] = 3.0f;
    EXPECT_EQ(a[c.n - 1], -2.0f) << c.n;
    EXPECT_EQ(a[c.n / 3], 3.0f) << c.n;
    EXPECT_EQ(a[c.n / 3 + 1], 0.0f) << c.n;
  }
}

}  // namespace

// Arrays of the result tests written straight into the pool, each under the
// prefix of the data set that owns it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.hpp"

namespace results_test {

// The two halves of a data set's prefix.
struct Set {
  std::string_view h1, h2;
};
inline constexpr Set kUlvo{"Ulvo", "90  "}, kVort{"Vort", "ane "}, kComun{"####", "####"};

// The helpers a fixture takes as a base.
struct PoolArrays {
  // The prefix in force, both halves.
  static std::string prefix() {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    return h1 + h2;
  }
  // Runs f under the prefix of s, then puts back the prefix that was in force.
  template <class F>
  static void under(Set s, F&& f) {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF(s.h1, s.h2);
    f();
    core::PONPREF(h1, h2);
  }
  // Creates an integer array of nf x nc x np under s (CREA_C) holding v.
  static void put_ints(Set s, std::string_view name, int nf, int nc, int np, const std::vector<std::int32_t>& v,
                       std::string_view type = "E") {
    under(s, [&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, type, nf, nc, np, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc * np);
      std::copy(v.begin(), v.end(), core::IA(pos));
    });
  }
  // Creates a double array of nf x nc x np under s (CREA_C) holding v.
  static void put_doubles(Set s, std::string_view name, int nf, int nc, int np, const std::vector<double>& v) {
    under(s, [&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "D", nf, nc, np, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc * np);
      std::copy(v.begin(), v.end(), core::DA(pos));
    });
  }
  // Deletes an array of s.
  static void erase(Set s, std::string_view name) {
    under(s, [&] { ASSERT_EQ(core::BORRA(name), 0); });
  }
};

}  // namespace results_test

// Fixture of the tests of the gradient-based methods: the ten-bar truss of
// the examples loaded and its result arrays made, an option of four
// characters set, and the worst constraint of the last evaluation.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"

namespace ten_bar_test {

// The lightest design of the ten-bar truss (stresses 25 ksi, displacements
// 2 in, areas from 0.1 in2), as the literature gives it.
inline constexpr double kPesoOptimo = 5060.85;

class TenBar : public evaluation_test::EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    prepara(example("diez_barras.dvt"));
  }
  static void opcion(std::string_view name, std::string_view value) {
    ASSERT_EQ(core::ESCMDA(name, core::padded(value, 4), 4), 0) << name;
  }
  static double peor_restriccion() {
    const std::vector<double> r = doubles("REST");
    return *std::min_element(r.begin(), r.end());
  }
};

}  // namespace ten_bar_test

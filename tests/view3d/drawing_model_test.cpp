// The drawing model's small rules: perimeter order, point kind codes, value
// labels, the bar values of the forces and stresses, the capacities.
#include "view3d/drawing_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/number_text.hpp"

#include "core/state.hpp"
#include "model_input/line_grammar.hpp"
#include "view3d/model_view.hpp"

namespace {

TEST(DrawingModel, PerimeterOrderPutsTheMidSideNodesBetweenTheCorners) {
  EXPECT_EQ(view3d::orden_perimetro(8), (std::vector<int>{1, 5, 2, 6, 3, 7, 4, 8}));
  EXPECT_EQ(view3d::orden_perimetro(4), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(view3d::orden_perimetro(6), (std::vector<int>{1, 5, 2, 6, 3, 4}));
}

TEST(DrawingModel, PointKindCodeHoldsTheBaseAndTheRestraints) {
  EXPECT_EQ(view3d::codigo_punto(3, {0, 0, 0, 0, 0, 0}), 3000);
  EXPECT_EQ(view3d::codigo_punto(2, {1, 1, 1, 0, 0, 0}), 2111);
  EXPECT_EQ(view3d::codigo_punto(2, {1, 0, 1, 0, 1, 1}), 2123);
  EXPECT_EQ(view3d::codigo_punto(0, {1, 1, 1, 1, 1, 1}), 333);
}

TEST(DrawingModel, ValueLabelsTakeTheirDecimalsByMagnitude) {
  EXPECT_EQ(view3d::etiqueta_valor(999.9), " 999.900");
  EXPECT_EQ(view3d::etiqueta_valor(1000.0), "  1000.0");
  EXPECT_EQ(view3d::etiqueta_valor(0.5), " .500000");  // 6 decimals; the inserter drops the leading zero
  EXPECT_EQ(view3d::etiqueta_valor(5000.0, 10000.0), "5000.000");
  for (double v : {-0.5, 1.0e12, -7.25}) EXPECT_EQ(view3d::etiqueta_valor(v).size(), 8u) << v;
}

// A label is the text the real inserter writes for the value in its field
// of 8: across the magnitudes, at both signs, at the edges of the decimals
// and of the forms (a few steps of the float either side), and for the
// values that are no number or no longer fit.
TEST(DrawingModel, ValueLabelsAreTheTextsOfTheRealInserter) {
  auto inserter = [](double v, double middle) {
    const double a = std::abs(v);
    std::string text(8, ' ');
    core::eslir(static_cast<float>(v), 1, 8, a < 1.0 ? 6 : a < middle ? 3 : 1, text, "D");
    return text;
  };
  std::vector<double> values{0.0, -0.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             1.0e-40, -1.0e-40, 1.0e30, -1.0e30};
  for (const double edge : {1.0e-6, 1.0e-5, 0.5, 0.999999, 1.0, 9.9995, 999.9995, 1000.0, 9999.0, 10000.0, 99999.95,
                            100000.0, 999999.9, 1.0e6, 1.0e7, 123.456789, 0.0012345})
    for (const double sign : {1.0, -1.0}) {
      float f = static_cast<float>(sign * edge);
      for (int k = 0; k < 12; ++k) f = std::nextafter(f, 0.0f);
      for (int k = 0; k < 24; ++k, f = std::nextafter(f, static_cast<float>(sign) * 1.0e30f)) values.push_back(f);
    }
  std::uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int e = -9; e <= 8; ++e)
    for (int k = 0; k < 2000; ++k) values.push_back((next() < 0.5 ? -1.0 : 1.0) * (1.0 + 9.0 * next()) * std::pow(10.0, e));
  int differ = 0;
  for (const double middle : {1000.0, 10000.0})
    for (const double v : values) {
      const std::string want = inserter(v, middle), got = view3d::etiqueta_valor(v, middle);
      if (got != want && ++differ <= 10) ADD_FAILURE() << v << " (middle " << middle << "): \"" << got << "\" for \"" << want << "\"";
    }
  EXPECT_EQ(differ, 0);
}

// A number label is the text of the edit I8, at every width, both signs and
// past the field.
TEST(DrawingModel, NumberLabelsAreTheTextsOfTheEditI8) {
  for (const int n : {0, 1, -1, 7, 42, 9999999, 10000000, 99999999, 100000000, -9999999, -10000000,
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 59660, 123456})
    EXPECT_EQ(view3d::etiqueta_numero(n), core::fmt("(I8)", {n})) << n;
}

TEST(DrawingModel, BarEndValuesAreInternalForcesTensionPositive) {
  // A rigid-jointed bar whose end axial forces are -10 and 10 is in
  // tension 10 at both ends; shear and My change sign at end i only.
  std::vector<double> f(12, 0.0);
  f[0] = -10;
  f[6] = 10;
  f[1] = 3;
  f[7] = -3;
  f[5] = 4;
  f[11] = 6;
  EXPECT_EQ(view3d::valores_barra(2, "ESFU", 1, f), (std::array<double, 2>{10, 10}));
  EXPECT_EQ(view3d::valores_barra(2, "ESFU", 2, f), (std::array<double, 2>{3, 3}));
  EXPECT_EQ(view3d::valores_barra(2, "ESFU", 6, f), (std::array<double, 2>{-4, 6}));
  // 7 to 12 are the same components, never past the twelve.
  EXPECT_EQ(view3d::valores_barra(2, "ESFU", 7, f), view3d::valores_barra(2, "ESFU", 1, f));
  EXPECT_EQ(view3d::valores_barra(2, "ESFU", 12, f), view3d::valores_barra(2, "ESFU", 6, f));
  // A pinned bar keeps -N at end i: N in tension shows positive at both
  // ends; its second entry is the strain-energy density.
  const std::vector<double> pinned{-25.0, 0.75, 25.0, 0.0};
  EXPECT_EQ(view3d::valores_barra(1, "ESFU", 1, pinned), (std::array<double, 2>{25, 25}));
  EXPECT_EQ(view3d::valores_barra(1, "ESFU", 2, pinned), (std::array<double, 2>{0.75, 0.75}));
  EXPECT_EQ(view3d::valores_barra(1, "ESFU", 3, pinned), (std::array<double, 2>{0, 0}));
  // Stresses: component c at end i and end j.
  const std::vector<double> s{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(view3d::valores_barra(1, "TENS", 6, s), (std::array<double, 2>{6, 16}));
}

TEST(DrawingModel, BoxOfNoPointsIsEmptyAndInverted) {
  view3d::CajaCentroPuntos({}, 0, 0);
  EXPECT_EQ(view3d::MODELO_GRAFICO.Min[0], 3.4028235e38);
  EXPECT_EQ(view3d::MODELO_GRAFICO.Max[2], -3.4028235e38);
  EXPECT_LT(view3d::MODELO_GRAFICO.Lados[1], 0);
  const std::vector<float> xyz{0, 4, 2, 0, 0, 3, 1, 1, 1};
  view3d::CajaCentroPuntos(xyz, 3, 3);
  EXPECT_EQ(view3d::MODELO_GRAFICO.Centro, (std::array<double, 3>{2, 1.5, 1}));
  EXPECT_EQ(view3d::MODELO_GRAFICO.Mayor, 4);
}

TEST(Capacities, MaterialsAndPropertiesFollowTheBarCapacityUpToAThousand) {
  model_input::CapacidadesModelo& c = model_input::CAPMODELO;
  c.MaxBarrasArticuladas = 300;
  c.MaxBarrasRigidas = 500;
  view3d::LimSeleccion();
  EXPECT_EQ(c.MaxBarras, 500);
  EXPECT_EQ(c.MaxMatProp, 500);
  c.MaxBarrasRigidas = 20000;
  view3d::LimSeleccion();
  EXPECT_EQ(c.MaxBarras, 20000);
  EXPECT_EQ(c.MaxMatProp, 1000);
  EXPECT_EQ(c.MaxEstados, 99);
  EXPECT_EQ(c.MaxVariablesDiseno, 1000);
  EXPECT_EQ(c.MaxListasDiseno, 5000);
  EXPECT_EQ(c.UmbralProducto, 60000);
  model_input::IniCapacidades();
}

}  // namespace

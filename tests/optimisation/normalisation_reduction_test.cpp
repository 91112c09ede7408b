// The normalisation of the optimisation variables, the constraint
// reduction and the check of excessively violated constraints, on plain
// arrays.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "model_input/reader_test_support.hpp"
#include "optimisation/normalisation.hpp"
#include "optimisation/reduction.hpp"
#include "optimisation/violation_check.hpp"

namespace {

using namespace core::literals;

// Checks, on small hand-made arrays, how design variables are mapped to optimisation variables,
// how the critical constraints are picked out, and how violations are judged against a tolerance.
// Two small structs own the arrays and build the argument object from them, so a test calls the
// routine and then reads the results from the same struct. Tables with two indices are stored by
// columns. The messages the routines write are read back through the fixture and compared too.
class Parts : public reader_test::ReaderTest {};

// ---- normalisation ------------------------------------------------------------------------

// One design variable carried by one optimisation variable.
struct Una {
  // VDIS, DMIN and DMAX have no default, so a test must give one value to each; the others start
  // at 0 to be filled by ETRSVO.
  std::vector<double> VDIS, DMIN, DMAX, VCD0{0.0}, MTRS{0.0}, VOPT{0.0}, XLV{0.0}, XUV{0.0};
  // With one row, the third entry of I_VDIS is its column 3: the number of the optimisation
  // variable that carries the design variable, 0 for a fixed one. INDV holds the reverse link.
  std::vector<std::int32_t> INDV{1}, I_VDIS{0, 0, 1, 0};
  optimisation::Normalizacion n(std::string_view kind, int errors) {
    return {.nvd = 1, .nvo = 1, .cols = 1, .VDIS = VDIS, .DMIN = DMIN, .DMAX = DMAX, .VCD0 = VCD0, .MTRS = MTRS,
            .VOPT = VOPT, .XLV = XLV, .XUV = XUV, .INDV = INDV, .I_VDIS = I_VDIS, .ld = 1, .ld_ivdis = 1,
            .TRSVAR = kind, .IMPTRSV = "NO", .errors_unit = errors};
  }
};

TEST_F(Parts, TheKindsOfNormalisation) {
  struct Case {
    std::string_view kind;
    double lo, value, hi;
    std::array<double, 5> want;  // VCD0, MTRS, XLV, VOPT, XUV
  };
  // The mapping is VDIS = VCD0 + MTRS * VOPT, and the bounds follow it. For 2, 5, 10: "int01"
  // gives (5 - 2) / 8 = 0.375 within 0 to 1; "OM1T" divides by the value itself, so 2 / 5 = 0.4;
  // "OM1D0T" centres on 6 with half range 4, so (5 - 6) / 4 = -0.25. A value of 0 cannot be the
  // divisor, and 2.5 and 1.5 are expected instead. Equal bounds under "int01" would give a range
  // of 0, so MTRS is 1 there.
  for (const Case& c : {Case{"int01", 2.0, 5.0, 10.0, {2.0, 8.0, 0.0, 0.375, 1.0}},
                        Case{"OM1T", 2.0, 5.0, 10.0, {0.0, 5.0, 0.4, 1.0, 2.0}},
                        Case{"OM1T", -10.0, 0.0, 5.0, {0.0, 2.5, -4.0, 0.0, 2.0}},
                        Case{"OM1T", -3.0, 0.0, 3.0, {0.0, 1.5, -2.0, 0.0, 2.0}},
                        Case{"OM1D0T", 2.0, 5.0, 10.0, {6.0, 4.0, -1.0, -0.25, 1.0}},
                        Case{"int01", 4.0, 4.0, 4.0, {4.0, 1.0, 0.0, 0.0, 0.0}},
                        Case{"NULA", 2.0, 5.0, 10.0, {0.0, 1.0, 2.0, 5.0, 10.0}}}) {
    Una u{.VDIS = {c.value}, .DMIN = {c.lo}, .DMAX = {c.hi}};
    bool moved = false;
    EXPECT_EQ(optimisation::ETRSVO(u.n(c.kind, reader_test::kErr), moved), 0);
    EXPECT_EQ((std::array<double, 5>{u.VCD0[0], u.MTRS[0], u.XLV[0], u.VOPT[0], u.XUV[0]}), c.want)
        << c.kind << " " << c.lo << " " << c.value << " " << c.hi;
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// Bringing a value back is not a failure: the routine still returns 0 and only leaves a notice.
// The value 12 is cut to the bound 10 before it is mapped, hence VOPT = (10 - 2) / 8 = 1.
TEST_F(Parts, AVariableOutsideItsBoundsIsBroughtBack) {
  Una u{.VDIS = {12.0}, .DMIN = {2.0}, .DMAX = {10.0}};
  bool moved = false;
  EXPECT_EQ(optimisation::ETRSVO(u.n("int01", reader_test::kErr), moved), 0);
  EXPECT_EQ(u.VDIS[0], 10.0);
  EXPECT_EQ(u.VOPT[0], 1.0);
  EXPECT_TRUE(has(errors(), "* ATENCION * Error en limites de variables")) << testing::PrintToString(errors());

  // Crossed bounds are made one.
  Una v{.VDIS = {1.0}, .DMIN = {3.0}, .DMAX = {2.0}};
  // The lower bound wins: with 3 and 2 crossed, the upper bound and the value both become 3.
  EXPECT_EQ(optimisation::ETRSVO(v.n("NULA", reader_test::kErr), moved), 0);
  EXPECT_EQ((std::array<double, 3>{v.DMIN[0], v.VDIS[0], v.DMAX[0]}), (std::array<double, 3>{3.0, 3.0, 3.0}));
}

// A value a rounding beyond its bound (as the approximation loop brings it
// back from the optimisation variable) is put on the bound without a notice.
TEST_F(Parts, ARoundingBeyondABoundIsNoError) {
  struct Case {
    double lo, value, hi, want;
  };
  // 0.1 + 0.2 is slightly more than 0.3 in double precision, and nextafter gives the closest
  // double beyond the bound. The last case exceeds its bound by 1e-14 of it, some tens of such
  // steps, so a tolerance of a single step would not pass.
  for (const Case& c : {Case{0.1, 0.1 + 0.2, 0.3, 0.3}, Case{0.3, std::nextafter(0.3, 0.0), 2.0, 0.3},
                        Case{-5.0, std::nextafter(-5.0, -10.0), 0.0, -5.0}, Case{1e-3, 2e-3 * (1 + 1e-14), 2e-3, 2e-3}}) {
    Una u{.VDIS = {c.value}, .DMIN = {c.lo}, .DMAX = {c.hi}};
    bool moved = false;
    EXPECT_EQ(optimisation::ETRSVO(u.n("NULA", reader_test::kErr), moved), 0);
    EXPECT_EQ(u.VDIS[0], c.want) << c.lo << " " << c.value << " " << c.hi;
  }
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Parts, TheMatrixOfTheDataIsMovedOnce) {
  // Design variable 2 is optimisation variable 1; variable 1 is fixed.
  std::vector<double> VDIS{4.0, 6.0}, DMIN{1.0, 1.0}, DMAX{9.0, 9.0}, VCD0{0.5, 1.0}, MTRS{2.0, 0.0, 0.0, 5.0},
      VOPT{0.0}, XLV{0.0}, XUV{0.0};
  // I_VDIS has two rows here, so its sixth entry is row 2, column 3: design variable 2 is carried
  // by optimisation variable 1, and the 0 before it marks variable 1 as fixed.
  const std::vector<std::int32_t> INDV{2}, I_VDIS{0, 0, 0, 0, 0, 1, 0, 0};
  const optimisation::Normalizacion n{.nvd = 2, .nvo = 1, .cols = 2, .VDIS = VDIS, .DMIN = DMIN, .DMAX = DMAX,
                                      .VCD0 = VCD0, .MTRS = MTRS, .VOPT = VOPT, .XLV = XLV, .XUV = XUV,
                                      .INDV = INDV, .I_VDIS = I_VDIS, .ld = 2, .ld_ivdis = 2, .TRSVAR = "DATO",
                                      .IMPTRSV = "NO", .errors_unit = reader_test::kErr};
  bool moved = false;
  ASSERT_EQ(optimisation::ETRSVO(n, moved), 0);
  EXPECT_TRUE(moved);
  // The 5.0 of variable 2 goes from column 2 to column 1, the column of its optimisation variable.
  // The fixed variable keeps no coefficient; its constant becomes 0.5 + 4.0 = 4.5. VOPT is then (6
  // - 1) / 5 = 1.
  EXPECT_EQ(MTRS, (std::vector<double>{0.0, 5.0, 0.0, 0.0}));
  EXPECT_EQ(VCD0, (std::vector<double>{4.5, 1.0}));
  EXPECT_EQ(VOPT[0], 1.0);
  // Again in the same problem: the matrix stays.
  ASSERT_EQ(optimisation::ETRSVO(n, moved), 0);
  EXPECT_EQ(MTRS, (std::vector<double>{0.0, 5.0, 0.0, 0.0}));
  EXPECT_EQ(VCD0, (std::vector<double>{4.5, 1.0}));
}

// ---- reduction ----------------------------------------------------------------------------

struct Reducir {
  std::vector<double> REST, RESTA;
  std::vector<std::int32_t> I_REST, INDR, INDREP, INDRCO;
  // REST is declared first and so initialised first, which lets the other arrays take their size
  // from it after the values have been moved in.
  explicit Reducir(std::vector<double> values)
      : REST(std::move(values)), RESTA(REST.size()), I_REST(4 * REST.size()), INDR(REST.size()),
        INDREP(REST.size()), INDRCO(REST.size()) {}
  // I_REST has nrest rows and 4 columns. By default close constraints are not compared with one
  // another; redri turns that on, with maxdri as the difference below which two count as equal.
  optimisation::Reduccion r(double vmaxro, int nminro, int nmaxro, bool redri = false, double maxdri = 0.0) {
    const int n = static_cast<int>(REST.size());
    return {.nrest = n, .nri = 0, .REST = REST, .I_REST = I_REST, .ld_irest = n, .INDR = INDR, .RESTA = RESTA,
            .VMAXRO = vmaxro, .NMINRO = nminro, .NMAXRO = nmaxro, .NMINRP = 0, .REDRI = redri, .MAXDRI = maxdri,
            .INDREP = INDREP, .INDRCO = INDRCO, .IDPU = "CIM2", .results_unit = reader_test::kAvs,
            .errors_unit = reader_test::kErr};
  }
  // INDR holds constraint numbers counted from 1, and only its first m entries are meaningful
  // after a reduction.
  std::vector<int> retenidas(int m) const { return {INDR.begin(), INDR.begin() + m}; }
};

TEST_F(Parts, TheReductionKeepsTheCriticalConstraints) {
  // All 999.0 (no value) but three: the threshold is VMAXRO.
  Reducir a({999.0, 0.5, 999.0, 0.2, 999.0, 1.5, 999.0});
  int m = 0;
  double vact = 0.0;
  ASSERT_EQ(optimisation::REDRES(a.r(1.0, 1, 5), m, vact), 0);
  EXPECT_EQ(a.retenidas(m), (std::vector<int>{2, 4}));
  EXPECT_EQ(vact, 1.0);
  EXPECT_EQ((std::vector<double>{a.RESTA[0], a.RESTA[1]}), (std::vector<double>{0.5, 0.2}));
  // Offset 21 = 3 * 7 is the start of column 4, which gives the place of a constraint in the
  // reduced set: 1 for constraint 2, 2 for constraint 4, and 0 for constraint 6, whose 1.5 is
  // above the threshold.
  EXPECT_EQ((std::vector<int>{a.I_REST[21 + 1], a.I_REST[21 + 3], a.I_REST[21 + 5]}), (std::vector<int>{1, 2, 0}));
  EXPECT_TRUE(has(warnings(), "Consideradas     2 restricciones, del total de     7.")) << testing::PrintToString(warnings());

  // Too many below the threshold: it comes down until NMAXRO fit.
  Reducir b({0.1, 0.4, 0.3, 0.2, 0.5});
  ASSERT_EQ(optimisation::REDRES(b.r(1.0, 1, 3), m, vact), 0);
  // All five lie below 1.0 but only three fit. The threshold ends at 0.3 and the constraint equal
  // to it is kept; the numbers stay in their original order, not sorted by value.
  EXPECT_EQ(b.retenidas(m), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(vact, 0.3);

  // Of two equal constraints only the first can be kept.
  Reducir c({0.25, 0.25 + 0.005, 0.9});
  // The first two differ by 0.005, less than the 0.01 allowed, so constraint 2 is dropped as a
  // repeat of constraint 1.
  ASSERT_EQ(optimisation::REDRES(c.r(1.0, 1, 5, true, 0.01), m, vact), 0);
  EXPECT_EQ(c.retenidas(m), (std::vector<int>{1, 3}));
}

TEST_F(Parts, ElevenAdjustmentsWithoutAgreementAreFatal) {
  // Three equal values and room for two: no threshold keeps two of them.
  Reducir a({0.5, 0.5, 0.5});
  int m = 0;
  double vact = 0.0;
  // A threshold of 0.5 or more keeps three, over the maximum of 2, and a lower one keeps none,
  // under the minimum of 1. The failure shows both in the return value and in core::STATUS.
  EXPECT_EQ(optimisation::REDRES(a.r(1.0, 1, 2), m, vact), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", std::string("Alcanzado el número máximo de iteraciones permitido"_l1),
                                  "para encontrar el numero de restricciones a considerar.", "Detectado en: REDRES"}))
      << testing::PrintToString(errors());
}

// ---- the check of violated constraints --------------------------------------------------------

TEST_F(Parts, TheViolationCheck) {
  struct Case {
    std::vector<double> rest;
    int nri;
    double acc;
    int nmaxro;
    int violated, stop;
    double worst;
  };
  // The size of acc is the tolerance and a negative sign asks for a stop: -5.0e-7 passes under
  // 1.0e-6, but under -1.0e-7 it is violated and stops. violated is a flag, not a count, as the
  // two violations of the third case give 1. The first nri constraints are skipped, so -0.9 is
  // ignored in the last case, and worst is 0.0 when nothing checked is negative.
  for (const Case& c : {Case{{0.3, -5.0e-7, 0.1}, 0, 1.0e-6, 5, 0, 0, -5.0e-7},
                        Case{{0.3, -5.0e-7, 0.1}, 0, -1.0e-7, 5, 1, 1, -5.0e-7},
                        Case{{0.3, -0.2, -0.4}, 0, 1.0e-6, 0, 1, 0, -0.4},
                        Case{{-0.9, 0.2}, 1, 1.0e-6, 5, 0, 0, 0.0}}) {
    // The starting values differ from every expected result, so an output the routine left
    // unwritten would fail the test.
    int violated = -1, stop = -1;
    double worst = 1.0;
    optimisation::EREVRE(c.rest, static_cast<int>(c.rest.size()), c.nri, c.acc, c.nmaxro, violated, stop, worst,
                         reader_test::kAvs, reader_test::kEvd);
    EXPECT_EQ((std::array<int, 2>{violated, stop}), (std::array<int, 2>{c.violated, c.stop})) << c.acc;
    EXPECT_EQ(worst, c.worst);
  }
  EXPECT_TRUE(in_order(warnings(), {"Modulo de comprobacion de restricciones", std::string(40, '='),
                                           std::string("No hay restricciones de diseño excesivamente violadas"_l1)}));
}

}  // namespace

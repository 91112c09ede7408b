/*
 * Exercises the table of unit names and the conversions built on it: UNISIS names the unit of a
 * magnitude in a system, FACUNI gives the factor between two units, FACSIS the factor from a unit
 * into a system, and CAMUNI applies a factor to an array. Results are judged by the return value,
 * by core::STATUS and by the records written to the errors and warnings files. Those files and the
 * core globals are shared state, so the fixture resets the globals and opens its own files before
 * a test runs.
 */
#include "input/units_systems.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kErr = 63, kAvs = 64;

class UnitsSystems : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    platform::clear_message_boxes();
    ASSERT_NO_FATAL_FAILURE(files_.open());
    // Set last because the reset of FICHSES above would wipe it. It names the warnings unit, as
    // the fixture opens no file of its own for it.
    core::FICHSES.IFEVD = kAvs;
  }

  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
  }

  std::vector<std::string> records(int unit) { return files_.records(unit); }

  // The first records of the errors file, trailing blanks dropped.
  std::vector<std::string> errors(std::size_t n) {
    // A file with fewer than n records gives a shorter vector, not blank entries, so callers must
    // check the size before they index it.
    std::vector<std::string> r = records(kErr);
    r.resize(std::min(n, r.size()));
    for (std::string& s : r) s = std::string(core::trimmed(s));
    return r;
  }

  std::string path(const std::string& leaf) const { return files_.path(leaf); }
  testsupport::StandardFiles files_{"vortane_unisis", {.err = kErr, .avs = kAvs}, testsupport::kLeavesByKind};
};

TEST_F(UnitsSystems, UnitOfEachMagnitudeInEachSystem) {
  const char* systems[] = {"SI", "mkp", "cmkp", "mt", "mkN", "cmkN", "mmkN", "US-B"};
  const char* magnitudes[] = {"LONGITUD", "AREA",   "MOD_RESI", "MOM_INER",
                              "PESO_UL",  "FUERZA", "TENSION",  "PESO_ESP"};
  // Rows follow systems and columns follow magnitudes: expected[2][6] is "kp/cm2", the TENSION of
  // cmkp. Reordering one of the lists means reordering this table too.
  const char* expected[8][8] = {
      {"m", "m2", "m3", "m4", "N/m", "N", "N/m2", "N/m3"},
      {"m", "m2", "m3", "m4", "kp/m", "kp", "kp/m2", "kp/m3"},
      {"cm", "cm2", "cm3", "cm4", "kp/cm", "kp", "kp/cm2", "kp/cm3"},
      {"m", "m2", "m3", "m4", "t/m", "t", "t/m2", "t/m3"},
      {"m", "m2", "m3", "m4", "kN/m", "kN", "kN/m2", "kN/m3"},
      {"cm", "cm2", "cm3", "cm4", "kN/cm", "kN", "kN/cm2", "kN/cm3"},
      {"mm", "mm2", "mm3", "mm4", "kN/mm", "kN", "kN/mm2", "kN/mm3"},
      {"in", "in2", "in3", "in4", "lb/in", "lb", "lb/in2", "lb/in3"},
  };
  for (int s = 0; s < 8; ++s)
    for (int g = 0; g < 8; ++g) {
      std::string unit;
      ASSERT_EQ(input::UNISIS(systems[s], magnitudes[g], unit), 0);
      // The unit comes back filled with blanks to 8 characters, so "m" is followed by seven of
      // them and a plain comparison with "m" would fail.
      EXPECT_EQ(unit, core::padded(expected[s][g], 8)) << systems[s] << " " << magnitudes[g];
    }
  // Every unit of the table converts into every system's unit of its magnitude.
  for (int s = 0; s < 8; ++s)
    for (int g = 0; g < 8; ++g)
      for (const char* system : systems) {
        // Starting from 0 makes the check for a positive factor fail if FACSIS returns 0 without
        // setting it.
        double f = 0.0;
        EXPECT_EQ(input::FACSIS(expected[s][g], system, f), 0) << expected[s][g] << " " << system;
        EXPECT_GT(f, 0.0);
      }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(UnitsSystems, UnisisRefusesUnknownOrLongNamesAndKeepsTheUnit) {
  struct Bad {
    const char* system;
    const char* magnitude;
    const char* message;
  };
  // Names within the field width (4 for a system, 8 for a magnitude) are reported as not defined
  // and shown padded, hence the extra blanks after XX; longer ones, such as the five characters of
  // SI-XX, are reported as bad identifiers.
  const Bad cases[] = {
      {"XX", "FUERZA", " Sistema XX   no definido"},
      {"mt", "FUERZAS", " Magnitud FUERZAS  no definida"},
      {"SI-XX", "FUERZA", " Identificador del sistema SI-XX mal"},
      {"SI", "LONGITUDES", " Identificador de la magnitud LONGITUDES mal"},
      {"si", "FUERZA", " Sistema si   no definido"},  // case counts
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.system);
    std::string unit = "previo";
    // The warnings file keeps growing from case to case, so the two new records are found by
    // counting from here.
    const std::size_t before = records(kAvs).size();
    EXPECT_EQ(input::UNISIS(c.system, c.magnitude, unit), 1);
    EXPECT_EQ(unit, "previo");
    const std::vector<std::string> w = records(kAvs);
    ASSERT_EQ(w.size(), before + 2);
    EXPECT_EQ(core::trimmed(w[before]), c.message);
    EXPECT_EQ(core::trimmed(w[before + 1]), " En UNISIS");
  }
}

struct Factor {
  const char* from;
  const char* to;
  double factor;
};

TEST_F(UnitsSystems, FactorsBetweenUnits) {
  // Factors are not all reciprocal: N to kp is 0.102 and kp to N is 9.8, whose product is 0.9996.
  // The path matters as well: lb/in2 to kp/m2 is 6894.7579 / 9.8 = 703.5467, where 0.102 would
  // give 703.2653.
  const Factor cases[] = {
      {"N", "kN", 0.001},
      {"kN", "N", 1000},
      {"N", "kp", 0.102},  // a newton counts as 0.102 kp ...
      {"kp", "N", 9.8},    // ... so the two do not multiply to 1
      {"kN", "kp", 102},
      {"N", "t", 0.000102},
      {"kN", "t", 0.102},
      {"t", "kp", 1000},
      {"kp/m2", "N/m2", 9.8},
      {"cm2", "in2", 0.15500031},
      {"lb", "N", 4.448222},
      {"cm", "m", 0.01},
      {"kp/cm2", "N/m2", 98000},
      {"N/m2", "kp/cm2", 0.0000102},
      {"kN/m2", "kp/cm2", 0.0102},
      {"lb/in2", "N/m2", 6894.7579},
      {"lb/in2", "kp/m2", 703.5467},
      {"t/m2", "kN/m2", 9.8},
      {"kN/mm3", "kN/m3", 1.0e9},
      {"mm4", "cm4", 1.0e-4},
      {"m", "m", 1.0},
      {"", "", 1.0},  // equal texts, even blank
  };
  for (const Factor& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    double f = -1.0;
    ASSERT_EQ(input::FACUNI(c.from, c.to, f), 0);
    EXPECT_NEAR(f, c.factor, std::abs(c.factor) * 1e-7);  // the factors shown are rounded
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(UnitsSystems, FactorsIntoASystem) {
  const struct {
    const char* unit;
    const char* system;
    double factor;
  } cases[] = {
      {"m", "mmkN", 1000},
      {"m", "SI", 1.0},
      {"cm", "US-B", 0.3937007874015748},
      {"kN", "cmkN", 1.0},  // one unit in several systems
      {"kN", "mmkN", 1.0},
      {"N/m2", "cmkp", 0.0000102},
      {"lb/in3", "SI", 4.448222 / (0.0254 * 0.0254 * 0.0254)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " in " + c.system);
    double f = -1.0;
    ASSERT_EQ(input::FACSIS(c.unit, c.system, f), 0);
    // Tighter than in the test above because these factors are written in full or as the
    // expression that yields them.
    EXPECT_NEAR(f, c.factor, c.factor * 1e-12);
  }
}

// Unit texts are case-sensitive: "CM" is no unit, and the error is fatal.
TEST_F(UnitsSystems, FatalErrorsLeaveTheFactorAndAbandonTheCommand) {
  // FACSIS reports its own refusals, but a blank unit passes through it and is reported under the
  // name of FACUNI. Each entry needs at least two lines, as the second one labels the case.
  const struct {
    int (*call)(double&);
    std::vector<std::string> lines;  // first records of the errors file, without trailing blanks
  } cases[] = {
      {[](double& f) { return input::FACSIS("CM", "SI", f); },
       {"  **ERROR**", "  Unidad CM       no definida", " ** ERROR ** irrecuperable:       FACSIS"}},
      {[](double& f) { return input::FACSIS("cm", "XX", f); },
       {"  **ERROR**", "  Sistema XX   no definido"}},
      {[](double& f) { return input::FACSIS("kp/cm2xyz", "SI", f); },
       {"  **ERROR**", "  Identificador de la unidad kp/cm2xyz mal"}},
      {[](double& f) { return input::FACSIS("", "SI", f); },
       {"  ** ERROR **", "     Falta unidad de entrada", " ** ERROR ** irrecuperable:       FACUNI"}},
      {[](double& f) { return input::FACUNI("m", "m2", f); },
       {"  ** ERROR **", "     Unidad de entrada *m*, no homogenea con unidad de salida *m2*"}},
      {[](double& f) { return input::FACUNI("xx", "m", f); },
       {"  ** ERROR **", "     Unidad de entrada *xx* no definida"}},
      {[](double& f) { return input::FACUNI("m", "KN", f); },
       {"  ** ERROR **", "     Unidad de salida *KN* no definida"}},
      {[](double& f) { return input::FACUNI("m", "", f); },
       {"  ** ERROR **", "     Falta unidad de salida"}},
      {[](double& f) { return input::FACUNI("m", "123456789", f); },
       {"  ** ERROR **", "     En el identificador de la unidad de salida (123456789)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[1]);
    core::STATUS = 0;
    // Opening with Replace empties the file, so errors() starts at the first record of this case
    // and not at those of an earlier one.
    core::close_unit(kErr);
    ASSERT_EQ(core::open_unit(kErr, path("p.err"), core::OpenStatus::Replace, core::Form::Formatted), 0);
    double f = -1.0;
    EXPECT_EQ(c.call(f), 1);
    EXPECT_EQ(f, -1.0);
    EXPECT_EQ(core::STATUS, 1);
    const std::vector<std::string> e = errors(c.lines.size());
    ASSERT_EQ(e.size(), c.lines.size());
    for (std::size_t i = 0; i < e.size(); ++i) EXPECT_TRUE(e[i].starts_with(c.lines[i])) << e[i];
  }
}

// The dimensions 2 and 3 cover six values; the seventh shows that CAMUNI stops there although the
// vector goes on.
TEST_F(UnitsSystems, CamuniConvertsAnArrayInPlace) {
  std::vector<double> v{1, 2, 3, 4, 5, 6, 7};
  ASSERT_EQ(input::CAMUNI(v, 2, 3, "m", "cm"), 0);
  EXPECT_EQ(v, (std::vector<double>{100, 200, 300, 400, 500, 600, 7}));
  // Equal units, a zero dimension and a negative one are accepted as nothing to do: the answer is
  // 0 and the values stay.
  ASSERT_EQ(input::CAMUNI(v, 2, 3, "cm", "cm"), 0);
  ASSERT_EQ(input::CAMUNI(v, 0, 3, "m", "cm"), 0);
  ASSERT_EQ(input::CAMUNI(v, 2, -1, "m", "cm"), 0);
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(core::STATUS, 0);

  EXPECT_EQ(input::CAMUNI(v, 1, 1, "m", "N"), 1);  // different magnitudes
  EXPECT_EQ(v[0], 100);
  EXPECT_EQ(core::STATUS, 1);
  // STATUS is still 1 from the call before, so this refusal is recognised by its return value and
  // its record.
  EXPECT_EQ(input::CAMUNI(v, 1, 1, "m", "kp/cm2abc"), 1);
  const std::vector<std::string> e = records(kErr);
  EXPECT_NE(std::find(e.begin(), e.end(), "  Identificador de la unidad kp/cm2abc mal"), e.end());
  // 4 by 2 needs eight values and the vector has seven; the call is refused before it converts the
  // first one.
  EXPECT_EQ(input::CAMUNI(v, 4, 2, "m", "cm"), 1);  // the array is smaller than its dimensions
  EXPECT_EQ(v[0], 100);
}

}  // namespace

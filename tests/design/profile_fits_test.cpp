// The profile fits: the coefficients of the series in each units system,
// and the fitted sections against the profiles the installation ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.hpp"
#include "design/profile_fits.hpp"
#include "design_fixture.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;

class ProfileFits : public DesignTest {
 protected:
  // property(value) of a series in a units system; STATUS must stay 0.
  double fitted(std::string_view tipp, std::string_view property, double value, std::string_view system = "cmkp",
                std::string_view tipv = "AREA") {
    double c0 = 0, c1 = 0, c2 = 0;
    design::COEFSA(tipp, tipv, system, value, property, c0, c1, c2);
    EXPECT_EQ(core::STATUS, 0) << tipp << " " << property;
    return c1 * std::pow(value, c2) + c0;
  }
};

TEST_F(ProfileFits, OneSectionInEveryUnitsSystem) {
  // An IPE of 28.5 cm2: Iy = 0.7882422 x 28.5^2.3214445 + 1.0.
  EXPECT_NEAR(fitted("IPE", "Iy", 28.5), 1880.32, 0.01);
  EXPECT_NEAR(fitted("IPE", "Wy", 28.5), 190.30, 0.01);
  // The same section in every length unit: m, mm and inches (1 cm = 10 mm = 1/2.54 in).
  struct Case {
    std::string_view system;
    double cm;  // the unit's length in cm
  };
  for (const Case& c : {Case{"mkp", 100.0}, Case{"SI", 100.0}, Case{"mmkN", 0.1}, Case{"US-B", 2.54}}) {
    const double area = 28.5 / (c.cm * c.cm);
    EXPECT_NEAR(fitted("IPE", "Iy", area, c.system) * std::pow(c.cm, 4), 1880.32, 0.01) << c.system;
    EXPECT_NEAR(fitted("IPE", "Wy", area, c.system) * std::pow(c.cm, 3), 190.30, 0.01) << c.system;
    EXPECT_NEAR(fitted("IPE", "h", area, c.system) * c.cm, fitted("IPE", "h", 28.5), 1e-9) << c.system;
    EXPECT_NEAR(fitted("TUBV", "De", 10.0 / (c.cm * c.cm), c.system) * c.cm, 7.9577, 5e-5) << c.system;
  }
  EXPECT_NEAR(fitted("IPE", "Iy", 0.00285, "mkp"), 1.88032e-5, 1e-10);
  // A tube of 10 cm2 takes the 4 mm wall: De = 10 / 1.2566368.
  EXPECT_NEAR(fitted("TUBV", "De", 10.0), 7.9577, 5e-5);
  // The inertia series: A from the inertia.
  EXPECT_NEAR(fitted("I4A2", "A", 16.0, "cmkp", "INER"), 2.0, 1e-12);
  EXPECT_NEAR(fitted("RECT", "Iy", 3.0), 27.0 / 12.0, 1e-12);
  EXPECT_NEAR(fitted("RECT", "b", 3.0), 1.0, 1e-12);
}

TEST_F(ProfileFits, BetaAndTheAlwaysZeroNames) {
  for (std::string_view series : {"IPE ", "LC05", "TUB3", "RECT"}) {
    double c0 = -1, c1 = -1, c2 = -1;
    design::COEFSA(series, "AREA", "SI", 0.001, "Beta", c0, c1, c2);
    EXPECT_EQ((std::array<double, 3>{c0, c1, c2}), (std::array<double, 3>{0.0, 1.0, 1.0})) << series;
    for (std::string_view zero : {"Ay", "Az", "Iyz", "Wx", "e2", "et", "ez", "XX"}) {
      design::COEFSA(series, "AREA", "SI", 0.001, zero, c0, c1, c2);
      EXPECT_EQ((std::array<double, 3>{c0, c1, c2}), (std::array<double, 3>{0.0, 0.0, 1.0})) << series << zero;
    }
  }
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ProfileFits, FaultsAreReported) {
  double c0 = 0, c1 = 0, c2 = 0;
  // A kind of value the series does not fit.
  design::COEFSA("IPN ", "INER", "cmkp", 100.0, "Iy", c0, c1, c2);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "** ERROR ** en ajustes perfiles (perfil_IPN)"));
  EXPECT_TRUE(has(errors(), "Variable: INER, no implementada"));
  core::STATUS = 0;
  // Sizes the angle and tube series do not hold end in their fatal report.
  struct Size {
    std::string_view code, routine;
    std::string line;
  };
  for (const Size& c : {Size{"LS11", "PERFIL_LS", "Tipo de perfil *LS11* no valido"},
                        Size{"LSEP", "PERFIL_LS", "Tipo de perfil *LSEP* no valido"},
                        Size{"SHC ", "PERFIL_PHC", std::string("Tipo de perfil *SHC * no válido"_l1)}}) {
    design::COEFSA(c.code, "AREA", "cmkp", 10.0, "Iy", c0, c1, c2);
    EXPECT_EQ(core::STATUS, 1) << c.code;
    EXPECT_TRUE(has(errors(), c.line)) << c.code << testing::PrintToString(errors());
    EXPECT_TRUE(has_part(errors(), c.routine)) << c.code;
    core::STATUS = 0;
  }
  design::COEFSA("ZZZZ", "AREA", "cmkp", 10.0, "Iy", c0, c1, c2);
  EXPECT_TRUE(has(notices(), std::string("Tipo de perfil: ZZZZ, no válido"_l1)));
  core::STATUS = 0;
  design::COEFSA("IPE ", "AREA", "cmkp", 10.0, "Qq", c0, c1, c2);
  EXPECT_TRUE(has(notices(), "Propiedad *Qq   * sin ajuste"));
  EXPECT_TRUE(has(notices(), "En COEFSA"));
  EXPECT_EQ(core::STATUS, 1);
}

// ---- the fits against the shipped profiles ------------------------------------------

// The profiles of a series file: each a map from property name to value.
std::vector<std::map<std::string, double>> profiles(const std::string& series) {
  std::ifstream in(std::filesystem::path(VORTANE_SOURCE_DIR) / "Perfiles" / (series + ".PER"), std::ios::binary);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);)
    if (!l.starts_with("!")) lines.push_back(l);
  std::vector<std::string> names;
  std::size_t i = 0;
  for (; i < lines.size() && !lines[i].starts_with("RELA"); i += 2) {
    std::istringstream w(lines[i]);
    for (std::string n; w >> n;)
      if (n != "&") names.push_back(n);
  }
  std::vector<std::pair<std::string, std::string>> relations;  // name = other name, or "0"
  for (; i < lines.size() && lines[i].starts_with("RELA"); ++i) {
    std::istringstream w(lines[i].substr(4));
    for (std::string a, eq, b; w >> a >> eq >> b;) relations.emplace_back(a, b);
  }
  std::vector<std::map<std::string, double>> out;
  std::vector<std::string> row;
  for (; i < lines.size(); ++i) {
    std::istringstream w(lines[i]);
    for (std::string v; w >> v;) row.push_back(v);
    if (row.size() < names.size()) continue;
    std::map<std::string, double> p;
    for (std::size_t k = 1; k < names.size(); ++k) p[names[k]] = std::stod(row[k]);
    for (const auto& [a, b] : relations) p[a] = b == "0" ? 0.0 : p[b];
    out.push_back(p);
    row.clear();
  }
  return out;
}

// The median over the profiles of fit / table, for the profiles of the
// given leg or wall thickness (e or et, mm; 0 for all).
double median_ratio(const std::vector<std::map<std::string, double>>& ps, std::string_view code,
                    const std::string& property, double thickness, double scale = 1.0) {
  std::vector<double> r;
  double c0 = 0, c1 = 0, c2 = 0;
  for (const auto& p : ps) {
    const double t = p.count("e") ? p.at("e") : p.count("et") ? p.at("et") : 0.0;
    if (thickness > 0 && t != thickness) continue;
    design::COEFSA(code, "AREA", "cmkp", p.at("A"), property, c0, c1, c2);
    r.push_back((c1 * std::pow(p.at("A"), c2) + c0) / (scale * p.at(property)));
  }
  if (r.empty()) return 0.0;
  std::sort(r.begin(), r.end());
  return r[r.size() / 2];
}

TEST_F(ProfileFits, FitsFollowTheShippedSeries) {
  // The median of fit / table over the profiles of each series must stand
  // within 6% of what the fit is meant to give: 1 where the fit follows the
  // shipped series.  Where a fit follows another arrangement than the
  // shipped one (the pairs IPND, LC are put together otherwise), or departs
  // from the series on its own (LS05 Wy, LS07), the band is stated at the
  // median that the fit's coefficients give, so a mistyped coefficient
  // still shows.
  struct Case {
    std::string series, code, property;
    double thickness, expected;
  };
  const std::vector<Case> cases{
      {"IPE", "IPE ", "Iy", 0, 1}, {"IPE", "IPE ", "Iz", 0, 1}, {"IPE", "IPE ", "Wy", 0, 1}, {"IPE", "IPE ", "Wz", 0, 1},
      {"IPE", "IPE ", "Im", 0, 1}, {"MIPE", "MIPE", "Iy", 0, 1}, {"MIPE", "MIPE", "Iz", 0, 1}, {"MIPE", "MIPE", "Wy", 0, 1},
      {"MIPE", "MIPE", "Wz", 0, 1}, {"IPN", "IPN ", "Iy", 0, 1}, {"IPN", "IPN ", "Iz", 0, 1}, {"IPN", "IPN ", "Wy", 0, 1},
      {"IPN", "IPN ", "Wz", 0, 1}, {"IPND", "IPND", "Iz", 0, 1}, {"IPND", "IPND", "Wz", 0, 1},
      {"IPND", "IPND", "Iy", 0, 4.29}, {"IPND", "IPND", "Wy", 0, 2.915}, {"HEB", "HEB ", "Iy", 0, 0.962},
      {"HEB", "HEB ", "Iz", 0, 1}, {"HEB", "HEB ", "Wy", 0, 1}, {"HEB", "HEB ", "Wz", 0, 1}, {"UPNC", "UPNC", "Iy", 0, 0.971},
      {"UPNC", "UPNC", "Iz", 0, 1}, {"UPNC", "UPNC", "Wy", 0, 1}, {"UPNC", "UPNC", "Wz", 0, 1}, {"UPNP", "UPNP", "Iy", 0, 0.971},
      {"UPNP", "UPNP", "Iz", 0, 1}, {"UPNP", "UPNP", "Wy", 0, 1}, {"UPNP", "UPNP", "Wz", 0, 1},
      {"L", "LS04", "Wy", 4, 1}, {"L", "LS04", "Im", 4, 1}, {"L", "LS04", "In", 4, 1}, {"L", "LS05", "Iy", 5, 1.116},
      {"L", "LS05", "Wy", 5, 1.217}, {"L", "LS05", "Im", 5, 1}, {"L", "LS05", "In", 5, 1}, {"L", "LS06", "Iy", 6, 1},
      {"L", "LS06", "Wy", 6, 1}, {"L", "LS06", "Im", 6, 1}, {"L", "LS06", "In", 6, 1}, {"L", "LS07", "Iy", 7, 1.364},
      {"L", "LS07", "Wy", 7, 1.152}, {"L", "LS07", "Im", 7, 1.731}, {"L", "LS07", "In", 7, 1}, {"L", "LS08", "Iy", 8, 1},
      {"L", "LS08", "Wy", 8, 1}, {"L", "LS08", "Im", 8, 1}, {"L", "LS08", "In", 8, 1}, {"L", "LS09", "Iy", 9, 1},
      {"L", "LS09", "Iz", 9, 1}, {"L", "LS09", "Wy", 9, 1}, {"L", "LS09", "Wz", 9, 1}, {"L", "LS09", "Im", 9, 1},
      {"L", "LS09", "In", 9, 1}, {"L", "LS10", "Iy", 10, 1}, {"L", "LS10", "Wy", 10, 1}, {"L", "LS10", "Im", 10, 1},
      {"L", "LS10", "In", 10, 1}, {"L", "LS12", "Iy", 12, 1}, {"L", "LS12", "Wy", 12, 1}, {"L", "LS12", "Im", 12, 1},
      {"L", "LS12", "In", 12, 1}, {"L", "LS00", "Iy", 0, 0.923}, {"L", "LS00", "Wy", 0, 0.942}, {"L", "LS00", "In", 0, 0.938},
      {"LC", "LC00", "Iz", 0, 1}, {"LC", "LC00", "Iy", 0, 0.916}, {"LC", "LC00", "Wy", 0, 0.703},
      {"LC", "LC00", "Wz", 0, 0.736}, {"LC", "LC04", "Iz", 4, 1}, {"LC", "LC05", "Iz", 5, 1}, {"LC", "LC06", "Iz", 6, 1},
      {"LC", "LC08", "Iz", 8, 1}, {"LC", "LC10", "Iz", 10, 1}, {"LC", "LC12", "Iz", 12, 1}, {"LC", "LC15", "Iz", 15, 1},
      {"LC", "LC16", "Iz", 16, 1}, {"LC", "LC18", "Iz", 18, 1}, {"LC", "LC04", "Iy", 4, 0.864}, {"LC", "LC08", "Iy", 8, 0.894},
      {"LC", "LC12", "Iy", 12, 0.904}, {"LC", "LC18", "Iy", 18, 0.916}, {"LC", "LC04", "Wy", 4, 0.684},
      {"LC", "LC10", "Wy", 10, 0.695}, {"LC", "LC15", "Wz", 15, 0.730}, {"LC", "LC18", "Wz", 18, 0.731},
      {"TUBV", "TUB2", "Iy", 2, 1}, {"TUBV", "TUB3", "Iy", 3, 1}, {"TUBV", "TUB4", "Iy", 4, 1}, {"TUBV", "TUB5", "Iy", 5, 1},
      {"TUBV", "TUB6", "Iy", 6, 1}, {"TUBV", "TUB8", "Iy", 8, 1}, {"TUBV", "TUB8", "Wy", 8, 1}, {"TUBV", "TUB2", "Wy", 2, 1},
      {"TUBV", "TUB5", "De", 5, 1}, {"TUBV", "TUBV", "Iy", 0, 1}, {"TUBV", "TUBV", "Wy", 0, 1}, {"TUBV", "TUBV", "De", 0, 1},
      {"TUBV", "TUBV", "It", 0, 1}, {"I4A2", "I4A2", "Iy", 0, 1}, {"I4A2", "I4A2", "Wy", 0, 1},
  };
  std::map<std::string, std::vector<std::map<std::string, double>>> tables;
  for (const Case& c : cases) {
    auto& ps = tables[c.series];
    if (ps.empty()) ps = profiles(c.series);
    ASSERT_FALSE(ps.empty()) << c.series;
    // Diameters stand in mm in the files, the fits give cm.
    const double m = median_ratio(ps, c.code, c.property, c.thickness, c.property == "De" ? 0.1 : 1.0);
    EXPECT_NEAR(m, c.expected, 0.06 * c.expected) << c.code << " " << c.property;
  }
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace

// The steel member checks by element type on analysed models: the
// triangle truss (a tension bar and two compressed ones), a cantilever of
// rigid-jointed bars in compression with and without bending, a plate in
// tension; their trace lines and their faults.
#include "checks/steel_members.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "analysed_model.hpp"
#include "checks/buckling_coefficients.hpp"

namespace {

using namespace core::literals;

// The truss of 3 bars: 1-2 (4 m) and the two of sqrt(13) m to node 3 at
// (2, 3); 10 kN down at node 3 give N12 = P / 3 in tension and N13 = N23
// = -P sqrt(13) / 6.  A = 0.001, Iy = Iz = 8E-7; allowable stresses 260,
// 240 MPa, 275 MPa for omega; every bar of structural type 11111 (beta 1).
const std::vector<std::string> kCelosia{
    ">COORDENADAS", "1 0 0 0", "2 4 0 0", "3 2 3 0",
    ">RESTRICCIONES", "TODO GX GY GZ", "1 DX DY DZ", "2 DY DZ", "3 DZ",
    ">MATERIALES", "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8",
    ">PROPIEDADES", "1 0.001 0 0 0 8.0E-7 8.0E-7",
    ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1 0 1", "2 2 3 1 1 0 1", "3 3 1 1 1 0 1",
    ">CARGAS", "ESTADO \"Carga vertical\"", "CARGAS EN NUDOS", "3 0 -10000 0",
    ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 11111",
    "TENSIONES MAXIMAS", "1 2.6E8 2.4E8 2.75E8", "*FIN"};
constexpr double kP = 10000.0, kA = 0.001, kSigT = 2.6e8, kSigC = 2.4e8;

class SteelMembers : public checks_test::AnalysedModel {
 protected:
  double check(int e, int s, std::string_view kind) {
    double v = -99.0;
    checks::REST_PM_TP(e, s, kind, v);
    return v;
  }
};

// Omega of a bar of the truss by the hand formula: lambda = L / i.
double omega(double L) {
  const double i = std::sqrt(8.0e-7 / kA), lambda = L / i;
  const double scr = 2.1e11 * 9.869604401090658 / (lambda * lambda), x = 2.75e8 / scr, k = 0.65 * x + 0.5;
  return k + std::sqrt(k * k - x);
}

TEST_F(SteelMembers, TensionAndCompressionBarsOfATruss) {
  analyse(kCelosia);
  const double N12 = kP / 3.0, N23 = kP * std::sqrt(13.0) / 6.0;
  ASSERT_NEAR(fx1(1, 1), -N12, 1e-6) << "FX1 of a pinned bar is the axial force with its sign turned";
  for (std::string_view kind : {"TENS", "PAND", "PANO"}) EXPECT_NEAR(check(1, 1, kind), 1.0 - N12 / (kA * kSigT), 1e-12);
  EXPECT_NEAR(check(2, 1, "TENS"), 1.0 - N23 / (kA * kSigC), 1e-12);
  const double w = omega(std::sqrt(13.0));
  EXPECT_GT(w, 3.0);
  for (std::string_view kind : {"PAND", "PANO"}) EXPECT_NEAR(check(3, 1, kind), 1.0 - w * N23 / (kA * kSigC), 1e-9);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(SteelMembers, TraceLinesOfTheTensionAndCompressionChecks) {
  analyse(kCelosia);
  check(1, 1, "TENS");
  check(2, 1, "TENS");
  const std::vector<std::string> evd = evolution();
  const auto t = std::find(evd.begin(), evd.end(), " T: ke=    1 khc=    1 area_neta=  0.10000E-02");
  ASSERT_NE(t, evd.end()) << testing::PrintToString(evd);
  ASSERT_GE(evd.end() - t, 8);
  EXPECT_EQ(t[1], "    axial1=   -0.33333E+04 My1=    0.00000E+00 Mz1=    0.00000E+00");
  EXPECT_EQ(t[2], "    axial2=   -0.33333E+04 My2=    0.00000E+00 Mz2=    0.00000E+00") << "one end: FX1 again";
  EXPECT_EQ(t[3], "    tencom1=  0.33333E+07 tencom2=  0.00000E+00 vres=  0.98718E+00");
  EXPECT_EQ(t[4], " CC: ke=    2 khc=    1 axial=  0.60093E+04");
  EXPECT_EQ(t[5], "     area=   0.10000E-02 rg1  =  0.28284E-01 rg2  =  0.28284E-01");
  EXPECT_EQ(t[6], "     beta1=  0.10000E+01 beta2=  0.10000E+01 omega=  0.10000E+01") << "no omega for TENS";
  EXPECT_EQ(t[7], "     tencom=  0.60093E+07 vres=  0.97496E+00");
}

TEST_F(SteelMembers, AnAxialForceOfZeroIsTension) {
  analyse(kCelosia);
  // No load in a second state: every bar carries 0 and counts as in tension.
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("ESF", pos), 0);
  for (int k = 0; k < 3 * 2; ++k) *core::DA(pos + k) = 0.0;
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(check(2, 1, "PAND"), 1.0);
  const std::vector<std::string> evd = evolution();
  EXPECT_NE(std::find(evd.begin(), evd.end(), " T: ke=    2 khc=    1 area_neta=  0.10000E-02"), evd.end());
}

// A cantilever of two rigid-jointed bars along X, fixed at x = 0 (IPE 300
// turned, its strong axis about z): 50 kN of compression at the tip, and in
// a second state 1 kN down as well, whose moment is 1000 (4 - x).
class Cantilever : public SteelMembers {
 protected:
  void SetUp() override {
    SteelMembers::SetUp();
    std::filesystem::copy_file(std::filesystem::path(VORTANE_SOURCE_DIR) / "Perfiles" / "IPE.PER",
                               dir_ / "Perfiles" / "IPE.PER");
    analyse({">COORDENADAS", "1 0 0 0", "2 2 0 0", "3 4 0 0", ">RESTRICCIONES", "TODO DZ GX GY",
             "1 DX DY GZ", ">MATERIALES", "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8", ">PROPIEDADES",
             "1 IPE 300 90", ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1 0 1", "2 2 3 1 1 0 1", ">CARGAS",
             "ESTADO \"Axil\"", "CARGAS EN NUDOS", "3 -50000 0 0", "ESTADO \"Axil y flexion\"", "CARGAS EN NUDOS",
             "3 -50000 -1000 0", ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 11111",
             "TENSIONES MAXIMAS", "1 2.6E8 2.4E8 2.75E8", "*FIN"});
  }
};

TEST_F(Cantilever, RigidJointedBarInCompressionWithAndWithoutBending) {
  const double A = dato(1, "A   "), Wz = dato(1, "Wz  ");
  ASSERT_GT(Wz, 0.0);
  ASSERT_NEAR(fx1(1, 1), 50000.0, 1e-6) << "FX1 of a rigid-jointed bar is its end-1 component: compression positive";
  const double n = 50000.0 / A;

  // Without bending: the pure compression check of end 1, omega WMAX.
  double w1 = 0.0, w2 = 0.0;
  int ires = 0;
  std::string cres;
  ASSERT_EQ(checks::Inf_PandeoElem(1, 1, "W1  ", ires, w1, cres), 0);
  ASSERT_EQ(checks::Inf_PandeoElem(1, 1, "W2  ", ires, w2, cres), 0);
  EXPECT_NEAR(check(1, 1, "TENS"), 1.0 - n / kSigC, 1e-12);
  EXPECT_NEAR(check(1, 1, "PAND"), 1.0 - std::max(w1, w2) * n / kSigC, 1e-12);

  // With bending about z: end 1 carries the 4000 of the fixed end.
  const double fz = 4000.0 / Wz;
  EXPECT_NEAR(check(1, 2, "PANO"), 1.0 - (n + fz) / kSigC, 1e-9) << "omegas of 1 with bending for PANO";
  EXPECT_NEAR(check(1, 2, "PAND"), 1.0 - std::max({n + fz, w1 * n + 0.9 * fz, w2 * n}) / kSigC, 1e-9);
  const std::vector<std::string> evd = evolution();
  EXPECT_TRUE(has_part(evd, "   1   2  0.500000E+05")) << testing::PrintToString(evd);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Cantilever, TensionWithBendingAsksOnlyTheModulusItUses) {
  // The load turned: 50 kN of tension and the bending about z.
  double v = 0.0;
  core::PONPREF("####", "####");
  int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  ASSERT_EQ(core::BUSCA("ESF", pos), 0);
  ASSERT_EQ(core::TAMANO("ESF", nf, nc, np, type, words), 0);
  for (int e = 1; e <= nf; ++e)
    for (int c : {1, 7}) *core::DA(pos + (e - 1) + (c - 1) * nf + (2 - 1) * nf * nc) *= -1.0;
  core::PONPREF("Vort", "ane ");
  checks::REST_PM_TP(1, 2, "PAND", v);
  const double A = dato(1, "A   "), Wz = dato(1, "Wz  ");
  EXPECT_NEAR(v, 1.0 - (50000.0 / A + 4000.0 / Wz) / kSigT, 1e-9);
  EXPECT_EQ(core::STATUS, 0);
}

// Faults: a force that is not a number, a zero allowable stress.
TEST_F(SteelMembers, FaultsEndInTheFatalReportAndLeaveTheValue) {
  analyse(kCelosia);
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("ESF", pos), 0);
  *core::DA(pos + 1) = std::numeric_limits<double>::quiet_NaN();  // FX1 of bar 2
  ASSERT_EQ(core::BUSCA("SIGM", pos), 0);
  core::PONPREF("Vort", "ane ");
  double v = 7.0;
  checks::REST_PM_TP(2, 1, "TENS", v);
  EXPECT_EQ(v, 7.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "**ERROR** Esfuerzo FX1  no es un numero")) << testing::PrintToString(errors());
  EXPECT_TRUE(has_part(errors(), "REST_PM_TP"));

  core::STATUS = 0;
  *core::RA(pos) = 0.0f;  // SIGT of property 1
  checks::REST_PM_TP(1, 1, "TENS", v);
  EXPECT_EQ(v, 7.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "Valor no valido de SIGT")) << testing::PrintToString(errors());
}

// A square plate of 1 m and 10 mm in tension: 1 MPa everywhere.
TEST_F(SteelMembers, VonMisesCheckOfAPlateElement) {
  analyse({">COORDENADAS", "1 0 0 0", "2 1 0 0", "3 1 1 0", "4 0 1 0", ">RESTRICCIONES", "TODO DZ GX GY GZ",
           "1 DX DY", "4 DX", ">MATERIALES", "1 2.1E11 0 0.3", ">PROPIEDADES", "1 0.01", ">ELEMENTOS",
           "GRUP EPTP 4", "1 1 2 3 4 1 1", ">CARGAS", "ESTADO \"Traccion\"", "CARGAS EN NUDOS", "2 5000 0 0",
           "3 5000 0 0", ">CARACTERISTICAS DE DISEÑO", "TENSIONES MAXIMAS", "1 2.0E6 2.0E6 2.0E6", "*FIN"});
  double v = 0.0;
  checks::dten_eb(1, 1, v);
  EXPECT_NEAR(v, 0.5, 1e-9);
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace

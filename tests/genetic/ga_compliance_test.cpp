// The compliance of a design: the work of the nodal loads of a load state
// on their displacements, on models read and analysed as the program does.
#include <string>
#include <vector>

#include "checks/analysed_model.hpp"
#include "genetic/ga/structure.hpp"

namespace {

class Compliance : public checks_test::AnalysedModel {};

// A bar of EA = 500 and length 1 along x, pulled back at its free end by
// 10 (its end moves -0.02), and a load on the support that moves nothing.
// The nodes are numbered 1 and 5: the numbers between name no node.
const std::vector<std::string> kBarra{
    ">COORDENADAS", "1 0 0 0", "5 1 0 0", ">RESTRICCIONES", "TODO GX GY GZ", "1 DX DY DZ", "5 DY DZ",
    ">MATERIALES", "1 500 200 0.3 1 0 1", ">PROPIEDADES", "1 1 0 0 0 1 1", ">ELEMENTOS", "GRUP BNA", "1 1 5 1 1",
    ">CARGAS", "ESTADO \"Tiro\"", "CARGAS EN NUDOS", "5 -10 0 0", "1 7 0 0", "*FIN"};

// A cantilever of EIz = 500 and length 1 with a moment of 5 about z at its tip.
const std::vector<std::string> kMenSula{
    ">COORDENADAS", "1 0 0 0", "2 1 0 0", ">RESTRICCIONES", "TODO DZ GX GY", "1 DX DY GZ",
    ">MATERIALES", "1 500 200 0.3 1 0 1", ">PROPIEDADES", "1 1 0 0 1 1 1", ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1",
    ">CARGAS", "ESTADO \"Momento\"", "CARGAS EN NUDOS", "2 0 0 0 0 0 5", "*FIN"};

TEST_F(Compliance, TheNodalLoadsWorkOnTheirDisplacementsOverTheNodesThatExist) {
  analyse(kBarra);
  double C = 0.0;
  EXPECT_EQ(genetic::ValorComplianceModelo(C, 1), 0);
  EXPECT_NEAR(C, 0.2, 1.0e-12);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Compliance, AMomentWorksOnItsRotation) {
  analyse(kMenSula);
  double C = 0.0;
  EXPECT_EQ(genetic::ValorComplianceModelo(C, 1), 0);
  EXPECT_NEAR(C, 0.05, 1.0e-12);
}

TEST_F(Compliance, ALoadStateWithoutDisplacementsIsTold) {
  analyse(kBarra);
  double C = 1.0;
  EXPECT_EQ(genetic::ValorComplianceModelo(C, 7), 1);
  EXPECT_EQ(C, 0.0);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(warnings(), "En ValorCompliance")) << testing::PrintToString(warnings());
  core::STATUS = 0;
}

}  // namespace

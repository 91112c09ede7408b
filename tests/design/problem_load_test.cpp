// The load of a design problem: the option blocks, the dispatch on the
// problem identifier and the genetic algorithm's data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "design/problem_load.hpp"
#include "design_fixture.hpp"
#include "input/options.hpp"
#include "input/options_fixture.hpp"

namespace {

using namespace core::literals;
using design_test::DesignTest;

class ProblemLoad : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    core::PONPREF("####", "####");
    input_test::crea_tablas_orden();
    input::DEFOPT();
    input::INIOPT();
    // Only the texts of part 6 of the status bar are kept, trimmed, so a test can compare them
    // without their padding.
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 6) status_bar_.emplace_back(core::trimmed(text));
    };
  }
  // Writes the data file and loads it as a design problem of that
  // identifier and execution kind.
  void carga(std::string_view idpu, std::string_view tipej, const std::vector<std::string>& lines) {
    load(lines);
    // Whatever load() itself showed is dropped; status_bar_ then holds only the messages of
    // datos_vt.
    status_bar_.clear();
    core::PONPREF("####", "####");
    // The identifier and the execution kind are set directly instead of being read from a control
    // block, so one set of lines serves every case.
    input::ParamsCP.IDPU = std::string(idpu);
    input::ParamsCP.TIPEJ = core::padded(tipej, 8);
    design::datos_vt();
  }
  // Records the name of each routine the load reaches.
  auto registra(const char* name) {
    // The closure keeps the bare pointer, not a copy of the text, so name must outlive the hook;
    // the string literals passed here do.
    return [this, name] { pasos_.emplace_back(name); };
  }
  std::vector<std::string> pasos_;
};

// The range "1 A 2" declares two design variables, which is why VDIS must end with 2 rows.
const std::vector<std::string> kProblema{"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "TIPAN = LINE",
                                         "*VARIABLES DE DISEÑO", "1 A 2 V 1.0 2.0 3.0",
                                         ">REDUCCION DEL PROBLEMA DE DISEÑO", "NMINRO = 1", "*FIN"};

TEST_F(ProblemLoad, GeneralModelReadsItsOptionsVariablesAndModelThenTheGeneticData) {
  core::Hooks& h = core::HOOKS;
  h.LECDAT = [this](int) { pasos_.emplace_back("LECDAT"); };
  h.ULVOAN = [this](int) { pasos_.emplace_back("ULVOAN"); };
  h.ECARDI = registra("ECARDI");
  h.MDIOA = [this] {
    // The design variables exist when the links are read.
    pasos_.emplace_back(exists("VDIS") ? "MDIOA" : "MDIOA sin variables");
  };
  h.MDIAO = registra("MDIAO");
  h.IntOA = registra("IntOA");
  design::HOOKS.LecDatosAG = registra("LecDatosAG");
  design::HOOKS.LimVarAG = registra("LimVarAG");
  std::string h1(4, ' '), h2(4, ' ');

  // OPT_AG is what brings in the two genetic readers at the end; the OPTIM runs of the next test
  // never expect them.
  carga("TOEF", "OPT_AG", kProblema);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(pasos_, (std::vector<std::string>{"LECDAT", "ULVOAN", "ECARDI", "MDIOA", "MDIAO", "IntOA", "LecDatosAG",
                                               "LimVarAG"}));
  ASSERT_FALSE(status_bar_.empty());
  EXPECT_EQ(status_bar_.front(), "Cargando datos optimización..."_l1);
  EXPECT_TRUE(has_part(records(reader_test::kEvd), "PARAMETROS DE CONFIGURACION"));
  // The caller's prefix again; the holes of the shrunk arrays closed.
  core::COGPREF(h1, h2);
  EXPECT_EQ(h1 + h2, "########");
  EXPECT_EQ(shape("VDIS").nf, 2);
  core::VUELCA("RTCM", reader_test::kEvd);
  EXPECT_TRUE(has(stripped(reader_test::kEvd), "Numero de huecos       =          0"));
}

TEST_F(ProblemLoad, BuiltInProblemReaderRunsBeforeTheVariables) {
  // If VDIS already exists the recorded name differs, so a wrong order fails the comparison of
  // pasos_.
  design::HOOKS.Datos_PU = [this] {
    pasos_.emplace_back(exists("VDIS") ? "Datos_PU tarde" : "Datos_PU");
    int pos = 0;
    // The 12 put in the first place of ICPD must come out as PRPD(3) = 12.0 after the load.
    core::CREA("ICPD", "E", 6, 1, 1, pos);
    *core::IA(pos) = 12;
  };
  for (std::string_view id : {"VA10", "CIMX"}) {
    // Emptying the pool also discards the order tables, so they are built again for each
    // identifier.
    core::STATUS = 0;
    core::INIMD();
    core::UNIMD();
    core::PONPREF("####", "####");
    input_test::crea_tablas_orden();
    input::DEFOPT();
    pasos_.clear();
    carga(id, "OPTIM", kProblema);
    ASSERT_EQ(core::STATUS, 0) << id;
    EXPECT_EQ(pasos_, (std::vector<std::string>{"Datos_PU"})) << id;
    EXPECT_EQ(D("PRPD", 3), 12.0) << id;
  }
}

TEST_F(ProblemLoad, AnIdentifierOfNoProblemIsRefusedBeforeAnyDesignArray) {
  carga("XYZ1", "OPTIM", kProblema);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(warnings(), std::string(" Identificador problema: XYZ1 no válido"_l1).substr(1)));
  // With neither array in the pool, the refusal must have come before the variables were read.
  EXPECT_FALSE(exists("VDIS"));
  EXPECT_FALSE(exists("ICON"));
}

}  // namespace

#include "input/problem_control.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "input/switches.hpp"
#include "input/units_systems.hpp"
#include "platform/message_box.hpp"
#include "test_support.hpp"
#include "data_file.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
using namespace input;

constexpr int kErr = 81, kAvs = 82, kEvd = 83, kSal = 84;

// Standard files in a temporary folder, an empty pool under the global
// prefix, every record at its start values.
class ControlBlock : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(input_test::start_reader_test(files_));
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    ASSERT_EQ(core::PONPREF("####", "####"), 0);
    IniLectorDatos();
    INTERRUPTORES = {};
    ParamsCP = {};
    ParamsAnalisis = {};
    NOMPROG = "VORTANE ";
    UNIDADES = {};
    platform::clear_message_boxes();
  }
  void TearDown() override {
    input_test::finish_reader_test(files_);
    IniLectorDatos();
    ParamsCP = {};
    ParamsAnalisis = {};
    NOMPROG = "VORTANE ";
    UNIDADES = {};
  }

  std::string out(int unit) const { return files_.path(unit); }

  // Writes the data file and makes it the current data file.
  void load(const std::vector<std::string>& lines) {
    input_test::open_data_file(files_.path("datos" + std::to_string(++loads_) + ".dvt"), lines);
  }

  // The records of an output file, trailing blanks removed.
  std::vector<std::string> records(int unit) {
    core::flush_unit(unit);
    std::ifstream in(out(unit), std::ios::binary);
    std::vector<std::string> r;
    for (std::string line; std::getline(in, line);) r.emplace_back(core::trimmed(line));
    return r;
  }
  std::string text(int unit) {
    std::string all;
    for (const std::string& r : records(unit)) all += r + "\n";
    return all;
  }

  // A control block of valid values, with the lines given in place of the
  // default ones of the same identifier.
  static std::vector<std::string> control(const std::vector<std::string>& own) {
    std::vector<std::string> lines{"*CONTROL DEL PROBLEMA"};
    for (const std::string& l : own) lines.push_back(l);
    lines.push_back("*FIN");
    return lines;
  }

  testsupport::StandardFiles files_{"vortane_control", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}};
  int loads_ = 0;
};

TEST_F(ControlBlock, AValidBlockIsTakenWhole) {
  load(control({"  IDPR PORTICO1  TITU \"Portico de dos vanos\"", "  IDPU CIM1  TIPP_OPT DOFX  ID_MOD m2ab",
                "  TIPEJ VDISC_RU", "  TIPEST EP_NR_XY  PAEF ULVO  SISUNI mkN"}));
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(NOMPROG, "PORTICO1");
  EXPECT_EQ(ParamsCP.TITU, core::padded("Portico de dos vanos", 80));
  EXPECT_EQ(core::CABECERA.TITU, ParamsCP.TITU);
  EXPECT_EQ(ParamsCP.IDPU, "CIM1");
  EXPECT_EQ(ParamsCP.TIPP_OPT, "DOFX");
  EXPECT_EQ(ParamsCP.ID_MOD, "m2ab    ");
  EXPECT_EQ(ParamsCP.TIPEJ, "VDISC_RU");
  EXPECT_EQ(ParamsCP.TIPEST, "EP_NR_XY");
  EXPECT_EQ(ParamsCP.SISUNI, "mkN ");
  EXPECT_EQ(ParamsCP.TIPPROB, "DISE");
  EXPECT_EQ(UNIDADES.FUERZA, "kN    ");
  EXPECT_TRUE(records(kAvs).empty());
  EXPECT_TRUE(records(kErr).empty());
  // "BLOQUE" is gone.
  int flag = 1;
  core::EXISTE("BLOQUE", flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(ControlBlock, EveryFaultGivesItsNoticeInOrder) {
  load(control({"  TIPEJ amef", "  TIPEST EP_XX", "  PAEF ANSY", "  SISUNI cmkN"}));
  UNIDADES.LONGITUD = "m     ";
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 1);

  const std::vector<std::string> expected{
      std::string(" ** ERROR ** en PARÁMETROS DE CONTROL"_l1),
      std::string("             Tipo de ejecución: amef     no válida"_l1),
      std::string("             Tipo válido para análisis: AMEF"_l1),
      std::string("             Tipos válidos para optimización: OPTIM, OPTCON, TEST, VDISC, VINT"_l1),
      " " + std::string(45, ' ') + "OPTIMI, VDISCI, OPT_AG, OPT_ISO",
      std::string(" ** ERROR ** Tipo de estructura: EP_XX    no válido"_l1),
      std::string("             Tipos válidos: EP_NA_XY EP_NA_XZ EP_NA_YZ"_l1),
      " " + std::string(27, ' ') + "EP_NR_XY EP_NR_XZ EP_NR_YZ",
      " " + std::string(27, ' ') + "EM_NR_XY EM_NR_XZ EM_NR_YZ",
      " " + std::string(27, ' ') + "EE_NA    EE_NR",
      " " + std::string(27, ' ') + "EP_EF_XY",
      std::string(" ** ERROR ** Programa de análisis: ANSY no válido"_l1),
      std::string("             Programa válido: ULVO"_l1),
      std::string(" Sistema de unidades: cmkN no válido"_l1),
      std::string(" Sistemas válidos: SI mkp cmkp mt mkN US-B"_l1),
  };
  EXPECT_EQ(records(kAvs), expected);
  // The structure, program and units notices raise boxes; the execution
  // type's ("SEGUIR") does not.
  ASSERT_EQ(platform::message_boxes().size(), 3u);
  for (const auto& box : platform::message_boxes()) EXPECT_EQ(box.title, "Atención"_l1);

  // The execution type is upper-cased only after its check; the refused
  // units system leaves the labels as they were.
  EXPECT_EQ(ParamsCP.TIPEJ, "AMEF    ");
  EXPECT_EQ(ParamsCP.TIPPROB, "ANAL");
  EXPECT_EQ(UNIDADES.LONGITUD, "m     ");
  EXPECT_EQ(UNIDADES.FUERZA, "      ");
}

TEST_F(ControlBlock, AMissingBlockIsOneNoticeAndTheDefaultsStay) {
  load({"*PARAMETROS GENERALES", "  a = 1", "*FIN"});
  ParamsCP.TIPPROB = "DISE";
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(records(kAvs), std::vector<std::string>{std::string(" No hay instrucción *CONTROL DEL PROBLEMA"_l1)});
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(NOMPROG, "VORTANE ");
  EXPECT_EQ(ParamsCP.TIPEJ, "AMEF    ");
  EXPECT_EQ(ParamsCP.TIPPROB, "ANAL");
}

TEST_F(ControlBlock, TheProblemKindFollowsTheExecutionType) {
  struct Case {
    const char* tipej;
    int status;
    const char* kind;
  };
  for (const Case& c : {Case{"AMEF", 0, "ANAL"}, Case{"OPT_ISO", 0, "ANAL"}, Case{"OPT_AG", 0, "DISE"},
                        Case{"OPTIM", 0, "DISE"}, Case{"VDISC_RU", 0, "DISE"}, Case{"AMEFX", 1, "ANAL"},
                        Case{"OPT_ISOX", 1, "ANAL"}, Case{"OPT_IS", 1, "DISE"}}) {
    load(control({std::string("  TIPEJ ") + c.tipej}));
    LecParamsCP();
    EXPECT_EQ(core::STATUS, c.status) << c.tipej;
    EXPECT_EQ(ParamsCP.TIPPROB, c.kind) << c.tipej;
  }
}

TEST_F(ControlBlock, AnUnquotedTitleIsNotTakenAndTheReadingGoesOn) {
  ParamsCP.TITU = core::padded("Anterior", 80);
  load(control({"  TITU Portico", "  IDPU CIM2"}));
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ParamsCP.TITU, core::padded("Anterior", 80));
  EXPECT_EQ(ParamsCP.IDPU, "CIM2");
  EXPECT_NE(text(kErr).find("Longitud de AVATO mal"), std::string::npos);

  // A quoted title is taken whole (as much as fits the 80-column line).
  const std::string title = "Nave de " + std::string(50, 'x') + " * vanos";
  load(control({"TITU \"" + title + "\""}));
  LecParamsCP();
  EXPECT_EQ(ParamsCP.TITU, core::padded(title, 80));
  EXPECT_EQ(core::CABECERA.TITU, ParamsCP.TITU);
}

TEST_F(ControlBlock, UnsafeIdentifiersAreRefusedAndNotStored) {
  for (const char* idpr : {"\"../../x\"", "\"..\\x\"", "\"a b\"", "\"\""}) {
    core::STATUS = 0;
    load(control({std::string("  IDPR ") + idpr, "  IDPU \"../.\"", "  TIPEJ OPTIM"}));
    LecParamsCP();
    EXPECT_EQ(core::STATUS, 1) << idpr;
    EXPECT_EQ(NOMPROG, "VORTANE ") << idpr;
    EXPECT_EQ(ParamsCP.IDPU, "TOEF") << idpr;
    // The rest of the block is still read.
    EXPECT_EQ(ParamsCP.TIPPROB, "DISE") << idpr;
  }
  const std::string err = text(kErr);
  EXPECT_NE(err.find("Identificador IDPR"), std::string::npos);
  EXPECT_NE(err.find("Identificador IDPU"), std::string::npos);

  load(control({"  IDPR Port_2-b", "  IDPU CIM1"}));
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(NOMPROG, "Port_2-b");
}

// An identifier longer than its field, or with a blank inside, cut to its
// field would name the files of another problem: it is refused with the
// identifier's notice, and the value before it stays.
TEST_F(ControlBlock, IdentifiersLongerThanTheirFieldOrWithABlankAreRefused) {
  struct Case {
    std::string line, label, shown, reason;
  };
  const std::string only = "   Solo se admiten letras, cifras, \"_\" y \"-\"";
  for (const Case& c : {Case{"IDPR = PORTICO123", "IDPR", "PORTICO123", "   Tiene m\xE1s de 8 caracteres"},
                        Case{"IDPR PORTICO_LARGO", "IDPR", "PORTICO_LARGO", "   Tiene m\xE1s de 8 caracteres"},
                        Case{"IDPR = MI PORTICO", "IDPR", "MI PORTICO", only},
                        Case{"IDPR = MI PORTICO  TITU = \"Nave\"", "IDPR", "MI PORTICO", only},
                        Case{"IDPR = \"MI PORTI\"", "IDPR", "MI PORTI", only},
                        Case{"IDPU = TOEF2", "IDPU", "TOEF2", "   Tiene m\xE1s de 4 caracteres"}}) {
    SCOPED_TRACE(c.line);
    core::STATUS = 0;
    NOMPROG = "VORTANE ";
    ParamsCP.IDPU = "TOEF";
    load(control({"  " + c.line, "  TIPEJ AMEF"}));
    LecParamsCP();
    EXPECT_EQ(core::STATUS, 1);
    EXPECT_EQ(NOMPROG, "VORTANE ");
    EXPECT_EQ(ParamsCP.IDPU, "TOEF");
    const std::string err = text(kErr);
    EXPECT_NE(err.find("** ERROR ** Identificador " + c.label + " (" + c.shown + ") no v\xE1lido como nombre de archivo"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  // With "=" and another assignment after it, a one-word identifier is taken.
  core::STATUS = 0;
  load(control({"  IDPR = PORTICO  TITU = \"Nave\"", "  TIPEJ AMEF"}));
  LecParamsCP();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(NOMPROG, "PORTICO ");
}

TEST_F(ControlBlock, UnitLabelsOfEachSystem) {
  struct Case {
    const char* system;
    const char* length;
    const char* moment;
    const char* second_moment;
    const char* specific_weight;
  };
  for (const Case& c : {Case{"SI", "m", "N*m", "m4", "N/m3"}, Case{"mmkN", "mm", "kN*mm", "mm4", "kN/mm3"},
                        Case{"cmkp", "cm", "kp*cm", "cm4", "kp/cm3"}, Case{"mt", "m", "t*m", "m4", "t/m3"},
                        Case{"US-B", "in", "lb*in", "in4", "lb/in3"}}) {
    load(control({std::string("  SISUNI ") + c.system}));
    LecParamsCP();
    ASSERT_EQ(core::STATUS, 0) << c.system;
    const Unidades& u = UNIDADES;
    EXPECT_EQ(u.LONGITUD, core::padded(c.length, 6)) << c.system;
    EXPECT_EQ(u.MOMENTO, core::padded(c.moment, 6)) << c.system;
    EXPECT_EQ(u.MOMENTO2, u.MOMENTO) << c.system;
    EXPECT_EQ(u.MOM_INER, core::padded(c.second_moment, 6)) << c.system;
    EXPECT_EQ(u.PESO_ESP, core::padded(c.specific_weight, 6)) << c.system;
  }

  // The fixed labels and the groups, for the last system read (US-B).
  const Unidades& u = UNIDADES;
  EXPECT_EQ(u.ANGULO, "rad   ");
  EXPECT_EQ(u.TEMPERATURA, core::padded("ºC"_l1, 6));
  EXPECT_EQ(u.DILATACION, "m/m ºC"_l1);
  EXPECT_EQ(u.ESFUERZOS, (std::array<std::string, 6>{"lb    ", "lb    ", "lb    ", "lb*in ", "lb*in ", "lb*in "}));
  EXPECT_EQ(u.FUERZAS_NUDO, u.ESFUERZOS);
  EXPECT_EQ(u.DESPLAZAMIENTOS,
            (std::array<std::string, 6>{"in    ", "in    ", "in    ", "rad   ", "rad   ", "rad   "}));
  const std::array<std::string, 22> properties{
      "in2   ", "in2   ", "in2   ", "in4   ", "in4   ", "in4   ", "in4   ", "in3   ",
      "in3   ", "in3   ", "in4   ", "in4   ", "in    ", "in    ", "in    ", "in    ",
      "lb/in2", "lb/in2", "      ", "lb/in3", std::string("m/m ºC"_l1), "lb/in2"};
  EXPECT_EQ(u.PROPIEDADES, properties);
}

// ---- analysis parameters ----------------------------------------------------

TEST_F(ControlBlock, AnalysisParametersAreReadFromTheirSubBlock) {
  load({"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", "  TIPAN NOLI  METAN INC1  GD SI  GFA FEST",
        "  NINC 0  NEC 2  TOLC 0.01  FACM 2.5", "*FIN"});
  LECANA();
  EXPECT_EQ(core::STATUS, 0);
  const RegistroAnalisis& a = ParamsAnalisis;
  EXPECT_EQ(a.TIPAN, "NOLI");
  EXPECT_EQ(a.METAN, "INC1");
  EXPECT_EQ(a.GD, "SI  ");
  EXPECT_EQ(a.GFA, "FEST");
  EXPECT_EQ(a.NINC, 0);
  EXPECT_EQ(a.NEC, 2);
  EXPECT_DOUBLE_EQ(a.TOLC, static_cast<double>(0.01f));
  EXPECT_DOUBLE_EQ(a.FACM, 2.5);
  EXPECT_TRUE(records(kAvs).empty());

  // The underscore header is sought first; absent values keep theirs.
  load({"*PARAMETROS_ANALISIS", ">TIPO_ANALISIS", "  NINC 4", "*FIN"});
  LECANA();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ParamsAnalisis.NINC, 4);
  EXPECT_EQ(ParamsAnalisis.TIPAN, "NOLI");
}

TEST_F(ControlBlock, AnalysisParametersWithoutBlockOrSubBlock) {
  load({"*CONTROL DEL PROBLEMA", "  TIPEJ AMEF", "*FIN"});
  LECANA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(records(kAvs), std::vector<std::string>{" No existe: *PARAMETROS DE ANALISIS"});
  ASSERT_EQ(platform::message_boxes().size(), 1u);

  // A block without the sub-block changes nothing and says nothing.
  core::STATUS = 0;
  ParamsAnalisis.NINC = 7;
  load({"*PARAMETROS DE ANALISIS", ">OTRA COSA", "  NINC 3", "*FIN"});
  LECANA();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ParamsAnalisis.NINC, 7);
  EXPECT_EQ(records(kAvs).size(), 1u);
}

TEST_F(ControlBlock, RefusedAnalysisParametersLeaveTheRecordWhole) {
  struct Case {
    const char* line;
    std::string_view notice;  // empty: accepted
  };
  for (const Case& c : {Case{"TIPAN ESTG", " Tipo de análisis: ESTG no válido"_l1},
                        Case{"TIPAN NOLI METAN XXXX", " Método de análisis no lineal: XXXX no válido"_l1},
                        Case{"TIPAN LINE METAN XXXX", ""},
                        Case{"NINC -1", " Número de incrementos de carga no válido"_l1}, Case{"NINC 0", ""}}) {
    ParamsAnalisis = {};
    core::STATUS = 0;
    core::close_unit(kAvs);
    ASSERT_EQ(core::open_unit(kAvs, out(kAvs), core::OpenStatus::Replace, core::Form::Formatted), 0);
    load({"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", std::string("  ") + c.line + "  NEC 3", "*FIN"});
    LECANA();
    if (c.notice.empty()) {
      EXPECT_EQ(core::STATUS, 0) << c.line;
      EXPECT_TRUE(records(kAvs).empty()) << c.line;
      EXPECT_EQ(ParamsAnalisis.NEC, 3) << c.line;
    } else {
      EXPECT_EQ(core::STATUS, 1) << c.line;
      EXPECT_EQ(records(kAvs), std::vector<std::string>{std::string(c.notice)}) << c.line;
      EXPECT_EQ(ParamsAnalisis.NEC, 1) << c.line;
      EXPECT_EQ(ParamsAnalisis.TIPAN, "LINE") << c.line;
    }
  }
}

TEST_F(ControlBlock, AnEmptySubBlockIsFatal) {
  load({"*PARAMETROS DE ANALISIS", ">TIPO DE ANALISIS", ">OTRO", "*FIN"});
  LECANA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(text(kErr).find("LECANA"), std::string::npos);
  EXPECT_EQ(ParamsAnalisis.TIPAN, "LINE");
}

}  // namespace

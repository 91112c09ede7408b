// The group "GA" of a data file (its defaults, checks, notices and echo)
// and the parameters made from the design variables.
#include <fstream>

#include "ga_fixture.hpp"
#include "platform/message_box.hpp"

namespace {

using namespace core::literals;
using ga_test::GaTest;
using genetic::PARAM_AG;

// Unit of the data file that read writes and opens; TearDown closes it.
constexpr int kDatos = 31;

// Fixture whose read writes a data file, runs LecDatosAG on it and returns the status. PARAM_AG is
// not reset between two reads of one test, and the tests about defaults and earlier loads depend
// on that.
class GaParams : public GaTest {
 protected:
  void TearDown() override {
    core::close_unit(kDatos);
    GaTest::TearDown();
  }
  // Opens a data file of these lines as the load does and reads the group.
  int read(const std::vector<std::string>& lines) {
    // A test may read several times, and the unit is still open from the read before.
    core::close_unit(kDatos);
    const std::string path = files_.path("datos.dvt");
    {
      // Binary mode keeps the line ends as written. The block around the stream closes it, so the
      // text is complete on disk before open_unit opens the same path.
      std::ofstream out(path, std::ios::binary);
      out << "*CONTROL DEL PROBLEMA\nTIPEJ = OPT_AG\n*FIN\n";
      for (const std::string& l : lines) out << l << '\n';
    }
    EXPECT_EQ(core::open_unit(kDatos, path, core::OpenStatus::Old, core::Form::Formatted), 0);
    core::FICHSES.IFENT = kDatos;
    std::string skip;
    core::read_record(kDatos, skip);  // the load has read on: the reader starts from the top
    // An earlier refused read leaves its status behind, which would otherwise be returned as the
    // result of this one.
    core::STATUS = 0;
    genetic::LecDatosAG();
    return core::STATUS;
  }
  static std::string S(std::string_view v) { return std::string(v); }
};

constexpr const char* kValido = "&GA NPOPSIZ = 20, MAXGEN = 40, PCROSS = 0.6, PMUTATE = 0.01 /";

TEST_F(GaParams, MissingGroupGivesTheNoticeAndKeepsTheDefaults) {
  PARAM_AG.NCHILD = 2;  // from an earlier load; NCHILD has a default
  PARAM_AG.NPOPSIZ = 40;  // NPOPSIZ has none
  // The file holds another group only, so the search for GA runs to the end of the file. That is
  // told as a notice and is not an error: the status stays 0.
  EXPECT_EQ(read({"&OPTIMISO MITER = 5 /"}), 0);
  EXPECT_EQ(count(warnings(), S("Fin del archivo durante la lectura del NAMELIST del algoritmo genético"_l1)), 1);
  const genetic::ParamAG& p = PARAM_AG;
  EXPECT_EQ(p.NCHILD, 1);
  EXPECT_EQ(p.NPOPSIZ, 40);
  EXPECT_EQ(p.IDUM, -10000);
  EXPECT_TRUE(p.RECAI);
  EXPECT_EQ(p.ISELECT, 1);
  // Text settings keep a fixed length filled with blanks: 4 characters here, 12 for TIPOFILTERI
  // and 100 for PARST. A comparison with the short text would fail.
  EXPECT_EQ(p.TIPODISC, "ENT ");
  EXPECT_EQ(p.TIPOFILTERI, "No          ");
  EXPECT_EQ(p.MITERFILTERM, 10);
  EXPECT_EQ(p.TIPOFUNREF, "LiMiMeFVFObj");
  EXPECT_DOUBLE_EQ(p.COEFCPMAX, 1000000.0);
  EXPECT_DOUBLE_EQ(p.PORDVALRP, 5.0);
  EXPECT_EQ(p.PARST, core::padded("PCPM", 100));
  // The last of the 60 flags, so the default reaches the whole array.
  EXPECT_EQ(p.NICHFLG[59], 1);
  EXPECT_TRUE(p.PENDDNV);
  EXPECT_TRUE(p.IMAGENESOPTS);
}

TEST_F(GaParams, TheGroupIsEchoedInItsOrderToTheResultsAndThenWithKountmxToTheEvolution) {
  // The group mixes the forms a NAMELIST allows: names in lower case, a repeat count, a
  // continuation line, and logicals as T and as .FALSE.
  ASSERT_EQ(read({"&ga npopsiz = 20, maxgen = 40, kountmx = 3, pcross = 0.6, pmutate = 0.01,",
                  "    nposibl = 3*8, 16, tipofilteri = 'TopValRep', filteri = T, recai = .FALSE. /"}),
            0);
  const std::vector<std::string> rst = files_.records(ga_test::kSal);
  const std::vector<std::string> evd = evolution();
  // Two records more than there are settings: the opening &GA and the closing slash.
  ASSERT_EQ(rst.size(), genetic::kItemsGrupoAG + 2u);
  ASSERT_EQ(evd.size(), genetic::kItemsGrupoAG + 2u);
  EXPECT_EQ(rst.front(), "&GA");
  EXPECT_EQ(rst.back(), "/");
  const auto entries = genetic::EntradasAG();
  // Record 0 is &GA, so setting i stands in record i + 1; KOUNTMX, entry 23, is therefore record
  // 24 below. The rfind from position 0 asks whether the record starts with the name.
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(rst[i + 1].rfind(" " + S(entries[i].nombre) + " =", 0), 0u) << rst[i + 1];
  EXPECT_EQ(entries.front().nombre, "NRESTRT");
  EXPECT_EQ(entries[23].nombre, "KOUNTMX");
  EXPECT_EQ(entries.back().nombre, "PORDVALRP");
  // The results file has the group as read, the evolution file after KOUNTMX = MAXGEN.
  EXPECT_EQ(rst[24], " KOUNTMX = 3,");
  EXPECT_EQ(evd[24], " KOUNTMX = 40,");
  EXPECT_EQ(PARAM_AG.KOUNTMX, 40);
  // The repeat 3*8 is written out as three values and the entries not given appear as 0. The
  // record goes on, so only its first 27 characters are compared.
  EXPECT_EQ(rst[20].substr(0, 27), " NPOSIBL = 8, 8, 8, 16, 0, ");
  EXPECT_EQ(rst[82], " TIPOFILTERI = 'TopValRep   ',");
  EXPECT_TRUE(PARAM_AG.FILTERI);
  EXPECT_FALSE(PARAM_AG.RECAI);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(GaParams, SizesBeyondTheRunStateAreRefused) {
  // Both sizes lie one past their limit, 501 over 500 here and 61 over 60 below, and each has its
  // own status, 1 and 2.
  EXPECT_EQ(read({"&GA NPOPSIZ = 501, MAXGEN = 40, PCROSS = 0.6, PMUTATE = 0.01 /"}), 1);
  EXPECT_EQ(count(warnings(), " ERROR: npopsiz=    501 > indmax=     500"), 1);
  EXPECT_EQ(read({"&GA NPOPSIZ = 20, MAXGEN = 40, NPARAM = 61 /"}), 2);
  EXPECT_EQ(count(warnings(), " ERROR datos AG: nparam=  61 > nparmax=   60"), 1);
}

// Settings that would divide by zero or overrun the run state: the model
// still loads, and the run refuses them before it builds anything.
struct Refusal {
  const char* group;
  const char* notice;
};
// Each case is one Refusal; read comes from GaParams, so the group passes through a real load
// before the run sees it.
class GaRefusals : public GaParams, public ::testing::WithParamInterface<Refusal> {};

TEST_P(GaRefusals, AreRefusedByTheRunWithANotice) {
  EXPECT_EQ(read({GetParam().group}), 0);
  EXPECT_TRUE(warnings().empty());
  // The services are left empty, so the refusal has to come before the run needs one of them.
  genetic::ejecutaAG(genetic::ServiciosAG{});
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> w = warnings();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0], GetParam().notice);
  EXPECT_TRUE(guion_.indices.empty());
  // STATUS is global, so the refusal that was expected is cleared once it has been checked.
  core::STATUS = 0;
}

// Each value lies one step outside its range. ISKIP and IEND are limited by the population of
// their own group: with NPOPSIZ = 5 a value of 6 is refused, although the run state has room for
// 500. The escape \xE1 is the accented a in Latin-1, the encoding of the notices.
INSTANTIATE_TEST_SUITE_P(
    Cases, GaRefusals,
    ::testing::Values(Refusal{"&GA NPOPSIZ = 0, MAXGEN = 10 /", " ERROR datos AG: npopsiz=           0 no v\xE1lido (1 .. 500)"},
                      Refusal{"&GA NPOPSIZ = 10, MAXGEN = 1501 /",
                              " ERROR datos AG: maxgen=        1501 no v\xE1lido (0 .. 1500)"},
                      Refusal{"&GA NPOPSIZ = 10, MAXGEN = -1 /", " ERROR datos AG: maxgen=          -1 no v\xE1lido (0 .. 1500)"},
                      Refusal{"&GA NPOPSIZ = 10, MAXGEN = 10, NCHILD = 3 /",
                              " ERROR datos AG: nchild=           3 no v\xE1lido (1 .. 2)"},
                      Refusal{"&GA NPOPSIZ = 5, MAXGEN = 10, ISKIP = 6 /", " ERROR datos AG: iskip=           6 no v\xE1lido (0 .. 5)"},
                      Refusal{"&GA NPOPSIZ = 5, MAXGEN = 10, IEND = -1 /", " ERROR datos AG: iend=          -1 no v\xE1lido (0 .. 5)"}));

TEST_F(GaParams, MicroGaForcesItsOwnSettings) {
  // Every setting here that the micro-GA does not allow is given another value on purpose, so each
  // check below proves that it was overwritten.
  ASSERT_EQ(read({"&GA NPOPSIZ = 5, MAXGEN = 10, MICROGA = 1, IUNIFRM = 1, PMUTATE = 0.02, PCREEP = 0.1,",
                  "    IELITE = 3, INICHE = 1, NCHILD = 2, PCROSS = 0.9 /"}),
            0);
  // A reference, so the check after the second read sees the new values.
  const genetic::ParamAG& p = PARAM_AG;
  EXPECT_EQ(p.PMUTATE, 0.0);
  EXPECT_EQ(p.PCREEP, 0.0);
  // The 0.9 of the file is ignored: PCROSS becomes 0.5 with uniform crossover and 1.0 without it,
  // as the second group shows.
  EXPECT_EQ(p.PCROSS, 0.5);
  EXPECT_EQ(p.IELITE, 1);
  EXPECT_EQ(p.INICHE, 0);
  EXPECT_EQ(p.NCHILD, 1);
  ASSERT_EQ(read({"&GA NPOPSIZ = 5, MAXGEN = 10, MICROGA = 1, PCROSS = 0.2 /"}), 0);
  EXPECT_EQ(p.PCROSS, 1.0);
}

TEST_F(GaParams, AnOmittedSettingWithoutDefaultKeepsTheEarlierLoadsValue) {
  // PARMIN(2) counts from 1, as the data file does, and lands in PARMIN[1].
  ASSERT_EQ(read({"&GA NPOPSIZ = 30, MAXGEN = 8, PARMIN(2) = 5.5, NCHILD = 2, TIPOFT = 'RepB' /"}), 0);
  ASSERT_EQ(read({"&GA MAXGEN = 9 /"}), 0);
  const genetic::ParamAG& p = PARAM_AG;
  EXPECT_EQ(p.NPOPSIZ, 30);
  EXPECT_EQ(p.PARMIN[1], 5.5);
  EXPECT_EQ(p.TIPOFT, "RepB");
  EXPECT_EQ(p.MAXGEN, 9);
  // NCHILD has a default, so the 2 of the first load is gone, while NPOPSIZ, PARMIN and TIPOFT
  // have none and stay.
  EXPECT_EQ(p.NCHILD, 1);
}

TEST_F(GaParams, AFaultyGroupEndsTheLoadWithTheReadersStatus) {
  // The two settings before the unknown name are valid, so the fault comes with part of the group
  // already stored.
  EXPECT_EQ(read({"&GA NPOPSIZ = 20, MAXGEN = 40, NOEXISTE = 3 /"}), 1);
  const std::vector<std::string> w = warnings();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], S("En lectura de datos del Algoritmo Genético"_l1));
  EXPECT_EQ(w[1], "   En lectura de NML: iostat =    19");
  EXPECT_EQ(w[2], S("   No es un parámetro del grupo: NOEXISTE"_l1));
  // The echo shows what was read before the fault; nothing reaches the evolution file.
  EXPECT_EQ(files_.records(ga_test::kSal)[2], " NPOPSIZ = 20,");
  EXPECT_TRUE(evolution().empty());
}

// ---- LimVarAG ----------------------------------------------------------------

class GaLimVar : public GaTest {
 protected:
  // Design variables with these active flags, DMIN 10·j, DMAX 100·j and
  // the discretisation types given.
  static void variables(const std::vector<int>& active, std::vector<std::string> types = {}) {
    const int n = static_cast<int>(active.size());
    int pos = 0;
    ASSERT_EQ(core::CREA("ICPD", "E", 4, 1, 1, pos), 0);
    // The third integer of ICPD carries the number of design variables.
    core::IA(pos)[2] = n;
    ASSERT_EQ(core::CREA("I_VDIS", "E", n, 4, 1, pos), 0);
    // The other columns are cleared, so the active flag is the only thing that tells the variables
    // apart in this array.
    for (int j = 0; j < 4 * n; ++j) core::IA(pos)[j] = 0;
    // The n x 4 array is stored by columns, so the third column starts at 2n; with n = 7 the flag
    // of the second variable is at offset 15.
    for (int j = 0; j < n; ++j) core::IA(pos)[2 * n + j] = active[static_cast<std::size_t>(j)];
    std::vector<double> lo(static_cast<std::size_t>(n)), hi(static_cast<std::size_t>(n));
    std::string tdis;
    for (int j = 0; j < n; ++j) {
      lo[static_cast<std::size_t>(j)] = 10.0 * (j + 1);
      hi[static_cast<std::size_t>(j)] = 100.0 * (j + 1);
      // The types go in as one string of 8-character fields, so a short type must be filled up or
      // the ones after it would shift.
      tdis += core::padded(types.empty() ? "CONT" : types[static_cast<std::size_t>(j)], 8);
    }
    ASSERT_EQ(core::CREA("DMIN", "D", n, 1, 1, pos), 0);
    ASSERT_EQ(core::CREA("DMAX", "D", n, 1, 1, pos), 0);
    ASSERT_EQ(core::CREA("TDIS", "A8", n, 1, 1, pos), 0);
    core::ESCMDD("DMIN", lo);
    core::ESCMDD("DMAX", hi);
    core::ESCMDA("TDIS", tdis, 8);
  }
};

TEST_F(GaLimVar, TheActiveVariablesBecomeTheParametersInTheirOrder) {
  // Variables 2, 5 and 6 are active and become parameters 1, 2 and 3, with the bounds 20, 50 and
  // 60 below. Types are cut to 4 characters, so Vesk1234 arrives as Vesk.
  variables({0, 1, 0, 0, 1, 1, 0}, {"CONT", "NENT    ", "CONT", "CONT", "Vesk1234", "SRIG", "CONT"});
  genetic::LimVarAG();
  EXPECT_EQ(core::STATUS, 0);
  const genetic::ParamAG& p = PARAM_AG;
  ASSERT_EQ(p.NPARAM, 3);
  EXPECT_EQ((std::vector<double>{p.PARMIN[0], p.PARMIN[1], p.PARMIN[2]}), (std::vector<double>{20.0, 50.0, 60.0}));
  EXPECT_EQ((std::vector<double>{p.PARMAX[0], p.PARMAX[1], p.PARMAX[2]}), (std::vector<double>{200.0, 500.0, 600.0}));
  EXPECT_EQ((std::vector<std::string>{p.TDISAG[0], p.TDISAG[1], p.TDISAG[2]}),
            (std::vector<std::string>{"NENT", "Vesk", "SRIG"}));
}

TEST_F(GaLimVar, MoreThanSixtyActiveVariablesAreRefusedAndLeaveNoCount) {
  // One more than the 60 parameters there is room for.
  variables(std::vector<int>(61, 1));
  genetic::LimVarAG();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(PARAM_AG.NPARAM, 0);
  const auto& boxes = platform::message_boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front().title, "Error LimVarAG");
  EXPECT_EQ(boxes.front().text, std::string("Número excesivo de variables"_l1));
}

TEST_F(GaLimVar, MissingArraysEndInTheFatalReport) {
  // Nothing has called variables, so the arrays LimVarAG reads have not been created.
  genetic::LimVarAG();
  EXPECT_EQ(core::STATUS, 1);
}

}  // namespace

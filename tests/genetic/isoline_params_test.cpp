// The group "OPTIMISO" of a data file: its reader, its notices, its echo.
#include <fstream>

#include "core/units.hpp"
#include "iso_fixture.hpp"

namespace {

using namespace core::literals;
using iso_test::IsoTest;

// Writes small data files, reads the OPTIMISO group from them with LecDatosOptimIso and checks
// three outputs: the settings left in genetic::OPTIMISO, the notices in the warnings file and the
// echo in the evolution file. The fixture's read() does the whole path from text lines to return
// code, and a test may call it several times. The settings are global, so the tests also check
// that a new load starts from the defaults and not from the values of the previous one.
std::string S(std::string_view v) { return std::string(v); }

constexpr int kDatos = 31;

class IsoParams : public IsoTest {
 protected:
  void TearDown() override {
    core::close_unit(kDatos);
    IsoTest::TearDown();
  }
  // Opens a data file of these lines as the load does, and reads the group.
  int read(const std::vector<std::string>& lines, std::string_view aviso = "SI") {
    // A second call in the same test finds the unit still open on the old file; it is closed so
    // that the file can be rewritten and the unit opened again.
    core::close_unit(kDatos);
    const std::string path = files_.path("datos.dvt");
    {
      std::ofstream out(path, std::ios::binary);
      out << "*CONTROL DEL PROBLEMA\nTIPEJ = OPT_ISO\n*FIN\n";
      for (const std::string& l : lines) out << l << '\n';
    }
    EXPECT_EQ(core::open_unit(kDatos, path, core::OpenStatus::Old, core::Form::Formatted), 0);
    core::FICHSES.IFENT = kDatos;
    std::string skip;
    core::read_record(kDatos, skip);  // the load has read on: the reader starts from the top
    // The tests expect -1 when the group is absent, 0 when it was read and 1 when an entry was
    // refused.
    return genetic::LecDatosOptimIso(aviso);
  }
};

TEST_F(IsoParams, MissingGroupWarnsOnceAndKeepsEveryDefault) {
  genetic::OPTIMISO.MITER = 7;  // from an earlier load
  EXPECT_EQ(read({"&GA NPOPSIZ = 5 /"}), -1);
  const std::vector<std::string> w = warnings();
  EXPECT_EQ(std::count(w.begin(), w.end(), "Fin de archivo. No hay datos de OptimIso"), 1);
  const genetic::OptimIso& o = genetic::OPTIMISO;
  EXPECT_EQ(o.MITER, 500);
  EXPECT_EQ(o.FUNREF, "medVRef ");
  EXPECT_EQ(o.REFISO, "TEVM-VMN");
  EXPECT_DOUBLE_EQ(o.FACEMIN, 1.0e-6);
  EXPECT_TRUE(o.IMAGENESOPTIMISO);
  EXPECT_TRUE(evolution().empty());
  // Without the switch nothing is said.
  EXPECT_EQ(read({}, "NO"), -1);
  // The warnings file keeps the records of the first read, so an unchanged total shows that the
  // second one added nothing.
  EXPECT_EQ(warnings().size(), w.size());
}

TEST_F(IsoParams, EmptyGroupIsReadAndEchoedInTheOrderOfTheTable) {
  EXPECT_EQ(read({"&OPTIMISO", "/"}), 0);
  EXPECT_TRUE(warnings().empty());
  const std::vector<std::string> e = evolution();
  // 32 records: the header at 0, the settings at 1 to 30 and the closing slash at 31.
  ASSERT_EQ(e.size(), 32u);
  EXPECT_EQ(e.front(), "&OPTIMISO");
  EXPECT_EQ(e[1], " FACEMIN = 1E-06,");
  EXPECT_EQ(e[14], " FACMAXREF = 10.0,");
  EXPECT_EQ(e[3], " PROMREF = 'MPS     ',");
  EXPECT_EQ(e[16], " MITER = 500,");
  EXPECT_EQ(e[30], " PGNUDOREF = 'NudoRef ',");
  EXPECT_EQ(e.back(), "/");
}

TEST_F(IsoParams, ValuesOfEveryKindAnyCaseTextsCutToEight) {
  // Entries may be separated by a comma or just by blanks, and 1D-4 is a Fortran double precision
  // exponent. Texts hold exactly eight characters: 'maxVRefXYZ' loses its last two, 'EDN-VMN'
  // gains one blank.
  EXPECT_EQ(read({"&optimiso crecer = .TRUE., funref = 'maxVRefXYZ', Miter = 40", "  FACEMIN = 1D-4 refiso='EDN-VMN' /"}),
            0);
  const genetic::OptimIso& o = genetic::OPTIMISO;
  EXPECT_TRUE(o.CRECER);
  EXPECT_EQ(o.FUNREF, "maxVRefX");
  EXPECT_EQ(o.MITER, 40);
  EXPECT_DOUBLE_EQ(o.FACEMIN, 1.0e-4);
  EXPECT_EQ(o.REFISO, "EDN-VMN ");
  // A second load starts again from the defaults.
  EXPECT_EQ(read({"&OPTIMISO FUNREF = 'medVRef' /"}), 0);
  EXPECT_FALSE(o.CRECER);
  EXPECT_EQ(o.MITER, 500);
  EXPECT_EQ(o.FUNREF, "medVRef ");
}

TEST_F(IsoParams, MisspeltNameGivesErrorNineteenAndKeepsWhatWasRead) {
  // IMAGENES is only the beginning of a valid name and does not match it. Reading stops there:
  // MITER, before it, keeps 40, while NDIVH, after it, stays at 100.
  EXPECT_EQ(read({"&OPTIMISO MITER = 40, IMAGENES = F, NDIVH = 10 /"}), 1);
  const std::vector<std::string> w = warnings();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], "En lectura de datos de OptimIso");
  EXPECT_EQ(w[1], "   En lectura de NML: iostat =    19");
  EXPECT_EQ(w[2], S("   Posiblemente hay algún nombre de parámetro mal"_l1));
  EXPECT_EQ(w[3], "");
  EXPECT_EQ(genetic::OPTIMISO.MITER, 40);
  EXPECT_EQ(genetic::OPTIMISO.NDIVH, 100);
  EXPECT_TRUE(genetic::OPTIMISO.IMAGENESOPTIMISO);
  EXPECT_TRUE(evolution().empty());
}

TEST_F(IsoParams, ValuesTheRunCannotUseAreRefusedAndGoBackToTheirDefault) {
  struct Case {
    const char* entry;
    // A pointer to member lets one loop check a different setting in each case.
    int genetic::OptimIso::*setting;
    int fallback;
  };
  for (const Case& c : {Case{"INCREPVALS = 0", &genetic::OptimIso::INCREPVALS, 1},
                        Case{"INCREPMATE = -2", &genetic::OptimIso::INCREPMATE, 10},
                        Case{"INCREPREDV = 0", &genetic::OptimIso::INCREPREDV, 10},
                        Case{"NUMITERR = 0", &genetic::OptimIso::NUMITERR, 501},
                        Case{"MITER = 0", &genetic::OptimIso::MITER, 500},
                        Case{"NDIVH = 1", &genetic::OptimIso::NDIVH, 100},
                        Case{"NDIVH = 101", &genetic::OptimIso::NDIVH, 100}}) {
    SCOPED_TRACE(c.entry);
    // Reopening the files gives each case its own warnings; with the records of the case before,
    // the count of four below would be eight.
    files_.close();
    ASSERT_NO_FATAL_FAILURE(files_.open(true));
    EXPECT_EQ(read({std::string("&OPTIMISO ") + c.entry + " /"}), 1);
    EXPECT_EQ(genetic::OPTIMISO.*c.setting, c.fallback);
    const std::vector<std::string> w = warnings();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[1], "   En lectura de NML: iostat =    18");
    EXPECT_EQ(w[2].rfind(S("   Valor no válido de "_l1), 0), 0u) << w[2];
  }
}

}  // namespace

// The genetic-algorithm command and its parameter study, on a fake run that
// records the settings each run finds: the grid's order and point numbers,
// the code table's settings, the seeds, the repetitions, the study files
// byte for byte, a second study, a stop in mid-study and the refusals.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ga_fixture.hpp"
#include "genetic/ga/study.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"

namespace {

using ga_test::GaTest;

// What one run found.
struct Corrida {
  // The fake run fills this by position in one braced list, so the order of the fields here must
  // stay that of the list in SetUp. FACT and FACU stand apart because a study of all the factors
  // must reach both.
  double PCROSS, PMUTATE, PORINFVAL, PORSUPVAL, FACT, FACU;
  int NPOPSIZ, MAXGEN, IDUM, NEJECAG, salida;
};

// 1PE15.d of a value rounded to single precision, written independently
// of the program's formatter.
std::string sci(double v, int d) {
  char b[40];
  // The %E conversion gives one digit before the point in 15 columns, so 0.05 with d = 3 becomes
  // six blanks and 5.000E-02. Rounding to single first matters in the last digits when d is 6.
  std::snprintf(b, sizeof b, "%15.*E", d, static_cast<double>(static_cast<float>(v)));
  return b;
}
std::string i5(int v) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", v);
  return b;
}

// Runs nOptimAG with callbacks instead of a real optimization. The fake run copies the settings it
// finds in PARAM_AG into corridas_, then leaves results there that depend on the run number, so a
// record in the files can be traced to the run that produced it.
class Study : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.NPOPSIZ = 10;
    p.MAXGEN = 5;
    // Six variables are one more than a line of the design file holds, so each design takes a full
    // line of five and a second line of one.
    p.NPARAM = 6;
    input::ParamsCP.TITU = "Torre";
    platform::seed_uniform_random(7);
    servicios_.ejecuta = [this] {
      genetic::ParamAG& q = genetic::PARAM_AG;
      corridas_.push_back({q.PCROSS, q.PMUTATE, q.PORINFVAL, q.PORSUPVAL, q.FACT, q.FACU, q.NPOPSIZ, q.MAXGEN, q.IDUM,
                           q.NEJECAG, core::ESTADO.SalidaAG});
      // The count already includes this run, so para_en_ is a run number from 1 and its default 0
      // never matches. The stopped run returns before it leaves any results.
      if (static_cast<int>(corridas_.size()) == para_en_) {
        core::STATUS = 10;
        return;
      }
      // Run 3 gives 103, the value campos rebuilds from n = 3; a record written from another run's
      // results would not match.
      q.FVOPT = 100.0 + q.NEJECAG;
      q.GENFVOPT = q.NEJECAG;
      q.FPMEDIA = 1.0e9;  // above 100 x FVOPT: the record takes the latter
      q.FVMEDIAGEN = 0.25;
      for (int k = 0; k < q.NPARAM; ++k) q.XAG[static_cast<std::size_t>(k)] = 0.5 * (k + 1);
    };
    servicios_.grafico = [this] { ++graficos_; };
    servicios_.guarda_imagen = [this](std::string_view f) { imagenes_.emplace_back(f); };
  }
  void TearDown() override {
    // The switch is global and a study sets it to 0 during its runs, so it is put back here even
    // when a test ends early.
    core::ESTADO.SalidaAG = 1;
    GaTest::TearDown();
  }
  // The bounds are positions in the code's table, counted from 1, not values of the parameter: x0
  // = 2 with PC means a crossover rate of 0.05.
  void estudio(std::string_view parst, int x0, int x1, int y0, int y1) {
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.TOPTIMAG = true;
    p.PARST = core::padded(parst, 100);
    p.NINIXT = x0;
    p.NFINXT = x1;
    p.NINIYT = y0;
    p.NFINYT = y1;
    p.INCXT = p.INCYT = 1;
  }
  // Binary mode keeps the bytes as written, so a stray carriage return would show up in the
  // comparison. A file that does not exist gives an empty vector, which the single-run test relies
  // on.
  std::vector<std::string> archivo(const std::string& leaf) const {
    std::ifstream in(files_.path("Resultados") + "/" + leaf, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // The two files differ only in the width of the first count: w1 is 6 in the study file and 4 in
  // the design file. casos counts all the runs, repetitions included, and rep those of one point;
  // the closing 2 is the number of parameters.
  static std::string cabecera(int w1, int casos, int rep, const std::string& tx, const std::string& ty,
                              const std::string& parst) {
    char b[16];
    std::snprintf(b, sizeof b, "%*d%4d%2d", w1, casos, rep, 2);
    return std::string(b) + " '" + core::padded(tx, 24) + "' '" + core::padded(ty, 24) + "' '" +
           core::padded(parst, 100) + "'";
  }
  // The fields of a record (the fake run's statistics for run n).
  static std::string campos(int punto, int i, int j, double x, double y, int n, int seed) {
    // i is the outer repetition and j the inner one. The mean is expected as 100 x (100 + n), the
    // cap, because the fake run leaves a far larger FPMEDIA.
    char s[16];
    std::snprintf(s, sizeof s, "%15d", seed);
    return i5(punto) + i5(i) + i5(j) + sci(x, 3) + sci(y, 3) + sci(100.0 + n, 3) + i5(n) + sci(100.0 * (100 + n), 6) +
           sci(0.25, 6) + s;
  }

  genetic::ServiciosEstudioAG servicios_;
  std::vector<Corrida> corridas_;
  std::vector<std::string> imagenes_;
  int graficos_ = 0;
  int para_en_ = 0;
};

TEST_F(Study, AGridRunsRowByRowAndWritesBothFilesInTheirLayout) {
  estudio("PCPM", 1, 3, 1, 2);
  genetic::nOptimAG(servicios_);
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(corridas_.size(), 6u);
  // The literals are single precision widened to double, as the settings are expected to be; a
  // plain 0.05 would fail the exact comparison.
  const double pc[] = {0.0, 0.05f, 0.1f, 0.0, 0.05f, 0.1f};
  const double pm[] = {0.0, 0.0, 0.0, 0.001f, 0.001f, 0.001f};
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(corridas_[r].PCROSS, pc[r]) << r;
    EXPECT_EQ(corridas_[r].PMUTATE, pm[r]) << r;
    EXPECT_EQ(corridas_[r].NEJECAG, static_cast<int>(r) + 1);
    EXPECT_EQ(corridas_[r].salida, 0);  // the runs of a study write no evolution
  }
  EXPECT_EQ(core::ESTADO.SalidaAG, 1);
  EXPECT_EQ(part(2)[3], "CroR( 1)=        0, MutR( 2)=    0.001, RE= 1, RI= 1");

  // Runs advance along x first, but points are numbered along y first: x index 3 with y index 1 is
  // run 3 and point (3 - 1) x 2 + 1 = 5.
  const int puntos[] = {1, 3, 5, 2, 4, 6};
  std::vector<std::string> estudio{cabecera(6, 6, 1, "Crossover rate", "Mutation rate", "PCPM")};
  std::vector<std::string> diseno{cabecera(4, 6, 1, "Crossover rate", "Mutation rate", "PCPM")};
  for (int r = 0; r < 6; ++r) {
    const std::string c = campos(puntos[r], 1, 1, pc[r], pm[r], r + 1, -10000);
    estudio.push_back(c);
    diseno.push_back("... Caso: " + c);
    diseno.push_back(sci(0.5, 3) + sci(1.0, 3) + sci(1.5, 3) + sci(2.0, 3) + sci(2.5, 3));
    diseno.push_back(sci(3.0, 3));
  }
  EXPECT_EQ(archivo("PCPM.grf"), estudio);
  EXPECT_EQ(archivo("VD-PCPM.grf"), diseno);
  EXPECT_EQ(graficos_, 6);
  ASSERT_EQ(imagenes_.size(), 6u);
  // The number in the name is the run, not the point: run 5 has x index 2 and y index 2, which is
  // point 4. The values keep their 15 columns, so the name contains blanks.
  EXPECT_EQ(imagenes_[4], input::CARPETAS.DirImagenes + "TORRE/Torre_Opt_000005-" + sci(0.05f, 3) + "-" +
                              sci(0.001f, 3) + ".png");

  // A second study of the same name appends, without a header.
  genetic::nOptimAG(servicios_);
  const std::vector<std::string> again = archivo("PCPM.grf");
  // One header and two studies of six records. The first appended record equals the first of the
  // earlier study, so run numbers and seeds start again.
  ASSERT_EQ(again.size(), 13u);
  EXPECT_EQ(again[7], estudio[1]);
  EXPECT_EQ(archivo("VD-PCPM.grf").size(), 1u + 2 * 6 * 3);
}

TEST_F(Study, TheCodesSetTheirSettingsFromTheirTables) {
  struct Caso {
    const char* parst;
    // Table positions. NA at 2 stands for 5000 evaluations, so a population of 100 leaves 50
    // generations; at 3 it stands for 7500, so 50 generations leave a population of 150.
    int kx, ky;
    int npop, maxgen;
  };
  // Population or generations from the x axis, the other from NA's evaluations.
  const Caso casos[] = {{"TPNA", 4, 2, 100, 50}, {"TPNA", 1, 50, 25, 1500}, {"NGNA", 2, 3, 150, 50},
                        {"NATP", 2, 4, 100, 50}};
  for (const Caso& c : casos) {
    corridas_.clear();
    estudio(c.parst, c.kx, c.kx, c.ky, c.ky);
    genetic::PARAM_AG.NPOPSIZ = genetic::PARAM_AG.MAXGEN = 7;  // earlier points do not count
    genetic::nOptimAG(servicios_);
    ASSERT_EQ(corridas_.size(), 1u) << c.parst;
    EXPECT_EQ(corridas_[0].NPOPSIZ, c.npop) << c.parst << c.kx << c.ky;
    EXPECT_EQ(corridas_[0].MAXGEN, c.maxgen) << c.parst << c.kx << c.ky;
  }
  // The percentages of valid individuals: 0.8 and 0.8 + 0.3, capped at 1.
  corridas_.clear();
  estudio("PVIV", 3, 3, 81, 81);
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 1u);
  EXPECT_EQ(corridas_[0].PORINFVAL, static_cast<double>(0.8f));
  EXPECT_EQ(corridas_[0].PORSUPVAL, 1.0);
  const std::vector<std::string> f = archivo("PVIV.grf");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0], cabecera(6, 1, 1, "porInfVal (%)", "porSupVal (%)", "PVIV"));
  // Skips the three five-column integers to reach x and y. The record holds percentages, 80 and
  // 100, where the run itself received 0.8 and 1.
  EXPECT_EQ(f[1].substr(15, 30), sci(80.0, 3) + sci(100.0, 3));
  // All four factors together.
  corridas_.clear();
  estudio("FAEA", 2, 2, 1, 1);
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 1u);
  EXPECT_EQ(corridas_[0].FACT, 500.0);
  EXPECT_EQ(corridas_[0].FACU, 500.0);
  EXPECT_EQ(part(2).back(), "facA( 2)=      500, expA( 1)=        1, RE= 1, RI= 1");
}

TEST_F(Study, StudiesTheTableCannotRunAreRefusedBeforeTheFirstRun) {
  // Besides an unknown code, these are pairings that do not work: NA runs with TP or NG but is
  // refused beside PC, and PV followed by IV runs while IV followed by PV is refused.
  for (const char* parst : {"XXPM", "PCNA", "IVPV", "PMIV", "PVPM", "PCPV"}) {
    estudio(parst, 1, 2, 1, 2);
    // A refusal leaves the status at 1; without the reset the next check could pass on the
    // previous title's failure.
    core::STATUS = 0;
    genetic::nOptimAG(servicios_);
    EXPECT_EQ(core::STATUS, 1) << parst;
  }
  // An index outside its table.
  estudio("PCPM", 20, 22, 1, 1);
  core::STATUS = 0;
  genetic::nOptimAG(servicios_);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(corridas_.empty());
  int n = 0;
  for (const std::string& l : warnings()) n += l.rfind("En nOptimAG. ", 0) == 0;
  // One warning for each of the six pairs and one for the index out of range.
  EXPECT_EQ(n, 7);
  core::STATUS = 0;
}

TEST_F(Study, SeedsRepeatWithRecaiAndAreDrawnAnewWithout) {
  estudio("PCPM", 1, 3, 1, 1);
  genetic::PARAM_AG.RECAI = true;
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 3u);
  for (const Corrida& c : corridas_) EXPECT_EQ(c.IDUM, -10000);
  EXPECT_EQ(genetic::PARAM_AG.IDUM, -10000);

  corridas_.clear();
  genetic::PARAM_AG.RECAI = false;
  platform::seed_uniform_random(11);
  // The first run takes the fixed seed and a new one is drawn after each completed run, so three
  // runs use three draws and the last stays in IDUM.
  std::vector<int> esperadas{-10000};
  platform::seed_uniform_random(11);
  // A draw of 0.5 gives (2.5 + 1) x -10000 = -35000, and draws from 0 to 1 span -10000 to -60000.
  // The arithmetic is in single precision so that truncation gives the same integer as the study.
  for (int k = 0; k < 3; ++k)
    esperadas.push_back(static_cast<int>((5.0f * static_cast<float>(platform::uniform_random()) + 1.0f) * -10000.0f));
  // Rewinds the generator, so the study draws the same numbers as the loop above.
  platform::seed_uniform_random(11);
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(corridas_[k].IDUM, esperadas[k]);
    EXPECT_LE(corridas_[k].IDUM, -10000);
    EXPECT_GE(corridas_[k].IDUM, -60000);
  }
  EXPECT_EQ(genetic::PARAM_AG.IDUM, esperadas[3]);
}

TEST_F(Study, OuterRepetitionsLieOneUnitFurtherAlongY) {
  estudio("PCPM", 2, 2, 1, 1);
  genetic::PARAM_AG.NREPE = 2;
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 2u);
  const std::vector<std::string> f = archivo("PCPM.grf"), d = archivo("VD-PCPM.grf");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].substr(0, 12), "     2   2 2");
  // In the study file the second outer repetition has y = 0 + 1, which sets it apart from the
  // first on the graph. The design file, checked below, keeps the true rate 0.
  EXPECT_EQ(f[2], campos(2, 2, 1, 0.05f, 1.0, 2, -10000));
  ASSERT_EQ(d.size(), 7u);
  EXPECT_EQ(d[4], "... Caso: " + campos(2, 2, 1, 0.05f, 0.0, 2, -10000));
}

TEST_F(Study, AStopInTheFifthRunLeavesFourRecordsAndItsSeed) {
  estudio("PCPM", 1, 3, 1, 2);
  genetic::PARAM_AG.RECAI = false;
  para_en_ = 5;
  genetic::nOptimAG(servicios_);
  EXPECT_EQ(core::STATUS, 10);
  ASSERT_EQ(corridas_.size(), 5u);
  EXPECT_EQ(archivo("PCPM.grf").size(), 5u);
  EXPECT_EQ(archivo("VD-PCPM.grf").size(), 1u + 4 * 3);
  // No seed is drawn after the stopped run, so IDUM still holds the one it used and the run can be
  // repeated.
  EXPECT_EQ(genetic::PARAM_AG.IDUM, corridas_[4].IDUM);
  EXPECT_EQ(core::ESTADO.SalidaAG, 1);
  core::STATUS = 0;
}

TEST_F(Study, ASingleRunWritesNoStudyAndRepetitionsMakeAStudyOfOnePoint) {
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 1u);
  EXPECT_EQ(corridas_[0].salida, 1);
  EXPECT_EQ(corridas_[0].NEJECAG, 0);
  EXPECT_TRUE(archivo("PCPM.grf").empty());
  EXPECT_TRUE(part(2).empty());
  EXPECT_TRUE(std::filesystem::is_directory(files_.dir() / "Imagenes" / "TORRE"));

  corridas_.clear();
  // Repetitions alone turn the command into a study, even with no grid requested. Its single point
  // takes x and y from the current population and generations, 10 and 5.
  genetic::PARAM_AG.NREPI = 3;
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 3u);
  const std::vector<std::string> f = archivo("PCPM.grf");
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0], cabecera(6, 3, 3, "Population Size", "Generations", "PCPM"));
  EXPECT_EQ(f[3], campos(1, 1, 3, 10.0, 5.0, 3, -10000));
  EXPECT_EQ(genetic::PARAM_AG.NINIXT + genetic::PARAM_AG.INCYT, 2);

  // No repetitions at all: nothing runs, the output switch is back.
  corridas_.clear();
  genetic::PARAM_AG.NREPE = 0;
  genetic::PARAM_AG.NREPI = 2;
  genetic::nOptimAG(servicios_);
  EXPECT_TRUE(corridas_.empty());
  EXPECT_EQ(core::ESTADO.SalidaAG, 1);
}

}  // namespace

namespace {

using namespace core::literals;

TEST_F(Study, AGridOfThreeByTwoRepeatedTwiceReadsBackAsTwelveRuns) {
  estudio("PCPM", 1, 3, 1, 2);
  genetic::PARAM_AG.NREPI = 1;
  genetic::PARAM_AG.NREPE = 2;
  genetic::nOptimAG(servicios_);
  ASSERT_EQ(corridas_.size(), 12u);
  const std::string path = files_.path("Resultados") + "/PCPM.grf";
  EXPECT_EQ(graphs::VENTANAS_GRAFICOS.ArchivoParametrico, path);
  graphs::DatosEstudio d;
  ASSERT_EQ(graphs::LeeArchivoEstudio(path, d), 0);
  EXPECT_EQ(d.casos, 12);
  EXPECT_EQ(d.por_punto, 2);
  EXPECT_EQ(d.parametros, 2);
  EXPECT_EQ(d.titulo_x, core::padded("Crossover rate", 32));
  EXPECT_EQ(d.titulo_y, core::padded("Mutation rate", 32));
  EXPECT_EQ(d.titulo, core::padded("PCPM", 100));
  ASSERT_EQ(d.registros.size(), 12u);
  // The outer repetition encloses the whole grid, so records r and r + 6 belong to the same point.
  for (std::size_t r = 0; r < 6; ++r) {
    const graphs::RegistroEstudio &a = d.registros[r], &b = d.registros[r + 6];
    EXPECT_EQ(a.externa, 1);
    EXPECT_EQ(b.externa, 2);
    EXPECT_EQ(b.punto, a.punto);
    EXPECT_FLOAT_EQ(static_cast<float>(b.x), static_cast<float>(a.x));
    // The shifted value with its three decimals.
    EXPECT_NEAR(b.y, a.y + 1.0, 0.0005);
    EXPECT_GE(b.y, 1.0);
    EXPECT_FLOAT_EQ(static_cast<float>(a.FVOpt), 101.0f + r);
    EXPECT_EQ(a.NIterDV, static_cast<int>(r) + 1);
    EXPECT_FLOAT_EQ(static_cast<float>(a.FPMedia), 100.0f * (101.0f + r));
  }
}

TEST_F(Study, AStudyTitleThatIsNotAPlainFileNameIsRefused) {
  // The codes are the title's first four characters, valid in each.
  for (const char* parst : {"PCPM/../../x", "PCPM\\x", "PCPM..", "PCPM:x", "PCPM\tx"}) {
    estudio(parst, 1, 1, 1, 1);
    core::STATUS = 0;
    genetic::nOptimAG(servicios_);
    EXPECT_EQ(core::STATUS, 1) << parst;
  }
  EXPECT_TRUE(corridas_.empty());
  int n = 0;
  for (const std::string& l : warnings()) n += l.find("no válido como nombre de archivo"_l1) != std::string::npos;
  EXPECT_EQ(n, 5);
  // A title used unchecked as a path would need this directory for its first part.
  EXPECT_FALSE(std::filesystem::exists(files_.path("Resultados") + "/PCPM"));
  core::STATUS = 0;
}

}  // namespace

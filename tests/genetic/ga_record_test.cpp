// The record of a generation of the genetic algorithm, the report of its
// best valid design and the replay of stored individuals.
#include "genetic/ga/record.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/ga/structure.hpp"
#include "ga_fixture.hpp"

namespace {

using namespace core::literals;

using ga_test::GaTest;

// Hands ResultadosAG and MostrarIndividuosAG a state written by hand instead of running the
// algorithm, then reads back what they leave in the notices, the status parts and the history
// tables. corrida comes first in each test: it sets up the problem, creates the history and fills
// the globals, and the test then changes only what it is about. The scripted evaluator in guion_
// records the index and values of each call, which shows which design was evaluated. Nearly all of
// this state is global, so SetUp and TearDown reset it around each test.
class GaRecord : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    genetic::IniEvalAG();
    genetic::IniGraficosAG();
    // Assigning a fresh value keeps what one test leaves in this global from changing the notices
    // of the next.
    graphs::AVISOS_HISTORIAL_AG = {};
    // The copy has to be taken before the next line replaces the callback. That callback captures
    // this fixture, so leaving it installed after TearDown would leave a pointer to a destroyed
    // object in the global services.
    saved_ = genetic::ServiciosInformeProgramaAG();
    genetic::ServiciosInformeProgramaAG().resultados_diseno = [this] { ++listados_; };
  }
  void TearDown() override {
    genetic::ServiciosInformeProgramaAG() = saved_;
    genetic::IniEvalAG();
    GaTest::TearDown();
  }
  static void entero(std::string_view name, int v) {
    int pos = 0, flag = 0;
    // Creating only when the flag stays 0 lets a test call this again for the same name: corrida
    // sets NVP to 2 and a later entero("NVP", 6) just overwrites it.
    core::EXISTE(name, flag);
    if (flag == 0) core::CREA(name, "E", 1, 1, 1, pos);
    core::ESCMDE_1(name, v);
  }
  // A "TOEF" run of 3 generations of 4 individuals of 2 property
  // variables, at generation g, individual 1 the best; valid: individuals
  // ranked valid.
  void corrida(int g, std::vector<int> valid, int pop = 4) {
    genetic::ParamAG& p = genetic::PARAM_AG;
    problema(2, 1.0, 9.0, 16, pop, 3);
    graphs::MemResultadosAG("CREA", 3, pop, 2);
    entero("NVP", 2);
    entero("NVG", 0);
    p.IGEN = g;
    p.IMEJOR = 1;
    p.XAG[0] = 2.0, p.XAG[1] = 3.0;
    // Ranks take the objectives 10, 11, 12 and so on, and a rank beyond the end of valid counts as
    // invalid. With {0, 1} and four individuals only the second rank, objective 11, is valid.
    for (int r = 0; r < pop; ++r) {
      p.FOBJORD[static_cast<std::size_t>(r)] = 10.0 + r;
      p.VALIDOORD[static_cast<std::size_t>(r)] = r < static_cast<int>(valid.size()) ? valid[static_cast<std::size_t>(r)] : 0;
    }
  }
  std::vector<std::string> avisos() { return warnings(); }
  genetic::ServiciosInformeAG saved_;
  int listados_ = 0;
};

TEST_F(GaRecord, TraceStatusBarAndStoreOfAGeneration) {
  corrida(1, {0, 1});
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.FVOPT = 11.0, p.GENFVOPT = 1, p.POSFVOPT = 2, p.FPMEDIA = 20.0, p.FPMEDREF = 15.0, p.MEJORAJ = 0.5;
  // The first five numbers come back in the trace as Fp 12.5, Fo 10, PT 1.5, PE 1 and PD 0; all
  // but PD differ, so a swapped pair would show.
  guion_.f = [](int, std::span<double>) { return genetic::EvaluacionAG{12.5, 10.0, 1.5, 1.0, 0.0, 0.0, 0, 0}; };
  genetic::ResultadosAG();
  // The best design is evaluated once more for the trace, under index -1 instead of a position in
  // the population.
  ASSERT_EQ(guion_.indices, std::vector<int>{-1});
  const std::vector<std::string> w = avisos();
  ASSERT_GE(w.size(), 7u);
  EXPECT_EQ(w[0], "g=    1 Fo=    10.000      Fp=    12.500      Fv=    11.000      (    1/    2)");
  EXPECT_EQ(w[2], "   F0 =    10.000      Fp=    12.500");
  EXPECT_EQ(w[3], "   PT=    1.5000      PE=    1.0000      PD=    0.0000");
  // The first valid rank is 2 and one of four is valid, hence 25 %. The statistics table keeps
  // that rank as a share of the population too: 100 * 2 / 4 = 50.
  EXPECT_EQ(w.back(), "   jDV =  2, FDV =      11.000, nDV =   1 ( 25.0 %)");
  EXPECT_EQ(part(2), std::vector<std::string>{"Fvi=  11.000E+00 Fpi=  12.500E+00"});
  EXPECT_EQ(part(4).front(), "Gen=    1 Fo=  10.000E+00 Fp=  12.500E+00 FpM=  20.000E+00");
  EXPECT_EQ(part(5), std::vector<std::string>{"iGv=    1 iPv=    2 Fv=  11.000000E+00"});
  ASSERT_FALSE(part(1).empty());
  EXPECT_TRUE(part(1)[0].starts_with("T-CPU: ")) << part(1)[0];
  const graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  EXPECT_EQ(h.ResumenAG.valor(1, 2), 10.0f);
  EXPECT_EQ(h.ResumenAG.valor(1, 3), 12.5f);
  EXPECT_EQ(h.ResumenAG.valor(1, 6), 15.0f);
  EXPECT_EQ(h.VarPropAG.valor(1, 2), 3.0f);
  EXPECT_EQ(h.EstadisticasAG.valor(1, 1), 50.0f);
  EXPECT_EQ(h.EstadisticasAG.valor(1, 2), 25.0f);
  EXPECT_EQ(h.EstadisticasAG.valor(1, 6), 1.0f);  // no penalty switch
}

TEST_F(GaRecord, NoValidIndividualOfFifty) {
  corrida(2, {}, 50);
  genetic::PARAM_AG.FVOPT = 99.0;
  genetic::ResultadosAG();
  const graphs::TablaAG& e = graphs::HISTORIAL_AG.EstadisticasAG;
  // With no valid rank the position counts as one past the population, 51 of 50, which gives 102
  // %.
  EXPECT_EQ(e.valor(2, 1), 102.0f);
  EXPECT_EQ(e.valor(2, 2), 0.0f);
  EXPECT_TRUE(avisos().back().starts_with("   jDV = 51, FDV =      99.000, nDV =   0 (  0.0 %)")) << avisos().back();
}

TEST_F(GaRecord, StressRowsOfMoreThan998ValuesNoticeOncePerProgramRun) {
  genetic::EstadoEvalAG& s = genetic::EVAL_AG;
  const auto run = [&](int g) {
    corrida(g, {1});
    s.NRT = 1200;
    s.GAMP[0].assign(genetic::kValoresInformeAG, 0.0);
    for (int i = 0; i < 999; ++i) s.GAMP[0][static_cast<std::size_t>(i)] = 1.0 + i;
    // The lowest value is planted in the middle of the row, at position 501, so that finding it in
    // column 1 proves a search and not a copy of the first value, 1.
    s.GAMP[0][500] = -7.0;
    s.fam[0].TOLG = 0.25;
    genetic::ResultadosAG();
  };
  // Each run creates the history again through corrida, so the single notice counted at the end
  // must survive that.
  run(1);
  run(2);
  const graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  const graphs::TablaAG& t = h.RestAG[graphs::kHistT];
  EXPECT_EQ(t.valor(2, 1), -7.0f);
  EXPECT_EQ(t.valor(2, 2), 2.0f);
  EXPECT_EQ(t.valor(2, 998), 998.0f);
  // Of the 1200 values announced, 998 are kept; the column after them holds the tolerance with its
  // sign changed, not the value 999 that stood there in the source.
  EXPECT_EQ(t.valor(2, 999), -0.25f);
  EXPECT_EQ(h.SeriesRest[graphs::kHistT], 998);
  EXPECT_EQ(count(avisos(), " nRT > maxRestT-1. Se corrige"), 1);
}

TEST_F(GaRecord, ParameterStudyWritesNoTraceNorReport) {
  corrida(3, {1});
  // Turning this output off silences the notices and status part 2, while part 5 still gets its
  // line. The switch is global, so it is set back to 1 right after the call.
  core::ESTADO.SalidaAG = 0;
  genetic::PARAM_AG.GENFVOPT = 1, genetic::PARAM_AG.POSFVOPT = 1;
  genetic::ResultadosAG();
  core::ESTADO.SalidaAG = 1;
  EXPECT_TRUE(avisos().empty());
  EXPECT_TRUE(part(2).empty());
  EXPECT_EQ(part(5).size(), 1u);
}

TEST_F(GaRecord, ReportWithoutAValidDesign) {
  // Generation 3 is the last of the three that corrida sets, and the report is added there; the
  // tests at generation 1 or 2 end with the jDV line instead.
  corrida(3, {});
  genetic::ResultadosAG();
  const std::vector<std::string> w = avisos();
  ASSERT_GE(w.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(w.end() - 3, w.end()),
            (std::vector<std::string>{std::string(27, '='), std::string("No hay ningún diseño válido"_l1), std::string(27, '=')}));
}

TEST_F(GaRecord, ReportOfTheBestValidDesignEvaluatesItAsStored) {
  corrida(3, {1});
  genetic::ParamAG& p = genetic::PARAM_AG;
  // corrida made a history for two variables, so it is created again for six before the stored
  // individual is written into it.
  graphs::MemResultadosAG("CREA", 3, 4, 6);
  p.NPARAM = 6;
  entero("NVP", 6);
  // The optimum lies in an earlier generation than the current one, so the report has to fetch it
  // from the history and cannot use XAG.
  p.GENFVOPT = 2, p.POSFVOPT = 3, p.FVOPT = 11.0;
  for (int k = 1; k <= 6; ++k) *graphs::HISTORIAL_AG.PoblacionAG(2, 3, k) = k == 1 ? -2.5f : static_cast<float>(k);
  std::vector<std::string> names{"AREA1", "AREA2", "AREA3", "AREA4", "AREA5", "AREA6"};
  int pos = 0;
  ASSERT_EQ(core::CREA_C("TXVD", "A8", 6, 1, 1, pos), 0);
  std::string all;
  // The names travel as one string cut every 8 characters, so each must be padded to that width or
  // the later ones would shift.
  for (const auto& n : names) all += core::padded(n, 8);
  core::ESCMDA("TXVD", all, 8);
  ASSERT_EQ(core::CREA("VDIS", "D", 6, 1, 1, pos), 0);
  genetic::ResultadosAG();
  ASSERT_FALSE(guion_.valores.empty());
  EXPECT_EQ(guion_.indices.back(), 3);
  EXPECT_EQ(guion_.valores.back()[0], -2.5);  // a negative stored value as it is
  const std::vector<std::string> w = avisos();
  const auto at = std::find(w.begin(), w.end(), "Resultados del diseño óptimo válido"_l1);
  ASSERT_NE(at, w.end());
  EXPECT_EQ(*(at + 2), "Generación:    2, individuo:    3"_l1);
  const auto vars = std::find(w.begin(), w.end(), "Variables de propiedades");
  ASSERT_NE(vars, w.end());
  ASSERT_EQ(w.end() - vars, 4);
  // Names are cut to four characters and four variables fit on a line, so six variables take two
  // lines.
  EXPECT_EQ(*(vars + 2), "   AREA=   -2.500   AREA=    2.000   AREA=    3.000   AREA=    4.000");
  EXPECT_EQ(*(vars + 3), "   AREA=    5.000   AREA=    6.000");
}

TEST_F(GaRecord, StopRequestEndsTheReport) {
  corrida(3, {1});
  genetic::PARAM_AG.GENFVOPT = 1, genetic::PARAM_AG.POSFVOPT = 1;
  guion_.f = [](int ind, std::span<double>) {
    genetic::EvaluacionAG r{5.0, 5.0, 0, 0, 0, 0, 1, 0};
    // The trace evaluates with index -1 and must pass; only the evaluation of the stored design,
    // index 1, asks for the stop.
    if (ind > 0) r.status = 10;
    return r;
  };
  genetic::ResultadosAG();
  EXPECT_EQ(core::STATUS, 10);
  EXPECT_EQ(count(avisos(), "Resultados del"), 0);
  core::STATUS = 0;
}

TEST_F(GaRecord, ReplayOfAnEmptyRangeRestoresTheStateAndAStoredValueIsEvaluatedAsStored) {
  corrida(3, {1});
  genetic::ParamAG& p = genetic::PARAM_AG;
  *graphs::HISTORIAL_AG.PoblacionAG(1, 2, 1) = -0.5f;
  *graphs::HISTORIAL_AG.PoblacionAG(1, 2, 2) = 0.0f;
  // First generation 3 is beyond the last, 2, so nothing is evaluated.
  genetic::MostrarIndividuosAG(3, 2, 1, 4, 0.0f);
  EXPECT_TRUE(guion_.indices.empty());
  genetic::MostrarIndividuosAG(1, 1, 2, 2, 0.0f);
  ASSERT_EQ(guion_.valores.size(), 1u);
  EXPECT_EQ(guion_.valores[0], (std::vector<double>{-0.5, 0.0}));
  // The replay of generation 1 borrows the current generation and design, which must return to the
  // values corrida gave them.
  EXPECT_EQ(p.IGEN, 3);
  EXPECT_EQ(p.XAG[0], 2.0);
  // The line is longer than a notice line: it goes on in the next.
  const std::vector<std::string> w = avisos();
  ASSERT_GE(w.size(), 2u);
  EXPECT_TRUE(w[w.size() - 2].starts_with("g=   1 i=   2 Fo=  1.000     Fp=  1.000     PT=  0.000")) << w[w.size() - 2];
}

}  // namespace

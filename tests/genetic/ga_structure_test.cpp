// The evaluation of an individual on the structure, against a fake
// function-evaluation processor: the initial structure, failed evaluations,
// the families and their penalties, the acceleration, the history of the
// best individual, absent bars, the shares of invalid individuals, the user
// constraints of a built-in problem and the graph-data file.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/units.hpp"
#include "ga_fixture.hpp"
#include "graphs/graph_files.hpp"
#include "genetic/ga/population.hpp"
#include "genetic/ga/structure.hpp"

namespace {

using ga_test::GaTest;
namespace fs = std::filesystem;

// Pinned bars whose smallest stress constraint value the test sets.
struct Barras : genetic::ConsultasAG {
  std::vector<double> v;  // per bar; its stress constraint is its own number
  int num_elementos() override { return static_cast<int>(v.size()); }
  int num_propiedades() override { return static_cast<int>(v.size()); }
  bool tipo_elemento(int, int& t) override { return t = 1, true; }
  bool restriccion(char f, int e, int& k) override { return k = f == 'T' ? e : 0, true; }
  bool clase_tension(int, std::string& w) override { return w = "TENS", true; }
  bool metodo_pandeo(int, std::string& w) override { return w = "PANE", true; }
  bool metodo_esbeltez(int, std::string& w) override { return w = "NORM", true; }
  bool minimo_elemento(char, int e, double& x) override { return x = v[static_cast<std::size_t>(e - 1)], true; }
  bool propiedad(int e, int& k) override { return k = e, true; }
  bool area(int, double& a) override { return a = 1.0, true; }
  bool densidad(int, double& r) override { return r = 1.0, true; }
  bool longitud(int, double& l) override { return l = 1.0, true; }
  bool serie(int, std::string& s) override { return s = "TUBV", true; }
  bool cota_superior(int, double& u) override { return u = 100.0, true; }
  bool exponente(std::string_view, std::string_view, double& x) override { return x = 1.0, true; }
  bool densidad_energia(int, double& d) override { return d = 1.0, true; }
};

// The driver as the evaluation sees it: scripted statuses, objective and
// constraints; every design written and every material set recorded.
struct Proceso : genetic::ProcesoEvalAG {
  Barras barras;
  std::vector<int> inicial{0};     // statuses of the successive initial evaluations
  std::size_t llamadas_inicial = 0;
  int nrt = 0, nre = 0, nrd = 0, nru = 0;
  double fobj0 = 10.0;
  int npm = 3;
  // The evaluation of a design: its status, objective and constraints.
  std::function<int(std::span<const double> x, double& f, std::vector<double>& g)> diseno =
      [](std::span<const double>, double& f, std::vector<double>&) { return f = 10.0, 0; };
  double fobj = 0.0;
  std::vector<double> rest;
  std::vector<double> ultimo;
  std::vector<std::pair<int, int>> materiales;
  bool inicial_hecha = false;

  int num_elementos() override { return barras.num_elementos(); }
  bool material(int e, int& m) override { return m = 1 + e % 2, true; }
  bool fija_material(int e, int m) override { return materiales.emplace_back(e, m), true; }
  bool num_materiales(int& n) override { return n = npm, true; }
  bool variable_elemento(int e, int& v) override { return v = e, true; }
  void evalua_inicial() override {
    const std::size_t i = std::min(llamadas_inicial++, inicial.size() - 1);
    core::STATUS = inicial[i];
    inicial_hecha = core::STATUS == 0;
  }
  bool num_restricciones(bool, int& a, int& b, int& c, int& u) override {
    a = nrt;
    b = nre;
    c = nrd;
    u = nru;
    return true;
  }
  // Whether a design can be written into the model.
  std::function<bool(std::span<const double> x)> escribible = [](std::span<const double>) { return true; };
  bool escribe_diseno(std::span<const double> x) override {
    if (!escribible(x)) return false;
    return ultimo.assign(x.begin(), x.end()), true;
  }
  void evalua() override { core::STATUS = diseno(ultimo, fobj, rest); }
  bool objetivo(double& f) override { return f = inicial_hecha && ultimo.empty() ? fobj0 : fobj, true; }
  bool restricciones(std::span<const double>& r) override { return r = rest, true; }
  genetic::ConsultasAG& consultas() override { return barras; }
  int compliance(double& C) override { return C = 0.0, 0; }
};

class Structure : public GaTest {
 protected:
  void SetUp() override {
    GaTest::SetUp();
    input::ParamsCP.IDPU = "TOEF    ";
    genetic::IniEvalAG();
    genetic::EVAL_AG.PrimeraEval = 1;
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.TIPOFT = p.TIPOFE = p.TIPOFD = "Coef";
    p.TIPORT = p.TIPORE = p.TIPORD = "RMV ";
    p.TIPOPEN = -2;
    p.FACT = p.FACE = p.FACD = 10.0;
    p.SUMT = p.SUME = p.SUMD = 1.0;
    p.EXPT = p.EXPE = p.EXPD = 2.0;
    p.EXPF = 1.0;
    p.NPOPSIZ = 4;
    p.MAXGEN = 10;
    p.NPARAM = 2;
    p.IGEN = 1;
    p.TDISAG[0] = "CONT";
    proceso_.nrt = 1;
    // The initial structure's objective: the first objective read after
    // the initial evaluation, before any design is written.
    proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
      f = 10.0;
      g = {-0.5};
      return 0;
    };
  }
  void TearDown() override {
    genetic::IniEvalAG();
    GaTest::TearDown();
  }
  genetic::EvaluacionAG evalua(int ind, std::vector<double> x = {1.0, 2.0}) {
    x_ = std::move(x);
    return evaluador_.Evalua(ind, x_);
  }

  Proceso proceso_;
  genetic::EvaluadorEstructuraAG evaluador_{proceso_};
  std::vector<double> x_;
};

TEST_F(Structure, AnInitialStructureThatFailsIsToldAndTriedAgain) {
  proceso_.inicial = {1, 0};
  const genetic::EvaluacionAG a = evalua(1);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(holds(notices(), "AG. Estructura inicial no v\xE1lida"), 1);
  EXPECT_EQ(genetic::EVAL_AG.PrimeraEval, 1);
  core::STATUS = 0;
  const genetic::EvaluacionAG b = evalua(1);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(proceso_.llamadas_inicial, 2u);
  EXPECT_EQ(genetic::EVAL_AG.PrimeraEval, 0);
  EXPECT_EQ(genetic::EVAL_AG.FOBJ0, 10.0);
  EXPECT_EQ(genetic::EVAL_AG.FOPTREF, 50.0);
  EXPECT_EQ(genetic::PARAM_AG.FVOPT, 50.0);
  // 10 + 10 x (1.5^2 - 1), not valid.
  EXPECT_DOUBLE_EQ(b.Fp, 22.5);
  EXPECT_DOUBLE_EQ(b.PT, 12.5);
  EXPECT_EQ(b.valido, 0);
  // The next evaluation of the command does not evaluate it again.
  evalua(2);
  EXPECT_EQ(proceso_.llamadas_inicial, 2u);
}

TEST_F(Structure, FailedEvaluationsRankBelowEveryOther) {
  // An initial structure of objective 0: no evaluation can be trusted.
  proceso_.fobj0 = 0.0;
  const genetic::EvaluacionAG a = evalua(1);
  EXPECT_EQ(a.Fp, -1.0);
  EXPECT_EQ(a.fobj, 0.0);
  EXPECT_EQ(a.valido, 0);
  EXPECT_EQ(genetic::EVAL_AG.NINVGEN[genetic::kFamT], 1);
  // An analysis that fails.
  genetic::EVAL_AG.FOBJ0 = 10.0;
  proceso_.diseno = [](std::span<const double>, double&, std::vector<double>&) { return 1; };
  const genetic::EvaluacionAG b = evalua(2);
  EXPECT_EQ(b.Fp, -1.0);
  EXPECT_EQ(b.status, 1);
  // A stop request ends the evaluation at once.
  core::STATUS = 0;
  proceso_.diseno = [](std::span<const double>, double&, std::vector<double>&) { return 10; };
  EXPECT_EQ(evalua(3).status, 10);
  core::STATUS = 0;
}

// Every way an evaluation can end before its design has been evaluated
// gives the Fp of a failed one, never an Fp of 0 that would rank best.
TEST_F(Structure, AnEvaluationThatEndsEarlyIsAFailedOne) {
  struct Caso {
    std::string_view what;
    std::function<void(Proceso&)> prepara;
  } casos[] = {
      {"initial structure not valid", [](Proceso& m) { m.inicial = {1}; }},
      {"design not written", [](Proceso& m) { m.escribible = [](std::span<const double>) { return false; }; }},
      {"family beyond the limit",
       [](Proceso& m) {
         m.nrt = 1200;
         m.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
           f = 10.0;
           g.assign(1200, 1.0);
           return 0;
         };
       }},
      {"stop request", [](Proceso& m) {
         m.diseno = [](std::span<const double>, double&, std::vector<double>&) { return 10; };
       }},
  };
  for (const Caso& c : casos) {
    genetic::IniEvalAG();
    genetic::EVAL_AG.PrimeraEval = 1;
    core::STATUS = 0;
    Proceso m;
    m.nrt = 1;
    c.prepara(m);
    genetic::EvaluadorEstructuraAG e(m);
    std::vector<double> x{1.0, 2.0};
    const genetic::EvaluacionAG r = e.Evalua(1, x);
    EXPECT_NE(r.status, 0) << c.what;
    EXPECT_EQ(r.Fp, -1.0) << c.what;
    EXPECT_EQ(r.fobj, 0.0) << c.what;
    EXPECT_EQ(r.PT + r.PE + r.PD + r.PU, 0.0) << c.what;
    EXPECT_EQ(r.valido, 0) << c.what;
  }
  core::STATUS = 0;
}

// A generation in which one individual's design cannot be written: that
// individual takes the lowest fitness, and the fitness scale of the run
// comes from the designs that were evaluated.
TEST_F(Structure, AnIndividualWhoseEvaluationEndsEarlyRanksLast) {
  problema(1, 0.0, 7.0, 8, 4, 2);
  for (int j = 1; j <= 4; ++j)
    set_bits(false, j, std::string{static_cast<char>('0' + ((j >> 2) & 1)), static_cast<char>('0' + ((j >> 1) & 1)),
                                   static_cast<char>('0' + (j & 1))});
  proceso_.diseno = [](std::span<const double> x, double& f, std::vector<double>& g) {
    f = 10.0 + x[0];
    g = {0.5};
    return 0;
  };
  proceso_.escribible = [](std::span<const double> x) { return x[0] != 2.0; };
  genetic::FijaEvaluadorAG(&evaluador_);
  graphs::MemResultadosAG("CREA", 2, 4, 1);
  genetic::PARAM_AG.IGEN = 1;
  std::vector<genetic::BitAG> mejor(genetic::kMaxCrom, 0), mejor_valido(genetic::kMaxCrom, 0);
  genetic::SalidaEvalOut out{mejor, mejor_valido};
  genetic::EvalOut(0, 0, out);
  const genetic::ParamAG& p = genetic::PARAM_AG;
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_NEAR(p.FPMIN1, 11.0, 1e-9);
  EXPECT_EQ(p.IMEJOR, 1);
  EXPECT_EQ(p.VALIDOPOB[1], 0);
  for (int j : {0, 2, 3}) EXPECT_GT(p.AJUSTE[static_cast<std::size_t>(j)], p.AJUSTE[1]) << j + 1;
  EXPECT_NEAR(p.AJUSTE[1], p.CAJUSTE / (1.01 * 14.0), 1e-9);
  EXPECT_EQ(p.FOBJORD[3], 0.0);  // last in rank
}

TEST_F(Structure, ThePenaltiesAccelerateOverTheGenerations) {
  genetic::PARAM_AG.PENACEL = true;
  const double factores[] = {1.0, 1.25, 1.25, 1.25, 1.5, 1.5, 3.0, 3.0, 3.0, 3.0};
  for (int g = 1; g <= 10; ++g) {
    genetic::PARAM_AG.IGEN = g;
    const genetic::EvaluacionAG r = evalua(2);
    EXPECT_DOUBLE_EQ(r.Fp - r.fobj, 12.5 * factores[g - 1]) << g;
  }
}

TEST_F(Structure, TheHistoryOfTheBestIndividualCountsGenerationsOfOneKind) {
  // The best violates the family in generations 1 and 2, satisfies it in 3 and 4.
  const bool viola[] = {true, true, false, false};
  const int esperado[] = {-1, -2, 0, 1};  // after the first evaluation of generations 2 .. 5
  for (int g = 1; g <= 5; ++g) {
    genetic::PARAM_AG.IGEN = g;
    evalua(1);
    if (g > 1) {
      EXPECT_EQ(genetic::EVAL_AG.fam[genetic::kFamT].HISTGEN, esperado[g - 2]) << g;
    }
    if (g == 5) break;
    const bool v = viola[g - 1];
    proceso_.diseno = [v](std::span<const double>, double& f, std::vector<double>& gg) {
      f = 10.0;
      gg = {v ? -0.5 : 0.5};
      return 0;
    };
    evalua(-1);
  }
}

TEST_F(Structure, AbsentBarsTakeTheLastMaterialAndATinyArea) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.MODEFIC = true;
  p.MINVDP = 0.001;
  proceso_.barras.v = {0.5, 0.5};
  evalua(1, {0.0005, 0.01});
  ASSERT_EQ(proceso_.ultimo.size(), 2u);
  EXPECT_DOUBLE_EQ(proceso_.ultimo[0], 1.0e-9);
  EXPECT_EQ(proceso_.ultimo[1], 0.01);
  // Bar 1 the last material, bar 2 back to its own (2 for an even number).
  EXPECT_EQ(proceso_.materiales, (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}}));
  p.MINVDP = 1.0e-16;
  evalua(1, {0.0, 0.01});
  EXPECT_EQ(proceso_.ultimo[0], 1.0e-20);
}

TEST_F(Structure, AFamilyBeyondTheLimitEndsTheEvaluation) {
  proceso_.nrt = 1200;
  proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
    f = 10.0;
    g.assign(1200, 1.0);
    return 0;
  };
  const genetic::EvaluacionAG r = evalua(1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(holds(notices(), "**ERROR** (1): nrT= 1200 > maxRestT=  999"), 1);
  core::STATUS = 0;
}

TEST_F(Structure, TheSharesOfInvalidIndividualsAreTakenAtTheLastOfAGeneration) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.PENCPP = true;
  p.NPOPSIZ = 20;
  for (int i = 1; i <= 20; ++i) {
    const bool v = i <= 5;
    proceso_.diseno = [v](std::span<const double>, double& f, std::vector<double>& g) {
      f = 10.0;
      g = {v ? -0.5 : 0.5};
      return 0;
    };
    evalua(i);
  }
  EXPECT_FLOAT_EQ(static_cast<float>(genetic::EVAL_AG.fam[genetic::kFamT].PORINV), 25.0f);
  EXPECT_EQ(holds(notices(), "pordViolT=   25.000 pordValT=   75.000"), 1);
  // The family without constraints is not told, and its coefficients are 0 for the report.
  EXPECT_EQ(holds(notices(), "pordViolD="), 0);
  EXPECT_EQ(genetic::EVAL_AG.fam[genetic::kFamD].COEFHIST, 0.0);
  EXPECT_EQ(genetic::EVAL_AG.fam[genetic::kFamD].COEFPOB, 0.0);
}

TEST_F(Structure, PerBarFormsAddTheLargestPenaltyOfEachBar) {
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.TIPOFT = p.TIPOFE = p.TIPOFD = "RepB";
  p.FACT = p.FACD = 1.0;
  proceso_.nrd = 1;
  proceso_.barras.v = {-0.5, 0.5};
  // T: bar 1 needs d = 0.5 (weight 1, FAC 1); D: every bar takes -0.2.
  proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
    f = 10.0;
    g = {-0.5, -0.2};
    return 0;
  };
  const genetic::EvaluacionAG a = evalua(1);
  EXPECT_NEAR(a.PT, 0.5, 1.0e-12);
  EXPECT_NEAR(a.PD, 0.4, 1.0e-12);
  EXPECT_NEAR(a.Fp, 10.0 + 0.5 + 0.2, 1.0e-12);  // max per bar: 0.5 and 0.2
  // One family of another form: the sum of the family penalties.
  p.TIPOFD = "Coef";
  const genetic::EvaluacionAG b = evalua(2);
  EXPECT_NEAR(b.PD, 1.0 * (1.2 * 1.2 - 1.0), 1.0e-12);
  EXPECT_NEAR(b.Fp, 10.0 + b.PT + b.PD, 1.0e-12);
}

TEST_F(Structure, ABuiltInProblemIsPenalizedByItsUserConstraints) {
  input::ParamsCP.IDPU = "CIM2    ";
  genetic::ParamAG& p = genetic::PARAM_AG;
  p.TIPOPEN = 0;
  p.FACU = 10.0;
  p.EXPU = 2.0;
  proceso_.nrt = 0;
  proceso_.nru = 2;
  proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
    f = 3.0;
    g = {-0.1, -0.2};
    return 0;
  };
  const genetic::EvaluacionAG a = evalua(1);
  EXPECT_EQ(a.PT + a.PE + a.PD, 0.0);
  EXPECT_NEAR(a.PU, 0.5, 1.0e-12);
  EXPECT_NEAR(a.Fp, 3.5, 1.0e-12);
  EXPECT_EQ(genetic::EVAL_AG.NINVGEN[genetic::kFamU], 1);
  // The report's re-evaluation of the best counts too.
  evalua(-1);
  EXPECT_EQ(genetic::EVAL_AG.NINVGEN[genetic::kFamU], 2);
  // Satisfied: valid.
  proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
    f = 3.0;
    g = {0.0, 0.1};
    return 0;
  };
  const genetic::EvaluacionAG b = evalua(2);
  EXPECT_EQ(b.valido, 1);
  EXPECT_EQ(b.Fp, 3.0);
}

TEST_F(Structure, TheGraphDataFileHoldsTheHeaderAndThePopulationsEvaluationsOnly) {
  const std::string name = files_.path("Resultados") + "/datosxyz.grf";
  ASSERT_EQ(core::open_unit(genetic::kUnidadGrafAG, name, core::OpenStatus::Replace, core::Form::Formatted), 0);
  genetic::ParamAG& p = genetic::PARAM_AG;
  // A filter's evaluation writes nothing.
  evalua(2);
  p.EvalPoblacion = true;
  p.NEVALGRF = 0;
  evalua(1, {1.0, 2.0});  // Fp 22.5, the cap 3 x 10
  proceso_.diseno = [](std::span<const double>, double& f, std::vector<double>& g) {
    f = 10.0;
    g = {-2.0};
    return 0;
  };
  evalua(2, {3.0, 4.0});  // Fp 10 + 10 x 8 = 90, capped at 30
  proceso_.diseno = [](std::span<const double>, double&, std::vector<double>&) { return 1; };
  evalua(3, {5.0, 6.0});  // failed: -1
  core::STATUS = 0;
  p.EvalPoblacion = false;
  core::close_unit(genetic::kUnidadGrafAG);
  const std::vector<std::string> r = ga_test::GaTest::trimmed(genetic::kUnidadGrafAG);
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u);
  // The header holds the three counts only.
  std::istringstream h(lines[0]);
  std::vector<std::string> header;
  for (std::string w; h >> w;) header.push_back(w);
  EXPECT_EQ(header, (std::vector<std::string>{"10", "4", "2"}));
  // The graphs read back what the run wrote: Fp capped at 3 x 10.
  graphs::DatosXYZ d;
  ASSERT_EQ(graphs::LeeArchivoXYZ(name, d), 0);
  EXPECT_EQ(d.ngen, 10);
  EXPECT_EQ(d.npop, 4);
  EXPECT_EQ(d.nvar, 2);
  EXPECT_EQ(d.x, (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
  EXPECT_EQ(d.z, (std::vector<float>{22.5f, 30.0f, -1.0f}));
}

}  // namespace

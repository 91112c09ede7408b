// The buckling information services and the buckling coefficients: the
// executor's table of orders on fixture arrays, the service on an analysed
// truss (letter case, the registration cycle, moved data, failures), and
// the coefficients of structural types on analysed lattices and frames.
#include "checks/buckling.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "analysed_model.hpp"
#include "checks/buckling_coefficients.hpp"
#include "model/info_services.hpp"

namespace {

using namespace core::literals;

// ---- the executor --------------------------------------------------------------------

// One bar of length 100, A = 1 and I = 1 (i = 1), E = 210000, SigE = 275,
// its planes 1 and 2 (codes 1, 2), beta 1 and 1, limits 300 and 200.
struct Datos {
  std::vector<std::int32_t> INFE{1, 2, 1, 1, 0, 0};
  std::vector<double> PROE = std::vector<double>(22, 1.0), PROM{210000, 0, 0, 0, 0, 275, 0, 0}, LONG{100},
                      LMEP{250};
  std::vector<float> BETA{1.0f, 1.0f}, ESBM{300.0f, 200.0f};
  std::vector<std::int32_t> PLANOSP{1, 2}, IMEP{1};
  int NMEP = 0;
  checks::DatosPandeo vista() const {
    checks::DatosPandeo d;
    d.INFE = INFE;
    d.ne = 1;
    d.ncINFE = 6;
    d.PROE = PROE;
    d.nfPROE = 1;
    d.ncPROE = 22;
    d.PROM = PROM;
    d.nfPROM = 1;
    d.ncPROM = 8;
    d.NPG = d.NPM = 1;
    d.NIM = 8;
    d.LONG = LONG;
    d.BETA = BETA;
    d.ldBETA = 1;
    d.ESBM = ESBM;
    d.ldESBM = 1;
    d.PLANOSP = PLANOSP;
    d.ldPLANOSP = 1;
    d.NMEP = NMEP;
    d.IMEP = IMEP;
    d.LMEP = LMEP;
    return d;
  }
};

struct Respuesta {
  int rc = -1, IRES = -1;
  double DRES = -1.0;
  std::string CRES;
};
Respuesta ask(const Datos& d, std::string_view o, int e = 1) {
  Respuesta r;
  r.IRES = 0;
  r.rc = checks::ev_Pandeo(e, o, d.vista(), r.IRES, r.DRES, r.CRES);
  return r;
}

class Executor : public checks_test::AnalysedModel {};

TEST_F(Executor, OrdersOfOneBar) {
  Datos d;
  const struct {
    std::string_view order;
    double value;
    double tol;
  } cases[] = {{"BE1 ", 1.0, 0}, {"LP1 ", 100.0, 0}, {"RG1 ", 1.0, 0},          {"ESB1", 100.0, 0},
               {"SCR1", 207.2618, 5e-5}, {"W1  ", 2.0900, 5e-5}, {"LMEP", 100.0, 0}, {"ESBT", 300.0, 0},
               {"ESBC", 200.0, 0}};
  for (const auto& c : cases) {
    const Respuesta r = ask(d, c.order);
    EXPECT_EQ(r.rc, 0) << c.order;
    EXPECT_NEAR(r.DRES, c.value, c.tol) << c.order;
  }
  EXPECT_EQ(ask(d, "PP1 ").CRES, "PPXY");
  EXPECT_EQ(ask(d, "EPP2").CRES, "Y   ");
  EXPECT_EQ(ask(d, "KMEP").IRES, 1) << "without macro-elements the index is the element";

  // A slenderness of 0: the critical stress 1.0E12 and omega 1.
  d.BETA = {0.0f, 0.0f};
  EXPECT_EQ(ask(d, "SCR1").DRES, 1.0e12);
  EXPECT_EQ(ask(d, "W1  ").DRES, 1.0);

  // With macro-elements the length is the macro-element's.
  d.NMEP = 1;
  d.BETA = {0.5f, 1.0f};
  EXPECT_EQ(ask(d, "LMEP").DRES, 250.0);
  EXPECT_EQ(ask(d, "LP1 ").DRES, 125.0);
}

TEST_F(Executor, FailuresAnswerOneAndZeroWithoutTheStatusWord) {
  Datos d;
  d.PLANOSP = {5, 2};
  Respuesta r = ask(d, "ESB1");
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.IRES, 1);
  EXPECT_EQ(r.DRES, 0.0);
  EXPECT_EQ(ask(d, "BE1 ").DRES, 1.0) << "the coefficient needs no plane";
  EXPECT_EQ(ask(d, "LP1 ").DRES, 100.0);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(in_order(warnings(), {std::string("Indice de plano de pandeo no válido"_l1),
                                    std::string("Índice: 1, plano de pandeo: 5"_l1),
                                    std::string("En cálculos de pandeo (ev_Pandeo)"_l1), "Orden: ESB1, elemento: 1"}))
      << testing::PrintToString(warnings());

  d = Datos{};
  d.PROE[5] = 0.0;  // Iz 0: no radius of gyration
  EXPECT_EQ(ask(d, "W1  ").rc, 1);
  EXPECT_TRUE(has(warnings(), "Radio de giro elemento            1  < 1.0d-15")) << testing::PrintToString(warnings());
  EXPECT_EQ(ask(d, "BE1 ", 2).rc, 1) << "an element outside the model";
  EXPECT_TRUE(in_order(errors(), {"**ERROR**", "Datos no validos. Orden =BE1 *"}));
}

// ---- the service on an analysed model ---------------------------------------------------------

// The truss of three bars: 1-2 of 4 m, the others of sqrt(13) m; A = 0.001,
// Iy = Iz = 8E-7; bar 2 in the planes PPXZ and PPXY with beta 0.7 and 2.
const std::vector<std::string> kTruss{
    ">COORDENADAS", "1 0 0 0", "2 4 0 0", "3 2 3 0", ">RESTRICCIONES", "TODO GX GY GZ", "1 DX DY DZ", "2 DY DZ",
    "3 DZ", ">MATERIALES", "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8", ">PROPIEDADES",
    "1 0.001 0 0 0 8.0E-7 8.0E-7", ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1 0 1", "2 2 3 1 1 0 2", "3 3 1 1 1 0 3",
    ">CARGAS", "ESTADO \"Carga\"", "CARGAS EN NUDOS", "3 0 -10000 0", ">CARACTERISTICAS DE DISEÑO",
    "PLANOS Y COEFICIENTES DE PANDEO", "1 PPXY 1.0 PPXZ 1.0", "2 PPXZ 0.7 PPXY 2.0", "3 PPXY 1.0 PPXZ 1.0",
    "TIPOS ESTRUCTURALES", "1 11311", "2 11511", "3 50011", "*FIN"};

class Service : public checks_test::AnalysedModel {
 protected:
  static Respuesta pide(int e, std::string_view order) {
    Respuesta r;
    r.rc = checks::Inf_Pandeo(e, order, r.IRES, r.DRES, r.CRES);
    return r;
  }
  static int registro() { return model::palabra_registro(model::RegMem::Pandeo); }
};

TEST_F(Service, AnswersInAnyLetterCaseFromTheDesignCharacteristics) {
  analyse(kTruss);
  const double i = std::sqrt(8.0e-7 / 0.001), L = std::sqrt(13.0);
  EXPECT_EQ(pide(2, "ESB1").rc, 0);
  EXPECT_DOUBLE_EQ(pide(2, "esb1").DRES, pide(2, "ESB1").DRES);
  EXPECT_NEAR(pide(2, "ESB1").DRES, static_cast<double>(0.7f) * L / i, 1e-9) << "beta is kept in single precision";
  EXPECT_NEAR(pide(2, "lp2").DRES, 2.0 * L, 1e-12);
  EXPECT_EQ(pide(2, "pp1").CRES, "PPXZ");
  EXPECT_NEAR(pide(1, "LMEP").DRES, 4.0, 1e-12) << "NMEP is the element count: every bar its own member";
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Service, RegistrationCycleAndMovedData) {
  analyse(kTruss);
  EXPECT_EQ(pide(1, "A_IM").rc, 0);
  EXPECT_NE(registro(), 0);
  EXPECT_EQ(pide(1, "C_IM").rc, 0);
  EXPECT_EQ(registro(), 0) << "C_IM right after A_IM releases the registration";
  const double before = pide(3, "W2").DRES;
  EXPECT_NE(registro(), 0) << "a data order fetches and registers again";
  EXPECT_FALSE(has_part(errors(), "Movimiento de memoria"));

  mueve_arrays();
  EXPECT_DOUBLE_EQ(pide(3, "W2").DRES, before);
  EXPECT_TRUE(has(errors(), "* ATENCION * Movimiento de memoria en inf_pandeo")) << testing::PrintToString(errors());
}

TEST_F(Service, AnUnknownOrderFailsTheCall) {
  analyse(kTruss);
  const Respuesta r = pide(1, "XYZ");
  EXPECT_EQ(r.rc, 1);
  EXPECT_EQ(r.IRES, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Orden *XYZ * no valida"));
  EXPECT_TRUE(in_order(warnings(), {std::string("Orden: XYZ  no válida"_l1), "** ERROR ** En Inf_Pandeo"}));
}

// ---- coefficients of structural types -----------------------------------------------------

class Coefficients : public checks_test::AnalysedModel {
 protected:
  struct Betas {
    int rc = -1;
    double b1 = -1, b2 = -1;
  };
  static Betas betas(int e, int s) {
    Betas b;
    int ires = 0;
    std::string cres;
    b.rc = checks::Inf_PandeoElem(e, s, "BE1 ", ires, b.b1, cres);
    if (b.rc == 0) b.rc = checks::Inf_PandeoElem(e, s, "BE2 ", ires, b.b2, cres);
    return b;
  }
};

TEST_F(Coefficients, PiecesOfConstantSectionAndTypeZero) {
  analyse(kTruss);
  const struct {
    int e;
    double beta;
  } cases[] = {{1, 0.7}, {2, 2.0}, {3, 1.0}};
  for (const auto& c : cases) {
    const Betas b = betas(c.e, 1);
    EXPECT_EQ(b.rc, 0) << c.e;
    EXPECT_DOUBLE_EQ(b.b1, c.beta) << c.e;
    EXPECT_DOUBLE_EQ(b.b2, c.beta) << c.e;
  }
  tipo(1, 0);
  EXPECT_DOUBLE_EQ(betas(1, 1).b1, 1.0) << "type 0: no structural type";
  // A slenderness of 0 (beta 0 cannot come from a type): omega 1 by the formula.
  EXPECT_EQ(checks::CoefPandeoOmega(0.0, 275.0, 210000.0), 1.0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Coefficients, TypesOfFamiliesNotComputedAndInvalidDigitsFail) {
  analyse(kTruss);
  tipo(1, 31111);
  EXPECT_EQ(betas(1, 1).rc, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(warnings(), {"Beta estructuras de soportes porticados", "de una altura no implementado",
                                    "En Inf_Pandeo"}));
  core::STATUS = 0;
  tipo(1, 12111);
  EXPECT_EQ(betas(1, 1).rc, 1);
  EXPECT_TRUE(in_order(warnings(), {"Beta piezas seccion constante sometidas", "a  compresion variable no implementado"}));
  core::STATUS = 0;
  tipo(1, 11300);
  EXPECT_EQ(betas(1, 1).rc, 1) << "digits 4 and 5 are not valid";
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"Tipo estructural NO VALIDO", "Tipo introducido:",
                                  "int1=   1 int2=   1 int3=   3 int4=   0 int5=   0"}))
      << testing::PrintToString(errors());
}

// A column of two bars along Y, 1 m each, pinned bars held in X: 50 down at
// nodes 2 and 3 compress bar 1 with 100 and bar 2 with 50; the second state
// pulls both up, the third compresses bar 1 with 50 and stretches bar 2 with 100.
TEST_F(Coefficients, MemberContinuedByAnAlignedBarWithAnotherForce) {
  analyse({">COORDENADAS", "1 0 0 0", "2 0 1 0", "3 0 2 0", ">RESTRICCIONES", "TODO DX DZ GX GY GZ", "1 DY",
           ">MATERIALES", "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8", ">PROPIEDADES", "1 0.001 0 0 0 8.0E-7 8.0E-7",
           ">ELEMENTOS", "GRUP BNA", "1 1 2 1 1 0 1", "2 2 3 1 1 0 1", ">CARGAS", "ESTADO \"Compresion\"",
           "CARGAS EN NUDOS", "2 0 -50 0", "3 0 -50 0", "ESTADO \"Traccion\"", "CARGAS EN NUDOS", "2 0 50 0",
           "3 0 50 0", "ESTADO \"Mixto\"", "CARGAS EN NUDOS", "2 0 -150 0", "3 0 100 0",
           ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 21211", "*FIN"});
  ASSERT_NEAR(fx1(1, 1), 100.0, 1e-9);
  ASSERT_NEAR(fx1(2, 1), 50.0, 1e-9);
  for (int e : {1, 2}) {
    const Betas b = betas(e, 1);
    EXPECT_EQ(b.rc, 0);
    EXPECT_DOUBLE_EQ(b.b1, 1.0);
    EXPECT_NEAR(b.b2, 0.875, 1e-12) << "0.75 + 0.25 x 50 / 100, for either bar";
  }
  EXPECT_EQ(betas(1, 2).b2, 1.0) << "no compression in either bar";
  EXPECT_TRUE(has_part(warnings(), "sin compresi"));
  EXPECT_NEAR(betas(1, 3).b2, 0.25, 1e-12) << "0.75 + 0.25 x (-100) / 50";
  tipo(1, 21511);
  EXPECT_NEAR(betas(1, 3).b2, 0.5, 1e-12) << "kept at 0.5 or more";
  EXPECT_EQ(core::STATUS, 0);
}

// An X of two diagonals split at the crossing node 5: bars 1 (1-5) and 2
// (5-2) on one diagonal, 3 (3-5) and 4 (5-4) on the other, all of sqrt(2)
// m.  A push of node 5 towards -X compresses bars 1 and 3 alike; a push
// towards -Y compresses bar 1 and stretches bar 3 as much.
const std::vector<std::string> kEquis{
    ">COORDENADAS", "1 -1 -1 0", "2 1 1 0", "3 -1 1 0", "4 1 -1 0", "5 0 0 0", ">RESTRICCIONES",
    "TODO DZ GX GY GZ", "1 DX DY", "2 DX DY", "3 DX DY", "4 DX DY", ">MATERIALES",
    "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8", ">PROPIEDADES", "1 0.001 0 0 0 8.0E-7 8.0E-7", ">ELEMENTOS",
    "GRUP BNA", "1 1 5 1 1 0 1", "2 5 2 1 1 0 1", "3 3 5 1 1 0 1", "4 5 4 1 1 0 1", ">CARGAS",
    "ESTADO \"Empuje X\"", "CARGAS EN NUDOS", "5 -1000 0 0", "ESTADO \"Empuje Y\"", "CARGAS EN NUDOS",
    "5 0 -1000 0", ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 21411", "*FIN"};

TEST_F(Coefficients, MemberCrossedByABracingBar) {
  analyse(kEquis);
  ASSERT_GT(fx1(1, 1), 0.0);
  ASSERT_NEAR(fx1(3, 1), fx1(1, 1), 1e-9);
  ASSERT_NEAR(fx1(3, 2), -fx1(1, 2), 1e-9);
  EXPECT_NEAR(betas(1, 1).b2, 0.5, 1e-12) << "r = 1 - 0.75 = 0.25";
  EXPECT_NEAR(betas(1, 2).b2, std::sqrt(1.75), 1e-12) << "the crossing bar in tension: r = 1.75";
  EXPECT_NEAR(std::sqrt(1.75), 1.3229, 5e-5);
  EXPECT_EQ(betas(1, 1).b1, 1.0);
}

// A frame: columns 1 (1-2) and 2 (2-3) on one line along Y, beam 3 (2-4)
// along X, all 3 m with one section; and bar 4 (5-6) with nothing at its
// ends.  Column 1 has no bar at its base and, at node 2, the column above
// and the beam: fixities 0 and 1/3.
TEST_F(Coefficients, ColumnsBracedAndSwayWithTheirDegreesOfFixity) {
  analyse({">COORDENADAS", "1 0 0 0", "2 0 3 0", "3 0 6 0", "4 3 3 0", "5 10 0 0", "6 10 3 0", ">RESTRICCIONES",
           "TODO DZ GX GY", "1 DX DY GZ", "3 DX DY GZ", "4 DX DY GZ", "5 DX DY GZ", "6 DX DY GZ", ">MATERIALES",
           "1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8", ">PROPIEDADES", "1 0.01 0 0 1.0E-6 1.0E-4 1.0E-4",
           ">ELEMENTOS", "GRUP BNR", "1 1 2 1 1 0 1", "2 2 3 1 1 0 2", "3 2 4 1 1 0 2", "4 5 6 1 1 0 1", ">CARGAS",
           "ESTADO \"Horizontal\"", "CARGAS EN NUDOS", "2 100 0 0", ">CARACTERISTICAS DE DISEÑO",
           "TIPOS ESTRUCTURALES", "1 41011", "2 50011", "*FIN"});
  double k1 = -1, k2 = -1;
  ASSERT_EQ(checks::GradoEmpotramiento(1, 1, k1, k2), 0);
  EXPECT_EQ(k1, 0.0) << "no bar at the base";
  ASSERT_EQ(checks::GradoEmpotramiento(1, 2, k1, k2), 0);
  EXPECT_NEAR(k1, 1.0 / 3.0, 1e-12) << "the beam against the column, the column above and itself";
  EXPECT_NEAR(k2, 1.0 / 3.0, 1e-12);

  const double s = 1.0 / 3.0;
  const struct {
    int code;
    double beta;
  } cases[] = {{41011, 1.0},
               {42811, 0.5},
               {43811, 1.0},
               {43111, 2.0},
               {42711, (3.0 - 1.6 * s) / (3.0 - s)},
               {43711, std::sqrt((1.6 + 2.4 * s) / s)}};
  for (const auto& c : cases) {
    tipo(1, c.code);
    const Betas b = betas(1, 1);
    EXPECT_EQ(b.rc, 0) << c.code << " (bracing digits 2 and 3 are valid)";
    EXPECT_NEAR(b.b1, c.beta, 1e-12) << c.code;
    EXPECT_NEAR(b.b2, c.beta, 1e-12) << c.code;
  }
  EXPECT_EQ(core::STATUS, 0);
  // A sway column with both ends free to turn is a mechanism.
  tipo(1, 43711);
  EXPECT_EQ(betas(4, 1).b1, checks::kSinValor);
  EXPECT_TRUE(has_part(warnings(), "mecanismo"));
}

TEST(BucklingFormulas, RigidNodeColumnsAndTheOmegaCoefficient) {
  const struct {
    int bracing;
    double eta1, eta2, beta;
  } cases[] = {{2, 0, 0, 1.0}, {2, 1, 0, 0.7}, {2, 1, 1, 0.5}, {3, 1, 1, 1.0}, {3, 1, 0, 2.0}};
  for (const auto& c : cases) EXPECT_NEAR(checks::beta_pil_nudrig(c.bracing, c.eta1, c.eta2), c.beta, 1e-12);
  double i = 0, Lp = 0, lambda = 0;
  checks::Esbeltez(2.0, 4.0, 16.0, 0.5, i, Lp, lambda);
  EXPECT_EQ(i, 2.0);
  EXPECT_EQ(Lp, 1.0);
  EXPECT_EQ(lambda, 0.5);
  // lambda 100, E 210000, sigma 275, pi^2 = 9.869604401090658.
  EXPECT_NEAR(checks::CoefPandeoOmega(100.0, 275.0, 210000.0), 2.0900, 5e-5);
}

}  // namespace

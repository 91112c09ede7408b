// The function-evaluation processor: the order vector, the reading of its
// orders, the steps they run and the check of the constraint values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.hpp"
#include "evaluation_fixture.hpp"

namespace {

using namespace core::literals;
using evaluation_test::EvaluationTest;
using Slots = std::vector<std::string>;

// ---- the order vector ---------------------------------------------------------------

class Orders : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    tablas_evaluacion();
  }
  static Slots first(int n) {
    Slots s = vector_ordenes();
    s.resize(static_cast<std::size_t>(n));
    return s;
  }
};

TEST_F(Orders, PutAnnulAndEmpty) {
  for (std::string_view o : {"FOBJ", "REST", "BORR", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
  EXPECT_EQ(first(5), (Slots{"FOBJ", "REST", "BORR", "BORR", "****"}));
  // An order already standing before the first empty slot is not put twice.
  optimisation::ORDPRO("MPEFDA", "REST", "PO");
  EXPECT_EQ(first(5), (Slots{"FOBJ", "REST", "BORR", "BORR", "****"}));
  EXPECT_TRUE(has(errors(), "** AVISO** en ORDPRO"));
  EXPECT_TRUE(has(errors(), "Orden *REST* a insertar ya existe"));
  // Annulling empties the first slot that holds it; behind that hole the
  // scan stops, so a duplicate beyond it goes in.
  optimisation::ORDPRO("MPEFDA", "FOBJ", "AO");
  optimisation::ORDPRO("MPEFDA", "REST", "PO");
  EXPECT_EQ(first(5), (Slots{"REST", "REST", "BORR", "BORR", "****"}));
  optimisation::ORDPRO("MPEFDA", "DFOB", "AO");
  EXPECT_TRUE(has(errors(), "Orden *DFOB* a anular no existe"));
  optimisation::ORDPRO("MPEFDA", "    ", "IO");
  EXPECT_EQ(first(25), Slots(25, "****"));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Orders, RefusalsAreFatal) {
  struct Case {
    std::string_view processor, action;
    std::string line;
  };
  for (const Case& c : {Case{"MPEXXX", "PO", std::string("Procesador *MPEXXX* no válido"_l1)},
                        Case{"MPEFDA", "XX", std::string("Accion *XX* no válida"_l1)}}) {
    core::STATUS = 0;
    optimisation::ORDPRO(c.processor, "FOBJ", c.action);
    EXPECT_EQ(core::STATUS, 1) << c.line;
    EXPECT_TRUE(has(errors(), c.line)) << testing::PrintToString(errors());
  }
  core::STATUS = 0;
  for (int i = 0; i < 25; ++i) optimisation::ORDPRO("MPEFDA", "BORR", "PO");
  EXPECT_EQ(core::STATUS, 0);
  optimisation::ORDPRO("MPEFDA", "BORR", "PO");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has(errors(), "Vector de ordenes lleno"));
}

// ---- the steps --------------------------------------------------------------------------

class Processor : public EvaluationTest {
 protected:
  void SetUp() override {
    EvaluationTest::SetUp();
    prepara(example("diez_barras.dvt"));
  }
  // Puts the orders without flagging anything and runs them.
  void corre(std::initializer_list<std::string_view> orders) {
    for (std::string_view o : orders) optimisation::ORDPRO("MPEFDA", o, "PO");
    optimisation::MPEFDA();
  }
  static void metodo(std::string_view meto, std::string_view algo) {
    core::ESCMDA("METO", core::padded(meto, 4), 4);
    core::ESCMDA("ALGO", core::padded(algo, 4), 4);
  }
  // The interface arrays of the optimisers for every constraint retained.
  void interfaz() {
    const int nrest = I("ICPD", 1), nvo = I("ICON", 3);
    std::vector<int> indr;
    for (int i = 1; i <= nrest; ++i) indr.push_back(i);
    for (auto [name, n] : {std::pair<std::string_view, int>{"F", 1}, {"G", nrest}, {"DF", nvo}}) {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, "D", n, 1, 1, pos), 0);
    }
    int pos = 0;
    ASSERT_EQ(core::CREA_C("INDR", "E", nrest, 1, 1, pos), 0);
    core::ESCMDE("INDR", std::span<const std::int32_t>(indr.data(), indr.size()));
  }
};

TEST_F(Processor, AnEmptyVectorAndAVectorOfBORROnly) {
  optimisation::MPEFDA();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"** ERROR **", "No hay ninguna orden"}));

  core::STATUS = 0;
  ASSERT_EQ(I("ILLA", 1), 1);
  corre({"BORR"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(vector_ordenes(), Slots(25, "****"));
  EXPECT_EQ(I("ILLA", 1), 0);
}

TEST_F(Processor, OrdersBeforeMDINRunAndThoseBehindStay) {
  core::ESCMDE_1("IFOB", 1);
  corre({"FOBD", "MDIN", "RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  // The objective was computed, the constraints (behind MDIN) were not, and
  // neither the vector nor ILLA was touched.
  EXPECT_NEAR(D("FOBJ", 1), 4196.4675, 1e-3);
  EXPECT_EQ(D("REST", 1), 0.0);
  EXPECT_EQ(vector_ordenes().at(2), "RESD");
  EXPECT_EQ(I("ILLA", 1), 1);
}

TEST_F(Processor, ScalingAloneScalesWhatAnEarlierCallComputed) {
  interfaz();
  core::ESCMDD_1("SCFO", 1.0);
  evalua({"FOBD", "BORR"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::ESTADO_OPTIM.ValoresNuevos, 1);
  EXPECT_EQ(D("F", 1), 0.0);
  corre({"ESCA", "BORR"});
  EXPECT_EQ(D("F", 1), D("FOBJ", 1));
  EXPECT_EQ(core::ESTADO_OPTIM.ValoresNuevos, 0);
  // With nothing new, scaling again changes nothing.
  core::ESCMDD_1("F", -1.0);
  corre({"ESCA", "BORR"});
  EXPECT_EQ(D("F", 1), -1.0);
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(Processor, AConstraintWithoutValueBecomes999AndAnActiveOneStays) {
  metodo("DIAP", "NLPQ");
  core::MRESTI("RESD");
  int pos = 0;
  ASSERT_EQ(core::BUSCA("IRES", pos), 0);
  core::IA(pos)[14 - 1] = 0;  // the displacement constraint 14 not asked for
  corre({"RESD", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  EXPECT_EQ(D("REST", 14), optimisation::kSinValor);
  EXPECT_EQ(I("IRESV", 14), 0);
  EXPECT_TRUE(in_order(stripped(reader_test::kEvd), {"* ATENCION * Restriccion           14  sin valor",
                                                      "Se pone a valor 999.0"}));
  EXPECT_LT(D("REST", 13), 1.0);

  // The direct method with NLPQL leaves the values as they are.
  metodo("DIEX", "NLPQ");
  corre({"RESD", "BORR"});
  EXPECT_EQ(D("REST", 14), 0.0);

  // A value of exactly 0.0 is an active constraint, not a missing one.
  std::vector<double> rest{0.0, 0.0, 0.5};
  const std::vector<std::int32_t> valued{1, 0, 1};
  EXPECT_EQ(optimisation::EPCOMR(rest, valued, 3, 0, reader_test::kEvd, reader_test::kErr), 0);
  EXPECT_EQ(rest, (std::vector<double>{0.0, optimisation::kSinValor, 0.5}));
  // None valued beyond the equalities: the stop.
  const std::vector<std::int32_t> none{1, 0, 0};
  EXPECT_EQ(optimisation::EPCOMR(rest, none, 3, 1, reader_test::kEvd, reader_test::kErr), 1);
  EXPECT_TRUE(has(errors(), "Todas las restricciones estan a cero"));
}

// A limit of zero (which the load refuses) makes a constraint -Infinity: the
// evaluation stops with its report instead of giving it as a value.
TEST_F(Processor, AConstraintThatIsNotFiniteStopsTheEvaluation) {
  int pos = 0;
  ASSERT_EQ(core::BUSCA("DADM", pos), 0);
  core::RA(pos)[0] = 0.0f;  // the limits of displacement constraint 1 (node 1, X)
  core::RA(pos)[8] = 0.0f;
  evalua({"RESD", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(has_part(errors(), "Restriccion           11  sin valor finito")) << testing::PrintToString(errors());
  EXPECT_TRUE(has(errors(), "Detectado en: MPEFDA"));
}

TEST_F(Processor, DerivativeOrdersOfTheGeneralModelAskForNothing) {
  corre({"DFOB", "BORR"});
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_TRUE(in_order(errors(), {"**ERROR**", "No se ha pedido ninguna operacion"}));
}

TEST_F(Processor, PrintingFollowsTheOutputOptions) {
  // "ITIN": only the evaluation made while ILLA(1) was 1.
  std::string options(60, ' ');
  options.replace(0, 16, "ITINVDISFOBJREST");
  core::ESCMDA("DAT_IRD", options, 4);
  evalua({"FOBD", "IMPR", "BORR"});
  evalua({"FOBD", "IMPR", "BORR"});
  ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
  const std::vector<std::string> evd = stripped(reader_test::kEvd);
  EXPECT_EQ(std::count(evd.begin(), evd.end(), std::string("Resultados de diseño. Problema TOEF"_l1)), 1);
  EXPECT_TRUE(in_order(evd, {std::string("Resultados de diseño. Problema TOEF"_l1), "Iteracion:   0",
                             std::string("Variables de Diseño:"_l1), "Funcion Objetivo:  0.41964675E+04"}));
  EXPECT_EQ(texts("ORDA", 4), Slots(15, "****"));
}

}  // namespace

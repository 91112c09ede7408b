// The histories and plots of a general design problem: the least stress
// and slenderness constraint of each property group through the constraint
// and element services, the property-variable scale, and the stress
// titles by the kind of the first constraint.
#include <array>
#include <string>
#include <vector>

#include "graphs/function_plot.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/iteration_histories.hpp"
#include "graphs/plot_settings.hpp"
#include "graphs/progress_plots.hpp"
#include "results/info_fixture.hpp"

namespace {

using info_test::kComun;
using info_test::kVort;

// Seven bars in three property sets (element 5 in set 2, element 7 in set
// 3); two stress constraints on element 5, one slenderness constraint on
// element 7, one displacement constraint.
class GeneralProblem : public info_test::InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    bars_in_a_row({1, 1, 1, 1, 2, 1, 3});
    section(2e5, 8e4, 0.3, 0.01, 0, 0, 0, 3);
    put_ints(kVort, "I_REST", 4, 4, 1, {1, 1, 31, 4, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4});
    put_doubles(kVort, "REST", 4, 1, 1, {3.7, -0.4, 0.2, -12});
    put_ints(kVort, "IRES", 4, 1, 1, {1, 1, 1, 1});
    put_ints(kVort, "I_RT", 2, 3, 1, {5, 5, 0, 0, 1, 1});
    put_ints(kVort, "I_RE", 1, 3, 1, {7, 0, 31});
    for (auto [name, value] : {std::pair<std::string_view, int>{"NRT", 2}, {"NRE", 1}, {"NRD", 1}, {"NREG", 0},
                               {"NREST", 4}, {"NVP", 2}, {"NVG", 1}})
      put_ints(kVort, name, 1, 1, 1, {value});
    put_doubles(kVort, "VDIS", 3, 1, 1, {0.002, 0.003, 1.5});
    put_doubles(kVort, "DMIN", 3, 1, 1, {0.001, 0.001, 1});
    put_doubles(kVort, "DMAX", 3, 1, 1, {0.01, 0.01, 2});
    put_doubles(kVort, "FOBJ", 1, 1, 1, {120});
    for (std::string_view name : {"DFOB", "DF", "VOPT"}) put_doubles(kVort, name, 3, 1, 1, {0.5, 0.25, 1});
    for (std::string_view name : {"DRES", "DG"}) put_doubles(kVort, name, 1, 1, 1, {0});
    under(kComun, [] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C("REFU", "A", 1, 1, 1, pos), 0);
      std::copy_n("IVF ", 4, core::CHA(pos));
    });
    input::ParamsCP.IDPU = "TOEF";
    graphs::IniFunciones();
    graphs::PosVentanasFunciones(1000, 803);
    graphs::VtF_reinicio("TODO");
    graphs::OBSERVADOR_PRIMITIVAS = [this](const graphs::PrimitivaF& p) {
      if (p.tipo == graphs::PrimitivaF::Tipo::Texto) texts_.push_back(p.texto);
    };
  }
  void TearDown() override {
    graphs::OBSERVADOR_PRIMITIVAS = nullptr;
    graphs::IniFunciones();
    InfoTest::TearDown();
  }
  // Row 1 of a history of 100 rows.
  static std::vector<float> first_row(std::string_view name) {
    std::vector<float> out;
    under(kVort, [&] {
      int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
      std::string type;
      ASSERT_EQ(core::TAMANO(name, nf, nc, np, type, len), 0) << name;
      ASSERT_EQ(core::BUSCA(name, pos), 0);
      for (int c = 0; c < nc; ++c) out.push_back(core::RA(pos)[static_cast<std::size_t>(c) * nf]);
    });
    return out;
  }
  bool drew(std::string_view t) const { return std::find(texts_.begin(), texts_.end(), std::string(t)) != texts_.end(); }
  std::vector<std::string> texts_;
};

TEST_F(GeneralProblem, TheLeastConstraintOfEachPropertyGroup) {
  under(kVort, [] { graphs::MFUNS(); });
  ASSERT_EQ(core::STATUS, 0) << err().back();
  EXPECT_EQ(graphs::ContadorIteraciones(), 1);
  // Groups without a constraint of the family keep 2.0; values are clamped.
  EXPECT_EQ(first_row("EV_RTP"), (std::vector<float>{2, -0.4f, 2}));
  EXPECT_EQ(first_row("EV_REP"), (std::vector<float>{2, 2, 0.2f}));
  EXPECT_EQ(first_row("EVRESD"), (std::vector<float>{-1}));
  // Property variables in m2 are drawn times 10^4 and say so.
  for (std::string_view t : {"Vars. de Propiedades", "Variables *10E+4", "Vars. de Geometria", "   Rests.: TENSION",
                             "   Rests. esbeltez", "Rests. Desp.", "Funcion Objetivo"})
    EXPECT_TRUE(drew(t)) << t;
  EXPECT_EQ(graphs::GRAFICOS_PROGRESO.propiedades.evolucion.enviado[3], 1.2f * 30.0f);
}

TEST_F(GeneralProblem, StressTitlesByTheKindOfTheFirstConstraint) {
  under(kVort, [] { graphs::MFUNS(); });
  ASSERT_EQ(core::STATUS, 0);
  struct Case {
    int code;
    std::string title;  // empty: the title in force stays
  };
  for (const Case& c : {Case{1, "   Rests.: TENSION"}, Case{6, "   Rests.: TENN_H"}, Case{7, "   Rests.: TENT_H"},
                        Case{8, "   Rests.: TORS_H"}, Case{17, "     Rests.: TEVM"}, Case{21, " Rests.: pandeo Euler"},
                        Case{22, " Rests.: pandeo Omega"}, Case{23, " Rests.: pandeo ASCE"}}) {
    under(kVort, [&] {
      int pos = 0;
      ASSERT_EQ(core::BUSCA("I_REST", pos), 0);
      core::IA(pos)[0] = c.code;
      ASSERT_EQ(core::BUSCA("I_RT", pos), 0);
      core::IA(pos)[4] = c.code;
    });
    graphs::VtF_orden("ROTU", 0, {}, "anterior");
    texts_.clear();
    std::vector<int> lifun(5), liter(100);
    for (int i = 0; i < 100; ++i) liter[static_cast<std::size_t>(i)] = i + 1;
    graphs::Evolucion e{100, lifun, liter, 1, 10};
    under(kVort, [&] { graphs::REP_RET(3, e, 1.0f, 6); });
    ASSERT_EQ(core::STATUS, 0) << c.code;
    EXPECT_TRUE(drew(c.title)) << c.code;
  }
  // A kind without a title of its own keeps the title in force.
  under(kVort, [] {
    int pos = 0;
    core::BUSCA("I_REST", pos);
    core::IA(pos)[0] = 4;
  });
  graphs::VtF_orden("ROTU", 0, {}, "anterior");
  texts_.clear();
  std::vector<int> lifun(5), liter(100, 1);
  graphs::Evolucion e{100, lifun, liter, 1, 10};
  under(kVort, [&] { graphs::REP_RET(3, e, 1.0f, 6); });
  EXPECT_TRUE(drew("anterior"));
}

}  // namespace

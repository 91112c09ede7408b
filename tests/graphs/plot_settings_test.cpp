// The plot orders and their resets, and the loading of a plot's curves:
// exact order codes, the switches, the titles, the range modes, the palette
// of the curves, the value labels and the loader's notices and errors.
#include "graphs/plot_settings.hpp"

#include <array>
#include <string>
#include <vector>

#include "core/number_text.hpp"
#include "function_fixture.hpp"

namespace {

using function_test::FunctionTest;
using graphs::AJUSTES_FUNCION;
using graphs::VtF_orden;

class PlotSettings : public FunctionTest {};

TEST_F(PlotSettings, OrdersAreExactCodesAndSwitchesReadTwoCharacters) {
  graphs::VtF_reinicio("TODO");
  VtF_orden("EJES", 0, {}, "SIN");
  EXPECT_TRUE(AJUSTES_FUNCION.Ejes);
  VtF_orden("EJES", 0, {}, "si");
  EXPECT_FALSE(AJUSTES_FUNCION.Ejes);
  VtF_orden("FUNC", 0, {}, "SI");
  EXPECT_TRUE(AJUSTES_FUNCION.Funciones);

  // A title is cut at 80 characters and keeps its length.
  VtF_orden("ROTU", 0, {}, std::string(85, 'T'));
  EXPECT_EQ(AJUSTES_FUNCION.LRotulo, 80);
  EXPECT_EQ(AJUSTES_FUNCION.Rotulo, std::string(80, 'T'));
  VtF_orden("EJEY", 0, {}, "Variables *10E+4");
  EXPECT_EQ(AJUSTES_FUNCION.LEjeY, 16);

  // The last of a range order and a mode order decides.
  VtF_orden("RANX", 0, {1.0f, 15.0f}, "");
  VtF_orden("TR_X", 0, {}, "AUTO");
  EXPECT_EQ(AJUSTES_FUNCION.ModoX, "AUTO");
  VtF_orden("RANX", 0, {2.0f, 5.0f}, "");
  EXPECT_EQ(AJUSTES_FUNCION.ModoX, "DADO");
  EXPECT_EQ(AJUSTES_FUNCION.RangoX, (std::array<float, 2>{2.0f, 5.0f}));

  // A lower-case code is unknown: its records, the fatal report, no change.
  const graphs::AjustesFuncion before = AJUSTES_FUNCION;
  VtF_orden("rotu", 0, {}, "otro");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(AJUSTES_FUNCION.Rotulo, before.Rotulo);
  const std::vector<std::string> e = errors();
  ASSERT_GE(e.size(), 3u);
  EXPECT_EQ(e[0], " *** Error ***");
  EXPECT_EQ(e[1], " Orden *rotu* no definida");
  EXPECT_NE(e[2].find("VtF_orden"), std::string::npos);
}

TEST_F(PlotSettings, AResetOfOneAxisKeepsTheOther) {
  graphs::VtF_reinicio("TODO");
  EXPECT_EQ(AJUSTES_FUNCION.ModoX, "INIC");
  EXPECT_EQ(AJUSTES_FUNCION.ModoY, "AUTO");
  VtF_orden("RANX", 0, {1.0f, 15.0f}, "");
  VtF_orden("RANY", 0, {-1.01f, 1.01f}, "");
  VtF_orden("PORX", 0, {0.5f, 0.0f}, "");
  VtF_orden("INGX", 0, {1.0f, 0.0f}, "");
  VtF_orden("TTEJ", 1, {}, "");
  graphs::VtF_reinicio("X");
  const graphs::AjustesFuncion& a = AJUSTES_FUNCION;
  EXPECT_EQ(a.RangoX, (std::array<float, 2>{0.0f, 20.0f}));
  EXPECT_EQ(a.RangoY, (std::array<float, 2>{-1.01f, 1.01f}));
  EXPECT_EQ(a.ModoX, "DADO");
  EXPECT_EQ(a.ModoY, "DADO");
  EXPECT_FLOAT_EQ(a.FraccionX, 0.5f);
  EXPECT_FLOAT_EQ(a.PasoPedidoX, -1.0f);
  EXPECT_EQ(a.Fuente, 5);
  EXPECT_EQ(a.ColorTextos, core::kNegro);
}

TEST_F(PlotSettings, SevenCurvesTakeThePaletteInTurn) {
  graphs::VtF_reinicio("TODO");
  VtF_orden("CLFU", -1, {}, "");
  VtF_orden("CPFU", -1, {}, "");
  VtF_orden("TCFU", 1, {}, "");
  std::vector<float> table(2 * 7);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(i);
  put_reals("TABLA", 2, 7, table);
  const std::array<int, 7> curves{1, 2, 3, 4, 5, 6, 7};
  const std::array<int, 2> points{1, 2};
  ASSERT_EQ(graphs::MFUNDI("TABLA", "VARFUN", 7, curves, 2, points, "ORDEN", 1.0f), 0);
  const std::vector<int> ipli = ints("IPLI"), cpfu = ints("CPFU");
  const std::array<int, 7> expected{7, 22, 10, 13, 16, 19, 7};
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_EQ(ipli[3 * k + 1], expected[k]) << k;
    EXPECT_EQ(cpfu[2 * k], expected[k]) << k;
  }
  // With ETIQ off there are no labels.
  EXPECT_FALSE(exists("EPFU"));
  EXPECT_FALSE(exists("NPFU"));
}

TEST_F(PlotSettings, ValueLabelsTakeFewerDecimalsAsTheyGrow) {
  struct Case {
    float y;
    std::string label;
  };
  for (const Case& c : {Case{0.5f, "  .50000"}, Case{-0.5f, " -.50000"}, Case{5.0f, "  5.0000"},
                        Case{12.5f, "  12.500"}, Case{999.0f, "  999.00"}, Case{1234.5f, "  1234.5"},
                        Case{12345.0f, "   12345"}}) {
    std::string label;
    ASSERT_EQ(graphs::EtiquetaValor(c.y, label), 0) << c.y;
    EXPECT_EQ(label, c.label) << c.y;
  }
  // 123456789 gets no decimals either, in the form the number writer gives 8 characters.
  std::string big, direct(8, ' ');
  ASSERT_EQ(graphs::EtiquetaValor(123456789.0f, big), 0);
  core::eslir(123456789.0f, 1, 8, 0, direct, "D");
  EXPECT_EQ(big, direct);
}

TEST_F(PlotSettings, TheLoaderTakesTheListedPointsAndScalesY) {
  graphs::VtF_reinicio("TODO");
  VtF_orden("ETIQ", 0, {}, "SI");
  // FUNVAR: one row per curve.
  put_reals("TABLA", 2, 6, {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60});
  put_reals("ABCISA", 6, 1, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f});
  const std::array<int, 1> curve{2};
  const std::array<int, 3> points{1, 3, 5};
  ASSERT_EQ(graphs::MFUNDI("TABLA", "FUNVAR", 1, curve, 3, points, "ORDEN", 2.0f), 0);
  // x by the place in the list, y the value of (curve 2, point p) times 2.
  EXPECT_EQ(reals("COFU"), (std::vector<float>{1, 2, 3, 20, 60, 100}));
  // Point numbers 2 and 4 are not in the list: their places stay 0.
  EXPECT_EQ(ints("NPFU"), (std::vector<int>{1, 0, 2, 0, 3}));
  for (std::string_view name : {"COFU", "TPFU", "CPFU", "EPFU", "NPFU", "IPLI", "IBAR", "CXPC", "CYPC"})
    ASSERT_EQ(core::BORRA(name), 0) << name;
  ASSERT_EQ(graphs::MFUNDI("TABLA", "FUNVAR", 1, curve, 3, points, "ABCISA", 1.0f), 0);
  EXPECT_EQ(reals("COFU"), (std::vector<float>{0.5f, 2.5f, 4.5f, 10, 30, 50}));
}

TEST_F(PlotSettings, NoticesOfTheLoaderAndItsFatalErrors) {
  graphs::VtF_reinicio("TODO");
  put_reals("TABLA", 3, 2, {1, 2, 3, 4, 5, 6});
  const std::array<int, 1> curve{1};
  const std::array<int, 2> points{1, 2};
  // Each call starts the notice count again: counted notices end the
  // program early.
  for (std::string_view table : {"NADA", "TABLA"}) {
    core::ESTADO.CONTADOR_AVISOS = 0;
    EXPECT_EQ(graphs::MFUNDI(table, "VARFUN", 1, curve, 2, points, table == "NADA" ? "ORDEN" : "NOHAY", 1.0f), 1);
  }
  core::ESTADO.CONTADOR_AVISOS = 0;
  EXPECT_EQ(graphs::MFUNDI("TABLA", "varfun", 1, curve, 2, points, "ORDEN", 1.0f), 1);
  // A table or an abscissa of integers: its name inside the brackets.
  put_int("CONTEO", 3);
  for (auto [table, abscissa] : {std::pair<std::string_view, std::string_view>{"CONTEO", "ORDEN"}, {"TABLA", "CONTEO"}}) {
    core::ESTADO.CONTADOR_AVISOS = 0;
    EXPECT_EQ(graphs::MFUNDI(table, "VARFUN", 1, curve, 2, points, abscissa, 1.0f), 1);
  }
  EXPECT_EQ(boxes(), (std::vector<std::string>{
                         "* ATENCION * No hay funcion (NADA", "* ATENCION * Problemas cargando datos",
                         "* ATENCION * No hay abcisa (NOHAY", "* ATENCION * Problemas cargando datos",
                         "* ATENCION * Tipo de tabla mal (varfun)", "* ATENCION * Problemas cargando datos",
                         "* ATENCION * Funcion (CONTEO  ) no real", "* ATENCION * Problemas cargando datos",
                         "* ATENCION * Abcisa (CONTEO  ) no real", "* ATENCION * Problemas cargando datos"}));
  EXPECT_EQ(core::STATUS, 0);

  // A point beyond the table: the records, then the fatal report.
  core::ESTADO.CONTADOR_AVISOS = 0;
  const std::array<int, 2> beyond{1, 4};
  EXPECT_EQ(graphs::MFUNDI("TABLA", "VARFUN", 1, curve, 2, beyond, "ORDEN", 1.0f), 1);
  EXPECT_EQ(core::STATUS, 1);
  const std::vector<std::string> e = errors();
  ASSERT_GE(e.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(e.begin(), e.begin() + 5),
            (std::vector<std::string>{" **ERROR**", "   Dimensiones de TABLA mal", "   nftabla=           3  nctabla=           2",
                                      "   kpu=           4  kfu=           1", " (comprobacion 1 *VARFUN*)"}));
}

}  // namespace

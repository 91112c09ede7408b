// The model data tables dialog 123 and the general parameters dialog 128:
// the restraint names, the group range, Beta in column 4, the buckling
// table waiting for the member checks, saving, sorting, and the parameters
// of every type.
#include "dialogs/model_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "input/general_params.hpp"
#include "model/element_info.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

constexpr std::string_view kF12 = "(f12.3)", kE12 = "(en12.3)";

const d::DefTablaDatos& def(int k) { return d::kTablasDatos[static_cast<std::size_t>(k)]; }

class ModelTables : public Tables {
 protected:
  // The five tables and their headings at each "repintar 0" of the script.
  std::function<void()> tomar() {
    return [this] {
      std::array<std::vector<std::string>, d::kNumTablasDatos> t, h;
      for (int k = 0; k < d::kNumTablasDatos; ++k) {
        t[static_cast<std::size_t>(k)] = tabla(def(k).pagina, def(k).rejilla);
        h[static_cast<std::size_t>(k)] = cabeceras(def(k).pagina, def(k).rejilla);
      }
      tablas_.push_back(t);
      cabeceras_.push_back(h);
    };
  }
  std::vector<std::array<std::vector<std::string>, d::kNumTablasDatos>> tablas_, cabeceras_;
};

// The truss with node 3 free in every direction, to be read only.
std::string cercha_libre() {
  std::string t = kCercha;
  t.replace(t.find("TODO GX GY GZ\n"), 14, "");
  t.replace(t.find("3 DZ\n"), 5, "");
  return t;
}

TEST_F(ModelTables, NodesShowTheirRestraintsAndElementsTheGroupRange) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", cercha_libre(), false));
  run(40191, "repintar 0\ndialogo 123 cambia 1390 \"2\"\nrepintar 0\ndialogo 123 cambia 1391 \"1\"\nrepintar 0\n"
             "dialogo 123 cambia 1379 \"2\"\nrepintar 0\ndialogo 123 boton 1387\n",
      tomar());
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(tablas_.size(), 4u);
  const auto& nodes = tablas_[0][d::kTNudos];
  EXPECT_EQ(cabeceras_[0][d::kTNudos], (std::vector<std::string>{"Nudo", "Coor-X", "Coor-Y", "Coor-Z", "DX", "DY", "DZ",
                                                                 "GX", "GY", "GZ", "TipoNudo"}));
  const std::string f0 = F(kF12, 0.0);
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_EQ(nodes[0], ": 1 | " + f0 + " | " + f0 + " | " + f0 + " | DX | DY | DZ | - | - | - | 1 |");
  EXPECT_EQ(nodes[1], ": 2 | " + F(kF12, 4.0) + " | " + f0 + " | " + f0 + " | - | DY | DZ | - | - | - | 1 |");
  EXPECT_EQ(nodes[2], ": 3 | " + F(kF12, 2.0) + " | " + F(kF12, 3.0) + " | " + f0 + " | - | - | - | - | - | - | 1 |");
  // Elements: group, type, number, nodes, material, property, auxiliary
  // node, 0, auxiliary point, releases.
  const auto& all = tablas_[0][d::kTElementos];
  ASSERT_EQ(all.size(), 3u);
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> aux{};
  std::string cres;
  ASSERT_EQ(model::Inf_elems(3, "CAVT", ires, aux, cres), 0);
  EXPECT_EQ(all[2], ": 2 | BNAE | 3 | 3 | 1 | 1 | 1 | 0 | 0 | " + F(kF12, aux[0]) + " | " + F(kF12, aux[1]) + " | " +
                        F(kF12, aux[2]) + " |  |  |");
  // The group range 2..2 keeps bar 3 only; a last group below the first is corrected.
  EXPECT_EQ(tablas_[1][d::kTElementos], (std::vector<std::string>{all[2]}));
  EXPECT_EQ(tablas_[2][d::kTElementos], (std::vector<std::string>{all[2]}));
  // The last node 2: two rows.
  EXPECT_EQ(tablas_[3][d::kTNudos], (std::vector<std::string>{nodes[0], nodes[1]}));
}

TEST_F(ModelTables, MaterialsAndPropertiesWithBetaInTheFourthColumn) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt"), false));
  run(40191, "repintar 0\ndialogo 123 boton 1387\n", tomar());
  ASSERT_EQ(tablas_.size(), 1u);
  const int nprops = core::TAMMODELO.NumPropsElem, nmat = core::TAMMODELO.NumPropsMat;
  ASSERT_GT(nprops, 4);
  ASSERT_EQ(nmat, 8);
  const std::vector<std::string> mat_heads{"Mat", "Material", "Calidad", "E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC",
                                           "SigP"};
  EXPECT_EQ(cabeceras_[0][d::kTMateriales], mat_heads);
  const std::vector<std::string>& props = cabeceras_[0][d::kTPropiedades];
  ASSERT_EQ(static_cast<int>(props.size()), 3 + nprops);
  EXPECT_EQ(props[3], "Beta ( )");
  EXPECT_EQ(props[4], "A");
  EXPECT_EQ(props[5], "Ay");
  // The rows: numbers, labels and values as the element service answers them.
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  for (int p = 1; p <= 2; ++p) {
    ASSERT_EQ(model::Inf_elems(-p, "PROE", ires, dres, cres), 0);
    std::vector<double> v(dres.begin(), dres.begin() + ires[0]);
    const auto label = [&](std::string_view order) {
      EXPECT_EQ(model::Inf_elems(-p, order, ires, dres, cres), 0);
      return std::string(core::trimmed(core::padded(cres, 12)));
    };
    std::string row = ": " + I(p) + " | " + label("GAMA") + " | " + label("PERF") + " | " +
                      F(kF12, v[static_cast<std::size_t>(nprops - 1)]) + " |";
    for (int c = 0; c < nprops - 1; ++c) row += " " + F(kE12, v[static_cast<std::size_t>(c)]) + " |";
    EXPECT_EQ(tablas_[0][d::kTPropiedades][static_cast<std::size_t>(p - 1)], row);
  }
  std::string mat = ": 1 |";
  for (std::string_view order : {"TIPM", "CALM"}) {
    ASSERT_EQ(model::Inf_elems(-1, order, ires, dres, cres), 0);
    mat += " " + std::string(core::trimmed(core::padded(cres, 12))) + " |";
  }
  ASSERT_EQ(model::Inf_elems(-1, "PROM", ires, dres, cres), 0);
  for (int c = 0; c < nmat; ++c) mat += " " + F(kE12, dres[static_cast<std::size_t>(c)]) + " |";
  EXPECT_EQ(tablas_[0][d::kTMateriales], (std::vector<std::string>{mat}));
  // The released end of bar 5; every bar has its buckling row.
  const std::string& bar5 = tablas_[0][d::kTElementos][4];
  EXPECT_EQ(bar5.substr(bar5.size() - 9), " |  | 6 |") << bar5;
  EXPECT_EQ(tablas_[0][d::kTPandeo].size(), 5u);
  EXPECT_EQ(cabeceras_[0][d::kTPandeo][14], "Scr1");
  EXPECT_EQ(cabeceras_[0][d::kTPandeo][15], "Scr2");
}

// A Pratt truss whose chords buckle as one member each: the macro-element
// of a bar, its length, its planes and coefficients, and what follows from
// them (tube of 1500 mm2 and 2.0E6 mm4 in both planes, E 2.1E11).
TEST_F(ModelTables, TheBucklingTableShowsTheMacroElementOfEachBar) {
  ASSERT_NO_FATAL_FAILURE(load("celosia_pandeo.dvt", example("celosia_pandeo.dvt"), false));
  run(40191, "repintar 0\ndialogo 123 cambia 1380 \"5\"\ndialogo 123 cambia 1381 \"7\"\nrepintar 0\n"
             "dialogo 123 boton 1387\n",
      tomar());
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(tablas_.size(), 2u);
  ASSERT_EQ(tablas_[0][d::kTPandeo].size(), 13u);
  const double i = std::sqrt(2.0e-6 / 1.5e-3);
  const auto fila = [&](int e, int macro, double L, double beta2, double Le) {
    const double l1 = L / i, l2 = beta2 * L / i;
    return Fila{"",
                {"1", "BNAE", I(e), F(kF12, Le), I(macro), F(kF12, L), "PPXY", "PPXZ", F(kF12, 1.0), F(kF12, beta2),
                 F(kF12, L), F(kF12, beta2 * L), F(kF12, l1), F(kF12, l2), F(kF12, 2.1e11 * 9.8696097 / (l1 * l1)),
                 F(kF12, 2.1e11 * 9.8696097 / (l2 * l2))},
                {}}
        .texto();
  };
  // The upper chord (bars 5 and 6, 4 m) is macro-element 1, braced across
  // the plane at its middle; the diagonal 7 (2.828 m) is a member of its own.
  const double d7 = std::sqrt(8.0);
  EXPECT_EQ(tablas_[1][d::kTPandeo],
            (std::vector<std::string>{fila(5, 1, 4.0, 0.5, 2.0), fila(6, 1, 4.0, 0.5, 2.0), fila(7, 3, d7, 1.0, d7)}));
  EXPECT_EQ(tablas_[0][d::kTPandeo][0], fila(1, 2, 8.0, 1.0, 2.0)) << "the lower chord, 4 bars";
}

TEST_F(ModelTables, CheckedTablesAreSavedAndAHeadingClickSortsThePageShown) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt"), false));
  run(40191,
      "dialogo 123 cambia 1383 \"1\"\ndialogo 123 cambia 1385 \"1\"\ndialogo 123 cambia 1394 \"1\"\n"
      "dialogo 123 boton 1395\n"
      "pestana 123 159\nrejilla 159 1375 cabecera 3\nrejilla 159 1375 cabecera 3\nrepintar 0\n"
      "rejilla 159 1375 todo\nrepintar 0\ndialogo 123 boton 1387\n",
      tomar());
  const fs::path out = dir_ / "Resultados";
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Guardado en: " + (out / "PORTICO_Nudos.html").string(),
                                                   "Guardado en: " + (out / "PORTICO_PropiedadesG.html").string(),
                                                   "Guardado en: " + (out / "PORTICO_Pandeo.html").string()}));
  EXPECT_NE(shell_test::read_file(out / "PORTICO_PropiedadesG.html").find("<title>Propiedades Geom\xE9tricas</title>"),
            std::string::npos);
  EXPECT_NE(shell_test::read_file(out / "PORTICO_Pandeo.html").find("<title>Datos pandeo</title>"), std::string::npos);
  ASSERT_EQ(tablas_.size(), 2u);
  // Two clicks on "Elem.": descending; the corner refills in the order of the elements.
  const auto& sorted = tablas_[0][d::kTElementos];
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(sorted.front().rfind(": 1 | BNRE | 5 |", 0), 0u) << sorted.front();
  EXPECT_EQ(tablas_[1][d::kTElementos].front().rfind(": 1 | BNRE | 1 |", 0), 0u);
}

TEST_F(ModelTables, GeneralParametersShowTheValueOfTheirTypeOnly) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha, false));
  input::PARAM_GEN.clear();
  ASSERT_EQ(input::AnadeParamG("LUZ", "DOBL", 12.345678, "x"), 0);
  ASSERT_EQ(input::AnadeParamG("CANTO", "REAL", 0.1, "x"), 0);
  ASSERT_EQ(input::AnadeParamG("N", "ENTE", 7.0, "x"), 0);
  ASSERT_EQ(input::AnadeParamG("NOMBRE", "ALFA", 3.0, "x"), 0);
  std::vector<std::vector<std::string>> seen;
  run(40075,
      "repintar 0\nrejilla 128 1200 cabecera 1\nrepintar 0\ndialogo 128 cambia 1200 \"x\"\n"
      "rejilla 128 1200 todo\nrepintar 0\ndialogo 128 boton 1203\n",
      [&] { seen.push_back(tabla(128, 1200)); });
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoParametros));
  ASSERT_EQ(seen.size(), 3u);
  const std::vector<std::string> rows{
      "     1: LUZ      | " + F("(en13.3)", 12.345678) + " |  |  | DOBL |",
      "     2: CANTO    |  | " + F(kE12, static_cast<double>(0.1f)) + " |  | REAL |",
      "     3: N        |  |  | 7 | ENTE |",
      "     4: NOMBRE   |  |  |  | ALFA |",
  };
  EXPECT_EQ(seen[0], rows);
  EXPECT_EQ(seen[1], (std::vector<std::string>{rows[1], rows[0], rows[2], rows[3]})) << "sorted by name";
  EXPECT_EQ(seen[2], rows);
  EXPECT_EQ(F(kE12, static_cast<double>(0.1f)), " 100.000E-03");
}

}  // namespace

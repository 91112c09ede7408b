// The budget dialog 210: the factors of every units system, the price of
// every material kind, and a small cmkp frame priced by element and by
// profile, with a price changed before and after "Aplicar".
#include "dialogs/budget.hpp"

#include <gtest/gtest.h>

#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

TEST(BudgetFactors, EverySystemHasItsKilopondsAndMetres) {
  const double kN = 101.83300018310547, in = 0.02539999969303608;
  struct Caso {
    std::string_view system;
    double F, M;
  };
  for (const Caso& c : {Caso{"SI", kN / 1000.0, 1.0}, Caso{"mkN", kN, 1.0}, Caso{"mt", 1000.0, 1.0},
                        Caso{"cmkp", 1.0, 0.01}, Caso{"mkp  ", 1.0, 1.0}, Caso{"mmkN", kN, 0.001},
                        Caso{"US-B", 0.454, in},
                        // Known to the units service, not to the budget's table: its own units.
                        Caso{"cmkN", 102.0, 0.01}}) {
    const d::FactoresPresupuesto f = d::FactoresUnidades(c.system);
    EXPECT_DOUBLE_EQ(f.F, c.F) << c.system;
    EXPECT_DOUBLE_EQ(f.M, c.M) << c.system;
  }
  EXPECT_EQ(d::FactoresUnidades("SI").F, kN / 1000.0);
  EXPECT_EQ(d::FactoresUnidades("US-B").M, in);
}

TEST(BudgetPrices, EachKindHasItsPricePerKilopond) {
  const d::PreciosUnitarios p;
  struct Caso {
    std::string_view kind;
    bool known;
    double price;
  };
  for (const Caso& c : {Caso{"ACERO       ", true, 1.6}, Caso{"-", true, 1.6}, Caso{"ALUMINIO", true, 4.0},
                        Caso{"HORMIG\xD3N", true, 0.12}, Caso{"MADERA", true, 1.2}, Caso{"PLASTICO", false, -1.0},
                        Caso{"acero", false, -1.0}}) {
    double price = -1.0;
    EXPECT_EQ(d::PrecioKp(c.kind, p, price), c.known) << c.kind;
    EXPECT_DOUBLE_EQ(price, c.price) << c.kind;
  }
}

// A frame in cmkp: two steel beams of one profile (250 cm, 10 cm2, 0.00785
// kp/cm3), a concrete column of the database (HA-25, 2500 kp/m3) and a bar
// of a family the budget has no price for.
const std::string kNave =
    "*CONTROL DEL PROBLEMA\nIDPR = NAVE\nTITU = \"Nave\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EP_NR_XY\n"
    "PAEF = ULVO\nSISUNI = cmkp\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n"
    ">COORDENADAS\n1 0 0 0\n2 250 0 0\n3 500 0 0\n4 500 300 0\n5 0 300 0\n"
    ">RESTRICCIONES\nTODO DZ GX GY\n1 DX DY GZ\n3 DX DY GZ\n"
    ">MATERIALES\n1 2.1E6 8.1E5 0.3 0.00785\n2 HORMIG\xD3N HA-25\n3 PLASTICO P1\n"
    ">PROPIEDADES\n1 10 0 0 1 100 100 10 10 PERFIL IPE100\n2 900 0 0 1 1000 1000 30 30 PILAR P30\n"
    ">ELEMENTOS\nGRUP BNR\n1 1 2 1 1\n2 2 3 1 1\n3 3 4 2 2\n4 4 5 3 1\n"
    ">CARGAS\nESTADO \"Peso\"\nCARGAS EN NUDOS\n4 0 -100 0\n*FIN\n";

class Budget : public Tables {
 protected:
  void SetUp() override {
    Tables::SetUp();
    const fs::path m = dir_ / "Materiales";
    fs::create_directories(m);
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "Materiales" / "HORMIG\xC3\x93N.BDM", m / "HORMIG\xC3\x93N.BDM");
    std::ofstream(m / "PLASTICO.BDM") << "CALI   E      G      Nu     Rho\n       N/m2   N/m2   -      kp/m3\n"
                                         "P1     3e9    1e9    0.4    1000\n";
  }
  // The table and the totals at each "repintar 0".
  std::function<void()> tomar() {
    return [this] {
      tablas_.push_back(tabla(d::kDialogoPresupuesto, d::kRejillaPresupuesto));
      std::string t;
      for (int f : {d::kCampoLongitudTotal, d::kCampoPesoTotal, d::kCampoCosteTotal})
        t += platform::field_text(d::kDialogoPresupuesto, f) + "|";
      totales_.push_back(t);
    };
  }
  std::vector<std::vector<std::string>> tablas_;
  std::vector<std::string> totales_;
};

std::string E(double v) { return F("(en12.3)", v); }

std::string fila(int n, std::string_view kind, std::string_view quality, std::string_view family,
                 std::string_view profile, double L, double w, double price) {
  return Fila{"", {I(n), std::string(kind), std::string(quality), std::string(family), std::string(profile), E(L),
                   E(w), E(L * w), E(price), E(L * w * price)}, {}}
      .texto();
}

std::string totales(double L, double P, double C) { return E(L) + "|" + E(P) + "|" + E(C) + "|"; }

TEST_F(Budget, PricesByProfileAndByElementAndAppliesAPriceOnlyWhenAsked) {
  ASSERT_NO_FATAL_FAILURE(load("nave.dvt", kNave, false));
  run(20021,
      "repintar 0\ndialogo 210 cambia 10045 \"2.00\"\nrepintar 0\ndialogo 210 boton 10052\nrepintar 0\n"
      "dialogo 210 cambia 10031\nrepintar 0\ndialogo 210 boton 10053\n",
      tomar());
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoPresupuesto));
  ASSERT_EQ(tablas_.size(), 4u);
  // A beam: 2.5 m, 7.85 kp/m, 19.625 kp, 31.4 at 1.6 per kp; the column 3 m
  // of 225 kp/m at 300 / 2500 per kp; the bar of no price costs nothing.
  const double w_col = 2500.0e-6 * 900.0 / 0.01, w_pl = 1000.0e-6 * 10.0 / 0.01;
  const double L4 = 5.0;  // bar 4, from (500, 300) to (0, 300) cm
  const std::vector<std::string> grupos{fila(1, "-", "-", "PERFIL", "IPE100", 5.0, 7.85, 1.6),
                                        fila(2, "HORMIG\xD3N", "HA-25", "PILAR", "P30", 3.0, w_col, 0.12)};
  ASSERT_EQ(tablas_[0].size(), 2u);
  EXPECT_EQ(tablas_[0][1], grupos[1]);
  // Bars 1, 2 and 4 share the profile: the row sums their lengths and
  // costs, and keeps the last bar's kind, weight per metre and price.
  const double L_perfil = 5.0 + L4;
  const std::string perfil = Fila{"", {"1", "PLASTICO", "P1", "PERFIL", "IPE100", E(L_perfil), E(w_pl),
                                       E(5.0 * 7.85 + L4 * w_pl), E(0.0), E(5.0 * 7.85 * 1.6)}, {}}.texto();
  EXPECT_EQ(tablas_[0][0], perfil);
  const double peso = 5.0 * 7.85 + 3.0 * w_col + L4 * w_pl;
  EXPECT_EQ(totales_[0], totales(8.0 + L4, peso, 5.0 * 7.85 * 1.6 + 3.0 * w_col * 0.12));
  // The steel price typed is not applied until "Aplicar".
  EXPECT_EQ(tablas_[1], tablas_[0]);
  EXPECT_EQ(totales_[1], totales_[0]);
  EXPECT_EQ(totales_[2], totales(8.0 + L4, peso, 5.0 * 7.85 * 2.0 + 3.0 * w_col * 0.12));
  // By element, at the new price.
  EXPECT_EQ(tablas_[3], (std::vector<std::string>{fila(1, "-", "-", "PERFIL", "IPE100", 2.5, 7.85, 2.0),
                                                  fila(2, "-", "-", "PERFIL", "IPE100", 2.5, 7.85, 2.0),
                                                  fila(3, "HORMIG\xD3N", "HA-25", "PILAR", "P30", 3.0, w_col, 0.12),
                                                  fila(4, "PLASTICO", "P1", "PERFIL", "IPE100", L4, w_pl, 0.0)}));
  EXPECT_EQ(F("(en12.3)", 31.4), E(2.5 * 7.85 * 1.6));
  // One notice for the kind without a price, however many fills.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Presupuesto: material de tipo desconocido (PLASTICO), con precio 0"}));
}

}  // namespace

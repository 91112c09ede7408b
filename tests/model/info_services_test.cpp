#include "model/info_services.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "files_fixture.hpp"

namespace {

using namespace core::literals;
using namespace model;
namespace fs = std::filesystem;

constexpr int kErr = 81, kAvs = 82;

// An empty pool, the errors and warnings files open, the caller working
// under the program's model prefix.
class InfoServices : public model_test::FilesTest {
 protected:
  InfoServices() : FilesTest("vortane_info", {.err = kErr, .avs = kAvs}, model_test::Start::ModelAndPool) {}

  std::string errors() { return text(kErr); }

  // IGRU of the analysis data set: one column (kind, elements, subtype, nodes) a group.
  void groups(const std::vector<std::array<int, 4>>& columns) {
    core::PONPREF("Ulvo", "90  ");
    int pos = 0;
    ASSERT_EQ(core::CREA("IGRU", "E", 4, static_cast<int>(columns.size()), 1, pos), 0);
    for (std::size_t g = 0; g < columns.size(); ++g)
      for (int r = 0; r < 4; ++r) *core::IA(pos + 4 * static_cast<int>(g) + r) = columns[g][static_cast<std::size_t>(r)];
    core::TAMMODELO.NumGrupos = static_cast<int>(columns.size());
    core::PONPREF("Vort", "ane ");
  }

  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }

  // One question; IRES starts at -7 so that "left unchanged" shows.
  struct Answer {
    int rc;
    int ires;
    std::string cres;
    double dres;
  };
  static Answer ask(int IE, std::string_view order) {
    Answer a{0, -7, "zzzz", 9.0};
    a.rc = inf_pc_a(IE, order, a.ires, a.dres, a.cres);
    return a;
  }

};

TEST_F(InfoServices, AnswersSizesAndGroupFactsAndKeepsTheCallersPrefix) {
  core::TamModelo& t = core::TAMMODELO;
  t.NumNudos = 11;
  t.NumElementos = 6;
  t.NumNudosRest = 3;
  t.NumMateriales = 2;
  t.NumPropsMat = 8;
  t.NumPropiedades = 4;
  t.NumPropsElem = 22;
  t.NumEstadosSimples = 2;
  t.NumEstadosCombinados = 1;
  t.NumEnvolventes = 1;
  t.NumEcuaciones = 40;
  t.NumGdlRestringidos = 12;
  // Elements 1-2 pinned bars, 3-5 plane stress of 8 nodes, 6 a rigid-jointed bar.
  groups({{1, 2, 0, 2}, {3, 3, 1, 8}, {2, 1, 0, 2}});

  struct Case {
    int IE;
    const char* order;
    int ires;
    const char* cres;
  };
  const Case cases[] = {
      {0, "NU  ", 11, "    "},  {1, "NE  ", 6, "    "},   {1, "NGE ", 3, "    "},  {1, "NEQ ", 40, "    "},
      {1, "NR  ", 12, "    "},  {1, "NNR ", 3, "    "},   {0, "NDIM", 3, "    "},  {1, "NPM ", 2, "    "},
      {1, "NIM ", 8, "    "},   {1, "NPG ", 4, "    "},   {1, "NIP ", 22, "    "}, {1, "NGDL", 6, "    "},
      {1, "NHC ", 4, "    "},   {-4, "KGRU", 1, "    "},  {2, "KGRU", 1, "    "},  {3, "KGRU", 2, "    "},
      {5, "KGRU", 2, "    "},   {6, "KGRU", 3, "    "},   {99, "KGRU", 3, "    "}, {1, "T_EL", 1, "BNAE"},
      {4, "T_EL", 3, "EPTP"},   {6, "T_EL", 2, "BNRE"},   {1, "NNE ", 2, "    "},  {4, "NNE ", 8, "    "},
      {6, "NNE ", 2, "    "},   {1, "NESF", 2, "    "},   {4, "NESF", 5, "    "},  {6, "NESF", 12, "    "},
      {1, "NTEN", 6, "    "},   {4, "NTEN", 9, "    "},   {6, "NTEN", 6, "    "},  {4, "NIE ", 12, "    "},
      {1, "NIE ", 6, "    "},   {1, "NU", 11, "    "},    {1, "NMTExyz", -7, "    "},
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.IE, c.order);
    EXPECT_EQ(a.rc, 0) << c.order << " " << c.IE;
    EXPECT_EQ(a.ires, c.ires) << c.order << " " << c.IE;
    EXPECT_EQ(a.cres, c.cres) << c.order << " " << c.IE;
    EXPECT_EQ(a.dres, 0.0);
    EXPECT_EQ(prefix(), "Vortane ");
  }
  EXPECT_EQ(errors(), "");
}

TEST_F(InfoServices, ModelWideCountsOverTheKindsPresent) {
  groups({{1, 1, 0, 2}});
  core::TamModelo& t = core::TAMMODELO;
  // No element kind read: both orders leave the result as passed.
  EXPECT_EQ(ask(1, "NMES").ires, -7);
  EXPECT_EQ(ask(1, "NMTE").ires, -7);
  t.HayBNAE = 1;
  EXPECT_EQ(ask(1, "NMES").ires, 2);
  EXPECT_EQ(ask(1, "NMTE").ires, 6);
  t.HayEPDP = 1;
  EXPECT_EQ(ask(1, "NMES").ires, 5);
  EXPECT_EQ(ask(1, "NMTE").ires, 9);
  // Rigid-jointed bars with plane elements: 12 forces, and the 9 stress
  // components of the plane elements (not the bars' 6).
  t.HayBNRE = 1;
  EXPECT_EQ(ask(1, "NMES").ires, 12);
  EXPECT_EQ(ask(1, "NMTE").ires, 9);
  // One group: every element number belongs to it.
  for (int IE : {-3, 0, 1, 50}) EXPECT_EQ(ask(IE, "KGRU").ires, 1);
}

TEST_F(InfoServices, RefusesUnknownOrdersAndBadGroupsInTheErrorsFile) {
  // Group 1 refused by the reader (kind 0), group 2 pinned bars, group 3 a
  // plane group of plane kind 7.
  groups({{0, 0, 0, 0}, {1, 1, 0, 2}, {3, 1, 7, 4}});
  core::TAMMODELO.NumElementos = 2;

  // Orders are exact: lower case is no order.
  EXPECT_EQ(ask(1, "nu  ").rc, 1);
  EXPECT_EQ(prefix(), "Vortane ");
  EXPECT_NE(errors().find("  **ERROR**\n  Orden *nu  * no valida\n"), std::string::npos) << errors();

  // Element 0 belongs to group 1, whose kind is 0.
  for (const char* order : {"T_EL", "NESF", "NTEN", "NNE "}) {
    EXPECT_EQ(ask(0, order).rc, 1) << order;
    EXPECT_EQ(prefix(), "Vortane ");
  }
  const std::string e = errors();
  EXPECT_NE(e.find("  ** ERROR **\n     Entrada *            0 * Operación *T_EL *\n"
                   "     Elemento *            0  * no valido\n"_l1),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("  **ERROR**\n    Entrada *            0 * Operación *NNE  *\n"
                   "    Elemento *            0  * no valido\n"_l1),
            std::string::npos)
      << e;

  // Element 9 lies beyond the last group: the plane group of kind 7.
  EXPECT_EQ(ask(9, "T_EL").rc, 1);
  EXPECT_EQ(ask(9, "NTEN").rc, 1);
  EXPECT_NE(errors().find("  ** ERROR **\n     S-Elemento *            7  * no valido\n"), std::string::npos);
  EXPECT_NE(errors().find("  ** ERROR**\n     S-Elemento *            7  * no valido\n"), std::string::npos);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(InfoServices, ObsoleteOrderWarnsAndSucceeds) {
  groups({{1, 1, 0, 2}});
  const Answer a = ask(1, "NUDS");
  EXPECT_EQ(a.rc, 0);
  EXPECT_EQ(a.ires, -7);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_NE(platform::message_boxes()[0].text.find("Llamada obsoleta a inf_pc_a. Cambiar a inf_elems"),
            std::string::npos);
}

TEST_F(InfoServices, WithoutGroupTableSizesAnswerAndGroupOrdersFail) {
  core::TAMMODELO.NumNudos = 4;
  EXPECT_EQ(ask(1, "NU  ").ires, 4);
  EXPECT_EQ(ask(1, "KGRU").ires, 1);
  for (const char* order : {"T_EL", "NNE ", "NESF", "NTEN", "NIE "}) {
    const Answer a = ask(1, order);
    EXPECT_EQ(a.rc, 1) << order;
    EXPECT_EQ(a.ires, -7) << order;
  }
  EXPECT_NE(errors().find("    Orden *T_EL* sin grupos de elementos definidos"), std::string::npos);
  EXPECT_EQ(prefix(), "Vortane ");
}

// ---- the position-keeping protocol ------------------------------------------------

TEST(InfoProtocol, PositionsCountInWords) {
  EXPECT_EQ(posicion_en_palabras(10, "E"), 10);
  EXPECT_EQ(posicion_en_palabras(10, "R"), 10);
  EXPECT_EQ(posicion_en_palabras(10, "A"), 10);
  EXPECT_EQ(posicion_en_palabras(10, "D"), 20);
  EXPECT_EQ(posicion_en_palabras(10, "A8"), 20);
  EXPECT_EQ(posicion_en_palabras(10, "A12"), 30);
  EXPECT_EQ(orden4("NU"), "NU  ");
  EXPECT_EQ(orden4("NMTEXYZ"), "NMTE");
  EXPECT_TRUE(es_orden_memoria("A_IM"));
  EXPECT_TRUE(es_orden_memoria("C_IM"));
  EXPECT_FALSE(es_orden_memoria("a_im"));
}

TEST_F(InfoServices, PrefixGuardRestoresOnEveryWayOut) {
  {
    GuardaPrefijo guard;
    ASSERT_TRUE(guard.ok());
    ASSERT_EQ(guard.poner(ConjuntoUlvo), 0);
    EXPECT_EQ(prefix(), "Ulvo90  ");
    EXPECT_EQ(guard.poner(ConjuntoDatos{"toolong", "x"}), 1);  // a failed switch ...
  }
  EXPECT_EQ(prefix(), "Vortane ");  // ... still restores
}

// A small service kept through the protocol: it answers element k of the
// double array "DATO" from the position it keeps.
struct ServicioDato {
  RegistroServicio reg{"DATO", RegMem::Elems};
  PosicionArray dato;
  int lookups = 0;

  int ask(std::string_view order, int k, double& value, ModoCIM cim = ModoCIM::Liberar) {
    bool ends = false;
    const int rc = PasoMemoria(reg, orden4(order), cim, false,
                               [&] {
                                 ++lookups;
                                 return reg.busca("DATO", dato, true);
                               },
                               ends);
    if (rc != 0) return 1;
    if (ends) return 0;
    value = *core::DA(dato.pos + k - 1);
    return 0;
  }
};

TEST_F(InfoServices, MemoryOrdersAndACompactionBetweenTwoCalls) {
  int pos = 0, hole = 0;
  ASSERT_EQ(core::CREA("HUECO", "D", 50, 1, 1, hole), 0);
  ASSERT_EQ(core::CREA("DATO", "D", 3, 1, 1, pos), 0);
  *core::DA(pos + 1) = 2.5;
  ASSERT_EQ(core::BORRA("HUECO"), 0);

  ServicioDato s;
  double v = 0.0;
  // "A_IM" looks up and registers, answering nothing.
  ASSERT_EQ(s.ask("A_IM", 2, v), 0);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(s.lookups, 1);
  EXPECT_EQ(palabra_registro(RegMem::Elems), 2 * pos);
  // Nothing moved: the kept position answers.
  ASSERT_EQ(s.ask("VALO", 2, v), 0);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(s.lookups, 1);

  // The compaction moves DATO down over the hole: the next call looks up again.
  ASSERT_EQ(core::COMPAD(), 0);
  int moved = 0;
  ASSERT_EQ(core::BUSCA("DATO", moved), 0);
  ASSERT_LT(moved, pos);
  v = 0.0;
  ASSERT_EQ(s.ask("VALO", 2, v), 0);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(s.lookups, 2);
  EXPECT_EQ(palabra_registro(RegMem::Elems), 2 * moved);
  ASSERT_EQ(s.ask("VALO", 2, v), 0);
  EXPECT_EQ(s.lookups, 2);

  // "C_IM" without a look-up due releases the registration.
  ASSERT_EQ(s.ask("C_IM", 2, v), 0);
  EXPECT_EQ(palabra_registro(RegMem::Elems), 0);
  int flag = 0;
  core::PUNTMD("DATO", "IMMD", 2 * moved, flag);
  EXPECT_EQ(flag, 1);  // no longer registered
  ASSERT_EQ(s.ask("VALO", 2, v), 0);
  EXPECT_EQ(s.lookups, 3);
}

TEST_F(InfoServices, AFullRegistryNeverFailsAnAnsweredCall) {
  int pos = 0;
  ASSERT_EQ(core::CREA("DATO", "D", 3, 1, 1, pos), 0);
  *core::DA(pos) = 7.0;
  // Other services have taken every slot of the registry.
  for (int i = 0; i < core::kRegistrySlots; ++i) {
    int flag = 0;
    core::PUNTMD("XX", "PPMD", 1000 + i, flag);
    ASSERT_EQ(flag, 0);
  }
  ServicioDato s;
  for (int call = 1; call <= 3; ++call) {
    double v = 0.0;
    ASSERT_EQ(s.ask("VALO", 1, v), 0);
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(palabra_registro(RegMem::Elems), 0);
    EXPECT_EQ(s.lookups, call);  // looked up again on every call
  }
}

}  // namespace

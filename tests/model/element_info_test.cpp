// The element information service on a small mixed model: every order,
// the refusals of unknown orders and of elements, materials and property
// sets that do not exist, the material writes, and the position registry
// (a pool compaction between two calls, a full registry, the memory orders).
#include "model/element_info.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"
#include "small_model.hpp"

namespace {

using namespace core::literals;
using model::Inf_elems;

class ElementInfo : public small_model::ModelTest {
 protected:
  // One question with room for 16 integers and 24 doubles.
  static Answer ask(int IE, std::string_view order, std::string cres = "    ") {
    return ask_service(Inf_elems, IE, order, 16, 24, std::move(cres));
  }
  // The words of an integer array of the analysis data set.
  static std::vector<int> words(std::string_view name) {
    core::PONPREF("Ulvo", "90  ");
    int nf = 0, nc = 0, np = 0, length = 0;
    std::string type;
    core::TAMANO(name, nf, nc, np, type, length);
    std::vector<int> v(static_cast<std::size_t>(nf) * nc * np);
    core::LECMDE(name, std::span<std::int32_t>(v.data(), v.size()));
    core::PONPREF("Vort", "ane ");
    return v;
  }
};

TEST_F(ElementInfo, AnswersEveryOrderOfTheMixedModel) {
  build();
  std::vector<double> proe1, prom1 = {2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5, 275000, 260000, 250000};
  for (int p = 1; p <= 22; ++p) proe1.push_back(proe(1, p));
  struct Case {
    int IE;
    const char* order;
    std::vector<int> ires;
    std::vector<double> dres;
    std::string cres;  // expected start of CRES ("" : not looked at)
    std::string in = "    ";
  };
  const Case cases[] = {
      {1, "TIPA", {1}, {}, "BNAE"},
      {3, "TIPA", {2}, {}, "BNRE"},
      {5, "TIPA", {3}, {}, "EPTP"},
      {1, "TIPA", {1, 1, 2, 2, 3}, {}, "BNAEBNAEBNREBNREEPTP", "VECT"},
      {1, "CAVT", {}, {0, 4, 0}, ""},
      {3, "CAVT", {}, {0, 3, 1}, ""},
      {5, "CAVT", {}, {0, 0, 0}, ""},  // a plane element has no auxiliary point
      {3, "NNE ", {2}, {}, ""},
      {5, "NNE ", {4}, {}, ""},        // the element's own group
      {5, "NNEx", {4}, {}, ""},        // three characters compared
      {0, "NNE ", {2}, {}, ""},        // the first group's
      {2, "NUDS", {5, 7}, {}, ""},
      {5, "NUDS", {5, 11, 13, 7}, {}, ""},
      {1, "NUDS", {2, 5, 9, 7, 5, 5, 7, 7, 13, 11}, {}, "", "VECT"},
      {4, "LONG", {}, {5}, ""},
      {5, "AREA", {}, {12}, ""},
      {1, "LIBE", {0, 0}, {}, ""},
      {3, "LIBE", {0, 111}, {}, ""},
      {4, "LIBE", {100011, 0}, {}, ""},
      {4, "LIBI", {}, {}, "156     "},
      {3, "LIBJ", {}, {}, "456     "},
      {3, "LIBI", {}, {}, "        "},
      {2, "NE  ", {5}, {}, ""},
      {4, "KGRU", {2}, {}, ""},
      {5, "KGRU", {3}, {}, ""},
      {2, "KMAT", {3}, {}, ""},
      {5, "KPG ", {3}, {}, ""},
      {-2, "KMAT", {2}, {}, ""},
      {-2, "KPG ", {2}, {}, ""},
      {4, "IDSL", {2}, {}, ""},
      {4, "INFD", {3}, {}, ""},
      {1, "INFD", {0, 0, 0, 3, 2}, {}, "", "VECT"},
      {3, "KPD ", {2}, {}, ""},  // no design properties: the set itself
      {3, "KDKG", {2}, {}, ""},
      {1, "TIPP", {}, {}, "****"},
      {3, "GAMA", {}, {}, "HEB         "},
      {1, "PERF", {}, {}, "300         "},
      {-2, "PERF", {}, {}, "200         "},
      {1, "PROE", {22}, proe1, ""},
      {3, "Iy  ", {}, {proe(2, 5)}, ""},
      {5, "A   ", {}, {proe(3, 1)}, ""},
      {5, "ESPB", {}, {proe(3, 1)}, ""},
      {1, "J   ", {}, {proe(1, 4)}, ""},
      {-3, "Beta", {}, {proe(3, 22)}, ""},
      {1, "Wy  ", {}, {proe(1, 9)}, ""},
      {1, "ry  ", {}, {std::sqrt(proe(1, 5) / proe(1, 1))}, ""},
      {1, "rn  ", {}, {std::sqrt(proe(1, 12) / proe(1, 1))}, ""},
      {1, "PROM", {8}, prom1, ""},
      {1, "TIPM", {}, {}, "ACERO       "},
      {4, "CALM", {}, {}, "S275        "},
      {5, "E   ", {}, {3.0e7}, ""},
      {1, "Nu  ", {}, {0.3}, ""},
      {-1, "SigU", {}, {275000}, ""},
      {1, "SIGT", {}, {275000}, ""},  // no SIGM: from the material
      {1, "SIGC", {}, {260000}, ""},
      {1, "SigP", {}, {275000}, ""},
      {1, "NTOR", {0}, {}, ""},  // no bolt data
  };
  for (const Case& c : cases) {
    const Answer a = ask(c.IE, c.order, c.in);
    const std::string what = std::string(c.order) + " " + std::to_string(c.IE) + " " + c.in;
    EXPECT_EQ(a.rc, 0) << what << warnings();
    if (!c.ires.empty()) {
      EXPECT_EQ(first(a.ires, c.ires.size()), c.ires) << what;
    }
    if (c.ires.size() < a.ires.size() && c.in != "VECT") {
      EXPECT_EQ(a.ires[c.ires.size()], -7) << what;
    }
    if (!c.dres.empty()) {
      EXPECT_EQ(first(a.dres, c.dres.size()), c.dres) << what;
    }
    if (!c.cres.empty()) {
      EXPECT_EQ(a.cres.substr(0, c.cres.size()), c.cres) << what;
    }
    EXPECT_EQ(prefix(), "Vortane ") << what;
  }
  EXPECT_EQ(core::STATUS, 0);
  // "KPD " of a set that is no design property warns in the warnings file only.
  EXPECT_NE(warnings().find("Relación prop.geom/prop.dis. no válida\n  kpg=      2   kpd=     2   npd=     0"_l1),
            std::string::npos)
      << warnings();
  EXPECT_EQ(errors(), "");
  // The model-wide stress count is the plane elements' 9, with rigid bars present.
  int nmte = -7;
  double d = 0;
  std::string c;
  EXPECT_EQ(model::inf_pc_a(1, "NMTE", nmte, d, c), 0);
  EXPECT_EQ(nmte, 9);
}

TEST_F(ElementInfo, RefusesUnknownOrdersAndWhatDoesNotExist) {
  build();
  struct Case {
    int IE;
    const char* order;
    std::string_view notice;  // a line of the warnings file
  };
  const Case cases[] = {
      {1, "XXXX", "Orden: XXXX no válida"_l1},
      {1, "wy  ", "Orden: wy   no válida"_l1},  // orders are case-sensitive
      {1, "NMTE", "Orden: NMTE no válida"_l1},  // a group-service order
      {0, "NUDS", "Orden: NUDS, elemento        0 no válido"_l1},
      {-1, "LONG", "Orden: LONG, elemento       -1 no válido"_l1},
      {6, "NUDS", "Orden: NUDS, elemento        6 no válido"_l1},
      {6, "KMAT", "Orden: KMAT, elemento        6 no válido"_l1},
      {0, "CAVT", "Orden: CAVT, elemento        0 no válido"_l1},
      {0, "EMAT", "Orden: EMAT, elemento        0 no válido"_l1},
      {-7, "E   ", "Orden: E   , material        7 no válido"_l1},
      {-9, "A   ", "Orden: A   , conjunto de propiedades        9 no válido"_l1},
      {-9, "GAMA", "Orden: GAMA, conjunto de propiedades        9 no válido"_l1},
      {3, "KGKD", "Relacion prop.dis./prop.geom. no valida"},
  };
  for (const Case& c : cases) {
    core::STATUS = 0;
    const Answer a = ask(c.IE, c.order);
    EXPECT_EQ(a.rc, 1) << c.order << " " << c.IE;
    EXPECT_EQ(core::STATUS, 1) << c.order;
    EXPECT_EQ(prefix(), "Vortane ") << c.order;
    const std::string w = warnings();
    EXPECT_NE(w.find(std::string(c.notice) + "\n"), std::string::npos) << c.order << "\n" << w;
    EXPECT_NE(w.find(std::string("En Información de elementos (eInf_elems)\nOrden: "_l1) + model::orden4(c.order) +
                     " kent:"),
              std::string::npos)
        << c.order;
  }
  // Bolt values without design properties: the errors file.
  core::STATUS = 0;
  EXPECT_EQ(ask(1, "DTOR").rc, 1);
  EXPECT_NE(errors().find("**ERROR**\n  Relacion prop.geom/prop.dis no valida\n"), std::string::npos) << errors();
  // The structural type without I_CARD: the warnings file, and the service fails.
  core::STATUS = 0;
  EXPECT_EQ(ask(1, "TIPE").rc, 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_NE(warnings().find("** ERROR **\n   No existe I_CARD. No se puede  obtener el tipo estructural TIPE\n"
                            "En Información de elementos (Inf_elems)"_l1),
            std::string::npos)
      << warnings();
  // A result larger than the caller's array is refused, not written beyond it.
  core::STATUS = 0;
  std::vector<int> two(2, -7);
  std::vector<double> none;
  std::string cres = "    ";
  EXPECT_EQ(Inf_elems(5, "NUDS", two, none, cres), 1);
  EXPECT_EQ(two, (std::vector<int>{-7, -7}));
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(ElementInfo, DesignPropertiesBoltsAndStructuralTypes) {
  build();
  // Design property 1 changes set 2; bolts per element and per design property.
  ints("Vort", "NPD", 1, 1, {1});
  ints("Vort", "INPD", 1, 1, {2});
  texts("Vort", "TIPP", "A", 4, 1, 1, {"DTDS"});
  ints("Vort", "NTOR", 5, 1, {0, 0, 4, 6, 0});
  doubles("Vort", "DTOR", 1, 1, {0.016});
  doubles("Vort", "EPER", 1, 1, {0.01});
  doubles("Vort", "BPER", 1, 1, {0.2});
  ints("####", "I_CARD", 3, 2, {11, 22, 33, 1, 2, 3});
  core::PONPREF("####", "####");
  int pos = 0;
  ASSERT_EQ(core::CREA("SIGM", "R", 3, 3, 1, pos), 0);
  for (int k = 0; k < 9; ++k) *core::RA(pos + k) = 100.0f * static_cast<float>(k + 1);
  core::PONPREF("Vort", "ane ");

  EXPECT_EQ(ask(3, "KPD ").ires[0], 1);
  EXPECT_EQ(ask(1, "KPD ").ires[0], 0);  // set 1 is no design property: warned, answered
  EXPECT_EQ(ask(4, "KGKD").ires[0], 2);
  EXPECT_EQ(ask(-1, "KGKD").ires[0], 2);  // design property 1 directly
  EXPECT_EQ(ask(3, "TIPP").cres, "DTDS");
  EXPECT_EQ(ask(1, "TIPP").cres, "****");
  EXPECT_EQ(ask(4, "NTOR").ires[0], 6);
  EXPECT_EQ(ask(3, "DTOR").dres[0], 0.016);
  EXPECT_EQ(ask(4, "EPER").dres[0], 0.01);
  EXPECT_EQ(ask(4, "BPER").dres[0], 0.2);
  EXPECT_EQ(ask(4, "TIPE").ires[0], 33);  // INFD 3 is row 3 of I_CARD
  EXPECT_EQ(ask(1, "TIPE").ires[0], 0);   // INFD 0: no row
  EXPECT_EQ(ask(3, "SIGT").dres[0], 200.0);  // SIGM(2, 1)
  EXPECT_EQ(ask(3, "SIGC").dres[0], 500.0);  // SIGM(2, 2)
  EXPECT_EQ(ask(3, "SigP").dres[0], 800.0);  // SIGM(2, 3)
  EXPECT_EQ(core::STATUS, 0) << warnings();
  core::STATUS = 0;
  EXPECT_EQ(ask(1, "DTOR").rc, 1);  // set 1 has no design property
  EXPECT_EQ(ask(9, "NTOR").rc, 1);
  EXPECT_NE(warnings().find("Numero de elemento *       9* superior\nal numero de componentes de NTOR *       5 *"),
            std::string::npos)
      << warnings();
}

TEST_F(ElementInfo, MaterialWritesGoToTheElementsOwnGroup) {
  build();
  // The program's copy of the elements, as the conversion makes it
  // (width: the plane group's 4 nodes + 4).
  std::vector<int> infe(5 * 8, 0);
  const int rows[5][8] = {{2, 5, 1, 1, 0, 0}, {5, 7, 3, 1, 0, 0}, {9, 7, 1, 2, 0, 0}, {7, 13, 1, 2, 2, 3},
                          {5, 11, 13, 7, 2, 3, 0, 2}};
  for (int e = 0; e < 5; ++e)
    for (int k = 0; k < 8; ++k) infe[static_cast<std::size_t>(e + 5 * k)] = rows[e][k];
  ints("####", "INFE", 5, 8, infe);
  const std::vector<int> ie01 = words("IE01"), ie02 = words("IE02"), ie03 = words("IE03"), nudi = words("NUDI");

  std::vector<int> value{9};
  std::vector<double> none;
  std::string cres = "    ";
  ASSERT_EQ(Inf_elems(4, "EMAT", value, none, cres), 0);
  value[0] = 2;
  ASSERT_EQ(Inf_elems(5, "KMES", value, none, cres), 0);

  // Element 4 is row 2 of group 2; element 5 row 1 of group 3 (material in
  // its fifth column); nothing else changed.
  std::vector<int> want02 = ie02, want03 = ie03;
  want02[2 * 2 + 1] = 9;
  want03[4] = 2;
  EXPECT_EQ(words("IE02"), want02);
  EXPECT_EQ(words("IE03"), want03);
  EXPECT_EQ(words("IE01"), ie01);
  EXPECT_EQ(words("NUDI"), nudi);
  EXPECT_EQ(ask(4, "KMAT").ires[0], 9);
  EXPECT_EQ(ask(5, "KMAT").ires[0], 2);
  EXPECT_EQ(ask(4, "E   ").rc, 1);  // material 9 does not exist: refused, not read
  core::STATUS = 0;
  // The program's copy follows.
  core::PONPREF("####", "####");
  std::vector<int> now(infe.size());
  core::LECMDE("INFE", std::span<std::int32_t>(now.data(), now.size()));
  core::PONPREF("Vort", "ane ");
  infe[3 + 5 * 2] = 9;
  EXPECT_EQ(now, infe);
}

TEST_F(ElementInfo, LooksUpAgainAfterTheArraysMoved) {
  // An array below the model's, deleted and compacted away between two calls.
  core::PONPREF("Ulvo", "90  ");
  int pos = 0;
  ASSERT_EQ(core::CREA("RELLENO", "D", 5000, 1, 1, pos), 0);
  core::PONPREF("Vort", "ane ");
  build();
  // Questions about elements of one kind: only the registry tells of the move.
  EXPECT_EQ(ask(4, "LONG").dres[0], 5.0);
  EXPECT_EQ(ask(3, "LIBJ").cres, "456     ");
  EXPECT_NE(model::palabra_registro(model::RegMem::Elems), 0);

  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("RELLENO"), 0);
  ASSERT_EQ(core::COMPAD(), 0);
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(ask(4, "LONG").dres[0], 5.0);
  EXPECT_EQ(ask(3, "LIBJ").cres, "456     ");
  EXPECT_EQ(first(ask(4, "NUDS").ires, 2), (std::vector<int>{7, 13}));
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ElementInfo, MemoryOrdersAndAFullRegistry) {
  build();
  const int& word = model::palabra_registro(model::RegMem::Elems);
  ASSERT_EQ(ask(1, "KMAT").rc, 0);
  EXPECT_NE(word, 0);
  // "C_IM" with nothing to look up releases; the next one looks up and registers.
  EXPECT_EQ(ask(1, "C_IM").rc, 0);
  EXPECT_EQ(word, 0);
  EXPECT_EQ(ask(1, "C_IM").rc, 0);
  EXPECT_NE(word, 0);
  EXPECT_EQ(ask(1, "A_IM").rc, 0);
  EXPECT_NE(word, 0);

  // Ten other registrations fill the registry: the services still answer,
  // call after call, and hold no registration.
  ASSERT_EQ(ask(1, "C_IM").rc, 0);
  for (int k = 1; k <= core::kRegistrySlots; ++k) {
    int flag = 0;
    core::PUNTMD("OTRO", "PPMD", 100 * k, flag);
    ASSERT_EQ(flag, 0);
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ask(4, "LONG").dres[0], 5.0);
    EXPECT_EQ(word, 0);
    std::vector<int> ires(1, -7);
    std::vector<double> dres(3, 0.0);
    std::string cres;
    EXPECT_EQ(model::InfNudos(7, "NUDI", ires, dres, cres), 0);
    EXPECT_EQ(ires[0], 4);
    EXPECT_EQ(model::palabra_registro(model::RegMem::Nudos), 0);
  }
  EXPECT_EQ(core::STATUS, 0);
}

}  // namespace

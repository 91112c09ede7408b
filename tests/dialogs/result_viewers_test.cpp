// The node and element results dialogs 127 and 126: stepping through nodes,
// elements and load states, the units, the blue restrained components, the
// kind of a load state, a pinned bar's reduced fields, and the value fields
// of a load state without results.
#include "dialogs/result_viewers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "core/pool.hpp"
#include "platform/resources.hpp"
#include "input/units_systems.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/nodal_force_info.hpp"
#include "results/stress_info.hpp"
#include "tables_fixture.hpp"
#include "view3d/view_state.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

constexpr std::string_view kE12 = "(en12.3)";

// What a dialog shows at a moment: the text and the text colour of every field.
struct Vista {
  std::map<int, std::string> texto;
  std::map<int, int> color;
};

class ResultViewers : public Tables {
 protected:
  // Takes a view of the dialog at each "repintar 0" of the script.
  std::function<void()> tomar(int dialog) {
    return [this, dialog] {
      const platform::DialogResource* res = platform::find_dialog(dialog);
      Vista v;
      for (const platform::FieldResource& f : res->fields) {
        v.texto[f.number] = platform::field_text(dialog, f.number);
        v.color[f.number] = platform::field_text_colour(dialog, f.number);
      }
      vistas_.push_back(v);
    };
  }
  static std::string unidad(std::string_view label) { return "(" + std::string(core::trimmed(label)) + ")"; }
  // Deletes an array of the pool under an owner, and compacts the pool so
  // that the services look their arrays up again: results are lost.
  static void pierde(std::string_view name, std::string_view p1 = "Ulvo", std::string_view p2 = "90  ") {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF(p1, p2);
    ASSERT_EQ(core::BORRA(name), 0);
    core::PONPREF(h1, h2);
    ASSERT_EQ(core::COMPAD(), 0);
  }
  std::vector<Vista> vistas_;
};

TEST_F(ResultViewers, TheNodesDialogStepsThroughNodesAndStatesWithUnitsAndBlueRestraints) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  view3d::ATRIB_DIBUJO.EstadoCarga = 3;  // the load state the view showed last
  run(20004,
      "repintar 0\ndialogo 127 cambia 1127 \"4\"\nrepintar 0\ndialogo 127 cambia 1131 \"2\"\nrepintar 0\n"
      "dialogo 127 cambia 1131 \"99\"\nrepintar 0\ndialogo 127 boton 1163\n",
      tomar(d::kDialogoResultadosNudos));
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoResultadosNudos));
  ASSERT_EQ(vistas_.size(), 4u);
  struct Paso {
    int nudo, ec;
  };
  // No selection: node 1; the state typed beyond the last is the last.
  const Paso pasos[] = {{1, 3}, {4, 3}, {4, 2}, {4, 6}};
  const input::Unidades& u = input::UNIDADES;
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Vista& v = vistas_[k];
    const Paso& p = pasos[k];
    EXPECT_EQ(v.texto.at(d::kCampoNudoMostrado), I(p.nudo));
    EXPECT_EQ(v.texto.at(d::kCampoECNudo), I(p.ec));
    std::array<double, 6> dz{}, f{}, r{};
    std::array<std::int32_t, 6> marks{}, ignored{};
    int flag = 0;
    ASSERT_EQ(results::inf_desp(p.nudo, p.ec, "DESN", flag, dz), 0);
    ASSERT_EQ(results::inf_funu(p.nudo, p.ec, "FUNU", ignored, f), 0);
    ASSERT_EQ(results::inf_funu(p.nudo, p.ec, "REAC", marks, r), 0);
    const std::array<std::string, 8> desp{"DX", "DY", "DZ", "|D|", "GX", "GY", "GZ", "|G|"};
    const std::array<std::string, 8> fuer{"FX", "FY", "FZ", "|F|", "MX", "MY", "MZ", "|M|"};
    for (int i = 0; i < 8; ++i) {
      const int c = i < 4 ? std::min(i, 2) : std::min(i - 1, 5);  // the component of the column (its unit)
      const auto at = static_cast<std::size_t>(i);
      EXPECT_EQ(v.texto.at(d::kCabecerasDesp[at]), desp[at]);
      EXPECT_EQ(v.texto.at(d::kUnidadesDesp[at]), unidad(u.DESPLAZAMIENTOS[static_cast<std::size_t>(c)]));
      EXPECT_EQ(v.texto.at(d::kCabecerasFuerzas[at]), fuer[at]);
      EXPECT_EQ(v.texto.at(d::kUnidadesFuerzas[at]), unidad(u.FUERZAS_NUDO[static_cast<std::size_t>(c)]));
      const int h = i / 4;
      const double* dv = &dz[static_cast<std::size_t>(3 * h)];
      const double* fv = &f[static_cast<std::size_t>(3 * h)];
      const double dd = i % 4 == 3 ? std::sqrt(dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2]) : dv[i % 4];
      const double ff = i % 4 == 3 ? std::sqrt(fv[0] * fv[0] + fv[1] * fv[1] + fv[2] * fv[2]) : fv[i % 4];
      EXPECT_EQ(v.texto.at(d::kValoresDesp[at]), F(kE12, dd));
      EXPECT_EQ(v.texto.at(d::kValoresFuerzas[at]), F(kE12, ff));
      const auto m = [&](int j) { return marks[static_cast<std::size_t>(3 * h + j)]; };
      const bool blue = i % 4 == 3 ? m(0) + m(1) + m(2) != 0 : m(i % 4) == 1;
      EXPECT_EQ(v.color.at(d::kValoresFuerzas[at]), blue ? d::kColorRestringido : 0) << fuer[at];
    }
  }
  // The labels of the units system SI.
  EXPECT_EQ(vistas_[0].texto.at(d::kUnidadesDesp[0]), "(m)");
  EXPECT_EQ(vistas_[0].texto.at(d::kUnidadesDesp[7]), "(rad)");
  // Node 1 is restrained in all six; node 4 in DZ, GX and GY only.
  EXPECT_EQ(vistas_[0].color.at(1181), d::kColorRestringido);
  EXPECT_EQ(vistas_[1].color.at(1181), 0);
  EXPECT_EQ(vistas_[1].color.at(1198), d::kColorRestringido);
  EXPECT_EQ(vistas_[1].color.at(10034), 0) << "MZ of node 4 is free";
}

TEST_F(ResultViewers, ALoadStateWithoutResultsBlanksTheValuesInsteadOfKeepingTheOldOnes) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  view3d::ATRIB_DIBUJO.EstadoCarga = 1;
  // The results are lost while the dialog shows those of state 1.
  const std::function<void()> nodes = tomar(d::kDialogoResultadosNudos);
  run(20004, "repintar 0\ndialogo 127 cambia 1131 \"2\"\nrepintar 0\ndialogo 127 boton 1163\n", [&] {
    nodes();
    if (vistas_.size() == 1) {
      pierde("DE02");
      pierde("FU02");
    }
  });
  ASSERT_EQ(vistas_.size(), 2u);
  EXPECT_EQ(core::STATUS, 0) << "a result that is not there does not end the command";
  for (int f : d::kValoresDesp) {
    EXPECT_NE(vistas_[0].texto.at(f), " ");
    EXPECT_EQ(vistas_[1].texto.at(f), " ") << f;
  }
  for (int f : d::kValoresFuerzas) EXPECT_EQ(vistas_[1].texto.at(f), " ") << f;
  EXPECT_EQ(vistas_[1].texto.at(d::kCabecerasDesp[0]), "DX");

  // Without the elements' end forces their fields are blank too, and the
  // stresses are still shown.
  vistas_.clear();
  pierde("ESF", "####", "####");
  run(20003, "repintar 0\ndialogo 126 boton 1161\n", tomar(d::kDialogoResultadosElementos));
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(vistas_.size(), 1u);
  for (int f : d::kEsfuerzos1) EXPECT_EQ(vistas_[0].texto.at(f), " ") << f;
  EXPECT_NE(vistas_[0].texto.at(d::kTensiones1[0]), " ");
}

TEST_F(ResultViewers, TheKindOfALoadStateAtItsBoundaries) {
  struct Case {
    int simples, combinados, envolventes, estado;
    std::string_view rotulo;
  };
  const Case cases[] = {
      {2, 1, 1, 1, "EC (Simple)"},     {2, 1, 1, 2, "EC (Simple)"},      {2, 1, 1, 3, "EC (Combinado)"},
      {2, 1, 1, 4, "EC (Envolvente)"}, {2, 0, 1, 3, "EC (Envolvente)"},  {3, 2, 1, 5, "EC (Combinado)"},
  };
  for (const Case& c : cases) {
    core::TAMMODELO.NumEstadosSimples = c.simples;
    core::TAMMODELO.NumEstadosCombinados = c.combinados;
    core::TAMMODELO.NumEnvolventes = c.envolventes;
    EXPECT_EQ(d::RotuloEstadoCarga(c.estado), c.rotulo) << c.simples << " " << c.combinados << " " << c.estado;
  }
}

TEST_F(ResultViewers, APinnedBarShowsOneEndForceAndFourStressesARigidOneAll) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha));
  view3d::ATRIB_DIBUJO.EstadoCarga = 2;
  run(20003, "repintar 0\ndialogo 126 cambia 1130 \"3\"\nrepintar 0\ndialogo 126 cambia 1128 \"3\"\nrepintar 0\n"
             "dialogo 126 boton 1161\n",
      tomar(d::kDialogoResultadosElementos));
  EXPECT_EQ(core::STATUS, 0);
  ASSERT_EQ(vistas_.size(), 3u);
  const Vista& v = vistas_[0];
  EXPECT_EQ(v.texto.at(d::kRotuloEC), "EC (Simple)");
  EXPECT_EQ(vistas_[1].texto.at(d::kRotuloEC), "EC (Combinado)");
  EXPECT_EQ(v.texto.at(d::kCampoNumEC), "4");
  EXPECT_EQ(v.texto.at(d::kCampoTipo), "BNAE");
  EXPECT_EQ(v.texto.at(d::kCampoGrupo), "1");
  EXPECT_EQ(vistas_[2].texto.at(d::kCampoGrupo), "2") << "bar 3 is the second group's";
  std::array<double, 12> f{};
  int count = 0;
  ASSERT_EQ(results::inf_esfs(1, 2, "ESF1", count, f), 0);
  EXPECT_EQ(v.texto.at(d::kCabecerasEsf[0]), "N");
  EXPECT_EQ(v.texto.at(d::kUnidadesEsf[0]), "(" + std::string(core::trimmed(input::UNIDADES.ESFUERZOS[0])) + ")");
  EXPECT_EQ(v.texto.at(d::kEsfuerzos1[0]), F(kE12, f[0]));
  for (int c = 1; c < 6; ++c)
    for (const int* fields : {d::kCabecerasEsf, d::kUnidadesEsf, d::kEsfuerzos1, d::kEsfuerzos2})
      EXPECT_EQ(v.texto.at(fields[c]), " ") << fields[c];
  EXPECT_EQ(v.texto.at(d::kNudoEsf1), "1");
  EXPECT_EQ(v.texto.at(d::kNudoEsf2), "2");
  // Stresses: normal, the two buckling planes (by default those of the
  // plane of the structure and the one across it) and the equivalent; no shear.
  std::array<double, 12> t{};
  int flag = 0;
  ASSERT_EQ(results::inf_Tens(1, 2, "TEN2", flag, t), 0);
  const std::array<std::string, 6> headings{"Tensiones_x", "PPXY", "PPXZ", " ", " ", "TEVM"};
  for (std::size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(v.texto.at(d::kCabecerasTen[c]), headings[c]);
    const bool shown = c != 3 && c != 4;
    EXPECT_EQ(v.texto.at(d::kTensiones2[c]), shown ? F(kE12, t[c]) : " ") << c;
    EXPECT_EQ(v.texto.at(d::kUnidadesTen[c]),
              shown ? "(" + std::string(core::trimmed(input::UNIDADES.TENSION)) + ")" : " ");
  }
  EXPECT_EQ(v.texto.at(d::kNudoTen1), "1");
  EXPECT_EQ(v.texto.at(d::kNudoTen2), "2");
}

TEST_F(ResultViewers, ARigidJointedBarShowsAllSixForcesAndStresses) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  view3d::ATRIB_DIBUJO.EstadoCarga = 6;
  run(20003, "dialogo 126 cambia 1128 \"5\"\nrepintar 0\ndialogo 126 boton 1161\n", tomar(d::kDialogoResultadosElementos));
  ASSERT_EQ(vistas_.size(), 1u);
  const Vista& v = vistas_[0];
  EXPECT_EQ(v.texto.at(d::kRotuloEC), "EC (Envolvente)");
  std::array<double, 12> f{};
  int count = 0;
  ASSERT_EQ(results::inf_esfs(5, 6, "ESF2", count, f), 0);
  const std::array<std::string, 6> names{"N", "Vy", "Vz", "Mx", "My", "Mz"};
  for (std::size_t c = 0; c < 6; ++c) {
    EXPECT_EQ(v.texto.at(d::kCabecerasEsf[c]), names[c]);
    EXPECT_EQ(v.texto.at(d::kEsfuerzos2[c]), F(kE12, f[c]));
  }
  EXPECT_EQ(v.texto.at(d::kCabecerasTen[3]), "Txy");
  EXPECT_NE(v.texto.at(d::kTensiones1[4]), " ");
}

TEST_F(ResultViewers, AnElementWhoseTypeCannotBeReadEndsTheDialog) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha));
  EXPECT_EQ(d::dia_ResultadosElementos(99), 1);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(platform::dialog_loaded(d::kDialogoResultadosElementos));
}

}  // namespace

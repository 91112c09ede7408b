// The analysis-type dialog 139: what each type enables, a click stored at
// once, typed values stored only by "Aceptar", and the next analysis
// running the type the dialog shows.
#include "dialogs/analysis_types.hpp"

#include <gtest/gtest.h>

#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
namespace d = dialogs;

constexpr int D = d::kDialogoTiposAnalisis;

class AnalysisTypes : public Tables {
 protected:
  // The fields in use and the choices set, at each "repintar 0".
  std::function<void()> tomar() {
    return [this] {
      std::string on, set;
      for (int f : {d::kCasillaGD, d::kCasillaGFA, d::kRadioFEST, d::kRadioMRG, d::kRadioEGLineal, d::kCampoNEC,
                    d::kCampoNINC, d::kCampoFACM, d::kCampoTOLC})
        if (platform::field_enabled(D, f)) on += std::to_string(f) + " ";
      for (int f : {d::kRadioLineal, d::kRadioNoLineal, d::kCasillaGD, d::kCasillaGFA, d::kRadioFEST, d::kRadioMRG})
        if (platform::field_checked(D, f)) set += std::to_string(f) + " ";
      vistas_.push_back(on + "| " + set + "| " + platform::field_text(D, d::kCampoNINC) + " " +
                        platform::field_text(D, d::kCampoFACM) + " " + platform::field_text(D, d::kCampoTOLC));
    };
  }
  std::vector<std::string> vistas_;
};

TEST_F(AnalysisTypes, NonlinearIsStoredAtOnceAndTypedValuesOnlyByAceptar) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha, false));
  const input::RegistroAnalisis before = input::ParamsAnalisis;
  run(40208,
      "repintar 0\ndialogo 139 cambia 1268\ndialogo 139 cambia 1267\nrepintar 0\ndialogo 139 cambia 1269 \"8\"\n"
      "dialogo 139 cambia 1291 \"1.5\"\nrepintar 0\ndialogo 139 boton 2\n",
      tomar());
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(D));
  ASSERT_EQ(vistas_.size(), 3u);
  EXPECT_EQ(vistas_[0], "| 1266 | 1      1.000  0.100E-02");
  // The greyed-out box took no click; "No Lineal" enables its fields, the
  // axial forces' treatment waiting for its box.
  EXPECT_EQ(vistas_[1], "1268 1287 1290 1269 1291 1292 | 1267 | 1      1.000  0.100E-02");
  EXPECT_EQ(vistas_[2], "1268 1287 1290 1269 1291 1292 | 1267 | 8 1.5  0.100E-02");
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  EXPECT_EQ(p.TIPAN, "NOLI");
  EXPECT_EQ(p.GD, "NO  ");
  EXPECT_EQ(p.GFA, "NO  ");
  EXPECT_EQ(p.NINC, before.NINC) << "typed, then cancelled";
  EXPECT_EQ(p.FACM, before.FACM);
}

TEST_F(AnalysisTypes, TheAxialForcesBoxAndALinearAnalysisOfTheNonlinearColumn) {
  ASSERT_NO_FATAL_FAILURE(load("columna.dvt", example("columna.dvt"), false));
  run(40208,
      "repintar 0\ndialogo 139 cambia 1268\ndialogo 139 cambia 1287\nrepintar 0\ndialogo 139 cambia 1287\n"
      "repintar 0\ndialogo 139 cambia 1292 \"2.0E-03\"\ndialogo 139 cambia 1266\ndialogo 139 cambia 1292 \"3\"\n"
      "repintar 0\ndialogo 139 boton 1264\n",
      tomar());
  ASSERT_EQ(vistas_.size(), 4u);
  // NOLI with stability functions, 4 increments up to the factor 2.
  EXPECT_EQ(vistas_[0], "1268 1287 1288 1290 1269 1291 1292 | 1267 1287 1288 | 4      2.000  0.100E-02");
  // Unchecked, the axial forces are "NO", whatever 1288 showed; checked
  // again with 1288 clear, the geometric stiffness matrix.
  EXPECT_EQ(vistas_[1], "1268 1287 1290 1269 1291 1292 | 1267 1268 | 4      2.000  0.100E-02");
  EXPECT_EQ(vistas_[2], "1268 1287 1288 1290 1269 1291 1292 | 1267 1268 1287 1289 | 4      2.000  0.100E-02");
  // The click on "Lineal" stores the tolerance typed before it; a linear
  // analysis has no tolerance to type.
  EXPECT_EQ(vistas_[3], "| 1266 | 4      2.000  0.200E-02");
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  EXPECT_EQ(p.TIPAN, "LINE");
  EXPECT_EQ(p.GFA, "NO  ");
  EXPECT_EQ(p.GD, "NO  ");
  EXPECT_EQ(p.TOLC, 2.0e-3);
  EXPECT_EQ(p.FACM, 2.0);

  // "Analizar" runs linearly: no nonlinear dialog, the analysis ends.
  platform::clear_transcript();
  command(40120);
  EXPECT_EQ(core::STATUS, 0) << boxes();
  EXPECT_NE(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
  const auto& t = platform::transcript();
  EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const std::string& l) { return l.starts_with("Dialogo: 140"); }));
  EXPECT_NE(std::find(t.begin(), t.end(), "Estado: 6 \"Fin del an\xC3\xA1lisis\""), t.end());
}

}  // namespace

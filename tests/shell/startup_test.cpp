// The start-up sequence and the resets of the module states.
#include "shell/startup.hpp"

#include <cstring>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/work_files.hpp"
#include "shell/program.hpp"
#include "results/listing_orders.hpp"
#include "platform/process.hpp"
#include "shell_support.hpp"

namespace {

using namespace core::literals;
using shell_test::InstalledFolder;
namespace fs = std::filesystem;

// The text of element i (from 1) of a 4-character text array.
std::string text_element(std::string_view name, int i) {
  int pos = 0;
  // BUSCA answers 1 when the array does not exist. The text returned then names the array, so a
  // comparison with "****" fails with a readable message instead of reading from a position that
  // was never set.
  if (core::BUSCA(name, pos) == 1) return "<sin " + std::string(name) + ">";
  // Positions run from pos for element 1, so element 15 is at pos + 14. The length of 4 is given
  // explicitly, so the copy does not depend on a terminating null.
  return std::string(core::CHA(pos + i - 1), 4);
}

int integer_value(std::string_view name) {
  // If the read leaves v untouched, -999 comes back. The tests expect 0 or 1, so a failed read
  // cannot pass for a start value.
  int v = -999;
  core::LECMDE_1(name, v);
  return v;
}

// Leaves every block the start-up resets in a state that no reset gives.
void dirty_state() {
  // Each value here must differ from the one the tests expect after a reset, or a reset that does
  // nothing would go unnoticed. A field added to a reset needs a line here as well as its check.
  core::ESTADO.CONTADOR_AVISOS = 7;
  core::ESTADO.NERROR = 5;
  core::ESTADO.ModeloDibujado = 1;
  core::ESTADO.CicloDesplazamientos = 4;
  core::ESTADO.ContadorImagenes = 9;
  core::ESTADO_OPTIM.Iteracion = 5;
  core::TAMMODELO.NumNudos = 9;
  core::TAMMODELO.HayBNRE = 1;
  core::GDLNUDO.GdlNudo = 3;
  core::ESTADO_MODELO.ModeloCargado = 1;
  // The text is padded with blanks to eight characters, which is why the check after the start-up
  // trims it before comparing.
  shell::CONTROL_GEN.ConfVent = "MVTM    ";
  shell::CONTROL_GEN.iMCount = 3;
  view3d::TIPO_RESUL.Tipo = "DESP";
  view3d::INTERACCION.ZoomDinamico = 1;
  view3d::ATRIB_DIBUJO.NumColores = 3;
  view3d::ESCALAS.Cargas = 2.0f;
  view3d::TEXTOS_MODELO.Titulo = "Otro";
  analysis::PasosAnalisis[3] = 1;
  analysis::ESTADO_ANALISIS.TolPivote = 1.0;
  analysis::ESTADO_RESULTADOS.HayDesplazamientos = 1;
  results::ORDENES_LISTADOS.Datos[0] = 1;
  results::ORDENES_LISTADOS.Resultados[6] = 1;
  graphs::AJUSTES_GRAFICOS.AnguloRotacion = 10.0f;
}

// Tests call start() themselves instead of having it in SetUp, so that they can first dirty the
// state or remove a file, or run a single reset without the whole sequence.
class StartUp : public InstalledFolder {
 protected:
  void start() {
    shell::InstalaEnganches();
    shell::IniVortane();
  }
};

TEST_F(StartUp, LeavesAnEmptyModelReadyForALoad) {
  dirty_state();
  start();

  // An undisturbed start ends with status 0 and no message box; a missing parameter file gives
  // status 1 and a box.
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(platform::message_boxes().empty());
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);
  EXPECT_EQ(core::ESTADO.NERROR, -1);
  EXPECT_EQ(core::ESTADO.ModeloDibujado, 0);
  EXPECT_EQ(core::ESTADO.CursorOcupado, 2013);
  EXPECT_EQ(core::ESTADO.ContadorImagenes, 0);
  EXPECT_EQ(core::ESTADO.CicloDesplazamientos, -1);  // the first displacement map shows component 0
  EXPECT_EQ(core::ESTADO.CicloFuerzasNudos, 0);
  EXPECT_EQ(core::ESTADO.CicloReacciones, 0);
  EXPECT_EQ(core::ESTADO_OPTIM.Iteracion, 0);
  EXPECT_EQ(core::ESTADO_OPTIM.PasadaDiscretizacion, -1);
  EXPECT_EQ(core::TAMMODELO.NumNudos, 0);
  EXPECT_EQ(core::TAMMODELO.HayBNRE, 0);
  EXPECT_EQ(core::GDLNUDO.GdlNudo, 6);
  EXPECT_EQ(core::GDLNUDO.CoordsNudo, 3);
  EXPECT_EQ(core::ESTADO_MODELO.ModeloCargado, 0);

  EXPECT_EQ(core::trimmed(shell::CONTROL_GEN.ConfVent), "M");
  EXPECT_EQ(shell::CONTROL_GEN.iMCount, 1);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "GEOM");
  EXPECT_EQ(view3d::INTERACCION.ZoomDinamico, 0);
  EXPECT_EQ(view3d::INTERACCION.ModeloLineal, 1);
  EXPECT_EQ(view3d::ATRIB_DIBUJO.NumColores, 75);
  EXPECT_FLOAT_EQ(view3d::ESCALAS.Cargas, 1.0f);
  EXPECT_EQ(view3d::TEXTOS_MODELO.Titulo, "Nuevo");
  EXPECT_FLOAT_EQ(graphs::AJUSTES_GRAFICOS.AnguloRotacion, 90.0f);
  EXPECT_FLOAT_EQ(graphs::AJUSTES_GRAFICOS.AnguloElevacion, 22.5f);

  for (std::size_t s = 0; s < analysis::PasosAnalisis.size(); ++s) EXPECT_EQ(analysis::PasosAnalisis[s], 0) << s;
  EXPECT_DOUBLE_EQ(analysis::ESTADO_ANALISIS.TolPivote, 1.0e-14);
  EXPECT_DOUBLE_EQ(analysis::ESTADO_ANALISIS.MaxLog10NumCon, 14.0);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
  EXPECT_EQ(results::ORDENES_LISTADOS.Datos[0], 0);
  EXPECT_EQ(results::ORDENES_LISTADOS.Resultados[6], 0);

  // The standard files are open and the work-file table belongs to "VORT"
  // in the temporary folder.
  EXPECT_GT(core::FICHSES.IFERR, 0);
  EXPECT_GT(core::FICHSES.IFAVS, 0);
  EXPECT_EQ(core::work_file_state().owner, "VORT");
  EXPECT_EQ(core::work_file_state().folder, input::CARPETAS.DirTemporales);
  int flag = 0;
  core::EXISTE("CABG", flag);
  EXPECT_EQ(flag, 1);
  core::EXISTE("REFU", flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(StartUp, OrderArraysHoldTheirStartContent) {
  start();
  struct Texts {
    const char* name;
    int elements;
  };
  for (const Texts& t : {Texts{"OSIS", 25}, Texts{"OOPT", 25}, Texts{"OFDA", 25}, Texts{"OIAO", 15},
                         Texts{"ODER", 15}, Texts{"OSOP", 15}, Texts{"ORDA", 15}}) {
    SCOPED_TRACE(t.name);
    int nf = 0, nc = 0, np = 0, length = 0;
    std::string type;
    // An assertion, because the sizes and the type read below mean nothing if the array was not
    // found.
    ASSERT_EQ(core::TAMANO(t.name, nf, nc, np, type, length), 0);
    // Only the product of the three sizes is fixed, so OSIS must hold 25 elements however they are
    // arranged.
    EXPECT_EQ(nf * nc * np, t.elements);
    EXPECT_EQ(core::trimmed(type), "A");
    // The option set-up writes its own elements of ODER and OSOP.
    const bool options_table = std::strcmp(t.name, "ODER") == 0 || std::strcmp(t.name, "OSOP") == 0;
    // For ODER and OSOP the check covers elements 6 to 15 and leaves the first five to the option
    // set-up; the other tables are checked from element 1.
    for (int i = options_table ? 6 : 1; i <= t.elements; ++i) EXPECT_EQ(text_element(t.name, i), "****") << i;
  }
  EXPECT_EQ(integer_value("ILLA"), 1);
  for (const char* name : {"IMRO", "IMRD", "REPG", "KRES"}) EXPECT_EQ(integer_value(name), 0) << name;
}

TEST_F(StartUp, OrderSetUpThatCannotCreateItsArraysIsAFatalReport) {
  start();
  // Cleared so that the 1 expected below can come only from the second call of iniOrdenes.
  core::STATUS = 0;
  shell::iniOrdenes();  // the arrays exist already
  EXPECT_EQ(core::STATUS, 1);
  const std::string errors = file("Resultados/VORTANE.err");
  EXPECT_NE(errors.find("irrecuperable:   iniOrdenes"), std::string::npos) << errors;
}

TEST_F(StartUp, MissingParameterFileIsReportedAndTheStartUpGoesOn) {
  // The file has to go before start(), which is where its absence is noticed.
  fs::remove(dir_ / "Parámetros" / "Vortane.par");
  start();
  EXPECT_EQ(core::STATUS, 1);  // the first pass of the loop resets it
  ASSERT_FALSE(platform::message_boxes().empty());
  // The 34 characters count the accented letter as one byte, hence the _l1 literal; in UTF-8 the
  // same text would take 35.
  EXPECT_EQ(platform::message_boxes()[0].text.substr(0, 34), "Falta el archivo de configuración:"_l1);
  // The last element of an order table and the owner of the work files show that the later set-up
  // still ran.
  EXPECT_EQ(text_element("ORDA", 15), "****");
  EXPECT_EQ(core::work_file_state().owner, "VORT");
}

TEST_F(StartUp, GeneralResetKeepsTheCountersThatTheirOwnResetClears) {
  core::ESTADO.CicloReacciones = 3;
  core::ESTADO.ContadorImagenes = 8;
  core::ESTADO.AvisosAnalisis = 0;
  shell::IniEstadoGeneral();
  // The change from 0 to 1 proves that the general reset ran, so the counters still at 3 and 8
  // were left alone by it and not merely never reached.
  EXPECT_EQ(core::ESTADO.AvisosAnalisis, 1);
  EXPECT_EQ(core::ESTADO.CicloReacciones, 3);
  EXPECT_EQ(core::ESTADO.ContadorImagenes, 8);
  shell::IniContadores();
  EXPECT_EQ(core::ESTADO.CicloReacciones, 0);
  EXPECT_EQ(core::ESTADO.ContadorImagenes, 0);
  EXPECT_EQ(core::ESTADO.CicloDesplazamientos, -1);
}

TEST_F(StartUp, ModelSizeResetAlsoResetsTheModelAndAnalysisStates) {
  dirty_state();
  // Called alone, without start(), so the other states checked below can only have been reset
  // through this one call.
  shell::IniTamModelo();
  EXPECT_EQ(core::TAMMODELO.NumNudos, 0);
  EXPECT_EQ(core::GDLNUDO.GdlNudo, 6);
  EXPECT_EQ(core::ESTADO_MODELO.ModeloCargado, 0);
  EXPECT_FLOAT_EQ(view3d::ESCALAS.Cargas, 1.0f);
  EXPECT_DOUBLE_EQ(analysis::ESTADO_ANALISIS.TolPivote, 1.0e-14);
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
}

TEST_F(StartUp, EmergencyEndKeepsTheConfigurationAndRemovesTheWorkFiles) {
  start();
  int unit = 0;
  // The file name joins the owner "VORT" set by the start-up and the name given here: VORTRIBL.
  ASSERT_EQ(core::CREAF("RIBL", "U", unit, 0), 0);
  const fs::path work_file = dir_ / "Temporales" / "VORTRIBL";
  ASSERT_TRUE(fs::exists(work_file));
  const fs::path config = dir_ / "Parámetros" / "Vortconf.par";
  // Removed so that finding it again at the end proves that the emergency end wrote it.
  fs::remove(config);

  // With 1000 notices already counted, the next one ends the program.
  core::ESTADO.CONTADOR_AVISOS = 1000;
  // The end of the process arrives here as a ProcessExit exception, which lets the test look at
  // the folder afterwards. FAIL is reached only if AVISOS_T returns.
  try {
    core::AVISOS_T("ATENCION", "Un aviso de más"_l1);
    FAIL() << "the program did not end";
  } catch (const platform::ProcessExit& e) {
    EXPECT_EQ(e.code, core::kExitTooManyNotices);
  }
  EXPECT_TRUE(fs::exists(config));
  EXPECT_FALSE(fs::exists(work_file));
  // VORTTCF1 stays in the temporary folder while the work file is deleted, and reports 0 elements
  // because no model was loaded.
  EXPECT_NE(shell_test::read_file(dir_ / "Temporales" / "VORTTCF1").find("Numero de elementos =    0"),
            std::string::npos);
}

TEST_F(StartUp, NoticesEnableTheMenuItemOfTheFileTheyWrite) {
  start();
  // Disabled first, so that only the notice can account for the item being enabled afterwards.
  platform::set_item_enabled(platform::kMainWindow, 40037, false);
  core::AVISOS_T("ATENCION_NoA", "Aviso");
  EXPECT_TRUE(platform::item_enabled(platform::kMainWindow, 40037));
}

}  // namespace

// Fixture of the table dialogs' tests: a started program in a fresh
// installation (its main window, the model window), the models loaded and
// analysed by the program's own commands, the dialogs run on a script, and
// the tables read back whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "platform/dialogs.hpp"
#include "platform/message_box.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "shell/dispatcher.hpp"
#include "shell/menu_state.hpp"
#include "shell/program.hpp"
#include "shell/shell_support.hpp"
#include "shell/startup.hpp"
#include "shell/windows.hpp"

namespace tables_test {

namespace fs = std::filesystem;

// A plane truss of three pinned bars in two groups (bars 1 and 2, bar 3),
// two simple load states, a combination and an envelope.
inline const std::string kCercha =
    "*CONTROL DEL PROBLEMA\nIDPR = CERCHA\nTITU = \"Cercha\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NA\n"
    "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n"
    ">COORDENADAS\n1 0 0 0\n2 4 0 0\n3 2 3 0\n"
    ">RESTRICCIONES\nTODO GX GY GZ\n1 DX DY DZ\n2 DY DZ\n3 DZ\n"
    ">MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n1 0.001 0 0 0 8.0E-7 8.0E-7\n"
    ">ELEMENTOS\nGRUP BNA\n1 1 2 1 1\n2 2 3 1 1\nGRUP BNA\n3 3 1 1 1\n"
    ">CARGAS\nESTADO \"Vertical\"\nCARGAS EN NUDOS\n3 0 -10000 0\n"
    "ESTADO \"Horizontal\"\nCARGAS EN NUDOS\n3 5000 0 0\n"
    ">COMBINACIONES\nESTADO \"Suma\"\n1 1.0 2 1.5\n"
    ">ENVOLVENTES\nESTADO \"Envolvente\"\n1 A 3\nMAXA MAXA MAXA MAXA MAXA MAXA MAXA MAXA MAXA MAXA MAXA MAXA\n*FIN\n";

// A cantilever of n rigid-jointed bars along X, fixed at node 1, with two
// load states at its tip: more than 30 equations, and laws enough to fill
// the tables.
inline std::string voladizo(int n) {
  std::string t =
      "*CONTROL DEL PROBLEMA\nIDPR = VOLADIZO\nTITU = \"Voladizo\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EP_NR_XY\n"
      "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  t += "1 0 0 0 L " + std::to_string(n + 1) + " 1 0.5 0 0\n";
  t += ">RESTRICCIONES\nTODO DZ GX GY\n1 DX DY GZ\n>MATERIALES\n1 2.1E11 8.1E10 0.3 78500\n"
       ">PROPIEDADES\n1 1.49E-2 0 0 1.85E-6 8.56E-5 2.517E-4 0.30 0.30\n>ELEMENTOS\nGRUP BNR\n";
  t += "1 1 2 1 1 0 0 L " + std::to_string(n) + " 1 1 1\n";
  t += ">CARGAS\nESTADO \"Punta\"\nCARGAS EN NUDOS\n" + std::to_string(n + 1) +
       " 0 -1000 0\nESTADO \"Axil\"\nCARGAS EN NUDOS\n" + std::to_string(n + 1) + " 500 0 0\n*FIN\n";
  return t;
}

inline std::string example(const std::string& name) {
  return shell_test::read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / name);
}

// A table read whole: one line per row, its heading, then its cells, each
// followed by "#colour" when it has one.
inline std::vector<std::string> tabla(int page, int grid) {
  std::vector<std::string> out;
  for (int r = 1; r <= platform::grid_rows(page, grid); ++r) {
    std::string line = platform::grid_row_header(page, grid, r) + ":";
    for (int c = 1; c <= platform::grid_columns(page, grid); ++c) {
      line += " " + platform::grid_text(page, grid, c, r);
      const int colour = platform::grid_cell_colour(page, grid, c, r);
      if (colour != platform::kDefaultColour) line += "#" + std::to_string(colour);
      line += " |";
    }
    out.push_back(line);
  }
  return out;
}

inline std::vector<std::string> cabeceras(int page, int grid) {
  std::vector<std::string> out;
  for (int c = 1; c <= platform::grid_columns(page, grid); ++c) out.push_back(platform::grid_header(page, grid, c));
  return out;
}

// The expected line of a row: its heading and its cells ("" empty).
struct Fila {
  std::string cabecera;
  std::vector<std::string> celdas;
  std::vector<int> colores;  // per cell, empty: none
  std::string texto() const {
    std::string line = cabecera + ":";
    for (std::size_t c = 0; c < celdas.size(); ++c) {
      line += " " + celdas[c];
      if (c < colores.size() && colores[c] != platform::kDefaultColour) line += "#" + std::to_string(colores[c]);
      line += " |";
    }
    return line;
  }
};

inline std::string F(std::string_view format, double v) { return core::fmt(format, {v}); }
inline std::string I(int v) { return std::to_string(v); }

class Tables : public shell_test::StartedProgram {
 protected:
  void SetUp() override {
    StartedProgram::SetUp();
    platform::clear_transcript();
    platform::clear_message_boxes();
  }

  // Loads a data file written into Datos/ (and analyses it).
  void load(const std::string& name, const std::string& text, bool analyse = true) {
    std::ofstream(dir_ / "Datos" / name, std::ios::binary) << text;
    platform::push_file_answer((dir_ / "Datos" / name).string());
    command(40145);
    ASSERT_EQ(core::STATUS, 0) << boxes();
    if (!analyse) return;
    command(40120);
    ASSERT_EQ(core::STATUS, 0) << boxes();
    ASSERT_NE(analysis::ESTADO_RESULTADOS.HayDesplazamientos, 0);
    platform::clear_transcript();
    platform::clear_message_boxes();
  }

  // Runs a command whose dialog reads the script; every "repintar 0" of the
  // script takes a snapshot while the dialog is up.
  void run(int n, const std::string& script, std::function<void()> snapshot = nullptr) {
    std::string error;
    ASSERT_TRUE(platform::load_script_text(script, error)) << error;
    core::HOOKS.RepintaVentana = [snapshot](const platform::REGMENSAJE&, int) {
      if (snapshot) snapshot();
    };
    command(n);
  }

  static std::string boxes() {
    std::string s;
    for (const auto& b : platform::message_boxes()) s += b.text + "\n";
    return s;
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.emplace_back(core::trimmed(b.text));
    return out;
  }
};

}  // namespace tables_test

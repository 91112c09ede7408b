// What the benchmarks of the model view share: a generated plane frame
// loaded as the drawing model sees it, and a model window to draw it in.
#pragma once

#include <array>
#include <vector>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace view_bench {

// A plane frame of rigid-jointed bars in XY: a grid of n bars in all, each
// row of nodes joined along and across.
inline void frame(int bars) {
  core::INIMD();
  core::PONPREF("Ulvo", "90  ");
  const int cols = 100;
  const int rows = (bars / 2) / cols + 2;
  const int nodes = rows * (cols + 1);
  int pos = 0;
  core::CREA("COOR", "D", nodes, 3, 1, pos);
  double* coor = core::DA(pos);
  core::CREA("NUDI", "E", nodes, 1, 1, pos);
  std::int32_t* nudi = core::IA(pos);
  for (int i = 0; i < nodes; ++i) {
    coor[i] = i % (cols + 1);
    coor[i + nodes] = i / (cols + 1);
    coor[i + 2 * nodes] = 0;
    nudi[i] = i + 1;
  }
  std::vector<std::array<int, 2>> ends;
  for (int r = 0; r < rows && static_cast<int>(ends.size()) < bars; ++r)
    for (int c = 0; c < cols && static_cast<int>(ends.size()) < bars; ++c) {
      const int n = r * (cols + 1) + c + 1;
      ends.push_back({n, n + 1});
      if (r + 1 < rows && static_cast<int>(ends.size()) < bars) ends.push_back({n, n + cols + 1});
    }
  const int ne = static_cast<int>(ends.size());
  core::CREA("IGRU", "E", 4, 1, 1, pos);
  std::int32_t* igru = core::IA(pos);
  igru[0] = 2;
  igru[1] = ne;
  igru[2] = 0;
  igru[3] = 2;
  core::CREA("IE01", "E", ne, 6, 1, pos);
  std::int32_t* ie = core::IA(pos);
  for (int e = 0; e < ne; ++e) {
    ie[e] = ends[static_cast<std::size_t>(e)][0];
    ie[e + ne] = ends[static_cast<std::size_t>(e)][1];
    ie[e + 2 * ne] = 1;
    ie[e + 3 * ne] = 1;
  }
  core::CREA("PROE", "D", 1, 12, 1, pos);
  core::DA(pos)[0] = 0.01;
  core::TAMMODELO = {};
  core::TAMMODELO.NumNudos = core::TAMMODELO.MaxNumNudo = nodes;
  core::TAMMODELO.NumElementos = ne;
  core::TAMMODELO.NumGrupos = 1;
  core::TAMMODELO.NumPropiedades = 1;
  core::TAMMODELO.NumMateriales = 1;
  core::TAMMODELO.HayBNRE = 1;
  core::ESTADO_MODELO = {};
  core::ESTADO_MODELO.ElementosTratados = 1;
  core::PONPREF("####", "####");
  input::ParamsCP = {};
  core::IniColores();
  view3d::IniEstadoDibujo();
  view3d::IniInteraccion();
  view3d::IniDibujoModelo();
}

// One model window of 800 x 600 pixels.
inline int open_window() {
  platform::reset_toolkit();
  platform::open_main_window(128);
  platform::place_main_window(0, 0, 1024, 768, 0, 167);
  const int h = platform::open_child_window_pixels(0, 0, 0, 808, 630, "");
  view3d::HOOKS.VentanasModelo = [h] { return std::vector<int>{h}; };
  return h;
}

}  // namespace view_bench

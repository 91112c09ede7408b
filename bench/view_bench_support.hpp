// What the benchmarks of the model view share: a generated plane frame
// loaded as the reader leaves it (the analysis arrays, their conversion to
// the program's model and the node types), and a model window to draw it in.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"
#include "model/node_types.hpp"
#include "platform/toolkit.hpp"
#include "results/conversion.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace view_bench {

// A plane frame of rigid-jointed bars in XY: a grid of n bars in all, each
// row of nodes joined along and across.
inline void frame(int bars) {
  core::INIMD();
  core::PONPREF("####", "####");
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
  // Each bar's auxiliary point stands above its middle: the member's local
  // axes keep one orientation over the whole frame.
  core::CREA("CA01", "D", ne, 3, 1, pos);
  double* ca = core::DA(pos);
  core::BUSCA("COOR", pos);  // the pool may have moved it
  coor = core::DA(pos);
  for (int e = 0; e < ne; ++e) {
    const int a = ends[static_cast<std::size_t>(e)][0] - 1, b = ends[static_cast<std::size_t>(e)][1] - 1;
    ca[e] = 0.5 * (coor[a] + coor[b]);
    ca[e + ne] = 0.5 * (coor[a + nodes] + coor[b + nodes]);
    ca[e + 2 * ne] = 1.0;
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
  // The program's copies of the nodes and elements (COOR by node number,
  // INFE) and the node types, which the drawing and the pick ask about
  // every node and member, as the reader makes them after a load.
  results::MCI_ULVT();
  model::eDefTipoNudo();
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

// The frame loaded, drawn once in the model window; a drawing that failed
// (a missing array, a refused look-up) stops the benchmark instead of
// timing an empty picture.
inline void draw_loaded(benchmark::State& state) {
  core::ESTADO_MODELO.ModeloCargado = 1;
  core::ESTADO.ModeloDibujado = 1;
  view3d::RefrescarModelo();
  if (core::STATUS != 0 || view3d::MODELO_GRAFICO.NumLineas == 0) state.SkipWithError("the model was not drawn");
}

}  // namespace view_bench

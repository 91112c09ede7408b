// Fixture of the iso-line tests: the standard files and a fresh pool (the
// engine tests' start), the iso-line state at its program start, an
// "OPT_ISO" problem named PLACA with its images folder in the test's
// folder, the toolkit and the view state reset, the status-bar texts
// recorded; and a scripted analysis: a small plate whose nodal fields the
// test chooses per iteration, standing in for the analysis, the model and
// the view.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/plane_element.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "engine_state.hpp"
#include "genetic/isolines.hpp"
#include "graphs/function_windows.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "standard_files.hpp"
#include "view3d/primitives.hpp"
#include "view3d/view_state.hpp"

namespace iso_test {

inline constexpr int kErr = 71, kAvs = 72, kEvd = 73;

class IsoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::start_engine_test(files_));
    genetic::IniOptimIso();
    analysis::ISOLINEAS = {};
    input::ParamsCP.TIPEJ = "OPT_ISO ";
    input::NOMPROG = "PLACA   ";
    input::PARAM_GEN.clear();
    images_ = files_.dir() / "Imagenes";
    std::filesystem::create_directories(images_);
    input::CARPETAS = {};
    input::CARPETAS.DirImagenes = images_.string() + "/";
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::open_main_window(128);
    platform::place_main_window(128, 51, 1024, 819, 0, 167);
    boxes::reset_boxes();
    view3d::TIPO_RESUL = {};
    view3d::ATRIB_DIBUJO = {};
    view3d::ISOLINEAS_VISTA = {};
    graphs::HOOKS = {};
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      status_.emplace_back(part, std::string(core::trimmed(text)));
    };
    core::HOOKS.DefBarraEstado = [this](int layout) { layouts_.push_back(layout); };
  }

  void TearDown() override {
    genetic::IniOptimIso();
    analysis::ISOLINEAS = {};
    input::ParamsCP = {};
    input::NOMPROG = "VORTANE ";
    input::CARPETAS = {};
    view3d::TIPO_RESUL = {};
    view3d::ATRIB_DIBUJO = {};
    view3d::ISOLINEAS_VISTA = {};
    graphs::HOOKS = {};
    boxes::reset_boxes();
    platform::reset_toolkit();
    testsupport::finish_engine_test(files_);
  }

  // The texts written into one part of the status bar, in order.
  std::vector<std::string> part(int k) const {
    std::vector<std::string> out;
    for (const auto& [p, t] : status_)
      if (p == k) out.push_back(t);
    return out;
  }
  // The warnings file's records without the blank that leads every
  // list-directed record and without trailing blanks.
  std::vector<std::string> warnings() {
    std::vector<std::string> out = files_.records(kAvs);
    for (std::string& l : out) {
      l = std::string(core::trimmed(l));
      if (!l.empty() && l[0] == ' ') l.erase(0, 1);
    }
    return out;
  }
  std::vector<std::string> evolution() { return files_.records(kEvd); }

  // After every way out of a run: no factors, nothing active, nothing
  // drawn by the method, the view as it was.
  void expect_released(std::string_view kind = "GEOM", int grey = 0) const {
    const analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
    EXPECT_EQ(iso.EnCurso, 0);
    EXPECT_EQ(iso.NumFactores, 0);
    EXPECT_TRUE(iso.F.empty());
    EXPECT_TRUE(genetic::OPTIMISO.FactorEAnt.empty());
    EXPECT_FALSE(genetic::OPTIMISO.DIBISO);
    EXPECT_FALSE(genetic::OPTIMISO.DIBMATERIAL);
    EXPECT_EQ(view3d::ISOLINEAS_VISTA.Activas, 0);
    EXPECT_EQ(view3d::TIPO_RESUL.Tipo, kind);
    EXPECT_EQ(view3d::ATRIB_DIBUJO.PaletaGrises, grey);
  }

  testsupport::StandardFiles files_{"iso", {kErr, kAvs, kEvd, 0}};
  std::filesystem::path images_;
  std::vector<std::pair<int, std::string>> status_;
  std::vector<int> layouts_;
};

// The scripted analysis of a plate of ne elements (area 1, thickness 1,
// plane design elements unless the test says otherwise): each analysis makes
// the next iteration's field, tvmn(iteration, element, node); the principal
// stresses are 0, so the weighted stress is the von Mises one, and the
// energy density is the same field.
struct Guion {
  explicit Guion(int elements)
      : ne(elements), infd(static_cast<std::size_t>(elements), 1), kinds(static_cast<std::size_t>(elements), 3) {}

  int ne;
  std::vector<int> infd;
  std::vector<int> kinds;  // 3 plane elements; another kind has no principal stresses
  std::function<double(int iteration, int e, int j)> tvmn = [](int, int, int) { return 1.0; };
  std::function<void(int analysis)> on_analysis;  // before the field is made
  int analyses = 0;
  std::vector<std::string> images;
  int views = 0, refreshes = 0;

  genetic::ServiciosIso servicios() {
    genetic::ServiciosIso s;
    s.elementos = [this](std::vector<int>& kind, std::vector<int>& flags, std::vector<double>& area,
                         std::vector<double>& thickness) {
      kind = kinds;
      flags = infd;
      area.assign(static_cast<std::size_t>(ne), 1.0);
      thickness.assign(static_cast<std::size_t>(ne), 1.0);
      return 0;
    };
    s.analiza = [this] {
      ++analyses;
      if (on_analysis) on_analysis(analyses);
    };
    s.desplazamiento_y = [](int, double& dy) {
      dy = -0.5;
      return 0;
    };
    s.tensiones = [this](std::string_view order, std::span<double> v) {
      const bool principal = order.starts_with("SIG");
      for (int e = 1; e <= ne; ++e)
        for (int j = 1; j <= 4; ++j)
          v[static_cast<std::size_t>((j - 1) * ne + e - 1)] = principal ? 0.0 : tvmn(analyses, e, j);
      return 0;
    };
    s.tensiones_elemento = [this](int e, std::string_view, std::span<double> v) {
      std::fill(v.begin(), v.end(), 0.0);
      if (kinds[static_cast<std::size_t>(e - 1)] == 3) return 0;
      core::STATUS = 1;
      return 1;
    };
    s.vista_tensiones = [this](int, double, double) { ++views; };
    s.refresca = [this] { ++refreshes; };
    s.guarda_imagen = [this](std::string_view file) { images.emplace_back(file); };
    return s;
  }
};

}  // namespace iso_test

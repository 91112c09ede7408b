// Fixture of the function-window tests: the standard files, an empty pool
// under the model's prefix with the global request "REFU", the function
// plots at their program start, one function window of 1000 x 803 pixels
// that draws with OpenGL, the primitives of the plots recorded, and the
// window's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/colors.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/function_plot.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/plot_settings.hpp"
#include "input/problem_control.hpp"
#include "platform/gl_context.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "colour_probe.hpp"
#include "standard_files.hpp"

namespace function_test {

inline constexpr int kErr = 71, kAvs = 72;
inline constexpr int kAncho = 1000, kAlto = 803;

class FunctionTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 1280, 1024, 0, 167);
    // A child window's frame is 8 pixels across and 30 down.
    win_ = platform::open_child_window_pixels(0, 0, 0, kAncho + 8, kAlto + 30, "");
    ASSERT_EQ(platform::client_rect(win_).width, kAncho);
    ASSERT_EQ(platform::client_rect(win_).height, kAlto);
    ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";

    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open(true));
    core::STATUS = 0;
    core::ESTADO = {};
    core::ESTADO_OPTIM = {};
    input::ParamsCP = {};
    core::IniColores();
    platform::clear_message_boxes();
    testsupport::fresh_pool_with_work_files(files_);
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA_C("REFU", "A", 1, 1, 1, pos), 0);
    core::PONPREF("Vort", "ane ");

    graphs::IniFunciones();
    graphs::PosVentanasFunciones(kAncho, kAlto);
    graphs::HOOKS = {};
    graphs::HOOKS.VentanaFunciones = [this](int k) { return k == 1 ? win_ : -1; };
    graphs::OBSERVADOR_PRIMITIVAS = [this](const graphs::PrimitivaF& p) { calls_.push_back(p); };
  }

  void TearDown() override {
    graphs::OBSERVADOR_PRIMITIVAS = nullptr;
    graphs::HOOKS = {};
    graphs::IniFunciones();
    core::CierraArchivosTrabajo();
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    core::ESTADO = {};
    core::ESTADO_OPTIM = {};
    input::ParamsCP = {};
    core::INIMD();
    platform::reset_toolkit();
  }

  // ---- drawing ---------------------------------------------------------------------

  // Makes the window the drawing target, cleared to the function-window background.
  void target() {
    platform::select_window(win_);
    ASSERT_EQ(platform::gl_select_window(win_), 0);
    const core::Colores& c = core::COLORES;
    const auto f = static_cast<std::size_t>(core::kFondoF);
    platform::clear_window(win_, c.rojo[f], c.verde[f], c.azul[f], 1.0f);
  }
  // The picture drawn so far into the window's raster.
  void show() { platform::gl_flush(win_); }

  // Whether window pixel (x, y counted up from the bottom) has colour index c.
  bool is(int x, int y, int c) const { return testsupport::has_colour(win_, x, y, c); }
  int count(int x0, int y0, int x1, int y1, int c) const {
    return testsupport::count_colour(win_, x0, y0, x1, y1, c);
  }
  // The window pixel of a world point of the plot just drawn in area.
  static std::pair<int, int> pixel(int area, float x, float y) {
    const graphs::AjustesFuncion& a = graphs::AJUSTES_FUNCION;
    const auto& px = graphs::AREAS_FUNCIONES.area[static_cast<std::size_t>(area - 1)];
    const float u = (x - a.Mundo[0]) / (a.Mundo[1] - a.Mundo[0]);
    const float v = (y - a.Mundo[2]) / (a.Mundo[3] - a.Mundo[2]);
    return {static_cast<int>(std::floor(px[0] + u * (px[1] - px[0]))),
            static_cast<int>(std::floor(px[2] + v * (px[3] - px[2])))};
  }

  // ---- the recorded primitives ---------------------------------------------------------

  std::vector<graphs::PrimitivaF> of(graphs::PrimitivaF::Tipo t) const {
    std::vector<graphs::PrimitivaF> out;
    for (const graphs::PrimitivaF& p : calls_)
      if (p.tipo == t) out.push_back(p);
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const graphs::PrimitivaF& p : of(graphs::PrimitivaF::Tipo::Texto)) out.push_back(p.texto);
    return out;
  }
  bool drew_text(std::string_view t) const {
    const std::vector<std::string> all = texts();
    return std::find(all.begin(), all.end(), std::string(t)) != all.end();
  }

  // ---- pool and files -----------------------------------------------------------------

  static void put_reals(std::string_view name, int nf, int nc, const std::vector<float>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "R", nf, nc, 1, pos), 0) << name;
    std::copy(v.begin(), v.end(), core::RA(pos));
  }
  static void put_doubles(std::string_view name, const std::vector<double>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "D", static_cast<int>(std::max<std::size_t>(1, v.size())), 1, 1, pos), 0) << name;
    std::copy(v.begin(), v.end(), core::DA(pos));
  }
  static void put_int(std::string_view name, int value) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "E", 1, 1, 1, pos), 0) << name;
    core::IA(pos)[0] = value;
  }
  static bool exists(std::string_view name) {
    int flag = 0;
    return core::EXISTE(name, flag) == 0 && flag != 0;
  }
  static std::vector<float> reals(std::string_view name) {
    int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0) return {};
    return {core::RA(pos), core::RA(pos) + static_cast<std::size_t>(nf) * nc * np};
  }
  static std::vector<int> ints(std::string_view name) {
    int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
    std::string type;
    if (core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0) return {};
    return {core::IA(pos), core::IA(pos) + static_cast<std::size_t>(nf) * nc * np};
  }

  // The records of the errors file, trailing blanks removed.
  std::vector<std::string> errors() const { return trimmed(files_.records(kErr)); }
  std::vector<std::string> warnings() const { return trimmed(files_.records(kAvs)); }
  static std::vector<std::string> trimmed(std::vector<std::string> lines) {
    for (std::string& l : lines) l = std::string(core::trimmed(l));
    return lines;
  }
  // The texts of the message boxes shown, trailing blanks removed.
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.emplace_back(core::trimmed(b.text));
    return out;
  }

  testsupport::StandardFiles files_{"graphs", {kErr, kAvs, 0, 0}};
  int win_ = -1;
  std::vector<graphs::PrimitivaF> calls_;
};

}  // namespace function_test

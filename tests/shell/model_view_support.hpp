// What the tests of the model view share: a fresh installation with the
// program started in process and its windows open, the examples or a data
// text loaded through the load command, and the pixels of model window 1
// probed where it shows model points (3 x 3 neighbourhoods).
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/colors.hpp"
#include "input/problem_control.hpp"
#include "platform/dialogs.hpp"
#include "shell/dispatcher.hpp"
#include "shell/program.hpp"
#include "shell/startup.hpp"
#include "shell/windows.hpp"
#include "shell_support.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace view_test {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

inline Rgb colour_of(int index) {
  const core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(index);
  auto level = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {level(c.rojo[i]), level(c.verde[i]), level(c.azul[i])};
}

class ModelView : public shell_test::StartedProgram {
 protected:
  void load_example(const std::string& name) {
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / name, dir_ / "Datos" / name,
                  fs::copy_options::overwrite_existing);
    load(name);
  }
  void load_text(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "Datos" / name, std::ios::binary) << text;
    load(name);
  }
  void load(const std::string& name) {
    platform::push_file_answer((dir_ / "Datos" / name).string());
    command(40145);
    std::string boxes;
    for (const auto& b : platform::message_boxes()) boxes += b.text + "\n";
    ASSERT_EQ(core::STATUS, 0) << boxes;
    ASSERT_EQ(core::ESTADO.ModeloDibujado, 1) << "the model was not drawn";
  }
  static int window() { return shell::VENTANAS.ihModelo[0]; }

  // The raster's pixel at window pixel (x, y), y up from the bottom.
  static Rgb at(int x, int y) {
    const platform::Raster& r = platform::window_raster(window());
    const int row = r.height - 1 - y;
    if (x < 0 || row < 0 || x >= r.width || row >= r.height) return {-1, -1, -1};
    const std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(row) * r.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
  }
  // The window pixel of a model point.
  static std::array<int, 2> pixel_of(double x, double y, double z) {
    double px = 0, py = 0;
    EXPECT_TRUE(view3d::ProyectaPunto(window(), x, y, z, px, py));
    return {static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))};
  }
  // Whether the 3 x 3 pixels round a model point show the colour.
  static bool shows(double x, double y, double z, const Rgb& c) {
    const auto p = pixel_of(x, y, z);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (near(at(p[0] + dx, p[1] + dy), c)) return true;
    return false;
  }
  static bool all(double x, double y, double z, const Rgb& c) {
    const auto p = pixel_of(x, y, z);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (!near(at(p[0] + dx, p[1] + dy), c)) return false;
    return true;
  }
  // Whether a support body shows round a model point.
  static bool support(double x, double y, double z) {
    return shows(x, y, z, colour_of(core::kGrisB)) || shows(x, y, z, colour_of(core::kGrisO));
  }
  static Rgb background() { return colour_of(core::kFondoM); }
  static Rgb element() { return colour_of(core::kElemento); }
  // The model window drawn again with a drawing switch set, then put back on.
  static std::vector<std::uint8_t> drawn_with(void (*set)(bool), bool on) {
    set(on);
    view3d::DibujoModelo();
    set(true);
    return platform::window_raster(shell::VENTANAS.ihModelo[0]).rgba;
  }
  // Pixels where two pictures of the window differ, and pixels of the first
  // that are near the colour c.
  static std::pair<std::size_t, std::size_t> compare(const std::vector<std::uint8_t>& a,
                                                     const std::vector<std::uint8_t>& b, const Rgb& c) {
    std::size_t differ = 0, of_c = 0;
    for (std::size_t k = 0; k + 3 < a.size() && k + 3 < b.size(); k += 4) {
      differ += std::equal(&a[k], &a[k] + 3, &b[k]) ? 0 : 1;
      of_c += near({a[k], a[k + 1], a[k + 2]}, c) ? 1 : 0;
    }
    return {differ, of_c};
  }
  static int value_colour(double v) {
    int c = 0, b = 0;
    view3d::ColorValor(v, c, b);
    return c;
  }
  static std::vector<std::string> status_texts() {
    std::vector<std::string> out;
    for (const std::string& l : platform::transcript())
      if (l.rfind("Estado: 6 ", 0) == 0) out.push_back(l.substr(10));
    return out;
  }
};

}  // namespace view_test

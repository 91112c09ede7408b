// A batch of segments against the same segments drawn one by one: the
// pixels of both, drawn at once and from a chained list, on Mesa's
// software renderer.
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "platform/gl_context.hpp"
#include "platform/images.hpp"
#include "platform/toolkit_test_support.hpp"
#include "view3d/list_chain.hpp"
#include "view3d/primitives.hpp"

namespace {

struct Segmento {
  int c1, c2;
  view3d::Vertice p1, p2;
  float width;
};

// Segments in many directions and colours (some outside the colour table),
// with a run of each width: more of them than the batch is told to expect,
// so that it grows while it gathers.
std::vector<Segmento> segmentos() {
  std::vector<Segmento> s;
  const int colours = static_cast<int>(core::COLORES.rojo.size());
  for (int k = 0; k < 5000; ++k) {
    const float a = static_cast<float>(k % 97) / 97.0f, b = static_cast<float>(k % 89) / 89.0f;
    const int c1 = k % 131 == 0 ? colours + 3 : k % colours, c2 = (7 * k + 3) % colours;
    s.push_back({c1, c2, {-0.9f + 1.8f * a, -0.9f + 1.7f * b, 0.3f * a - 0.2f},
                 {0.95f - 1.6f * b, 0.8f - 1.75f * a, 0.1f - 0.4f * b}, k < 2000 ? 1.0f : k < 3500 ? 3.0f : 1.5f});
  }
  return s;
}

class SegmentBatch : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";
    core::IniColores();
    win_ = platform::open_child_window_pixels(0, 0, 0, 208, 190, "");
    ASSERT_GT(win_, 0);
  }
  // The frame of `draw` over a clear page with the depth test on.
  std::vector<std::uint8_t> picture(const auto& draw) {
    EXPECT_EQ(platform::gl_select_window(win_), 0);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glShadeModel(GL_SMOOTH);
    draw();
    glDisable(GL_DEPTH_TEST);
    platform::gl_swap_buffers(win_);
    return platform::window_raster(win_).rgba;
  }
  int win_ = -1;
};

TEST_F(SegmentBatch, DrawsThePixelsOfItsSegmentsDrawnOneByOne) {
  const std::vector<Segmento> s = segmentos();
  const auto one_by_one = picture([&] {
    for (const Segmento& g : s) view3d::VtM_linea(1, g.c1, g.c2, g.p1, g.p2, g.width);
  });
  std::array<float, 4> colour_after{};
  const auto batched = picture([&] {
    view3d::LoteSegmentos lote;
    lote.reserva(1000);
    for (const Segmento& g : s) lote.linea(g.c1, g.c2, g.p1, g.p2, g.width);
    lote.dibuja();
    glGetFloatv(GL_CURRENT_COLOR, colour_after.data());
  });
  EXPECT_TRUE(one_by_one == batched) << "the batch changed pixels";
  // The current colour the last segment's, as VtM_linea leaves it.
  EXPECT_EQ(colour_after, view3d::rgba_gl(s.back().c2, 1.0f));

  // From a chained list, called twice: the arrays the list draws from stay.
  constexpr GLuint kLista = 2312;
  ASSERT_EQ(platform::gl_select_window(win_), 0);
  view3d::EmpiezaCadena(kLista);
  glNewList(kLista, GL_COMPILE);
  {
    view3d::LoteSegmentos lote;
    for (const Segmento& g : s) lote.linea(g.c1, g.c2, g.p1, g.p2, g.width);
  }
  glEndList();
  for (int call = 0; call < 2; ++call)
    EXPECT_TRUE(one_by_one == picture([&] { view3d::LlamaCadena(kLista); })) << "call " << call;
  view3d::EmpiezaCadena(kLista);
}

}  // namespace

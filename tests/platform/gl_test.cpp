// The OpenGL targets of the windows and their fonts: real pixels on Mesa's
// software renderer, one buffer behind GL_FRONT and GL_BACK, lists shared
// between windows, Liberation faces in the Windows cell sizes.
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "platform/gl_context.hpp"
#include "platform/gl_fonts.hpp"
#include "platform/images.hpp"
#include "toolkit_test_support.hpp"

namespace {

class Gl : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    open_main();
    ASSERT_TRUE(platform::gl_available()) << "no OpenGL on this machine";
  }
  // A child window of 80 x 60 pixels inside.
  static int child() {
    const int h = platform::open_child_window_pixels(0, 0, 0, 88, 90, "");
    EXPECT_GT(h, 0);
    return h;
  }
  // A white surface, one unit a pixel from the lower-left corner, black ink.
  static void white_page() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 80, 0, 60, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(0, 0, 0);
  }
  static const std::uint8_t* pixel(int win, int x, int y_from_top) {
    const platform::Raster& r = platform::window_raster(win);
    return &r.rgba[(static_cast<std::size_t>(y_from_top) * r.width + x) * 4];
  }
};

TEST_F(Gl, FrontAndBackNameTheOneBufferAndFramesStay) {
  const int w = child();
  ASSERT_EQ(platform::gl_select_window(w), 0);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Drawn into the front buffer, read from the back one.
  glDrawBuffer(GL_FRONT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 10, 10);
  glClearColor(0, 0, 1, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glDrawBuffer(GL_BACK);
  platform::gl_swap_buffers(w);
  const platform::Raster& r = platform::window_raster(w);
  ASSERT_EQ(r.width, 80);
  ASSERT_EQ(r.height, 60);
  // The lower-left corner is blue (opaque in the raster), the rest red.
  const std::uint8_t* corner = pixel(w, 2, 57);
  EXPECT_EQ(corner[0], 0);
  EXPECT_EQ(corner[2], 255);
  EXPECT_EQ(corner[3], 255);
  EXPECT_EQ(pixel(w, 50, 10)[0], 255);
  // Nothing clears the surface between frames.
  platform::gl_select_window(w);
  platform::gl_flush(w);
  EXPECT_EQ(pixel(w, 2, 57)[2], 255);
}

TEST_F(Gl, ListsAreSharedAndTheFixedNumbersAreKeptOutOfGenLists) {
  const int a = child(), b = child();
  ASSERT_EQ(platform::gl_select_window(a), 0);
  const GLuint base = glGenLists(224);
  EXPECT_TRUE(base + 223 < 2302 || base > 2312);
  glNewList(2302, GL_COMPILE);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEndList();
  ASSERT_EQ(platform::gl_select_window(b), 0);
  glCallList(2302);
  platform::gl_swap_buffers(b);
  EXPECT_EQ(pixel(b, 40, 30)[1], 255);
  // The first pop of the model-view stack finds a base matrix.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glPushMatrix();
}

// OpenGL opened on its own thread while the program goes on (a model being
// read) serves the drawing thread as one opened where it draws: the share
// group keeps its fixed numbers and a window draws and shows its pixels.
class GlEarly : public toolkit_test::Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    platform::gl_prepare();
    open_main();
  }
};

TEST_F(GlEarly, ADisplayOpenedOnAThreadDrawsOnTheCaller) {
  const int w = platform::open_child_window_pixels(0, 0, 0, 88, 90, "");
  ASSERT_GT(w, 0);
  ASSERT_TRUE(platform::gl_available());
  ASSERT_EQ(platform::gl_select_window(w), 0);
  // A desktop OpenGL context (display lists), not the thread's default API.
  const GLuint base = glGenLists(224);
  EXPECT_NE(base, 0u);
  EXPECT_TRUE(base + 223 < 2302 || base > 2312);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  platform::gl_swap_buffers(w);
  const platform::Raster& r = platform::window_raster(w);
  ASSERT_EQ(r.width, 80);
  EXPECT_EQ(r.rgba[(30 * static_cast<std::size_t>(r.width) + 40) * 4 + 1], 255);
  EXPECT_EQ(r.rgba[(30 * static_cast<std::size_t>(r.width) + 40) * 4], 0);
}

TEST_F(Gl, SurfacesTakeTheClientSizeAndGoWithTheirWindow) {
  const int w = child();
  ASSERT_EQ(platform::gl_select_window(w), 0);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 80);
  platform::close_window(w);
  EXPECT_EQ(platform::gl_current_window(), -1);
  EXPECT_EQ(platform::gl_select_window(w), 1);
}

TEST(Fonts, LiberationFacesInTheWindowsCellSize) {
  EXPECT_EQ(platform::font_family(3, false), "Liberation Sans");
  EXPECT_EQ(platform::font_family(4, true), "Liberation Serif");
  EXPECT_EQ(platform::font_family(2, false), "Liberation Mono");
  EXPECT_TRUE(platform::font_file(5, false).empty());
  platform::GlFont f;
  f.face = 3;
  f.height = 14;
  const platform::FontMetrics m = platform::font_metrics(f);
  EXPECT_EQ(m.cell_height, 14);
  f.width = 6;
  EXPECT_EQ(platform::font_metrics(f).average_width, 6);
  EXPECT_EQ(platform::windows1252(0x80), U'\u20AC');
  EXPECT_EQ(platform::windows1252(0xE1), U'\u00E1');
}

TEST_F(Gl, AccentedLettersDrawFromTheirOwnLists) {
  const int w = child();
  ASSERT_EQ(platform::gl_select_window(w), 0);
  platform::GlFont f;
  f.face = 3;
  f.height = 28;
  const GLuint base = glGenLists(platform::kFontGlyphs);
  ASSERT_EQ(platform::gl_bitmap_font(f, base), 0);
  // Each text drawn alone: its ink, as a count of lit pixels and a picture.
  auto ink = [&](std::string_view text) {
    white_page();
    glRasterPos2f(10, 20);
    glListBase(base - 32);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    platform::gl_swap_buffers(w);
    std::vector<bool> lit;
    const platform::Raster& r = platform::window_raster(w);
    for (std::size_t i = 0; i < r.rgba.size(); i += 4) lit.push_back(r.rgba[i] < 128);
    return lit;
  };
  auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  const auto a = ink("a"), a_acute = ink("\xE1"), n = ink("n"), n_tilde = ink("\xF1"), ordinal = ink("\xBA");
  for (const auto* g : {&a, &a_acute, &n, &n_tilde, &ordinal}) EXPECT_GT(count(*g), 10);
  // The accent adds ink above the letter.
  EXPECT_GT(count(a_acute), count(a));
  EXPECT_GT(count(n_tilde), count(n));
  EXPECT_NE(a_acute, a);
  EXPECT_NE(ordinal, ink("o"));
  glDeleteLists(base, platform::kFontGlyphs);
}

// A text drawn as one bitmap lights the pixels that its glyphs drawn one by
// one light, wherever the raster position falls inside a pixel, and leaves
// the raster position where they leave it (a second text follows it);
// turned base lines and a text compiled into a list alike.
TEST_F(Gl, ATextAsOneBitmapLightsThePixelsOfItsGlyphs) {
  const int w = child();
  ASSERT_EQ(platform::gl_select_window(w), 0);
  struct Caso {
    int face, height, width, escapement;
    float x, y;
    std::string_view text;
  };
  const Caso casos[] = {
      {3, 14, 0, 0, 3.0f, 20.0f, "-1.25E+03 Fobj"},   {3, 12, 0, 0, 2.6f, 9.4f, "Iteraci\xF3n 17"},
      {2, 11, 5, 0, 1.5f, 30.7f, "x=  0.5 ,;|"},       {1, 16, 0, 0, 0.2f, 40.9f, "Wj AV \xC1\xF1"},
      {3, 13, 0, 900, 40.3f, 2.2f, "Restricciones"}, {4, 14, 0, 450, 10.5f, 5.5f, "T ang"},
      {3, 14, 0, 0, 5.0f, 5.0f, "   "},
  };
  auto picture = [&](const Caso& c, bool label, bool compiled) {
    platform::GlFont f;
    f.face = c.face;
    f.height = c.height;
    f.width = c.width;
    f.escapement = c.escapement;
    white_page();
    const GLuint list = compiled ? glGenLists(1) : 0;
    if (compiled) glNewList(list, GL_COMPILE);
    glRasterPos2f(c.x, c.y);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(label ? platform::gl_bitmap_label(f, c.text) : platform::gl_bitmap_text(f, c.text), 0);
    if (compiled) {
      glEndList();
      glCallList(list);
      glDeleteLists(list, 1);
    }
    platform::gl_swap_buffers(w);
    return platform::window_raster(w).rgba;
  };
  for (const Caso& c : casos)
    for (const bool compiled : {false, true}) {
      const auto glyphs = picture(c, false, compiled);
      EXPECT_EQ(picture(c, true, compiled), glyphs) << c.text << (compiled ? " compiled" : "");
      if (c.text != "   ") {
        EXPECT_TRUE(std::count(glyphs.begin(), glyphs.end(), 0) > 0) << c.text;
      }
    }
}

TEST_F(Gl, AWindowKeepsOnePictureForItsClearsItsDrawingAndItsImage) {
  const int w = child();
  platform::clear_window(w, 0, 0, 1, 1);
  // A surface made for the window starts from what the window shows.
  ASSERT_EQ(platform::gl_select_window(w), 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 10, 10);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  platform::gl_flush(w);
  EXPECT_EQ(pixel(w, 2, 57)[0], 255);
  EXPECT_EQ(pixel(w, 50, 10)[2], 255);
  EXPECT_EQ(pixel(w, 50, 10)[0], 0);
  // A clear of the window clears its drawing too, whichever target is current.
  const int other = child();
  ASSERT_EQ(platform::gl_select_window(other), 0);
  platform::clear_window(w, 0, 1, 0, 1);
  EXPECT_EQ(platform::gl_current_window(), other);
  ASSERT_EQ(platform::gl_select_window(w), 0);
  platform::gl_flush(w);
  EXPECT_EQ(pixel(w, 2, 57)[1], 255);
  EXPECT_EQ(pixel(w, 2, 57)[0], 0);
  // The saved image is that picture.
  const std::string file = testing::TempDir() + "retained.png";
  ASSERT_EQ(platform::save_window_image(w, file), 0);
  platform::Raster saved;
  ASSERT_EQ(platform::read_image(file, saved), 0);
  EXPECT_EQ(saved.width, 80);
  EXPECT_EQ(saved.rgba[1], 255);
  std::remove(file.c_str());
}

}  // namespace

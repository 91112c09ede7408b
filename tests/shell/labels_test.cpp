// The texts and overlays of the model window, probed in its pixels: node
// and element numbers in their boxes and along their bars, end labels,
// several numbering sets, the emblem, the information text with the
// window's title, and the point grid of a plane model.
#include "model_view_support.hpp"
#include "view3d/frame.hpp"
#include "view3d/labels.hpp"
#include "view3d/layers.hpp"
#include "view3d/primitives.hpp"
#include "view3d/views.hpp"

namespace {

using view_test::colour_of;
using view_test::Rgb;

// The portal frame's nodes: bases 1-3 and heads 4-6, 6 m apart, 4 m high.
constexpr std::array<std::array<double, 2>, 6> kNudos{{{0, 0}, {6, 0}, {12, 0}, {0, 4}, {6, 4}, {12, 4}}};

class Labels : public view_test::ModelView {
 protected:
  static Rgb text() { return colour_of(core::kTextoM); }
  // The pixels of colour c in window rectangle [x0, x1] x [y0, y1] (y up).
  static int ink(int x0, int y0, int x1, int y1, const Rgb& c) {
    int n = 0;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) n += near(at(x, y), c) ? 1 : 0;
    return n;
  }
  struct Caja {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The bounding box of colour c within r pixels of (x, y); empty (x0 > x1)
  // when there is none.
  static Caja extent(int x, int y, int r, const Rgb& c) {
    Caja b{x + r + 1, y + r + 1, x - r - 1, y - r - 1};
    for (int i = x - r; i <= x + r; ++i)
      for (int j = y - r; j <= y + r; ++j)
        if (near(at(i, j), c)) {
          b.x0 = std::min(b.x0, i);
          b.x1 = std::max(b.x1, i);
          b.y0 = std::min(b.y0, j);
          b.y1 = std::max(b.y1, j);
        }
    return b;
  }
  // The box of a text of n characters at window pixel (x, y) for the font
  // of a set's style, as the labels make it in the model area.
  static view3d::CajaTexto box(float x, float y, int n, int code = -2, float size = 0.015f) {
    EXPECT_EQ(view3d::SeleccionaVentanaModelo(window()), 0);
    // The window's projection stays for the probes that follow.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    const view3d::AreaModelo& m = view3d::AREA_MODELO;
    view3d::VtM_viewport(m.x0, m.x1, m.y0, m.y1);
    view3d::VtM_ortho(m.x0, m.x1, m.y0, m.y1);
    const view3d::CodigosAlineacion a = view3d::codigos_alineacion(code);
    view3d::VtM_creaFuente(3, core::kTextoM, a.h, a.v, 0.0f, size, 0.5f);
    const view3d::CajaTexto b = view3d::VtM_cajaTexto(x, y, n);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    return b;
  }
  // Ink of the text colour below node k (its own point left out) and around it.
  struct Tinta {
    int inside = 0, above = 0, right = 0;
  };
  static Tinta number_at(int k) {
    const auto p = pixel_of(kNudos[static_cast<std::size_t>(k - 1)][0], kNudos[static_cast<std::size_t>(k - 1)][1], 0);
    const view3d::CajaTexto b = box(static_cast<float>(p[0]) + 0.5f, static_cast<float>(p[1]) + 0.5f, 1);
    const int x0 = static_cast<int>(b.x), x1 = static_cast<int>(b.x + b.ancho), y0 = static_cast<int>(b.y);
    const int h = static_cast<int>(b.alto);
    Tinta t;
    t.inside = ink(x0, y0, x1, p[1] - 3, text());
    t.above = ink(x0 - 2, p[1] + 3, x1 + 2, p[1] + h, text());
    t.right = ink(x1 + 2, y0, x1 + 3 * (x1 - x0), p[1] - 3, text());
    return t;
  }
  // The fixed supports of the bases stand below them, in front of the
  // boxes their numbers are written in: the numbers are probed without them.
  static void hide_supports() { view3d::ATRIB_DIBUJO.Restricciones = 0; }
};

TEST_F(Labels, NodeNumbersSitInTheirBoxesBelowTheNodes) {
  load_example("portico.dvt");
  hide_supports();
  command(4005);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.NumerarNudos, 1);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const Tinta t = number_at(k);
    EXPECT_GE(t.inside, 3);
    EXPECT_EQ(t.above, 0);
    EXPECT_EQ(t.right, 0);
  }
  // Numbering off: the boxes are empty.
  command(4005);
  EXPECT_EQ(number_at(1).inside, 0);
}

TEST_F(Labels, EverySetOfAFamilyIsDrawnAndTheLastSetAloneWhenAsked) {
  load_example("portico.dvt");
  {
    core::GuardaPrefijo prefix;
    prefix.set("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA("LIPUNU01", "E", 2, 1, 1, pos), 0);
    core::IA(pos)[0] = 1;
    core::IA(pos)[1] = 2;
    ASSERT_EQ(core::CREA("LIPUNU02", "E", 1, 1, 1, pos), 0);
    core::IA(pos)[0] = 5;
  }
  view3d::ATRIB_DIBUJO.Textos[view3d::kNumerosNudos].Conjuntos = 2;
  hide_supports();
  command(4005);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(number_at(k).inside > 0, k == 1 || k == 2 || k == 5) << k;
  // "ULTI": the last set only; without sets, nothing.
  view3d::MNUMPU("ULTI", "NUME");
  view3d::VtM_pintar(1, -1, 1);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(number_at(k).inside > 0, k == 5) << k;
  view3d::ATRIB_DIBUJO.Textos[view3d::kNumerosNudos].Conjuntos = 0;
  view3d::MNUMPU("ULTI", "NUME");
  view3d::VtM_pintar(1, -1, 1);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(number_at(k).inside, 0) << k;
  // An unknown mode or kind is fatal, on the errors file.
  view3d::MNUMPU("OTRO", "NUME");
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  view3d::MNUMEL("TODO", "OTRO");
  EXPECT_EQ(core::STATUS, 1);
  core::STATUS = 0;
  const std::string errors = file("Resultados/PORTICO.err");
  EXPECT_NE(errors.find("**ERROR**. Modo 1 *OTRO* no valido"), std::string::npos) << errors;
  EXPECT_NE(errors.find("** ERROR **\n   Modo 2 *OTRO* no valido"), std::string::npos) << errors;
}

TEST_F(Labels, BarNumbersRunAlongTheirBars) {
  load_example("portico.dvt");
  command(4003);
  // Column 1 is vertical: its "1", at 0.6 of the way up, lies on its side;
  // beam 4's "4", 0.6 of the way from node 4, stands upright.
  const auto c = pixel_of(0, 2.4, 0);
  const Caja one = extent(c[0], c[1], 12, text());
  ASSERT_LE(one.x0, one.x1);
  EXPECT_GT(one.x1 - one.x0, one.y1 - one.y0);
  const auto b = pixel_of(3.6, 4, 0);
  const Caja four = extent(b[0], b[1], 12, text());
  ASSERT_LE(four.x0, four.x1);
  EXPECT_GT(four.y1 - four.y0, four.x1 - four.x0);
  // The text angle of a bar, from its end of larger x.
  constexpr double pi = 3.14159265358979323846;
  EXPECT_DOUBLE_EQ(view3d::angulo_texto_barra(0, 4, 0, 0), pi / 2);
  EXPECT_DOUBLE_EQ(view3d::angulo_texto_barra(0, 0, 0, 4), pi / 2);
  EXPECT_DOUBLE_EQ(view3d::angulo_texto_barra(6, 4, 0, 4), 0.0);
  EXPECT_NEAR(view3d::angulo_texto_barra(4, 4, 0, 0), pi / 4, 1e-12);
  EXPECT_NEAR(view3d::angulo_texto_barra(4, 0, 0, 4), 2 * pi - pi / 4, 1e-12);
}

TEST_F(Labels, AnEndLabelBeginningWithAnAsteriskIsNotWritten) {
  load_example("portico.dvt");
  // The labels of beam 4: end I "*OCULTA", end J "VISIBLE".
  int pos = 0, nf = 0, nc = 0, np = 0, len = 0;
  std::string type;
  ASSERT_EQ(core::BUSCA("ELIN", pos), 0);
  ASSERT_EQ(core::TAMANO("ELIN", nf, nc, np, type, len), 0);
  int line = -1;
  for (int j = 0; j < nf; ++j)
    if (core::trimmed(std::string_view(core::CHA8(pos + j), 8)) == "       4") line = j;
  ASSERT_GE(line, 0);
  std::copy_n(core::padded("*OCULTA", 8).data(), 8, core::CHA8(pos + line + nf));
  std::copy_n(core::padded("VISIBLE", 8).data(), 8, core::CHA8(pos + line + 2 * nf));
  view3d::ATRIB_DIBUJO.EtiquetarElementos = 1;
  view3d::DibujoModelo();
  // End I's label would be at 0.4 of the way from node 4, end J's at 0.6.
  const auto i = pixel_of(2.4, 4, 0), j = pixel_of(3.6, 4, 0);
  EXPECT_EQ(ink(i[0] - 12, i[1] - 12, i[0] + 12, i[1] - 2, text()), 0);
  EXPECT_GT(ink(j[0] - 20, j[1] - 12, j[0] + 20, j[1] - 2, text()), 10);
}

TEST_F(Labels, TheEmblemTakesItsBandWhateverTheWindowSize) {
  load_example("portico.dvt");
  const view3d::AreaModelo& m = view3d::AREA_MODELO;
  EXPECT_FLOAT_EQ(m.AltoRotulo, 57.75f);
  // "v" in colour 13 ends 24.75 pixels left of the area's right edge, "t"
  // in colour 16 19.8 pixels further right; both in the top 33 pixels.
  const int right = static_cast<int>(m.x1), top = static_cast<int>(m.y1);
  EXPECT_GT(ink(right - 45, top - 33, right - 25, top, colour_of(13)), 20);
  EXPECT_EQ(ink(right - 24, top - 33, right, top, colour_of(13)), 0);
  EXPECT_GT(ink(right - 24, top - 33, right, top, colour_of(16)), 10);
  EXPECT_EQ(ink(right - 45, top - 80, right, top - 40, colour_of(13)), 0);
}

TEST_F(Labels, TheInformationTextAndTheTitle) {
  load_example("portico.dvt");
  const int h = window();
  EXPECT_EQ(platform::window_title(h), "Modelo (v" + std::to_string(h) + ") - EC Simple 1: Permanentes");
  // Two lines: the geometry and the loads.
  const view3d::AreaModelo& m = view3d::AREA_MODELO;
  EXPECT_FLOAT_EQ(m.AltoTextos, 15.0f + 2 * 18.0f + 7.5f);
  const int left = static_cast<int>(m.x0), top = static_cast<int>(m.y1);
  EXPECT_GT(ink(left + 6, top - 20, left + 90, top, text()), 30);
  EXPECT_GT(ink(left + 6, top - 38, left + 90, top - 20, text()), 30);
  EXPECT_EQ(ink(left + 6, top - 70, left + 90, top - 45, text()), 0);
  // The loads layer off and the next state: one line less, the title follows.
  view3d::ATRIB_DIBUJO.Cargas = 0;
  command(40206);
  EXPECT_EQ(platform::window_title(h), "Modelo (v" + std::to_string(h) + ") - EC Simple 2: Sobrecarga y viento");
  EXPECT_FLOAT_EQ(view3d::AREA_MODELO.AltoTextos, 15.0f + 18.0f + 7.5f);
}

TEST_F(Labels, APlaneModelHasItsGridAndASpaceModelNone) {
  load_example("portico.dvt");
  platform::clear_transcript();
  command(40023);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.MallaPuntos, 1);
  // 0.4 m: a tenth of the height, the largest side 30 spacings.
  EXPECT_EQ(shell_test::with_prefix(platform::transcript(), "Estado: 3 "),
            std::vector<std::string>{"\"Separación puntos:   0.400 m\""});
  // A grid point off the members, round the centre (6, 2).
  EXPECT_TRUE(shows(7.2, 2.4, 0, colour_of(core::kGrisO)));
  EXPECT_TRUE(all(7.0, 2.2, 0, background()));

  load_example("estructura_espacial.dvt");
  platform::clear_transcript();
  view3d::ATRIB_DIBUJO.MallaPuntos = 1;
  view3d::DibujoModelo();
  EXPECT_TRUE(shell_test::with_prefix(platform::transcript(), "Estado: 3 ").empty());
}

}  // namespace

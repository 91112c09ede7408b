// Picking in the model window through scripted mouse events, as a user
// picks: the hover that describes what is under the pointer, the clicks
// with their modifier keys, the areas dragged either way, the flat drag,
// the zoom window, and the selection commands of the menus.
#include <GL/gl.h>

#include "model_view_support.hpp"
#include "model_input/line_grammar.hpp"
#include "platform/script.hpp"
#include "shell/messages.hpp"
#include "view3d/selection.hpp"

namespace {

using shell_test::with_prefix;

class Picking : public view_test::ModelView {
 protected:
  // The script's units of the window point where the model point shows.
  static std::string at_point(double x, double y, double z = 0) {
    const auto p = pixel_of(x, y, z);
    const platform::PixelRect r = platform::client_rect(window());
    const int ux = static_cast<int>((p[0] + 0.5) * 9999 / r.width);
    const int uy = static_cast<int>((r.height - 1 - p[1] + 0.5) * 9999 / r.height);
    return std::to_string(ux) + " " + std::to_string(uy);
  }
  // Runs script lines through the program's message handling.
  static void run(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + " ventana " + std::to_string(window()) + "\n";
    std::string error;
    ASSERT_TRUE(platform::load_script_text(text, error)) << error;
    while (!platform::script_finished()) {
      int kind = 0;
      platform::REGMENSAJE msg;
      shell::LeerMensaje(kind, msg, "LeerMensaje");
    }
  }
  static int redraws() {
    int n = 0;
    for (const std::string& l : platform::transcript()) n += l == "Estado: 6 \"Dibujo del modelo ...\"" ? 1 : 0;
    return n;
  }
  static std::string part(int k) { return platform::status_text(k); }
  static std::vector<int> selected_nodes() {
    std::vector<int> out;
    for (int n = 1; n <= core::TAMMODELO.MaxNumNudo; ++n)
      if (view3d::NudoSeleccionado(n, "Seleccion")) out.push_back(n);
    return out;
  }
  static std::vector<int> selected_elements() {
    std::vector<int> out;
    for (int e = 1; e <= core::TAMMODELO.NumElementos; ++e)
      if (view3d::ElemSeleccionado(e, "Seleccion")) out.push_back(e);
    return out;
  }
};

TEST_F(Picking, TheHoverDescribesTheNodeUnderThePointerAndRedrawsOnce) {
  load_example("portico.dvt");
  command(40290);
  platform::clear_transcript();
  run({"raton mueve " + at_point(0, 0)});
  EXPECT_EQ(view3d::SELECCION.NudoMostrado, 1);
  EXPECT_EQ(core::trimmed(part(4)), "N: 1, rests.: DXDYDZGXGYGZ");
  EXPECT_EQ(redraws(), 1);
  // The same node again: nothing to redraw.
  run({"raton mueve " + at_point(0.01, 0.01)});
  EXPECT_EQ(redraws(), 1);
  // Where two members meet their node wins.
  run({"raton mueve " + at_point(0, 4)});
  EXPECT_EQ(view3d::SELECCION.NudoMostrado, 4);
  EXPECT_EQ(view3d::SELECCION.ElemMostrado, 0);
  EXPECT_EQ(core::trimmed(part(4)), "N: 4, rests.: DZGXGY");
  EXPECT_EQ(redraws(), 2);
  // Half-way up column 2: the rigid-jointed bar, no releases.
  run({"raton mueve " + at_point(6, 2)});
  EXPECT_EQ(view3d::SELECCION.ElemMostrado, 2);
  EXPECT_EQ(core::trimmed(part(5)), "E: 2, BNRE,  , LibsI.:, LibsJ.:, L = 4.000");
  // Beam 5 releases the turn about z at its end J.
  run({"raton mueve " + at_point(9, 4)});
  EXPECT_EQ(core::trimmed(part(5)), "E: 5, BNRE,  , LibsI.:, LibsJ.: 6, L = 6.000");
  // Off the model: the shown element, not selected, goes.
  const int before = redraws();
  run({"raton mueve " + at_point(3, 2)});
  EXPECT_EQ(view3d::SELECCION.ElemMostrado, 0);
  EXPECT_EQ(redraws(), before + 1);
  // A pick of nodes alone draws no bars; it draws into no list, so that
  // the model list keeps the bars for the next frame.
  const auto p = pixel_of(0, 0, 0);
  std::array<int, 10> names{};
  int hits = 0;
  view3d::SeleccionGL(16, 16, p[0], p[1], "NUDO", names, hits);
  EXPECT_EQ(names[0], model_input::CAPMODELO.MaxBarras + 1);
  view3d::VtM_pintar(1, -1, 1);
  EXPECT_TRUE(shows(6, 2, 0, element()));
  EXPECT_TRUE(support(0, 0, 0));
}

TEST_F(Picking, ClicksAddToggleOrReplaceByTheirKeys) {
  load_example("portico.dvt");
  command(40290);
  auto click = [&](double x, double y, int mods) {
    const std::string p = at_point(x, y);
    run({"raton mueve " + p, "raton pulsa 1 " + p + " mods " + std::to_string(mods), "raton suelta 1 " + p});
  };
  click(0, 0, 0);
  EXPECT_EQ(selected_nodes(), (std::vector<int>{1}));
  click(6, 4, 2);  // Control adds
  EXPECT_EQ(selected_nodes(), (std::vector<int>{1, 5}));
  EXPECT_EQ(core::trimmed(part(2)), "SN:    1   5");
  click(0, 0, 1);  // Shift toggles
  EXPECT_EQ(selected_nodes(), (std::vector<int>{5}));
  click(12, 2, 2);  // an element is added to the elements
  EXPECT_EQ(selected_elements(), (std::vector<int>{3}));
  click(6, 0, 0);  // neither replaces
  EXPECT_EQ(selected_nodes(), (std::vector<int>{2}));
  EXPECT_EQ(selected_elements(), (std::vector<int>{3}));
  // A shown node that is selected stays shown when the pointer leaves it.
  run({"raton mueve " + at_point(6, 0)});
  EXPECT_EQ(view3d::SELECCION.NudoMostrado, 2);
  run({"raton mueve " + at_point(3, 2)});
  EXPECT_EQ(view3d::SELECCION.NudoMostrado, 2);
}

TEST_F(Picking, AnAreaDraggedLeftToRightKeepsWholeElementsOnly) {
  load_example("portico.dvt");
  command(40261);
  // Round nodes 4 and 5 and the top of the columns below them.
  const std::string a = at_point(-1, 4.5), b = at_point(7, 3);
  run({"raton pulsa 1 " + a, "raton mueve " + at_point(3, 4), "raton suelta 1 " + b});
  EXPECT_EQ(selected_nodes(), (std::vector<int>{4, 5}));
  EXPECT_EQ(selected_elements(), (std::vector<int>{4}));
  EXPECT_EQ(view3d::SELECCION.LlenadoInicialDialogo, 0);
  // Right to left: every element touched; Control adds to what there is.
  run({"raton pulsa 1 " + b + " mods 2", "raton suelta 1 " + a + " mods 2"});
  EXPECT_EQ(selected_elements(), (std::vector<int>{1, 2, 4, 5}));
  // A flat drag along the beam picks 4 x 4 pixels round its middle: node 5.
  run({"raton pulsa 1 " + at_point(1, 4), "raton suelta 1 " + at_point(11, 4)});
  EXPECT_EQ(selected_nodes(), (std::vector<int>{5}));
  EXPECT_TRUE(selected_elements().empty());
  // A cancelled band (Escape) changes nothing.
  run({"raton pulsa 1 " + a, "tecla escape"});
  EXPECT_EQ(selected_nodes(), (std::vector<int>{5}));
  EXPECT_FALSE(with_prefix(platform::transcript(), "Banda: ").empty());
}

TEST_F(Picking, AZoomWindowOfHalfTheWidthAndAQuarterOfTheHeightZoomsByTwo) {
  load_example("portico.dvt");
  command(40070);
  const double s0 = view3d::VISTA.sx;
  // The window, in units, centred on node 5.
  const auto c = pixel_of(6, 4, 0);
  const platform::PixelRect r = platform::client_rect(window());
  // Units that come back as exactly these pixels (y up).
  auto units = [&](int px, int py) {
    const auto u = [](int p, int size) { return (static_cast<long long>(p) * 9999 + size - 1) / size; };
    return std::to_string(u(px, r.width)) + " " + std::to_string(u(r.height - 1 - py, r.height));
  };
  run({"raton pulsa 1 " + units(c[0] - r.width / 4, c[1] + r.height / 8),
       "raton suelta 1 " + units(c[0] + r.width / 4, c[1] - r.height / 8)});
  EXPECT_NEAR(view3d::VISTA.sx / s0, 2.0, 0.01);
  EXPECT_EQ(view3d::VISTA.sy, view3d::VISTA.sx);
  // Node 5 came to the window's centre, and column 2's foot is twice as far below.
  const auto n5 = pixel_of(6, 4, 0);
  EXPECT_NEAR(n5[0], r.width / 2.0, 2.0);
  EXPECT_NEAR(n5[1], r.height / 2.0, 2.0);
  EXPECT_TRUE(shows(6, 4, 0, view_test::colour_of(core::kNudos)));
  // Once more after a pan: the window's centre still comes to the centre.
  view3d::VISTA.tx += 0.5;
  view3d::VtM_pintar(1, -1, 1);
  const auto n4 = pixel_of(4, 4, 0);
  run({"raton pulsa 1 " + units(n4[0] - r.width / 6, n4[1] + r.height / 6),
       "raton suelta 1 " + units(n4[0] + r.width / 6, n4[1] - r.height / 6)});
  EXPECT_NEAR(view3d::VISTA.sx / s0, 6.0, 0.05);
  // The node's pixel is whole: within a pixel of its place, three times over.
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const auto after = pixel_of(4, 4, 0);
  EXPECT_NEAR(after[0], viewport[0] + viewport[2] / 2.0, 3.0);
  EXPECT_NEAR(after[1], viewport[1] + viewport[3] / 2.0, 3.0);
}

// The pick draws the model as it is shown: the members as bodies, the
// supports under the names of their nodes.
TEST_F(Picking, BodiesAndSupportsArePickedAsTheirElementsAndNodes) {
  load_example("portico.dvt");
  command(40209);
  command(40290);
  run({"raton mueve " + at_point(6, 2)});
  EXPECT_EQ(view3d::SELECCION.ElemMostrado, 2);
  // Below node 1, on its fixed support and clear of the node's own point.
  const double px = view3d::PROYECCION.TamPixel;
  run({"raton mueve " + at_point(0, -14 * px)});
  EXPECT_EQ(view3d::SELECCION.NudoMostrado, 1);
  EXPECT_EQ(core::trimmed(part(4)), "N: 1, rests.: DXDYDZGXGYGZ");
}

TEST_F(Picking, APinnedBarAndAPlateElementAreDescribed) {
  load_example("celosia.dvt");
  command(40290);
  run({"raton mueve " + at_point(2, 0)});
  EXPECT_EQ(core::trimmed(part(5)), "E: 1, BNAE,  , , , L = 4.000");

  load_example("placa.dvt");
  command(40290);
  // The middle of the first element, far from its nodes and edges.
  run({"raton mueve " + at_point(0.25, 0.125)});
  EXPECT_EQ(view3d::SELECCION.ElemMostrado, 1);
  EXPECT_EQ(core::trimmed(part(5)).substr(0, 13), "E: 1, EPTP,  ");
}

TEST_F(Picking, TheSelectionCommandsOfTheMenus) {
  load_example("portico.dvt");
  command(40264);
  EXPECT_EQ(selected_nodes().size(), 6u);
  EXPECT_EQ(selected_elements().size(), 5u);
  view3d::actSelecElems("ListaT", std::vector<int>{4});
  view3d::actSelecNudos("Sel0");
  command(40295);  // inverted: the elements, then the nodes
  EXPECT_EQ(selected_elements(), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(selected_nodes().size(), 6u);
  command(40287);  // back to before the inversion
  EXPECT_EQ(selected_elements(), (std::vector<int>{4}));
  EXPECT_TRUE(selected_nodes().empty());
  // Only the selection drawn: beam 4 with its nodes 4 and 5.
  command(40294);
  EXPECT_EQ(selected_nodes(), (std::vector<int>{4, 5}));
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumLineas, 1);
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumPuntos, 2);
  // The beam, selected, in the colour of the selection; column 2 is gone.
  EXPECT_TRUE(shows(3, 4, 0, view_test::colour_of(view3d::ATRIB_DIBUJO.ColoresCapas[1])));
  EXPECT_TRUE(all(6, 2, 0, background()));
  // Without a selected element, the notice.
  view3d::actSelecElems("Sel0");
  platform::clear_message_boxes();
  command(40294);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(core::trimmed(platform::message_boxes()[0].text), "No hay elementos seleccionados");
}

// The repository's example of selecting and picking runs as it says.
TEST(PickingExample, TheScriptSelectsByPointerAndWindowAndZooms) {
  const std::filesystem::path dir = shell_test::new_installation("seleccion");
  std::filesystem::create_directories(dir / "Datos");
  std::filesystem::copy_file(std::filesystem::path(VORTANE_SOURCE_DIR) / "examples" / "portico.dvt",
                             dir / "Datos" / "portico.dvt");
  const std::string script =
      shell_test::read_file(std::filesystem::path(VORTANE_SOURCE_DIR) / "examples" / "seleccion.guion");
  ASSERT_EQ(shell_test::run_installed(dir, script, "Datos/portico.dvt"), 0);
  const std::vector<std::string> t = shell_test::lines_of(shell_test::read_file(dir / "transcripcion.txt"));
  int at = 0;
  for (const char* step : {"Estado: 4 \"N: 1, rests.: DXDYDZGXGYGZ\"", "Estado: 2 \"SN:    1\"",
                                  "Estado: 2 \"SN:    1   5\"", "Estado: 3 \"SE:    2\"", "Banda: ventana 1 rectangulo",
                                  "Estado: 2 \"SN:    4   5\"", "Estado: 3 \"SE:    4\"", "Banda: ventana 1 rectangulo",
                                  "Imagen: ventana 1 \"Resultados/PORTICO_zoom_ventana.png\""}) {
    const int next = shell_test::find_line(t, step, at);
    ASSERT_GE(next, at) << "missing, or out of order: " << step;
    at = next + 1;
  }
  EXPECT_LT(shell_test::find_line(t, "Caja:"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace

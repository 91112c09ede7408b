// The model view drawn: the examples loaded and analysed in process, their
// model windows rendered offscreen, and pixels probed where the window
// shows model points (3 x 3 neighbourhoods), not whole images.
#include <functional>
#include <set>
#include <sstream>

#include "model_view_support.hpp"
#include "results/displacement_info.hpp"
#include "shell/messages.hpp"
#include "space_truss.hpp"
#include "view3d/diagrams.hpp"
#include "view3d/frame.hpp"
#include "view3d/members.hpp"
#include "view3d/views.hpp"
#include "view3d/visibility.hpp"

namespace {

using view_test::colour_of;
using view_test::ModelView;
using view_test::Rgb;

// The truss of the examples: nodes (0,0), (4,0), (2,3), all restrained in
// some direction (their supports in the greys of the support bodies); bars
// in the element colour.
constexpr std::array<std::array<double, 3>, 3> kTruss{{{0, 0, 0}, {4, 0, 0}, {2, 3, 0}}};

TEST_F(ModelView, TrussNodesAndBarsInTheirColoursAndTheBackgroundElsewhere) {
  load_example("celosia.dvt");
  EXPECT_EQ(core::trimmed(view3d::ATRIB_DIBUJO.NombreVista), "VistaXY");
  for (const auto& n : kTruss) EXPECT_TRUE(support(n[0], n[1], n[2])) << n[0] << " " << n[1];
  for (int i = 0; i < 3; ++i) {
    const auto& a = kTruss[static_cast<std::size_t>(i)];
    const auto& b = kTruss[static_cast<std::size_t>((i + 1) % 3)];
    EXPECT_TRUE(shows((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 0, element())) << i;
  }
  EXPECT_TRUE(all(2, 1, 0, background()));
  EXPECT_TRUE(all(-1, 2.5, 0, background()));
  // The progress of the redraw, in order.
  const auto s = status_texts();
  const std::vector<std::string> road{"\"Preproceso del modelo ...\"", "\"Fin Preproceso del modelo\"",
                                      "\"Dibujo del modelo ...\"", "\"Fin de Dibujo del modelo\""};
  ASSERT_GE(s.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(s.end() - 4, s.end()), road);
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumPuntos, 3);
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumLineas, 3);
}

TEST_F(ModelView, AxialForcesOfATrussInTheColoursOfTheirBands) {
  load_example("celosia.dvt");
  command(shell::kComandoAnalizar);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "ESFU");
  // Statics: the bottom chord in tension 10000/3, the two others in
  // compression 10000 sqrt(13)/6.
  const double chord = 10000.0 / 3.0, diagonal = -10000.0 * std::sqrt(13.0) / 6.0;
  EXPECT_NEAR(view3d::ATRIB_DIBUJO.ExtremosTipo[4][0], chord, 1e-3);
  EXPECT_NEAR(view3d::ATRIB_DIBUJO.ExtremosTipo[4][1], diagonal, 1e-3);
  EXPECT_TRUE(shows(2, 0, 0, colour_of(value_colour(chord))));
  EXPECT_TRUE(shows(1, 1.5, 0, colour_of(value_colour(diagonal))));
  EXPECT_TRUE(shows(3, 1.5, 0, colour_of(value_colour(diagonal))));
  EXPECT_NE(value_colour(chord), value_colour(diagonal));
  // The legend: its first box, at the top, in the lowest band's colour;
  // the label column holds text.
  const view3d::GeometriaLeyenda g = view3d::geometria_leyenda();
  const int xb = static_cast<int>((g.xB0 + g.xB1) / 2), yb = static_cast<int>(g.yT - g.b / 2);
  EXPECT_TRUE(near(at(xb, yb), colour_of(view3d::ATRIB_DIBUJO.ColoresBanda[2])));
  const int last = static_cast<int>(g.yT - 71.5 * g.b);
  EXPECT_TRUE(near(at(xb, last), colour_of(view3d::ATRIB_DIBUJO.ColoresBanda[73])));
  int ink = 0;
  for (int x = static_cast<int>(g.xL); x < static_cast<int>(g.xL) + 50; ++x)
    for (int y = static_cast<int>(g.yT) - 8; y < static_cast<int>(g.yT) + 8; ++y)
      if (near(at(x, y), colour_of(core::kTextoM))) ++ink;
  EXPECT_GT(ink, 5);
}

TEST_F(ModelView, PlateStressMapFillsEachElementWithTheBandsOfItsCorners) {
  load_example("placa.dvt");
  command(shell::kComandoAnalizar);
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(view3d::TIPO_RESUL.Tipo, "TENS");
  // Each element's centre: a polygon whose corner bands lie far apart is
  // cut into bands, so its centre shows a palette colour of a band between
  // them; a nearer one is shaded from its corners' colours.
  int pv = 0, pc = 0, pp = 0, pi = 0;
  ASSERT_EQ(core::BUSCA("VAPO", pv), 0);
  ASSERT_EQ(core::BUSCA("CPUN", pc), 0);
  ASSERT_EQ(core::BUSCA("IPOL", pp), 0);
  ASSERT_EQ(core::BUSCA("INPO", pi), 0);
  const int P = view3d::MODELO_GRAFICO.NumPoligonos, N = view3d::MODELO_GRAFICO.NumPuntos;
  int banded = 0;
  for (int q = 0; q < P; ++q) {
    SCOPED_TRACE(q);
    const int start = core::IA(pi)[q + P] - 1;
    double x = 0, y = 0;
    int bmin = 999, bmax = -1;
    Rgb lo{255, 255, 255}, hi{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      const int point = core::IA(pp)[start + k];
      x += core::RA(pc)[point - 1] / 4.0;
      y += core::RA(pc)[point - 1 + N] / 4.0;
      int c = 0, b = 0;
      view3d::ColorValor(core::RA(pv)[q + k * P], c, b);
      bmin = std::min(bmin, b);
      bmax = std::max(bmax, b);
      const Rgb rgb = colour_of(c);
      for (int j = 0; j < 3; ++j) {
        lo[static_cast<std::size_t>(j)] = std::min(lo[static_cast<std::size_t>(j)], rgb[static_cast<std::size_t>(j)]);
        hi[static_cast<std::size_t>(j)] = std::max(hi[static_cast<std::size_t>(j)], rgb[static_cast<std::size_t>(j)]);
      }
    }
    const auto p = pixel_of(x, y, 0);
    const Rgb c = at(p[0], p[1]);
    if (bmax - bmin > 24) {
      ++banded;
      int band = -1;
      for (int j = 2; j <= 73; ++j)
        if (near(c, colour_of(view3d::ATRIB_DIBUJO.ColoresBanda[static_cast<std::size_t>(j)]))) band = j - 1;
      EXPECT_GE(band, bmin);
      EXPECT_LE(band, bmax);
    } else {
      for (int j = 0; j < 3; ++j) {
        EXPECT_GE(c[static_cast<std::size_t>(j)], lo[static_cast<std::size_t>(j)] - 2);
        EXPECT_LE(c[static_cast<std::size_t>(j)], hi[static_cast<std::size_t>(j)] + 2);
      }
    }
  }
  EXPECT_GT(banded, 0);
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumPoligonos, 32);
}

// The displacement map: the range of the lengths of the nodes'
// translations, kept by the element pass, which has no values of its own
// for it; the bars graded from their nodes' colours, the plate's polygons
// coloured by their corners' nodes.
TEST_F(ModelView, DisplacementMapTakesTheRangeOfTheNodesAndColoursByIt) {
  for (const char* example : {"portico.dvt", "placa.dvt"}) {
    SCOPED_TRACE(example);
    load_example(example);
    command(shell::kComandoAnalizar);
    ASSERT_EQ(core::STATUS, 0);
    command(40248);
    ASSERT_EQ(core::STATUS, 0);
    ASSERT_EQ(view3d::TIPO_RESUL.Tipo, "DESP");
    ASSERT_EQ(view3d::TIPO_RESUL.CompDesplazamiento, 0);
    double lo = 1e30, hi = -1e30;
    std::vector<double> length(static_cast<std::size_t>(view3d::MODELO_GRAFICO.NumPuntos) + 1, 0.0);
    int pn = 0, pi = 0;
    ASSERT_EQ(core::BUSCA("NUPU", pn), 0);
    ASSERT_EQ(core::BUSCA("ICPU", pi), 0);
    for (int k = 1; k <= view3d::MODELO_GRAFICO.NumPuntos; ++k) {
      std::array<double, 6> d{};
      int flag = 0;
      ASSERT_EQ(results::inf_desp(core::IA(pn)[k - 1], 1, "DESN", flag, d), 0);
      const double v = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      length[static_cast<std::size_t>(k)] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    ASSERT_GT(hi - lo, 1e-6);
    const view3d::AtribDibujo& a = view3d::ATRIB_DIBUJO;
    const auto& range = a.ExtremosTipo[3];
    EXPECT_NEAR(range[0], hi, 1e-9 + 1e-6 * hi);
    EXPECT_NEAR(range[1], lo, 1e-9 + 1e-6 * hi);
    EXPECT_EQ(a.Uniforme, 0);
    EXPECT_NEAR(a.Niveles[0], lo, 1e-6 * hi);
    EXPECT_NEAR(a.Niveles[static_cast<std::size_t>(a.NumColores - 3)], hi, 1e-6 * hi);
    // Each point in the colour of its value under that range, and the
    // points span more than one band.
    std::set<int> colours;
    for (int k = 1; k <= view3d::MODELO_GRAFICO.NumPuntos; ++k) {
      EXPECT_EQ(core::IA(pi)[k - 1], value_colour(length[static_cast<std::size_t>(k)])) << k;
      colours.insert(core::IA(pi)[k - 1]);
    }
    EXPECT_GT(colours.size(), 2u);
  }
}

// A repaint of the window (an expose) gives the picture the map had when
// it was first drawn, and so does every later one: no state of one frame
// is left for the next to draw with.
TEST_F(ModelView, ARepaintGivesTheSamePicture) {
  load_text("cubo.dvt", testsupport::celosia_espacial(3, "CUBO").text);
  command(shell::kComandoAnalizar);
  ASSERT_EQ(core::STATUS, 0);
  const std::vector<std::uint8_t> first = platform::window_raster(window()).rgba;
  ASSERT_FALSE(first.empty());
  platform::REGMENSAJE m;
  m.win = window();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    shell::MensajeVentanaModelo(platform::kExpose, m);
    const std::vector<std::uint8_t>& again = platform::window_raster(window()).rgba;
    ASSERT_EQ(again.size(), first.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < first.size(); ++k) differ += again[k] != first[k] ? 1 : 0;
    EXPECT_EQ(differ, 0u);
  }
}

// While a drawing keeps what it looks up, every element's kind, the ends of
// every bar and every node's type come from the tables of all of them: the
// answers of the questions asked one by one, for bars, frames and plates,
// and for numbers that name nothing.
TEST_F(ModelView, KindsAndNodeTypesKeptForADrawingAreThoseAskedOneByOne) {
  for (const char* example : {"celosia.dvt", "portico.dvt", "placa.dvt", "estructura_espacial.dvt"}) {
    SCOPED_TRACE(example);
    load_example(example);
    const int elements = core::TAMMODELO.NumElementos;
    const int nodes = static_cast<int>(view3d::MODELO_GRAFICO.PuntoDeNudo.size());
    ASSERT_GT(elements, 0);
    struct Respuesta {
      int rc = 0, kind = 0;
      std::string type;
      view3d::Vertice I{}, J{};
    };
    auto ask = [&] {
      std::vector<Respuesta> out;
      for (int e = 1; e <= elements; ++e) {
        Respuesta r;
        r.rc = view3d::tipo_de_elemento(e, r.kind, r.type);
        if (r.rc == 0 && (r.kind == 1 || r.kind == 2)) r.rc = view3d::extremos_elemento(e, 1, 0.0f, r.I, r.J);
        out.push_back(r);
      }
      for (int n = 0; n <= nodes; ++n) {
        Respuesta r;
        r.rc = view3d::tipo_de_nudo(n, r.kind);
        out.push_back(r);
      }
      return out;
    };
    const std::vector<Respuesta> one_by_one = ask();
    std::vector<Respuesta> kept;
    {
      const view3d::PosicionesRetenidas retained;
      kept = ask();
    }
    ASSERT_EQ(kept.size(), one_by_one.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].rc, one_by_one[i].rc) << i;
      EXPECT_EQ(kept[i].kind, one_by_one[i].kind) << i;
      EXPECT_EQ(kept[i].type, one_by_one[i].type) << i;
      EXPECT_EQ(kept[i].I, one_by_one[i].I) << i;
      EXPECT_EQ(kept[i].J, one_by_one[i].J) << i;
    }
    EXPECT_EQ(one_by_one.front().rc, 0);
    EXPECT_NE(one_by_one[static_cast<std::size_t>(elements)].rc, 0) << "node 0 names no node";
    core::STATUS = 0;
  }
}

TEST_F(ModelView, PlaneFrameInXZIsSeenFromNegativeYAndASpaceFrameFromTheFourthOctant) {
  load_text("xz.dvt",
            "*CONTROL DEL PROBLEMA\nIDPR = PXZ\nTITU = \"Portico XZ\"\nIDPU = TOEF\nTIPEJ = AMEF\n"
            "TIPEST = EP_NR_XZ\nPAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\n"
            "TIPAN = LINE\n>COORDENADAS\n1 0 0 0\n2 0 0 3\n3 5 0 3\n4 5 0 0\n>RESTRICCIONES\nTODO DY GX GZ\n"
            "1 DX DZ GY\n4 DX DZ GY\n>MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n1 0.01 0 0 0 8.0E-5 8.0E-5\n"
            ">ELEMENTOS\nGRUP BNR\n1 1 2 1 1\n2 2 3 1 1\n3 3 4 1 1\n>CARGAS\nESTADO \"H\"\nCARGAS EN NUDOS\n"
            "2 1000 0 0\n*FIN\n");
  EXPECT_EQ(core::trimmed(view3d::ATRIB_DIBUJO.NombreVista), "VistaXZN");
  EXPECT_EQ(core::trimmed(view3d::CAMARA.EjeArriba), "EjeZ");
  EXPECT_LT(view3d::CAMARA.Ojo[1], view3d::CAMARA.Motivo[1]);
  for (const auto& m : std::vector<std::array<double, 3>>{{0, 0, 1.5}, {2.5, 0, 3}, {5, 0, 1.5}})
    EXPECT_TRUE(shows(m[0], m[1], m[2], element())) << m[0] << " " << m[2];
  EXPECT_TRUE(all(2.5, 0, 1.5, background()));
  // The beam is above the columns' feet on the screen: Z is up.
  EXPECT_GT(pixel_of(2.5, 0, 3)[1], pixel_of(0, 0, 0)[1]);

  load_example("estructura_espacial.dvt");
  EXPECT_EQ(core::trimmed(view3d::ATRIB_DIBUJO.NombreVista), "VistaXYZ4");
  EXPECT_EQ(view3d::MODELO_GRAFICO.NumPuntos, 27);
}

TEST_F(ModelView, TenUpKeysInZoomModeScaleByTheSinglePrecisionStep) {
  load_example("portico.dvt");
  const double cx = view3d::CAMARA.Motivo[0], cy = view3d::CAMARA.Motivo[1];
  const auto centre = pixel_of(cx, cy, 0);
  const auto before = pixel_of(0, 0, 0);
  view3d::VISTA.ModoTeclado = 3;
  platform::REGMENSAJE key;
  key.win = window();
  key.value1 = 258;
  for (int i = 0; i < 10; ++i) view3d::VtM_teclado(key);
  double f = 1.0;
  for (int i = 0; i < 10; ++i) f *= 1.0199999809265137;  // 1.02 in single precision
  EXPECT_EQ(view3d::VISTA.sx, f);
  double bx = 0, by = 0, ax = 0, ay = 0, cxp = 0, cyp = 0;
  view3d::ProyectaPunto(window(), cx, cy, 0, cxp, cyp);
  view3d::ProyectaPunto(window(), 0, 0, 0, ax, ay);
  bx = before[0] + 0.5 - (centre[0] + 0.5);
  (void)by;
  EXPECT_NEAR((ax - cxp) / bx, std::pow(1.02, 10), 2e-2);
  EXPECT_TRUE(support(0, 0, 0));
  // The wheel and keys redraw only inside the scissor box; the frame stays whole.
  EXPECT_EQ(core::STATUS, 0);
}

TEST_F(ModelView, ConicalProjectionStillShowsTheModelWhereItProjects) {
  load_example("portico.dvt");
  command(40099);
  ASSERT_EQ(view3d::ATRIB_DIBUJO.ProyeccionOrtogonal, 0);
  ASSERT_EQ(core::STATUS, 0);
  int drawn = 0;
  for (const auto& n : std::vector<std::array<double, 3>>{{0, 0, 0}, {0, 4, 0}, {6, 4, 0}, {12, 4, 0}}) {
    const auto p = pixel_of(n[0], n[1], n[2]);
    bool ink = false;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) ink = ink || !near(at(p[0] + dx, p[1] + dy), background());
    drawn += ink ? 1 : 0;
  }
  EXPECT_GE(drawn, 3);
  // A pixel is the world length it covers at the viewed point.
  EXPECT_GT(view3d::PROYECCION.TamPixel, 0.0);
  EXPECT_LT(view3d::PROYECCION.TamPixel, 1.0);
}

TEST_F(ModelView, ManyPolygonsRunTheMessagePumpEveryFiveThousand) {
  std::string text =
      "*CONTROL DEL PROBLEMA\nIDPR = MALLA\nTITU = \"Malla\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EP_EF_XY\n"
      "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  // A mesh of 120 x 100 four-node elements, generated row by row.
  text += "1 0 0 0 L 121 1 1 0 0\nP 101 121 0 1 0\n";
  text += ">RESTRICCIONES\nTODO DZ GX GY GZ\n1 DX DY\n2 DX DY\n>MATERIALES\n1 2.1E11 0 0.3 78500\n"
          ">PROPIEDADES\n1 0.01\n>ELEMENTOS\nGRUP EPTP 4\n1 1 2 123 122 1 1 0 0 L 120 1 1 1 1 1\n"
          "P 100 120 121 121 121 121\n>CARGAS\nESTADO \"P\"\nCARGAS EN NUDOS\n12221 0 -1000 0\n";
  text += "*FIN\n";
  platform::clear_transcript();
  load_text("malla.dvt", text);
  ASSERT_EQ(view3d::MODELO_GRAFICO.NumPoligonos, 12000);
  std::vector<std::string> kpol;
  for (const std::string& s : status_texts())
    if (s.find("kpol:") != std::string::npos) kpol.push_back(s);
  ASSERT_EQ(kpol.size(), 2u);
  EXPECT_EQ(kpol[0], "\"Dibujo polígonos. kpol:    5000/   12000\"");
  EXPECT_EQ(kpol[1], "\"Dibujo polígonos. kpol:   10000/   12000\"");
}

TEST_F(ModelView, ADeformationFactorIsKeptWhole) {
  load_example("portico.dvt");
  command(shell::kComandoAnalizar);
  view3d::TIPO_RESUL.FactorDeformada = 0.5f;
  view3d::RefrescarModelo();
  EXPECT_EQ(view3d::TIPO_RESUL.FactorDeformada, 0.5f);
}

// The built-in design problems draw themselves in their current design:
// pixels are probed on the legs of the footing above the pedestal and on
// the load arrows above the girder, where nothing else of the drawing
// stands.  The drawing model's points are read back from CPUN.
std::array<double, 3> drawn_point(int p) {
  int nf = 0, nc = 0, np = 0, words = 0, pos = 0;
  std::string type;
  EXPECT_EQ(core::TAMANO("CPUN", nf, nc, np, type, words), 0);
  EXPECT_EQ(core::BUSCA("CPUN", pos), 0);
  const float* c = core::RA(pos);
  return {c[p - 1], c[p - 1 + nf], c[p - 1 + 2 * nf]};
}

TEST_F(ModelView, TheBuiltInProblemsAreDrawnInTheirDesign) {
  struct Case {
    std::string example;
    std::array<int, 2> segment;  // two points of the drawing joined by a line
  };
  // The upper part of a footing's leg; the second point load's arrow, after
  // the girder's 34 points, its 5 braced points and 11 pairs of stiffeners.
  const Case cases[] = {{"zapata_cim2.dvt", {42, 46}}, {"viga_va10.dvt", {218, 219}}};
  for (const Case& c : cases) {
    load_example(c.example);
    const auto a = drawn_point(c.segment[0]), b = drawn_point(c.segment[1]);
    int ink = 0;
    for (double t : {0.3, 0.5, 0.7}) {
      const auto p = pixel_of(a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]));
      bool any = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) any = any || !near(at(p[0] + dx, p[1] + dy), background());
      ink += any ? 1 : 0;
    }
    EXPECT_EQ(ink, 3) << c.example;
  }
  EXPECT_EQ(core::trimmed(view3d::CAMARA.EjeArriba), "EjeY") << "the girder stands in the view's y";
}

}  // namespace

namespace {

// The supports of the five kinds drawn directly by the quadrics or together
// from their tessellated bodies, lit as the model list lights them: the
// window's pixels after each.
std::vector<std::uint8_t> support_pixels(int win, bool together, float S) {
  using view3d::Apoyo;
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (together) view3d::EmpiezaLoteApoyos();
  const auto& m = view3d::CAMARA.Motivo;
  int at = -2;
  for (const Apoyo k : {Apoyo::RodilloX, Apoyo::RodilloY, Apoyo::RodilloZ, Apoyo::Articulado, Apoyo::Empotrado})
    view3d::SimbolosApoyos(k, static_cast<float>(m[0] + 4.0 * S * at++), static_cast<float>(m[1]), static_cast<float>(m[2]), S);
  if (together) view3d::DibujaLoteApoyos();
  glFinish();
  const platform::PixelRect r = platform::client_rect(win);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4);
  glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

}  // namespace

// The supports drawn together from the bodies made once for each kind show
// the pictures of the quadrics drawn for each support, lit and unlit.
TEST_F(ModelView, SupportsDrawnTogetherShowTheBodiesOfTheirQuadrics) {
  load_example("celosia.dvt");
  for (const int light : {1, 0}) {
    SCOPED_TRACE(light);
    view3d::INTERACCION.Iluminacion = light;
    ASSERT_EQ(view3d::SeleccionaVentanaModelo(window()), 0);
    view3d::VtM_transformacion();
    view3d::EstadoGL("Activar");
    glEnable(GL_DEPTH_TEST);
    const float S = 6.0f * view3d::tamano_apoyos();
    view3d::PreparaGlifosApoyos(S, view3d::PROYECCION.Alfa);
    const std::vector<std::uint8_t> each = support_pixels(window(), false, S);
    const std::vector<std::uint8_t> together = support_pixels(window(), true, S);
    view3d::EstadoGL("Desactivar");
    ASSERT_EQ(each.size(), together.size());
    std::size_t drawn = 0, differ = 0;
    for (std::size_t k = 0; k < each.size(); k += 4) {
      drawn += each[k] + each[k + 1] + each[k + 2] != 0 ? 1 : 0;
      differ += std::equal(&each[k], &each[k] + 3, &together[k]) ? 0 : 1;
    }
    EXPECT_GT(drawn, 500u);
    // An outline and the face it lies on meet at equal depths, where the
    // rounding of the two transforms may give the odd pixel to the other.
    EXPECT_LE(differ * 1000, drawn) << differ << " of " << drawn;
  }
}

namespace {

// A plane grid of n x n nodes in XY, joined along both directions, every
// node restrained in DZ (a roller under each) and the first row held.
std::string rejilla_apoyada(int n) {
  std::ostringstream out;
  out << "*CONTROL DEL PROBLEMA\nIDPR = REJILLA\nTITU = \"Rejilla\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NA\n"
         "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) out << 1 + i + n * j << ' ' << i << ' ' << j << " 0\n";
  out << ">RESTRICCIONES\nTODO GX GY GZ\n{1 A " << n * n << "} DZ\n{1 A " << n << "} DX DY\n"
      << ">MATERIALES\n1 2.1E11 0 0.3 78500\n>PROPIEDADES\n1 0.002\n>ELEMENTOS\nGRUP BNA\n";
  int bar = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i + 1 < n) out << ++bar << ' ' << 1 + i + n * j << ' ' << 2 + i + n * j << " 1 1\n";
      if (j + 1 < n) out << ++bar << ' ' << 1 + i + n * j << ' ' << 1 + i + n * (j + 1) << " 1 1\n";
    }
  out << ">CARGAS\nESTADO \"G\"\nPESO PROPIO\n0 0 -1\n*FIN\n";
  return out.str();
}

// The model window's picture drawn again, with the support copies that
// leave nothing left out or all drawn.
std::vector<std::uint8_t> picture(bool leave_out) {
  view3d::OcultacionApoyos(leave_out);
  view3d::DibujoModelo();
  view3d::OcultacionApoyos(true);
  return platform::window_raster(shell::VENTANAS.ihModelo[0]).rgba;
}

}  // namespace

// Where many supports are drawn, the copies that lie behind what the frame
// already holds or outside the window are not drawn, and the picture is
// the one with every copy drawn: from above, zoomed out until the points
// cover the copies under their plane, in the first octant, zoomed in past
// the window's edges in parallel and in conical projection, and as solids
// under lighting.
TEST_F(ModelView, SupportsThatLeaveNothingInTheFrameAreNotDrawnAndThePictureStays) {
  load_text("rejilla.dvt", rejilla_apoyada(36));
  auto zoom = [](double f) {
    view3d::VISTA.sx *= f;
    view3d::VISTA.sy *= f;
    view3d::VISTA.sz *= f;
  };
  struct Vista {
    const char* name;
    std::function<void()> set;
    bool leaves_out;  // whether copies must be left out
  };
  const std::vector<Vista> views{
      {"above", [] {}, false},
      {"above, zoomed out", [&] { zoom(0.08); }, true},
      {"first octant, zoomed out", [&] { command(40311); zoom(0.08); }, false},
      {"zoomed in", [&] { zoom(50.0); }, true},
      {"conical, zoomed in", [&] { command(40099); zoom(20.0); }, true},
      {"solid and lit, zoomed out", [&] { command(40209); zoom(0.08); }, false},
  };
  for (const Vista& v : views) {
    SCOPED_TRACE(v.name);
    v.set();
    ASSERT_EQ(core::STATUS, 0);
    const std::vector<std::uint8_t> all = picture(false);
    EXPECT_EQ(view3d::CopiasApoyosOmitidas(), 0u);
    const std::vector<std::uint8_t> fewer = picture(true);
    if (v.leaves_out) {
      EXPECT_GT(view3d::CopiasApoyosOmitidas(), 1000u);
    }
    ASSERT_EQ(all.size(), fewer.size());
    std::size_t differ = 0, ink = 0;
    const Rgb back = background();
    for (std::size_t k = 0; k < all.size(); k += 4) {
      differ += std::equal(&all[k], &all[k] + 3, &fewer[k]) ? 0 : 1;
      ink += near({all[k], all[k + 1], all[k + 2]}, back) ? 0 : 1;
    }
    EXPECT_GT(ink, 1000u);
    EXPECT_EQ(differ, 0u);
  }
}

// The 2-pixel points of the nodes drawn together from arrays give the
// picture of each drawn in its turn, between the rotation rings that cut
// their runs and under the normals the supports leave, unlit and lit.
TEST_F(ModelView, PointsDrawnTogetherGiveThePictureOfEachDrawnInItsTurn) {
  std::ostringstream text;
  constexpr int n = 20;
  text << "*CONTROL DEL PROBLEMA\nIDPR = PUNTOS\nTITU = \"Puntos\"\nIDPU = TOEF\nTIPEJ = AMEF\nTIPEST = EE_NR\n"
          "PAEF = ULVO\nSISUNI = SI\n*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) text << 1 + i + n * j << ' ' << i << ' ' << j << " 0\n";
  // Rollers under the first half, rings about X in the first row and round
  // the middle, nothing on the rest.
  text << ">RESTRICCIONES\n{1 A " << n * n / 2 << "} DZ\n{1 A " << n << "} GX\n{" << n * n / 2 - 5 << " A "
       << n * n / 2 + 5 << "} GX\n>MATERIALES\n1 2.1E11 0 0.3\n>PROPIEDADES\n1 0.01 0 0 0 8.0E-5 8.0E-5\n"
       << ">ELEMENTOS\nGRUP BNR\n";
  int bar = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i + 1 < n; ++i) text << ++bar << ' ' << 1 + i + n * j << ' ' << 2 + i + n * j << " 1 1\n";
  text << ">CARGAS\nESTADO \"H\"\nCARGAS EN NUDOS\n2 1000 0 0\n*FIN\n";
  load_text("puntos.dvt", text.str());
  for (const bool solid : {false, true}) {
    SCOPED_TRACE(solid);
    if (solid) command(40209);
    ASSERT_EQ(core::STATUS, 0);
    const std::vector<std::uint8_t> each = drawn_with(view3d::PuntosJuntos, false),
                                    together = drawn_with(view3d::PuntosJuntos, true);
    ASSERT_EQ(each.size(), together.size());
    const auto [differ, nodes] = compare(each, together, colour_of(core::kNudos));
    EXPECT_GT(nodes, 100u);
    EXPECT_EQ(differ, 0u);
  }
}

// A result map joins each run of stations of one colour along a bar into
// one segment: the picture is the one of every station's segment drawn in
// its turn, on a truss (one colour a bar), a plane frame (moments that
// change colour along the beams) and a space truss seen obliquely, where a
// rasterised joint may fall a pixel apart (a handful of pixels, whose count
// moves with the build's rounding of the vertices; merging across colours
// changes thousands).
TEST_F(ModelView, AMapsRunsOfOneColourGiveThePictureOfItsStations) {
  struct Case {
    const char* what;
    std::function<void()> load;
    std::size_t most_differing;
  };
  const Case cases[] = {
      {"plane truss", [this] { load_example("celosia.dvt"); }, 0},
      {"plane frame", [this] { load_example("portico.dvt"); }, 0},
      {"space truss", [this] { load_example("estructura_espacial.dvt"); }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.load();
    command(shell::kComandoAnalizar);
    ASSERT_EQ(core::STATUS, 0);
    ASSERT_NE(view3d::ATRIB_DIBUJO.DiagColores, 0);
    const std::vector<std::uint8_t> each = drawn_with(view3d::TramosJuntos, false),
                                    joined = drawn_with(view3d::TramosJuntos, true);
    ASSERT_EQ(each.size(), joined.size());
    const auto [differ, background_pixels] = compare(each, joined, background());
    EXPECT_GT(each.size() / 4 - background_pixels, 1000u);
    EXPECT_LE(differ, c.most_differing);
  }
}

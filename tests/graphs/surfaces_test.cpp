// The graph-data files and the surface graphs: both file formats written
// and read back, short and broken files, the steps of the surface drawing
// (z factor, filters, grid size, zmin steps, thousands, titles, legend),
// the parameter-study graphs and their window, and the pictures probed at
// known pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_files.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "input/files.hpp"
#include "platform/message_box.hpp"
#include "platform/surface_charts.hpp"
#include "platform/toolkit.hpp"

namespace {

namespace fs = std::filesystem;
using namespace core::literals;

// The unit number the writer test opens its file on. If an ASSERT ends that test before
// close_unit, close_all_units in TearDown still releases it.
constexpr int kUnidad = 61;

// Gives a test a reset toolkit with one selected drawing window and a temporary results folder.
// Two hooks stand in for the user interface: one opens the surface window and counts the openings
// in ventanas_, the other answers the file dialog from respuesta_ and elegido_ and records the
// kind asked for in dialogos_. The drawing tests then read the outcome through UltimaSuperficie,
// the message boxes and the pixels of the window.
class Surfaces : public testing::Test {
 protected:
  void SetUp() override {
    platform::reset_toolkit();
    platform::open_main_window(128);
    platform::place_main_window(0, 0, 1280, 1024, 0, 167);
    win_ = platform::open_child_window_pixels(0, 0, 0, 708, 630, "");
    platform::select_window(win_);
    // A fatal failure in SetUp makes googletest skip the test body, so no pixel is probed in a
    // window that came out too small.
    ASSERT_GT(ras().width, 400);
    core::IniColores();
    core::FICHSES = {};
    core::STATUS = 0;
    platform::clear_message_boxes();
    graphs::IniConsolaGraficos();
    graphs::VENTANAS_GRAFICOS = {};
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests of one process share the path one after another, so TearDown has to empty it.
    dir_ = fs::temp_directory_path() / ("vortane_surfaces_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    carpeta_ = input::CARPETAS.DirResultados;
    // The code under test finds datosxyz.grf through this setting, so the folder has to match the
    // one write() and path() use. The old value is kept in carpeta_ and put back by TearDown.
    input::CARPETAS.DirResultados = dir_.string() + "/";
    graphs::HOOKS_SUPERFICIES = {};
    // Both hooks capture this, so they must be cleared before the fixture is destroyed; TearDown
    // does it.
    graphs::HOOKS_SUPERFICIES.VentanaSuperficie = [this](int& h) {
      ++ventanas_;
      h = platform::open_child_window_pixels(0, 50, 100, 508, 430, "Ventana de la superficie del problema"_l1);
    };
    graphs::HOOKS_SUPERFICIES.SeleccionArchivos = [this](std::string_view kind, std::string& path) {
      dialogos_.emplace_back(kind);
      // The answer travels in core::STATUS: 0 for a chosen file, 1 for a failure and 2 for a
      // cancelled dialog. The path is filled only for 0.
      core::STATUS = respuesta_;
      path = respuesta_ == 0 ? elegido_ : std::string();
    };
  }
  void TearDown() override {
    // Units are closed first, so that no file is still open when the folder is removed below.
    core::close_all_units();
    graphs::HOOKS_SUPERFICIES = {};
    graphs::VENTANAS_GRAFICOS = {};
    graphs::IniConsolaGraficos();
    input::CARPETAS.DirResultados = carpeta_;
    core::STATUS = 0;
    platform::clear_message_boxes();
    platform::reset_toolkit();
    std::error_code ec;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // TearDown.
    fs::remove_all(dir_, ec);
  }

  platform::Raster& ras() { return platform::window_raster(win_); }
  std::string path(std::string_view leaf) const { return (dir_ / leaf).string(); }
  void write(std::string_view leaf, const std::string& text) const { std::ofstream(path(leaf)) << text; }
  static std::vector<std::string> lines_of(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  // Searches for part of a text in the boxes shown since they were last cleared. A test that
  // checks two notices in turn has to clear them in between, or the first could satisfy the second
  // check.
  static bool boxed(std::string_view text) {
    for (const platform::MessageBoxRecord& b : platform::message_boxes())
      if (b.text.find(text) != std::string::npos) return true;
    return false;
  }
  // The packed colour of image pixel (x, y), top row first.
  std::int32_t colour_at(int x, int y) {
    // Four bytes per pixel, rows one after another: in an image 708 wide, pixel (2, 1) starts at
    // byte (1 * 708 + 2) * 4 = 2840.
    const std::uint8_t* p = &ras().rgba[(static_cast<std::size_t>(y) * ras().width + x) * 4];
    return platform::pack_rgb(p[0], p[1], p[2]);
  }

  // Draws the points with the settings as they stand.
  const graphs::Superficie3D& draw(std::vector<float> x, std::vector<float> y, std::vector<float>& z, float zmin,
                                   float zmax, std::string_view ztitle = "Fp") {
    // z is the caller's own vector because the drawing may write scaled values back into it. zmin
    // is a copy that the drawing may lower, and zmin_ keeps what it became. The returned reference
    // follows the last surface, so a later drawing changes what an earlier result shows.
    graphs::DibSuperficie3D(static_cast<int>(z.size()), x, y, z, "T", "X", "Y", ztitle, zmin, zmax);
    zmin_ = zmin;
    return graphs::UltimaSuperficie();
  }

  int win_ = -1;
  fs::path dir_;
  std::string carpeta_;
  int ventanas_ = 0;
  std::vector<std::string> dialogos_;
  int respuesta_ = 0;
  std::string elegido_;
  float zmin_ = 0.0f;
};

// ---- the files ------------------------------------------------------------------------

TEST_F(Surfaces, TheFitSurfaceFileRoundTripsItsHeaderAndRecordsWithTheCap) {
  ASSERT_EQ(core::open_unit(kUnidad, path("datosxyz.grf"), core::OpenStatus::Replace, core::Form::Formatted), 0);
  // The header announces 30 generations of 20 individuals with 4 variables, that is 600 records,
  // of which two are written below.
  ASSERT_EQ(graphs::EscCabeceraXYZ(kUnidad, 30, 20, 4), 0);
  const std::vector<std::vector<double>> x{{0.1, 2.0, -3.5, 1.0e-7}, {1.0 / 3.0, 4.0, 5.0, 6.0}};
  ASSERT_EQ(graphs::EscRegistroXYZ(kUnidad, 1, x[0], 12.5, 30.0), 0);
  ASSERT_EQ(graphs::EscRegistroXYZ(kUnidad, 2, x[1], 95.0, 30.0), 0);  // capped
  // Still open on the writer's unit: the reader sees every record.
  graphs::DatosXYZ d;
  ASSERT_EQ(graphs::LeeArchivoXYZ(path("datosxyz.grf"), d), 0);
  EXPECT_EQ(d.ngen, 30);
  EXPECT_EQ(d.npop, 20);
  EXPECT_EQ(d.nvar, 4);
  ASSERT_EQ(d.registros(), 2);  // fewer than 30 x 20: only those present
  // Values are stored record after record, four to a record here. They compare exactly equal, so
  // the file must carry enough digits for 1/3 and 1.0e-7 to come back as the same doubles.
  EXPECT_EQ(d.x, (std::vector<double>{0.1, 2.0, -3.5, 1.0e-7, 1.0 / 3.0, 4.0, 5.0, 6.0}));
  EXPECT_EQ(d.z, (std::vector<float>{12.5f, 30.0f}));
  core::close_unit(kUnidad);
  const std::vector<std::string> l = lines_of(path("datosxyz.grf"));
  // Splitting at blanks checks the three header numbers without fixing the widths of their
  // columns.
  std::istringstream h(l.at(0));
  std::vector<std::string> header;
  for (std::string w; h >> w;) header.push_back(w);
  EXPECT_EQ(header, (std::vector<std::string>{"30", "20", "4"}));
}

TEST_F(Surfaces, ShortOrBrokenFitSurfaceFilesReadOnlyTheRecordsPresent) {
  // rc is 1 when the header cannot be used and 0 as soon as it can, even with no record after it.
  // records counts the complete records before the first bad or missing value.
  struct Caso {
    const char* text;
    int rc, records;
  } casos[] = {
      {"", 1, 0},
      {"3 2\n", 1, 0},                             // short header
      {"tres 2 2\n1 1 1 1\n", 1, 0},                // unreadable header
      {"3 2 0\n", 1, 0},                           // no variables
      {"3 2 2000000000\n1 1 1\n", 1, 0},          // more than any problem has
      {"3 2 2\n", 0, 0},                           // header only
      {"3 2 2\n1 1.0 2.0 5.0\n2 1.5\n", 0, 1},     // the last record cut short
      {"3 2 2\n1 1.0 2.0 5.0\n2 x 2 2\n3 1 1 1\n", 0, 1},  // unreadable values stop the reading
      {"1 2 2\n1 1 1 1\n2 2 2 2\n3 3 3 3\n", 0, 2},  // past the header's count
      {"3 2 2\n1 1.0\n 2.0 5.0\n2 1D0,2D0,3E0\n", 0, 2},  // records running on, D exponents, commas
  };
  for (const Caso& c : casos) {
    write("datosxyz.grf", c.text);
    graphs::DatosXYZ d;
    EXPECT_EQ(graphs::LeeArchivoXYZ(path("datosxyz.grf"), d), c.rc) << c.text;
    EXPECT_EQ(d.registros(), c.records) << c.text;
    // x holds nvar values for each accepted record, so a record cut short must leave none of its
    // values behind. The max keeps a negative nvar from a failed header out of the product.
    EXPECT_EQ(d.x.size(), static_cast<std::size_t>(c.records * std::max(d.nvar, 0))) << c.text;
  }
  graphs::DatosXYZ d;
  EXPECT_EQ(graphs::LeeArchivoXYZ(path("none.grf"), d), 1);
}

TEST_F(Surfaces, TheStudyFileRoundTripsInItsColumns) {
  graphs::RegistroEstudio r{7, 2, 1, 0.05, 1.001, 123.456, 17, 4567.891, 130.25, -10000};
  const std::string header = graphs::CabeceraEstudio(12, 2, "Crossover rate", "Mutation rate", "PCPM", false);
  const std::string line = graphs::LineaEstudio(r);
  // The widths in order: case count 6, runs per point 4, a 2-wide number, a blank and a quote, two
  // axis titles of 24, the title of 100, with 3 characters between titles and a closing quote.
  // That makes 169.
  EXPECT_EQ(header.size(), 6u + 4 + 2 + 2 + 24 + 3 + 24 + 3 + 100 + 1);
  EXPECT_EQ(header.substr(0, 14), "    12   2 2 '");
  // With the last argument true the case count takes 4 columns instead of 6, so the opening quote
  // moves from column 14 to column 12.
  EXPECT_EQ(graphs::CabeceraEstudio(12, 2, "a", "b", "c", true).substr(0, 12), "  12   2 2 '");
  // Three integers of 5, three values of 15, one integer of 5, two means of 15 and a last field of
  // 15 give 110 characters. The offsets 15, 60, 65 and 95 used below follow from these widths.
  EXPECT_EQ(line.size(), 3u * 5 + 3 * 15 + 5 + 2 * 15 + 15);
  EXPECT_EQ(line.substr(0, 15), "    7    2    1");
  EXPECT_EQ(line.substr(60, 5), "   17");
  // The values in scientific form: three decimals, six for the means.
  EXPECT_EQ(line.substr(15, 45), "      5.000E-02      1.001E+00      1.235E+02");
  EXPECT_EQ(line.substr(65, 30), "   4.567891E+03   1.302500E+02");
  EXPECT_EQ(line.substr(95), "         -10000");
  write("PCPM.grf", header + "\n" + line + "\n");
  graphs::DatosEstudio d;
  ASSERT_EQ(graphs::LeeArchivoEstudio(path("PCPM.grf"), d), 0);
  // The count comes from the header as written, while registros holds the single run present. A
  // reader of this data must not take casos as the size of registros.
  EXPECT_EQ(d.casos, 12);
  EXPECT_EQ(d.por_punto, 2);
  // The axis title comes back padded to 32 characters although its field in the file is 24 wide.
  EXPECT_EQ(d.titulo_x, core::padded("Crossover rate", 32));
  EXPECT_EQ(d.titulo, core::padded("PCPM", 100));
  ASSERT_EQ(d.registros.size(), 1u);
  const graphs::RegistroEstudio& b = d.registros[0];
  EXPECT_EQ(b.punto, 7);
  EXPECT_EQ(b.externa, 2);
  EXPECT_EQ(b.NIterDV, 17);
  EXPECT_DOUBLE_EQ(b.x, 0.05);
  EXPECT_DOUBLE_EQ(b.y, 1.001);  // three decimals
  // 123.456 was written as 1.235E+02, so the round trip yields 123.5. The means have six decimals
  // and 4567.891 survives as 4.567891E+03.
  EXPECT_DOUBLE_EQ(b.FVOpt, 123.5);
  EXPECT_NEAR(b.FPMedia, 4567.891, 1e-9);
  EXPECT_NEAR(b.MedFVOpt, 130.25, 1e-9);
  // The design file: the fields, then the variables five a line.
  const std::vector<double> v{1, 2, 3, 4, 5, 6, 7};
  const std::vector<std::string> dl = graphs::LineasDisenoEstudio(r, v);
  // Seven variables make one line of five (5 * 15 = 75 characters) and one of two (30), after the
  // line with the run's fields.
  ASSERT_EQ(dl.size(), 3u);
  EXPECT_EQ(dl[0], "... Caso: " + line);
  EXPECT_EQ(dl[1].size(), 75u);
  EXPECT_EQ(dl[1].substr(0, 30), "      1.000E+00      2.000E+00");
  EXPECT_EQ(dl[2].size(), 30u);
}

TEST_F(Surfaces, AStudyFileReadsItsLinesUpToTheFirstBrokenOne) {
  const std::string header = graphs::CabeceraEstudio(3, 1, "A", "B", "T", false) + "\n";
  graphs::RegistroEstudio r;
  r.FVOpt = 5.0;
  const std::string line = graphs::LineaEstudio(r) + "\n";
  // As with the other format, rc judges the header alone. runs counts the lines before the first
  // one that cannot be read: in the fourth case the cut ends inside the y field, and the whole
  // line after it is not taken either.
  struct Caso {
    std::string text;
    int rc;
    std::size_t runs;
  } casos[] = {
      {"", 1, 0},
      {"   3   1 2 'A' 'B'\n", 1, 0},  // a header without its title
      {header, 0, 0},
      {header + line + line.substr(0, 40) + "\n" + line, 0, 1},  // a line cut short
      {header + line + "    1    1    1 ***************\n", 0, 1},
      {header + line + line + " \n", 0, 2},
  };
  for (const Caso& c : casos) {
    write("E.grf", c.text);
    graphs::DatosEstudio d;
    EXPECT_EQ(graphs::LeeArchivoEstudio(path("E.grf"), d), c.rc) << c.text;
    EXPECT_EQ(d.registros.size(), c.runs) << c.text;
  }
}

TEST_F(Surfaces, AStudyTitleMustBeAPlainFileName) {
  // Trailing blanks of the folder and of the title are dropped, while the blank inside the title
  // stays.
  EXPECT_EQ(graphs::RutaArchivoEstudio("R/ ", "VD-", "Estudio 1  "), "R/VD-Estudio 1.grf");
  // A refused title gives a result that tests false. Besides separators and control characters
  // this covers a double dot in the middle of a name, as in a..b.
  for (const char* bad : {"", "   ", ".", "..", "../x", "a/b", "a\\b", "C:x", "a..b", "a\tb", "a|b"})
    EXPECT_FALSE(graphs::RutaArchivoEstudio("R/", "", bad)) << bad;
}

// ---- the drawing's steps -----------------------------------------------------------------

TEST_F(Surfaces, TheZFactorScalesTheCallersValuesAndTheLegend) {
  graphs::AJUSTES_GRAFICOS.FactorZ = 2.0f;
  std::vector<float> z{100, 200, 300, 400};
  const graphs::Superficie3D& s = draw({0, 1, 0, 1}, {0, 0, 1, 1}, z, 100, 400);
  EXPECT_EQ(z, (std::vector<float>{200, 400, 600, 800}));
  EXPECT_EQ(s.zmax, 800.0f);
  EXPECT_EQ(s.zmin, 200.0f);  // range 600: stepped by 50
  // The first of the 31 labels shows zmin and the last shows zmax. The second is blank, so code
  // reading the labels must expect empty ones.
  EXPECT_EQ(s.etiquetas[0], " 200");
  EXPECT_EQ(s.etiquetas[30], " 800");
  EXPECT_EQ(s.etiquetas[1], "");
}

TEST_F(Surfaces, TheFiltersKeepThePointsInsideTheirBounds) {
  struct Caso {
    int fx, fy, fz;
    std::vector<float> kept_x;
  } casos[] = {
      {1, 0, 0, {2, 3, 4, 5}},
      {0, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // every y passes
      {0, 0, 1, {4, 5, 6}},
      {1, 0, 1, {4, 5}},
  };
  for (const Caso& c : casos) {
    graphs::AjustesGraficos& a = graphs::AJUSTES_GRAFICOS;
    // The bounds are the same in all four cases and just the switches change, so a difference in
    // the result comes from the switches.
    a.FiltroX = c.fx, a.FiltroXmin = 2, a.FiltroXmax = 5;
    a.FiltroY = c.fy, a.FiltroYmin = -1, a.FiltroYmax = 1;
    a.FiltroZ = c.fz, a.FiltroZmin = 40, a.FiltroZmax = 60;
    std::vector<float> x, y, z;
    for (int i = 0; i < 10; ++i) x.push_back(i), y.push_back(i % 2), z.push_back(10.0f * i);
    // The bounds are inclusive: x from 2 to 5 keeps both 2 and 5, and z from 40 to 60 keeps x 4, 5
    // and 6. With both filters on, a point must pass both, which leaves 4 and 5.
    EXPECT_EQ(draw(x, y, z, 0, 90).x, c.kept_x);
  }
}

TEST_F(Surfaces, EqualPointsTakeTheSmallestOrLargestZ) {
  // With both switches on, the smallest value wins, as the third case shows.
  struct Caso {
    int min, max;
    float z;
  } casos[] = {{1, 0, 3}, {0, 1, 5}, {1, 1, 3}};
  for (const Caso& c : casos) {
    graphs::AJUSTES_GRAFICOS.FiltroMinimo = c.min;
    graphs::AJUSTES_GRAFICOS.FiltroMaximo = c.max;
    // The first and third points share (1, 1) with z 3 and 5. The second and fourth share x but
    // differ in y, so they are not equal points and keep 9 and 7.
    std::vector<float> z{3, 9, 5, 7};
    const graphs::Superficie3D& s = draw({1, 2, 1, 2}, {1, 1, 1, 2}, z, 3, 9);
    EXPECT_EQ(s.z, (std::vector<float>{c.z, 9, c.z, 7})) << c.min << c.max;
    EXPECT_EQ(s.puntos, 4);  // nothing removed
  }
}

TEST_F(Surfaces, WideZRangesStepZminDownTowardsZero) {
  // The step grows with the range: 7..40 is left alone, 7..60 goes to 0, 263..520 to 260 and
  // 5100..12000 to 5000. Rounding is towards zero, so -130 rises to -100 and the lowest z then
  // lies below zmin.
  struct Caso {
    float zmin, zmax, stepped;
  } casos[] = {{0, 1200, 0}, {130, 1250, 100}, {7, 40, 7}, {7, 60, 0}, {-130, 1000, -100}, {5100, 12000, 5000},
               {263, 520, 260}, {311, 620, 300}};
  for (const Caso& c : casos) {
    std::vector<float> z{c.zmin, c.zmax};
    const graphs::Superficie3D& s = draw({0, 1}, {0, 1}, z, c.zmin, c.zmax);
    EXPECT_EQ(zmin_, c.stepped) << c.zmin << ".." << c.zmax;
    EXPECT_EQ(s.zmin, c.stepped);
    // The 31 bands have equal width and the first level is the top of band 1. For 0..1200 that is
    // 1200 / 31, about 38.7.
    EXPECT_DOUBLE_EQ(s.niveles[0], c.stepped + (c.zmax - c.stepped) / 31.0);
  }
}

TEST_F(Surfaces, AxisRangesThousandsAndOneValueAxes) {
  std::vector<float> z{1, 2, 3};
  const graphs::Superficie3D& a = draw({0, 1250, 2500}, {4, 5, 6}, z, 1, 3);
  EXPECT_FLOAT_EQ(a.xmin, 0.0f);
  EXPECT_FLOAT_EQ(a.xmax, 2.5f);
  // A largest value of 2500 makes the axis count in thousands: the coordinates are divided by 1000
  // and the title says so. The y axis ends at 6 and stays as it is.
  EXPECT_EQ(a.x, (std::vector<float>{0, 1.25f, 2.5f}));
  EXPECT_EQ(a.xtitulo, "X/1.0E+3");
  EXPECT_EQ(a.ytitulo, "Y");
  EXPECT_FLOAT_EQ(a.ymin, 4.0f);
  // z is filled again because a drawing may have changed its values in place.
  z = {1, 2, 3};
  // a and b refer to the same last surface, so the checks on a have to come before this call.
  const graphs::Superficie3D& b = draw({7, 7, 7}, {4, 5, 6}, z, 1, 3);
  EXPECT_EQ(b.xmin, 0.0f);
  // A single value would give an axis of no width, so the range is stretched to 0..7. For the same
  // reason the grid gets two nodes in x although nx is 1.
  EXPECT_EQ(b.xmax, 7.0f);
  EXPECT_EQ(b.nx, 1);
  EXPECT_EQ(b.gx, 2);
  EXPECT_EQ(b.gy, 3);
  // Fixed scales replace the ranges.
  graphs::AJUSTES_GRAFICOS.EscalaY = 1;
  graphs::AJUSTES_GRAFICOS.EscalaYmin = -10, graphs::AJUSTES_GRAFICOS.EscalaYmax = 10;
  z = {1, 2, 3};
  EXPECT_EQ(draw({7, 7, 7}, {4, 5, 6}, z, 1, 3).ymin, -10.0f);
}

TEST_F(Surfaces, ContinuousVariablesCapTheGrid) {
  std::vector<float> x, y, z;
  // x takes 3000 different values and y just 0, 0.5, 1 and 1.5, so the cap must act on one axis
  // and leave the other alone.
  for (int i = 0; i < 3000; ++i) x.push_back(0.001f * i), y.push_back(0.5f * (i % 4)), z.push_back(i % 17);
  const graphs::Superficie3D& s = draw(x, y, z, 0, 16);
  EXPECT_EQ(s.nx, 3000);
  EXPECT_EQ(s.gx, graphs::kTopeMalla);
  EXPECT_EQ(s.ny, 4);
  EXPECT_EQ(s.gy, 4);
  // The grid holds gx * gy nodes, so the cap also bounds its memory: without it this case would
  // need 3000 * 4 nodes.
  EXPECT_EQ(s.malla.z.size(), static_cast<std::size_t>(graphs::kTopeMalla) * 4);
}

TEST_F(Surfaces, AHugeInterpolationDegreeSpreadsEveryPointOverItsRow) {
  // Radii far beyond the points reach every bin, however many of them a
  // radius spans: each node of a row takes the mean of the whole row.
  graphs::AJUSTES_GRAFICOS.InterpolacionX = 1.0e12f;
  std::vector<float> z{0, 10, 50, 0, 10, 50};
  const graphs::Superficie3D& s = draw({0, 1, 3, 0, 1, 3}, {0, 0, 0, 1, 1, 1}, z, 0, 50);
  ASSERT_EQ(s.gx, 3);
  // (0 + 10 + 50) / 3 = 20. Both rows hold the same three values, so the result does not depend on
  // whether the rows are mixed.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.malla.at(i, 0), 20.0f) << i;
}

TEST_F(Surfaces, TheTitleCarriesTheZTitleOnlyIn2D) {
  std::vector<float> z{1, 2, 3, 4};
  graphs::AJUSTES_GRAFICOS.InterpolacionX = 1.5f;
  // The title gives the interpolation degrees of x and y, here 1.5 and the untouched 0, and then
  // the mean of z: (1 + 2 + 3 + 4) / 4 = 2.5.
  EXPECT_EQ(draw({0, 1, 0, 1}, {0, 0, 1, 1}, z, 1, 4).titulo, "T (gvpX/Y=  1.500   0.000, zm=     2.500)");
  graphs::AJUSTES_GRAFICOS.Grafico3D = 0;
  z = {1, 2, 3, 4};
  EXPECT_EQ(draw({0, 1, 0, 1}, {0, 0, 1, 1}, z, 1, 4, "Fp   ").titulo,
            "T (Fp) (gvpX/Y=  1.500   0.000, zm=     2.500)");
}

TEST_F(Surfaces, APointSetTheFiltersEmptyDrawsNothing) {
  graphs::AJUSTES_GRAFICOS.FiltroX = 1;
  // A minimum above the maximum is an interval no value can lie in, which empties the point set.
  graphs::AJUSTES_GRAFICOS.FiltroXmin = 5, graphs::AJUSTES_GRAFICOS.FiltroXmax = 2;
  // This must be a copy, as ras() returns a reference to the live image and would compare equal to
  // itself.
  const std::vector<std::uint8_t> before = ras().rgba;
  std::vector<float> z{1, 2};
  const graphs::Superficie3D& s = draw({3, 4}, {0, 1}, z, 1, 2);
  EXPECT_FALSE(s.dibujada);
  EXPECT_EQ(ras().rgba, before);
  EXPECT_TRUE(boxed("ningún punto pasa los filtros"_l1));
  // Points that are not numbers are never drawn either.
  graphs::AJUSTES_GRAFICOS.FiltroX = 0;
  z = {std::nanf(""), 2};
  EXPECT_EQ(draw({3, 4}, {0, 1}, z, 1, 2).puntos, 1);
}

// ---- the pictures ----------------------------------------------------------------------

TEST_F(Surfaces, TheLegendShowsTheBandColoursFromBlueToRed) {
  // A range of 0..31 makes each of the 31 bands exactly 1 wide.
  std::vector<float> z{0, 10, 20, 31};
  const graphs::Superficie3D& s = draw({0, 1, 0, 1}, {0, 0, 1, 1}, z, 0, 31);
  EXPECT_EQ(s.indices[0], 1);
  EXPECT_EQ(s.indices[1], 1);
  EXPECT_EQ(s.indices[2], 2);
  EXPECT_EQ(s.indices[30], 31);
  const platform::Raster& r = ras();
  for (int k : {1, 2, 16, 30, 31}) {
    // k counts bands from 1, while the arrays of boxes and colours start at 0.
    const platform::LegendBox& b = s.leyenda[static_cast<std::size_t>(k - 1)];
    const int x = static_cast<int>((b.x + 0.5 * b.width) * r.width);
    // Legend boxes are given as fractions of the window with y rising from the bottom, but image
    // rows count from the top. In an image 630 high, a centre at 0.5 becomes row 629 - 315 = 314.
    const int y = r.height - 1 - static_cast<int>((b.y + 0.5 * b.height) * r.height);
    EXPECT_EQ(colour_at(x, y), s.colores[static_cast<std::size_t>(k - 1)]) << k;
  }
  // Band 1 blue, band 31 red; the palette handed back afterwards.
  const auto red = [](std::int32_t c) { return c & 0xFF; };
  // Packed colours hold red in the lowest byte and blue in the third, so pure blue is 0xFF0000.
  const auto blue = [](std::int32_t c) { return (c >> 16) & 0xFF; };
  EXPECT_EQ(blue(s.colores[0]), 255);
  EXPECT_EQ(red(s.colores[0]), 0);
  EXPECT_EQ(red(s.colores[30]), 255);
  EXPECT_EQ(blue(s.colores[30]), 0);
  // A drawing adds its band colours to the chart palette and must take them out again, or repeated
  // drawings would make it grow.
  EXPECT_EQ(platform::chart_palette_size(), platform::kInitialChartColours);
}

TEST_F(Surfaces, AContourMapHasTheBandColourOfItsNodes) {
  graphs::AJUSTES_GRAFICOS.Grafico3D = 0;
  std::vector<float> x, y, z;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) x.push_back(10.0f * i), y.push_back(5.0f * j), z.push_back(i + 3.0f * j);
  const graphs::Superficie3D& s = draw(x, y, z, 0, 8);
  ASSERT_TRUE(s.dibujada);
  EXPECT_EQ(s.gx, 3);
  EXPECT_EQ(s.malla.at(1, 1), 4.0f);  // a node on a point keeps its value
  // Levels lie 8 / 31, about 0.258, apart. The 15th is at 3.87 and the 16th at 4.13, so z 4 falls
  // in band 16, which is colores[15].
  const platform::ChartBox& a = s.area;
  // The centre node, z 4, lies in band 16 (15 levels at or below it).
  EXPECT_EQ(colour_at((a.left + a.right) / 2, (a.top + a.bottom) / 2), s.colores[15]);
  // The corner node of z 8 (top right) in the last band, z 0 (bottom left) in the first.
  EXPECT_EQ(colour_at(a.right - 1, a.top + 1), s.colores[30]);
  // Probing one pixel inside the corner keeps clear of the edge of the area.
  EXPECT_EQ(colour_at(a.left + 1, a.bottom - 1), s.colores[0]);
}

TEST_F(Surfaces, TheSurfaceIn3DCoversItsBoxWithBandColours) {
  std::vector<float> x, y, z;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) x.push_back(i), y.push_back(j), z.push_back(i);
  const graphs::Superficie3D& s = draw(x, y, z, 0, 3);
  // z depends on x alone, so the surface is a ramp through the bands. Pixels of the two end
  // colours are counted over the box, which spares the test from computing where the 3D projection
  // puts a point.
  int low = 0, high = 0;
  const platform::ChartBox& a = s.area;
  for (int py = a.top; py <= a.bottom; ++py)
    for (int px = a.left; px <= a.right; ++px) {
      low += colour_at(px, py) == s.colores[0];
      high += colour_at(px, py) == s.colores[30];
    }
  // The limits are low on purpose of the check: both end bands must be visible, while the exact
  // shape may vary.
  EXPECT_GT(low, 100);
  EXPECT_GT(high, 10);
}

// ---- the graphs ------------------------------------------------------------------------

TEST_F(Surfaces, TheFitSurfacesOfAShortFileDrawWhatItHolds) {
  // Three generations of two announced, four records and a cut one there.
  write("datosxyz.grf", " 3 2 2\n 1 1.0 10.0 5.0\n 2 2.0 20.0 7.0\n 3 1.0 20.0 9.0\n 4 2.0 10.0 6.0\n 5 1.0\n");
  // With two individuals per generation, records 1 and 2 belong to generation 1 and records 3 and
  // 4 to generation 2. x and y are the negated generation and individual, so record 3 lands at
  // (-2, -1). The largest z is 9, which turns 5, 7, 9, 6 into 4, 2, 0, 3.
  graphs::SuperficiesAjusteAG("SAGP", 1, 2);
  const graphs::Superficie3D& s = graphs::UltimaSuperficie();
  ASSERT_TRUE(s.dibujada);
  EXPECT_EQ(s.puntos, 4);
  EXPECT_EQ(s.x, (std::vector<float>{-1, -1, -2, -2}));
  EXPECT_EQ(s.y, (std::vector<float>{-1, -2, -1, -2}));
  EXPECT_EQ(s.z, (std::vector<float>{4, 2, 0, 3}));  // the fit: zmax - z
  EXPECT_EQ(s.xtitulo, "Generación"_l1);
  EXPECT_EQ(s.titulo.substr(0, 22), "Superficie de ajuste (");
  graphs::SuperficiesAjusteAG("SPXY", 7, 1);  // variable 7 of 2 is variable 2
  // s still refers to the last surface, so it now shows the second graph. Here z is the stored
  // penalty itself, without the subtraction from the maximum.
  EXPECT_EQ(s.xtitulo, "VD 2");
  EXPECT_EQ(s.ytitulo, "VD 1");
  EXPECT_EQ(s.x, (std::vector<float>{10, 20, 20, 10}));
  EXPECT_EQ(s.z, (std::vector<float>{5, 7, 9, 6}));
  EXPECT_EQ(s.titulo.substr(0, 27), std::string("Superficie de penalización"_l1) + " ");
  // The fifth record, cut short, is dropped without a notice as long as complete records came
  // before it.
  EXPECT_TRUE(platform::message_boxes().empty());
}

TEST_F(Surfaces, AMissingOrEmptyFitSurfaceFileGivesANoticeAndNoDrawing) {
  graphs::SuperficiesAjusteAG("SAXY", 1, 2);
  EXPECT_FALSE(graphs::UltimaSuperficie().dibujada);
  EXPECT_TRUE(boxed("No se puede leer el archivo de datos gráficos"_l1));
  write("datosxyz.grf", "3 2 2\n");
  // Cleared so that the next check can be met only by a box from the second call.
  platform::clear_message_boxes();
  graphs::SuperficiesAjusteAG("SPGP", 1, 2);
  EXPECT_FALSE(graphs::UltimaSuperficie().dibujada);
  EXPECT_TRUE(boxed("Sin registros en el archivo"));
}

TEST_F(Surfaces, SixRunsOfOneFVOptDrawFromFiveToSix) {
  std::string text = graphs::CabeceraEstudio(6, 1, "Crossover rate", "Mutation rate", "Estudio", false) + "\n";
  for (int k = 0; k < 6; ++k) {
    // The six runs form a grid of three x values (0, 0.05, 0.10) by two y values (0, 0.001). FVOpt
    // is 5 in all of them and NIterDV runs from 3 to 8.
    graphs::RegistroEstudio r{k + 1, 1, 1, 0.05 * (k % 3), 0.001 * (k / 3), 5.0, 3 + k, 40.0, 6.5, -1};
    text += graphs::LineaEstudio(r) + "\n";
  }
  write("Estudio.grf", text);
  // With the path already set, the graph is drawn without the file dialog, which the empty
  // dialogos_ confirms below.
  graphs::VENTANAS_GRAFICOS.ArchivoParametrico = path("Estudio.grf");
  graphs::GraficosParamsAG("FVOpt");
  const graphs::Superficie3D& s = graphs::UltimaSuperficie();
  ASSERT_TRUE(s.dibujada);
  EXPECT_EQ(s.puntos, 6);
  EXPECT_EQ(s.zmin, 5.0f);
  // Equal values would leave a z range of zero and nothing to divide into bands, so the upper end
  // is raised by 1.
  EXPECT_EQ(s.zmax, 6.0f);
  EXPECT_EQ(s.ztitulo, "f(x)");
  EXPECT_EQ(s.xtitulo, "Crossover rate");
  EXPECT_EQ(s.titulo.substr(0, 9), "Estudio (");
  EXPECT_TRUE(dialogos_.empty());
  // The surface window is opened once and drawn into; the graphs follow.
  const int surface = graphs::VENTANAS_GRAFICOS.Superficie;
  EXPECT_EQ(graphs::VENTANAS_GRAFICOS.GraficosParametricos, 1);
  // The graph goes to its own window, and the window that was current before the call must be
  // current again afterwards.
  EXPECT_EQ(platform::current_window(), win_);
  graphs::GraficosParamsAG("NIterDV");
  EXPECT_EQ(s.zmin, 3.0f);
  EXPECT_EQ(s.zmax, 8.0f);
  graphs::RepintaVentanaSuperficie();
  EXPECT_EQ(s.ztitulo, "f(x)");
  // One opening after two graphs and a repaint: the stored window handle is reused.
  EXPECT_EQ(ventanas_, 1);
  EXPECT_EQ(graphs::VENTANAS_GRAFICOS.Superficie, surface);
}

TEST_F(Surfaces, TheStudyFileIsAskedForWhenMissingOrChosen) {
  // Failed: the notice; cancelled: silence; neither draws.
  respuesta_ = 1;
  graphs::GraficosParamsAG("FVOpt");
  EXPECT_TRUE(boxed("Error al seleccionar archivo FvOpt"));
  // The dialog hook left 1 in STATUS. The graph call has to clear it, or the failed choice would
  // count as an error for whatever runs next.
  EXPECT_EQ(core::STATUS, 0);
  platform::clear_message_boxes();
  respuesta_ = 2;
  graphs::GraficosParamsAG("MedFVOpt");
  EXPECT_TRUE(platform::message_boxes().empty());
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_EQ(ventanas_, 0);
  EXPECT_EQ(dialogos_, (std::vector<std::string>{"GRAF", "GRAF"}));
  // "SelFich" stores the choice and draws nothing.
  respuesta_ = 0;
  elegido_ = path("Otro.grf");
  write("Otro.grf", graphs::CabeceraEstudio(1, 1, "A", "B", "Otro", false) + "\n");
  // The dialog opens here although this call draws nothing, which makes it the third one recorded.
  graphs::GraficosParamsAG("SelFich");
  EXPECT_EQ(graphs::VENTANAS_GRAFICOS.ArchivoParametrico, path("Otro.grf"));
  EXPECT_EQ(ventanas_, 0);
  // A repaint never asks for a file.
  graphs::VENTANAS_GRAFICOS.GraficosParametricos = 1;
  graphs::VENTANAS_GRAFICOS.ArchivoParametrico = path("gone.grf");
  graphs::RepintaVentanaSuperficie();
  // Two failed or cancelled requests and SelFich make three. The repaint had a path to a file that
  // does not exist and still added none.
  EXPECT_EQ(dialogos_.size(), 3u);
  // A study file without runs: the notice, nothing drawn.
  graphs::VENTANAS_GRAFICOS.ArchivoParametrico = path("Otro.grf");
  graphs::GraficosParamsAG("FPMedia");
  EXPECT_TRUE(boxed("Sin registros en el archivo"));
  EXPECT_FALSE(graphs::UltimaSuperficie().dibujada);
}

TEST_F(Surfaces, TheDesignSpaceEvaluatesItsGridOnlyInItsOpenWindow) {
  std::vector<std::vector<double>> designs;
  graphs::HOOKS_SUPERFICIES.FuncionAG = [&](std::span<double> x) {
    // The values are copied out of the span because it merely views the caller's storage, which
    // may be reused for the next design.
    designs.emplace_back(x.begin(), x.end());
    return -1000.0 * x[0] * x[5];  // negative and beyond 20000 in a corner
  };
  graphs::EspacioDiseno();  // no window: nothing
  EXPECT_TRUE(designs.empty());
  const int w = platform::open_child_window_pixels(0, 0, 0, 408, 330, "");
  graphs::VENTANAS_GRAFICOS.EspacioDiseno = w;
  // Another window is selected on purpose: the drawing has to switch to its own window and then
  // come back to this one.
  platform::select_window(win_);
  const std::vector<std::uint8_t> before = platform::window_raster(w).rgba;
  graphs::EspacioDiseno();
  // A grid of 100 by 100 nodes, one evaluation each. The check is fatal because the lines below
  // index into designs.
  ASSERT_EQ(designs.size(), 10000u);
  EXPECT_EQ(designs[0], std::vector<double>(10, 0.35));
  // Index 101 is the second node of the second row of 100. The grid starts at 0.35 and steps by
  // 0.35, so both coordinates are 0.7 there, and the last node reaches 100 * 0.35 = 35.
  EXPECT_EQ(designs[101], (std::vector<double>{0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7, 0.7}));
  EXPECT_DOUBLE_EQ(designs.back()[0], 35.0);
  EXPECT_NE(platform::window_raster(w).rgba, before);
  EXPECT_EQ(platform::current_window(), win_);
  EXPECT_EQ(platform::chart_palette_size(), platform::kInitialChartColours);
}

}  // namespace

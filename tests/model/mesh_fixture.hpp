// Fixture of the mesh generator tests: the errors and results files open in
// a temporary working folder whose "Temporales/" holds the mesh files, an
// empty pool under the program's prefix, and a writer of "fichgen.dat" in
// the layout the shape-design set-up writes (15 integers a superelement).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/files.hpp"
#include "input/logical_units.hpp"
#include "model/mesh_driver.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace mesh_test {

// Unit numbers of the errors, results and warnings files. Tests that reopen the results file must
// use kRes again, since results() reads by that number.
inline constexpr int kErr = 71, kRes = 72, kAvs = 73;

// Tests fill this by position, so the order of the fields matters: type comes before mat and geom
// here, although it is the last integer of the record in the file. Types 1 and 2 are linear
// triangles and quadrilaterals, 3 and 4 six-node triangles and 5 eight-node quadrilaterals.
struct Sup {
  int rows = 1, cols = 1, step = 2;
  std::vector<int> nodes;  // 8 with step 1, the 4 corners with step 2
  int type = 2;
  int mat = 1, geom = 1;
};

// Superelements name their nodes by position in this list, counted from 1. In oren, 0 leaves the
// generated numbering and 1 or 2 ask for a new one. With timp at 1, linear elements next to
// quadratic ones receive their midside nodes.
struct Definicion {
  std::vector<std::pair<double, double>> nodes;  // supernodes 1.., Cartesian
  std::vector<Sup> sups;
  int timp = 0, oren = 0;
  std::string tsal = "ULVO";
};

class MeshTest : public testing::Test {
 protected:
  void SetUp() override {
    input::reset_logical_units();
    core::FICHSES = {};
    core::ESTADO = {};
    core::TAMMODELO = {};
    core::STATUS = 0;
    ASSERT_NO_FATAL_FAILURE(files_.open());
    std::filesystem::create_directories(files_.dir() / "Temporales");
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    platform::clear_message_boxes();
    // Saved before the next line changes it, because the folders are global and TearDown must give
    // them back to later tests.
    saved_folders_ = input::CARPETAS;
    input::CARPETAS.DirTemporales = (files_.dir() / "Temporales").string() + "/";
    core::PONPREF("Vort", "ane ");
  }
  void TearDown() override {
    input::reset_logical_units();
    files_.close();
    input::CARPETAS = saved_folders_;
    core::FICHSES = {};
    // Tests of failing commands leave the status at 1, which would otherwise pass on to the next
    // test.
    core::STATUS = 0;
    core::TAMMODELO = {};
    core::INIMD();
  }

  std::string path(int unit) const { return files_.path(unit); }
  // The records of a file, trailing blanks dropped, one per line.
  std::string text_of(const std::string& file, int unit = 0) {
    // Pass the unit when the file is still open for writing, so that buffered records reach the
    // disk first. With unit 0 the file is read as it stands, and one that cannot be opened gives
    // an empty text.
    if (unit > 0) core::flush_unit(unit);
    std::ifstream in(file, std::ios::binary);
    std::string all;
    // A line end is added after every record, including the last, so a text compared with a whole
    // file must end in "\n".
    for (std::string l; std::getline(in, l);) all += std::string(core::trimmed(l)) + "\n";
    return all;
  }
  std::string errors() { return text_of(path(kErr), kErr); }
  std::string results() { return text_of(path(kRes), kRes); }
  std::string report() {
    int u = 0;
    model::UnidadInformeMalla(u);
    return text_of(model::RutaFicheroMalla("fichgen.rst"), u);
  }

  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }

  // Writes "fichgen.dat" through its unit, as the shape-design set-up does.
  static void write_lines(const std::vector<std::string>& lines) {
    int u = 0;
    ASSERT_EQ(model::UnidadDefinicionMalla(u), 0);
    // Rewinding lets a test write a second definition through the same unit from its first record
    // instead of after the previous one.
    core::rewind_unit(u);
    for (const std::string& l : lines) core::write_record(u, l);
    core::flush_unit(u);
  }

  static std::vector<std::string> lines_of(const Definicion& d) {
    std::vector<std::string> l{">TITULO", "   Modelo", ">DATOS DE CONTROL"};
    // The counts come from the lists themselves, so a definition with nodes or superelements added
    // later stays consistent. The final 0 is NSIST: no coordinate systems are defined.
    l.push_back(core::fmt("('   NSUP=',I5,'   NNUD=',I5,'  NSIST=',I5)",
                          {static_cast<int>(d.sups.size()), static_cast<int>(d.nodes.size()), 0}));
    l.push_back(core::fmt("('   TIMP=',I5,'   OREN=',I5,'  TSAL= ',A4)", {d.timp, d.oren, d.tsal}));
    l.push_back(">SISTEMAS DE COORDENADAS");
    l.push_back(">COORDENADAS");
    for (std::size_t k = 0; k < d.nodes.size(); ++k)
      l.push_back(core::fmt("(' 0',I5,3X,E13.6,3X,E13.6)",
                            {static_cast<int>(k + 1), d.nodes[k].first, d.nodes[k].second}));
    l.push_back(">DATOS DE SUPERELEMENTOS");
    for (std::size_t e = 0; e < d.sups.size(); ++e) {
      const Sup& s = d.sups[e];
      std::array<int, 8> f{};
      // With four corners, the last four of the eight places stay at zero; nodes beyond the eighth
      // are dropped.
      for (std::size_t i = 0; i < s.nodes.size() && i < 8; ++i) f[i] = s.nodes[i];
      // Fifteen integers of width 4: number, rows, columns, step, eight nodes, material, geometry
      // and type. The first superelement of a plain 2 x 3 case starts "   1   2   3   2".
      l.push_back(core::fmt("(15I4)", {static_cast<int>(e + 1), s.rows, s.cols, s.step, f[0], f[1], f[2], f[3],
                                       f[4], f[5], f[6], f[7], s.mat, s.geom, s.type}));
    }
    return l;
  }
  static void write(const Definicion& d) { write_lines(lines_of(d)); }

  // The polygon of an element's corners in the generated mesh.
  static double area_elemento(int e) {
    const model::MallaGenerada& g = model::MALLA_GENERADA;
    const std::size_t q = static_cast<std::size_t>(e - 1);
    std::vector<int> corners;
    const int kind = g.tipo[q];
    // The eight-node element alternates corners and midsides around its outline, so its corners
    // are at 0, 2, 4 and 6. The other kinds list their corners first: four for kind 2 and three
    // for the triangles.
    if (kind == 5) {
      for (int p : {0, 2, 4, 6}) corners.push_back(g.nodos[q][static_cast<std::size_t>(p)]);
    } else {
      for (int p = 0; p < (kind == 2 ? 4 : 3); ++p) corners.push_back(g.nodos[q][static_cast<std::size_t>(p)]);
    }
    // The shoelace sum, halved at the end: positive for counter-clockwise corners and negative for
    // clockwise ones, so the sign also checks the orientation. The coordinates are floats, and the
    // casts make the products in double.
    double a = 0.0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const std::size_t u = static_cast<std::size_t>(corners[i] - 1);
      const std::size_t v = static_cast<std::size_t>(corners[(i + 1) % corners.size()] - 1);
      a += static_cast<double>(g.x[u]) * g.y[v] - static_cast<double>(g.x[v]) * g.y[u];
    }
    return a / 2.0;
  }
  // Areas are added with their sign, so an overlap or a gap in the mesh shows as a total different
  // from the region's area.
  static double area_malla() {
    double a = 0.0;
    for (int e = 1; e <= model::MALLA_GENERADA.elementos; ++e) a += area_elemento(e);
    return a;
  }
  // Largest node-number difference inside one element of the mesh.
  static int diferencia(const model::MallaGenerada& g) {
    // Uses each element's own node count, so midside nodes count as well as corners. A mesh
    // without elements gives 0.
    int d = 0;
    for (int e = 0; e < g.elementos; ++e)
      for (int i = 0; i < g.nnodos[static_cast<std::size_t>(e)]; ++i)
        for (int j = 0; j < g.nnodos[static_cast<std::size_t>(e)]; ++j)
          d = std::max(d, std::abs(g.nodos[static_cast<std::size_t>(e)][static_cast<std::size_t>(i)] -
                                   g.nodos[static_cast<std::size_t>(e)][static_cast<std::size_t>(j)]));
    return d;
  }

  // A square superelement [x0, x0 + a] x [y0, y0 + a] given by its corners,
  // corner supernodes appended to d.
  static Sup square(Definicion& d, double x0, double y0, double a, int rows, int cols, int type) {
    // Taken before the corners are appended: in a definition that already has 4 nodes, the new
    // ones are 5 to 8, counter-clockwise from the lower left. Only the nodes are added to d; the
    // caller must push the returned superelement.
    const int first = static_cast<int>(d.nodes.size()) + 1;
    d.nodes.insert(d.nodes.end(), {{x0, y0}, {x0 + a, y0}, {x0 + a, y0 + a}, {x0, y0 + a}});
    return Sup{rows, cols, 2, {first, first + 1, first + 2, first + 3}, type};
  }

  testsupport::StandardFiles files_{"vortane_mesh", {.err = kErr, .avs = kAvs, .sal = kRes}};
  input::Carpetas saved_folders_;
};

}  // namespace mesh_test

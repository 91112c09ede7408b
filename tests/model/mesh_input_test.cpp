/*
 * Runs the mesh command model::EDMALLA on small text definitions and checks what it leaves behind.
 * A test writes the definition lines, either from control() or from a Definicion through
 * lines_of() and write(), calls EDMALLA("inter"), then reads the return code, core::STATUS, the
 * error and report texts and the global DEFINICION_MALLA. STATUS and the error text outlive a
 * call, so loops over several bad definitions clear STATUS before each run.
 */
#include "model/mesh_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/work_files.hpp"
#include "mesh_fixture.hpp"

namespace {

using mesh_test::Definicion;
using mesh_test::MeshTest;
using mesh_test::Sup;

using MeshInput = MeshTest;

// A definition with the given control line and nothing after it.
std::vector<std::string> control(int nsup, int nnud, int nsist, std::string_view tsal) {
  // Five lines in all, a number the size check of the limit test counts on. The three counts go
  // through fixed I5 fields and tsal through an A4 field, which is why callers pass four
  // characters, as in "PAM ". TIMP and OREN stay at 0.
  return {">TITULO", "t", ">DATOS DE CONTROL",
          core::fmt("('   NSUP=',I5,'   NNUD=',I5,'  NSIST=',I5)", {nsup, nnud, nsist}),
          core::fmt("('   TIMP=',I5,'   OREN=',I5,'  TSAL= ',A4)", {0, 0, tsal})};
}

// Proves the order of the checks by breaking several limits at once: with 21 superelements and 101
// nodes just the superelement message may appear, so the command has stopped at the first failure.
TEST_F(MeshInput, CapacitiesAreCheckedInOrderAndAbandonTheCommand) {
  struct Case {
    int nsup, nnud, nsist;
    std::string tsal;
    std::string message;
  };
  // Each row repairs the limit the row before it tripped over and sets that count exactly at its
  // maximum, 20 superelements, 100 nodes, then 20 systems. The limits are therefore inclusive, and
  // the last row gets as far as the output type.
  const std::vector<Case> cases{
      {21, 101, 0, "ULVO", " Numero de superelementos a generar (  21)\n superior al maximo permitido (  20)"},
      {20, 101, 21, "ULVO", " Numero de nodos de superelementos ( 101)\n superior al maximo permitido ( 100)"},
      {20, 100, 21, "ULVO", "\n\n     Numero de Sistemas de coordenadas auxiliares\n     superior al permitido."},
      {20, 100, 20, "PAM ", "\n\n     Tipo de salida de datos PAM  no valida"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    core::STATUS = 0;
    // The error unit is reopened with Replace so that errors() starts with this case's message;
    // the comparison from position 0 below would otherwise see the text of earlier cases.
    core::close_unit(mesh_test::kErr);
    ASSERT_EQ(core::open_unit(mesh_test::kErr, path(mesh_test::kErr), core::OpenStatus::Replace,
                              core::Form::Formatted), 0);
    write_lines(control(c.nsup, c.nnud, c.nsist, c.tsal));
    EXPECT_EQ(model::EDMALLA("inter"), 1);
    EXPECT_EQ(core::STATUS, 1);
    const std::string e = errors();
    // Takes all the text before the fatal banner and compares it whole, so a second notice from a
    // later check would fail the test too.
    EXPECT_EQ(e.substr(0, e.find(" ** ERROR ** irrecuperable")), c.message + "\n");
    EXPECT_NE(e.find("Detectado en: EDMALLA\n"), std::string::npos);
  }
}

TEST_F(MeshInput, PolarSupernodesAndTheCapacitiesAtTheirLimit) {
  std::vector<std::string> l = control(1, 100, 20, "ULVO");
  l.push_back(">SISTEMAS DE COORDENADAS");
  // Systems are written from 20 down to 1, so they must be stored by their number and not by their
  // place in the file. System 2 reads "2, 2.5 -2", which also mixes comma and blank as separators.
  for (int k = 20; k >= 1; --k) l.push_back(std::to_string(k) + ", " + std::to_string(k) + ".5 -" + std::to_string(k));
  l.push_back(">COORDENADAS");
  l.push_back("2 1 2.0 90");   // system 2: (2.5, -2 + 2)
  l.push_back("0 2 2.0 90");   // Cartesian
  for (int n = 3; n <= 100; ++n) l.push_back("0 " + std::to_string(n) + " 0 0");
  l.push_back(">DATOS DE SUPERELEMENTOS");
  l.push_back("1 1 1 2 1 2 3 4 0 0 0 0 7 8");
  l.push_back("2");  // a statement continued on the next line
  // Guards the hand-built definition: 5 control lines, 20 systems, 100 nodes and a superelement
  // split over 2 lines, plus the three section headings.
  ASSERT_EQ(l.size(), 5u + 1 + 20 + 1 + 100 + 1 + 2);
  write_lines(l);
  ASSERT_EQ(model::EDMALLA("inter"), 0) << errors();
  const model::DefinicionMalla& m = model::DEFINICION_MALLA;
  // Radius 2 at 90 degrees from the offset (2.5, -2) gives x = 2.5 + 2 cos 90 and y = -2 + 2 sin
  // 90. The cosine need not come out as exactly zero, hence the tolerance, while the Cartesian
  // node 2 is copied and compared exactly.
  EXPECT_NEAR(m.x[0], 2.5f, 1e-6f);
  EXPECT_NEAR(m.y[0], 0.0f, 1e-6f);
  EXPECT_EQ(m.x[1], 2.0f);
  EXPECT_EQ(m.y[1], 90.0f);
  const model::Superelemento& s = m.sup[0];
  // The input lists 1 2 3 4 and then four zeros, but storage interleaves them: the corners go to
  // places 0, 2, 4 and 6, with the zeros between.
  EXPECT_EQ(s.nudos, (std::array<int, 8>{1, 0, 2, 0, 3, 0, 4, 0})) << "corners in the first 4 fields";
  EXPECT_EQ(s.material, 7);
  EXPECT_EQ(s.geometria, 8);
  EXPECT_EQ(s.tipo, 2);
  EXPECT_EQ(m.capacidad_vecinos, 8);
}

// Node 1 names system 5 although the control line declares no systems. Its offset counts as (0,
// 0), so radius 1 at angle 0 lands on (1, 0). The shortened headings ">SISTEMAS" and ">SUP" are
// accepted as well.
TEST_F(MeshInput, AnUndefinedPolarSystemIsCentredAtTheOrigin) {
  std::vector<std::string> l = control(1, 4, 0, "ULVO");
  l.insert(l.end(), {">SISTEMAS", ">COORDENADAS", "5 1 1.0 0", "0 2 1 0", "0 3 1 1", "0 4 0 1", ">SUP",
                     "1 1 1 2 1 2 3 4 0 0 0 0 1 1 3"});
  write_lines(l);
  ASSERT_EQ(model::EDMALLA("inter"), 0) << errors();
  EXPECT_NEAR(model::DEFINICION_MALLA.x[0], 1.0f, 1e-6f);
  EXPECT_NEAR(model::DEFINICION_MALLA.y[0], 0.0f, 1e-6f);
  EXPECT_EQ(model::DEFINICION_MALLA.capacidad_vecinos, 24) << "a quadratic type";
}

TEST_F(MeshInput, EchoesAndAppendsTheReportAcrossGenerations) {
  Definicion d;
  d.sups.push_back(MeshTest::square(d, 0, 0, 1, 1, 1, 2));
  d.tsal = "ULVO";
  write(d);
  ASSERT_EQ(model::EDMALLA("inter"), 0);
  // The title is echoed in a field of 60 characters: 3 blanks, the 6 of "Modelo" and 51 blanks of
  // padding.
  const std::string title = " TITULO \"   Modelo" + std::string(51, ' ') + "\"";
  EXPECT_EQ(report(), title + "\n COORDENADAS\n");

  // With "ULVO" the report held just the title and a heading; "STAN" adds the control data, the
  // systems heading and the coordinate table checked below.
  d.tsal = "STAN";
  std::vector<std::string> l = lines_of(d);
  // The new title has 61 characters, so the b in place 60 survives and the c is dropped.
  l[1] = std::string(59, 'a') + "bc";  // cut at 60
  write_lines(l);
  ASSERT_EQ(model::EDMALLA("inter"), 0);
  EXPECT_EQ(model::DEFINICION_MALLA.titulo, std::string(59, 'a') + "b");
  const std::string r = report();
  EXPECT_EQ(r.find(core::trimmed(title)), 0u) << "the second echo follows the first";
  EXPECT_NE(r.find("          NUMERO DE SUPERELEMENTOS INTRODUCIDOS=  1\n"), std::string::npos) << r;
  EXPECT_NE(r.find("          OPCION DE RENUMERACION=  0\n"), std::string::npos);
  EXPECT_NE(r.find(" NUMERO DEL SISTEMA   X OFFSET       Y OFFSET"), std::string::npos);
  EXPECT_NE(r.find(" TITULO \"" + std::string(59, 'a') + "b\""), std::string::npos);
  EXPECT_NE(r.find(" NUMERO      X-COORD        Y-COORD\n    1        0.00000        0.00000\n"
                   "    2        1.00000        0.00000\n"),
            std::string::npos)
      << r;
}

TEST_F(MeshInput, TheMeshFilesUseLogicalUnitsTheWorkFilesNeverClose) {
  Definicion d;
  d.sups.push_back(MeshTest::square(d, 0, 0, 1, 1, 1, 2));
  write(d);
  int dat = 0, rst = 0;
  ASSERT_EQ(model::UnidadDefinicionMalla(dat), 0);
  ASSERT_EQ(model::UnidadInformeMalla(rst), 0);
  for (int u : {dat, rst}) {
    EXPECT_GE(u, input::kFirstLogicalUnit);
    EXPECT_LE(u, input::kLastLogicalUnit);
  }
  EXPECT_NE(dat, rst);
  // A fresh work-file table and a work file closed with all the others.
  ASSERT_EQ(core::INICIF("VORT", (files_.dir() / "Temporales").string() + "/"), 0);
  int wu = 0;
  ASSERT_EQ(core::CREAF("RIBL", "F", wu, 0), 0);
  ASSERT_EQ(core::CIERRA("TODO"), 0);
  // Closing all work files must leave the mesh definition connected to the unit it had before, and
  // the command must still run from it.
  EXPECT_EQ(core::unit_of_file(model::RutaFicheroMalla("fichgen.dat")), dat);
  EXPECT_EQ(model::EDMALLA("inter"), 0) << errors();
  core::CierraArchivosTrabajo();
}

TEST_F(MeshInput, MalformedOrOutOfRangeDataIsReportedNotUsed) {
  Definicion good;
  good.sups.push_back(MeshTest::square(good, 0, 0, 1, 1, 1, 2));
  const std::vector<std::string> base = lines_of(good);
  struct Case {
    std::size_t line;  // 0-based line replaced (or cut from, with an empty text)
    std::string text;
    std::string reason;
  };
  const std::vector<Case> cases{
      {8, "0 9 1 0", "Numero de supernudo fuera de rango"},
      {8, "0 1 x 0", "Dato no valido"},
      {12, "   1   1   1   3   1   2   3   4   0   0   0   0   1   1   2", "Paso de nudos no valido"},
      {12, "   1   0   1   2   1   2   3   4   0   0   0   0   1   1   2", "Numero de divisiones no valido"},
      {12, "   1   1   1   2   1   2   3   5   0   0   0   0   1   1   2", "Supernudo no definido"},
      {12, "   2   1   1   2   1   2   3   4   0   0   0   0   1   1   2", "Numero de superelemento fuera de rango"},
      {12, "   1   1   1   2   1   2   3   4   0   0   0   0   1   1   6", "Tipo de elemento no valido"},
      {12, "", "Fin de archivo inesperado"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    core::STATUS = 0;
    // Keeps the lines before the chosen one. A replacement text is followed by the rest of the
    // definition; an empty text adds nothing, so the file ends where the superelement was due.
    std::vector<std::string> l(base.begin(), base.begin() + static_cast<long>(c.line));
    if (!c.text.empty()) {
      l.push_back(c.text);
      l.insert(l.end(), base.begin() + static_cast<long>(c.line) + 1, base.end());
    }
    write_lines(l);
    EXPECT_EQ(model::EDMALLA("inter"), 1);
    EXPECT_EQ(core::STATUS, 1);
    // The error unit is not replaced in this loop, so the search relies on the reasons in the
    // table being all different.
    EXPECT_NE(errors().find(" " + c.reason + "\n"), std::string::npos) << errors();
  }
}

}  // namespace

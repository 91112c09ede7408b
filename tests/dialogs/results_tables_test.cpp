// The results tables dialog 130 on a pinned truss, a rigid-jointed portal
// with a released end, a plane-stress plate and a long cantilever: whole
// tables against tables written here from the dialog's rules and the
// result services, the ranges and their row limits, saving, printing,
// sorting and the failure of a service.
#include "dialogs/results_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include "core/pool.hpp"
#include "model/element_info.hpp"
#include "model/node_info.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/law_values.hpp"
#include "results/nodal_force_info.hpp"
#include "tables_fixture.hpp"

namespace {

using namespace tables_test;
using dialogs::TABLAS_RESULTADOS;

constexpr int D = dialogs::kDialogoTablasResultados;
// These are Fortran edit descriptors: en13.3 is engineering notation in 13 characters with 3
// decimals, f10.3 fixed notation in 10 characters. Whole rows are compared as text, so a wrong
// width or number of decimals fails a test even when the value is right.
constexpr std::string_view kE13 = "(en13.3)", kE12 = "(en12.3)", kF12 = "(f12.3)", kF13 = "(f13.3)", kF10 = "(f10.3)";

// The page and grid of each table come from the dialog's own definitions, so the whole-table
// comparisons need no control numbers of their own.
const dialogs::DefTablaResultados& def(int k) { return dialogs::kTablasResultados[static_cast<std::size_t>(k)]; }
std::vector<std::string> leida(int k) { return tabla(def(k).pagina, def(k).rejilla); }

// ---- the tables as the rules write them ------------------------------------------------

struct Reglas {
  // Decides the width of every table except the displacements, which always have ten columns.
  bool rigidos = false;  // the model has rigid-jointed bars
  // reglas() fills this struct by position, so the order of the fields must not change. The ranges
  // are inclusive; P is the number of stations along a bar and S the number of section points
  // shown at each station.
  int ec1 = 1, ec2 = 1, n1 = 1, n2 = 1, e1 = 1, e2 = 1, P = 2, S = 4;
  // A model without rigid-jointed bars loses the columns that would stay empty: seven remain for
  // the displacement laws (four that identify the row and three displacements), eight for the
  // stress laws and five for the forces.
  int columnas(int k) const {
    if (k == dialogs::kTDesplazamientos || rigidos) return 10;
    return k == dialogs::kTLeyesDesp ? 7 : k == dialogs::kTLeyesTensiones ? 8 : 5;
  }
};

// Type 1 is a node joined only by pinned bars, which has no rotations or moments to show. A
// failing service is reported but does not stop the test.
int tipo_nudo(int n) {
  std::array<std::int32_t, 27> i{};
  std::array<double, 27> d{};
  std::string c;
  EXPECT_EQ(model::InfNudos(n, "TIPN", i, d, c), 0);
  return i[0];
}

// What the expected tables need of a bar: its two end nodes, its length for the x column and
// whether it is pinned.
struct Barra {
  int n1 = 0, n2 = 0;
  double L = 0.0;
  // A bar of this type has one axial force instead of six components, and no laws along its length
  // to sample.
  bool bnae = false;
};
// The three queries share the same output arrays, so each result is copied into the bar before the
// next call can overwrite it.
Barra barra(int e) {
  std::array<std::int32_t, 27> i{};
  std::array<double, 27> d{};
  std::string c;
  Barra b;
  EXPECT_EQ(model::Inf_elems(e, "TIPA", i, d, c), 0);
  b.bnae = c.substr(0, 4) == "BNAE";
  EXPECT_EQ(model::Inf_elems(e, "LONG", i, d, c), 0);
  b.L = d[0];
  EXPECT_EQ(model::Inf_elems(e, "NUDS", i, d, c), 0);
  b.n1 = i[0];
  b.n2 = i[1];
  return b;
}

double norma(double a, double b, double c) { return std::sqrt(a * a + b * b + c * c); }

// A row of n empty cells.
Fila vacia(int n) { return Fila{"", std::vector<std::string>(static_cast<std::size_t>(n)), {}}; }
// Columns count from 1. A cell beyond the row's width is dropped without an error, which lets the
// builders write the full ten-column layout and have narrow tables cut it: in a five-column table,
// column 6 simply disappears.
void pon(Fila& f, int column, std::string text, int colour = platform::kDefaultColour) {
  if (column > static_cast<int>(f.celdas.size())) return;  // not shown
  f.celdas[static_cast<std::size_t>(column - 1)] = std::move(text);
  // The colour list stays empty until the first coloured cell; then it gets one entry per cell,
  // the others keeping the default colour.
  if (colour != platform::kDefaultColour) {
    f.colores.resize(f.celdas.size(), platform::kDefaultColour);
    f.colores[static_cast<std::size_t>(column - 1)] = colour;
  }
}
std::vector<std::string> textos(const std::vector<Fila>& filas) {
  std::vector<std::string> out;
  for (const Fila& f : filas) out.push_back(f.texto());
  return out;
}

// One row for each load state and node, with the node running fastest. Columns 3 to 5 hold the
// displacements and 6 their magnitude, 7 to 9 the rotations and 10 theirs. The row has ten cells
// in any model, so a pinned node leaves its last four empty.
std::vector<std::string> desplazamientos(const Reglas& r) {
  std::vector<Fila> out;
  for (int ec = r.ec1; ec <= r.ec2; ++ec)
    for (int n = r.n1; n <= r.n2; ++n) {
      std::array<double, 6> d{};
      int flag = 0;
      EXPECT_EQ(results::inf_desp(n, ec, "DESN", flag, d), 0);
      Fila f = vacia(10);
      pon(f, 1, I(ec));
      pon(f, 2, I(n));
      for (int c = 0; c < 3; ++c) pon(f, 3 + c, F(kE13, d[static_cast<std::size_t>(c)]));
      pon(f, 6, F(kE13, norma(d[0], d[1], d[2])));
      if (tipo_nudo(n) != 1) {
        for (int c = 0; c < 3; ++c) pon(f, 7 + c, F(kE13, d[static_cast<std::size_t>(3 + c)]));
        pon(f, 10, F(kE13, norma(d[3], d[4], d[5])));
      }
      out.push_back(f);
    }
  return textos(out);
}

// Nodal forces (reacciones false) or reactions, each load state closed by its red sums.
std::vector<std::string> fuerzas(const Reglas& r, bool reacciones) {
  const int cols = r.columnas(dialogs::kTFuerzasNudos);
  std::vector<Fila> out;
  for (int ec = r.ec1; ec <= r.ec2; ++ec) {
    // The sums start again from zero in each load state, because each state is closed by its own
    // row of sums.
    std::array<double, 6> sum{};
    for (int n = r.n1; n <= r.n2; ++n) {
      std::array<std::int32_t, 6> marks{};
      std::array<double, 6> v{};
      EXPECT_EQ(results::inf_funu(n, ec, reacciones ? "REAC" : "FUNU", marks, v), 0);
      const bool pinned = tipo_nudo(n) == 1;
      if (reacciones) {
        const bool fixed = std::any_of(marks.begin(), marks.end(), [](int m) { return m > 0; });
        double most = 0.0;
        for (double x : v) most = std::max(most, std::abs(x));
        // A node gets a reaction row only when some component is restrained and the largest value
        // exceeds 1e-20. A restrained node that carries nothing is left out, so this table can
        // have fewer rows than the nodal forces.
        if (!fixed || most <= 1e-20) continue;
      }
      Fila f = vacia(cols);
      pon(f, 1, I(ec));
      pon(f, 2, I(n));
      const std::string_view fmt3 = reacciones ? "(en13.3)" : kE13;
      for (int c = 0; c < 6; ++c) {
        // A reaction is written only in a restrained direction, and moments never at a pinned
        // node. Nodal forces have no such marks, so there only the pinned case removes components.
        const bool written = reacciones ? marks[static_cast<std::size_t>(c)] > 0 && (c < 3 || !pinned) : c < 3 || !pinned;
        if (!written) continue;
        // The reactions' template formats: FX en13.3, the others E12.5.
        const std::string_view fmt = reacciones ? (c == 0 ? fmt3 : std::string_view("(E12.5)")) : kE13;
        // Column 6 is kept for the magnitude of the force, so the moments move one place to the
        // right: component 2 goes to column 5 but component 3 to column 7.
        pon(f, c < 3 ? 3 + c : 4 + c, F(fmt, v[static_cast<std::size_t>(c)]));
        // Only the components written above reach the sum, because the others have already left
        // this pass of the loop.
        sum[static_cast<std::size_t>(c)] += v[static_cast<std::size_t>(c)];
      }
      // The magnitude takes all three components from the service, even those whose own cells were
      // left empty.
      pon(f, 6, F(reacciones ? kE12 : kE13, norma(v[0], v[1], v[2])));
      if (!pinned) pon(f, 10, F(reacciones ? kE12 : kE13, norma(v[3], v[4], v[5])));
      out.push_back(f);
    }
    Fila s = vacia(cols);
    // The row of sums is known by its row heading; its state, node and magnitude cells stay empty.
    s.cabecera = reacciones ? "SumR" : "SumFN";
    // The last node of the range alone decides whether the moment sums are red, whatever the other
    // nodes are. The sums themselves are written in either case, and a five-column table drops
    // them.
    const bool moments = tipo_nudo(r.n2) != 1;
    for (int c = 0; c < 3; ++c) {
      pon(s, 3 + c, F(reacciones ? (c == 0 ? kE13 : std::string_view("(E12.5)")) : kE13, sum[static_cast<std::size_t>(c)]), 255);
      pon(s, 7 + c, F(reacciones ? std::string_view("(E12.5)") : kE13, sum[static_cast<std::size_t>(3 + c)]),
          moments ? 255 : platform::kDefaultColour);
    }
    out.push_back(s);
  }
  return textos(out);
}

// Two rows for each bar, one per end, with the forces that the service gives for that end under
// ESF1 or ESF2.
std::vector<std::string> fuerzas_elementos(const Reglas& r) {
  std::vector<Fila> out;
  for (int ec = r.ec1; ec <= r.ec2; ++ec)
    for (int e = r.e1; e <= r.e2; ++e) {
      const Barra b = barra(e);
      for (int end = 1; end <= 2; ++end) {
        std::array<double, 12> v{};
        int count = 0;
        EXPECT_EQ(results::inf_esfs(e, ec, end == 1 ? "ESF1" : "ESF2", count, v), 0);
        Fila f = vacia(r.columnas(dialogs::kTFuerzasElementos));
        pon(f, 1, I(ec));
        pon(f, 2, I(e));
        pon(f, 3, I(end == 1 ? b.n1 : b.n2));
        // The two ends use different formats for x: 12 characters for the zero at the first node,
        // 10 for the length at the second. Using one format for both would break the comparison.
        pon(f, 4, end == 1 ? F(kF12, 0.0) : F(kF10, b.L));
        // A pinned bar shows its axial force alone, one character narrower than the components of
        // a rigid-jointed bar.
        if (b.bnae) pon(f, 5, F(kE12, v[0]));
        for (int c = 0; !b.bnae && c < 6; ++c) pon(f, 5 + c, F(kE13, v[static_cast<std::size_t>(c)]));
        out.push_back(f);
      }
    }
  return textos(out);
}

// The displacement laws have no stations: each bar gives two rows, with the displacements of its
// end nodes read from the same service as the displacement table.
std::vector<std::string> leyes_desplazamientos(const Reglas& r) {
  std::vector<Fila> out;
  for (int ec = r.ec1; ec <= r.ec2; ++ec)
    for (int e = r.e1; e <= r.e2; ++e) {
      const Barra b = barra(e);
      for (int end = 1; end <= 2; ++end) {
        const int n = end == 1 ? b.n1 : b.n2;
        std::array<double, 6> d{};
        int flag = 0;
        EXPECT_EQ(results::inf_desp(n, ec, "DESN", flag, d), 0);
        Fila f = vacia(r.columnas(dialogs::kTLeyesDesp));
        pon(f, 1, I(ec));
        pon(f, 2, I(e));
        pon(f, 3, I(n));
        pon(f, 4, F(kF13, end == 1 ? 0.0 : b.L));
        // The test is on the node and not on the bar, so a bar can show rotations at one end and
        // none at the other.
        for (int c = 0; c < (tipo_nudo(n) == 1 ? 3 : 6); ++c) pon(f, 5 + c, F(kE13, d[static_cast<std::size_t>(c)]));
        out.push_back(f);
      }
    }
  return textos(out);
}

std::vector<std::string> leyes_esfuerzos(const Reglas& r) {
  std::vector<Fila> out;
  for (int ec = r.ec1; ec <= r.ec2; ++ec)
    for (int e = r.e1; e <= r.e2; ++e) {
      const Barra b = barra(e);
      const int cols = r.columnas(dialogs::kTLeyesEsfuerzos);
      std::array<double, 6> v{};
      double x = 0.0;
      Fila f = vacia(cols);
      pon(f, 1, I(ec));
      pon(f, 2, I(e));
      pon(f, 3, I(b.n1));
      pon(f, 4, F(kF13, 0.0));
      // The axial force is constant along a pinned bar, so it is asked for once and written at
      // both ends. The second row leaves state and element empty and uses a format one character
      // wider than the first.
      if (b.bnae) {
        EXPECT_EQ(results::ValLeyEsfs(e, ec, 1, 1, v, x), 0);
        pon(f, 5, F(kE12, v[0]));
        out.push_back(f);
        Fila g = vacia(cols);
        pon(g, 3, I(b.n2));
        pon(g, 4, F(kF13, b.L));
        pon(g, 5, F(kE13, v[0]));
        out.push_back(g);
        continue;
      }
      for (int s = 1; s <= r.P; ++s) {
        // Only the first station keeps the state, the element and the first node filled in above;
        // from the second on, the row starts empty.
        if (s > 1) f = vacia(cols);
        EXPECT_EQ(results::ValLeyEsfs(e, ec, s, r.P, v, x), 0);
        pon(f, 4, F(kF13, x));
        for (int c = 0; c < 6; ++c) pon(f, 5 + c, F(kE13, v[static_cast<std::size_t>(c)]));
        // The last station names the second node. With a single station this would replace the
        // first node, but the dialog keeps at least two stations for bars with laws.
        if (s == r.P) pon(f, 3, I(b.n2));
        out.push_back(f);
      }
    }
  return textos(out);
}

std::vector<std::string> leyes_tensiones(const Reglas& r) {
  std::vector<Fila> out;
  const int cols = r.columnas(dialogs::kTLeyesTensiones);
  for (int ec = r.ec1; ec <= r.ec2; ++ec)
    for (int e = r.e1; e <= r.e2; ++e) {
      const Barra b = barra(e);
      // Room for the four section points of one station, with six components each.
      std::array<double, 24> v{};
      double x = 0.0;
      if (b.bnae) {
        // One call serves both ends: the two rows below differ only in node and x, and repeat the
        // stresses of station 1.
        EXPECT_EQ(results::ValLeyTens(e, ec, 1, 2, 4, v, x), 0);
        for (int end = 1; end <= 2; ++end) {
          Fila f = vacia(cols);
          if (end == 1) {
            pon(f, 1, I(ec));
            pon(f, 2, I(e));
          }
          pon(f, 3, I(end == 1 ? b.n1 : b.n2));
          pon(f, 4, F(kF13, end == 1 ? 0.0 : b.L));
          // TensiónN, PandeoP1, PandeoP2 and TEVM in the columns that show them.
          const std::array<int, 4> comps{1, 2, 3, 6};
          // The eight-column table packs the four values into columns 5 to 8. In the ten-column
          // table each stays under its own component, in columns 5, 6, 7 and 10.
          for (std::size_t k = 0; k < comps.size(); ++k)
            pon(f, cols == 8 ? 5 + static_cast<int>(k) : 4 + comps[k], F(kE13, v[static_cast<std::size_t>(comps[k] - 1)]));
          out.push_back(f);
        }
        continue;
      }
      for (int s = 1; s <= r.P; ++s) {
        // The service is always asked for four section points, even when fewer are shown; the loop
        // below then takes the first S of them.
        EXPECT_EQ(results::ValLeyTens(e, ec, s, r.P, 4, v, x), 0);
        for (int k = 1; k <= r.S; ++k) {
          Fila f = vacia(cols);
          if (s == 1 && k == 1) {
            pon(f, 1, I(ec));
            pon(f, 2, I(e));
            pon(f, 3, I(b.n1));
          }
          // x and the node appear only on the first section point of a station; the rows of the
          // other points carry stresses alone.
          if (k == 1) {
            pon(f, 4, F(kF13, x));
            if (s == r.P) pon(f, 3, I(b.n2));
          }
          // The values lie point after point, six for each: the third component of section point 3
          // is at index 6 * 2 + 2 = 14.
          for (int c = 0; c < 6; ++c) pon(f, 5 + c, F(kE13, v[static_cast<std::size_t>(6 * (k - 1) + c)]));
          out.push_back(f);
        }
      }
    }
  return textos(out);
}

// Shared steps for these tests: open and fill the dialog, take the rules from its state, and
// compare all seven tables with the expected ones.
class ResultsTables : public Tables {
 protected:
  // Opens and fills the dialog as the command does, for the tables to be read.
  static void abre() {
    // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_EQ(dialogs::AbreTablasResultados(), 0);
    ASSERT_EQ(dialogs::RellenaTablasResultados(), 0) << boxes();
  }
  // Copies the ranges that the dialog holds at this moment, so it must be called after opening and
  // again after any change of range.
  static Reglas reglas() {
    const dialogs::EstadoTablasResultados& t = TABLAS_RESULTADOS;
    return {core::TAMMODELO.HayBNRE != 0, t.ec1, t.ec2, t.nudo1, t.nudo2, t.elem1, t.elem2, t.puntos_ley,
            t.puntos_seccion};
  }
  // EXPECT is used so that one wrong table does not hide the state of the others.
  static void todas(const Reglas& r) {
    EXPECT_EQ(leida(dialogs::kTDesplazamientos), desplazamientos(r));
    EXPECT_EQ(leida(dialogs::kTFuerzasNudos), fuerzas(r, false));
    EXPECT_EQ(leida(dialogs::kTReacciones), fuerzas(r, true));
    EXPECT_EQ(leida(dialogs::kTFuerzasElementos), fuerzas_elementos(r));
    EXPECT_EQ(leida(dialogs::kTLeyesDesp), leyes_desplazamientos(r));
    EXPECT_EQ(leida(dialogs::kTLeyesEsfuerzos), leyes_esfuerzos(r));
    EXPECT_EQ(leida(dialogs::kTLeyesTensiones), leyes_tensiones(r));
  }
};

// ---- opening ----------------------------------------------------------------------------

TEST_F(ResultsTables, OpensOnTheInitialRanges) {
  // The 84 rows per element are 21 stations of 4 section points. With 30 elements the limit is
  // 50000 div 2520 = 19, so both states fit; with 300 it is 1. The same 84 applies to the truss,
  // although its bars need fewer rows.
  struct Case {
    std::string name, text;
    int states, nodes, elements, last_state, points;
  };
  // Last state = min(states, 50000 div (2 nodes), 50000 div (84 elements)).
  const Case cases[] = {
      {"cercha.dvt", kCercha, 4, 3, 3, 4, 2},
      {"portico.dvt", example("portico.dvt"), 6, 6, 5, 6, 21},
      {"voladizo.dvt", voladizo(30), 2, 31, 30, 2, 21},
      {"largo.dvt", voladizo(300), 2, 301, 300, 1, 21},  // 50000 div 25200
      {"muy_largo.dvt", voladizo(600), 2, 601, 600, 0, 21},  // 50000 div 50400: no state
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(load(c.name, c.text));
    // The dialog is opened but not filled, so the ranges are read as the opening leaves them.
    ASSERT_EQ(dialogs::AbreTablasResultados(), 0);
    const dialogs::EstadoTablasResultados& t = TABLAS_RESULTADOS;
    EXPECT_EQ((std::vector<int>{t.ec1, t.ec2, t.nudo1, t.nudo2, t.elem1, t.elem2, t.puntos_ley, t.puntos_seccion}),
              (std::vector<int>{1, c.last_state, 1, c.nodes, 1, c.elements, c.points, 4}));
    // The row limit lowers only the initial last state. The number of states and the range allowed
    // in the field still follow the model.
    EXPECT_EQ(t.estados, c.states);
    EXPECT_EQ(platform::field_range(D, dialogs::kCampoEC2), (std::pair<int, int>{1, c.states}));
    EXPECT_EQ(platform::field_range(D, dialogs::kCampoNudo2), (std::pair<int, int>{1, c.nodes}));
    EXPECT_EQ(platform::field_range(D, dialogs::kCampoPuntosLey), (std::pair<int, int>{1, 21}));
    platform::unload_dialog(D);
  }
}

TEST_F(ResultsTables, AModelWithoutElementsOpensWithoutDividingByZero) {
  std::string text = kCercha;
  // Cuts the whole element block, from its heading up to the heading of the loads. The text must
  // hold both headings in this order, or the cut would be wrong.
  text.erase(text.find(">ELEMENTOS"), text.find(">CARGAS") - text.find(">ELEMENTOS"));
  std::ofstream(dir_ / "Datos" / "sin.dvt", std::ios::binary) << text;
  // The answer has to be queued before the command, which asks for the file to load.
  platform::push_file_answer((dir_ / "Datos" / "sin.dvt").string());
  command(40145);  // the numbering finds no element: the load says so
  core::STATUS = 0;
  ASSERT_EQ(core::TAMMODELO.NumElementos, 0);
  ASSERT_EQ(dialogs::AbreTablasResultados(), 0);
  const dialogs::EstadoTablasResultados& t = TABLAS_RESULTADOS;
  // With no elements only the nodes limit the states: 50000 div 6 is far above 4, so all four
  // stay. The last element is 0, which makes every element range empty.
  EXPECT_EQ((std::vector<int>{t.ec2, t.nudo2, t.elem2}), (std::vector<int>{4, 3, 0}));
  platform::unload_dialog(D);
}

// ---- the tables -------------------------------------------------------------------------

TEST_F(ResultsTables, APinnedTrussShowsFiveColumnsTwoLawPointsAndRedSums) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha));
  // Stress laws not computed since the last analysis: the fill computes them first.
  analysis::ESTADO_RESULTADOS.TensionesLineales = 0;
  ASSERT_NO_FATAL_FAILURE(abre());
  EXPECT_EQ(analysis::ESTADO_RESULTADOS.TensionesLineales, 1);
  const Reglas r = reglas();
  EXPECT_EQ(r.P, 2);
  ASSERT_NO_FATAL_FAILURE(todas(r));
  // Every node joined only by pinned bars: no rotations, no moments.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(tipo_nudo(n), 1);
  // The last twelve characters of the row are four empty cells of three characters each: the
  // rotations and their magnitude.
  EXPECT_EQ(leida(dialogs::kTDesplazamientos)[0].substr(leida(dialogs::kTDesplazamientos)[0].size() - 12), "  |  |  |  |");
  EXPECT_EQ(cabeceras(132, 1215), (std::vector<std::string>{"EC", "Nudo", "FX", "FY", "FZ"}));
  // The heading is in a single-byte encoding, where \xF3 is the accented o. Typed as UTF-8 it
  // would take two bytes and the comparison would fail.
  EXPECT_EQ(cabeceras(118, 1356),
            (std::vector<std::string>{"EC", "Elem", "Nudo", "x", "Tensi\xF3nN", "PandeoP1", "PandeoP2", "TEVM"}));
  EXPECT_EQ(cabeceras(141, 1360), (std::vector<std::string>{"EC", "Elem", "Nudo", "x", "DX", "DY", "DZ"}));
  EXPECT_EQ(platform::grid_rows(131, 1210), 4 * 3);
  EXPECT_EQ(platform::grid_rows(120, 1357), 4 * 3 * 2);
  // Node 3 is restrained (DZ and the rotations) but has no reaction: its row is left out.
  for (const std::string& row : leida(dialogs::kTReacciones)) EXPECT_EQ(row.find(": 1 | 3 |"), std::string::npos) << row;
  // The horizontal load: the supports' reactions sum to it, in red.
  const std::vector<std::string> reac = leida(dialogs::kTReacciones);
  EXPECT_NE(std::find_if(reac.begin(), reac.end(), [](const std::string& l) { return l.rfind("SumR:", 0) == 0; }),
            reac.end());
  dialogs::dia_TablasResultados();  // nothing scripted: the end of the script closes it
  EXPECT_FALSE(platform::dialog_loaded(D));
}

TEST_F(ResultsTables, ARigidJointedPortalShowsTenColumnsAndItsLaws) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  ASSERT_NO_FATAL_FAILURE(abre());
  const Reglas r = reglas();
  EXPECT_EQ(r.P, 21);
  ASSERT_NO_FATAL_FAILURE(todas(r));
  EXPECT_EQ(cabeceras(141, 1360),
            (std::vector<std::string>{"EC", "Elem", "Nudo", "x", "DX", "DY", "DZ", "GX", "GY", "GZ"}));
  EXPECT_EQ(platform::grid_rows(120, 1357), 6 * 5 * 21);
  EXPECT_EQ(platform::grid_rows(118, 1356), 6 * 5 * 21 * 4);
  // The sums of the moments are red too: the last node has them.
  EXPECT_NE(leida(dialogs::kTFuerzasNudos)[6].find("#255"), std::string::npos);
  platform::unload_dialog(D);
}

TEST_F(ResultsTables, APlaneElementModelHasNoElementTablesAndSaveSkipsThem) {
  ASSERT_NO_FATAL_FAILURE(load("placa.dvt", example("placa.dvt")));
  std::string script;
  // Ticks the boxes of all seven tables, so a file that is absent below was skipped by the dialog
  // and not left unchecked.
  for (int box : {1216, 1217, 1368, 1331, 1364, 1218, 1219}) script += "dialogo 130 cambia " + I(box) + " \"1\"\n";
  run(40185, script + "dialogo 130 boton 1397\ndialogo 130 boton 1209\n");
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(TABLAS_RESULTADOS.sin_barras);
  const fs::path out = dir_ / "Resultados";
  for (std::string_view name : {"Desplazamientos", "FuerzasNudos", "Reacciones"})
    EXPECT_TRUE(fs::exists(out / ("PLACA_" + std::string(name) + ".rst"))) << name;
  for (std::string_view name : {"FuerzasElementos", "LeyesEsfuerzos", "LeyesTensiones"})
    EXPECT_FALSE(fs::exists(out / ("PLACA_" + std::string(name) + ".rst"))) << name;
  // One notice for each file written: the skipped tables raise no message of their own.
  EXPECT_EQ(box_texts().size(), 3u) << boxes();
}

// ---- ranges ------------------------------------------------------------------------------

TEST_F(ResultsTables, RangesTypedFollowTheRulesAndKeepEveryTableWithinItsRows) {
  ASSERT_NO_FATAL_FAILURE(load("voladizo.dvt", voladizo(600)));
  struct Seen {
    std::vector<int> ranges;
    int node_rows, stress_rows, law_rows;
  };
  std::vector<Seen> seen;
  // Runs at each "repintar 0" of the script, so the number of snapshots equals the number of those
  // lines.
  const auto snapshot = [&] {
    const dialogs::EstadoTablasResultados& t = TABLAS_RESULTADOS;
    seen.push_back({{t.ec1, t.ec2, t.nudo1, t.nudo2, t.elem1, t.elem2, t.puntos_ley, t.puntos_seccion},
                    platform::grid_rows(131, 1210), platform::grid_rows(118, 1356), platform::grid_rows(120, 1357)});
  };
  run(40185,
      "repintar 0\n"
      "dialogo 130 cambia 1222 \"2\"\nrepintar 0\n"        // one state's stresses overfill: one state, cut at 50000
      "dialogo 130 cambia 1359 \"100\"\nrepintar 0\n"      // 100 elements: both states fit
      "dialogo 130 cambia 1222 \"2\"\nrepintar 0\n"
      "dialogo 130 cambia 1206 \"9\"\nrepintar 0\n"        // the first state at most the last
      "dialogo 130 cambia 1362 \"400\"\n"
      "dialogo 130 cambia 1361 \"10\"\nrepintar 0\n"       // a last node below the first: empty node tables
      "dialogo 130 cambia 1347 \"1\"\nrepintar 0\n"        // law points at least 2
      "dialogo 130 cambia 1363 \"1\"\nrepintar 0\n"
      "dialogo 130 cambia 1358 \"200\"\nrepintar 0\n"      // the first element at most the last
      "dialogo 130 boton 1209\n",
      snapshot);
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(platform::dialog_loaded(D));
  ASSERT_EQ(seen.size(), 9u);
  // One line per snapshot, in the order the lambda stores the values. Typing 9 as first state
  // gives 2, the last state; 1 law point gives 2; and 200 as first element gives 100. The sixth
  // line covers two changes, the first and the last node.
  const std::vector<std::vector<int>> ranges{
      {1, 0, 1, 601, 1, 600, 21, 4},   {1, 1, 1, 601, 1, 600, 21, 4},   {1, 1, 1, 601, 1, 100, 21, 4},
      {1, 2, 1, 601, 1, 100, 21, 4},   {2, 2, 1, 601, 1, 100, 21, 4},   {2, 2, 400, 10, 1, 100, 21, 4},
      {2, 2, 400, 10, 1, 100, 2, 4},   {2, 2, 400, 10, 1, 100, 2, 1},   {2, 2, 400, 10, 100, 100, 2, 1}};
  for (std::size_t k = 0; k < ranges.size(); ++k) EXPECT_EQ(seen[k].ranges, ranges[k]) << k;
  EXPECT_EQ(seen[0].node_rows, 0) << "no load state at opening";
  // One state of 600 elements would need 600 * 84 = 50400 rows, so the table is cut at its limit.
  // The force laws need only 12600 and stay whole.
  EXPECT_EQ(seen[1].stress_rows, dialogs::kFilasTabla);
  EXPECT_EQ(seen[1].law_rows, 600 * 21);
  EXPECT_EQ(seen[3].stress_rows, 2 * 100 * 84);
  EXPECT_EQ(seen[5].node_rows, 0);
  // 100 elements with 2 stations and 1 section point, for the single state left: 200 rows.
  EXPECT_EQ(seen[7].stress_rows, 100 * 2 * 1);
  EXPECT_EQ(seen[8].law_rows, 2);
}

TEST_F(ResultsTables, TheTableOfALoadStateFillsTheRowsOfTheFiftyThousandCase) {
  ASSERT_NO_FATAL_FAILURE(load("voladizo.dvt", voladizo(600)));
  ASSERT_EQ(dialogs::AbreTablasResultados(), 0);
  // This model opens with last state 0, which would leave the tables empty. The state is set
  // directly, without passing through the field, so that the fill has one state to write.
  TABLAS_RESULTADOS.ec2 = 1;
  ASSERT_EQ(dialogs::RellenaTablasResultados(), 0);
  // The stress table stops at its last row: the fourth section point of
  // station 5 of element 596 (595 elements x 84 rows, then 5 stations x 4).
  ASSERT_EQ(platform::grid_rows(118, 1356), 50000);
  Reglas r = reglas();
  // 596 elements give 50064 expected rows, just enough to cover the 50000 read, so the last four
  // elements need not be built.
  r.e2 = 596;
  const std::vector<std::string> full = leyes_tensiones(r);
  const std::vector<std::string> read = leida(dialogs::kTLeyesTensiones);
  ASSERT_GE(full.size(), read.size());
  // ASSERT stops at the first row that differs instead of reporting thousands of them.
  for (std::size_t k = 0; k < read.size(); ++k) ASSERT_EQ(read[k], full[k]) << k;
  platform::unload_dialog(D);
}

// ---- print, save, sort ---------------------------------------------------------------------

// The cells of a saved text table, row by row.
std::vector<std::vector<std::string>> cells_of_text(const fs::path& p) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : shell_test::lines_of(shell_test::read_file(p))) {
    std::vector<std::string> cells;
    std::size_t from = 0;
    // A line with n tabs gives n + 1 cells. Empty cells are kept, including one at the end, so
    // columns stay aligned with the grid.
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    out.push_back(cells);
  }
  return out;
}

// The cells of a saved HTML table, row by row (th and td alike).
std::vector<std::vector<std::string>> cells_of_html(const fs::path& p) {
  const std::string html = shell_test::read_file(p);
  std::vector<std::vector<std::string>> out;
  // The short matches keep one row or cell from swallowing the next. In this syntax a dot does not
  // match a line break, so each row must stand on one line of the file.
  static const std::regex kRow("<tr>(.*?)</tr>"), kCell("<t[hd][^>]*>(.*?)</t[hd]>");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), kRow); r != std::sregex_iterator(); ++r) {
    std::vector<std::string> cells;
    // The iterators below point into this string, so it needs a name: a temporary would be gone
    // while they still read it.
    const std::string row = (*r)[1];
    for (auto c = std::sregex_iterator(row.begin(), row.end(), kCell); c != std::sregex_iterator(); ++c)
      cells.push_back((*c)[1]);
    out.push_back(cells);
  }
  return out;
}

// A table as the saved files hold it: headings, then the rows, with a first
// column of row headings when the table has them.
std::vector<std::vector<std::string>> as_saved(int page, int grid, int columns) {
  bool headings = false;
  // One row heading anywhere is enough for the whole table to get the extra first column; rows
  // without a heading then start with an empty cell.
  for (int r = 1; r <= platform::grid_rows(page, grid); ++r) headings |= !platform::grid_row_header(page, grid, r).empty();
  std::vector<std::vector<std::string>> out(1);
  if (headings) out[0].emplace_back();
  for (int c = 1; c <= columns; ++c) out[0].push_back(platform::grid_header(page, grid, c));
  for (int r = 1; r <= platform::grid_rows(page, grid); ++r) {
    std::vector<std::string> row;
    if (headings) row.push_back(platform::grid_row_header(page, grid, r));
    for (int c = 1; c <= columns; ++c) {
      std::string text(core::trimmed(platform::grid_text(page, grid, c, r)));
      // Removes the leading blanks left by right-aligned formats. For a blank cell the search
      // finds nothing and the minimum falls back to the length, which leaves an empty text.
      text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
      row.push_back(text);
    }
    out.push_back(row);
  }
  return out;
}

TEST_F(ResultsTables, EveryCheckedTableIsSavedAsTextAndHtmlAndPrinted) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha));
  std::string script;
  for (int box : {1216, 1217, 1368, 1331, 1364, 1218, 1219}) script += "dialogo 130 cambia " + I(box) + " \"1\"\n";
  std::map<std::string, std::vector<std::vector<std::string>>> tables;
  const auto snapshot = [&] {
    for (int k = 0; k < dialogs::kNumTablasResultados; ++k) {
      // The displacement grid always has ten columns, but for this truss only the first five are
      // saved, so the expected table is cut to them.
      const int cols = k == dialogs::kTDesplazamientos ? 5 : platform::grid_columns(def(k).pagina, def(k).rejilla);
      tables[std::string(def(k).nombre)] = as_saved(def(k).pagina, def(k).rejilla, cols);
    }
  };
  const fs::path out = dir_ / "Resultados";
  const std::vector<std::string> names{"Desplazamientos", "FuerzasNudos", "Reacciones", "FuerzasElementos",
                                       "LeyesEsfuerzos", "LeyesTensiones"};
  // Each button in its own opening: the notices of one stay within the boxes allowed.
  for (const char* ext : {".rst", ".html"}) {
    SCOPED_TRACE(ext);
    // Clears the notices and their counter before each format, so that the texts compared below
    // come from this pass alone.
    core::ESTADO.CONTADOR_AVISOS = 0;
    platform::clear_message_boxes();
    // Button 1397 saves as text and 1398 as HTML. The snapshot comes after saving and before
    // closing, while the grids can still be read.
    run(40185, script + (ext == std::string(".rst") ? "dialogo 130 boton 1397\n" : "dialogo 130 boton 1398\n") +
                   "repintar 0\ndialogo 130 boton 1209\n",
        snapshot);
    EXPECT_EQ(core::STATUS, 0);
    std::vector<std::string> notices;
    for (const std::string& n : names) notices.push_back("Guardado en: " + (out / ("CERCHA_" + n + ext)).string());
    // A long temporary folder puts the name on more lines of the box: joined, the whole text.
    std::vector<std::string> texts = box_texts();
    // Joins the lines of each notice again, because where a path is broken depends on its length.
    for (std::string& t : texts)
      for (std::size_t at; (at = t.find("\r\n")) != std::string::npos;) t.erase(at, 2);
    EXPECT_EQ(texts, notices);
  }
  run(40185, script + "dialogo 130 boton 1208\ndialogo 130 boton 1209\n");
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    // Both files are compared with the cells seen on screen, which ties the saved text to the grid
    // and not only to the existence of the file.
    EXPECT_EQ(cells_of_text(out / ("CERCHA_" + n + ".rst")), tables[n]);
    EXPECT_EQ(cells_of_html(out / ("CERCHA_" + n + ".html")), tables[n]);
  }
  // The displacements of a model without rigid-jointed bars: five columns;
  // the displacement laws are never saved.
  EXPECT_EQ(tables["Desplazamientos"][0], (std::vector<std::string>{"EC", "Nudo", "DX", "DY", "DZ"}));
  EXPECT_FALSE(fs::exists(out / "CERCHA_.rst"));
  // The printed pages go beside the results, numbered as the screens printed.
  for (int page = 1; page <= 6; ++page)
    EXPECT_TRUE(fs::exists(out / ("CERCHA_impresion_00" + I(page) + ".txt"))) << page;
  EXPECT_EQ(shell_test::lines_of(shell_test::read_file(out / "CERCHA_impresion_001.txt"))[0], "Desplazamientos");
}

TEST_F(ResultsTables, HeadingClicksSortBothWaysAndTheCornerRefillsEveryTable) {
  ASSERT_NO_FATAL_FAILURE(load("portico.dvt", example("portico.dvt")));
  std::vector<std::vector<double>> dx;   // the DX column of the displacements at each snapshot
  std::vector<std::vector<std::string>> forces;
  // Both grids are read every time, though a click concerns only one, so the checks can also see
  // that the other page is reset.
  const auto snapshot = [&] {
    std::vector<double> v;
    for (int r = 1; r <= platform::grid_rows(131, 1210); ++r) v.push_back(platform::grid_real(131, 1210, 3, r));
    dx.push_back(v);
    forces.push_back(tabla(132, 1215));
  };
  run(40185,
      "repintar 0\n"
      "rejilla 131 1210 cabecera 3\nrepintar 0\n"
      "rejilla 131 1210 cabecera 3\nrepintar 0\n"
      "rejilla 131 1210 selecciona 3 4 1 5\nrepintar 0\n"   // not all the rows: nothing
      "pestana 130 132\nrejilla 132 1215 cabecera 2\nrepintar 0\n"
      "rejilla 132 1215 todo\nrepintar 0\n"
      "dialogo 130 boton 1209\n",
      snapshot);
  ASSERT_EQ(dx.size(), 6u);
  // The expected orders are built from the unsorted first snapshot: the first click on the heading
  // sorts upwards and the second downwards.
  std::vector<double> up = dx[0], down = dx[0];
  std::stable_sort(up.begin(), up.end());
  std::stable_sort(down.begin(), down.end(), std::greater<>());
  EXPECT_EQ(dx[1], up);
  EXPECT_EQ(dx[2], down);
  EXPECT_EQ(dx[3], down);
  // The nodes' page sorted by node, with its sums rows last (no node in them) ...
  EXPECT_NE(forces[4], forces[0]);
  // Sorted by node, the table starts with node 1 of state 1. Searching backwards from position 0
  // is a test of how the row begins.
  EXPECT_EQ(forces[4].front().rfind(": 1 | 1 |", 0), 0u) << forces[4].front();
  EXPECT_EQ(forces[4].back().rfind("SumFN:", 0), 0u);
  // ... until the corner refills every table and undoes every sort.
  EXPECT_EQ(forces[5], forces[0]);
  EXPECT_EQ(dx[5], dx[0]);
}

TEST_F(ResultsTables, AFailingServiceEndsTheCommandAndUnloadsTheDialog) {
  ASSERT_NO_FATAL_FAILURE(load("cercha.dvt", kCercha));
  // The displacements of the second load state are lost.
  std::string h1(4, ' '), h2(4, ' ');
  // Keeps the current pair of prefixes, since the deletion needs another one. They are put back
  // before the command runs; otherwise it would work under the wrong prefix.
  core::COGPREF(h1, h2);
  core::PONPREF("Ulvo", "90  ");
  ASSERT_EQ(core::BORRA("DE02"), 0);
  core::PONPREF(h1, h2);
  // The script only holds the closing button; the status of 1 must come from the fill that meets
  // the missing displacements.
  run(40185, "dialogo 130 boton 1209\n");
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_FALSE(platform::dialog_loaded(D));
  // The pages are dialogs of their own, so unloading the main one must take them with it.
  EXPECT_FALSE(platform::dialog_loaded(131));
  const auto& t = platform::transcript();
  // The transcript must show the dialog unloaded but never displayed: the failure comes before the
  // window appears. Its text is UTF-8, so the accented letter takes two bytes here, unlike in the
  // grid headings.
  EXPECT_NE(std::find(t.begin(), t.end(), "Dialogo: 130 descargado"), t.end());
  EXPECT_EQ(std::find(t.begin(), t.end(), "Dialogo: 130 mostrado no modal \"Resultados an\xC3\xA1lisis\" en -1 100"),
            t.end());
}

}  // namespace

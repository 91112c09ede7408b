// The coordinates block: node lines, gaps in the numbering, generation,
// SUMA/FACT/MODI and the faults that stop the load.
#include "model_input/coordinates.hpp"

#include <gtest/gtest.h>

#include "model/node_table.hpp"
#include "reader_test_support.hpp"

namespace {

using namespace core::literals;

// Runs the coordinates reader on a short list of node lines and checks the node tables it writes.
// read() puts the lines between the block header and a closing header, loads them and calls
// MLCOOR, whose outcome is seen in core::STATUS. COOR holds the coordinates in order of node
// number, and NUDI leads from a user's node number to the place in COOR. x() looks up a coordinate
// along that path, while numbers() lists the node numbers in use from NUDI alone.
class Coordinates : public reader_test::ReaderTest {
 protected:
  // Reads a coordinates block of the given node lines.
  void read(std::vector<std::string> lines) {
    lines.insert(lines.begin(), ">COORDENADAS");
    lines.push_back(">FIN");
    load(lines);
    model_input::MLCOOR();
  }
  // Coordinate k of user node n, through NUDI.
  static double x(int n, int k = 1) {
    // The table is loaded anew at each call, so it reflects the latest read().
    model::NodeTable t;
    EXPECT_EQ(t.load(), 0);
    EXPECT_TRUE(t.defined(n)) << "node " << n;
    // An undefined node gives a value no test expects, so the comparison fails too and coord() is
    // not called for a missing node.
    return t.defined(n) ? t.coord(n, k) : -1e30;
  }
  static std::vector<int> numbers() {
    std::vector<int> out;
    const std::vector<int> nudi = ints("NUDI");
    // Position n stands for node n + 1, and 0 marks a number without a node.
    for (std::size_t n = 0; n < nudi.size(); ++n)
      if (nudi[n] != 0) out.push_back(static_cast<int>(n + 1));
    return out;
  }
};

// Places follow the node number, not the order of reading: 3, 7 and 10 get places 1, 2 and 3
// although 10 comes first. NUDI is as long as the highest number, 10, and has 0 in the gaps.
TEST_F(Coordinates, GapsInTheNumberingAreMappedThroughNudi) {
  read({"10 1 1 1", "3 3 3 3", "7 7 7.5 7"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(core::TAMMODELO.NumNudos, 3);
  EXPECT_EQ(core::TAMMODELO.MaxNumNudo, 10);
  EXPECT_EQ(ints("NUDI"), (std::vector<int>{0, 0, 1, 0, 0, 0, 2, 0, 0, 3}));
  const std::vector<double> coor = doubles("COOR");
  EXPECT_EQ(coor, (std::vector<double>{3, 7, 1, 3, 7.5, 1, 3, 7, 1}));  // X column, then Y, then Z

  model::NodeTable t;
  ASSERT_EQ(t.load(), 0);
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(t.index(10), 3);
  // A gap (4), a number past the end of NUDI (11) and one below its start (0) must all count as
  // undefined.
  EXPECT_FALSE(t.defined(4));
  EXPECT_FALSE(t.defined(11));
  EXPECT_FALSE(t.defined(0));
  EXPECT_EQ(t.coord(7, 2), 7.5);
}

// A second line for node 1 replaces the whole node without adding one: the count stays 2, and the
// coordinate left out becomes 0.
TEST_F(Coordinates, RedefinedNodeKeepsItsLastCoordinates) {
  read({"1 0 0 0", "2 1 0 0", "1 5 6"});
  EXPECT_EQ(core::TAMMODELO.NumNudos, 2);
  EXPECT_EQ(x(1, 1), 5.0);
  EXPECT_EQ(x(1, 2), 6.0);
  EXPECT_EQ(x(1, 3), 0.0);  // a missing coordinate is 0
}

// The count 5 includes the node of the line itself, so a step of 2 gives 1, 3, 5, 7 and 9, with X
// growing by 1.0 each time.
TEST_F(Coordinates, LinearGeneration) {
  read({"1 0 0 0 L 5 2 1.0 0 0"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 3, 5, 7, 9}));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(x(1 + 2 * i), i);
}

// P repeats the row made by L, and E repeats the whole plane: 3 nodes become 6 and then 12. Node
// 112 is 1 + 1 + 10 + 100, so it has one step in each direction and its Y and Z are both 1.
TEST_F(Coordinates, PlanarAndSpatialGeneration) {
  read({"1 0 0 0 L 3 1 1 0 0", "P 2 10 0 1 0", "E 2 100 0 0 1", "50 9 9 9"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 11, 12, 13, 50, 101, 102, 103, 111, 112, 113}));
  EXPECT_EQ(x(13, 1), 2.0);
  EXPECT_EQ(x(13, 2), 1.0);
  EXPECT_EQ(x(112, 2), 1.0);
  EXPECT_EQ(x(112, 3), 1.0);
  EXPECT_EQ(x(50, 1), 9.0);  // the line after the continuations is read as usual
}

// E needs the plane of a P line. Without one it generates nothing and sets no error, and reading
// goes on with node 5.
TEST_F(Coordinates, SpatialLineWithoutPlanarLineIsSkipped) {
  read({"1 0 0 0 L 2 1 1 0 0", "E 2 100 0 0 1", "5 1 1 1"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 5}));
}

// The increment 0.1 is read as a float and then widened, so node 4 lies at three times 0.1f, not
// at 0.3 in double precision. The exact comparison works because small multiples of a float fit in
// a double without rounding.
TEST_F(Coordinates, IncrementsKeepSinglePrecision) {
  read({"1 0 0 0 L 4 1 0.1 0 0"});
  const double step = static_cast<double>(0.1f);
  EXPECT_EQ(x(4), 3 * step);
  EXPECT_NE(x(4), 3 * 0.1);
}

// Scaling also covers generated nodes: node 2 has X (1.5 + 0.5) * 1000 = 2000. FACT 1 1 1 has to
// follow, since a factor lasts until it is changed. Node 5 shows the translation: 1 + 10 = 11 and
// 2 + 20 = 22, but no 30 for the missing Z. With the offset 100, the later line for node 1 defines
// 101 and leaves node 1 as it was.
TEST_F(Coordinates, TranslationScaleAndOffset) {
  read({"FACT 1000", "1 1.5 2 3 L 2 1 0.5 1 1", "FACT 1 1 1", "SUMA 10 20 30", "5 1 2",
        "MODI NUDO 100", "1 0 0 0", "MODI", "OTRA PALABRA"});
  ASSERT_EQ(core::STATUS, 0);
  EXPECT_EQ(x(1, 1), 1500.0);
  EXPECT_EQ(x(1, 2), 2.0);  // the missing factors are 1
  EXPECT_EQ(x(2, 1), 2000.0);
  EXPECT_EQ(x(2, 2), 3.0);
  EXPECT_EQ(x(5, 1), 11.0);
  EXPECT_EQ(x(5, 2), 22.0);
  EXPECT_EQ(x(5, 3), 0.0);  // no translation for a missing coordinate
  EXPECT_EQ(x(101, 1), 10.0);
  EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 5, 101}));
}

TEST_F(Coordinates, MissingBlockOrNoNodesIsNoFault) {
  load({">OTRO"});
  model_input::MLCOOR();
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("COOR"));
  EXPECT_TRUE(has(warnings(), "No se ha encontrado la instrucción >COORDENADAS"_l1));

  // The block exists but holds only an offset, so no table is written and the notice differs from
  // the one for a missing block.
  read({"MODI NUDO 3"});
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_FALSE(exists("NUDI"));
  EXPECT_TRUE(has(warnings(), "No se han definido Puntos Nodales"));
}

// A line fault stops the load, but COOR and NUDI hold the nodes read before it.
struct LineFault {
  std::vector<std::string> lines;
  std::vector<std::string> notices;  // in this order among the warnings
  int nodes;                         // nodes kept
};

class CoordinateFaults : public Coordinates, public testing::WithParamInterface<LineFault> {};

TEST_P(CoordinateFaults, StopAfterTheNodesRead) {
  const LineFault& f = GetParam();
  // Has to be set before read(), as the cases with nodes 21 and 1 to 25 rely on this limit.
  model_input::CAPMODELO.MaxNudos = 20;
  read(f.lines);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::TAMMODELO.NumNudos, f.nodes);
  EXPECT_EQ(exists("COOR"), f.nodes > 0);
  const std::vector<std::string> w = warnings();
  auto from = w.begin();
  for (const std::string& n : f.notices) {
    // The search goes on from the last match, so other messages may stand between the expected
    // ones. After a miss it stays at the end, and the notices that follow are reported too.
    from = std::find(from, w.end(), n);
    EXPECT_NE(from, w.end()) << "missing or out of order: " << n;
  }
  EXPECT_FALSE(has(w, "** ERROR ** En lectura de coordenadas de Puntos Nodales"));
}

// The node counts show how far each line got. L 25 from node 1 stores 1 to 20 and stops at 21. L 4
// -2 from node 5 stores 5, 3 and 1 and stops at -1. L 0 still keeps the node of its own line. With
// the offset -5, node 3 becomes -2 and nothing is stored.
INSTANTIATE_TEST_SUITE_P(
    Lines, CoordinateFaults,
    testing::Values(
        LineFault{{"1 0 0 0", "2 0 0 0 X"},
                  {std::string("Después de las coordenadas, sólo se puede incluir"_l1),
                   std::string("el identificador de generación lineal (L)"_l1), "2 0 0 0 X",
                   "** ERROR ** En Lectura de coordenadas de Puntos Nodales (LCOOR)"},
                  2},  // the node of the faulty line was registered before its fifth item
        LineFault{{"1 0 0 0", "2.5 0 0 0"},
                  {std::string("El número de nudo debe ser entero * 2.5      *"_l1), "2.5 0 0 0"},
                  1},
        LineFault{{"MODI NUDO -5", "3 0 0 0"}, {std::string("El número de nudo debe ser positivo * 3    *"_l1)}, 0},
        LineFault{{"1 0 0 0", "21 0 0 0"},
                  {"Memoria insuficiente para almacenar la numeracion del nudo     21",
                   "Los nudos pueden numerarse entre 1 y     20", "** ERROR ** En COMNUC"},
                  1},
        LineFault{{"1 0 0 0 L 25 1 1 0 0"},
                  {"Memoria insuficiente para almacenar la numeracion del nudo     21", "** ERROR ** En COMNUC"},
                  20},
        LineFault{{"1 0 0 0 L 0 1 1 0 0"},
                  {std::string("El número de nudos a generar debe ser positivo"_l1),
                   "** ERROR ** En COGECO"},
                  1},
        LineFault{{"5 0 0 0 L 4 -2 1 0 0"},
                  {std::string("El número de nudo debe ser positivo *     -1 *"_l1), "** ERROR ** En COMNUC"},
                  3}));

// Uses load() directly because read() would add the closing header. The missing end sets the error
// status, but both nodes are kept.
TEST_F(Coordinates, FileEndingInsideTheBlock) {
  load({">COORDENADAS", "1 0 0 0", "2 1 0 0"});
  model_input::MLCOOR();
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::TAMMODELO.NumNudos, 2);
  EXPECT_TRUE(has(warnings(), "** ERROR ** En Lectura de coordenadas de Puntos Nodales (LCOOR)"));
}

}  // namespace

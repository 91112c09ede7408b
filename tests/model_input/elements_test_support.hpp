// Fixture of the element-block tests: a model of nodes, materials and
// property sets read block by block up to the elements, and the rows of the
// per-group element arrays.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/state.hpp"
#include "input/data_line.hpp"
#include "model_input/coordinates.hpp"
#include "model_input/elements.hpp"
#include "model_input/materials.hpp"
#include "model_input/properties.hpp"
#include "reader_test_support.hpp"

namespace element_test {

class ElementBlockTest : public reader_test::ReaderTest {
 protected:
  // A model of the given nodes ("n X Y Z" lines), materials 1..nmat and
  // property sets 1..nprop, and the element lines; the blocks before the
  // elements are read, then MLELEM.  The elements header is the current
  // line when MLELEM starts, as in a load of blocks in the standard order.
  void read(const std::vector<std::string>& nodes, const std::vector<std::string>& elements, int nmat = 2,
            int nprop = 2) {
    std::vector<std::string> lines{">COORDENADAS"};
    lines.insert(lines.end(), nodes.begin(), nodes.end());
    lines.push_back(">MATERIALES");
    for (int m = 1; m <= nmat; ++m) lines.push_back(std::to_string(m) + " 2.1E7 0 0.3");
    lines.push_back(">PROPIEDADES");
    for (int s = 1; s <= nprop; ++s) lines.push_back(std::to_string(s) + " 10");
    lines.push_back(">ELEMENTOS");
    lines.insert(lines.end(), elements.begin(), elements.end());
    lines.push_back(">CARGAS");
    load(lines);
    core::IniEstadoModelo();
    model_input::MLCOOR();
    model_input::MLPROM();
    model_input::MLPROE();
    ASSERT_EQ(core::STATUS, 0) << "blocks before the elements";
    ASSERT_EQ(input::LINEA_DATOS.item(1).text4(), ">ELE");
    model_input::MLELEM();
  }

  // Nodes 1..n along X at X = number (node k at (k, 0, 0)).
  static std::vector<std::string> row_of_nodes(int n) {
    std::vector<std::string> out;
    for (int k = 1; k <= n; ++k) out.push_back(std::to_string(k) + " " + std::to_string(k) + " 0 0");
    return out;
  }

  // Row e of an integer per-group array (IEnn, LNnn).
  static std::vector<int> row(std::string_view name, int e) {
    const std::vector<int> v = ints(name);
    const Shape s = shape(name);
    std::vector<int> out;
    for (int c = 1; c <= s.nc; ++c) out.push_back(v[static_cast<std::size_t>((e - 1) + (c - 1) * s.nf)]);
    return out;
  }
  // Row e of an auxiliary-point array (CAnn).
  static std::vector<double> point(std::string_view name, int e) {
    const std::vector<double> v = doubles(name);
    return {at(v, name, e, 1), at(v, name, e, 2), at(v, name, e, 3)};
  }
};

}  // namespace element_test

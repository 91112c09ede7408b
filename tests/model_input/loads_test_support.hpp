// Fixture of the loads-block tests: a model of numbered nodes (and an
// element count) and a ">CARGAS" block of given lines, read as a load does,
// with readers of the arrays the block leaves.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model_input/coordinates.hpp"
#include "model_input/loads.hpp"
#include "reader_test_support.hpp"

namespace loads_test {

struct Point {
  int node;
  std::array<double, 6> c;
  bool operator==(const Point&) const = default;
};
struct Bar {
  int elem, kind;
  std::array<double, 12> v;
  bool operator==(const Bar&) const = default;
};
struct Thermal {
  int elem;
  double dT;
  bool operator==(const Thermal&) const = default;
};

inline std::vector<int> first_nodes(int n) {
  std::vector<int> v;
  for (int k = 1; k <= n; ++k) v.push_back(k);
  return v;
}

class LoadsTest : public reader_test::ReaderTest {
 protected:
  // Reads the nodes (at X = number) and, with `elements` elements in the
  // model, the lines of the loads block (after its header unless
  // with_header is false), followed by the next block unless at_end.
  void read(const std::vector<std::string>& block, const std::vector<int>& nodes = first_nodes(40),
            int elements = 40, bool with_header = true, bool at_end = false) {
    std::vector<std::string> file{">COORDENADAS"};
    for (int n : nodes) file.push_back(std::to_string(n) + " " + std::to_string(n) + " 0 0");
    if (with_header) file.push_back(">CARGAS");
    file.insert(file.end(), block.begin(), block.end());
    if (!at_end) file.push_back(">COMBINACIONES");
    load(file);
    model_input::MLCOOR();
    ASSERT_EQ(core::STATUS, 0);
    core::TAMMODELO.NumElementos = elements;
    rc_ = model_input::MLCARG();
  }
  // The same loads block with a single state holding the given lines.
  void state(const std::vector<std::string>& lines, int elements = 40) {
    std::vector<std::string> block{"ESTADO"};
    block.insert(block.end(), lines.begin(), lines.end());
    read(block, first_nodes(40), elements);
  }

  static int states() { return core::TAMMODELO.NumEstadosSimples; }
  static std::string family(std::string_view stem, int k) {
    std::string name;
    model_input::NombreFamilia(stem, k, name);
    return name;
  }
  // Column k of TICA.
  static std::vector<int> tica(int k) {
    const std::vector<int> t = ints("TICA");
    return {t.begin() + 6 * (k - 1), t.begin() + 6 * k};
  }
  static std::array<double, 3> gravity(int k) {
    const std::vector<double> v = doubles("VGRA");
    const int rows = shape("VGRA").nf;
    return {v[static_cast<std::size_t>(k - 1)], v[static_cast<std::size_t>(k - 1 + rows)],
            v[static_cast<std::size_t>(k - 1 + 2 * rows)]};
  }
  static std::vector<Point> points(int k) {
    std::vector<Point> out;
    if (!exists(family("NC", k))) return out;
    const std::vector<int> n = ints(family("NC", k));
    const std::vector<double> f = doubles(family("FN", k));
    for (std::size_t i = 0; i < n.size(); ++i) {
      Point p{n[i], {}};
      for (std::size_t c = 0; c < 6; ++c) p.c[c] = f[6 * i + c];
      out.push_back(p);
    }
    return out;
  }
  static std::vector<Bar> bars(int k) {
    std::vector<Bar> out;
    if (!exists(family("NB", k))) return out;
    const std::vector<int> n = ints(family("NB", k));
    const std::vector<double> f = doubles(family("FB", k));
    for (std::size_t i = 0; 2 * i < n.size(); ++i) {
      Bar b{n[2 * i], n[2 * i + 1], {}};
      for (std::size_t r = 0; r < 12; ++r) b.v[r] = f[12 * i + r];
      out.push_back(b);
    }
    return out;
  }
  static std::vector<Thermal> thermal(int k) {
    std::vector<Thermal> out;
    if (!exists(family("NT", k))) return out;
    const std::vector<int> n = ints(family("NT", k));
    const std::vector<double> f = doubles(family("FT", k));
    for (std::size_t i = 0; i < n.size(); ++i) out.push_back({n[i], f[i]});
    return out;
  }

  int rc_ = -1;
};

}  // namespace loads_test

// Fixture of the listing tests: the standard files in a temporary folder,
// an empty pool, the SI unit labels, a builder of the arrays of the analysis
// data set, and the results file read back as UTF-8 lines with each page
// header replaced by "#PAGINA n" and "#FECHA" (its date and time vary).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/saved_arrays.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/general_params.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "platform/encoding.hpp"
#include "platform/message_box.hpp"
#include "pool_arrays.hpp"
#include "results/listing_orders.hpp"
#include "engine_state.hpp"
#include "standard_files.hpp"

namespace listing_test {

using Lines = std::vector<std::string>;

using results_test::kComun;
using results_test::kUlvo;
using results_test::Set;

inline constexpr int kErr = 91, kAvs = 92, kEvd = 93, kRst = 94;

class ListingTest : public ::testing::Test, protected results_test::PoolArrays {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::start_engine_test(files_));
    results::ORDENES_LISTADOS = {};
    input::ParamsCP.SISUNI = "SI  ";
    input::EtiquetasUnidades();
    input::PARAM_GEN.clear();
    int lines = 0;
    core::CABPAG(kRst, lines, 1);
  }

  void TearDown() override {
    testsupport::finish_engine_test(files_);
    results::ORDENES_LISTADOS = {};
  }

  // ---- files ----------------------------------------------------------------------

  // The records of a file as UTF-8, trailing blanks kept (exact) or removed.
  Lines lines(int unit, bool exact = false) {
    Lines out;
    for (std::string l : files_.records(unit)) {
      if (!exact)
        while (!l.empty() && l.back() == ' ') l.pop_back();
      out.push_back(platform::latin1_to_utf8(l));
    }
    return out;
  }
  // The results file, page headers replaced.
  Lines rst(bool exact = false) {
    Lines out;
    bool fecha = false;
    for (const std::string& l : lines(kRst, exact)) {
      if (fecha) {
        out.push_back("#FECHA");
        fecha = false;
        continue;
      }
      const std::size_t p = l.find("Página ");
      if (p != std::string::npos && p >= 70) {
        std::string n = l.substr(p + std::string("Página ").size());
        n.erase(0, n.find_first_not_of(' '));
        out.push_back("#PAGINA " + n);
        fecha = true;
        continue;
      }
      out.push_back(l);
    }
    return out;
  }
  Lines err(bool exact = false) { return lines(kErr, exact); }
  Lines evd() { return lines(kEvd); }


  // ---- arrays -----------------------------------------------------------------------

  // The arrays of the analysis data set unless another set is named.
  static void put_ints(std::string_view name, int nf, int nc, int np, const std::vector<std::int32_t>& v,
                       Set s = kUlvo) {
    PoolArrays::put_ints(s, name, nf, nc, np, v);
  }
  static void put_doubles(std::string_view name, int nf, int nc, int np, const std::vector<double>& v,
                          Set s = kUlvo) {
    PoolArrays::put_doubles(s, name, nf, nc, np, v);
  }
  // A text array of type "A" (4 characters) or "A8"; v holds nf * nc texts,
  // first index fastest, each padded to its length.
  static void put_texts(std::string_view name, std::string_view type, int nf, int nc, const std::vector<std::string>& v,
                        Set s = kUlvo) {
    under(s, [&] {
      int pos = 0;
      ASSERT_EQ(core::CREA_C(name, type, nf, nc, 1, pos), 0);
      ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc);
      const std::size_t n = type == "A8" ? 8 : 4;
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string t = core::padded(platform::utf8_to_latin1(v[i]), n);
        std::copy(t.begin(), t.end(), n == 8 ? core::CHA8(pos + static_cast<int>(i)) : core::CHA(pos + static_cast<int>(i)));
      }
    });
  }
  static void erase(std::string_view name, Set s = kUlvo) { PoolArrays::erase(s, name); }
  static std::string name(std::string_view stem, int n) {
    std::string out(4, ' ');
    core::NOMBRE(stem, n, out);
    return out;
  }

  // ---- the model --------------------------------------------------------------------

  // Nodes by user number with their coordinates; internal indices in the
  // order given.  numnud 0: the highest number given.
  static void nodes(const std::vector<std::pair<int, std::array<double, 3>>>& list, int numnud = 0) {
    const int nu = static_cast<int>(list.size());
    for (const auto& [n, xyz] : list) numnud = std::max(numnud, n);
    std::vector<double> coor(static_cast<std::size_t>(3 * nu));
    std::vector<std::int32_t> nudi(static_cast<std::size_t>(numnud), 0);
    for (int i = 0; i < nu; ++i) {
      const auto& [n, xyz] = list[static_cast<std::size_t>(i)];
      for (int c = 0; c < 3; ++c) coor[static_cast<std::size_t>(c * nu + i)] = xyz[static_cast<std::size_t>(c)];
      nudi[static_cast<std::size_t>(n - 1)] = i + 1;
    }
    put_doubles("COOR", nu, 3, 1, coor);
    put_ints("NUDI", numnud, 1, 1, nudi);
    core::TAMMODELO.NumNudos = nu;
    core::TAMMODELO.MaxNumNudo = numnud;
  }

  // Equation numbers NECU (NU x 6) from the restraint codes of each node in
  // internal order; NEQ and NR into TAMMODELO.
  static void equations(const std::vector<std::array<int, 6>>& codes) {
    const int nu = static_cast<int>(codes.size());
    std::vector<std::int32_t> necu(static_cast<std::size_t>(6 * nu));
    int neq = 0, nr = 0;
    for (int j = 0; j < nu; ++j)
      for (int k = 0; k < 6; ++k)
        necu[static_cast<std::size_t>(k * nu + j)] = codes[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] != 0
                                                         ? -(++nr)
                                                         : ++neq;
    put_ints("NECU", nu, 6, 1, necu);
    core::TAMMODELO.NumEcuaciones = neq;
    core::TAMMODELO.NumGdlRestringidos = nr;
  }

  // Load-state titles TIHC (n x 20 words, under "####").
  static void titles(const std::vector<std::string>& t) {
    const int n = static_cast<int>(t.size());
    std::vector<std::string> words(static_cast<std::size_t>(20 * n));
    for (int s = 0; s < n; ++s) {
      const std::string full = core::padded(t[static_cast<std::size_t>(s)], 80);
      for (int w = 0; w < 20; ++w) words[static_cast<std::size_t>(w * n + s)] = full.substr(static_cast<std::size_t>(4 * w), 4);
    }
    put_texts("TIHC", "A", n, 20, words, kComun);
  }

  // One element group per entry of IGRU (kind, count, plane kind, nodes).
  static void group_table(const std::vector<std::array<int, 4>>& groups) {
    std::vector<std::int32_t> igru;
    int ne = 0;
    for (const auto& g : groups) {
      igru.insert(igru.end(), g.begin(), g.end());
      ne += g[1];
    }
    put_ints("IGRU", 4, static_cast<int>(groups.size()), 1, igru);
    core::TAMMODELO.NumGrupos = static_cast<int>(groups.size());
    core::TAMMODELO.NumElementos = ne;
  }
  // IEgg: one row of columns per element.
  static void element_rows(int g, const std::vector<std::vector<int>>& rows) {
    const int n = static_cast<int>(rows.size()), nc = static_cast<int>(rows.front().size());
    std::vector<std::int32_t> ie(static_cast<std::size_t>(n * nc));
    for (int e = 0; e < n; ++e)
      for (int c = 0; c < nc; ++c) ie[static_cast<std::size_t>(c * n + e)] = rows[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)];
    put_ints(name("IE", g), n, nc, 1, ie);
  }

  // The lines of block appear one after another in file.
  static bool contains_block(const Lines& file, const Lines& block) {
    return std::search(file.begin(), file.end(), block.begin(), block.end()) != file.end();
  }

  // The results file and the errors file of the test as one text each, for
  // messages on failure.
  static std::string joined(const Lines& l) {
    std::string s;
    for (const std::string& x : l) s += x + "\n";
    return s;
  }

  testsupport::StandardFiles files_{"vortane_lst", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kRst},
                                    testsupport::kLeavesByKind};
};

}  // namespace listing_test

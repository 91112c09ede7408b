// Fixture of the block-reader tests: the problem's errors, warnings and
// evolution files open on units in a temporary folder, a fresh pool under
// "####", the data-line reader and the lists in their load state, the
// model-size counters and capacities reset, the profile and material
// folders inside the temporary folder.  Data files are written from lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/data_line.hpp"
#include "input/files.hpp"
#include "input/general_params.hpp"
#include "input/line_items.hpp"
#include "input/logical_units.hpp"
#include "input/number_lists.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "model_input/combinations.hpp"
#include "model_input/line_grammar.hpp"

namespace reader_test {

inline constexpr int kErr = 81, kAvs = 82, kEvd = 83;

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vortane_model_reader_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(dir_ / "Perfiles");
    std::filesystem::create_directories(dir_ / "Materiales");
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
    core::ORDENES = {};
    core::TAMMODELO = {};
    core::GDLNUDO = {};
    core::HOOKS = {};
    input::reset_logical_units();
    for (int u : {kErr, kAvs, kEvd})
      ASSERT_EQ(core::open_unit(u, out_path(u), core::OpenStatus::Replace, core::Form::Formatted), 0);
    core::FICHSES.IFERR = kErr;
    core::FICHSES.IFAVS = kAvs;
    core::FICHSES.IFEVD = kEvd;
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    core::PONPREF("####", "####");
    input::PARAM_GEN.clear();
    input::IniListas();
    input::IniLectorDatos();
    input::INTERRUPTORES = {};
    input::ParamsAnalisis = {};
    input::ParamsCP = {};
    input::CARPETAS = {};
    input::CARPETAS.DirPerfiles = (dir_ / "Perfiles").string() + "/";
    input::CARPETAS.DirMateriales = (dir_ / "Materiales").string() + "/";
    model_input::IniCapacidades();
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 6) status_bar_.emplace_back(core::trimmed(text));
    };
  }

  void TearDown() override {
    input::reset_logical_units();
    for (int u : {kErr, kAvs, kEvd}) core::close_unit(u);
    core::FICHSES = {};
    core::STATUS = 0;
    core::HOOKS = {};
    core::TAMMODELO = {};
    input::IniLectorDatos();
    input::CARPETAS = {};
    model_input::IniCapacidades();
    std::filesystem::remove_all(dir_);
  }

  std::string out_path(int unit) const { return (dir_ / ("out" + std::to_string(unit))).string(); }

  // Writes the data file and opens it as the problem's data file; the
  // reading starts under the analysis data set's prefix, as in a load.
  void load(const std::vector<std::string>& lines) {
    if (core::FICHSES.IFENT > 0) input::CERRARARCH(core::FICHSES.NFENT);
    const std::string p = (dir_ / "modelo.dvt").string();
    std::ofstream out(p, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
    out.close();
    core::FICHSES.NFENT = input::name_field(p);
    ASSERT_EQ(input::ABRIRARCH(p, "F", core::FICHSES.IFENT), 0);
    input::LINEA_DATOS.set_line("");  // no line of an earlier file stays current
    input::AnalizaLinea();
    core::PONPREF("Ulvo", "90  ");
  }

  // A database file in the profiles or materials folder.
  void database(const std::string& relative, const std::vector<std::string>& lines) {
    std::ofstream out(dir_ / relative, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }

  // The records of an output file without their trailing blanks.
  std::vector<std::string> records(int unit) {
    core::flush_unit(unit);
    std::ifstream in(out_path(unit), std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.emplace_back(core::trimmed(line));
    return out;
  }
  // Records without their leading blank as well (list-directed lines).
  std::vector<std::string> stripped(int unit) {
    std::vector<std::string> r = records(unit);
    for (std::string& l : r) l.erase(0, std::min(l.find_first_not_of(' '), l.size()));
    return r;
  }
  std::vector<std::string> warnings() { return stripped(kAvs); }
  std::vector<std::string> errors() { return stripped(kErr); }
  static bool has(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Each of wanted stands in lines, in the order given (other lines may
  // stand between them); the first missing one is named on failure.
  static ::testing::AssertionResult in_order(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& wanted) {
    auto from = lines.begin();
    for (const std::string& n : wanted) {
      const auto found = std::find(from, lines.end(), n);
      if (found == lines.end())
        return ::testing::AssertionFailure() << n << testing::PrintToString(lines);
      from = found + 1;
    }
    return ::testing::AssertionSuccess();
  }
  static bool has_part(const std::vector<std::string>& lines, std::string_view part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  // ---- arrays of the pool, under the current prefix ----
  static bool exists(std::string_view name) {
    int flag = 0;
    core::EXISTE(name, flag);
    return flag == 1;
  }
  struct Shape {
    int nf = 0, nc = 0, np = 0;
  };
  static Shape shape(std::string_view name) {
    Shape s;
    int words = 0;
    std::string type;
    core::TAMANO(name, s.nf, s.nc, s.np, type, words);
    return s;
  }
  static std::vector<int> ints(std::string_view name) {
    const Shape s = shape(name);
    std::vector<int> v(static_cast<std::size_t>(s.nf) * s.nc * s.np);
    core::LECMDE(name, std::span<std::int32_t>(v.data(), v.size()));
    return v;
  }
  static std::vector<double> doubles(std::string_view name) {
    const Shape s = shape(name);
    std::vector<double> v(static_cast<std::size_t>(s.nf) * s.nc * s.np);
    core::LECMDD(name, std::span<double>(v.data(), v.size()));
    return v;
  }
  // Element (i, j) of a double array, 1-based, first index fastest.
  static double at(const std::vector<double>& v, std::string_view name, int i, int j) {
    return v[static_cast<std::size_t>((i - 1) + (j - 1) * shape(name).nf)];
  }
  // The texts of a character array of width w, trailing blanks dropped.
  static std::vector<std::string> texts(std::string_view name, int w) {
    const Shape s = shape(name);
    std::string all(static_cast<std::size_t>(s.nf) * s.nc * s.np * w, ' ');
    core::LECMDA(name, std::span<char>(all.data(), all.size()), w);
    std::vector<std::string> out;
    for (std::size_t k = 0; k + w <= all.size(); k += w)
      out.emplace_back(core::trimmed(std::string_view(all).substr(k, w)));
    return out;
  }

  // ---- load-state titles (TIHC, under "####") ----
  // Makes TIHC with n rows titled stem + " 1", stem + " 2" ..., as the
  // earlier blocks leave it; the prefix in force is kept.
  static void state_titles(int n, const std::string& stem) {
    std::string h1(4, ' '), h2(4, ' ');
    core::COGPREF(h1, h2);
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA_C("TIHC", "A", n, 20, 1, pos), 0);
    const model_input::TitulosEstados t{std::span<char>(core::CHA(pos), static_cast<std::size_t>(n) * 80), n};
    for (int k = 1; k <= n; ++k) t.pon(k, stem + " " + std::to_string(k));
    core::PONPREF(h1, h2);
  }
  // The title of state k in TIHC, trailing blanks dropped.
  static std::string title(int k) {
    const std::vector<std::string> w = texts("TIHC", 4);
    const int rows = shape("TIHC").nf;
    std::string t;
    for (int j = 0; j < 20; ++j) t += core::padded(w[static_cast<std::size_t>(k - 1 + j * rows)], 4);
    return std::string(core::trimmed(t));
  }

  std::filesystem::path dir_;
  std::vector<std::string> status_bar_;
};

// The block-reader fixture with the results file open as well, on unit kRes.
inline constexpr int kRes = 84;

class ResultsReaderTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_EQ(core::open_unit(kRes, out_path(kRes), core::OpenStatus::Replace, core::Form::Formatted), 0);
    core::FICHSES.IFSAL = kRes;
  }
  void TearDown() override {
    core::close_unit(kRes);
    ReaderTest::TearDown();
  }
};

}  // namespace reader_test

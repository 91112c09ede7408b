// Fixture of the element and node service tests: the errors and warnings
// files open in a temporary folder, an empty pool, and a small mixed model
// written straight into the pool as the readers and the equation numbering
// leave it.
//
// Nodes numbered with gaps and read out of order (internal index: node):
//   1: 5 (4,0,0)   2: 2 (0,0,0)   3: 9 (0,3,0)
//   4: 7 (4,3,0)   5: 13 (8,3,0)  6: 11 (8,0,0)
// Elements:
//   group 1, pinned bars:     1: 2-5 (mat 1, set 1)   2: 5-7 (mat 3, set 1)
//   group 2, rigid bars:      3: 9-7 (mat 1, set 2, releases 0 / 111)
//                             4: 7-13 (mat 1, set 2, aux 2, design 3,
//                                releases 100011 / 0)
//   group 3, plane stress 4:  5: 5 11 13 7 (mat 2, set 3, design 2)
// Materials: 1 steel ("ACERO" "S275"), 2 concrete, 3 with E = 0.
// Property sets: PROE(s, p) = 10 s + p; labels "IPE" "300", "HEB" "200".
// Restraints (NECU): nodes 2 and 9 fully; node 5 in DX, DY, GZ.
// One simple load state with a point load on node 7.
// The program's model holds COOR and NECU by node number 1..13, as the
// conversion leaves them (rows of the numbers no node has are 0).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "model/node_info.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace small_model {

inline constexpr int kErr = 81, kAvs = 82;

class ModelTest : public testing::Test {
 protected:
  // The answer of an information service asked (id, order, ires, dres, cres).
  struct Answer {
    int rc = 0;
    std::vector<int> ires;
    std::vector<double> dres;
    std::string cres;
  };
  // One question with room for ni integers and nd doubles, filled with -7
  // and -7.5 first so that what the order leaves shows.
  template <class Service>
  static Answer ask_service(Service service, int id, std::string_view order, std::size_t ni, std::size_t nd,
                            std::string cres) {
    Answer a;
    a.ires.assign(ni, -7);
    a.dres.assign(nd, -7.5);
    a.cres = std::move(cres);
    a.rc = service(id, order, a.ires, a.dres, a.cres);
    return a;
  }
  // The first n values of v.
  template <class T>
  static std::vector<T> first(const std::vector<T>& v, std::size_t n) {
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n)};
  }

  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::TAMMODELO = {};
    core::GDLNUDO = {};
    core::HOOKS = {};
    core::STATUS = 0;
    model::LiberaTablasNudos();
    ASSERT_NO_FATAL_FAILURE(files_.open());
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    platform::clear_message_boxes();
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      if (part == 6) status_bar_.emplace_back(core::trimmed(text));
    };
    core::PONPREF("Vort", "ane ");
  }
  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::STATUS = 0;
    core::HOOKS = {};
    core::TAMMODELO = {};
    core::ESTADO = {};
    model::LiberaTablasNudos();
    core::INIMD();
  }

  std::string path(int unit) const { return files_.path(unit); }
  // The records of a file, trailing blanks dropped, one per line; the
  // leading blank of list-directed records (the warnings file) dropped too.
  std::string text(int unit, bool list_directed = false) {
    core::flush_unit(unit);
    std::ifstream in(path(unit), std::ios::binary);
    std::string all;
    for (std::string l; std::getline(in, l);) {
      std::string_view r = core::trimmed(l);
      if (list_directed && !r.empty() && r[0] == ' ') r.remove_prefix(1);
      all += std::string(r) + "\n";
    }
    return all;
  }
  std::string errors() { return text(kErr); }
  std::string warnings() { return text(kAvs, true); }

  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }

  // ---- arrays written under a prefix, values column by column ----
  static void ints(std::string_view p1, std::string_view name, int nf, int nc, const std::vector<int>& v) {
    core::PONPREF(p1, p1 == "Ulvo" ? "90  " : p1 == "Vort" ? "ane " : "####");
    int pos = 0;
    ASSERT_EQ(core::CREA(name, "E", nf, nc, 1, pos), 0) << name;
    ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc) << name;
    for (std::size_t k = 0; k < v.size(); ++k) *core::IA(pos + static_cast<int>(k)) = v[k];
    core::PONPREF("Vort", "ane ");
  }
  static void doubles(std::string_view p1, std::string_view name, int nf, int nc, const std::vector<double>& v) {
    core::PONPREF(p1, p1 == "Ulvo" ? "90  " : p1 == "Vort" ? "ane " : "####");
    int pos = 0;
    ASSERT_EQ(core::CREA(name, "D", nf, nc, 1, pos), 0) << name;
    ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc) << name;
    for (std::size_t k = 0; k < v.size(); ++k) *core::DA(pos + static_cast<int>(k)) = v[k];
    core::PONPREF("Vort", "ane ");
  }
  // A text array of type "A", "A8" or "A12" (w characters an element).
  static void texts(std::string_view p1, std::string_view name, std::string_view type, int w, int nf, int nc,
                    const std::vector<std::string>& v) {
    core::PONPREF(p1, p1 == "Ulvo" ? "90  " : p1 == "Vort" ? "ane " : "####");
    int pos = 0;
    ASSERT_EQ(core::CREA(name, type, nf, nc, 1, pos), 0) << name;
    std::string all;
    for (const std::string& s : v) all += core::padded(s, static_cast<std::size_t>(w));
    ASSERT_EQ(core::ESCMDA(name, all, w), 0) << name;
    core::PONPREF("Vort", "ane ");
  }

  // The program's COOR (and NECU, when given) by node number, from the
  // analysis arrays by internal index through NUDI, as the conversion
  // writes them.
  static void program_nodes(const std::vector<int>& nudi, const std::vector<double>& coor,
                            const std::vector<int>& necu = {}) {
    const std::size_t M = nudi.size(), N = coor.size() / 3;
    std::vector<double> cvt(3 * M, 0.0);
    std::vector<int> evt(necu.empty() ? 0 : 6 * M, 0);
    for (std::size_t i = 0; i < M; ++i) {
      if (nudi[i] < 1) continue;
      const std::size_t j = static_cast<std::size_t>(nudi[i] - 1);
      for (std::size_t c = 0; c < 3; ++c) cvt[c * M + i] = coor[c * N + j];
      for (std::size_t k = 0; k < evt.size() / M; ++k) evt[k * M + i] = necu[k * N + j];
    }
    doubles("Vort", "COOR", static_cast<int>(M), 3, cvt);
    if (!evt.empty()) ints("Vort", "NECU", static_cast<int>(M), 6, evt);
  }

  // PROE(s, p) of the model.
  static double proe(int s, int p) { return 10.0 * s + p; }

  // The mixed model of the header comment.
  void build() {
    core::TamModelo& t = core::TAMMODELO;
    t.NumNudos = 6;
    t.MaxNumNudo = 13;
    t.NumElementos = 5;
    t.NumGrupos = 3;
    t.NumMateriales = 3;
    t.NumPropsMat = 8;
    t.NumPropiedades = 3;
    t.NumPropsElem = 22;
    t.NumEstadosSimples = 1;
    t.HayBNAE = t.HayBNRE = t.HayEPTP = 1;

    std::vector<int> nudi(13, 0);
    for (const auto& [n, j] : std::vector<std::pair<int, int>>{{5, 1}, {2, 2}, {9, 3}, {7, 4}, {13, 5}, {11, 6}})
      nudi[static_cast<std::size_t>(n - 1)] = j;
    ints("Ulvo", "NUDI", 13, 1, nudi);
    const std::vector<double> coor{4, 0, 0, 4, 8, 8, /*Y*/ 0, 0, 3, 3, 3, 0, /*Z*/ 0, 0, 0, 0, 0, 0};
    doubles("Ulvo", "COOR", 6, 3, coor);
    ints("Ulvo", "IGRU", 4, 3, {1, 2, 0, 2, 2, 2, 0, 2, 3, 1, 1, 4});
    ints("Ulvo", "IE01", 2, 6, {2, 5, 5, 7, 1, 3, 1, 1, 0, 0, 0, 0});
    doubles("Ulvo", "CA01", 2, 3, {0, 1, 4, 3, 0, 0});
    ints("Ulvo", "IE02", 2, 6, {9, 7, 7, 13, 1, 1, 2, 2, 0, 2, 0, 3});
    doubles("Ulvo", "CA02", 2, 3, {0, 0, 3, 0, 1, 0});
    ints("Ulvo", "LN02", 2, 2, {0, 100011, 111, 0});
    ints("Ulvo", "IE03", 1, 8, {5, 11, 13, 7, 2, 3, 0, 2});
    texts("Ulvo", "EPRE", "A8", 8, 3, 2, {"IPE", "HEB", "-", "300", "200", "-"});
    texts("Ulvo", "MATS", "A12", 12, 3, 2, {"ACERO", "-", "-", "S275", "-", "-"});
    // Materials: E G Nu Rho Alfa SigE SigC SigP, by rows.
    const double prom[3][8] = {{2.1e8, 8.1e7, 0.3, 7.85, 1.2e-5, 275000, 260000, 250000},
                               {3.0e7, 1.25e7, 0.2, 2.5, 1.0e-5, 25000, 20000, 15000},
                               {0, 0, 0, 1, 0, 100, 90, 80}};
    std::vector<double> pm;
    for (int p = 0; p < 8; ++p)
      for (int m = 0; m < 3; ++m) pm.push_back(prom[m][p]);
    doubles("####", "PROM", 3, 8, pm);
    std::vector<double> pe;
    for (int p = 1; p <= 22; ++p)
      for (int s = 1; s <= 3; ++s) pe.push_back(proe(s, p));
    doubles("####", "PROE", 3, 22, pe);
    doubles("####", "LONG", 5, 1, {4, 3, 4, 5, 12});
    // Equation numbers by internal index (negative: restrained).
    const std::vector<int> necu{/*DX*/ -13, -1, -7,  4, 10, 16, /*DY*/ -14, -2, -8,  5, 11, 17,
                                /*DZ*/ 1,   -3, -9,  6, 12, 18, /*GX*/ 2,   -4, -10, 7, 13, 19,
                                /*GY*/ 3,   -5, -11, 8, 14, 20, /*GZ*/ -15, -6, -12, 9, 15, 21};
    ints("Ulvo", "NECU", 6, 6, necu);
    program_nodes(nudi, coor, necu);
    // One simple load state: a point load on node 7.
    texts("####", "TIHC", "A", 4, 1, 20, std::vector<std::string>(20, "    "));
    doubles("Ulvo", "VGRA", 1, 3, {0, 0, 0});
    ints("Ulvo", "NC01", 1, 1, {7});
    doubles("Ulvo", "FN01", 6, 1, {0, -10, 0, 0, 0, 0});
    core::PONPREF("Vort", "ane ");
  }

  testsupport::StandardFiles files_{"vortane_small_model", {.err = kErr, .avs = kAvs}};
  std::vector<std::string> status_bar_;
};

}  // namespace small_model

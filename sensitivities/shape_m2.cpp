// The built-in shape model "m2".
#include "sensitivities/shape_m2.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "design/shape_models.hpp"
#include "input/problem_control.hpp"

namespace sensitivities {

namespace {

// Builds the fixed tables and the design-dependent control points of the plate model and stores
// them in the pool. MD_M2 reads the options from the model identifier and finds the design values,
// ED_M2 fills a local ModeloM2 from both, and MD_M2 then copies each array into a newly created
// pool array. The tables below use numbering from 1 and are copied into arrays stored column by
// column, which the helper at() addresses.
constexpr double kPiM2 = 3.14159265359;
constexpr std::array<int, 8> kVariableRayo{2, 3, 4, 3, 2, 3, 4, 3};
constexpr std::array<std::array<int, 5>, 20> kPuntosInterpolados{{
    {1, 1, 2, 1, 500}, {1, 1, 2, 1, 750}, {2, 1, 13, 2, 650}, {1, 3, 11, 2, 650}, {2, 1, 3, 1, 250},
    {3, 1, 2, 1, 500}, {6, 3, 15, 2, 650}, {2, 1, 3, 1, 750}, {3, 1, 1, 2, 650}, {3, 1, 4, 1, 250},
    {3, 1, 4, 1, 500}, {11, 3, 3, 2, 650}, {3, 1, 4, 1, 750}, {4, 1, 5, 2, 650}, {4, 1, 1, 1, 250},
    {4, 1, 1, 1, 500}, {16, 3, 7, 2, 650}, {4, 1, 1, 1, 750}, {1, 1, 9, 2, 650}, {1, 1, 2, 1, 250}}};
// The rows hold each pair (1, 1..4), (2, 1..16) and (3, 1..20) exactly once, 40 in all, so a
// changed row must keep the set complete.
constexpr std::array<std::array<int, 2>, 40> kNudosRegion{{
    {3, 1},  {3, 2},  {1, 2},  {3, 3},  {2, 13}, {2, 12}, {2, 11}, {3, 4},  {3, 5},  {3, 6},
    {3, 7},  {2, 15}, {2, 14}, {3, 8},  {1, 3},  {3, 9},  {2, 1},  {2, 16}, {3, 10}, {3, 11},
    {3, 12}, {2, 3},  {2, 2},  {3, 13}, {1, 4},  {3, 14}, {2, 5},  {2, 4},  {3, 15}, {3, 16},
    {3, 17}, {2, 7},  {2, 6},  {3, 18}, {1, 1},  {3, 19}, {2, 9},  {2, 8},  {3, 20}, {2, 10}}};
// Consecutive rows share three numbers, and the last row shares 1, 8 and 7 with the first, which
// closes the ring: 8 * 8 - 8 * 3 = 40 distinct numbers.
constexpr std::array<std::array<int, 8>, 8> kRegiones{{{1, 2, 3, 4, 5, 6, 7, 8},
                                                       {3, 9, 10, 11, 12, 13, 5, 4},
                                                       {10, 14, 15, 16, 17, 18, 12, 11},
                                                       {15, 19, 20, 21, 22, 23, 17, 16},
                                                       {20, 24, 25, 26, 27, 28, 22, 21},
                                                       {25, 29, 30, 31, 32, 33, 27, 26},
                                                       {30, 34, 35, 36, 37, 38, 32, 31},
                                                       {35, 39, 1, 8, 7, 40, 37, 36}}};
constexpr std::array<int, 5> kMallaRegion{1, 1, 7, 7, 1};

// Row i (from 1) of an array of nf rows: element (i, j).
template <class T>
T& at(std::vector<T>& a, int nf, int i, int j) {
  // With nf = 8, element (2, 3) is at offset 1 + 2 * 8 = 17. Indices are not checked, and nf must
  // be the row count the array was sized with.
  return a[static_cast<std::size_t>((i - 1) + (j - 1) * nf)];
}

}  // namespace

int opciones_m2(std::string_view id_mod, std::array<int, 4>& options) {
  // Positions past the end read as blanks, so a short identifier is rejected instead of being read
  // out of range.
  const auto c = [&](std::size_t p) { return p < id_mod.size() ? id_mod[p] : ' '; };
  if (c(3) != '2' && c(3) != '3') return 1;
  options[0] = c(3) - '0';
  // The characters "3100" at positions 4 to 7 give {3, 1, 0, 0}. On a return of 1 the earlier
  // options may already be written.
  for (std::size_t p = 4; p <= 6; ++p) {
    if (c(p) != '0' && c(p) != '1') return 1;
    options[p - 3] = c(p) - '0';
  }
  return 0;
}

// VDIS must hold at least four values, since the rays refer to design variables up to 4; the
// caller checks this.
void ED_M2(const std::array<int, 4>& o, std::span<const double> VDIS, ModeloM2& m) {
  // All x values come first, then all y values: the corners are (-50, -50), (50, -50), (50, 50)
  // and (-50, 50).
  m.COOR_PG = {-50, 50, 50, -50, -50, -50, 50, 50};
  m.COOR_PF = {0, 0};
  for (int k = 0; k < 8; ++k) m.DIR_PC[static_cast<std::size_t>(k)] = k * kPiM2 / 4;
  m.INF_CC = {1, 1, 1, 1, 2, 1, 2, 3, 4, 1};
  std::fill(m.INF_REC.begin(), m.INF_REC.end(), 0);
  for (int l = 1; l <= 4; ++l) {
    at(m.INF_REC, 6, l, 1) = l, at(m.INF_REC, 6, l, 2) = 1;
    // The modulo closes the outline: side 4 runs from corner 4 to 4 % 4 + 1 = 1. Rows 5 and 6 stay
    // zero.
    at(m.INF_REC, 6, l, 3) = l % 4 + 1, at(m.INF_REC, 6, l, 4) = 1;
  }
  // The options occupy elements 5 to 8. The list must keep 21 values, because the assignment also
  // sets the vector's size.
  m.INF_BS = {1, 2, 8, 2, o[0], o[1], o[2], o[3], 6, 2, 2, 3, 2, 4, 2, 5, 2, 6, 2, 7, 2};
  for (int k = 1; k <= 8; ++k) {
    at(m.INF_PC, 8, k, 1) = 1, at(m.INF_PC, 8, k, 2) = k;
    // Column 3 is the design variable that gives the radius; ray 3, for example, has the row {1,
    // 3, 4, 0}.
    at(m.INF_PC, 8, k, 3) = kVariableRayo[static_cast<std::size_t>(k - 1)], at(m.INF_PC, 8, k, 4) = 0;
  }
  std::fill(m.WGTS.begin(), m.WGTS.end(), 1.0);
  if (o[1] == 1) m.WGTS[0] = m.WGTS[2] = 1.5;
  m.NPT_BS = {2};
  // The control points from the design values, as every shape model places them.
  design::EACT_PC({m.COOR_PC.data(), 8}, {m.INF_PC.data(), 8, 4}, {m.COOR_PF.data(), 1}, m.DIR_PC, VDIS);
  for (int r = 1; r <= 8; ++r) {
    at(m.INF_SE, 8, r, 1) = 1;
    for (int j = 0; j < 8; ++j) at(m.INF_SE, 8, r, 2 + j) = kRegiones[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j)];
    for (int j = 0; j < 5; ++j) at(m.INF_SE, 8, r, 10 + j) = kMallaRegion[static_cast<std::size_t>(j)];
  }
  std::fill(m.INF_N_SE.begin(), m.INF_N_SE.end(), 0);
  for (int n = 1; n <= 40; ++n)
    for (int j = 1; j <= 2; ++j) at(m.INF_N_SE, 40, n, j) = kNudosRegion[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(j - 1)];
  for (int i = 1; i <= 20; ++i)
    for (int j = 1; j <= 5; ++j)
      at(m.INF_PD, 20, i, j) = kPuntosInterpolados[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
}

int MD_M2() {
  std::array<int, 4> o{};
  if (opciones_m2(input::ParamsCP.ID_MOD, o) != 0) {
    core::AVISOS_T("SEGUIR", "Opciones del modelo m2 no validas: " + input::ParamsCP.ID_MOD);
    core::ErrorIrrecuperable("MD_M2");
    return 1;
  }
  const auto fatal = [] {
    core::ErrorIrrecuperable("MD_M2");
    return 1;
  };
  int pos = 0, nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::BUSCA("VDIS", pos) != 0 || core::TAMANO("VDIS", nf, nc, np, type, length) != 0) return fatal();
  // Four is the highest design variable that kVariableRayo names.
  if (nf * nc * np < 4) return fatal();
  const std::span<const double> vdis(core::DA(pos), static_cast<std::size_t>(nf) * nc * np);
  ModeloM2 m;
  // The model is complete in local vectors before any pool array is deleted or created, so vdis is
  // not read after the pool changes.
  ED_M2(o, vdis, m);
  struct D {
    const char* name;
    int nf, nc;
    const std::vector<double>* v;
  };
  struct E {
    const char* name;
    int nf, nc;
    const std::vector<std::int32_t>* v;
  };
  // The creation order of the model's arrays, then their contents.
  constexpr std::array<std::string_view, 13> order{"COOR_PG", "COOR_PF", "DIR_PC", "INF_CC",  "INF_REC",
                                                   "INF_PC",  "INF_BS",  "COOR_PC", "INF_SE", "INF_N_SE",
                                                   "INF_PD",  "NPT_BS",  "WGTS"};
  // An array of the name is made anew.
  const auto crea = [&](std::string_view n, std::string_view t, int f, int c) {
    int flag = 0;
    // An existing array is deleted first, so its old dimensions cannot remain.
    if (core::EXISTE(n, flag) != 0 || (flag == 1 && core::BORRA(n) != 0)) return 1;
    // CREA leaves the new array's position in the shared pos, which the copies below use at once.
    return core::CREA(n, t, f, c, 1, pos);
  };
  // In both tables rows times columns must equal the vector's length, as the copy writes the whole
  // vector: INF_SE has 8 * 14 = 112 elements.
  const std::array<D, 5> ds{{{"COOR_PG", 4, 2, &m.COOR_PG}, {"COOR_PF", 1, 2, &m.COOR_PF}, {"DIR_PC", 8, 1, &m.DIR_PC},
                             {"COOR_PC", 8, 2, &m.COOR_PC}, {"WGTS", 11, 1, &m.WGTS}}};
  const std::array<E, 8> es{{{"INF_CC", 5, 2, &m.INF_CC}, {"INF_REC", 6, 4, &m.INF_REC}, {"INF_PC", 8, 4, &m.INF_PC},
                             {"INF_BS", 1, 21, &m.INF_BS}, {"INF_SE", 8, 14, &m.INF_SE}, {"INF_N_SE", 40, 2, &m.INF_N_SE},
                             {"INF_PD", 20, 5, &m.INF_PD}, {"NPT_BS", 1, 1, &m.NPT_BS}}};
  // A new array needs its name here and in ds or es; a name in neither table is passed over
  // without an error. A failure midway leaves the arrays already made in the pool.
  for (const std::string_view n : order) {
    for (const D& d : ds)
      if (n == d.name) {
        if (crea(n, "D", d.nf, d.nc) != 0) return fatal();
        std::copy(d.v->begin(), d.v->end(), core::DA(pos));
      }
    for (const E& e : es)
      if (n == e.name) {
        if (crea(n, "E", e.nf, e.nc) != 0) return fatal();
        std::copy(e.v->begin(), e.v->end(), core::IA(pos));
      }
  }
  return 0;
}

}  // namespace sensitivities

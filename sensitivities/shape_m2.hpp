// The built-in shape model "m2": a square plate of side 100 centred on the
// origin with an inner closed spline whose eight control points lie on rays
// from the centre, at radii given by design variables 2 (rays 1 and 5), 3
// (the four diagonals) and 4 (rays 3 and 7), so that the hole stays
// symmetric about both axes.
//
// The model identifier ID_MOD gives the options: position 4 the spline
// order ("2" or "3"), positions 5 to 7 three flags ("0" or "1"; with 1 at
// position 5 the spline weights 1 and 3 are 1.5).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sensitivities {

// The thirteen arrays of the model, first index fastest.
struct ModeloM2 {
  std::vector<double> COOR_PG = std::vector<double>(4 * 2), COOR_PF = std::vector<double>(2),
                      DIR_PC = std::vector<double>(8), COOR_PC = std::vector<double>(8 * 2),
                      WGTS = std::vector<double>(11);
  std::vector<std::int32_t> INF_PC = std::vector<std::int32_t>(8 * 4), INF_CC = std::vector<std::int32_t>(5 * 2),
                            INF_REC = std::vector<std::int32_t>(6 * 4), INF_BS = std::vector<std::int32_t>(21),
                            INF_PD = std::vector<std::int32_t>(20 * 5), INF_N_SE = std::vector<std::int32_t>(40 * 2),
                            INF_SE = std::vector<std::int32_t>(8 * 14), NPT_BS = std::vector<std::int32_t>(1);
};

// The four options of ID_MOD (order, three flags).  0; 1 when a position
// holds a character outside its list (the model would be undefined).
int opciones_m2(std::string_view id_mod, std::array<int, 4>& options);

// Fills every array of the model for the options, the control points from
// the design values VDIS.
void ED_M2(const std::array<int, 4>& options, std::span<const double> VDIS, ModeloM2& m);

// Creates the thirteen arrays in the pool under the current prefix from
// ID_MOD of the control block and the design values "VDIS".  0; 1 after the
// notice of a bad option or the fatal-error report "MD_M2".
int MD_M2();

}  // namespace sensitivities

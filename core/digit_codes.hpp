// Digit codes: small groups of integers, or a real factor, kept in one
// 4-byte integer cell of an integer array.
//
// Each routine packs or unpacks by its order.  Packing reads the values and
// writes the code; unpacking reads the code and writes the values.  Unpacking
// uses integer division and remainder, truncating toward zero.  A value that
// the code cannot hold is refused (range error on the errors file and the
// fatal-error report), so that a code always unpacks to what was packed.
//
// Every routine returns 0 for success and 1 for failure; on failure the
// outputs are left as they were.
#pragma once

#include <cstdint>
#include <string_view>

namespace core {

// Two signed integers and their sign code s:
//   code = scale * (10*s + |e1|) + |e2|,  |e1| <= 9,  |e2| < scale,
// s = 1 (e1 >= 0, e2 >= 0), 2 (e1 >= 0, e2 < 0), 3 (e1 < 0, e2 > 0),
// 4 (e1 < 0, e2 <= 0); the same table serves both directions.
// Orders "COD_n" pack and "DEC_n" unpack with scale 10^n, n = 1..4.
int CODI2E(std::int32_t& e1, std::int32_t& e2, std::int32_t& code, std::string_view order);

// A real to 7 decimals: "CODIF" gives code = 10 * round(x * 1e7) (halves
// away from zero), "DECOD" gives x = code / 1e8.  |x| must stay below
// 21.47483645 so that the code fits.
int CODIRE(double& x, std::int32_t& code, std::string_view order);

// Four small non-negative integers as decimal digits:
//   "COD_1"/"DEC_1": code = 1000 e1 + 100 e2 + 10 e3 + e4, fields 0..9;
//   "COD_2"/"DEC_2": code = 1e6 e1 + 1e4 e2 + 100 e3 + e4, fields 0..99.
int CODI4E(std::int32_t& e1, std::int32_t& e2, std::int32_t& e3, std::int32_t& e4,
           std::int32_t& code, std::string_view order);

// Five digits: code = 10000 e1 + 1000 e2 + 100 e3 + 10 e4 + e5.  Orders
// "CODI" and "DECO" in either case.  A value above 9 gives a notice and the
// code is computed all the same (the excess carries into the next digit).
int codi5e(std::int32_t& e1, std::int32_t& e2, std::int32_t& e3, std::int32_t& e4,
           std::int32_t& e5, std::int32_t& code, std::string_view order);

}  // namespace core

// Digit codes: packing small integers and real factors into one integer.
//
// The codes live in integer arrays of the pool, so every value must come
// back unchanged: whatever a code cannot hold is refused before anything is
// written, with the range error and the fatal-error report.
#include "core/digit_codes.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace core {

using namespace literals;

namespace {

// The two error lines of an order the routine does not know, then the
// fatal-error report under the routine's name.
int unknown_order(std::string_view routine, std::string_view order) {
  write_list(FICHSES.IFERR, {" **ERROR**"});
  write_list(FICHSES.IFERR, {" Operacion *", order, "* no valida"});
  ErrorIrrecuperable(routine);
  return 1;
}

// The bounds line of a range error: " min.= -b   max.= b".
std::string symmetric_bounds(std::int32_t b) {
  return " min.= -" + std::to_string(b) + "   max.= " + std::to_string(b);
}

// ---- CODI2E ---------------------------------------------------------------

// Scale of a CODI2E order "COD_n" or "DEC_n" (10^n, n = 1..4), or 0.
std::int32_t codi2e_scale(std::string_view order5) {
  constexpr std::array<std::int32_t, 4> scales{10, 100, 1000, 10000};
  const char digit = order5[4];
  if (digit < '1' || digit > '4') return 0;
  return scales[static_cast<std::size_t>(digit - '1')];
}

// Sign code of a pair, one table for packing and unpacking.
std::int32_t sign_code(std::int32_t e1, std::int32_t e2) {
  if (e1 >= 0) return e2 >= 0 ? 1 : 2;
  return e2 > 0 ? 3 : 4;
}

}  // namespace

int CODI2E(std::int32_t& e1, std::int32_t& e2, std::int32_t& code, std::string_view order) {
  const std::string o = padded(order, 5);
  const std::string_view head = std::string_view(o).substr(0, 4);
  const std::int32_t scale = codi2e_scale(o);
  if (scale == 0 || (head != "COD_" && head != "DEC_")) return unknown_order("CODI2E", order);

  if (head == "COD_") {
    const std::int64_t a1 = std::abs(static_cast<std::int64_t>(e1));
    const std::int64_t a2 = std::abs(static_cast<std::int64_t>(e2));
    // The code keeps |e1| in one digit and |e2| below the scale.
    const bool e1_bad = a1 > 9;
    const bool e2_bad = a2 > scale - 1;
    if (e1_bad || e2_bad) {
      const int u = FICHSES.IFERR;
      write_list(u, {" **ERROR**"});
      write_list(u, {" Enteros no validos. Operacion ", order});
      write_list(u, {" e1= ", e1, " e2= ", e2});
      if (e1_bad) write_list(u, {symmetric_bounds(9)});
      if (e2_bad) write_list(u, {symmetric_bounds(scale - 1)});
      ErrorIrrecuperable("CODI2E");
      return 1;
    }
    const std::int32_t s = sign_code(e1, e2);
    code = scale * (10 * s + static_cast<std::int32_t>(a1)) + static_cast<std::int32_t>(a2);
    return 0;
  }

  const std::int32_t s = code / scale / 10;
  const std::int32_t a1 = (code - 10 * scale * s) / scale;
  const std::int32_t a2 = code - scale * (10 * s + a1);
  e1 = (s == 3 || s == 4) ? -a1 : a1;
  e2 = (s == 2 || s == 4) ? -a2 : a2;
  return 0;
}

// ---- CODIRE ---------------------------------------------------------------

int CODIRE(double& x, std::int32_t& code, std::string_view order) {
  const std::string o = padded(order, 5);
  if (o == "CODIF") {
    // round(x * 1e7) times 10 must fit a 4-byte integer.
    constexpr double kLargest = 214'748'364.0;
    const double r = std::round(x * 10'000'000.0);  // halves away from zero
    if (!(std::fabs(r) <= kLargest)) {             // also refuses NaN
      const int u = FICHSES.IFERR;
      write_list(u, {" **ERROR**"});
      write_list(u, {" Real no valido. Operacion ", order});
      write_list(u, {" x= ", x});
      write_list(u, {" min.= -21.4748364   max.= 21.4748364"});
      ErrorIrrecuperable("CODIRE");
      return 1;
    }
    code = static_cast<std::int32_t>(r) * 10;
    return 0;
  }
  if (o == "DECOD") {
    x = static_cast<double>(code) / 100'000'000.0;
    return 0;
  }
  return unknown_order("CODIRE", order);
}

// ---- CODI4E ---------------------------------------------------------------

int CODI4E(std::int32_t& e1, std::int32_t& e2, std::int32_t& e3, std::int32_t& e4,
           std::int32_t& code, std::string_view order) {
  const std::string o = padded(order, 5);
  std::int32_t m1 = 0, m2 = 0, m3 = 0, top = 0;
  if (o == "COD_1" || o == "DEC_1") {
    m1 = 1'000, m2 = 100, m3 = 10, top = 9;
  } else if (o == "COD_2" || o == "DEC_2") {
    m1 = 1'000'000, m2 = 10'000, m3 = 100, top = 99;
  } else {
    return unknown_order("CODI4E", order);
  }

  if (o[0] == 'C') {
    const auto bad = [top](std::int32_t e) { return e < 0 || e > top; };
    if (bad(e1) || bad(e2) || bad(e3) || bad(e4)) {
      write_list(FICHSES.IFERR, {" **ERROR**"});
      const int u = FICHSES.IFSAL;
      write_list(u, {" Enteros no validos"});
      write_list(u, {" e1= ", e1, " e2= ", e2, " e3= ", e3, " e4= ", e4});
      write_list(u, {top == 9 ? " min.= 0   max.= 9" : " min.= 0   max.= 99"});
      ErrorIrrecuperable("CODI4E");
      return 1;
    }
    code = m1 * e1 + m2 * e2 + m3 * e3 + e4;
    return 0;
  }

  e1 = code / m1;
  e2 = code % m1 / m2;
  e3 = code % m1 % m2 / m3;
  e4 = code % m1 % m2 % m3;
  return 0;
}

// ---- codi5e ---------------------------------------------------------------

int codi5e(std::int32_t& e1, std::int32_t& e2, std::int32_t& e3, std::int32_t& e4,
           std::int32_t& e5, std::int32_t& code, std::string_view order) {
  const std::string o = upper_az(padded(order, 4));
  if (o == "CODI") {
    if (e1 > 9 || e2 > 9 || e3 > 9 || e4 > 9 || e5 > 9)
      AVISOS_T("ATENCION_NoA", "Error en codificación: ent > 9 en codi5e"_l1);
    // Computed in 64 bits and kept modulo 2^32, so that wild values wrap
    // instead of overflowing.
    const std::int64_t c = 10'000LL * e1 + 1'000LL * e2 + 100LL * e3 + 10LL * e4 + e5;
    code = static_cast<std::int32_t>(static_cast<std::uint32_t>(c));
    return 0;
  }
  if (o == "DECO") {
    std::int32_t r = code;
    e1 = r / 10'000, r %= 10'000;
    e2 = r / 1'000, r %= 1'000;
    e3 = r / 100, r %= 100;
    e4 = r / 10;
    e5 = r % 10;
    return 0;
  }
  AVISOS_T("ATENCION_NoA", "Operación no válida en codi5e"_l1);
  return 1;
}

}  // namespace core

// Whole-array arithmetic on named arrays: one driver, OPERAMD, finds and
// checks the operands, prepares the result and runs the element loop of the
// operands' type.
//
// Every check (operands present, shapes and types, result not an operand of
// a product, element type) is made before the result array is created or
// zeroed, so a refused call leaves every array as it was.  The operands are
// found once by the directory search; preparing the result never moves
// another block, so their positions stay valid.  Integer elements
// are combined in unsigned arithmetic of their width, which wraps around as
// 2- and 4-byte integers do, without overflow.
#include "core/array_arithmetic.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "core/text.hpp"

namespace core {

namespace {

// A named operand as its directory entry gives it.
struct Operand {
  std::string_view name;
  int nf = 1, nc = 1, np = 1;
  std::string type = std::string(4, ' ');
  char letter = ' ';
  int size = 0;
  std::int64_t pos = 0;
};

enum class Lookup { Found, Missing, Refused };

// The directory search and the entry; a refused name or stored type has
// already written its error line.
Lookup look_up(Operand& o) {
  std::int32_t top = 0;
  switch (pool::search(o.name, top)) {
    case pool::Search::NotFound: return Lookup::Missing;
    case pool::Search::Refused: return Lookup::Refused;
    case pool::Search::Found: break;
  }
  pool::Entry e;
  if (pool::read_entry(top, e) != 0) return Lookup::Refused;
  o.nf = e.nf, o.nc = e.nc, o.np = e.np;
  o.type = std::string(e.type_text());
  o.letter = e.letter;
  o.size = e.size;
  o.pos = e.position;
  return Lookup::Found;
}

enum class Kind { E2, E, R, D, Other };

Kind kind_of(const Operand& o) {
  switch (o.letter) {
    case 'E': return o.size == 2 ? Kind::E2 : Kind::E;
    case 'R': return Kind::R;
    case 'D': return Kind::D;
    default: return Kind::Other;
  }
}

enum class Op { Suma, Mulf, Multi, Other };

Op op_of(std::string_view operation) {
  const std::string_view t = trimmed(operation);
  if (t == "SUMAMD") return Op::Suma;
  if (t == "MULFAMD") return Op::Mulf;
  if (t == "MULTIMD") return Op::Multi;
  return Op::Other;
}

// ---- element arithmetic -----------------------------------------------------

// A factor in the element type: integers truncated toward zero and wrapped
// to their width, 4-byte reals rounded.
template <class T>
T factor(double f) {
  if constexpr (std::is_integral_v<T>) {
    const double t = std::trunc(f);
    if (!std::isfinite(t)) return 0;
    const auto w = static_cast<std::int64_t>(std::fmod(t, 4294967296.0));
    return static_cast<T>(static_cast<std::uint32_t>(w));
  } else if constexpr (std::is_same_v<T, float>) {
    if (f > FLT_MAX) return HUGE_VALF;
    if (f < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(f);
  } else {
    return f;
  }
}

template <class T>
T mul(T a, T b) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  else
    return a * b;
}

template <class T>
T add(T a, T b) {
  if constexpr (std::is_integral_v<T>)
    return static_cast<T>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  else
    return a + b;
}

template <class T>
T* view(std::int64_t pos);
template <>
std::int16_t* view<std::int16_t>(std::int64_t pos) { return IA2(pos); }
template <>
std::int32_t* view<std::int32_t>(std::int64_t pos) { return IA(pos); }
template <>
float* view<float>(std::int64_t pos) { return RA(pos); }
template <>
double* view<double>(std::int64_t pos) { return DA(pos); }

// The element loop of one type (OPERA_E2, OPERA_E, OPERA_R, OPERA_D).
template <class T>
void opera(Op op, double F1, const Operand& a, double F2, const Operand& b, const Operand& c) {
  const T f1 = factor<T>(F1);
  const T f2 = factor<T>(F2);
  const T* A = view<T>(a.pos);
  T* C = view<T>(c.pos);
  const std::size_t n = static_cast<std::size_t>(a.nf) * a.nc * a.np;
  if (op == Op::Mulf) {
    for (std::size_t e = 0; e < n; ++e) C[e] = mul(f1, A[e]);
    return;
  }
  const T* B = view<T>(b.pos);
  if (op == Op::Suma) {
    for (std::size_t e = 0; e < n; ++e) C[e] = add(mul(f1, A[e]), mul(f2, B[e]));
    return;
  }
  // Product layer by layer; each array addressed with its own leading
  // dimensions.
  const std::size_t nfa = a.nf, nca = a.nc, nfb = b.nf, ncb = b.nc;
  for (std::size_t k = 0; k < static_cast<std::size_t>(a.np); ++k) {
    const T* Ak = A + k * nfa * nca;
    const T* Bk = B + k * nfb * ncb;
    T* Ck = C + k * nfa * ncb;
    for (std::size_t j = 0; j < ncb; ++j) {
      for (std::size_t i = 0; i < nfa; ++i) {
        T s = 0;
        for (std::size_t l = 0; l < nca; ++l)
          s = add(s, mul(mul(mul(Ak[i + l * nfa], f1), f2), Bk[l + j * nfb]));
        Ck[i + j * nfa] = s;
      }
    }
  }
}

}  // namespace

int OPERAMD(std::string_view operation, double F1, std::string_view A, double F2,
            std::string_view B, std::string_view C) {
  using pool::error_line;
  using pool::prefix1;
  using pool::prefix2;
  using pool::report_list;

  pool::trace_line({" Operacion ", operation, ",para ", C, " ", A, " ", B});

  const auto failure = [&] {
    report_list({"            Operacion ", operation, ",para ", A, " ", B, " ", C});
    return 1;
  };
  const auto missing = [&](std::string_view name) {
    error_line(" 1010 ", {name, " ", prefix1(), prefix2()});
    return 1;
  };

  const Op op = op_of(operation);
  Operand a{A}, b{B}, c{C};
  switch (look_up(a)) {
    case Lookup::Missing: return missing(A);
    case Lookup::Refused: return failure();
    case Lookup::Found: break;
  }
  if (op != Op::Mulf) {
    switch (look_up(b)) {
      case Lookup::Missing: return missing(B);
      case Lookup::Refused: return failure();
      case Lookup::Found: break;
    }
  }

  const auto disagree = [&] {
    error_line(" 1020 ", {});
    report_list({A, " ", prefix1(), prefix2()});
    report_list({"kf1=", a.nf, " kc1=", a.nc, " kp1=", a.np, " kipo1=", a.type});
    report_list({B, " ", prefix1(), prefix2()});
    report_list({"kf2=", b.nf, " kc2=", b.nc, " kp2=", b.np, " kipo2=", b.type});
    return 1;
  };
  switch (op) {
    case Op::Suma:
      if (b.nf != a.nf || b.nc != a.nc || b.np != a.np || b.type != a.type) return disagree();
      c.nf = a.nf, c.nc = a.nc, c.np = a.np;
      break;
    case Op::Multi:
      // nc(A) = nf(B) too: otherwise the product would read past B.
      if (b.np != a.np || b.type != a.type || a.nc != b.nf) return disagree();
      c.nf = a.nf, c.nc = b.nc, c.np = a.np;
      break;
    case Op::Mulf:
      c.nf = a.nf, c.nc = a.nc, c.np = a.np;
      break;
    case Op::Other:
      error_line(" 1001 ", {operation, " ", A, " ", B, " ", C});
      return 1;
  }

  const bool c_is_a = same_text(C, A);
  const bool c_is_b = op != Op::Mulf && same_text(C, B);
  if (op == Op::Multi && (c_is_a || c_is_b)) {
    error_line(" 1040 ", {C, " ", A, " ", B, " ", prefix1(), prefix2()});
    return 1;
  }

  const Kind kind = kind_of(a);
  if (kind == Kind::Other) {
    error_line(" 1030 ", {A, " ", B, " ", prefix1(), prefix2()});
    report_list({"kipo1=", a.type, " kipo2=", b.type});
    return 1;
  }

  if (c_is_a) {
    c.pos = a.pos;
  } else if (c_is_b) {
    c.pos = b.pos;
  } else {
    int pos = 0;
    if (CREA_C(C, a.type, c.nf, c.nc, c.np, pos) == 1) return failure();
    c.pos = pos;
  }

  switch (kind) {
    case Kind::E2: opera<std::int16_t>(op, F1, a, F2, b, c); break;
    case Kind::E: opera<std::int32_t>(op, F1, a, F2, b, c); break;
    case Kind::R: opera<float>(op, F1, a, F2, b, c); break;
    case Kind::D: opera<double>(op, F1, a, F2, b, c); break;
    case Kind::Other: break;
  }
  return 0;
}

int SUMAMD(double F1, std::string_view A, double F2, std::string_view B, std::string_view C) {
  return OPERAMD("SUMAMD  ", F1, A, F2, B, C);
}

int MULFAMD(double F, std::string_view A, std::string_view C) {
  return OPERAMD("MULFAMD ", F, A, 1.0, "        ", C);
}

int MULTIMD(double F1, std::string_view A, double F2, std::string_view B, std::string_view C) {
  return OPERAMD("MULTIMD ", F1, A, F2, B, C);
}

}  // namespace core

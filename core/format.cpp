// The fixed-column formatter: Fortran edit descriptors and list-directed
// records, written byte for byte as gfortran writes them.
//
// A format is parsed once into a flat list of nodes (each parenthesis knows
// its partner), kept, and run against the items of every call: a data
// descriptor takes one item, the other nodes move the position, write
// literals, start records or change the scale factor and the sign mode.
// Numbers are rounded on their exact binary value (std::to_chars), which is
// what gfortran's C library does (up to 18 digits within the range of the
// exact powers of ten are worked out faster in extended precision, wherever
// that is certain to round the same); the choice between the F and E forms
// of G editing is made in the item's own precision, as gfortran makes it.

#include "core/format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace core::literals;

namespace {

// Counts, widths and digit counts of a format stay below this; a larger
// number makes the format malformed (it could only be a slip).
constexpr int kMaxFormatNumber = 32767;
// Deepest nesting of groups.
constexpr int kMaxDepth = 64;
// Edit descriptors one pass through a format may run (repeat counts
// multiplied out), and the longest record a format may build: beyond them
// a format is taken as malformed rather than left to exhaust time or memory.
constexpr std::int64_t kMaxPassSteps = std::int64_t{1} << 24;
constexpr std::size_t kMaxRecordLength = std::size_t{1} << 24;

// ---------------------------------------------------------------------------
// The parsed format.

enum class Op : std::uint8_t {
  Open,     // '(' of a group: count = repeat
  Close,    // ')'
  Data,     // a data edit descriptor: code, count = repeat, w, d, e
  Literal,  // quoted or nH text: [pos, pos + len) of the format, code = the quote (0 for nH)
  Skip,     // nX or TRn: count
  TabLeft,  // TLn: count
  TabTo,    // Tn: count
  Slash,    // count new records
  Colon,    // ':' stop when no items remain
  Scale,    // kP: count = k
  Sign,     // SP (code '+') or SS, S (code '-')
};

// Data descriptor codes: I F E D G L A, and 'S' for ES, 'N' for EN.
struct Node {
  Op op = Op::Colon;
  char code = 0;
  int count = 1;
  int w = -1;  // -1: not given
  int d = -1;  // d of Fw.d ..., m of Iw.m; -1: not given
  int e = -1;  // e of Ew.dEe; -1: not given
  std::uint32_t pos = 0;
  std::uint32_t len = 0;
};

class Program {
 public:
  bool parse(std::string_view format);

  std::span<const Node> nodes() const {
    return more_.empty() ? std::span<const Node>(fixed_.data(), n_) : std::span<const Node>(more_);
  }
  // Index of the '(' that format reversion returns to.
  int reversion() const { return reversion_; }
  // Whether the part of the format reversion repeats holds a data descriptor.
  bool reversion_has_data() const { return reversion_has_data_; }
  // Items the format takes before its first reversion (capped).
  std::int64_t first_pass_items() const { return first_pass_items_; }

 private:
  int push(const Node& n);

  // Most formats fit here; longer ones move to the heap.
  std::array<Node, 48> fixed_{};
  std::vector<Node> more_;
  std::size_t n_ = 0;
  int reversion_ = 0;
  bool reversion_has_data_ = false;
  std::int64_t first_pass_items_ = 0;
};

int Program::push(const Node& n) {
  if (more_.empty() && n_ < fixed_.size()) {
    fixed_[n_] = n;
    return static_cast<int>(n_++);
  }
  if (more_.empty()) more_.assign(fixed_.begin(), fixed_.begin() + static_cast<std::ptrdiff_t>(n_));
  more_.push_back(n);
  return static_cast<int>(more_.size() - 1);
}

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads a format: blanks are not significant outside literal texts.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  char peek() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    return i_ < s_.size() ? upper(s_[i_]) : '\0';
  }
  char take() {
    const char c = peek();
    if (c != '\0') ++i_;
    return c;
  }
  bool at_digit() { return is_digit(peek()); }
  // An unsigned number; false when none is there or it is too large.
  bool number(int& v) {
    if (!at_digit()) return false;
    long long x = 0;
    while (at_digit()) {
      x = x * 10 + (s_[i_++] - '0');
      if (x > kMaxFormatNumber) return false;
    }
    v = static_cast<int>(x);
    return true;
  }
  std::size_t index() const { return i_; }
  void set_index(std::size_t i) { i_ = i; }
  std::string_view raw() const { return s_; }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// ".d" after a width; false when missing.
bool read_point_number(Reader& r, int& d) {
  if (r.peek() != '.') return false;
  r.take();
  return r.number(d);
}

// An optional "Ee" exponent width.
bool read_exponent(Reader& r, int& e) {
  if (r.peek() != 'E') return true;
  const std::size_t back = r.index();
  r.take();
  if (!r.at_digit()) {
    r.set_index(back);
    return true;
  }
  return r.number(e);
}

// One data edit descriptor, its letter not yet taken.
bool read_data(Reader& r, Node& n) {
  n.op = Op::Data;
  char c = r.take();
  if (c == 'E' && (r.peek() == 'S' || r.peek() == 'N')) c = r.take() == 'S' ? 'S' : 'N';
  n.code = c;
  switch (c) {
    case 'I':
      if (!r.number(n.w)) return false;
      if (r.peek() == '.' && !read_point_number(r, n.d)) return false;
      return true;
    case 'F':
      return r.number(n.w) && read_point_number(r, n.d);
    case 'E':
    case 'S':
    case 'N':
      return r.number(n.w) && read_point_number(r, n.d) && read_exponent(r, n.e);
    case 'D':
      return r.number(n.w) && read_point_number(r, n.d);
    case 'G':
      if (!r.number(n.w)) return false;
      if (n.w == 0) {
        if (r.peek() == '.' && !read_point_number(r, n.d)) return false;
      } else if (!read_point_number(r, n.d)) {
        return false;
      }
      return read_exponent(r, n.e);
    case 'L':  // L and L0 are L1
      n.w = 1;
      if (!r.at_digit()) return true;
      if (!r.number(n.w)) return false;
      n.w = std::max(n.w, 1);
      return true;
    case 'A':
      if (!r.at_digit()) return true;
      return r.number(n.w) && n.w > 0;
    default:
      return false;
  }
}

bool Program::parse(std::string_view format) {
  n_ = 0;
  more_.clear();
  Reader r(format);
  if (r.take() != '(') return false;

  // Open groups: their node index and the product of the repeat counts
  // around and including them.  Written before read: left uninitialised.
  std::array<int, kMaxDepth> open;
  std::array<std::int64_t, kMaxDepth> mult;
  open[0] = push(Node{Op::Open});
  mult[0] = 1;
  int depth = 1;
  int last_top_group = -1;
  std::int64_t steps = 0;  // of one pass, within kMaxPassSteps
  first_pass_items_ = 0;

  const auto add = [&](const Node& n) {
    const bool repeated = n.op == Op::Data || n.op == Op::Slash;
    const std::int64_t runs = mult[static_cast<std::size_t>(depth - 1)] * (repeated ? n.count : 1);
    steps += runs;
    if (n.op == Op::Data) first_pass_items_ += runs;
    push(n);
    return steps <= kMaxPassSteps;
  };

  while (true) {
    char c = r.peek();
    if (c == '\0') return false;
    if (c == ',') {
      r.take();
      continue;
    }
    if (c == ')') {
      r.take();
      const int op = open[static_cast<std::size_t>(depth - 1)];
      push(Node{Op::Close});
      --depth;
      if (depth == 0) break;
      if (depth == 1) last_top_group = op;
      continue;
    }
    if (c == '\'' || c == '"') {
      const std::string_view s = r.raw();
      std::size_t i = r.index() + 1;
      const char q = s[r.index()];
      const std::size_t start = i;
      while (true) {
        if (i >= s.size()) return false;
        if (s[i] == q) {
          if (i + 1 < s.size() && s[i + 1] == q) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      Node n{Op::Literal};
      n.code = q;
      n.pos = static_cast<std::uint32_t>(start);
      n.len = static_cast<std::uint32_t>(i - start);
      if (!add(n)) return false;
      r.set_index(i + 1);
      continue;
    }
    if (c == '/') {
      r.take();
      if (!add(Node{Op::Slash})) return false;
      continue;
    }
    if (c == ':') {
      r.take();
      if (!add(Node{Op::Colon})) return false;
      continue;
    }
    if (c == '$' || c == '\\') {  // no-advance markers: records end anyway
      r.take();
      continue;
    }

    int num = -1;
    bool negative = false;
    if (c == '+' || c == '-') {
      r.take();
      negative = c == '-';
      if (!r.number(num) || r.peek() != 'P') return false;
    } else if (is_digit(c)) {
      if (!r.number(num)) return false;
    }
    c = r.peek();

    if (num >= 0) {
      if (c == 'P') {
        r.take();
        Node n{Op::Scale};
        n.count = negative ? -num : num;
        if (!add(n)) return false;
        continue;
      }
      if (num == 0) return false;
      if (c == 'X') {
        r.take();
        Node n{Op::Skip};
        n.count = num;
        if (!add(n)) return false;
        continue;
      }
      if (c == 'H') {
        r.take();
        const std::size_t start = r.index();
        if (start + static_cast<std::size_t>(num) > format.size()) return false;
        Node n{Op::Literal};
        n.pos = static_cast<std::uint32_t>(start);
        n.len = static_cast<std::uint32_t>(num);
        if (!add(n)) return false;
        r.set_index(start + static_cast<std::size_t>(num));
        continue;
      }
      if (c == '/') {
        r.take();
        Node n{Op::Slash};
        n.count = num;
        if (!add(n)) return false;
        continue;
      }
    }
    const int repeat = num >= 0 ? num : 1;
    if (c == '(') {
      r.take();
      if (depth == kMaxDepth) return false;
      Node n{Op::Open};
      n.count = repeat;
      open[static_cast<std::size_t>(depth)] = push(n);
      mult[static_cast<std::size_t>(depth)] = mult[static_cast<std::size_t>(depth - 1)] * repeat;
      if (mult[static_cast<std::size_t>(depth)] > kMaxPassSteps) return false;
      ++depth;
      continue;
    }
    if (num < 0) {
      if (c == 'X') {
        r.take();
        if (!add(Node{Op::Skip})) return false;
        continue;
      }
      if (c == 'T') {
        r.take();
        Node n{Op::TabTo};
        const char t = r.peek();
        if (t == 'L' || t == 'R') {
          r.take();
          n.op = t == 'L' ? Op::TabLeft : Op::Skip;
          if (!r.number(n.count) || n.count == 0) return false;
        } else if (!r.number(n.count) || n.count == 0) {
          return false;
        }
        if (!add(n)) return false;
        continue;
      }
      if (c == 'S') {
        r.take();
        Node n{Op::Sign};
        n.code = '-';
        const char t = r.peek();
        if (t == 'P') {
          r.take();
          n.code = '+';
        } else if (t == 'S') {
          r.take();
        }
        if (!add(n)) return false;
        continue;
      }
      if (c == 'B') {  // BN, BZ: input only
        r.take();
        const char t = r.take();
        if (t != 'N' && t != 'Z') return false;
        continue;
      }
    }
    Node n;
    n.count = repeat;
    if (!read_data(r, n) || !add(n)) return false;
  }
  if (r.peek() != '\0') return false;

  const auto all = nodes();
  reversion_ = last_top_group >= 0 ? last_top_group : 0;
  reversion_has_data_ = false;
  for (std::size_t i = static_cast<std::size_t>(reversion_); i < all.size(); ++i)
    if (all[i].op == Op::Data) reversion_has_data_ = true;
  return true;
}

// ---------------------------------------------------------------------------
// The record being built: a position that X, T, TL and TR move, and fields
// written at it (over what is there, or after blanks).

class Record {
 public:
  explicit Record(std::string& buf) : s_(buf) { s_.clear(); }

  // The w characters of the next field, which the caller fills entirely.
  // Even an empty field brings the record out to the position.
  char* field(std::size_t w) {
    if (pos_ + w > s_.size()) s_.resize(pos_ + w, ' ');
    char* p = s_.data() + pos_;
    pos_ += w;
    return p;
  }
  void put(std::string_view t) {
    char* p = field(t.size());
    if (!t.empty()) std::memcpy(p, t.data(), t.size());
  }
  void asterisks(std::size_t w) { std::memset(field(w), '*', w); }
  void skip(std::size_t n) { pos_ += n; }
  void tab_to(std::size_t column) { pos_ = column - 1; }
  void tab_left(std::size_t n) { pos_ = n > pos_ ? 0 : pos_ - n; }
  std::string_view text() const { return s_; }
  // The length the record has or will have at the position.
  std::size_t extent() const { return std::max(pos_, s_.size()); }
  void clear() {
    s_.clear();
    pos_ = 0;
  }

 private:
  std::string& s_;
  std::size_t pos_ = 0;
};

// Edit state that lasts through a WRITE: scale factor and sign mode.
struct EditState {
  int scale = 0;
  bool plus = false;  // SP in effect
};

// ---------------------------------------------------------------------------
// Digits.

// Whether numbers may take the fast path of their digits.
bool fast_digits_on = true;

// The exact powers of ten of the x87 extended format (a 64-bit
// significand holds 5^27 and no higher power of five).
constexpr int kMaxExactPower = 27;
constexpr auto kPowersOfTen = [] {
  std::array<long double, kMaxExactPower + 1> t{};
  long double p = 1;
  for (long double& x : t) {
    x = p;
    p *= 10;
  }
  return t;
}();

// round(a * 10^p) for a >= 0 from s, the product (or quotient) in one
// operation of the extended format, within 2^-64 of the exact one.  False
// when that cannot be sure to round as the exact value does (the format
// has no 64-bit significand, p is beyond the exact powers, the result needs
// more than 62 bits, or s lies within sixteen times its error of a half,
// an exact half among them): the caller then rounds on the exact binary
// value.
bool fast_scaled_round(double a, int p, std::uint64_t& r, long double& s) {
  if constexpr (std::numeric_limits<long double>::digits < 64) return false;
  if (p < -kMaxExactPower || p > kMaxExactPower) return false;
  s = p >= 0 ? static_cast<long double>(a) * kPowersOfTen[static_cast<std::size_t>(p)]
             : static_cast<long double>(a) / kPowersOfTen[static_cast<std::size_t>(-p)];
  if (!(s < 0x1p62L)) return false;
  const auto n = static_cast<std::uint64_t>(s);
  const long double f = s - static_cast<long double>(n);
  const long double margin = s * 0x1p-60L;
  if (f - 0.5L <= margin && 0.5L - f <= margin) return false;
  r = n + (f > 0.5L ? 1 : 0);
  return true;
}

// The exact powers of ten of a double.
constexpr int kMaxExactPowerDouble = 22;
constexpr auto kPowersOfTenDouble = [] {
  std::array<double, kMaxExactPowerDouble + 1> t{};
  double p = 1;
  for (double& x : t) {
    x = p;
    p *= 10;
  }
  return t;
}();

// 10^p for |p| <= 22 as the double nearest to it (exact for p >= 0).
constexpr auto kInversePowersOfTenDouble = [] {
  std::array<double, kMaxExactPowerDouble + 1> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = 1.0 / kPowersOfTenDouble[i];
  return t;
}();
inline double power_of_ten_double(int p) {
  return p >= 0 ? kPowersOfTenDouble[static_cast<std::size_t>(p)]
                : kInversePowersOfTenDouble[static_cast<std::size_t>(-p)];
}

// The powers of ten of 64 bits.
constexpr auto kPowersOfTenInteger = [] {
  std::array<std::uint64_t, 19> t{};
  std::uint64_t p = 1;
  for (std::uint64_t& x : t) {
    x = p;
    p *= 10;
  }
  return t;
}();

// The same rounding as fast_scaled_round in double precision for
// |p| <= 22: s is the product with 10^p (exact for p >= 0, within 2^-53 of
// it below), within 2^-52 of the exact product, and is taken when it lies
// further than 2^-50 of itself from a half and below 2^53.
inline bool double_scaled_round(double a, int p, std::uint64_t& r, double& s) {
  if (p < -kMaxExactPowerDouble || p > kMaxExactPowerDouble) return false;
  s = a * power_of_ten_double(p);
  if (!(s < 0x1p53)) return false;
  const auto n = static_cast<std::int64_t>(s);  // s >= 0 below 2^53: a signed conversion is exact
  const double f = s - static_cast<double>(n);
  const double margin = s * 0x1p-50;
  if (f - 0.5 <= margin && 0.5 - f <= margin) return false;
  r = static_cast<std::uint64_t>(n) + (f > 0.5 ? 1 : 0);
  return true;
}

// The pairs of decimal digits 00 to 99.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The n lowest decimal digits of r (leading zeros), ending at end; gives
// back the digits above them, r / 10^n.
inline std::uint64_t put_digits_before(char* end, std::uint64_t r, int n) {
  for (; n >= 2; n -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs.data() + 2 * (r % 100), 2);
    r /= 100;
  }
  if (n == 1) {
    end[-1] = static_cast<char>('0' + r % 10);
    r /= 10;
  }
  return r;
}

// The number of decimal digits of r (1 for 0).
int decimal_length(std::uint64_t r) {
  int n = 1;
  for (; r >= 100; r /= 100) n += 2;
  return n + (r >= 10 ? 1 : 0);
}

// The decimal digits of r, at least `least` of them (leading zeros), at out.
int put_decimal(char* out, std::uint64_t r, int least) {
  std::array<char, 24> t;
  const int n = static_cast<int>(std::to_chars(t.data(), t.data() + t.size(), r).ptr - t.data());
  const int zeros = std::max(0, least - n);
  std::memset(out, '0', static_cast<std::size_t>(zeros));
  std::memcpy(out + zeros, t.data(), static_cast<std::size_t>(n));
  return zeros + n;
}

// The digits of round(|v| * 10^p) as a digit string (leading zeros allowed),
// rounded on the exact binary value; digits past what is held are zeros.
// p < 0 (a scale factor below -d) rounds left of the point: as gfortran,
// the value is first written with `guard` more decimals and then rounded
// half up.
class FixedDigits {
 public:
  FixedDigits(double a, int p, int guard) {
    if (p >= 0) {
      std::uint64_t r = 0;
      if (double s = 0; fast_digits_on && double_scaled_round(a, p, r, s)) {
        n_ = len_ = put_decimal(buf_.data(), r, p + 1);
        return;
      }
      if (long double s = 0; fast_digits_on && fast_scaled_round(a, p, r, s)) {
        n_ = len_ = put_decimal(buf_.data(), r, p + 1);
        return;
      }
      const int pc = std::min(p, kMaxFixed);
      n_ = write(buf_.data(), a, pc);
      len_ = n_ + (p - pc);
      return;
    }
    const int q = std::max(0, p + guard);
    buf_[0] = '0';  // room for a carry
    const int n = 1 + write(buf_.data() + 1, a, q);
    const int keep = n - (q - p);  // digits left once the last q - p go
    if (keep <= 0) {
      n_ = len_ = 1;
      return;
    }
    if (buf_[static_cast<std::size_t>(keep)] >= '5') {
      int i = keep - 1;
      while (buf_[static_cast<std::size_t>(i)] == '9') buf_[static_cast<std::size_t>(i--)] = '0';
      ++buf_[static_cast<std::size_t>(i)];
    }
    n_ = len_ = keep;
  }
  int size() const { return len_; }
  char at(int i) const { return (i >= 0 && i < n_) ? buf_[static_cast<std::size_t>(i)] : '0'; }

 private:
  // The digits of a with `decimals` decimals, without the point, at out.
  int write(char* out, double a, int decimals) {
    const auto res = std::to_chars(out, buf_.data() + buf_.size(), a, std::chars_format::fixed, decimals);
    int n = 0;
    for (char* q = out; q != res.ptr; ++q)
      if (*q != '.') out[n++] = *q;
    return n;
  }
  // Past 1074 decimals every digit of a double is zero.
  static constexpr int kMaxFixed = 1080;
  std::array<char, 1500> buf_;
  int n_ = 0;
  int len_ = 0;
};

// The first sig significant digits of a > 0 at out, and its decimal
// exponent x, through round_scaled (fast_scaled_round or
// double_scaled_round): from a guess of x that is right or low by one, x
// is corrected while the scaled value falls outside [10^(sig-1), 10^sig),
// then raised when the rounding carries into 10^sig.  A scaled value within
// its error of 10^(sig-1) rounds to it whichever side the exact one lies,
// and gives the same digits and exponent either way.  False sends the
// caller to the exact rounding.
template <typename Real, typename Round>
bool sci_digits_from(double a, int sig, int x, Round&& round_scaled, std::uint64_t& r_out, int& x_out) {
  const Real low = static_cast<Real>(kPowersOfTenDouble[static_cast<std::size_t>(sig - 1)]);
  for (int tries = 0; tries < 3; ++tries) {
    std::uint64_t r = 0;
    Real s = 0;
    if (!round_scaled(a, sig - 1 - x, r, s)) return false;
    if (s < low) {
      --x;
      continue;
    }
    if (s >= low * 10) {
      ++x;
      continue;
    }
    if (r == kPowersOfTenInteger[static_cast<std::size_t>(sig)]) {
      r = kPowersOfTenInteger[static_cast<std::size_t>(sig - 1)];
      ++x;
    }
    r_out = r;
    x_out = x;
    return true;
  }
  return false;
}

// The first sig (at most 18) significant digits of a normal a > 0, at
// out, and its decimal exponent x: in double precision up to 15 digits,
// with the exponent guessed from the binary one and checked against the
// next power of ten, else in extended precision from the binary guess.
// They come as one integer r of sig digits.
inline bool fast_sci_integer(double a, int sig, std::uint64_t& r, int& x_out) {
  if (sig < 1 || sig > 18) return false;
  const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff) - 1023;
  if (binary < -1022 || binary > 1023) return false;
  int x = (binary * 78913) >> 18;  // floor(binary * log10(2)): right or low by one
  if (sig <= 15) {
    const int up = x + 1;
    const int guess = up >= -kMaxExactPowerDouble && up <= kMaxExactPowerDouble && a >= power_of_ten_double(up) ? up : x;
    const auto round_scaled = [](double v, int p, std::uint64_t& rv, double& sv) {
      return double_scaled_round(v, p, rv, sv);
    };
    if (sci_digits_from<double>(a, sig, guess, round_scaled, r, x_out)) return true;
  }
  return sci_digits_from<long double>(a, sig, x, fast_scaled_round, r, x_out);
}

bool fast_sci_digits(double a, int sig, char* out, int& x_out) {
  std::uint64_t r = 0;
  if (!fast_sci_integer(a, sig, r, x_out)) return false;
  put_digits_before(out + sig, r, sig);
  return true;
}

// The first `sig` significant digits of a > 0 and its decimal exponent x
// (a is about d.ddd * 10^x), rounded on the exact binary value.
class SciDigits {
 public:
  // No digits: every one reads as '0'.
  SciDigits() = default;
  SciDigits(double a, int sig) { assign(a, sig); }
  void assign(double a, int sig) {
    const int sc = std::clamp(sig, 1, kMaxSig);
    if (fast_digits_on && fast(a, sc)) return;
    char* const end = buf_.data() + buf_.size();
    const auto res = std::to_chars(buf_.data(), end, a, std::chars_format::scientific, sc - 1);
    const char* epos = std::find(buf_.data(), res.ptr, 'e');
    std::from_chars(epos + (epos[1] == '+' ? 2 : 1), res.ptr, x_);
    n_ = 0;
    for (char* q = buf_.data(); q != epos; ++q)
      if (*q != '.') buf_[static_cast<std::size_t>(n_++)] = *q;
  }
  int exponent() const { return x_; }
  char at(int i) const { return (i >= 0 && i < n_) ? buf_[static_cast<std::size_t>(i)] : '0'; }

 private:
  // Up to 18 digits of a normal a through fast_sci_digits; false sends the
  // caller to the exact path.
  bool fast(double a, int sig) {
    if (!fast_sci_digits(a, sig, buf_.data(), x_)) return false;
    n_ = sig;
    return true;
  }
  // A double has at most 767 significant decimal digits.
  static constexpr int kMaxSig = 780;
  std::array<char, 800> buf_;
  int n_ = 0;
  int x_ = 0;
};

// ---------------------------------------------------------------------------
// Fields.

void put_blanks_then(char*& p, std::size_t blanks) {
  std::memset(p, ' ', blanks);
  p += blanks;
}

std::size_t width_or(int w, std::size_t minimal) { return w > 0 ? static_cast<std::size_t>(w) : minimal; }

// Iw, Iw.m, I0.
void put_integer(Record& rec, int w, int m, std::int64_t v, bool plus) {
  const bool neg = v < 0;
  const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::array<char, 24> digits{};
  std::size_t nd = 0;
  if (!(m == 0 && mag == 0)) {  // Iw.0 writes no digit for zero
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), mag).ptr;
    nd = static_cast<std::size_t>(end - digits.data());
  }
  const std::size_t zeros = m > 0 && static_cast<std::size_t>(m) > nd ? static_cast<std::size_t>(m) - nd : 0;
  const bool sign = neg || (plus && nd > 0);
  std::size_t len = (sign ? 1 : 0) + zeros + nd;
  if (w == 0 && len == 0) len = 1;  // I0.0 of zero: one blank
  const std::size_t fw = width_or(w, len);
  if (len > fw) return rec.asterisks(fw);
  char* p = rec.field(fw);
  put_blanks_then(p, fw - len);
  if (sign) *p++ = neg ? '-' : '+';
  std::memset(p, '0', zeros);
  p += zeros;
  std::memcpy(p, digits.data(), nd);
}

// Infinity and NaN in a field of width w (0: the smallest).
void put_infnan(Record& rec, int w, bool nan, bool neg, bool plus) {
  const bool mark = !nan && (neg || plus);
  const int nb = w > 0 ? w : (mark ? 4 : 3);
  if (nb < 3 || (nb == 3 && !nan && neg)) return rec.asterisks(static_cast<std::size_t>(std::max(nb, 1)));
  char* p = rec.field(static_cast<std::size_t>(nb));
  std::memset(p, ' ', static_cast<std::size_t>(nb));
  if (nan) {
    std::memcpy(p + nb - 3, "NaN", 3);
    return;
  }
  if (nb > (mark ? 8 : 7))
    std::memcpy(p + nb - 8, "Infinity", 8);
  else
    std::memcpy(p + nb - 3, "Inf", 3);
  if (mark) {
    if (nb > 3 && nb < 9)
      p[nb - 4] = neg ? '-' : '+';
    else if (nb > 8)
      p[nb - 9] = neg ? '-' : '+';
  }
}

// Fw.d with scale factor k, followed by `trailing` blanks; a number that
// does not fit gives asterisks over the whole field.  Width 0 gives the
// smallest field, with the optional zero before the point only when that
// field stays within zero_width.  single: the item is a REAL(4).
void put_fixed(Record& rec, int w, int d, int k, double v, bool plus, std::size_t trailing = 0,
               std::size_t zero_width = 0, bool single = false) {
  if (!std::isfinite(v)) return put_infnan(rec, w, std::isnan(v), std::signbit(v), plus);
  const bool neg = std::signbit(v);
  const FixedDigits t(std::fabs(v), d + k, single ? 12 : 20);
  const int L = t.size() - d;  // digits left of the point
  int first = 0;
  while (first < L && t.at(first) == '0') ++first;
  const int int_digits = std::max(0, L - first);
  const bool sign = neg || plus;
  std::size_t len = (sign ? 1 : 0) + static_cast<std::size_t>(int_digits) + 1 + static_cast<std::size_t>(d);
  // The zero before the point is optional, except that "." alone is no number.
  const std::size_t room = w > 0 ? static_cast<std::size_t>(w) : zero_width;
  const bool zero = int_digits == 0 && (d == 0 || len + 1 <= room);
  if (zero) ++len;
  const std::size_t fw = width_or(w, len);
  if (len > fw) return rec.asterisks(fw + trailing);
  char* p = rec.field(fw + trailing);
  put_blanks_then(p, fw - len);
  if (sign) *p++ = neg ? '-' : '+';
  if (zero) *p++ = '0';
  for (int i = first; i < L; ++i) *p++ = t.at(i);
  *p++ = '.';
  for (int i = 0; i < d; ++i) *p++ = t.at(L + i);
  std::memset(p, ' ', trailing);
}

// 10^d computed as gfortran computes it, in the item's precision.
template <typename R>
R power_of_ten(int d) {
  R r = 1;
  for (int i = 0; i < (d >= 0 ? d : -d); ++i) r *= 10;
  return d >= 0 ? r : static_cast<R>(1.0 / r);
}

// Ew.d[Ee] and Dw.d (form 'E' or 'D', with scale factor k), ESw.d[Ee]
// (form 'S') and ENw.d[Ee] (form 'N').  e is -1 when not given, 0 for the
// fewest exponent digits.  Width 0 gives the smallest field, with the
// optional zero before the point only when the field stays within
// zero_width, and no exponent at all when it is 0 (as gfortran writes E0.d).
// single: the item is a REAL(4).
void put_exponential(Record& rec, char form, int w, int d, int e, int k, double v, bool plus,
                     std::size_t zero_width = 0, bool single = false) {
  if (!std::isfinite(v)) return put_infnan(rec, w, std::isnan(v), std::signbit(v), plus);
  std::size_t fw = static_cast<std::size_t>(std::max(w, 0));
  const bool neg = std::signbit(v);
  const double a = std::fabs(v);
  const bool scaled = form == 'E' || form == 'D';
  if (scaled && (k <= -d || k >= d + 2)) return rec.asterisks(w > 0 ? fw : 1);

  int before = 1;      // digits left of the point
  int after = d;       // digits right of the point
  int lead_zeros = 0;  // zeros right of the point ahead of the digits (k < 0)
  int sig = d + 1;     // significant digits shown
  if (scaled) {
    before = k > 0 ? k : 0;
    after = k > 0 ? d - k + 1 : d;
    lead_zeros = k < 0 ? -k : 0;
    sig = k > 0 ? d + 1 : d + k;
  }

  int ex = 0;  // the exponent written
  // Left without digits for a zero (a std::optional would clear all its
  // bytes on every call).
  SciDigits digits;
  if (a != 0.0) {
    if (form == 'N') {
      // Engineering: 1 to 3 digits before the point and an exponent that is
      // a multiple of 3.  As in gfortran, the digit count comes from the
      // exponent of the value rounded to one digit (corrected, in the item's
      // precision, when that rounding went up to a power of ten); the digits
      // are then placed by the exponent they really have, padded with zeros
      // or cut without further rounding.
      const SciDigits one(a, 1);
      int x1 = one.exponent();
      if (one.at(0) == '1') {
        const bool below = single ? static_cast<float>(static_cast<float>(a) * power_of_ten<float>(-x1)) < 1.0f
                                  : a * power_of_ten<double>(-x1) < 1.0;
        if (below) --x1;
      }
      digits.assign(a, d + ((x1 % 3) + 3) % 3 + 1);
      const int x = digits.exponent();
      before = ((x % 3) + 3) % 3 + 1;
      ex = x - before + 1;
    } else {
      digits.assign(a, sig);
      ex = scaled ? digits.exponent() + 1 - k : digits.exponent();
    }
  }

  // The exponent: "E+dd"; "+ddd" past 99 when e is not given; "E+" and e
  // digits for Ee; the fewest digits for e 0.
  std::array<char, 16> exp_text{};
  std::size_t exp_len = 0;
  const int aex = ex < 0 ? -ex : ex;
  const char letter = form == 'D' ? 'D' : 'E';
  int ndig = 0;  // digits of the exponent; 0: no exponent
  bool fits = true;
  if (w == 0 && ex == 0) {
    ndig = 0;
  } else if (e == 0) {
    ndig = aex > 99 ? 3 : aex > 9 ? 2 : 1;
    exp_text[exp_len++] = letter;
  } else if (e > 0) {
    int limit = 1;
    for (int i = 0; i < e && limit <= 1000; ++i) limit *= 10;
    fits = e <= 12 && aex < limit;
    ndig = e;
    exp_text[exp_len++] = letter;
  } else if (aex <= 99) {
    ndig = 2;
    exp_text[exp_len++] = letter;
  } else {
    ndig = 3;
    fits = aex <= 999;
  }

  const bool sign = neg || plus;
  std::size_t len = (sign ? 1 : 0) + static_cast<std::size_t>(before) + 1 + static_cast<std::size_t>(after);
  if (!fits) {
    if (w > 0) return rec.asterisks(fw);
    // gfortran sizes the asterisks of a width-0 field as if the exponent
    // took -1 columns.
    --len;
    const bool zero = before == 0 && len + 1 <= zero_width;
    return rec.asterisks(len + (zero ? 1 : 0));
  }
  if (ndig > 0) {
    exp_text[exp_len++] = ex < 0 ? '-' : '+';
    std::array<char, 8> num{};
    const int nn = static_cast<int>(std::to_chars(num.data(), num.data() + num.size(), aex).ptr - num.data());
    for (int i = nn; i < ndig; ++i) exp_text[exp_len++] = '0';
    for (int i = 0; i < nn; ++i) exp_text[exp_len++] = num[static_cast<std::size_t>(i)];
  }

  len += exp_len;
  const bool zero = before == 0 && len + 1 <= (w > 0 ? fw : zero_width);
  if (zero) ++len;
  if (w == 0) fw = len;
  if (len > fw) return rec.asterisks(fw);
  char* p = rec.field(fw);
  put_blanks_then(p, fw - len);
  if (sign) *p++ = neg ? '-' : '+';
  if (zero) *p++ = '0';
  int di = 0;
  const auto next_digit = [&]() { return digits.at(di++); };
  for (int i = 0; i < before; ++i) *p++ = next_digit();
  *p++ = '.';
  for (int i = 0; i < after; ++i) *p++ = i < lead_zeros ? '0' : next_digit();
  std::memcpy(p, exp_text.data(), exp_len);
}

// The digits (d + 1 of them, as one integer r) and the exponent of a
// finite double in a 1PEw.d field (w > 0, no Ee, no SP) when they take the
// fast path, the exponent has two digits and the field is wide enough;
// false leaves the field to put_exponential.
bool exponential_1p_digits(int w, int d, double v, std::uint64_t& r, int& ex) {
  const int sig = d + 1;
  if (d < 0 || sig > 18) return false;
  ex = 0;
  r = 0;
  const double a = std::fabs(v);
  if (a != 0.0 && (!fast_sci_integer(a, sig, r, ex) || ex > 99 || ex < -99)) return false;
  const std::size_t len = (std::signbit(v) ? 1 : 0) + static_cast<std::size_t>(sig) + 5;  // d.ddd and E+xx
  return len <= static_cast<std::size_t>(w);
}

// The w characters of that field at p; the blanks ahead of it are written
// by blanks (p, n), which may write past them.
template <typename Blanks>
void write_exponential_1p(char* p, std::size_t w, int d, bool neg, std::uint64_t r, int ex, Blanks&& blanks) {
  const std::size_t len = (neg ? 1 : 0) + static_cast<std::size_t>(d + 1) + 5;
  p = blanks(p, w - len);
  if (neg) *p++ = '-';
  p[0] = static_cast<char>('0' + put_digits_before(p + 2 + d, r, d));
  p[1] = '.';
  p += 2 + d;
  const int aex = ex < 0 ? -ex : ex;
  p[0] = 'E';
  p[1] = ex < 0 ? '-' : '+';
  std::memcpy(p + 2, kDigitPairs.data() + 2 * aex, 2);
}

// 1PEw.d of a finite double, the field of the results rows, written
// straight into the record when its digits take the fast path; false
// leaves the field to put_exponential, which gives the same characters.
bool put_exponential_1p(Record& rec, int w, int d, double v) {
  std::uint64_t r = 0;
  int ex = 0;
  if (!exponential_1p_digits(w, d, v, r, ex)) return false;
  write_exponential_1p(rec.field(static_cast<std::size_t>(w)), static_cast<std::size_t>(w), d, std::signbit(v), r, ex,
                       [](char* q, std::size_t n) {
                         std::memset(q, ' ', n);
                         return q + n;
                       });
  return true;
}

// 0PFw.d (w > 0, d <= 15, no SP) of a finite double, as put_fixed writes
// it, at p when its digits take the fast path; false leaves the field to
// put_fixed.
bool write_fixed_0p(char* p, int w, int d, double v) {
  if (d > 15) return false;
  std::uint64_t r = 0;
  if (double s = 0; !double_scaled_round(std::fabs(v), d, r, s)) return false;
  // The digits, at least one left of the point: a zero there is optional.
  const int nd = std::max(decimal_length(r), d + 1);
  const int left = nd - d - (r < kPowersOfTenInteger[static_cast<std::size_t>(d)] ? 1 : 0);
  const bool neg = std::signbit(v);
  std::size_t len = (neg ? 1 : 0) + static_cast<std::size_t>(left) + 1 + static_cast<std::size_t>(d);
  const auto fw = static_cast<std::size_t>(w);
  const bool zero = left == 0 && (d == 0 || len + 1 <= fw);
  if (zero) ++len;
  if (len > fw) {
    std::memset(p, '*', fw);
    return true;
  }
  put_blanks_then(p, fw - len);
  if (neg) *p++ = '-';
  if (zero) *p++ = '0';
  put_digits_before(p + left, put_digits_before(p + left + 1 + d, r, d), left);
  p += left;
  *p++ = '.';
  return true;
}

// Gw.d[Ee] of a real of precision R: F editing in w - n columns followed by
// n blanks when the value, rounded to d digits, lies in [0.1, 10^d), E
// editing otherwise.  The bounds are computed in R, as gfortran does.
// comp_d is 1 for list-directed output (d significant digits in both forms).
// Width 0 (G0) gives the smallest field without blanks.
template <typename R>
void put_general(Record& rec, int w, int d, int e, int k, R x, bool plus, int comp_d, std::size_t zero_width = 0) {
  if (!std::isfinite(x)) return put_infnan(rec, w, std::isnan(x), std::signbit(x), plus);
  const R m = std::fabs(x);
  const double v = static_cast<double>(x);
  const R r = static_cast<R>(0.5);
  const R exp_d = power_of_ten<R>(d);
  const R r_sc = static_cast<R>(1 - r / exp_d);
  volatile R temp = static_cast<R>(0.1 * r_sc);
  if ((m > 0 && (m < temp || r >= static_cast<R>(exp_d - m))) || d == 0)
    return put_exponential(rec, 'E', w, d - comp_d, e, k, v, plus, zero_width);

  // The smallest mid with m < 10^(mid-1) (less half a unit of the d-th digit).
  int low = 0;
  int high = d + 1;
  int lbound = 0;
  int ubound = d + 1;
  int mid = 0;
  while (low <= high) {
    mid = (low + high) / 2;
    temp = static_cast<R>(power_of_ten<R>(mid - 1) * r_sc);
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  int npad = e <= 0 ? 4 : e + 2;
  if (npad >= w) npad = w - 1;
  if (w == 0) npad = 0;
  const int fd = m == 0 ? d - 1 : -(mid - d - 1);
  put_fixed(rec, w - npad, fd, 0, v, plus, static_cast<std::size_t>(npad), zero_width);
}

void put_logical(Record& rec, int w, bool b) {
  char* p = rec.field(static_cast<std::size_t>(w));
  std::memset(p, ' ', static_cast<std::size_t>(w - 1));
  p[w - 1] = b ? 'T' : 'F';
}

// Aw: the first w characters of a longer text, a shorter one right-justified.
void put_text(Record& rec, int w, std::string_view s) {
  if (w < 0 || s.size() == static_cast<std::size_t>(w)) return rec.put(s);
  const std::size_t fw = static_cast<std::size_t>(w);
  if (s.size() > fw) return rec.put(s.substr(0, fw));
  char* p = rec.field(fw);
  std::memset(p, ' ', fw - s.size());
  std::memcpy(p + (fw - s.size()), s.data(), s.size());
}

// A quoted literal: a doubled quote stands for one.
void put_literal(Record& rec, std::string_view text, char quote) {
  if (quote == 0 || text.find(quote) == std::string_view::npos) return rec.put(text);
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++n)
    if (text[i] == quote) ++i;
  char* p = rec.field(n);
  for (std::size_t i = 0; i < text.size(); ++i) {
    *p++ = text[i];
    if (text[i] == quote) ++i;
  }
}

bool is_real(const FmtArg& a) { return a.kind() == FmtArg::Kind::Real4 || a.kind() == FmtArg::Kind::Real8; }

// Fields of width 0 (G0, E0.d) take the zero before the point when they
// stay within the list-directed width of the item's kind.
std::size_t minimal_zero_width(const FmtArg& a) { return a.kind() == FmtArg::Kind::Real4 ? 16 : 25; }

// G0 and G0.d of a real: G editing with the digits of list-directed output
// in the smallest field, the exponent in as few digits as it needs.
void put_general_minimal(Record& rec, const Node& n, const FmtArg& a, const EditState& st) {
  const bool single = a.kind() == FmtArg::Kind::Real4;
  const std::size_t room = minimal_zero_width(a);
  const int d = n.d > 0 ? n.d : (single ? 9 : 17);
  const int e = n.e > 0 ? n.e : 0;
  const int comp_d = st.scale > 0 && n.d < 0 ? 1 : 0;
  if (single)
    put_general<float>(rec, 0, d, e, st.scale, static_cast<float>(a.real()), st.plus, comp_d, room);
  else
    put_general<double>(rec, 0, d, e, st.scale, a.real(), st.plus, comp_d, room);
}

// Storage bytes of a non-text item under A editing without a width.
int natural_width(const FmtArg& a) {
  switch (a.kind()) {
    case FmtArg::Kind::Integer:
      return a.integer_bytes();
    case FmtArg::Kind::Real8:
      return 8;
    default:
      return 4;
  }
}

// One item under one data edit descriptor.  An item of a type the
// descriptor cannot edit gives asterisks.
void put_item(Record& rec, const Node& n, const FmtArg& a, const EditState& st) {
  const std::size_t bad_width = width_or(n.w, 1);
  switch (n.code) {
    case 'I':
      if (a.kind() != FmtArg::Kind::Integer) return rec.asterisks(bad_width);
      return put_integer(rec, n.w, n.d, a.integer(), st.plus);
    case 'F':
      if (!is_real(a)) return rec.asterisks(bad_width);
      return put_fixed(rec, n.w, n.d, st.scale, a.real(), st.plus, 0, 0, a.kind() == FmtArg::Kind::Real4);
    case 'E':
    case 'D':
    case 'S':
    case 'N': {
      if (!is_real(a)) return rec.asterisks(bad_width);
      const bool single = a.kind() == FmtArg::Kind::Real4;
      if (n.w > 0) {
        if (fast_digits_on && n.code == 'E' && st.scale == 1 && n.e < 0 && !st.plus && !single &&
            std::isfinite(a.real()) && put_exponential_1p(rec, n.w, n.d, a.real()))
          return;
        return put_exponential(rec, n.code, n.w, n.d, n.e, st.scale, a.real(), st.plus, 0, single);
      }
      // E0.d: the smallest field, as G0; E0.0 takes the digits of G0.
      const int d = n.d > 0 ? n.d : (single ? 9 : 17);
      return put_exponential(rec, n.code, 0, d, std::max(n.e, 0), st.scale, a.real(), st.plus,
                             minimal_zero_width(a), single);
    }
    case 'G':
      switch (a.kind()) {
        case FmtArg::Kind::Integer:
          return put_integer(rec, n.w, -1, a.integer(), st.plus);
        case FmtArg::Kind::Logical:
          return put_logical(rec, n.w > 0 ? n.w : 1, a.logical());
        case FmtArg::Kind::Text:
          return put_text(rec, n.w > 0 ? n.w : -1, a.text());
        case FmtArg::Kind::Real4:
          if (n.w == 0) return put_general_minimal(rec, n, a, st);
          return put_general<float>(rec, n.w, n.d, n.e, st.scale, static_cast<float>(a.real()), st.plus, 0);
        case FmtArg::Kind::Real8:
          if (n.w == 0) return put_general_minimal(rec, n, a, st);
          return put_general<double>(rec, n.w, n.d, n.e, st.scale, a.real(), st.plus, 0);
      }
      return;
    case 'L':
      if (a.kind() != FmtArg::Kind::Logical) return rec.asterisks(bad_width);
      return put_logical(rec, n.w, a.logical());
    case 'A':
      if (a.kind() != FmtArg::Kind::Text)
        return rec.asterisks(static_cast<std::size_t>(n.w > 0 ? n.w : natural_width(a)));
      return put_text(rec, n.w, a.text());
    default:
      return;
  }
}

// The groups open while a format is walked and the repetitions each has
// left: walk() takes a '(' and the ')' of an inner group, moving pc.
class Groups {
 public:
  Groups() { push(0, 1); }
  void push(int open, int count) { stack_[static_cast<std::size_t>(depth_++)] = {open, count}; }
  // True when n was a '(' or an inner ')' (pc then moved past it or back).
  bool walk(const Node& n, int& pc) {
    if (n.op == Op::Open) {
      push(pc++, n.count);
      return true;
    }
    if (n.op != Op::Close || depth_ == 1) return false;
    Frame& f = stack_[static_cast<std::size_t>(depth_ - 1)];
    if (--f.left > 0) {
      pc = f.open + 1;
    } else {
      --depth_;
      ++pc;
    }
    return true;
  }

 private:
  struct Frame {
    int open;
    int left;  // repetitions still to run, this one included
  };
  std::array<Frame, kMaxDepth + 1> stack_;  // written before read
  int depth_ = 0;
};

// Runs the format against the items, handing each finished record to
// sink (which returns an I/O status); stops at the first failing record.
// A record that grows past kMaxRecordLength stops the run with too_long.
template <typename Sink>
int run(const Program& prog, std::string_view format, std::span<const FmtArg> items, std::string& buf, Sink&& sink,
        bool& too_long) {
  const auto nodes = prog.nodes();
  Record rec(buf);
  EditState st;
  std::size_t item = 0;
  Groups groups;
  int pc = 1;
  const auto emit = [&]() {
    const int s = sink(rec.text());
    rec.clear();
    return s;
  };
  // Whether the record has grown past its limit (too_long is then set).
  const auto grown_too_long = [&]() {
    if (rec.extent() <= kMaxRecordLength) return false;
    too_long = true;
    return true;
  };
  while (true) {
    const Node& n = nodes[static_cast<std::size_t>(pc)];
    if (groups.walk(n, pc)) continue;
    switch (n.op) {
      case Op::Open:
        break;  // taken by the groups
      case Op::Close:
        // The final ')': done, or revert for the remaining items.
        if (item == items.size()) return emit();
        if (const int s = emit(); s != 0) return s;
        pc = prog.reversion();
        if (pc != 0) groups.push(pc, nodes[static_cast<std::size_t>(pc)].count);
        ++pc;
        break;
      case Op::Data:
        for (int r = 0; r < n.count; ++r) {
          if (item == items.size()) return emit();
          put_item(rec, n, items[item++], st);
          if (grown_too_long()) return 0;
        }
        ++pc;
        break;
      case Op::Literal:
        put_literal(rec, format.substr(n.pos, n.len), n.code);
        if (grown_too_long()) return 0;
        ++pc;
        break;
      case Op::Skip:
        rec.skip(static_cast<std::size_t>(n.count));
        if (grown_too_long()) return 0;
        ++pc;
        break;
      case Op::TabLeft:
        rec.tab_left(static_cast<std::size_t>(n.count));
        ++pc;
        break;
      case Op::TabTo:
        rec.tab_to(static_cast<std::size_t>(n.count));
        ++pc;
        break;
      case Op::Slash:
        for (int r = 0; r < n.count; ++r)
          if (const int s = emit(); s != 0) return s;
        ++pc;
        break;
      case Op::Colon:
        if (item == items.size()) return emit();
        ++pc;
        break;
      case Op::Scale:
        st.scale = n.count;
        ++pc;
        break;
      case Op::Sign:
        st.plus = n.code == '+';
        ++pc;
        break;
    }
  }
}

// A record buffer reused from call to call (a nested call gets its own).
thread_local std::string t_record_buffer;
thread_local bool t_record_buffer_busy = false;

class RecordBuffer {
 public:
  RecordBuffer() : nested_(t_record_buffer_busy) { t_record_buffer_busy = true; }
  ~RecordBuffer() {
    if (!nested_) t_record_buffer_busy = false;
  }
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;
  std::string& get() { return nested_ ? local_ : t_record_buffer; }

 private:
  bool nested_;
  std::string local_;
};

// The parsed program of a format: the one kept for it (the listings and
// notices use a few hundred formats over and over), or, once as many are
// kept, parsed into local.  Null when the format is malformed.  The formats
// met last are found again by where their text lies (a literal of the
// program, mostly) and a comparison of the text, without hashing it.
const Program* parsed(std::string_view format, std::unique_ptr<Program>& local) {
  struct Kept {
    Program program;
    bool ok = false;
  };
  const auto program = [](const Kept& k) { return k.ok ? &k.program : nullptr; };
  struct Recent {
    const char* data = nullptr;
    std::string text;
    const Kept* kept = nullptr;
  };
  constexpr std::size_t kKept = 1024;
  constexpr std::size_t kRecent = 64;
  static thread_local std::unordered_map<std::string, std::unique_ptr<Kept>> kept;
  static thread_local std::array<Recent, kRecent> recent;
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(format.data()) / 8 + format.size()) % kRecent];
  if (slot.kept != nullptr && slot.data == format.data() && slot.text == format) return program(*slot.kept);
  static thread_local std::string key;
  key.assign(format);
  const Kept* found = nullptr;
  if (const auto it = kept.find(key); it != kept.end()) {
    found = it->second.get();
  } else if (kept.size() >= kKept) {
    local = std::make_unique<Program>();
    return local->parse(format) ? local.get() : nullptr;
  } else {
    auto k = std::make_unique<Kept>();
    k->ok = k->program.parse(format);
    found = kept.emplace(key, std::move(k)).first->second.get();
  }
  slot.data = format.data();
  slot.text.assign(format);
  slot.kept = found;
  return program(*found);
}

// Formats the items and hands each record to sink; a malformed format (or
// one that would never take the remaining items) gives one record that
// says so.
template <typename Sink>
int format_records(std::string_view format, std::span<const FmtArg> items, Sink&& sink) {
  const auto malformed = [&]() {
    std::string bad("*** formato erróneo: "_l1);
    bad += format;
    return sink(std::string_view(bad));
  };
  std::unique_ptr<Program> local;
  const Program* prog = parsed(format, local);
  if (prog == nullptr ||
      (!prog->reversion_has_data() && static_cast<std::int64_t>(items.size()) > prog->first_pass_items()))
    return malformed();
  RecordBuffer buf;
  bool too_long = false;
  const int status = run(*prog, format, items, buf.get(), sink, too_long);
  return too_long ? malformed() : status;
}

// Widths of list-directed integers by their kind (bytes).
int list_integer_width(int bytes) {
  switch (bytes) {
    case 1:
      return 4;
    case 2:
      return 6;
    case 8:
      return 20;
    default:
      return 11;
  }
}

}  // namespace

std::vector<std::string> fmt_records(std::string_view format, std::span<const FmtArg> items) {
  std::vector<std::string> out;
  format_records(format, items, [&](std::string_view r) {
    out.emplace_back(r);
    return 0;
  });
  return out;
}

std::string fmt(std::string_view format, std::initializer_list<FmtArg> items) {
  std::string out;
  bool first = true;
  format_records(format, std::span<const FmtArg>(items.begin(), items.size()), [&](std::string_view r) {
    if (!first) out += '\n';
    out += r;
    first = false;
    return 0;
  });
  return out;
}

std::string list_directed(std::span<const FmtArg> items) {
  std::string out;
  Record rec(out);
  bool prev_text = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const FmtArg& a = items[i];
    const bool text = a.kind() == FmtArg::Kind::Text;
    // One blank opens the record; a blank separates items, except a text
    // that follows a text.
    if (i == 0 || !(text && prev_text)) rec.put(" ");
    switch (a.kind()) {
      case FmtArg::Kind::Integer:
        put_integer(rec, list_integer_width(a.integer_bytes()), -1, a.integer(), false);
        break;
      case FmtArg::Kind::Real4:
        put_general<float>(rec, 16, 9, 2, 1, static_cast<float>(a.real()), false, 1);
        break;
      case FmtArg::Kind::Real8:
        put_general<double>(rec, 25, 17, 3, 1, a.real(), false, 1);
        break;
      case FmtArg::Kind::Logical:
        rec.put(a.logical() ? "T" : "F");
        break;
      case FmtArg::Kind::Text:
        rec.put(a.text());
        break;
    }
    prev_text = text;
  }
  return out;
}

std::string list_directed(std::initializer_list<FmtArg> items) {
  return list_directed(std::span<const FmtArg>(items.begin(), items.size()));
}

int write_fmt(int unit, std::string_view format, std::initializer_list<FmtArg> items) {
  return format_records(format, std::span<const FmtArg>(items.begin(), items.size()),
                        [unit](std::string_view r) { return write_record(unit, r); });
}

int write_fmt(int unit, std::string_view format, std::span<const FmtArg> items) {
  return format_records(format, items, [unit](std::string_view r) { return write_record(unit, r); });
}

int write_list(int unit, std::initializer_list<FmtArg> items) {
  return write_record(unit, list_directed(items));
}

void set_fast_number_digits(bool on) { fast_digits_on = on; }

// ---------------------------------------------------------------------------
// Blocks of records.

namespace {
// A block hands its records over once it holds this many bytes.
constexpr std::size_t kBlockFlush = std::size_t{1} << 16;
}  // namespace

RecordBlock::RecordBlock(int unit) : unit_(unit) {}

RecordBlock::RecordBlock() : unit_(0), holds_(true) {}

RecordBlock::~RecordBlock() { flush(); }

char* RecordBlock::room(std::size_t n) {
  if (size_ + n > capacity_) {
    const std::size_t capacity = std::max({size_ + n, 2 * capacity_, std::size_t{1024}});
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void RecordBlock::commit(const char* end) {
  size_ = static_cast<std::size_t>(end - data_.get());
  if (size_ >= kBlockFlush && !holds_) flush();
}

void RecordBlock::append(std::string_view record) {
  char* p = room(record.size() + 1);
  if (!record.empty()) std::memcpy(p, record.data(), record.size());
  p[record.size()] = '\n';
  commit(p + record.size() + 1);
}

void RecordBlock::append_text(std::string_view records) {
  char* p = room(records.size());
  if (!records.empty()) std::memcpy(p, records.data(), records.size());
  commit(p + records.size());
}

void append_fmt(RecordBlock& block, std::string_view format, std::initializer_list<FmtArg> items) {
  format_records(format, std::span<const FmtArg>(items.begin(), items.size()), [&](std::string_view r) {
    block.append(r);
    return 0;
  });
}

int RecordBlock::flush() {
  if (size_ == 0 || holds_) return 0;
  const int status = write_records(unit_, text());
  size_ = 0;
  if (status != 0) failed_ = true;
  return status;
}

// ---------------------------------------------------------------------------
// Compiled formats.
//
// The fields of a straight line are written with copies and fills of a
// fixed size, which may run past the field into bytes that the next field
// or the next record overwrites: the block gives kSlack bytes of room past
// the longest line.

namespace {

constexpr std::size_t kSlack = 64;
constexpr std::string_view kBlanks32 = "                                ";

// n blanks at p, 32 of them written at once when n <= 32.
inline char* blanks_at(char* p, std::size_t n) {
  if (n <= 32)
    std::memcpy(p, kBlanks32.data(), 32);
  else
    std::memset(p, ' ', n);
  return p + n;
}

// Iw (w <= 32, no m, no SP) of v at p.
inline void straight_integer(char* p, std::size_t w, std::int64_t v) {
  const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int nd = decimal_length(mag);
  const std::size_t len = static_cast<std::size_t>(nd) + (v < 0 ? 1 : 0);
  if (len > w) {
    std::memset(p, '*', w);
    return;
  }
  blanks_at(p, w);
  if (v < 0) p[w - len] = '-';
  put_digits_before(p + w, mag, nd);
}

}  // namespace

struct CompiledFormat::Step {
  enum class Kind : std::uint8_t {
    Text,     // texts_[off, off + count)
    Field,    // one item in w columns
    Newline,  // the record ends, another starts
    Colon,    // the records end when no items remain
  };
  // How a field is written: straight for its common item, else through
  // the interpreter's field writers.
  enum class Way : std::uint8_t { Integer, Text, Exponential1P, Fixed0P, General };
  Kind kind = Kind::Text;
  Way way = Way::General;
  char code = 0;
  bool plus = false;
  int scale = 0;
  int w = 0, d = -1, e = -1;
  std::uint32_t off = 0, count = 0;
  std::uint32_t lead = 0;  // blanks ahead of a text or field (nX and TRn before it)
};

CompiledFormat::CompiledFormat(std::string_view format) : format_(format) {
  Program prog;
  if (!prog.parse(format_)) return;
  const auto nodes = prog.nodes();
  // Longest line laid out, in steps and in bytes.
  constexpr std::size_t kMaxSteps = 512;
  constexpr std::size_t kMaxBytes = 1 << 14;
  Groups groups;
  int scale = 0;
  bool plus = false;
  std::size_t pending = 0;  // blanks since the last text or field, ahead of the next one
  const auto add = [&](const Step& st) {
    steps_.push_back(st);
    return steps_.size() <= kMaxSteps && longest_ <= kMaxBytes;
  };
  for (int pc = 1;;) {
    const Node& n = nodes[static_cast<std::size_t>(pc)];
    if (groups.walk(n, pc)) continue;
    Step st;
    switch (n.op) {
      case Op::Open:  // taken by the groups
      case Op::Close:
        break;
      case Op::Data:
        // Only fields of a fixed width lay out as a straight line.
        if (n.w <= 0) return;
        st.kind = Step::Kind::Field;
        st.code = n.code;
        st.w = n.w;
        st.d = n.d;
        st.e = n.e;
        st.scale = scale;
        st.plus = plus;
        if (n.code == 'I' && n.d < 0 && !plus && n.w <= 32)
          st.way = Step::Way::Integer;
        else if (n.code == 'A')
          st.way = Step::Way::Text;
        else if (n.code == 'E' && scale == 1 && n.e < 0 && !plus && n.w <= 32 && n.d <= 14)
          st.way = Step::Way::Exponential1P;
        else if (n.code == 'F' && scale == 0 && !plus && n.d <= 15)
          st.way = Step::Way::Fixed0P;
        for (int r = 0; r < n.count; ++r) {
          longest_ += pending + static_cast<std::size_t>(n.w);
          st.lead = static_cast<std::uint32_t>(pending);
          pending = 0;
          ++data_steps_;
          if (!add(st)) return;
        }
        ++pc;
        continue;
      case Op::Literal: {
        st.kind = Step::Kind::Text;
        st.off = static_cast<std::uint32_t>(texts_.size());
        const std::string_view t = std::string_view(format_).substr(n.pos, n.len);
        for (std::size_t i = 0; i < t.size(); ++i) {
          texts_ += t[i];
          if (n.code != 0 && t[i] == n.code) ++i;  // a doubled quote stands for one
        }
        st.count = static_cast<std::uint32_t>(texts_.size() - st.off);
        longest_ += pending + st.count;
        st.lead = static_cast<std::uint32_t>(pending);
        pending = 0;
        if (!add(st)) return;
        ++pc;
        continue;
      }
      case Op::Skip:  // blanks, written only when a text or field follows
        pending += static_cast<std::size_t>(n.count);
        if (pending > kMaxBytes) return;
        ++pc;
        continue;
      case Op::TabLeft:
      case Op::TabTo:
        return;
      case Op::Slash:
        st.kind = Step::Kind::Newline;
        for (int r = 0; r < n.count; ++r) {
          pending = 0;
          ++longest_;
          if (!add(st)) return;
        }
        ++pc;
        continue;
      case Op::Colon:
        st.kind = Step::Kind::Colon;
        if (!add(st)) return;
        ++pc;
        continue;
      case Op::Scale:
        scale = n.count;
        ++pc;
        continue;
      case Op::Sign:
        plus = n.code == '+';
        ++pc;
        continue;
    }
    break;  // the final ')'
  }
  ++longest_;  // the newline of the last record
  texts_.append(kSlack, ' ');  // fixed-size copies of a text read past its end
  straight_ = true;
}

CompiledFormat::~CompiledFormat() = default;

void CompiledFormat::append(RecordBlock& block, std::span<const FmtArg> items) const {
  if (!straight_ || items.size() > data_steps_) {
    format_records(format_, items, [&](std::string_view r) {
      block.append(r);
      return 0;
    });
    return;
  }
  char* p = block.room(longest_ + kSlack);
  std::size_t item = 0;
  // A field the straight writers do not take goes through the
  // interpreter's writers into a record of its own, then into the block.
  const auto general = [&](const Step& st, const FmtArg& a) {
    static thread_local std::string scratch;
    Record rec(scratch);
    Node n{Op::Data};
    n.code = st.code;
    n.w = st.w;
    n.d = st.d;
    n.e = st.e;
    put_item(rec, n, a, EditState{st.scale, st.plus});
    std::memcpy(p, scratch.data(), static_cast<std::size_t>(st.w));
  };
  for (const Step& st : steps_) {
    switch (st.kind) {
      case Step::Kind::Text:
        if (st.lead > 0) p = blanks_at(p, st.lead);
        if (st.count <= 32)
          std::memcpy(p, texts_.data() + st.off, 32);
        else
          std::memcpy(p, texts_.data() + st.off, st.count);
        p += st.count;
        continue;
      case Step::Kind::Newline:
        *p++ = '\n';
        continue;
      case Step::Kind::Colon:
        if (item == items.size()) break;
        continue;
      case Step::Kind::Field:
        if (item == items.size()) break;
        if (st.lead > 0) p = blanks_at(p, st.lead);
        {
          const FmtArg& a = items[item++];
          const auto w = static_cast<std::size_t>(st.w);
          switch (st.way) {
            case Step::Way::Integer:
              if (a.kind() == FmtArg::Kind::Integer)
                straight_integer(p, w, a.integer());
              else
                general(st, a);
              break;
            case Step::Way::Text:
              if (a.kind() == FmtArg::Kind::Text) {
                const std::string_view t = a.text();
                if (t.size() >= w) {
                  std::memcpy(p, t.data(), w);
                } else {
                  std::memset(p, ' ', w - t.size());
                  if (!t.empty()) std::memcpy(p + (w - t.size()), t.data(), t.size());
                }
              } else {
                general(st, a);
              }
              break;
            case Step::Way::Exponential1P: {
              std::uint64_t r = 0;
              int ex = 0;
              if (fast_digits_on && a.kind() == FmtArg::Kind::Real8 && std::isfinite(a.real()) &&
                  exponential_1p_digits(st.w, st.d, a.real(), r, ex))
                write_exponential_1p(p, w, st.d, std::signbit(a.real()), r, ex, blanks_at);
              else
                general(st, a);
              break;
            }
            case Step::Way::Fixed0P:
              if (!(fast_digits_on && a.kind() == FmtArg::Kind::Real8 && std::isfinite(a.real()) &&
                    write_fixed_0p(p, st.w, st.d, a.real())))
                general(st, a);
              break;
            case Step::Way::General:
              general(st, a);
              break;
          }
          p += w;
        }
        continue;
    }
    break;  // no items left
  }
  *p++ = '\n';
  block.commit(p);
}

}  // namespace core

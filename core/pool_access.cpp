// MEMDIN: whole-array copies between a named array and a caller's buffer,
// and the one-value forms for named scalars (arrays of one element).
//
// Every member copies nf*nc*np elements of its own width.  It refuses an
// array whose element size is not its width and a buffer that cannot hold
// the whole array, so that no copy ever runs past either.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/pool_internal.hpp"
#include "core/text.hpp"

namespace core {

using namespace pool;

namespace {

// Handed to find_entry, which prints the code after the error heading when no array of that name
// is visible under the current prefix.
constexpr std::string_view kWriteMissing = "650 ";
constexpr std::string_view kReadMissing = "700 ";

// Traces, finds and decodes the array for a member; 1 after its line.
int find_for(std::string_view member, std::string_view name, std::string_view missing_code, Entry& e) {
  if (tracing()) trace_line({" Operacion ", member, " para ", name});
  // The entry's top word is needed only by the lookup itself; callers work from the decoded e.
  std::int32_t top = 0;
  return find_entry(member, missing_code, name, top, e);
}

std::int64_t element_count(const Entry& e) {
  // Widening nf first makes the whole product 64-bit: 50000 x 50000 x 1 gives 2500000000, which
  // would not fit in 32 bits.
  return std::int64_t{e.nf} * e.nc * e.np;
}

// Copies the whole array between the pool and a buffer of `capacity`
// elements of `width` bytes; to_pool chooses the direction.
int copy_numeric(std::string_view member, std::string_view name, std::byte* buffer, std::size_t capacity,
                 int width, bool to_pool) {
  Entry e;
  if (find_for(member, name, to_pool ? kWriteMissing : kReadMissing, e) != 0) return 1;
  const std::int64_t count = element_count(e);
  // An array with a dimension of zero or less counts as success with nothing copied, and this
  // comes before the width test, so the buffer stays as the caller left it.
  if (e.nf <= 0 || e.nc <= 0 || e.np <= 0 || count <= 0) return 0;
  // Only the byte width is compared, not the type letter, so an R array passes for 4-byte
  // integers. A buffer longer than the array is accepted and its tail is not touched.
  if (e.size != width || static_cast<std::uint64_t>(count) > capacity) {
    failure_line(member, name);
    return 1;
  }
  // The position counts from 1 in elements of the array's own width, so it scales by width: an
  // 8-byte array starting at word 5 has position 3, giving byte offset 16, the same place as word
  // 5.
  std::byte* pool = store_base() + (e.position - 1) * width;
  const auto bytes = static_cast<std::size_t>(count * width);
  if (to_pool)
    std::memcpy(pool, buffer, bytes);
  else
    std::memcpy(buffer, pool, bytes);
  return 0;
}

// Text form of copy_numeric. The capacity is in characters, not in elements, and Lc is the length
// of each text.
int copy_texts(std::string_view member, std::string_view name, char* buffer, std::size_t capacity_chars, int Lc,
               bool to_pool) {
  Entry e;
  if (find_for(member, name, to_pool ? kWriteMissing : kReadMissing, e) != 0) return 1;
  const std::int64_t count = element_count(e);
  if (e.nf <= 0 || e.nc <= 0 || e.np <= 0 || count <= 0) return 0;
  // Tested after the lookup and the empty case, so a missing array is reported first and an empty
  // one succeeds whatever Lc is.
  if (Lc != 4 && Lc != 8 && Lc != 12 && Lc != 40 && Lc != 80) {
    error_line("8888 character*", {Lc, " no definido"});
    return 1;
  }
  // Ten texts of 12 need a buffer of at least 120 characters.
  if (e.size != Lc || static_cast<std::uint64_t>(count) * Lc > capacity_chars) {
    failure_line(member, name);
    return 1;
  }
  char* pool = reinterpret_cast<char*>(store_base()) + (e.position - 1) * Lc;
  const auto bytes = static_cast<std::size_t>(count * Lc);
  if (to_pool)
    std::memcpy(pool, buffer, bytes);
  else
    std::memcpy(buffer, pool, bytes);
  return 0;
}

template <class T>
int write_numbers(std::string_view member, std::string_view name, std::span<const T> values) {
  // The const_cast only lets both directions share one routine; with to_pool true the buffer is
  // only read.
  return copy_numeric(member, name, const_cast<std::byte*>(reinterpret_cast<const std::byte*>(values.data())),
                      values.size(), sizeof(T), true);
}

template <class T>
int read_numbers(std::string_view member, std::string_view name, std::span<T> values) {
  return copy_numeric(member, name, reinterpret_cast<std::byte*>(values.data()), values.size(), sizeof(T), false);
}

}  // namespace

int ESCMDE(std::string_view name, std::span<const std::int32_t> values) { return write_numbers("ESCMDE", name, values); }
int ESCMDE2(std::string_view name, std::span<const std::int16_t> values) { return write_numbers("ESCMDE2", name, values); }
int ESCMDR(std::string_view name, std::span<const float> values) { return write_numbers("ESCMDR", name, values); }
int ESCMDD(std::string_view name, std::span<const double> values) { return write_numbers("ESCMDD", name, values); }
int ESCMDL(std::string_view name, std::span<const std::int32_t> values) { return write_numbers("ESCMDL", name, values); }

int ESCMDA(std::string_view name, std::string_view texts, int Lc) {
  return copy_texts("ESCMDA", name, const_cast<char*>(texts.data()), texts.size(), Lc, true);
}

int LECMDE(std::string_view name, std::span<std::int32_t> values) { return read_numbers("LECMDE", name, values); }
int LECMDR(std::string_view name, std::span<float> values) { return read_numbers("LECMDR", name, values); }
int LECMDD(std::string_view name, std::span<double> values) { return read_numbers("LECMDD", name, values); }
int LECMDL(std::string_view name, std::span<std::int32_t> values) { return read_numbers("LECMDL", name, values); }

int LECMDA(std::string_view name, std::span<char> texts, int Lc) {
  return copy_texts("LECMDA", name, texts.data(), texts.size(), Lc, false);
}

// The one-element span makes the capacity 1, so an array of two or more elements is refused, not
// partly written.
int ESCMDE_1(std::string_view name, std::int32_t value) {
  const std::array<std::int32_t, 1> one = {value};
  return ESCMDE(name, one);
}

int ESCMDR_1(std::string_view name, float value) {
  const std::array<float, 1> one = {value};
  return ESCMDR(name, one);
}

int ESCMDD_1(std::string_view name, double value) {
  const std::array<double, 1> one = {value};
  return ESCMDD(name, one);
}

// Stored as a 32-bit word holding 1 or 0.
int ESCMDL_1(std::string_view name, bool value) {
  const std::array<std::int32_t, 1> one = {value ? 1 : 0};
  return ESCMDL(name, one);
}

int LECMDE_1(std::string_view name, std::int32_t& value) {
  // Starts from the caller's value because reading an empty array returns 0 without copying; value
  // then keeps what it had.
  std::array<std::int32_t, 1> one = {value};
  if (LECMDE(name, one) != 0) return 1;
  value = one[0];
  return 0;
}

int LECMDR_1(std::string_view name, float& value) {
  std::array<float, 1> one = {value};
  if (LECMDR(name, one) != 0) return 1;
  value = one[0];
  return 0;
}

int LECMDD_1(std::string_view name, double& value) {
  std::array<double, 1> one = {value};
  if (LECMDD(name, one) != 0) return 1;
  value = one[0];
  return 0;
}

int LECMDL_1(std::string_view name, bool& value) {
  // Unlike the numeric forms, a failed or empty read leaves false here, not the earlier value.
  value = false;
  std::array<std::int32_t, 1> one = {0};
  if (LECMDL(name, one) != 0) return 1;
  value = one[0] != 0;
  return 0;
}

int LECMDA_1(std::string_view name, std::string& text, int Lc) {
  // Bounds the span to the local buffer, while the unclamped Lc still goes to LECMDA: 100 gives 80
  // blanks and is then refused for a non-empty array.
  const int n = std::clamp(Lc, 0, 80);
  text.assign(static_cast<std::size_t>(n), ' ');
  std::array<char, 80> local;
  local.fill(' ');
  // On failure text is left as n blanks.
  if (LECMDA(name, std::span<char>(local.data(), static_cast<std::size_t>(n)), Lc) != 0) return 1;
  text.assign(local.data(), static_cast<std::size_t>(n));
  return 0;
}

}  // namespace core

// Constraint index arrays and integer-array helpers.
//
// MRESTI finds the constraint arrays in the pool and hands them, as spans,
// to ERESTI, which checks every count and index against the arrays before it
// writes a flag.  UmbralRestre and RESTRE are the two counting steps of the
// constraint reduction; OrdenaValores is a small sort with an index.
#include "core/array_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace core {

namespace {

// Element size in bytes of a valid type word: the digits after the letter
// (blanks ignored), or the letter's default when there are none or they
// make 0.
int element_bytes(std::string_view type) {
  const std::string_view t = trimmed(type);
  if (t.empty()) return 0;
  int size = 0;
  for (char ch : t.substr(1))
    if (ch >= '0' && ch <= '9') size = size * 10 + (ch - '0');
  if (size != 0) return size;
  return t[0] == 'D' ? 8 : 4;
}

// The elements of a 4-byte integer array of the pool, or false when it is
// missing (BUSCA reports it) or of another type.
bool integer_array(std::string_view name, std::span<std::int32_t>& out) {
  int pos = 0;
  if (BUSCA(name, pos) == 1) return false;
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type(4, ' ');
  if (TAMANO(name, nf, nc, np, type, length) == 1) return false;
  if (trimmed(type).empty() || type[0] != 'E' || element_bytes(type) != 4) return false;
  out = std::span<std::int32_t>(IA(pos), static_cast<std::size_t>(nf) * nc * np);
  return true;
}

// Text element e (from 1) of a pool text array, or false when the array is
// missing, not a text array, or shorter than e.
bool text_element(std::string_view name, int e, std::string_view& out) {
  int pos = 0;
  if (BUSCA(name, pos) == 1) return false;
  int nf = 0, nc = 0, np = 0, length = 0;
  std::string type(4, ' ');
  if (TAMANO(name, nf, nc, np, type, length) == 1) return false;
  if (trimmed(type).empty() || type[0] != 'A') return false;
  if (static_cast<std::int64_t>(nf) * nc * np < e) return false;
  const int width = element_bytes(type);
  const std::int64_t at = pos + e - 1;
  const char* text = nullptr;
  switch (width) {
    case 4: text = CHA(at); break;
    case 8: text = CHA8(at); break;
    case 12: text = CHA12(at); break;
    case 40: text = CHA40(at); break;
    case 80: text = CHA80(at); break;
    default: return false;
  }
  out = std::string_view(text, static_cast<std::size_t>(width));
  return true;
}

int fatal(std::string_view routine) {
  ErrorIrrecuperable(routine);
  return 1;
}

// Counts and indices that would reach outside the constraint arrays.
int out_of_range(int unit, std::string_view set, std::string_view what, int value,
                 std::size_t extent) {
  write_list(unit, {" **ERROR**"});
  write_list(unit, {" Restricciones fuera de rango. Operacion ", set});
  write_list(unit, {what, value, " dimension= ", static_cast<int>(extent)});
  return fatal("ERESTI");
}

std::size_t cut(int n, std::size_t extent) {
  return n <= 0 ? 0 : std::min(static_cast<std::size_t>(n), extent);
}

}  // namespace

int POSENT(int n, std::span<const std::int32_t> array, std::int32_t value) {
  return POSENT_A(array, std::max(n, 1), value);
}

int POSENT_A(std::span<const std::int32_t> array, int n, std::int32_t value) {
  const std::size_t m = cut(n, array.size());
  for (std::size_t i = 0; i < m; ++i)
    if (array[i] == value) return static_cast<int>(i) + 1;
  return 0;
}

int MRESTI(std::string_view set) {
  std::span<std::int32_t> icpd, ires;
  if (!integer_array("ICPD", icpd) || icpd.size() < 2) return fatal("MRESTI");
  if (!integer_array("IRES", ires)) return fatal("MRESTI");
  const int n = icpd[0];
  const int m = icpd[1];

  const std::string s = padded(set, 4);
  std::span<const std::int32_t> list = ires;
  int list_length = 1;
  std::span<const std::int32_t> indices;
  int index_count = 1;
  if (s == "RESD") {
    int exists = 0;
    if (EXISTE("IRDC", exists) == 1) return fatal("MRESTI");
    list_length = n;
    if (exists == 1) {
      std::span<std::int32_t> irdc;
      if (!integer_array("IRDC", irdc)) return fatal("MRESTI");
      list = irdc;
      list_length = static_cast<int>(irdc.size());
    }
  } else if (s == "RESO") {
    std::span<std::int32_t> indr, icon;
    if (!integer_array("INDR", indr) || !integer_array("ICON", icon) || icon.empty())
      return fatal("MRESTI");
    indices = indr;
    index_count = icon[0];
  }
  return ERESTI(n, m, list, list_length, ires, indices, index_count, s, FICHSES.IFERR);
}

int ERESTI(int n, int m, std::span<const std::int32_t> list, int list_length,
           std::span<std::int32_t> flags, std::span<const std::int32_t> indices,
           int index_count, std::string_view set, int unit) {
  const std::string s = padded(set, 4);
  if (s == "RESD") {
    if (n > 0 && static_cast<std::size_t>(n) > flags.size())
      return out_of_range(unit, set, " n= ", n, flags.size());
    if (m < 0 || static_cast<std::size_t>(m) > flags.size())
      return out_of_range(unit, set, " m= ", m, flags.size());
    for (int i = 0; i < m; ++i) flags[static_cast<std::size_t>(i)] = 1;
    if (list_length == n) {
      // No list of constraints to consider: all are.
      for (int i = m; i < n; ++i) flags[static_cast<std::size_t>(i)] = 1;
    } else {
      const std::size_t len = cut(list_length, list.size());
      for (std::size_t k = 0; k < len; ++k) {
        const std::int32_t i = list[k];
        if (i > m && i <= n) flags[static_cast<std::size_t>(i) - 1] = 1;
      }
    }
    return 0;
  }
  if (s == "RESO") {
    if (index_count > 0 && static_cast<std::size_t>(index_count) > indices.size())
      return out_of_range(unit, set, " indices= ", index_count, indices.size());
    const std::size_t count = cut(index_count, indices.size());
    for (std::size_t k = 0; k < count; ++k) {
      const std::int32_t i = indices[k];
      if (i < 1 || static_cast<std::size_t>(i) > flags.size())
        return out_of_range(unit, set, " indice= ", i, flags.size());
    }
    for (std::size_t k = 0; k < count; ++k) flags[static_cast<std::size_t>(indices[k]) - 1] = 1;
    return 0;
  }
  write_list(unit, {" **ERROR**"});
  write_list(unit, {" Operacion ", set, "* no valida"});
  return fatal("ERESTI");
}

void UmbralRestre(std::span<const double> values, int limit, double& threshold,
                  std::span<const std::int32_t> list, int list_length, bool list_only,
                  int range_start, int range_end, int& count, double& previous,
                  std::span<const std::int32_t> group_marks, std::string_view mode,
                  std::span<const std::int32_t> excluded) {
  count = 0;
  threshold = previous - 1.0e-8;
  previous = 1.0e300;
  if (range_end <= range_start) return;

  const bool by_group = same_text(mode, "SI");
  std::size_t hi = std::min({cut(range_end, values.size()), excluded.size()});
  if (by_group) hi = std::min(hi, group_marks.size());
  const std::size_t lo = cut(range_start, hi);  // candidates are lo < i <= hi

  std::vector<bool> listed;
  if (list_only) {
    listed.assign(hi + 1, false);
    const std::size_t len = cut(list_length, list.size());
    for (std::size_t k = 0; k < len; ++k)
      if (list[k] > 0 && static_cast<std::size_t>(list[k]) <= hi)
        listed[static_cast<std::size_t>(list[k])] = true;
  }

  std::vector<std::size_t> candidates;  // 1-based, increasing
  for (std::size_t i = lo + 1; i <= hi; ++i)
    if (excluded[i - 1] == 0 && (!list_only || listed[i])) candidates.push_back(i);

  // The count of a candidate is how many counted candidates have a value
  // not above its own; with groups, a marked constraint counts for no one
  // and gets no count.
  const auto marked = [&](std::size_t i) { return by_group && group_marks[i - 1] != 0; };
  std::vector<double> counted;
  counted.reserve(candidates.size());
  for (std::size_t i : candidates)
    if (!marked(i) && !std::isnan(values[i - 1])) counted.push_back(values[i - 1]);
  std::sort(counted.begin(), counted.end());

  for (std::size_t i : candidates) {
    const double v = values[i - 1];
    if (marked(i) || std::isnan(v)) continue;
    const int c = static_cast<int>(std::upper_bound(counted.begin(), counted.end(), v) -
                                   counted.begin());
    if (c <= limit && c > count) {
      count = c;
      threshold = v;
    }
  }
}

int RESTRE(std::span<const double> values, int n, double tolerance,
           std::span<std::int32_t> marks, int unit) {
  const std::size_t m = cut(n, std::min(values.size(), marks.size()));
  std::fill_n(marks.begin(), m, 0);

  int independent = 0, with_repetition = 0, repetitions = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (marks[i] != 0) continue;
    ++independent;
    bool matched = false;
    for (std::size_t j = i + 1; j < m; ++j) {
      if (std::fabs(values[j] - values[i]) <= tolerance) {
        marks[j] = 1;
        ++repetitions;
        matched = true;
      }
    }
    if (matched) ++with_repetition;
  }

  std::string_view print;
  if (!text_element("IMPR", 6, print)) return fatal("RESTRE");
  if (same_text(print, "SI")) {
    write_fmt(unit,
              "(//,' Restricciones independientes',/,' ============================',"
              "4(/,A42,I4),/)",
              {" Numero total de restricciones            ", static_cast<int>(m),
               " Numero de restricciones independientes   ", independent,
               " Numero de restricciones con repeticion   ", with_repetition,
               " Numero total de repeticiones             ", repetitions});
  }
  return 0;
}

void OrdenaValores(std::span<double> values, std::span<std::int32_t> index, int n) {
  const std::size_t m = cut(n, std::min(values.size(), index.size()));
  for (std::size_t i = 0; i < m; ++i) index[i] = static_cast<std::int32_t>(i) + 1;

  // Bubble sort: a pair is exchanged only when the earlier value is greater,
  // so equal values keep their order.
  for (std::size_t end = m; end > 1; --end) {
    bool exchanged = false;
    for (std::size_t j = 0; j + 1 < end; ++j) {
      if (values[j] > values[j + 1]) {
        std::swap(values[j], values[j + 1]);
        std::swap(index[j], index[j + 1]);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }

  for (std::size_t i = 0; i < m; ++i)
    write_list(FICHSES.IFEVD, {static_cast<int>(i) + 1, index[i], values[i]});
}

}  // namespace core

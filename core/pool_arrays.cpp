// MEMDIN: creating, finding, sizing, renaming and deleting single arrays.
//
// CREA places a new block in a hole of exactly its size, else at the top
// while the top stays clear of the directory reserve (twice the directory's
// size), else in the first hole of the first fill band it qualifies for
// (fill 0.9, 0.8 ... 0.1, then nearly 0, then 0), splitting off the rest.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/pool_internal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace core {

using namespace literals;
using namespace pool;

namespace {

struct Place {
  std::int64_t k = 0;  // entry taken (0: a new entry at the top)
  std::int64_t a = 0;  // first word
  std::int64_t p = 0;  // position
};

void exhaustion(std::string_view name, std::string_view type, int nf, int nc, int np, std::int64_t need,
                std::int64_t shortfall) {
  error_line(" 30 ", {name, num(need), num(shortfall)});
  const std::vector<std::string> lines = {
      padded(std::string(error_heading()) + " (30)", 80),
      padded(fmt("('   Matriz: ',A8,'. Tipo:',A4,'. Dims:',3I8)", {trimmed(name), type, nf, nc, np}), 80),
      padded(fmt("(16X,'Tamaño:',I8,', falta:',I8)"_l1, {num(need), num(shortfall)}), 80),
  };
  AVISOS("SEGUIR", lines, 80, 3);
  if (VUELCA("TCM ", FICHSES.IFERR) != 0) failure_line("CREA", name);
}

// First word, length, usable words and position of hole k for a block of size z.
struct HoleFit {
  std::int64_t h, w, a, p, u;
};
HoleFit fit_in_hole(std::int64_t k, int z) {
  const Entry e = raw_entry(top_of(k));
  HoleFit f{e.start, e.nf, 0, 0, 0};
  align(f.h - 1, z, f.a, f.p);
  f.u = f.h + f.w - f.a;
  return f;
}

bool same_shape(const Entry& e, std::string_view type, int nf, int nc, int np) {
  return e.nf == nf && e.nc == nc && e.np == np && same_text(type, e.type_text());
}

void notice_crea_c(std::string_view name) { AVISOS_T("SEGUIR", "Operacion CREA_C para:" + std::string(name)); }

}  // namespace

int CREA(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos) {
  if (tracing()) trace_line({" Operacion CREA para ", name});
  std::int32_t found_top = 0;
  switch (search(name, found_top)) {
    case Search::Found:
      error_line(" 10 ", {name, " ", prefix1(), prefix2()});
      return 1;
    case Search::Refused:
      failure_line("CREA", name);
      return 1;
    case Search::NotFound:
      break;
  }
  if (nf <= 0 || nc <= 0 || np <= 0) {
    error_line(" 20 ", {name, nf, nc, np});
    return 1;
  }
  char letter;
  int z;
  if (type_rule(type, letter, z) != 0) {
    failure_line("CREA", name);
    return 1;
  }
  const std::int64_t need = block_words(nf, nc, np, z);
  std::array<char, 8> words{};
  put_field(words.data(), 8, name);

  PoolCore& s = state();
  const std::int64_t count = s.pub.entries;
  const std::int64_t L = s.pub.last_word;
  Place place;
  bool placed = false;

  // A hole of exactly the size needed.
  for (std::int64_t k = 1; k <= count && !placed && index_holes() > 0; ++k) {
    if (!is_hole(k)) continue;
    const HoleFit f = fit_in_hole(k, z);
    if (f.u == need) {
      place = {k, f.a, f.p};
      placed = true;
    }
  }

  // The top, while it stays below the reserve and the new entry.
  std::int64_t a = 0, p = 0;
  align(L, z, a, p);
  const std::int64_t reserve = std::int64_t{s.reserve} * s.entry_length * count;  // twice the directory
  if (!placed && a + need - 1 <= kPoolWords - reserve && a + need - 1 <= kPoolWords - s.entry_length * (count + 1)) {
    insert_entry_after(count);
    set_last_word(a + need - 1);
    place = {count + 1, a, p};
    placed = true;
  }

  // The holes, in bands of fill.
  if (!placed) {
    const std::int64_t shortfall = need - (kPoolWords + 1 - a - reserve);
    HoleFit chosen{};
    std::int64_t chosen_k = 0;
    double f = 1.0;
    for (;;) {
      f -= 0.1;
      if (f < 0) f = 0;
      for (std::int64_t k = 1; k <= count; ++k) {
        if (!is_hole(k)) continue;
        const HoleFit h = fit_in_hole(k, z);
        if (h.u >= need && static_cast<double>(need) >= f * static_cast<double>(h.u)) {
          chosen = h;
          chosen_k = k;
          break;
        }
      }
      if (chosen_k != 0 || f == 0) break;
    }
    if (chosen_k == 0) {
      exhaustion(name, type, nf, nc, np, need, shortfall);
      return 1;
    }
    // Taking the hole whole leaves at most one word over; but the block
    // after the hole must stay within 20 words of the new block's end, or
    // the directory would no longer hold together: then split instead.
    const std::int64_t next_start = chosen_k < count ? raw_entry(top_of(chosen_k + 1)).start : L + 1;
    const bool whole = chosen.u <= need + 1 && next_start - (chosen.a + need - 1) <= 20;
    if (!whole) {
      if (L >= kPoolWords - 9 * (count + 1)) {
        error_line("40 ", {name});
        return 1;
      }
      insert_entry_after(chosen_k);
      const std::int64_t r = (chosen.a + need) % 2 == 1 ? chosen.a + need : chosen.a + need + 1;
      write_hole(chosen_k + 1, "*basura*", r, chosen.h + chosen.w - r);
    }
    place = {chosen_k, chosen.a, chosen.p};
  }

  write_entry(place.k, words, place.a, nf, nc, np, type, s.prefix);
  if (directory_check(place.k) != 0) {
    failure_line("CREA", name);
    return 1;
  }
  pos = static_cast<int>(place.p);
  debug_check();
  return 0;
}

int CREA_C(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos) {
  if (tracing()) trace_line({" Operacion CREA_C para ", name});
  std::int32_t top = 0;
  const Search found = search(name, top);
  if (found == Search::Refused) {
    notice_crea_c(name);
    return 1;
  }
  if (found == Search::NotFound) {
    if (CREA(name, type, nf, nc, np, pos) == 0) return 0;
    notice_crea_c(name);
    return 1;
  }
  Entry e;
  if (read_entry(top, e) != 0) {
    notice_crea_c(name);
    return 1;
  }
  if (same_shape(e, type, nf, nc, np)) {
    zero_words(e.start, e.end());
    pos = static_cast<int>(e.position);
    return 0;
  }
  // Another shape: delete and create anew.  The old array is kept aside so
  // that a failed creation can put it back as it was.
  std::vector<std::int32_t> saved(static_cast<std::size_t>(e.length));
  if (e.length > 0) std::memcpy(saved.data(), pool_word(e.start), saved.size() * 4);
  if (BORRA(name) != 0) {
    notice_crea_c(name);
    return 1;
  }
  if (CREA(name, type, nf, nc, np, pos) == 0) return 0;

  PoolCore& s = state();
  const std::array<char, 8> current = s.prefix;
  s.prefix = e.prefix;
  int old_pos = 0;
  if (CREA(name, e.type_text(), e.nf, e.nc, e.np, old_pos) == 0) {
    std::int32_t t = 0;
    if (search(name, t) == Search::Found) {
      const Entry back = raw_entry(t);
      if (!saved.empty()) std::memcpy(pool_word(back.start), saved.data(), saved.size() * 4);
    }
  }
  s.prefix = current;
  notice_crea_c(name);
  return 1;
}

int CREA_0(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos) {
  if (tracing()) trace_line({" Operacion CREA_0 para ", name});
  std::int32_t top = 0;
  switch (search(name, top)) {
    case Search::Refused:
      failure_line("CREA_0", name);
      return 1;
    case Search::NotFound:
      return CREA(name, type, nf, nc, np, pos);
    case Search::Found:
      break;
  }
  Entry e;
  if (read_entry(top, e) != 0) {
    failure_line("CREA_0", name);
    return 1;
  }
  if (same_shape(e, type, nf, nc, np)) {
    pos = static_cast<int>(e.position);
    return 0;
  }
  error_line(" 45 ", {name, " ", prefix1(), prefix2()});
  report_list({"nf=", nf, " nc=", nc, " np=", np, " tipo=", type});
  report_list({"kf=", e.nf, " kc=", e.nc, " kp=", e.np, " kipo=", e.type_text()});
  return 1;
}

namespace {

// Deletes the array of entry e (top word top): its words zero, its entry
// gone from the top or left as a hole.
int delete_entry(std::string_view name, std::int32_t top, const Entry& e) {
  zero_words(e.start, e.end());
  const std::int64_t k = index_of(top);
  std::int64_t below = 0;
  if (k > 1) {
    Entry prev;
    if (read_entry(top_of(k - 1), prev) != 0) {
      failure_line("BORRA", name);
      return 1;
    }
    below = prev.end();
  }
  PoolCore& s = state();
  if (e.end() >= s.pub.last_word) {
    remove_entry(k);
    set_last_word(below);
  } else {
    std::string hole(e.name_text());
    hole[0] = '*';
    write_hole(k, hole, below + 1, e.end() - below);
  }
  if (directory_check(k) != 0) {
    failure_line("BORRA", name);
    return 1;
  }
  debug_check();
  return 0;
}

}  // namespace

int BORRA(std::string_view name) {
  if (tracing()) trace_line({" Operacion BORRA para ", name});
  std::int32_t top = 0;
  Entry e;
  if (find_entry("BORRA", " 50 ", name, top, e) != 0) return 1;
  return delete_entry(name, top, e);
}

int LIMPIA(std::string_view name) {
  if (tracing()) trace_line({" Operacion LIMPIA para ", name});
  if (padded(name, 4) == "TODO") {
    zero_store();
    state().pub.entries = 0;
    state().pub.last_word = 0;
    return 0;
  }
  std::int32_t top = 0;
  Entry e;
  if (find_entry("LIMPIA", "100 ", name, top, e) != 0) return 1;
  zero_words(e.start, e.end());
  return 0;
}

int BUSCA(std::string_view name, int& pos) {
  if (tracing()) trace_line({" Operacion BUSCA para ", name});
  std::int32_t top = 0;
  switch (search(name, top)) {
    case Search::NotFound:
      AVISOS_T("IFAVS", padded("** ERROR (150). No existe " + std::string(name) + " con prefijo " +
                                   std::string(prefix1()) + std::string(prefix2()),
                               80));
      return 1;
    case Search::Refused:
      failure_line("BUSCA", name);
      return 1;
    case Search::Found:
      break;
  }
  Entry e;
  if (read_entry(top, e) != 0) {
    failure_line("BUSCA", name);
    return 1;
  }
  pos = static_cast<int>(e.position);
  return 0;
}

int EXISTE(std::string_view name, int& flag) {
  if (tracing()) trace_line({" Operacion EXISTE para ", name});
  std::int32_t top = 0;
  switch (search(name, top)) {
    case Search::Found: flag = 1; return 0;
    case Search::NotFound: flag = 0; return 0;
    case Search::Refused: break;
  }
  failure_line("EXISTE", name);
  return 1;
}

int TAMANO(std::string_view name, int& nf, int& nc, int& np, std::string& type, int& length) {
  if (tracing()) trace_line({" Operacion TAMANO para ", name});
  std::int32_t top = 0;
  switch (search(name, top)) {
    case Search::NotFound:
      error_line("350 ", {name, " ", prefix1(), prefix2()});
      return 1;
    case Search::Refused:
      failure_line("TAMANO", name);
      return 1;
    case Search::Found:
      break;
  }
  const Entry raw = raw_entry(top);
  nf = raw.nf;
  nc = raw.nc;
  np = raw.np;
  type = std::string(raw.type_text());
  Entry e;
  if (read_entry(top, e) != 0) {
    failure_line("TAMANO", name);
    return 1;
  }
  length = static_cast<int>(std::min<std::int64_t>(e.length, INT32_MAX));
  return 0;
}

int HUECO(std::string_view type, int& count, int& pos) {
  if (tracing()) trace_line({" Operacion HUECO"});
  count = 0;
  char letter;
  int z;
  if (type_rule(type, letter, z) != 0) {
    report_list({"            Operacion HUECO"});
    return 1;
  }
  const PoolCore& s = state();
  const double per_word = z / 4.0;  // elements of z bytes in one word
  std::int64_t a = 0, p = 0;
  align(s.pub.last_word, z, a, p);
  // The reserve of CREA and the room for one more entry stay free.
  const double kept = static_cast<double>(s.entry_length) * (s.reserve * static_cast<double>(s.pub.entries) + 1);
  double best = std::floor((kPoolWords + 1.0 - kept - static_cast<double>(a)) / per_word);
  std::int64_t best_pos = p;
  for (std::int64_t k = 1; k <= s.pub.entries; ++k) {
    if (!is_hole(k)) continue;
    const Entry e = raw_entry(top_of(k));
    align(e.start - 1, z, a, p);
    const double n = std::floor(static_cast<double>(e.start + e.nf - a) / per_word);
    if (n > best) {
      best = n;
      best_pos = p;
    }
  }
  count = static_cast<int>(std::trunc(0.99 * best));
  pos = static_cast<int>(best_pos);
  return 0;
}

int NOMBRE(std::string_view stem, int number, std::string& name) {
  if (tracing()) trace_line({" Operacion NOMBRE para ", stem, " y ", number});
  const std::string_view part = stem.substr(0, std::min(stem.find(' '), stem.size()));
  const auto s = static_cast<std::int64_t>(part.size());
  const auto n = static_cast<std::int64_t>(name.size());
  if (s >= n) {
    error_line("500 ", {stem, num(s), num(n)});
    return 1;
  }
  const std::int64_t digits = n - s;
  const bool too_big = digits < 10 && number >= static_cast<std::int64_t>(std::pow(10.0, static_cast<double>(digits)));
  if (number < 0 || too_big) {
    error_line("510 ", {number, " ", stem});
    return 1;
  }
  std::string text = std::to_string(number);
  name = std::string(part) + std::string(static_cast<std::size_t>(digits) - text.size(), '0') + text;
  return 0;
}

int CAMBIA(std::string_view old_name, std::string_view new_name) {
  if (tracing()) trace_line({" Operacion CAMBIA para ", old_name});
  auto failure = [&] {
    report_list({"            Operacion CAMBIA para ", old_name, " ", new_name});
    return 1;
  };
  std::array<char, 8> words{};
  if (name_rule(new_name, words) != 0) return failure();
  // The old array must exist before anything is deleted for it.
  std::int32_t old_top = 0;
  switch (search(old_name, old_top)) {
    case Search::Refused:
      return failure();
    case Search::NotFound:
      error_line("550 ", {old_name, " ", prefix1(), prefix2()});
      return 1;
    case Search::Found:
      break;
  }
  std::int32_t new_top = 0;
  if (search(new_name, new_top) == Search::Found && new_top != old_top) {
    if (BORRA(new_name) != 0) return failure();
    if (search(old_name, old_top) != Search::Found) {
      error_line("550 ", {old_name, " ", prefix1(), prefix2()});
      return 1;
    }
  }
  // The array keeps its own prefix, and the visible array of the new name
  // just deleted need not be of that prefix (one of them global, or the
  // work-file table): an array of the new name under the array's own prefix
  // goes too, or the directory would hold two of one name and prefix.
  const std::array<char, 8> own = raw_entry(old_top).prefix;
  if (const std::int32_t k = index_find_exact(words, own); k != 0 && top_of(k) != old_top) {
    Entry twin;
    if (read_entry(top_of(k), twin) != 0 || delete_entry(new_name, top_of(k), twin) != 0) return failure();
    if (search(old_name, old_top) != Search::Found) {
      error_line("550 ", {old_name, " ", prefix1(), prefix2()});
      return 1;
    }
  }
  index_forget(index_of(old_top));
  std::memcpy(word_chars(old_top), words.data(), 4);
  std::memcpy(word_chars(old_top - 1), words.data() + 4, 4);
  index_note(index_of(old_top));
  debug_check();
  return 0;
}

}  // namespace core

// MEMDIN: copying arrays and sub-blocks, enlarging and shrinking arrays, and
// compacting the pool so that its holes disappear.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/pool_internal.hpp"
#include "core/text.hpp"

namespace core {

using namespace pool;

namespace {

// Copies n elements of z bytes from byte offset src to dst of the store, in
// ascending order, as an element-by-element loop would.
void copy_elements(std::int64_t dst, std::int64_t src, std::int64_t n, int z) {
  // When the target starts inside the source range, a memmove would keep the source values,
  // whereas the ascending loop reads elements it has already overwritten. With src 0, dst 4, n 3
  // and z 4, element 0 goes to 1 and then on to 2 and 3, so its value is repeated. Both offsets
  // are byte offsets from the start of the store.
  std::byte* base = store_base();
  const std::int64_t bytes = n * z;
  if (dst <= src || dst >= src + bytes) {
    std::memmove(base + dst, base + src, static_cast<std::size_t>(bytes));
    return;
  }
  for (std::int64_t i = 0; i < n; ++i) std::memcpy(base + dst + i * z, base + src + i * z, static_cast<std::size_t>(z));
}

// Tests only the low end of the first bound and the high end of the second, so it is sufficient
// only for ranges already known to ascend; COPISD rejects descending ones before it calls this.
bool range_inside(const Entry& e, int i1, int i2, int j1, int j2, int k1, int k2) {
  return i1 >= 1 && i2 <= e.nf && j1 >= 1 && j2 <= e.nc && k1 >= 1 && k2 <= e.np;
}

}  // namespace

// Copies the box i1..i2, j1..j2, k1..k2 of one array onto a box of another, or of the same one.
// Nothing is written until the order of the bounds, both names, the types and both ranges have
// passed, so a return of 1 leaves the data as it was.
int COPISD(std::string_view source, int i1, int i2, int j1, int j2, int k1, int k2, std::string_view target,
           int ti1, int ti2, int tj1, int tj2, int tk1, int tk2) {
  if (tracing()) trace_line({" Operacion COPISD para ", source, " y ", target});
  auto failure = [&] {
    report_list({"            Operacion COPISD para ", source, " y ", target});
    return 1;
  };
  if (i2 < i1 || j2 < j1 || k2 < k1) {
    error_line("751 ", {source, i1, j1, k1, i2, j2, k2});
    return 1;
  }
  if (ti2 < ti1 || tj2 < tj1 || tk2 < tk1) {
    error_line("751 ", {target, ti1, tj1, tk1, ti2, tj2, tk2});
    return 1;
  }
  std::int32_t st = 0, tt = 0;
  switch (search(source, st)) {
    case Search::Refused: return failure();
    case Search::NotFound:
      error_line("771 ", {source, " ", target, " ", prefix1(), prefix2()});
      return 1;
    case Search::Found: break;
  }
  switch (search(target, tt)) {
    case Search::Refused: return failure();
    case Search::NotFound:
      error_line("781 ", {source, " ", target, " ", prefix1(), prefix2()});
      return 1;
    case Search::Found: break;
  }
  Entry s, t;
  if (read_entry(st, s) != 0 || read_entry(tt, t) != 0) return failure();
  // Equal type words also mean equal element sizes, which is why the size of the source serves for
  // both arrays below.
  if (s.type_text() != t.type_text()) {
    error_line("761 ", {source, " ", s.type_text(), " ", target, " ", t.type_text()});
    return 1;
  }
  // Both ranges must lie inside their arrays: a copy never writes outside one.
  if (!range_inside(s, i1, i2, j1, j2, k1, k2)) {
    error_line("751 ", {source, i1, j1, k1, i2, j2, k2});
    return 1;
  }
  if (!range_inside(t, ti1, ti2, tj1, tj2, tk1, tk2)) {
    error_line("751 ", {target, ti1, tj1, tk1, ti2, tj2, tk2});
    return 1;
  }
  // Boxes of different extent are allowed: each direction copies the smaller of the two counts,
  // starting from the low corners. Source rows 1..5 onto target rows 3..4 copies two elements,
  // into rows 3 and 4.
  const std::int64_t ni = std::min(i2 - i1 + 1, ti2 - ti1 + 1);
  const std::int64_t nj = std::min(j2 - j1 + 1, tj2 - tj1 + 1);
  const std::int64_t nk = std::min(k2 - k1 + 1, tk2 - tk1 + 1);
  const int z = s.size;
  // Positions count elements from 1 in the view of size z, so position 11 with z = 8 lies 80 bytes
  // into the store.
  const std::int64_t s0 = (s.position - 1) * z, t0 = (t.position - 1) * z;  // byte offsets
  for (std::int64_t k = 0; k < nk; ++k)
    for (std::int64_t j = 0; j < nj; ++j) {
      // Rows vary fastest, and each array is stepped with its own extents. For nf = 10 and nc = 4,
      // element (3,2,1) has offset 2 + 1*10 + 0 = 12. The loop counters are 64-bit, which keeps
      // these products from overflowing an int.
      const std::int64_t se = (i1 - 1) + (j1 - 1 + j) * s.nf + (k1 - 1 + k) * s.nf * s.nc;
      const std::int64_t te = (ti1 - 1) + (tj1 - 1 + j) * t.nf + (tk1 - 1 + k) * t.nf * t.nc;
      copy_elements(t0 + te * z, s0 + se * z, ni, z);
    }
  return 0;
}

// Copies a whole array, creating the target with the type and shape of the source when it is not
// found. An existing target must already agree in type and in all three extents; it is never
// reshaped here.
int COPIMD(std::string_view source, std::string_view target) {
  if (tracing()) trace_line({" Operacion COPIMD para ", source, " y ", target});
  auto failure = [&] {
    report_list({"            Operacion COPIMD para ", source, " y ", target});
    return 1;
  };
  std::int32_t st = 0;
  switch (search(source, st)) {
    case Search::Refused: return failure();
    case Search::NotFound:
      AVISOS_T("SEGUIR", padded("***ERROR (750) Copia de " + std::string(source) + " a " + std::string(target) +
                                    ". No existe " + std::string(source) + " con prefijo " + std::string(prefix1()) +
                                    std::string(prefix2()),
                                80));
      return 1;
    case Search::Found: break;
  }
  Entry s;
  if (read_entry(st, s) != 0) return failure();
  std::int32_t tt = 0;
  switch (search(target, tt)) {
    case Search::Refused: return failure();
    case Search::NotFound: {
      int pos = 0;
      if (CREA(target, s.type_text(), s.nf, s.nc, s.np, pos) != 0) return failure();
      break;
    }
    case Search::Found: {
      Entry t;
      if (read_entry(tt, t) != 0) return failure();
      if (s.type_text() != t.type_text()) {
        error_line("760 ", {source, " ", s.type_text(), " ", target, " ", t.type_text()});
        return 1;
      }
      if (s.nf != t.nf || s.nc != t.nc || s.np != t.np) {
        error_line("770 ", {source, " ", s.nf, s.nc, s.np, " ", target, " ", t.nf, t.nc, t.np});
        return 1;
      }
      break;
    }
  }
  // COPISD searches both names again, so the entry tops found above are not relied on after CREA
  // may have changed the directory.
  if (COPISD(source, 1, s.nf, 1, s.nc, 1, s.np, target, 1, s.nf, 1, s.nc, 1, s.np) != 0) return failure();
  return 0;
}

// Enlarges by replacement: the array is renamed, a larger one is created under its name, the old
// elements are copied and the old array is deleted. Both blocks exist together for a while, so the
// pool needs room for both, and the array ends up at another position; one obtained earlier no
// longer applies.
int AMPLIA(std::string_view name, int dnf, int dnc, int dnp) {
  if (tracing()) trace_line({" Operacion AMPLIA para ", name});
  if (dnf == 0 && dnc == 0 && dnp == 0) return 0;
  if (dnf < 0 || dnc < 0 || dnp < 0) {
    error_line("260 ", {name, dnf, dnc, dnp});
    return 1;
  }
  std::int32_t top = 0;
  Entry e;
  if (find_entry("AMPLIA", "250 ", name, top, e) != 0) return 1;
  // The sums are made in 64 bits so that an extent above INT32_MAX is refused instead of wrapping:
  // 2147483000 + 1000 gives 2147484000, over the limit of 2147483647.
  const std::int64_t nf = std::int64_t{e.nf} + dnf, nc = std::int64_t{e.nc} + dnc, np = std::int64_t{e.np} + dnp;
  if (nf > INT32_MAX || nc > INT32_MAX || np > INT32_MAX) {
    error_line("260 ", {name, dnf, dnc, dnp});
    return 1;
  }
  PoolCore& s = state();
  const std::array<char, 8> saved = s.prefix;
  // The search may have found the array under a prefix other than the current one. Working under
  // the entry's own prefix makes the steps below act on that array and keeps its owner. Each way
  // out from here must put the saved prefix back.
  s.prefix = e.prefix;
  const std::string type(e.type_text());
  constexpr std::string_view kOld = "vieja***";
  auto fail = [&] {
    failure_line("AMPLIA", name);
    s.prefix = saved;
    return 1;
  };
  // The rename comes first because two arrays may not share both name and prefix.
  if (CAMBIA(name, kOld) != 0) return fail();
  int pos = 0;
  if (CREA(name, type, static_cast<int>(nf), static_cast<int>(nc), static_cast<int>(np), pos) != 0) {
    // Put the old array back under its own name before failing.
    int flag = 0;
    // The name has to be free before the old array can take it back, so a new entry that CREA may
    // have left is deleted first.
    if (EXISTE(name, flag) == 0 && flag == 1) BORRA(name);
    CAMBIA(kOld, name);
    return fail();
  }
  // Only the old extents are copied; the added elements keep the zeros a new array starts with.
  if (COPISD(kOld, 1, e.nf, 1, e.nc, 1, e.np, name, 1, e.nf, 1, e.nc, 1, e.np) != 0) {
    BORRA(name);
    CAMBIA(kOld, name);
    return fail();
  }
  if (BORRA(kOld) != 0) return fail();
  s.prefix = saved;
  debug_check();
  return 0;
}

// Shrinks in place: the first word of the block, and so its position, stays the same. The words
// released at the end go to the free top if the block is the topmost, otherwise to a new hole.
int REDUCE(std::string_view name, int rnf, int rnc, int rnp) {
  if (tracing()) trace_line({" Operacion REDUCE para ", name});
  if (rnf == 0 && rnc == 0 && rnp == 0) return 0;
  if (rnf < 0 || rnc < 0 || rnp < 0) {
    error_line("310 ", {name, rnf, rnc, rnp});
    return 1;
  }
  std::int32_t top = 0;
  Entry e;
  if (find_entry("REDUCE", "300 ", name, top, e) != 0) return 1;
  // The comparison is strict so that at least one element remains in each direction; removing 3
  // rows from 3 is refused.
  if (rnf >= e.nf || rnc >= e.nc || rnp >= e.np) {
    error_line("320 ", {name, e.nf, e.nc, e.np, rnf, rnc, rnp});
    return 1;
  }
  PoolCore& s = state();
  const std::int64_t nf = e.nf - rnf, nc = e.nc - rnc, np = e.np - rnp;
  const std::int64_t w = e.length, w2 = block_words(nf, nc, np, e.size);
  const bool topmost = e.start + w - 1 >= s.pub.last_word;
  // A hole needs nine more directory words. With 10 entries, an eleventh would reach down to
  // kPoolWords - 98, so L must be below kPoolWords - 99. Testing this before any element moves
  // leaves the array intact on refusal.
  if (!topmost && s.pub.last_word >= kPoolWords - 9 * (s.pub.entries + 1)) {
    error_line("330 ", {name, " ", prefix1(), prefix2()});
    return 1;
  }
  // The kept elements move down to their places in the smaller shape;
  // every destination lies at or below its source.
  const int z = e.size;
  const std::int64_t base = (e.position - 1) * z;
  std::byte* store = store_base();
  prepare_pages(store + base, static_cast<std::size_t>(nf * nc * np * z));
  for (std::int64_t k = 0; k < np; ++k)
    for (std::int64_t j = 0; j < nc; ++j) {
      // Going from 4 to 3 rows, column j = 1 moves from offset 4 to offset 3. The two ranges
      // overlap, hence memmove, and the ascending order reads each column before a later one is
      // written over it.
      const std::int64_t from = j * e.nf + k * std::int64_t{e.nf} * e.nc;
      const std::int64_t to = j * nf + k * nf * nc;
      if (from != to)
        std::memmove(store + base + to * z, store + base + from * z, static_cast<std::size_t>(nf * z));
    }
  word(top - 3) = static_cast<std::int32_t>(nf);
  word(top - 4) = static_cast<std::int32_t>(nc);
  word(top - 5) = static_cast<std::int32_t>(np);
  ++s.pub.generation;
  const std::int64_t k = index_of(top);
  if (topmost) {
    set_last_word(e.start + w2 - 1);
  } else {
    // The start of the next block must be read before the insertion, which puts the new entry at k
    // + 1. The hole runs right up to that block, alignment words included: start 101, w2 = 30 and
    // next 153 give a hole of 22 words from 131.
    const std::int64_t next = raw_entry(top_of(k + 1)).start;
    insert_entry_after(k);
    write_hole(k + 1, "*basura*", e.start + w2, next - (e.start + w2));
  }
  // New arrays rely on unused words being zero, so the released tail is cleared; alignment words
  // after the old end are zero already.
  zero_words(e.start + w2, e.start + w - 1);
  // The new hole may stand next to an older one, which the directory rules forbid, so the check is
  // pointed at entry k.
  if (directory_check(k) != 0) {
    failure_line("REDUCE", name);
    return 1;
  }
  debug_check();
  return 0;
}

// All the planning reads only. Both returns of 1, for a type that cannot be decoded and for a held
// position, come before the first block moves, so the pool is then unchanged.
int COMPAD() {
  if (tracing()) trace_line({" Operacion COMPAD"});
  PoolCore& s = state();
  const std::int64_t count = s.pub.entries;
  if (count == 0) return 0;

  // The compaction is worked out on the entries first and the blocks are
  // moved afterwards, each once, to the place the hole-by-hole procedure
  // gives it: take the first hole, close it by sliding the entries after it
  // down (each to the first aligned word after the one before) until one is
  // already in place, and start again from the next hole.
  struct Item {
    // Here start is the planned first word and original the present one; items[k - 1] stands for
    // directory entry k throughout.
    std::int64_t start, length, original;
    int size;
    bool hole;
    bool gone = false;
  };
  std::vector<Item> items;
  items.reserve(static_cast<std::size_t>(count));
  bool any_hole = false;
  for (std::int64_t k = 1; k <= count; ++k) {
    Entry e;
    if (read_entry(top_of(k), e) != 0) {
      report_list({"            Operacion COMPAD"});
      return 1;
    }
    items.push_back({e.start, e.length, e.start, e.size, e.hole()});
    any_hole = any_hole || e.hole();
  }
  if (!any_hole) return 0;

  std::int64_t hold_threshold = INT64_MAX;   // lowest first word a hold flag must stay below
  std::int64_t moved_threshold = INT64_MAX;  // lowest start of a block that moves
  for (std::size_t h = 0; h < items.size(); ++h) {
    if (!items[h].hole) continue;
    items[h].gone = true;
    if (h + 1 >= items.size()) break;  // no block after the hole: the top comes down to the one before
    hold_threshold = std::min(hold_threshold, items[h + 1].start);
    std::int64_t q = items[h].start;
    for (std::size_t i = h + 1; i < items.size(); ++i) {
      const std::int64_t a = aligned_first(q - 1, items[i].size);
      // A block that cannot go lower ends the slide: its end is unchanged, so the blocks after it
      // have no reason to move until the outer loop meets another hole. Later holes slide along
      // like blocks until their own turn comes.
      if (a >= items[i].start) break;
      moved_threshold = std::min(moved_threshold, items[i].start);
      items[i].start = a;
      q = a + items[i].length;
    }
  }
  // A hold set through the AERR order of PUNTMD, at or above the threshold, stops the whole
  // compaction, without a message.
  for (int i = 0; i < s.registry_count; ++i)
    if (s.registry[i].hold && s.registry[i].position >= hold_threshold) return 1;

  // Move the blocks (destinations ascend and never pass a later source).
  std::byte* store = store_base();
  for (const Item& it : items)
    if (!it.gone && !it.hole && it.start != it.original) {
      prepare_pages(store + 4 * (it.start - 1), static_cast<std::size_t>(4 * it.length));
      std::memmove(store + 4 * (it.start - 1), store + 4 * (it.original - 1), static_cast<std::size_t>(4 * it.length));
    }

  // Rewrite the directory without its holes and clear every freed word.
  std::vector<std::array<std::int32_t, 9>> kept;
  for (std::int64_t k = 1; k <= count; ++k) {
    const Item& it = items[static_cast<std::size_t>(k - 1)];
    if (it.gone) continue;
    std::array<std::int32_t, 9> words;
    // The copy begins at the lowest word, T-8, so field T-i sits at words[8 - i].
    std::memcpy(words.data(), pool_word(top_of(k) - 8), 36);
    words[8 - 2] = static_cast<std::int32_t>(it.start);  // T-2 is the first word
    kept.push_back(words);
  }
  // All the old entries are cleared before the kept ones are written back from the top, so the
  // words of the dropped entries end up zero. The copies in kept are what makes this possible.
  std::memset(pool_word(top_of(count) - 8), 0, static_cast<std::size_t>(36 * count));
  for (std::size_t k = 0; k < kept.size(); ++k)
    std::memcpy(pool_word(top_of(static_cast<std::int64_t>(k) + 1) - 8), kept[k].data(), 36);
  s.pub.entries = static_cast<std::int32_t>(kept.size());
  // Entry numbers have changed and the holes are gone, so the index is remade, after the directory
  // and its count are both in place.
  index_rebuild();

  const std::int64_t old_last = s.pub.last_word;
  std::int64_t end = 0;
  for (const Item& it : items) {
    if (it.gone) continue;
    // Sliding leaves old data between the new places of the blocks. With one block ending at 100
    // and the next starting at 103, words 101 and 102 are cleared; the tail up to the former L
    // follows after the loop.
    zero_words(end + 1, it.start - 1);
    end = it.start + it.length - 1;
  }
  set_last_word(end);
  zero_words(s.pub.last_word + 1, old_last);

  // The registered position is not updated, only marked; its holder learns of the move through the
  // IMMD order of PUNTMD.
  for (int i = 0; i < s.registry_count; ++i)
    if (s.registry[i].position >= moved_threshold) s.registry[i].moved = true;
  debug_check();
  return 0;
}

}  // namespace core

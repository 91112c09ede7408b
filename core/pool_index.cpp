// MEMDIN: the index beside the directory TCM.
//
// A hash table from an array's name and owner prefix (the four words of its
// entry that the search compares) to its entry number, the entry numbers of
// the arrays named "TCF1" whatever their prefix, and the number of holes.
// The search then looks a name up under the current prefix and under
// "########" (and among the "TCF1" entries when the name begins so) and takes
// the lowest entry number of those found: exactly the entry a scan of the
// directory from entry 1 would meet first.
//
// The routines that change entries keep it exact: an entry leaves the index
// (forget) before its words change and enters it (note) afterwards; the
// entries that the moves of insert_entry_after and remove_entry renumber are
// renumbered here too (shift).  Compaction and the saved pool rewrite the
// directory whole and rebuild the index from it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/pool_internal.hpp"

namespace core::pool {

namespace {

struct Key {
  std::uint64_t name = 0;    // words T (low half) and T-1
  std::uint64_t prefix = 0;  // words T-7 (low half) and T-8
  bool operator==(const Key&) const = default;
};

std::uint64_t pair_of(std::int32_t low, std::int32_t high) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(low)) |
         static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32;
}

Key key_of(std::int64_t k) {
  const std::int32_t T = top_of(k);
  return {pair_of(word(T), word(T - 1)), pair_of(word(T - 7), word(T - 8))};
}

// The first name word of the work-file table, "TCF1", with a blank second word.
std::uint64_t work_table_name() {
  std::int32_t w1, w2;
  std::memcpy(&w1, "TCF1", 4);
  std::memcpy(&w2, "    ", 4);
  return pair_of(w1, w2);
}

// Open addressing with linear probing; an empty slot has entry 0.  The
// table is at most half full, so probes stay short.
class Table {
 public:
  std::int32_t find(const Key& key) const {
    if (slots_.empty()) return 0;
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.entry == 0) return 0;
      if (s.key == key) return s.entry;
    }
  }

  // Sets the entry of a key, adding the key when it is missing.
  void put(const Key& key, std::int32_t entry) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.entry == 0) {
        s = {key, entry};
        ++count_;
        return;
      }
      if (s.key == key) {
        s.entry = entry;
        return;
      }
    }
  }

  // Removes the key when it maps to that entry (backward-shift deletion:
  // no tombstones, so lookups never slow down).
  void erase(const Key& key, std::int32_t entry) {
    if (slots_.empty()) return;
    std::size_t i = home(key);
    for (;; i = (i + 1) & mask_) {
      if (slots_[i].entry == 0) return;
      if (slots_[i].key == key) break;
    }
    if (slots_[i].entry != entry) return;
    for (std::size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].entry == 0) break;
      const std::size_t h = home(slots_[j].key);
      // Slot j may move into the gap at i when its home does not lie in (i, j].
      if (((j - h) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --count_;
  }

  void clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    Key key;
    std::int32_t entry = 0;
  };

  std::size_t home(const Key& key) const {
    std::uint64_t h = key.name * 0x9E3779B97F4A7C15ull ^ key.prefix * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask_;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, 2 * old.size()), Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
      if (s.entry != 0) put(s.key, s.entry);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

struct Index {
  Table arrays;
  std::vector<std::int32_t> work_tables;  // entries named "TCF1", ascending
  std::int64_t holes = 0;
};

Index& index() {
  static Index i;
  return i;
}

}  // namespace

void index_clear() {
  ++state().pub.generation;
  Index& x = index();
  x.arrays.clear();
  x.work_tables.clear();
  x.holes = 0;
}

void index_note(std::int64_t k) {
  ++state().pub.generation;
  Index& x = index();
  if (is_hole(k)) {
    ++x.holes;
    return;
  }
  const Key key = key_of(k);
  if (key.name == 0) return;  // an entry not yet written
  x.arrays.put(key, static_cast<std::int32_t>(k));
  if (key.name == work_table_name())
    x.work_tables.insert(std::lower_bound(x.work_tables.begin(), x.work_tables.end(), k),
                         static_cast<std::int32_t>(k));
}

void index_forget(std::int64_t k) {
  ++state().pub.generation;
  Index& x = index();
  if (is_hole(k)) {
    --x.holes;
    return;
  }
  const Key key = key_of(k);
  if (key.name == 0) return;
  x.arrays.erase(key, static_cast<std::int32_t>(k));
  if (key.name == work_table_name()) {
    const auto it = std::lower_bound(x.work_tables.begin(), x.work_tables.end(), k);
    if (it != x.work_tables.end() && *it == k) x.work_tables.erase(it);
  }
}

void index_shift(std::int64_t first, std::int64_t last, int delta) {
  ++state().pub.generation;
  Index& x = index();
  for (std::int64_t k = first + delta; k <= last + delta; ++k) {
    if (is_hole(k)) continue;
    const Key key = key_of(k);
    if (key.name != 0) x.arrays.put(key, static_cast<std::int32_t>(k));
  }
  for (std::int32_t& k : x.work_tables)
    if (k >= first && k <= last) k += delta;
}

void index_rebuild() {
  index_clear();
  for (std::int64_t k = 1; k <= state().pub.entries; ++k) index_note(k);
}

std::int64_t index_holes() { return index().holes; }

std::int32_t index_find(const std::array<char, 8>& name, const std::array<char, 8>& prefix) {
  std::uint64_t n, p;
  std::memcpy(&n, name.data(), 8);
  std::memcpy(&p, prefix.data(), 8);
  const Index& x = index();
  std::int32_t k = x.arrays.find({n, p});
  constexpr std::uint64_t kGlobal = 0x2323232323232323ull;  // "########"
  if (p != kGlobal)
    if (const std::int32_t g = x.arrays.find({n, kGlobal}); g != 0 && (k == 0 || g < k)) k = g;
  // A name beginning "TCF1" also finds the work-file table under any prefix.
  if (std::memcmp(name.data(), "TCF1", 4) == 0 && !x.work_tables.empty() && (k == 0 || x.work_tables.front() < k))
    k = x.work_tables.front();
  return k;
}

std::int32_t index_find_exact(const std::array<char, 8>& name, const std::array<char, 8>& prefix) {
  std::uint64_t n, p;
  std::memcpy(&n, name.data(), 8);
  std::memcpy(&p, prefix.data(), 8);
  return index().arrays.find({n, p});
}

bool index_matches_directory(std::string* why) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const Index& x = index();
  std::size_t arrays = 0;
  std::int64_t holes = 0;
  std::vector<std::int32_t> work_tables;
  for (std::int64_t k = 1; k <= state().pub.entries; ++k) {
    if (is_hole(k)) {
      ++holes;
      continue;
    }
    ++arrays;
    const Key key = key_of(k);
    if (x.arrays.find(key) != k) return fail("the index does not give entry " + std::to_string(k));
    if (key.name == work_table_name()) work_tables.push_back(static_cast<std::int32_t>(k));
  }
  if (x.arrays.size() != arrays)
    return fail("the index holds " + std::to_string(x.arrays.size()) + " arrays, the directory " +
                std::to_string(arrays));
  if (x.holes != holes) return fail("the index counts " + std::to_string(x.holes) + " holes");
  if (x.work_tables != work_tables) return fail("the index's work-file tables are not the directory's");
  return true;
}

}  // namespace core::pool

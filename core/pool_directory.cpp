// MEMDIN: the store, its views, the rules for types, names and alignment,
// the directory TCM with its search and check, the pool's set-up and owner
// prefix, and the form of its message lines.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>
#include <vector>

#include "core/pool_internal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace literals;

namespace pool {

namespace {

constexpr std::size_t kStoreBytes = static_cast<std::size_t>(kPoolWords) * 4;
// Ranges of at least this many bytes are zeroed by giving their pages back
// (they read as zero afterwards); smaller ones are written, since pages given
// back cost a fault each when they are used again.
constexpr std::size_t kZeroByPagesFrom = 4 << 20;
// Copies of at least this many bytes have their target's pages made in one
// call rather than one fault at a time.
constexpr std::size_t kPreparePagesFrom = 1 << 20;

std::byte* map_store() {
  void* p = mmap(nullptr, kStoreBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Huge pages where the system gives them on request: a large model's pool
  // is faulted in, and given back at its emptying and at the program's end,
  // 512 pages at a time.  Only what is used is still taken (2 MB at a time),
  // and a system without them ignores the hint.
  madvise(p, kStoreBytes, MADV_HUGEPAGE);
  return static_cast<std::byte*>(p);
}

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

const std::array<char, 8> kBlankPrefix = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Four characters as a word stands in the store.
constexpr std::int32_t text_word(const char (&four)[5]) {
  return std::bit_cast<std::int32_t>(std::array<char, 4>{four[0], four[1], four[2], four[3]});
}
// The type words most arrays have.
constexpr std::int32_t kTypeE = text_word("E   "), kTypeR = text_word("R   "), kTypeD = text_word("D   "),
                       kTypeL = text_word("L   "), kTypeA = text_word("A   ");

void put_chars(std::int64_t w, std::string_view four) { put_field(word_chars(w), 4, four); }

}  // namespace

PoolCore& state() {
  static PoolCore core;
  return core;
}

std::byte* g_store_base = nullptr;

std::byte* map_store_once() {
  static std::byte* const base = map_store();
  g_store_base = base;
  return base;
}

void zero_words(std::int64_t from, std::int64_t to) {
  if (to < from) return;
  std::byte* begin = store_base() + 4 * (from - 1);
  std::byte* end = store_base() + 4 * to;
  const auto bytes = static_cast<std::size_t>(end - begin);
  if (bytes < kZeroByPagesFrom) {
    std::memset(begin, 0, bytes);
    return;
  }
  const std::size_t ps = page_size();
  auto* first_page = reinterpret_cast<std::byte*>((reinterpret_cast<std::uintptr_t>(begin) + ps - 1) / ps * ps);
  auto* last_page = reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(end) / ps * ps);
  std::memset(begin, 0, static_cast<std::size_t>(first_page - begin));
  if (madvise(first_page, static_cast<std::size_t>(last_page - first_page), MADV_DONTNEED) != 0)
    std::memset(first_page, 0, static_cast<std::size_t>(last_page - first_page));
  std::memset(last_page, 0, static_cast<std::size_t>(end - last_page));
}

void prepare_pages(std::byte* begin, std::size_t bytes) {
  if (bytes < kPreparePagesFrom) return;
  const std::size_t ps = page_size();
  auto* first_page = reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(begin) / ps * ps);
  // A hint only: where the system cannot, the pages come on first use.
  madvise(first_page, static_cast<std::size_t>(begin + bytes - first_page), MADV_POPULATE_WRITE);
}

void zero_store() {
  // Every page goes back to the system and reads as zero afterwards; pages
  // never touched cost nothing, so an empty or little-used pool is emptied in
  // microseconds.
  PoolCore& s = state();
  if (madvise(store_base(), kStoreBytes, MADV_DONTNEED) != 0) std::memset(store_base(), 0, kStoreBytes);
  s.high_water = 0;
  s.max_entries = 0;
  index_clear();
}

void set_last_word(std::int64_t L) {
  PoolCore& s = state();
  s.pub.last_word = static_cast<std::int32_t>(L);
  s.high_water = std::max(s.high_water, s.pub.last_word);
}

// ---- rules ------------------------------------------------------------------

TypeCheck decode_type(std::string_view type, char& letter, int& size) {
  if (type.empty() || type.size() > 4) return {TypeCheck::Length, static_cast<int>(type.size())};
  letter = type[0];
  int dflt = 0;
  switch (letter) {
    case 'E': case 'R': case 'L': case 'A': dflt = 4; break;
    case 'D': dflt = 8; break;
    default: return {TypeCheck::Letter, 0};
  }
  int n = 0;
  for (char c : type.substr(1)) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return {TypeCheck::Character, 0};
    n = n * 10 + (c - '0');
  }
  if (n == 0) n = dflt;
  bool allowed = false;
  switch (letter) {
    case 'E': allowed = n == 2 || n == 4; break;
    case 'R': allowed = n == 4; break;
    case 'D': allowed = n == 8; break;
    case 'L': allowed = n == 4; break;
    case 'A': allowed = n == 4 || n == 8 || n == 12 || n == 40 || n == 80; break;
  }
  if (!allowed) return {TypeCheck::Size, n};
  size = n;
  return {TypeCheck::Ok, n};
}

int type_rule(std::string_view type, char& letter, int& size) {
  const TypeCheck c = decode_type(type, letter, size);
  switch (c.result) {
    case TypeCheck::Ok: return 0;
    case TypeCheck::Length: error_line("3010 ", {type, c.value}); break;
    case TypeCheck::Letter: error_line("3011 ", {type}); break;
    case TypeCheck::Character: error_line("3012 ", {type}); break;
    case TypeCheck::Size: error_line("3013 ", {type, c.value}); break;
  }
  return 1;
}

int stored_size(std::int32_t top) {
  // The type words most arrays have, without the full rule.
  const std::int32_t w = word(top - 6);
  if (w == kTypeE || w == kTypeR || w == kTypeL || w == kTypeA) return 4;
  if (w == kTypeD) return 8;
  char letter;
  int size = 0;
  return decode_type(std::string_view(word_chars(top - 6), 4), letter, size).result == TypeCheck::Ok ? size : 0;
}

int name_rule(std::string_view name, std::array<char, 8>& words) {
  if (name.empty() || name.size() > 8) {
    error_line("3000 ", {name, " ", num(static_cast<std::int64_t>(name.size()))});
    return 1;
  }
  // Blank-padded to its two words (a search runs this at every access).
  std::array<char, 8> padded_name;
  padded_name.fill(' ');
  std::memcpy(padded_name.data(), name.data(), name.size());
  std::int32_t first;
  std::memcpy(&first, padded_name.data(), 4);
  static constexpr std::int32_t kReserved[] = {text_word("TODO"), text_word("TCM "), text_word("ENTE"),
                                               text_word("REAL"), text_word("DOBL"), text_word("ALFA"),
                                               text_word("LOGI")};
  // A leading '*' marks a hole: an array of such a name would be taken for one.
  if (name[0] == '*' || std::find(std::begin(kReserved), std::end(kReserved), first) != std::end(kReserved)) {
    error_line("3001 ", {name});
    return 1;
  }
  words = padded_name;
  return 0;
}

namespace {
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }
int words_per_element(int size) { return size / 4; }  // k for sizes 4k
}  // namespace

std::int64_t aligned_first(std::int64_t c, int size) {
  if (size <= 4) return 2 * ceil_div(c, 2) + 1;
  const int k = words_per_element(size);
  return k * ceil_div(c, k) + 1;
}

int align(std::int64_t c, int size, std::int64_t& first, std::int64_t& position) {
  switch (size) {
    case 2: first = 2 * ceil_div(c, 2) + 1; position = 4 * ceil_div(c, 2) + 1; return 0;
    case 4: first = 2 * ceil_div(c, 2) + 1; position = first; return 0;
    case 8: case 12: case 40: case 80: {
      const int k = words_per_element(size);
      first = k * ceil_div(c, k) + 1;
      position = ceil_div(c, k) + 1;
      return 0;
    }
    default:
      error_line("3020 ", {size});
      return 1;
  }
}

std::int64_t position_of(std::int64_t s, int size) {
  if (size == 2) return 2 * s - 1;
  if (size == 4) return s;
  return (s - 1) / words_per_element(size) + 1;
}

std::int64_t block_words(std::int64_t nf, std::int64_t nc, std::int64_t np, int size) {
  if (nf <= 0 || nc <= 0 || np <= 0) return 0;
  constexpr std::int64_t kCap = INT64_MAX / 8;
  std::int64_t bytes = 0;
  if (__builtin_mul_overflow(nf, nc, &bytes) || __builtin_mul_overflow(bytes, np, &bytes) ||
      __builtin_mul_overflow(bytes, std::int64_t{size}, &bytes) || bytes > kCap)
    return kCap / 4;
  return (bytes + 3) / 4;
}

// ---- directory ----------------------------------------------------------------

Entry raw_entry(std::int32_t top) {
  Entry e;
  e.top = top;
  std::memcpy(e.name.data(), word_chars(top), 4);
  std::memcpy(e.name.data() + 4, word_chars(top - 1), 4);
  e.start = word(top - 2);
  e.nf = word(top - 3);
  e.nc = word(top - 4);
  e.np = word(top - 5);
  std::memcpy(e.type.data(), word_chars(top - 6), 4);
  std::memcpy(e.prefix.data(), word_chars(top - 7), 4);
  std::memcpy(e.prefix.data() + 4, word_chars(top - 8), 4);
  return e;
}

int read_entry(std::int32_t top, Entry& e) {
  e = raw_entry(top);
  const std::int32_t type = word(top - 6);
  if (type == kTypeE || type == kTypeR || type == kTypeD || type == kTypeL || type == kTypeA) {
    e.letter = e.type[0];
    e.size = type == kTypeD ? 8 : 4;
  } else if (type_rule(std::string_view(e.type.data(), 4), e.letter, e.size) != 0) {
    return 1;
  }
  e.length = block_words(e.nf, e.nc, e.np, e.size);
  e.position = position_of(e.start, e.size);
  return 0;
}

void write_entry(std::int64_t k, const std::array<char, 8>& name, std::int64_t start, std::int64_t nf,
                 std::int64_t nc, std::int64_t np, std::string_view type, const std::array<char, 8>& prefix) {
  const std::int32_t T = top_of(k);
  index_forget(k);
  std::memcpy(word_chars(T), name.data(), 4);
  std::memcpy(word_chars(T - 1), name.data() + 4, 4);
  word(T - 2) = static_cast<std::int32_t>(start);
  word(T - 3) = static_cast<std::int32_t>(nf);
  word(T - 4) = static_cast<std::int32_t>(nc);
  word(T - 5) = static_cast<std::int32_t>(np);
  put_chars(T - 6, type);
  std::memcpy(word_chars(T - 7), prefix.data(), 4);
  std::memcpy(word_chars(T - 8), prefix.data() + 4, 4);
  index_note(k);
}

void write_hole(std::int64_t k, std::string_view name, std::int64_t start, std::int64_t nwords) {
  std::array<char, 8> n{};
  put_field(n.data(), 8, name);
  write_entry(k, n, start, nwords, 1, 1, "E   ", kBlankPrefix);
}

bool is_hole(std::int64_t k) { return *word_chars(top_of(k)) == '*'; }

void insert_entry_after(std::int64_t k) {
  PoolCore& s = state();
  const std::int64_t count = s.pub.entries;
  // Entries k+1..count occupy the words from top_of(count)-8 to top_of(k+1).
  if (count > k) {
    char* low = word_chars(top_of(count) - 8);
    const std::size_t bytes = static_cast<std::size_t>(9 * (count - k)) * 4;
    std::memmove(low - 36, low, bytes);
  }
  std::memset(word_chars(top_of(k + 1) - 8), 0, 36);
  s.pub.entries = static_cast<std::int32_t>(count + 1);
  s.max_entries = std::max(s.max_entries, s.pub.entries);
  if (count > k) index_shift(k + 1, count, 1);
}

void remove_entry(std::int64_t k) {
  PoolCore& s = state();
  const std::int64_t count = s.pub.entries;
  index_forget(k);
  if (count > k) {
    char* low = word_chars(top_of(count) - 8);
    const std::size_t bytes = static_cast<std::size_t>(9 * (count - k)) * 4;
    std::memmove(low + 36, low, bytes);
  }
  std::memset(word_chars(top_of(count) - 8), 0, 36);
  s.pub.entries = static_cast<std::int32_t>(count - 1);
  if (count > k) index_shift(k + 1, count, -1);
}

Search search(std::string_view name, std::int32_t& top) {
  std::array<char, 8> words{};
  if (name_rule(name, words) != 0) return Search::Refused;
  const std::int32_t k = index_find(words, state().prefix);
  if (k == 0) return Search::NotFound;
  top = top_of(k);
  return Search::Found;
}

namespace {

// The words of the directory as the last check that passed saw them, entry
// by entry from entry 1 (the store's top word last), for the chain check to
// walk again only where they differ.
struct ChainSeen {
  std::vector<std::int32_t> words;  // entry k at words.size() - 9k .. words.size() - 9(k - 1) - 1
  std::int64_t entries = 0;         // entries 1..entries are as seen
};
ChainSeen& chain_seen() {
  static ChainSeen s;
  return s;
}

// Entries a block of the directory holds for that comparison.
constexpr std::int64_t kChainBlock = 64;

// The last word of entry k's block (top its top word) into end; 1 after the
// type rule's line for a type word it refuses.
int block_end(const std::int32_t* top, std::int64_t k, std::int64_t& end) {
  const std::int64_t start = top[-2];
  const std::int32_t type = top[-6];
  const int words_each = type == kTypeE || type == kTypeR || type == kTypeL || type == kTypeA ? 1 : type == kTypeD ? 2 : 0;
  const std::int32_t nf = top[-3], nc = top[-4], np = top[-5];
  // Most blocks: a known type and sizes whose product stays far below the
  // cap the full rule applies; the rest go through the rules.
  const std::int64_t rows_columns = std::int64_t{nf} * nc;
  if (words_each != 0 && nf > 0 && nc > 0 && np > 0 && rows_columns < (std::int64_t{1} << 31) &&
      np < (std::int32_t{1} << 24)) {
    end = start + rows_columns * np * words_each - 1;
    return 0;
  }
  const int size = stored_size(top_of(k));
  if (size == 0) {
    Entry e;
    read_entry(top_of(k), e);  // writes the type rule's line
    return 1;
  }
  end = start + block_words(nf, nc, np, size) - 1;
  return 0;
}

// Step 2 and 3 of the check: every block begins at most 20 words after the
// one before, and the top block ends at the last occupied word.  A block or
// an entry written over anywhere breaks the chain there, so every entry's
// words are compared at every check; but a run of entries whose words are
// those of the last check that passed held together then and does now (each
// step looks only at an entry and the one before it), so only the runs that
// differ, and the step into each, are walked again.
int check_chain() {
  const PoolCore& s = state();
  ChainSeen& seen = chain_seen();
  const std::int64_t count = s.pub.entries;
  const std::int32_t* first_top = &word(kPoolWords);  // entry 1's top word; entry k+1's is 9 words lower
  if (seen.words.size() < static_cast<std::size_t>(kEntryWords * count)) {
    // Room for the directory as it grows; what was seen is let go.
    seen.words.assign(static_cast<std::size_t>(kEntryWords * std::max<std::int64_t>(2 * count, 1024)), 0);
    seen.entries = 0;
  }
  const std::size_t room = seen.words.size();
  // Entries k1..k2 in the store and as seen: the same number of words.
  const auto live = [&](std::int64_t k2) { return first_top - (kEntryWords * k2 - 1); };
  const auto kept = [&](std::int64_t k2) { return seen.words.data() + (room - static_cast<std::size_t>(kEntryWords * k2)); };
  std::int64_t end = 0;
  bool before_as_seen = true;  // the entry before the run (none for entry 1) is as seen
  std::vector<std::pair<std::int64_t, std::int64_t>> walked;
  for (std::int64_t k1 = 1; k1 <= count; k1 += kChainBlock) {
    const std::int64_t k2 = std::min(count, k1 + kChainBlock - 1);
    const std::size_t bytes = static_cast<std::size_t>(kEntryWords * (k2 - k1 + 1)) * 4;
    const bool as_seen = k2 <= seen.entries && std::memcmp(live(k2), kept(k2), bytes) == 0;
    for (std::int64_t k = k1; k <= k2; ++k) {
      const std::int32_t* top = first_top - kEntryWords * (k - 1);
      if (!as_seen || (k == k1 && !before_as_seen)) {
        const std::int64_t diff = std::int64_t{top[-2]} - end;
        if (diff >= 21) {
          const std::int32_t T = top_of(k);
          error_line("3100 ", {num(diff), num(k), std::string_view(word_chars(T), 4), std::string_view(word_chars(T - 1), 4)});
          return 1;
        }
      }
      // Within a run as seen only its last entry's end is wanted.
      if (!as_seen || k == k2)
        if (block_end(top, k, end) != 0) return 1;
      if (as_seen && k < k2) k = k2 - 1;
    }
    if (!as_seen) walked.emplace_back(k1, k2);
    before_as_seen = as_seen;
  }
  if (end != s.pub.last_word) {
    error_line("3110 ", {num(end), s.pub.last_word});
    return 1;
  }
  for (const auto& [k1, k2] : walked)
    std::memcpy(kept(k2), live(k2), static_cast<std::size_t>(kEntryWords * (k2 - k1 + 1)) * 4);
  seen.entries = count;
  return 0;
}

// Step 4 for the entries first..last: each that is a hole and has a hole
// after it becomes one hole "*basura*" with it.
int merge_holes(std::int64_t first, std::int64_t last) {
  PoolCore& s = state();
  for (std::int64_t k = std::max<std::int64_t>(first, 1); k <= last && k < s.pub.entries; ++k) {
    while (k < s.pub.entries && is_hole(k) && is_hole(k + 1)) {
      std::int64_t from = 1;
      if (k > 1) {
        Entry prev;
        if (read_entry(top_of(k - 1), prev) != 0) return 1;
        from = prev.end() + 1;
      }
      const std::int64_t to = k + 2 <= s.pub.entries ? raw_entry(top_of(k + 2)).start - 1 : s.pub.last_word;
      write_hole(k, "*basura*", from, to - from + 1);
      remove_entry(k + 1);
    }
  }
  return 0;
}

}  // namespace

void directory_replaced() { state().whole_merge_due = true; }

int directory_check(std::int64_t changed) {
  PoolCore& s = state();
  // 1. The last entry is never a hole.
  while (s.pub.entries > 0 && is_hole(s.pub.entries)) {
    const std::int64_t k = s.pub.entries;
    std::int64_t below = 0;
    if (k > 1) {
      Entry prev;
      if (read_entry(top_of(k - 1), prev) != 0) return 1;
      below = prev.end();
    }
    set_last_word(below);
    index_forget(k);
    std::memset(word_chars(top_of(k) - 8), 0, 36);
    s.pub.entries = static_cast<std::int32_t>(k - 1);
  }
  // 2 and 3. The chain of blocks holds together.
  if (check_chain() != 0) return 1;
  // 4. Neighbouring holes become one.  Each operation keeps the rest of the
  // directory free of them, so only the pairs that take in the entries it
  // changed need looking at, unless the directory was replaced as a whole.
  if (s.whole_merge_due) {
    if (merge_holes(1, s.pub.entries) != 0) return 1;
    s.whole_merge_due = false;
    return 0;
  }
  return merge_holes(changed - 1, changed + 1);
}

bool pool_invariants_hold(std::string* why, bool check_free_words) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const PoolCore& s = state();
  const std::int64_t count = s.pub.entries;
  const std::int64_t L = s.pub.last_word;
  if (count < 0 || L < 0 || L > kPoolWords - 9 * count) return fail("last word reaches the directory");
  std::int64_t end = 0;
  bool prev_hole = false;
  std::vector<std::pair<std::array<char, 8>, std::array<char, 8>>> names;
  std::vector<std::pair<std::int64_t, std::int64_t>> free_runs;  // words that must be zero
  for (std::int64_t k = 1; k <= count; ++k) {
    Entry e = raw_entry(top_of(k));
    char letter;
    int size;
    if (decode_type(e.type_text(), letter, size).result != TypeCheck::Ok)
      return fail("entry " + std::to_string(k) + ": bad type");
    if (e.nf < 0 || e.nc < 1 || e.np < 1 || (!e.hole() && e.nf < 1))
      return fail("entry " + std::to_string(k) + ": bad dimensions");
    const std::int64_t len = block_words(e.nf, e.nc, e.np, size);
    const std::int64_t diff = e.start - end;
    if (diff < 1) return fail("entry " + std::to_string(k) + ": overlaps the block before");
    if (diff > 20) return fail("entry " + std::to_string(k) + ": more than 19 alignment words before it");
    if (!e.hole() && aligned_first(e.start - 1, size) != e.start)
      return fail("entry " + std::to_string(k) + ": block not aligned");
    if (e.hole() && prev_hole) return fail("entries " + std::to_string(k - 1) + " and " + std::to_string(k) + " are both holes");
    if (e.hole() && (e.nc != 1 || e.np != 1 || e.prefix != kBlankPrefix || e.type_text() != "E   "))
      return fail("entry " + std::to_string(k) + ": malformed hole");
    if (!e.hole()) names.emplace_back(e.name, e.prefix);
    for (std::int64_t w = end + 1; w < e.start; ++w)  // alignment words
      if (word(w) != 0) return fail("alignment word " + std::to_string(w) + " is not zero");
    if (e.hole()) free_runs.emplace_back(e.start, e.start + len - 1);
    prev_hole = e.hole();
    end = e.start + len - 1;
  }
  if (count > 0 && prev_hole) return fail("the last entry is a hole");
  std::sort(names.begin(), names.end());
  if (const auto twin = std::adjacent_find(names.begin(), names.end()); twin != names.end())
    return fail("two arrays " + std::string(twin->first.data(), 8) + " under one prefix");
  if (end != L) return fail("the top block ends at " + std::to_string(end) + ", L is " + std::to_string(L));
  if (check_free_words) {
    if (!index_matches_directory(why)) return false;
    // Between the top block and the directory: the words that data or
    // entries ever used, and a stretch above them.
    constexpr std::int64_t kBeyond = 4096;
    const std::int64_t directory_bottom = kPoolWords - 9 * count;
    free_runs.emplace_back(L + 1, std::min<std::int64_t>(std::max<std::int64_t>(s.high_water, L) + kBeyond,
                                                         directory_bottom));
    free_runs.emplace_back(std::max<std::int64_t>(L + 1, kPoolWords - 9 * std::int64_t{s.max_entries} + 1),
                           directory_bottom);
    for (const auto& [from, to] : free_runs)
      for (std::int64_t w = from; w <= to; ++w)
        if (word(w) != 0) return fail("free word " + std::to_string(w) + " is not zero");
  }
  return true;
}

void debug_check() {
#ifndef NDEBUG
  std::string why;
  const bool ok = pool_invariants_hold(&why, false);
  assert(ok && "pool directory invariants");
  (void)ok;
#endif
}

// ---- messages -------------------------------------------------------------------

std::string_view error_heading() {
  static const std::string heading = padded("***ERROR    En la gestión de MATRICES DINAMICAS."_l1, 55);
  return heading;
}

bool unit_usable(int unit) { return unit >= 0 && unit_is_open(unit); }

void report_list(std::initializer_list<FmtArg> items) {
  const int unit = state().pub.report_unit;
  if (!unit_usable(unit)) return;
  write_list(unit, items);
}

void error_line(std::string_view code, std::initializer_list<FmtArg> items) {
  const int unit = state().pub.report_unit;
  if (!unit_usable(unit)) return;
  std::vector<FmtArg> all;
  all.reserve(items.size() + 2);
  all.emplace_back(error_heading());
  all.emplace_back(code);
  all.insert(all.end(), items.begin(), items.end());
  write_record(unit, list_directed(all));
}

void failure_line(std::string_view op, std::string_view name) {
  const int unit = state().pub.report_unit;
  if (!unit_usable(unit)) return;
  write_list(unit, {"            Operacion " + std::string(op) + " para ", name});
}

int find_entry(std::string_view op, std::string_view code, std::string_view name, std::int32_t& top,
               Entry& e) {
  switch (search(name, top)) {
    case Search::NotFound:
      error_line(code, {name, " ", prefix1(), prefix2()});
      return 1;
    case Search::Refused:
      failure_line(op, name);
      return 1;
    case Search::Found:
      break;
  }
  if (read_entry(top, e) != 0) {
    failure_line(op, name);
    return 1;
  }
  return 0;
}

void trace_line(std::initializer_list<FmtArg> rest) {
  const int unit = state().pub.report_unit;
  if (!state().pub.trace || !unit_usable(unit)) return;
  std::vector<FmtArg> all;
  all.reserve(rest.size() + 1);
  all.emplace_back(" MEMORIA DINAMICA.");
  all.insert(all.end(), rest.begin(), rest.end());
  write_record(unit, list_directed(all));
}

std::string_view prefix1() { return {state().prefix.data(), 4}; }
std::string_view prefix2() { return {state().prefix.data() + 4, 4}; }

}  // namespace pool

// ---- views ------------------------------------------------------------------------

std::int16_t* IA2(std::int64_t e) { return reinterpret_cast<std::int16_t*>(pool::store_base()) + (e - 1); }
std::int32_t* IA(std::int64_t e) { return reinterpret_cast<std::int32_t*>(pool::store_base()) + (e - 1); }
float* RA(std::int64_t e) { return reinterpret_cast<float*>(pool::store_base()) + (e - 1); }
double* DA(std::int64_t e) { return reinterpret_cast<double*>(pool::store_base()) + (e - 1); }
std::int32_t* LA(std::int64_t e) { return IA(e); }
char* CHA(std::int64_t e) { return reinterpret_cast<char*>(pool::store_base()) + 4 * (e - 1); }
char* CHA8(std::int64_t e) { return reinterpret_cast<char*>(pool::store_base()) + 8 * (e - 1); }
char* CHA12(std::int64_t e) { return reinterpret_cast<char*>(pool::store_base()) + 12 * (e - 1); }
char* CHA40(std::int64_t e) { return reinterpret_cast<char*>(pool::store_base()) + 40 * (e - 1); }
char* CHA80(std::int64_t e) { return reinterpret_cast<char*>(pool::store_base()) + 80 * (e - 1); }

std::byte* pool_word(std::int64_t w) { return pool::store_base() + 4 * (w - 1); }

const PoolState& pool_state() { return pool::state().pub; }

std::string_view current_prefix() { return {pool::state().prefix.data(), 8}; }

// ---- set-up and owner prefix ---------------------------------------------------------

int INIMD() {
  pool::PoolCore& s = pool::state();
  s.pub.report_unit = FICHSES.IFERR;
  s.pub.entries = 0;
  s.pub.last_word = 0;
  s.entry_length = kEntryWords;
  s.pub.trace = false;
  s.prefix.fill(' ');
  s.folder.clear();
  s.registry_count = 0;
  s.registry.fill(pool::RegistrySlot{});
  s.reserve = pool::kReserveFactor;
  pool::zero_store();
  return 0;
}

int UNIMD() {
  pool::state().pub.report_unit = FICHSES.IFERR;
  return 0;
}

int PONPREF(std::string_view half1, std::string_view half2) {
  if (half1.empty() || half1.size() > 4 || half2.empty()) {
    pool::error_line("3010 ", {half1, half2});
    return 1;
  }
  pool::PoolCore& s = pool::state();
  std::memcpy(s.prefix.data(), half1.data(), half1.size());
  std::memcpy(s.prefix.data() + 4, half2.data(), std::min<std::size_t>(half2.size(), 4));
  return 0;
}

int COGPREF(std::string& half1, std::string& half2) {
  if (half1.empty() || half1.size() > 4 || half2.empty()) {
    pool::error_line("3010 ", {half1, half2});
    return 1;
  }
  const pool::PoolCore& s = pool::state();
  half1.replace(0, half1.size(), s.prefix.data(), half1.size());
  const std::size_t n2 = std::min<std::size_t>(half2.size(), 4);
  half2.replace(0, n2, s.prefix.data() + 4, n2);
  return 0;
}

GuardaPrefijo::GuardaPrefijo() {
  saved_ = COGPREF(half1_, half2_) == 0;
  pending_ = saved_;
}

GuardaPrefijo::~GuardaPrefijo() {
  if (pending_) PONPREF(half1_, half2_);
}

int GuardaPrefijo::set(std::string_view half1, std::string_view half2) {
  pending_ = saved_;
  return PONPREF(half1, half2) == 0 ? 0 : 1;
}

int GuardaPrefijo::restore() {
  if (!saved_) return 1;
  pending_ = false;
  return PONPREF(half1_, half2_) == 0 ? 0 : 1;
}

}  // namespace core

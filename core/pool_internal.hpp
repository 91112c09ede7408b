// Internals of the named-array pool MEMDIN, shared by its source files.
//
// The store is one anonymous mapping of kPoolWords 32-bit words.  Blocks of
// arrays grow up from word 1; the directory TCM grows down from the top word,
// nine words per entry.  Entry k (from 1) has its top word
// T = kPoolWords - 9(k - 1):
//
//     T     name characters 1-4        T-5  np, layers
//     T-1   name characters 5-8        T-6  type string, 4 characters
//     T-2   first word of the block    T-7  owner prefix, first half
//     T-3   nf, rows (fastest index)   T-8  owner prefix, second half
//     T-4   nc, columns
//
// A hole is an entry whose name begins with '*': a run of nf words that no
// array uses, type "E   ", nc = np = 1, blank prefix.
//
// Invariants of the directory (kept by every operation, checked by
// pool_invariants_hold):
//   1. Entries are in ascending order of first word; the last entry owns the
//      topmost block, which ends at the last occupied word L.
//   2. Every block begins 1 to 20 words after the end of the block before it
//      (after word 0 for the first); the words between are alignment words.
//   3. The last entry is never a hole; no two neighbouring entries are holes.
//   4. Blocks do not overlap and stay below the lowest directory word.
//   5. No two arrays share both name and prefix, so the directory search
//      finds at most one entry per visibility rule.
//   6. Every word outside the blocks and the directory entries is zero, so a
//      new array starts zero without being written.
//   7. The index (below) gives, for the name and prefix of every array, its
//      entry number, and nothing else; it knows the entries named "TCF1"
//      and counts the holes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/format.hpp"
#include "core/pool.hpp"

namespace core::pool {

inline constexpr std::int32_t kGlobalWord = 0x23232323;  // "####"
inline constexpr int kReserveFactor = 2;
inline constexpr int kFolderLength = 60;                 // saved-pool folder
inline constexpr int kSavedPoolUnit = 97;                // unit of the saved-pool file

// One slot of the position registry.
struct RegistrySlot {
  std::int32_t position = 0;
  bool moved = false;
  bool hold = false;
};

// The bookkeeping kept beside the store.
struct PoolCore {
  PoolState pub;                            // entries, L, trace, report unit
  std::array<char, 8> prefix{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // current owner prefix, two halves
  int entry_length = kEntryWords;
  int reserve = kReserveFactor;
  std::string folder;                       // saved-pool folder, no trailing blanks
  int registry_count = 0;
  std::array<RegistrySlot, kRegistrySlots> registry{};
  // Highest L and largest entry count since the store was last zeroed: the
  // words that may be non-zero lie below the one and above the other.
  std::int32_t high_water = 0;
  std::int32_t max_entries = 0;
  // Set when the directory is replaced as a whole; cleared by the next check.
  bool whole_merge_due = false;
};
PoolCore& state();

// ---- store --------------------------------------------------------------

extern std::byte* g_store_base;  // null until the store is first used
std::byte* map_store_once();
inline std::byte* store_base() {
  std::byte* b = g_store_base;
  return b ? b : map_store_once();
}
// Word w (from 1) as a 32-bit integer.
inline std::int32_t& word(std::int64_t w) {
  return reinterpret_cast<std::int32_t*>(store_base())[w - 1];
}
inline char* word_chars(std::int64_t w) { return reinterpret_cast<char*>(store_base()) + 4 * (w - 1); }
// Sets the words from..to (inclusive) to zero; pages wholly inside the range
// are given back to the system rather than written.
void zero_words(std::int64_t from, std::int64_t to);
// Makes the pages of a large range of the store that is about to be
// written, all in one call; the store reads the same afterwards.
void prepare_pages(std::byte* begin, std::size_t bytes);
// Zeroes the whole store cheaply.
void zero_store();
// L changes only through here, so the high-water mark stays right.
void set_last_word(std::int64_t L);

// ---- rules ----------------------------------------------------------------

// Type rule without its lines: the result and, for Length and Size, the
// number the error line shows.
struct TypeCheck {
  enum Result { Ok, Length, Letter, Character, Size } result;
  int value;
};
TypeCheck decode_type(std::string_view type, char& letter, int& size);
// Type rule: letter and element size in bytes, or 1 after its error line.
int type_rule(std::string_view type, char& letter, int& size);
// Element size of the stored type word of the entry with top word T; 0 when
// the type rule refuses it.
int stored_size(std::int32_t top);
// Name rule: the two 4-character words, or 1 after its error line.
int name_rule(std::string_view name, std::array<char, 8>& words);
// Alignment rule for a block of element size z after c words in use.
int align(std::int64_t c, int size, std::int64_t& first, std::int64_t& position);
// Alignment rule for a size known to be valid.
std::int64_t aligned_first(std::int64_t c, int size);
// Position of a block beginning at word s in the view of element size z.
std::int64_t position_of(std::int64_t s, int size);
// Words of a block of nf x nc x np elements of z bytes (exact, saturating).
std::int64_t block_words(std::int64_t nf, std::int64_t nc, std::int64_t np, int size);

// ---- directory ------------------------------------------------------------

inline std::int32_t top_of(std::int64_t k) { return static_cast<std::int32_t>(kPoolWords - 9 * (k - 1)); }
inline std::int64_t index_of(std::int32_t top) { return (kPoolWords - top) / 9 + 1; }

struct Entry {
  std::int32_t top = 0;
  std::array<char, 8> name{};
  std::int32_t start = 0, nf = 0, nc = 0, np = 0;
  std::array<char, 4> type{};
  std::array<char, 8> prefix{};
  char letter = ' ';
  int size = 0;
  std::int64_t length = 0;    // words of the block
  std::int64_t position = 0;  // element number in the view of its size
  std::int64_t end() const { return start + length - 1; }
  bool hole() const { return name[0] == '*'; }
  std::string_view name_text() const { return {name.data(), 8}; }
  std::string_view type_text() const { return {type.data(), 4}; }
  std::string_view prefix1() const { return {prefix.data(), 4}; }
  std::string_view prefix2() const { return {prefix.data() + 4, 4}; }
};

// The raw fields of the entry with top word T.
Entry raw_entry(std::int32_t top);
// The entry with its type decoded; 1 after the type rule's line.
int read_entry(std::int32_t top, Entry& e);
// Writes every field of entry k.
void write_entry(std::int64_t k, const std::array<char, 8>& name, std::int64_t start, std::int64_t nf,
                 std::int64_t nc, std::int64_t np, std::string_view type, const std::array<char, 8>& prefix);
// Writes entry k as a hole of the given name over words start .. start+nwords-1.
void write_hole(std::int64_t k, std::string_view name, std::int64_t start, std::int64_t nwords);
bool is_hole(std::int64_t k);
// Opens a zeroed entry at k + 1 by moving entries k+1..count down nine words.
void insert_entry_after(std::int64_t k);
// Removes entry k by moving the later entries up nine words.
void remove_entry(std::int64_t k);

enum class Search { Found, NotFound, Refused };
// The directory search under the current prefix (with "####" and "TCF1").
Search search(std::string_view name, std::int32_t& top);
// The directory search and the read of the entry found: 0; 1 after the
// error line CODE when NAME is missing, or after the failure line of OP.
int find_entry(std::string_view op, std::string_view code, std::string_view name, std::int32_t& top,
               Entry& e);
// The directory check run after an operation changed the directory at
// entry CHANGED: the entry it wrote, made into a hole, removed (the entries
// after it moved up) or inserted a hole after.  Only there can neighbouring
// holes have appeared; the chain of blocks is checked whole.
int directory_check(std::int64_t changed);
// The directory was taken as a whole from elsewhere (a saved pool): the
// next check looks for neighbouring holes everywhere.
void directory_replaced();

// ---- directory index (pool_index.cpp) ---------------------------------------
// Every change of an entry's name or prefix, of its being a hole, or of its
// number goes through these, so that the index stays exact.

void index_clear();
// Entry k, as its words now stand, enters the index / leaves it.
void index_note(std::int64_t k);
void index_forget(std::int64_t k);
// The entries that were first..last now stand delta places further.
void index_shift(std::int64_t first, std::int64_t last, int delta);
// The index made anew from the directory.
void index_rebuild();
// The entry the directory search finds for a name (its two words) under a
// prefix, with "####" and "TCF1" as the search has them; 0 none.
std::int32_t index_find(const std::array<char, 8>& name, const std::array<char, 8>& prefix);
// The entry of the array of exactly that name and prefix; 0 none.
std::int32_t index_find_exact(const std::array<char, 8>& name, const std::array<char, 8>& prefix);
// Holes in the directory.
std::int64_t index_holes();
// Invariant 7.
bool index_matches_directory(std::string* why);

// Checks invariants 1-7; with check_free_words false, only the alignment
// words of invariant 6 are read, not the holes and the free top, and the
// index is not checked (cheap enough for every operation).
bool pool_invariants_hold(std::string* why = nullptr, bool check_free_words = true);
// Debug builds assert the cheap invariants at the end of every operation.
void debug_check();

// ---- messages -------------------------------------------------------------

std::string_view error_heading();  // 55 characters
bool unit_usable(int unit);
// One list-directed record to the report unit.
void report_list(std::initializer_list<FmtArg> items);
// Error heading, the number text and the items, as one record.
void error_line(std::string_view code, std::initializer_list<FmtArg> items);
// "            Operacion <op> para <name>".
void failure_line(std::string_view op, std::string_view name);
// " MEMORIA DINAMICA." followed by the rest, when the trace is on.
void trace_line(std::initializer_list<FmtArg> rest);
inline bool tracing() { return state().pub.trace; }
std::string_view prefix1();
std::string_view prefix2();

// Integers for messages: 4 bytes when they fit, so that list-directed
// records use the common width.
inline FmtArg num(std::int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return FmtArg(static_cast<std::int32_t>(v));
  return FmtArg(v);
}

// ---- memory probe -----------------------------------------------------------

// Bytes of memory available to the program, from /proc/meminfo; negative
// when it cannot be read.  Tests replace it.
std::function<std::int64_t()>& available_bytes_source();
// The estimate E in 4-byte elements for a number of available bytes.
std::int64_t memdisp_elements(std::int64_t available_bytes);
// The last byte amount reported by MEMDISP.
std::int64_t& memdisp_last_reported();

}  // namespace core::pool

namespace core {
using pool::pool_invariants_hold;
}

// Long random sequences of pool operations against a plain reference model
// of name -> (type, shape, contents).  After every step the directory
// invariants must hold (the index among them), every array must hold
// exactly what the model says, and the search must find, for every name
// under every prefix, the entry a scan of the directory finds.  Runs that
// start with a large ballast array leave only a few thousand words at the
// top, so that the fill bands, the splits and exhaustion are reached again
// and again.
#include <cstring>
#include <map>
#include <random>

#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

// What the model expects of one array. The size is kept beside the type because several spellings,
// such as E, E4 and E0, mean the same element.
struct Ref {
  std::string type;  // as given, at most 4 characters
  int size = 0;      // element size in bytes
  int nf = 0, nc = 0, np = 0;
  std::vector<std::byte> data;  // nf*nc*np elements of `size` bytes
};

// Valid spellings only, so a refused CREA can never be due to the type. Several are equivalent on
// purpose, with blanks inside or a zero length.
constexpr std::string_view kTypes[] = {"E",  "E2", "E4", "E 4", "E0",  "R",   "R4",   "D",    "D8", "L",
                                       "L4", "A",  "A4", "A8",  "A12", "A40", "A80", "A 8 ", "A8 0"};

// Works out the element size apart from pool::type_rule, so that the model does not inherit a
// mistake from it. Blanks between digits are skipped: "A8 0" gives 80. No digits, or a zero as in
// "E0", gives the default, 8 for D and 4 for the rest.
int size_of(std::string_view type) {
  int n = 0;
  for (char c : type.substr(1))
    if (c != ' ') n = n * 10 + (c - '0');
  if (n != 0) return n;
  return type[0] == 'D' ? 8 : 4;
}

// The directory search as a scan from entry 1: the first array of the name
// under the prefix or under "####", or named "TCF1" (any prefix) when the
// name begins "TCF1".  0 when none.
std::int64_t scan(std::string_view name, std::string_view prefix) {
  const std::string n = padded(name, 8), p = padded(prefix, 8);
  for (std::int64_t k = 1; k <= pool_state().entries; ++k) {
    const pool::Entry e = pool::raw_entry(pool::top_of(k));
    const std::string en(e.name.data(), 8), ep(e.prefix.data(), 8);
    // A hole keeps most of the deleted array's name, so it has to be passed over before names are
    // compared.
    if (e.hole()) continue;
    if (en == n && (ep == p || ep == "########")) return k;
    // The work-file table answers to any name beginning with TCF1, under any prefix. If an array
    // TCF1X visible under the prefix stands before it in the directory, that one is returned
    // first.
    if (n.starts_with("TCF1") && en == "TCF1    ") return k;
  }
  return 0;
}

constexpr std::string_view kPrefixes[] = {"Vortane ", "Ulvo90  ", "########"};

// The search under each prefix agrees with the scan for every name.
::testing::AssertionResult search_matches_scan(const std::vector<std::string>& names) {
  // COGPREF returns as many characters as each argument holds, so both strings must be four long
  // for the caller's prefix to come back whole.
  std::string h1 = "    ", h2 = "    ";
  COGPREF(h1, h2);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  for (std::string_view prefix : kPrefixes) {
    PONPREF(prefix.substr(0, 4), prefix.substr(4));
    for (const std::string& name : names) {
      std::int32_t top = 0;
      // Any outcome other than Found becomes 0, the value scan returns when there is no match, so
      // absent names are compared as well.
      const std::int64_t found = pool::search(name, top) == pool::Search::Found ? pool::index_of(top) : 0;
      if (found != scan(name, prefix)) {
        result = ::testing::AssertionFailure()
                 << name << " under " << prefix << ": entry " << found << ", the scan finds " << scan(name, prefix);
        // Leaves only the loop over names. The function must still reach the PONPREF at its end,
        // or the caller's next operations would run under the wrong prefix.
        break;
      }
    }
  }
  PONPREF(h1, h2);
  return result;
}

// Each step method draws one operation, applies it to the pool and, if it succeeded, makes the
// same change to the model. run() chooses the steps and compares pool and model after each. All
// draws come from rng, so a seed and step number in a failure message are enough to repeat it.
class PoolRandom : public PoolTest {
 protected:
  std::mt19937 rng;
  std::map<std::string, Ref> model;
  // Zero when the run has no ballast. The ballast array is not in the model, so pool_matches_model
  // adds one to the expected number of arrays when this is positive.
  std::int64_t ballast_words = 0;
  // How often each outcome occurred. The tests demand minimum values, so that a run which never
  // reached a hole or a full pool does not pass unnoticed.
  struct Counts {
    int created = 0, in_hole = 0, no_room = 0, deleted = 0, enlarged = 0, reduced = 0, compacted = 0,
        renamed = 0, recreated = 0, failed_enlarge = 0;
  } counts;

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // Forty names are few enough that creations and renames often meet an existing array. LARGO_30
  // to LARGO_39 have 8 characters, the longest name accepted.
  std::string random_name() {
    const int i = uniform(0, 39);
    return (i < 30 ? "N" : "LARGO_") + std::to_string(i);
  }

  // Must build the same forty names as random_name, or the search would go unchecked for some of
  // them.
  static const std::vector<std::string>& all_names() {
    static const std::vector<std::string> names = [] {
      std::vector<std::string> n;
      for (int i = 0; i < 40; ++i) n.push_back((i < 30 ? "N" : "LARGO_") + std::to_string(i));
      return n;
    }();
    return names;
  }

  // The model must not be empty: the upper bound would be -1, which the distribution does not
  // allow. Callers test for this first.
  std::string existing_name() {
    auto it = model.begin();
    std::advance(it, uniform(0, static_cast<int>(model.size()) - 1));
    return it->first;
  }

  void random_shape(int& nf, int& nc, int& np, int max_elements) {
    // An ordinary draw has at most 24 * 5 * 3 = 360 elements and fits either limit in use, 400 or
    // 2000. Only the one draw in ten with a long first dimension can exceed it and be repeated.
    do {
      nf = uniform(1, 24);
      nc = uniform(1, 5);
      np = uniform(1, 3);
      if (uniform(0, 9) == 0) nf = uniform(1, max_elements);
    } while (nf * nc * np > max_elements);
  }

  // Fills a new array through its typed view with a recognisable pattern.
  void fill(const std::string& name, Ref& r, int pos) {
    const std::int64_t n = std::int64_t{r.nf} * r.nc * r.np;
    const std::uint32_t seed = static_cast<std::uint32_t>(rng());
    for (std::int64_t e = 0; e < n; ++e) {
      // The multiplier spreads neighbouring element numbers over all 32 bits and the seed differs
      // between arrays, so data shifted by an element or taken from another array will hardly ever
      // compare equal.
      const std::uint32_t v = seed ^ static_cast<std::uint32_t>(e * 2654435761u);
      switch (r.type[0]) {
        case 'E':
          if (r.size == 2)
            IA2(pos)[e] = static_cast<std::int16_t>(v);
          else
            IA(pos)[e] = static_cast<std::int32_t>(v);
          break;
        case 'R': RA(pos)[e] = static_cast<float>(v % 100000) / 7.f; break;
        case 'D': DA(pos)[e] = static_cast<double>(v) / 3.0; break;
        case 'L': LA(pos)[e] = static_cast<std::int32_t>(v & 1); break;
        default: {
          char* t = r.size == 4    ? CHA(pos + e)
                    : r.size == 8  ? CHA8(pos + e)
                    : r.size == 12 ? CHA12(pos + e)
                    : r.size == 40 ? CHA40(pos + e)
                                   : CHA80(pos + e);
          for (int c = 0; c < r.size; ++c) t[c] = static_cast<char>('A' + (v + c + name.size()) % 26);
        }
      }
    }
    const auto e = entry_of(name);
    // The model keeps the bytes as stored, read back through the directory entry. Later
    // comparisons are therefore exact, with no rounding question for R and D.
    r.data.assign(element_bytes_of(e), element_bytes_of(e) + n * r.size);
  }

  // Finds the first element from the start word and the element size. An A12 array starting at
  // word 7 has position 3, so its data begin (3 - 1) * 12 = 24 bytes into the store, which is word
  // 7 again.
  static const std::byte* element_bytes_of(const pool::Entry& raw) {
    char letter;
    int size;
    pool::type_rule(raw.type_text(), letter, size);
    return pool_word(1) + (pool::position_of(raw.start, size) - 1) * size;
  }

  ::testing::AssertionResult pool_matches_model() {
    std::string why;
    // Checked first, because the counts and searches below read the directory and mean little if
    // it is broken.
    if (!pool_invariants_hold(&why)) return ::testing::AssertionFailure() << why;
    int arrays = 0;
    for (int k = 1; k <= pool_state().entries; ++k)
      if (!entry_at(k).hole()) ++arrays;
    // The loop over the model can only notice missing arrays. Comparing the number of arrays also
    // catches one that should have been deleted.
    const int expected_arrays = static_cast<int>(model.size()) + (ballast_words > 0 ? 1 : 0);
    if (arrays != expected_arrays)
      return ::testing::AssertionFailure() << arrays << " arrays, the model has " << expected_arrays;
    for (const auto& [name, r] : model) {
      std::int32_t top = 0;
      if (pool::search(name, top) != pool::Search::Found) return ::testing::AssertionFailure() << name << " missing";
      const auto e = pool::raw_entry(top);
      if (e.nf != r.nf || e.nc != r.nc || e.np != r.np)
        return ::testing::AssertionFailure() << name << " has another shape";
      if (std::string(e.type_text()) != padded(r.type, 4))
        return ::testing::AssertionFailure() << name << " has type " << e.type_text();
      if (std::memcmp(element_bytes_of(e), r.data.data(), r.data.size()) != 0)
        return ::testing::AssertionFailure() << name << " has other contents";
    }
    return ::testing::AssertionSuccess();
  }

  void step_create() {
    const std::string name = random_name();
    Ref r;
    r.type = std::string(kTypes[uniform(0, static_cast<int>(std::size(kTypes)) - 1)]);
    r.size = size_of(r.type);
    random_shape(r.nf, r.nc, r.np, ballast_words > 0 ? 400 : 2000);
    // Taken before the creation: a new array that starts at or below the old last word can only
    // have been placed in a hole.
    const std::int32_t last_before = pool_state().last_word;
    int pos = 0;
    const int rc = CREA(name, r.type, r.nf, r.nc, r.np, pos);
    // An existing name must be refused whether or not there is room, so this case is settled
    // before a failure is counted as lack of room.
    if (model.count(name)) {
      EXPECT_EQ(rc, 1) << "CREA of an existing " << name;
      return;
    }
    if (rc != 0) {
      ++counts.no_room;
      return;
    }
    ++counts.created;
    if (entry_of(name).start <= last_before) ++counts.in_hole;
    // Has to come before the move into the model, since fill also stores the bytes in r.
    fill(name, r, pos);
    model[name] = std::move(r);
  }

  void step_delete() {
    // One deletion in ten takes any of the forty names, so that deleting a missing array, which
    // must return 1, is tried as well.
    const std::string name = model.empty() || uniform(0, 9) == 0 ? random_name() : existing_name();
    const int rc = BORRA(name);
    EXPECT_EQ(rc, model.count(name) ? 0 : 1) << "BORRA " << name;
    if (rc == 0) ++counts.deleted;
    model.erase(name);
  }

  void step_enlarge() {
    if (model.empty()) return;
    const std::string name = existing_name();
    Ref& r = model[name];
    const int dnf = uniform(0, 3), dnc = uniform(0, 2), dnp = uniform(0, 1);
    // On failure the model stays as it was, and the comparison after the step then proves that a
    // refused enlargement left the array untouched.
    if (AMPLIA(name, dnf, dnc, dnp) != 0) {
      ++counts.failed_enlarge;
      return;
    }
    ++counts.enlarged;
    Ref grown = r;
    grown.nf += dnf;
    grown.nc += dnc;
    grown.np += dnp;
    // Elements added by an enlargement must read as zero.
    grown.data.assign(std::size_t(grown.nf) * grown.nc * grown.np * grown.size, std::byte{0});
    // With column storage, column j of plane k starts at j * nf + k * nf * nc, so a longer column
    // moves all those after it. Growing 2 x 2 to 3 x 2 takes the second column from element 2 to
    // element 3.
    for (int k = 0; k < r.np; ++k)
      for (int j = 0; j < r.nc; ++j)
        std::memcpy(&grown.data[(std::size_t(j) * grown.nf + std::size_t(k) * grown.nf * grown.nc) * r.size],
                    &r.data[(std::size_t(j) * r.nf + std::size_t(k) * r.nf * r.nc) * r.size],
                    std::size_t(r.nf) * r.size);
    r = std::move(grown);
  }

  void step_reduce() {
    if (model.empty()) return;
    const std::string name = existing_name();
    Ref& r = model[name];
    // Each cut is at most the dimension less one, so at least one element remains.
    const int rnf = uniform(0, r.nf - 1), rnc = uniform(0, r.nc - 1), rnp = uniform(0, r.np - 1);
    if (REDUCE(name, rnf, rnc, rnp) != 0) return;  // no room for the hole's entry
    ++counts.reduced;
    Ref small = r;
    small.nf -= rnf;
    small.nc -= rnc;
    small.np -= rnp;
    small.data.assign(std::size_t(small.nf) * small.nc * small.np * small.size, std::byte{0});
    // The leading part of each dimension survives. Cutting 3 x 2 to 2 x 2 drops the last row, and
    // the second column moves from element 3 to element 2.
    for (int k = 0; k < small.np; ++k)
      for (int j = 0; j < small.nc; ++j)
        std::memcpy(&small.data[(std::size_t(j) * small.nf + std::size_t(k) * small.nf * small.nc) * r.size],
                    &r.data[(std::size_t(j) * r.nf + std::size_t(k) * r.nf * r.nc) * r.size],
                    std::size_t(small.nf) * r.size);
    r = std::move(small);
  }

  void step_rename() {
    if (model.empty()) return;
    const std::string old_name = existing_name();
    const std::string new_name = random_name();
    // The new name may belong to another array. The rename must succeed even then, and the model
    // drops the array that had the name by assigning over it.
    ASSERT_EQ(CAMBIA(old_name, new_name), 0) << old_name << " -> " << new_name;
    ++counts.renamed;
    if (old_name == new_name) return;
    Ref r = std::move(model[old_name]);
    model.erase(old_name);
    model[new_name] = std::move(r);
  }

  void step_recreate() {
    const std::string name = random_name();
    Ref r;
    r.type = std::string(kTypes[uniform(0, static_cast<int>(std::size(kTypes)) - 1)]);
    r.size = size_of(r.type);
    random_shape(r.nf, r.nc, r.np, ballast_words > 0 ? 400 : 2000);
    auto it = model.find(name);
    // Half of the calls on an existing array ask for its present type and shape. The result must
    // be zeroed just the same, which would show if the old contents were simply kept.
    if (it != model.end() && uniform(0, 1) == 0) {  // often the same shape
      r.type = it->second.type;
      r.size = it->second.size;
      r.nf = it->second.nf;
      r.nc = it->second.nc;
      r.np = it->second.np;
    }
    int pos = 0;
    if (CREA_C(name, r.type, r.nf, r.nc, r.np, pos) != 0) {
      ++counts.no_room;  // the old array, if any, is back as it was
      return;
    }
    ++counts.recreated;
    r.data.assign(std::size_t(r.nf) * r.nc * r.np * r.size, std::byte{0});
    model[name] = std::move(r);
  }

  // Runs one sequence from an empty pool. ballast_free is the number of words to leave for the
  // steps, or 0 for no ballast. The prefix set here stays in force throughout, as the model's keys
  // hold only names.
  void run(unsigned seed, int steps, std::int64_t ballast_free) {
    rng.seed(seed);
    model.clear();
    ballast_words = 0;
    counts = {};
    INIMD();
    PONPREF("Vort", "ane ");
    if (ballast_free > 0) {
      // With ballast_free at 3000 the ballast takes all but 3018 words. The directory entries of
      // later arrays come out of that rest too, at 9 words each, so many small arrays also use up
      // the room.
      ballast_words = kPoolWords - 18 - ballast_free;
      int pos = 0;
      // Created first, the ballast lies below everything else, and its name is not among the
      // forty, so no step can delete, rename or resize it.
      ASSERT_EQ(CREA("LASTRE", "E", static_cast<int>(ballast_words), 1, 1, pos), 0);
    }
    for (int s = 0; s < steps; ++s) {
      // Out of 100 draws 40 create, 22 delete, 10 enlarge, 10 reduce, 4 compact, 7 rename and 7
      // recreate.
      const int op = uniform(0, 99);
      if (op < 40)
        step_create();
      else if (op < 62)
        step_delete();
      else if (op < 72)
        step_enlarge();
      else if (op < 82)
        step_reduce();
      else if (op < 86) {
        ASSERT_EQ(COMPAD(), 0);
        ++counts.compacted;
      } else if (op < 93)
        step_rename();
      else
        step_recreate();
      ASSERT_TRUE(pool_matches_model()) << "seed " << seed << ", step " << s << ", op " << op;
      ASSERT_TRUE(search_matches_scan(all_names())) << "seed " << seed << ", step " << s << ", op " << op;
    }
    err();  // drop what the failures wrote
    avs();
  }
};

TEST_F(PoolRandom, SequencesWithRoomToSpare) {
  for (unsigned seed : {1u, 2u, 3u}) {
    run(seed, 2500, 0);
    EXPECT_GT(counts.created, 500) << seed;
    EXPECT_GT(counts.in_hole, 10) << seed;
    // Without ballast the few small arrays can never fill the pool, so any refusal here is an
    // error and not lack of room.
    EXPECT_EQ(counts.no_room, 0) << seed;
  }
}

TEST_F(PoolRandom, SequencesOnANearlyFullPool) {
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    run(seed, 3000, 3000);
    EXPECT_GT(counts.created, 300) << seed;
    EXPECT_GT(counts.in_hole, 50) << seed;
    EXPECT_GT(counts.no_room, 20) << seed;
    // These minimums make sure that both the reuse of holes and the refusals for lack of room were
    // really exercised.
    EXPECT_GT(counts.failed_enlarge, 5) << seed;
  }
}

// Arrays of a few names under three prefixes, some global, some named as
// the work-file table, created, deleted, renamed, enlarged, shrunk and
// compacted away in random order: after every operation the search agrees
// with the scan of the directory for every name under every prefix.
TEST_F(PoolRandom, TheIndexFollowsEveryOperationUnderSeveralPrefixes) {
  // The list mixes ordinary names with the work-file table, a name that begins like it, and one
  // containing asterisks that is still an array and not a hole.
  const std::vector<std::string> names = {"A", "B", "C", "D", "COOR", "TCF1", "TCF1X", "vieja**"};
  for (unsigned seed : {21u, 22u}) {
    rng.seed(seed);
    INIMD();
    int holes_seen = 0, compactions = 0;
    for (int step = 0; step < 3000; ++step) {
      const std::string_view prefix = kPrefixes[uniform(0, 2)];
      // The prefix changes before each operation, so the same name may stand for different arrays,
      // or for a global one, from step to step.
      PONPREF(prefix.substr(0, 4), prefix.substr(4));
      const std::string& name = names[static_cast<std::size_t>(uniform(0, static_cast<int>(names.size()) - 1))];
      const int op = uniform(0, 99);
      int pos = 0;
      if (op < 40) {
        // Return codes are ignored here and in the calls below except COMPAD: many are refused for
        // a missing or repeated name. What counts is that the directory and the search still agree
        // afterwards.
        CREA(name, uniform(0, 1) ? "E" : "D", uniform(1, 30), 1, 1, pos);
      } else if (op < 65) {
        BORRA(name);
      } else if (op < 75) {
        CAMBIA(name, names[static_cast<std::size_t>(uniform(0, static_cast<int>(names.size()) - 1))]);
      } else if (op < 85) {
        AMPLIA(name, uniform(0, 5), 0, 0);
      } else if (op < 92) {
        REDUCE(name, uniform(0, 3), 0, 0);
      } else {
        ASSERT_EQ(COMPAD(), 0);
        ++compactions;
      }
      // Adds up the holes present after each step, so one that lasts ten steps counts ten times.
      for (int k = 1; k <= pool_state().entries; ++k) holes_seen += entry_at(k).hole() ? 1 : 0;
      std::string why;
      ASSERT_TRUE(pool_invariants_hold(&why)) << why << " (seed " << seed << ", step " << step << ")";
      ASSERT_TRUE(search_matches_scan(names)) << "seed " << seed << ", step " << step << ", op " << op;
    }
    EXPECT_GT(holes_seen, 100) << seed;
    EXPECT_GT(compactions, 50) << seed;
  }
  err();
  avs();
}

}  // namespace

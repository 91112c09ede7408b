// Benchmarks of the named-array pool: the directory search among thousands
// of arrays, creating and deleting them, compacting a fragmented pool and
// emptying it.  Each measured operation has a plain reference beside it (a
// linear scan of the same names, a memmove of the same words, a memset of
// the store), so the figures read as ratios of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/pool.hpp"

namespace {

std::vector<std::string> names_of(int n) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string name(8, ' ');
    core::NOMBRE("AR", i, name);
    names.push_back(name);
  }
  return names;
}

void fill_pool(const std::vector<std::string>& names, int elements) {
  core::INIMD();
  core::PONPREF("Vort", "ane ");
  int pos = 0;
  for (const auto& name : names) core::CREA(name, "E", elements, 1, 1, pos);
}

// BUSCA of every name among n arrays.
void BM_FindAmong(benchmark::State& state) {
  const auto names = names_of(static_cast<int>(state.range(0)));
  fill_pool(names, 4);
  int pos = 0;
  for (auto _ : state)
    for (const auto& name : names) benchmark::DoNotOptimize(core::BUSCA(name, pos));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  core::INIMD();
}
BENCHMARK(BM_FindAmong)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// Reference: the same searches as a scan of 8-byte keys in a plain array.
void BM_FindReferenceScan(benchmark::State& state) {
  const auto names = names_of(static_cast<int>(state.range(0)));
  std::vector<std::uint64_t> keys;
  for (const auto& n : names) {
    std::uint64_t k;
    std::memcpy(&k, n.data(), 8);
    keys.push_back(k);
  }
  for (auto _ : state)
    for (const auto& n : names) {
      std::uint64_t k;
      std::memcpy(&k, n.data(), 8);
      benchmark::DoNotOptimize(std::find(keys.begin(), keys.end(), k));
    }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindReferenceScan)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// CREA of n arrays, then BORRA of all of them in creation order (every
// deletion but the last leaves a hole that merges with the one before).
void BM_CreateAndDelete(benchmark::State& state) {
  const auto names = names_of(static_cast<int>(state.range(0)));
  core::INIMD();
  core::PONPREF("Vort", "ane ");
  int pos = 0;
  for (auto _ : state) {
    for (const auto& name : names) core::CREA(name, "D", 3, 1, 1, pos);
    for (const auto& name : names) core::BORRA(name);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  core::INIMD();
}
BENCHMARK(BM_CreateAndDelete)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// COMPAD of a pool of about 100 MB in 2h blocks of which every other one
// was deleted (h holes), against one memmove of the words it moves.
constexpr std::int64_t kDataWords = 25'000'000;

std::int64_t fragmented_pool(int holes) {
  const auto names = names_of(2 * holes);
  const int words = static_cast<int>(kDataWords / (2 * holes));
  core::INIMD();
  core::PONPREF("Vort", "ane ");
  int pos = 0;
  for (const auto& name : names) {
    core::CREA(name, "E", words, 1, 1, pos);
    std::memset(core::IA(pos), 0x5A, static_cast<std::size_t>(words) * 4);
  }
  core::CREA("TAPA", "E", 1, 1, 1, pos);
  for (int i = 0; i < 2 * holes; i += 2) core::BORRA(names[static_cast<std::size_t>(i)]);
  // Every block after the first hole moves once.
  return static_cast<std::int64_t>(holes) * words + 1;
}

void BM_Compact(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  std::int64_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    moved = fragmented_pool(holes);
    state.ResumeTiming();
    benchmark::DoNotOptimize(core::COMPAD());
  }
  state.SetBytesProcessed(state.iterations() * moved * 4);
  core::INIMD();
}
BENCHMARK(BM_Compact)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CompactReferenceMemmove(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const std::int64_t words = kDataWords / (2 * holes);
  const std::int64_t moved = holes * words + 1;
  std::vector<std::int32_t> buffer(static_cast<std::size_t>(kDataWords + 2), 0x5A5A5A5A);
  for (auto _ : state) {
    std::memmove(buffer.data(), buffer.data() + words, static_cast<std::size_t>(moved) * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * moved * 4);
}
BENCHMARK(BM_CompactReferenceMemmove)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

// INIMD after 100 MB of the store were written, against a memset of the
// store's 160 MB.
void BM_EmptyAfterUse(benchmark::State& state) {
  int pos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core::INIMD();
    core::CREA("USADO", "E", static_cast<int>(kDataWords), 1, 1, pos);
    std::memset(core::IA(pos), 1, static_cast<std::size_t>(kDataWords) * 4);
    state.ResumeTiming();
    core::INIMD();
  }
}
BENCHMARK(BM_EmptyAfterUse)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EmptyReferenceMemset(benchmark::State& state) {
  std::vector<std::byte> store(static_cast<std::size_t>(core::kPoolWords) * 4);
  for (auto _ : state) {
    std::memset(store.data(), 0, store.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_EmptyReferenceMemset)->Unit(benchmark::kMillisecond)->Iterations(5);

// INIMD of a pool that was barely used: the start of the program and of
// every load.
void BM_EmptyUnused(benchmark::State& state) {
  int pos = 0;
  for (auto _ : state) {
    core::CREA("POCO", "E", 100, 1, 1, pos);
    core::INIMD();
  }
}
BENCHMARK(BM_EmptyUnused)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

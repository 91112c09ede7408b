// The position registry, the memory probe, the saved pool and its folder.
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/pool_internal.hpp"
#include "pool_test_support.hpp"

namespace {

using namespace core;
using pool_test::PoolTest;

class PoolRegistry : public PoolTest {
 protected:
  void TearDown() override {
    // The source is shared program state, so the replacement made by the memory test must not
    // outlive that test.
    pool::available_bytes_source() = saved_source_;
    PoolTest::TearDown();
  }
  // Returns the flag an order leaves. PUNTMD itself returns 0 even for a refused order, so only
  // the flag tells. It starts at -1 so that an order which sets nothing matches neither 0 nor 1.
  static int order(std::string_view o, int position) {
    int flag = -1;
    EXPECT_EQ(PUNTMD("PRUEBA", o, position, flag), 0);
    return flag;
  }
  std::function<std::int64_t()> saved_source_ = pool::available_bytes_source();
};

TEST_F(PoolRegistry, OrdersAndTheirFlags) {
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(order("PPMD", 100 * i), 0);
  EXPECT_EQ(order("PPMD", 5000), 1);  // full
  EXPECT_EQ(order("EMMD", 5000), 1);
  EXPECT_EQ(order("QPMD", 300), 0);
  EXPECT_EQ(order("EMMD", 300), 1);
  EXPECT_EQ(order("PPMD", 200), 0);  // 200 twice now
  EXPECT_EQ(order("QPMD", 200), 0);
  EXPECT_EQ(order("EMMD", 200), 0);  // the other registration stays
  EXPECT_EQ(order("IMMD", 200), 0);
  EXPECT_EQ(order("AERR", 200), 0);
  EXPECT_EQ(order("AERR", 201), 1);
  EXPECT_EQ(order("IMMD", 201), 1);  // not registered counts as moved
  EXPECT_EQ(order("IMMD", 0), 1);
  EXPECT_EQ(order("IMMD", kPoolWords + 1), 1);
  // A slot is free by now, so this 1 comes from position 0 and not from a full registry.
  EXPECT_EQ(order("PPMD", 0), 1);
  EXPECT_EQ(order("ppmd", 250), 1);
  EXPECT_EQ(order("XXXX", 200), 1);
  EXPECT_EQ(order("QPMD", 777), 1);
  // Ten slots filled, less 300, plus the second 200, less one 200: 10 - 1 + 1 - 1 = 9. The refused
  // orders leave the count alone.
  EXPECT_EQ(pool::state().registry_count, 9);
  // A new pool set-up empties the registry.
  INIMD();
  EXPECT_EQ(order("IMMD", 100), 1);
  EXPECT_EQ(order("EMMD", 100), 1);
}

TEST_F(PoolRegistry, MemoryProbeNeverReportsTheSizeThatFailed) {
  constexpr std::int64_t S = 100'000'000;
  struct Case {
    std::int64_t available;
    std::int64_t elements;
  };
  // An element takes 4 bytes and the probe grows in steps of S elements, so the result is the
  // number of whole 4*S byte steps that fit, times S. For 11*S bytes that is 2.75 steps, hence
  // 2*S. For 1000*S bytes 250 steps would fit, but 20 is the ceiling.
  const Case cases[] = {
      {0, 0},
      {4 * S - 1, 0},
      {4 * S, S},
      {12 * S, 3 * S},        // the third try would just fit
      {11 * S, 2 * S},        // the third would fail: two steps
      {1'000 * S, 20 * S},    // capped
  };
  for (const Case& c : cases) EXPECT_EQ(pool::memdisp_elements(c.available), c.elements) << c.available;

  // 1250000000 / 4 = 312500000 elements, which rounds down to 3*S. The calls below ask for that
  // same amount in 4-byte elements, in 8-byte values (half as many) and in bytes (four times as
  // many).
  pool::available_bytes_source() = [] { return std::int64_t{1'250'000'000}; };
  // The last reported figure suppresses repeats, so it is cleared to let the first "R" call
  // through whatever ran before.
  pool::memdisp_last_reported() = 0;
  std::int64_t amount = -1;
  MEMDISP(amount, "E", 0);
  EXPECT_EQ(amount, 3 * S);
  MEMDISP(amount, "D", 0);
  EXPECT_EQ(amount, 3 * S / 2);
  MEMDISP(amount, "B", 0);
  EXPECT_EQ(amount, 12 * S);
  // A letter that asks for no known unit must leave the argument alone; 17 is not a figure the
  // probe can give.
  amount = 17;
  MEMDISP(amount, "A", 0);
  EXPECT_EQ(amount, 17);
  EXPECT_TRUE(avs().empty());
  MEMDISP(amount, "R", 1);
  MEMDISP(amount, "R", 1);  // the same figure is reported once
  const auto lines = avs();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(std::string(trimmed(lines[0])), " Memoria disponible >=  1200 MB ,  300*10**6 E4,   150*10**6 R8");
}

TEST_F(PoolRegistry, SavedPoolRoundTrip) {
  PONPREF("####", "####");
  const int pd = create("COOR", "D", 3);
  DA(pd)[2] = 6.5;
  const int pa = create("NOMBRES", "A12", 2);
  std::memcpy(CHA12(pa), "PRIMERO     SEGUNDO     ", 24);
  create("H", "E", 5);
  create("ULTIMA", "E", 1);
  // ULTIMA lies above H, so deleting H leaves a hole as the third entry, and the file has to carry
  // that hole too.
  BORRA("H");
  const std::int32_t entries = pool_state().entries, last = pool_state().last_word;
  // The file name is joined straight onto the folder, so the folder must bring its own slash.
  const std::string folder = dir().string() + "/";
  ASSERT_EQ(CAMINO(folder), 0);
  ASSERT_EQ(GUARMD("PRUEBA"), 0);
  const std::string file = folder + "PRUEBATIRA";
  ASSERT_TRUE(std::filesystem::exists(file));
  // Five 4-byte header words, then the whole pool: the size does not depend on how few words are
  // in use.
  EXPECT_EQ(std::filesystem::file_size(file), 20u + 160'000'000u);
  {
    std::ifstream in(file, std::ios::binary);
    std::array<std::int32_t, 5> header{};
    in.read(reinterpret_cast<char*>(header.data()), 20);
    EXPECT_EQ(header, (std::array<std::int32_t, 5>{kPoolWords, entries, last, 9, 0}));
  }
  INIMD();
  ASSERT_EQ(CAMINO(folder), 0);
  ASSERT_EQ(REPOMD("PRUEBA"), 0);
  EXPECT_EQ(pool_state().entries, entries);
  EXPECT_EQ(pool_state().last_word, last);
  // The arrays were created under "####" and must still be found while a different prefix is
  // current.
  PONPREF("Otro", "    ");
  int pos = 0;
  ASSERT_EQ(BUSCA("COOR", pos), 0);
  EXPECT_EQ(DA(pos)[2], 6.5);
  ASSERT_EQ(BUSCA("NOMBRES", pos), 0);
  EXPECT_EQ(std::string(CHA12(pos + 1), 12), "SEGUNDO     ");
  EXPECT_TRUE(entry_at(3).hole());
  expect_invariants();
  EXPECT_TRUE(err().empty());

  ASSERT_EQ(BORMD("PRUEBA"), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Deleting a file that is already gone counts as success.
  ASSERT_EQ(BORMD("PRUEBA"), 0);
  // No file: nothing is read and the pool stays as it is.
  ASSERT_EQ(REPOMD("PRUEBA"), 0);
  EXPECT_EQ(pool_state().entries, entries);
}

TEST_F(PoolRegistry, SavedPoolOfAnotherSizeIsRefused) {
  create("A", "E", 1);
  const std::string folder = dir().string() + "/";
  CAMINO(folder);
  {
    std::ofstream out(folder + "MALOTIRA", std::ios::binary);
    // The first header word must equal kPoolWords. Here it is 123, and the error line shows both
    // numbers.
    const std::array<std::int32_t, 5> header = {123, 0, 0, 9, 0};
    out.write(reinterpret_cast<const char*>(header.data()), 20);
  }
  EXPECT_EQ(REPOMD("MALO"), 1);
  EXPECT_EQ(err(), std::vector<std::string>{list_directed({pool::error_heading(), "830 ", 123, kPoolWords})});
  EXPECT_EQ(pool_state().entries, 1);
  // A header that fits but a file too short for the pool is refused too.
  {
    std::ofstream out(folder + "CORTOTIRA", std::ios::binary);
    const std::array<std::int32_t, 5> header = {kPoolWords, 0, 0, 9, 0};
    out.write(reinterpret_cast<const char*>(header.data()), 20);
  }
  EXPECT_EQ(REPOMD("CORTO"), 1);
  EXPECT_EQ(pool_state().entries, 1);
  EXPECT_EQ(err().size(), 1u);
  // The folder keeps at most 60 characters and no trailing blanks.
  CAMINO(std::string(70, 'c'));
  EXPECT_EQ(pool::state().folder, std::string(60, 'c'));
  CAMINO("dir/   ");
  EXPECT_EQ(pool::state().folder, "dir/");
}

}  // namespace

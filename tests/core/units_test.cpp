#include "core/units.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/text.hpp"

namespace {

namespace fs = std::filesystem;
using namespace core;

class Units : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vortane_units_" + std::to_string(::getpid()) + "_" +
           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    close_all_units();
    fs::remove_all(dir);
  }
  std::string path(const std::string& leaf) const { return (dir / leaf).string(); }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path dir;
};

TEST_F(Units, FormattedRecordsRewindAndBackspace) {
  const auto f = path("a.txt");
  ASSERT_EQ(open_unit(31, f, OpenStatus::Replace, Form::Formatted), 0);
  EXPECT_EQ(write_record(31, "uno"), 0);
  EXPECT_EQ(write_record(31, "dos"), 0);
  EXPECT_EQ(write_record(31, ""), 0);
  EXPECT_EQ(rewind_unit(31), 0);
  std::string r;
  EXPECT_EQ(read_record(31, r), 0);
  EXPECT_EQ(r, "uno");
  EXPECT_EQ(read_record(31, r), 0);
  EXPECT_EQ(r, "dos");
  EXPECT_EQ(backspace_unit(31), 0);
  EXPECT_EQ(read_record(31, r), 0);
  EXPECT_EQ(r, "dos");
  EXPECT_EQ(read_record(31, r), 0);
  EXPECT_EQ(r, "");
  EXPECT_EQ(read_record(31, r), -1);
  // Backspace over the end of the file, then the last record again.
  EXPECT_EQ(backspace_unit(31), 0);
  EXPECT_EQ(backspace_unit(31), 0);
  EXPECT_EQ(read_record(31, r), 0);
  EXPECT_EQ(r, "");
}

TEST_F(Units, WritingInTheMiddleMakesTheLastRecord) {
  const auto f = path("b.txt");
  ASSERT_EQ(open_unit(32, f, OpenStatus::Replace, Form::Formatted), 0);
  for (const char* s : {"1", "2", "3"}) write_record(32, s);
  rewind_unit(32);
  std::string r;
  read_record(32, r);
  write_record(32, "X");
  close_unit(32);
  EXPECT_EQ(slurp(f), "1\nX\n");
}

TEST_F(Units, OpenStatusesAndNames) {
  const auto f = path("c.txt");
  EXPECT_EQ(open_unit(33, f, OpenStatus::Old, Form::Formatted), kIoFileNotFound);
  ASSERT_EQ(open_unit(33, f, OpenStatus::New, Form::Formatted), 0);
  EXPECT_EQ(unit_of_file(f), 33);
  EXPECT_EQ(open_unit(34, f, OpenStatus::Unknown, Form::Formatted), kIoOpenElsewhere);
  EXPECT_EQ(close_unit(33), 0);
  EXPECT_EQ(unit_of_file(f), 0);
  EXPECT_TRUE(file_exists(f));
  EXPECT_EQ(open_unit(33, f, OpenStatus::New, Form::Formatted), kIoFileExists);
  ASSERT_EQ(open_unit(33, f, OpenStatus::Old, Form::Formatted), 0);
  EXPECT_EQ(close_unit(33, /*delete_file=*/true), 0);
  EXPECT_FALSE(file_exists(f));
  EXPECT_EQ(write_record(33, "x"), kIoNotOpen);
  EXPECT_EQ(open_unit(kScreenUnit, f, OpenStatus::Unknown, Form::Formatted), kIoBadUnit);
}

TEST_F(Units, ProgramPathsUseBackslashesAndLatin1) {
  const std::string latin1_dir = std::string(dir.string()) + "\\Par\xE1metros";  // "Parámetros"
  fs::create_directories(dir / "Par\xC3\xA1metros");
  const std::string name = latin1_dir + "\\Vortconf.par   ";
  ASSERT_EQ(open_unit(35, name, OpenStatus::Replace, Form::Formatted), 0);
  write_record(35, "x");
  close_unit(35);
  EXPECT_TRUE(fs::exists(dir / "Par\xC3\xA1metros" / "Vortconf.par"));
  EXPECT_TRUE(file_exists(name));
}

TEST_F(Units, Utf8FilesAreReadAsLatin1) {
  const auto f = path("d.dvt");
  {
    std::ofstream out(f, std::ios::binary);
    out << "*PAR\xC3\x81METROS\r\nl\xC3\xADnea\n";  // UTF-8, CR LF on the first line
  }
  ASSERT_EQ(open_unit(36, f, OpenStatus::Old, Form::Formatted), 0);
  std::string r;
  read_record(36, r);
  EXPECT_EQ(r, "*PAR\xC1METROS");
  read_record(36, r);
  EXPECT_EQ(r, "l\xEDnea");
  close_unit(36);
  {
    std::ofstream out(f, std::ios::binary);
    out << "l\xEDnea\n";  // already Latin-1
  }
  ASSERT_EQ(open_unit(36, f, OpenStatus::Old, Form::Formatted), 0);
  read_record(36, r);
  EXPECT_EQ(r, "l\xEDnea");
}

TEST_F(Units, UnformattedRecordsAndStreams) {
  const auto f = path("e.bin");
  ASSERT_EQ(open_unit(12, f, OpenStatus::Replace, Form::Unformatted), 0);
  const std::byte a[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
  const std::byte b[1] = {std::byte{9}};
  EXPECT_EQ(write_binary(12, a), 0);
  EXPECT_EQ(write_binary(12, b), 0);
  EXPECT_EQ(write_record(12, "text"), kIoWrongForm);
  rewind_unit(12);
  std::vector<std::byte> r;
  EXPECT_EQ(read_binary(12, r), 0);
  EXPECT_EQ(r.size(), 3u);
  EXPECT_EQ(read_binary(12, r), 0);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], std::byte{9});
  EXPECT_EQ(backspace_unit(12), 0);
  EXPECT_EQ(read_binary(12, r), 0);
  EXPECT_EQ(r[0], std::byte{9});
  EXPECT_EQ(read_binary(12, r), -1);
  close_unit(12);
  EXPECT_EQ(slurp(f).size(), 3u + 8u + 1u + 8u);

  ASSERT_EQ(open_unit(1, f, OpenStatus::Replace, Form::Unformatted), 0);
  EXPECT_EQ(write_stream(1, a), 0);
  rewind_unit(1);
  std::byte got[2];
  EXPECT_EQ(read_stream(1, got), 0);
  EXPECT_EQ(got[1], std::byte{2});
  EXPECT_EQ(read_stream(1, got), -1);  // only one byte left
}

// A write behind gives the file the bytes write_stream gives it, in order
// with the unit's other writes, whatever operation comes next; a failure
// it meets is the status of finish_unit_writes and stays the unit's.
TEST_F(Units, WritesBehindAreTheStreamWritesAndTheirFailures) {
  std::vector<std::byte> big(3 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::byte>(i * 7 + 1);
  const std::byte head[2] = {std::byte{5}, std::byte{6}};
  const auto f = path("g.bin"), g = path("h.bin");
  ASSERT_EQ(open_unit(14, f, OpenStatus::Replace, Form::Unformatted), 0);
  ASSERT_EQ(open_unit(15, g, OpenStatus::Replace, Form::Unformatted), 0);
  for (int unit : {14, 15}) EXPECT_EQ(write_stream(unit, head), 0);
  EXPECT_EQ(write_stream_behind(14, {big, head, big}), 0);
  for (auto p : {std::span<const std::byte>(big), std::span<const std::byte>(head), std::span<const std::byte>(big)})
    EXPECT_EQ(write_stream(15, p), 0);
  // The next operations wait for the write: a rewind and a read of its end.
  EXPECT_EQ(rewind_unit(14), 0);
  std::vector<std::byte> back(2 + big.size());
  EXPECT_EQ(read_stream(14, back), 0);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), back.begin() + 2));
  EXPECT_EQ(finish_unit_writes(14), 0);
  EXPECT_EQ(write_stream_behind(14, {head}), 0);  // written after what was read: the rest is cut
  close_unit(14);
  close_unit(15);
  std::string expected = slurp(g);
  expected.resize(2 + big.size());
  expected.append(reinterpret_cast<const char*>(head), 2);
  EXPECT_EQ(slurp(f), expected);

  // A failure after two of the three parts: those two are written, the
  // third is not, and the unit keeps the failure for its later writes.
  ASSERT_EQ(open_unit(16, f, OpenStatus::Replace, Form::Unformatted), 0);
  inject_write_failure("g.bin", 2, ENOSPC);
  EXPECT_EQ(write_stream_behind(16, {head, big, head}), 0);
  EXPECT_EQ(finish_unit_writes(16), ENOSPC);
  EXPECT_EQ(finish_unit_writes(16), 0);  // told once
  EXPECT_EQ(write_stream(16, head), ENOSPC);
  inject_write_failure("", 0, 0);
  close_unit(16);
  EXPECT_EQ(slurp(f).size(), 2 + big.size());
  EXPECT_EQ(write_stream_behind(16, {head}), kIoNotOpen);
}

// A read ahead gives the parts the bytes read_stream gives them, after the
// write behind it is told to wait for (into the buffer that write takes
// its bytes from); a short file and an injected failure are told by
// finish_unit_reads with the parts read whole.
TEST_F(Units, ReadsAheadAreTheStreamReadsAndTheirFailures) {
  std::vector<std::byte> big(3 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::byte>(i * 5 + 3);
  const auto f = path("r.bin"), g = path("w.bin");
  ASSERT_EQ(open_unit(14, f, OpenStatus::Replace, Form::Unformatted), 0);
  ASSERT_EQ(write_stream(14, big), 0);
  ASSERT_EQ(write_stream(14, big), 0);
  ASSERT_EQ(rewind_unit(14), 0);
  ASSERT_EQ(open_unit(15, g, OpenStatus::Replace, Form::Unformatted), 0);
  std::vector<std::byte> buffer(big.size(), std::byte{9});
  const std::vector<std::byte> written = buffer;
  EXPECT_EQ(write_stream_behind(15, {buffer}), 0);
  std::byte head[2];
  std::vector<std::byte> rest(big.size() - 2);
  EXPECT_EQ(read_stream_ahead(14, {head, rest, buffer}, 15), 0);
  std::size_t parts = 9;
  EXPECT_EQ(finish_unit_reads(14, &parts), 0);
  EXPECT_EQ(parts, 3u);
  EXPECT_EQ(finish_unit_writes(15), 0);
  close_unit(15);
  EXPECT_EQ(slurp(g), std::string(reinterpret_cast<const char*>(written.data()), written.size()));
  EXPECT_EQ(head[0], big[0]);
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), big.begin() + 2));
  EXPECT_EQ(buffer, big);

  // Past the end of the file: the parts before it are read, then -1, and
  // the unit stands at the end of the file.
  ASSERT_EQ(rewind_unit(14), 0);
  std::vector<std::byte> more(big.size());
  EXPECT_EQ(read_stream_ahead(14, {buffer, more, head}), 0);
  EXPECT_EQ(finish_unit_reads(14, &parts), -1);
  EXPECT_EQ(parts, 2u);
  EXPECT_EQ(finish_unit_reads(14, &parts), 0);  // told once
  EXPECT_EQ(read_stream(14, head), -1);

  // An injected failure after one part: at the start, or on the thread.
  inject_read_failure("r.bin", 1, EIO);
  ASSERT_EQ(rewind_unit(14), 0);
  EXPECT_EQ(read_stream_ahead(14, {head, more}), 0);
  EXPECT_EQ(finish_unit_reads(14, &parts), EIO);
  EXPECT_EQ(parts, 1u);
  EXPECT_EQ(read_stream_ahead(14, {head}), EIO);
  EXPECT_EQ(read_stream(14, head), EIO);
  inject_read_failure("", 0, 0);
  EXPECT_EQ(read_stream(14, head), 0);
  close_unit(14);
  EXPECT_EQ(read_stream_ahead(14, {head}), kIoNotOpen);
}

// A large read, made in pieces on several threads at once, gives what one
// read gives: from where the stream stands after a small read, leaving the
// stream after it; a file that ends inside it is a short read, with the
// bytes it holds read and the unit at the end of the file.
TEST_F(Units, LargeReadsInPiecesAreTheStreamReads) {
  std::vector<std::byte> big((17 << 20) + 13);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::byte>(i * 11 + i / 4099);
  const std::byte head[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
  ASSERT_EQ(open_unit(14, path("p.bin"), OpenStatus::Replace, Form::Unformatted), 0);
  for (auto p : {std::span<const std::byte>(head), std::span<const std::byte>(big), std::span<const std::byte>(head)})
    ASSERT_EQ(write_stream(14, p), 0);
  std::byte h[3]{}, t[3]{};
  std::vector<std::byte> back(big.size()), longer(big.size() + 4);
  std::size_t parts = 0;
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead);
    ASSERT_EQ(rewind_unit(14), 0);
    std::fill(back.begin(), back.end(), std::byte{0});
    if (ahead) {
      EXPECT_EQ(read_stream_ahead(14, {h, back, t}), 0);
      EXPECT_EQ(finish_unit_reads(14, &parts), 0);
      EXPECT_EQ(parts, 3u);
    } else {
      EXPECT_EQ(read_stream(14, h), 0);
      EXPECT_EQ(read_stream(14, back), 0);
      EXPECT_EQ(read_stream(14, t), 0);
    }
    EXPECT_EQ(h[0], std::byte{1});
    EXPECT_TRUE(back == big);
    EXPECT_EQ(t[2], std::byte{3});
    EXPECT_EQ(read_stream(14, h), -1);

    // One byte more than the file still holds.
    ASSERT_EQ(rewind_unit(14), 0);
    ASSERT_EQ(read_stream(14, h), 0);
    if (ahead) {
      EXPECT_EQ(read_stream_ahead(14, {longer}), 0);
      EXPECT_EQ(finish_unit_reads(14, &parts), -1);
      EXPECT_EQ(parts, 0u);
    } else {
      EXPECT_EQ(read_stream(14, longer), -1);
    }
    EXPECT_TRUE(std::equal(big.begin(), big.end(), longer.begin()));
    EXPECT_EQ(read_stream(14, h), -1);
    EXPECT_EQ(backspace_unit(14), 0);  // over the end of the file only
    EXPECT_EQ(read_stream(14, h), -1);
  }
}

// Room set aside leaves the file's length as its writes make it, and stays
// set aside past the first write of a fresh file; a large file deleted,
// open or closed, is gone at once and its name free.
TEST_F(Units, ReservedRoomAndLargeDeletionsLeaveTheFilesAsTheyWere) {
  const auto f = path("q.bin");
  const std::byte head[3] = {std::byte{4}, std::byte{5}, std::byte{6}};
  constexpr long kRoom = 32 << 20;
  ASSERT_EQ(open_unit(14, f, OpenStatus::Replace, Form::Unformatted), 0);
  const int reserved = reserve_unit_space(14, kRoom);
  ASSERT_EQ(write_stream(14, head), 0);
  ASSERT_EQ(write_stream(14, head), 0);
  ASSERT_EQ(flush_unit(14), 0);
  EXPECT_EQ(fs::file_size(f), 6u);
  struct stat st {};
  ASSERT_EQ(stat(f.c_str(), &st), 0);
  if (reserved == 0) {  // where the system can set room aside
    EXPECT_GE(static_cast<long>(st.st_blocks) * 512, kRoom);
  }
  EXPECT_EQ(reserve_unit_space(15, 1), kIoNotOpen);

  const std::vector<std::byte> big(20 << 20, std::byte{7});
  ASSERT_EQ(write_stream(14, big), 0);
  EXPECT_EQ(close_unit(14, true), 0);
  EXPECT_FALSE(fs::exists(f));
  ASSERT_EQ(open_unit(14, f, OpenStatus::New, Form::Unformatted), 0);
  ASSERT_EQ(write_stream(14, big), 0);
  ASSERT_EQ(close_unit(14), 0);
  EXPECT_EQ(delete_file(f), 0);
  EXPECT_FALSE(fs::exists(f));
}

TEST_F(Units, TruncatedUnformattedRecordIsAnErrorNotACrash) {
  const auto f = path("f.bin");
  {
    std::ofstream out(f, std::ios::binary);
    const unsigned char bad[] = {100, 0, 0, 0, 1, 2};
    out.write(reinterpret_cast<const char*>(bad), sizeof bad);
  }
  ASSERT_EQ(open_unit(13, f, OpenStatus::Old, Form::Unformatted), 0);
  std::vector<std::byte> r;
  EXPECT_EQ(read_binary(13, r), kIoBadRecord);
}

TEST(Text, FixedLengthHelpers) {
  using namespace core::literals;
  EXPECT_EQ(padded("ab", 4), "ab  ");
  EXPECT_EQ(padded("abcdef", 4), "abcd");
  EXPECT_EQ(trimmed("ab  "), "ab");
  EXPECT_EQ(trimmed("    "), "");
  EXPECT_TRUE(same_text("COOR", "COOR    "));
  EXPECT_FALSE(same_text("COOR", "coor"));
  EXPECT_EQ(upper_az("a\xE1z"), "A\xE1Z");  // only a..z change
  EXPECT_EQ("Página"_l1, "P\xE1gina");
  EXPECT_EQ("Atención"_l1.size(), 8u);
  EXPECT_EQ(host_path("Datos\\Ulvo\\x.dvt  "), "Datos/Ulvo/x.dvt");
}

}  // namespace

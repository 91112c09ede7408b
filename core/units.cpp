#include "core/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "core/text.hpp"
#include "platform/encoding.hpp"

namespace core {

namespace {

namespace fs = std::filesystem;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

enum class LastOp { None, Read, Write };

// The buffer of a unit's stream: records are gathered there and reach the
// file in one write per buffer (the C library's own would be one page).
// Allocated untouched, so that a unit that is only read, or writes little,
// costs no memory for it.
constexpr std::size_t kUnitBuffer = std::size_t{1} << 18;

// One open unit.  Invariants: file is never null; canonical is the
// canonical file-system path used to find the unit by name.
struct OpenUnit {
  // Declared before file, which is closed (and flushed from it) first.
  std::unique_ptr<char[]> buffer;
  std::unique_ptr<std::FILE, FileCloser> file;
  std::string name;       // program name as given to open_unit
  std::string path;       // file-system path
  std::string canonical;  // canonical path
  Form form = Form::Formatted;
  bool utf8_input = false;  // formatted records are UTF-8 on disk
  bool at_eof = false;      // the last read met the end of the file
  LastOp last = LastOp::None;
  int write_error = 0;        // status of the first failed write, 0 none
  std::uint64_t failed_at = 0;  // order of that failure among all units
  // The write behind of write_stream_behind, running on a thread of its
  // own until the unit's next operation waits for it; the status of the
  // last one waited for, until finish_unit_writes takes it.
  std::shared_future<int> behind;
  int behind_status = 0;
  // The read ahead of read_stream_ahead, running on a thread of its own
  // until the unit's next operation waits for it; what the last one waited
  // for gave (its status and the parts it read whole), until
  // finish_unit_reads takes it.
  struct Ahead {
    int status = 0;
    std::size_t parts = 0;
  };
  std::future<Ahead> ahead;
  Ahead ahead_result;
  // The file's records as unit_records read them, and the file they were
  // read from; dropped by the unit's first write.
  std::shared_ptr<const FileRecords> records;
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Stamp& o) const {
      return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
             modified.tv_nsec == o.modified.tv_nsec;
    }
  } stamp;
};

// The failures of all units in the order they happened.
std::uint64_t failure_count = 0;

// The injected failure of the tests.
struct InjectedFailure {
  std::string path_end;  // empty: none
  long remaining = 0;    // records still written before the failure
  int error = 0;
};
InjectedFailure injected, injected_read;

bool injected_on(const OpenUnit& u, const InjectedFailure& i = injected) {
  const std::string& e = i.path_end;
  return !e.empty() && u.path.size() >= e.size() && u.path.compare(u.path.size() - e.size(), e.size(), e) == 0;
}

// The status a raw read on the unit meets before it is tried: the injected one.
int read_gate(const OpenUnit& u) {
  if (!injected_on(u, injected_read)) return 0;
  if (injected_read.remaining <= 0) return injected_read.error;
  --injected_read.remaining;
  return 0;
}

// The status a write of one record on the unit meets before it is tried:
// the unit's earlier failure, or the injected one.
int write_gate(OpenUnit& u) {
  if (u.write_error != 0) return u.write_error;
  if (injected_on(u)) {
    if (injected.remaining <= 0) return injected.error;
    --injected.remaining;
  }
  return 0;
}

// Remembers the first failed write of the unit; gives the status back.
int remember(OpenUnit& u, int rc) {
  if (rc > 0 && u.write_error == 0) {
    u.write_error = rc;
    u.failed_at = ++failure_count;
  }
  return rc;
}

std::map<int, OpenUnit>& table() {
  static std::map<int, OpenUnit> units;
  return units;
}

std::string canonical_of(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : p.string();
}

// Waits for the unit's write behind, when one runs, keeping its status.
void join_behind(OpenUnit& u) {
  if (!u.behind.valid()) return;
  const int rc = u.behind.get();
  u.behind = {};
  u.behind_status = remember(u, rc);
}

// Waits for the unit's read ahead, when one runs, keeping what it gave; a
// short read leaves the unit at the end of its file, as read_stream does.
void join_ahead(OpenUnit& u) {
  if (!u.ahead.valid()) return;
  u.ahead_result = u.ahead.get();
  if (u.ahead_result.status == -1) u.at_eof = true;
}

// The open unit, with no write behind running on it: every operation on a
// unit goes through here, so none meets its file while a thread writes it.
OpenUnit* find(int unit) {
  auto it = table().find(unit);
  if (it == table().end()) return nullptr;
  join_behind(it->second);
  join_ahead(it->second);
  return &it->second;
}

// Switching between reading and writing on a C stream needs a seek; a write
// in the middle of a sequential file makes it the last record, so what lies
// after the current position is cut off.
int prepare_write(OpenUnit& u) {
  u.records.reset();
  if (u.last != LastOp::Write) {
    std::FILE* f = u.file.get();
    const off_t pos = ftello(f);
    if (pos < 0 || fseeko(f, pos, SEEK_SET) != 0) return errno ? errno : EIO;
    if (std::fflush(f) != 0) return errno ? errno : EIO;
    // Only a file that goes on past the write is cut: cutting one at its
    // end would change nothing in it, yet the system would drop the room
    // set aside past the end and write the file out when it is closed.
    struct stat st {};
    if ((fstat(fileno(f), &st) != 0 || st.st_size > pos) && ftruncate(fileno(f), pos) != 0)
      return errno ? errno : EIO;
    u.last = LastOp::Write;
  }
  u.at_eof = false;
  return 0;
}

int prepare_read(OpenUnit& u) {
  if (u.last == LastOp::Write) {
    std::FILE* f = u.file.get();
    const off_t pos = ftello(f);
    if (pos < 0 || fseeko(f, pos, SEEK_SET) != 0) return errno ? errno : EIO;
  }
  u.last = LastOp::Read;
  return 0;
}

bool scan_utf8(std::FILE* f) {
  std::string content;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) content.append(buf, n);
  std::rewind(f);
  return platform::is_utf8_with_non_ascii(content);
}

// The line buffer of getline, given back when its thread ends.
struct LineBuffer {
  char* data = nullptr;
  std::size_t capacity = 0;
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { std::free(data); }
};

int write_all(std::FILE* f, const void* data, std::size_t n) {
  if (n == 0) return 0;
  errno = 0;
  return std::fwrite(data, 1, n, f) == n ? 0 : (errno ? errno : EIO);
}

// A read of at least this many bytes goes in pieces on several threads at
// once: one thread copies the system's cached pages of a file at a fraction
// of what the memory can move.  The pieces are of at least kReadPiece bytes,
// at most kReadThreads of them.
constexpr std::size_t kReadPiece = std::size_t{4} << 20;
constexpr std::size_t kReadThreads = 4;

// The bytes of the file from offset on, read whole where the file holds
// them: the number read (fewer at the end of the file or on an error).
std::size_t pread_all(int fd, std::span<std::byte> bytes, off_t offset) {
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// The next bytes of the stream, as fread reads them: the number read, the
// stream after them.  A large read goes in pieces on threads of their own
// (the first on this one), each at its own offset; the bytes read are those
// up to the first piece that came short.
std::size_t read_bytes(std::FILE* f, std::span<std::byte> bytes) {
  const std::size_t pieces = std::min(kReadThreads, bytes.size() / kReadPiece);
  const off_t start = pieces >= 2 ? ftello(f) : -1;
  if (start < 0) return std::fread(bytes.data(), 1, bytes.size(), f);
  const int fd = fileno(f);
  const std::size_t len = (bytes.size() + pieces - 1) / pieces;
  std::array<std::size_t, kReadThreads> got{};
  auto piece = [&](std::size_t i) {
    const std::size_t from = i * len;
    got[i] = pread_all(fd, bytes.subspan(from, std::min(len, bytes.size() - from)), start + static_cast<off_t>(from));
  };
  std::array<std::thread, kReadThreads> threads;
  for (std::size_t i = 1; i < pieces; ++i) {
    try {
      threads[i] = std::thread(piece, i);
    } catch (const std::system_error&) {
      piece(i);  // no thread to be had: read here and now
    }
  }
  piece(0);
  for (std::thread& t : threads)
    if (t.joinable()) t.join();
  std::size_t total = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    total += got[i];
    if (got[i] < std::min(len, bytes.size() - i * len)) break;
  }
  // The stream stands after what was read, its own buffer dropped.
  if (fseeko(f, start + static_cast<off_t>(total), SEEK_SET) != 0) return 0;
  return total;
}

// A deleted file of at least this size has its pages freed behind.
constexpr off_t kCloseBehind = off_t{16} << 20;

// A second descriptor of a large regular file (of at least kCloseBehind
// bytes), -1 for any other or when none can be had.
int hold_if_large(int fd) {
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kCloseBehind) return -1;
  return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// Closes the descriptor on a thread of its own (here, when no thread can
// be had).  Nothing waits for it: a program that ends first leaves the
// close to the system.
void close_behind(int fd) {
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

}  // namespace

int open_unit(int unit, std::string_view name, OpenStatus status, Form form) {
  if (unit == kKeyboardUnit || unit == kScreenUnit || unit < 0) return kIoBadUnit;
  const std::string path = host_path(name);
  const std::string canon = canonical_of(path);
  if (OpenUnit* u = find(unit); u && u->canonical == canon) {
    u->name = std::string(name);
    return 0;
  }
  for (const auto& [n, u] : table())
    if (n != unit && u.canonical == canon) return kIoOpenElsewhere;
  if (find(unit)) close_unit(unit);

  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  const char* mode = nullptr;
  switch (status) {
    case OpenStatus::Old:
      if (!exists) return kIoFileNotFound;
      mode = "r+b";
      break;
    case OpenStatus::New:
      if (exists) return kIoFileExists;
      mode = "w+b";
      break;
    case OpenStatus::Replace:
      mode = "w+b";
      break;
    case OpenStatus::Unknown:
    case OpenStatus::Write:
      mode = exists ? "r+b" : "w+b";
      break;
  }
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), mode);
  if (!f && status != OpenStatus::Write && std::strcmp(mode, "r+b") == 0 && (errno == EACCES || errno == EROFS)) {
    errno = 0;
    f = std::fopen(path.c_str(), "rb");  // a read-only file can still be read
  }
  if (!f) return errno ? errno : EIO;

  OpenUnit u;
  u.buffer = std::make_unique_for_overwrite<char[]>(kUnitBuffer);
  std::setvbuf(f, u.buffer.get(), _IOFBF, kUnitBuffer);
  u.file.reset(f);
  u.name = std::string(name);
  u.path = path;
  u.canonical = canonical_of(path);
  u.form = form;
  if (form == Form::Formatted && exists && status != OpenStatus::Replace) u.utf8_input = scan_utf8(f);
  table()[unit] = std::move(u);
  return 0;
}

int close_unit(int unit, bool delete_file_too) {
  OpenUnit* u = find(unit);
  if (!u) return 0;
  const std::string path = u->path;
  int rc = 0;
  // A large file to delete is held open past its deletion, so that its
  // last close, which frees its pages, is made behind.
  const int held = delete_file_too ? hold_if_large(fileno(u->file.get())) : -1;
  if (std::fclose(u->file.release()) != 0) rc = errno ? errno : EIO;
  table().erase(unit);
  if (delete_file_too) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec && rc == 0) rc = ec.value();
  }
  if (held >= 0) close_behind(held);
  return rc;
}

void close_all_units() {
  while (!table().empty()) close_unit(table().begin()->first);
  std::fflush(stdout);
}

bool unit_is_open(int unit) {
  return unit == kKeyboardUnit || unit == kScreenUnit || find(unit) != nullptr;
}

int unit_of_file(std::string_view name) {
  const std::string canon = canonical_of(host_path(name));
  for (const auto& [n, u] : table())
    if (u.canonical == canon) return n;
  return 0;
}

std::string unit_file_name(int unit) {
  const OpenUnit* u = find(unit);
  return u ? u->name : std::string();
}

bool unit_is_formatted(int unit) {
  const OpenUnit* u = find(unit);
  return u ? u->form == Form::Formatted : (unit == kKeyboardUnit || unit == kScreenUnit);
}

bool file_exists(std::string_view name) {
  std::error_code ec;
  return fs::is_regular_file(host_path(name), ec);
}

bool path_exists(std::string_view name) {
  std::error_code ec;
  return fs::exists(host_path(name), ec);
}

int delete_file(std::string_view name) {
  const std::string path = host_path(name);
  // A large file is held open past its deletion, its pages freed behind.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  const int held = fd >= 0 ? hold_if_large(fd) : -1;
  if (fd >= 0) ::close(fd);
  std::error_code ec;
  fs::remove(path, ec);
  if (held >= 0) close_behind(held);
  return ec ? ec.value() : 0;
}

int write_record(int unit, std::string_view record) {
  if (unit == kScreenUnit) {
    const std::string out = platform::latin1_to_utf8(record);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
  }
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Formatted) return kIoWrongForm;
  if (int rc = write_gate(*u)) return remember(*u, rc);
  if (int rc = prepare_write(*u)) return remember(*u, rc);
  if (int rc = write_all(u->file.get(), record.data(), record.size())) return remember(*u, rc);
  errno = 0;
  if (std::fputc('\n', u->file.get()) == EOF) return remember(*u, errno ? errno : EIO);
  return 0;
}

int write_records(int unit, std::string_view block) {
  if (block.empty()) return 0;
  OpenUnit* u = unit == kScreenUnit ? nullptr : find(unit);
  // The screen converts each record, and an injected failure counts them:
  // one write each.
  if (u == nullptr || injected_on(*u)) {
    while (!block.empty()) {
      const std::size_t end = block.find('\n');
      if (const int rc = write_record(unit, block.substr(0, end)); rc != 0) return rc;
      block.remove_prefix(end == std::string_view::npos ? block.size() : end + 1);
    }
    return 0;
  }
  if (u->form != Form::Formatted) return kIoWrongForm;
  if (int rc = write_gate(*u)) return remember(*u, rc);
  if (int rc = prepare_write(*u)) return remember(*u, rc);
  if (int rc = write_all(u->file.get(), block.data(), block.size())) return remember(*u, rc);
  return 0;
}

int read_record(int unit, std::string& record) {
  record.clear();
  std::FILE* f = nullptr;
  OpenUnit* u = nullptr;
  if (unit == kKeyboardUnit) {
    f = stdin;
  } else {
    u = find(unit);
    if (!u) return kIoNotOpen;
    if (u->form != Form::Formatted) return kIoWrongForm;
    if (int rc = prepare_read(*u)) return rc;
    f = u->file.get();
  }
  // The whole line at once (its newline, when it has one, included).
  static thread_local LineBuffer buffer;
  const ssize_t got = getline(&buffer.data, &buffer.capacity, f);
  if (got <= 0) {
    if (u) u->at_eof = true;
    return -1;
  }
  std::size_t n = static_cast<std::size_t>(got);
  if (buffer.data[n - 1] == '\n') --n;
  if (n > 0 && buffer.data[n - 1] == '\r') --n;
  record.assign(buffer.data, n);
  if (u && u->utf8_input) record = platform::utf8_to_latin1(record);
  if (!u) record = platform::utf8_to_latin1(record);
  return 0;
}

int write_binary(int unit, std::span<const std::byte> record) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  if (int rc = write_gate(*u)) return remember(*u, rc);
  if (int rc = prepare_write(*u)) return remember(*u, rc);
  const auto n = static_cast<std::uint32_t>(record.size());
  std::FILE* f = u->file.get();
  if (int rc = write_all(f, &n, 4)) return remember(*u, rc);
  if (int rc = write_all(f, record.data(), record.size())) return remember(*u, rc);
  return remember(*u, write_all(f, &n, 4));
}

int read_binary(int unit, std::vector<std::byte>& record) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  if (int rc = prepare_read(*u)) return rc;
  std::FILE* f = u->file.get();
  std::uint32_t n = 0, tail = 0;
  const std::size_t got = std::fread(&n, 1, 4, f);
  if (got == 0) {
    u->at_eof = true;
    return -1;
  }
  if (got != 4) return kIoBadRecord;
  // A length beyond what the file still holds is a damaged or foreign file,
  // not a reason to allocate gigabytes.
  const off_t here = ftello(f);
  struct stat st {};
  if (here < 0 || fstat(fileno(f), &st) != 0 || static_cast<off_t>(n) + 4 > st.st_size - here)
    return kIoBadRecord;
  record.resize(n);
  if (std::fread(record.data(), 1, n, f) != n) return kIoBadRecord;
  if (std::fread(&tail, 1, 4, f) != 4 || tail != n) return kIoBadRecord;
  return 0;
}

int write_stream(int unit, std::span<const std::byte> bytes) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  if (int rc = write_gate(*u)) return remember(*u, rc);
  if (int rc = prepare_write(*u)) return remember(*u, rc);
  return remember(*u, write_all(u->file.get(), bytes.data(), bytes.size()));
}

int write_stream_behind(int unit, std::initializer_list<std::span<const std::byte>> parts) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  u->behind_status = 0;
  // The parts that write_stream would write, one call each, before a failure
  // it would meet.
  std::vector<std::span<const std::byte>> todo;
  int refused = 0;
  for (auto p : parts) {
    if ((refused = write_gate(*u)) != 0) break;
    if (todo.empty())
      if (int rc = prepare_write(*u)) return remember(*u, rc);
    todo.push_back(p);
  }
  if (todo.empty()) return remember(*u, refused);
  std::FILE* f = u->file.get();
  auto write = [f, todo = std::move(todo), refused] {
    for (auto p : todo)
      if (int rc = write_all(f, p.data(), p.size())) return rc;
    return refused;
  };
  try {
    u->behind = std::async(std::launch::async, write);
  } catch (const std::system_error&) {
    u->behind_status = remember(*u, write());  // no thread to be had: written here and now
  }
  return 0;
}

int read_stream_ahead(int unit, std::initializer_list<std::span<std::byte>> parts, int after_unit) {
  std::shared_future<int> after;
  if (after_unit != unit) {
    auto it = table().find(after_unit);
    if (it != table().end()) after = it->second.behind;
  }
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  if (int rc = prepare_read(*u)) return rc;
  u->ahead_result = {};
  // The parts that read_stream would read, one call each, before an
  // injected failure it would meet.
  std::vector<std::span<std::byte>> todo;
  int refused = 0;
  for (auto p : parts) {
    if ((refused = read_gate(*u)) != 0) break;
    todo.push_back(p);
  }
  if (todo.empty()) return refused;
  std::FILE* f = u->file.get();
  auto read = [f, todo = std::move(todo), refused, after] {
    if (after.valid()) after.wait();
    OpenUnit::Ahead r;
    for (auto p : todo) {
      if (read_bytes(f, p) != p.size()) {
        r.status = -1;
        return r;
      }
      ++r.parts;
    }
    r.status = refused;
    return r;
  };
  try {
    u->ahead = std::async(std::launch::async, std::move(read));
  } catch (const std::system_error&) {
    std::promise<OpenUnit::Ahead> now;  // no thread to be had: read here and now
    now.set_value(read());
    u->ahead = now.get_future();
  }
  return 0;
}

int finish_unit_reads(int unit, std::size_t* parts_read) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  const OpenUnit::Ahead r = u->ahead_result;
  u->ahead_result = {};
  if (parts_read) *parts_read = r.parts;
  return r.status;
}

bool unit_reads_ended(int unit) {
  auto it = table().find(unit);
  if (it == table().end() || !it->second.ahead.valid()) return true;
  return it->second.ahead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

int finish_unit_writes(int unit) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  const int rc = u->behind_status;
  u->behind_status = 0;
  return rc;
}

int read_stream(int unit, std::span<std::byte> bytes) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  if (u->form != Form::Unformatted) return kIoWrongForm;
  if (int rc = prepare_read(*u)) return rc;
  if (int rc = read_gate(*u)) return rc;
  const std::size_t got = read_bytes(u->file.get(), bytes);
  if (got == bytes.size()) return 0;
  u->at_eof = true;
  return -1;
}

int rewind_unit(int unit) {
  OpenUnit* u = find(unit);
  if (!u) return unit == kKeyboardUnit || unit == kScreenUnit ? 0 : kIoNotOpen;
  std::FILE* f = u->file.get();
  // The file is read or written again from its start: an earlier failed
  // write no longer stands in the way.
  u->write_error = 0;
  if (std::fflush(f) != 0 || fseeko(f, 0, SEEK_SET) != 0) return errno ? errno : EIO;
  u->at_eof = false;
  u->last = LastOp::None;
  return 0;
}

int wind_unit(int unit) {
  OpenUnit* u = find(unit);
  if (!u) return unit == kKeyboardUnit || unit == kScreenUnit ? 0 : kIoNotOpen;
  std::FILE* f = u->file.get();
  if (std::fflush(f) != 0 || fseeko(f, 0, SEEK_END) != 0) return errno ? errno : EIO;
  u->at_eof = false;
  u->last = LastOp::None;
  return 0;
}

int backspace_unit(int unit) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  std::FILE* f = u->file.get();
  if (std::fflush(f) != 0) return errno ? errno : EIO;
  u->last = LastOp::None;
  if (u->at_eof) {  // stepping back over the end of the file only forgets it
    u->at_eof = false;
    return fseeko(f, 0, SEEK_END) == 0 ? 0 : errno;
  }
  off_t pos = ftello(f);
  if (pos <= 0) return 0;
  if (u->form == Form::Unformatted) {
    std::uint32_t n = 0;
    if (pos < 8 || fseeko(f, pos - 4, SEEK_SET) != 0 || std::fread(&n, 1, 4, f) != 4)
      return kIoBadRecord;
    const off_t start = pos - 8 - static_cast<off_t>(n);
    if (start < 0) return kIoBadRecord;
    return fseeko(f, start, SEEK_SET) == 0 ? 0 : errno;
  }
  // The byte before the position ends the previous record; its start is
  // after the newline before it.
  off_t p = pos - 1;
  while (p > 0) {
    if (fseeko(f, p - 1, SEEK_SET) != 0) return errno;
    if (std::getc(f) == '\n') break;
    --p;
  }
  return fseeko(f, p, SEEK_SET) == 0 ? 0 : errno;
}

int reserve_unit_space(int unit, std::int64_t bytes) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  std::FILE* f = u->file.get();
  const off_t pos = ftello(f);
  if (pos < 0) return errno ? errno : EIO;
  if (bytes <= 0) return 0;
  return fallocate(fileno(f), FALLOC_FL_KEEP_SIZE, pos, static_cast<off_t>(bytes)) == 0 ? 0 : (errno ? errno : EIO);
}

int flush_unit(int unit) {
  if (unit == kScreenUnit) return std::fflush(stdout) == 0 ? 0 : EIO;
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  // What the unit took before a failed write still goes out.
  errno = 0;
  const int rc = std::fflush(u->file.get()) == 0 ? 0 : (errno ? errno : EIO);
  if (u->write_error != 0) return u->write_error;
  if (injected_on(*u) && injected.remaining <= 0) return remember(*u, injected.error);
  return remember(*u, rc);
}

int unit_position(int unit, UnitPosition& position) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  const off_t pos = ftello(u->file.get());
  if (pos < 0) return errno ? errno : EIO;
  position = {pos, u->at_eof};
  return 0;
}

int set_unit_position(int unit, const UnitPosition& position) {
  OpenUnit* u = find(unit);
  if (!u) return kIoNotOpen;
  // What the stream holds of the file is dropped: the records are read from
  // the file as it stands, like the records the position was found in.
  std::FILE* f = u->file.get();
  if (std::fflush(f) != 0 || fseeko(f, static_cast<off_t>(position.offset), SEEK_SET) != 0) return errno ? errno : EIO;
  u->at_eof = position.at_end;
  u->last = LastOp::None;
  return 0;
}

std::shared_ptr<const FileRecords> unit_records(int unit) {
  OpenUnit* u = find(unit);
  if (!u || u->form != Form::Formatted) return nullptr;
  std::FILE* f = u->file.get();
  if (u->last == LastOp::Write && std::fflush(f) != 0) return nullptr;
  const int fd = fileno(f);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  const OpenUnit::Stamp now{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  if (u->records && u->stamp == now) return u->records;

  std::string raw(static_cast<std::size_t>(st.st_size), '\0');
  for (std::size_t got = 0; got < raw.size();) {
    const ssize_t n = pread(fd, raw.data() + got, raw.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return nullptr;
    got += static_cast<std::size_t>(n);
  }
  auto records = std::make_shared<FileRecords>();
  records->starts.push_back(0);
  if (!u->utf8_input && raw.find('\r') == std::string::npos) {
    // The records are the file's own bytes: each ends at its newline, and
    // the last one without a newline gets one.
    for (std::size_t b = 0; b < raw.size();) {
      const char* nl = static_cast<const char*>(std::memchr(raw.data() + b, '\n', raw.size() - b));
      b = nl ? static_cast<std::size_t>(nl - raw.data()) + 1 : raw.size();
      records->ends.push_back(static_cast<std::int64_t>(b));
      records->starts.push_back(nl ? b : b + 1);
    }
    if (!raw.empty() && raw.back() != '\n') raw += '\n';
    records->text = std::move(raw);
    u->records = std::move(records);
    u->stamp = now;
    return u->records;
  }
  records->text.reserve(raw.size() + 1);
  for (std::size_t b = 0; b < raw.size();) {
    const char* nl = static_cast<const char*>(std::memchr(raw.data() + b, '\n', raw.size() - b));
    const std::size_t e = nl ? static_cast<std::size_t>(nl - raw.data()) : raw.size();
    std::size_t n = e - b;
    if (n > 0 && raw[b + n - 1] == '\r') --n;
    if (u->utf8_input)
      records->text += platform::utf8_to_latin1(std::string_view(raw.data() + b, n));
    else
      records->text.append(raw, b, n);
    records->text += '\n';
    records->starts.push_back(records->text.size());
    b = nl ? e + 1 : e;
    records->ends.push_back(static_cast<std::int64_t>(b));
  }
  u->records = std::move(records);
  u->stamp = now;
  return u->records;
}

int unit_write_error(int unit) {
  const OpenUnit* u = find(unit);
  return u ? u->write_error : 0;
}

void clear_unit_write_error(int unit) {
  if (OpenUnit* u = find(unit)) u->write_error = 0;
}

int first_failed_unit(std::span<const int> units) {
  int first = 0;
  std::uint64_t at = 0;
  for (int n : units) {
    const OpenUnit* u = find(n);
    if (u && u->write_error != 0 && (first == 0 || u->failed_at < at)) {
      first = n;
      at = u->failed_at;
    }
  }
  return first;
}

void inject_write_failure(std::string_view path_end, long records, int error) {
  injected = InjectedFailure{std::string(path_end), records, error};
}

void inject_read_failure(std::string_view path_end, long reads, int error) {
  injected_read = InjectedFailure{std::string(path_end), reads, error};
}

}  // namespace core

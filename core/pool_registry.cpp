// MEMDIN: the position registry that compaction reports to, the estimate of
// the memory left outside the pool, the saved-pool file and the trace switch.
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/notices.hpp"
#include "core/pool_internal.hpp"
#include "core/text.hpp"
#include "core/units.hpp"

namespace core {

using namespace pool;

namespace pool {

namespace {

std::int64_t read_meminfo() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::int64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return value * 1024;
  }
  return -1;
}

}  // namespace

std::function<std::int64_t()>& available_bytes_source() {
  static std::function<std::int64_t()> source = read_meminfo;
  return source;
}

std::int64_t& memdisp_last_reported() {
  static std::int64_t last = 0;
  return last;
}

namespace {
constexpr std::int64_t kProbeUnit = 1'000'000;
constexpr std::int64_t kProbeStep = 100 * kProbeUnit;  // 4-byte elements per step
constexpr std::int64_t kProbeSteps = 20;
}  // namespace

std::int64_t memdisp_elements(std::int64_t available_bytes) {
  const std::int64_t steps = std::min(kProbeSteps, std::max<std::int64_t>(0, available_bytes) / (4 * kProbeStep));
  return steps * kProbeStep;
}

}  // namespace pool

// ---- position registry --------------------------------------------------------

int PUNTMD(std::string_view /*caller*/, std::string_view order, int position, int& flag) {
  flag = 0;
  PoolCore& s = state();
  if (position < 1 || position > kPoolWords) {
    flag = 1;
    return 0;
  }
  // The order without its trailing blanks, compared once per name (the
  // element services ask at every access).
  const std::string_view o = trimmed(order);
  int slot = -1;  // the last slot that holds the position
  for (int i = s.registry_count - 1; i >= 0; --i)
    if (s.registry[i].position == position) {
      slot = i;
      break;
    }
  if (o == "PPMD") {
    if (s.registry_count >= kRegistrySlots) {
      flag = 1;
    } else {
      s.registry[s.registry_count++] = RegistrySlot{position, false, false};
    }
  } else if (o == "QPMD") {
    if (slot < 0) {
      flag = 1;
    } else {
      for (int i = slot; i + 1 < s.registry_count; ++i) s.registry[i] = s.registry[i + 1];
      s.registry[--s.registry_count] = RegistrySlot{};
    }
  } else if (o == "EMMD") {
    flag = slot < 0 ? 1 : 0;
  } else if (o == "AERR") {
    if (slot < 0)
      flag = 1;
    else
      s.registry[slot].hold = true;
  } else if (o == "IMMD") {
    flag = slot < 0 || s.registry[slot].moved ? 1 : 0;
  } else {
    flag = 1;
  }
  return 0;
}

// ---- memory probe ----------------------------------------------------------------

void MEMDISP(std::int64_t& amount, std::string_view letter, int report) {
  // The figure comes from the memory the system says is available: trial
  // allocations prove nothing where memory is over-committed.  Without that
  // figure, trial allocations of growing size are made and given back; the
  // estimate is the last size that succeeded.
  std::int64_t E = 0;
  const std::int64_t available = available_bytes_source() ? available_bytes_source()() : -1;
  if (available >= 0) {
    E = memdisp_elements(available);
  } else {
    E = kProbeSteps * kProbeStep;
    for (std::int64_t k = 1; k <= kProbeSteps; ++k) {
      void* p = std::malloc(static_cast<std::size_t>(k * kProbeStep * 4));
      if (!p) {
        E = (k - 1) * kProbeStep;
        break;
      }
      std::free(p);
    }
  }
  const std::int64_t B = 4 * E;
  if (same_text(letter, "B"))
    amount = B;
  else if (same_text(letter, "E") || same_text(letter, "R"))
    amount = E;
  else if (same_text(letter, "D"))
    amount = E / 2;
  if (report != 0 && B != memdisp_last_reported()) {
    AVISOS_T("SEGUIR", padded(fmt("('Memoria disponible >= ',I5,' MB ,',I5,'*10**6 E4, ',I5,'*10**6 R8')",
                                  {num(B / kProbeUnit), num(B / (4 * kProbeUnit)), num(B / (8 * kProbeUnit))}),
                              80));
    memdisp_last_reported() = B;
  }
}

bool EXISTE_L(std::string_view name) {
  int flag = 0;
  return EXISTE(name, flag) == 0 && flag == 1;
}

// ---- saved pool -------------------------------------------------------------------------

namespace {

constexpr std::size_t kStoreBytes = static_cast<std::size_t>(kPoolWords) * 4;
constexpr int kHeaderWords = 5;

std::string saved_file(std::string_view name) { return state().folder + std::string(name) + "TIRA"; }

// Whether the file exists; 1 with the system's status when the inquiry fails.
int inquire(const std::string& file, bool& exists, int& status) {
  std::error_code ec;
  const auto st = std::filesystem::status(host_path(file), ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    status = ec.value();
    return 1;
  }
  exists = std::filesystem::exists(st);
  return 0;
}

// A unit for the saved-pool file that holds no other file.
int free_unit() {
  for (int u = kSavedPoolUnit; u > kSavedPoolUnit - 10; --u)
    if (!unit_is_open(u)) return u;
  return kSavedPoolUnit;
}

void put_le(std::byte* out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::byte>((u >> (8 * i)) & 0xFF);
}

std::int32_t get_le(const std::byte* in) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

// Traces the operation on the saved pool NAME and gives its file and whether
// it exists; 1 (message 800) when the inquiry fails.
int find_saved(std::string_view operation, std::string_view name, std::string& file, bool& exists) {
  if (tracing()) {
    const std::string what = " Operacion  " + std::string(operation) + " para ";
    report_list({" MEMORIA DINAMICA.", what, name});
  }
  file = saved_file(name);
  int status = 0;
  if (inquire(file, exists, status) != 0) {
    error_line("800 ", {file, status});
    return 1;
  }
  return 0;
}

// Opens the saved-pool file unformatted on a free unit; 1 (message 810) when it cannot.
int open_saved(const std::string& file, OpenStatus how, int& unit) {
  unit = free_unit();
  if (int rc = open_unit(unit, file, how, Form::Unformatted)) {
    error_line("810 ", {file, rc});
    return 1;
  }
  return 0;
}

}  // namespace

int GUARMD(std::string_view name) {
  std::string file;
  bool exists = false;
  int unit = 0;
  if (find_saved("GUARMD", name, file, exists) != 0) return 1;
  if (open_saved(file, OpenStatus::Replace, unit) != 0) return 1;
  const PoolCore& s = state();
  std::array<std::byte, 4 * kHeaderWords> header{};
  put_le(&header[0], kPoolWords);
  put_le(&header[4], s.pub.entries);
  put_le(&header[8], s.pub.last_word);
  put_le(&header[12], s.entry_length);
  put_le(&header[16], s.pub.trace ? 1 : 0);
  int rc = write_stream(unit, header);
  if (rc == 0) rc = write_stream(unit, std::span<const std::byte>(store_base(), kStoreBytes));
  // A write that failed leaves an incomplete file: that is a failure too.
  const int rc_close = close_unit(unit);
  if (rc != 0 || rc_close != 0) {
    error_line("820 ", {file, rc != 0 ? rc : rc_close});
    return 1;
  }
  return 0;
}

int REPOMD(std::string_view name) {
  std::string file;
  bool exists = false;
  if (find_saved("REPOMD", name, file, exists) != 0) return 1;
  if (exists) {
    int unit = 0;
    if (open_saved(file, OpenStatus::Old, unit) != 0) return 1;
    std::array<std::byte, 4 * kHeaderWords> header{};
    if (int rc = read_stream(unit, header)) {
      close_unit(unit);
      error_line("820 ", {file, rc});
      return 1;
    }
    const std::int32_t size = get_le(&header[0]), entries = get_le(&header[4]), last = get_le(&header[8]),
                       entry_length = get_le(&header[12]), trace = get_le(&header[16]);
    // A header value that is not the one expected (message 830) closes the file.
    auto header_refused = [&](auto value, auto expected) {
      error_line("830 ", {value, expected});
      close_unit(unit);
      return 1;
    };
    if (size != kPoolWords) return header_refused(size, kPoolWords);
    // A header that does not describe a pool of this size is not taken.
    if (entries < 0 || entries > kPoolWords / kEntryWords) return header_refused(entries, kPoolWords / kEntryWords);
    if (last < 0 || last > kPoolWords - kEntryWords * entries) return header_refused(last, kPoolWords - kEntryWords * entries);
    if (entry_length != kEntryWords) return header_refused(entry_length, kEntryWords);
    std::error_code ec;
    const auto file_size = std::filesystem::file_size(host_path(file), ec);
    if (ec || file_size < 4 * kHeaderWords + kStoreBytes) {
      close_unit(unit);
      error_line("820 ", {file, -1});
      return 1;
    }
    if (int rc = read_stream(unit, std::span<std::byte>(store_base(), kStoreBytes))) {
      // The store is half overwritten: empty it rather than leave it so.
      LIMPIA("TODO");
      close_unit(unit);
      error_line("820 ", {file, rc});
      return 1;
    }
    PoolCore& s = state();
    s.pub.entries = entries;
    s.max_entries = entries;
    s.pub.last_word = last;
    index_rebuild();
    directory_replaced();
    // Whatever the file held above the data may lie anywhere below the directory.
    s.high_water = kPoolWords - kEntryWords * entries;
    s.entry_length = entry_length;
    s.pub.trace = trace != 0;
    if (int rc = close_unit(unit)) {
      error_line("820 ", {file, rc});
      return 1;
    }
  }
  if (tracing()) report_list({" MEMORIA DINAMICA.", " Operacion  REPOMD para el archivo ", name});
  return 0;
}

int BORMD(std::string_view name) {
  std::string file;
  bool exists = false;
  int unit = 0;
  if (find_saved("BORMD", name, file, exists) != 0) return 1;
  if (!exists) return 0;
  if (open_saved(file, OpenStatus::Old, unit) != 0) return 1;
  if (int rc = close_unit(unit, true)) {
    error_line("820 ", {file, rc});
    return 1;
  }
  return 0;
}

int CAMINO(std::string_view folder) {
  if (tracing()) report_list({" MEMORIA DINAMICA.", " Operacion CAMINO para ", folder});
  state().folder = std::string(trimmed(folder.substr(0, std::min<std::size_t>(folder.size(), kFolderLength))));
  return 0;
}

int TRAZAMD(std::string_view onoff) {
  if (same_text(onoff, "SI")) {
    state().pub.trace = true;
  } else if (same_text(onoff, "NO")) {
    state().pub.trace = false;
  } else {
    error_line("850 ", {onoff});
    return 1;
  }
  return 0;
}

}  // namespace core

// The unit table: every file the program reads or writes, by unit number.
//
// Files are opened on numbered units as the program's routines name them
// (the console 5 and 6, the saved-array unit 1, the work files 10..29, the
// logical units 31..45).  A unit holds one open file, formatted (text
// records) or unformatted (binary records framed by 4-byte length markers),
// read and written sequentially, with rewind and backspace.
//
// Names are program paths (Latin-1, '\' or '/' separators); the table turns
// them into file-system paths.  A formatted file that is valid UTF-8 and
// holds non-ASCII characters was written by a Linux editor: its records are
// read back as Latin-1.  Records are written as they are given (Latin-1).
//
// Status codes follow Fortran's IOSTAT: 0 success, -1 end of file, a
// positive number for an error (the system's errno where there is one).
//
// A failed write is remembered by its unit: every later write and flush of
// the unit gives the same status without writing, so that no record lands
// after one that was lost, until the unit is rewound or closed.  The
// routines that end a step ask the unit for it (unit_write_error) and
// report it once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int kKeyboardUnit = 5;
inline constexpr int kScreenUnit = 6;

enum class OpenStatus {
  Old,      // the file must exist
  New,      // the file must not exist; it is created
  Replace,  // created, or emptied when it exists
  Unknown,  // opened at its beginning when it exists, created otherwise
  Write,    // as Unknown, for writing: a file that cannot be written fails here
};

enum class Form { Formatted, Unformatted };

// iostat values of our own (positive, beyond the errno range).
inline constexpr int kIoNotOpen = 5001;       // no file on the unit
inline constexpr int kIoWrongForm = 5002;     // formatted access to an unformatted unit or back
inline constexpr int kIoBadUnit = 5003;       // unit number not usable (console units)
inline constexpr int kIoFileNotFound = 5004;  // OLD of a missing file
inline constexpr int kIoFileExists = 5005;    // NEW of an existing file
inline constexpr int kIoOpenElsewhere = 5006; // the file is open on another unit
inline constexpr int kIoBadRecord = 5007;     // corrupt unformatted record

// Opens a file on a unit.  A unit that holds another file is closed first;
// opening the file it already holds again only repositions nothing and succeeds.
int open_unit(int unit, std::string_view name, OpenStatus status, Form form);

// Closes the unit, keeping or deleting its file.  A unit that is not open
// closes without error.  A large file deleted so is gone from its folder on
// return; the system frees its cached pages on a thread of its own.
int close_unit(int unit, bool delete_file = false);

// Closes every open unit, keeping the files (the emergency shutdown).
void close_all_units();

bool unit_is_open(int unit);
// The unit a file is open on, or 0 when it is not open.
int unit_of_file(std::string_view name);
// The program name under which the unit was opened ("" when closed).
std::string unit_file_name(int unit);
bool unit_is_formatted(int unit);

// A regular file of that name exists.
bool file_exists(std::string_view name);
// Anything of that name exists (a file, a folder ...).
bool path_exists(std::string_view name);
// Deletes a file that is not open; 0, or the errno of the failure.  A large
// file is gone from its folder on return, its pages freed behind as by
// close_unit.
int delete_file(std::string_view name);

// Formatted records.  Unit 6 is the screen (standard output, UTF-8) and
// unit 5 the keyboard (standard input).
int write_record(int unit, std::string_view record);
int read_record(int unit, std::string& record);
// Several records in one write: block holds them one after another, each
// ending in '\n'.  The same as write_record for each, in one write.
int write_records(int unit, std::string_view block);

// Unformatted records.  A record of n bytes takes n + 8 bytes of its file:
// its length before and after it, 4 bytes each.
int write_binary(int unit, std::span<const std::byte> record);
constexpr std::int64_t bytes_of_record(std::int64_t n) { return n + 8; }
int read_binary(int unit, std::vector<std::byte>& record);

// Raw bytes on an unformatted unit, without record markers (a stream).
int write_stream(int unit, std::span<const std::byte> bytes);
int read_stream(int unit, std::span<std::byte> bytes);
// The parts written one after another as write_stream writes them, but on a
// thread of its own: it returns at once, 0 when the write was started (or
// the status write_stream would give before writing anything).  The parts'
// bytes must stay as they are until finish_unit_writes returns; any other
// operation on the unit waits for the write first.
int write_stream_behind(int unit, std::initializer_list<std::span<const std::byte>> parts);
// Waits for the unit's write behind: 0, or the status of its failure.
int finish_unit_writes(int unit);
// The parts read one after another as read_stream reads them, but on a
// thread of its own: it returns at once, 0 when the read was started (or
// the status read_stream would give before reading anything).  When the
// unit after_unit has a write behind running, the read starts once that
// write has ended (its bytes may be the parts').  The parts must stay
// until finish_unit_reads returns; any other operation on the unit waits
// for the read first.
int read_stream_ahead(int unit, std::initializer_list<std::span<std::byte>> parts, int after_unit = 0);
// Waits for the unit's read ahead: 0, or the status read_stream gave for
// the part that failed (-1 a short file); parts_read receives the number
// of parts read whole.
int finish_unit_reads(int unit, std::size_t* parts_read = nullptr);
// Whether the unit has no read ahead still running: finish_unit_reads then
// returns at once.
bool unit_reads_ended(int unit);

int rewind_unit(int unit);
// Moves the unit past its last record, so that what is written next goes
// at the end of the file.
int wind_unit(int unit);
// Steps back over the last record read or written.
int backspace_unit(int unit);
// Writes out what is buffered for the unit.
int flush_unit(int unit);
// Sets room aside in the unit's file for `bytes` more bytes from where the
// unit stands, leaving the file's length and content as they are: the
// writes that then fill it find their room already taken, which makes a
// fresh file's writes several times faster.  A hint only: 0, or the
// system's status when it could not (the writes then take room as they go).
int reserve_unit_space(int unit, std::int64_t bytes);

// Where a sequential unit stands: the byte offset of the next read or write,
// and whether its last read met the end of the file.
struct UnitPosition {
  std::int64_t offset = 0;
  bool at_end = false;
};
int unit_position(int unit, UnitPosition& position);
// Puts the unit where unit_position found it, as if the reads between had
// been made again.
int set_unit_position(int unit, const UnitPosition& position);

// The records of a formatted file as read_record gives them, one after
// another in text, each followed by a newline: record i is the text from
// starts[i] to starts[i + 1] - 1, and ends[i] is the offset in the file just
// after it (after its newline).
struct FileRecords {
  std::string text;
  std::vector<std::size_t> starts;  // one more than the records
  std::vector<std::int64_t> ends;
  std::size_t size() const { return ends.size(); }
  std::string_view record(std::size_t i) const { return {text.data() + starts[i], starts[i + 1] - starts[i] - 1}; }
};
// The records of the file open on a formatted unit, read once and kept with
// the unit until it writes, closes or finds its file changed (its identity,
// size or modification time); null when the file cannot be read.  Reading
// them leaves the unit where it stands.
std::shared_ptr<const FileRecords> unit_records(int unit);

// The status of the first failed write (or flush) on the unit since it was
// opened or rewound; 0 when every write went through.
int unit_write_error(int unit);
// Forgets the unit's failed write (after it has been reported): the next
// write tries the file again.
void clear_unit_write_error(int unit);
// Of the units whose writes failed, the one that failed first (0 none).
int first_failed_unit(std::span<const int> units);

// Fault injection for the tests: once `records` more records have been
// written to files whose path ends with path_end, every further write and
// flush of such files fails with `error`, as on a full disk.  An empty
// path_end ends the injection.
void inject_write_failure(std::string_view path_end, long records, int error);
// The same for reads: once `reads` more raw reads (read_stream calls, or
// parts of a read ahead) of such files have been made, every further one
// fails with `error`.  An empty path_end ends the injection.
void inject_read_failure(std::string_view path_end, long reads, int error);

}  // namespace core

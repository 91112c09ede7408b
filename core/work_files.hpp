// The work-file table TCF1: every scratch file of the program.
//
// The analysis engine, the data listing and the design sensitivities keep
// bulky intermediate results in files of their own; the saved arrays keep
// named arrays of the pool on disk.  Every such file is registered here
// under a 4-character key, as one row of the named integer array "TCF1"
// (type "E", 100 rows by 8 columns, column by column):
//
//   word 1  the key (kind L) or the array's name, first 4 characters (kind M)
//   word 2  "L   " (work file on a unit) or "M   " (saved array)
//   word 3  L: the unit, positive while open, minus the unit once closed; M: 0
//   word 4  L: the record length given at creation (0 = none); M: rows
//   word 5  L: 0; M: columns
//   word 6  L: 0; M: layers
//   word 7  L: four blanks; M: the array's type word
//   word 8  the form letter: "F" formatted, "U" unformatted
//
// Invariants: rows 1..count hold the entries in the order they were
// registered and every later row is zero; a unit of the pool (10..29) is
// flagged in use exactly while a work file is open on it.  The table's own
// file and the saved-array files use the fixed unit 1, outside the pool,
// and never keep it between operations.
//
// A file's name is the work folder, the owner key (4 characters), the
// non-blank characters of the key, with no extension: "VORT" and "RIBL" in
// the folder ".../Temporales/" give ".../Temporales/VORTRIBL".  The table's
// own file is the name of the key "TCF1".
//
// Where the values come from: the work folder and the owner key are passed
// to INICIF by its callers (the temporary folder of the folder service, a
// Latin-1 program path ending with "/"; the owner "VORT" at start-up and on
// a load, the problem type IDPU of the control block once it is read).  The
// listing and error units are the evolution-file and errors-file units of
// FICHSES, taken by INICIF and again by UNITF.
//
// Every operation returns 0 on success and 1 on failure (CONECTAF, BUSCAF
// and LIBERAF give the further codes told below).  Errors are written as
// list-directed lines on the error unit after the header
// "** ERROR ** En gestión de archivos "; failed reads, writes, opens and
// closes are told by a "SEGUIR" notice (FALLOF).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/format.hpp"

namespace core {

inline constexpr int kWorkFileRows = 100;   // capacity of TCF1
inline constexpr int kWorkFileWords = 8;    // words of an entry
inline constexpr int kFirstWorkUnit = 10;   // the unit pool: 10..29
inline constexpr int kWorkUnits = 20;
inline constexpr int kTableFileUnit = 1;    // table file and saved arrays
// Longest work folder kept (the length of the program's folder fields).
inline constexpr std::size_t kWorkFolderLength = 256;

// ---- the table's life --------------------------------------------------

// Creates the table afresh for the owner (its first 4 characters) in the
// folder: closes and deletes the files of the table held until then
// (CierraArchivosTrabajo) and closes any unit of the pool still open,
// resets the unit pool, takes the listing and error units, creates TCF1 and
// re-reads the saved table file of the owner when it exists.
int INICIF(std::string_view owner, std::string_view folder);
// Sets the work folder: its first kWorkFolderLength characters, trailing
// blanks removed.  An empty folder gives names relative to the current one.
int CAMIFD(std::string_view folder);
// Listing unit := FICHSES.IFEVD, error unit := FICHSES.IFERR.
int UNITF();
// Writes the table into its own file and removes TCF1 from the pool
// (count 0 afterwards).  Files are neither closed nor deleted.
int ACABAF();
// Closes every open work file and deletes the file of every entry (both
// kinds), leaving the table empty; the shutdown runs it before ACABAF and
// before the pool is emptied.
int CierraArchivosTrabajo();

// ---- work files --------------------------------------------------------
// The form is given by its first character, "F" or "U".  A record length
// other than 0 is recorded in word 4 of the entry; the unit table does not
// limit the length of records, so it has no other effect.

// Registers and opens a work file (a registered key whose file exists is
// opened again); unit receives its unit, 0 on failure.
int CREAF(std::string_view key, std::string_view form, int& unit, int record_length);
// Opens the work file of a key, registering it when it is not registered
// (a key neither registered nor on disk is created); unit as for CREAF.
int ABRE(std::string_view key, std::string_view form, int& unit);
// Closes the file of a key, keeping it, and frees its unit; "TODO" closes
// every open work file and frees all twenty units.
int CIERRA(std::string_view key);
// answer = 1 when an entry matches the first min(key.size(), 4) characters
// and its file exists; a matching entry whose file is missing is removed.
int EXISTF(std::string_view key, int& answer);
// Deletes the file of every entry matching the first min(key.size(), 4)
// characters (every entry for "TODO") and removes the entries.
int BORRAF(std::string_view key);

// The open step shared by CREAF and ABRE: 0 success, 1 refused (the error
// line is written), 2 failed (the caller reports it).
enum class ConnectMode { Create, Open };
int CONECTAF(std::string_view key, std::string_view form, ConnectMode mode, int& unit,
             int record_length);

// ---- listings and switches ---------------------------------------------

// The listing of the table on the listing unit (the evolution file).
int TABLAF();
// Writes the listing of the table array `table_name` (count entries, `rows`
// rows per column) on unit, for the owner; errors go to error_unit after
// the header.  1 when the table is missing, an entry has a kind other than
// L or M, or a record cannot be written.
int ESCRIU(int unit, int error_unit, std::string_view table_name, int count, int rows,
           std::string_view owner, std::string_view header);
// flag = 1 when TCF1 exists, else 0; owner = the current owner key, or
// four blanks when there is no table.
int ACTIVF(int& flag, std::string& owner);
// "SI" switches the trace lines on, "NO" off.
int TRAZAF(std::string_view onoff);

// ---- steps shared with the saved arrays --------------------------------

// The decoded words of one entry.
struct WorkFileEntry {
  std::string key = "    ";   // word 1
  char kind = ' ';            // first character of word 2: 'L' or 'M'
  int unit = 0;               // word 3
  int rows = 0;               // word 4 (the record length of kind L)
  int columns = 0;            // word 5
  int layers = 0;             // word 6
  std::string type = "    ";  // word 7
  char form = ' ';            // first character of word 8
};

// The entry of a key: the first whose first min(key.size(), 4) characters
// equal the key's.  0 found (entry = its row), 1 absent, 2 no table.
int BUSCAF(std::string_view key, int& entry);
// Reads row i (1..count) of the table.
int read_work_file_entry(int i, WorkFileEntry& e);
// Appends an entry: 0, 1 when there is no table, 2 when it is full.
int append_work_file_entry(const WorkFileEntry& e);
// Removes row i, moving the later rows up; a work file still open on a
// unit of the pool is closed (kept) and its unit freed.
int QUITAF(int i);
// Builds the file name of a key (it also becomes the current file name);
// a key that is all blanks is refused with code 3010.
int NOMBREF(std::string_view key, std::string& name);
// Sets a unit of the pool free: 0, or 1 when it is not one of the pool's.
int LIBERAF(int unit);
// Reports an input/output failure of the current file: code "3000 "
// inquiry, "3001 " open, "3002 " read, "3003 " write, "3004 " close.
void FALLOF(std::string_view code, int iostat);
// One list-directed line on the error unit: the error header, then items.
void work_file_error(std::initializer_list<FmtArg> items);
// One list-directed line on the error unit, with no header.
void work_file_line(std::initializer_list<FmtArg> items);
// While the trace is on: " Operacion " + operation (+ " para el elemento "
// + key when a key is given) on the error unit.
void work_file_trace(std::string_view operation, std::string_view key = {});

// Reads an integer field as a Fortran I edit descriptor does (blanks are
// ignored, an empty field is 0); false when it holds anything else or does
// not fit 32 bits.
bool read_integer_field(std::string_view field, std::int32_t& value);

// ---- state read by tests and the reports --------------------------------

struct WorkFileState {
  int count = 0;                 // entries registered
  std::string owner = "    ";    // owner key, 4 characters
  std::string folder;            // work folder
  std::string current_name;      // name of the file last handled
  std::array<int, kWorkUnits> units{};  // the pool: free positive, in use negated
  int listing_unit = -1;
  int error_unit = -1;
  bool trace = false;
};
const WorkFileState& work_file_state();

}  // namespace core

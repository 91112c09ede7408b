// MEMDIN, the named-array pool ("MATRICES DINAMICAS").
//
// Every variable-size datum of the program lives as a named array in one
// store of 32-bit words, numbered from 1.  Array blocks grow up from word 1;
// the directory TCM grows down from the top word, nine words per entry.  An
// array is known by its name (8 characters) and the owner prefix it was
// created under; its type string gives the element kind and size ("E",
// "E2", "R", "D", "L", "A", "A8", "A12", "A40", "A80"); it has up to three
// dimensions, the first index fastest.
//
// The position of an array is the element number, in the view of its own
// element size, at which its data begin.  Callers find it once (BUSCA) and
// then work on the elements through the typed views below:
//
//     int pos = 0;
//     if (BUSCA("COOR", pos) == 1) { ErrorIrrecuperable("MiRutina"); return; }
//     std::span<double> coor(DA(pos), n);
//
// Positions stay valid until AMPLIA or COMPAD moves the array.
//
// Every operation returns 0 for success and 1 for failure, after writing its
// error line to the pool's report unit (the errors file).  Names and type
// strings are fixed-length texts: trailing blanks do not count.
//
// The store is reserved lazily (an anonymous mapping): pages that no array
// ever touched cost nothing, and emptying the pool gives them back.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::int32_t kPoolWords = 40'000'000;  // words of the store
inline constexpr std::int32_t kEntryWords = 9;          // words of a TCM entry
inline constexpr int kRegistrySlots = 10;               // slots of PUNTMD

// ---- set-up and owner prefix -------------------------------------------

// Initialises the pool: empty directory, blank prefix, trace off, empty
// registry, the whole store zero.
int INIMD();
// The pool's report unit becomes the errors file's unit (FICHSES.IFERR).
int UNIMD();
// Sets the current owner prefix from its two 4-character halves.
int PONPREF(std::string_view half1, std::string_view half2);
// Gives the current owner prefix: as many leading characters of each
// argument as it holds (callers pass 4 each).
int COGPREF(std::string& half1, std::string& half2);

// Saves the owner prefix in force when made and sets it back when it goes
// out of scope, so that a routine that switches data sets leaves its
// caller's prefix on every way out.  restore() sets it back at once; the
// end of the scope then does nothing more unless set() chose another prefix
// after it.  Not copyable.
class GuardaPrefijo {
 public:
  GuardaPrefijo();
  ~GuardaPrefijo();
  GuardaPrefijo(const GuardaPrefijo&) = delete;
  GuardaPrefijo& operator=(const GuardaPrefijo&) = delete;

  // The prefix could be read (COGPREF succeeded).
  bool ok() const { return saved_; }
  // Sets another prefix (PONPREF): 0, or 1 when it could not be set.
  int set(std::string_view half1, std::string_view half2);
  // Sets the saved prefix back now: 0, or 1 when it was never read or could
  // not be set.
  int restore();

 private:
  std::string half1_ = std::string(4, ' '), half2_ = std::string(4, ' ');
  bool saved_ = false;
  bool pending_ = false;  // the end of the scope sets the prefix back
};

// ---- create, find, delete -------------------------------------------------

int CREA(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos);
// As CREA, or zeroes the existing array of the same type and shape; another
// shape or type is deleted and created anew.
int CREA_C(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos);
// As CREA, or gives the existing array of the same type and shape untouched;
// another shape or type is error 45.
int CREA_0(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos);
int BORRA(std::string_view name);
// Zeroes one array; "TODO" empties the whole pool.
int LIMPIA(std::string_view name);
int BUSCA(std::string_view name, int& pos);
// flag = 1 when the array is visible, 0 when not; both succeed.
int EXISTE(std::string_view name, int& flag);
// Dimensions, the 4-character type word and the length in words.
int TAMANO(std::string_view name, int& nf, int& nc, int& np, std::string& type, int& length);
// How many elements of a type fit at the top or in the largest hole (99 %).
int HUECO(std::string_view type, int& count, int& pos);
// stem + number with leading zeros, filling name.size() characters.
int NOMBRE(std::string_view stem, int number, std::string& name);
int CAMBIA(std::string_view old_name, std::string_view new_name);

// Arrays that live only for one call of a routine: made under the prefix in
// force, deleted in the reverse order of their creation when the object goes
// out of scope, on every way out.  Not copyable.
class ArraysTemporales {
 public:
  ArraysTemporales() = default;
  ArraysTemporales(const ArraysTemporales&) = delete;
  ArraysTemporales& operator=(const ArraysTemporales&) = delete;
  ~ArraysTemporales() { liberar(); }

  // CREA_C of the array, kept for deletion: 0, or 1 when the pool refused it.
  int crear(std::string_view name, std::string_view type, int nf, int nc, int np, int& pos) {
    if (CREA_C(name, type, nf, nc, np, pos) != 0) return 1;
    anotar(name);
    return 0;
  }
  // An array made otherwise, deleted with the others.
  void anotar(std::string_view name) { names_.emplace_back(name); }
  // Deletes them all now: 0, or 1 when a deletion failed.
  int liberar() {
    int rc = 0;
    for (; !names_.empty(); names_.pop_back())
      if (BORRA(names_.back()) != 0) rc = 1;
    return rc;
  }

 private:
  std::vector<std::string> names_;
};

// ---- dump and trace -------------------------------------------------------

// Writes a report to a unit: "TCM " (summary and table of contents), "RTCM"
// (summary), "TODO" (word dump), "ENTE"/"REAL"/"DOBL"/"ALFA"/"LOGI" (the
// arrays of a type letter), or an array name (its contents).
int VUELCA(std::string_view key, int unit);

// ---- copy, resize, compaction ---------------------------------------------

int COPIMD(std::string_view source, std::string_view target);
int COPISD(std::string_view source, int i1, int i2, int j1, int j2, int k1, int k2,
           std::string_view target, int ti1, int ti2, int tj1, int tj2, int tk1, int tk2);
// Enlarges by rows, columns and layers; the position changes (BUSCA again).
int AMPLIA(std::string_view name, int dnf, int dnc, int dnp);
// Shrinks in place by rows, columns and layers.
int REDUCE(std::string_view name, int rnf, int rnc, int rnp);
// Removes every hole by moving the blocks above it down.
int COMPAD();

// ---- element access: whole-array copies between the pool and a buffer ------
// The buffer must hold nf*nc*np elements; text buffers hold them as
// consecutive texts of Lc characters.

int ESCMDE(std::string_view name, std::span<const std::int32_t> values);
int ESCMDE2(std::string_view name, std::span<const std::int16_t> values);
int ESCMDR(std::string_view name, std::span<const float> values);
int ESCMDD(std::string_view name, std::span<const double> values);
int ESCMDL(std::string_view name, std::span<const std::int32_t> values);
int ESCMDA(std::string_view name, std::string_view texts, int Lc);
int LECMDE(std::string_view name, std::span<std::int32_t> values);
int LECMDR(std::string_view name, std::span<float> values);
int LECMDD(std::string_view name, std::span<double> values);
int LECMDL(std::string_view name, std::span<std::int32_t> values);
int LECMDA(std::string_view name, std::span<char> texts, int Lc);

// One-value forms for named scalars (arrays of exactly one element).
int ESCMDE_1(std::string_view name, std::int32_t value);
int ESCMDR_1(std::string_view name, float value);
int ESCMDD_1(std::string_view name, double value);
int ESCMDL_1(std::string_view name, bool value);
int LECMDE_1(std::string_view name, std::int32_t& value);
int LECMDR_1(std::string_view name, float& value);
int LECMDD_1(std::string_view name, double& value);
int LECMDL_1(std::string_view name, bool& value);
int LECMDA_1(std::string_view name, std::string& text, int Lc);

// ---- position registry, memory probe, saved pool, trace ---------------------

// Orders "PPMD" register, "QPMD" remove, "EMMD" confirm, "AERR" hold,
// "IMMD" ask whether moved; everything is told by flag.  Returns 0.
int PUNTMD(std::string_view caller, std::string_view order, int position, int& flag);
// Estimate of the memory still available outside the pool, in bytes ("B")
// or elements ("E", "R", "D"); report != 0 sends a notice when it changed.
void MEMDISP(std::int64_t& amount, std::string_view letter, int report);
bool EXISTE_L(std::string_view name);
int GUARMD(std::string_view name);
int REPOMD(std::string_view name);
int BORMD(std::string_view name);
int CAMINO(std::string_view folder);
int TRAZAMD(std::string_view onoff);

// ---- typed views ----------------------------------------------------------
// Element e (from 1) of the view of each element size.  Logicals are 4-byte
// integers, 0 false and 1 true.

std::int16_t* IA2(std::int64_t e);
std::int32_t* IA(std::int64_t e);
float* RA(std::int64_t e);
double* DA(std::int64_t e);
std::int32_t* LA(std::int64_t e);
char* CHA(std::int64_t e);    // texts of 4 characters
char* CHA8(std::int64_t e);
char* CHA12(std::int64_t e);
char* CHA40(std::int64_t e);
char* CHA80(std::int64_t e);

// Word w (from 1) of the store, as raw bytes.
std::byte* pool_word(std::int64_t w);

// ---- state read by tests, the shutdown and the reports -----------------------

struct PoolState {
  std::int32_t entries = 0;    // directory entries
  std::int32_t last_word = 0;  // last occupied data word L (0 when empty)
  bool trace = false;
  int report_unit = -1;
  // Changes with every change of the directory: an array created, deleted,
  // renamed, resized or moved, the pool emptied or restored.  A caller that
  // keeps what it looked up (under one prefix) may use it while this stays.
  std::uint64_t generation = 0;
};
const PoolState& pool_state();
// The current owner prefix, its 8 characters.
std::string_view current_prefix();

}  // namespace core

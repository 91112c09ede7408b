// The one fixed-column formatter of the program.
//
// Listings, reports, message lines and tables are written through Fortran
// edit descriptors, exactly as a Fortran compiler (gfortran) writes them:
//
//     fmt("(1X,A30,40X,'Página ',I5)"_l1, {titulo, pagina})
//
// Supported: Iw[.m], Fw.d, Ew.d[Ee], Dw.d, ESw.d, ENw.d, Gw.d, Lw, A[w],
// nX, Tn, TLn, TRn, kP, SP, SS, S, ':', '/', quoted literals ('...' or
// "..."), repeat counts on descriptors and on groups n(...), and format
// reversion when items remain after the last descriptor.  A number that does
// not fit its field gives w asterisks.  So does an item of a type its
// descriptor cannot edit (A with a number, I or F with a text); G edits any
// type.  I0, F0.d, E0.d and G0 give the smallest field, as gfortran writes it.
//
// List-directed records (Fortran "WRITE(u,*)") are written as gfortran
// writes them: one leading blank, texts as they stand with no separator
// between adjacent texts, numbers in gfortran's list-directed widths.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// One item of an output list.  Integers, single and double reals, logicals
// and texts keep their Fortran kind, since list-directed output depends on it.
class FmtArg {
 public:
  enum class Kind { Integer, Real4, Real8, Logical, Text };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FmtArg(T v) : kind_(Kind::Integer), i_(static_cast<std::int64_t>(v)), int_bytes_(sizeof(T)) {}
  FmtArg(float v) : kind_(Kind::Real4), d_(v) {}
  FmtArg(double v) : kind_(Kind::Real8), d_(v) {}
  FmtArg(bool v) : kind_(Kind::Logical), i_(v ? 1 : 0) {}
  FmtArg(std::string_view v) : kind_(Kind::Text), s_(v) {}
  FmtArg(const char* v) : kind_(Kind::Text), s_(v) {}
  FmtArg(const std::string& v) : kind_(Kind::Text), s_(v) {}

  Kind kind() const { return kind_; }
  std::int64_t integer() const { return i_; }
  int integer_bytes() const { return int_bytes_; }  // 2, 4 or 8
  double real() const { return d_; }                // a Real4 is held widened, exactly
  bool logical() const { return i_ != 0; }
  std::string_view text() const { return s_; }

 private:
  Kind kind_;
  std::int64_t i_ = 0;
  int int_bytes_ = 4;
  double d_ = 0.0;
  std::string_view s_;
};

// The records written by a formatted WRITE of the items.  A malformed format
// is a programming error: the returned records then hold the text
// "*** formato erróneo: " and the format.
std::vector<std::string> fmt_records(std::string_view format, std::span<const FmtArg> items);

// The same records joined by '\n' (one record gives one line, no '\n').
std::string fmt(std::string_view format, std::initializer_list<FmtArg> items);

// The record of a list-directed WRITE of the items.
std::string list_directed(std::span<const FmtArg> items);
std::string list_directed(std::initializer_list<FmtArg> items);

// Writes the records to a unit of the unit table; 0, or the I/O status of
// the failed write.
int write_fmt(int unit, std::string_view format, std::initializer_list<FmtArg> items);
int write_fmt(int unit, std::string_view format, std::span<const FmtArg> items);
int write_list(int unit, std::initializer_list<FmtArg> items);

// Records gathered for one unit and handed to it together (write_records),
// once some 64 KiB of them have come together, on flush and at the end.
// A failed write is the unit's: it keeps the status and writes nothing more.
class RecordBlock {
 public:
  explicit RecordBlock(int unit);
  // A block of no unit: it holds its records until clear(), however many
  // (the rows of a table formatted ahead, to be placed in a unit's block).
  RecordBlock();
  ~RecordBlock();  // flushes
  RecordBlock(const RecordBlock&) = delete;
  RecordBlock& operator=(const RecordBlock&) = delete;

  int unit() const { return unit_; }
  // Room for n more bytes at the end of the block; commit(end) keeps what
  // was written there up to end.
  char* room(std::size_t n);
  void commit(const char* end);
  // One record, and its newline.
  void append(std::string_view record);
  // Records that end in their newlines.
  void append_text(std::string_view records);
  // Hands the gathered records to the unit: 0, or the I/O status.  A
  // block of no unit keeps them.
  int flush();
  // Forgets the gathered records without handing them over.
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  // A flush has failed.
  bool failed() const { return failed_; }
  // The records gathered and not yet handed over, each ending in '\n'.
  std::string_view text() const { return {data_.get(), size_}; }

 private:
  int unit_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
  bool holds_ = false;
};

// Appends the records of a formatted WRITE of the items to the block.
void append_fmt(RecordBlock& block, std::string_view format, std::initializer_list<FmtArg> items);

// A format parsed once and laid out as a straight line of fields, texts and
// blanks (its groups unrolled, its scale factors and sign modes settled),
// written record after record without the descriptor interpreter, with the
// common fields (Iw, Aw, 1PEw.d, 0PFw.d) written straight into the block.
// The records are those fmt_records gives; a format that tabs, reverts for
// the items or has fields of no fixed width goes through the interpreter.
class CompiledFormat {
 public:
  explicit CompiledFormat(std::string_view format);
  ~CompiledFormat();
  CompiledFormat(const CompiledFormat&) = delete;
  CompiledFormat& operator=(const CompiledFormat&) = delete;

  // Appends the records of the items to the block.
  void append(RecordBlock& block, std::span<const FmtArg> items) const;
  // Whether the format runs as a straight line (else through the interpreter).
  bool straight() const { return straight_; }

 private:
  struct Step;
  std::string format_;
  std::vector<Step> steps_;
  std::string texts_;         // the literal texts of the steps
  std::size_t longest_ = 0;   // bytes one call writes at most, newlines included
  std::size_t data_steps_ = 0;
  bool straight_ = false;
};

// The digits of F, E, D, G and list-directed numbers are worked out on a
// fast path wherever it is certain to give the digits of the exact
// rounding, which every other value takes.  Off, every value takes the
// exact rounding: the tests compare the two paths.
void set_fast_number_digits(bool on);

}  // namespace core

// Point loads of a load state, and the load-line grammar that the point,
// bar and thermal load readers share.
//
// A point-load group ("CARGAS EN NUDOS") lists forces and moments at nodes.
// MLCARP reads one group of state k into the state's arrays (kk = k in two
// digits), under the owner prefix in force:
//   NCkk ("E", 1 x n): NCkk(1, i) = user number of the node of load i;
//   FNkk ("D", 6 x n): FNkk(c, i) = component c of load i (X, Y, Z, GX, GY, GZ);
// and sets TICA(1, k) = n.  A node occurs once: loads written for a node that
// already has one are added into its column; columns keep the order in which
// their nodes were first loaded.  A second point-load group of the same state
// is merged into the loads of the first.
//
// The load-line grammar.  Words are compared on their first four
// characters, upper-cased.  A line whose item 1 is a word is
//   MODI NUDO|ELEM k   offset added to the numbers of the following lines;
//   SUMA a b ...       sums added to the values (entries not given: 0);
//   FACT f g ...       factors of the values (entries not given: 1);
//   an end word        ("ESTA", "PESO", "CARG", "TERM", the bar-load kind
//                      words, or a first character ">" or "*"): the group
//                      ends and the line is left to the caller;
//   any other word     skipped.
// Any other line is a load line: item 1 names the nodes or elements (an
// integer, a list in braces or a stored list), then the values, then
// optionally "L count step inc..." with continuation lines "P ..." and
// "E ..." (the generation of a grid of loads; every count includes the
// line's own load).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model_input/line_grammar.hpp"
#include "model/node_table.hpp"

namespace model_input {

// ---- the load-group table --------------------------------------------------

inline constexpr int kFilasTICA = 6;         // rows of TICA
inline constexpr int kMaxValoresCarga = 12;  // values of one load (fixed-end forces of a bar)

// TICA of the loads block while it is read: column k for state k, rows 1
// point loads, 2 self weight, 3 bar loads, 4 thermal loads, 5-6 reserved.
// A view over the pool array; it stays valid while no array is moved.
struct TablaTICA {
  std::span<std::int32_t> words;  // rows x capacity, first index fastest
  int rows = kFilasTICA;
  std::int32_t& operator()(int row, int k) const {
    return words[static_cast<std::size_t>(row - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(rows)];
  }
};

// ---- shared grammar ------------------------------------------------------------

// The upper-cased first four characters of item k, four blanks past the
// line's items.  (The item itself is left as written.)
std::string Palabra(int k);
// The integer and double values of item k as the line analysis gave them
// (a real's integer value truncated, 0 for a word); 0 past the line's items.
std::int32_t EnteroItem(int k);
double RealItem(int k);

// The sum and factor vectors of a group (or of one bar-load kind line),
// with as many entries as a load has values (at most 12).
struct SumaFactorCargas {
  explicit SumaFactorCargas(int values);
  int n;
  std::array<double, kMaxValoresCarga> SUMA{};
  std::array<double, kMaxValoresCarga> FACT{};
  // A "SUMA" or "FACT" line (item 1 upper-cased as w1): that vector becomes
  // the double values of items 2, 3 ... given, the other entries 0 (SUMA)
  // or 1 (FACT).  False for any other line.
  bool take(std::string_view w1);
  // value x FACT(j) + SUMA(j), j from 1; an entry past n counts as factor 1, sum 0.
  double apply(int j, double value) const;
  double factor(int j) const { return j >= 1 && j <= n ? FACT[static_cast<std::size_t>(j - 1)] : 1.0; }
};

// What a line of a load group is.
enum class LineaGrupo {
  Carga,  // a load line
  Hecha,  // a MODI, SUMA or FACT line, taken
  Fin,    // an end word or a block end: the group ends on it
  Otra,   // another word line: skipped
};

// Classifies the current line.  A MODI line with the offset word
// (offset_word, "NUDO" or "ELEM") sets offset from its third item, or
// writes modi_warning to the errors file when it has fewer items.  The end
// words are "ESTA", "PESO", "CARG", "TERM" and extra_end_words.
LineaGrupo ClasificaLinea(std::string_view offset_word, std::string_view modi_warning,
                          std::span<const std::string_view> extra_end_words, int& offset, SumaFactorCargas& sf);

// The position P of the generation letter "L" of a load line (the number of
// items + 1 when there is none).  A second "L" writes warning to the errors
// file.
int PosicionGeneracion(std::string_view warning);

// COGECA: checks the generation items after position p of the current line
// (direction 1 "L", 2 "P", 3 "E"); every finding is a warning written to the
// errors file (unit iferr); nothing changes.  word names the loaded things
// in 9 characters: "nudos    ", "elementos" or "termicas ".
void COGECA(int iferr, int components, int direction, int p, std::string_view word);

// The generation of a load line: the counts and number steps of up to three
// directions and, per direction, the increments of the values.
struct GeneracionCargas {
  Generation grid;  // counts, steps and the order of the points
  std::array<std::array<double, kMaxValoresCarga>, 3> inc{};
  // Value j (from 1) of point (i, m, q): ((start + i inc1) + m inc2) + q inc3.
  double value(double start, int j, int i, int m, int q) const {
    const auto k = static_cast<std::size_t>(j - 1);
    return ((start + i * inc[0][k]) + m * inc[1][k]) + q * inc[2][k];
  }
};

// Reads the generation of the current load line, its "L" at item P: checks
// it (COGECA with word), takes count P+1, step P+2 and the increments of
// the `values` values (item P+2+j times factor j), then the continuation
// lines "P" and "E" (count 2, step 3, increments 3+j).  COGECA counts
// `components` components.  A line that is no continuation is left current
// with pending set.  0, or 1 when a line cannot be read.
int LeeGeneracion(int P, int values, int components, std::string_view word, const SumaFactorCargas& sf,
                  bool& pending, GeneracionCargas& gen);

// The composed name of a state's array: stem + k in two digits ("FN01").
// 0, or 1 when NOMBRE fails.
int NombreFamilia(std::string_view stem, int k, std::string& name);

// ---- point loads -----------------------------------------------------------------

// The loads of one point-load group while it is read.  Buffers grow with
// the loads; capacity bounds their number (the loads whose arrays fit in
// the pool).
struct CargasPuntuales {
  int components = 6;  // components per node
  int capacity = 0;
  std::vector<std::int32_t> nodes;  // node of load i
  std::vector<double> comps;        // components x loads
  std::unordered_map<std::int32_t, int> column;  // node -> load index from 0
  NodeTable nodes_table;                         // the nodes of the model
  int count() const { return static_cast<int>(nodes.size()); }
  double& comp(int c, int i) { return comps[static_cast<std::size_t>(i) * components + (c - 1)]; }
};

// Reads one point-load group of state k (its opening line already read):
// the state's point loads become those read merged with any it had.  The
// group ends on a line it does not own, left current with pending set.
// Failure sets STATUS (after "** ERROR ** En MLCARP"); no array changes.
void MLCARP(int k, int components, TablaTICA TICA, bool& pending);

// The lines of a point-load group into the buffers.
void LCARP(CargasPuntuales& w, int k, bool& pending);

// Stores one load on node (a user number), adding it to the node's column
// when it has one.  A node without coordinates or a full buffer sets STATUS
// and stores nothing.
void SCARP(int iferr, CargasPuntuales& w, std::int64_t node, std::span<const double> load);

// The generation of the current line, its "L" at item P: first = the first
// node of the line, load = its components.  0, or 1 on a read failure.
int GCARP(CargasPuntuales& w, std::int64_t first, std::span<const double> load, int P, const SumaFactorCargas& sf,
          bool& pending);

// Stores the loads of a generation grid but its first point (the line's own
// load, already stored).
void EGCARP(int iferr, CargasPuntuales& w, std::int64_t first, const GeneracionCargas& gen,
            std::span<const double> start);

}  // namespace model_input

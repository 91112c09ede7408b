// Bar loads of a load state: loads that act along elements.
//
// A bar-load group ("CARGAS EN BARRAS" or "CARGAS EN ELEMENTOS") is made of
// kind lines, each followed by load lines in the load-line grammar
// (point_loads.hpp) with the offset word "ELEM":
//
//   code  kind line                         values  rows 7, 8 of FBkk
//   1     PUNT [a [b]]                       6       distances a, b
//   2     UNIF [a [b]]                       6       distances a, b
//   3     TRC [a [b]]  or TRIA CREC [a [b]]  6       distances a, b
//   4     TRD [a [b]]  or TRIA DECR [a [b]]  6       distances a, b
//   5     TRAP [a [b]]                       6       distances a, b
//   6     FEMP, or FUER .. EMPO              12      fixed-end forces 7, 8
//
// a is the distance from the element's first node to the start of the
// load, b from its last node to the end of the load; both follow the kind
// words.  MLCARB reads one group of state k (kk in two digits), under the
// owner prefix in force, into
//   NBkk ("E", 2 x n): NBkk(1, i) element of load i, NBkk(2, i) its kind code;
//   FBkk ("D", 12 x n): rows 1..6 the values (1..12 the fixed-end forces),
//                       rows 7, 8 the distances for codes 1 to 5;
// sorted by element (loads on one element keep the order in which they were
// first stored), and sets TICA(3, k) = n.  Loads on the same element, of
// the same kind and with the same distances are added into one entry.  A
// second bar-load group of the same state is merged into the first.  Loads
// on element numbers the model does not have are refused.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "model_input/point_loads.hpp"

namespace model_input {

// Kind codes of bar loads (row 2 of NBkk).
inline constexpr int kBarraPuntual = 1;
inline constexpr int kBarraUniforme = 2;
inline constexpr int kBarraTriangularCreciente = 3;
inline constexpr int kBarraTriangularDecreciente = 4;
inline constexpr int kBarraTrapecial = 5;
inline constexpr int kBarraEmpotramiento = 6;
inline constexpr int kFilasFB = 12;  // rows of FBkk

// The loads of one bar-load group while it is read.
struct CargasBarras {
  int capacity = 0;
  std::vector<std::int32_t> NB;  // 2 x loads
  std::vector<double> FB;        // 12 x loads
  std::unordered_map<std::int32_t, std::vector<int>> by_element;  // element -> its loads (from 0)
  int count() const { return static_cast<int>(NB.size() / 2); }
  double& fb(int row, int i) { return FB[static_cast<std::size_t>(i) * kFilasFB + (row - 1)]; }
};

// Reads one bar-load group of state k, its opening line already read; the
// group ends on a line that is no kind line, left current with pending
// set.  Faults set STATUS and the group's loads are then not stored.  0, or
// 1 when the data file ended inside the group (the group ends at once).
int MLCARB(int k, int components, TablaTICA TICA, bool& pending);

// Reads (or, with pending, re-examines) a kind line: kind 1..6 and its two
// distances, or end = 1 (pending set) for a line that names no kind.  0, or
// 1 when no line can be read.
int OLCARB(double& d1, double& d2, int& kind, bool& pending, int& end);

// The load lines of one kind line.  0, or 1 when the data file ended.
int LCARB(CargasBarras& w, double d1, double d2, int components, int kind, bool& pending);

// Stores one load of the kind on element e: added into the entry of the
// same element, kind and rows 7, 8, or a new entry.  values holds 12 values
// (the first 6 count for codes 1 to 5).  A full buffer sets STATUS.
void SCARB(CargasBarras& w, double d1, double d2, std::span<const double> values, std::int64_t e, int kind,
           int iferr);

// Stable sort of n loads by element: NB (2 x n) and FB (rows x n) together.
void ORDCARB(std::span<std::int32_t> NB, std::span<double> FB, int n, int rows);

// Element e is an element of the model (1..NumElementos).  Otherwise gives
// the two-line notice under title ("***ERROR en cargas en barras") and
// returns false.
bool ElementoCargable(std::int64_t e, std::string_view title);

}  // namespace model_input

// Constraint index arrays and integer-array helpers.
//
// A design problem has many constraints; the optimisation methods work on a
// chosen subset of them.  These services build the flags of the constraints
// a set considers (IRES), find the value threshold that keeps at most a given
// number of constraints, mark repeated constraint values, and search integer
// arrays linearly.
//
// Constraint arrays of the pool (integer): ICPD (1: number of constraints n,
// 2: number m of leading constraints every set considers), IRES (n flags,
// 1 = considered), IRDC (optional list of the constraints to consider), INDR
// (indices kept by the constraint reduction) and ICON (1: entries of INDR in
// use).  Sets: "RESD" (design constraints to consider) and "RESO"
// (constraints kept for the optimisation step).
//
// Indices are 1-based as in the arrays; spans hold element 1 at [0].  Counts
// beyond a span's extent are cut to it, so no routine reads or writes
// outside the arrays it was given.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

// Position (from 1) of the first of the first max(n, 1) elements equal to
// value; 0 when absent.
int POSENT(int n, std::span<const std::int32_t> array, std::int32_t value);

// Position (from 1) of the first of the first n elements equal to value; 0
// when absent or when n <= 0.
int POSENT_A(std::span<const std::int32_t> array, int n, std::int32_t value);

// Fills IRES for the set ("RESD" or "RESO") from ICPD, IRDC, INDR and ICON.
// A missing array, or one that is not a 4-byte integer array of the size the
// counts need, ends with the fatal-error report "MRESTI".  0 or 1.
int MRESTI(std::string_view set);

// The worker of MRESTI on plain arrays:
//   "RESD": flags 1..m := 1; flag i (m < i <= n) := 1 when i is in
//           list[1..list_length], or for every i when list_length == n;
//   "RESO": flag indices[k] := 1 for k = 1..index_count.
// Flags not set keep their value.  Another set, or counts and indices that
// fall outside the arrays, write their lines on the unit and end with the
// fatal-error report "ERESTI".  0 or 1.
int ERESTI(int n, int m, std::span<const std::int32_t> list, int list_length,
           std::span<std::int32_t> flags, std::span<const std::int32_t> indices,
           int index_count, std::string_view set, int unit);

// Threshold for a constraint reduction: among the candidates i
// (range_start < i <= range_end, excluded[i] == 0, and in the list when
// list_only), the one whose count of candidates k with values[k] <= values[i]
// is largest without exceeding limit gives threshold := values[i] and count.
// With mode "SI" a pair in which either constraint has a group mark is not
// counted.  No winner: count = 0, threshold = previous - 1e-8.  previous
// always ends at 1e300.
void UmbralRestre(std::span<const double> values, int limit, double& threshold,
                  std::span<const std::int32_t> list, int list_length, bool list_only,
                  int range_start, int range_end, int& count, double& previous,
                  std::span<const std::int32_t> group_marks, std::string_view mode,
                  std::span<const std::int32_t> excluded);

// Marks repeated values: marks[j] := 1 for every j matched, within the
// tolerance, by an earlier unmarked value.  When element 6 of the pool text
// array "IMPR" is "SI", writes the counts of constraints, independent ones,
// ones with repetition and repetitions to the unit.  A missing or too small
// "IMPR" ends with the fatal-error report "RESTRE".  0 or 1.
int RESTRE(std::span<const double> values, int n, double tolerance,
           std::span<std::int32_t> marks, int unit);

// Sorts the first n values ascending (equal values keep their order) and
// carries the index 1..n along; writes position, index and value of each to
// the evolution file.
void OrdenaValores(std::span<double> values, std::span<std::int32_t> index, int n);

}  // namespace core

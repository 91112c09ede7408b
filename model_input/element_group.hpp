// What the two readers of element groups share: the reader of pinned bars
// and plane elements (elements.cpp) and the reader of rigid-jointed bars
// (rigid_bars.cpp).  Internal to model_input.
//
// Both keep one group's arrays and reading state in a GroupState: IEnn (C
// rows), CAnn (C' rows) and the offsets, counted number and highest number
// of the lines read so far; rows are numbered e = E - F + 1 for element E
// of a group whose first element is F, first index fastest.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "input/line_items.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input::element_group {

inline constexpr int kMaxNodes = 8;  // nodes of one element at the most

// ---- items of the current line -------------------------------------------------------

// A Latin-1 literal as a string, to be joined with others.
inline std::string S(std::string_view text) { return std::string(text); }
// Item k of the current line; a blank item beyond the 30 slots.
const input::LineItem& It(int k);
// The number of items of the current line.
int Items();
// Item k is an integer.
bool IsInt(int k);
// The first four characters of item k, upper-cased (a copy).
std::string Upper4(int k);
// A faulty item: its line in the errors file, and one more fault.
void Fault(int& faults, std::string_view line);

// ---- one group being read ---------------------------------------------------------------

struct GroupState {
  int F = 1;                   // first element number
  std::span<std::int32_t> IE;  // C x columns
  int C = 0;
  std::span<double> CA;  // C' x 3
  int Cp = 1;
  int capacity = 0;  // rows the group may fill
  const NodeTable* nodes = nullptr;
  int* faults = nullptr;
  bool* pending = nullptr;

  // Reading state, anew for every group.
  std::int64_t off_elem = 0, off_mat = 0, off_prop = 0, off_aux = 0, off_dis = 0;
  std::array<std::int64_t, kMaxNodes> cone{};
  std::int64_t c = 0;         // counted number: F + elements met so far
  std::int64_t H = 0;         // highest element number stored
  std::array<double, 3> v{};  // auxiliary point minus the first node, for the current line

  std::int32_t& ie(std::int64_t e, int r) {
    return IE[static_cast<std::size_t>((r - 1) * static_cast<std::int64_t>(C) + (e - 1))];
  }
  double& ca(std::int64_t e, int k) {
    return CA[static_cast<std::size_t>((k - 1) * static_cast<std::int64_t>(Cp) + (e - 1))];
  }
  // Coordinate k of the node numbered n, 0 when it names no node (that
  // fault has been counted already).
  double coord(std::int64_t n, int k) const {
    const int j = nodes->index(n);
    return j > 0 ? nodes->coord_of_index(j, k) : 0.0;
  }
  // The point of the node numbered n (X, Y, Z), the origin when it names no node.
  std::array<double, 3> point(std::int64_t n) const {
    const int j = nodes->index(n);
    if (j <= 0) return {0.0, 0.0, 0.0};
    return {nodes->coord_of_index(j, 1), nodes->coord_of_index(j, 2), nodes->coord_of_index(j, 3)};
  }
  int elements_read() const { return static_cast<int>(std::clamp<std::int64_t>(c - F, 0, capacity)); }
};

// How "MODI CONE" sets the node offsets of a group.
enum class ReglaCone {
  Cada,         // nodes 1..x in turn, one not written being 0
  BarraRigida,  // rigid-jointed bars: both ends together from "MODI CONE i j";
                // a line with fewer numbers sets node i's to 0 and keeps node j's
};

// The "MODI" lines of a group of elements of x nodes.
void Modify(GroupState& G, int x, ReglaCone cone = ReglaCone::Cada);

// The notice of element E numbered below the group's first: nothing is
// stored outside the group's rows, and the line is counted.
void BelowGroup(GroupState& G, std::int64_t E);

// Counts a fault, naming element E, when its auxiliary node aux > 0 is not
// a node.
void CheckAuxNode(const GroupState& G, std::int64_t E, std::int64_t aux);

// The checks of the property-set item (integer: of kind "ENTE") whose
// number, offset included, is prop, for element E.
void CheckPropertyItem(bool integer, std::int64_t E, std::int64_t prop, int& faults);

// The default auxiliary point of row e, bar n1-n2, from start (node 1's
// point, translated as the group asks): at the distance d from it along Y,
// or along X for a bar (nearly) parallel to Y.
void DefaultAuxPoint(GroupState& G, std::int64_t e, std::int64_t n1, std::int64_t n2,
                     const std::array<double, 3>& start);

// Keeps the auxiliary point of row e minus node n1, for the generated rows.
void KeepAuxOffset(GroupState& G, std::int64_t e, std::int64_t n1);

// Creates the group array name of the type with the given columns and as
// many rows as the largest free space of the type holds at per_row elements
// a row (at most MaxElementos; at least 1 when at_least_one): 0, or 1 when
// the pool fails.
int CreateGroupArray(std::string_view name, std::string_view type, int per_row, int columns, bool at_least_one,
                     int& rows, int& pos);

// Reads the lines of one group, keywords upper-cased: a line that cannot
// be read goes to failed(); a word line to word(), true when it belongs to
// the group, false when it ends it (it stays current, pending set); any
// other line to element(), 0 to go on, 1 to stop.  true when the group's
// lines ended, false when the reading stopped.
template <class Failed, class Word, class Element>
bool ReadGroupLines(GroupState& G, Failed&& failed, Word&& word, Element&& element) {
  for (;;) {
    if (NextLine(*G.pending) != 0) {
      failed();
      return false;
    }
    UpperItems(3);
    if (It(1).kind_is(input::kinds::ALFA)) {
      if (!word()) break;
      continue;
    }
    if (element() != 0) return false;
  }
  *G.pending = true;
  return true;
}

// ---- generation --------------------------------------------------------------------------

// One direction of a generation.
struct Direction {
  std::int64_t N = 1, D = 0;
  std::array<std::int64_t, kMaxNodes> I{};  // increments of the node numbers
};

using Nodes = std::array<std::int64_t, kMaxNodes>;

// Checks a generated row e that fits the group's capacity, with its nodes:
// 0 when it lies in the group and every node is defined; otherwise the
// notice, STATUS 1 and the closing line where, and 1.
int CheckGeneratedRow(const GroupState& G, std::int64_t e, std::span<const std::int64_t> node,
                      std::string_view where);

// Adds the elements of a whole generation, but the line's own (the caller
// counts it), to the counted number: N1 x N2 x N3 - 1.
void CountGenerated(GroupState& G, const std::array<Direction, 3>& dir, int directions);

// Carries out a generation of elements of x nodes from base row b in up to
// three nested directions; the first element of each direction is the one
// it starts from, stored again.  Each element goes to place(e, nodes) (0,
// or 1 to stop); a generation of more elements than the group holds goes
// to full(elements) instead, whatever its steps.  0, or 1 when the group
// must stop.
template <class Full, class Place>
int Generate(GroupState& G, int x, const std::array<Direction, 3>& dir, int directions, std::int64_t b, Full&& full,
             Place&& place) {
  const double total = static_cast<double>(dir[0].N) * static_cast<double>(directions >= 2 ? dir[1].N : 1) *
                       static_cast<double>(directions >= 3 ? dir[2].N : 1);
  if (total > G.capacity) {
    full(static_cast<std::int64_t>(std::min(total, 1e15)));
    return 1;
  }
  auto nodes_of = [&](std::int64_t e) {
    Nodes n{};
    for (int j = 1; j <= x; ++j) n[static_cast<std::size_t>(j - 1)] = G.ie(e, j);
    return n;
  };
  Nodes node{};
  auto step = [&](const Nodes& from, const Direction& d, std::int64_t i) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(x); ++j) node[j] = from[j] + i * d.I[j];
  };
  const Nodes base = nodes_of(b);
  // First direction, from the base line.
  for (std::int64_t i = 0; i < dir[0].N; ++i) {
    step(base, dir[0], i);
    if (place(b + i * dir[0].D, node) != 0) return 1;
  }
  if (directions < 2) return 0;
  // Second direction, from each element of the first.
  for (std::int64_t i = 0; i < dir[0].N; ++i) {
    const std::int64_t e1 = b + i * dir[0].D;
    const Nodes from = nodes_of(e1);
    for (std::int64_t m = 0; m < dir[1].N; ++m) {
      step(from, dir[1], m);
      if (place(e1 + m * dir[1].D, node) != 0) return 1;
    }
  }
  if (directions < 3) return 0;
  // Third direction, from each element of the second.
  for (std::int64_t i = 0; i < dir[0].N; ++i) {
    for (std::int64_t m = 0; m < dir[1].N; ++m) {
      const std::int64_t e2 = b + i * dir[0].D + m * dir[1].D;
      const Nodes from = nodes_of(e2);
      for (std::int64_t q = 0; q < dir[2].N; ++q) {
        step(from, dir[2], q);
        if (place(e2 + q * dir[2].D, node) != 0) return 1;
      }
    }
  }
  return 0;
}

}  // namespace model_input::element_group

// Thermal loads of a load state: temperature increments of elements.
//
// A thermal group ("CARGAS TERMICAS", or "TERMICAS" alone) holds load lines
// in the load-line grammar (point_loads.hpp) with the offset word "ELEM"
// and one value per load, "element increment [L count step inc]".  MLTERM
// reads one group of state k (kk in two digits), under the owner prefix in
// force, into
//   NTkk ("E", n x 1): NTkk(i) element of thermal load i;
//   FTkk ("D", 1 x n): FTkk(1, i) its temperature increment;
// (note: NTkk runs along its first dimension, FTkk along its second),
// sorted by element, each element once (further loads on it are added), and
// sets TICA(4, k) = n.  A second thermal group of the same state is merged
// into the first.  Loads on element numbers the model does not have, and
// increments that are not numbers, are refused.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "model_input/point_loads.hpp"

namespace model_input {

// The loads of one thermal group while it is read.
struct CargasTermicas {
  int capacity = 0;
  std::vector<std::int32_t> NT;  // element of load i
  std::vector<double> FT;        // increment of load i
  std::unordered_map<std::int32_t, int> index;  // element -> load (from 0)
  int count() const { return static_cast<int>(NT.size()); }
};

// Reads one thermal group of state k, its opening line already read; the
// group ends on a line it does not own, left current with pending set.
// error = 1 when the loads block must end at once (the data file ended, or
// the loads exceed the capacity); other faults set STATUS and the group's
// loads are then not stored.
void MLTERM(int k, int components, TablaTICA TICA, bool& pending, int& error);

// The load lines of a thermal group.
void LTERM(CargasTermicas& w, int components, bool& pending, int& error);

// Stores the increment of element e, added to the element's load when it
// has one.  A full buffer gives its notice and sets error.
void STERM(CargasTermicas& w, std::int64_t e, double value, int& error);

// Stable sort of n loads by element, each increment with its element.
void ORDTERM(std::span<std::int32_t> NT, std::span<double> FT, int n);

}  // namespace model_input

// The coordinates block ">COORDENADAS": the nodes of the structure.
//
// Node lines "n X Y Z", with the offset "MODI NUDO k", the translation
// "SUMA a b c" and the scale "FACT f g h", and linear, planar and spatial
// generation ("... L N dN dX dY dZ", then "P ..." and "E ..."), become two
// arrays of the analysis data set ordered by node number:
//   COOR ("D", NumNudos x 3): COOR(j, k), coordinate k of the node of index j;
//   NUDI ("E", MaxNumNudo):   NUDI(n), the index of node n, 0 where none.
// Numbers may have gaps; every later reader maps them through NUDI
// (nodes.hpp).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace model_input {

// Reads the block.  An absent block or one without nodes gives its notice
// and no fault.  A line fault sets STATUS to 1, but COOR and NUDI are still
// made from the nodes read before it.
void MLCOOR();

// The work state of the block while it is read: the coordinates in reading
// order (W) and the row of each node number (N, 0 while undefined).  Both
// grow with the nodes read, up to the capacity MaxNudos.
struct CoordinatesWork {
  std::vector<double> W;     // 3 per row, rows in reading order
  std::vector<std::int32_t> N;  // N[n] = row of node n (from 1), 0 while undefined
  int capacity = 0;          // MaxNudos
};

// Reads the block's lines into the work state (NumNudos, MaxNumNudo).
void LCOOR(CoordinatesWork& work);

// The row of node n, registering it when new; 0 after a fault (STATUS 1).
int COMNUC(std::int64_t n, CoordinatesWork& work);

// Orders the nodes by number into NUDI and COOR (already created with
// NumNudos x 3 and MaxNumNudo entries).
void ORCOOR(const CoordinatesWork& work, std::int32_t* nudi, double* coor);

}  // namespace model_input

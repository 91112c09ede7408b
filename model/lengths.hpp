// Element lengths and areas: the array LONG.
//
// LONG (type "D", one entry per element, under "####"+"####" so that every
// data set sees it) holds the length of each bar and the area of each plane
// element, in the units of the coordinates.  Elements are numbered globally
// in group order.  MLONG builds or refreshes it from COOR, NUDI, IGRU and the
// groups' incidence tables IEnn of the analysis data set; the elements reader
// runs it once the groups are read, the design model after every change of
// the geometry.
//
// Node numbers in IEnn are the user's numbers: every one is mapped through
// NUDI (model::NodeTable) and checked to name a node
// before COOR is read.
#pragma once

#include <cstdint>
#include <span>

#include "model/node_table.hpp"

namespace model {

// The incidence table of one group: IE(k, j) = node j of row k.
struct TablaIncidencias {
  std::span<const std::int32_t> ie;  // rows x columns, first index fastest
  int rows = 0;
  std::int32_t at(int k, int j) const {
    return ie[static_cast<std::size_t>((j - 1) * static_cast<std::int64_t>(rows) + (k - 1))];
  }
};

// Computes every entry of LONG; the caller's owner prefix is in force on
// return.  Failures show as reports and STATUS 1.
void MLONG();

// The nodes as the workers read them: NUDI and COOR, and the coordinates
// per node that a length sums over.
struct NudosLongitud {
  const NodeTable& table;
  int ncoor = 3;
};

// Walks the groups of IGRU (4 x ngroups words) and has each group's entries
// computed; groups without elements are passed over.  0, or 1 after a fatal
// report.
int ELONKG(int iferr, const NudosLongitud& nodes, std::span<const std::int32_t> IGRU, int ngroups,
           std::span<double> LONG);

// Lengths of the bars of elements first..last (rows 1.. of ie); 0, or 1
// after the notice of a bar joined to an undefined node (STATUS 1).
int ELONG(const NudosLongitud& nodes, const TablaIncidencias& ie, int first, int last,
          std::span<double> LONG);

// Areas of the plane elements first..last from their first four nodes, which
// must run counter-clockwise in the X-Y plane; 0, or 1 after the report and
// the fatal-error report "AREA".
int AREA(int iferr, const NudosLongitud& nodes, const TablaIncidencias& ie, int first, int last,
         std::span<double> LONG);

}  // namespace model

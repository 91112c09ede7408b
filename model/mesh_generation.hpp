// Mesh generation: the superelements of DEFINICION_MALLA into nodes and
// plane elements (MALLA_GENERADA).
//
// Each superelement is mapped from the square of natural coordinates
// (xi, eta in -1..1) by the 8-node serendipity functions of its control
// points (its 8 supernodes; with node step 2 the midside points are the
// means of the corners).  A regular grid of points over the square becomes
// nodes, its cells elements of the superelement's type:
//   type 1  3-node triangles, two per cell, split along the shorter diagonal
//   type 2  4-node quadrilaterals
//   type 3  6-node triangles, midside nodes on the mapped sides
//   type 4  6-node triangles, midside nodes moved to the straight sides
//   type 5  8-node quadrilaterals (the 3 x 3 block's centre carries no node)
// Sides: 1 from position 1 through 2 to 3 (eta = -1), 2 from 3 to 5
// (xi = 1), 3 from 5 to 7 (eta = 1), 4 from 7 to 1 (xi = -1).  Grid row i
// lies at eta = 1 - (i-1) 2/(NR-1) (row 1 is side 3), column j at
// xi = -1 + (j-1) 2/(NC-1) (column 1 is side 4).
//
// Superelements of one type that share a side share its nodes; any point
// within 1.0E-6 of an earlier node (X and Y each) becomes that node.  Nodes
// are numbered in generation order: superelement by superelement, row by row
// from side 3, inside a row from side 4.  With TIMP, a linear element along
// a flagged side of a quadratic one receives the quadratic side's midside
// node (a transition element).  With OREN, the band-reducing numbering of
// mesh_driver.hpp runs at the end.
//
// Node order inside an element (counter-clockwise):
//   kind 1  corners 1 2 3;  kind 2  corners 1 2 3 4;
//   kinds 3, 4  corners 1 2 3, then the midside nodes of 1-2, 2-3, 3-1;
//   kind 5  corner, midside, corner ... around (corners at 1, 3, 5, 7).
// A transition element keeps its outline order, each received node between
// the two corners of its side.
#pragma once

#include <array>

namespace model {

inline constexpr int kMaxNudosMalla = 1000;
inline constexpr int kMaxElementosMalla = 1000;
inline constexpr int kMaxPuntosLado = 21;  // grid points along a superelement's side
inline constexpr float kTolCoincidencia = 1.0E-6f;

// The generated mesh (single precision, fixed capacities).
struct MallaGenerada {
  int nudos = 0;                                   // node count
  std::array<float, kMaxNudosMalla> x{}, y{};      // node n at [n - 1]
  int elementos = 0;                               // element count
  std::array<std::array<int, 8>, kMaxElementosMalla> nodos{};  // element e at [e - 1]
  std::array<int, kMaxElementosMalla> tipo{};      // kind 1..5
  std::array<int, kMaxElementosMalla> nnodos{};    // nodes: 3, 4, 6, 8, plus received ones
  std::array<int, kMaxElementosMalla> material{}, geometria{};
  std::array<int, kMaxElementosMalla> lado{};      // flagged side of its superelement it lies on, or 0
  int diferencia = 0;                              // largest node-number difference in one element
};
inline MallaGenerada MALLA_GENERADA;

// The point of natural coordinates (xi, eta) of a superelement with control
// points X[0..7], Y[0..7] (positions 1..8), in single precision.
void PuntoSuperelemento(float xi, float eta, const std::array<float, 8>& X,
                        const std::array<float, 8>& Y, float& x, float& y);

// Generates the mesh of DEFINICION_MALLA into MALLA_GENERADA, writing its
// tables (TSAL "STAN") and messages to the results file; then, with OREN,
// the band-reducing numbering.  More than 21 grid points along a side, more
// than 1000 nodes or elements, and a superelement recorded as its own side
// neighbour are reported on the results file and end in the fatal-error
// report "MESH".  0, or 1 after it.
int MESH();

}  // namespace model

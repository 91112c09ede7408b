// Node renumbering: new internal node indices that narrow the band of the
// stiffness matrix.
//
// The band grows with the largest difference between the internal indices of
// two nodes that share an element.  RENUME (run by the data reader when the
// data file holds ">RENUMERACION", before the model is converted and
// numbered) tries a breadth-first ordering from every starting node and keeps
// the first one whose band is strictly narrower than the best found so far;
// a trial is abandoned as soon as its running band reaches the best.  Only
// the internal numbering changes: NUDI (node number -> index) and the rows
// of COOR are rewritten; the node numbers of the data, and everything that
// refers to nodes by them, stay.  A failure leaves the numbering as read and
// changes no STATUS (only a pool failure does, through the fatal-error
// report): the data reading goes on.
//
// The work arrays live only while one renumbering runs:
//   CONEC  8 slots per element, elements in group order: internal indices of
//          its nodes, the slots after its last node repeating that node;
//   INIADY (NU + 1) and ADYAC (at most 40 x NU): the neighbours of node n are
//          ADYAC(INIADY(n)) .. ADYAC(INIADY(n+1) - 1), in the order met;
//   NUMNUE (NU): the new index of each old index.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// Slots per element of CONEC (elements have at most 8 nodes).
inline constexpr int kSlotsConectividad = 8;
// Adjacency entries per node, on average, that the lists may hold.
inline constexpr int kAdyacentesPorNudo = 40;

// The work arrays of one renumbering, 1-based in meaning, 0-based in storage.
struct TrabajoRenumeracion {
  int NU = 0;
  int NE = 0;                   // elements met (CONEC holds 8 x NE)
  std::vector<int> CONEC;
  std::vector<int> INIADY;      // NU + 1
  std::vector<int> ADYAC;
  std::vector<int> NUMNUE;      // NU
};

// The whole renumbering; report != 0 gives the two band widths as the notice
// "Renumeración: difNodInicial = ... , difNodFinal = ..." (mode "SEGUIR").
void RENUME(int report);

// Element connectivity CONEC from NUDI, IGRU and the groups' IEgg; 0 or 1.
int MFOCON(TrabajoRenumeracion& w);

// Adjacency lists INIADY, ADYAC from CONEC; 0 or 1 (an unconnected node, or
// more than 40 x NU entries; "No se renumeran los nudos de la estructura").
int MGRAFO(TrabajoRenumeracion& w);

// The new numbering NUMNUE, with the band before (d0) and after (d1); 0 or 1.
int MRENU(TrabajoRenumeracion& w, int& d0, int& d1);

// Kernel of MRENU on the adjacency lists (0-based storage, 1-based values):
// d0 := the band of the current numbering; tries every start and leaves in
// NUMNUE (which holds the numbering to keep when no start beats d0) the
// first ordering strictly narrower than every earlier one; best := its band.
// 0; or 1 when a trial cannot reach every node (the structure falls apart),
// last := the last node it processed.
int ERENU(std::span<const int> INIADY, std::span<const int> ADYAC, int NU, std::span<int> NUMNUE,
          int& d0, int& best, int& last);

// Applies NUMNUE to NUDI and to the rows of COOR; 0 or 1.
int MCAMNU(const TrabajoRenumeracion& w);

}  // namespace analysis

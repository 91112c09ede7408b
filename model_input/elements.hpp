// The ">ELEMENTOS" block: element groups and the element lines of pinned
// bars and plane elements.
//
// The block declares the elements in groups of one kind each, every group
// begun by a "GRUP" line:
//
//     GRUP [g] BNA | BNR | EPTP | EPDP [nodes 4..8]
//
// MLELEM locates the block, creates the group table IGRU (4 x 99, cut to
// the groups read) and lets ELELEM read the groups; LEGRUP reads each "GRUP"
// line and the reader of the group's kind reads its element lines: MLNOD for
// pinned bars (kind 1) and plane elements (kind 3), MLBNRE for rigid-jointed
// bars (kind 2).  Then the element lengths are computed (MLONG).
//
// IGRU, column g for group g: row 1 kind code (1 pinned bar "BNAE", 2
// rigid-jointed bar "BNRE", 3 plane element "EPTD"; 0 for a refused group),
// row 2 number of elements, row 3 plane subtype (1 plane stress, 2 plane
// strain; 0 for bars), row 4 nodes per element.  Element numbers run on
// from group to group: group g holds the elements F(g) .. F(g) + n - 1,
// F(g) = 1 + the elements of the groups before it.
//
// Per group g (nn = g in two digits), for MLNOD's kinds, with x nodes per
// element:
//   IEnn ("E", n x (x + 4)): row e for element F + e - 1; columns 1..x the
//     user node numbers, x+1 material, x+2 property set, x+3 auxiliary node
//     of the local axes (0 none, or a point written on the line), x+4
//     design-characteristics number;
//   CAnn ("D", n x 3, pinned bars only): the auxiliary point of each bar.
//
// Element lines (after "MODI ELEM|CONE|MATE|PROP|INFO EJES|INFO DISE k"
// offsets):
//     N n1 .. nx mat prop [aux [dis]] [CA|CAR x y z] [L count dN dn1 .. dnx]
// followed by optional generation lines "P count dN dn1 .." and "E ..".
//
// LLNOD (the lines of one group), GNNOD (a generation and its "P" / "E"
// lines) and CALNNG (the generated elements) work inside elements.cpp on
// the reading state of one group.
//
// Faulty items are written to the errors file and counted; the block is read
// to its end and then fails with the count.  Node numbers are checked to
// name nodes of the coordinates block and mapped through NUDI before any
// coordinate is read; material and property-set numbers must name defined
// materials and sets.
#pragma once

#include <cstdint>
#include <span>

namespace model_input {

inline constexpr int kMaxGrupos = 99;  // groups of one block (columns of IGRU)

// Element-kind codes (row 1 of IGRU).
inline constexpr int kBarraArticulada = 1;  // BNAE
inline constexpr int kBarraRigida = 2;      // BNRE
inline constexpr int kElementoPlano = 3;    // EPTD (EPTP, EPDP)

// Reads the ">ELEMENTOS" block; failure sets STATUS to 1.
void MLELEM();

// Reads the groups into IGRU (nrows x ncols words, first index fastest) and
// gives the element total, the last group number and the largest group.
void ELELEM(std::span<std::int32_t> IGRU, int nrows, int ncols, int& NumElementos, int& NumGrupos,
            int& MaxElemsGrupo);

// Examines one line for a "GRUP" line.  found = 1 for a valid group, whose
// number g (increased by one per "GRUP" line, at most maxg), kind, subtype
// and nodes per element it gives; end = 1 when the block has ended.  Refused
// groups and a type word that names no kind count as faults.
void LEGRUP(int& found, int maxg, int& g, int& kind, int& subtype, int& nodes, bool& LineaPendiente,
            int& end, int& faults);

// Reads the element lines of a group of pinned bars (kind 1) or plane
// elements (kind 3) into IEnn and CAnn: g group number, F its first element
// number, n (out) elements read, x nodes per element.  Failure sets STATUS.
void MLNOD(int kind, int g, int F, int& n, int x, int& faults, bool& LineaPendiente);

// Checks the items after a generation letter at item p of the current line
// (x nodes per element): each fault goes to the errors file and is counted;
// the generation goes on.
void COMGEN(int iferr, int p, int x, int& faults);

// Each writes a notice naming element E to the errors file, and counts a
// fault, when the material (property set) it names was not defined by the
// materials (properties) block.
void CompruebaMaterial(std::int64_t E, std::int64_t material, int& faults);
void CompruebaPropiedad(std::int64_t E, std::int64_t property, int& faults);

// Rigid-jointed bar groups are read by MLBNRE (model_input/rigid_bars.hpp).

}  // namespace model_input

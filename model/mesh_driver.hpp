// The mesh generator's driver: GENMALLA and the steps it runs after the
// definition is read (mesh_input.hpp) and around the generation
// (mesh_generation.hpp): the superelement order, the band-reducing node
// numbering, the summary, and the copy of the mesh into the program's model.
//
// The program's model receives
//   COOR  "Vort"+"ane "  D (nodes, 3)           X, Y and 0 of each node
//   INFE  "####"+"####"  E (elements, K + 4)    per element its nodes, 0 where
//                        it has fewer than K (a 3-node triangle repeats its
//                        first node after its third), then material and
//                        geometry in columns K + 1 and K + 2, 0 in K + 3, K + 4
// with K the largest node count of the mesh's elements, at least 4, and
// the counters TAMMODELO.NumNudos and NumElementos.  INFE lives where the
// conversion of the analysis data set puts it (results/conversion.hpp);
// arrays of the same shape are written in place, others are made anew.
//
// Every routine leaves the caller's owner prefix in force.
#pragma once

#include <array>

#include "model/mesh_generation.hpp"
#include "model/mesh_input.hpp"

namespace model {

// The numbering of the generated nodes.
struct NumeracionMalla {
  int mantenida = 0;  // 1 when the band-reducing numbering replaced the generation's
  std::array<int, kMaxNudosMalla> nuevo{};  // new number of generated node n, at [n - 1]
  std::array<int, kMaxNudosMalla> viejo{};  // generated node of new number i, at [i - 1]
};
inline NumeracionMalla NUMERACION_MALLA;

// The generation order of the superelements: breadth first through shared
// corner supernodes from superelement 1, candidates in increasing number;
// superelements not reached that way follow, each starting a new walk.
// order[p - 1] is the superelement of place p (1..NSUP).
std::array<int, kMaxSuperelementos> OrdenSuperelementos(const DefinicionMalla& m);

// Puts the superelements of m in that order: entry i receives the fields of
// the superelement of place i.
void OrdenaSuperelementos(DefinicionMalla& m);

// The band-reducing numbering of MALLA_GENERADA: the node neighbour lists
// (raising the node difference), then a breadth-first numbering from every
// start node, abandoned as soon as it cannot beat the best width, keeping
// the first that does; a walk that runs out of neighbours before every node
// is numbered goes on from the lowest unnumbered node.  Sets
// NUMERACION_MALLA and, when improved, the node difference.  Writes its
// lines to the results file.  0.
int NumeracionOptima();

// The summary of the generation on the results file (TSAL "STAN").
void ResumenMalla();

// Copies MALLA_GENERADA into COOR and INFE of the program's model, nodes
// renumbered when the band-reducing numbering was asked for and kept.  0, or
// 1 after the fatal-error report "SD_ULVO".
int SD_ULVO();

// The generator: EDMALLA("inter"), the superelement order, MESH, the
// summary, SD_ULVO.  A failing step ends it (the model keeps its arrays).
// 0, or 1 after the failing step's report.
int GENMALLA();

}  // namespace model

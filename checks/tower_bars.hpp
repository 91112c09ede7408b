// The bars met at a node of a member: the straight continuation of a tower
// member and the pair of bars that brace it at an X crossing, and the bars
// that frame into a column end.
//
// A member's direction at its end node n is the unit vector out of the
// member through n; a bar met at n has its direction away from n (both over
// the element length "LONG").  Two directions agree, and the bars are
// aligned, when every component differs by at most 0.001.  A bar of no
// length has no direction and is never aligned.
//
// The searches go through the bars that end at the node only: the bars of
// the loaded model are indexed by node once (element order within a node)
// and the index is built again after a new model is loaded.  Node
// coordinates and lengths are read afresh on every search, since a design
// may move the nodes.
//
// BARRAS_ALI_OLD and BARRAS_CR_OLD take as candidates the bars whose
// structural type (four digits, Inf_elems "TIPE") has the member's first
// two digits, class ind1 and slenderness case ind2.  Their reports go to
// the errors file as list-directed lines.
#pragma once

#include <functional>
#include <vector>

#include "checks/steel_queries.hpp"

namespace checks {

inline constexpr double kTolAlineadas = 0.001;

// A bar met at a node.
struct BarraEnNudo {
  int barra = 0;
  bool con_direccion = false;  // false for a bar of no length
  Punto3 direccion{};          // away from the node
  double L = 0.0;
};

// The member's direction out of it through its end `end` (1 or 2) and that
// end's node.  False after the fatal report of q's routine.
bool DireccionSaliente(Consultas& q, int e, int end, int& node, bool& has, Punto3& D);

// The bars other than e that end at node n, in element order, that
// `admite` accepts (1 accepted, 0 left out, -1 its question failed after
// the fatal report; every bar when it is empty); a bar with both ends at n
// comes once for each.  False after the fatal report.
bool BarrasEnNudo(Consultas& q, int e, int n, const std::function<int(int)>& admite,
                  std::vector<BarraEnNudo>& out);

// Every component of a and b within 0.001.
bool Alineadas(const Punto3& a, const Punto3& b);

// The class of element e: 10 ind1 + ind2 of its "TIPE" code.  False after
// the fatal report.
bool ClaseBarra(Consultas& q, int e, int& clase);

// Forgets the node index (a new model); the next search builds it again.
void LiberaIndiceBarras();

// LA := the length of the longest bar of the member's class aligned with
// it at either end.  0; or 1 after "No hay barra alineada con la barra " and
// the fatal report "BARRAS_ALI_OLD" (also for a failed service).
int BARRAS_ALI_OLD(int NE, double& LA);

// At end 1, and failing that at end 2: the member's aligned bar (its length
// in LC) and a pair of collinear bracing bars (the first in JB).  0 found;
// 1 after the report of what was missing at end 2 (or of more than one
// aligned bar), or after the fatal report "BARRAS_CR_OLD" of a failed service.
int BARRAS_CR_OLD(int NE, double& LC, int& JB);

}  // namespace checks

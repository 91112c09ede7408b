// Stresses of the plane elements and their smoothing into nodal stresses.
//
// eptdte (called by the element-force step in stress mode for every plane
// group) fills, per element e, the points of TEnn (element_forces.hpp):
// point 1 the centre, 2..5 the Gauss points, 5 + k local node k.  Each
// point holds 1 sigma X, 2 sigma Y, 3 tau XY (global axes, turned from the
// element's axes with c = ST(1,1), s = ST(1,2)), 4 sigma 1, 5 sigma 2,
// 6 sigma 3, 7 tau max, 8 the angle from X to sigma 1 in degrees
// (clockwise positive, as the listings give it), 9 von Mises, 10 the strain
// energy (s1² + s2² + s3²)/(2E) times the element's quarter volume.
//
// MTENU then averages, per simple load state, the elements' values at their
// nodes into TNnn (D, 10 x NU, column = node index): sigma X, sigma Y,
// tau XY and sigma 3 are averaged over the elements that meet at the node
// (a node repeated in one element counts once), the other components follow
// from those averages, and the energy uses each element's own modulus over
// its share of the node's tributary volume.  While the iso-line method runs,
// the averaging follows its rule PROMREF (plane_element.hpp, ISOLINEAS).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "analysis/element_forces.hpp"

namespace analysis {

// ---- the values of one stress point ---------------------------------------------------

// Principal stresses, tau max and the angle (degrees, in (-90, 90]) of a
// plane state: angle = -0.5·atan2(2·tXY, sX - sY), and 45 when the state is
// isotropic (|sX - sY| and |2·tXY| both at most 1.0E-9).
struct Principales {
  double s1 = 0, s2 = 0, R = 0, angulo = 45.0;
};
Principales tensiones_principales(double sX, double sY, double tXY);

// Components 4..10 of a point from its components 1..3 (v, 10 values), its
// sigma 3 and the energy factor (volume / 2E).
void completa_punto(std::span<double, 10> v, double s3, double factor_energia);

// Factor f and weight w of a value with the iso-line factor F under the
// averaging rule (trailing blanks ignored): "M" 1, 1; "MS" 1, 1 when
// F > FACEMIN else 0, 0; "MP" F, F; "MPS" F, F when F > FACEMIN else 0, 0;
// "MVP" F, 1; "MVPS" F, 1 when F > FACEMIN else 0, 0; any other 0, 0.
void factores_promedio(std::string_view rule, double F, double FACEMIN, double& f, double& w);

// ---- element stresses -------------------------------------------------------------------

// The stresses of the plane group's elements into TEnn of the state.  0
// (also when the user ends the process at a progress point, every 5000
// elements), or 1 after its message.
int eptdte(const EstadoRecuperacion& st, const GrupoRecuperacion& grp, LectorElementos& lector);

// ---- nodal stresses -------------------------------------------------------------------------

// The smoothing of one load state: the tables and, per node index, the
// accumulated weight W, tributary volume V and energy factor C (V/2E summed
// element by element).
struct SuavizadoNodal {
  int s = 0;
  TablaE NUDI;
  int NUMNUD = 0, NU = 0, NE = 0;
  TablaD TE, TN, PROM, PROE, LONG;
  std::vector<double> W, V, C;
};

// Nodal stresses of every simple load state.  ok is cleared on failure;
// with report 0 a failure is fatal (ErrorIrrecuperable "MTENU").  A model
// without plane groups is left without TNnn.
void MTENU(int& ok, int report);

// One state: TNnn from every plane group (EPTDEN), then the averages.  0,
// or 1 after its message; sin_planos tells that the model has no plane group.
int MTTNKH(SuavizadoNodal& z, const TablaE& IGRU, int NGE, bool& sin_planos);

// Accumulates the values of one plane group at its nodes.  0, or 1 after
// its message.
int EPTDEN(SuavizadoNodal& z, const GrupoRecuperacion& grp);

// Turns the accumulated sums into the nodal stresses.
void termina_suavizado(SuavizadoNodal& z);

}  // namespace analysis

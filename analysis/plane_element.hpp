// Plane elements (kind 3, "EPTD"): isoparametric quadrilaterals of 4 to 8
// nodes in the global XY plane, plane stress (kind 1) or plane strain (2).
//
// Corners 1-4 anticlockwise seen from +Z, mid-side nodes 5 (side 1-2), 6
// (2-3), 7 (3-4), 8 (4-1).  Three translations per node, node-major; the Z
// translation gets no stiffness.  Stiffness by 2 x 2 Gauss integration; the
// stress matrices D·B at the four Gauss points (DBST) and at the nodes and
// the centre (DBNE) serve the stress recovery.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "analysis/element_matrices.hpp"

namespace analysis {

// State of the iso-line optimisation that scales the modulus of the plane
// elements while it runs analyses (written by that method, read here and by
// the nodal-stress smoothing).
struct EstadoIsolineas {
  int EnCurso = 0;               // not 0 while the method runs analyses
  std::vector<double> F;         // factors, NE x 4, first index fastest
  int NumFactores = 0;           // rows of F
  bool EGAUSS = false;           // factors per Gauss point (true) or their mean (false)
  // Averaging of the nodal stresses while the method runs (nodal smoothing):
  // the rule "M", "MS", "MP", "MPS", "MVP" or "MVPS", and the floor of the
  // factors and weights.
  std::string PROMREF = "MPS";
  double FACEMIN = 1.0e-6;
  // Factor k (1..4) of element e; 1 when the table does not hold it.
  double factor(int e, int k) const;
};
inline EstadoIsolineas ISOLINEAS;

// Natural coordinates of local node p (1..8), the centre for p = 9.
std::array<double, 2> coordenadas_naturales(int p);

// Shape functions N (n values) and derivatives dN (2 x n: ∂/∂ξ then ∂/∂η of
// each node, first index fastest) at (ξ, η).
void FFEPTD(double xi, double eta, int n, std::span<double> N, std::span<double> dN);

// detJ and B (3 x 3n, first index fastest) at (ξ, η) from the in-plane node
// coordinates x, y and the orientation R (3 x 3, column-major).  0, or 1 for
// detJ < 0 (error 6 written for element j on errors_unit; B left zero).
int JBEPTD(std::span<const double> x, std::span<const double> y, double xi, double eta,
           std::span<const double, 9> R, double& detJ, std::span<double> B, int n, int j, int errors_unit);

// Constitutive matrix D (3 x 3, column-major) of plane kind 1 or 2.  0, or 1
// with error 7, 8 or 9 written for element j.  ν must lie in (0, 0.5] in plane
// stress and in (0, 0.5) in plane strain.
int DCEPTD(int j, int plane_kind, double E, double nu, std::array<double, 9>& D, int errors_unit);

// Stiffness and stress matrices of element e (row j) into slot c.  0, or 1 on
// a data error (written to the errors file).
int RGEPTD(const DatosElementos& d, const GrupoElementos& grp, int e, int j, BloqueElementos& b, int c);

// The group routine: 0 (also when the user stops the computation), 1 on the
// first failing element or an IERI write error.
int MREPTD(const DatosElementos& d, const GrupoElementos& grp);

}  // namespace analysis

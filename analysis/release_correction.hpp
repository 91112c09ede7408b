// End-release correction of the fixed-end forces of a rigid-jointed bar.
//
// The fixed-end forces of the load steps are those of a bar clamped at both
// ends.  A bar with end releases (a hinge, a free torsion ...) cannot hold
// the released components, so RILOLI forms the bar's 12 x 12 local stiffness
// with shear deformation and condenses the released degrees of freedom out
// of it one by one, applying the same elimination to the force vector: the
// released components of the corrected vector are 0 and the rest carry what
// the remaining restraints now take.  Only the force vector leaves; the
// bar's own condensed stiffness is the element step's (frame_bar.hpp).
//
// Local degrees of freedom 1..12: end 1 then end 2, each N, Vy, Vz, T, My, Mz.
// A release code is six decimal digits 0 or 1, from the 100000 place (N) to
// the units (Mz): 11 is a hinge (My, Mz), 100 a free torsion, 0 nothing.
#pragma once

#include <span>

namespace analysis {

// A pivot at or below this leaves no stiffness for a released component.
inline constexpr double kPivotoLiberacion = 1.0e-12;

// Length, section (columns 1..6 of PROE) and moduli (columns 1, 2 of PROM)
// of one rigid-jointed bar.
struct SeccionBarra {
  double L = 0.0;
  double A = 0.0, Ay = 0.0, Az = 0.0;  // area and shear areas along y and z
  double It = 0.0, Iy = 0.0, Iz = 0.0; // torsion constant, second moments about y and z
  double E = 0.0, G = 0.0;
};

// RILO (78 values) := the upper triangle, packed by rows, of the local
// stiffness with shear deformation: phi_y = 12 E Iz / (G Ay L^2) (0 when
// G Ay = 0), phi_z likewise with Iy, Az.
void rigidez_local_liberaciones(const SeccionBarra& s, std::span<double> RILO);

// Corrects the fixed-end forces F (12 values) of bar M for its release codes
// code1 (end 1) and code2 (end 2); RILO (78 values) is scratch, filled afresh
// and condensed.  0; or 1 when a released component finds a pivot at or
// below 1.0E-12 (the bar would move as a rigid body): the three-line notice
// " ** ERROR ** en datos para el análisis" ... in mode "ERROR", STATUS := 1.
int RILOLI(const SeccionBarra& s, int code1, int code2, std::span<double> RILO, std::span<double> F,
           int M);

}  // namespace analysis

// Bar loads and their fixed-end forces: the third contribution to the load
// vector VCnn of a simple load case (load_vectors.hpp).
//
// NBnn (E, 2 x n: element number over all groups, kind) and FBnn (D, 12 x n)
// hold the loads of the case, sorted by element.  Kinds, values in the bar's
// local axes, a and b the distances from end 1 to the start and from end 2 to
// the end of the loaded part:
//
//   1 PUNT  force Px, Py, Pz and moment Mx, My, Mz at a
//   2 UNIF  force per length qx, qy, qz and torque per length mx over [a, L-b]
//   3 TRC   peak qx, qy, qz reached at the end of the loaded part, from 0
//   4 TRD   peak qx, qy, qz at its start, falling to 0
//   5 TRAP  qx, qy, qz at the start (rows 1-3), at the end (rows 4-6)
//   6 FEMP  the twelve fixed-end forces themselves
//
// Pinned bars take FEMP only, and only its axial components (rows 1 and 7).
// Rigid-jointed bars take every kind: the fixed-end forces of a bar clamped
// at both ends (CMAT), corrected for end releases (release_correction.hpp);
// their negatives turned to global axes enter VCnn.  The walk over the
// element groups is shared with the thermal loads.
//
// Local axes of a bar X1 -> X2 with auxiliary point P (the node of column 5
// of IEgg, else the point of CAgg): x = (X2 - X1)/L; y along the part of
// P - X2 perpendicular to the bar; z = x cross y.  The rotation has the rows
// x, y, z (local = R * global).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/load_vectors.hpp"
#include "analysis/release_correction.hpp"

namespace analysis {

// Kinds of bar load (row 2 of NBnn).
inline constexpr int kPUNT = 1, kUNIF = 2, kTRC = 3, kTRD = 4, kTRAP = 5, kFEMP = 6;

// Tolerance of the check a, b, a + b <= L.
inline constexpr double kToleranciaLongitud = 1.0e-12;

// ---- fixed-end forces of a clamped bar ---------------------------------------------

// C (36 values, C(r,s) at (s-1)*6 + r-1) := the fixed-end forces of end
// `end` (1 or 2; component r: N, Vy, Vz, T, My, Mz) for a unit load
// component s (x, y, z force, moment about x, y, z) of kind 1..4 with the
// distances a, b on a bar of length L.  0, or 1 for another kind.
int CMAT(int kind, int end, double a, double b, double L, std::span<double> C);

// F (12 values) := the local fixed-end forces of one load of kind 1..6 with
// its 12 values (rows of FBnn; for kinds 1..5 rows 1-6 and the distances a
// = row 7, b = row 8) on a clamped bar of length L, before any release.
// 0, or 1 for an unknown kind.
int fuerzas_empotramiento(int kind, std::span<const double> load, double L, std::span<double> F);

// ---- bar geometry ------------------------------------------------------------------

// Length and local axes of a bar.
struct EjesBarra {
  double L = 0.0;
  std::array<double, 9> R{};  // rows x, y, z: R[3*(row-1) + (col-1)]
};

// Axes from the end points and the auxiliary point.  0; 1 when the ends
// coincide or the auxiliary point lies on the bar's axis.
int ejes_barra(const std::array<double, 3>& X1, const std::array<double, 3>& X2,
               const std::array<double, 3>& P, EjesBarra& ejes);

// Adds the equivalent nodal loads -R^T f of the local fixed-end forces F (12
// values, end 1 then end 2) to the free equations of the end nodes j1, j2.
void suma_cargas_equivalentes(const CasoCarga& caso, const EjesBarra& ejes, std::span<const double> F,
                              int j1, int j2);

// ---- the walk over the element groups -------------------------------------------------

// A bar group met by the walk, with its element range and arrays.
struct GrupoCargado {
  int g = 0;              // group number
  int kind = 0;           // 1 pinned, 2 rigid-jointed
  int first = 1, last = 0;
  TablaE IE;              // rows = elements of the group, columns n + 4
  TablaD CA;              // rigid-jointed: rows x 3
  TablaE LN;              // rigid-jointed: rows x 2
};

// What the kernels read besides the case.
struct DatosBarras {
  TablaD COOR;            // NU x 3
  TablaD PROM;            // NPM x 8
  TablaD PROE;            // NPG x 22
  TablaE IGRU;            // 4 x NGE
};

// Family whose loads are walked: the bar loads or the thermal loads.
enum class FamiliaCargas { Barras, Termicas };

// A kernel: processes the loads k+1 .. while their element lies in the
// group, advancing k; 0 or 1.
using KernelCargas = std::function<int(CasoCarga&, const DatosBarras&, const GrupoCargado&, int& k)>;

// Walks the groups for the n loads of elements elem(k) (k = 1..n, ascending):
// checks each group's size and element table, creates or finds the list pair
// of its kind and calls the kernel of that kind (rigid-jointed groups after
// finding CAgg and LNgg).  Groups of other kinds are passed over.  Loads
// left unprocessed fail the walk: for bar loads with a "SEGUIR" notice and
// STATUS := 1, for thermal loads with error lines.  0 or 1.
int recorre_grupos(CasoCarga& caso, const DatosBarras& d, FamiliaCargas familia,
                   const std::function<int(int k)>& elem, int n, const KernelCargas& pinned,
                   const KernelCargas& rigid);

// Geometry of bar M (row e of the group): the internal indices of its ends
// and its axes (pinned bars: only x and L).  0; 1 after reporting a node that
// does not exist or degenerate axes.
int geometria_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M,
                    int& j1, int& j2, EjesBarra& ejes);

// Material m and property set p of bar M (columns 3 and 4 of IEgg); 0, or 1
// after reporting a number that names no row of PROM or PROE.
int material_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M, int& m,
                   int& p);

// Section and moduli of bar M of length L for the release correction; 0,
// or 1 after reporting a material or property set that does not exist.
int seccion_barra(const CasoCarga& caso, const DatosBarras& d, const GrupoCargado& grp, int M,
                  double L, SeccionBarra& section);

// ---- the contribution -------------------------------------------------------------------

// Adds the bar loads of the case; 0, or 1 after the error lines or notice.
int MCOCB(CasoCarga& caso);

}  // namespace analysis

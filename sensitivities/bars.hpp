// Design sensitivities of a pinned-bar structure over plain arrays: the
// objective derivatives, the constraint derivatives with respect to the
// displacements (dg/du), the pseudo-loads dF/dx - dK/dx u, and the explicit
// constraint derivatives at fixed displacements.
//
// The constraint forms, with sigma = N / A, a bar compressed when N < -1e-6:
//   tension               g = 1 - sigma / sigma_t
//   compression, omega    g = 1 + omega sigma / sigma_c
//   slenderness           g = 1 - lambda / lambda_max, lambda = beta l / rg
//   displacement          g = 1 - u / delta+ (u >= 0), 1 + u / delta- (u < 0)
// The gatherer over the pool (sensitivities.hpp) fills these structures
// from the model, the results and the constraint tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sensitivities {

inline constexpr double kTolCompresion = 1.0E-6;
inline constexpr double kPi2 = 9.8696044;

struct Barra {
  int a = 0, b = 0;       // end nodes (node numbers, rows of COOR)
  int m = 0, p = 0;       // material and property set
  int pd = 0;             // design property of p (0: none)
  double L = 0.0, E = 0.0, rho = 0.0, A = 0.0;
};

struct ModeloBarras {
  int NU = 0, NDIM = 3, NGDL = 6, NEQ = 0, NHC = 0;
  std::span<const double> COOR;          // (NU, NDIM)
  std::span<const std::int32_t> NECU;    // (NU, NGDL): equation, <= 0 restrained
  std::vector<Barra> barras;
  std::span<const double> VGRA;          // (NHC, NDIM) gravity factors; empty: none
  std::span<const double> U;             // (NEQ, NHC) displacements of each load case
  int ecuacion(int n, int d) const { return NECU[static_cast<std::size_t>((n - 1) + (d - 1) * NU)]; }
  double x(int n, int d) const { return COOR[static_cast<std::size_t>((n - 1) + (d - 1) * NU)]; }
  double u(int n, int d, int k) const;   // 0 for a restrained degree of freedom
};

// One design variable as the kernels see it.
struct VariableDiseno {
  std::string kind;                       // "VPRO", "VGEO", "VMAT"
  int v = 0;                              // index within its kind
  std::span<const double> DC;             // "VGEO": its column of DCOO (NU, NDIM)
  std::span<const double> dA;             // d area / d x of every design property (pd = 1..)
  double area(int pd) const { return pd >= 1 && pd <= static_cast<int>(dA.size()) ? dA[pd - 1] : 0.0; }
  bool mueve(const ModeloBarras& mo, const Barra& e) const;   // the variable acts on the bar
};

// Buckling data of one element, both planes ([0] plane 1, [1] plane 2).
struct Pandeo {
  double l = 0.0;                         // buckling length of the macro-element
  std::array<double, 2> beta{}, rg{}, lambda{}, omega{}, scr{};
  std::array<double, 2> drg_dA{};         // d rg / d A of each plane (property variables)
  double esbt = 0.0, esbc = 0.0;          // admissible slenderness in tension, compression
  std::vector<int> macro;                 // bars of the macro-element (0-based); empty: the element
};

struct Restriccion {
  std::string kind;                       // "TENS", "PAND", "ESBE", "DESP" or other
  std::string method;                     // "PANO", "PANW", "PANE", "ASCE"; "NORM"/"ASCE" for ESBE
  int j = 0, r = 0, k = 0;                // number, retained index, load case
  int e = 0;                              // element (from 1; 0 none)
  int irl = 0;                            // its entry in its kind's table
  double N = 0.0;                         // axial force, tension positive
  double st = 0.0, sc = 0.0, sy = 0.0;    // admissible tension, compression; limit stress
  Pandeo pandeo;
  int node = 0, dof = 0;                  // "DESP"
  double dmas = 0.0, dmenos = 0.0;
  bool seleccionable() const { return kind == "TENS" || kind == "PAND" || kind == "ESBE" || kind == "DESP"; }
};

// Objective derivative factor of one bar: the objective "PESO", "VOLU",
// "COST" or "COSC", the cost kind of its property set ("CPUL", "CPUS",
// "CPUV", "CPUP") and unit cost.  dA: d F_e / d A; dL: d F_e / d L.
// false for an objective or cost kind without a formula.
bool factor_objetivo(std::string_view objective, std::string_view cost_kind, double cost, const Barra& e,
                     double& dA, double& dL);

// The governing plane (0 or 1) of the omega factor (plane 1 when w1 >= w2)
// and of the slenderness (plane 1 when l1 > l2).
int plano_omega(const Pandeo& p);
int plano_esbeltez(const Pandeo& p);

// d omega / d lambda of omega = h + sqrt(h^2 - r), h = 0.5 + 0.65 r,
// r = sy lambda^2 / (pi^2 E); 0 for lambda <= 0.
double domega_dlambda(double lambda, double sy, double scr, double E);

// d l / d x of the buckling length: the sum of d L over the macro-element's
// bars (the element alone without a macro-element).
double d_longitud_pandeo(const ModeloBarras& mo, const Restriccion& c, const VariableDiseno& v);

// dg/du of a selected constraint into dgdu (NEQ values).  0; 1 for a
// compressed buckling constraint of method "PANE" or "ASCE" (no formula).
int dgdu_restriccion(const ModeloBarras& mo, const Restriccion& c, std::span<double> dgdu);

// The pseudo-load P = dF_k/dx - dK/dx u_k of load case k (1..NHC) for one
// variable, into P (NEQ values).
void pseudo_carga(const ModeloBarras& mo, const VariableDiseno& v, int k, std::span<double> P);

// The explicit derivative of a constraint at fixed displacements.  0; 1 for
// a compressed "PANE" buckling constraint.
int derivada_explicita(const ModeloBarras& mo, const Restriccion& c, const VariableDiseno& v, double& term);

}  // namespace sensitivities

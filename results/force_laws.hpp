// The member force laws: normal force, shears, torque and bending moments
// of every bar at its 21 law points, for the simple cases, the
// combinations and the envelopes (LEYES.LeyEsfs, laws.hpp).
//
// A simple case's law of a bar is the linear law of its end forces plus one
// load term (law_loads.hpp) per bar load of the bar in that case.  The end
// forces come from the element force service (inf_esfs "EsfI", "EsfJ",
// "DEDN": a pinned bar's -N and energy density, a rigid-jointed bar's FX1
// .. MZ1 and FX2 .. MZ2); the loads are NBnn/FBnn of the analysis data set.
//
//   component   x = 0       x = L      sign factor
//   N           -N_I        -N_I       +1
//   DEDN        D           D          +1   (a pinned bar's component 2 in a model without rigid-jointed groups)
//   Vy          Vy_I        Vy_I       +1   (0 on a pinned bar)
//   Vz, T       end I value             +1
//   My          My_I        -My_J      -1
//   Mz          -Mz_I       Mz_J       -1
//
// Combinations add coefficient x simple law; envelopes start from their
// first member's law and apply their criterion word of each component to
// every member in list order (paso_envolvente).
//
// The computation runs under the analysis data set's prefix and puts the
// caller's back on every way out.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace results {

// Computes the force laws for a criterion ("Todos", "Simples",
// "Combinados", "Envolventes").  A model whose element 1 is not a bar has
// none (no message).  Failure: STATUS := 1, the notice "** ERROR ** En
// Cálculo de las Leyes de Esfuerzos" and no laws.
void CalculoLeyesEsfuerzos(std::string_view criterion);

// ---- the parts ------------------------------------------------------------------

// End forces of one bar in one state: ends I and J (N, Vy, Vz, T, My, Mz as
// stored) and, for a pinned bar, its energy density.
struct FuerzasExtremos {
  std::array<double, 6> I{}, J{};
  double DEDN = 0.0;
};

// Start value u (x = 0), end value w (x = L) and name of the law of
// component c (1..6) of a bar (truss: a pinned bar; rigid_groups: the model
// has rigid-jointed groups); sets the component's diagram sign factor.
void valores_extremos_ley(bool truss, bool rigid_groups, int c, const FuerzasExtremos& f, float& u, float& w,
                          std::string& name);

// The linear part: law[i-1] = u + ((i-1)·Δ)·k, with Δ = L/(n-1) and
// k = (w-u)/L worked out in double and rounded to single precision, the
// products and the sum in single precision (constant u when L = 0).
void ley_lineal(float u, float w, double L, std::span<float> law);

}  // namespace results

// The constraint derivatives of a pinned-bar structure, direct and adjoint,
// through the sequential work files "DGDU", "DFDX", "DUDX" and "KIDG".
//
// For an active constraint g of load case k and a design variable x_i:
//   dg/dx_i = dg/dx_i (explicit) + dg/du_k . du_k/dx_i,  K du_k/dx_i = P_ik
// The direct method solves K v = P_ik once per variable and active load
// case and contracts with dg/du; the adjoint method solves K l = dg/du once
// per constraint and contracts with P_ik (K is symmetric).
//
// Every work-file record holds three 32-bit integers and NEQ doubles, the
// framing the sensitivity solves of the analysis read and write:
//   DGDU, KIDG  (k, j, r)   per selected constraint j of load case k
//   DFDX, DUDX  (k, i, i)   per variable i and active load case k
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "sensitivities/bars.hpp"

namespace sensitivities {

// One work-file record.  0, or the I/O status (1 for a record of another size).
int escribe_registro(int unit, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::span<const double> v);
int lee_registro(int unit, std::array<std::int32_t, 3>& tags, std::span<double> v);

// The solves with the kept factor: count records of in_unit solved into
// out_unit.  0, or 1 when nothing could be solved.
using Resolvedor = std::function<int(int in_unit, int out_unit, int count)>;

// The units of the four work files.
struct UnidadesTrabajo {
  int dgdu = 0, dfdx = 0, dudx = 0, kidg = 0;
};

// The method the word asks for: 1 direct, 2 adjoint; "AUTO" picks the
// adjoint method when nra < nvd nhca and writes its counts to the results
// unit.  0 for another word.
int metodo_derivadas(std::string_view word, int nvd, int nhca, int nra, int results_unit);

// What a call did, for the benchmark and the tests.
struct Recuento {
  int metodo = 0, nra = 0, nhca = 0, solves = 0;
  std::size_t bytes = 0;   // bytes written to the work files
};

// DRES (nrc x nvd) of the active retained constraints: constraints holds
// every constraint j = 1..ncon in order (r = 0 when not retained), ACTI the
// nrc active flags, variables the nvd design variables.  Writes the notices
// of no active constraint or variable to the evolution unit and returns 0
// with DRES untouched.  0; 1 after the report and the fatal-error report of
// the step that failed ("EDPGDU", "EDPGDX", "EDERAR").
int EDERAR(std::string_view method, const ModeloBarras& mo, std::span<const VariableDiseno> variables,
           std::span<const Restriccion> constraints, std::span<const std::int32_t> ACTI, std::span<double> DRES,
           const UnidadesTrabajo& units, const Resolvedor& solve, Recuento* count = nullptr);

// The objective derivatives DFOB (nvd) over the bars: objective as
// "TFUN", per property set p its cost kind and unit cost (cost_kinds,
// costs: element p - 1).  0; 1 after the report naming a kind without a
// formula and the fatal-error report "EDERAF".
int EDERAF(std::string_view objective, const ModeloBarras& mo, std::span<const VariableDiseno> variables,
           std::span<const std::string> cost_kinds, std::span<const double> costs, std::span<double> DFOB,
           int errors_unit);

}  // namespace sensitivities

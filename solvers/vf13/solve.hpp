// VF13 under the solvers' common calling convention (solvers/problem.hpp):
// the core by reverse communication, the bounds as 2N constraints after the
// problem's own (as the pool entries give them), equalities passed to the
// core as such.
#pragma once

#include <span>

#include "solvers/problem.hpp"

namespace solvers::vf13 {

// The common outcome of an INF code.
Resultado resultado_vf13(int INF);

// Minimises the problem from x0; the evaluation limit is o.max_iteraciones.
Solucion resuelve_vf13(const Problema& p, std::span<const double> x0, const Opciones& o);

}  // namespace solvers::vf13

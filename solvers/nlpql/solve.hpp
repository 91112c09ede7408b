// NLPQL under the solvers' common calling convention (solvers/problem.hpp):
// the iteration on its own arrays, fed by the problem's callbacks, either
// called from inside the iteration (modes 0, 1, 3 to 6, 8, 9) or through the
// reverse-communication loop run here (modes 2 and 7).
#pragma once

#include <span>

#include "solvers/problem.hpp"

namespace solvers::nlpql {

// The common outcome of an IFAIL code.
Resultado resultado_nlpql(int IFAIL);

// Minimises the problem from x0.  The program's ITEROPT is set to 0 first and
// left at the number of iterations.
Solucion resuelve_nlpql(const Problema& p, std::span<const double> x0, const Opciones& o);

}  // namespace solvers::nlpql

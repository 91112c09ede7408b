// One calling convention for the program's mathematical-programming solvers.
//
// A problem is
//
//     minimise f(x)  subject to  c_j(x) = 0 (j = 1..me),  c_j(x) ≥ 0 (j = me+1..m),
//                                xl ≤ x ≤ xu,
//
// given by two callbacks: the values (f and the m constraints at x) and the
// gradients (∇f and the rows ∇c_j at x, through a view that each solver lays
// over its own storage).  Every solver answers with the same outcome codes
// (Resultado) beside its own status word (NLPQL's IFAIL, VF13's INF), which
// the optimisation driver reads as the solvers' Parts define them.
//
// The solvers know nothing of structures: the callbacks are all they see of
// the problem.  Their pool entries (NLPQL, DIREQL, VF13, ...) are the same
// iterations reached through the named arrays of the optimisation driver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace solvers {

// Jacobian of the constraints seen from 1: element (j, i) = ∂c_j/∂x_i at
// p[(j−1)·paso_restriccion + (i−1)·paso_variable].  NLPQL keeps rows by
// constraint (paso_restriccion 1), VF13 columns by constraint (paso_variable 1).
struct Jacobiano {
  double* p = nullptr;
  std::ptrdiff_t paso_restriccion = 1;
  std::ptrdiff_t paso_variable = 1;
  double& operator()(int j, int i) const { return p[(j - 1) * paso_restriccion + (i - 1) * paso_variable]; }
};

// f and c (m values) at x.
using Valores = std::function<void(std::span<const double> x, double& f, std::span<double> c)>;
// ∇f (n values) and the constraint gradients at x.  activas(j) (from 1) says
// whether row j is needed; the others may be left as they are.
using Gradientes = std::function<void(std::span<const double> x, std::span<double> df, const Jacobiano& dc,
                                      const std::function<bool(int)>& activas)>;

struct Problema {
  int n = 0, m = 0, me = 0;
  std::vector<double> xl, xu;  // n bounds each
  Valores valores;
  Gradientes gradientes;
};

// Where a solver writes its listing: the units of the results, evolution
// and errors files (-1: not written) and NLPQL's report words (15 of 4
// characters, as the option list "DAT_IRO" holds them).
struct Listado {
  std::string palabras;
  int resultados = -1, evolucion = -1, errores = -1;
};

struct Opciones {
  double precision = 1.0e-7;      // final accuracy of the optimality test
  int max_iteraciones = 100;      // iterations (NLPQL) or evaluations (VF13)
  int max_busqueda = 10;          // trial points of one line search (NLPQL)
  int modo = 0;                   // NLPQL's MODE: 0 callbacks, 2 reverse communication, ...
  double umbral_escala = 1000.0;  // NLPQL's scaling threshold SCBO
  Listado listado;
};

// What a run came to.
enum class Resultado {
  Optimo,                // the optimality conditions hold
  LimiteIteraciones,     // the iteration or evaluation limit was reached
  BusquedaLineal,        // the line search found no acceptable point
  DireccionNoDescenso,   // the search direction does not descend
  PerdidaDefinicion,     // the quasi-Newton matrix lost positive definiteness
  Inconsistente,         // the linearised constraints are inconsistent
  ErrorSubproblema,      // the quadratic sub-problem failed otherwise
  ArgumentosNoValidos,   // bad dimensions or workspace, or a call out of protocol
};

// The outcome in words, for reports and test messages.
std::string_view texto(Resultado r);

struct Solucion {
  Resultado resultado = Resultado::ArgumentosNoValidos;
  int codigo = 0;            // the solver's own status word at the end
  std::vector<double> x;     // the final point
  double f = 0.0;            // f at x
  std::vector<double> c;     // the constraints at x
  int evaluaciones = 0;      // evaluations of the values
  int gradientes = 0;        // evaluations of the gradients
  int iteraciones = 0;
};

}  // namespace solvers

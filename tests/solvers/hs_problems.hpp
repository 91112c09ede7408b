// Hock-Schittkowski test problems, written from the problems' statements,
// with their published starting points and optima.  The solver tests and the
// solver benchmark share this one set.
//
// Constraints follow the solvers' convention: the equalities first, every
// inequality as c(x) ≥ 0.  "No bound" is ±kSinCota; the set repeats every
// problem that has one with ±infinity in its place (named "... inf"), which
// the solvers take as no bound too.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "solvers/problem.hpp"

namespace hs {

// A side without a bound is recognised by exact equality with this value, at the end of
// conjunto(), so entries must use the constant itself. A free side written as 1e9 would count as a
// finite bound and get no infinite twin.
inline constexpr double kSinCota = 1.0e10;

// A label that the code here stores but doesn't branch on. It doesn't tell whether equalities or
// bounds exist: HS21 is Mixto with me = 0, and HS35 is Desigualdades although its variables have
// lower bounds. Test me, xl and xu for that.
enum class Clase { SinRestricciones, Cotas, Igualdades, Desigualdades, Mixto };

// Filled by position in conjunto(), so the order of the fields is part of every entry there. The
// two trailing flags keep their default true when an entry leaves them out: HS106 gives one false,
// which lands on alcanza_nlpql alone, and HS116 gives both.
struct ProblemaHS {
  std::string nombre;
  Clase clase;
  // m counts all the constraints, equalities included, so 0 ≤ me ≤ m. HS14 has m = 2 and me = 1:
  // c[0] must be zero and c[1] must be at least zero.
  int n, m, me;
  // Each holds n values. x0 need not respect the bounds or the constraints.
  std::vector<double> x0, xl, xu;
  // comprueba() accepts an f within 1e-5·(1 + |fopt|) of this, so the digits given must be finer
  // than that: about 0.07 for HS106 with its 7049.248, but 1e-5 where fopt is 0.
  double fopt;
  // Writes f and then c[0] to c[m−1], counted from zero. With m = 0 the functions leave c alone,
  // so its pointer is not dereferenced.
  std::function<void(const double* x, double& f, double* c)> valores;
  // df counts from zero but dc from one, constraint first: dc(j, i) is the derivative of c[j−1] by
  // x[i−1]. An entry has to write the whole m by n block, zeros too, because nothing here clears
  // dc beforehand.
  std::function<void(const double* x, double* df, const solvers::Jacobiano& dc)> gradientes;
  // Whether each solver reaches the optimum from the standard start (the
  // ones it does not reach it must still not claim an optimum elsewhere).
  bool alcanza_nlpql = true, alcanza_vf13 = true;

  // Only inequalities and bounds (the problems a solver without equality
  // constraints takes).
  bool sin_igualdades() const { return me == 0; }

  // Turns the entry into the form the solvers take. The starting point and the optimum are not
  // part of the result, so a caller reads x0 and fopt from the entry itself.
  solvers::Problema problema() const {
    solvers::Problema p;
    p.n = n;
    p.m = m;
    p.me = me;
    p.xl = xl;
    p.xu = xu;
    // Local copies, so that the lambdas below capture the functions by value and not through this.
    // The callbacks then stay valid after the ProblemaHS they came from is gone.
    auto v = valores;
    auto g = gradientes;
    // The spans are reduced to bare pointers and their lengths are lost, so x must hold n values
    // and c at least m; nothing checks it.
    p.valores = [v](std::span<const double> x, double& f, std::span<double> c) { v(x.data(), f, c.data()); };
    // The unnamed last argument is ignored: each call fills the gradients of all the constraints,
    // whatever that predicate would answer.
    p.gradientes = [g](std::span<const double> x, std::span<double> df, const solvers::Jacobiano& dc,
                       const std::function<bool(int)>&) { g(x.data(), df.data(), dc); };
    return p;
  }
};

// The parentheses choose the vector's count-and-value constructor, giving n equal bounds; in
// braces the two arguments would be taken as elements.
inline std::vector<double> libres(int n) { return std::vector<double>(n, -kSinCota); }
inline std::vector<double> libres_sup(int n) { return std::vector<double>(n, kSinCota); }

// The set is built on the first call and kept for the rest of the program, so later calls return
// the same object and references to its entries stay valid. The hand-written problems come first,
// in the order below, then their infinite-bound twins.
inline const std::vector<ProblemaHS>& conjunto() {
  using solvers::Jacobiano;
  static const std::vector<ProblemaHS> set = [] {
    // HS2 takes both its functions from s[0], so HS1 has to remain the first entry pushed.
    std::vector<ProblemaHS> s;
    // HS1: Rosenbrock, its bound inactive at the optimum.
    s.push_back({"HS1", Clase::SinRestricciones, 2, 0, 0, {-2, 1}, {-kSinCota, -1.5}, libres_sup(2), 0.0,
                 [](const double* x, double& f, double*) {
                   // At the start (−2, 1) the inner difference is 1 − 4 = −3, so f = 100·9 + 9 =
                   // 909.
                   f = 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2);
                 },
                 [](const double* x, double* df, const Jacobiano&) {
                   // The factor −400 is 100·2 times the −2·x[0] from the inner square. At (−2, 1)
                   // this gives −2400 − 6 = −2406, and df[1] gives −600.
                   df[0] = -400 * x[0] * (x[1] - x[0] * x[0]) - 2 * (1 - x[0]);
                   df[1] = 200 * (x[1] - x[0] * x[0]);
                 }});
    // HS2: Rosenbrock with an active bound; the start violates it.
    s.push_back({"HS2", Clase::Cotas, 2, 0, 0, {-2, 1}, {-kSinCota, 1.5}, libres_sup(2), 0.05042618789360709,
                 s[0].valores, s[0].gradientes});
    // Very flat along x[0]. With x[1] already on its bound 0 and x[0] still 10, f is 1e-3 and the
    // slope only 2e-4, yet the check wants f within 1e-5, which needs |x[0]| ≤ 1. A solver that
    // stops on a loose gradient test fails here.
    s.push_back({"HS3", Clase::Cotas, 2, 0, 0, {10, 1}, {-kSinCota, 0}, libres_sup(2), 0.0,
                 [](const double* x, double& f, double*) { f = x[1] + 1e-5 * std::pow(x[1] - x[0], 2); },
                 [](const double* x, double* df, const Jacobiano&) {
                   df[0] = -2e-5 * (x[1] - x[0]);
                   df[1] = 1 + 2e-5 * (x[1] - x[0]);
                 }});
    // Both lower bounds are active at the optimum (1, 0): the gradient there is (4, 1), pointing
    // inwards, and f = 2³/3 + 0.
    s.push_back({"HS4", Clase::Cotas, 2, 0, 0, {1.125, 0.125}, {1, 0}, libres_sup(2), 8.0 / 3.0,
                 [](const double* x, double& f, double*) { f = std::pow(x[0] + 1, 3) / 3 + x[1]; },
                 [](const double* x, double* df, const Jacobiano&) {
                   df[0] = std::pow(x[0] + 1, 2);
                   df[1] = 1;
                 }});
    // Bounded on all sides, but with its optimum inside them, at (1/2 − π/3, −1/2 − π/3). The sum
    // is −2π/3 and the difference 1, so the sine gives −√3/2 and the remaining terms −π/3.
    s.push_back({"HS5", Clase::Cotas, 2, 0, 0, {0, 0}, {-1.5, -3}, {4, 3},
                 -std::sqrt(3.0) / 2 - std::numbers::pi / 3,
                 [](const double* x, double& f, double*) {
                   f = std::sin(x[0] + x[1]) + std::pow(x[0] - x[1], 2) - 1.5 * x[0] + 2.5 * x[1] + 1;
                 },
                 [](const double* x, double* df, const Jacobiano&) {
                   // Both partials share the cosine, while the squared difference enters them with
                   // opposite signs. At the optimum c = −0.5 and d = 2, so both come to zero.
                   const double c = std::cos(x[0] + x[1]), d = 2 * (x[0] - x[1]);
                   df[0] = c + d - 1.5;
                   df[1] = c - d + 2.5;
                 }});
    // The feasible points are the parabola x[1] = x[0]², and the optimum is (1, 1). The start is
    // off it: c[0] = 10·(1 − 1.44) = −4.4.
    s.push_back({"HS6", Clase::Igualdades, 2, 1, 1, {-1.2, 1}, libres(2), libres_sup(2), 0.0,
                 [](const double* x, double& f, double* c) {
                   f = std::pow(1 - x[0], 2);
                   c[0] = 10 * (x[1] - x[0] * x[0]);
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = -2 * (1 - x[0]);
                   df[1] = 0;
                   dc(1, 1) = -20 * x[0];
                   dc(1, 2) = 10;
                 }});
    // The optimum is (0, √3), where the logarithm vanishes and c[0] = 1 + 3 − 4 = 0. The start
    // gives c[0] = 25 + 4 − 4 = 25.
    s.push_back({"HS7", Clase::Igualdades, 2, 1, 1, {2, 2}, libres(2), libres_sup(2), -std::sqrt(3.0),
                 [](const double* x, double& f, double* c) {
                   f = std::log(1 + x[0] * x[0]) - x[1];
                   c[0] = std::pow(1 + x[0] * x[0], 2) + x[1] * x[1] - 4;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * x[0] / (1 + x[0] * x[0]);
                   df[1] = -1;
                   // Chain rule on the squared bracket: 2·(1 + x[0]²) times the inner 2·x[0].
                   dc(1, 1) = 4 * x[0] * (1 + x[0] * x[0]);
                   dc(1, 2) = 2 * x[1];
                 }});
    // HS10 and HS11 start at infeasible points.
    s.push_back({"HS10", Clase::Desigualdades, 2, 1, 0, {-10, 10}, libres(2), libres_sup(2), -1.0,
                 [](const double* x, double& f, double* c) {
                   f = x[0] - x[1];
                   // At the start (−10, 10) this is −300 − 200 − 100 + 1 = −599. At the optimum
                   // (0, 1) it is exactly 0, so the constraint is active.
                   c[0] = -3 * x[0] * x[0] + 2 * x[0] * x[1] - x[1] * x[1] + 1;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 1;
                   df[1] = -1;
                   dc(1, 1) = -6 * x[0] + 2 * x[1];
                   dc(1, 2) = 2 * x[0] - 2 * x[1];
                 }});
    // The unconstrained minimum (5, 0) has c[0] = −25, so the constraint holds the optimum away
    // from it and f* stays above −25. The start gives c[0] = −24.01 + 0.1 = −23.91.
    s.push_back({"HS11", Clase::Desigualdades, 2, 1, 0, {4.9, 0.1}, libres(2), libres_sup(2), -8.498464223,
                 [](const double* x, double& f, double* c) {
                   f = std::pow(x[0] - 5, 2) + x[1] * x[1] - 25;
                   c[0] = -x[0] * x[0] + x[1];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * (x[0] - 5);
                   df[1] = 2 * x[1];
                   dc(1, 1) = -2 * x[0];
                   dc(1, 2) = 1;
                 }});
    // Starts strictly feasible, c[0] = 25, and ends on the constraint: at (2, 3) c[0] = 25 − 16 −
    // 9 = 0 and f = 2 + 9 − 6 − 14 − 21 = −30.
    s.push_back({"HS12", Clase::Desigualdades, 2, 1, 0, {0, 0}, libres(2), libres_sup(2), -30.0,
                 [](const double* x, double& f, double* c) {
                   f = 0.5 * x[0] * x[0] + x[1] * x[1] - x[0] * x[1] - 7 * x[0] - 7 * x[1];
                   c[0] = 25 - 4 * x[0] * x[0] - x[1] * x[1];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = x[0] - x[1] - 7;
                   df[1] = 2 * x[1] - x[0] - 7;
                   dc(1, 1) = -8 * x[0];
                   dc(1, 2) = -2 * x[1];
                 }});
    s.push_back({"HS14", Clase::Mixto, 2, 2, 1, {2, 2}, libres(2), libres_sup(2), 9 - 2.875 * std::sqrt(7.0),
                 [](const double* x, double& f, double* c) {
                   f = std::pow(x[0] - 2, 2) + std::pow(x[1] - 1, 2);
                   // The equality has to take c[0], since me = 1 makes the first value the
                   // equality. At the start (2, 2) c is (−1, −4), and violacion() gives 1 + 4 = 5;
                   // a positive c[1] would add nothing.
                   c[0] = x[0] - 2 * x[1] + 1;
                   c[1] = -x[0] * x[0] / 4 - x[1] * x[1] + 1;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * (x[0] - 2);
                   df[1] = 2 * (x[1] - 1);
                   dc(1, 1) = 1;
                   dc(1, 2) = -2;
                   dc(2, 1) = -x[0] / 2;
                   dc(2, 2) = -2 * x[1];
                 }});
    // HS21 starts outside its bounds.
    s.push_back({"HS21", Clase::Mixto, 2, 1, 0, {-1, -1}, {2, -50}, {50, 50}, -99.96,
                 [](const double* x, double& f, double* c) {
                   f = 0.01 * x[0] * x[0] + x[1] * x[1] - 100;
                   // −19 at the start (−1, −1), but 10 at the optimum (2, 0). So the constraint is
                   // inactive there, and the lower bound of x[0] fixes f = 0.04 − 100.
                   c[0] = 10 * x[0] - x[1] - 10;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 0.02 * x[0];
                   df[1] = 2 * x[1];
                   dc(1, 1) = 10;
                   dc(1, 2) = -1;
                 }});
    // The start already satisfies the equality, −4 + 2 + 3 − 1 = 0. Both squares vanish on it at
    // (0.5, −0.5, 0.5), hence f* = 0.
    s.push_back({"HS28", Clase::Igualdades, 3, 1, 1, {-4, 1, 1}, libres(3), libres_sup(3), 0.0,
                 [](const double* x, double& f, double* c) {
                   f = std::pow(x[0] + x[1], 2) + std::pow(x[1] + x[2], 2);
                   c[0] = x[0] + 2 * x[1] + 3 * x[2] - 1;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * (x[0] + x[1]);
                   // x[1] is in both squares and collects a term from each; x[0] and x[2] are in
                   // one each.
                   df[1] = 2 * (x[0] + x[1]) + 2 * (x[1] + x[2]);
                   df[2] = 2 * (x[1] + x[2]);
                   dc(1, 1) = 1;
                   dc(1, 2) = 2;
                   dc(1, 3) = 3;
                 }});
    // Feasible from the start, with c = (0, 1.999). The optimum (0, 0, 1) has two lower bounds
    // active along with the equality, while c[1] = 1 is slack.
    s.push_back({"HS32", Clase::Mixto, 3, 2, 1, {0.1, 0.7, 0.2}, {0, 0, 0}, libres_sup(3), 1.0,
                 [](const double* x, double& f, double* c) {
                   f = std::pow(x[0] + 3 * x[1] + x[2], 2) + 4 * std::pow(x[0] - x[1], 2);
                   c[0] = 1 - x[0] - x[1] - x[2];
                   c[1] = 6 * x[1] + 4 * x[2] - std::pow(x[0], 3) - 3;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   // a and b are the derivatives of the two squares by their inner expressions.
                   // The inner coefficients (1, 3, 1) and (1, −1, 0) then give the three partials.
                   const double a = 2 * (x[0] + 3 * x[1] + x[2]), b = 8 * (x[0] - x[1]);
                   df[0] = a + b;
                   df[1] = 3 * a - b;
                   df[2] = a;
                   // The chained assignment relies on dc(j, i) yielding something that can be both
                   // assigned and read back.
                   dc(1, 1) = dc(1, 2) = dc(1, 3) = -1;
                   dc(2, 1) = -3 * x[0] * x[0];
                   dc(2, 2) = 6;
                   dc(2, 3) = 4;
                 }});
    // The optimum (4/3, 7/9, 4/9) lies inside the bounds and on the constraint: 3 − 12/9 − 7/9 −
    // 8/9 = 0.
    s.push_back({"HS35", Clase::Desigualdades, 3, 1, 0, {0.5, 0.5, 0.5}, {0, 0, 0}, libres_sup(3), 1.0 / 9.0,
                 [](const double* x, double& f, double* c) {
                   f = 9 - 8 * x[0] - 6 * x[1] - 4 * x[2] + 2 * x[0] * x[0] + 2 * x[1] * x[1] + x[2] * x[2] +
                       2 * x[0] * x[1] + 2 * x[0] * x[2];
                   c[0] = 3 - x[0] - x[1] - 2 * x[2];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   // The cross terms pair x[0] with x[1] and with x[2], so both appear here, while
                   // df[1] and df[2] each pick up x[0] only.
                   df[0] = -8 + 4 * x[0] + 2 * x[1] + 2 * x[2];
                   df[1] = -6 + 4 * x[1] + 2 * x[0];
                   df[2] = -4 + 2 * x[2] + 2 * x[0];
                   dc(1, 1) = -1;
                   dc(1, 2) = -1;
                   dc(1, 3) = -2;
                 }});
    // x[2] and x[3] enter only as squares and act as slacks: the equalities say x[0]³ ≤ x[1] ≤
    // x[0]². The largest x[0] allowed is 1, so the optimum is (1, 1, 0, 0), where the slacks' own
    // derivatives are zero.
    s.push_back({"HS39", Clase::Igualdades, 4, 2, 2, {2, 2, 2, 2}, libres(4), libres_sup(4), -1.0,
                 [](const double* x, double& f, double* c) {
                   f = -x[0];
                   c[0] = x[1] - std::pow(x[0], 3) - x[2] * x[2];
                   c[1] = x[0] * x[0] - x[1] - x[3] * x[3];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = -1;
                   df[1] = df[2] = df[3] = 0;
                   dc(1, 1) = -3 * x[0] * x[0];
                   dc(1, 2) = 1;
                   dc(1, 3) = -2 * x[2];
                   // Written although constant: the block must be complete, and this row does not
                   // contain x[3].
                   dc(1, 4) = 0;
                   dc(2, 1) = 2 * x[0];
                   dc(2, 2) = -1;
                   dc(2, 3) = 0;
                   dc(2, 4) = -2 * x[3];
                 }});
    // HS43: Rosen-Suzuki.
    s.push_back({"HS43", Clase::Desigualdades, 4, 3, 0, {0, 0, 0, 0}, libres(4), libres_sup(4), -44.0,
                 [](const double* x, double& f, double* c) {
                   // The squares of x[0] to x[3]. The third is called e because c is already the
                   // constraint array. At the optimum (0, 1, 2, −1) they are 0, 1, 4, 1 and c =
                   // (0, 1, 0), so only c[1] is slack.
                   const double a = x[0] * x[0], b = x[1] * x[1], e = x[2] * x[2], d = x[3] * x[3];
                   f = a + b + 2 * e + d - 5 * x[0] - 5 * x[1] - 21 * x[2] + 7 * x[3];
                   c[0] = 8 - a - b - e - d - x[0] + x[1] - x[2] + x[3];
                   c[1] = 10 - a - 2 * b - e - 2 * d + x[0] + x[3];
                   c[2] = 5 - 2 * a - b - e - 2 * x[0] + x[1] + x[3];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * x[0] - 5;
                   df[1] = 2 * x[1] - 5;
                   df[2] = 4 * x[2] - 21;
                   df[3] = 2 * x[3] + 7;
                   dc(1, 1) = -2 * x[0] - 1;
                   dc(1, 2) = -2 * x[1] + 1;
                   dc(1, 3) = -2 * x[2] - 1;
                   dc(1, 4) = -2 * x[3] + 1;
                   dc(2, 1) = -2 * x[0] + 1;
                   dc(2, 2) = -4 * x[1];
                   dc(2, 3) = -2 * x[2];
                   dc(2, 4) = -4 * x[3] + 1;
                   dc(3, 1) = -4 * x[0] - 2;
                   dc(3, 2) = -2 * x[1] + 1;
                   dc(3, 3) = -2 * x[2];
                   dc(3, 4) = 1;
                 }});
    // The start has c = (12, 0) and f = 16, below the optimal 17.014, because the equality is not
    // met yet. A solver has to let f rise to finish.
    s.push_back({"HS71", Clase::Mixto, 4, 2, 1, {1, 5, 5, 1}, {1, 1, 1, 1}, {5, 5, 5, 5}, 17.0140173,
                 [](const double* x, double& f, double* c) {
                   f = x[0] * x[3] * (x[0] + x[1] + x[2]) + x[2];
                   c[0] = x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[3] * x[3] - 40;
                   c[1] = x[0] * x[1] * x[2] * x[3] - 25;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   const double s3 = x[0] + x[1] + x[2];
                   // x[0] is both a factor and a term of the sum, hence two terms. At the start
                   // they are 1·11 + 1·1 = 12.
                   df[0] = x[3] * s3 + x[0] * x[3];
                   df[1] = x[0] * x[3];
                   df[2] = x[0] * x[3] + 1;
                   df[3] = x[0] * s3;
                   for (int i = 1; i <= 4; ++i) dc(1, i) = 2 * x[i - 1];
                   // Each partial is the product of the other three variables, not c divided by
                   // its own, so no division is needed.
                   dc(2, 1) = x[1] * x[2] * x[3];
                   dc(2, 2) = x[0] * x[2] * x[3];
                   dc(2, 3) = x[0] * x[1] * x[3];
                   dc(2, 4) = x[0] * x[1] * x[2];
                 }});
    // Starts feasible, c = (2.5, 1.5, 1). The optimum (3/11, 23/11, 0, 6/11) has the bound of x[2]
    // and the first constraint active.
    s.push_back({"HS76", Clase::Desigualdades, 4, 3, 0, {0.5, 0.5, 0.5, 0.5}, {0, 0, 0, 0}, libres_sup(4),
                 -4.681818181818182,
                 [](const double* x, double& f, double* c) {
                   f = x[0] * x[0] + 0.5 * x[1] * x[1] + x[2] * x[2] + 0.5 * x[3] * x[3] - x[0] * x[2] +
                       x[2] * x[3] - x[0] - 3 * x[1] + x[2] - x[3];
                   c[0] = 5 - x[0] - 2 * x[1] - x[2] - x[3];
                   c[1] = 4 - 3 * x[0] - x[1] - 2 * x[2] + x[3];
                   c[2] = x[1] + 4 * x[2] - 1.5;
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * x[0] - x[2] - 1;
                   df[1] = x[1] - 3;
                   df[2] = 2 * x[2] - x[0] + x[3] + 1;
                   df[3] = x[3] + x[2] - 1;
                   // The constraints are linear, so their gradients are this constant table, one
                   // row per constraint. It must follow the coefficients in valores; the constants
                   // 5, 4 and −1.5 drop out.
                   const double a[3][4] = {{-1, -2, -1, -1}, {-3, -1, -2, 1}, {0, 1, 4, 0}};
                   for (int j = 1; j <= 3; ++j)
                     for (int i = 1; i <= 4; ++i) dc(j, i) = a[j - 1][i - 1];
                 }});
    s.push_back({"HS100", Clase::Desigualdades, 7, 4, 0, {1, 2, 0, 4, 0, 1, 1}, libres(7), libres_sup(7),
                 680.6300573,
                 [](const double* x, double& f, double* c) {
                   f = std::pow(x[0] - 10, 2) + 5 * std::pow(x[1] - 12, 2) + std::pow(x[2], 4) +
                       3 * std::pow(x[3] - 11, 2) + 10 * std::pow(x[4], 6) + 7 * x[5] * x[5] + std::pow(x[6], 4) -
                       4 * x[5] * x[6] - 10 * x[5] - 8 * x[6];
                   // The start satisfies all four constraints, with c = (13, 265, 171, 4), and f
                   // is 714 there.
                   c[0] = 127 - 2 * x[0] * x[0] - 3 * std::pow(x[1], 4) - x[2] - 4 * x[3] * x[3] - 5 * x[4];
                   c[1] = 282 - 7 * x[0] - 3 * x[1] - 10 * x[2] * x[2] - x[3] + x[4];
                   c[2] = 196 - 23 * x[0] - x[1] * x[1] - 6 * x[5] * x[5] + 8 * x[6];
                   c[3] = -4 * x[0] * x[0] - x[1] * x[1] + 3 * x[0] * x[1] - 2 * x[2] * x[2] - 5 * x[5] + 11 * x[6];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * (x[0] - 10);
                   df[1] = 10 * (x[1] - 12);
                   df[2] = 4 * std::pow(x[2], 3);
                   df[3] = 6 * (x[3] - 11);
                   df[4] = 60 * std::pow(x[4], 5);
                   df[5] = 14 * x[5] - 4 * x[6] - 10;
                   df[6] = 4 * std::pow(x[6], 3) - 4 * x[5] - 8;
                   // Clears the block first, so that the lines below need only the entries that
                   // can be nonzero. It must come before them, and a variable added to a
                   // constraint needs its own line here as well.
                   for (int j = 1; j <= 4; ++j)
                     for (int i = 1; i <= 7; ++i) dc(j, i) = 0;
                   dc(1, 1) = -4 * x[0];
                   dc(1, 2) = -12 * std::pow(x[1], 3);
                   dc(1, 3) = -1;
                   dc(1, 4) = -8 * x[3];
                   dc(1, 5) = -5;
                   dc(2, 1) = -7;
                   dc(2, 2) = -3;
                   dc(2, 3) = -20 * x[2];
                   dc(2, 4) = -1;
                   dc(2, 5) = 1;
                   dc(3, 1) = -23;
                   dc(3, 2) = -2 * x[1];
                   dc(3, 6) = -12 * x[5];
                   dc(3, 7) = 8;
                   // The cross term 3·x[0]·x[1] of c[3] feeds this entry and the next. At the
                   // start they are −8 + 6 = −2 and −4 + 3 = −1.
                   dc(4, 1) = -8 * x[0] + 3 * x[1];
                   dc(4, 2) = -2 * x[1] + 3 * x[0];
                   dc(4, 3) = -4 * x[2];
                   dc(4, 6) = -5;
                   dc(4, 7) = 11;
                 }});
    s.push_back({"HS113", Clase::Desigualdades, 10, 8, 0, {2, 3, 5, 5, 1, 2, 7, 3, 6, 10}, libres(10),
                 libres_sup(10), 24.3062091,
                 [](const double* x, double& f, double* c) {
                   f = x[0] * x[0] + x[1] * x[1] + x[0] * x[1] - 14 * x[0] - 16 * x[1] + std::pow(x[2] - 10, 2) +
                       4 * std::pow(x[3] - 5, 2) + std::pow(x[4] - 3, 2) + 2 * std::pow(x[5] - 1, 2) +
                       5 * x[6] * x[6] + 7 * std::pow(x[7] - 11, 2) + 2 * std::pow(x[8] - 10, 2) +
                       std::pow(x[9] - 7, 2) + 45;
                   // The start is feasible here too: the eight values are 76, 117, 12, 105, 5, 9,
                   // 4 and 10, and f is 753.
                   c[0] = 105 - 4 * x[0] - 5 * x[1] + 3 * x[6] - 9 * x[7];
                   c[1] = -10 * x[0] + 8 * x[1] + 17 * x[6] - 2 * x[7];
                   c[2] = 8 * x[0] - 2 * x[1] - 5 * x[8] + 2 * x[9] + 12;
                   c[3] = -3 * std::pow(x[0] - 2, 2) - 4 * std::pow(x[1] - 3, 2) - 2 * x[2] * x[2] + 7 * x[3] + 120;
                   c[4] = -5 * x[0] * x[0] - 8 * x[1] - std::pow(x[2] - 6, 2) + 2 * x[3] + 40;
                   c[5] = -0.5 * std::pow(x[0] - 8, 2) - 2 * std::pow(x[1] - 4, 2) - 3 * x[4] * x[4] + x[5] + 30;
                   c[6] = -x[0] * x[0] - 2 * std::pow(x[1] - 2, 2) + 2 * x[0] * x[1] - 14 * x[4] + 6 * x[5];
                   c[7] = 3 * x[0] - 6 * x[1] - 12 * std::pow(x[8] - 8, 2) + 7 * x[9];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = 2 * x[0] + x[1] - 14;
                   df[1] = 2 * x[1] + x[0] - 16;
                   df[2] = 2 * (x[2] - 10);
                   df[3] = 8 * (x[3] - 5);
                   df[4] = 2 * (x[4] - 3);
                   df[5] = 4 * (x[5] - 1);
                   df[6] = 10 * x[6];
                   df[7] = 14 * (x[7] - 11);
                   df[8] = 4 * (x[8] - 10);
                   df[9] = 2 * (x[9] - 7);
                   // The same clearing as in HS100; the rows below assign just the variables that
                   // occur in each constraint.
                   for (int j = 1; j <= 8; ++j)
                     for (int i = 1; i <= 10; ++i) dc(j, i) = 0;
                   dc(1, 1) = -4, dc(1, 2) = -5, dc(1, 7) = 3, dc(1, 8) = -9;
                   dc(2, 1) = -10, dc(2, 2) = 8, dc(2, 7) = 17, dc(2, 8) = -2;
                   dc(3, 1) = 8, dc(3, 2) = -2, dc(3, 9) = -5, dc(3, 10) = 2;
                   // The start sits at the centre (2, 3) of the first two squares, so dc(4, 1) and
                   // dc(4, 2) are zero there although the constraint depends on both variables.
                   dc(4, 1) = -6 * (x[0] - 2), dc(4, 2) = -8 * (x[1] - 3), dc(4, 3) = -4 * x[2], dc(4, 4) = 7;
                   dc(5, 1) = -10 * x[0], dc(5, 2) = -8, dc(5, 3) = -2 * (x[2] - 6), dc(5, 4) = 2;
                   dc(6, 1) = -(x[0] - 8), dc(6, 2) = -4 * (x[1] - 4), dc(6, 5) = -6 * x[4], dc(6, 6) = 1;
                   // The product 2·x[0]·x[1] adds 2·x[1] to the first entry and 2·x[0] to the
                   // second.
                   dc(7, 1) = -2 * x[0] + 2 * x[1], dc(7, 2) = -4 * (x[1] - 2) + 2 * x[0], dc(7, 5) = -14,
                          dc(7, 6) = 6;
                   dc(8, 1) = 3, dc(8, 2) = -6, dc(8, 9) = -24 * (x[8] - 8), dc(8, 10) = 7;
                 }});
    // HS106: a heat-exchanger design; its linearised constraints are badly
    // scaled (terms of 1e7 beside terms of 1e-3).
    s.push_back({"HS106", Clase::Desigualdades, 8, 6, 0, {5000, 5000, 5000, 200, 350, 150, 225, 425},
                 {100, 1000, 1000, 10, 10, 10, 10, 10}, {10000, 10000, 10000, 1000, 1000, 1000, 1000, 1000},
                 7049.24802052867,
                 [](const double* x, double& f, double* c) {
                   f = x[0] + x[1] + x[2];
                   // The first three constraints are linear and of order 1: at the start they are
                   // 0.125, 0.0625 and 0.25. The next three run to 1e5, and violacion() adds them
                   // all unscaled, so those three dominate a violation.
                   c[0] = 1 - 0.0025 * (x[3] + x[5]);
                   c[1] = 1 - 0.0025 * (x[4] + x[6] - x[3]);
                   c[2] = 1 - 0.01 * (x[7] - x[4]);
                   c[3] = x[0] * x[5] - 833.33252 * x[3] - 100 * x[0] + 83333.333;
                   // The start breaks this constraint: 1125000 − 437500 − 1000000 + 250000 =
                   // −62500. c[5] is exactly 0 there.
                   c[4] = x[1] * x[6] - 1250 * x[4] - x[1] * x[3] + 1250 * x[3];
                   c[5] = x[2] * x[7] - 1250000 - x[2] * x[4] + 2500 * x[4];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   df[0] = df[1] = df[2] = 1;
                   for (int i = 3; i < 8; ++i) df[i] = 0;
                   for (int j = 1; j <= 6; ++j)
                     for (int i = 1; i <= 8; ++i) dc(j, i) = 0;
                   dc(1, 4) = dc(1, 6) = -0.0025;
                   dc(2, 4) = 0.0025, dc(2, 5) = dc(2, 7) = -0.0025;
                   dc(3, 5) = 0.01, dc(3, 8) = -0.01;
                   // From here the rows hold products of two variables, so their entries change
                   // with x, unlike the constant rows 1 to 3. Entries near −0.0025 then sit beside
                   // x[0], which may reach 10000.
                   dc(4, 1) = x[5] - 100, dc(4, 4) = -833.33252, dc(4, 6) = x[0];
                   dc(5, 2) = x[6] - x[3], dc(5, 4) = -x[1] + 1250, dc(5, 5) = -1250, dc(5, 7) = x[1];
                   dc(6, 3) = x[7] - x[4], dc(6, 5) = -x[2] + 2500, dc(6, 8) = x[2];
                 },
                 false});
    // HS116: a three-stage membrane separation, 13 variables with bounds
    // from 1e-4 to 1000.
    s.push_back({"HS116", Clase::Desigualdades, 13, 15, 0,
                 {0.5, 0.8, 0.9, 0.1, 0.14, 0.5, 489, 80, 650, 450, 150, 150, 150},
                 {0.1, 0.1, 0.1, 0.0001, 0.1, 0.1, 0.1, 0.1, 500, 0.1, 1, 0.0001, 0.0001},
                 {1, 1, 1, 0.1, 0.9, 0.9, 1000, 1000, 1000, 500, 150, 150, 150}, 97.5875095,
                 [](const double* x, double& f, double* c) {
                   // The same sum is limited by c[13] and c[14] to the range 50 to 250, so f* =
                   // 97.59 leaves both inactive.
                   f = x[10] + x[11] + x[12];
                   // Together with c[1] this keeps x[0] ≤ x[1] ≤ x[2].
                   c[0] = x[2] - x[1];
                   c[1] = x[1] - x[0];
                   c[2] = 1 - 0.002 * x[6] + 0.002 * x[7];
                   // c[11] and c[12] repeat this form with other variables: (x[12], x[9], x[2])
                   // here, then (x[10], x[7], x[0]) and (x[11], x[8], x[1]). A changed coefficient
                   // has to be changed in all three and in rows 4, 12 and 13 of the gradients.
                   c[3] = x[12] - 1.262626 * x[9] + 1.231059 * x[2] * x[9];
                   // Another form used three times, for the pairs (x[4], x[1]), (x[5], x[2]) and
                   // (x[3], x[0]) in c[4], c[5] and c[10].
                   c[4] = x[4] - 0.03475 * x[1] - 0.975 * x[1] * x[4] + 0.00975 * x[1] * x[1];
                   c[5] = x[5] - 0.03475 * x[2] - 0.975 * x[2] * x[5] + 0.00975 * x[2] * x[2];
                   c[6] = x[4] * x[6] - x[0] * x[7] - x[3] * x[6] + x[3] * x[7];
                   c[7] = 1 - 0.002 * (x[1] * x[8] + x[4] * x[7] - x[0] * x[7] - x[5] * x[8]) - x[4] - x[5];
                   c[8] = x[1] * x[8] - x[2] * x[9] - x[5] * x[8] - 500 * x[1] + 500 * x[5] + x[1] * x[9];
                   c[9] = x[1] - 0.9 - 0.002 * (x[1] * x[9] - x[2] * x[9]);
                   c[10] = x[3] - 0.03475 * x[0] - 0.975 * x[0] * x[3] + 0.00975 * x[0] * x[0];
                   c[11] = x[10] - 1.262626 * x[7] + 1.231059 * x[0] * x[7];
                   c[12] = x[11] - 1.262626 * x[8] + 1.231059 * x[1] * x[8];
                   c[13] = x[10] + x[11] + x[12] - 50;
                   c[14] = 250 - x[10] - x[11] - x[12];
                 },
                 [](const double* x, double* df, const Jacobiano& dc) {
                   // Only the last three variables enter f, each with coefficient 1.
                   for (int i = 0; i < 13; ++i) df[i] = i >= 10 ? 1 : 0;
                   for (int j = 1; j <= 15; ++j)
                     for (int i = 1; i <= 13; ++i) dc(j, i) = 0;
                   dc(1, 3) = 1, dc(1, 2) = -1;
                   dc(2, 2) = 1, dc(2, 1) = -1;
                   dc(3, 7) = -0.002, dc(3, 8) = 0.002;
                   dc(4, 13) = 1, dc(4, 10) = -1.262626 + 1.231059 * x[2], dc(4, 3) = 1.231059 * x[9];
                   // 0.0195 is twice 0.00975, from the square. At the start, x[1] = 0.8 and x[4] =
                   // 0.14 give −0.03475 − 0.1365 + 0.0156 = −0.15565.
                   dc(5, 5) = 1 - 0.975 * x[1], dc(5, 2) = -0.03475 - 0.975 * x[4] + 0.0195 * x[1];
                   dc(6, 6) = 1 - 0.975 * x[2], dc(6, 3) = -0.03475 - 0.975 * x[5] + 0.0195 * x[2];
                   dc(7, 5) = x[6], dc(7, 7) = x[4] - x[3], dc(7, 1) = -x[7], dc(7, 8) = -x[0] + x[3],
                          dc(7, 4) = -x[6] + x[7];
                   // x[4] and x[5] occur both inside the scaled bracket and alone, which is where
                   // the −1 in their entries comes from.
                   dc(8, 2) = -0.002 * x[8], dc(8, 9) = -0.002 * (x[1] - x[5]), dc(8, 5) = -0.002 * x[7] - 1,
                          dc(8, 8) = -0.002 * (x[4] - x[0]), dc(8, 1) = 0.002 * x[7], dc(8, 6) = 0.002 * x[8] - 1;
                   dc(9, 2) = x[8] - 500 + x[9], dc(9, 9) = x[1] - x[5], dc(9, 3) = -x[9],
                          dc(9, 10) = -x[2] + x[1], dc(9, 6) = -x[8] + 500;
                   dc(10, 2) = 1 - 0.002 * x[9], dc(10, 10) = -0.002 * (x[1] - x[2]), dc(10, 3) = 0.002 * x[9];
                   dc(11, 4) = 1 - 0.975 * x[0], dc(11, 1) = -0.03475 - 0.975 * x[3] + 0.0195 * x[0];
                   dc(12, 11) = 1, dc(12, 8) = -1.262626 + 1.231059 * x[0], dc(12, 1) = 1.231059 * x[7];
                   dc(13, 12) = 1, dc(13, 9) = -1.262626 + 1.231059 * x[1], dc(13, 2) = 1.231059 * x[8];
                   dc(14, 11) = dc(14, 12) = dc(14, 13) = 1;
                   dc(15, 11) = dc(15, 12) = dc(15, 13) = -1;
                 },
                 false, false});
    // The same problems with infinite bounds in place of ±kSinCota.
    const std::size_t base = s.size();
    // Runs to the size taken before the loop, so the twins appended below are not visited again.
    for (std::size_t k = 0; k < base; ++k) {
      ProblemaHS p = s[k];
      bool alguna = false;
      // Lower bounds are compared with −kSinCota and upper ones with +kSinCota. The comma puts
      // both the replacement and the flag under the if.
      for (double& b : p.xl)
        if (b == -kSinCota) b = -std::numeric_limits<double>::infinity(), alguna = true;
      for (double& b : p.xu)
        if (b == kSinCota) b = std::numeric_limits<double>::infinity(), alguna = true;
      // Problems whose bounds are all finite, such as HS5, HS21 and HS71, would give an identical
      // twin and are left out.
      if (!alguna) continue;
      p.nombre += " inf";
      s.push_back(std::move(p));
    }
    return s;
  }();
  return set;
}

}  // namespace hs

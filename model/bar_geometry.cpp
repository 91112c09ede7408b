// intERE, BARRAS_ALI and BARRAS_CR.
#include "model/bar_geometry.hpp"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"

namespace model {

namespace {

// Drops the line when the errors unit number is zero or negative, so the searches below return the
// same codes and statuses whether or not an errors file is open.
void mensaje(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

// ---- intERE ---------------------------------------------------------------------

double distancia(const Punto& a, const Punto& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The constant coordinates of a line: kind 0 none, 1 one (a constant, b < c
// the others), 2 two (e free, f the next after e in X, Y, Z, X, g the
// other), 3 all.  Indices 0..2.
struct Clase {
  // kind counts the constant coordinates. The indices a, b, c are set only for kind 1 and e, f, g
  // only for kind 2; otherwise they stay 0, which is also a valid index, so test kind before using
  // them.
  int kind = 0;
  int a = 0, b = 0, c = 0;
  int e = 0, f = 0, g = 0;
};

// Compares P and Q coordinate by coordinate. With NDIM 3, P = (0,0,0) and Q = (3,4,0) leave only Z
// constant: kind 1, a = 2, b = 0, c = 1. With Q = (3,0,0) two are constant: kind 2, e = 0, f = 1,
// g = 2.
Clase clasifica(const Punto& P, const Punto& Q, int NDIM) {
  Clase k;
  bool fixed[3];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    // A coordinate at or beyond NDIM counts as constant whatever the two points hold there, so a
    // plane problem has kind 1 or more.
    fixed[i] = i >= NDIM || std::fabs(Q[static_cast<std::size_t>(i)] - P[static_cast<std::size_t>(i)]) <= kDistanciaAdmisible;
    if (fixed[i]) ++count;
  }
  k.kind = count;
  if (count == 1) {
    for (int i = 0; i < 3; ++i)
      if (fixed[i]) k.a = i;
    // Picks the two remaining indices in rising order: a = 0 gives 1 and 2, a = 1 gives 0 and 2, a
    // = 2 gives 0 and 1.
    k.b = k.a == 0 ? 1 : 0;
    k.c = k.a == 2 ? 1 : 2;
  } else if (count == 2) {
    for (int i = 0; i < 3; ++i)
      if (!fixed[i]) k.e = i;
    // The remainder wraps past Z: e = 2 gives f = 0 and g = 1.
    k.f = (k.e + 1) % 3;
    k.g = (k.e + 2) % 3;
  }
  return k;
}

// The message of a code and, with report 2, the fatal report.  Returns code.
int informa(int code, int line, double dist, int report) {
  if (report >= 1) {
    switch (code) {
      case 1:
        mensaje({"**ERROR**"});
        mensaje({"Recta ", line, " dada por dos puntos iguales"});
        break;
      case 2:
        mensaje({"**ERROR**"});
        mensaje({"  Rectas paralelas o coincidentes"});
        break;
      case 3:
        mensaje({"**ERROR**"});
        mensaje({"  Las rectas se cruzan"});
        mensaje({"  minima distancia= ", dist, " distancia admisible=", kDistanciaAdmisible});
        break;
      default:
        break;
    }
  }
  // The message lines are written before the fatal report, so the errors file already holds the
  // reason. The code is still returned should the report come back.
  if (report >= 2 && code != 0) core::ErrorIrrecuperable("INTERE");
  return code;
}

// ---- the bar searches -------------------------------------------------------------

// What a search reads of one element.
struct Barra {
  double L = 0.0;
  int n1 = 0, n2 = 0;
  Punto X1{}, X2{};
  int clase = 0;  // 10 e1 + e2 of its "TIPE" code
};

// Reads the model for one search. Its methods return 0, or 1 after the fatal report under the
// routine name, so a caller only has to pass the 1 on. The name is kept as a view and must outlive
// the object; both searches pass a literal.
class Modelo {
 public:
  explicit Modelo(std::string_view routine) : routine_(routine) {}

  // 0, or 1 after the fatal report.
  int ndim(int bar, int& n) {
    // The service also wants a real and a text result; NDIM arrives in n, and these two are only
    // receivers.
    double d = 0.0;
    std::string c;
    if (inf_pc_a(bar, "NDIM", n, d, c) != 0) return fatal();
    return 0;
  }
  int elementos(int bar, int& ne) {
    if (Inf_elems(bar, "NE  ", ires_, dres_, cres_) != 0) return fatal();
    ne = ires_[0];
    return 0;
  }
  int clase(int e, int& k) {
    if (Inf_elems(e, "TIPE", ires_, dres_, cres_) != 0) return fatal();
    std::int32_t e1 = 0, e2 = 0, e3 = 0, e4 = 0, code = ires_[0];
    if (core::CODI4E(e1, e2, e3, e4, code, "DEC_1") != 0) return fatal();
    // Keeps the first two digits: a code 1234 gives 12, so elements 1234 and 1278 belong to the
    // same class and 1334 does not.
    k = 10 * e1 + e2;
    return 0;
  }
  int nudos(int e, int& a, int& b) {
    if (Inf_elems(e, "NUDS", ires_, dres_, cres_) != 0) return fatal();
    a = ires_[0];
    b = ires_[1];
    return 0;
  }
  int longitud(int e, double& L) {
    if (Inf_elems(e, "LONG", ires_, dres_, cres_) != 0) return fatal();
    L = dres_[0];
    return 0;
  }
  int coordenadas(int node, Punto& X) {
    if (InfNudos(node, "COOR", ires_, dres_, cres_) != 0) return fatal();
    // Three coordinates are copied whatever NDIM is; direccion later uses only the first ndim of
    // them.
    X = {dres_[0], dres_[1], dres_[2]};
    return 0;
  }
  // The whole record of an element.
  int barra(int e, Barra& b) {
    // The order matters: nudos must fill n1 and n2 before the coordinates of those nodes are asked
    // for. The chain stops at the first failure and leaves the record half filled, so b may be
    // used only after a 0.
    if (longitud(e, b.L) != 0 || nudos(e, b.n1, b.n2) != 0 || coordenadas(b.n1, b.X1) != 0 ||
        coordenadas(b.n2, b.X2) != 0 || clase(e, b.clase) != 0)
      return 1;
    return 0;
  }
  int fatal() {
    core::ErrorIrrecuperable(routine_);
    return 1;
  }

 private:
  std::string_view routine_;
  // These buffers are shared by the element and node queries. Each of those methods copies its
  // values out before returning, because the next query overwrites them.
  std::vector<std::int32_t> ires_ = std::vector<std::int32_t>(32);
  std::vector<double> dres_ = std::vector<double>(32);
  std::string cres_;
};

// The unit vector from `from` towards `to` over length L; false for no length.
bool direccion(const Punto& from, const Punto& to, double L, int ndim, Punto& D) {
  // Components from ndim onwards stay zero. The same zeros remain when there is no direction, so
  // the result false must be checked before D is used.
  D = {0.0, 0.0, 0.0};
  // Written as a negated comparison so that a length that is not a number is refused as well as
  // zero and negative ones.
  if (!(L > 0.0)) return false;
  // Divides by the length handed in, not by a distance worked out here, so D has unit length only
  // when L is the distance between the nodes. From (0,0,0) to (3,4,0) with L = 5 it is (0.6, 0.8,
  // 0).
  for (int i = 0; i < ndim && i < 3; ++i)
    D[static_cast<std::size_t>(i)] = (to[static_cast<std::size_t>(i)] - from[static_cast<std::size_t>(i)]) / L;
  return true;
}

// The sense counts as well as the line: (1,0,0) and (-1,0,0) differ by 2 and are not aligned. A
// caller looking for opposite directions must reverse one of them first. With ndim below 1 nothing
// is compared and the answer is true.
bool alineadas(const Punto& a, const Punto& b, int ndim) {
  for (int i = 0; i < ndim && i < 3; ++i)
    if (std::fabs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > kTolAlineacion) return false;
  return true;
}

// A candidate element k met at node `at`: its direction away from it, for
// each of its ends at that node.  visit(E) is told each; it returns false
// to stop.  0, or 1 after a failing service.
template <class Visit>
int candidatos(Modelo& model, int bar, int clase, int at, int ne, int ndim, Visit visit) {
  for (int k = 1; k <= ne; ++k) {
    // The bar itself also meets the node and has its own class. Without this skip BARRAS_CR would
    // count it as one of its own bracing bars.
    if (k == bar) continue;
    int ck = 0;
    if (model.clase(k, ck) != 0) return 1;
    // The class is tested before the nodes, length and coordinates are read, so elements of other
    // classes cost one query.
    if (ck != clase) continue;
    int a = 0, b = 0;
    if (model.nudos(k, a, b) != 0) return 1;
    // Both ends are tried, so an element with both ends at the node is passed to visit twice.
    for (int end = 0; end < 2; ++end) {
      const int here = end == 0 ? a : b, other = end == 0 ? b : a;
      if (here != at) continue;
      double L = 0.0;
      Punto P{}, Q{}, E{};
      if (model.longitud(k, L) != 0 || model.coordenadas(here, P) != 0 || model.coordenadas(other, Q) != 0) return 1;
      // E leaves the shared node, while the searches build D pointing out of the bar at that same
      // node. A bar that goes straight on therefore has E equal to D, with no change of sign.
      const bool has = direccion(P, Q, L, ndim, E);
      // A stop asked for by visit ends the whole scan and still returns 0; only a failing service
      // gives 1.
      if (!visit(k, has, E)) return 0;
    }
  }
  return 0;
}

}  // namespace

int intERE(const Punto& P1, const Punto& P2, const Punto& P3, const Punto& P4, int NDIM, Punto& R,
           int report) {
  // R is cleared before the points are read, so it must not be the same object as one of them. It
  // stays at zero for each of the codes 1, 2 and 3.
  R = {0.0, 0.0, 0.0};
  if (distancia(P1, P2) < kDistanciaAdmisible) return informa(1, 1, 0.0, report);
  if (distancia(P3, P4) < kDistanciaAdmisible) return informa(1, 2, 0.0, report);
  // This comes before the parallel test, so two lines with the same first point return 0 with R =
  // P1 whatever their directions are.
  if (distancia(P1, P3) < kDistanciaAdmisible) {
    R = P1;
    return 0;
  }
  const Punto u{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
  const Punto v{P4[0] - P3[0], P4[1] - P3[1], P4[2] - P3[2]};
  // The cross product of the two directions. Its length is |u| |v| times the sine of the angle
  // between them, which vanishes for parallel lines; the test on ln also protects the division by
  // it below.
  const Punto n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (ln < kDistanciaAdmisible) return informa(2, 0, 0.0, report);
  // The distance between the lines is P3 - P1 projected on the common normal. The X axis and a
  // line along Y at height Z = 2 have n = (0,0,1), so dist = 2 and the code is 3.
  const double dist =
      std::fabs((P3[0] - P1[0]) * n[0] + (P3[1] - P1[1]) * n[1] + (P3[2] - P1[2]) * n[2]) / ln;
  if (dist > kDistanciaAdmisible) return informa(3, 0, dist, report);

  // From here the lines are known to meet. What remains is to choose formulas that do not divide
  // by the difference of a constant coordinate, and the two classes decide that.
  const Clase k1 = clasifica(P1, P2, NDIM);
  // The distance tests above use three coordinates. Two points that differ only beyond NDIM pass
  // them and are caught here as coinciding.
  if (k1.kind == 3) return informa(1, 1, 0.0, report);
  const Clase k2 = clasifica(P3, P4, NDIM);
  if (k2.kind == 3) return informa(1, 2, 0.0, report);
  const auto at = [](const Punto& P, int i) { return P[static_cast<std::size_t>(i)]; };
  const auto set = [&R](int i, double value) { R[static_cast<std::size_t>(i)] = value; };

  if (k1.kind == 0 && k2.kind == 0) {
    // Plane intersection in the first pair of coordinates whose slopes differ.
    constexpr int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};  // p, q, the remaining d
    for (const auto& pq : pairs) {
      const int p = pq[0], q = pq[1], d = pq[2];
      const double s1 = (at(P2, p) - at(P1, p)) / (at(P2, q) - at(P1, q));
      const double s2 = (at(P4, p) - at(P3, p)) / (at(P4, q) - at(P3, q));
      // Equal slopes mean that the projections on this pair of coordinates are parallel, although
      // the lines in space are not; the next pair is tried.
      if (!(std::fabs(s1 - s2) > kDistanciaAdmisible)) continue;
      // Each line is written as p = s q + c, so q = (c2 - c1) / (s1 - s2). With s1 = 1, c1 = 0, s2
      // = -1, c2 = 2 this gives q = 1, and p = 1 follows from the first line.
      const double rq = ((at(P3, p) - s2 * at(P3, q)) - (at(P1, p) - s1 * at(P1, q))) / (s1 - s2);
      set(q, rq);
      set(p, s1 * rq + (at(P1, p) - s1 * at(P1, q)));
      set(d, (rq - at(P1, q)) * (at(P2, d) - at(P1, d)) / (at(P2, q) - at(P1, q)) + at(P1, d));
      return 0;
    }
    return informa(2, 0, 0.0, report);
  }
  // The mixed classes come in pairs, the same rule with the two lines swapped:
  // line (A, B) of class ka against line (C, D) of class kb.
  // One fixed coordinate against none: where (C, D) crosses the plane of (A, B).
  const auto one_and_none = [&](const Punto& A, const Clase& ka, const Punto& C, const Punto& D) {
    set(ka.a, at(A, ka.a));
    // t is the fraction of the way from C to D at which the constant coordinate of (A, B) is
    // reached. The divisor is not zero because (C, D) has no constant coordinate. For a plane Z =
    // 2, C = (0,0,0) and D = (1,1,4), t = 0.5 and the point is (0.5, 0.5, 2).
    const double t = (at(A, ka.a) - at(C, ka.a)) / (at(D, ka.a) - at(C, ka.a));
    set(ka.b, at(C, ka.b) + t * (at(D, ka.b) - at(C, ka.b)));
    set(ka.c, at(C, ka.c) + t * (at(D, ka.c) - at(C, ka.c)));
  };
  // One fixed coordinate against two.
  const auto one_and_two = [&](const Punto& A, const Punto& B, const Clase& ka, const Punto& C,
                               const Clase& kb) {
    // (C, D) runs along one axis. If that axis is normal to the plane of (A, B), the line pierces
    // the plane, and its two constant coordinates are those of the point.
    if (kb.e == ka.a) {
      set(ka.a, at(A, ka.a));
      set(ka.b, at(C, ka.b));
      set(ka.c, at(C, ka.c));
    } else {
      set(ka.a, at(C, ka.a));
      // k is the coordinate that neither the plane nor the free axis uses. It is constant along
      // (C, D), so R takes it from C, and the free one follows by proportion on (A, B). For A =
      // (0,0,0), B = (2,4,0) and C = (5,2,0) along X, k is Y: y = 2 and x = 2 * 2 / 4 = 1.
      const int k = ka.b == kb.e ? ka.c : ka.b;
      set(k, at(C, k));
      set(kb.e, at(A, kb.e) + (at(C, k) - at(A, k)) * (at(B, kb.e) - at(A, kb.e)) / (at(B, k) - at(A, k)));
    }
  };
  // Two fixed coordinates against none.
  const auto two_and_none = [&](const Punto& A, const Clase& ka, const Punto& C, const Punto& D) {
    set(ka.f, at(A, ka.f));
    set(ka.g, at(A, ka.g));
    set(ka.e, at(C, ka.e) + (at(A, ka.f) - at(C, ka.f)) * (at(D, ka.e) - at(C, ka.e)) /
                                (at(D, ka.f) - at(C, ka.f)));
  };

  if (k1.kind == 1 && k2.kind == 0) {
    one_and_none(P1, k1, P3, P4);
  } else if (k1.kind == 0 && k2.kind == 1) {
    one_and_none(P3, k2, P1, P2);
  } else if (k1.kind == 1 && k2.kind == 1) {
    set(k1.a, at(P1, k1.a));
    // Both lines lie in planes normal to the same axis, so this is a plane intersection in b and
    // c. Neither line is constant in b, which keeps the slopes finite, and s1 differs from s2
    // because parallel lines have left already.
    if (k2.a == k1.a) {
      const int b = k1.b, c = k1.c;
      const double s1 = (at(P2, c) - at(P1, c)) / (at(P2, b) - at(P1, b));
      const double s2 = (at(P4, c) - at(P3, c)) / (at(P4, b) - at(P3, b));
      const double rb = ((at(P3, c) - s2 * at(P3, b)) - (at(P1, c) - s1 * at(P1, b))) / (s1 - s2);
      set(b, rb);
      set(c, s1 * (rb - at(P1, b)) + at(P1, c));
    } else {
      set(k2.a, at(P3, k2.a));
      const int mth = 3 - k1.a - k2.a;
      set(mth, at(P3, mth) + (at(P1, k1.a) - at(P3, k1.a)) * (at(P4, mth) - at(P3, mth)) /
                                  (at(P4, k1.a) - at(P3, k1.a)));
    }
  } else if (k1.kind == 1 && k2.kind == 2) {
    one_and_two(P1, P2, k1, P3, k2);
  } else if (k1.kind == 2 && k2.kind == 1) {
    one_and_two(P3, P4, k2, P1, k1);
  } else if (k1.kind == 2 && k2.kind == 0) {
    // A line along X at y = 2, z = 2 against the line from (0,0,0) to (1,1,1): y and z come from
    // the first, and x from the second at y = 2, which gives (2, 2, 2).
    two_and_none(P1, k1, P3, P4);
  } else if (k1.kind == 0 && k2.kind == 2) {
    two_and_none(P3, k2, P1, P2);
  } else {  // both with one free coordinate
    // Two lines along the same axis are parallel; with different axes each line supplies the
    // coordinate that is free in the other. X axis direction at y = 2 and Y axis direction at x =
    // 5 meet at x = 5, y = 2.
    if (k1.e == k2.e) return informa(2, 0, 0.0, report);
    R = P1;
    set(k1.e, at(P3, k1.e));
    set(k2.e, at(P1, k2.e));
  }
  return 0;
}

// Scans the elements of the bar's class at the chosen node and compares their directions with the
// bar's own, taken outwards through that node. The scan goes on after the first match, because a
// second one changes the outcome.
int BARRAS_ALI(int bar, std::string_view end, int& found, int& status, std::string& answer) {
  Modelo model("BARRAS_ALI");
  Barra b;
  int ndim = 0, ne = 0;
  if (model.barra(bar, b) != 0 || model.ndim(bar, ndim) != 0 || model.elementos(bar, ne) != 0) return 1;
  // Only the first character counts and its case matters: "I" or "f". An empty text becomes a
  // blank and is refused like any other character.
  const char e = end.empty() ? ' ' : end[0];
  if (e != 'I' && e != 'f') {
    mensaje({"*ERROR*"});
    mensaje({"extremo ", std::string(1, e), " no valido"});
    return model.fatal();
  }
  const bool first = e == 'I';
  const int at = first ? b.n1 : b.n2;
  Punto D{};
  const bool has = first ? direccion(b.X2, b.X1, b.L, ndim, D) : direccion(b.X1, b.X2, b.L, ndim, D);
  // Read now because answer is overwritten with "SI" further down.
  const bool messages = answer.substr(0, 2) == "SI";

  int aligned = 0;
  if (has && candidatos(model, bar, b.clase, at, ne, ndim, [&](int k, bool hk, const Punto& E) {
        // Returning true here passes over a bar that does not match; this search does not stop
        // early. With bars 4, 7 and 9 aligned, 4 is kept and the messages name the pairs 4 7 and 4
        // 9.
        if (!hk || !alineadas(E, D, ndim)) return true;
        if (aligned == 0) {
          aligned = k;
        } else {
          if (messages) {
            mensaje({"*ERROR*"});
            mensaje({"Hay mas de una barra ", "alineada con la barra ", bar});
            mensaje({"(Barras alineadas:", aligned, k, ")"});
          }
          status = 2;
        }
        return true;
      }) != 0)
    return 1;

  // Also taken when status was already 2 on entry, so a caller that reuses the variable must reset
  // it first. found and answer are left as they were.
  if (status == 2) return 0;
  answer = "SI";
  if (aligned != 0) {
    status = 0;
    found = aligned;
  } else {
    // This message does not depend on answer, unlike the one about several aligned bars.
    mensaje({"*ERROR*"});
    mensaje({" No hay barra alineada con la barra ", bar, " (Por su extremo ", std::string(1, e), ")"});
    status = 1;
  }
  return 0;
}

// One scan per end gathers the aligned bar and the bracing bars together. The second end is tried
// only if the first gave neither a complete set nor two aligned bars.
int BARRAS_CR(int bar, int& aligned, std::array<int, 2>& bracing, std::string_view answer, int& status) {
  Modelo model("BARRAS_CR");
  Barra b;
  int ndim = 0, ne = 0;
  if (model.barra(bar, b) != 0 || model.ndim(bar, ndim) != 0 || model.elementos(bar, ne) != 0) return 1;
  const bool messages = answer.substr(0, 2) == "SI";

  int al = 0, b1 = 0, b2 = 0;
  for (int end = 1; end <= 2; ++end) {
    const int at = end == 1 ? b.n1 : b.n2;
    Punto D{}, R{};
    const bool has = end == 1 ? direccion(b.X2, b.X1, b.L, ndim, D) : direccion(b.X1, b.X2, b.L, ndim, D);
    // Starts each end afresh, so bars met at the first node are not mixed with those of the
    // second. The variables live outside the loop because the diagnosis after it reads them, and
    // so describes the second end.
    al = b1 = b2 = 0;
    bool on_line = false, two_aligned = false, done = false;
    if (has && candidatos(model, bar, b.clase, at, ne, ndim, [&](int k, bool hk, const Punto& E) {
          if (!hk) return true;  // a bar of no length neither continues nor braces
          // Alignment is tested first, so the bar that continues this one is not also taken for a
          // bracing bar.
          if (alineadas(E, D, ndim)) {
            if (al != 0) {
              if (messages) {
                mensaje({" **ERROR**"});
                mensaje({" Mas de una barra ", "alineada con la barra ", bar});
                mensaje({" Primera barra:", al, ", Ultima: barra ", k});
              }
              // Returning false ends this scan, and the flag then ends the search with status 2
              // without looking at the other end.
              two_aligned = true;
              return false;
            }
            al = k;
          } else if (b1 == 0) {
            b1 = k;
            // Stored reversed, since the other bracing bar must leave the node the opposite way: a
            // first bar along (0,1,0) gives R = (0,-1,0), which a bar pointing down matches.
            R = {-E[0], -E[1], -E[2]};
          } else {
            b2 = k;
            if (ndim < 1 || alineadas(E, R, ndim)) on_line = true;
          }
          // Tested after each candidate because the aligned bar may come before or after the
          // bracing pair. Once both are present the remaining elements are not read.
          if (al != 0 && on_line) {
            done = true;
            return false;
          }
          return true;
        }) != 0)
      return 1;
    if (two_aligned) {
      status = 2;
      return 0;
    }
    if (done) {
      status = 0;
      aligned = al;
      bracing = {b1, b2};
      return 0;
    }
  }

  // Neither end gave a full set. The tests run from the most basic lack to the least: with no
  // aligned bar the status is 1 even if bracing bars are missing too. A bar without length also
  // ends here, as its scans were skipped.
  if (al == 0) {
    if (messages) {
      mensaje({"*ERROR*"});
      mensaje({"No hay barra alineada con la barra ", bar});
    }
    status = 1;
  } else if (b1 == 0) {
    if (messages) {
      mensaje({"**ERROR**"});
      mensaje({"  No hay barras arriostrantes de la ", bar});
      mensaje({"  Barra ", al, " alineada con la ", bar});
    }
    status = 3;
  } else if (b2 == 0) {
    if (messages) {
      mensaje({"**ERROR**"});
      mensaje({"  Solo hay una barra arriostrante", "de la barra ", bar, " (", b1, ")"});
      mensaje({"  Barra ", al, " alineada con la ", bar});
    }
    status = 4;
  } else {
    // The aligned bar and at least two others were met, but none of the later ones lies opposite
    // the first; otherwise the scan would have ended as done.
    if (messages) {
      mensaje({"**ERROR**"});
      mensaje({"  Las barras arriostrantes de la ", "barra ", bar, " no estan alineadas"});
      mensaje({"  Barra arriost. 1= ", b1});
      mensaje({"  Barra arriost. 2= ", b2});
      mensaje({"  Barra ", al, " alineada con la ", bar});
    }
    status = 5;
  }
  return 0;
}

}  // namespace model

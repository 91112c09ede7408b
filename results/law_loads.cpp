// The load terms of the force laws.
#include "results/law_loads.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/load_info.hpp"

namespace results {

using namespace core::literals;

namespace {

// Which component a name stands for.
enum class Comp { N, Vy, Vz, T, My, Mz, Otro };

// Names match exactly after trimming, case included. "DEDN" also lands on Otro, which is why
// termino_FEP and termino_con_aviso have to test for it separately.
Comp componente(std::string_view name) {
  const std::string_view t = core::trimmed(name);
  if (t == "N") return Comp::N;
  if (t == "Vy") return Comp::Vy;
  if (t == "Vz") return Comp::Vz;
  if (t == "T") return Comp::T;
  if (t == "My") return Comp::My;
  if (t == "Mz") return Comp::Mz;
  return Comp::Otro;
}

void no_implementada(std::string_view name, std::string_view routine) {
  core::AVISOS_T("SEGUIR", std::string(" Leyes de función: "_l1) + core::padded(name, 4) + " no implementadas para " +
                               std::string(routine));
}

// Clears W and tells whether a term can be worked out on the bar.
bool prepara(int npts, double L, std::span<float> W) {
  // Clears the whole span, not just the first npts values, so every early return in the term
  // routines leaves a zero term behind.
  std::fill(W.begin(), W.end(), 0.0f);
  // These tests guard the divisions by npts - 1 in abscisa and by L in the terms. npts >= 2 comes
  // first, so a negative count never reaches the cast to an unsigned size.
  return npts >= 2 && L > 0.0 && W.size() >= static_cast<std::size_t>(npts);
}

// x of law point i (1..npts).
double abscisa(int i, int npts, double L) { return static_cast<double>(i - 1) * L / static_cast<double>(npts - 1); }

// k is the 1-based number of the value in the load record and must be at least 1. Values past the
// end of a shorter record read as 0.
double d(std::span<const double> D, int k) { return k <= static_cast<int>(D.size()) ? D[static_cast<std::size_t>(k - 1)] : 0.0; }

}  // namespace

void termino_puntual(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W) {
  const bool ok = prepara(npts, L, W);
  const Comp c = componente(name);
  // The name is checked before ok, so an unknown component gives its notice even on a bar of no
  // length. termino_con_aviso predicts the notice without knowing the geometry and depends on this
  // order.
  if (c == Comp::Otro) return no_implementada(name, "CP");
  if (!ok) return;
  const double Px = d(D, 1), Py = d(D, 2), Pz = d(D, 3), Mx = d(D, 4), My = d(D, 5), Mz = d(D, 6), a = d(D, 7);
  // ty and tz are the starting slopes of the bending terms, chosen so that the value at x = L
  // cancels to 0. With L = 4, a = 1, Pz = 10 and no moment, ty = -7.5: the term is -7.5 at x = 1
  // and 3·10 - 4·7.5 = 0 at x = 4.
  const double ty = -Pz * (L - a) / L - My / L;
  const double tz = Mz / L - (L - a) * Py / L;
  for (int i = 1; i <= npts; ++i) {
    const double x = abscisa(i, npts, L);
    const bool after = x >= a;
    double v = 0.0;
    switch (c) {
      // N and T take the load with its sign reversed, while the shears keep it.
      case Comp::N: v = after ? -Px : 0.0; break;
      case Comp::Vy: v = after ? Py : 0.0; break;
      case Comp::Vz: v = after ? Pz : 0.0; break;
      case Comp::T: v = after ? -Mx : 0.0; break;
      case Comp::My: v = after ? (x - a) * Pz + x * ty + My : x * ty; break;
      // The point moment Mz enters with the opposite sign to My in the branch above; tz carries
      // the matching change, so the end value still cancels.
      case Comp::Mz: v = after ? (x - a) * Py + x * tz - Mz : x * tz; break;
      case Comp::Otro: break;
    }
    W[static_cast<std::size_t>(i - 1)] = static_cast<float>(v);
  }
}

void termino_uniforme(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W) {
  const bool ok = prepara(npts, L, W);
  const Comp c = componente(name);
  if (c == Comp::Otro) return no_implementada(name, "CU");
  if (!ok) return;
  const double qx = d(D, 1), qy = d(D, 2), qz = d(D, 3), mx = d(D, 4), my = d(D, 5), mz = d(D, 6);
  // The stretch is [a, b], l is its length and m its midpoint, where the resultant of the uniform
  // load acts.
  const double a = d(D, 7), b = L - d(D, 8), l = b - a, m = (a + b) / 2.0;
  // Covered length of the stretch up to x.
  const auto g = [&](double x) { return x < a ? 0.0 : (x <= b ? x - a : l); };
  const double Ay = -qz * l * (L - m) / L - my * l / L;
  const double Az = mz * l / L - qy * l * (L - m) / L;
  const auto put = [&](auto&& f) {
    for (int i = 1; i <= npts; ++i) W[static_cast<std::size_t>(i - 1)] = static_cast<float>(f(abscisa(i, npts, L)));
  };
  switch (c) {
    case Comp::N:
      // Where the intensities of a component are zero nothing is written, and W keeps the zeros
      // set by prepara.
      if (qx != 0.0) put([&](double x) { return -qx * g(x); });
      break;
    case Comp::Vy:
      if (qy != 0.0) put([&](double x) { return qy * g(x); });
      break;
    case Comp::Vz:
      if (qz != 0.0) put([&](double x) { return qz * g(x); });
      break;
    case Comp::T:
      if (mx != 0.0) put([&](double x) { return -mx * g(x); });
      break;
    case Comp::My:
      if (qz != 0.0 || my != 0.0)
        put([&](double x) {
          if (x < a) return Ay * x;
          if (x <= b) return Ay * x + qz * (x - a) * (x - a) / 2.0 + my * (x - a);
          // Past the stretch the load acts as its resultant qz·l at m plus the whole moment my·l.
          // At x = b this equals the branch above, because b - m = l/2.
          return Ay * x + qz * l * (x - m) + my * l;
        });
      break;
    case Comp::Mz:
      if (qy != 0.0 || mz != 0.0)
        put([&](double x) {
          if (x < a) return Az * x;
          if (x <= b) return Az * x + qy * (x - a) * (x - a) / 2.0 - mz * (x - a);
          return Az * x + qy * l * (x - m) - mz * l;
        });
      break;
    case Comp::Otro: break;
  }
}

void termino_trapezoidal(int kind, std::span<const double> D, std::string_view name, int npts, double L,
                         std::span<float> W) {
  const bool ok = prepara(npts, L, W);
  const Comp c = componente(name);
  if (c == Comp::Otro) return no_implementada(name, "CTRA");
  if (!ok || c == Comp::T) return;  // these loads carry no moment intensities
  // Direction of the intensities: x for N, y for Vy and Mz, z for Vz and My.
  const int dir = c == Comp::N ? 1 : (c == Comp::Vy || c == Comp::Mz) ? 2 : 3;
  // q1 and q2 are the intensities at the start and end of the stretch. The triangular kinds leave
  // one of them at 0, so a single set of formulas serves all three kinds.
  double q1 = 0.0, q2 = 0.0;
  if (kind == kCargaTriangularCreciente) {
    q2 = d(D, dir);
  } else if (kind == kCargaTriangularDecreciente) {
    q1 = d(D, dir);
  } else {
    q1 = d(D, dir);
    q2 = d(D, dir + 3);
  }
  if (q1 == 0.0 && q2 == 0.0) return;
  const double a = d(D, 7), cc = d(D, 8), b = L - cc, l = b - a, dq = q2 - q1;
  // Also stops a stretch whose a and D8 together exceed L, and keeps the later divisions by l away
  // from zero.
  if (!(l > 0.0)) return;  // a stretch of no length carries nothing
  // Running load up to x: the constant part q1 plus the part growing linearly by dq over l. Beyond
  // b it stays at the full resultant U + V.
  const auto G = [&](double x) {
    if (x < a) return 0.0;
    if (x <= b) return q1 * (x - a) + dq * (x - a) * (x - a) / (2.0 * l);
    return q1 * l + dq * l / 2.0;
  };
  const double U = l * q1, V = l * dq / 2.0;
  // U is the resultant of the constant part, l/2 from b, and V that of the linear part, l/3 from
  // b. Their moments about end J, divided by L, give the starting slope w. For kind 3 with an
  // intensity of 6 over a whole bar of L = 3: U = 0, V = 9, w = -3 and J = -6.
  const double w = -(2.0 * l * V + 6.0 * cc * U + 3.0 * l * U + 6.0 * cc * V) / (6.0 * L);
  // Beyond the stretch the slope is w + U + V = -J, so J·(L - x) continues the law and reaches 0
  // at end J.
  const double J = -U - V - w;
  for (int i = 1; i <= npts; ++i) {
    const double x = abscisa(i, npts, L);
    double v = 0.0;
    switch (c) {
      case Comp::N: v = -G(x); break;
      case Comp::Vy:
      case Comp::Vz: v = G(x); break;
      case Comp::My:
      case Comp::Mz:
        if (x < a)
          v = w * x;
        else if (x <= b)
          v = w * x + q1 * (x - a) * (x - a) / 2.0 + dq * (x - a) * (x - a) * (x - a) / (6.0 * l);
        else
          v = J * (L - x);
        break;
      default: break;
    }
    W[static_cast<std::size_t>(i - 1)] = static_cast<float>(v);
  }
}

void termino_FEP(std::span<const double> D, std::string_view name, int npts, double L, std::span<float> W) {
  const bool ok = prepara(npts, L, W);
  // Must come before the component check, which would otherwise give the notice for "DEDN".
  if (core::same_text(name, "DEDN")) return;  // the energy density takes no fixed-end term
  const Comp c = componente(name);
  if (c == Comp::Otro) return no_implementada(name, "FEP");
  if (!ok) return;
  // S is the value the term reaches at end J. The law grows linearly from 0 at end I, so unlike
  // the other loads' bending terms it shifts the moment at end J. With D1 = 5 and D7 = 5, N gets S
  // = 10 and adds 5 at midspan.
  double S = 0.0;
  switch (c) {
    case Comp::N: S = d(D, 1) + d(D, 7); break;
    case Comp::Vy: S = d(D, 2) - d(D, 8); break;
    case Comp::Vz: S = d(D, 3) - d(D, 9); break;
    case Comp::T: S = d(D, 4) + d(D, 10); break;
    case Comp::My: S = d(D, 11) - d(D, 5); break;
    case Comp::Mz: S = d(D, 6) + d(D, 12); break;
    case Comp::Otro: break;
  }
  for (int i = 1; i <= npts; ++i)
    W[static_cast<std::size_t>(i - 1)] = static_cast<float>(abscisa(i, npts, L) * S / L);
}

bool carga_con_termino(int kind) {
  switch (kind) {
    case kCargaPuntual:
    case kCargaUniforme:
    case kCargaTriangularCreciente:
    case kCargaTriangularDecreciente:
    case kCargaTrapezoidal:
    case kCargaFEP: return true;
    default: return false;
  }
}

// Must stay in step with the name checks at the head of the four term routines.
bool termino_con_aviso(int kind, std::string_view name) {
  if (!carga_con_termino(kind) || componente(name) != Comp::Otro) return false;
  return kind != kCargaFEP || !core::same_text(name, "DEDN");
}

// The result tells only that the kind is known: it is true even when the term is zero or the
// component gave a notice.
bool termino_carga(int kind, std::span<const double> D, std::string_view name, int npts, double L,
                   std::span<float> W) {
  switch (kind) {
    case kCargaPuntual: termino_puntual(D, name, npts, L, W); return true;
    case kCargaUniforme: termino_uniforme(D, name, npts, L, W); return true;
    case kCargaTriangularCreciente:
    case kCargaTriangularDecreciente:
    case kCargaTrapezoidal: termino_trapezoidal(kind, D, name, npts, L, W); return true;
    case kCargaFEP: termino_FEP(D, name, npts, L, W); return true;
    // No term routine runs here, so W has to be cleared on the spot.
    default: std::fill(W.begin(), W.end(), 0.0f); return false;
  }
}

// ---- through the load service ----------------------------------------------------------

namespace {

// Reads load j of element e in state s; false after the routine's notice.
bool lee_carga(int e, int s, int j, std::string_view error, std::span<float> W, int& kind,
               std::array<double, 12>& D) {
  // Cleared before the read, so a failed read leaves a zero term.
  std::fill(W.begin(), W.end(), 0.0f);
  std::array<std::int32_t, 1> IRES{};
  std::string CRES;
  int IERR = 0;
  model::InfCargas(e, s, j, "TDCAE", IRES, D, CRES, IERR);
  if (IERR != 0) {
    // STATUS is only ever raised here; a successful read leaves an earlier 1 in place.
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", error);
    return false;
  }
  kind = IRES[0];
  return true;
}

}  // namespace

// The kind read is not compared with the routine, here or in the uniform and FEP versions, so the
// caller must choose the routine that fits the load.
void LeyCargaPuntual(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W) {
  int kind = 0;
  std::array<double, 12> D{};
  if (lee_carga(e, s, j, "***ERROR En Cálculo Leyes Carga Puntuales"_l1, W, kind, D))
    termino_puntual(D, name, npts, L, W);
}

void LeyCargaUniforme(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W) {
  int kind = 0;
  std::array<double, 12> D{};
  if (lee_carga(e, s, j, "** ERROR ** En Cálculo Leyes Carga Uniforme"_l1, W, kind, D))
    termino_uniforme(D, name, npts, L, W);
}

// Passes on the kind read, since it decides which values of D hold the intensities.
void LeyCargaTrapezoidal(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W) {
  int kind = 0;
  std::array<double, 12> D{};
  if (lee_carga(e, s, j, "** ERROR ** En Cálculo Leyes Carga Trapezoidal"_l1, W, kind, D))
    termino_trapezoidal(kind, D, name, npts, L, W);
}

void LeyCargaFEP(int e, int s, int j, std::string_view name, int npts, double L, std::span<float> W) {
  int kind = 0;
  std::array<double, 12> D{};
  if (lee_carga(e, s, j, "** ERROR **  En Cálculo Leyes FEP"_l1, W, kind, D)) termino_FEP(D, name, npts, L, W);
}

}  // namespace results

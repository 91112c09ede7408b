// VF13AD (see core.hpp): the steps of a call as a small state machine, so
// that a call resumes where the previous one handed an evaluation back.
#include "solvers/vf13/core.hpp"

#include <algorithm>
#include <cmath>

#include "core/format.hpp"
#include "solvers/dense.hpp"
#include "solvers/vf13/quadratic.hpp"

namespace solvers::vf13 {

namespace {

// Evalua returns to the caller for the values at the new x; Fin ends the run
// with its status.
enum class Paso { Prueba, Aceptado, Planteo, InicioBusqueda, SiguientePrueba, Fallo, Evalua, Fin };

// One call of the solver, rebuilt each time over the caller's arrays. What must survive until the
// next call lives in w, iw and RETENIDO_VF13, so the caller must leave w and iw alone between
// calls, and two interleaved runs would mix their scalars. corre picks the entry step from the
// retained state and follows the steps until one needs an evaluation or the run ends.
class Nucleo {
 public:
  Nucleo(int n, int m, int meq, std::span<double> x, double f, std::span<const double> g,
         std::span<const double> c, std::span<double> cn, int ic, int maxfun, double acc, int iprint,
         std::span<double> w, int lw, std::span<std::int32_t> iw, int ue, int uv)
      : n_(n), m_(m), meq_(meq), f_(f), maxfun_(maxfun), acc_(acc), iprint_(iprint), ic_(ic), ue_(ue), uv_(uv),
        x_{x.data()}, g_{const_cast<double*>(g.data())}, c_{const_cast<double*>(c.data())}, cn_{cn.data(), ic},
        cns_(cn), iw_(iw), w_(w.first(lw)) {
    // E0 is the end of B, where the vectors of the line search start. With n = 2 and m = 1, B
    // begins at 11, holds 9 values and E0 is 20. Each offset depends on n and m, so neither may
    // change during a run.
    const int E0 = 3 * m + 3 * n + 2 + (n + 1) * (n + 1);
    mu_ = {w.data()};
    xuq_ = w.subspan(m, n + 1);
    xlq_ = w.subspan(m + n + 1, n + 1);
    lam_ = w.subspan(m + 2 * n + 2, m);
    xbase_ = {w.data() + 2 * m + 2 * n + 2};
    cbase_ = {w.data() + 2 * m + 3 * n + 2};
    B_ = w.subspan(3 * m + 3 * n + 2, (n + 1) * (n + 1));
    c0_ = {w.data() + E0};
    cd_ = {w.data() + E0 + m};
    gl0_ = {w.data() + E0 + 2 * m};
    gl_ = {w.data() + E0 + 2 * m + n};
    x0_ = {w.data() + E0 + 2 * m + 2 * n};
    bd_ = {w.data() + E0 + 2 * m + 3 * n};
    d_ = w.subspan(E0 + 2 * m + 4 * n, n + 1);
    q_ = w.subspan(E0 + 2 * m + 5 * n + 1, n + 1);
    qp_ = w.subspan(E0 + 2 * m + 6 * n + 2);
  }

  void inicia();
  void corre(int& info);

 private:
  // Equalities are violated on both sides, inequalities below zero: −0.3 counts 0.3 for either
  // kind, +0.3 counts 0.3 for an equality and 0 for an inequality.
  double violacion(int i, double ci) const { return i <= meq_ ? std::abs(ci) : std::max(0.0, -ci); }
  double merito(double f, const Vec& c) const {
    double s = f;
    for (int i = 1; i <= m_; ++i) s += mu_(i) * violacion(i, c(i));
    return s;
  }
  double lagrangiano() const {
    double s = f_;
    for (int i = 1; i <= m_; ++i) s -= lam_[i - 1] * c_(i);
    return s;
  }
  void gradiente_lagrangiano() {
    for (int j = 1; j <= n_; ++j) gl_(j) = g_(j);
    for (int i = 1; i <= m_; ++i) {
      const double l = lam_[i - 1];
      if (l == 0.0) continue;
      for (int j = 1; j <= n_; ++j) gl_(j) -= l * cn_(j, i);
    }
  }
  // Copies the retained merit instead of computing it, so psi must already belong to the current
  // point and penalties.
  void guarda_base() {
    for (int j = 1; j <= n_; ++j) xbase_(j) = x_(j);
    for (int i = 1; i <= m_; ++i) cbase_(i) = c_(i);
    RETENIDO_VF13.f_base = f_;
    RETENIDO_VF13.psi_base = RETENIDO_VF13.psi;
  }
  // The leading dimension is n + 1, not n: the array is shared with the quadratic sub-problem.
  double& b(int i, int j) { return B_[(i - 1) + static_cast<std::size_t>(j - 1) * (n_ + 1)]; }
  void linea_evolucion();
  void mensaje(int code);
  bool actualiza_penalizaciones();  // true: the run finishes

  Paso prueba();
  Paso aceptado(int& info);
  Paso planteo();
  Paso inicio_busqueda();
  Paso siguiente_prueba(int& info);

  const int n_, m_, meq_;
  const double f_;
  const int maxfun_;
  const double acc_;
  const int iprint_, ic_, ue_, uv_;
  const Vec x_, g_, c_;
  const Mat cn_;
  std::span<double> cns_;
  std::span<std::int32_t> iw_;
  std::span<double> w_;
  Vec mu_{nullptr}, xbase_{nullptr}, cbase_{nullptr}, c0_{nullptr}, cd_{nullptr}, gl0_{nullptr}, gl_{nullptr},
      x0_{nullptr}, bd_{nullptr};
  std::span<double> xuq_, xlq_, lam_, B_, d_, q_, qp_;
  int codigo_ = 0;
};

void Nucleo::inicia() {
  RetenidoVF13& r = RETENIDO_VF13;
  r = RetenidoVF13{};
  // This state makes corre take the first point as the base and skip the test of a trial point, as
  // no line search has started yet. The evaluation already made there is counted below.
  r.estado = -2;
  r.nfun = 1;
  for (int i = 1; i <= m_; ++i) mu_(i) = 1.0e-20;
  for (int i = 1; i <= n_; ++i)
    for (int j = 1; j <= n_; ++j) b(i, j) = i == j ? 1.0 : 0.0;
}

void Nucleo::corre(int& info) {
  RetenidoVF13& r = RETENIDO_VF13;
  info = 0;
  Paso paso = Paso::Prueba;
  // A finished run keeps its status and repeats it at each further call until it is initialised
  // again. This is also how a failure is reported after the base point has been re-evaluated.
  if (r.estado >= 1 && r.estado <= 6) {
    info = r.estado;
    return;
  }
  if (r.estado == -1) {
    // The base point has just been evaluated again.
    r.estado = 0;
    r.it_base = r.it;
    paso = Paso::Planteo;
  } else {
    // Outside a return to the base point, f and c are new here, so the merit must be computed
    // before any step compares it.
    r.psi = merito(f_, c_);
    if (r.estado < -1) {
      guarda_base();
      r.it_base = r.it;
      paso = Paso::Planteo;
    }
  }
  for (;;) {
    switch (paso) {
      case Paso::Prueba: paso = prueba(); break;
      case Paso::Aceptado: paso = aceptado(info); break;
      case Paso::Planteo: paso = planteo(); break;
      case Paso::InicioBusqueda: paso = inicio_busqueda(); break;
      case Paso::SiguientePrueba: paso = siguiente_prueba(info); break;
      case Paso::Evalua: return;
      case Paso::Fallo:
        mensaje(codigo_);
        r.estado = codigo_;
        // If the present point is no worse than the base, the failure is reported at once.
        // Otherwise x goes back to the base and info stays 0, so that the caller's f, g and c
        // match the point returned.
        if (r.psi <= r.psi_base) {
          info = r.estado;
          return;
        }
        // The caller evaluates at the base point; the next call reports.
        for (int j = 1; j <= n_; ++j) x_(j) = xbase_(j);
        ++r.nfun;
        info = 0;
        return;
      case Paso::Fin: info = r.estado; return;
    }
  }
}

// A trial point of the line search, against the merit it predicted.
Paso Nucleo::prueba() {
  RetenidoVF13& r = RETENIDO_VF13;
  // The prediction takes f and the constraints as linear along d, with c0_ and cd_ holding the
  // constraint values and slopes at the start of the search.
  double phi = r.f0 + r.alpha * r.gd;
  for (int i = 1; i <= m_; ++i) phi += mu_(i) * violacion(i, c0_(i) + r.alpha * cd_(i));
  r.phi = phi;
  // Without a predicted decrease the step is useless, and the ratio below would have a zero or
  // negative divisor.
  if (phi >= r.psi0) {
    codigo_ = 4;
    return Paso::Fallo;
  }
  const double ratio = (r.psi0 - r.psi) / (r.psi0 - phi);
  // The ratio is actual over predicted decrease: from 10, predicted 8 and found 9 gives 0.5,
  // accepted. While the strict test is off, a merit or a Lagrangian no higher than at the start is
  // enough, which lets through steps the merit alone would cut short.
  const bool acepta = ratio >= 0.1 || (r.estricta == 0 && (r.psi <= r.psi0 || lagrangiano() <= r.lag0));
  if (acepta) return Paso::Aceptado;
  // nfun_busqueda was taken before the first trial, so the search fails when its twentieth trial
  // is rejected.
  if (r.nfun >= r.nfun_busqueda + 20) {
    codigo_ = 3;
    return Paso::Fallo;
  }
  // The minimum of the parabola through the two merits and the predicted slope. The ratio is below
  // 0.1 here, so the factor lies between 0.1 and about 0.56: a ratio of 0 halves the step, and −9
  // would give 0.05 and is held at 0.1.
  r.alpha *= std::max(0.1, 0.5 / (1.0 - ratio));
  return Paso::SiguientePrueba;
}

// An accepted trial point: the quasi-Newton update, the watchdog and the
// base point.
Paso Nucleo::aceptado(int& info) {
  RetenidoVF13& r = RETENIDO_VF13;
  // Must run before the next sub-problem replaces the multipliers: both gradients in the
  // difference below have to use the same ones.
  gradiente_lagrangiano();
  // y overwrites the old gradient in place; inicio_busqueda fills it again before its next use.
  // Dividing by alpha refers y to d itself, so bd_ and dBd from planteo serve unscaled.
  const Vec y = gl0_, d{d_.data()};
  double yd = 0.0;
  for (int j = 1; j <= n_; ++j) {
    y(j) = (gl_(j) - gl0_(j)) / r.alpha;
    yd += y(j) * d(j);
  }
  if (yd < 0.1 * r.dBd) {
    // With dBd = 1 and yd = −0.5, theta is 0.9/1.5 = 0.6 and the new product is −0.3 + 0.4 = 0.1.
    // Keeping it positive keeps B positive definite.
    const double theta = 0.9 * r.dBd / (r.dBd - yd);
    for (int j = 1; j <= n_; ++j) y(j) = theta * y(j) + (1.0 - theta) * bd_(j);
    yd = 0.1 * r.dBd;
  }
  for (int i = 1; i <= n_; ++i)
    for (int j = i; j <= n_; ++j) {
      const double v = b(i, j) - bd_(i) * bd_(j) / r.dBd + y(i) * y(j) / yd;
      b(i, j) = b(j, i) = v;
    }
  // On the first step from the base, the reference asks for a tenth of the predicted decrease:
  // from 10 with 8 predicted it is 9.8. The test must precede the increment of it.
  if (r.it_base == r.it) r.referencia = r.psi0 - 0.1 * (r.psi0 - r.phi);
  r.estricta = 1;
  if (r.psi <= r.referencia) r.estricta = 0;
  // Soon after a return to the base the strict test stays on whatever the merit, so the relaxed
  // steps that led away are not repeated at once.
  if (r.it < r.it_retorno + 10) r.estricta = 1;
  ++r.it;
  if (r.psi <= r.psi_base) {
    r.it_base = r.it;
    guarda_base();
    return Paso::Planteo;
  }
  // With the base at iteration 5, steps that reach 6 and 7 may leave the merit above the base
  // value; the one that reaches 8 sends the run back.
  if (r.it > r.it_base + 2) {
    // Back to the base point: the caller evaluates there.
    r.it_retorno = r.it;
    r.estado = -1;
    for (int j = 1; j <= n_; ++j) x_(j) = xbase_(j);
    // corre does not recompute the merit when it resumes from this state, so the base value is
    // restored here.
    r.psi = r.psi_base;
    ++r.nfun;
    info = 0;
    return Paso::Evalua;
  }
  return Paso::Planteo;
}

// The step set-up at the current point.
Paso Nucleo::planteo() {
  RetenidoVF13& r = RETENIDO_VF13;
  // Fills d_ and lam_, which everything below relies on. The last argument is true for the first
  // sub-problem of a run and false afterwards, because corre clears the state before planning
  // again from the base.
  if (SUBQVF(n_, m_, meq_, std::span<const double>(g_.p, n_), std::span<const double>(c_.p, m_), cns_, ic_, lam_,
             B_, d_, xuq_, xlq_, q_, iw_, qp_, r.estado < 0) != 0) {
    codigo_ = 5;
    return Paso::Fallo;
  }
  linea_evolucion();
  const Vec d{d_.data()};
  double gd = 0.0, lc = 0.0;
  for (int j = 1; j <= n_; ++j) gd += g_(j) * d(j);
  for (int i = 1; i <= m_; ++i) lc += std::abs(lam_[i - 1] * c_(i));
  r.gd = gd;
  // Optimal only where the constraints also hold to the accuracy asked: a
  // vanishing g·d and Σ|λ·c| alone pass at an infeasible point whose
  // objective is stationary.
  double violado = 0.0;
  for (int i = 1; i <= m_; ++i) violado += violacion(i, c_(i));
  if (std::abs(gd) + lc <= acc_ && violado <= acc_) {
    // Provisional while the base has a lower merit: the run goes on, and either the penalty update
    // finds the base no better and finishes, or the state returns to 0 below.
    r.estado = 1;
    if (r.psi <= r.psi_base) return Paso::Fin;
  }
  // Directional derivatives and predicted reductions of the violations.
  double R = 0.0;
  for (int i = 1; i <= m_; ++i) {
    double s = 0.0;
    for (int j = 1; j <= n_; ++j) s += cn_(j, i) * d(j);
    cd_(i) = s;
    const double ci = c_(i), lin = ci + s;
    // The fall in violation that a full step promises. An equality going from −2 to −0.5 gains
    // 1.5; an inequality going from −2 to 0.5 gains 2, as nothing counts beyond zero. c0_ lends
    // its space here and receives the constraint values in inicio_busqueda.
    c0_(i) = i <= meq_ ? std::max(0.0, std::abs(ci) - std::abs(lin)) : std::max(0.0, std::min(0.0, lin) - ci);
    R += mu_(i) * c0_(i);
  }
  r.reduccion = R;
  double dBd = 0.0;
  for (int i = 1; i <= n_; ++i) {
    double s = 0.0;
    for (int j = 1; j <= n_; ++j) s += b(i, j) * d(j);
    bd_(i) = s;
    dBd += d(i) * s;
  }
  r.dBd = dBd;
  // B must stay positive definite, and dBd is a divisor in the later update.
  if (dBd <= 0.0) {
    codigo_ = 6;
    return Paso::Fallo;
  }
  // The penalties stay as they are when the objective falls enough by itself or the violations
  // fall enough to outweigh it. With gd = −4 and dBd = 6 the first sum is −1, so nothing changes.
  if (!(0.5 * dBd + gd <= 0.0 || R >= 1.5 * std::abs(gd)))
    if (actualiza_penalizaciones()) return Paso::Fin;
  r.estado = 0;
  r.nfun_busqueda = r.nfun;
  return Paso::InicioBusqueda;
}

// Raises the penalties so that the step descends for the merit function.
bool Nucleo::actualiza_penalizaciones() {
  RetenidoVF13& r = RETENIDO_VF13;
  const Vec red = c0_;  // the predicted reductions
  // The aim is a penalised reduction of 2|g·d|. t is the part still to be covered and s the weight
  // of the constraints that may cover it; those with a zero multiplier keep their penalty and
  // their share is taken off t.
  double t = 2.0 * std::abs(r.gd), s = 0.0;
  for (int i = 1; i <= m_; ++i) {
    if (lam_[i - 1] == 0.0) {
      t -= mu_(i) * red(i);
      red(i) = 0.0;
    } else {
      s += std::abs(lam_[i - 1] * red(i));
    }
  }
  double q = 0.0;
  // Setting each penalty to |λ|·q covers t exactly: with |g·d| = 3, one multiplier 2 and reduction
  // 1, q = 6/2 = 3 and the penalty is 6. A penalty already above its level keeps its value and
  // leaves the sharing, which changes q, so the passes repeat until none leaves. Thus no penalty
  // is lowered.
  for (bool quitado = true; quitado && s > 0.0;) {
    quitado = false;
    q = t / s;
    for (int i = 1; i <= m_; ++i) {
      if (red(i) != 0.0 && mu_(i) > std::abs(lam_[i - 1]) * q) {
        t -= mu_(i) * red(i);
        s -= std::abs(lam_[i - 1] * red(i));
        red(i) = 0.0;
        quitado = true;
      }
    }
  }
  if (s > 0.0)
    for (int i = 1; i <= m_; ++i)
      if (red(i) > 0.0) mu_(i) = std::abs(lam_[i - 1]) * q;
  // New penalties make a new merit function, so both points are measured again before they are
  // compared.
  r.psi_base = merito(r.f_base, cbase_);
  r.psi = merito(f_, c_);
  if (r.it_base != r.it) r.referencia = r.psi_base;
  if (!(r.psi_base < r.psi)) {
    if (r.estado == 1) return true;
    guarda_base();
    r.it_base = r.it;
  }
  return false;
}

Paso Nucleo::inicio_busqueda() {
  RetenidoVF13& r = RETENIDO_VF13;
  gradiente_lagrangiano();
  // Everything prueba compares with is saved now, because f, g, c and x will have changed by the
  // next call.
  r.f0 = f_;
  for (int j = 1; j <= n_; ++j) {
    gl0_(j) = gl_(j);
    x0_(j) = x_(j);
  }
  r.lag0 = lagrangiano();
  for (int i = 1; i <= m_; ++i) c0_(i) = c_(i);
  r.psi0 = r.psi;
  r.alpha = 1.0;
  return Paso::SiguientePrueba;
}

Paso Nucleo::siguiente_prueba(int& info) {
  RetenidoVF13& r = RETENIDO_VF13;
  if (r.nfun < maxfun_) {
    // Trials start from the saved x0_, so shortened steps do not add up.
    for (int j = 1; j <= n_; ++j) x_(j) = x0_(j) + r.alpha * d_[j - 1];
    // Counted before the caller makes the evaluation, and returns to the base are counted too, so
    // the limit covers every evaluation requested.
    ++r.nfun;
    info = 0;
    return Paso::Evalua;
  }
  codigo_ = 2;
  return Paso::Fallo;
}

void Nucleo::linea_evolucion() {
  int peor = 0, nra = 0, negativas = 0;
  double valor = 0.0, suma = 0.0;
  // Equalities are treated like inequalities here: a positive residual is not listed as a
  // violation. With no negative value the worst index stays 0.
  for (int i = 1; i <= m_; ++i) {
    const double ci = c_(i);
    if (ci <= 0.0) ++nra;
    if (ci < 0.0) {
      ++negativas;
      suma += ci;
      if (ci < valor) {
        valor = ci;
        peor = i;
      }
    }
  }
  core::write_fmt(uv_, "(1X,I3,'  F=',D15.8,'  R(',I3,')=',D15.8,'  nra=',I3,'  S(',I3,')Rv=',D15.8)",
                  {RETENIDO_VF13.it, f_, peor, valor, nra, negativas, suma});
}

void Nucleo::mensaje(int code) {
  if (iprint_ < 0) return;
  switch (code) {
    case 2:
      core::write_fmt(ue_, "(/,5X,'ERROR return FROM VF13AD DUE TO',I5,' CALLS OF VF13AD')", {RETENIDO_VF13.nfun});
      break;
    // The 20 repeats the limit in prueba; change both together.
    case 3: core::write_fmt(ue_, "(/,5X,'ERROR return FROM VF13AD DUE TO',I5,' CALLS OF VF13AD IN A LINE SEARCH')", {20}); break;
    case 4: core::write_fmt(ue_, "(/,5X,'ERROR return FROM VF13AD',' DUE to AN UPHILL SEARCH DIRECTION')", {}); break;
    case 5:
      core::write_fmt(ue_, "(/,5X,'ERROR return FROM VF13AD',' BECAuse THE CONSTRAINTS SEEM to BE INCONSISTENT')", {});
      break;
    case 6:
      core::write_fmt(ue_,
                      "(/,5X,'ERROR return FROM VF13AD DUE to LOSS OF',/,5X,"
                      "'POSITIVE DEFINITENESS.  THE SOLUTION MAY BE UNBOUNDED')",
                      {});
      break;
    default: break;
  }
}

}  // namespace

void VF13AD(int n, int m, int meq, std::span<double> x, double f, std::span<const double> g,
            std::span<const double> c, std::span<double> cn, int ic, int maxfun, double acc, int iprint, int& info,
            std::span<double> w, int lw, std::span<std::int32_t> iw, int unit_errores, int unit_evolucion) {
  // Checked before the core is built, since its constructor cuts w into pieces that assume this
  // length.
  const int requerida = longitud_trabajo_vf13(n, m);
  if (lw < requerida) {
    if (iprint >= 0)
      core::write_fmt(unit_errores, "(' ERROR return FROM VF13AD BECAuse W SHOULD HAVE',' LENGTH AT LEAST',I8)",
                      {requerida});
    info = 7;
    return;
  }
  if (n <= 0 || m < meq || meq < 0) {
    if (iprint >= 0)
      core::write_fmt(unit_errores, "(' ERROR return FROM VF13AD BECAuse N=',I6,'   M=',I6,'   MEQ=',I6)",
                      {n, m, meq});
    info = 8;
    return;
  }
  Nucleo nucleo(n, m, meq, x, f, g, c, cn, ic, maxfun, acc, iprint, w, lw, iw, unit_errores, unit_evolucion);
  // A run starts with info = −5. Afterwards a returned 0 asks for f, g, c and cn at the new x and
  // another call with info left alone; setting −5 again would discard the retained state.
  if (info == -5) nucleo.inicia();
  nucleo.corre(info);
}

}  // namespace solvers::vf13

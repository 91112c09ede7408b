// The approximation loop ("DIAP", "DUAP"): MP_OPTIM_APRO.  Each cycle
// evaluates the functions and their derivatives at the current design,
// solves an explicit sub-problem around it inside move limits, evaluates
// the objective of the new design and tests convergence; on convergence
// every constraint is evaluated and the left-out ones checked.
#include <array>
#include <string>
#include <vector>

#include "core/array_helpers.hpp"
#include "core/pool.hpp"
#include "graphs/function_windows.hpp"
#include "optimisation/design_scaling.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/oscillation.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/pool_views.hpp"
#include "optimisation/run_display.hpp"
#include "optimisation/stress_ratio.hpp"
#include "optimisation/subproblem.hpp"
#include "optimisation/violation_check.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

constexpr int kLimiteOscilaciones = 4;
// guarda and recupera both walk this list in order, so valores_[k] always belongs to kHistoria[k].
constexpr std::array<std::string_view, 4> kHistoria{"LMM", "UMM", "XO1", "XO2"};

// The history of the moving asymptotes kept in design-variable terms across
// a full preparation: the preparation normalises the variables afresh (a
// transformation by the current value makes every one 1 again), and
// asymptotes and past points held in the old units would swing the
// approximation.  Each optimisation variable is read through the first
// design variable it moves (VDIS = VCD0 + MTRS x).
class HistoriaAsintotas {
 public:
  void guarda() {
    // Emptied first, so that any early return below leaves recupera with nothing to restore.
    valores_.clear();
    std::string apro;
    if (!texto("APRO", 4, apro) || !apro.starts_with("MMA") || !lee_transformacion()) return;
    for (std::string_view name : kHistoria) {
      std::span<double> v;
      // All or nothing: one missing array drops the whole history, as asymptotes without their
      // past points would not match.
      if (!vista(name, v, at(n_))) return valores_.clear();
      std::vector<double> d(at(n_));
      // With c0 = 2, m = 0.5 and v = 3 the stored value is 3.5. If the new preparation gives c0 =
      // 0 and m = 3.5, recupera writes back 1.
      for (int j = 0; j < n_; ++j) d[at(j)] = c0_[at(j)] + m_[at(j)] * v[at(j)];
      valores_.push_back(std::move(d));
    }
  }
  void recupera() {
    if (valores_.size() != kHistoria.size()) return;
    // lee_transformacion overwrites n_, m_ and c0_ with the new transformation; the old count is
    // kept to refuse a history whose number of variables has changed.
    const int n = n_;
    if (!lee_transformacion() || n != n_) return;
    for (std::size_t k = 0; k < kHistoria.size(); ++k) {
      std::span<double> v;
      if (!vista(kHistoria[k], v, at(n_))) return;
      for (int j = 0; j < n_; ++j)
        if (m_[at(j)] != 0.0) v[at(j)] = (valores_[k][at(j)] - c0_[at(j)]) / m_[at(j)];
    }
  }

 private:
  bool lee_transformacion() {
    Arreglo icon, icpd, mtrs, vcd0;
    if (!busca_arreglo("ICON", icon) || !busca_arreglo("ICPD", icpd) || !busca_arreglo("MTRS", mtrs) ||
        !busca_arreglo("VCD0", vcd0) || icon.size() < 3 || icpd.size() < 3)
      return false;
    n_ = core::IA(icon.pos)[2];
    const int nvd = core::IA(icpd.pos)[2];
    if (mtrs.nf < nvd || static_cast<int>(vcd0.size()) < nvd || mtrs.nc * mtrs.np < n_) return false;
    m_.assign(at(n_), 0.0);
    c0_.assign(at(n_), 0.0);
    // MTRS is stored by columns, one per optimisation variable, and the first non-zero row wins:
    // with nf = 3, row 1 of column 2 is element 7. A column of zeros keeps m = 0, and recupera
    // then skips that variable to avoid dividing by it.
    for (int j = 0; j < n_; ++j)
      for (int i = 0; i < nvd; ++i) {
        const double t = core::DA(mtrs.pos)[at(i) + at(j) * at(mtrs.nf)];
        if (t == 0.0) continue;
        m_[at(j)] = t;
        c0_[at(j)] = core::DA(vcd0.pos)[at(i)];
        break;
      }
    return true;
  }
  int n_ = 0;
  std::vector<double> m_, c0_;
  std::vector<std::vector<double>> valores_;
};
constexpr std::string_view kTemporizador = "MPAPRO  ";

// Runs the whole loop: corre opens the clock and the progress strip, prepares the functions and
// repeats ciclo until it sets done or fails. The two flags record what is open, so the closing
// methods may be called more than once.
class Bucle {
 public:
  void corre();

 private:
  // The end of a run with its code; the strip closed on every way out.
  void termina(int code, bool converged) {
    cierra();
    para_tiempo();
    if (converged && palabras_dibujo("RFAP", "IVFS")) view3d::RepMF();
    pon_icon5(code);
  }
  void cierra() {
    if (abierto_) progreso(maxs_ + 1, maxs_, 0.0);
    abierto_ = false;
  }
  void para_tiempo() {
    if (tiempo_) core::TIEMPOS(kTemporizador);
    tiempo_ = false;
  }
  // Returns false so that callers can write "return falla()". The fatal message is given only when
  // STATUS is still 0, so a failure already flagged is not raised a second time.
  bool falla() {
    cierra();
    para_tiempo();
    if (core::STATUS == 0) fatal("MP_OPTIM_APRO");
    return false;
  }
  static void pon_icon5(int code) {
    Arreglo icon;
    if (busca_arreglo("ICON", icon) && icon.size() >= 5) core::IA(icon.pos)[4] = code;
  }
  // Queues the orders for MPEFDA and then runs it once; with all_constraints, MRESTI is called in
  // between, so that it acts before the evaluation.
  static bool ejecuta(std::initializer_list<std::string_view> orders, bool all_constraints = false) {
    for (std::string_view o : orders) ORDPRO("MPEFDA", o, "PO");
    if (core::STATUS != 0) return false;
    if (all_constraints && core::MRESTI("RESD") != 0) return false;
    MPEFDA();
    return core::STATUS == 0;
  }
  bool prepara() {
    HistoriaAsintotas h;
    // The order matters: the history is converted with the old transformation, M_FUNCS replaces
    // it, and recupera converts back with the new one.
    h.guarda();
    M_FUNCS(1);
    h.recupera();
    if (core::STATUS != 0) return false;
    core::ESTADO_OPTIM.DisenoCambiado = 0;
    return doble("FOBJ", fobj_) || falla();
  }
  // The limit of sub-problems: Yes ends the command, No keeps the design.
  void limite() {
    registro(" **ERROR**");
    registro(" Numero maximo de subproblemas");
    if (pregunta("**ERROR** Numero maximo de subproblemas", "Finalizar Si / No ?", 40)) {
      cierra();
      para_tiempo();
      fatal("MP_OPTIM_APRO");
      return;
    }
    termina(1, false);
  }
  bool ciclo(bool& done);

  int maxs_ = 0;
  double fobj_ = 0.0;
  bool abierto_ = false, tiempo_ = false;
};

// One cycle: optional stress-ratio and scaling steps, derivatives, sub-problem, objective of the
// new design, convergence. A false return means failure; a normal end returns true with done set.
// Otherwise the functions are prepared again for the next cycle.
bool Bucle::ciclo(bool& done) {
  core::EstadoOptimizacion& st = core::ESTADO_OPTIM;
  progreso(st.ITERSUB, maxs_, fobj_);
  barra_iteracion(st.ITERSUB, fobj_);
  barra_tiempo();
  if (core::STATUS != 0) return cierra(), para_tiempo(), false;

  int violated = 0, stop = 0, nitsr1 = 0;
  double worst = 0.0, maxvsr = 0.0, maxvp = 0.0;
  std::string escalv;
  if (!entero("NITSR1", nitsr1) || !doble("MAXVSR", maxvsr) || !texto("ESCALV", 4, escalv) ||
      !doble("MAXVP", maxvp))
    return falla();
  MREVRE(violated, stop, worst);
  if (core::STATUS != 0) return falla();
  bool sr = false;
  // The stress-ratio step needs a worst value below MAXVSR and at least one solved sub-problem, so
  // it never acts on the starting design.
  if (worst < maxvsr && st.ITERSUB > 0 && nitsr1 > 0) {
    StressRatio(st.DisenoCambiado, 1, nitsr1, 1.0);
    if (core::STATUS != 0) return falla();
    st.DisenoCambiado = 0;
    sr = true;
  }
  if (escalv.starts_with("SI")) {
    // The stress-ratio step may have moved the design, which makes worst out of date for the
    // scaling test below.
    if (sr) {
      MREVRE(violated, stop, worst);
      if (core::STATUS != 0) return falla();
    }
    if (worst < maxvp) {
      int code = 0;
      M_ESCD(0, code);
      if (core::STATUS != 0) return falla();
      st.DisenoCambiado = 0;
    }
  }
  if (!palabras_dibujo("SUBP", sr ? " VF " : "IVF ")) return falla();
  view3d::RepMF();
  // The functions are brought up to date before the derivatives, so that both belong to the same
  // design.
  if (st.DisenoCambiado == 1) {
    intFUN();
    st.DisenoCambiado = 0;
  }
  if (core::STATUS == 0) intDER();
  if (core::STATUS != 0) return falla();
  if (core::ESCMDA("REFU", "   S", 4) != 0) return falla();
  graphs::DibFunciones();

  // Counted before solving, so the limit tests below include this sub-problem: with MAXS = 3, the
  // third cycle raises the counter to 3 and, unless it converges and passes the full check, ends
  // in limite.
  ++st.ITERSUB;
  if (core::FICHSES.IFEVD > 0) {
    const int u = core::FICHSES.IFEVD;
    core::write_fmt(u, "(/,/,A)", {"-----------------"});
    core::write_fmt(u, "(A,I4)", {" Subproblema ", st.ITERSUB});
    core::write_fmt(u, "(A)", {"-----------------"});
  }
  st.Iteracion = 0;
  if (!ejecuta({"IMPR", "BORR"})) return falla();
  DatosCiclo d;
  if (!REMESU(d)) return falla();
  SUBPRO(d);
  if (core::STATUS != 0) return falla();

  if (core::ESCMDE_1("IFOB", 1) != 0) return falla();
  if (!ejecuta({"FOBJ", "BORR"})) return falla();
  std::span<double> x, x0, xuv, xlv;
  double f = 0.0, f0 = 0.0;
  std::string impvv;
  // Refuses an array shorter than n, so the spans given to CONVER cannot run past their data.
  const auto vista = [](std::string_view name, std::span<double>& out, int n) {
    Arreglo a;
    if (!busca_arreglo(name, a) || static_cast<int>(a.size()) < n) return false;
    out = {core::DA(a.pos), static_cast<std::size_t>(n)};
    return true;
  };
  // The descriptors and views are fetched after SUBPRO and the evaluation, not reused from before
  // them, so they reflect the pool as those calls leave it.
  if (!REMESU(d) || !vista("VOPT", x, d.n) || !vista("XO", x0, d.n) || !vista("XUV", xuv, d.n) ||
      !vista("XLV", xlv, d.n) || !doble("F", f) || !doble("FO", f0))
    return falla();
  if (!texto("IMPVV", 4, impvv)) return !fatal("CONVER") && falla();
  int by_variables = 0, by_objective = 0;
  CONVER(by_variables, by_objective, x, x0, f, f0, xuv, xlv, d.erva, d.erfu, st.ITERSUB, impvv.starts_with("SI"),
         core::FICHSES.IFSAL, core::FICHSES.IFEVD);

  // Either criterion is enough, by variables or by objective, but it only leads to the full
  // evaluation; the run ends as converged only if MREVRE then gives stop = 0.
  if (by_variables != 0 || by_objective != 0) {
    if (!ejecuta({"REST", "IMPR", "BORR"}, true)) return falla();
    MREVRE(violated, stop, worst);
    if (core::STATUS != 0) return falla();
    if (stop == 0) {
      termina(0, true);
      done = true;
      return true;
    }
    // A left-out constraint is violated: the loop goes on with it retained,
    // within the same limit of sub-problems as any other cycle.
    if (st.ITERSUB >= maxs_) {
      limite();
      done = true;
      return core::STATUS == 0;
    }
    return prepara();
  }
  if (st.ITERSUB >= maxs_) {
    limite();
    done = true;
    return core::STATUS == 0;
  }
  int code = 0;
  // Called here with a zero first argument to test the run; corre makes the call with 1 and the
  // limit before the first cycle.
  MOSCILA(0, 0, code);
  if (core::STATUS != 0) return falla();
  // Codes 11, 13 and those from 21 up end the run unconverged; others, such as 12 or 20, let it
  // continue.
  if (code == 11 || code == 13 || code > 20) {
    termina(-5, false);
    done = true;
    return true;
  }
  return prepara();
}

void Bucle::corre() {
  core::TIEMPOS(kTemporizador);
  tiempo_ = true;
  // Written before any work, so a run that leaves through falla keeps -5; termina replaces it with
  // the final code.
  pon_icon5(-5);
  if (!entero("MAXS", maxs_)) return void(falla());
  core::ESTADO_OPTIM.ITERSUB = 0;
  int code = 0;
  MOSCILA(1, kLimiteOscilaciones, code);
  if (core::STATUS != 0) return void(falla());
  progreso(0, maxs_, 0.0);
  // Set only once the strip has been shown, so an earlier failure does not try to close it.
  abierto_ = true;
  if (!prepara()) return void(falla());  // the strip and the clock closed
  bool done = false;
  while (!done)
    if (!ciclo(done)) return;
}

}  // namespace

void MP_OPTIM_APRO() { Bucle().corre(); }

}  // namespace optimisation

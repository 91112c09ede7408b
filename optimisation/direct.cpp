// Direct mathematical programming ("DIEX"): MP_OPTIM_DIRE.  NLPQL or VF13
// works on the exact functions in reverse communication; each value and
// gradient it asks for comes from an analysis through intFUN and intDER.
#include "optimisation/direct.hpp"

#include <algorithm>
#include <string>

#include "core/array_helpers.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "graphs/function_windows.hpp"
#include "optimisation/design_scaling.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/run_display.hpp"
#include "optimisation/violation_check.hpp"
#include "solvers/nlpql/entries.hpp"
#include "solvers/vf13/entries.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// A line on the evolution and the results files.
void a_ambos(std::string_view line) {
  // A unit of 0 or less is skipped, so the line still reaches the other file.
  for (int u : {core::FICHSES.IFEVD, core::FICHSES.IFSAL})
    if (u > 0) core::write_list(u, {std::string(line)});
}

// One run of the direct method as a small state machine. corre calls the function of the current
// step, and each of them returns the step to go to next. The design, the iteration count and the
// change flags live in the pool and in ESTADO_OPTIM, shared with the solvers and the evaluation;
// the object itself keeps the options, the last iteration shown and whether the progress display
// is open.
class Directo {
 public:
  void corre();

 private:
  // Usual path: Inicio, Preparacion, Bucle, Fin, Sale. A violated final design goes back to
  // Inicio, a solver failure with MODE above 10 goes back to Preparacion, and errors go straight
  // to Sale without passing through fin.
  enum class Paso { Inicio, Preparacion, Bucle, Fin, Sale };

  // k counts from 1. The array is looked up at every call, so no address is held across the
  // analyses and solver steps in between. False when ICON is missing or shorter than k, with v
  // left unchanged.
  bool icon(int k, int& v) {
    Arreglo a;
    if (!busca_arreglo("ICON", a) || static_cast<int>(a.size()) < k) return false;
    v = core::IA(a.pos)[k - 1];
    return true;
  }
  bool pon_icon(int k, int v) {
    Arreglo a;
    if (!busca_arreglo("ICON", a) || static_cast<int>(a.size()) < k) return false;
    core::IA(a.pos)[k - 1] = v;
    return true;
  }
  // Closes the display first, and reports only when STATUS is still 0, so that an error already
  // raised by a lower step is not reported a second time under this name.
  bool falla() {
    cierra();
    if (core::STATUS == 0) fatal("MP_OPTIM_DIRE");
    return false;
  }
  // Ends the display by reporting one iteration past the maximum, for example 51 of 50. abierto_
  // makes a second call do nothing, so the error paths and fin can call it freely.
  void cierra() {
    if (abierto_) progreso(maxi_ + 1, maxi_, 0.0);
    abierto_ = false;
  }
  // Setting l_ to the current iteration is what keeps the callers, which test it() > l_, from
  // drawing the same iteration twice.
  void muestra(bool con_fobj, std::string_view label) {
    if (!palabras_dibujo("DIEX", "IVF ")) return void(falla());
    view3d::RepMF();
    l_ = it();
    double fobj = 0.0;
    if (con_fobj && doble("FOBJ", fobj)) barra_iteracion(it(), fobj, label);
  }
  int& it() { return core::ESTADO_OPTIM.Iteracion; }
  bool imprime() { return imprime_evaluacion(); }
  bool lee_opciones() { return entero("MODE", mode_) && entero("MAXI", maxi_) && texto("ALGO", 4, algo_); }
  // In these modes preparacion computes the derivatives before the first solver call and fin
  // redraws the model; in the others the loop computes them when the solver asks.
  bool modo_gradientes() const { return mode_ == 2 || mode_ == 7 || mode_ == 12; }

  Paso inicio();
  Paso preparacion();
  Paso bucle();
  Paso convergencia();
  Paso reinicio_por_fallo(int code);
  Paso fallo(int code);
  void fin();

  std::string algo_, escalv_;
  int mode_ = 0, maxi_ = 0, l_ = 0;
  // primero_ lets the iteration budget enter ICON(6) once per run. A restart through inicio must
  // find there what is left, not the full MAXI again.
  bool primero_ = true, abierto_ = false;
};

Directo::Paso Directo::inicio() {
  // Both status channels start at -5 before the first solver call: ICON(5), which bucle reads for
  // NLPQL, and INF, which it reads for VF13.
  if (!pon_icon(5, -5)) return falla(), Paso::Sale;
  int pos = 0;
  if (core::CREA_C("INF", "E", 1, 1, 1, pos) != 0 || core::ESCMDE_1("INF", -5) != 0) return falla(), Paso::Sale;
  it() = 0;
  if (!lee_opciones()) return falla(), Paso::Sale;
  if (primero_ && !pon_icon(6, maxi_)) return falla(), Paso::Sale;
  primero_ = false;
  progreso(0, maxi_, 0.0, "    ");
  abierto_ = true;
  l_ = it();
  return Paso::Preparacion;
}

Directo::Paso Directo::preparacion() {
  core::EstadoOptimizacion& st = core::ESTADO_OPTIM;
  double fobj = 0.0;
  if (!doble("FOBJ", fobj)) return falla(), Paso::Sale;
  if (it() >= 0) progreso(it(), maxi_, fobj);
  if (core::STATUS != 0) return cierra(), Paso::Sale;
  barra_tiempo();
  // M_FUNCS gets 1 when the functions have not been prepared yet and 0 afterwards. The flag is
  // cleared only after the evaluation has succeeded.
  if (st.DisenoCambiado == 1) {
    M_FUNCS(st.FuncionesPreparadas == 0 ? 1 : 0);
    st.FuncionesPreparadas = 1;
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    st.DisenoCambiado = 0;
    if (!palabras_dibujo("DIEX", "IVF ")) return falla(), Paso::Sale;
    view3d::RepMF();
  }
  // M_ESCD gives the iteration count back as it found it, so the scalings do not use up iterations
  // of the solver.
  if (escalv_.starts_with("SI")) {
    int code = 0;
    M_ESCD(1, code);
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    st.DisenoCambiado = 0;
  }
  // With no iterations allowed the run ends here, after the evaluation and any scaling but before
  // the solver is called.
  if (maxi_ <= 0) {
    if (!palabras_dibujo("DIEX", " VFS")) return falla(), Paso::Sale;
    view3d::RepMF();
    cierra();
    return Paso::Sale;
  }
  if (modo_gradientes()) {
    if (st.DisenoCambiado == 1) intFUN();
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    if (it() > l_ && st.EVPRUEBA == 0) muestra(true, ", Fobj =");
    intDER();
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    if (core::ESCMDA("REFU", "   S", 4) != 0) return falla(), Paso::Sale;
    graphs::DibFunciones();
  }
  if (!imprime()) return cierra(), Paso::Sale;
  return Paso::Bucle;
}

// Reverse communication: each turn calls the solver once, reads the status it left and carries out
// what it asks, then calls it again. The loop is left on convergence, on a failure code or on an
// error; the requests for values, for derivatives and code 9 stay in it.
Directo::Paso Directo::bucle() {
  core::EstadoOptimizacion& st = core::ESTADO_OPTIM;
  for (;;) {
    double fobj = 0.0;
    if (!doble("FOBJ", fobj)) return falla(), Paso::Sale;
    if (it() > 0) progreso(it(), maxi_, fobj);
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    if (algo_ == "NLPQ") {
      if (PASOS_DIRECTO.NLPQL)
        PASOS_DIRECTO.NLPQL();
      else
        solvers::nlpql::NLPQL();
    } else if (algo_ == "VF13") {
      if (PASOS_DIRECTO.VF13)
        PASOS_DIRECTO.VF13();
      else
        solvers::vf13::VF13();
    } else {
      registro(" ** ERROR **");
      registro("    Algoritmo de Optimización *"_l1, algo_, "* no válido"_l1);
      return falla(), Paso::Sale;
    }
    if (core::STATUS != 0) return cierra(), Paso::Sale;
    int c = 0, inf = -5;
    if (!icon(5, c)) return falla(), Paso::Sale;
    const bool vf13 = algo_ == "VF13";
    if (vf13 && !entero("INF", inf)) return falla(), Paso::Sale;
    if (vf13) c = 0x7fff;  // VF13 speaks through INF alone
    // For VF13, c now holds a value that none of the tests on c below matches, so inf alone picks
    // the branch. For NLPQL, -2 asks for derivatives and -1 for function values.
    if (c == -2) {
      intDER();
      if (core::STATUS != 0 || !imprime()) return cierra(), Paso::Sale;
      if (core::ESCMDA("REFU", "   S", 4) != 0) return falla(), Paso::Sale;
      graphs::DibFunciones();
    } else if (c == -1) {
      // The flag is raised for the length of intFUN, since the solver has moved the design, and
      // lowered before STATUS is tested, so a failed evaluation leaves it at 0 too.
      st.DisenoCambiado = 1;
      intFUN();
      st.DisenoCambiado = 0;
      if (core::STATUS != 0) return cierra(), Paso::Sale;
      if (it() > l_ && st.EVPRUEBA == 0) muestra(true, ", Fobj = ");
    } else if (vf13 && inf == 0) {
      // VF13 asks for values and derivatives together, so both are computed here, the values
      // first.
      intFUN();
      if (core::STATUS == 0) intDER();
      if (core::STATUS != 0) return cierra(), Paso::Sale;
      st.DisenoCambiado = 0;
      if (!palabras_dibujo("DIEX", "IVFS")) return falla(), Paso::Sale;
      view3d::RepMF();
      if (!imprime()) return cierra(), Paso::Sale;
      l_ = it();
      double f = 0.0;
      if (doble("FOBJ", f)) barra_iteracion(it(), f);
    } else if (c == 0 || (vf13 && inf == 1)) {
      return convergencia();
    } else if (c == 9) {
      st.DisenoCambiado = 1;
    } else if ((vf13 && inf == 2) || (!vf13 && ((c >= 1 && c <= 7) || (c >= 11 && c <= 17)))) {
      st.DisenoCambiado = 1;
      // The same code can end in two ways: NLPQL code 3 restarts with MODE 12 but goes to fallo
      // with MODE 2. Codes outside the listed ranges, such as 8, go to fallo in every mode.
      if (mode_ > 10) return reinicio_por_fallo(vf13 ? inf : c);
      return fallo(vf13 ? inf : c);
    } else {
      return fallo(vf13 ? inf : c);
    }
  }
}

Directo::Paso Directo::convergencia() {
  int m = 0, nrest = 0;
  Arreglo icpd;
  if (!icon(1, m) || !busca_arreglo("ICPD", icpd)) return falla(), Paso::Sale;
  nrest = core::IA(icpd.pos)[0];
  // When the solver worked with at least nrest constraints none was left out, and its result is
  // taken without a further check.
  if (m >= nrest) return Paso::Fin;
  // The left-out constraints of the final design are evaluated, so that
  // the check sees their values there and not those of the start.
  ORDPRO("MPEFDA", "REST", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0 || core::MRESTI("RESD") != 0) return cierra(), Paso::Sale;
  MPEFDA();
  if (core::STATUS != 0) return cierra(), Paso::Sale;
  int violated = 0, stop = 0;
  double worst = 0.0;
  MREVRE(violated, stop, worst);
  if (core::STATUS != 0) return cierra(), Paso::Sale;
  if (stop == 0) return Paso::Fin;
  a_ambos(" * ATENCION * Existe alguna restriccion violada");
  int nrit = 0, budget = 0;
  // NRIT is taken off the budget in ICON(6). From 100, a run with NRIT 40 leaves 60 and starts
  // again; a following one with NRIT 60 leaves 0 and the user is asked.
  if (!entero("NRIT", nrit) || !icon(6, budget) || !pon_icon(6, budget - nrit)) return falla(), Paso::Sale;
  if (budget - nrit > 0) {
    a_ambos(" Se empieza de nuevo con el diseño último alcanzado"_l1);
    if (!texto("ALGO", 4, algo_)) return falla(), Paso::Sale;
    // The functions are prepared afresh at the new start, so that the
    // reduction takes the violated constraints in.
    core::ESTADO_OPTIM.FuncionesPreparadas = 0;
    core::ESTADO_OPTIM.DisenoCambiado = 1;
    // inicio opens a new progress display, so the present one is closed first.
    cierra();
    return Paso::Inicio;
  }
  registro(" ** AVISO **");
  registro("    Realizado el maximo de iteraciones.");
  const std::string a("   Realizado el número maximo de iteraciones"_l1), b("   ¿Finalizar Si / No ?"_l1);
  if (pregunta(a, b, static_cast<int>(std::max(a.size(), b.size())))) return cierra(), Paso::Sale;
  return Paso::Fin;
}

// Goes back to Preparacion, not Inicio: the options are not read again and the display stays open.
// bucle has set DisenoCambiado before the call, so the functions are evaluated at the design
// reached before the solver goes on.
Directo::Paso Directo::reinicio_por_fallo(int code) {
  int nrit = 0, budget = 0;
  if (!entero("NRIT", nrit) || !icon(6, budget) || !pon_icon(6, budget - nrit)) return falla(), Paso::Sale;
  if (budget - nrit > 0) {
    for (int u : {core::FICHSES.IFEVD, core::FICHSES.IFSAL}) {
      if (u <= 0) continue;
      for (int k = 0; k < 4; ++k) core::write_fmt(u, "(A)", {""});
      core::write_fmt(u, "(1X,A)", {std::string(49, '=')});
      core::write_fmt(u, "(1X,A,I4)", {"Índice de Error "_l1, code});
      core::write_fmt(u, "(1X,A)", {"Continuación (Diseño inicial el último alcanzado)"_l1});
      core::write_fmt(u, "(1X,A)", {std::string(49, '=')});
    }
    it() = 0;
    l_ = 0;
    return Paso::Preparacion;
  }
  registro(" ** AVISO **");
  registro("    Realizado el número máximo de iteraciones"_l1);
  const std::string a("  Realizado el número máximo de iteraciones"_l1), b("  ¿Finalizar Si / No ?"_l1);
  if (pregunta(a, b, static_cast<int>(std::max(a.size(), b.size())))) return cierra(), Paso::Sale;
  return Paso::Fin;
}

// A solver that ends without converging and without a restart leaves a
// design that is no optimum: the user is told which solver failed and its
// code, as the approximate sub-problems tell it.
Directo::Paso Directo::fallo(int code) {
  registro(" **ERROR**");
  registro(" Error *", code, "* en algoritmo de", " optimizacion " + algo_);
  core::AVISOS_T("ATENCION", "**ERROR** En alg. de optimizacion " + algo_);
  // Leaves through Fin as a converged run does, so the display is closed and, in the gradient
  // modes, the design reached is drawn.
  return Paso::Fin;
}

void Directo::fin() {
  cierra();
  if (modo_gradientes()) {
    if (!palabras_dibujo("DIEX", " VFS")) return void(falla());
    view3d::RepMF();
  }
}

void Directo::corre() {
  // ESCALV is read once for the whole run, so a restart scales again if the first start did.
  if (!texto("ALGO", 4, algo_) || !texto("ESCALV", 4, escalv_)) return void(falla());
  Paso paso = Paso::Inicio;
  while (paso != Paso::Sale) {
    switch (paso) {
      case Paso::Inicio: paso = inicio(); break;
      case Paso::Preparacion: paso = preparacion(); break;
      case Paso::Bucle: paso = bucle(); break;
      case Paso::Fin: fin(); paso = Paso::Sale; break;
      case Paso::Sale: break;
    }
  }
}

}  // namespace

void MP_OPTIM_DIRE() {
  core::TIEMPOS("MP_OPT_D");
  Directo().corre();
  core::TIEMPOS("MP_OPT_D");
}

}  // namespace optimisation

// The nonlinear analysis driver UlvoNL, the incremental method "INCR"
// (UlvoNLInc) and the solver steps both incremental methods share.
//
// Each step of "INCR" forms the element matrices with the accumulated forces
// and geometry, assembles and triangularises the tangent stiffness.  When it
// is positive definite the step is accepted: the increment Δλ·load is solved
// and added to the accumulated state.  When it is not (or the assembly finds
// it ill-conditioned) the step fails: the state goes back to before the last
// accepted increment and Δλ is halved, until it is no more than TOLC·Δλ0.
#include "analysis/nonlinear.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/assembly.hpp"
#include "analysis/banded_solver.hpp"
#include "analysis/critical_factor.hpp"
#include "analysis/driver.hpp"
#include "analysis/element_forces.hpp"
#include "analysis/element_matrices.hpp"
#include "analysis/load_vectors.hpp"
#include "analysis/nodal_forces.hpp"
#include "analysis/nonlinear_state.hpp"
#include "analysis/numbering.hpp"
#include "analysis/solution.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"

namespace analysis {

using namespace core::literals;

// ---- shared by the incremental methods ------------------------------------------------

bool fuerzas_axiales() { return rigidez_axil(input::ParamsAnalisis.GFA) != RigidezAxil::Ninguna; }

bool parametros_NL_validos(int load_case) {
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  auto error = [](const std::string& text) {
    core::AVISOS_T("ERROR_NoA", std::string("** ERROR ** en análisis no lineal: "_l1) + text);
    return false;
  };
  if (p.NINC < 1)
    return error(std::string("número de incrementos de carga (NINC) no válido: "_l1) + std::to_string(p.NINC));
  if (!(p.FACM > 0.0)) return error(std::string("factor de carga máximo (FACM) no válido"_l1));
  if (load_case < 1 || load_case > core::TAMMODELO.NumEstadosSimples)
    return error(std::string("estado de carga no válido: "_l1) + std::to_string(load_case));
  return true;
}

VigilanciaBomba::VigilanciaBomba() {
  // The hook is wrapped for the analysis and given back afterwards.
  auto previa = std::make_shared<std::function<void()>>(std::move(core::HOOKS.ProcesarMensaje));
  previa_ = previa;
  core::HOOKS.ProcesarMensaje = [this, previa] {
    const int antes = core::STATUS;
    core::call_hook(*previa);
    if (antes == 0 && core::STATUS != 0) interrumpido_ = true;
  };
}

bool VigilanciaBomba::atiende() const {
  core::call_hook(core::HOOKS.ProcesarMensaje);
  return core::STATUS != 0 && interrumpido_;
}

VigilanciaBomba::~VigilanciaBomba() {
  if (previa_) core::HOOKS.ProcesarMensaje = std::move(*previa_);
}

void resultados_no_validos() {
  EstadoResultados& r = ESTADO_RESULTADOS;
  r.HayDesplazamientos = r.HayEsfuerzos = r.HayTensiones = r.HayFuerzasNudos = 0;
  r.NuevosResultados = 0;
}

SalidaPaso secuencia_lineal_NL(std::string_view order, const VigilanciaBomba& pump, bool recover_with_factor) {
  std::string& tipan = input::ParamsAnalisis.TIPAN;
  const int kms = CONTADORES_ANALISIS.kms;
  ESTADO_ANALISIS.NumCon = 0.0;  // so that only this run's assembly is judged below
  tipan = "LINE";
  OrdenAnalisis(order);
  const bool recover = recover_with_factor && PasosAnalisis[8] != 0;
  if (recover) PasosAnalisis[8] = 0;
  AnalisisLineal(0);
  tipan = "NOLI";
  OrdenAnalisis("NADA");
  if (core::STATUS != 0) {
    if (pump.interrumpido()) return SalidaPaso::Interrumpida;
    const bool mal_condicionada =
        ESTADO_ANALISIS.NumCon > 0.0 && std::log10(ESTADO_ANALISIS.NumCon) > ESTADO_ANALISIS.MaxLog10NumCon;
    if (CONTADORES_ANALISIS.kms > kms || mal_condicionada) {
      core::STATUS = 0;
      return SalidaPaso::Inestable;
    }
    return SalidaPaso::Fallida;
  }
  if (recover) {
    int k = 1;
    meste("ESFU", k, 0);
    if (core::STATUS != 0 && pump.interrumpido()) return SalidaPaso::Interrumpida;
    if (core::STATUS != 0 || k == 0) return SalidaPaso::Fallida;
  }
  return SalidaPaso::Correcta;
}

SalidaPaso ensamblaje_NL(const VigilanciaBomba& pump) {
  int ok = 1;
  mEnsamMRE(ok, 0);
  if (core::STATUS == 0) return SalidaPaso::Correcta;
  if (pump.interrumpido()) return SalidaPaso::Interrumpida;
  if (ok == 0) return SalidaPaso::Fallida;
  // The assembly's own check of the diagonal: the stiffness is (near) singular.
  core::STATUS = 0;
  return SalidaPaso::Inestable;
}

SalidaPaso triangulacion_NL(const VigilanciaBomba& pump, int pivot_report) {
  int ok = 1, ierr = 0;
  MTRIAN(ESTADO_ANALISIS.PivMin, ok, 1, ierr, pivot_report);
  if (core::STATUS != 0) return pump.interrumpido() ? SalidaPaso::Interrumpida : SalidaPaso::Fallida;
  return ierr > 0 ? SalidaPaso::Inestable : SalidaPaso::Correcta;
}

// ---- the way out -------------------------------------------------------------------------

CierreNL::CierreNL(std::string_view routine, int load_case, std::vector<std::string> temporales, bool silencia,
                   bool convierte)
    : routine_(routine),
      VC_(nombre_familia("VC", load_case)),
      DE_(nombre_familia("DE", load_case)),
      ES_(nombre_familia("ES", load_case)),
      temporales_(std::move(temporales)),
      silencia_(silencia),
      convierte_(convierte),
      tipan_(input::ParamsAnalisis.TIPAN),
      avisos_analisis_(core::ESTADO.AvisosAnalisis),
      avisos_pivote_(core::ESTADO.AvisosPivote) {
  if (silencia_) core::ESTADO.AvisosAnalisis = core::ESTADO.AvisosPivote = 0;
}

CierreNL::~CierreNL() {
  if (!hecho_) termina(false, 0.0);
}

int CierreNL::termina(bool normal, double lambda) {
  if (hecho_) return 0;
  hecho_ = true;
  bool fallo = false;
  auto mira = [&](Busqueda b) { fallo = fallo || b == Busqueda::FalloPool; };
  // The initial geometry, then the case's own load vector; the case keeps
  // the accumulated displacements and element forces.
  mira(vuelca_array("COOR_0", "COOR"));
  for (const std::string& t : temporales_) mira(borra_array(t));
  mira(renombra_array("CARGA_T", VC_));
  mira(renombra_array("DESP_A", DE_));
  if (core::TAMMODELO.HayBNAE == 1 || core::TAMMODELO.HayBNRE == 1)
    mira(renombra_array("ESF_A", ES_));
  else
    mira(borra_array("ESF_A"));  // a model with no bars has no element forces
  input::ParamsAnalisis.TIPAN = tipan_;
  if (convierte_) {
    core::call_hook(core::HOOKS.MCIA_ULVT);
    core::call_hook(core::HOOKS.MCI_ULVT);
    core::call_hook(core::HOOKS.MCIR_ULVT);
  }
  if (normal)
    ESTADO_ANALISIS.FactorCritico = lambda;
  else
    resultados_no_validos();
  if (silencia_) {
    core::ESTADO.AvisosAnalisis = avisos_analisis_;
    core::ESTADO.AvisosPivote = avisos_pivote_;
  }
  if (fallo) core::ErrorIrrecuperable(routine_);
  return 0;
}

// ---- the title ---------------------------------------------------------------------------

std::string TituloAnalisisNL(std::string_view GD, std::string_view GFA) {
  const bool gd = core::same_text(core::padded(GD, 4), "SI");
  const bool axial = rigidez_axil(GFA) != RigidezAxil::Ninguna;
  std::string_view t;
  if (gd)
    t = axial ? "ANL: Grandes desplazamientos y fuerzas Axiales" : "ANL: Grandes desplazamientos";
  else
    t = axial ? "ANL: Grandes fuerzas axiales" : "¡¡¡ Análisis lineal !!!"_l1;
  return core::padded(t, 50);
}

// ---- the driver --------------------------------------------------------------------------

void UlvoNL(int report) {
  PrefijoAnalisis prefix;
  if (!prefix.ok()) {
    core::ErrorIrrecuperable("UlvoNL");
    return;
  }
  const auto step = [](int s) { return PasosAnalisis[static_cast<std::size_t>(s)] != 0; };
  // A stop the user asked for at a message pump ("Finalizar proceso
  // actual", the dialog's "Acabar" or "Cancelar") ends the analysis without
  // results, but it is no failure of the program, whatever the report flag.
  const VigilanciaBomba pump;
  const auto stopped_by_user = [&pump] {
    const int s = core::STATUS;
    return pump.interrumpido() || s == 3 || s == 10;
  };
  // 6. A failure is never left as success.
  const auto failed = [&] {
    resultados_no_validos();
    if (stopped_by_user()) return;
    if (core::STATUS == 0) core::STATUS = 1;
    if (report == 0) core::ErrorIrrecuperable("UlvoNL");
  };
  // 1-3.
  if (step(1)) {
    MCNECU();
    if (core::STATUS != 0) return failed();
    core::call_hook(core::HOOKS.MCIA_ULVT);
  }
  if (step(2) && MPARIG(report) == 1) return failed();
  if (step(4) && MCVCAR() == 1) return failed();
  if (core::STATUS != 0) return failed();
  // 4.
  if (!step(7)) return;
  // 5.
  const std::string metan = core::padded(input::ParamsAnalisis.METAN, 4);
  int r = 0;
  if (metan == "INCR") {
    r = UlvoNLInc();
  } else if (metan == "INC1" || metan == "INC2") {
    r = UlvoNLIncV();
  } else {
    const int unit = core::FICHSES.IFERR;
    core::write_list(unit, {"** ERROR **"});
    core::write_list(unit, {"   Método de análisis *"_l1, metan, "* no válido"_l1});
    core::ErrorIrrecuperable("UlvoNL");
    resultados_no_validos();
    return;
  }
  if (r != 0) {
    failed();
  } else if (core::STATUS == 0 && !ResultadosFinitos()) {
    resultados_no_validos();
    core::STATUS = 1;
  }
  if (prefix.restore() != 0) core::ErrorIrrecuperable("UlvoNL");
}

// ---- the "INCR" method ---------------------------------------------------------------------

int UlvoNLInc() {
  const input::RegistroAnalisis p = input::ParamsAnalisis;
  if (!parametros_NL_validos(p.NEC)) return 1;
  EstadoAnalisisNL& nl = ESTADO_NL;
  EstadoAnalisis& ea = ESTADO_ANALISIS;
  const int nec = p.NEC;
  const std::string VC = nombre_familia("VC", nec), DE = nombre_familia("DE", nec), ES = nombre_familia("ES", nec);
  const bool axial = fuerzas_axiales();
  const bool gd = core::same_text(core::padded(p.GD, 4), "SI");
  const bool barras = core::TAMMODELO.HayBNAE == 1 || core::TAMMODELO.HayBNRE == 1;
  const int NEQ = std::max(core::TAMMODELO.NumEcuaciones, 1);

  // 1. The notice switches are silenced; everything is given back on every way out.
  CierreNL cierre("UlvoNLInc", nec, {"COOR_0", "VC_A", "VC_A0"}, true, true);
  VigilanciaBomba pump;
  const auto abandona = [&] { return cierre.termina(false, 0.0); };
  const auto falla = [&] {
    cierre.termina(false, 0.0);
    return 1;
  };
  const auto fallo_pool = [&] {
    core::ErrorIrrecuperable("UlvoNLInc");
    cierre.termina(false, 0.0);
    return 0;
  };

  // 2, 3.
  nl = EstadoAnalisisNL{};
  nl.MaxPasos = std::max(10 * p.NINC, 100);
  bool dialogo = core::same_text(core::padded(input::ParamsCP.TIPPROB, 4), "ANAL") &&
                 static_cast<bool>(core::HOOKS.dia_AnalisisNL);
  const std::string titulo = TituloAnalisisNL(p.GD, p.GFA);
  // The dialog's answer: -2 goes on without it, any other stop ends the analysis.
  const auto para = [&]() {
    if (core::STATUS == -2) {
      core::STATUS = 0;
      dialogo = false;
    }
    return core::STATUS != 0;
  };
  const auto muestra = [&](std::string_view mode) {
    if (!dialogo) return false;
    core::HOOKS.dia_AnalisisNL(mode, titulo);
    return para();
  };

  // 4. The linear analysis of every load case.
  const SalidaPaso lineal = secuencia_lineal_NL("ANALISIS", pump, false);
  if (lineal == SalidaPaso::Interrumpida) return abandona();
  if (lineal == SalidaPaso::Fallida) return falla();

  // 5. The working arrays.  A singular linear stiffness leaves no forces: zero.
  int d1 = 1, d2 = 1, d3 = 1;
  forma_esfuerzos(d1, d2, d3);
  const auto esfuerzos_iniciales = [&](bool hay) {
    if (hay) {
      const Busqueda b = copia_array(ES, "ESF_A0");
      if (b == Busqueda::FalloPool) return b;
      if (b == Busqueda::Encontrada) return copia_array(ES, "ESF_A");
    }
    if (ceros_array("ESF_A0", d1, d2, d3) != Busqueda::Encontrada) return Busqueda::FalloPool;
    return ceros_array("ESF_A", d1, d2, d3);
  };
  if (copia_array(VC, "CARGA_T") != Busqueda::Encontrada) return fallo_pool();
  if (ceros_array("VC_A", NEQ, 1, 1) != Busqueda::Encontrada || copia_array("VC_A", "VC_A0") != Busqueda::Encontrada ||
      copia_array("COOR", "COOR_0") != Busqueda::Encontrada || copia_array("COOR", "COOR_A0") != Busqueda::Encontrada ||
      ceros_array("DESP_A", NEQ, 1, 1) != Busqueda::Encontrada ||
      ceros_array("DESP_A0", NEQ, 1, 1) != Busqueda::Encontrada ||
      esfuerzos_iniciales(lineal == SalidaPaso::Correcta) != Busqueda::Encontrada)
    return fallo_pool();

  // 6.
  const double dl0 = p.FACM / p.NINC;
  double dl = dl0, lambda = 0.0, lambda0 = 0.0;
  ea.DeltaLambda = dl;
  nl.Lambda = 0.0;
  // λ is final within a rounding of the increment below FACM.
  const double final_desde = p.FACM - 1.0e-9 * dl0;

  // 7.
  if (dialogo) {
    core::HOOKS.dia_AnalisisNL("ABRIR", titulo);
    core::HOOKS.dia_AnalisisNL("ESPERAR", titulo);
    if (core::STATUS != 0) {
      // "Salir" ends here through the finish; a stop or a cancel leaves no results.
      if (core::STATUS == -2) {
        core::STATUS = 0;
        return cierre.termina(true, lambda);
      }
      return abandona();
    }
  }
  // 8.
  nl.Paso = 1;
  bool final = false, retry = false;
  const auto libre = [&] { return nl.Paso <= nl.PararEnPaso && nl.Incrementos <= nl.PararEnIncremento; };

  while (nl.Paso <= nl.MaxPasos) {
    // The dialog serves the messages between steps; without it the step does.
    if (!dialogo && pump.atiende()) return abandona();
    // 1. The first geometric stiffness uses the linear forces of the first increment.
    if (nl.Incrementos == 0 && axial) {
      if (escala_array("CARGA_T", dl, VC) != Busqueda::Encontrada) return fallo_pool();
      const SalidaPaso s = secuencia_lineal_NL("ANAL-RED", pump, true);
      if (s == SalidaPaso::Interrumpida) return abandona();
      if (s == SalidaPaso::Fallida) return falla();
      if (esfuerzos_iniciales(s == SalidaPaso::Correcta) != Busqueda::Encontrada) return fallo_pool();
      retry = false;
    }
    // 2. Element matrices, with the geometric terms only for large axial forces.
    texto_estado("Matrices de rigidez de los elementos ...");
    input::ParamsAnalisis.TIPAN = axial ? "NOLI" : "LINE";
    const int rm = mrELEMS();
    input::ParamsAnalisis.TIPAN = "NOLI";
    if (core::STATUS != 0 && pump.interrumpido()) return abandona();
    if (rm == 1 || core::STATUS != 0) return falla();
    // 3.
    texto_estado("Ensamblaje matriz de rigidez estructura ...");
    SalidaPaso s = ensamblaje_NL(pump);
    if (s == SalidaPaso::Interrumpida) return abandona();
    if (s == SalidaPaso::Fallida) return falla();
    if (s == SalidaPaso::Correcta) {
      // 4.
      if (muestra(libre() ? "SEGUIR" : "ESPERAR")) return abandona();
      // 5.
      texto_estado("Triangulación ..."_l1);
      s = triangulacion_NL(pump, 1);
      if (s == SalidaPaso::Interrumpida) return abandona();
      if (s == SalidaPaso::Fallida) return falla();
    }

    bool show = true;
    if (s == SalidaPaso::Inestable) {
      // Failed step: back to the state before the last accepted step.
      if (dialogo) core::HOOKS.dia_AnalisisNL("SEGUIR", titulo);
      if (para()) return abandona();
      if (vuelca_array("VC_A0", "VC_A") != Busqueda::Encontrada ||
          vuelca_array("DESP_A0", "DESP_A") != Busqueda::Encontrada ||
          vuelca_array("ESF_A0", "ESF_A") != Busqueda::Encontrada ||
          (gd && vuelca_array("COOR_A0", "COOR") != Busqueda::Encontrada))
        return fallo_pool();
      retry = true;
      if (dl > p.TOLC * dl0) {
        dl *= 0.5;
        ea.DeltaLambda = dl;
        if (nl.Incrementos > 0) {
          lambda = lambda0;
        } else {
          lambda = 0.0;
          show = false;
        }
      } else {
        final = true;  // the increment cannot shrink any further
      }
      nl.Lambda = lambda;
    } else {
      // Accepted step.
      if (!retry) ++nl.Incrementos;
      lambda0 = lambda;
      lambda += dl;
      if (lambda >= final_desde) {
        lambda = p.FACM;
        final = true;
      }
      nl.Lambda = lambda;
      // The load actually added: the increment, or what is left up to FACM.
      const double added = lambda - lambda0;
      if (escala_array("CARGA_T", added, VC) != Busqueda::Encontrada ||
          vuelca_array("VC_A", "VC_A0") != Busqueda::Encontrada || suma_array(VC, "VC_A") != Busqueda::Encontrada)
        return fallo_pool();
      int ok = 1;
      MRESOL(ok, 0);
      if (core::STATUS != 0 && pump.interrumpido()) return abandona();
      if (ok == 0 || core::STATUS != 0) return falla();
      Busqueda b = lambda0 == 0.0 ? copia_array(DE, "DESP_A0") : vuelca_array("DESP_A", "DESP_A0");
      if (b == Busqueda::Encontrada) b = lambda0 == 0.0 ? copia_array(DE, "DESP_A") : suma_array(DE, "DESP_A");
      if (b != Busqueda::Encontrada) return fallo_pool();
      // Element forces and stresses of the increment.
      ea.DeltaLambda = added;
      for (std::string_view kind : {"ESFU", "TENS"}) {
        int k = 1;
        meste(kind, k, 0);
        if (core::STATUS != 0 && pump.interrumpido()) return abandona();
        if (k == 0 || core::STATUS != 0) return falla();
      }
      ea.DeltaLambda = dl;
      if (barras) {
        b = lambda0 == 0.0 ? copia_array(ES, "ESF_A0") : vuelca_array("ESF_A", "ESF_A0");
        if (b == Busqueda::Encontrada) b = lambda0 == 0.0 ? copia_array(ES, "ESF_A") : suma_array(ES, "ESF_A");
        if (b == Busqueda::Ausente) return falla();  // the increment's forces cannot be copied
        if (b != Busqueda::Encontrada) return fallo_pool();
      }
      if (gd) {
        if (vuelca_array("COOR", "COOR_A0") != Busqueda::Encontrada) return fallo_pool();
        if (MCOOR_A(nec, 1.0) != 0 || core::STATUS != 0) return falla();
        core::call_hook(core::HOOKS.MCI_ULVT);
      }
      // Nodal forces and reactions of the accumulated element forces.
      if (barras && renombra_array("ESF_A", ES) != Busqueda::Encontrada) return fallo_pool();
      int k = 1;
      MFUNU(k, 0);
      if (barras && renombra_array(ES, "ESF_A") != Busqueda::Encontrada) return fallo_pool();
      if (core::STATUS != 0) return pump.interrumpido() ? abandona() : falla();
    }

    if (show) {
      // The case shows the accumulated state (its stresses stay those of the increment).
      if (vuelca_array("DESP_A", DE) != Busqueda::Encontrada ||
          (barras && vuelca_array("ESF_A", ES) != Busqueda::Encontrada))
        return fallo_pool();
      core::call_hook(core::HOOKS.MCIR_ULVT);
      core::call_hook(core::HOOKS.CalculoLeyesEsfuerzos, "Todos");
      core::call_hook(core::HOOKS.CalculoLeyesTensiones, "Todos");
      core::call_hook(core::HOOKS.RefrescarModelo);
      if (core::STATUS != 0) return pump.interrumpido() ? abandona() : falla();
      if (muestra(libre() || final ? "SEGUIR" : "ESPERAR")) return abandona();
      if (final) break;
    }
    ++nl.Paso;
  }

  if (final && dialogo) {
    const std::vector<std::string> lines{
        core::padded("Finalizado el análisis no lineal"_l1, 60),
        core::padded(core::fmt("('Realizados: ',I4,' incrementos de carga')", {nl.Incrementos}), 60),
        core::padded(core::fmt("('Realizadas: ',I4,' iteraciones')", {nl.Paso}), 60),
        core::padded(core::fmt("('Factor de carga crítico: ',F10.6)"_l1, {lambda}), 60),
    };
    core::AVISOS("INFORMACION_NoA", lines, 60, 4);
  }
  if (dialogo) core::HOOKS.dia_AnalisisNL("CERRAR", titulo);
  return cierre.termina(true, lambda);
}

}  // namespace analysis

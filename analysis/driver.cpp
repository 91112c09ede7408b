// The analysis driver ULVOAN and the linear sequence AnalisisLineal.
//
// A step has failed when it says so or when it leaves STATUS other than 0
// (a failure reported through STATUS, or the user's "Finalizar proceso
// actual" served by the message pump inside it).  The sequence then clears
// the results flags from that step on and skips the later steps, so that an
// interrupted computation is never taken for results.
#include "analysis/driver.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/assembly.hpp"
#include "analysis/banded_solver.hpp"
#include "analysis/combinations.hpp"
#include "analysis/element_forces.hpp"
#include "analysis/element_matrices.hpp"
#include "analysis/envelopes.hpp"
#include "analysis/force_components.hpp"
#include "analysis/load_vectors.hpp"
#include "analysis/nodal_forces.hpp"
#include "analysis/nonlinear.hpp"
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

namespace {

void status_text(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

bool step(int s) { return PasosAnalisis[static_cast<std::size_t>(s)] != 0; }

// The results that a failure at a step invalidates: those of that step and
// of every later one.  Steps up to the solution change the equation system,
// so every result goes.
void clear_results_from(int s) {
  EstadoResultados& r = ESTADO_RESULTADOS;
  if (s <= 7) {
    r.HayDesplazamientos = 0;
    r.NuevosResultados = 0;
  }
  if (s <= 8) r.HayEsfuerzos = 0;
  if (s <= 9) r.HayTensiones = 0;
  if (s <= 10) r.HayFuerzasNudos = 0;
  r.TensionesLineales = 0;  // the stress laws come after every step
}

// Lines of 80 characters for AVISOS.
std::vector<std::string> lines80(std::initializer_list<std::string> texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts) out.push_back(core::padded(t, 80));
  return out;
}

}  // namespace

bool ResultadosFinitos() {
  struct Familia {
    std::string_view stem, what;
  };
  static constexpr Familia kFamilias[] = {
      {"DE", "Desplazamientos"},       {"ES", "Esfuerzos en los elementos"}, {"TE", "Tensiones en los elementos"},
      {"TN", "Tensiones en los nudos"}, {"FU", "Fuerzas en los nudos"},       {"RE", "Reacciones"}};
  const core::TamModelo& t = core::TAMMODELO;
  const int states = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  for (int s = 1; s <= states; ++s) {
    for (const Familia& f : kFamilias) {
      TablaD a;
      if (busca_tabla(nombre_familia(f.stem, s), a) != Busqueda::Encontrada) continue;
      const std::span<const double> v = a.span();
      if (std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); })) continue;
      const std::vector<std::string> lines = lines80({
          std::string("** ERROR ** en el análisis: resultados que no son números finitos"_l1),
          std::string("   ") + std::string(f.what) + core::fmt("(' del estado de carga ',I3)", {s}),
          std::string("   Revise las cargas y las propiedades de ese estado; no se dan resultados"),
      });
      core::AVISOS("ERROR_NoA", lines, 80, 3);
      return false;
    }
  }
  return true;
}

void AnalisisLineal(int report) {
  EstadoResultados& res = ESTADO_RESULTADOS;
  ContadoresAnalisis& cnt = CONTADORES_ANALISIS;
  const bool numbering_only = step(1) && !step(3);

  // A step that left STATUS set has failed: nothing from it on is a result.
  const auto stopped = [&](int s) {
    if (core::STATUS == 0) return false;
    clear_results_from(s);
    return true;
  };

  // 1.
  status_text(numbering_only ? "Numeración de ecuaciones ..."_l1 : "Análisis ..."_l1);
  res.NuevosResultados = 0;
  // New displacements, forces or stresses leave the stress laws stale.
  if (step(7) || step(8) || step(9)) res.TensionesLineales = 0;
  int ok = 1;
  std::string module(10, ' ');

  bool ended = false;  // the user ended the process at the first message pump
  // 2. Equation numbering and its copy into the program's model.
  if (step(1)) {
    core::call_hook(core::HOOKS.ProcesarMensaje);
    if (core::STATUS != 0) {
      clear_results_from(1);
      ended = true;
    } else {
      MCNECU();
      if (core::STATUS != 0) {
        core::STATUS = 1;
        clear_results_from(1);
        return;
      }
      core::call_hook(core::HOOKS.MCIA_ULVT);
      if (stopped(1)) return;
    }
  }
  if (!ended) {
    // 3-7. A failure ends the sequence here with the flags kept.
    if (step(2)) {
      if (MPARIG(report) == 1) core::STATUS = 1;
      if (stopped(2)) return;
    }
    if (step(3)) {
      if (mrELEMS() == 1) core::STATUS = 1;
      if (stopped(3)) return;
    }
    if (step(4)) {
      if (MCVCAR() == 1) core::STATUS = 1;
      if (stopped(4)) return;
    }
    if (step(5)) {
      BLOQUES.FactorEnMemoria = 0;  // the matrix in rga is about to change
      mEnsamMRE(ok, report);
      // A failure of the assembly is 1; a stop the user asked for stays his.
      if (core::STATUS != 0 && core::STATUS != 10) core::STATUS = 1;
      if (stopped(5)) return;
    }
    if (step(6)) {
      int ierr = 0;
      MTRIAN(ESTADO_ANALISIS.PivMin, ok, 1, ierr, 1);
      if (ierr > 0) {
        ++cnt.kms;
        core::STATUS = 1;
        clear_results_from(6);
        if (ierr != 1) {
          const std::vector<std::string> lines = lines80({
              std::string("** ERROR ** En la triangularización de la matriz de rigidez"_l1),
              core::fmt("('   Matriz singular (kms= ',I4,')')", {cnt.kms}),
              core::fmt("('   PivMin = ',1PE14.6)", {ESTADO_ANALISIS.PivMin}),
          });
          if (core::ESTADO.AvisosAnalisis != 0 || core::ESTADO.AvisosPivote != 0)
            core::AVISOS("SEGUIR", lines, 60, 3);
        }
        return;
      }
      if (stopped(6)) return;
    }
    // 8. Solution of the simple load cases.
    if (step(7)) {
      MRESOL(ok, report);
      // Only an optimiser's sensitivities solve with the factor again.
      if (BLOQUES.ConservarFactor == 0) LiberaFactor();
      if (stopped(7)) return;
      if (ok != 0) {
        res.HayDesplazamientos = 1;
        if (cnt.LatchDesplazamientos == 0) {
          cnt.LatchDesplazamientos = 1;
          res.NuevosResultados = 1;
        }
      } else {
        res.HayDesplazamientos = 0;
        cnt.LatchDesplazamientos = 0;
        res.NuevosResultados = 0;
      }
    }
    // 9-10. Element forces and element stresses.
    struct Recovery {
      int flag;
      std::string_view kind;
      int EstadoResultados::*has;
      int ContadoresAnalisis::*latch;
      std::string_view name;
    };
    for (const Recovery& rc : {Recovery{8, "ESFU", &EstadoResultados::HayEsfuerzos,
                                        &ContadoresAnalisis::LatchEsfuerzos, "meste-Esfs"},
                               Recovery{9, "TENS", &EstadoResultados::HayTensiones,
                                        &ContadoresAnalisis::LatchTensiones, "meste-Tens"}}) {
      if (!step(rc.flag)) continue;
      // New element forces make the laws of the earlier ones stale: the
      // conversion of the results must not take bar stresses from them.
      if (rc.flag == 8) core::call_hook(core::HOOKS.LiberaLeyes);
      int k = 1;
      meste(rc.kind, k, report);
      if (stopped(rc.flag)) return;
      if (k != 0) {
        res.*rc.has = 1;
        if (cnt.*rc.latch == 0) {
          cnt.*rc.latch = 1;
          res.NuevosResultados = 1;
        }
      } else {
        ok = 0;
        module = std::string(rc.name);
        res.*rc.has = 0;
      }
    }
    // 11. Nodal forces and reactions: flagged only when they were computed.
    if (step(10)) {
      int k = 1;
      MFUNU(k, report);
      if (stopped(10)) return;
      res.HayFuerzasNudos = k != 0 ? 1 : 0;
      if (k == 0) ok = 0;
    }
    // 12. Force components of pinned bars.
    if (step(11)) {
      MCONU(ok, report);
      if (stopped(11)) return;
    }
    // 13-14. Combinations and envelopes, only while no step has failed; a
    // quantity that could not be formed is named in the summary notice.
    if (step(12) && ok != 0) {
      if (COMBI(report) != 0) {
        ok = 0;
        module = core::padded("COMBI", 10);
      }
      if (stopped(12)) return;
    }
    if (step(15) && ok != 0) {
      if (ENVOL(report) != 0) {
        ok = 0;
        module = core::padded("ENVOL", 10);
      }
      if (stopped(15)) return;
    }
    // 15. The summary notice of a failed module.
    if (report != 0 && ok == 0) {
      const std::string& nferr = core::FICHSES.NFERR;
      const std::vector<std::string> lines = lines80({
          std::string("***ERROR en análisis. Módulo: "_l1) + module,
          "   Ver archivo:",
          "   " + core::padded(nferr, 77),
          "   Analisis finalizado",
      });
      core::AVISOS("SEGUIR", lines, 80, 4);
    }
    // 16. Results into the program's model, force and stress laws.
    if (res.HayTensiones != 0 || res.HayEsfuerzos != 0) {
      core::call_hook(core::HOOKS.MCIR_ULVT);
      if (stopped(13)) return;
    }
    if (step(13)) {
      core::call_hook(core::HOOKS.CalculoLeyesEsfuerzos, "Todos");
      if (stopped(13)) return;
      res.NuevosResultados = 1;
    }
    if (step(14)) {
      core::call_hook(core::HOOKS.CalculoLeyesTensiones, "Todos");
      if (stopped(14)) return;
      res.NuevosResultados = 1;
      res.TensionesLineales = 1;  // the bar-stress views need not ask again
    }
    // A result that is no finite number (a load beyond any range) is no
    // result: the analysis has failed, whatever the steps said.
    if ((step(7) || step(8) || step(9) || step(14)) && !ResultadosFinitos()) {
      core::STATUS = 1;
      clear_results_from(1);
      return;
    }
  }
  // 17.
  status_text(numbering_only ? "Fin de numeración de ecuaciones"_l1 : "Fin del análisis"_l1);
  OrdenAnalisis("NADA");
}

void ULVOAN(int report) {
  PrefijoAnalisis prefix;
  if (!prefix.ok()) {
    core::ErrorIrrecuperable("ULVOAN");
    return;
  }
  const std::string tipan = core::padded(input::ParamsAnalisis.TIPAN, 4);
  if (core::same_text(tipan, "LINE")) {
    AnalisisLineal(report);
  } else if (core::same_text(tipan, "NOLI")) {
    UlvoNL(report);
  } else if (core::same_text(tipan, "ESTG")) {
    core::AVISOS_T("INFORMACION_NoA", "Análisis de estabilidad global (ESTG) no disponible"_l1);
    core::STATUS = 1;
  } else {
    core::AVISOS_T("ERROR_NoA", std::string("Tipo de análisis *"_l1) + tipan + std::string("* no válido"_l1));
    core::STATUS = 1;
  }
  // A stop the user asked for ("Finalizar proceso actual", the nonlinear
  // dialog's stop) has been told as such: it is no error of the analysis.
  const bool stopped = core::STATUS == 10 || core::STATUS == 3;
  if (core::STATUS != 0 && !stopped && core::same_text(input::ParamsCP.TIPEJ.substr(0, 4), "AMEF"))
    core::AVISOS_T("ERROR_NoA", "** ERROR ** en el análisis"_l1);
  if (prefix.restore() != 0) core::ErrorIrrecuperable("ULVOAN");
}

}  // namespace analysis

// The analysis state, its resets, the order words of the linear sequence
// and the owner-prefix guard of the engine.
#include "analysis/analysis_state.hpp"

#include <initializer_list>
#include <string>

#include "analysis/banded_solver.hpp"
#include "analysis/driver.hpp"
#include "analysis/plane_element.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

void set_steps(std::initializer_list<int> steps) {
  for (int s : steps) PasosAnalisis[static_cast<std::size_t>(s)] = 1;
}

bool has_bars() { return core::TAMMODELO.HayBNAE == 1 || core::TAMMODELO.HayBNRE == 1; }

}  // namespace

bool matriz_en_memoria() { return SISTEMA.NBLOQS <= 1; }

bool matrices_elementos_en_memoria() {
  return core::TAMMODELO.NumGrupos <= 1 && SISTEMA.NBLOX >= core::TAMMODELO.NumElementos;
}

void IniEstadoAnalisis() { ESTADO_ANALISIS = EstadoAnalisis{}; }

void IniEstadoResultados() {
  EstadoResultados& r = ESTADO_RESULTADOS;
  r.HayDesplazamientos = r.HayEsfuerzos = r.HayTensiones = r.HayFuerzasNudos = 0;
  r.TensionesLineales = 0;
}

void LiberaAnalisis() {
  // No later analysis may scale the moduli by factors of a released run.
  ISOLINEAS.EnCurso = 0;
  ISOLINEAS.NumFactores = 0;
  ISOLINEAS.F = {};
  core::call_hook(core::HOOKS.LiberaFactorE);
  IniEstadoAnalisis();
  IniEstadoResultados();
  SISTEMA = ParametrosSistema{};
  BLOQUES = BloquesMatriz{};  // gives the block buffers' memory back
  core::call_hook(core::HOOKS.LiberaLeyes);
  core::call_hook(core::HOOKS.IniEscalaDiagramas);
}

void LiberaFactor() {
  BLOQUES.rga.release();
  BLOQUES.rgb.release();
  BLOQUES.FactorEnMemoria = 0;
  libera_buffers_factorizacion();
}

void OrdenAnalisis(std::string_view order) {
  const std::string word = core::padded(core::upper_az(order.substr(0, 8)), 8);
  const std::string_view w = core::trimmed(word);
  PasosAnalisis.fill(0);
  BLOQUES.ConservarFactor = 0;

  if (w == "NADA") return;
  if (w == "TODO") {
    for (std::size_t s = 1; s < PasosAnalisis.size(); ++s) PasosAnalisis[s] = 1;
    return;
  }
  if (w == "ANALISIS") {
    set_steps({1, 2, 3, 4, 5, 6, 7, 9, 12, 15, 10, 13, 14});
    if (has_bars()) set_steps({8, 11});
    return;
  }
  if (w == "ANAL-RED") {
    set_steps({3, 5, 6, 7});
    if (has_bars()) set_steps({8});
    return;
  }
  if (w == "OPT_" || w == "OPT_ISO" || w == "OPT_AG") {
    set_steps({2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 10});
    // The design sensitivities of the design just analysed solve with its factor.
    BLOQUES.ConservarFactor = 1;
    return;
  }
  if (w == "CALCLTEN") {
    set_steps({14});
    ULVOAN(1);
    return;
  }
  core::AVISOS_T("SEGUIR", std::string("Orden de análisis no válida: "_l1) + word);
}

PrefijoAnalisis::PrefijoAnalisis() { ok_ = core::GuardaPrefijo::ok() && set(kPrefUlvo1, kPrefUlvo2) == 0; }

}  // namespace analysis

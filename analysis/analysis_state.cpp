#include "analysis/analysis_state.hpp"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/notices.hpp"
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

void IniEstadoAnalisis() { ESTADO_ANALISIS = EstadoAnalisis{}; }

void IniEstadoResultados() {
  EstadoResultados& r = ESTADO_RESULTADOS;
  r.HayDesplazamientos = r.HayEsfuerzos = r.HayTensiones = r.HayFuerzasNudos = 0;
  r.TensionesLineales = 0;
}

void LiberaAnalisis() {
  // The module's work array and the law arrays are released here once the
  // engine and the laws create them.
  IniEstadoAnalisis();
  IniEstadoResultados();
}

void OrdenAnalisis(std::string_view order) {
  const std::string word = core::padded(core::upper_az(order.substr(0, 8)), 8);
  const std::string_view w = core::trimmed(word);
  PasosAnalisis.fill(0);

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
    return;
  }
  if (w == "CALCLTEN") {
    // The stress laws; the driver runs them once the engine exists.
    set_steps({14});
    return;
  }
  core::AVISOS_T("SEGUIR", std::string("Orden de análisis no válida: "_l1) + word);
}

}  // namespace analysis

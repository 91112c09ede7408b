// The result-map commands of the result toolbar.
#include "shell/result_maps.hpp"

#include <array>
#include <string>
#include <string_view>

#include "analysis/analysis_state.hpp"
#include "core/notices.hpp"
#include "shell/menu_state.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell {

using namespace core::literals;

namespace {

// A map of fixed kind and component.
struct MapaFijo {
  int command;
  std::string_view kind;
  int component;
};

// Bar forces and the stresses of plane elements.
constexpr std::array<MapaFijo, 17> kMapasFijos{{
    {40131, "ESFU", 1},   // "Esfuerzos axiales (N)"
    {4002, "ESFU", 2},    // "Densidad de energía de deformación": the second entry of a pinned bar's forces
    {40126, "ESFU", 2},   // "Esfuerzos cortantes (Vy)"
    {40133, "ESFU", 3},   // "Esfuerzos cortantes (Vz)"
    {40135, "ESFU", 4},   // "Momentos torsores (T)"
    {40136, "ESFU", 5},   // "Momentos flectores (My)"
    {40132, "ESFU", 6},   // "Momentos flectores (Mz)"
    {40140, "TENS", 1},   // "Sigma X"
    {40138, "TENS", 2},   // "Sigma  Y"
    {40142, "TENS", 3},   // "Tau  XY"
    {40143, "TENS", 4},   // "Sigma 1"
    {40139, "TENS", 5},   // "Sigma 2"
    {40220, "TENS", 6},   // "Sigma 3"
    {40144, "TENS", 7},   // "Tau Máxima"
    {40146, "TENS", 8},   // "Angulo eje X-Sigma 1"
    {40137, "TENS", 9},   // "Tensión equivalente de von Mises"
    {40249, "TENS", 10},  // "Energía de deformación"
}};

// Bar stresses; the buckling map alternates its two planes.
constexpr int kTensionesNormales = 40167;    // "Tensiones normales": component 1
constexpr int kTensionesVonMises = 40169;    // "Tensiones equivalentes de von Mises": 6
constexpr int kTensionesPandeo = 40219;      // buckling planes P1 and P2: 3, 2, 3 ...

// Cycling maps.
constexpr int kMapasDesplazamientos = 40248;
constexpr int kReacciones = 40313;
constexpr int kFuerzasNudos = 40314;

void store(std::string_view kind) {
  view3d::TIPO_RESUL.Tipo = std::string(kind);
  view3d::ATRIB_DIBUJO.TipoVista = std::string(kind);
}

bool results_exist() { return analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0; }

// The stresses of the linear elements, computed once after an analysis.
void bar_stresses() {
  if (results_exist() && analysis::ESTADO_RESULTADOS.TensionesLineales == 0) analysis::OrdenAnalisis("CalcLTen");
}

int next_in_cycle(int c, int first) {
  const core::TamModelo& t = core::TAMMODELO;
  bool wraps = false;
  if (t.HayBNRE != 0)
    wraps = c > 5;
  else if (t.HayBNAE != 0)
    wraps = c > 2;
  else if (t.HayEPTP != 0 || t.HayEPDP != 0)
    wraps = c > 1;
  return wraps ? first : c + 1;
}

// Stores the map of a command; false when the number is no map command.
bool choose(int command) {
  view3d::TipoResul& r = view3d::TIPO_RESUL;
  core::Estado& e = core::ESTADO;

  for (const MapaFijo& m : kMapasFijos) {
    if (m.command != command) continue;
    store(m.kind);
    (m.kind == "ESFU" ? r.CompEsfuerzo : r.CompTension) = m.component;
    return true;
  }
  switch (command) {
    case kTensionesNormales:
    case kTensionesVonMises:
    case kTensionesPandeo:
      bar_stresses();
      store("TENS");
      if (command == kTensionesNormales)
        r.CompTension = 1;
      else if (command == kTensionesVonMises)
        r.CompTension = 6;
      else
        r.CompTension = r.CompTension != 3 ? 3 : 2;
      return true;
    case kMapasDesplazamientos:
      store("DESP");
      e.CicloDesplazamientos = next_in_cycle(e.CicloDesplazamientos, 0);
      r.CompDesplazamiento = e.CicloDesplazamientos;
      return true;
    case kReacciones:
      store("REAC");
      e.CicloReacciones = next_in_cycle(e.CicloReacciones, 1);
      r.CompReaccion = e.CicloReacciones;
      return true;
    case kFuerzasNudos:
      store("FUNU");
      e.CicloFuerzasNudos = next_in_cycle(e.CicloFuerzasNudos, 1);
      r.CompFuerzaNudo = e.CicloFuerzasNudos;
      return true;
    default:
      return false;
  }
}

}  // namespace

int SeleccionMapaResultados(int command) {
  const int saved = platform::cursor();
  core::ESTADO.CursorGuardado = saved;
  platform::set_cursor(core::ESTADO.CursorOcupado);

  int outcome = kNoEsMapa;
  if (choose(command)) {
    outcome = kMapaDibujado;
    if (results_exist()) {
      view3d::RefrescarModelo();
    } else {
      // The choice stays stored and is drawn once results exist.
      core::AVISOS_T("ATENCION_NoA", "No hay resultados del análisis"_l1);
      outcome = kMapaSinResultados;
    }
  }

  ActMenusResultados("Actualizar");
  ActMenusVentanas("Actualizar");
  platform::set_cursor(saved);
  return outcome;
}

}  // namespace shell

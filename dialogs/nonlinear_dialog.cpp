// The nonlinear-analysis dialog 140.
#include "dialogs/nonlinear_dialog.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/nonlinear.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/evolution_window.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

constexpr int D = kDialogoAnalisisNL;
constexpr int kBlanco = 16777215, kRojo = 255;  // colours r + 256 g + 65536 b

void pon(int field, const std::string& text) { platform::set_field_text(D, field, text); }

// An integer typed into a field, kept in lo..hi; the old value when the text is none.
int entero(int field, int old, int lo, int hi) {
  const std::string t(core::trimmed(platform::field_text(D, field)));
  std::size_t a = 0;
  while (a < t.size() && t[a] == ' ') ++a;
  int v = 0;
  const auto [end, ec] = std::from_chars(t.data() + a, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return old;
  return std::clamp(v, lo, std::max(lo, hi));
}

// The two stop points from their fields.
void lee_paradas() {
  analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
  nl.PararEnIncremento = entero(kCampoPararIncremento, nl.PararEnIncremento, 1, input::ParamsAnalisis.NINC);
  nl.PararEnPaso = entero(kCampoPararPaso, nl.PararEnPaso, 1, nl.MaxPasos);
}

void cierra() {
  EstadoDialogoNL& d = DIALOGO_NL;
  if (d.grafico && graphs::ventana_evolucion_abierta()) graphs::VentEvolANL("CERRAR");
  d.grafico = false;
  platform::unload_dialog(D);
}

// Fills the dialog from the analysis state and shows it.
void rellena() {
  EstadoDialogoNL& d = DIALOGO_NL;
  const analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
  const analysis::EstadoAnalisis& ea = analysis::ESTADO_ANALISIS;
  const input::RegistroAnalisis& p = input::ParamsAnalisis;
  pon(kCampoIncremento, std::to_string(nl.Incrementos));
  pon(kCampoNINC, std::to_string(p.NINC));
  pon(kCampoPaso, std::to_string(nl.Paso));
  pon(kCampoMaxPasos, std::to_string(nl.MaxPasos));
  pon(kCampoDeltaLambda, core::fmt("(F12.6)", {ea.DeltaLambda}));
  pon(kCampoLambda, core::fmt("(F12.6)", {nl.Lambda}));
  pon(kCampoPivMin, core::fmt("(1PE12.3)", {ea.PivMin}));
  pon(kCampoNumCon, core::fmt("(1PE12.3)", {ea.NumCon}));
  d.pivote_resaltado = ea.PivMin <= 0.0;
  d.condicion_resaltada = ea.NumCon > 0.0 && std::log10(ea.NumCon) > ea.MaxLog10NumCon;
  // A highlighted field: white on red.
  for (const auto& [field, on] : {std::pair{kCampoPivMin, d.pivote_resaltado}, std::pair{kCampoNumCon, d.condicion_resaltada}})
    platform::set_field_colours(D, field, on ? kBlanco : platform::kDefaultColour, on ? kRojo : platform::kDefaultColour);
  const bool estg = core::same_text(core::padded(p.TIPAN, 4), "ESTG");
  pon(kCampoPararIncremento, std::to_string(estg ? p.NINC : nl.PararEnIncremento));
  pon(kCampoPararPaso, std::to_string(estg ? nl.MaxPasos : nl.PararEnPaso));
  // The evolution graph follows the steps while it is on.
  if (d.grafico && !graphs::ventana_evolucion_abierta()) d.grafico = false;
  if (d.grafico) {
    if (nl.Paso == 0) {
      d.ultimo_dibujado = 0;
    } else if (nl.Paso > d.ultimo_dibujado) {
      graphs::VentEvolANL("SEGUIR");
      d.ultimo_dibujado = nl.Paso;
    }
  }
  // The analysis names itself in the caption ("ANL: Grandes fuerzas axiales" ...).
  platform::set_dialog_title(D, d.titulo);
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  platform::show_dialog_modeless(D, std::make_pair(m.outer_x + 10, m.outer_y + 45));
}

// Serves the messages: one at most ("SEGUIR"), or until a button lets the
// analysis go on or ends the dialog.
void sirve(bool una, bool cerrar_c) {
  analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
  EstadoDialogoNL& d = DIALOGO_NL;
  for (;;) {
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    if (una)
      platform::peek_message(kind, msg);
    else
      platform::wait_message(kind, msg);
    if (kind == platform::kNoMessage) return;
    if (kind == platform::kPushButton && msg.value3 == D) {
      if (cerrar_c) return cierra();
      switch (msg.value1) {
        case kBotonCancelar:
        case platform::kDialogCloseBox:
          nl.Incrementos = d.copia_incrementos;
          nl.Paso = d.copia_paso;
          nl.PararEnIncremento = d.copia_parar_incremento;
          nl.PararEnPaso = d.copia_parar_paso;
          core::STATUS = 3;
          return cierra();
        case kBotonSalir:
          lee_paradas();
          core::STATUS = -2;
          return cierra();
        case kBotonAcabar:
          core::STATUS = 1;
          return cierra();
        case kBotonAnalizar:
          lee_paradas();
          return;
        case kBotonNInc:
          nl.PararEnIncremento = std::max(input::ParamsAnalisis.NINC, 1);
          rellena();
          break;
        case kBotonMIter:
          nl.PararEnPaso = nl.MaxPasos;
          rellena();
          break;
        case kBotonMax:
          nl.PararEnIncremento = std::max(input::ParamsAnalisis.NINC, 1);
          nl.PararEnPaso = nl.MaxPasos;
          rellena();
          break;
        case kBotonGrafico:
          if (graphs::ventana_evolucion_abierta()) {
            graphs::VentEvolANL("CERRAR");
            d.grafico = false;
          } else {
            graphs::VentEvolANL("ABRIR");
            d.grafico = graphs::ventana_evolucion_abierta();
            d.ultimo_dibujado = 0;
          }
          rellena();
          break;
        default:  // "Ops. Mostrar" is disabled (in the resource) until its dialog exists
          break;
      }
    } else if (kind == platform::kExpose) {
      core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
    } else {
      // Any other message is the main window's: a command served here that
      // stops the process stops the analysis too.
      if (core::HOOKS.LeerMensaje)
        core::HOOKS.LeerMensaje(kind, msg);
      else if (kind == platform::kCloseRequest && msg.win == platform::kMainWindow)
        core::STATUS = -1;
      if (core::STATUS != 0) {
        core::STATUS = 1;
        return cierra();
      }
    }
    if (una) return;
  }
}

}  // namespace

void dia_AnalisisNL(std::string_view mode, std::string_view title) {
  EstadoDialogoNL& d = DIALOGO_NL;
  const std::string m(core::trimmed(core::upper_az(mode)));
  if (m == "ABRIR") {
    platform::load_dialog(D);
    const analysis::EstadoAnalisisNL& nl = analysis::ESTADO_NL;
    d.grafico = false;
    d.ultimo_dibujado = 0;
    d.copia_incrementos = nl.Incrementos;
    d.copia_paso = nl.Paso;
    d.copia_parar_incremento = nl.PararEnIncremento;
    d.copia_parar_paso = nl.PararEnPaso;
    d.titulo = core::padded(title, 50);
    return;
  }
  if (m == "CERRAR") return cierra();
  if (m != "ESPERAR" && m != "SEGUIR" && m != "CERRAR-C") return;
  // A dialog that could not be loaded has no buttons to wait for.
  if (!platform::dialog_loaded(D)) return;
  d.titulo = core::padded(title, 50);
  rellena();
  sirve(m == "SEGUIR", m == "CERRAR-C");
}

}  // namespace dialogs

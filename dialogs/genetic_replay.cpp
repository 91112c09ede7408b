// The genetic-algorithm replay dialog 113.
#include "dialogs/genetic_replay.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "dialogs/model_display.hpp"
#include "genetic/ga/param_ag.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

// Replays stored individuals on the model through MostrarIndividuosAG, with the ranges and pause
// typed in the dialog. dia_ModelosAG sets up the fields and runs the message loop; sirve turns
// each message into an Orden or, for a field change, an update of the shared Replay. "Representar"
// enters representa, which handles messages itself between individuals, and "Parar" nests a
// further wait in espera_continuar. Leaving at any depth comes back as false, so that the dialog
// is unloaded in one place.
constexpr int G = kDialogoModelosAG;

struct Replay {
  int gen_desde = 1, gen_hasta = 1, ind_desde = 1, ind_hasta = 1;
  double pausa = 0.0;  // seconds
};

// A first value read, the last raised to it when smaller.
void lee_desde(int field_desde, int field_hasta, int& desde, int& hasta) {
  // With 1 to 10 showing, a first value of 12 makes the last 12 too, in the Replay and in its
  // field, so the range is not left empty.
  desde = platform::field_integer(G, field_desde);
  if (hasta >= desde) return;
  hasta = desde;
  platform::set_field_integer(G, field_hasta, hasta);
}

// What a message of the dialog does to the ranges and the pause.
void lee_campo(Replay& r, int field) {
  switch (field) {
    case kCampoGenDesde:
      lee_desde(kCampoGenDesde, kCampoGenHasta, r.gen_desde, r.gen_hasta);
      break;
    case kCampoIndDesde:
      lee_desde(kCampoIndDesde, kCampoIndHasta, r.ind_desde, r.ind_hasta);
      break;
    case kCampoGenHasta:
      r.gen_hasta = platform::field_integer(G, kCampoGenHasta);
      break;
    case kCampoIndHasta:
      r.ind_hasta = platform::field_integer(G, kCampoIndHasta);
      break;
    case kCampoPausaAG:
      // The field holds whole tenths of a second: 15 gives 1.5.
      r.pausa = platform::field_integer(G, kCampoPausaAG) / 10.0;
      break;
    default:
      break;
  }
}

enum class Orden { Nada, Salir, Parar, Continuar, Representar };

// One message: the dialog's own or another window's.
Orden sirve(Replay& r, int kind, platform::REGMENSAJE& msg) {
  if (kind == platform::kNoMessage) return Orden::Nada;
  if (kind == platform::kFieldChange && msg.value3 == G) {
    lee_campo(r, msg.value1);
    return Orden::Nada;
  }
  if (kind == platform::kPushButton && msg.value3 == G) {
    switch (msg.value1) {
      case kBotonSalirAG:
      case platform::kDialogCloseBox:
        return Orden::Salir;
      case kBotonParar:
        return Orden::Parar;
      case kBotonContinuar:
        return Orden::Continuar;
      case kBotonRepresentar:
        return Orden::Representar;
      default:
        return Orden::Nada;
    }
  }
  // Messages not meant for this dialog go to mensaje_ajeno; its false ends the dialog just as the
  // exit button does.
  return mensaje_ajeno(kind, msg) ? Orden::Nada : Orden::Salir;
}

// Waits for "Continuar" after "Parar"; false when the dialog was left.
bool espera_continuar(Replay& r) {
  for (;;) {
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    // Field changes still reach the Replay while paused, so a new range or pause counts once the
    // replay goes on.
    const Orden o = sirve(r, kind, msg);
    if (o == Orden::Salir) return false;
    if (o == Orden::Continuar) return true;
  }
}

// The individuals shown one at a time; false when the dialog was left.
bool representa(Replay& r) {
  // The limits are read again on each pass and sirve may change them meanwhile: a higher last
  // generation lengthens a running replay, while a new first individual counts from the next
  // generation.
  for (int g = r.gen_desde; g <= r.gen_hasta; ++g)
    for (int i = r.ind_desde; i <= r.ind_hasta; ++i) {
      core::call_hook(MostrarIndividuosAG, g, g, i, i, r.pausa);
      int kind = platform::kNoMessage;
      platform::REGMENSAJE msg;
      // Takes at most one message per individual without waiting for one, so the replay keeps
      // moving yet can be stopped.
      platform::peek_message(kind, msg);
      const Orden o = sirve(r, kind, msg);
      if (o == Orden::Salir) return false;
      if (o == Orden::Parar && !espera_continuar(r)) return false;
    }
  return true;
}

}  // namespace

void dia_ModelosAG() {
  const genetic::ParamAG& p = genetic::PARAM_AG;
  // At least 1, so that the field ranges below never run from 1 to 0.
  const int generaciones = std::max(p.MAXGEN, 1), individuos = std::max(p.NPOPSIZ, 1);
  if (!platform::load_dialog(G)) return;
  platform::enable_message_kind(platform::kFieldChange);
  Replay r;
  // The Replay is filled alongside the fields because lee_campo reads a field only when it
  // changes.
  r.gen_hasta = generaciones;
  r.ind_hasta = individuos;
  for (int f : {kCampoGenDesde, kCampoGenHasta}) platform::set_field_range(G, f, 1, generaciones);
  for (int f : {kCampoIndDesde, kCampoIndHasta}) platform::set_field_range(G, f, 1, individuos);
  platform::set_field_integer(G, kCampoGenDesde, 1);
  platform::set_field_integer(G, kCampoGenHasta, generaciones);
  platform::set_field_integer(G, kCampoIndDesde, 1);
  platform::set_field_integer(G, kCampoIndHasta, individuos);
  platform::set_field_integer(G, kCampoPausaAG, 0);
  const auto [w, h] = platform::dialog_size(G);
  // Centred on the screen: 1280 wide with a dialog of 400 gives 440. A dialog larger than the
  // screen starts at 0.
  platform::show_dialog_modeless(
      G, std::pair{std::max(0, (platform::screen_info(1) - w) / 2), std::max(0, (platform::screen_info(2) - h) / 2)});
  platform::set_field_focus(G, kBotonSalirAG);
  for (;;) {
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    const Orden o = sirve(r, kind, msg);
    if (o == Orden::Salir) break;
    if (o == Orden::Representar) {
      if (!representa(r)) break;
      platform::set_field_focus(G, kBotonSalirAG);
    }
  }
  platform::unload_dialog(G);
}

}  // namespace dialogs

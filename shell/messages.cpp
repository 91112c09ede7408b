/*
 * Takes one window-system message at a time and turns it into an action on the model view, the
 * menus, the status bar or a window. LeerMensaje, called by the event loop or for a message
 * already fetched by ProcesarMensaje, passes it to dispatch, which sends whatever is no key, menu,
 * button, mouse or timer message to RepintaVentana. That function finds the owner of the window
 * handle and calls its handler, which works with that window current. The handlers share the
 * window handles, counts and drawn flags kept in global state, and the elapsed-time clock lives
 * here between timer messages. Closing the main window just sets core::STATUS to -1, and the event
 * loop does the shutdown.
 */
#include "shell/messages.hpp"

#include <algorithm>
#include <cstdint>

#include "core/colors.hpp"
#include "core/editor_windows.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "shell/dispatcher.hpp"
#include "shell/menu_state.hpp"
#include "shell/status_bar.hpp"
#include "shell/windows.hpp"
#include "dialogs/editors.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/isolines.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_settings.hpp"
#include "graphs/surfaces.hpp"
#include "input/problem_control.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell {

namespace {

using platform::REGMENSAJE;

constexpr int kWheelOut = 4, kWheelIn = 5;
// The factors are not exact inverses: one step each way leaves the scale at 1.1 * 0.9 = 0.99 of
// its value.
constexpr double kWheelOutFactor = 1.1, kWheelInFactor = 0.9;
constexpr int kItemMensajes = 40103;  // "Abrir/Cerrar" the messages window

// The elapsed-time clock of the status bar, milliseconds of the day.
struct ElapsedClock {
  bool started = false;
  // Time of day at the first "TOTAL" call, without any day offset.
  std::int64_t start = 0;
  // Reading last shown, with day_offset included, so that it still compares correctly after
  // midnight.
  std::int64_t last = 0;
  std::int64_t day_offset = 0;  // carried over midnight
};
ElapsedClock elapsed;

// Position (1-based) of a window among the first count handles; 0 if absent.
template <std::size_t N>
int position_of(int win, const std::array<int, N>& handles, int count) {
  // The count is cut to the array size, so a larger one cannot read past the end; zero or less
  // skips the loop and gives 0. With handles {7, 9} and count 2, window 9 gives 2.
  const int n = std::min(count, static_cast<int>(N));
  for (int i = 0; i < n; ++i)
    if (handles[static_cast<std::size_t>(i)] == win) return i + 1;
  return 0;
}

// Position (1-based) of a window in the editor list, which may have free
// positions between open windows; 0 if absent.
int editor_position(int win) {
  const auto& list = core::VENTANAS_EDICION.VentanasEdicion;
  // Closing an editor leaves -1 in its position, so handles of zero or less are refused before the
  // search; otherwise -1 would match a free position.
  return win > 0 ? position_of(win, list, static_cast<int>(list.size())) : 0;
}

// Makes the message's window current for a handler and gives the previous
// one back at the end, unless the handler closed that very window.
class CurrentWindow {
 public:
  // The previous window is read before the new one is selected; the member initialiser runs ahead
  // of the body.
  explicit CurrentWindow(int win) : previous_(platform::current_window()) { platform::select_window(win); }
  ~CurrentWindow() {
    // When the handler has closed the previous window, nothing is selected. The main window is
    // accepted by its handle alone, whatever window_exists answers for it.
    if (platform::window_exists(previous_) || previous_ == platform::kMainWindow)
      platform::select_window(previous_);
  }
  // A copy would select the previous window a second time when it was destroyed.
  CurrentWindow(const CurrentWindow&) = delete;
  CurrentWindow& operator=(const CurrentWindow&) = delete;

 private:
  int previous_;
};

void show_floating_menu(const REGMENSAJE& msg) {
  platform::select_window(msg.win);
  platform::show_floating_menu(kMenuFlotante, msg.win, msg.x, msg.y);
}

// The wheel: while presses of the same wheel button keep coming, scale the
// view and draw a frame each.  The message that ends the run is left in
// kind and msg.
void wheel(int& kind, REGMENSAJE& msg) {
  const int button = msg.value1;
  const double f = button == kWheelOut ? kWheelOutFactor : kWheelInFactor;
  const int saved = platform::cursor();
  platform::set_cursor(kCursorZoom);
  // The loop also ends on a press of the other wheel button. For presses 4, 4, 5 this call draws
  // two frames at 1.1 and leaves the 5 for dispatch, which calls it again with 0.9.
  while (kind == platform::kMouseDown && msg.value1 == button) {
    // The same factor on all three axes keeps the proportions of the model.
    view3d::VISTA.sx *= f;
    view3d::VISTA.sy *= f;
    view3d::VISTA.sz *= f;
    view3d::VtM_pintar();
    platform::wait_message(kind, msg);
  }
  platform::set_cursor(saved);
}

// A drag with button 2: zoom (key-state bit 1), rotation (bit 2) or pan.
// The message that ends the drag is left in kind and msg.
void drag(int& kind, REGMENSAJE& msg) {
  int shape = kCursorTraslacion, mode = 2;
  int* flag = &view3d::INTERACCION.TraslacionDinamica;
  // Tecla1 is tested first, so it wins when both keys are down; with neither, the pan defaults
  // above remain.
  if (view3d::VISTA.Tecla1 == 1) {
    shape = kCursorZoom;
    mode = 3;
    flag = &view3d::INTERACCION.ZoomDinamico;
  } else if (view3d::VISTA.Tecla2 == 1) {
    shape = kCursorRotacion;
    mode = 1;
    flag = &view3d::INTERACCION.RotacionDinamica;
  }
  const int saved = platform::cursor();
  platform::set_cursor(shape);
  *flag = 1;
  // The mode and its flag are set before the first VtM_botonRaton call below, and neither is reset
  // in this function.
  view3d::VISTA.ModoBoton[1] = mode;
  // The press itself goes through both calls before any wait, so a click without movement still
  // makes one pass. Later passes hand VtM_botonRaton a kMouseMove.
  do {
    view3d::VtM_botonRaton(kind, msg);
    view3d::VtM_movRaton(msg);
    platform::wait_message(kind, msg);
  } while (kind == platform::kMouseMove);
  platform::set_cursor(saved);
}

void button_one(const REGMENSAJE& msg) {
  const view3d::Interaccion& in = view3d::INTERACCION;
  // The window zoom takes the press ahead of selection, and selection needs a drawn model; every
  // other press goes to the view.
  if (in.ZoomVentana == 1) {
    view3d::ZoomVentana(platform::kMouseDown, msg);
  } else if (in.ModoSeleccion == 1 && core::ESTADO.ModeloDibujado == 1) {
    // SeleccionarRaton needs somewhere to put its results; this function does not use them. With a
    // node or element already shown the press selects, otherwise it starts an area.
    int kind = 0, number = 0;
    if (view3d::SELECCION.NudoMostrado != 0 || view3d::SELECCION.ElemMostrado != 0)
      view3d::SeleccionarRaton("Seleccionar", msg, kind, number);
    else
      view3d::SeleccionArea(platform::kMouseDown, msg);
  } else {
    view3d::VtM_botonRaton(platform::kMouseDown, msg);
  }
}

// Dispatches by kind; the wheel and the drags read further messages, and
// the one that ends them is dispatched in turn.
void dispatch(int& kind, REGMENSAJE& msg) {
  // A continue below goes round this loop, not the inner switch, so the message that ended a wheel
  // run or drag is handled without another wait. Dropping it would lose, for example, the button
  // release after a drag.
  for (;;) {
    switch (kind) {
      case platform::kKey:
        view3d::VtM_teclado(msg);
        return;
      case platform::kMenu:
        ProcesaMensajesMenu(msg);
        return;
      case platform::kPushButton:
        if (msg.value1 == 2)
          BarraFlotante("Cerrar");
        else
          ProcesaMensajesMenu(msg);
        return;
      case platform::kMouseDown:
        // Comes before the button is examined, because drag chooses its mode from the key state in
        // VISTA.
        view3d::VtM_estadoTeclas(msg);
        switch (msg.value1) {
          case kWheelOut:
          case kWheelIn:
            wheel(kind, msg);
            continue;
          case 2:
            drag(kind, msg);
            continue;
          case 3:
            show_floating_menu(msg);
            return;
          default:
            button_one(msg);
            return;
        }
      case platform::kMouseUp:
        if (msg.value1 == 3) show_floating_menu(msg);
        view3d::VtM_botonRaton(platform::kMouseUp, msg);
        return;
      case platform::kMouseMove:
        view3d::VtM_estadoTeclas(msg);
        // With both selection modes on, movement shows what lies under the pointer instead of
        // moving the view.
        if (view3d::INTERACCION.SeleccionPuntero == 1 && view3d::INTERACCION.ModoSeleccion == 1) {
          int picked = 0, number = 0;
          view3d::SeleccionarRaton("Mostrar", msg, picked, number);
        } else
          view3d::VtM_movRaton(msg);
        return;
      case platform::kTimer:
        TiemposBarraEstado("TOTAL");
        TiemposBarraEstado("CPU");
        return;
      default:
        RepintaVentana(msg, kind);
        return;
    }
  }
}

}  // namespace

void LeerMensaje(int& kind, REGMENSAJE& msg, std::string_view mode) {
  // Done on every call and before any wait, since drag continues only while move messages arrive.
  platform::enable_message_kind(platform::kMouseMove);
  if (core::trimmed(mode) == "LeerMensaje") platform::wait_message(kind, msg);
  dispatch(kind, msg);
}

void ProcesarMensaje() {
  int kind = platform::kNoMessage;
  REGMENSAJE msg;
  platform::peek_message(kind, msg);
  // The queue is peeked, not waited on, but a wheel press or button 2 drag found in it waits
  // inside dispatch until that run ends.
  while (kind != platform::kNoMessage) {
    LeerMensaje(kind, msg, "ProcesarMensaje");
    platform::peek_message(kind, msg);
  }
  TiemposBarraEstado("CPU");
}

void RepintaVentana(const REGMENSAJE& msg, int kind) {
  const int win = msg.win;
  const Ventanas& v = VENTANAS;
  const ControlGen& c = CONTROL_GEN;
  // The first match wins, and a handle that fits none of the tests goes to the graphics handler,
  // which compares it with its own two windows.
  if (win == platform::kMainWindow) {
    MensajeVentanaPrincipal(kind, msg);
  } else if (position_of(win, v.ihModelo, c.iMCount) > 0) {
    MensajeVentanaModelo(kind, msg);
  } else if (c.iFCount > 0 && position_of(win, v.ihFunciones, c.iFCount) > 0) {
    MensajeVentanaFunciones(kind, msg);
  } else if (editor_position(win) > 0 || (v.ihAvisos >= 0 && win == v.ihAvisos)) {
    MensajeVentanaTextos(kind, msg);
  } else {
    MensajeVentanaGraficos(kind, msg);
  }
}

void MensajeVentanaPrincipal(int kind, const REGMENSAJE& msg) {
  CurrentWindow keep(msg.win);
  switch (kind) {
    case platform::kCloseRequest:
      // Only a close request ends the program; a menu selection that reaches
      // this handler (through a dialog's window messages) is no close.
      core::STATUS = -1;
      break;
    case platform::kExpose:
      LimpiaVentana(platform::kMainWindow, core::kFondoVM);
      break;
    case platform::kResize:
      MideVentanaPrincipal();
      DefBarraEstado(1);
      AbreVentanas(core::same_text(CONTROL_GEN.ConfVent, "MVTM") ? "MVTM" : "TODO");
      // AbreVentanas may leave another window current, so the main one is selected again before
      // the redraws.
      platform::select_window(platform::kMainWindow);
      view3d::RefrescarModelo();
      if (core::ESTADO.FuncionesDibujadas == 1) graphs::DibFunciones();
      view3d::RefrescoVentanasTexto();
      break;
    default:
      break;
  }
}

void MensajeVentanaModelo(int kind, const REGMENSAJE& msg) {
  CurrentWindow keep(msg.win);
  const bool drawn = core::ESTADO.ModeloDibujado == 1;
  switch (kind) {
    case platform::kExpose:
      if (!drawn) {
        LimpiaVentana(msg.win, core::kFondoM);
      } else {
        // The frame drawn again from the lists of the last one.
        view3d::RepintaModelo(msg.win);
      }
      break;
    case platform::kResize:
      // While iMFlag is not 1 a resize is ignored. Otherwise the window's 1-based position, not
      // its handle, is passed on.
      if (CONTROL_GEN.iMFlag == 1) {
        view3d::DimVentanaModelo(position_of(msg.win, VENTANAS.ihModelo, CONTROL_GEN.iMCount));
        if (drawn) {
          // Set before DibujoModelo so that this drawing already sees the request.
          view3d::INTERACCION.Reencuadrar = 1;
          view3d::DibujoModelo();
        } else {
          LimpiaVentana(msg.win, core::kFondoM);
        }
      }
      break;
    case platform::kCloseRequest:
      platform::close_window(msg.win);
      break;
    default:
      break;
  }
}

void MensajeVentanaFunciones(int kind, const REGMENSAJE& msg) {
  CurrentWindow keep(msg.win);
  switch (kind) {
    case platform::kExpose:
    case platform::kResize:
      // An "OPT_AG" run redraws just the window of the message; the other branch makes two calls
      // that take no handle.
      if (core::same_text(input::ParamsCP.TIPEJ, "OPT_AG")) {
        genetic::DibFunsAG(msg.win, "rege");
      } else {
        graphs::DibFunciones();
        genetic::DibFunsOptimIso("TODO");
      }
      break;
    case platform::kCloseRequest:
      platform::close_window(msg.win);
      break;
    default:
      break;
  }
}

void MensajeVentanaTextos(int kind, const REGMENSAJE& msg) {
  CurrentWindow keep(msg.win);
  switch (kind) {
    case platform::kExpose:
    case platform::kResize:
      if (CONTROL_GEN.iTFlag == 1 || CONTROL_GEN.VentMensajesAbierta == 1) {
        if (core::ESTADO.VentanaMensajesAbierta == 1)
          view3d::RefrescoVentanasTexto();
        else
          LimpiaVentana(msg.win, core::kFondoT);
      }
      break;
    case platform::kCloseRequest: {
      platform::close_window(msg.win);
      // The messages window has its own handle, menu item and flag, so it is kept out of the
      // editor list and its count. The handle goes back to -1, which RepintaVentana takes as no
      // window.
      if (VENTANAS.ihAvisos >= 0 && msg.win == VENTANAS.ihAvisos) {
        ActElementosBH(kItemMensajes, "NoPulsado");
        CONTROL_GEN.VentMensajesAbierta = 0;
        VENTANAS.ihAvisos = -1;
      } else {
        core::EdicionVentanas& e = core::VENTANAS_EDICION;
        dialogs::EditorVentana(e.NumVentanasEdicion, "", "CERRAR", msg.win);
        // Looked up after EditorVentana has run, so the count drops only if the handle is still
        // listed. The position becomes free and the others do not shift.
        const int slot = editor_position(msg.win);
        if (slot > 0) {
          e.VentanasEdicion[static_cast<std::size_t>(slot - 1)] = -1;
          --e.NumVentanasEdicion;
        }
      }
      break;
    }
    default:
      break;
  }
}

void MensajeVentanaGraficos(int kind, const REGMENSAJE& msg) {
  CurrentWindow keep(msg.win);
  graphs::VentanasGraficos& g = graphs::VENTANAS_GRAFICOS;
  // A negative handle never matches, so a window that is not open cannot be taken for the one in
  // the message.
  const bool surface = g.Superficie >= 0 && msg.win == g.Superficie;
  const bool design_space = g.EspacioDiseno >= 0 && msg.win == g.EspacioDiseno;
  switch (kind) {
    case platform::kExpose:
    case platform::kResize:
      // The surface window shows the parameter-study graphs; the fit
      // surfaces are drawn only in the graph console.
      if (surface) graphs::RepintaVentanaSuperficie();
      if (design_space && g.EspacioDisenoVisible == 1) graphs::EspacioDiseno();
      break;
    case platform::kCloseRequest:
      if (surface && g.SuperficiesAjuste == 1) {
        platform::close_window(msg.win);
        g.SuperficiesAjuste = 0;
        DefBarraEstado(1);
      }
      if (surface && g.GraficosParametricos == 1) {
        platform::close_window(msg.win);
        g.GraficosParametricos = 0;
      }
      if (design_space && g.EspacioDisenoVisible == 1) {
        platform::close_window(msg.win);
        g.EspacioDisenoVisible = 0;
      }
      break;
    default:
      break;
  }
}

void TiemposBarraEstado(std::string_view mode) {
  const std::string_view m = core::trimmed(mode);
  if (m == "TOTAL") {
    int day = 0, month = 0, year = 0, hour = 0, minutes = 0, seconds = 0, ms = 0;
    core::FechaHora(day, month, year, hour, minutes, seconds, ms);
    std::int64_t t = ((static_cast<std::int64_t>(hour) * 3600 + minutes * 60 + seconds) * 1000 + ms);
    constexpr std::int64_t kDay = 24LL * 3600 * 1000;
    if (!elapsed.started) {
      // The first call just records the start; nothing is written until a later one.
      elapsed = ElapsedClock{true, t, t, 0};
      return;
    }
    // Past midnight the clock of the day starts again: the elapsed time goes on.
    if (t + elapsed.day_offset < elapsed.last) elapsed.day_offset += kDay;
    // With a last reading of 86,399,000 (23:59:59) and a new one of 500, the offset becomes
    // 86,400,000 and t 86,400,500, so 1,500 ms have passed.
    t += elapsed.day_offset;
    // Returns without touching last, so short gaps add up: with ticks 100 ms apart the first is
    // skipped and the second, at 200, is shown.
    if (t - elapsed.last < 101) return;
    elapsed.last = t;
    const std::int64_t e = t - elapsed.start;
    // For e = 3,725,000 this gives 1 hour, then 125,000 / 60,000 = 2 minutes and 5,000 / 1000 = 5
    // seconds. Hours are not wrapped at 24.
    const auto h = static_cast<int>(e / 3'600'000);
    const auto mi = static_cast<int>(e % 3'600'000 / 60'000);
    const auto s = static_cast<int>(e % 60'000 / 1000);
    EscBarraEstado(1, "TEXTO", core::fmt("('TT: ',I4,':',I2,':',I2)", {h, mi, s}), 0);
  } else if (m == "CPU") {
    int h = 0, mi = 0, s = 0, ms = 0;
    // Unlike "TOTAL", this branch has no minimum interval and writes on every call.
    core::CRONO("TIEMPO", h, mi, s, ms);
    EscBarraEstado(2, "TEXTO", core::fmt("('CPU: ',I4,':',I2,':',I2,'.',I3)", {h, mi, s, ms}), 0);
  }
}

// Clears started as well, so the next "TOTAL" call takes a new start and writes nothing.
void reset_elapsed_clock() { elapsed = ElapsedClock{}; }

void BarraFlotante(std::string_view mode) {
  const std::string_view m = core::trimmed(mode);
  if (m == "Abrir") {
    // If the dialog does not load, its bitmap and position are left alone and no error is raised
    // here.
    if (!platform::load_dialog(kBarraFlotante)) return;
    platform::set_field_bitmap(kBarraFlotante, 40073, 2010);
    platform::show_dialog_modeless(kBarraFlotante,
                                   std::make_pair(VENTANAS.xExterior + 800, VENTANAS.yExterior + 35));
  } else if (m == "Cerrar") {
    platform::unload_dialog(kBarraFlotante);
  }
}

}  // namespace shell

// The function windows of an optimisation run: how many a method uses, the
// eight plot areas of a window and the redraw of every window.
#include "graphs/function_windows.hpp"

#include <algorithm>
#include <cmath>

#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/ga_history.hpp"
#include "graphs/iteration_histories.hpp"
#include "graphs/plot_settings.hpp"
#include "graphs/progress_plots.hpp"
#include "input/problem_control.hpp"
#include "platform/gl_context.hpp"
#include "view3d/function_primitives.hpp"

namespace graphs {

namespace {

// Decides how many function windows a run has, which window shows which genetic algorithm graph,
// where the plots sit, and redraws the open windows. DefVentanasFunciones fills VENTANAS_FUNCIONES
// and passes a layout code to the shell's hook; DIBFUNSG later walks windows 1 to NumVentanas and
// gets their handles through VentanaFunciones. DibFunciones is the gate in front of it, testing
// the switch, the execution type and the running flags. DIBUJO_F carries the state of the current
// redraw to the plots that MFUNS draws.
constexpr int kVentanasVarias = 11;

// The first drawing of the function windows since the load.
int& primer_dibujo() { return core::ESTADO.DibujoFunciones[0]; }

// The window slots of the genetic algorithm's graphs from the problem's
// counts; false when a count cannot be read.
bool graficos_ag(std::array<int, kGraficosAG>& slot) {
  int nvp = 0, nvg = 0, nrt = 0, nre = 0, nrd = 0, c1 = 0, c3 = 0;
  const bool toef = core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "TOEF";
  if (toef) {
    for (auto [name, value] : {std::pair<std::string_view, int*>{"NVP", &nvp}, {"NVG", &nvg}, {"NRT", &nrt},
                               {"NRE", &nre}, {"NRD", &nrd}})
      if (core::LECMDE_1(name, *value) != 0) return false;
  } else {
    int nf = 0, nc = 0, np = 0, length = 0, pos = 0;
    std::string type;
    // The product of the sizes must reach 3 because the third value is read below.
    if (core::TAMANO("ICPD", nf, nc, np, type, length) != 0 || nf * nc * np < 3 || core::BUSCA("ICPD", pos) != 0)
      return false;
    c1 = core::IA(pos)[0];
    c3 = core::IA(pos)[2];
  }
  // Filled only after the counts were read, so a failed read leaves the caller's array untouched.
  slot.fill(-1);
  const auto at = [&](int s) -> int& { return slot[static_cast<std::size_t>(s - 1)]; };
  int next = 1;
  if (nvp > 0 || c3 > 0) {
    at(1) = 1, at(2) = 2, next = 3;
  }
  if (nvg > 0) {
    at(3) = next, at(4) = next + 1, next += 2;
  }
  if (nrt > 0 || c1 > 0) at(5) = next++;
  if (nre > 0) at(6) = next++;
  if (nrd > 0) at(7) = next++;
  // Slots 8 to 10 have no condition and take the next three windows.
  at(8) = next, at(9) = next + 1, at(10) = next + 2, next += 3;
  const auto b = [](bool on) { return on ? 1 : 0; };
  // For "TOEF", g equals the windows handed out so far, next - 1; otherwise it is at most 5, so
  // the first branch below applies.
  const int g = toef ? 3 + 2 * b(nvp > 0) + 2 * b(nvg > 0) + b(nrt > 0) + b(nre > 0) + b(nrd > 0)
                     : 2 + b(c1 > 0) + 2 * b(c3 > 0);
  int c = 0;
  if (g <= 8) {
    at(11) = next, at(12) = next + 1, c = next + 1;
  } else if (g == 9) {
    at(11) = 9, at(12) = next, c = next;
  } else {
    // All ten windows are taken, so graphs 11 and 12 share windows 9 and 10 with graphs 9 and 10;
    // c becomes 10 and a penalty graph gets window 11, the last one.
    at(11) = 9, at(12) = 10, c = next - 1;
  }
  const bool penalties = HOOKS.PenalizacionesAG && HOOKS.PenalizacionesAG();
  at(13) = penalties ? c + 1 : -1;
  return true;
}

}  // namespace

void IniFunciones() {
  // HOOKS is not reset here, so the functions the shell installed stay in place.
  VENTANAS_FUNCIONES = VentanasFunciones{};
  AREAS_FUNCIONES = AreasFunciones{};
  DIBUJO_F = DibujoFunciones{};
  IniAjustesFuncion();
  IniHistorialFunciones();
  IniGraficosProgreso();
}

int VentanaFunciones(int k) {
  if (!HOOKS.VentanaFunciones) return -1;
  const int h = HOOKS.VentanaFunciones(k);
  // A handle of 0 or of a window that no longer exists also gives -1, so callers need only test
  // for a negative value.
  return h > 0 && platform::window_exists(h) ? h : -1;
}

void DefVentanasFunciones(std::string_view method) {
  VentanasFunciones& v = VENTANAS_FUNCIONES;
  const std::string m = core::padded(method, 4);
  if (m.starts_with("ISO")) {
    v.NumVentanas = kVentanasVarias;
    core::call_hook(HOOKS.ConfVent, "OPT_ISO");
  } else if (m.starts_with("PMNL") || !core::same_text(input::ParamsCP.TIPEJ, "OPT_AG")) {
    v.NumVentanas = 1;
    core::call_hook(HOOKS.ConfVent, "OPT_PMNL");
  } else {
    std::array<int, kGraficosAG> slots{};
    if (!graficos_ag(slots)) {
      core::ErrorIrrecuperable("DefVentanasFunciones");
      return;
    }
    // The count and slots are stored before the hook is called, so a layout that reads them finds
    // the new values.
    v.Graficos = slots;
    v.NumVentanas = kVentanasVarias;
    core::call_hook(HOOKS.ConfVent, "OPT_AG");
  }
}

void PosVentanasFunciones(int width, int height) {
  const float r = 0.98f * static_cast<float>(width);
  const float m = std::trunc(r / 2);
  const float H = static_cast<float>(height);
  const float q = std::trunc(H / 4);
  for (int row = 0; row < 4; ++row) {
    const float top = H - static_cast<float>(row) * q;
    // The bottom row takes the rounding remainder: with height 602, q is 150, the upper rows are
    // 150 high and the last runs from 0 to 152.
    const float bottom = row == 3 ? 0.0f : H - static_cast<float>(row + 1) * q;
    AREAS_FUNCIONES.area[static_cast<std::size_t>(row)] = {0.0f, m, bottom, top};
    AREAS_FUNCIONES.area[static_cast<std::size_t>(row + 4)] = {m, r, bottom, top};
  }
}

void DibFunciones() {
  const VentanasFunciones& v = VENTANAS_FUNCIONES;
  if (v.Activas == 0) return;
  // Tested before the running flags, so a run of this type never reaches DIBFUNSG from here.
  if (core::same_text(input::ParamsCP.TIPEJ, "OPT_AG")) {
    ResultadosAG();
    return;
  }
  if (std::any_of(v.Ejecutando.begin(), v.Ejecutando.end(), [](int f) { return f != 0; })) DIBFUNSG();
}

void DIBFUNSG() {
  int flag = 0;
  if (core::EXISTE("FOBJ", flag) != 0) {
    core::ErrorIrrecuperable("DIBFUNSG");
    return;
  }
  // Leaving here keeps the first-drawing flag set, so the reset and clearing still happen once
  // "FOBJ" exists.
  if (flag == 0) return;
  // Held in a local because every window of this redraw must be cleared; the flag itself drops
  // after the loop.
  const bool first = primer_dibujo() != 0;
  if (first) VtF_reinicio("TODO");
  const int previous = platform::current_window();
  const core::Colores& c = core::COLORES;
  constexpr auto fondo = static_cast<std::size_t>(core::kFondoF);
  // One redraw is one iteration, however many windows show it.
  DIBUJO_F.Contada = false;
  for (int k = 1; k <= VENTANAS_FUNCIONES.NumVentanas && core::STATUS == 0; ++k) {
    const int h = VentanaFunciones(k);
    if (h < 0) continue;
    platform::select_window(h);
    const bool target = platform::gl_select_window(h) == 0;
    // Without a drawing target the histories are still recorded.
    DIBUJO_F.Permitido = target;
    if (first) platform::clear_window(h, c.rojo[fondo], c.verde[fondo], c.azul[fondo], 1.0f);
    if (target) view3d::VtF_inicioMarco(h);
    MFUNS();
    DIBUJO_F.Permitido = true;
    // Set after the first open window: if window 1 is closed, window 2 counts the iteration and
    // window 3 reuses its row.
    DIBUJO_F.Contada = true;
    if (target) view3d::VtF_finMarco(h);
  }
  DIBUJO_F.Contada = false;
  primer_dibujo() = 0;
  core::ESTADO.FuncionesDibujadas = 1;
  // The previously current window may have closed meanwhile; the main window then takes its place.
  platform::select_window(platform::window_exists(previous) ? previous : platform::kMainWindow);
}

}  // namespace graphs

// The main window, the layouts of its panes, the free arrangement of child
// windows, their titles and the stand-alone child windows.
#include "shell/windows.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/colors.hpp"
#include "core/editor_windows.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "shell/menu_state.hpp"
#include "shell/status_bar.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "graphs/function_windows.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "platform/message_box.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"

namespace shell {

using namespace core::literals;

namespace {

// Child windows and splits are placed in units of 9999 across the parent, whatever its size in
// pixels, so a split at 2200 falls at about 22 per cent.
constexpr int kUnidades = 9999;
constexpr std::size_t kLargoTitulo = 175;

// The main window counts as not open here, which keeps close_handle from ever closing it through a
// stored handle.
bool open(int handle) { return handle >= 0 && handle != platform::kMainWindow && platform::window_exists(handle); }

// The handle becomes -1 even when its window had already gone, so a second call on the same slot
// does nothing.
void close_handle(int& handle) {
  if (open(handle)) platform::close_window(handle);
  handle = -1;
}

// Pixels to units of the main window's client area.
int units(int pixels, int extent) { return extent > 0 ? pixels * kUnidades / extent : 0; }

// Depends on the client size stored by MideVentanaPrincipal. The division truncates: 1000 pixels
// of a client width of 1600 become 6249 units. A client size of 0 gives 0.
Rect to_units(const Rect& r) {
  return {units(r.x, VENTANAS.AnchoCliente), units(r.y, VENTANAS.AltoCliente),
          units(r.ancho, VENTANAS.AnchoCliente), units(r.alto, VENTANAS.AltoCliente)};
}

// ---- layouts ---------------------------------------------------------------------

struct Panes {
  // -1 means no window, the same mark that the handle slots use.
  int first = -1, second = -1;
};

// Panes of the current layout that are split again and hold no window of
// their own; they go with the layout.
std::vector<int> divided_panes;

// The window that is split becomes a mere container and is recorded for close_divided_panes. The
// main window is left out of the list because it outlives every layout.
Panes split(int win, bool side_by_side, int position, int style_first, int style_second) {
  Panes p;
  platform::split_window(win, side_by_side, position, style_first, style_second, p.first, p.second);
  if (win != platform::kMainWindow) divided_panes.push_back(win);
  return p;
}

void close_divided_panes() {
  // Inner containers were recorded after the ones that enclose them, so walking backwards closes
  // them first. The copy h takes the reset to -1, and the list is emptied afterwards in one go.
  for (auto it = divided_panes.rbegin(); it != divided_panes.rend(); ++it) {
    int h = *it;
    close_handle(h);
  }
  divided_panes.clear();
}

// Each layout has a single model pane, so slot 0 is the one filled; ConfVentanas_RZK reads it back
// to size the model view.
void model_pane(int handle) {
  VENTANAS.ihModelo[0] = handle;
  LimpiaVentana(handle, core::kFondoM);
}

// The slot counts from 0 and must lie below the text count given to set_counts, because
// TitulosVentanas names that many leading slots.
void text_pane(int slot, int handle, bool toolbar) {
  core::VENTANAS_EDICION.VentanasEdicion[static_cast<std::size_t>(slot)] = handle;
  if (toolbar) platform::install_toolbar(handle, 1, kBarraTextos);
  LimpiaVentana(handle, core::kFondoT);
}

// The slot counts from 0, while the window's title shows slot + 1.
void function_pane(int slot, int handle) {
  VENTANAS.ihFunciones[static_cast<std::size_t>(slot)] = handle;
  LimpiaVentana(handle, core::kFondoF);
}

// Records what the layout about to be built contains; SizeVentana and TitulosVentanas rely on
// these counts later. With keep_texts the text flag survives an optimisation layout that has no
// text panes, although the number of editor windows still drops to 0.
void set_counts(int texts, int functions, bool keep_texts) {
  CONTROL_GEN.iMFlag = 1;
  CONTROL_GEN.iMCount = 1;
  if (!keep_texts) CONTROL_GEN.iTFlag = texts > 0 ? 1 : 0;
  // The editor windows are the layout's text panes, or none (free windows
  // open one by one).
  core::VENTANAS_EDICION.NumVentanasEdicion = texts;
  core::VENTANAS_EDICION.PanelesEdicion = texts > 0 ? 1 : 0;
  CONTROL_GEN.iFFlag = functions > 0 ? 1 : 0;
  CONTROL_GEN.iFCount = functions;
}

// Builds the panes of a layout code; false for an unknown code.
bool build_layout(std::string_view code) {
  // The comparison is exact, so the caller passes the code trimmed. Each known code restores the
  // main window, sets the counts and then splits from the outside in; an unknown code changes
  // nothing here. The BandaU used for two of the splits must have been measured beforehand.
  constexpr int kMain = platform::kMainWindow;
  constexpr int S = kEstiloDividido, T = kEstiloTexto;
  const int allowance = VENTANAS.BandaU;

  if (code == "M") {
    platform::restore_main_window();
    set_counts(0, 0, false);
    // This layout splits nothing: the model is an ordinary child window that nearly fills the
    // client area. If it cannot be opened, the model slot keeps the -1 left by CierraVentanas.
    const int h = platform::open_child_window(kFlagsModeloM, true, 0, 0, 9915, 9640, "");
    if (h >= 0) model_pane(h);
  } else if (code == "MVTM") {
    platform::restore_main_window();
    set_counts(1, 0, false);
    const Panes p = split(kMain, true, 2200, T, 0);
    text_pane(0, p.first, true);
    model_pane(p.second);
  } else if (code == "MVT2M") {
    platform::restore_main_window();
    set_counts(2, 0, false);
    const Panes p = split(kMain, true, 2200, S, 0);
    // The upper text pane gets less than half the height: with a BandaU of 100 the split falls at
    // 4700 instead of 5000.
    const Panes t = split(p.first, false, 5000 - 3 * allowance, T, T);
    text_pane(0, t.first, true);
    text_pane(1, t.second, true);
    model_pane(p.second);
  } else if (code == "MHMT") {
    platform::restore_main_window();
    set_counts(1, 0, false);
    const Panes p = split(kMain, false, 7000, 0, T);
    model_pane(p.first);
    text_pane(0, p.second, true);
  } else if (code == "MHMT2") {
    platform::restore_main_window();
    set_counts(2, 0, false);
    const Panes p = split(kMain, false, 7000, 0, S);
    model_pane(p.first);
    const Panes t = split(p.second, true, 5000, T, T);
    text_pane(0, t.first, true);
    text_pane(1, t.second, true);
  } else if (code == "TMTTT") {
    platform::restore_main_window();
    set_counts(4, 0, false);
    const Panes p = split(kMain, false, 8500, S, S);
    const Panes top = split(p.first, true, 2200, T, 0);
    text_pane(0, top.first, true);
    model_pane(top.second);
    // A position counts within the window being split, so 4000 followed by 5000 of the rest gives
    // the lower strip text panes of about 40, 30 and 30 per cent of the width.
    const Panes bottom = split(p.second, true, 4000, 0, S);
    text_pane(1, bottom.first, false);
    const Panes right = split(bottom.second, true, 5000, 0, 0);
    text_pane(2, right.first, false);
    text_pane(3, right.second, false);
  } else if (code == "OPT_PMNL") {
    platform::restore_main_window();
    // The text flag is kept, so that the optimisation layouts do not lose whether texts were
    // shown.
    set_counts(0, 1, true);
    const Panes p = split(kMain, true, 4000, S, 0);
    function_pane(0, p.first);
    model_pane(p.second);
  } else if (code == "OPT_AG" || code == "OPT_ISO") {
    platform::restore_main_window();
    set_counts(0, 11, true);
    const Panes p = split(kMain, true, 4000, S, S);
    // Left: eight function windows in four rows of two, numbered row by row.
    const Panes columns = split(p.first, true, 5000, S, S);
    for (int c = 0; c < 2; ++c) {
      const int column = c == 0 ? columns.first : columns.second;
      const Panes halves = split(column, false, 5000, S, S);
      for (int h = 0; h < 2; ++h) {
        const Panes rows = split(h == 0 ? halves.first : halves.second, false, 5000, S, S);
        // The panes are built column by column but numbered by rows. For the right column (c = 1)
        // and lower half (h = 1) the slots are 5 and 7, that is, windows 6 and 8.
        function_pane(4 * h + c, rows.first);
        function_pane(4 * h + 2 + c, rows.second);
      }
    }
    // Right: the model window above a band of function windows 9, 10, 11.
    const Panes right = split(p.second, false, 7490 - allowance, 0, S);
    model_pane(right.first);
    // One third, and then half of the remaining two thirds, makes three panes of about equal
    // width.
    const Panes band = split(right.second, true, 3333, S, S);
    function_pane(8, band.first);
    const Panes rest = split(band.second, true, 5000, S, S);
    function_pane(9, rest.first);
    function_pane(10, rest.second);
  } else {
    return false;
  }
  return true;
}

// Lays n windows over an area: the arrangements of the free layout.
void grid(std::span<Rect> out, const Rect& area, int n, int columns) {
  // Rounds up: 7 windows in 2 columns need 4 rows, and the last cell stays empty.
  const int rows = (n + columns - 1) / columns;
  for (int i = 0; i < n; ++i) {
    const int r = i / columns, c = i % columns;
    // Multiplying before dividing keeps rounding from adding up over the rows: a height of 1002 in
    // 4 rows starts them at 0, 250, 501 and 751, each 250 high, so no two overlap. The span must
    // hold at least n rectangles.
    out[static_cast<std::size_t>(i)] = {area.x + c * area.ancho / columns, area.y + r * area.alto / rows,
                                        area.ancho / columns, area.alto / rows};
  }
}

std::string numbered_title(std::string_view kind, int number, std::string_view title) {
  // I2 pads with a blank, so window 3 of the kind "Modelo " is titled "Modelo (v 3): " and then
  // the problem title.
  return std::string(kind) + "(v" + core::fmt("(I2)", {number}) + "): " + std::string(title);
}

}  // namespace

// ---- state --------------------------------------------------------------------------------

void IniControlGeneral() {
  EscalaPantalla();
  // ConfVentanas_RZK refuses to work unless this is 1.
  CONTROL_GEN.ModoSplit = 1;
  // With 0 the next PreparaVentanaPrincipal places the main window; after that it leaves position
  // and size alone.
  CONTROL_GEN.VentanaAbierta = 0;
  // Layout codes are stored blank-padded to 8 characters, which is why their readers trim them
  // before comparing.
  CONTROL_GEN.ConfVentIni = core::padded("M", 8);
  CONTROL_GEN.ConfVent = CONTROL_GEN.ConfVentIni;
  CONTROL_GEN.iMFlag = 1;
  CONTROL_GEN.iMCount = 1;
  CONTROL_GEN.iFFlag = 0;
  CONTROL_GEN.iFCount = 0;
  CONTROL_GEN.iFFlagAbrir = 0;
  CONTROL_GEN.iTFlag = 0;
  CONTROL_GEN.iTFlagAbrir = 0;
  core::VENTANAS_EDICION.NumVentanasEdicion = 0;
  core::VENTANAS_EDICION.PanelesEdicion = 0;
  CONTROL_GEN.VentMensajesAbierta = 0;
  CONTROL_GEN.PrimeraLineaMensajes = 1;
  CONTROL_GEN.NPartesBarra = 6;
  close_handle(VENTANAS.ihAvisos);
}

void EscalaPantalla() {
  CONTROL_GEN.AnchoPantalla = platform::screen_info(1);
  CONTROL_GEN.AltoPantalla = platform::screen_info(2);
  // The factor is 1/1024, so a screen of 1024 by 768 has scale 1. At 1920 by 1080 the two scales
  // are 1.875 and 1.40625, and their mean is 1.640625.
  CONTROL_GEN.EscalaX = static_cast<float>(CONTROL_GEN.AnchoPantalla) * 0.0009765625f;
  CONTROL_GEN.EscalaY = static_cast<float>(CONTROL_GEN.AltoPantalla) / 768.0f;
  CONTROL_GEN.Escala = (CONTROL_GEN.EscalaX + CONTROL_GEN.EscalaY) * 0.5f;
}

// Can be called again: the window is placed once, but the menus and the status bar are set up on
// each call to suit the current problem type.
void PreparaVentanaPrincipal() {
  if (CONTROL_GEN.VentanaAbierta == 0) {
    if (CONTROL_GEN.AnchoPantalla <= 0 || CONTROL_GEN.AltoPantalla <= 0) EscalaPantalla();
    const float w = static_cast<float>(CONTROL_GEN.AnchoPantalla);
    const float h = static_cast<float>(CONTROL_GEN.AltoPantalla);
    // The window takes 80 per cent of the screen each way: at 1920 by 1080 it stands at 192, 54
    // and measures 1536 by 864.
    platform::place_main_window(static_cast<int>(0.10f * w), static_cast<int>(0.05f * h),
                                static_cast<int>(0.80f * w), static_cast<int>(0.80f * h), kMenuInicio,
                                kFlagsPrincipal);
    LimpiaVentana(platform::kMainWindow, core::kFondoVM);
    platform::set_window_icon(platform::kMainWindow, kIconoPrincipal);
  }

  // The order counts: everything is switched off first, then the minimum is switched on, and the
  // refresh comes last. For ANAL and DISE the blocks below switch off further menus.
  ActMenusVentanas("DesactivarTodo");
  ActMenusVentanas("ActivarMin");
  ActMenusVentanas("Actualizar");
  if (core::same_text(input::ParamsCP.TIPPROB, "ANAL")) {
    ActMenusResultados("DesactivarTodo");
  } else if (core::same_text(input::ParamsCP.TIPPROB, "DISE")) {
    ActMenusOptimizacion("DesactivarTodo");
    ActMenusResultados("DesactivarTodo");
  }

  DefBarraEstado(1);
  CONTROL_GEN.VentanaAbierta = 1;
}

// Fills the pixel sizes on which every conversion to units rests, so it must run before
// SizeVentana and build_layout after the main window has changed size. The caller's current window
// is put back at the end if it still exists.
void MideVentanaPrincipal() {
  const int saved = platform::current_window();
  platform::select_window(platform::kMainWindow);

  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  VENTANAS.AnchoCliente = m.client_width;
  VENTANAS.AltoCliente = m.client_height;
  VENTANAS.xExterior = m.outer_x;
  VENTANAS.yExterior = m.outer_y;
  VENTANAS.xCliente = m.client_x;
  VENTANAS.yCliente = m.client_y;

  // Title bar, menu bar and upper border; the left border goes to the status bar.
  const int top_band = m.client_y - m.outer_y;
  VENTANAS.BordeIzq = m.client_x - m.outer_x;
  VENTANAS.Banda = static_cast<int>(0.345f * static_cast<float>(top_band));
  // A top band of 60 pixels gives a Banda of 20, and with a client height of 800 that is 249
  // units.
  VENTANAS.BandaU = units(VENTANAS.Banda, VENTANAS.AltoCliente);
  VENTANAS.UnidadesX = kUnidades;
  VENTANAS.UnidadesY = kUnidades;

  // The frame of a child window, from a probe at the toolkit's default place.
  VENTANAS.BordeH = VENTANAS.BordeV = VENTANAS.BordeHU = VENTANAS.BordeVU = 0;
  // If the probe cannot be opened, the four frame sizes stay at the 0 just set.
  const int probe = platform::open_child_window(kFlagsSonda, true, 0, 0, 0, 0, "");
  if (probe >= 0) {
    platform::select_window(probe);
    const platform::WindowMetrics p = platform::window_metrics(probe);
    VENTANAS.BordeH = p.client_x - m.client_x - 1;
    // The horizontal border is added to the vertical one. With the main client area at 100, 150
    // and the probe's at 109, 180, BordeH is 8 and BordeV is 29 + 8 = 37.
    VENTANAS.BordeV = p.client_y - m.client_y - 1 + VENTANAS.BordeH;
    VENTANAS.BordeHU = units(VENTANAS.BordeH, VENTANAS.AnchoCliente);
    VENTANAS.BordeVU = units(VENTANAS.BordeV, VENTANAS.AltoCliente);
    platform::close_window(probe);
  }

  VENTANAS.FactorZoom = {1.0f, 1.0f};
  platform::select_window(platform::window_exists(saved) ? saved : platform::kMainWindow);
}

// ---- layouts --------------------------------------------------------------------------------

int ConfVentanas_RZK() {
  // Rebuilds the whole window arrangement from ConfVent: measure, compute the free rectangles,
  // close the old panes, build the new ones, refresh the menus, then size the model and graph
  // views. Returns 1 without touching a window when the split mode is off, and also 1 after an
  // unknown code.
  if (CONTROL_GEN.ModoSplit != 1) return 1;
  platform::select_window(platform::kMainWindow);
  MideVentanaPrincipal();
  SizeVentana("TODO");
  // Copied before build_layout replaces the function counts; it is the fallback size for the
  // graphs when the new layout has no function pane.
  const Rect free_function1 = VENTANAS.rFunciones[0];
  // The panes that hold windows go first, then the containers around them. All slots are -1
  // afterwards, so a pane that the new layout does not fill reads as closed.
  CierraVentanas("TODO");
  close_divided_panes();

  const std::string code(core::trimmed(CONTROL_GEN.ConfVent));
  const bool built = build_layout(code);
  // The old panes are already closed by now. After the notice the routine carries on, so that
  // menus and graph sizes match the empty main window.
  if (!built) {
    const std::string line = "** ERROR ** en ConfVentanas_RZK. Conf " + code + std::string(" no válida"_l1);
    core::AVISOS("ERROR_NoA", std::array<std::string, 1>{line}, static_cast<int>(line.size()), 1);
  }

  ActMenusBH("CambioConfVents");
  ActMenusVentanas("Actualizar");
  EstadoModeloDibujo("Actualizar");
  ActMenusResultados("Actualizar");

  const int model = VENTANAS.ihModelo[0];
  // Skipped after an unknown code or a failed opening, when the slot still holds -1.
  if (open(model)) {
    platform::select_window(model);
    view3d::DimVentanaModelo(1);
  }

  // The graphs take the drawable size of function pane 1; with no function
  // pane, that of function window 1 of the free arrangement less its frame.
  const int f1 = VENTANAS.ihFunciones[0];
  if (open(f1)) {
    const platform::PixelRect r = platform::client_rect(f1);
    graphs::PosVentanasFunciones(r.width, r.height);
  } else {
    // The frame may be larger than a rectangle that was never computed; the limit at 0 keeps
    // negative sizes away from the graphs.
    graphs::PosVentanasFunciones(std::max(0, free_function1.ancho - VENTANAS.BordeH),
                                 std::max(0, free_function1.alto - VENTANAS.BordeV));
  }
  return built ? 0 : 1;
}

int AbreVentanas(std::string_view kind) {
  // The split mode is always on: every kind opens the whole layout.
  (void)kind;
  return ConfVentanas_RZK();
}

// Closes by kind and sets each slot to -1, but leaves the counts in CONTROL_GEN as they are. The
// result is 1 whether or not a window was open.
int CierraVentanas(std::string_view kind) {
  const bool todo = core::same_text(kind, "TODO");
  // Every slot is walked, not only the first count: a reset of the counts
  // must not leave windows open that no handle would close any more.
  if (todo || core::same_text(kind, "MODE"))
    for (int& h : VENTANAS.ihModelo) close_handle(h);
  if (todo || core::same_text(kind, "FUNC"))
    for (int& h : VENTANAS.ihFunciones) close_handle(h);
  if (todo || core::same_text(kind, "TEXT"))
    for (int& h : core::VENTANAS_EDICION.VentanasEdicion) close_handle(h);
  if (todo || core::same_text(kind, "AVIS")) close_handle(VENTANAS.ihAvisos);
  return 1;
}

// Computes the free arrangement in pixels and in units without moving a window. Returns 0 after a
// message box when a count has no arrangement; what was stored before that point remains.
int SizeVentana(std::string_view kind) {
  const int W = VENTANAS.AnchoCliente, H = VENTANAS.AltoCliente;
  const bool todo = core::same_text(kind, "TODO");
  const bool functions = CONTROL_GEN.iFFlag != 0 && CONTROL_GEN.iFCount > 0;

  // The function area takes the left 0.4 W; text and model share the rest.
  const Rect farea{0, 0, functions ? static_cast<int>(0.4f * static_cast<float>(W)) : 0, H};
  // For a client width of 1510 with functions shown, farea is 604 wide and 906 remain. Under MVTM
  // the text then takes 317 from x = 604 and the model 589 from x = 921; as the model gets the
  // remainder, the areas meet without a gap.
  const int x0 = farea.ancho, wr = W - x0;
  const std::string code(core::trimmed(CONTROL_GEN.ConfVent));
  Rect text{}, model{x0, 0, wr, H};
  if (code == "T") {
    text = {x0, 0, wr, H};
    model = {};
  } else if (code == "MVTM" || code == "MVT2M" || code == "TMTTT") {
    const int tw = static_cast<int>(0.35f * static_cast<float>(wr));
    text = {x0, 0, tw, H};
    model = {x0 + tw, 0, wr - tw, H};
  } else if (code == "MHMT" || code == "MHMT2") {
    const int th = static_cast<int>(0.3f * static_cast<float>(H));
    text = {x0, 0, wr, th};
    model = {x0, th, wr, H - th};
  }
  // The text rectangle is stored for every kind, even when just the model or the functions were
  // asked for.
  VENTANAS.rTextos[0] = text;
  VENTANAS.rTextosU[0] = to_units(text);

  if (todo || core::same_text(kind, "MODE")) {
    auto& r = VENTANAS.rModelo;
    switch (CONTROL_GEN.iMCount) {
      case 1:
        r[0] = model;
        break;
      case 2:
        grid(r, model, 2, 2);
        break;
      case 3:
        // Three model windows: one of full height on the left and two stacked on the right.
        r[0] = {model.x, model.y, model.ancho / 2, model.alto};
        r[1] = {model.x + model.ancho / 2, model.y, model.ancho / 2, model.alto / 2};
        r[2] = {model.x + model.ancho / 2, model.y + model.alto / 2, model.ancho / 2, model.alto / 2};
        break;
      case 4:
        grid(r, model, 4, 2);
        break;
      default:
        platform::message_box("Mp_Ventanas", "Fallo en SizeVentana, iMCount no válido"_l1,
                              platform::BoxIcon::Stop);
        return 0;
    }
    // Entries beyond iMCount are converted as well, from the pixels they already held.
    for (std::size_t i = 0; i < r.size(); ++i) VENTANAS.rModeloU[i] = to_units(r[i]);
  }

  if ((todo || core::same_text(kind, "FUNC")) && functions) {
    auto& r = VENTANAS.rFunciones;
    const int n = CONTROL_GEN.iFCount;
    // Arrangements exist for 1, 4, 6 and 7 to 11 windows; 2, 3, 5 or more than 11 end in the
    // message below.
    if (n == 1) {
      r[0] = farea;
    } else if (n == 4) {
      grid(r, farea, 4, 2);
    } else if (n == 6) {
      // Six windows: four in the upper half and two below in two thirds of the rest. With a height
      // of 800 the lower pair starts at 400 and is 266 high, leaving 134 free at the bottom.
      const Rect upper{farea.x, farea.y, farea.ancho, farea.alto / 2};
      grid(r, upper, 4, 2);
      const int rest = farea.alto - upper.alto;
      const Rect lower{farea.x, farea.y + upper.alto, farea.ancho, 2 * rest / 3};
      // The subspan makes the lower pair windows 5 and 6; without it they would overwrite the
      // first two.
      grid(std::span<Rect>(r).subspan(4), lower, 2, 2);
    } else if (n >= 7 && n <= 11) {
      grid(r, farea, n, 2);
    } else {
      platform::message_box("Mp_Ventanas", "Fallo en SizeVentana, iFCount no valido",
                            platform::BoxIcon::Stop);
      return 0;
    }
    for (std::size_t i = 0; i < r.size(); ++i) VENTANAS.rFuncionesU[i] = to_units(r[i]);
  }
  return 1;
}

// ---- titles and stand-alone windows ------------------------------------------------------------

std::string titulo_principal() {
  std::string t = std::string(core::trimmed(input::NOMPROG)) + " - " +
                  std::string(core::trimmed(input::ParamsCP.TITU)) + " [" +
                  std::string(core::trimmed(core::FICHSES.NFENT)) + "]";
  // The cut loses the closing bracket, so the ending supplies it again; a shortened title is 180
  // characters long.
  if (t.size() > kLargoTitulo) t = t.substr(0, kLargoTitulo) + " ...]";
  return t;
}

void TitulosVentanas(std::string_view mode) {
  // The mode is trimmed and put in capitals, so blanks and small letters do not matter. A mode
  // that matches none of the names changes no title.
  const std::string m = core::upper_az(core::trimmed(mode));
  const bool todas = m == "TODAS";
  if (todas || m == "VMARCO") {
    platform::set_window_title(platform::kMainWindow, titulo_principal());
    platform::set_window_icon(platform::kMainWindow, kIconoPrincipal);
  }
  if (todas || m == "VHIJAS") {
    const std::string title(core::trimmed(input::ParamsCP.TITU));
    auto name = [&](std::span<const int> handles, std::string_view kind, int icon) {
      for (std::size_t i = 0; i < handles.size(); ++i) {
        // Closed slots are skipped but still count, so a window keeps the number of its slot
        // whichever others are open.
        if (!open(handles[i])) continue;
        platform::set_window_title(handles[i], numbered_title(kind, static_cast<int>(i) + 1, title));
        platform::set_window_icon(handles[i], icon);
      }
    };
    name(VENTANAS.ihModelo, "Modelo ", kIconoModelo);
    name(VENTANAS.ihFunciones, "Funciones ", kIconoFunciones);
    // The text panes of a layout; free editor windows keep the titles of their files.
    const core::EdicionVentanas& e = core::VENTANAS_EDICION;
    // The first NumVentanasEdicion slots are taken, so that count must not exceed the size of the
    // handle array.
    if (e.PanelesEdicion != 0)
      name(std::span<const int>(e.VentanasEdicion).first(static_cast<std::size_t>(e.NumVentanasEdicion)), "Textos ",
           kIconoTextos);
  }
}

void VentanaAvisos() {
  // An open notices window is kept as it is, so repeated calls do not pile up windows.
  if (open(VENTANAS.ihAvisos)) return;
  const int frames = 3 * VENTANAS.BordeHU;
  // The same extent serves as width and height. 0.45 of 9999 is 4499; with a larger AvisosAncho
  // and a border of 50 units, 4499 - 150 = 4349 remains. The lower limit of 1 covers borders wider
  // than the window.
  const int extent = std::max(1, std::min(static_cast<int>(0.45f * kUnidades), VENTANAS.AvisosAncho) - frames);
  const int h = platform::open_child_window(kFlagsAvisos, false, 100, 100, extent, extent, "Avisos");
  if (h < 0) return;
  VENTANAS.ihAvisos = h;
  LimpiaVentana(h, core::kFondoT);
  platform::set_window_title(h, "Avisos");
  platform::set_window_icon(h, kIconoTextos);
}

// Placed and sized in pixels, unlike the other child windows. The handle belongs to the caller:
// CierraVentanas has no slot for it, and a negative value tells that the window did not open.
void VentanaSuperficie(int& handle) {
  handle = platform::open_child_window_pixels(kFlagsSuperficie, 50, 100, 700, 700,
                                              "Ventana de la superficie del problema");
  if (handle >= 0) LimpiaVentana(handle, core::kFondoF);
}

void LimpiaVentana(int window, int colour) {
  // Colour numbers start at 1, and one outside the table leaves the window neither selected nor
  // cleared.
  if (colour < 1 || colour > core::kColourRoom) return;
  const auto i = static_cast<std::size_t>(colour);
  // The window stays current after the call, so callers that need another one must select it
  // themselves, as ConfVentanas_RZK does with the model pane.
  platform::select_window(window);
  platform::clear_window(window, core::COLORES.rojo[i], core::COLORES.verde[i], core::COLORES.azul[i], 1.0f);
}

}  // namespace shell

// Menu and toolbar state from the model, results and display state.
#include "shell/menu_state.hpp"

#include <array>
#include <initializer_list>
#include <string>

#include "analysis/analysis_state.hpp"
#include "core/editor_windows.hpp"
#include "core/notices.hpp"
#include "shell/windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "platform/toolkit.hpp"
#include "view3d/view_state.hpp"

namespace shell {

using namespace core::literals;

namespace {

// ---- windows that carry items -------------------------------------------------

int model_window() { return VENTANAS.ihModelo[0]; }
// A negative number from here or from model_window() means that window is not open, and the
// helpers below test for it.
int text_window() { return core::VENTANAS_EDICION.VentanasEdicion[0]; }

// Skips the whole list when the window number is negative, so callers pass model_window() without
// testing it first. Only the enabled flag changes; check marks stay as they were.
void enable(int win, std::initializer_list<int> items) {
  if (win < 0) return;
  for (int item : items) platform::set_item_enabled(win, item, true);
}
// Counterpart of enable, with the same skip for a window that is not open. It does not uncheck: a
// mark set earlier is removed only by a later NoPulsado or refresh.
void disable(int win, std::initializer_list<int> items) {
  if (win < 0) return;
  for (int item : items) platform::set_item_enabled(win, item, false);
}
// Works on one window and leaves the enabled flag alone, unlike pressed(), which goes to three
// windows and may enable the item.
void check(int win, int item, bool on) {
  if (win >= 0) platform::set_item_checked(win, item, on);
}
// Sends each item through ActElementosBH, so it reaches the main, model and text windows, where
// enable and disable reach just the one they are given.
void bh(std::string_view mode, std::initializer_list<int> items) {
  for (int item : items) ActElementosBH(item, mode);
}
// The two directions are not symmetric: true enables the item and checks it, false only unchecks
// it and leaves it enabled or disabled as it was. A refresh through this helper can therefore
// enable an item.
void pressed(int item, bool on) { ActElementosBH(item, on ? "Pulsado" : "NoPulsado"); }

// ---- model, results and display state ------------------------------------------------

const view3d::AtribDibujo& atrib() { return view3d::ATRIB_DIBUJO; }
// Returned as a mutable reference because the drawing model and the mouse modes are written
// through it. atrib() is read-only, so writes to the display attributes name view3d::ATRIB_DIBUJO
// directly.
view3d::Interaccion& inter() { return view3d::INTERACCION; }

// Pin and rigid bars can both be present. Code that must pick one kind lets rigid bars win, so
// test rigid_bars() as well before treating a model as pin-jointed only.
bool pin_bars() { return core::TAMMODELO.HayBNAE != 0; }
bool rigid_bars() { return core::TAMMODELO.HayBNRE != 0; }
bool has_bars() { return pin_bars() || rigid_bars(); }
bool has_plane() { return core::TAMMODELO.HayEPTP != 0 || core::TAMMODELO.HayEPDP != 0; }
bool has_elements() { return has_bars() || has_plane(); }
// Displacements stand for the whole set of results: this one flag decides which toolbar ActMenusBH
// puts in slot 3.
bool results_exist() { return analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0; }

// ---- ActElementosBH ------------------------------------------------------------------

enum class Modo { Activo, Inactivo, Pulsado, NoPulsado, InvertirActivo, InvertirPulsado, Otro };

// Turns the word into an enum once per call, so the comparisons are not repeated for each window.
// An unknown word becomes Otro instead of failing here, because the notice is given per window in
// apply.
Modo modo_elemento(std::string_view mode) {
  if (core::same_text(mode, "Activo")) return Modo::Activo;
  if (core::same_text(mode, "Inactivo")) return Modo::Inactivo;
  if (core::same_text(mode, "Pulsado")) return Modo::Pulsado;
  if (core::same_text(mode, "NoPulsado")) return Modo::NoPulsado;
  if (core::same_text(mode, "InvertirActivo")) return Modo::InvertirActivo;
  if (core::same_text(mode, "InvertirPulsado")) return Modo::InvertirPulsado;
  return Modo::Otro;
}

// Changes one item in one window that the caller has already found to exist. The original word
// comes along with the enum only so that the notice can quote it.
void apply(int win, int item, Modo modo, std::string_view mode) {
  switch (modo) {
    case Modo::Activo:
      platform::set_item_enabled(win, item, true);
      break;
    case Modo::Inactivo:
      platform::set_item_enabled(win, item, false);
      break;
    case Modo::Pulsado:
      platform::set_item_enabled(win, item, true);
      platform::set_item_checked(win, item, true);
      break;
    // Leaves the enabled flag alone, so this does not undo the enabling done by Pulsado.
    case Modo::NoPulsado:
      platform::set_item_checked(win, item, false);
      break;
    case Modo::InvertirActivo:
      // The flag is read from this same window, so each window flips its own state. An item
      // enabled in the main window and disabled in the model window ends up the other way round in
      // both.
      platform::set_item_enabled(win, item, !platform::item_enabled(win, item));
      break;
    case Modo::InvertirPulsado:
      // As with InvertirActivo, the decision is taken per window. Only the checking direction
      // enables the item.
      if (platform::item_checked(win, item)) {
        platform::set_item_checked(win, item, false);
      } else {
        platform::set_item_enabled(win, item, true);
        platform::set_item_checked(win, item, true);
      }
      break;
    case Modo::Otro: {
      // The fixed text takes 36 characters, so a mode word of 14 fills the 50 exactly. The same 50
      // is passed to AVISOS below; keep both equal.
      const std::string line = core::padded(
          "En ActElementosBH. Modo *" + std::string(core::trimmed(mode)) + std::string("* no válido"_l1), 50);
      core::AVISOS("ATENCION_NoA", std::array<std::string, 1>{line}, 50, 1);
      break;
    }
  }
}

// ---- check marks of the results ---------------------------------------------------------

constexpr std::array<int, 6> kEsfuerzos{40131, 40126, 40133, 40135, 40136, 40132};
// Used for clearing, so it must hold every stress item that can be checked below: the three for
// bars first, then the ten of kTensionesPlanas.
constexpr std::array<int, 13> kTensiones{40167, 40219, 40169, 40140, 40138, 40142, 40143,
                                         40139, 40220, 40144, 40146, 40137, 40249};
// The position is the component number minus one, so the order matters: component 1 is 40140 and
// component 9 is 40137.
constexpr std::array<int, 10> kTensionesPlanas{40140, 40138, 40142, 40143, 40139,
                                               40220, 40144, 40146, 40137, 40249};

// Reads the quantity shown at the moment of the call, so a change of TIPO_RESUL.Tipo shows in the
// menus only after the next refresh.
bool kind_is(std::string_view kind) { return core::same_text(view3d::TIPO_RESUL.Tipo, kind); }

// Rewrites the marks of the model window from the current state and does nothing if that window is
// not open. It changes no enabled flag; that belongs to the Activar and Desactivar modes.
void actualizar_resultados() {
  const int w = model_window();
  if (w < 0) return;
  check(w, 40307, kind_is("GEOM"));
  check(w, 40155, kind_is("PROP"));
  // Only sets the mark. Clearing it is left to EstadoModeloDibujo("Actualizar"), which writes
  // 40300 from the same flag in both directions.
  if (atrib().Cargas) check(w, 40300, true);
  check(w, 40168, kind_is("MATE"));
  check(w, 40116, atrib().Deformada);
  check(w, 40123, atrib().Indeformada);
  check(w, 40125, atrib().Restricciones);
  // The display flag may stay on from another model, so the mark also requires plane elements.
  check(w, 40141, has_plane() && atrib().MallaElementos);
  check(w, 40332, has_plane() && atrib().Implosion);
  check(w, 4005, atrib().NumerarNudos);
  check(w, 4003, atrib().NumerarBarras);
  check(w, 4006, atrib().NumerarElementosFinitos);
  check(w, 4010, atrib().EtiquetarNudos);
  check(w, 4009, atrib().EtiquetarElementos);
  check(w, 4011, atrib().EtiquetarElementosFinitos);
  check(w, 40252, atrib().EjesElementos);
  check(w, 40336, atrib().Valores);
  check(w, 40248, kind_is("DESP"));
  check(w, 40314, kind_is("FUNU"));
  check(w, 40313, kind_is("REAC"));

  // All six are cleared before one is set; otherwise the mark of the previous component would
  // remain when the component or the kind of quantity changes.
  for (int item : kEsfuerzos) check(w, item, false);
  if (kind_is("ESFU")) {
    const int c = view3d::TIPO_RESUL.CompEsfuerzo;
    // Components 1 to 6 and 7 to 12 share the six items. Component 6 and component 12 both give
    // index 5, item 40132, while 7 gives index 0, item 40131. Values outside 1 to 12 leave all six
    // clear.
    if (c >= 1 && c <= 12) check(w, kEsfuerzos[static_cast<std::size_t>((c - 1) % 6)], true);
  }

  // The full list is cleared, bar and plane items alike, so marks do not survive a change from one
  // element type to the other.
  for (int item : kTensiones) check(w, item, false);
  if (kind_is("TENS")) {
    const int c = view3d::TIPO_RESUL.CompTension;
    // The same component number means different items by element type: 2 marks 40219 when there
    // are bars and 40138 when there are only plane elements. A model with both follows the bar
    // numbering, where components other than 1, 2, 3 and 6 mark nothing.
    if (has_bars()) {
      if (c == 1) check(w, 40167, true);
      if (c == 2 || c == 3) check(w, 40219, true);
      if (c == 6) check(w, 40169, true);
    } else if (has_plane()) {
      // The range test also guards the array index; component 0 marks nothing.
      if (c >= 1 && c <= 10) check(w, kTensionesPlanas[static_cast<std::size_t>(c - 1)], true);
    }
  }
}

// ---- layout items ------------------------------------------------------------------------

struct LayoutItem {
  // Compared with CONTROL_GEN.ConfVent to find the layout in use.
  std::string_view code;
  int item;
};
// The codes are all different, so at most one layout item is pressed at a time. A new layout needs
// an entry here to be both released and pressed by the refresh.
constexpr std::array<LayoutItem, 6> kLayoutItems{{{"M", 20005},
                                                  {"MVTM", 4000},
                                                  {"MHMT", 4004},
                                                  {"MVT2M", 4013},
                                                  {"MHMT2", 4007},
                                                  {"TMTTT", 4016}}};

// ---- views ---------------------------------------------------------------------------------

struct ViewItem {
  // Compared with the NombreVista attribute of the display state.
  std::string_view name;
  int item;
};
// Serves both to clear the view marks and to find the current one. A view name that is not listed
// leaves all ten unchecked.
constexpr std::array<ViewItem, 10> kViewItems{{{"VistaXY", 40078},
                                               {"VistaXYN", 40258},
                                               {"VistaXZ", 40079},
                                               {"VistaXZN", 40259},
                                               {"VistaYZ", 40077},
                                               {"VistaYZN", 40257},
                                               {"VistaXYZ1", 40311},
                                               {"VistaXYZ2", 20022},
                                               {"VistaXYZ3", 20023},
                                               {"VistaXYZ4", 20024}}};

// The saved copy of the drawing model.
struct ModeloDibujo {
  // The defaults describe the linear model alone, the same state that "DesactivarModeloDibujo"
  // sets. Restoring before anything was saved therefore gives the linear model. The field order
  // matters, since the values are filled in by position.
  int solido = 0, alambre = 0, puntos = 0, lineal = 1, aristas = 0;
};
// A single slot: a second save replaces the first, and restoring does not empty it, so the same
// copy can be restored again.
ModeloDibujo modelo_guardado;

// Writes all five flags together, four in the interaction state and the edges flag in the display
// attributes. Menu items are not touched; they follow at the next "Actualizar".
void set_drawing_model(const ModeloDibujo& m) {
  inter().ModeloSolido = m.solido;
  inter().ModeloAlambrico = m.alambre;
  inter().ModeloPuntos = m.puntos;
  inter().ModeloLineal = m.lineal;
  view3d::ATRIB_DIBUJO.SolidoBordes = m.aristas;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void ActElementosBH(int item, std::string_view mode) {
  const Modo modo = modo_elemento(mode);
  // The window numbers are looked up on each call, so windows opened or closed since the last one
  // are taken into account.
  for (int win : {static_cast<int>(platform::kMainWindow), model_window(), text_window()}) {
    // A number can be non-negative while its window no longer exists, hence both tests. An unknown
    // mode is reported from apply, so windows skipped here give no notice.
    if (win < 0 || !platform::window_exists(win)) continue;  // that window is not open
    apply(win, item, modo, mode);
  }
}

void ActMenusResultados(std::string_view mode) {
  const int main = platform::kMainWindow;
  const int w = model_window();

  if (core::same_text(mode, "ActivarDatos")) {
    enable(main, {40208, 40120, 40157});
    enable(w, {40307, 40155, 40168, 40206, 40180, 40072, 40125, 4005, 4010, 40252});
    // The else branch takes in every model without plane elements, including one with no elements
    // at all.
    if (has_plane())
      enable(w, {40141, 40332, 4006, 4011});
    else
      enable(w, {4003, 4009});
  } else if (core::same_text(mode, "ActivarTodo")) {
    enable(main, {40208, 40120, 40072, 40157, 40100});
    enable(w, {40116, 40123, 40307, 40155, 40168, 40206, 40180});
    // These go through ActElementosBH and so reach the main and text windows too, not just the
    // model window.
    bh("Activo", {20014, 40333, 40185, 20003, 20004, 40263, 40299, 40297});
    enable(w, {40125, 4005, 4010, 40248, 40314, 40313});
    // With pin-jointed bars alone, 40131 is the only one of the six force items enabled. As soon
    // as there is a rigid bar, the next branch enables all six.
    if (pin_bars() && !rigid_bars()) {
      enable(w, {4003, 4009, 40252, 40131, 4002, 40167, 40219, 40169});
    } else if (rigid_bars()) {
      enable(w, {4003, 4009, 40252, 40131, 40126, 40133, 40135, 40136, 40132, 40167, 40219, 40169});
    } else if (has_plane()) {
      // Reached only when the model has no bars. The ten stress items are those of
      // kTensionesPlanas, followed by the two that depend on plane elements.
      enable(w, {4006, 4011, 40140, 40138, 40142, 40143, 40139, 40220, 40144, 40146, 40137, 40249,
                 40141, 40332});
    }
  } else if (core::same_text(mode, "DesactivarTodo")) {
    disable(main, {40208, 40120, 40072, 40157, 40100});
    // Bar and plane items are listed together without asking what the model contains, so the
    // result does not depend on the element flags at the time of the call.
    disable(w, {40307, 40155, 40168, 40206, 40180, 20014, 40333, 40185, 20004, 20003, 40297,
                40299, 40252, 40116, 40123, 40125, 40141, 40332, 4005,  4003,  4006,  4010,
                4009,  4011,  40131, 4002,  40248, 40314, 40313, 40126, 40133, 40135, 40136,
                40132, 40167, 40219, 40169, 40140, 40138, 40142, 40143, 40139, 40220, 40146,
                40144, 40137, 40249, 40329});
  } else if (core::same_text(mode, "Actualizar")) {
    actualizar_resultados();
  }
}

// The target window differs by mode: "ActivarMin" and "DesactivarTodo" act mainly on the current
// window, the other modes on the main and model windows. For the first two, the caller must have
// the intended window selected.
void ActMenusVentanas(std::string_view mode) {
  const int main = platform::kMainWindow;
  const int w = model_window();

  if (core::same_text(mode, "ActivarMin")) {
    enable(platform::current_window(),
           {40013, 40031, 40145, 40073, 40198, 40159, 20005, 4000, 4004, 4016, 40083});
  } else if (core::same_text(mode, "ActivarTodo")) {
    enable(main, {40013, 40009, 20012, 40198, 20009, 20010, 40174, 40008, 1355,  40014, 40020,
                  40083, 40028, 40035, 40031, 40145, 40073, 40115, 40082, 40159, 40012, 40110,
                  40032, 40102, 40104, 40106, 40070, 40294, 40290, 40261, 40058});
    enable(w, {40023, 40300, 40297, 40299, 40263});
    bh("Activo", {40245, 40252, 40163, 40162, 40209, 40237, 4027, 40152});
    enable(w, {20005, 4000, 4004, 4016, 40165, 40161, 40069, 40160, 40003});
  } else if (core::same_text(mode, "ActivarUlvo")) {
    // Here the layout and drawing-mode items, such as 20005 and 40165, are enabled in the main
    // window, while "ActivarTodo" enables them in the model window.
    enable(main, {40013, 40198, 20009, 40174, 40014, 40020, 40028, 40031, 40145, 40073, 40115, 40159,
                  40110, 40032, 40102, 40104, 40106, 40070, 40058, 40294, 20005, 4000,  4004,  4016});
    bh("Activo", {40245, 40252});
    enable(main, {40165, 40161, 40069, 40160, 40003});
    bh("Activo", {40245, 40252});
    enable(w, {40300, 40023, 40263, 40297, 40299, 40290, 40261});
    bh("Activo", {40163, 40162, 40209, 40237, 4027, 40152});
  } else if (core::same_text(mode, "DesactivarTodo")) {
    // Read once so that both disable calls act on the same window, with the ActElementosBH calls
    // in between.
    const int cur = platform::current_window();
    disable(cur, {40013, 40009, 20012, 40198, 20009, 20010, 40174, 40014, 40020, 40028, 40035, 40031,
                  40081, 40092, 4008,  40037, 40158, 40145, 40073, 40082, 40159, 40012, 40110, 40122,
                  40101, 40103, 40032, 40102, 40104, 40106, 40058, 40023, 40297, 40300, 40299, 40263});
    bh("Inactivo", {40245, 40252, 40163, 40162, 40209, 40237, 4027, 40152});
    disable(cur, {40165, 40161, 40069, 40160, 40099, 20005, 4000, 4004, 4016, 40003});
  } else if (core::same_text(mode, "Actualizar")) {
    // Every layout item is released before the current one is pressed, so the previous layout does
    // not stay marked. With ConfVent "MVTM" all six are released and then 4000 is pressed.
    for (const auto& l : kLayoutItems) ActElementosBH(l.item, "NoPulsado");
    for (const auto& l : kLayoutItems)
      if (core::same_text(CONTROL_GEN.ConfVent, l.code)) ActElementosBH(l.item, "Pulsado");
    EstadoModeloDibujo("Actualizar");
    // Pressing goes to the three windows and enables the item when the flag is on; the three
    // checks that follow touch the model window alone.
    pressed(40245, atrib().EjesModelo);
    pressed(40252, atrib().EjesElementos);
    check(w, 40250, atrib().RangoColores);
    check(w, 40328, atrib().PaletaGrises);
    check(w, 40331, atrib().ColoresSuavizados);
  }
}

void ActMenusOptimizacion(std::string_view mode) {
  if (!core::same_text(mode, "DesactivarTodo")) return;
  // Acts on whichever window is current, so the caller selects it beforehand.
  disable(platform::current_window(), {40118, 40121, 40156, 40040, 40041, 40039, 40093, 40153, 40147,
                                       40148, 40149, 40150, 40154, 40151});
}

// Saving, restoring and deactivating change state only, and "Actualizar" changes items only. To
// show a restored model in the menus, a refresh must follow.
void EstadoModeloDibujo(std::string_view mode) {
  if (core::same_text(mode, "GuardarModeloDibujo")) {
    modelo_guardado = {inter().ModeloSolido, inter().ModeloAlambrico, inter().ModeloPuntos, inter().ModeloLineal, atrib().SolidoBordes};
  } else if (core::same_text(mode, "RecuperarModeloDibujo")) {
    set_drawing_model(modelo_guardado);
  } else if (core::same_text(mode, "DesactivarModeloDibujo")) {
    // By position: solid, wireframe and points off, linear on, edges off. The saved copy is not
    // affected, so it can still be restored afterwards.
    set_drawing_model({0, 0, 0, 1, 0});
  } else if (core::same_text(mode, "Actualizar")) {
    const int main = platform::kMainWindow;
    if (atrib().ProyeccionOrtogonal) {
      check(main, 40160, true);
      check(main, 40099, false);
    } else {
      check(main, 40160, false);
    }
    // The views are cleared first because the loop below only ever sets a mark.
    for (const auto& v : kViewItems) check(main, v.item, false);
    const std::string vista = atrib().NombreVista;
    for (const auto& v : kViewItems)
      if (core::same_text(vista, v.name)) check(main, v.item, true);
    check(main, 40161, inter().Iluminacion);
    check(main, 40069, inter().OcultarPartes);
    check(main, 40165, inter().Transparencia);

    const int w = model_window();
    pressed(40023, atrib().MallaPuntos);
    check(w, 40300, atrib().Cargas);
    check(w, 40297, atrib().DiagSolido);
    check(w, 40299, atrib().DiagLineal);
    check(w, 40263, atrib().DiagColores);
    // One solid flag and one edges flag drive two exclusive items: solid with edges presses 40237,
    // solid without edges presses 40209. The edges flag alone presses neither, so a leftover
    // SolidoBordes does not show while the solid model is off.
    if (inter().ModeloSolido && atrib().SolidoBordes) {
      ActElementosBH(40237, "Pulsado");
      ActElementosBH(40209, "NoPulsado");
    } else if (inter().ModeloSolido) {
      ActElementosBH(40209, "Pulsado");
      ActElementosBH(40237, "NoPulsado");
    } else {
      ActElementosBH(40209, "NoPulsado");
      ActElementosBH(40237, "NoPulsado");
    }
    // Wireframe, 3D nodes and linear go through pressed(), so they are also enabled when on, in
    // three windows. The points item is only checked, in the model window.
    pressed(40162, inter().ModeloAlambrico);
    pressed(4027, atrib().Nudos3D);
    check(w, 40152, inter().ModeloPuntos);
    pressed(40163, inter().ModeloLineal);
  }
}

void actMenuBH_SelRaton(std::string_view mode) {
  if (core::same_text(mode, "Ini+NoPulsado_Todo")) {
    // State flags are cleared here along with the items, so the cursor must be set again
    // afterwards; CancelaSeleccion does that by calling CursorModoRaton last.
    inter().ContadorInteraccion = 0;
    inter().RotacionDinamica = 0;
    ActElementosBH(40102, "NoPulsado");
    inter().ZoomDinamico = 0;
    ActElementosBH(40104, "NoPulsado");
    inter().TraslacionDinamica = 0;
    ActElementosBH(40106, "NoPulsado");
    inter().ZoomVentana = 0;
    ActElementosBH(40070, "NoPulsado");
    ActElementosBH(40294, "NoPulsado");
    inter().SoloSeleccionados = 0;
    inter().SeleccionVentana = 0;
    // The selection mode stays on only for the pointer selection, which is kept.
    inter().ModoSeleccion = inter().SeleccionPuntero != 0 ? 1 : 0;
    ActElementosBH(40261, "NoPulsado");
  } else if (core::same_text(mode, "Ini+NoPulsado_ResS")) {
    // Nothing to end.
  } else {
    core::AVISOS_T("ATENCION_NoA", "En actMenuBH_SelRaton. Modo *" + std::string(core::trimmed(mode)) +
                                       std::string("* no válido"_l1));
  }
}

// The cursor comes last because it is chosen from the flags that the first call clears. With those
// modes ended, the result is 2017 if pointer selection is on and the arrow otherwise. The
// drawing-model items are not refreshed here.
void CancelaSeleccion() {
  actMenuBH_SelRaton("Ini+NoPulsado_Todo");
  EstadoModeloDibujo("DesactivarModeloDibujo");
  CursorModoRaton();
}

void CursorModoRaton() {
  int shape = 0;
  // The order of the tests is the priority when several flags are on: pointer selection together
  // with zoom window gives 2017.
  if (inter().SeleccionPuntero)
    shape = 2017;
  else if (inter().ZoomVentana)
    shape = 2014;
  else if (inter().TraslacionDinamica)
    shape = 6;
  else if (inter().ZoomDinamico)
    shape = 2008;
  else if (inter().RotacionDinamica)
    shape = 2006;
  // Called for shape 0 too, so that the cursor of a mode that has ended is replaced.
  platform::set_cursor(shape);
}

void ActMenusBH(std::string_view mode) {
  const int main = platform::kMainWindow;
  const int w = model_window();

  // Bars win over plane elements when a model has both, and 0 stands for a model with neither.
  const int elementos = has_bars() ? kBarraBarras : has_plane() ? kBarraPlanos : 0;
  // Same idea with rigid bars first: a model with rigid bars, pin bars and plane elements gets
  // kBarraResulRigidas.
  const int resultados = rigid_bars()         ? kBarraResulRigidas
                         : pin_bars()   ? kBarraResulArticuladas
                         : has_plane()            ? kBarraResulPlanos
                                                  : 0;
  const int principal = has_elements() ? kBarraPrincipal : kBarraSinElementos;

  // The element toolbar sits in slot 4 of the model window, and is skipped when that window is not
  // open.
  auto model_toolbar = [&](int toolbar) {
    if (w >= 0) platform::install_toolbar(w, 4, toolbar);
  };

  if (core::same_text(mode, "Inicio")) {
    platform::install_toolbar(main, 1, kBarraSinElementos);
    platform::install_toolbar(main, 4, kBarraGeneral);
  } else if (core::same_text(mode, "CargarArchivoDatos") || core::same_text(mode, "ActualizarModelo")) {
    platform::install_toolbar(main, 1, principal);
    platform::install_toolbar(main, 2, kBarraGeneral);
    model_toolbar(elementos);
    // Slot 3 is filled in either case, so the result toolbar of a previous model is replaced when
    // the new one has no results.
    platform::install_toolbar(main, 3, results_exist() ? resultados : kBarraSinResultados);
  } else if (core::same_text(mode, "ResultadosUlvo")) {
    // Changes slot 3 alone and does not consult results_exist(); the caller uses this mode when
    // results are there to show.
    platform::install_toolbar(main, 3, resultados);
  } else if (core::same_text(mode, "DiseñoOptimo"_l1)) {
    platform::install_toolbar(main, 1, principal);
    platform::install_toolbar(main, 2, kBarraGeneral);
    platform::install_toolbar(main, 3, kBarraDiseno);
    platform::install_toolbar(main, 4, kBarraSinResultados);
    model_toolbar(elementos);
    platform::install_toolbar(main, 3, resultados);
  } else if (core::same_text(mode, "CambioConfVents")) {
    platform::install_toolbar(main, 1, principal);
    platform::install_toolbar(main, 2, kBarraGeneral);
    model_toolbar(elementos);
    // Without results slot 3 keeps the toolbar it has, unlike after a load, where
    // kBarraSinResultados is installed.
    if (results_exist()) platform::install_toolbar(main, 3, resultados);
  } else {
    core::AVISOS_T("ERROR_NoA",
                   "** ERROR ** en ActMenusBH. Modo " + std::string(core::trimmed(mode)) + std::string(" no válido"_l1));
    // Besides the notice, the failure is left in the global status, since the function returns
    // nothing.
    core::STATUS = 1;
  }
}

void TipoMapaOptimo(std::string_view text) {
  // The cut to 8 characters comes before trimming, so text after the eighth is ignored: "opdefa
  // x" becomes "OPDEFA".
  const std::string t = core::upper_az(core::trimmed(text.substr(0, std::min<std::size_t>(text.size(), 8))));
  // Sets the kind and its force component together; the stress component keeps its value.
  auto esfuerzos = [](std::string_view kind, int c) {
    view3d::TIPO_RESUL.Tipo = std::string(kind);
    view3d::TIPO_RESUL.CompEsfuerzo = c;
  };
  // With only_if_zero, a stress component chosen earlier is kept and c serves as the default.
  auto tensiones = [](std::string_view kind, int c, bool only_if_zero) {
    view3d::TIPO_RESUL.Tipo = std::string(kind);
    if (!only_if_zero || view3d::TIPO_RESUL.CompTension == 0) view3d::TIPO_RESUL.CompTension = c;
  };

  if (t == "N") {
    esfuerzos("ESFU", 1);
  } else if (t == "MZ") {
    esfuerzos("ESFU", 6);
  } else if (t == "TEVM") {
    tensiones("TENS", 9, false);
  } else if (t == "OPDEFA" || t == "OPDEFO") {
    // OPDEFA and OPDEFO pick the same component for a group type; they differ in the kind, which
    // is "REST" for OPDEFO.
    const bool restricciones = t == "OPDEFO";
    // Only the first group decides. Types 1, 2 and 3 lead to the same components as "N", "MZ" and
    // "TEVM": 1, 6 and 9.
    switch (core::TAMMODELO.TipoGrupo[0]) {
      case 1:
        esfuerzos(restricciones ? "REST" : "ESFU", 1);
        break;
      case 2:
        esfuerzos(restricciones ? "REST" : "ESFU", 6);
        break;
      case 3:
        // With CompTension at 4, OPDEFO keeps 4 while OPDEFA sets 9; with it at 0, both end at 9.
        tensiones(restricciones ? "REST" : "TENS", 9, restricciones);
        break;
      default:
        // Returning here, as for an unknown text, leaves the quantity and TipoVista as they were.
        return;  // no element groups: nothing to show
    }
  } else {
    return;
  }
  // Keeps the view type equal to the kind just chosen. No menu item changes here; the marks follow
  // at the next "Actualizar".
  view3d::ATRIB_DIBUJO.TipoVista = view3d::TIPO_RESUL.Tipo;
}

void ActMenusTodo(std::string_view mode) {
  if (!core::same_text(mode, "Actualizar")) return;
  // Comes before the drawing-mode refresh, which then writes 40300 from the load flag and so also
  // clears the mark when loads are off.
  ActMenusResultados("Actualizar");
  ActMenusVentanas("Actualizar");
  EstadoModeloDibujo("Actualizar");
}

}  // namespace shell

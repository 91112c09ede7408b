// The "Ver" and "Modelo" menus of the dispatcher, with the toolbar buttons
// of the drawing: views, modes of the mouse, redraws, drawing models and
// attributes, colours.
#include "shell/dispatcher.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/colors.hpp"
#include "core/editor_windows.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/model_display.hpp"
#include "graphs/function_windows.hpp"
#include "platform/dialogs.hpp"
#include "platform/menus.hpp"
#include "platform/toolkit.hpp"
#include "shell/dispatcher_menus.hpp"
#include "shell/menu_state.hpp"
#include "shell/messages.hpp"
#include "shell/result_maps.hpp"
#include "shell/windows.hpp"
#include "view3d/colour_range.hpp"
#include "view3d/layers.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell::comandos {

using namespace core::literals;

namespace {

// Windows open among a list of handles.
template <std::size_t N>
void each_open(const std::array<int, N>& handles, auto&& f) {
  // The arrays may hold gaps: an entry that is zero or negative, or whose window is gone, is
  // passed over, and f gets the remaining handles in array order.
  for (int h : handles)
    if (h > 0 && platform::window_exists(h)) f(h);
}

// ---- views, drawing models and attributes -------------------------------------------------

void nombre_vista(std::string_view name) {
  // The name is stored padded to 16 characters and before the two calls, so that the toolbar state
  // and the re-framing redraw both work with the new view.
  atrib().NombreVista = core::padded(name, 16);
  EstadoModeloDibujo("Actualizar");
  V();
}

// A dynamic mode of the mouse (rotation, zoom, pan) or the window zoom:
// switched on it ends the other interactions and shows its cursor.
void modo_raton(int item, int view3d::Interaccion::*flag, int shape, int drag) {
  // The mode is given as a pointer to its member in Interaccion, so one routine serves the four
  // modes. A positive drag is the value held in ModoBoton[0] while the mode is on; the window zoom
  // passes 0 and leaves the button mode as it finds it.
  view3d::Interaccion& in = inter();
  if (in.*flag == 0) {
    // The other interactions are ended before this mode sets its flag, button mode, cursor and
    // button. Run afterwards, the reset could undo what was just set.
    actMenuBH_SelRaton("Ini+NoPulsado_Todo");
    in.*flag = 1;
    if (drag > 0) view3d::VISTA.ModoBoton[0] = drag;
    platform::set_cursor(shape);
    bh(item, "Pulsado");
  } else {
    // The same item chosen again ends the mode. The flag goes to 0 before CursorModoRaton chooses
    // the cursor, so the mode just left no longer counts.
    in.*flag = 0;
    if (drag > 0) view3d::VISTA.ModoBoton[0] = 0;
    bh(item, "NoPulsado");
    CursorModoRaton();
  }
  // Switching a mode either way also ends a selection in progress.
  in.ModoSeleccion = 0;
  V();
}

// Drawing models: each says whether it changed anything.
bool modelo_lineal() {
  // The flags of the four drawing models exclude each other: a routine that sets one clears the
  // other three. False here means the linear model was already on, and modelo_dibujo then skips
  // the redraw.
  view3d::Interaccion& in = inter();
  if (in.ModeloLineal != 0) return false;
  in.ModeloLineal = 1;
  in.ModeloSolido = in.ModeloAlambrico = in.ModeloPuntos = 0;
  atrib().SolidoBordes = 0;
  return true;
}
bool modelo_alambrico() {
  view3d::Interaccion& in = inter();
  // A second choice of the wireframe falls back to the linear model. The linear flag was cleared
  // when the wireframe was set, so modelo_lineal then makes the change and reports true.
  if (in.ModeloAlambrico != 0) return modelo_lineal();
  in.ModeloAlambrico = 1;
  in.ModeloSolido = in.ModeloPuntos = in.ModeloLineal = 0;
  return true;
}
bool modelo_puntos() {
  view3d::Interaccion& in = inter();
  if (in.ModeloPuntos == 0) {
    in.ModeloPuntos = 1;
    in.ModeloSolido = in.ModeloAlambrico = in.ModeloLineal = 0;
    return true;
  }
  // Leaving the points goes to the wireframe, not to the linear model. The wireframe flag was
  // cleared when the points were set, so modelo_alambrico takes its first branch and switches it
  // on.
  in.ModeloPuntos = 0;
  modelo_alambrico();
  return true;
}
void solido_on(bool edges) {
  view3d::Interaccion& in = inter();
  // SolidoBordes tells the two solid models apart: ModeloSolido is 1 for both, and the edges flag
  // is 1 just for the one with edges. Bar models also get hidden-part removal and lighting with
  // either.
  in.ModeloSolido = 1;
  atrib().SolidoBordes = edges ? 1 : 0;
  in.ModeloAlambrico = in.ModeloPuntos = in.ModeloLineal = 0;
  if (bar_model()) in.OcultarPartes = in.Iluminacion = 1;
}
bool modelo_solido() {
  view3d::Interaccion& in = inter();
  // The solid with edges counts as another model. With ModeloSolido 1 and SolidoBordes 1 the
  // command only drops the edges and stays solid; with 1 and 0 it leaves the solid for the linear
  // model.
  if (in.ModeloSolido == 0 || atrib().SolidoBordes != 0) {
    solido_on(false);
    return true;
  }
  in.ModeloSolido = 0;
  // modelo_lineal does not touch these two flags, so what solido_on switched on for bar models is
  // switched off here.
  if (bar_model()) in.OcultarPartes = in.Iluminacion = 0;
  modelo_lineal();
  return true;
}
bool solido_bordes() {
  // Both flags must be set for the command to count as a second choice; from the plain solid it
  // adds the edges instead. modelo_lineal clears SolidoBordes along with the solid flag.
  if (inter().ModeloSolido != 0 && atrib().SolidoBordes != 0) return modelo_lineal();
  solido_on(true);
  return true;
}
void modelo_dibujo(bool changed) {
  // The model routine has already run as the argument of this call, so its flags are set before
  // the toolbar is updated and the model redrawn.
  if (!changed) return;
  EstadoModeloDibujo("Actualizar");
  R3();
}

// One of the three diagram styles; choosing the active one returns to the
// geometry.  The solid diagrams are drawn with hidden-part removal.
void diagrama(int view3d::AtribDibujo::*style) {
  view3d::AtribDibujo& a = atrib();
  // Read before the three styles are cleared; afterwards the active style could not be told from
  // the others, and choosing it again would switch it back on.
  const bool active = a.*style != 0;
  a.DiagColores = a.DiagSolido = a.DiagLineal = 0;
  // Without results the view also goes to the geometry, though the chosen style is still marked
  // and stays set for later.
  if (active || !results_exist()) a.TipoVista = "GEOM";
  if (!active) a.*style = 1;
  EstadoModeloDibujo("Actualizar");
  if (style == &view3d::AtribDibujo::DiagSolido) {
    // Hidden-part removal is forced for this one redraw and the user's own setting put back after
    // it. The toolbar was updated earlier, so it does not show the forced value.
    const int hidden = inter().OcultarPartes;
    inter().OcultarPartes = 1;
    R3();
    inter().OcultarPartes = hidden;
  } else {
    R3();
  }
}

// Load state shown: down, up (cyclic over the simple, combined and
// envelope states), or state 1.
void estado_carga(int step) {
  // With 5 states in all, stepping up from 5 gives 6 and wraps to 1, and stepping down from 1
  // gives 0 and wraps to 5. From state 0, which limpiar_modelo leaves, up gives 1 and down gives
  // -1, hence 5. With no states a step changes nothing, but the model is still redrawn.
  const core::TamModelo& t = core::TAMMODELO;
  const int n = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  int& s = atrib().EstadoCarga;
  if (step == 0) {
    s = 1;
  } else if (n > 0) {
    s += step;
    if (s > n) s = 1;
    if (s < 1) s = n;
  }
  R2();
}

// The next property of a cycle over count properties (1 when there are none).
int next_property(int p, int count) { return p + 1 > count ? 1 : p + 1; }

void limpiar_modelo() {
  view3d::AtribDibujo& a = atrib();
  a.EstadoCarga = 0;
  a.EscalaPerfiles = 1.0f;
  // A flag belongs in this list if clearing the model must switch it off; the list holds pointers
  // so that the loop writes to the drawing attributes themselves.
  for (int* f : {&a.NumerarNudos, &a.NumerarBarras, &a.NumerarElementosFinitos, &a.EtiquetarNudos,
                 &a.EtiquetarElementos, &a.EtiquetarElementosFinitos, &a.Cargas, &a.Valores, &a.Valores2,
                 &a.Restricciones, &a.EjesModelo, &a.EjesElementos, &a.DiagColores, &a.DiagSolido,
                 &a.DiagLineal})
    *f = 0;
  inter().Iluminacion = 0;
  inter().ModeloSolido = 0;
  inter().ModeloLineal = 1;
  view3d::IniSeleccion();
  // The kind and the flags above are set before the menus are updated and the model redrawn, as
  // both show this state.
  show_kind("GEOM");
  ActMenusTodo("Actualizar");
  R2();
}

// ---- colours -------------------------------------------------------------------------

// The colour dialog for a role colour; true when a colour was chosen.
bool elige_color(std::string_view title, int role) {
  core::Colores& c = core::COLORES;
  const auto i = static_cast<std::size_t>(role);
  // The table holds components from 0 to 1, the dialog works with whole numbers from 0 to 255. The
  // cast drops the fraction: 0.5 gives 127.5 and so 127, which would come back as about 0.498.
  int r = static_cast<int>(c.rojo[i] * 255.0f);
  int g = static_cast<int>(c.verde[i] * 255.0f);
  int b = static_cast<int>(c.azul[i] * 255.0f);
  // The table is written only after this test, so a cancelled dialog leaves the colour exactly as
  // it was, without the rounding.
  if (platform::select_colour(title, r, g, b) != platform::kDialogChosen) return false;
  c.rojo[i] = static_cast<float>(r) / 255.0f;
  c.verde[i] = static_cast<float>(g) / 255.0f;
  c.azul[i] = static_cast<float>(b) / 255.0f;
  // Each colour is kept twice, as three components and packed; both must be written together or
  // they would disagree.
  c.empaquetado[i] = platform::pack_rgb(r, g, b);
  return true;
}

// The windows of a background cleared again with its colour.
void limpia_fondo(int role) {
  // The callers pass only the four roles of kFondos, so the default case is the text background,
  // whose windows are the editor windows.
  switch (role) {
    case core::kFondoVM:
      LimpiaVentana(platform::kMainWindow, role);
      break;
    case core::kFondoM:
      each_open(VENTANAS.ihModelo, [&](int h) { LimpiaVentana(h, role); });
      break;
    case core::kFondoF:
      each_open(VENTANAS.ihFunciones, [&](int h) { LimpiaVentana(h, role); });
      break;
    default:
      each_open(core::VENTANAS_EDICION.VentanasEdicion, [&](int h) { LimpiaVentana(h, role); });
      break;
  }
}

// A background colour: the windows of that background cleared again and redrawn.
void color_fondo(std::string_view title, int role) {
  if (!elige_color(title, role)) return;
  // Clearing works on other windows, so the current one is remembered and selected again, or the
  // main window if it no longer exists.
  const int current = platform::current_window();
  limpia_fondo(role);
  platform::select_window(platform::window_exists(current) ? current : platform::kMainWindow);
  // Clearing wipes what a window showed, so the contents that belong to this background are drawn
  // again. The frame window has nothing to redraw here.
  if (role == core::kFondoM) R2();
  if (role == core::kFondoF) graphs::DibFunciones();
  if (role == core::kFondoT) view3d::RefrescoVentanasTexto();
}

// The position in this list is also the index into FondosGuardados, so a role added here needs a
// slot there.
constexpr std::array<int, 4> kFondos{core::kFondoVM, core::kFondoM, core::kFondoF, core::kFondoT};

// The end of the colour commands: every window cleared with its background,
// the model and the function windows drawn again.
void redibuja_colores() {
  const int current = platform::current_window();
  view3d::IniAtributosDibujo();
  // All the backgrounds are cleared before anything is drawn, since a later clearing would wipe a
  // finished drawing.
  for (int role : kFondos) limpia_fondo(role);
  platform::select_window(platform::window_exists(current) ? current : platform::kMainWindow);
  R2();
  graphs::DibFunciones();
}

// "Fondo blanco": every background white, and "Recuperar fondo" brings back
// the colours they had.
void fondo_blanco() {
  core::Colores& c = core::COLORES;
  EstadoMenus& m = ESTADO_MENUS;
  for (std::size_t k = 0; k < kFondos.size(); ++k) {
    const auto i = static_cast<std::size_t>(kFondos[k]);
    FondoGuardado& saved = m.FondosGuardados[k];
    // The flag is only read inside the loop and turned over after it. Changed inside, it would
    // make some backgrounds be saved and the others restored.
    if (!m.FondoBlanco) {
      // The colours are saved before white overwrites them. A background colour chosen while the
      // white ones are shown is replaced by the saved one on recovery.
      saved = {c.rojo[i], c.verde[i], c.azul[i], c.empaquetado[i]};
      c.rojo[i] = c.verde[i] = c.azul[i] = 1.0f;
      c.empaquetado[i] = platform::pack_rgb(255, 255, 255);
    } else {
      c.rojo[i] = saved.rojo, c.verde[i] = saved.verde, c.azul[i] = saved.azul;
      c.empaquetado[i] = saved.empaquetado;
    }
  }
  m.FondoBlanco = !m.FondoBlanco;
  // The item text names what the next choice will do, not the present state.
  platform::set_menu_item_text(kComandoFondoBlanco, m.FondoBlanco ? "Recuperar fondo" : "Fondo blanco");
  redibuja_colores();
}

// "Colores iniciales": the colour table and the drawing state as at start;
// the backgrounds are no longer the white ones of "Fondo blanco".
void colores_iniciales() {
  core::IniColores();
  view3d::IniEstadoDibujo();
  // If the flag stayed set, the next "Fondo blanco" would bring back the saved colours instead of
  // turning the backgrounds white.
  if (ESTADO_MENUS.FondoBlanco) {
    ESTADO_MENUS.FondoBlanco = false;
    platform::set_menu_item_text(kComandoFondoBlanco, "Fondo blanco");
  }
  redibuja_colores();
}

}  // namespace

// ---- the menu "Ver" -------------------------------------------------------------------

void menu_ver(const platform::REGMENSAJE& msg) {
  // Both are references to the shared drawing state, so an assignment in a case takes effect at
  // once and must come before the refresh that shows it.
  view3d::AtribDibujo& a = atrib();
  view3d::Interaccion& in = inter();
  const int n = msg.value1;

  switch (n) {
    // -- views
    case 40058:
      // The request to re-frame is set before V(), which redraws with it; the load state and
      // profile scale go back to their starting values in the same step.
      in.Reencuadrar = 1;
      a.EstadoCarga = 0;
      a.EscalaPerfiles = 1.0f;
      V();
      return;
    case 40210:
      view3d::VISTA.sx = view3d::VISTA.sy = view3d::VISTA.sz = 1.0;
      R3();
      return;
    case 40067:
      R2();
      return;
    case 40077:
      return nombre_vista("VistaYZ");
    case 40257:
      return nombre_vista("VistaYZN");
    case 40078:
      return nombre_vista("VistaXY");
    case 40258:
      return nombre_vista("VistaXYN");
    case 40079:
      return nombre_vista("VistaXZ");
    case 40259:
      return nombre_vista("VistaXZN");
    case 40311:
      return nombre_vista("VistaXYZ1");
    case 20022:
      return nombre_vista("VistaXYZ2");
    case 20023:
      return nombre_vista("VistaXYZ3");
    case 20024:
      return nombre_vista("VistaXYZ4");
    case 40160:
    case 40099:
      flip(a.ProyeccionOrtogonal);
      EstadoModeloDibujo("Actualizar");
      V();
      return;

    // -- modes of the mouse
    case 40070:
      return modo_raton(40070, &view3d::Interaccion::ZoomVentana, 2014, 0);
    case 40102:
      return modo_raton(40102, &view3d::Interaccion::RotacionDinamica, kCursorRotacion, 1);
    case 40104:
      return modo_raton(40104, &view3d::Interaccion::ZoomDinamico, kCursorZoom, 3);
    case 40106:
      return modo_raton(40106, &view3d::Interaccion::TraslacionDinamica, kCursorTraslacion, 2);

    // -- redraws
    case 40059:
      view3d::RefrescarModelo();
      return;
    case 40060:
      graphs::DibFunciones();
      return;
    case 40071:
      view3d::RefrescoVentanasTexto();
      return;
    case 40032: {
      // Ocupado has no destructor that restores the cursor. A return added between here and
      // restaura() would leave the busy cursor showing.
      const Ocupado busy;
      bh(40032, "Pulsado");
      view3d::DibujoModelo();
      graphs::DibFunciones();
      view3d::RefrescoVentanasTexto();
      bh(40032, "NoPulsado");
      busy.restaura();
      return;
    }

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

// ---- the menu "Modelo" ----------------------------------------------------------------

void menu_modelo(const platform::REGMENSAJE& msg) {
  view3d::AtribDibujo& a = atrib();
  view3d::Interaccion& in = inter();
  const int n = msg.value1;

  switch (n) {
    // -- drawing models
    case 40163:
      return modelo_dibujo(modelo_lineal());
    case 40162:
      return modelo_dibujo(modelo_alambrico());
    case 40152:
      return modelo_dibujo(modelo_puntos());
    case 40209:
      return modelo_dibujo(modelo_solido());
    case 40237:
      return modelo_dibujo(solido_bordes());

    // -- drawing attributes
    case 40069:
      flip(in.OcultarPartes);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40161:
      flip(in.Iluminacion);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40165:
      flip(in.Transparencia);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40245:
      flip(a.EjesModelo);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40252:
      flip(a.EjesElementos);
      R1();
      return;
    case 40332:
      flip(a.Implosion);
      R1();
      return;
    case 40123:
      flip(a.Indeformada);
      R1();
      return;
    case 40125:
      flip(a.Restricciones);
      R1();
      return;
    case 40141:
      flip(a.MallaElementos);
      // The edges of the solid follow the mesh flag by copy, so the two are equal after this
      // command whatever they were before.
      a.SolidoBordes = a.MallaElementos;
      R1();
      return;
    case 40250:
      flip(a.RangoColores);
      view3d::DimVentanaModelo(1);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40263:
      return diagrama(&view3d::AtribDibujo::DiagColores);
    case 40297:
      return diagrama(&view3d::AtribDibujo::DiagSolido);
    case 40299:
      return diagrama(&view3d::AtribDibujo::DiagLineal);
    case 40300:
      flip(a.Cargas);
      // Switched off, the view returns to the result kind kept in TIPO_RESUL, which showing the
      // loads does not alter.
      a.TipoVista = a.Cargas != 0 ? std::string("CARG") : view3d::TIPO_RESUL.Tipo;
      ActMenusResultados("Actualizar");
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40307:
      show_kind("GEOM");
      a.DiagColores = a.DiagSolido = a.DiagLineal = 0;
      ActMenusResultados("Actualizar");
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40328:
      flip(a.PaletaGrises);
      view3d::ColoresModelo();
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40331:
      flip(a.ColoresSuavizados);
      ActMenusVentanas("Actualizar");
      R2();
      return;
    case 40336:
      flip(a.Valores);
      flip(a.Valores2);
      R1();
      return;
    case 40312:
    case 40315:
      // The profile scale changes only in the wireframe, points or solid models; in the linear
      // model both commands do nothing, not even a redraw.
      if (in.ModeloAlambrico == 0 && in.ModeloPuntos == 0 && in.ModeloSolido == 0) return;
      // One step up and one down cancel out: 1.0 goes to 1.2 and back to 1.0. The lower limit
      // keeps the scale above zero, from which no multiplication could bring it back: 0.011 / 1.2
      // is about 0.009 and becomes 0.01.
      a.EscalaPerfiles = n == 40315 ? a.EscalaPerfiles * 1.2f : std::max(0.01f, a.EscalaPerfiles / 1.2f);
      view3d::DibujoModelo();
      return;
    case 40334:
      a.EscalaPerfiles = 1.0f;
      view3d::DibujoModelo();
      return;
    case 40318:
      view3d::ESCALAS = view3d::EscalasSimbolos{};
      R3();
      return;
    case 40319:
    case 40320: {
      // The factors are inverses, 1.25 and 0.8, so a step up undoes a step down. The three symbol
      // scales move together and keep their proportions.
      const float f = n == 40320 ? 1.25f : 1.0f / 1.25f;
      view3d::EscalasSimbolos& e = view3d::ESCALAS;
      e.Cargas *= f;
      e.Diagramas *= f;
      e.FuerzasNudos *= f;
      R3();
      return;
    }
    case 40180:
      return estado_carga(-1);
    case 40206:
      return estado_carga(1);
    case 4024:
      return estado_carga(0);
    case 4003:
      flip(a.NumerarBarras);
      R1();
      return;
    case 4006:
      flip(a.NumerarElementosFinitos);
      R1();
      return;
    case 4005:
      flip(a.NumerarNudos);
      // Numbers and labels of the nodes exclude each other: switching one on clears the other,
      // while switching it off leaves the other as it is. Command 4010 keeps the same rule from
      // its side.
      if (a.NumerarNudos != 0) a.EtiquetarNudos = 0;
      R1();
      return;
    case 4009:
    case 4011:
      flip(a.EtiquetarElementos);
      // Copied and not flipped, so the labels of both kinds of element agree even if they differed
      // before.
      a.EtiquetarElementosFinitos = a.EtiquetarElementos;
      R1();
      return;
    case 4010:
      flip(a.EtiquetarNudos);
      if (a.EtiquetarNudos != 0) a.NumerarNudos = 0;
      R1();
      return;
    case 4027:
      flip(a.Nudos3D);
      EstadoModeloDibujo("Actualizar");
      R2();
      return;
    case 40023:
      flip(a.MallaPuntos);
      EstadoModeloDibujo("Actualizar");
      R3();
      return;
    case 40155:
      show_kind("PROP");
      // Each choice moves on to the next property and wraps at the end: with 3 properties, 2 gives
      // 3 and 3 gives 1.
      a.PropiedadSeccion = next_property(a.PropiedadSeccion, core::TAMMODELO.NumPropsElem);
      R1();
      return;
    case 40168:
      show_kind("MATE");
      a.PropiedadMaterial = next_property(a.PropiedadMaterial, core::TAMMODELO.NumPropsMat);
      R1();
      return;
    case 4025:
      return limpiar_modelo();

    // -- dialogs
    case 40061:
      dialogs::dia_OpcionesModelos();
      return;
    case 40335:
      dialogs::dia_VisualizarAtributos();
      return;

    // -- colours
    case 20027:
      // The redraw follows only when a colour was chosen; a cancelled dialog leaves the model
      // untouched.
      if (elige_color("Color de los nudos", core::kNudos)) R2();
      return;
    case 20028:
      if (elige_color("Color de los elementos", core::kElemento)) R2();
      return;
    case 40088:
      return color_fondo("Fondo ventana marco", core::kFondoVM);
    case 40089:
      return color_fondo("Fondo modelo", core::kFondoM);
    case 40172:
      return color_fondo("Fondo funciones", core::kFondoF);
    case 40087:
      return color_fondo("Fondo textos", core::kFondoT);
    case kComandoFondoBlanco:
      return fondo_blanco();
    case 40305:
      return colores_iniciales();

    default:
      SeleccionMapaResultados(n);
      return;
  }
}

}  // namespace shell::comandos

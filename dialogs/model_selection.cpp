// The selection of the shown part of the model by typed lists (dialog
// 115) and the display attributes on five pages (dialog 168).
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/model_display.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/number_lists.hpp"
#include "platform/toolkit.hpp"
#include "view3d/model_view.hpp"
#include "view3d/selection.hpp"
#include "view3d/view_state.hpp"

namespace dialogs {

namespace {

using view3d::ATRIB_DIBUJO;
using view3d::INTERACCION;

// ---- dialog 115 ------------------------------------------------------------------

constexpr int S = kDialogoSeleccionModelos;
// The order is nodes, elements, properties, materials. The counts, the dialog fields and the
// stored texts follow it too, so one index k serves all of them.
constexpr std::array<std::string_view, 4> kArraysSeleccion{"NudosS", "ElemsS", "PropsS", "MatsS"};
constexpr std::size_t kLargoLista = 40;

std::array<int, 4> cuentas() {
  // The counts serve both as the upper limit of each list and as the figures shown beside it.
  const core::TamModelo& t = core::TAMMODELO;
  return {t.NumNudos, t.NumElementos, t.NumPropiedades, t.NumMateriales};
}

// Reads a list text into its pool array; false after a pool failure.
bool lee_lista(std::string_view name, std::string_view text, int count) {
  // The text goes through the shared input line, which must be set and analysed before MLISTA
  // reads from it. The count is the highest number that MLISTA is given for the list.
  input::LINEA_DATOS.set_line(text);
  input::AnalizaLinea();
  int error = 0;
  return input::MLISTA(1, name, input::kListLow, count, "NO", error) == 0;
}

// Deletes a list's array when it exists; false after a pool failure.
bool borra_lista(std::string_view name) {
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return false;
  // An array that does not exist counts as success, so a list that was empty before can be
  // replaced without a special case.
  return flag != 1 || core::BORRA(name) == 0;
}

// ---- dialog 168 ------------------------------------------------------------------

constexpr int A = kDialogoAtributos;

// The attributes the dialog changes, kept on opening so that "Cancelar"
// can put them back.
using view3d::AtribDibujo;
using view3d::Interaccion;
// Pointers to members let one loop save and another restore by the same index. An attribute given
// a control in this dialog must be added here as well, or "Cancelar" will leave its changed value
// in place.
constexpr std::array kEnterosAtributos{
    &AtribDibujo::TamanoTexto,   &AtribDibujo::FuenteContorno,  &AtribDibujo::NumerarNudos,
    &AtribDibujo::NumerarBarras, &AtribDibujo::Restricciones,   &AtribDibujo::EjesModelo,
    &AtribDibujo::EjesElementos, &AtribDibujo::NombresPerfiles, &AtribDibujo::PropiedadSeccion,
    &AtribDibujo::PropiedadMaterial, &AtribDibujo::DiagColores, &AtribDibujo::Valores,
    &AtribDibujo::SolidoBordes,  &AtribDibujo::NudosEsfericos,  &AtribDibujo::MallaElementos,
    &AtribDibujo::Implosion};
// These are the four drawing kinds and the four options of the model page, which live in
// INTERACCION and therefore need their own table.
constexpr std::array kEnterosInteraccion{&Interaccion::ModeloLineal,  &Interaccion::ModeloAlambrico,
                                         &Interaccion::ModeloSolido,  &Interaccion::ModeloPuntos,
                                         &Interaccion::OcultarPartes, &Interaccion::Iluminacion,
                                         &Interaccion::Transparencia, &Interaccion::SombreadoSuave};

struct CopiaAtributos {
  std::array<int, kEnterosAtributos.size()> atributos{};
  std::array<int, kEnterosInteraccion.size()> interaccion{};
  // The two kinds are texts and so cannot go in the integer tables. The result kind is saved
  // because "Aplicar" may overwrite it.
  std::string tipo_vista, tipo_resul;

  // Has to run before any control is read into the attributes, since restaura returns to whatever
  // was current at this moment.
  void toma() {
    for (std::size_t i = 0; i < kEnterosAtributos.size(); ++i) atributos[i] = ATRIB_DIBUJO.*kEnterosAtributos[i];
    for (std::size_t i = 0; i < kEnterosInteraccion.size(); ++i)
      interaccion[i] = INTERACCION.*kEnterosInteraccion[i];
    tipo_vista = ATRIB_DIBUJO.TipoVista;
    tipo_resul = view3d::TIPO_RESUL.Tipo;
  }
  // Puts back the values alone; it neither refreshes the controls nor redraws the model, which is
  // left to the caller.
  void restaura() const {
    for (std::size_t i = 0; i < kEnterosAtributos.size(); ++i) ATRIB_DIBUJO.*kEnterosAtributos[i] = atributos[i];
    for (std::size_t i = 0; i < kEnterosInteraccion.size(); ++i)
      INTERACCION.*kEnterosInteraccion[i] = interaccion[i];
    ATRIB_DIBUJO.TipoVista = tipo_vista;
    view3d::TIPO_RESUL.Tipo = tipo_resul;
  }
};

// Check boxes of the pages and the attribute each mirrors.
struct Casilla {
  // The page is the number of the dialog that holds the box. It is used both to address the field
  // and to decide whether the box is read.
  int page, field;
  int AtribDibujo::*atributo;
};
// rellena_atributos fills the boxes of all the pages from this table, while lee_atributos reads
// just those whose page is the current one. A new box needs an entry here and its attribute in
// kEnterosAtributos.
constexpr std::array kCasillas{
    Casilla{kPaginaEstructura, 1420, &AtribDibujo::NumerarNudos},
    Casilla{kPaginaEstructura, 1425, &AtribDibujo::NumerarBarras},
    Casilla{kPaginaEstructura, 1421, &AtribDibujo::Restricciones},
    Casilla{kPaginaEstructura, 1423, &AtribDibujo::EjesModelo},
    Casilla{kPaginaEstructura, 1424, &AtribDibujo::EjesElementos},
    Casilla{kPaginaPerfiles, 1431, &AtribDibujo::NombresPerfiles},
    Casilla{kPaginaCargas, 1440, &AtribDibujo::DiagColores},
    Casilla{kPaginaCargas, 1442, &AtribDibujo::Valores},
    Casilla{kPaginaModelo, 1445, &AtribDibujo::SolidoBordes},
    Casilla{kPaginaModelo, 10029, &AtribDibujo::NudosEsfericos},
    Casilla{kPaginaEF, 1453, &AtribDibujo::MallaElementos},
    Casilla{kPaginaEF, 1454, &AtribDibujo::Implosion},
};
struct CasillaInteraccion {
  int field;
  int Interaccion::*atributo;
  bool inversa;  // checked when the attribute is off
};
// The last entry is inverted: with SombreadoSuave at 1 the box is shown unchecked, and checking it
// stores 0.
constexpr std::array kCasillasModelo{CasillaInteraccion{1444, &Interaccion::OcultarPartes, false},
                                     CasillaInteraccion{1446, &Interaccion::Iluminacion, false},
                                     CasillaInteraccion{1447, &Interaccion::Transparencia, false},
                                     CasillaInteraccion{1426, &Interaccion::SombreadoSuave, true}};
// The drawing kinds of page 170, in their order of precedence.
constexpr std::array<std::pair<int, int Interaccion::*>, 4> kModelos{{{1448, &Interaccion::ModeloLineal},
                                                                       {1443, &Interaccion::ModeloAlambrico},
                                                                       {1449, &Interaccion::ModeloSolido},
                                                                       {1450, &Interaccion::ModeloPuntos}}};
// kRadioVacio is the button selected when the view kind is neither "PROP" nor "MATE".
constexpr int kCasillaModeloEstructura = 1419, kRadioPropiedades = 1434, kRadioMateriales = 1435,
              kRadioVacio = 10054, kListaPropiedades = 1437, kListaMateriales = 1441;

void rellena_atributos(bool primera, int& tam_mostrado) {
  AtribDibujo& a = ATRIB_DIBUJO;
  // The size field is rewritten only when its value differs from the one last shown, or on the
  // first fill, when nothing has been shown yet.
  if (primera || tam_mostrado != a.TamanoTexto) platform::set_field_integer(A, kCampoTamTexto, a.TamanoTexto);
  tam_mostrado = a.TamanoTexto;
  platform::set_field_checked(A, kCasillaTrueType, a.FuenteContorno != 0);
  // TipoVista is one text shared by two pages: "GEOM" checks the box on the structure page, while
  // "PROP" and "MATE" select a button on the profiles page.
  const std::string_view tipo = core::trimmed(a.TipoVista);
  platform::set_field_checked(kPaginaEstructura, kCasillaModeloEstructura, tipo == "GEOM");
  for (const Casilla& c : kCasillas) platform::set_field_checked(c.page, c.field, a.*c.atributo != 0);
  const int radio = tipo == "PROP" ? kRadioPropiedades : tipo == "MATE" ? kRadioMateriales : kRadioVacio;
  platform::set_radio_button(kPaginaPerfiles, radio);
  platform::set_list_selection(kPaginaPerfiles, kListaPropiedades, a.PropiedadSeccion);
  platform::set_list_selection(kPaginaPerfiles, kListaMateriales, a.PropiedadMaterial);
  // Only the list that belongs to the selected button can be used; with the empty button both are
  // disabled.
  platform::set_field_enabled(kPaginaPerfiles, kListaPropiedades, radio == kRadioPropiedades);
  platform::set_field_enabled(kPaginaPerfiles, kListaMateriales, radio == kRadioMateriales);
  const Interaccion& in = INTERACCION;
  for (const auto& [field, flag] : kModelos)
    if (in.*flag != 0) {
      // The first flag found on decides the button, so if both the linear and the solid kinds were
      // set, the linear one would be shown.
      platform::set_radio_button(kPaginaModelo, field);
      break;
    }
  // Comparing with inversa flips the state for inverted boxes and leaves the others as they are;
  // lee_atributos uses the same comparison the other way round.
  for (const CasillaInteraccion& c : kCasillasModelo)
    platform::set_field_checked(kPaginaModelo, c.field, (in.*c.atributo != 0) != c.inversa);
}

// The text size, the TrueType box and the controls of the current page
// into their attributes.
void lee_atributos(int pagina) {
  // Works directly on the view's attributes, without a redraw. The controls of the other pages are
  // not touched, so their attributes keep what was read while those pages were current. Turning
  // the mesh on also turns the solid edges on, but turning it off leaves the edges as they are.
  AtribDibujo& a = ATRIB_DIBUJO;
  a.TamanoTexto = platform::field_integer(A, kCampoTamTexto);
  a.FuenteContorno = platform::field_checked(A, kCasillaTrueType) ? 1 : 0;
  for (const Casilla& c : kCasillas)
    if (c.page == pagina) a.*c.atributo = platform::field_checked(c.page, c.field) ? 1 : 0;
  // Checking the box selects "GEOM"; unchecking it leaves the kind unchanged, since the box alone
  // does not say which other kind to use.
  if (pagina == kPaginaEstructura && platform::field_checked(pagina, kCasillaModeloEstructura)) a.TipoVista = "GEOM";
  if (pagina == kPaginaPerfiles) {
    const int radio = platform::radio_button(pagina, kRadioPropiedades);
    // The lists are enabled again on each read so that they follow the button just chosen.
    platform::set_field_enabled(pagina, kListaPropiedades, radio == kRadioPropiedades);
    platform::set_field_enabled(pagina, kListaMateriales, radio == kRadioMateriales);
    // A list is stored only together with its own button. With the empty button neither the
    // property, the material nor the view kind changes.
    if (radio == kRadioPropiedades) {
      a.PropiedadSeccion = platform::list_selection(pagina, kListaPropiedades);
      a.TipoVista = "PROP";
    } else if (radio == kRadioMateriales) {
      a.PropiedadMaterial = platform::list_selection(pagina, kListaMateriales);
      a.TipoVista = "MATE";
    }
  }
  if (pagina == kPaginaModelo) {
    Interaccion& in = INTERACCION;
    // All four flags are rewritten from their buttons, so the kind chosen before is cleared in the
    // same pass.
    for (const auto& [field, flag] : kModelos) in.*flag = platform::field_checked(pagina, field) ? 1 : 0;
    for (const CasillaInteraccion& c : kCasillasModelo)
      in.*c.atributo = platform::field_checked(pagina, c.field) != c.inversa ? 1 : 0;
  }
  // The mesh is drawn over the solid model's edges.
  if (pagina == kPaginaEF && a.MallaElementos != 0) a.SolidoBordes = 1;
}

bool es_pagina(int dialog) {
  // The pages are dialogs with numbers of their own, and their messages carry the page's number
  // instead of that of dialog 168. Without this test they would be treated as foreign messages.
  return dialog == kPaginaModelo || dialog == kPaginaPerfiles || dialog == kPaginaCargas ||
         dialog == kPaginaEstructura || dialog == kPaginaEF;
}

bool es_boton(int field) {
  // Lets dia_VisualizarAtributos recognise a focus change that lands on one of its three buttons.
  return field == kBotonAplicarAtributos || field == kBotonSalirAtributos || field == kBotonCancelarAtributos;
}

}  // namespace

void dia_SeleccionarModelos() {
  OpcionesVista& o = OPCIONES_VISTA;
  const std::array<int, 4> n = cuentas();
  // The flag asks for lists covering the whole model. The arrays are rebuilt before the dialog is
  // loaded, so a failure here can return with nothing to unload, and they stay rebuilt even if the
  // dialog is then cancelled.
  if (view3d::SELECCION.LlenadoInicialDialogo != 0) {
    for (std::size_t k = 0; k < 4; ++k) {
      std::string count(5, ' ');
      const std::string digits = std::to_string(n[k]);
      // The count is right-aligned in five columns: 123 gives "1 a   123". A longer number
      // replaces all five blanks and widens the text, so no digit is cut.
      count.replace(5 - std::min<std::size_t>(5, digits.size()), std::min<std::size_t>(5, digits.size()), digits);
      o.TextosSeleccion[k] = "1 a " + count;
      if (!lee_lista(kArraysSeleccion[k], o.TextosSeleccion[k], n[k])) {
        core::ErrorIrrecuperable("dia_SeleccionarModelos");
        return;
      }
    }
  }
  if (!platform::load_dialog(S)) return;
  for (std::size_t k = 0; k < 4; ++k) {
    platform::set_field_text(S, kCamposSeleccion[k], o.TextosSeleccion[k]);
    platform::set_field_integer(S, kCamposCuentas[k], n[k]);
  }
  platform::show_dialog_modal(S);
  if (platform::dialog_exit_button(S) == kBotonAceptarSeleccion) {
    // Records which lists changed so that the view is updated after the loop, once all the arrays
    // are in their final state.
    std::array<bool, 4> cambiada{};
    for (std::size_t k = 0; k < 4; ++k) {
      std::string text = core::padded(platform::field_text(S, kCamposSeleccion[k]), kLargoLista);
      // An empty properties text is taken as "0", so it compares equal to a stored "0" and does
      // not count as a change.
      if (k == 2 && core::trimmed(text).empty()) text = core::padded("0", kLargoLista);
      // Surrounding blanks do not count as a change. An unchanged list keeps its array and causes
      // no update of the selection.
      if (core::trimmed(text) == core::trimmed(o.TextosSeleccion[k])) continue;
      cambiada[k] = true;
      o.TextosSeleccion[k] = std::string(core::trimmed(text));
      // The old array goes first in every case. An empty text or "0" then stops there, and the
      // absence of the array stands for nothing listed; other texts are read into a new one.
      bool ok = borra_lista(kArraysSeleccion[k]);
      const std::string_view t = core::trimmed(text);
      if (ok && !t.empty() && t != "0") ok = lee_lista(kArraysSeleccion[k], t, n[k]);
      if (!ok) {
        core::ErrorIrrecuperable("dia_SeleccionarModelos");
        // The dialog is unloaded here because this return skips the normal end. Lists handled
        // earlier in the loop keep their new contents.
        platform::unload_dialog(S);
        return;
      }
      // From now on the typed texts are the selection, so the next opening must not overwrite them
      // with the whole model.
      view3d::SELECCION.LlenadoInicialDialogo = 0;
    }
    if (cambiada[0]) view3d::actSelecNudos("MemD");
    // Elements, properties and materials all act on the element selection, so one call covers a
    // change in one or several of them.
    if (cambiada[1] || cambiada[2] || cambiada[3]) view3d::actSelecElems("MemD");
  }
  platform::unload_dialog(S);
  // Runs after the dialog is unloaded, whether it was accepted or not.
  core::call_hook(core::HOOKS.ProcesarMensaje);
}

void dia_VisualizarAtributos() {
  CopiaAtributos copia;
  // The copy is taken before the first control is read, because lee_atributos changes the live
  // attributes while the dialog is still open.
  copia.toma();
  // Holds the view kind at the last "Aplicar", so that a later one can tell whether the user has
  // chosen another.
  std::string tipo_aplicado = ATRIB_DIBUJO.TipoVista;
  if (!platform::load_dialog(A)) return;
  platform::enable_message_kind(platform::kFieldChange);
  platform::enable_message_kind(platform::kTabChange);
  // The loop starts with the model page as the current one and follows the tab messages from
  // there. The shown size of 0 is not compared on the first fill.
  int pagina = kPaginaModelo, tam_mostrado = 0;
  rellena_atributos(true, tam_mostrado);
  platform::show_dialog_modeless(A, std::pair{50, 200});
  auto cierra = [] { platform::unload_dialog(A); };
  for (;;) {
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    // Messages count as the dialog's own whether they come from the frame or from one of its five
    // pages.
    const bool nuestro = msg.value3 == A || es_pagina(msg.value3);
    int boton = 0;
    if (kind == platform::kFieldChange && nuestro) {
      // Focus moving from another field onto one of the three buttons is handled like a press of
      // it, for example from 1420 to 1430, which is "Aplicar".
      if (msg.value2 != 0 && msg.value2 != msg.value1 && es_boton(msg.value2)) {
        boton = msg.value2;
      } else if (msg.value2 == 0 || msg.value2 == msg.value1 || msg.value1 == 0) {
        lee_atributos(pagina);
        continue;
      } else {
        continue;
      }
    } else if (kind == platform::kTabChange && msg.value3 == A) {
      // value2 brings the number of the page now in front, which later reads use. The page being
      // left needs no read here, as its changes were taken when they were made.
      pagina = msg.value2;
      continue;
    } else if (kind == platform::kPushButton && nuestro) {
      boton = msg.value1;
    } else {
      // When the program is ending or a repaint failed, the dialog closes without restoring the
      // copy.
      if (!mensaje_ajeno(kind, msg)) return cierra();
      continue;
    }
    switch (boton) {
      case kBotonAplicarAtributos:
        // The result kind is replaced only when the view kind has changed since the last time.
        // Applying just a new text size therefore leaves a displayed "DESP" diagram in place.
        if (ATRIB_DIBUJO.TipoVista != tipo_aplicado) {
          view3d::TIPO_RESUL.Tipo = ATRIB_DIBUJO.TipoVista;
          tipo_aplicado = ATRIB_DIBUJO.TipoVista;
        }
        // The text size is handed over before the redraw so that the model is drawn with it. The
        // two hooks then bring the menus and the drawing state up to date.
        view3d::TamTexto(ATRIB_DIBUJO.TamanoTexto);
        view3d::RefrescarModelo();
        core::call_hook(core::HOOKS.ActMenusResultados, "Actualizar");
        core::call_hook(view3d::HOOKS.EstadoModeloDibujo, "Actualizar");
        break;
      case kBotonSalirAtributos:
        // Leaves the attributes as last read, without restoring them and without a redraw of its
        // own.
        return cierra();
      case kBotonCancelarAtributos:
        // The old values come back and the controls are filled from them, but the dialog stays
        // open and no redraw is asked for here.
        copia.restaura();
        rellena_atributos(false, tam_mostrado);
        break;
      case platform::kDialogCloseBox:
        // The close box restores as "Cancelar" does and then ends the dialog, so the controls need
        // no refill.
        copia.restaura();
        return cierra();
      default:
        break;
    }
  }
}

}  // namespace dialogs

// The model display dialogs 117, 110, 111, 124, 202 and 205.
#include "dialogs/model_display.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/number_lists.hpp"
#include "model/info_services.hpp"
#include "platform/toolkit.hpp"
#include "view3d/labels.hpp"
#include "view3d/layers.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace dialogs {

namespace {

using view3d::ATRIB_DIBUJO;
using view3d::TIPO_RESUL;

// Copies the views into owned strings, since the item lists of dialog 205 are built as vectors of
// strings. An empty span gives an empty list.
std::vector<std::string> textos(std::span<const std::string_view> items) {
  return {items.begin(), items.end()};
}

// ---- numbering lists ------------------------------------------------------------

// Reads a typed list into the pool array of the stem and set number n
// ("LIPUNU01"); false after a failure (already reported).
bool guarda_lista(std::string_view stem, int n, std::string_view text) {
  // The name starts as eight blanks because NOMBRE writes the stem and number into it; set 4 of
  // the nodes becomes "LIPUNU04".
  std::string name(8, ' ');
  if (core::NOMBRE(stem, n, name) != 0) {
    core::ErrorIrrecuperable("dia_NumerarModelos");
    return false;
  }
  // The whole text typed is the list, however long.
  input::LINEA_DATOS.set_line(text);
  // The line must be set first and analysed second, because MLISTA takes its items from the
  // analysed input line rather than from an argument.
  input::AnalizaLinea();
  int error = 0;
  return input::MLISTA(1, name, input::kListLow, input::kListHigh, "NO", error) == 0;
}

// One family's next numbering set: the style of its texts copied from the
// current drawing attributes, then its numbers drawn.  False when the
// family has its 10 sets already.
bool nuevo_conjunto(int family, std::string_view stem, bool lista, std::string_view text, bool nudos) {
  // A true result means that the family still had room, not that numbers were drawn: a list that
  // cannot be read also returns true, its failure having been reported already. The callers can
  // therefore take false as "too many lists" alone.
  view3d::FamiliaTextos& f = ATRIB_DIBUJO.Textos[static_cast<std::size_t>(family)];
  if (f.Conjuntos >= view3d::FamiliaTextos::kConjuntos) return false;
  // The count goes up before the list is read because the new number is part of the array's name.
  // With three sets present, n is 4, the array ends in "04" and the style goes to index 3.
  const int n = ++f.Conjuntos;
  if (lista && !guarda_lista(stem, n, text)) return true;
  const auto i = static_cast<std::size_t>(n - 1);
  // The font comes from the family's first set, while colour, alignment, height and angle come
  // from the current settings. For set 1 this copies the entry onto itself.
  f.Fuente[i] = f.Fuente[0];
  f.Color[i] = f.ColorDefecto;
  f.Alineacion[i] = ATRIB_DIBUJO.AlineacionTexto;
  // Height 0 belongs to node numbers and height 1 to element numbers.
  f.Tamano[i] = ATRIB_DIBUJO.AlturasTexto[nudos ? 0 : 1];
  f.Angulo[i] = ATRIB_DIBUJO.AnguloTexto;
  if (nudos)
    view3d::MNUMPU(lista ? "ULTI" : "TODO", "NUME");
  else
    view3d::MNUMEL(lista ? "ULTI" : "TODO", "NUME");
  // The style has to be stored before MNUMPU or MNUMEL runs, as the set being drawn is the one
  // just filled in.
  return true;
}

// ---- dialog 117 ------------------------------------------------------------------

constexpr int O = kDialogoOpcionesModelos;

void rellena_opciones() {
  platform::set_radio_button(O, view3d::INTERACCION.SoloSeleccionados == 0 ? kRadioTodo : kRadioParte);
  platform::set_field_checked(O, kCasillaNumerar, ATRIB_DIBUJO.NumerarNudos != 0);
  platform::set_field_checked(O, kCasillaEtiquetar, ATRIB_DIBUJO.EtiquetarNudos != 0);
  platform::set_field_checked(O, kCasillaMarcar, ATRIB_DIBUJO.Nudos3D != 0);
}

// The whole-model flag from the radio group; the selection lists are built
// anew from the whole model when it is shown whole.
void lee_modelo_completo() {
  // Asking for one button of the group returns the button that is selected, hence the comparison
  // with the same number.
  const bool todo = platform::radio_button(O, kRadioTodo) == kRadioTodo;
  view3d::INTERACCION.SoloSeleccionados = todo ? 0 : 1;
  // This flag makes dia_SeleccionarModelos rebuild its four texts and arrays as "1 a count" the
  // next time it opens. Choosing a part leaves the flag as it was, so lists typed earlier survive.
  if (todo) view3d::SELECCION.LlenadoInicialDialogo = 1;
}

// ---- dialog 124 -------------------------------------------------------------------

constexpr int F = kDialogoDeformada;

void pon_factor(std::string_view mode, int s) {
  if (mode != "PERF") TIPO_RESUL.FactorDeformada = static_cast<float>(s);
  if (mode != "DEFE") ATRIB_DIBUJO.EscalaPerfiles = static_cast<float>(s);
}

// ---- dialog 205 ---------------------------------------------------------------------

constexpr int R = kDialogoDiagramas;
// The diagram kind k is the position in this array, and the radio buttons, fields, combo boxes and
// OPCIONES_VISTA arrays use the same order: 0 displacement, 1 force, 2 stress. A change of order
// has to be made in all of them.
constexpr std::array<std::string_view, 3> kTiposDiagrama{"DESP", "ESFU", "TENS"};
constexpr std::array<int, 3> kRadiosDiagrama{kRadioDesp, kRadioEsfu, kRadioTens};

// The component kept in the view for a diagram kind (1-based in its list).
int componente_vista(std::size_t k) {
  // A displacement component below 1 is shown as the first item; the force and stress components
  // are passed on as stored.
  if (k == 0) return std::max(TIPO_RESUL.CompDesplazamiento, 1);
  return k == 1 ? TIPO_RESUL.CompEsfuerzo : TIPO_RESUL.CompTension;
}

// A position below 1 stands for no choice in the combo, so the component the view already has is
// kept.
void pon_componente_vista(std::size_t k, int c) {
  if (c < 1) return;
  if (k == 0) TIPO_RESUL.CompDesplazamiento = c;
  else if (k == 1) TIPO_RESUL.CompEsfuerzo = c;
  else TIPO_RESUL.CompTension = c;
}

void aviso_estado(int state) {
  // The message is put together by columns in a 40-character blank line. The opening text fills
  // positions 0 to 17, the number takes four columns from column 19 counted from 1, which is
  // position 18, and the closing text starts at position 22.
  std::string line(40, ' ');
  line.replace(0, 18, "Estado de cargas (");
  if (core::eslii(state, 19, 4, line, "D") != 0) {
    core::ErrorIrrecuperable("dia_ResulAnalisisDiag");
    return;
  }
  line.replace(22, 14, ") no definido.");
  const std::array<std::string, 1> lines{line};
  core::AVISOS_C("ATENCION", lines, 40, 1);
}

}  // namespace

bool mensaje_ajeno(int kind, platform::REGMENSAJE& msg) {
  // A close request of the main window goes back to the event loop and
  // closes the dialog, so that the program can end.
  if (kind == platform::kCloseRequest && msg.win == platform::kMainWindow) {
    platform::post_message(kind, msg);
    return false;
  }
  if (kind == platform::kExpose) {
    // The dialog stays open only if STATUS is zero after the repaint, so an error left by the hook
    // ends the calling dialog's loop.
    core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
    return core::STATUS == 0;
  }
  // Menu commands and the rest wait until the dialog is left.
  return true;
}

void IniOpcionesVista() {
  OpcionesVista& o = OPCIONES_VISTA;
  o.Estado = {1, 1, 1};
  // The displacement factor of 0.0 is a placeholder, because dia_ResulAnalisisDiag replaces it
  // with the view's FactorDeformada on each opening. The force and stress factors are used as they
  // stand here.
  o.Factor = {0.0, 1.0, 1.0};
  o.Componente = {1, 1, 1};
  o.PosicionDeformada = 0;
}

void dia_OpcionesModelos() {
  if (!platform::load_dialog(O)) return;
  // Without field-change messages the loop below would not learn that the focus has reached the
  // selection button.
  platform::enable_message_kind(platform::kFieldChange);
  rellena_opciones();
  platform::show_dialog_modeless(O, std::nullopt);
  for (;;) {
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    if (kind == platform::kFieldChange && msg.value3 == O) {
      // The focus reaching "Detalles de selección" takes the radio group.
      if (msg.value2 == kBotonDetallesSeleccion) {
        // The radio choice must reach the view state before the selection dialog opens, since that
        // dialog looks at the flag set here to decide whether to rebuild its lists. The later
        // button press then finds it ready.
        lee_modelo_completo();
        rellena_opciones();
      }
      continue;
    }
    if (kind != platform::kPushButton || msg.value3 != O) {
      // A false answer leaves the loop, and the dialog is unloaded after it without the check
      // boxes being stored.
      if (!mensaje_ajeno(kind, msg)) break;
      continue;
    }
    switch (msg.value1) {
      case kBotonNumerarNudos:
      case kBotonNumerarElems:
        dia_NumerarModelos();
        break;
      case kBotonEtiquetarNudos:
      case kBotonEtiquetarElems:
        dia_EtiquetarModelos();
        break;
      case kBotonDetallesSeleccion:
        dia_SeleccionarModelos();
        // The selection dialog works on shared state, so the fields here are filled again from
        // that state when it returns.
        rellena_opciones();
        break;
      case kBotonAceptarOpciones:
        // The check boxes are stored here and nowhere else, so the close box leaves these three
        // attributes unchanged. The radio group is not read at this point; it was taken when the
        // focus reached the selection button.
        ATRIB_DIBUJO.NumerarNudos = platform::field_checked(O, kCasillaNumerar) ? 1 : 0;
        ATRIB_DIBUJO.EtiquetarNudos = platform::field_checked(O, kCasillaEtiquetar) ? 1 : 0;
        ATRIB_DIBUJO.Nudos3D = platform::field_checked(O, kCasillaMarcar) ? 1 : 0;
        view3d::RefrescarModelo();
        platform::unload_dialog(O);
        return;
      case platform::kDialogCloseBox:
        platform::unload_dialog(O);
        return;
      default:
        break;
    }
  }
  platform::unload_dialog(O);
}

void dia_NumerarModelos() {
  constexpr int D = kDialogoNumerarModelos;
  if (!platform::load_dialog(D)) return;
  platform::show_dialog_modal(D);
  if (platform::dialog_exit_button(D) == kBotonAceptarNumerar) {
    // The query returns the selected button of the node group: the list button means that the
    // typed text is used, and otherwise all nodes are numbered and the text is ignored.
    const bool lista_nudos = platform::radio_button(D, kRadioNudosTodos) == kRadioNudosLista;
    if (!nuevo_conjunto(view3d::kNumerosNudos, "LIPUNU", lista_nudos, platform::field_text(D, kCampoListaNudos),
                        true))
      core::AVISOS_CT("SEGUIR", "Demasiadas listas de nudos a numerar");
    // Nodes and elements are handled independently, so a full node family gives its notice and the
    // element set is still added.
    const bool lista_elems = platform::radio_button(D, kRadioElemsTodos) == kRadioElemsLista;
    if (!nuevo_conjunto(view3d::kNumerosElementos, "LILINU", lista_elems, platform::field_text(D, kCampoListaElems),
                        false))
      core::AVISOS_CT("ATENCION", "Demasiadas listas de elementos a numerar");
  }
  platform::unload_dialog(D);
}

void dia_EtiquetarModelos() {
  // Its choices are shown and closed; the labels keep what they were.
  constexpr int D = kDialogoEtiquetarModelos;
  if (!platform::load_dialog(D)) return;
  platform::show_dialog_modal(D);
  platform::unload_dialog(D);
}

void dia_Deformada(std::string_view mode_in, int lowest, int highest) {
  // The mode is trimmed once so that a blank-padded text such as "PERF  " still matches the
  // four-letter comparisons here and in pon_factor.
  const std::string mode(core::trimmed(mode_in));
  // Both values are saved whatever the mode is, so the close box can put them back without asking
  // which one was changed. They are kept as floats because the dialog works in whole numbers: 2.7
  // is shown as 2 but comes back as 2.7.
  const float guardado_deformada = TIPO_RESUL.FactorDeformada;
  const float guardado_perfiles = ATRIB_DIBUJO.EscalaPerfiles;
  const int v = static_cast<int>(mode == "PERF" ? guardado_perfiles : guardado_deformada);
  if (!platform::load_dialog(F)) return;
  platform::enable_message_kind(platform::kFieldChange);
  platform::set_field_range(F, kDeslizadorDeformada, lowest, highest);
  platform::set_field_integer(F, kDeslizadorDeformada, v);
  platform::set_field_range(F, kCampoFactorDeformada, lowest, highest);
  platform::set_field_integer(F, kCampoFactorDeformada, v);
  platform::set_field_enabled(F, 1016, false);
  platform::show_dialog_modeless(F, std::nullopt);
  // These hold the value last seen in the edit field and in the trackbar. Comparing with them
  // tells which of the two the user moved.
  int shown_s = v, shown_t = v;
  for (;;) {
    // An empty poll is repeated at once: waiting is the same.
    int kind = platform::kNoMessage;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    if (kind == platform::kPushButton && msg.value3 == F) {
      if (msg.value1 == platform::kDialogCloseBox) {
        // Closing with the box undoes the factors applied during the dialog, and the redraw is
        // needed because the view already shows them.
        TIPO_RESUL.FactorDeformada = guardado_deformada;
        ATRIB_DIBUJO.EscalaPerfiles = guardado_perfiles;
        OPCIONES_VISTA.PosicionDeformada = v;
        view3d::RefrescarModelo();
        break;
      }
      // Accepting has nothing to store, as each change was applied to the view when it was made.
      if (msg.value1 == kBotonAceptarDeformada) break;
    } else if (!(kind == platform::kFieldChange && msg.value3 == F)) {
      if (!mensaje_ajeno(kind, msg)) break;
      continue;
    }
    // The control that differs from its last value wins and is copied to the other. With both at
    // 10, typing 15 gives s = 15 and t = 10, so the trackbar moves to 15. The edit field is tested
    // first and prevails if both differ.
    const int s = platform::field_integer(F, kCampoFactorDeformada);
    const int t = platform::field_integer(F, kDeslizadorDeformada);
    int nuevo = 0;
    if (s != shown_s) {
      platform::set_field_integer(F, kDeslizadorDeformada, s);
      nuevo = s;
    } else if (t != shown_t) {
      platform::set_field_integer(F, kCampoFactorDeformada, t);
      nuevo = t;
    } else {
      // Nothing has moved, so the redraw is skipped. This also absorbs a change message caused by
      // copying one control into the other, which would otherwise redraw the model again.
      continue;
    }
    // Both remembered values are set together, since the two controls now show the same number.
    shown_s = shown_t = nuevo;
    OPCIONES_VISTA.PosicionDeformada = nuevo;
    pon_factor(mode, nuevo);
    view3d::RefrescarModelo();
  }
  platform::unload_dialog(F);
}

void dia_OpcionesMostrarDatos() {
  constexpr int D = kDialogoMostrarDatos;
  if (!platform::load_dialog(D)) return;
  platform::set_list_selection(D, kListaMaterial, ATRIB_DIBUJO.PropiedadMaterial);
  platform::set_list_selection(D, kListaSeccion, ATRIB_DIBUJO.PropiedadSeccion);
  constexpr std::array<std::pair<std::string_view, int>, 4> radios{
      {{"GEOM", kRadioGeom}, {"MATE", kRadioMate}, {"PROP", kRadioProp}, {"REST", kRadioRest}}};
  // If the view's current kind is not one of these four, for example "ESFU", no button is set
  // here.
  for (const auto& [tipo, radio] : radios)
    if (core::trimmed(TIPO_RESUL.Tipo) == tipo) platform::set_radio_button(D, radio);
  platform::show_dialog_modal(D, {50, 200});
  if (platform::dialog_exit_button(D) == kBotonAceptarDatos) {
    // The kind changes only if one of the four buttons is checked, so a result kind in force is
    // not lost by accepting without a choice.
    for (const auto& [tipo, radio] : radios)
      if (platform::field_checked(D, radio)) TIPO_RESUL.Tipo = std::string(tipo);
    ATRIB_DIBUJO.PropiedadMaterial = platform::list_selection(D, kListaMaterial);
    ATRIB_DIBUJO.PropiedadSeccion = platform::list_selection(D, kListaSeccion);
    view3d::RefrescarModelo();
  }
  platform::unload_dialog(D);
}

void dia_ResulAnalisisDiag() {
  int nhc = 0, nesf = 0, tipo = 0;
  double dres = 0.0;
  std::string cres, t_el;
  // The three queries run from left to right and stop at the first failure. They give the number
  // of states for the field limits, the number of forces and the element type, and all are needed
  // before the dialog can be filled.
  if (model::inf_pc_a(1, "NHC ", nhc, dres, cres) != 0 || model::inf_pc_a(1, "NESF", nesf, dres, cres) != 0 ||
      model::inf_pc_a(1, "T_EL", tipo, dres, t_el) != 0) {
    core::ErrorIrrecuperable("dia_ResulAnalisisDiag");
    return;
  }
  if (!platform::load_dialog(R)) return;
  // The items each combo offers by the element type.
  const std::string_view te = core::trimmed(t_el);
  // For BNAE and BNRE half of NESF is offered, so 12 gives the six items N to Mz. The clamp to
  // 0..6 keeps first(n_esf) within the six names available.
  const std::size_t n_esf = static_cast<std::size_t>(std::clamp(te == "BNAE" || te == "BNRE" ? nesf / 2 : nesf, 0, 6));
  std::vector<std::string> desp, esfu, tens;
  // BNAE offers DX, DY, DZ and a single stress, BNRE six displacement items and the bar stresses,
  // and other types DX, DY and the ten plane stresses. The stored component is a position in these
  // lists, so their order matters.
  if (te == "BNAE") {
    desp = textos(std::span(kComponentesDesp).first(3));
    tens = {std::string(kTensionesPlanas[0])};
  } else if (te == "BNRE") {
    desp = textos(kComponentesDesp);
    tens = textos(kTensionesBarras);
  } else {
    desp = textos(std::span(kComponentesDesp).first(2));
    tens = textos(kTensionesPlanas);
  }
  esfu = textos(std::span(kComponentesEsfu).first(n_esf));
  // Pointers in the order of the diagram kinds let the loop below fill all three groups by the
  // same index.
  const std::array<const std::vector<std::string>*, 3> listas{&desp, &esfu, &tens};
  OpcionesVista& o = OPCIONES_VISTA;
  o.Factor[0] = TIPO_RESUL.FactorDeformada;
  for (std::size_t k = 0; k < 3; ++k) {
    platform::set_list_items(R, kListasComponente[k], *listas[k]);
    platform::set_list_selection(R, kListasComponente[k], componente_vista(k));
    platform::set_field_range(R, kCamposEstado[k], 1, nhc);
    platform::set_field_integer(R, kCamposEstado[k], o.Estado[k]);
    platform::set_field_range(R, kCamposFactor[k], 0, 200);
    platform::set_field_integer(R, kCamposFactor[k], static_cast<int>(o.Factor[k]));
    if (core::trimmed(TIPO_RESUL.Tipo) == kTiposDiagrama[k]) platform::set_radio_button(R, kRadiosDiagrama[k]);
  }
  platform::show_dialog_modal(R, {50, 200});
  if (platform::dialog_exit_button(R) == kBotonAceptarDiag) {
    view3d::AtribDibujo& a = ATRIB_DIBUJO;
    // At least one drawing style has to be on for a diagram, so the linear one is taken when none
    // is.
    if (a.DiagColores == 0 && a.DiagSolido == 0 && a.DiagLineal == 0) a.DiagLineal = 1;
    // The value 3 lies past the last kind and means that no radio button is checked; Tipo and
    // EstadoCarga then keep their values.
    std::size_t elegido = 3;
    for (std::size_t k = 0; k < 3; ++k)
      if (platform::field_checked(R, kRadiosDiagrama[k])) elegido = k;
    if (elegido < 3) TIPO_RESUL.Tipo = std::string(kTiposDiagrama[elegido]);
    const core::TamModelo& tm = core::TAMMODELO;
    // Simple states, combinations and envelopes are numbered in one run: 4, 2 and 1 of them make 1
    // to 7 valid.
    const int estados = tm.NumEstadosSimples + tm.NumEstadosCombinados + tm.NumEnvolventes;
    auto valido = [&](int s) { return s >= 1 && s <= estados; };
    for (std::size_t k = 0; k < 3; ++k) {
      const int s = platform::field_integer(R, kCamposEstado[k]);
      // A state outside the model keeps the last valid one (the one the
      // view draws when the kind's own is no state either): the view cannot
      // draw a state that does not exist.
      if (valido(s)) {
        o.Estado[k] = s;
      } else {
        aviso_estado(s);
        // With 7 states, typing 9 over a stored 3 warns and keeps 3. If the stored state is itself
        // out of range, the view's current state is tried, and finally state 1.
        if (!valido(o.Estado[k])) o.Estado[k] = valido(a.EstadoCarga) ? a.EstadoCarga : 1;
      }
      o.Factor[k] = platform::field_integer(R, kCamposFactor[k]);
      o.Componente[k] = platform::list_selection(R, kListasComponente[k]);
      pon_componente_vista(k, o.Componente[k]);
    }
    TIPO_RESUL.FactorDeformada = static_cast<float>(o.Factor[0]);
    // Each kind keeps its own state in OPCIONES_VISTA, but the view has a single current one, so
    // it takes that of the chosen kind. This has to follow the loop, which validates the states.
    if (elegido < 3) a.EstadoCarga = o.Estado[elegido];
    view3d::RefrescarModelo();
    core::call_hook(core::HOOKS.ActMenusResultados, "Actualizar");
  }
  platform::unload_dialog(R);
}

}  // namespace dialogs

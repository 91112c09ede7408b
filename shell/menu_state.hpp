// Menu and toolbar state: which items are enabled and which are shown
// pressed, and which toolbars are installed.
//
// Items are known by their command numbers (a menu item and its toolbar
// button share one).  The toolkit keeps an enabled and a checked flag per
// item in each window; three windows carry items: the main window, the model
// window and text window 1 of the layout.  Callers name what happened (a
// data file was loaded, results exist, refresh from the current state) and
// these routines set the items from the model, results and display state.
//
// Mode words are compared exactly, trailing blanks ignored.  No routine
// leaves a window selected that was not current before.
#pragma once

#include <string_view>

namespace shell {

// Sets one item in the main, the model and the text window, in that order:
// "Activo" enabled; "Inactivo" disabled; "Pulsado" enabled then checked;
// "NoPulsado" unchecked; "InvertirActivo" toggles enabled; "InvertirPulsado"
// unchecks a checked item, else enables and checks it.  Another mode gives
// the notice "En ActElementosBH. Modo *<mode>* no válido" once for each
// window and changes nothing.
void ActElementosBH(int item, std::string_view mode);

// Data and result items: "ActivarDatos" (a data file was loaded),
// "ActivarTodo" (results exist), "DesactivarTodo", "Actualizar" (check marks
// from the quantity shown and the display flags).  Another word: nothing.
void ActMenusResultados(std::string_view mode);

// File, window, view and drawing-mode items: "ActivarMin" (no model),
// "ActivarTodo", "ActivarUlvo" (after a load), "DesactivarTodo",
// "Actualizar" (the pressed layout item and the drawing modes).
void ActMenusVentanas(std::string_view mode);

// "DesactivarTodo": disables the optimisation items of the current window.
void ActMenusOptimizacion(std::string_view mode);

// Drawing-mode state: "Actualizar" (projection, view and drawing-mode
// items), "GuardarModeloDibujo" / "RecuperarModeloDibujo" (save and restore
// the solid, wireframe, points, linear and solid-with-edges flags),
// "DesactivarModeloDibujo" (linear model only; items untouched).
void EstadoModeloDibujo(std::string_view mode);

// Mouse-interaction items: "Ini+NoPulsado_Todo" ends every interaction mode
// but the pointer selection and releases its items; "Ini+NoPulsado_ResS"
// does nothing; another word gives a notice.
void actMenuBH_SelRaton(std::string_view mode);

// The "Cancelar" of the floating menu and Esc in the model window: ends the
// interaction, linear drawing model, cursor from the interaction flags.
void CancelaSeleccion();

// Cursor of the first interaction mode on: pointer selection 2017, zoom
// window 2014, pan 6, zoom 2008, rotation 2006; the arrow 0 otherwise.
void CursorModoRaton();

// Installs the toolbars of a program mode: "Inicio", "CargarArchivoDatos",
// "ActualizarModelo", "ResultadosUlvo", "DiseñoOptimo" (Latin-1),
// "CambioConfVents".  Another word: an error notice and STATUS 1.
void ActMenusBH(std::string_view mode);

// Chooses the result map shown after an optimisation from a text of up to 8
// characters (upper-cased): "N", "MZ", "TEVM", "OPDEFA", "OPDEFO".
void TipoMapaOptimo(std::string_view text);

// "Actualizar": the "Actualizar" modes of ActMenusResultados,
// ActMenusVentanas and EstadoModeloDibujo, in this order.
void ActMenusTodo(std::string_view mode);

// Toolbar numbers.
inline constexpr int kBarraPrincipal = 30111, kBarraSinElementos = 30104, kBarraGeneral = 108;
inline constexpr int kBarraBarras = 173, kBarraPlanos = 174;
inline constexpr int kBarraResulRigidas = 30102, kBarraResulArticuladas = 30108,
                     kBarraResulPlanos = 30107;
inline constexpr int kBarraSinResultados = 30109, kBarraDiseno = 30103;

}  // namespace shell

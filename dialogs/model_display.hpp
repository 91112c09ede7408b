// The dialogs that set what the 3-D model view shows: the model options
// (117) with the numbering (110) and labelling (111) details, the
// deformed-shape factor (124), the model data coloured (202), the result
// diagram (205), the shown part by typed lists (115) and the display
// attributes on five pages (168).
//
// Each writes the display settings of the view (view3d/view_state.hpp) and
// asks it to redraw.  The modeless ones (117, 124, 168) serve their own
// messages until they close: a repaint goes to core::HOOKS.RepintaVentana,
// a message of no dialog of theirs to core::HOOKS.LeerMensaje, and a STATUS
// left set by it closes them.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/toolkit.hpp"

namespace dialogs {

inline constexpr int kDialogoOpcionesModelos = 117, kDialogoNumerarModelos = 110, kDialogoEtiquetarModelos = 111,
                     kDialogoDeformada = 124, kDialogoMostrarDatos = 202, kDialogoDiagramas = 205,
                     kDialogoSeleccionModelos = 115, kDialogoAtributos = 168;

// Dialog 117.
inline constexpr int kRadioTodo = 1028, kRadioParte = 1029, kCasillaNumerar = 1030, kCasillaEtiquetar = 1031,
                     kCasillaMarcar = 1032, kBotonNumerarNudos = 1024, kBotonNumerarElems = 1040,
                     kBotonEtiquetarNudos = 1025, kBotonEtiquetarElems = 1041, kBotonDetallesSeleccion = 1027,
                     kBotonAceptarOpciones = 1018;
// Dialog 110.
inline constexpr int kRadioNudosTodos = 1008, kRadioNudosLista = 1045, kCampoListaNudos = 1046,
                     kRadioElemsTodos = 1049, kRadioElemsLista = 1047, kCampoListaElems = 1048,
                     kBotonAceptarNumerar = 1042;
inline constexpr int kBotonAceptarEtiquetar = 1054;
// Dialog 124.
inline constexpr int kDeslizadorDeformada = 1017, kCampoFactorDeformada = 1015, kBotonAceptarDeformada = 1352;
// Dialog 202.
inline constexpr int kRadioGeom = 1075, kRadioMate = 1076, kRadioProp = 1077, kRadioRest = 1099,
                     kListaMaterial = 1083, kListaSeccion = 1079, kBotonAceptarDatos = 1081;
// Dialog 205.
inline constexpr int kRadioDesp = 10001, kRadioEsfu = 10002, kRadioTens = 10003, kBotonAceptarDiag = 10004,
                     kBotonCancelarDiag = 10005;
inline constexpr std::array<int, 3> kCamposEstado{10006, 10009, 10012}, kCamposFactor{10007, 10010, 10013},
    kListasComponente{10008, 10011, 10014};
// Dialog 115: the lists of nodes, elements, properties and materials, and
// their counts.
inline constexpr std::array<int, 4> kCamposSeleccion{1327, 1343, 1344, 1345}, kCamposCuentas{1351, 1350, 1349, 1348};
inline constexpr int kBotonAceptarSeleccion = 1346;
// Dialog 168.
inline constexpr int kCampoTamTexto = 1427, kCasillaTrueType = 1455, kTabAtributos = 1205, kBotonAplicarAtributos = 1430,
                     kBotonSalirAtributos = 1429, kBotonCancelarAtributos = 1428;
inline constexpr int kPaginaModelo = 170, kPaginaPerfiles = 156, kPaginaCargas = 169, kPaginaEstructura = 153,
                     kPaginaEF = 171;

// The item lists of the combo boxes.
inline constexpr std::array<std::string_view, 6> kComponentesDesp{"DX", "DY", "DZ", "GX", "GY", "GZ"};
inline constexpr std::array<std::string_view, 6> kComponentesEsfu{"N", "Vy", "Vz", "Mx", "My", "Mz"};
inline constexpr std::array<std::string_view, 10> kTensionesPlanas{"Sigma x", "Sigma y", "Tau xy",  "Sigma 1",
                                                                   "Sigma 2", "Sigma 3", "Tau Max", "Angulo",
                                                                   "VonMises", "Ener.Def"};
inline constexpr std::array<std::string_view, 6> kTensionesBarras{"Tensiones_x", "PandeosP1", "PandeosP2",
                                                                  "Txy",         "Txz",       "TEVM"};

// What the display dialogs keep between openings: for displacement, force
// and stress diagrams each a load state, a factor and a component (1-based
// position in its list); the last trackbar position of dialog 124; the four
// texts of the selection dialog.
struct OpcionesVista {
  std::array<int, 3> Estado{1, 1, 1};
  std::array<double, 3> Factor{0.0, 1.0, 1.0};
  std::array<int, 3> Componente{1, 1, 1};
  int PosicionDeformada = 0;
  std::array<std::string, 4> TextosSeleccion{"Lista", "Lista", "Lista", "Lista"};
};
inline OpcionesVista OPCIONES_VISTA;

// The diagram settings back to their start (every load reset); the
// selection texts live for the whole run.
void IniOpcionesVista();

// Serves a message that is not one of a modeless dialog's own: a repaint
// goes to its window, every other message (a menu command included) is
// left, so that the main window's commands wait while the dialog is up.
// False when the dialog must close: STATUS left set by a repaint, or a close
// request of the main window (put back for the event loop).
bool mensaje_ajeno(int kind, platform::REGMENSAJE& msg);

void dia_OpcionesModelos();
void dia_NumerarModelos();
void dia_EtiquetarModelos();
// mode "DEFE" (deformed shape), "PERF" (profile rendering) or "TODO"; the
// factor's limits.
void dia_Deformada(std::string_view mode, int lowest, int highest);
void dia_OpcionesMostrarDatos();
void dia_ResulAnalisisDiag();
void dia_SeleccionarModelos();
void dia_VisualizarAtributos();

}  // namespace dialogs

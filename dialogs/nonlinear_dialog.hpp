// The nonlinear-analysis dialog 140 (dia_AnalisisNL): the modeless control
// panel through which the user follows and steers the incremental nonlinear
// analysis (analysis/nonlinear.hpp), which opens, refreshes and closes it
// through the hook core::HOOKS.dia_AnalisisNL.
//
// It shows the increment and NINC, the step and the most steps, Δλ and λ,
// the smallest pivot and the condition figure of the last factorisation,
// and the two stop points up to which the analysis runs without waiting.
// Its buttons answer through STATUS: "Analizar" 0 (go on), "Salir" -2 (go
// on without the dialog), "Acabar" 1 (end), "Cancelar" or the close box 3
// (cancel, the four values kept at "ABRIR" put back).  While it serves
// messages, a repaint goes to core::HOOKS.RepintaVentana and any other
// message to the main handler core::HOOKS.LeerMensaje; a STATUS that
// handler leaves set becomes 1 and closes the dialog.
#pragma once

#include <string>
#include <string_view>

namespace dialogs {

inline constexpr int kDialogoAnalisisNL = 140;

// Fields.
inline constexpr int kCampoIncremento = 1275, kCampoNINC = 1278;
inline constexpr int kCampoPaso = 1458, kCampoMaxPasos = 1459;
inline constexpr int kCampoDeltaLambda = 1276, kCampoLambda = 1277;  // "(F12.6)"
inline constexpr int kCampoPivMin = 1280, kCampoNumCon = 1281;       // "(1PE12.3)"
inline constexpr int kCampoPararIncremento = 1282, kCampoPararPaso = 1457;
// Buttons.
inline constexpr int kBotonNInc = 1274, kBotonMIter = 1460, kBotonMax = 1461;
inline constexpr int kBotonAnalizar = 1283, kBotonSalir = 1265, kBotonAcabar = 1279, kBotonCancelar = 1456;
inline constexpr int kBotonGrafico = 1326, kBotonOpsMostrar = 1296;

// What the dialog keeps between calls.
struct EstadoDialogoNL {
  bool grafico = false;    // the evolution graph is on
  int ultimo_dibujado = 0; // the step last plotted in it
  // Kept at "ABRIR", put back by "Cancelar": increments, step and the two stop points.
  int copia_incrementos = 0, copia_paso = 0, copia_parar_incremento = 1, copia_parar_paso = 1;
  std::string titulo;              // the title of the last showing (50 characters)
  bool pivote_resaltado = false;   // the smallest pivot is shown highlighted (<= 0)
  bool condicion_resaltada = false;  // the condition figure is (log10 above the threshold)
};
inline EstadoDialogoNL DIALOGO_NL;

// Modes: "ABRIR" loads the dialog (not shown) and keeps the four values;
// "ESPERAR" fills and shows it and serves messages until a button lets the
// analysis go on or stops it; "SEGUIR" fills and shows it and serves at most
// one message; "CERRAR-C" fills, shows and waits, and any button closes it;
// "CERRAR" closes it, and the evolution window with it.
void dia_AnalisisNL(std::string_view mode, std::string_view title);

}  // namespace dialogs

// The analysis types: dialog 139 "Tipos de análisis" (dia_TiposAnalisis,
// command 40208).
//
// Edits the analysis-type settings of the loaded model in place
// (input::ParamsAnalisis): linear, nonlinear incremental or global
// stability and its kind, large displacements, large axial forces by
// stability functions or by the geometric stiffness matrix, the number of
// increments, the load state, the largest load factor and the load
// tolerance.  A click on a check box or radio button stores the dialog at
// once and fills it again, so that the fields in use follow the type;
// "Aceptar" stores it and leaves, "Cancelar" leaves.  The next "Analizar"
// runs what the dialog shows.
#pragma once

namespace dialogs {

inline constexpr int kDialogoTiposAnalisis = 139;
inline constexpr int kRadioLineal = 1266, kRadioNoLineal = 1267, kRadioEstabilidad = 1284;
inline constexpr int kRadioEGLineal = 1285, kRadioEGNoLineal = 1286;
inline constexpr int kCasillaGD = 1268, kCasillaGFA = 1287;
inline constexpr int kRadioFEST = 1288, kRadioMRG = 1289;
inline constexpr int kCampoNINC = 1269, kCampoNEC = 1290, kCampoFACM = 1291, kCampoTOLC = 1292;
inline constexpr int kBotonAceptarTipos = 1264;
inline constexpr int kMaxIncrementos = 1000;

// Runs the dialog until "Aceptar", "Cancelar" or its close box (a close
// request of the main window also ends it and is passed on).
void dia_TiposAnalisis();

}  // namespace dialogs

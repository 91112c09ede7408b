// The stress-ratio options and the data summaries, three modal dialogs of
// the menus: dia_ParametrosStressRatio (dialog 109, command 40052) edits the
// stress-ratio options of the pool; dia_ResumenDatosAnalisis (dialog 104,
// command 40157) shows the sizes of the analysis model; dia_DatosOptim
// (dialog 122, command 40093) the control words and the counts of the
// design problem loaded.
#pragma once

namespace dialogs {

inline constexpr int kDialogoStressRatio = 109;
inline constexpr int kCampoNITSR0 = 1058, kCampoNITSR1 = 1059;
inline constexpr int kCampoEXPRT = 1063, kCampoEXPRE = 1062, kCampoEXPRD = 1064, kCampoMAXVSR = 1066;
inline constexpr int kCasillaSRDISC = 1067;
inline constexpr int kBotonAceptarSR = 1068;

inline constexpr int kDialogoResumenAnalisis = 104;
inline constexpr int kBotonAceptarResumen = 1125;

inline constexpr int kDialogoResumenOptim = 122;
inline constexpr int kBotonAceptarOptim = 1126;

// The options "NITSR0", "NITSR1", "EXPRT", "EXPRE", "EXPRD", "MAXVSR" and
// "SRDISC" of the current owner prefix into the dialog; "Aceptar" writes
// the seven fields back, "Cancelar" changes nothing.  A missing option is
// the fatal report "dia_ParametrosStressRatio" (the options written before
// it keep their new values).
void dia_ParametrosStressRatio();

// Nodes, highest node, restrained nodes, materials, section properties,
// elements, element groups, simple, combined and envelope load states, the
// units system and the structure type.
void dia_ResumenDatosAnalisis();
// Fills the loaded dialog 104.
void RellenaResumenAnalisis();

// IDPU, TIPP_OPT, ID_MOD, TIPEJ, PAEF, SISUNI and "TFUN"; the counts of
// variables and constraints of a general problem ("TOEF": "NVP ", "NVG ",
// "NVM ", "NRT ", "NRE ", "NRD "), or the user counts of a built-in one
// ("ICPD" 1 and 3).  A missing array is the fatal report "dia_DatosOptim".
void dia_DatosOptim();
// Fills the loaded dialog 122; false when an array is missing.
bool RellenaDatosOptim();

}  // namespace dialogs

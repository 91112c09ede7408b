// The materials database: dialog 207 "Base de datos de materiales"
// (dia_BaseDatosMateriales, command 20020).
//
// One material family's database file ("Materiales/" + family + ".BDM") as a
// grid: per quality the family, the quality and its properties converted
// into a units system, one column per material property of the loaded
// model (none before a model with materials).  The user picks the family
// and the units system from two lists; choosing the one shown again reads
// nothing.  A file that cannot be read gives a notice and an empty table.
#pragma once

namespace dialogs {

inline constexpr int kDialogoMateriales = 207;
inline constexpr int kRejillaMateriales = 1002;
inline constexpr int kListaUnidadesMateriales = 1003, kListaFamilias = 1004;
inline constexpr int kImagenMaterial = 1005, kMapaMaterial = 502;
inline constexpr int kBotonSalirMateriales = 10019;
inline constexpr int kCalidadesMateriales = 200;  // qualities a family's file may hold

// Runs the dialog until the user leaves it (button "Salir" or the close
// box; a close request of the main window also ends it and is passed on).
// Starts on "ACERO" in the loaded problem's units system.
void dia_BaseDatosMateriales();

}  // namespace dialogs

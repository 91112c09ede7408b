// The element and structure matrices dialog 166 (dia_Matrices, command
// 40333): the stiffness matrix of one bar in local (kij) and global (Kij)
// axes, its rotation matrix (Rij), the upper triangle of the leading
// equations of the reduced stiffness matrix of the structure (Kred, in
// red) and their reduced load vectors for a range of simple load cases
// (Pred), with their row and column headings; printed or saved like the
// results tables.  Only the leading block of at most kEcuacionesMatrices
// equations is asked of the analysis.
#pragma once

namespace dialogs {

inline constexpr int kDialogoMatrices = 166;
inline constexpr int kCampoElemMatriz = 1399, kCampoElemMatrizFin = 1414;
inline constexpr int kCampoCaso1 = 1408, kCampoCaso2 = 1409;
inline constexpr int kBotonImprimirMatrices = 1404, kBotonGuardarMatrices = 1405, kBotonGuardarHTMLMatrices = 1406,
                     kBotonSalirMatrices = 1407;
inline constexpr int kEcuacionesMatrices = 30;

// Runs until the user leaves; STATUS 1 when the element's type cannot be read.
void dia_Matrices();

}  // namespace dialogs

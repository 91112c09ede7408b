// The result-map selection: a button of the result toolbar becomes the
// result quantity by which the model view colours the structure.
//
// The quantity shown lives in view3d::TIPO_RESUL (the result kind and one
// component per kind) and in the display kind view3d::ATRIB_DIBUJO.TipoVista;
// the three map cycles (displacements, reactions, nodal forces) keep their
// last component in core::ESTADO (CicloDesplazamientos from -1,
// CicloReacciones and CicloFuerzasNudos from 0, reset at start-up and at
// every load).  Every command number that the dispatcher does not route
// itself ends here; a number that is no result-map command only refreshes
// the result and window menus.
#pragma once

namespace shell {

// Outcomes of SeleccionMapaResultados.
inline constexpr int kNoEsMapa = 0;            // the number is no result-map command
inline constexpr int kMapaDibujado = 1;        // a map was chosen and the model redrawn
inline constexpr int kMapaSinResultados = 2;   // a map was chosen but there are no results

// Chooses the map of a result-map command and redraws the model when
// analysis results exist (otherwise the notice "No hay resultados del
// análisis" and the choice is kept for later); in every case the result and
// window menus are refreshed and the cursor shape is put back.  The fixed
// maps set a kind and a component; 40219 alternates the buckling-plane
// components 3 and 2; 40248, 40313 and 40314 advance their cycle (0 to 6,
// 1 to 6 with rigid-jointed bars; 0 to 3, 1 to 3 with pinned bars; 0 to 2,
// 1 to 2 with plane elements).  The bar-stress maps (40167, 40169, 40219)
// first have the stresses of the linear elements computed when results
// exist without them.  Command 4002 ("Densidad de energía de deformación")
// has no map of its own yet and is no result-map command here.
int SeleccionMapaResultados(int command);

}  // namespace shell

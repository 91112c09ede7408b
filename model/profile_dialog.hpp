// The profile-series table: dialog 206 "Base de datos de perfiles".
//
// One profile-series file (databases.hpp) shown as a grid: per profile the
// series, the label and the section properties converted into a units
// system, one column per section property of the model's property sets
// (none while no model is loaded).  The user picks the series and the
// length unit from two lists; a picture shows the series' shape.  Every
// change reads the series file again and refills the whole grid.
#pragma once

#include <string>
#include <string_view>

namespace model {

inline constexpr int kDialogoPerfiles = 206;
inline constexpr int kBotonSalir = 1001;
inline constexpr int kRejillaPerfiles = 10015;
inline constexpr int kListaSeries = 10016;
inline constexpr int kImagenSerie = 10017;
inline constexpr int kListaUnidades = 10018;

// The bitmap of a series' shape (by its exact name; 502 for any other).
int MapaSerie(std::string_view series);

// The units system a length-unit entry selects: "m" SI, "cm" cmkp, "mm"
// mmkN; any other entry keeps the current system.
std::string SistemaUnidad(std::string_view unit, std::string_view current);

// Runs the dialog until the user leaves it (button "Salir" or the close
// box; a close request of the main window also ends it and is passed on to
// the main loop).  Starts on "IPE" in the model's units system; STATUS = 1
// when that system has no length unit.
void VerSeriePerfiles();

}  // namespace model

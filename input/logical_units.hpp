// Logical units: the units 31..45 on which files are opened by name.
//
// The five standard files, the files of the editor windows and the files
// read by the block services are opened by name on units handed out here.
// The console words stand for the keyboard (unit 5) and the screen (unit 6)
// and are never opened or closed.  Errors go to the errors file as two
// list-directed lines, the first "** ERROR ** En unidades lógicas (code)".
//
// Names are 256-character fields: trailing blanks do not count.
#pragma once

#include <string_view>

namespace input {

inline constexpr int kFirstLogicalUnit = 31;
inline constexpr int kLastLogicalUnit = 45;

// "ABRIR ": takes the first free unit of 31..45 (skipping units that some
// other service has connected by number) and gives it in unit.
// "CERRAR": gives unit back.  0 ok, 1 error (2000 no free unit, 2010 unit
// outside 31..45, 2020 unknown order).
int UNILOG(std::string_view order, int& unit);

// Opens a file by name for writing, formatted ("F") or unformatted ("U"),
// created when missing; an existing file is written again from its start.
// A console name gives its console unit.  0 ok, 1 error.
int CREARARCH(std::string_view name, std::string_view form, int& unit);

// Opens an existing file by name ("F" or "U"), or gives the unit it is
// already open on.  A console name gives its console unit.  0 ok, 1 error.
int ABRIRARCH(std::string_view name, std::string_view form, int& unit);

// Closes a file by name, keeping it, and gives its unit back.  A missing
// file is a notice and STATUS 1 with result 0.  0 ok, 1 error.
int CERRARARCH(std::string_view name);

// 1 and the console unit (5 keyboard, 6 screen) when the name is a console
// name, else 0.
int ESCONSOLA(std::string_view name, int& unit);

// True when the unit is flagged in use by UNILOG.
bool logical_unit_in_use(int unit);

// Closes every file open on a logical unit and frees all the units (a fresh
// start; nothing in the program resets them, tests do).
void reset_logical_units();

}  // namespace input

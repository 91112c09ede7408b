// The calculator: dialog 136 "Calculadora" (dia_Calculadora, command 40200).
//
// An expression typed into field 1263 is evaluated over the general
// parameters of the loaded data file when the user presses Enter in it;
// field 1262 shows the value, 7 significant digits in 15 characters, or
// "error".  The three lists of the dialog only show what an expression may
// hold.
#pragma once

#include <string>
#include <string_view>

namespace dialogs {

inline constexpr int kDialogoCalculadora = 136;
inline constexpr int kCampoExpresion = 1263, kCampoResultado = 1262;
inline constexpr int kListaOperaciones = 1257;

// The text the calculator shows for an expression: its value in (G15.7)
// without trailing blanks, or "Error" when it cannot be evaluated, in
// lower case.
std::string ResultadoCalculadora(std::string_view expression);

// Runs the dialog until its close box (a close request of the main window
// also ends it and is passed on).
void dia_Calculadora();

}  // namespace dialogs

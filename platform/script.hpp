// The script that drives the headless backend (--guion FILE).
//
// One instruction per line (UTF-8; '#' starts a comment; texts between
// double quotes, \" a double quote inside them; numbers are decimal):
//   menu N [ventana W]          menu command N (kind 2), on the main window
//                               unless a window is named
//   boton N [ventana W]         push button N (kind 3)
//   tecla K [ventana W]         key K (kind 1): a code, one character, or
//                               escape, intro, espacio, tabulador, retroceso
//   raton pulsa|suelta B X Y [mods M] [ventana W]   mouse button B (1..5) at
//                               X,Y (units 0..9999, y from the top), key-state
//                               bits M (0..31: 1 Shift, 2 Control, 4 Alt)
//   raton mueve X Y [mods M] [ventana W]            mouse move
//   rueda arriba|abajo [N] [ventana W]              N wheel steps (presses of
//                               buttons 4 / 5 at the last pointer position)
//   repintar W                  window message 7
//   redimensionar W [ANCHO ALTO]  window message 8; with a size the main
//                               window (W 0) first takes that outer size
//   cerrar [W]                  close request (kind 9), W 0 by default
//   tiempo S                    S seconds pass (decimals allowed): the virtual
//                               clock moves and, while the timer runs, one
//                               timer message (kind 13) arrives at each
//                               expiry, the clock standing at that expiry
//   archivo "NOMBRE" | archivo cancelar             answer of the next file dialog
//   carpeta "NOMBRE" | carpeta cancelar             answer of the next folder dialog
//   color R G B | color cancelar                    answer of the next colour dialog
//   dialogo D campo F "TEXTO"   value of field F for the next showing of dialog D
//   dialogo D boton B           the button that closes the next showing of dialog D
//                               (a modeless dialog that is up: pressed at once)
//   dialogo D cambia F "TEXTO"  the user changes field F of dialog D, which is up,
//                               to TEXTO (a list: chooses that entry): a
//                               field-change message (kind 10, value1 F, value3 D;
//                               value2 F for a check box or radio button, else 0)
//   dialogo D cambia F          the user clicks check box F (ticking or unticking
//                               it) or radio button F (setting it, the others of its
//                               group cleared): a field-change message, value1 and
//                               value2 F
//   dialogo D intro F ["TEXTO"] the user presses Enter in field F of dialog D, after
//                               typing TEXTO into it when given: a push-button
//                               message (kind 3, value1 F, value3 D)
//                               A greyed-out field takes neither ("Dialogo: D campo F
//                               inactivo, no se cambia" in the transcript).
//   dialogo D foco F            the input focus of dialog D, which is up, moves to
//                               field F: a field-change message (kind 10, value1 the
//                               field that had it, value2 F, value3 D)
//   pestana D P                 the user enters page P of a tab control of dialog D,
//                               which is up: a tab-change message (kind 11)
//   rejilla D F cabecera C      the user clicks the heading of column C of grid F of
//                               dialog D (a page holds its grid): column C selected
//                               over all the rows, then a grid-selection message
//                               (kind 12, value1 F, value3 D)
//   rejilla D F todo            the top-left corner: the whole grid selected
//   rejilla D F selecciona C1 C2 F1 F2   columns C1..C2 of rows F1..F2 selected
//   arbol D F N                 the user selects the node of command N in tree F of
//                               dialog D, which is up: a field-change message (kind 10,
//                               value1 and value2 F, value3 D); a node the tree lacks
//                               sends nothing (platform/trees.hpp)
//   imagen W "NOMBRE"           save the image of window W (".png", ".jpg")
//   comando W "TEXTO"           the user types TEXTO on the command line of the
//                               editor of window W and enters it: a "command
//                               entered" message (kind 14) of window W
//   caja si|no                  answer of the next yes/no question box
//   editor W texto "TEXTO"      the user replaces the text of the editor of
//                               window W by TEXTO ("\n" a line break, "\t" a
//                               tab, "\\" a backslash)
//   editor W buscar "TEXTO" ["NUEVO"]  the texts that the find and replace
//                               commands of the editor of window W look for
//                               and put in place
//   durante INSTRUCCION         the message arrives while the program is busy
//                               (taken by the message pump of a long computation)
//   durante N INSTRUCCION       the same at the n-th message pump since the line
//                               before it ran (the pumps before it find nothing)
//   durante tras "TEXTO" INSTRUCCION   the same at the first pump after a
//                               status-bar text beginning with TEXTO has been
//                               shown, since the line before it ran
//
// Lines run in order as the program asks for messages: wait_message runs
// every line up to the next message and delivers it; peek_message runs
// only "durante" lines at the head of the script (an ordinary line stops
// it), so that a message the program is meant to see while it computes
// does not arrive earlier, and of those only one whose moment has come: a
// line held for its pump or its status text holds the lines after it.  A
// wait runs a held line at once (the computation ended before its moment).  Answers, images and time are carried out when
// their line is reached.  Messages of kinds the program has not enabled
// are dropped, as the toolkit would not send them, and so is the command
// of a menu item that is disabled in its window ("Guion: menu N inactivo, no
// se elige" in the transcript).  The VirtualClock is the
// one installed with platform::set_clock; with the system clock "tiempo"
// only delivers the timer messages.
//
// When the script is over the program receives a close request on the main
// window, as if the close button had been pressed.  If it keeps waiting the
// request comes again; the sixth wait after the end ends the process (exit
// code 1, a message on the standard error), so that no script can hang the
// program.  Without a script the queue behaves as an ended script.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Reads a script; false with a message in error (UTF-8) when a line is not
// understood (the message names the line number and the line).  A script
// that fails to load leaves the one before in place.
bool load_script(const std::string& path, std::string& error);
bool load_script_text(std::string_view text, std::string& error);
// True when every line has run and nothing of it is left to deliver.
bool script_finished();

}  // namespace platform

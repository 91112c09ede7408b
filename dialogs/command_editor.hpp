// The command editor: a small text window in which the user types one-line
// commands, each echoed into the window's text and answered there.
//
// "b" empties the window, "ayuda", "?" or "a" lists the commands, "salir" or
// "s" closes the window; any other command is split into items as a data
// line and acted on by its first word: "vars I J" shows the two integers,
// "n" or "axiles" shows the axial-force map as menu command 40131 does.
#pragma once

#include <string>

namespace dialogs {

inline constexpr int kComandoAxiles = 40131;

// The window's place and size (pixels), and the editor's options.
inline constexpr int kFlagsEditorComandos = 1;
inline constexpr int kXEditorComandos = 200, kYEditorComandos = 100;
inline constexpr int kAnchoEditorComandos = 400, kAltoEditorComandos = 200;
inline constexpr int kOpcionesEditorComandos = 0xC00030;

// The command editor's state: its window while it runs (-1 otherwise) and
// the output text, kept from one command and one opening to the next.
struct EditorComandosEstado {
  int ventana = -1;
  std::string salida;
};
inline EditorComandosEstado EDITOR_COMANDOS;

// Opens the command editor and runs it until it is closed (its close box,
// "salir", or the program asked to end).
void EditorComandos();

// The output text becomes the list of commands.
void AyudaEditorComandos();

// Carries out one command line of the editor in its window.
void OrdenEditorComandos(int window, std::string_view command);

}  // namespace dialogs

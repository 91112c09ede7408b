/*
 * Runs a modal-style message loop over one text window and answers the commands typed there.
 * EditorComandos opens the window and hands each entered line to OrdenEditorComandos, which echoes
 * it, acts on it and appends the answer. The two share EDITOR_COMANDOS: its ventana keeps the loop
 * alive and its salida holds the answer to append, so whoever closes the window must also set
 * ventana to -1.
 */
#include "dialogs/command_editor.hpp"

#include <array>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "platform/editor.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

constexpr std::size_t kLargoSalida = 1024;
constexpr std::size_t kLargoAnalizado = 100;  // characters of a command split into items
constexpr std::string_view kFinLinea = "\r\n";

// Appends a text and a line end at the end of the window's text.
void anade(int window, std::string_view text) {
  // Insert positions count from 1, so length + 1 is just past the last character; an empty window
  // gives 1.
  platform::editor_insert(window, platform::editor_length(window) + 1, std::string(core::trimmed(text)) + std::string(kFinLinea));
}

bool palabra(const input::LineItem& item, std::string_view word) { return core::same_text(item.text80(), word); }

}  // namespace

void AyudaEditorComandos() {
  std::string s = "Comandos";
  s += ":";
  s += kFinLinea;
  s += "\tVars _iX1 _iX2";
  s += kFinLinea;
  s += "\tayuda/?/a\tMostrar esta ayuda ";
  s += kFinLinea;
  s += "\tb\t\tBorrar historia de comandos.";
  s += kFinLinea;
  s += "\tsalir/s\tSalir del editor de comandos.";
  EDITOR_COMANDOS.salida = s.substr(0, kLargoSalida);
}

// A blank line returns before anything is echoed. The echo keeps the case as typed, while matching
// uses a lowered copy, so "SALIR" also closes the window.
void OrdenEditorComandos(int window, std::string_view command) {
  const std::string_view text = core::trimmed(command);
  if (text.empty()) return;
  anade(window, text);
  platform::editor_clear_command(window);

  const std::string orden = core::lower_az(text);
  std::string& salida = EDITOR_COMANDOS.salida;
  if (orden == "b") {
    platform::editor_clear(window);
    // With an empty salida the final append is skipped and the window stays blank.
    salida.clear();
  } else if (orden == "ayuda" || orden == "?" || orden == "a") {
    AyudaEditorComandos();
  } else if (orden == "salir" || orden == "s") {
    platform::close_window(window);
    EDITOR_COMANDOS.ventana = -1;
    // Returning here skips the final append, which would write to a closed window.
    return;
  } else {
    // This answer stands for any command that reaches this branch, "vars" and "n" included, as
    // neither changes salida.
    salida = "Comando a procesar";
    input::LineaDatos& linea = input::LINEA_DATOS;
    // The split uses the shared LINEA_DATOS, so the line it held before is replaced.
    linea.set_line(std::string_view(orden).substr(0, std::min(kLargoAnalizado, orden.size())));
    input::AnalizaLinea();
    const input::LineItem& first = linea.item(1);
    // The word itself counts as an item: "vars 3 7" gives three, and the notice shows 3 and 7.
    if (palabra(first, "vars") && linea.nitems == 3) {
      core::AVISOS_T("ATENCION_NoA",
                     core::fmt("('iX1 = ',I5,' iX2 = ',I5)", {linea.item(2).ival, linea.item(3).ival}));
    } else if (palabra(first, "n") || palabra(first, "axiles")) {
      // A menu message is built by hand and passed straight to the hook, because the loop in
      // EditorComandos drops menu messages.
      int kind = platform::kMenu;
      platform::REGMENSAJE msg;
      msg.value1 = kComandoAxiles;
      core::call_hook(core::HOOKS.LeerMensaje, kind, msg);
    }
  }
  if (!core::trimmed(salida).empty()) anade(window, salida);
}

void EditorComandos() {
  const int h = platform::open_child_window_pixels(kFlagsEditorComandos, kXEditorComandos, kYEditorComandos,
                                                   kAnchoEditorComandos, kAltoEditorComandos, "Editor de comandos");
  if (h < 0) return;
  EDITOR_COMANDOS.ventana = h;
  platform::editor_open(h, "", kOpcionesEditorComandos, "", 4, 8);
  platform::editor_set_prompt(h, "Comando");
  platform::editor_set_command(h, "ayuda");

  // "salir" sets ventana to -1 inside OrdenEditorComandos, which ends the loop without a further
  // wait.
  while (EDITOR_COMANDOS.ventana == h) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    switch (kind) {
      case platform::kMenu:
      case platform::kMouseMove:
        break;
      case platform::kCloseRequest:
        // A close request for another window is passed on, and the editor stays open unless STATUS
        // becomes -1.
        if (msg.win == h) {
          platform::close_window(h);
          EDITOR_COMANDOS.ventana = -1;
        } else {
          core::call_hook(core::HOOKS.LeerMensaje, kind, msg);
        }
        break;
      case platform::kCommandEntered:
        if (msg.win == h) OrdenEditorComandos(h, platform::editor_command(h));
        break;
      default:
        core::call_hook(core::HOOKS.LeerMensaje, kind, msg);
        break;
    }
    // The program was asked to end: the editor goes so that it can.
    if (core::STATUS == -1 && EDITOR_COMANDOS.ventana == h) {
      platform::close_window(h);
      EDITOR_COMANDOS.ventana = -1;
    }
  }
}

}  // namespace dialogs

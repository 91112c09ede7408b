#include "core/shell/dispatcher.hpp"

#include <array>

#include "core/notices.hpp"
#include "core/state.hpp"

namespace shell {

namespace {

// Items that every command disables before it runs.
constexpr std::array<int, 6> kPreamble{40039, 40147, 40148, 40150, 40154, 40151};

}  // namespace

void ProcesaMensajesMenu(const platform::REGMENSAJE& msg) {
  const int window = platform::current_window();
  for (int item : kPreamble) platform::set_item_enabled(window, item, false);

  switch (msg.value1) {
    case kComandoSalir:
      core::STATUS = -1;
      return;
    case kComandoFinalizarProceso:
      core::STATUS = 10;
      core::AVISOS_T("ATENCION_NoA", "Proceso interrumpido");
      return;
    default:
      SeleccionMapaResultados(msg);
      return;
  }
}

// Will show the result map of a command number, and refresh the result and
// window menus for a number it does not know.
void SeleccionMapaResultados(const platform::REGMENSAJE& /*msg*/) {}

}  // namespace shell

// The calculator dialog 136.
#include "dialogs/calculator.hpp"

#include "core/format.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "input/expressions.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

constexpr int D = kDialogoCalculadora;

}  // namespace

// The evaluator reports success through evaluated, and value is used only when that is nonzero.
// The result keeps its leading blanks, since the trimming loop works from the end.
std::string ResultadoCalculadora(std::string_view expression) {
  int evaluated = 0;
  std::string kind;
  double value = 0.0;
  input::InterpretaFuncs(core::trimmed(expression), evaluated, kind, value, 0);
  // G15.7 leaves four blanks where an exponent would stand, so 2.5 comes out as 2.500000 followed
  // by blanks, which the loop below strips.
  std::string text = evaluated != 0 ? core::fmt("(G15.7)", {value}) : std::string("Error");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // Lowering the case turns "Error" into "error" and an exponent's E into e.
  return core::lower_az(text);
}

void dia_Calculadora() {
  if (!platform::load_dialog(D)) return;
  platform::set_field_text(D, kCampoExpresion, "0");
  platform::set_field_text(D, kCampoResultado, "0");
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  platform::show_dialog_modeless(D, std::make_pair(m.client_x + m.client_width / 2 - 124, m.outer_y + 40));
  platform::set_field_focus(D, kListaOperaciones);
  int kind = 0;
  platform::REGMENSAJE msg;
  // Both ways out, a false return here and the close box below, reach the unload after the loop.
  while (MensajeDialogo(kind, msg)) {
    if (kind != platform::kPushButton || msg.value3 != D) continue;
    if (msg.value1 == platform::kDialogCloseBox) break;
    // Enter in the expression field.
    if (msg.value1 != kCampoExpresion) continue;
    platform::set_field_text(D, kCampoResultado, ResultadoCalculadora(platform::field_text(D, kCampoExpresion)));
    platform::set_field_focus(D, kListaOperaciones);
  }
  platform::unload_dialog(D);
}

}  // namespace dialogs

// The status bar of the main window.
#include "shell/status_bar.hpp"

#include <array>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "shell/windows.hpp"
#include "core/text.hpp"
#include "platform/toolkit.hpp"

namespace shell {

namespace {

// Both factor tables hold five widths, one less than this, because the sixth is computed as the
// remainder.
constexpr int kPartes = 6;

// Keeps the current window across a routine that works on the main window.
class MainWindowScope {
 public:
  // Scopes may nest: EscBarraEstado opens its own inside DefBarraEstado's, puts the main window
  // back, and the outer scope then returns to the caller's window.
  MainWindowScope() : saved_(platform::current_window()) { platform::select_window(platform::kMainWindow); }
  ~MainWindowScope() {
    // The saved window may have been closed in the meantime; the main window then stays current.
    if (platform::window_exists(saved_)) platform::select_window(saved_);
  }
  MainWindowScope(const MainWindowScope&) = delete;
  MainWindowScope& operator=(const MainWindowScope&) = delete;

 private:
  int saved_;
};

// The number as (1X,I10): 11 characters.
std::string numero11(int number) { return core::fmt("(1X,I10)", {number}); }

std::string cut80(std::string_view text) {
  std::string_view t = core::trimmed(text);
  if (t.size() > static_cast<std::size_t>(kLargoParteBarra)) t = t.substr(0, kLargoParteBarra);
  return std::string(t);
}

}  // namespace

int DefBarraEstado(int form) {
  if (form != 1 && form != 2) return 1;
  MainWindowScope scope;

  // Width unit: q is 0 for any ordinary window, which gives u = 909.
  const int pantalla = CONTROL_GEN.AnchoPantalla;
  const int q = pantalla > 0 ? (2 * VENTANAS.BordeIzq) / pantalla : 0;
  // With q = 0 this is 9999 / 11 = 909. Form 1 then gives 999, 1636, 1636, 1454 and 2454, together
  // 8179, which leaves 1820 for part 6.
  const float u = static_cast<float>(static_cast<int>((static_cast<float>(q) + 1.0f) * 9999.0f) / 11);

  static constexpr std::array<float, 5> kForma1{1.1f, 1.8f, 1.8f, 1.6f, 2.7f};
  static constexpr std::array<float, 5> kForma2{1.1f, 0.05f, 2.3f, 2.45f, 3.4f};
  const auto& factores = form == 1 ? kForma1 : kForma2;

  std::array<int, kPartes> widths{};
  int used = 0;
  for (std::size_t i = 0; i < factores.size(); ++i) {
    widths[i] = static_cast<int>(factores[i] * u);
    used += widths[i];
  }
  widths[kPartes - 1] = 9999 - used;  // the last part takes the rest
  platform::define_status_bar(widths);
  // The count must be stored before the clearing call below, which walks as many parts as it says.
  CONTROL_GEN.NPartesBarra = kPartes;

  EscBarraEstado(1, "LIMPIA", "", 0);
  return 0;
}

void EscBarraEstado(int part, std::string_view mode, std::string_view text, int number) {
  MainWindowScope scope;
  const int partes = CONTROL_GEN.NPartesBarra;

  if (core::same_text(mode, "LIMPIA")) {
    // A full 80 blanks overwrite the longest text that a part can hold.
    const std::string blank(kLargoParteBarra, ' ');
    for (int k = 1; k <= partes; ++k) platform::set_status_text(k, blank);
    return;
  }
  if (part < 1 || part > partes) return;

  if (core::same_text(mode, "TEXTO")) {
    platform::set_status_text(part, cut80(text));
  } else if (core::same_text(mode, "NUMERO")) {
    platform::set_status_text(part, numero11(number));
  } else if (core::same_text(mode, "TEXNUM")) {
    std::string line = cut80(text) + numero11(number);
    // The number takes 11 characters, so it stays whole after a text of up to 69; after a text of
    // 80 it is cut off completely.
    if (line.size() > static_cast<std::size_t>(kLargoParteBarra)) line.resize(kLargoParteBarra);
    platform::set_status_text(part, line);
  }
}

void DefBarraEstadoN(int n) {
  if (n < 1) return;
  MainWindowScope scope;
  // The division drops the remainder: 7 parts get 1428 units each, 9996 in all, and 3 units stay
  // unassigned.
  std::vector<int> widths(static_cast<std::size_t>(n), 9999 / n);
  platform::define_status_bar(widths);
  CONTROL_GEN.NPartesBarra = n;
  EscBarraEstado(1, "LIMPIA", "", 0);
}

}  // namespace shell

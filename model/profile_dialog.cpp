// VerSeriePerfiles: dialog 206 with its grid, its two lists and its picture.
#include "model/profile_dialog.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/databases.hpp"
#include "platform/toolkit.hpp"

namespace model {

namespace {

// Capacities of the dialog's own reading of a series file.
constexpr int kPerfiles = 200, kNombres = 25, kRelaciones = 25;

// Column kinds of the grid's resource.
constexpr int kColFamilia = 1, kColPerfil = 2, kColValor = 3;

// The section properties, in the order of the property sets.
constexpr std::array<std::string_view, 22> kPropiedades = {
    "A", "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im",
    "In", "b", "h", "De", "et", "h1", "e1", "e", "e2", "ez", "Beta"};

// The dialog's current choice. All three strings are kept blank-padded to a fixed width, because
// the message loop compares them whole with field text padded to the same width.
struct Estado {
  std::string serie;    // 8 characters
  std::string sistema;  // 4
  std::string unidad;   // 2
};

// Reads the series file and fills the grid; shows the dialog the first time.
void rellena(const Estado& s, bool& mostrado) {
  constexpr int D = kDialogoPerfiles, G = kRejillaPerfiles;
  const std::string_view serie = core::trimmed(s.serie);
  // The buffers own the arrays that t refers to, so they must outlive every use of t below.
  DatabaseBuffers buffers(kPerfiles, kNombres, kRelaciones);
  DatabaseArrays& t = buffers.arrays();
  int loaded = 0, status = 0;
  const std::string path = database_path(serie, ".PER", status);
  if (status == 0) LEEPER(path, t, loaded, status, "SI");
  // A path or read that fails leaves no rows, so the grid is still resized, to zero rows, and the
  // dialog can still be shown.
  const int rows = loaded == 1 ? t.nPer : 0;
  // The clamp keeps c - 3 inside kPropiedades in the loops below, whatever property count the
  // model holds.
  const int count = std::clamp(core::TAMMODELO.NumPropsElem, 0, static_cast<int>(kPropiedades.size()));

  // Two text columns come first, then one per property: with count 6 the grid has 8 columns, and
  // columns 3 to 8 carry "A" to "Iz".
  std::vector<int> kinds{kColFamilia, kColPerfil};
  kinds.insert(kinds.end(), static_cast<std::size_t>(count), kColValor);
  platform::set_grid_rows(D, G, rows);
  platform::set_grid_columns(D, G, kinds);
  for (int c = 3; c <= count + 2; ++c)
    platform::set_grid_header(D, G, c, kPropiedades[static_cast<std::size_t>(c - 3)]);

  // The lookups work on the database's arrays of the pool: hold them open.
  const bool lookups = count > 0 && rows > 0 && PERFIL("ABRE") == 0;
  for (int i = 1; i <= rows; ++i) {
    const std::string label(core::trimmed(t.label(i)));
    platform::set_grid_text(D, G, 1, i, serie);
    platform::set_grid_text(D, G, 2, i, label);
    // When the database could not be opened, the family and profile names are still listed and the
    // value cells are not written.
    for (int c = 3; lookups && c <= count + 2; ++c) {
      int st = 0;
      // Set afresh for each cell, so that a lookup which leaves it alone shows 0 and not the
      // previous cell's figure.
      double value = 0.0;
      BUSPROP(serie, label, kPropiedades[static_cast<std::size_t>(c - 3)], s.sistema, "SI", st, value, ".PER");
      platform::set_grid_real(D, G, c, i, value, core::fmt("(EN12.3)", {value}));
    }
  }
  // Closed only if the opening above succeeded, which keeps the two calls paired.
  if (lookups) PERFIL("CIER");

  // The grid is filled before the dialog first appears; later calls refill it in place.
  if (!mostrado) {
    platform::show_dialog_modeless(D, std::nullopt);
    mostrado = true;
  }
}

}  // namespace

// Matches the trimmed name exactly, case included. Related series may share a picture: "HEA",
// "HEB" and "HEM" all give 503, and a name not in the table gives 502.
int MapaSerie(std::string_view series) {
  struct Mapa {
    std::string_view serie;
    int mapa;
  };
  static constexpr std::array<Mapa, 22> kMapas{{
      {"IPE", 500},  {"MIPE", 515}, {"IPN", 504},  {"IPNC", 514}, {"IPND", 518}, {"MIPN", 516},
      {"HEA", 503},  {"HEB", 503},  {"HEM", 503},  {"UPN", 501},  {"UPNS", 505}, {"UPNC", 513},
      {"UPNP", 517}, {"L", 507},    {"L_NEW", 507}, {"LC", 508},  {"SHC", 510},  {"TUBV", 510},
      {"SHR", 511},  {"SHRC", 512}, {"CIRC", 506}, {"RECT", 509},
  }};
  const std::string_view name = core::trimmed(series);
  for (const Mapa& m : kMapas)
    if (m.serie == name) return m.mapa;
  return 502;
}

// Returns the 4-character system whose length unit was picked; an unknown unit keeps the current
// system.
std::string SistemaUnidad(std::string_view unit, std::string_view current) {
  const std::string_view u = core::trimmed(unit);
  if (u == "m") return "SI  ";
  if (u == "cm") return "cmkp";
  if (u == "mm") return "mmkN";
  return std::string(current);
}

// The dialog is modeless, yet this call returns only when it is left: its own loop takes the
// messages meanwhile, so it must also pass on repaints and the closing of the main window.
void VerSeriePerfiles() {
  constexpr int D = kDialogoPerfiles;
  platform::enable_message_kind(platform::kFieldChange);
  bool mostrado = false;
  if (!platform::load_dialog(D)) return;

  Estado s;
  s.serie = core::padded("IPE", 8);
  // Starts equal to the series shown, so a field change that merely reports "IPE" again does not
  // reread the file.
  std::string anterior = s.serie;
  platform::set_field_text(D, kListaSeries, core::trimmed(s.serie));
  platform::set_field_bitmap(D, kImagenSerie, MapaSerie(s.serie));

  s.sistema = core::padded(input::ParamsCP.SISUNI, 4);
  std::string unit(8, ' ');
  // The starting unit follows from the problem's unit system; without it the dialog is unloaded
  // before it was ever shown.
  if (input::UNISIS(s.sistema, "LONGITUD", unit) != 0) {
    core::STATUS = 1;
    platform::unload_dialog(D);
    return;
  }
  s.unidad = core::padded(unit, 2);
  platform::set_field_text(D, kListaUnidades, core::trimmed(s.unidad));
  rellena(s, mostrado);

  for (;;) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    if (kind == platform::kPushButton && (msg.value1 == kBotonSalir || msg.value1 == platform::kDialogCloseBox))
      break;
    if (kind == platform::kCloseRequest && msg.win == platform::kMainWindow) {
      // The program is being closed: leave the dialog and let the main
      // loop have the request.
      platform::post_message(kind, msg);
      break;
    }
    if (kind == platform::kExpose) {
      core::call_hook(core::HOOKS.RepintaVentana, msg, kind);
    } else if (kind == platform::kFieldChange && msg.value1 == kListaSeries) {
      const std::string serie = core::padded(platform::field_text(D, kListaSeries), 8);
      if (serie == anterior) continue;
      anterior = s.serie = serie;
      platform::set_field_bitmap(D, kImagenSerie, MapaSerie(s.serie));
      rellena(s, mostrado);
    } else if (kind == platform::kFieldChange && msg.value1 == kListaUnidades) {
      const std::string unidad = core::padded(platform::field_text(D, kListaUnidades), 2);
      // Both sides are 2 characters wide: "m" from the list becomes "m " and equals the stored
      // unit.
      if (unidad == s.unidad) continue;
      s.unidad = unidad;
      // Going from "m" to "cm" turns "SI  " into "cmkp", and the refill then looks up every value
      // again in that system.
      s.sistema = SistemaUnidad(s.unidad, s.sistema);
      rellena(s, mostrado);
    }
  }
  // Both ways out of the loop end here, so the dialog is unloaded once.
  platform::unload_dialog(D);
}

}  // namespace model

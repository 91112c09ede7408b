// The materials database dialog 207: its grid, its two lists and its picture.
#include "dialogs/materials_dialog.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "input/problem_control.hpp"
#include "model/databases.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

constexpr int D = kDialogoMateriales, G = kRejillaMateriales;

// Column kinds of the grid's resource.
constexpr int kColMaterial = 1, kColTipo = 2, kColValor = 3;

// The material properties, in the order of the model's material data.
constexpr std::array<std::string_view, 8> kPropiedades{"E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"};

struct Estado {
  std::string familia;  // 8 characters
  std::string sistema;  // 4
  bool mostrado = false;
};

// Reads the family's file and fills the grid; shows the dialog the first time.
void rellena(Estado& s) {
  const std::string_view familia = core::trimmed(s.familia);
  // The reader's capacity, at most as many names and relations as a file has room for.
  model::DatabaseBuffers buffers(kCalidadesMateriales, 25, 25);
  model::DatabaseArrays& t = buffers.arrays();
  int loaded = 0, status = 0;
  // A file that cannot be read is told here, the dialog going on.
  const int before = core::STATUS;
  const std::string path = model::database_path(familia, ".BDM", status);
  if (status == 0) model::LEEPER(path, t, loaded, status, "SI");
  const int rows = status == 0 && loaded == 1 ? t.nPer : 0;
  if (rows == 0 && (status != 0 || loaded != 1)) {
    core::STATUS = before;
    core::AVISOS_T("ATENCION", "No se ha podido leer la base de datos del material: " + std::string(familia));
  }

  const int count = std::clamp(core::TAMMODELO.NumPropsMat, 0, static_cast<int>(kPropiedades.size()));
  std::vector<int> kinds{kColMaterial, kColTipo};
  kinds.insert(kinds.end(), static_cast<std::size_t>(count), kColValor);
  platform::set_grid_columns(D, G, kinds);
  for (int c = 3; c <= count + 2; ++c)
    platform::set_grid_header(D, G, c, kPropiedades[static_cast<std::size_t>(c - 3)]);
  EscritorRejilla w(D, G);
  w.empieza(rows);
  for (int i = 1; i <= rows && w.fila(); ++i) {
    const std::string_view quality = core::trimmed(t.label(i));
    w.texto(1, familia);
    w.texto(2, quality);
    for (int c = 3; c <= count + 2; ++c) {
      int st = 0;
      double value = 0.0;
      model::CARPRO(quality, familia, kPropiedades[static_cast<std::size_t>(c - 3)], s.sistema, "NO", st, value, t);
      w.real(c, value, "(en12.3)");
    }
  }
  w.termina();

  if (!s.mostrado) {
    platform::show_dialog_modeless(D, std::make_pair(-1, 100));
    s.mostrado = true;
  }
}

}  // namespace

void dia_BaseDatosMateriales() {
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(D)) return;
  platform::set_field_bitmap(D, kImagenMaterial, kMapaMaterial);
  Estado s;
  s.familia = core::padded("ACERO", 8);
  s.sistema = core::padded(input::ParamsCP.SISUNI, 4).substr(0, 4);
  platform::set_field_text(D, kListaFamilias, core::trimmed(s.familia));
  platform::set_field_text(D, kListaUnidadesMateriales, core::trimmed(s.sistema));
  rellena(s);

  int kind = 0;
  platform::REGMENSAJE msg;
  while (MensajeDialogo(kind, msg)) {
    if (kind == platform::kPushButton && msg.value3 == D &&
        (msg.value1 == kBotonSalirMateriales || msg.value1 == platform::kDialogCloseBox)) {
      break;
    } else if (kind == platform::kFieldChange && msg.value3 == D && msg.value1 == kListaUnidadesMateriales) {
      const std::string sistema = core::padded(platform::field_text(D, kListaUnidadesMateriales), 4).substr(0, 4);
      if (sistema == s.sistema) continue;
      s.sistema = sistema;
      rellena(s);
    } else if (kind == platform::kFieldChange && msg.value3 == D && msg.value1 == kListaFamilias) {
      const std::string familia = core::padded(platform::field_text(D, kListaFamilias), 8).substr(0, 8);
      if (familia == s.familia) continue;
      s.familia = familia;
      platform::set_field_bitmap(D, kImagenMaterial, kMapaMaterial);
      rellena(s);
    }
  }
  platform::unload_dialog(D);
}

}  // namespace dialogs

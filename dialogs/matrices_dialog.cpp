// The element and structure matrices dialog 166.
#include "dialogs/matrices_dialog.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/matrix_query.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

namespace {

// Shows the matrices of one element and the leading equations of the structure, each in a grid on
// its own page. dia_Matrices keeps the element and the load cases in an Estado; every accepted
// field change goes through rellena, which writes the fields back and rebuilds all the tables.
// Numbers come from the analysis through pide, column by column, and celda places them. BucleTabla
// drives the dialog, and salida prints or saves the tables whose boxes are ticked.
constexpr int D = kDialogoMatrices;
constexpr int kRojo = 255;

// The values index kMatrices, so both must keep the same order; kNumMatrices is the count.
enum Matriz { kMkij, kMKij, kMRij, kMKred, kMPred, kNumMatrices };

// casilla is the box on the main dialog that salida looks at, orden the name the analysis is asked
// by for the element matrices, and titulo and nombre go to the printed or saved table.
struct DefMatriz {
  int pagina, rejilla, casilla;
  std::string_view orden, titulo, nombre;
};
constexpr std::array<DefMatriz, kNumMatrices> kMatrices{{
    {149, 1325, 1400, "kij", "Matrices SCL", "kij"},
    {151, 1412, 1401, "Kij", "Matrices SCG", "Kij"},
    {146, 1415, 1413, "Rij", "Matrices Rot", "Rij"},
    {154, 1416, 1402, "Kred", "Matriz Estructura", "MRE"},
    {167, 1417, 1403, "Pred", "Vector Cargas Estructura", "Pred"},
}};

// caso1 and caso2 are both included in the range; the starting 0 stands for no cases until
// dia_Matrices puts in the number of simple ones.
struct Estado {
  int elemento = 1, caso1 = 1, caso2 = 0;
  bool mostrado = false;
};

const DefMatriz& def(int k) { return kMatrices[static_cast<std::size_t>(k)]; }

// Gives a table rows and columns, all of the one real kind.
void forma(int k, int rows, int columns) {
  // Columns are set before the rows. The writer serves only to empty and size the grid: cells are
  // then placed by row and column through celda, so there is no termina to cut it.
  platform::set_grid_columns(def(k).pagina, def(k).rejilla, std::vector<int>(static_cast<std::size_t>(std::max(columns, 0)), 1));
  EscritorRejilla(def(k).pagina, def(k).rejilla).empieza(rows);
}

void cabecera_columna(int k, int c, std::string_view text) {
  platform::set_grid_header(def(k).pagina, def(k).rejilla, c, text);
}
void cabecera_fila(int k, int r, std::string_view text) {
  platform::set_grid_row_header(def(k).pagina, def(k).rejilla, r, text);
}

// Asks the analysis for a matrix (column by column, n rows); false, with
// STATUS back at 0, when it refuses.
bool pide(int e, std::string_view order, std::vector<double>& out, int n, int ncols) {
  // Sized and zeroed afresh on each request, so one vector can serve matrices of different shapes.
  out.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(ncols), 0.0);
  analysis::MatricesElem(e, order, out, n, ncols);
  if (core::STATUS == 0) return true;
  core::STATUS = 0;
  return false;
}

// Takes row then column, while the toolkit calls take column then row.
void celda(int k, int r, int c, double v) {
  platform::set_grid_real(def(k).pagina, def(k).rejilla, c, r, v,
                          core::fmt(platform::grid_column_format(def(k).pagina, def(k).rejilla, c), {v}));
}

// kij, Kij and Rij of the element shown; 1 when its type cannot be read.
int matrices_elemento(const Estado& s) {
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  for (int k : {kMkij, kMKij, kMRij}) {
    if (model::Inf_elems(s.elemento, "TIPA", ires, dres, cres) != 0) {
      core::STATUS = 1;
      return 1;
    }
    const std::string_view tipo = core::trimmed(std::string_view(cres).substr(0, std::min<std::size_t>(4, cres.size())));
    const bool bnae = tipo == "BNAE", bnre = tipo == "BNRE";
    // BNAE has 3 components per end and BNRE 6, giving 6 x 6 and 12 x 12; the rotation matrix is 3
    // x 3 for both. Any other type gives 0 and leaves the tables empty.
    const int n = k == kMRij ? (bnae || bnre ? 3 : 0) : bnae ? 6 : bnre ? 12 : 0;
    forma(k, n, n);
    if (n == 0) continue;
    // Headings: displacements over the columns, forces over the rows, per end.
    static constexpr std::array<std::string_view, 6> kLocalD{"dx", "dy", "dz", "gx", "gy", "gz"};
    static constexpr std::array<std::string_view, 6> kLocalF{" N", "Vy", "Vz", " T", "My", "Mz"};
    static constexpr std::array<std::string_view, 6> kGlobalD{"DX", "DY", "DZ", "GX", "GY", "GZ"};
    static constexpr std::array<std::string_view, 6> kGlobalF{"FX", "FY", "FZ", "MX", "MY", "MZ"};
    if (k == kMRij) {
      // Global axes head the columns of the rotation matrix and local axes its rows.
      for (int c = 0; c < 3; ++c) {
        cabecera_columna(k, c + 1, kGlobalD[static_cast<std::size_t>(c)]);
        cabecera_fila(k, c + 1, kLocalD[static_cast<std::size_t>(c)]);
      }
    } else {
      const auto& cols = k == kMkij ? kLocalD : kGlobalD;
      const auto& rows = k == kMkij ? kLocalF : kGlobalF;
      const int per_end = n / 2;
      for (int i = 0; i < n; ++i) {
        // The first half of the equations belongs to end i, the rest to end j. For a BNRE, i = 7
        // gives c = 1 and the heading "dyj"; for a BNAE, i = 4 gives the same.
        const std::string end = i < per_end ? "i" : "j";
        const auto c = static_cast<std::size_t>(i % per_end);
        cabecera_columna(k, i + 1, std::string(cols[c]) + end);
        cabecera_fila(k, i + 1, std::string(rows[c]) + end);
      }
    }
    std::vector<double> m;
    // A refused matrix keeps its headings over blank cells, and the next one is still tried.
    if (!pide(s.elemento, def(k).orden, m, n, n)) continue;
    for (int c = 1; c <= n; ++c)
      for (int r = 1; r <= n; ++r) celda(k, r, c, m[static_cast<std::size_t>((c - 1) * n + (r - 1))]);
  }
  return 0;
}

// Kred and Pred: the leading equations of the structure.
void matrices_estructura(const Estado& s) {
  int neq = 0;
  double dres = 0.0;
  std::string cres;
  if (model::inf_pc_a(0, "NEQ ", neq, dres, cres) != 0) {
    // Without a number of equations the structure's tables are just empty; STATUS is cleared so
    // that this does not count as a failure.
    core::STATUS = 0;
    neq = 0;
  }
  // With 450 equations only the first 30 are asked for and shown; with 12, all of them.
  const int n = std::clamp(neq, 0, kEcuacionesMatrices);
  forma(kMKred, n, n);
  for (int i = 1; i <= n; ++i) {
    cabecera_columna(kMKred, i, core::fmt("(I6)", {i}));
    cabecera_fila(kMKred, i, core::fmt("(I6)", {i}));
  }
  std::vector<double> m;
  if (n > 0 && pide(0, "Kred", m, n, n)) {
    const DefMatriz& d = def(kMKred);
    for (int r = 1; r <= n; ++r)
      for (int c = r; c <= n; ++c) {
        celda(kMKred, r, c, m[static_cast<std::size_t>((c - 1) * n + (r - 1))]);
        platform::set_grid_cell_colour(d.pagina, d.rejilla, c, r, kRojo);
      }
  }

  // Cases 2 to 4 make 3 columns; a first case after the last makes none.
  const int casos = std::max(0, s.caso2 - s.caso1 + 1);
  forma(kMPred, n, casos);
  for (int i = 1; i <= n; ++i) cabecera_fila(kMPred, i, core::fmt("(I6)", {i}));
  for (int k = 1; k <= casos; ++k) cabecera_columna(kMPred, k, "ECS-" + core::fmt("(I3)", {s.caso1 + k - 1}));
  // The vectors are asked for from case 1 up to caso2, not from caso1, so the copy skips the
  // earlier ones: with caso1 = 3 and n = 30, the first column shown starts at position 60.
  if (n > 0 && casos > 0 && pide(0, "Pred", m, n, s.caso2))
    for (int k = 1; k <= casos; ++k)
      for (int r = 1; r <= n; ++r)
        celda(kMPred, r, k, m[static_cast<std::size_t>((s.caso1 + k - 2) * n + (r - 1))]);
}

// Both element fields are given the same number, as one element is shown at a time. The dialog
// appears only after its first successful fill; a 1 tells the caller to end it.
int rellena(Estado& s) {
  platform::set_field_integer(D, kCampoElemMatriz, s.elemento);
  platform::set_field_integer(D, kCampoElemMatrizFin, s.elemento);
  platform::set_field_integer(D, kCampoCaso1, s.caso1);
  platform::set_field_integer(D, kCampoCaso2, s.caso2);
  if (matrices_elemento(s) != 0) return 1;
  matrices_estructura(s);
  if (!s.mostrado) {
    platform::show_dialog_modeless(D, std::make_pair(-1, 100));
    s.mostrado = true;
  }
  return 0;
}

// Each ticked table goes out whole, at the size it has now, as a separate print or file.
void salida(std::string_view orden) {
  for (int k = 0; k < kNumMatrices; ++k) {
    const DefMatriz& d = def(k);
    if (!platform::field_checked(D, d.casilla)) continue;
    SalidaRejilla(orden, d.pagina, d.rejilla, 1, platform::grid_columns(d.pagina, d.rejilla), 1,
                  platform::grid_rows(d.pagina, d.rejilla), d.titulo, d.nombre);
  }
}

}  // namespace

void dia_Matrices() {
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(D)) return;
  const int elementos = core::TAMMODELO.NumElementos, simples = core::TAMMODELO.NumEstadosSimples;
  Estado s;
  s.caso2 = simples;
  for (int f : {kCampoElemMatriz, kCampoElemMatrizFin}) platform::set_field_range(D, f, 1, elementos);
  for (int f : {kCampoCaso1, kCampoCaso2}) platform::set_field_range(D, f, 1, simples);
  // BucleTabla has not started yet, so the dialog must be unloaded here.
  if (rellena(s) != 0) {
    platform::unload_dialog(D);
    return;
  }
  // Captures by reference, which holds because BucleTabla runs inside this function. Values out of
  // range are pulled in and rellena writes them back to the fields; fields not listed refill
  // nothing.
  const auto campo = [&](int field) {
    const int v = platform::field_integer(D, field);
    switch (field) {
      case kCampoElemMatriz:
      case kCampoElemMatrizFin: s.elemento = std::clamp(v, 1, std::max(elementos, 1)); break;
      case kCampoCaso1: s.caso1 = std::clamp(v, 1, std::max(simples, 1)); break;
      // The last case cannot go below the first: with caso1 = 3, typing 2 gives 3. The inner max
      // keeps the upper limit from falling under the lower one, which std::clamp requires.
      case kCampoCaso2: s.caso2 = std::clamp(v, s.caso1, std::max(simples, s.caso1)); break;
      default: return true;
    }
    return rellena(s) == 0;
  };
  // Tab changes and other messages change nothing.
  BucleTabla(D, {kBotonImprimirMatrices, kBotonGuardarMatrices, kBotonGuardarHTMLMatrices, kBotonSalirMatrices}, salida,
             campo, [](int) {}, [] { return true; });
}

}  // namespace dialogs

// The model data tables dialog 123 and the general parameters dialog 128.
#include "dialogs/model_tables.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "checks/buckling.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "input/general_params.hpp"
#include "model/element_info.hpp"
#include "model/node_info.hpp"
#include "platform/toolkit.hpp"

namespace dialogs {

using namespace core::literals;

// Fills five grids of model data from the node, element and buckling services, and a sixth of
// general parameters, each in a modeless dialog. dia_DatosModelo resets the shared state
// DATOS_MODELO, sets the ranges and calls rellena, which runs one filler per table. A filler
// shapes its grid first, then writes rows through EscritorRejilla and stores the row and column
// counts in the state. The message loop then calls back: cambia alters a range, salida outputs the
// ticked tables and seleccion handles heading clicks, all relying on those counts. A nonzero
// return from a filler travels up through rellena and stops the dialog.
const std::array<DefTablaDatos, kNumTablasDatos> kTablasDatos{{
    {158, 1369, 1383, "Nudos", "Nudos"},
    {159, 1375, 1384, "Elementos", "Elementos"},
    {162, 1388, 1382, "Materiales", "Materiales"},
    {163, 1389, 1385, "Propiedades Geométricas"_l1, "PropiedadesG"},
    {144, 1392, 1394, "Datos pandeo", "Pandeo"},
}};

namespace {

constexpr int D = kDialogoDatosModelo;
constexpr std::string_view kF12 = "(f12.3)", kE12 = "(en12.3)";

// The position in this list is the position of the value in the "PROM" answer: materiales uses one
// index for heading and number, so a name inserted or moved here mislabels the columns after it.
constexpr std::array<std::string_view, 8> kPropsMaterial{"E", "G", "Nu", "Rho", "Alfa", "SigE", "SigC", "SigP"};
// Same order as the "PROE" answer. propiedades puts the last value in column 4 and never takes the
// last name as a heading, so Beta has to stay at the end.
constexpr std::array<std::string_view, 22> kPropsSeccion{"A",  "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx",
                                                          "Wy", "Wz", "Im", "In", "b",  "h",  "De",  "et",
                                                          "h1", "e1", "e",  "e2", "ez", "Beta"};

EstadoDatosModelo& E() { return DATOS_MODELO; }

// k is a TablaDatos value used directly as an index, so the rows of kTablasDatos must stand in the
// order of that enum. It is not range checked.
const DefTablaDatos& def(int k) { return kTablasDatos[static_cast<std::size_t>(k)]; }

EscritorRejilla escritor(int k) { return EscritorRejilla(def(k).pagina, def(k).rejilla); }

// Gives a table its columns (template positions) and keeps their count.
void forma(int k, const std::vector<int>& columns) {
  platform::set_grid_columns(def(k).pagina, def(k).rejilla, columns);
  // Repeated template positions count as separate columns: the node table's eleven entries, six of
  // them position 5, store 11. salida and seleccion take the grid's width from here.
  E().columnas[static_cast<std::size_t>(k)] = static_cast<int>(columns.size());
}

// column is the place in the finished grid, not the template position: "TipoNudo" goes to column
// 11 although it is built from template 6. Call it after forma for the same table.
void cabecera(int k, int column, std::string_view text) {
  platform::set_grid_header(def(k).pagina, def(k).rejilla, column, text);
}

// Returns 1 so that a filler can set STATUS and leave in one statement.
int falla() {
  core::STATUS = 1;
  return 1;
}

// One set of answer buffers serves every question, so an answer has to be written or copied before
// the next question is asked. In elem a positive number is an element; the fillers pass a negative
// one for a material or a property set.
struct Servicio {
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  bool nudo(int n, std::string_view order) { return model::InfNudos(n, order, ires, dres, cres) == 0; }
  bool elem(int e, std::string_view order) { return model::Inf_elems(e, order, ires, dres, cres) == 0; }
  // Pads a short answer to the width of the order, then drops the outer blanks, so that the result
  // compares equal to a plain name such as "BNAE".
  std::string texto(std::size_t length) const {
    return std::string(core::trimmed(core::padded(cres, length)));
  }
};

// Asks first whether the number is in use, and only then opens a row and puts the remaining
// questions. Any service failure abandons the table before its row count is stored.
int nudos(Servicio& s) {
  EstadoDatosModelo& t = E();
  forma(kTNudos, {1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 6});
  for (int c = 0; c < 6; ++c) cabecera(kTNudos, 5 + c, model::NOMGDL[c]);
  cabecera(kTNudos, 11, "TipoNudo");
  EscritorRejilla w = escritor(kTNudos);
  // This is the most rows the range can need; gaps in the numbering make the real count smaller,
  // which is why filas is read after termina.
  w.empieza(t.nudo2 - t.nudo1 + 1);
  for (int n = std::max(t.nudo1, 1); n <= t.nudo2 && !w.lleno(); ++n) {
    // Numbers that name no node (numbering may have gaps) have no row.
    if (!s.nudo(n, "NUDI")) return falla();
    if (s.ires[0] == 0) continue;
    if (!w.fila()) break;
    if (!s.nudo(n, "TIPN")) return falla();
    w.entero(11, s.ires[0]);
    if (!s.nudo(n, "COOR")) return falla();
    for (int c = 0; c < 3; ++c) w.real(2 + c, s.dres[static_cast<std::size_t>(c)], kF12);
    if (!s.nudo(n, "REST")) return falla();
    // A flag of 1 shows the name of the degree of freedom, anything else a dash: flags 1 1 1 0 0 0
    // give the first three names and three dashes in columns 5 to 10.
    for (int c = 0; c < 6; ++c) w.texto(5 + c, s.ires[static_cast<std::size_t>(c)] == 1 ? model::NOMGDL[c] : "-");
    w.entero(1, n);
  }
  w.termina();
  t.filas[kTNudos] = w.filas();
  return 0;
}

// One row for each element that lies in both the element range and the group range. The columns
// follow the order of the questions, since each answer is written before the next one replaces it.
int elementos(Servicio& s) {
  EstadoDatosModelo& t = E();
  forma(kTElementos, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  EscritorRejilla w = escritor(kTElementos);
  w.empieza(t.elem2 - t.elem1 + 1);
  for (int e = t.elem1; e <= t.elem2 && !w.lleno(); ++e) {
    if (!s.elem(e, "KGRU")) return falla();
    // Copied out because the next question overwrites ires.
    const int grupo = s.ires[0];
    // The group test stands before fila, so an element left out does not leave an empty row
    // behind.
    if (grupo < t.grupo1 || grupo > t.grupo2) continue;
    if (!w.fila()) break;
    w.entero(1, grupo);
    if (!s.elem(e, "TIPA")) return falla();
    w.texto(2, s.texto(4));
    w.entero(3, e);
    if (!s.elem(e, "NUDS")) return falla();
    w.entero(4, s.ires[0]);
    w.entero(5, s.ires[1]);
    if (!s.elem(e, "KMAT")) return falla();
    w.entero(6, s.ires[0]);
    if (!s.elem(e, "KPG ")) return falla();
    w.entero(7, s.ires[0]);
    if (!s.elem(e, "IDSL")) return falla();
    w.entero(8, s.ires[0]);
    w.entero(9, 0);
    if (!s.elem(e, "CAVT")) return falla();
    for (int c = 0; c < 3; ++c) w.real(10 + c, s.dres[static_cast<std::size_t>(c)], kF12);
    if (!s.elem(e, "LIBI")) return falla();
    w.texto(13, s.texto(8));
    if (!s.elem(e, "LIBJ")) return falla();
    w.texto(14, s.texto(8));
  }
  w.termina();
  t.filas[kTElementos] = w.filas();
  return 0;
}

// The buckling table: for each bar of the ranges its length and what the
// buckling service answers of it.  A value the bar's data do not give (a
// section without inertia in a buckling plane has no slenderness) leaves its
// cell empty; a failure of the service itself ends the command.  Plane
// elements buckle as no bar does: they have no row.
int pandeo(Servicio& s) {
  EstadoDatosModelo& t = E();
  std::vector<int> columns(16);
  for (int c = 0; c < 16; ++c) columns[static_cast<std::size_t>(c)] = c + 1;
  forma(kTPandeo, columns);
  cabecera(kTPandeo, 15, "Scr1");
  cabecera(kTPandeo, 16, "Scr2");
  // Pairs an order of the buckling service with the grid column for its answer. Column 5 is not in
  // the list because "KMEP" answers with an integer and is asked separately.
  struct Dato {
    std::string_view orden;
    int columna;
  };
  static constexpr std::array<Dato, 11> kDatos{{{"LMEP", 6},
                                                 {"PP1 ", 7},
                                                 {"PP2 ", 8},
                                                 {"BE1 ", 9},
                                                 {"BE2 ", 10},
                                                 {"LP1 ", 11},
                                                 {"LP2 ", 12},
                                                 {"ESB1", 13},
                                                 {"ESB2", 14},
                                                 {"SCR1", 15},
                                                 {"SCR2", 16}}};
  EscritorRejilla w = escritor(kTPandeo);
  w.empieza(t.elem2 - t.elem1 + 1);
  for (int e = t.elem1; e <= t.elem2 && !w.lleno(); ++e) {
    if (!s.elem(e, "KGRU")) return falla();
    const int grupo = s.ires[0];
    if (grupo < t.grupo1 || grupo > t.grupo2) continue;
    if (!s.elem(e, "TIPA")) return falla();
    const std::string tipo = s.texto(4);
    // Only these two types get a row. The test comes before fila for the same reason as the group
    // test.
    if (tipo != "BNAE" && tipo != "BNRE") continue;
    if (!w.fila()) break;
    w.entero(1, grupo);
    w.texto(2, tipo);
    w.entero(3, e);
    if (!s.elem(e, "LONG")) return falla();
    w.real(4, s.dres[0], kF12);
    // What the bar's data give; a failure of the service sets STATUS.
    int ires = 0;
    double dres = 0.0;
    std::string cres;
    const bool macro = checks::Inf_Pandeo(e, "KMEP", ires, dres, cres) == 0;
    // A nonzero return alone means there is no value for this bar; STATUS tells a real failure
    // apart. It is already set here, so falla is not needed.
    if (core::STATUS != 0) return 1;
    if (macro) w.entero(5, ires);
    for (const Dato& d : kDatos) {
      const bool answered = checks::Inf_Pandeo(e, d.orden, ires, dres, cres) == 0;
      // STATUS is looked at before answered; the other way round, a failed service would pass for
      // a value that does not exist and leave only an empty cell.
      if (core::STATUS != 0) return 1;
      if (!answered) continue;
      // The two "PP" orders answer with text in cres, the rest of the list with a number in dres.
      if (d.orden.starts_with("PP"))
        w.texto(d.columna, core::trimmed(core::padded(cres, 4).substr(0, 4)));
      else
        w.real(d.columna, dres, kF12);
    }
  }
  w.termina();
  t.filas[kTPandeo] = w.filas();
  return 0;
}

int materiales(Servicio& s) {
  EstadoDatosModelo& t = E();
  // Limits the columns to the names available, which also keeps the index into kPropsMaterial
  // valid. With 8 properties the grid has 3 + 8 = 11 columns, the last eight all built from
  // template 4.
  const int props = std::clamp(core::TAMMODELO.NumPropsMat, 0, static_cast<int>(kPropsMaterial.size()));
  std::vector<int> columns{1, 2, 3};
  columns.insert(columns.end(), static_cast<std::size_t>(props), 4);
  forma(kTMateriales, columns);
  for (int p = 0; p < props; ++p) cabecera(kTMateriales, 4 + p, kPropsMaterial[static_cast<std::size_t>(p)]);
  EscritorRejilla w = escritor(kTMateriales);
  w.empieza(core::TAMMODELO.NumMateriales);
  for (int m = 1; m <= core::TAMMODELO.NumMateriales && w.fila(); ++m) {
    w.entero(1, m);
    if (!s.elem(-m, "TIPM")) return falla();
    w.texto(2, s.texto(12));
    if (!s.elem(-m, "CALM")) return falla();
    w.texto(3, s.texto(12));
    if (!s.elem(-m, "PROM")) return falla();
    // ires[0] is the number of values answered for this material; columns beyond it stay
    // unwritten.
    for (int p = 0; p < std::min(props, s.ires[0]); ++p) w.real(4 + p, s.dres[static_cast<std::size_t>(p)], kE12);
  }
  w.termina();
  t.filas[kTMateriales] = w.filas();
  return 0;
}

int propiedades(Servicio& s) {
  EstadoDatosModelo& t = E();
  const int props = std::clamp(core::TAMMODELO.NumPropsElem, 0, static_cast<int>(kPropsSeccion.size()));
  // Beta, the last value, in column 4; the others after it.
  std::vector<int> columns{1, 2, 3, 4};
  // The max matters when there are no properties: props - 1 would be -1 and turn into a huge
  // unsigned count. With 22 properties this adds 21 columns, 25 in all.
  columns.insert(columns.end(), static_cast<std::size_t>(std::max(props - 1, 0)), 5);
  forma(kTPropiedades, columns);
  for (int p = 0; p < props - 1; ++p) cabecera(kTPropiedades, 5 + p, kPropsSeccion[static_cast<std::size_t>(p)]);
  EscritorRejilla w = escritor(kTPropiedades);
  w.empieza(core::TAMMODELO.NumPropiedades);
  for (int p = 1; p <= core::TAMMODELO.NumPropiedades && w.fila(); ++p) {
    w.entero(1, p);
    if (!s.elem(-p, "GAMA")) return falla();
    w.texto(2, s.texto(12));
    if (!s.elem(-p, "PERF")) return falla();
    w.texto(3, s.texto(12));
    if (!s.elem(-p, "PROE")) return falla();
    const int n = std::min(props, s.ires[0]);
    // With n = 22, dres[21] goes to column 4 and dres[0] to dres[20] go to columns 5 to 25. With n
    // = 0 neither statement writes anything.
    if (n > 0) w.real(4, s.dres[static_cast<std::size_t>(n - 1)]);
    for (int c = 0; c < n - 1; ++c) w.real(5 + c, s.dres[static_cast<std::size_t>(c)], kE12);
  }
  w.termina();
  t.filas[kTPropiedades] = w.filas();
  return 0;
}

// Refills everything after any change, not just the table concerned. The range fields are written
// first, so a limit that cambia corrected appears in its field.
int rellena() {
  EstadoDatosModelo& t = E();
  const std::array<std::pair<int, int>, 6> fields{{{kCampoNudoIni, t.nudo1}, {kCampoNudoFin, t.nudo2},
                                                   {kCampoElemIni, t.elem1}, {kCampoElemFin, t.elem2},
                                                   {kCampoGrupoIni, t.grupo1}, {kCampoGrupoFin, t.grupo2}}};
  for (const auto& [f, v] : fields) platform::set_field_integer(D, f, v);
  Servicio s;
  if (nudos(s) != 0 || elementos(s) != 0) return 1;
  if (pandeo(s) != 0 || materiales(s) != 0 || propiedades(s) != 0) return 1;
  // The dialog is shown once, after the first complete fill; later calls refill the grids in
  // place.
  if (!t.mostrado) {
    platform::show_dialog_modeless(D, std::make_pair(-1, 100));
    t.mostrado = true;
  }
  return 0;
}

// Returns true when the field is one of the six range limits, which tells the caller to refill. A
// start is held between 1 and its end: with nudo2 = 20, typing 50 gives 20 and typing 0 gives 1.
bool cambia(int field) {
  EstadoDatosModelo& t = E();
  const int v = platform::field_integer(D, field);
  switch (field) {
    case kCampoNudoIni: t.nudo1 = std::max(1, std::min(v, t.nudo2)); break;
    case kCampoNudoFin: t.nudo2 = v; break;
    case kCampoElemIni: t.elem1 = std::max(1, std::min(v, t.elem2)); break;
    // An end below its start is raised to it: with elem1 = 10, typing 4 gives 10.
    case kCampoElemFin: t.elem2 = std::max(v, t.elem1); break;
    case kCampoGrupoIni: t.grupo1 = std::max(1, std::min(v, t.grupo2)); break;
    case kCampoGrupoFin: t.grupo2 = std::max(v, t.grupo1); break;
    default: return false;
  }
  return true;
}

// Passes orden on unchanged for each table whose box is ticked, covering all columns and rows of
// the last fill.
void salida(std::string_view orden) {
  const EstadoDatosModelo& t = E();
  for (int k : {kTNudos, kTElementos, kTMateriales, kTPropiedades, kTPandeo})
    if (platform::field_checked(D, def(k).casilla))
      SalidaRejilla(orden, def(k).pagina, def(k).rejilla, 1, t.columnas[static_cast<std::size_t>(k)], 1,
                    t.filas[static_cast<std::size_t>(k)], def(k).titulo, def(k).nombre);
}

// Finds the table on the visible page and lets SeleccionRejilla treat the click. True means the
// whole table was selected and the caller must refill; a page without a table gives false.
bool seleccion() {
  EstadoDatosModelo& t = E();
  for (int k = 0; k < kNumTablasDatos; ++k) {
    if (def(k).pagina != t.pagina) continue;
    int whole = 0;
    SeleccionRejilla(def(k).pagina, def(k).rejilla, t.filas[static_cast<std::size_t>(k)],
                     t.columnas[static_cast<std::size_t>(k)], t.clicks, whole);
    return whole != 0;
  }
  return false;
}

// ---- general parameters ----------------------------------------------------------------

void rellena_parametros() {
  constexpr int P = kDialogoParametros, G = kRejillaParametros;
  const input::ParamGen& pg = input::PARAM_GEN;
  EscritorRejilla w(P, G);
  w.empieza(pg.N);
  for (int i = 1; i <= pg.N && w.fila(); ++i) {
    const input::ParamGen::Entry& e = pg.entry(i);
    w.cabecera(core::fmt("(I6)", {i}));
    w.texto(1, e.name_text());
    const std::string_view type = e.type_text();
    // Each value goes into the column of its own type, 2, 3 or 4, and the other two stay
    // unwritten. An entry of another type shows only its name and type.
    if (type == "DOBL") w.real(2, e.value, "(en13.3)");
    // The entry holds a double; the cast rounds it to single precision before it is formatted.
    if (type == "REAL") w.real(3, static_cast<double>(static_cast<float>(e.value)), "(en12.3)");
    if (type == "ENTE") w.entero(4, static_cast<int>(e.value));
    w.texto(5, type);
  }
  w.termina();
}

}  // namespace

void dia_DatosModelo() {
  EstadoDatosModelo& t = E();
  // Starts afresh at each opening: mostrado must be false again or rellena would not show the
  // newly loaded dialog, and the page returns to the node table.
  t = EstadoDatosModelo{};
  platform::enable_message_kind(platform::kFieldChange);
  platform::enable_message_kind(platform::kTabChange);
  if (!platform::load_dialog(D)) return;
  const core::TamModelo& m = core::TAMMODELO;
  // The first view is capped at kFilasDatos: with 12000 as the largest node number it covers 1 to
  // 5000. The field limits below run to the full model, so the user can move on. An empty model
  // gives an end of 0, below the start of 1, and the loops do not run.
  t.nudo2 = std::min(m.MaxNumNudo, kFilasDatos);
  t.elem2 = std::min(m.NumElementos, kFilasDatos);
  t.grupo2 = std::min(m.NumGrupos, kFilasDatos);
  for (int f : {kCampoNudoIni, kCampoNudoFin}) platform::set_field_range(D, f, 1, m.MaxNumNudo);
  for (int f : {kCampoElemIni, kCampoElemFin}) platform::set_field_range(D, f, 1, m.NumElementos);
  for (int f : {kCampoGrupoIni, kCampoGrupoFin}) platform::set_field_range(D, f, 1, m.NumGrupos);
  if (rellena() != 0) {
    platform::unload_dialog(D);
    return;
  }
  // The callbacks return false when a refill failed. They capture nothing and reach the state
  // through E().
  BucleTabla(
      D, {kBotonImprimirDatos, kBotonGuardarDatos, kBotonGuardarHTMLDatos, kBotonSalirDatos}, salida,
      [](int field) { return !cambia(field) || rellena() == 0; }, [](int page) { E().pagina = page; },
      [] { return !seleccion() || rellena() == 0; });
}

void dia_ParametrosGenerales() {
  constexpr int P = kDialogoParametros, G = kRejillaParametros;
  platform::enable_message_kind(platform::kFieldChange);
  if (!platform::load_dialog(P)) return;
  rellena_parametros();
  const platform::WindowMetrics m = platform::window_metrics(platform::kMainWindow);
  // Placed relative to the main window: 1 % of its client width to the right, so 12 for a width of
  // 1200, and 50 down.
  platform::show_dialog_modeless(P, std::make_pair(m.outer_x + m.client_width / 100, m.outer_y + 50));
  // Lives outside the lambda so that the click count lasts from one selection to the next.
  int clicks = 0;
  // Field changes change nothing; a selection of the whole table refills it.
  BucleTabla(P, {0, 0, 0, kBotonSalirParametros}, [](std::string_view) {}, [](int) { return true; }, [](int) {}, [&] {
    int whole = 0;
    SeleccionRejilla(P, G, platform::grid_rows(P, G), 5, clicks, whole);
    if (whole != 0) rellena_parametros();
    return true;
  });
}

}  // namespace dialogs

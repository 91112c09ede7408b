// The results tables dialog 130.
#include "dialogs/results_tables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "dialogs/grid_output.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/node_info.hpp"
#include "platform/toolkit.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/law_values.hpp"
#include "results/nodal_force_info.hpp"

namespace dialogs {

// Fills the grids of a dialog with the analysis results for chosen ranges of load states, nodes
// and elements, and prints or saves the checked ones. dia_TablasResultados opens the dialog, fills
// it once and then gives control to BucleTabla, whose callbacks change a range, refill or output.
// The ranges, row counts, column counts and page shown live in the shared TABLAS_RESULTADOS, so a
// fill must precede any output or selection. A refill rebuilds the node tables and, for a model of
// bars, the element tables. A service failure during a fill sets STATUS to 1 and comes back as 1
// through every caller.
const std::array<DefTablaResultados, kNumTablasResultados> kTablasResultados{{
    {131, 1210, 1216, "Desplazamientos", "Desplazamientos"},
    {132, 1215, 1217, "Fuerzas en Nudos", "FuerzasNudos"},
    {112, 1367, 1368, "Reacciones", "Reacciones"},
    {133, 1221, 1331, "Fuerzas en elementos", "FuerzasElementos"},
    {141, 1360, 1364, "", ""},
    {120, 1357, 1218, "Leyes de esfuerzos", "LeyesEsfuerzos"},
    {118, 1356, 1219, "Leyes de tensiones", "LeyesTensiones"},
}};

namespace {

constexpr int D = kDialogoTablasResultados;
constexpr int kRojo = 255;  // the sums rows
// A node gets a row of reactions only if some component exceeds this in absolute value.
constexpr double kReaccionNula = 1e-20;
constexpr std::string_view kE13 = "(en13.3)", kF12 = "(f12.3)", kF13 = "(f13.3)";
// Also sizes the stress buffer in leyes_tensiones, which holds six components for each of these
// points.
constexpr int kPuntosSeccion = 4;
constexpr int kNudoArticulado = 1;  // a node joined only by pinned bars

EstadoTablasResultados& T() { return TABLAS_RESULTADOS; }

bool nudos_rigidos() { return core::TAMMODELO.HayBNRE != 0; }
bool hay_barras() { return core::TAMMODELO.HayBNRE != 0 || core::TAMMODELO.HayBNAE != 0; }
// Relies on the table indices being ordered, with the node tables before kTFuerzasElementos and
// the element tables from it on.
bool tabla_de_elementos(int k) { return k >= kTFuerzasElementos; }

EscritorRejilla escritor(int k) {
  return EscritorRejilla(kTablasResultados[static_cast<std::size_t>(k)].pagina,
                         kTablasResultados[static_cast<std::size_t>(k)].rejilla);
}

double modulo(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Every failing service ends the fill with STATUS 1.
int falla() {
  // The model and result services only return a code, so their callers come through here to set
  // STATUS. Code that receives 1 from a fill function passes it on unchanged.
  core::STATUS = 1;
  return 1;
}

// The answers of the model services, with their scratch arrays.
struct Servicios {
  // Each query reuses these arrays and the string, so an answer must be copied out before the next
  // call.
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;

  int tipo_nudo(int n, int& tipo) {
    if (model::InfNudos(n, "TIPN", ires, dres, cres) != 0) return 1;
    tipo = ires[0];
    return 0;
  }
  // Node numbers of the range that name a node (numbering may have gaps).
  int nudos(int first, int last, std::vector<int>& out) {
    out.clear();
    // Starts at 1 even if the range begins lower. An inverted range gives an empty list, which is
    // not a failure.
    for (int n = std::max(first, 1); n <= last; ++n) {
      if (model::InfNudos(n, "NUDI", ires, dres, cres) != 0) return 1;
      if (ires[0] > 0) out.push_back(n);
    }
    return 0;
  }
  // Kind, length and end nodes of an element.
  int elemento(int e, std::string& tipo, double& longitud, int& n1, int& n2) {
    if (model::Inf_elems(e, "TIPA", ires, dres, cres) != 0) return 1;
    // The kind is copied here because the LONG and NUDS queries below are handed the same cres.
    tipo = std::string(core::trimmed(cres.substr(0, 4)));
    if (tipo == "BNAE" || tipo == "BNRE") {
      // The length is asked for bars only; any other kind reports 0 and is later skipped by
      // cada_barra.
      if (model::Inf_elems(e, "LONG", ires, dres, cres) != 0) return 1;
      longitud = dres[0];
    } else {
      longitud = 0.0;
    }
    if (model::Inf_elems(e, "NUDS", ires, dres, cres) != 0) return 1;
    n1 = ires[0];
    n2 = ires[1];
    return 0;
  }
};

// The template columns a table shows, by the model's bars.
std::vector<int> columnas(int k) {
  // Gives columns 1 to n followed by the extras: uno_a(7, {9, 10, 11}) is 1 to 7, 9, 10, 11, ten
  // columns in all.
  auto uno_a = [](int n, std::vector<int> extra = {}) {
    std::vector<int> c;
    for (int i = 1; i <= n; ++i) c.push_back(i);
    c.insert(c.end(), extra.begin(), extra.end());
    return c;
  };
  const bool rigidos = nudos_rigidos();
  switch (k) {
    case kTDesplazamientos: return uno_a(10);
    // Of the twelve template columns, those of the six components.
    case kTLeyesDesp: return rigidos ? uno_a(7, {9, 10, 11}) : uno_a(7);
    // Without rigid bars the stress columns 8 and 9 are hidden, so template column 10 becomes the
    // eighth one shown.
    case kTLeyesTensiones: return rigidos ? uno_a(10) : uno_a(7, {10});
    default: return rigidos ? uno_a(10) : uno_a(5);
  }
}

// The column of a table that shows template column c; 0 when none does.
int columna_de(int k, int c) {
  // Turns a template number into a position among the shown columns, counted from 1. For the
  // stresses without rigid bars the list is 1 to 7 and 10, so template 10 gives 8 and template 9
  // gives 0.
  const std::vector<int> shown = columnas(k);
  const auto it = std::find(shown.begin(), shown.end(), c);
  return it == shown.end() ? 0 : static_cast<int>(it - shown.begin()) + 1;
}

// Must run before a table is filled, because the fill functions write by shown position. The
// column count is kept for output and for the selection.
void forma(int k) {
  const std::vector<int> c = columnas(k);
  const DefTablaResultados& d = kTablasResultados[static_cast<std::size_t>(k)];
  platform::set_grid_columns(d.pagina, d.rejilla, c);
  T().columnas[static_cast<std::size_t>(k)] = static_cast<int>(c.size());
}

// Both ends count, so 3 to 5 is three. An inverted range counts as zero rather than negative,
// which keeps the row reservations valid.
int cuantos(int first, int last) { return std::max(0, last - first + 1); }

// ---- the node tables ------------------------------------------------------------------

int desplazamientos(Servicios& s, const std::vector<int>& nudos) {
  EstadoTablasResultados& t = T();
  EscritorRejilla w = escritor(kTDesplazamientos);
  // Reserves one row for each node in each load state; three states of 50 nodes need 150.
  w.empieza(cuantos(t.ec1, t.ec2) * static_cast<int>(nudos.size()));
  std::array<double, 6> d{};
  for (int ec = t.ec1; ec <= t.ec2 && !w.lleno(); ++ec)
    for (int n : nudos) {
      // No room left ends only the node loop here; the lleno test then ends the loop over load
      // states. The rows already written stay, and this is not a failure.
      if (!w.fila()) break;
      int tipo = 0, flag = 0;
      if (s.tipo_nudo(n, tipo) != 0 || results::inf_desp(n, ec, "DESN", flag, d) != 0) return falla();
      w.entero(1, ec);
      w.entero(2, n);
      for (int c = 0; c < 3; ++c) w.real(3 + c, d[static_cast<std::size_t>(c)], kE13);
      w.real(6, modulo(&d[0]), kE13);
      // A node joined only by pinned bars has no rotations to show, so columns 7 to 10 are left
      // unwritten.
      if (tipo == kNudoArticulado) continue;
      for (int c = 0; c < 3; ++c) w.real(7 + c, d[static_cast<std::size_t>(3 + c)], kE13);
      w.real(10, modulo(&d[3]), kE13);
    }
  w.termina();
  // The count of rows really written is what printing, saving and the selection use later.
  t.filas[kTDesplazamientos] = w.filas();
  return 0;
}

// The row of sums that closes a load state of the nodal forces or the reactions.
void sumas(const EscritorRejilla& w, std::string_view heading, const std::array<double, 6>& sum, bool momentos,
           std::string_view format) {
  // Writes into the row the caller has just opened with fila. Sums 0 to 2 go to columns 3 to 5 and
  // sums 3 to 5 to columns 7 to 9; columns 6 and 10, the magnitudes, get no sum.
  w.cabecera(heading);
  for (int c = 0; c < 3; ++c) {
    w.real(3 + c, sum[static_cast<std::size_t>(c)], format);
    w.color(3 + c, kRojo);
    w.real(7 + c, sum[static_cast<std::size_t>(3 + c)], format);
    if (momentos) w.color(7 + c, kRojo);
  }
}

int fuerzas_nudos(Servicios& s, const std::vector<int>& nudos) {
  EstadoTablasResultados& t = T();
  EscritorRejilla w = escritor(kTFuerzasNudos);
  // The extra row in each load state is for the sums: ten nodes in three states need 33 rows.
  // Without nodes nothing is reserved, and the loop below does not run either.
  w.empieza(nudos.empty() ? 0 : cuantos(t.ec1, t.ec2) * (static_cast<int>(nudos.size()) + 1));
  std::array<std::int32_t, 6> marcas{};
  std::array<double, 6> f{};
  for (int ec = t.ec1; ec <= t.ec2 && !nudos.empty() && !w.lleno(); ++ec) {
    std::array<double, 6> sum{};
    // Declared outside the node loop because the sums row needs the kind of the last node after
    // the loop ends.
    int tipo = 0;
    for (int n : nudos) {
      if (!w.fila()) break;
      if (s.tipo_nudo(n, tipo) != 0 || results::inf_funu(n, ec, "FUNU", marcas, f) != 0) return falla();
      w.entero(1, ec);
      w.entero(2, n);
      const int comps = tipo == kNudoArticulado ? 3 : 6;
      for (int c = 0; c < comps; ++c) {
        // Skips column 6, which holds the force magnitude: component 2 goes to column 5 and
        // component 3 to column 7.
        w.real(c < 3 ? 3 + c : 4 + c, f[static_cast<std::size_t>(c)], kE13);
        sum[static_cast<std::size_t>(c)] += f[static_cast<std::size_t>(c)];
      }
      w.real(6, modulo(&f[0]), kE13);
      if (comps == 6) w.real(10, modulo(&f[3]), kE13);
    }
    if (!w.fila()) break;
    // The moments are coloured when the last node of the range has them.
    sumas(w, "SumFN", sum, tipo != kNudoArticulado, kE13);
  }
  w.termina();
  t.filas[kTFuerzasNudos] = w.filas();
  return 0;
}

int reacciones(Servicios& s, const std::vector<int>& nudos) {
  EstadoTablasResultados& t = T();
  EscritorRejilla w = escritor(kTReacciones);
  w.empieza(nudos.empty() ? 0 : cuantos(t.ec1, t.ec2) * (static_cast<int>(nudos.size()) + 1));
  std::array<std::int32_t, 6> marcas{};
  std::array<double, 6> r{};
  for (int ec = t.ec1; ec <= t.ec2 && !nudos.empty() && !w.lleno(); ++ec) {
    std::array<double, 6> sum{};
    int tipo = 0;
    for (int n : nudos) {
      // Queried before a row is opened, so a node without reactions takes no row. The reservation
      // above is therefore an upper bound, which termina cuts down.
      if (s.tipo_nudo(n, tipo) != 0 || results::inf_funu(n, ec, "REAC", marcas, r) != 0) return falla();
      const bool restringido = std::any_of(marcas.begin(), marcas.end(), [](std::int32_t m) { return m > 0; });
      double mayor = 0.0;
      for (double v : r) mayor = std::max(mayor, std::abs(v));
      // A row needs both a restrained component and a reaction above the threshold.
      if (!restringido || mayor <= kReaccionNula) continue;
      if (!w.fila()) break;
      w.entero(1, ec);
      w.entero(2, n);
      for (int c = 0; c < 6; ++c) {
        // Only restrained components are written and summed, and moments only where the node is
        // not purely pinned.
        if (marcas[static_cast<std::size_t>(c)] > 0 && (c < 3 || tipo != kNudoArticulado)) {
          w.real(c < 3 ? 3 + c : 4 + c, r[static_cast<std::size_t>(c)]);
          sum[static_cast<std::size_t>(c)] += r[static_cast<std::size_t>(c)];
        }
        if (c == 2) w.real(6, modulo(&r[0]));
        if (c == 5 && tipo != kNudoArticulado) w.real(10, modulo(&r[3]));
      }
    }
    // The sums row is written even if no node of this load state had a reaction; its sums are then
    // zero.
    if (!w.fila()) break;
    sumas(w, "SumR", sum, tipo != kNudoArticulado, {});
  }
  w.termina();
  t.filas[kTReacciones] = w.filas();
  return 0;
}

// ---- the element tables -------------------------------------------------------------

// A bar of the element range: its kind, length and end nodes.
struct Barra {
  bool bnae = false;
  double L = 0.0;
  int n1 = 0, n2 = 0;
};

// Empties a table and gives it room for rows_per_bar rows of each bar in
// each load state (1 row for a model without bars); then runs
// f(ec, e, bar) over the load states and the bars of the ranges while the
// table has room, and cuts it to the rows written.  0, or 1 when a service
// failed (STATUS 1).
template <class F>
int cada_barra(Servicios& s, int k, int rows_per_bar, F&& f) {
  EstadoTablasResultados& t = T();
  EscritorRejilla w = escritor(k);
  // An upper bound: elements that are not bars take no row, and some bars use fewer rows than
  // reserved.
  w.empieza(hay_barras() ? cuantos(t.ec1, t.ec2) * cuantos(t.elem1, t.elem2) * rows_per_bar : 1);
  for (int ec = t.ec1; ec <= t.ec2 && !w.lleno(); ++ec)
    for (int e = t.elem1; e <= t.elem2 && !w.lleno(); ++e) {
      std::string tipo;
      Barra b;
      if (s.elemento(e, tipo, b.L, b.n1, b.n2) != 0) return falla();
      b.bnae = tipo == "BNAE";
      if (!b.bnae && tipo != "BNRE") continue;
      // Opens the first row of the bar and fills columns 1 to 3. The function f must therefore
      // open only the second and later rows, or it would leave a blank one.
      if (!w.fila()) break;
      w.entero(1, ec);
      w.entero(2, e);
      w.entero(3, b.n1);
      // STATUS is not set here, so f must go through falla before it returns 1. Running out of
      // room is no failure, and f returns 0 for it.
      if (f(w, ec, e, b) != 0) return 1;
    }
  w.termina();
  t.filas[static_cast<std::size_t>(k)] = w.filas();
  return 0;
}

int fuerzas_elementos(Servicios& s) {
  std::array<double, 12> f{};
  return cada_barra(s, kTFuerzasElementos, 2, [&](EscritorRejilla& w, int ec, int e, const Barra& b) {
    for (int extremo = 1; extremo <= 2; ++extremo) {
      if (extremo == 2) {
        // Leaves the loop when the table is full, keeping the first end's row and still returning
        // 0.
        if (!w.fila()) break;
        w.entero(1, ec);
        w.entero(2, e);
        w.entero(3, b.n2);
      }
      int count = 0;
      if (results::inf_esfs(e, ec, extremo == 1 ? "ESF1" : "ESF2", count, f) != 0) return falla();
      if (extremo == 1)
        w.real(4, 0.0, kF12);
      else
        w.real(4, b.L);
      // A pinned bar carries only axial force, so just the first component is written.
      if (b.bnae) {
        w.real(5, f[0]);
      } else {
        for (int c = 0; c < 6; ++c) w.real(5 + c, f[static_cast<std::size_t>(c)], kE13);
      }
    }
    return 0;
  });
}

int leyes_desplazamientos(Servicios& s) {
  std::array<double, 6> d{};
  return cada_barra(s, kTLeyesDesp, 2, [&](EscritorRejilla& w, int ec, int e, const Barra& b) {
    for (int extremo = 1; extremo <= 2; ++extremo) {
      // The values are the nodal displacements of the two end nodes, with no points in between.
      // The end node's own kind decides whether its rotations are written.
      const int n = extremo == 1 ? b.n1 : b.n2;
      if (extremo == 2) {
        if (!w.fila()) break;
        w.entero(1, ec);
        w.entero(2, e);
        w.entero(3, n);
      }
      int tn = 0, flag = 0;
      if (s.tipo_nudo(n, tn) != 0 || results::inf_desp(n, ec, "DESN", flag, d) != 0) return falla();
      w.real(4, extremo == 1 ? 0.0 : b.L, kF13);
      for (int c = 0; c < (tn == kNudoArticulado ? 3 : 6); ++c) w.real(5 + c, d[static_cast<std::size_t>(c)], kE13);
    }
    return 0;
  });
}

int leyes_esfuerzos(Servicios& s) {
  const int P = T().puntos_ley;
  std::array<double, 6> v{};
  // In a model that mixes both kinds of bar, P rows are reserved for each one. A pinned bar uses
  // two, which fits because P is kept at 2 or more when there are rigid bars.
  return cada_barra(s, kTLeyesEsfuerzos, nudos_rigidos() ? P : 2, [&](EscritorRejilla& w, int ec, int e, const Barra& b) {
    double x = 0.0;
    w.real(4, 0.0, kF13);
    if (b.bnae) {
      // One point is enough for a pinned bar: the same axial force is written at both ends. If the
      // law is not available, the rows still appear with their positions but no force.
      const bool ley = results::ValLeyEsfs(e, ec, 1, 1, v, x) == 0;
      if (ley) w.real(5, v[0]);
      if (!w.fila()) return 0;
      w.entero(3, b.n2);
      w.real(4, b.L, kF13);
      if (ley) w.real(5, v[0], kE13);
      return 0;
    }
    // Point 1 uses the row cada_barra opened; each later point opens its own. The second end node
    // is written only at the last point.
    for (int r = 1; r <= P; ++r) {
      if (r > 1 && !w.fila()) break;
      if (r == P) w.entero(3, b.n2);
      // A point without a law keeps its row without values, and the fill goes on.
      if (results::ValLeyEsfs(e, ec, r, P, v, x) != 0) continue;
      w.real(4, x, kF13);
      for (int c = 0; c < 6; ++c) w.real(5 + c, v[static_cast<std::size_t>(c)], kE13);
    }
    return 0;
  });
}

int leyes_tensiones(Servicios& s) {
  const int P = T().puntos_ley, S = T().puntos_seccion;
  // The linear stresses are calculated on first need. The order reports through STATUS, which is
  // already set when this returns 1, so falla is not needed.
  if (analysis::ESTADO_RESULTADOS.TensionesLineales == 0) analysis::OrdenAnalisis("CalcLTen");
  if (core::STATUS != 0) return 1;
  // The pinned bars' components: normal stress, the two buckling planes, the equivalent.
  constexpr std::array<int, 4> kComponentesBNAE{1, 2, 3, 6};
  // Values are grouped by section point: component c (from 0) of point k (from 1) is at 6 * (k -
  // 1) + c, so the second component of point 3 is at 13.
  std::array<double, 6 * kPuntosSeccion> v{};
  // A rigid bar takes one row for each section point at each position: 5 positions with 4 points
  // make 20 rows.
  return cada_barra(s, kTLeyesTensiones, nudos_rigidos() ? P * S : 2, [&](EscritorRejilla& w, int ec, int e, const Barra& b) {
    double x = 0.0;
    if (b.bnae) {
      const bool ley = results::ValLeyTens(e, ec, 1, 2, 4, v, x) == 0;
      for (int extremo = 1; extremo <= 2; ++extremo) {
        if (extremo == 2) {
          if (!w.fila()) break;
          w.entero(3, b.n2);
        }
        w.real(4, extremo == 1 ? 0.0 : b.L, kF13);
        for (int c : kComponentesBNAE)
          if (const int col = columna_de(kTLeyesTensiones, 4 + c); ley && col > 0)
            w.real(col, v[static_cast<std::size_t>(c - 1)], kE13);
      }
      return 0;
    }
    for (int r = 1; r <= P && !w.lleno(); ++r) {
      if (r > 1 && !w.fila()) break;
      // Four section points are requested whatever S is, and the loop below shows the first S. The
      // position and the end node go only on the first of those rows.
      const bool ley = results::ValLeyTens(e, ec, r, P, 4, v, x) == 0;
      if (ley) w.real(4, x, kF13);
      if (r == P) w.entero(3, b.n2);
      for (int k = 1; k <= S; ++k) {
        if (k > 1 && !w.fila()) break;
        for (int c = 0; ley && c < 6; ++c) w.real(5 + c, v[static_cast<std::size_t>(6 * (k - 1) + c)], kE13);
      }
    }
    return 0;
  });
}

// The columns that print and save cover.
int columnas_salida(int k) {
  // The displacement grid keeps its ten columns on screen, but without rigid bars the output stops
  // after the three displacements, leaving out the magnitude and the rotations.
  if (k == kTDesplazamientos && !nudos_rigidos()) return 5;
  return T().columnas[static_cast<std::size_t>(k)];
}

void muestra() { platform::show_dialog_modeless(D, std::make_pair(-1, 100)); }

// Cuts the ranges so that every table fits its rows.
void limita_rangos() {
  EstadoTablasResultados& t = T();
  // The start of the range is kept and the end pulled back. If kMaxRango were 100, nodes 11 to 500
  // would become 11 to 110.
  if (t.nudo2 >= t.nudo1) t.nudo2 = std::min(t.nudo2, t.nudo1 + kMaxRango - 1);
  if (t.elem2 >= t.elem1) t.elem2 = std::min(t.elem2, t.elem1 + kMaxRango - 1);
  const int n = cuantos(t.nudo1, t.nudo2), e = cuantos(t.elem1, t.elem2);
  // The braces make a list with the single value n + 1, the nodes plus their sums row. Parentheses
  // would make n + 1 zeros instead.
  std::vector<int> por_estado{n + 1};
  if (hay_barras() && !t.sin_barras) {
    const int P = nudos_rigidos() ? t.puntos_ley : 2;
    por_estado.push_back(2 * e);
    por_estado.push_back(P * e);
    por_estado.push_back((nudos_rigidos() ? P * t.puntos_seccion : 2) * e);
  }
  int caben = kFilasTabla;
  for (int rows : por_estado)
    if (rows > 0) caben = std::min(caben, kFilasTabla / rows);
  // Keeps at least one load state. If three fit and the range starts at 2, it ends at 4 at the
  // latest.
  if (t.ec2 >= t.ec1) t.ec2 = std::min(t.ec2, t.ec1 + std::max(caben, 1) - 1);
}

void salida(std::string_view orden) {
  const EstadoTablasResultados& t = T();
  // The displacement laws are not in this list, so they are never printed or saved; their
  // definition has no title or name.
  for (int k : {kTDesplazamientos, kTFuerzasNudos, kTReacciones, kTFuerzasElementos, kTLeyesEsfuerzos,
                kTLeyesTensiones}) {
    const DefTablaResultados& d = kTablasResultados[static_cast<std::size_t>(k)];
    // When the model is not made of bars the element tables were not filled, so a checked box is
    // ignored for them.
    if (!platform::field_checked(D, d.casilla) || (tabla_de_elementos(k) && t.sin_barras)) continue;
    SalidaRejilla(orden, d.pagina, d.rejilla, 1, columnas_salida(k), 1, t.filas[static_cast<std::size_t>(k)], d.titulo,
                  d.nombre);
  }
}

// The selection of the table shown: true when the user selected all of it.
bool seleccion() {
  EstadoTablasResultados& t = T();
  for (int k = 0; k < kNumTablasResultados; ++k) {
    const DefTablaResultados& d = kTablasResultados[static_cast<std::size_t>(k)];
    // Only the table on the page shown is examined; t.pagina is kept current by the page callback
    // of BucleTabla.
    if (d.pagina != t.pagina) continue;
    if (tabla_de_elementos(k) && t.sin_barras) return false;
    int whole = 0;
    SeleccionRejilla(d.pagina, d.rejilla, t.filas[static_cast<std::size_t>(k)], t.columnas[static_cast<std::size_t>(k)],
                     t.clicks, whole);
    return whole != 0;
  }
  return false;
}

}  // namespace

// Resets the shared state, loads the dialog and sets the starting ranges. On failure it leaves no
// dialog loaded, so the caller must unload only after a later failure.
int AbreTablasResultados() {
  EstadoTablasResultados& t = T();
  t = EstadoTablasResultados{};
  platform::enable_message_kind(platform::kFieldChange);
  platform::enable_message_kind(platform::kTabChange);
  if (!platform::load_dialog(D)) return 1;
  int nhc = 0;
  double dres = 0.0;
  std::string cres;
  if (model::inf_pc_a(0, "NHC ", nhc, dres, cres) != 0 || model::inf_pc_a(0, "NE  ", t.elementos, dres, cres) != 0) {
    core::STATUS = 1;
    platform::unload_dialog(D);
    return 1;
  }
  t.estados = nhc;
  t.nudos = core::TAMMODELO.MaxNumNudo;
  t.nudo2 = std::min(t.nudos, kMaxRango);
  t.elem2 = std::min(t.elementos, kMaxRango);
  // The node and force-law tables within their rows; a model without nodes
  // or elements has no such limit (its tables are empty).
  t.ec2 = t.estados;
  if (t.nudo2 > 0) t.ec2 = std::min(t.ec2, kFilasTabla / (2 * t.nudo2));
  // Four section points at kPuntosLeyes positions are the rows the stress table needs for each
  // rigid bar at the starting settings.
  if (t.elem2 > 0) t.ec2 = std::min(t.ec2, kFilasTabla / (4 * t.elem2 * kPuntosLeyes));
  // Without rigid bars two points, the ends, are all that is shown.
  t.puntos_ley = nudos_rigidos() ? kPuntosLeyes : 2;
  t.puntos_seccion = kPuntosSeccion;
  for (int f : {kCampoEC1, kCampoEC2}) platform::set_field_range(D, f, 1, t.estados);
  for (int f : {kCampoNudo1, kCampoNudo2}) platform::set_field_range(D, f, 1, t.nudos);
  for (int f : {kCampoElem1, kCampoElem2}) platform::set_field_range(D, f, 1, t.elementos);
  platform::set_field_range(D, kCampoPuntosLey, 1, kPuntosLeyes);
  platform::set_field_range(D, kCampoPuntosSeccion, 1, kPuntosSeccion);
  return 0;
}

int RellenaTablasResultados() {
  EstadoTablasResultados& t = T();
  const std::array<std::pair<int, int>, 8> fields{{{kCampoEC1, t.ec1}, {kCampoEC2, t.ec2}, {kCampoNudo1, t.nudo1},
                                                   {kCampoNudo2, t.nudo2}, {kCampoElem1, t.elem1}, {kCampoElem2, t.elem2},
                                                   {kCampoPuntosLey, t.puntos_ley},
                                                   {kCampoPuntosSeccion, t.puntos_seccion}}};
  // The ranges are written back first, so the user sees the values as clipped and not as typed.
  for (const auto& [f, v] : fields) platform::set_field_integer(D, f, v);
  for (int k = 0; k < kNumTablasResultados; ++k) forma(k);

  Servicios s;
  std::vector<int> nudos;
  // The node list is built once and shared by the three node tables. This helper does not set
  // STATUS, hence falla; the fill functions on the next line have already done so.
  if (s.nudos(t.nudo1, t.nudo2, nudos) != 0) return falla();
  if (desplazamientos(s, nudos) != 0 || fuerzas_nudos(s, nudos) != 0 || reacciones(s, nudos) != 0) return 1;

  // The element tables need a model made of bars; they stay as they are otherwise.
  if (t.elementos < 1) {
    t.sin_barras = true;
  } else {
    // The first element alone decides for the whole model. With no elements there is none to ask,
    // which the branch above covers.
    if (model::Inf_elems(1, "TIPA", s.ires, s.dres, s.cres) != 0) return falla();
    const std::string_view tipo = core::trimmed(std::string_view(s.cres).substr(0, 4));
    t.sin_barras = tipo != "BNAE" && tipo != "BNRE";
  }
  if (!t.sin_barras &&
      (fuerzas_elementos(s) != 0 || leyes_desplazamientos(s) != 0 || leyes_esfuerzos(s) != 0 || leyes_tensiones(s) != 0))
    return 1;
  // The dialog is shown only after every table is filled; a failed fill returns before this.
  muestra();
  return 0;
}

bool CambiaRangoTablas(int field) {
  EstadoTablasResultados& t = T();
  const int v = platform::field_integer(D, field);
  switch (field) {
    // Kept between 1 and the end of the range: with ec2 at 4, typing 9 gives 4 and typing 0 gives
    // 1.
    case kCampoEC1: t.ec1 = std::max(1, std::min(v, t.ec2)); break;
    // An end typed below the start is raised to it: with ec1 at 3, typing 1 gives 3.
    case kCampoEC2: t.ec2 = std::max(v, t.ec1); break;
    case kCampoNudo1: t.nudo1 = std::max(1, std::min(v, t.nudo2)); break;
    case kCampoNudo2: t.nudo2 = v; break;
    case kCampoElem1: t.elem1 = std::max(1, std::min(v, t.elem2)); break;
    case kCampoElem2: t.elem2 = std::max(v, t.elem1); break;
    case kCampoPuntosSeccion: t.puntos_seccion = std::clamp(v, 1, kPuntosSeccion); break;
    // With rigid bars at least two points are kept, one for each end of the bar; otherwise the
    // number is fixed at two whatever the user types.
    case kCampoPuntosLey: t.puntos_ley = nudos_rigidos() ? std::clamp(v, 2, kPuntosLeyes) : 2; break;
    default: return false;
  }
  // Needed after any change, not just of load states: more nodes, elements or points mean more
  // rows in each state, so fewer states fit.
  limita_rangos();
  return true;
}

void dia_TablasResultados() {
  if (AbreTablasResultados() != 0) return;
  if (RellenaTablasResultados() != 0) {
    platform::unload_dialog(D);
    return;
  }
  // The field and selection callbacks return false only when a refill failed. A field that is not
  // a range changes nothing and returns true, and selecting the whole of the shown table refills
  // all of them.
  BucleTabla(
      D, {kBotonImprimirTablas, kBotonGuardarTablas, kBotonGuardarHTMLTablas, kBotonSalirTablas}, salida,
      [](int field) { return !CambiaRangoTablas(field) || RellenaTablasResultados() == 0; },
      [](int page) { T().pagina = page; }, [] { return !seleccion() || RellenaTablasResultados() == 0; });
}

}  // namespace dialogs

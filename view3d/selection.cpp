/*
 * Changes and queries the node and element selections held in SELECCION. Both kinds run through
 * the same helpers: a Clase bundles references to one kind's tables and flag, asegura fits the
 * tables to the model, and modo_comun applies the mode word or leaves it to the dialog lists. The
 * status-bar list and the flag are then rebuilt from column 1 by refresca, so code that writes
 * column 1 directly has to ask for ActListaSel afterwards. The last two functions walk the
 * elements and carry one selection over to the other.
 */
#include "view3d/selection.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "view3d/view_state.hpp"

namespace view3d {

using namespace core::literals;

namespace {

// Columns of a table, counted from 1: selected, selected before the last update, drawn, and the
// packed list of selected numbers. crea sizes a table for exactly these four.
constexpr int kSeleccionado = 1, kPrevio = 2, kDibujado = 3, kLista = 4;
constexpr int kNumerosBarra = 20;  // numbers shown in the status bar
constexpr int kMaxNudosElemento = 27;

// What distinguishes the node update from the element update.
struct Clase {
  // References into SELECCION, so a Clase can be built afresh in each call and what is written
  // through it lasts.
  TablaSeleccion& actual;
  TablaSeleccion& guardada;
  int& hay;
  int parte;               // status-bar part of the list
  std::string_view prefijo;  // "SN: " or "SE: "
  std::string_view nombre;   // "nudos" or "elementos", for the notices
};

Clase nudos() {
  Seleccion& s = SELECCION;
  return {s.Nudos, s.NudosGuardados, s.HaySelNudos, 2, "SN: ", "nudos"};
}

Clase elementos() {
  Seleccion& s = SELECCION;
  return {s.Elems, s.ElemsGuardados, s.HaySelElems, 3, "SE: ", "elementos"};
}

void status(int part, std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, part, "TEXTO", text, 0); }

void crea(TablaSeleccion& t, int rows) {
  t.existe = true;
  t.filas = rows;
  t.v.assign(static_cast<std::size_t>(rows) * 4, 0);
  for (int r = 1; r <= rows; ++r) t.at(r, kDibujado) = 1;
}

void libera(TablaSeleccion& t) { t = TablaSeleccion{}; }

// Both tables of the kind with `rows` rows: kept when they fit, else made anew.
void asegura(Clase& c, int rows) {
  // Both tables are remade when either is missing or differs in size, because copia pairs their
  // rows. Going from 10 rows to 12 therefore drops the marks and the saved copies too.
  if (c.actual.existe && c.guardada.existe && c.actual.filas == rows && c.guardada.filas == rows) return;
  crea(c.actual, rows);
  crea(c.guardada, rows);
}

void columna(TablaSeleccion& t, int col, int value) {
  // The values lie column after column: with 10 rows, column 3 is entries 20 to 29.
  std::fill_n(t.v.begin() + static_cast<std::ptrdiff_t>(col - 1) * t.filas, t.filas, value);
}

void copia(const TablaSeleccion& from, int cf, TablaSeleccion& to, int ct) {
  // Both arguments may be the same table, as when column 1 is kept in column 2.
  for (int r = 1; r <= to.filas && r <= from.filas; ++r) to.at(r, ct) = from.at(r, cf);
}

// Sets column 1 of each listed row by op; numbers outside the table are
// left out with one notice.
template <class Op>
void por_lista(Clase& c, std::span<const int> list, Op op) {
  int outside = 0;
  for (const int n : list) {
    if (n < 1 || n > c.actual.filas) {
      // Keeps the first number outside for the notice. As 0 also stands for none found, zeros in
      // the list are passed over without one.
      if (outside == 0) outside = n;
      continue;
    }
    std::int32_t& cell = c.actual.at(n, kSeleccionado);
    // op sees the current mark, so a number listed twice in a toggle goes from 0 to 1 and back to
    // 0.
    cell = op(cell);
  }
  if (outside != 0)
    core::AVISOS_T("ATENCION", core::fmt("('En Selección de ',A,'. Número fuera del modelo ignorado: ',I10)"_l1,
                                         {c.nombre, outside}));
}

// The status-bar list and the selection flag.
void refresca(Clase& c) {
  TablaSeleccion& t = c.actual;
  int k = 0;
  std::vector<int> first;
  if (t.existe) {
    // Cleared first, because a shorter selection would leave old numbers behind the new ones.
    columna(t, kLista, 0);
    for (int r = 1; r <= t.filas; ++r)
      if (t.at(r, kSeleccionado) > 0) {
        // k cannot pass r, so the packed list fits: with rows 2, 5 and 9 selected it starts 2, 5,
        // 9 and the rest stays 0.
        t.at(++k, kLista) = r;
        if (static_cast<int>(first.size()) < kNumerosBarra) first.push_back(r);
      }
  }
  c.hay = k > 0 ? 1 : 0;
  if (k > 0) {
    // 80 characters hold 20 numbers at 4 each, so this length has to change together with
    // kNumerosBarra.
    std::string text(80, ' ');
    TextoListaEnteros(first, text);
    status(c.parte, std::string(c.prefijo) + text);
  } else {
    status(c.parte, " ");
  }
}

// The modes that every kind shares; false when the word is none of them.
bool modo_comun(Clase& c, std::string_view m, std::span<const int> list) {
  TablaSeleccion& t = c.actual;
  TablaSeleccion& g = c.guardada;
  // The callers have already run asegura and, except for SeleccionPrecedente, copied column 1 to
  // column 2.
  if (m == "Sel0") columna(t, kSeleccionado, 0);
  else if (m == "SelT") columna(t, kSeleccionado, 1);
  else if (m == "DibT") columna(t, kDibujado, 1);
  else if (m == "GuardarSeleccion") copia(t, kSeleccionado, g, kSeleccionado);
  else if (m == "RecuperarSeleccion") copia(g, kSeleccionado, t, kSeleccionado);
  else if (m == "GuardarDibujo") copia(t, kDibujado, g, kDibujado);
  else if (m == "RecuperarDibujo") copia(g, kDibujado, t, kDibujado);
  else if (m == "ListaT") {
    columna(t, kSeleccionado, 0);
    por_lista(c, list, [](int) { return 1; });
  } else if (m == "ListaMas") por_lista(c, list, [](int) { return 1; });
  else if (m == "ListaMenos") por_lista(c, list, [](int) { return 0; });
  else if (m == "ListaInv" || m == "ListaInvMas") por_lista(c, list, [](int v) { return v == 1 ? 0 : 1; });
  else if (m == "SeleccionPrecedente") copia(t, kPrevio, t, kSeleccionado);
  else if (m == "InvertirSeleccion")
    for (int r = 1; r <= t.filas; ++r) t.at(r, kSeleccionado) = t.at(r, kSeleccionado) == 1 ? 0 : 1;
  else if (m == "SeleccionADibujo") copia(t, kSeleccionado, t, kDibujado);
  else return false;
  return true;
}

// A list of the selection dialog: found (exists), its numbers; false on a
// pool failure.
bool lista_dialogo(std::string_view name, bool& found, std::vector<int>& out) {
  found = false;
  out.clear();
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return false;
  // A list that is not there is no failure: found stays false and the caller decides what that
  // means.
  if (flag != 1) return true;
  int nf = 0, nc = 0, np = 0, len = 0, pos = 0;
  std::string type;
  if (core::TAMANO(name, nf, nc, np, type, len) != 0 || core::BUSCA(name, pos) != 0) return false;
  const std::int32_t* v = core::IA(pos);
  // Only the first nf integers are taken. A list of no rows still counts as found and selects
  // nothing, unlike a missing one.
  out.assign(v, v + std::max(nf, 0));
  found = true;
  return true;
}

bool todos(const std::vector<int>& list) { return !list.empty() && list.front() == -1; }

// One order of the element service: its first integer; false on failure.
bool entero_elemento(int e, std::string_view order, int& value) {
  std::array<std::int32_t, kMaxNudosElemento> ires{};
  std::array<double, 4> dres{};
  std::string cres;
  if (model::Inf_elems(e, order, ires, dres, cres) != 0) return false;
  value = ires[0];
  return true;
}

bool nudos_elemento(int e, std::vector<int>& nodes) {
  int n = 0;
  if (!entero_elemento(e, "NNE ", n)) return false;
  std::array<std::int32_t, kMaxNudosElemento> ires{};
  std::array<double, 4> dres{};
  std::string cres;
  // The count is checked before the copy below, which would otherwise run past ires; a count of 0
  // is a failure.
  if (n < 1 || n > kMaxNudosElemento || model::Inf_elems(e, "NUDS", ires, dres, cres) != 0) return false;
  nodes.assign(ires.begin(), ires.begin() + n);
  return true;
}

int cuenta(std::string_view order, bool& ok) {
  int v = 0;
  double d = 0;
  std::string t;
  ok = model::inf_pc_a(0, order, v, d, t) == 0;
  return v;
}

bool consulta(const TablaSeleccion& t, int n, std::string_view mode, int shown) {
  // Refused before Mostrado, where 0 would match if shown were 0 too.
  if (n == 0) return false;
  const std::string_view m = core::trimmed(mode);
  if (m == "Mostrado") return n == shown;
  const bool row = t.existe && n >= 1 && n <= t.filas;
  if (m == "Seleccion") return row && t.at(n, kSeleccionado) == 1;
  // A number above the last row counts as drawn, though Seleccion is false for it.
  if (m == "Dibujo") return n >= 1 && (!row || t.at(n, kDibujado) == 1);
  return false;
}

}  // namespace

void TextoListaEnteros(std::span<const int> list, std::string& text) {
  // The length of text on entry sets how many numbers fit: 10 characters take 2 of them.
  const std::size_t room = text.size() / 4;
  std::string out;
  for (std::size_t i = 0; i < std::min(room, list.size()); ++i) out += core::fmt("(I4)", {list[i]});
  text = core::padded(out, text.size());
}

void actSelecNudos(std::string_view mode, std::span<const int> list) {
  Clase c = nudos();
  const std::string_view m = core::trimmed(mode);
  // Handled before asegura, which would first create tables that do not exist yet.
  if (m == "LiberaMemoria") {
    libera(c.actual);
    libera(c.guardada);
    return;
  }
  if (m != "ActListaSel") {
    bool ok = false;
    const int nn = cuenta("NU  ", ok);
    if (!ok) {
      core::ErrorIrrecuperable("actSelecNudos");
      return;
    }
    // Node numbers may have gaps: 5 nodes numbered up to 12 need 12 rows.
    asegura(c, std::max({nn, core::TAMMODELO.MaxNumNudo, 0}));
    // Has to come before modo_comun changes column 1. SeleccionPrecedente skips it, or it would
    // overwrite the column it is about to restore; a second one in a row therefore changes
    // nothing.
    if (m != "SeleccionPrecedente") copia(c.actual, kSeleccionado, c.actual, kPrevio);
    if (!modo_comun(c, m, list)) {
      if (m != "MemD")
        core::AVISOS_T("ATENCION", std::string("En Selección de nudos. Modo: "_l1) + std::string(m) + std::string(" no válido"_l1));
      bool found = false;
      std::vector<int> nodes;
      if (!lista_dialogo("NudosS", found, nodes)) {
        core::ErrorIrrecuperable("actSelecNudos");
        return;
      }
      if (!found || todos(nodes)) {
        columna(c.actual, kSeleccionado, 1);
      } else {
        columna(c.actual, kSeleccionado, 0);
        por_lista(c, nodes, [](int) { return 1; });
      }
    }
  }
  refresca(c);
}

void actSelecElems(std::string_view mode, std::span<const int> list) {
  Clase c = elementos();
  const std::string_view m = core::trimmed(mode);
  if (m == "LiberaMemoria") {
    libera(c.actual);
    libera(c.guardada);
    return;
  }
  auto fail = [] { core::AVISOS_T("SEGUIR", "En actualización de la selección de elementos"_l1); };
  if (m != "ActListaSel") {
    bool ok = false;
    const int ne = cuenta("NE  ", ok);
    // A failure here gives a notice and returns, whereas the node update calls ErrorIrrecuperable.
    if (!ok) return fail();
    asegura(c, std::max(ne, 0));
    if (m != "SeleccionPrecedente") copia(c.actual, kSeleccionado, c.actual, kPrevio);
    if (!modo_comun(c, m, list)) {
      if (m != "MemD") {
        const std::array<std::string, 2> lines{
            std::string("En Selección de elementos"_l1),
            "Modo: " + core::padded(m, 20) + std::string(" no válido"_l1)};
        core::AVISOS("ATENCION", lines, 80, 2);
      }
      std::array<bool, 3> found{};
      std::array<std::vector<int>, 3> lists;
      // Runs in step with orders below: PropsS is compared with the answer to KPG and MatsS with
      // that to KMAT, hence orders[i - 1].
      const std::array<std::string_view, 3> names{"ElemsS", "PropsS", "MatsS"};
      for (std::size_t i = 0; i < 3; ++i)
        if (!lista_dialogo(names[i], found[i], lists[i])) return fail();
      if (!found[0] && !found[1] && !found[2]) {
        columna(c.actual, kSeleccionado, 1);
      } else {
        columna(c.actual, kSeleccionado, 0);
        if (found[0]) {
          if (todos(lists[0])) columna(c.actual, kSeleccionado, 1);
          else por_lista(c, lists[0], [](int) { return 1; });
        }
        const std::array<std::string_view, 2> orders{"KPG ", "KMAT"};
        for (std::size_t i = 1; i < 3; ++i) {
          if (!found[i]) continue;
          if (todos(lists[i])) {
            columna(c.actual, kSeleccionado, 1);
            continue;
          }
          std::vector<int> wanted = lists[i];
          // binary_search below needs the list in ascending order.
          std::sort(wanted.begin(), wanted.end());
          for (int e = 1; e <= c.actual.filas; ++e) {
            // Rows an earlier list selected stay and cost no call to the service, which is what
            // makes the result a union.
            if (c.actual.at(e, kSeleccionado) == 1) continue;
            int v = 0;
            if (!entero_elemento(e, orders[i - 1], v)) return fail();
            if (std::binary_search(wanted.begin(), wanted.end(), v)) c.actual.at(e, kSeleccionado) = 1;
          }
        }
      }
    }
  }
  refresca(c);
}

bool NudoSeleccionado(int n, std::string_view mode) {
  return consulta(SELECCION.Nudos, n, mode, SELECCION.NudoMostrado);
}

bool ElemSeleccionado(int e, std::string_view mode) {
  return consulta(SELECCION.Elems, e, mode, SELECCION.ElemMostrado);
}

void SelecNudosDependientes() {
  bool ok = false;
  const int ne = cuenta("NE  ", ok);
  auto fail = [] { core::AVISOS_T("SEGUIR", "En inclusión en la selección de nudos dependientes"_l1); };
  if (!ok) return fail();
  std::vector<int> nodes;
  for (int e = 1; e <= ne; ++e) {
    // Gives false beyond the element table, so ne may exceed its rows.
    if (!ElemSeleccionado(e, "Seleccion")) continue;
    if (!nudos_elemento(e, nodes)) return fail();
    // Each call copies the selection to column 2 again, so SeleccionPrecedente afterwards takes
    // back only the nodes added for the last element.
    actSelecNudos("ListaMas", nodes);
  }
}

void EliminaElemsParciales() {
  bool ok = false;
  const int ne = cuenta("NE  ", ok);
  auto fail = [] {
    core::AVISOS_T("ATENCION_NoA", "En eliminación de elementos parcialmente seleccionados"_l1);
  };
  if (!ok) return fail();
  TablaSeleccion& t = SELECCION.Elems;
  std::vector<int> nodes;
  // Bounded by the table because its cells are accessed directly below; without a table the loop
  // does not run.
  for (int e = 1; e <= std::min(ne, t.existe ? t.filas : 0); ++e) {
    if (t.at(e, kSeleccionado) != 1) continue;
    if (!nudos_elemento(e, nodes)) return fail();
    // An element with nodes 3, 8 and 9 stays when 3 and 8 are selected, whatever 9 is. One with a
    // single node is dropped.
    const bool whole = nodes.size() >= 2 && NudoSeleccionado(nodes[0], "Seleccion") &&
                       NudoSeleccionado(nodes[1], "Seleccion");
    // Written straight to column 1, so column 2 still holds the selection from before the last
    // full update.
    if (!whole) t.at(e, kSeleccionado) = 0;
  }
  actSelecElems("ActListaSel");
}

}  // namespace view3d

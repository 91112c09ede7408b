// The thermal-load groups of the loads block.
#include "model_input/thermal_loads.hpp"

#include <algorithm>
#include <climits>
#include <numeric>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/bar_loads.hpp"

namespace model_input {

using namespace core::literals;

namespace {

const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

constexpr std::string_view kTitle = "***ERROR en cargas térmicas"_l1;

// Sets STATUS and echoes the line but leaves error alone. With error still 0 the loads block can
// go on, while MLTERM notices the changed STATUS and stores nothing of the group.
void lterm_failure() {
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En LTERM");
}

// GTERM and EGTERM: the generation of the current line, its "L" at item P,
// from element first with the line's increment; it stops at the first load
// that cannot be stored.  0, or 1 when a line cannot be read.
int GTERM(CargasTermicas& w, std::int64_t first, double value, int P, const SumaFactorCargas& sf, bool& pending,
          int& error) {
  GeneracionCargas gen;
  if (LeeGeneracion(P, 1, 6, "termicas ", sf, pending, gen) != 0) {
    core::STATUS = 1;
    Show(CurrentLine());
    Show("** ERROR ** En GTERM");
    return 1;
  }
  // The lambda can only return from its own call, so this flag turns the rest of the grid's calls
  // into no-ops once a load is refused.
  bool stopped = false;
  gen.grid.for_each([&](int i, int m, int q) {
    // Grid point (0, 0, 0) is the line's own element, which LTERM has already stored; without this
    // skip its increment would be added twice.
    if (stopped || (i == 0 && m == 0 && q == 0)) return;
    const std::int64_t e = gen.grid.number(first, i, m, q);
    // The generated number is tested while still 64 bits wide, because STERM narrows it to 32.
    if (!ElementoCargable(e, kTitle)) {
      core::STATUS = 1;
      stopped = true;
      return;
    }
    STERM(w, e, gen.value(value, 1, i, m, q), error);
    stopped = error != 0;
  });
  // Also reached when an element was refused: STATUS then carries the fault and LTERM reads on. A
  // full buffer is reported through error instead.
  return 0;
}

}  // namespace

void STERM(CargasTermicas& w, std::int64_t e, double value, int& error) {
  const auto element = static_cast<std::int32_t>(e);
  // Looked up before the capacity test, so a full buffer still accepts further loads on elements
  // it holds. Element 7 given 10.0 and then 5.0 keeps one entry of 15.0.
  if (const auto found = w.index.find(element); found != w.index.end()) {
    w.FT[static_cast<std::size_t>(found->second)] += value;
    return;
  }
  if (w.count() >= w.capacity) {
    ShowLines({std::string("   Memoria insuficiente para almacenar las cargas térmicas"_l1),
               std::string("   Número actual: "_l1) + Num(w.count() + 1, 4) + std::string(" máximo admisible: "_l1) +
                   Num(w.capacity, 5)});
    error = 1;
    return;
  }
  // count() is the position the next push_back will fill, so the index entry has to be made before
  // NT grows; afterwards it would point one past the load.
  w.index.emplace(element, w.count());
  w.NT.push_back(element);
  w.FT.push_back(value);
}

void ORDTERM(std::span<std::int32_t> NT, std::span<double> FT, int n) {
  if (n < 2) return;
  // Sorts positions rather than values, so one permutation serves both arrays: NT {9, 4, 7} gives
  // order {1, 2, 0}, and NT becomes {4, 7, 9} with FT rearranged alike.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return NT[static_cast<std::size_t>(a)] < NT[static_cast<std::size_t>(b)]; });
  // Copies are needed because the loop below writes into the arrays it would otherwise still be
  // reading from.
  const std::vector<std::int32_t> nt(NT.begin(), NT.begin() + n);
  const std::vector<double> ft(FT.begin(), FT.begin() + n);
  for (std::size_t to = 0; to < static_cast<std::size_t>(n); ++to) {
    NT[to] = nt[static_cast<std::size_t>(order[to])];
    FT[to] = ft[static_cast<std::size_t>(order[to])];
  }
}

void LTERM(CargasTermicas& w, int components, bool& pending, int& error) {
  (void)components;  // one value per load whatever the node's components
  // The offset and the factors outlive each line, so a modifier line acts on the load lines that
  // follow it.
  int offset = 0;
  SumaFactorCargas sf(1);
  std::vector<std::int32_t> set;
  for (;;) {
    if (NextLine(pending) != 0) {
      lterm_failure();
      error = 1;  // the data file ended: the loads block ends at once
      return;
    }
    switch (ClasificaLinea("ELEM", " * ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora", {}, offset, sf)) {
      case LineaGrupo::Hecha:
      case LineaGrupo::Otra: continue;
      case LineaGrupo::Fin: pending = true; return;
      case LineaGrupo::Carga: break;
    }

    // Items before P belong to the load: item 1 the element, item 2 the increment. "12 25.5 L ..."
    // gives P = 3, so P >= 4 means surplus values, P < 3 no value, and P <= nitems that a
    // generation follows.
    const int P = PosicionGeneracion(" * ATENCION * No se puede incluir mas de una generacion lineal con cada carga");
    const input::LineItem& first = item(1);
    if (first.kind_is(input::kinds::ENTE) || first.kind_is(input::kinds::LISA) || first.kind_is(input::kinds::LIST)) {
      if (ItemNumbers(offset, set) != NumbersResult::Ok) {
        lterm_failure();
        return;
      }
    } else {
      Show("El numero del elemento debe ser positivo");
      const std::int64_t e = std::int64_t{first.ival} + offset;
      // The sum is formed in 64 bits and clamped, so an overlarge number saturates instead of
      // wrapping round to another element.
      set.assign(1, static_cast<std::int32_t>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX)));
    }
    if (P >= 4) {
      WriteError(" * ATENCION * en Cargas Térmicas"_l1);
      WriteError("\tSe han introducido mas componentes de carga que las necesarias");
      WriteError("\tSe ignoran las sobrantes en la barra" + Num(std::int64_t{first.ival} + offset, 6));
    }
    if (P >= 3 && !ItemIsNumber(2)) {
      // An increment that is not a number is a fault of the line.
      WriteError(" * ATENCION * La componente " + Num(1, 2) + " de la carga no es un numero");
      lterm_failure();
      return;
    }
    // Only a warning: the element still gets an entry, with increment 0.
    if (P < 3) {
      WriteError(" * ATENCION * No se ha introducido ninguna componente de la carga");
      WriteError("   Se asigna carga nula");
    }
    const double value = P >= 3 ? sf.apply(1, RealItem(2)) : 0.0;
    for (std::int32_t e : set) {
      // Numbers from a list have had the offset applied, so a negative offset can bring them to
      // zero or below.
      if (e <= 0) {
        WriteError(" * ATENCION * El numero del elemento debe ser positivo");
        lterm_failure();
        return;
      }
      if (!ElementoCargable(e, kTitle)) {
        lterm_failure();
        return;
      }
      STERM(w, e, value, error);
      if (error != 0) return;
    }
    // Only the first element of a list is the origin of the generation; the others keep just their
    // own load.
    if (P <= nitems() && !set.empty()) {
      if (GTERM(w, set.front(), value, P, sf, pending, error) != 0) {
        error = 1;
        return;
      }
      if (error != 0) return;
    }
  }
}

void MLTERM(int k, int components, TablaTICA TICA, bool& pending, int& error) {
  error = 0;
  const auto fail = [] {
    Show("** ERROR ** En MLTERM");
    core::STATUS = 1;
  };
  std::string ft, nt;
  if (NombreFamilia("FT", k, ft) != 0 || NombreFamilia("NT", k, nt) != 0) {
    fail();
    return;
  }
  // As many loads as the pool's free room takes: 1.25 doubles a load for
  // FTkk with its NTkk entry, and one integer a load for NTkk.
  CargasTermicas w;
  int free_d = 0, free_e = 0, at = 0;
  if (core::HUECO("D", free_d, at) != 0 || core::HUECO("E", free_e, at) != 0) {
    fail();
    return;
  }
  // The scarcer room decides: 1000 free doubles and 900 free integers allow min(800, 900) = 800
  // loads.
  w.capacity = std::max(0, std::min(static_cast<int>(free_d / 1.25), free_e));

  // The loads of an earlier thermal group of the state are kept and merged.
  if (TICA(4, k) > 0) {
    int flag_ft = 0, flag_nt = 0;
    if (core::EXISTE(ft, flag_ft) != 0 || core::EXISTE(nt, flag_nt) != 0) {
      fail();
      return;
    }
    if (flag_ft == 1 && flag_nt == 1) {
      int nf = 0, nc = 0, np = 0, words = 0;
      std::string type;
      if (core::TAMANO(nt, nf, nc, np, type, words) != 0) {
        fail();
        return;
      }
      const int n = nf * nc * np;
      w.NT.resize(static_cast<std::size_t>(n));
      w.FT.resize(static_cast<std::size_t>(n));
      // This call overwrites the dimensions read for NT, hence the saved n. Products are compared
      // because one array is n x 1 and the other 1 x n.
      if (core::TAMANO(ft, nf, nc, np, type, words) != 0 || nf * nc * np != n || core::LECMDE(nt, w.NT) != 0 ||
          core::LECMDD(ft, w.FT) != 0) {
        fail();
        return;
      }
      // With the old loads indexed, STERM adds new increments on the same elements to them instead
      // of appending duplicates.
      for (int i = 0; i < n; ++i) w.index.emplace(w.NT[static_cast<std::size_t>(i)], i);
      // The loads read back may outnumber what the free room allows; the limit is raised so that
      // it is never below what is already held.
      w.capacity = std::max(w.capacity, n);
    }
  }

  // Compared with its earlier value rather than with 0, so a fault from before this group does not
  // by itself discard the group's loads.
  const int status_before = core::STATUS;
  LTERM(w, components, pending, error);
  if (error != 0) return;
  // A group with a fault stores nothing; the loads block then fails.
  if (core::STATUS != status_before) return;

  const int n = w.count();
  if (n == 0) {
    TICA(4, k) = 0;
    Show(" * ATENCION * El estado " + Num(k, 4) + std::string(" no incluye ninguna carga térmica"_l1));
    return;
  }
  ORDTERM(w.NT, w.FT, n);
  int pos = 0;
  if (core::CREA_C(ft, "D", 1, n, 1, pos) != 0 || core::ESCMDD(ft, w.FT) != 0 ||
      core::CREA_C(nt, "E", n, 1, 1, pos) != 0 || core::ESCMDE(nt, w.NT) != 0) {
    fail();
    return;
  }
  // Set only after both arrays are written, since a positive count is what makes a later group of
  // the state read them back.
  TICA(4, k) = n;
}

}  // namespace model_input

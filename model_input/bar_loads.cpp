// The bar-load groups of the loads block.
#include "model_input/bar_loads.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "core/format.hpp"
#include "core/number_text.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"

namespace model_input {

using namespace core::literals;

namespace {

const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

void error_line(int unit, std::string_view text) {
  if (unit > 0) core::write_fmt(unit, "(A)", {text});
}

// Values stored for a kind: six, twelve for fixed-end forces.
int stored_values(int kind) { return kind == kBarraEmpotramiento ? kFilasFB : 6; }

// The kind code of a kind line, 0 when it names none.
int kind_of(std::string_view w1, std::string_view w2, std::string_view w3) {
  // Words are compared as four characters, hence the blank in "TRC " and "TRD ". TRIA needs CREC
  // or DECR as its second word, otherwise the result is 0 and the line counts as no kind line.
  // FUER accepts EMPO in second or third place, so a word may stand between them.
  if (w1 == "PUNT") return kBarraPuntual;
  if (w1 == "UNIF") return kBarraUniforme;
  if (w1 == "TRC " || (w1 == "TRIA" && w2 == "CREC")) return kBarraTriangularCreciente;
  if (w1 == "TRD " || (w1 == "TRIA" && w2 == "DECR")) return kBarraTriangularDecreciente;
  if (w1 == "TRAP") return kBarraTrapecial;
  if (w1 == "FEMP" || (w1 == "FUER" && (w2 == "EMPO" || w3 == "EMPO"))) return kBarraEmpotramiento;
  return 0;
}

// First words of the kind lines, which LCARB passes to ClasificaLinea. TRIA and FUER stand here
// without their second word, which kind_of judges when OLCARB examines the line. A new kind must
// be added both here and in kind_of.
constexpr std::array<std::string_view, 8> kKindWords{"PUNT", "UNIF", "TRC ", "TRIA", "TRD ", "TRAP", "FEMP", "FUER"};

void lcarb_failure() {
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En LCARB");
}

// GCARB and EGCARB: the generation of the current line, its "L" at item P,
// from element first with the values of the line.  0, or 1 when a line
// cannot be read.
int GCARB(CargasBarras& w, std::int64_t first, std::span<const double> values, int P, const SumaFactorCargas& sf,
          double d1, double d2, int kind, bool& pending) {
  GeneracionCargas gen;
  if (LeeGeneracion(P, kFilasFB, 6, "elementos", sf, pending, gen) != 0) {
    core::STATUS = 1;
    Show(CurrentLine());
    Show("** ERROR ** En GCARB");
    return 1;
  }
  std::array<double, kFilasFB> v{};
  gen.grid.for_each([&](int i, int m, int q) {
    // LCARB has already stored the load for this element; storing it again would double it,
    // because SCARB adds.
    if (i == 0 && m == 0 && q == 0) return;  // the line's own load
    const std::int64_t e = gen.grid.number(first, i, m, q);
    // A refused element sets STATUS and is skipped, while the rest of the grid is still visited.
    // GCARB then returns 0, so reading goes on and later faults are reported too; MLCARB finally
    // discards the group.
    if (!ElementoCargable(e, "***ERROR en cargas en barras")) {
      core::STATUS = 1;
      return;
    }
    // All twelve rows are rewritten on each pass, so nothing is left from the previous element.
    // SCARB takes just the rows that the kind uses.
    for (int j = 1; j <= kFilasFB; ++j)
      v[static_cast<std::size_t>(j - 1)] = gen.value(values[static_cast<std::size_t>(j - 1)], j, i, m, q);
    SCARB(w, d1, d2, v, e, kind, core::FICHSES.IFERR);
  });
  return 0;
}

}  // namespace

bool ElementoCargable(std::int64_t e, std::string_view title) {
  // The number arrives as 64 bits and is compared before SCARB narrows it to 32, so a large
  // generated number is refused rather than wrapped into a valid one. With 50 elements, 50 passes,
  // 51 is above the maximum and 0 does not exist.
  const int top = core::TAMMODELO.NumElementos;
  if (e >= 1 && e <= top) return true;
  const std::string where = e > top ? std::string(", superior al elemento máximo:"_l1) + Num(top, 6)
                                    : std::string(", que no existe");
  ShowLines({title, "   Elemento cargado:" + Num(e, 6) + where});
  return false;
}

void SCARB(CargasBarras& w, double d1, double d2, std::span<const double> values, std::int64_t e, int kind,
           int iferr) {
  const int rows = stored_values(kind);
  const auto element = static_cast<std::int32_t>(e);
  std::vector<int>& loads = w.by_element[element];
  int at = -1;
  // Distances are compared exactly, without a tolerance. For example, two UNIF loads on element 4,
  // both with distances 0 and 0 and third values -2 and -3, end as one entry with -5 in row 3; a
  // different distance gives a second entry.
  for (int i : loads)
    if (w.NB[static_cast<std::size_t>(2 * i + 1)] == kind && w.fb(7, i) == d1 && w.fb(8, i) == d2) {
      at = i;
      break;
    }
  if (at < 0) {
    // Capacity is tested only when a new entry is needed, so a full buffer still accepts loads
    // that merge. On overflow it returns before NB or FB is touched.
    if (w.count() >= w.capacity) {
      error_line(iferr, " ** ERROR ** En lectura de datos");
      error_line(iferr, "    Memoria insuficiente para almacenar " + Num(w.count() + 1, 11) + " cargas en barras");
      error_line(iferr, " Maximo numero de cargas en barras admisible= " + Num(w.capacity, 11));
      core::STATUS = 1;
      Show("** ERROR ** En SCARB");
      return;
    }
    // The index is taken before the push, so it is the position of the new entry. NB, FB and
    // by_element must grow together, because the same index addresses all three. The new column is
    // zero-filled, which the addition below relies on.
    at = w.count();
    w.NB.push_back(element);
    w.NB.push_back(kind);
    w.FB.resize(w.FB.size() + kFilasFB, 0.0);
    w.fb(7, at) = d1;
    w.fb(8, at) = d2;
    loads.push_back(at);
  }
  // For kinds 1 to 5 the sum stops at row 6, which keeps the distances in rows 7 and 8 intact. For
  // fixed-end forces OLCARB gives zero distances, so rows 7 and 8 of a new entry start at 0 and
  // receive forces. The size test guards against a shorter span.
  for (int r = 1; r <= rows && r <= static_cast<int>(values.size()); ++r)
    w.fb(r, at) += values[static_cast<std::size_t>(r - 1)];
}

void ORDCARB(std::span<std::int32_t> NB, std::span<double> FB, int n, int rows) {
  if (n < 2) return;
  // Sorts indices instead of columns, so one order moves NB and FB alike. Elements 5, 2, 5 give
  // the order 1, 0, 2: the load on element 2 comes first and the two on element 5 keep their
  // sequence.
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return NB[static_cast<std::size_t>(2 * a)] < NB[static_cast<std::size_t>(2 * b)]; });
  // The columns are read from copies, since writing in place would overwrite some that are still
  // to be moved.
  const std::vector<std::int32_t> nb(NB.begin(), NB.begin() + 2 * n);
  const std::vector<double> fb(FB.begin(), FB.begin() + static_cast<std::ptrdiff_t>(n) * rows);
  for (int to = 0; to < n; ++to) {
    const auto from = static_cast<std::size_t>(order[static_cast<std::size_t>(to)]);
    const auto t = static_cast<std::size_t>(to);
    NB[2 * t] = nb[2 * from];
    NB[2 * t + 1] = nb[2 * from + 1];
    std::copy_n(fb.begin() + static_cast<std::ptrdiff_t>(from * static_cast<std::size_t>(rows)), rows,
                FB.begin() + static_cast<std::ptrdiff_t>(t * static_cast<std::size_t>(rows)));
  }
}

int OLCARB(double& d1, double& d2, int& kind, bool& pending, int& end) {
  d1 = d2 = 0.0;
  kind = 0;
  end = 0;
  if (NextLine(pending) != 0) return 1;
  const std::string w1 = Palabra(1);
  kind = kind_of(w1, Palabra(2), Palabra(3));
  // The line is not consumed: with pending set, the next reader examines it again.
  if (kind == 0) {
    end = 1;
    pending = true;
    return 0;
  }
  // Fixed-end forces have no distances; d1 and d2 stay at the zeros set on entry.
  if (kind == kBarraEmpotramiento) return 0;
  // The distances follow the kind words (two of them for TRIA CREC / DECR).
  const int first = w1 == "TRIA" ? 3 : 2;
  const std::string_view start = " * ATENCION * La distancia del nudo inicial hasta el punto de comienzo de la carga";
  if (nitems() >= first) {
    if (!ItemIsNumber(first)) {
      WriteError(start);
      WriteError("   debe ser un numero");
    }
    d1 = RealItem(first);
  }
  if (nitems() >= first + 1) {
    if (!ItemIsNumber(first + 1)) {
      WriteError(" * ATENCION * La distancia del nudo final hasta el punto final de la carga");
      WriteError("   debe ser un numero");
    }
    d2 = RealItem(first + 1);
  }
  if (d1 < 0.0) {
    WriteError(start);
    WriteError("   no puede ser negativa");
  }
  if (d2 < 0.0) {
    WriteError(" * ATENCION * La distancia del nudo filal hasta el punto final de la carga");
    WriteError("   no puede ser negativa");
  }
  return 0;
}

int LCARB(CargasBarras& w, double d1, double d2, int components, int kind, bool& pending) {
  // Fixed-end forces have a set of components for each of the two ends, so 6 components make 12
  // values to which factors can apply.
  const int values = kind == kBarraEmpotramiento ? 2 * components : components;
  // The offset and the factors are handed to ClasificaLinea for each line and last until this kind
  // line ends; the next kind line starts again from offset 0 and a new SumaFactorCargas.
  int offset = 0;
  SumaFactorCargas sf(values);
  std::vector<std::int32_t> set;
  std::array<double, kFilasFB> v{};
  for (;;) {
    if (NextLine(pending) != 0) {
      lcarb_failure();
      return 1;
    }
    switch (ClasificaLinea("ELEM", " * ATENCION * Faltan datos para MODIFICAR ELEMENTOS. Se ignora", kKindWords, offset,
                           sf)) {
      case LineaGrupo::Hecha:
      case LineaGrupo::Otra: continue;
      // The line that ends the loads is left pending, so that OLCARB can examine it as a possible
      // kind line.
      case LineaGrupo::Fin: pending = true; return 0;
      case LineaGrupo::Carga: break;
    }

    const int P = PosicionGeneracion(" * ATENCION * No se puede incluir mas de una generacion lineal con cada carga");
    const input::LineItem& first = item(1);
    // A refused line sets STATUS but returns 0, so MLCARB goes on to look for a kind line. The
    // result 1 is kept for failures that end the whole group, such as no further line.
    if (!first.kind_is(input::kinds::ENTE) && !first.kind_is(input::kinds::LISA) &&
        !first.kind_is(input::kinds::LIST)) {
      ShowLines({"El numero del elemento debe ser entero", "   " + std::string(core::trimmed(CurrentLine()))});
      lcarb_failure();
      return 0;
    }
    // The values lie between the element item and position P. In "12 0 0 -5 L ..." the L is item
    // 5, so m = 3. Without a generation P lies beyond the last item, which is what the test before
    // GCARB relies on.
    int m = P - 2;
    // The limit is twelve values whatever the kind: P = 16 would mean 14 values, and m is cut to
    // 12.
    if (P > kFilasFB + 2) {
      WriteError(" * ATENCION * en Cargas en Barras");
      WriteError("\tSe han introducido mas componentes de carga que las necesarias");
      WriteError("   Se ignoran las sobrantes en la barra" + Num(std::int64_t{first.ival} + offset, 6));
      m = kFilasFB;
    }
    if (m <= 0) {
      WriteError(" * ATENCION * No se ha introducido ninguna componente de la carga");
      WriteError("   Se asigna carga nula");
    }
    // A value that is not a number is a fault of the line.
    bool faulty = false;
    // The whole line is checked before it is refused, so each value that is not a number gets its
    // own notice.
    for (int j = 1; j <= m; ++j) {
      if (ItemIsNumber(j + 1)) continue;
      std::string third(std::string("La componente     de la carga no es un número: ("_l1));
      core::eslii(j, 15, 2, third, "D");
      third += std::string(item(j + 1).kind_text()) + ")";
      ShowLines({"Error en la lectura de Cargas en Barras, linea:", "   " + std::string(core::trimmed(CurrentLine())),
                 third});
      faulty = true;
    }
    if (faulty) {
      lcarb_failure();
      return 0;
    }
    if (ItemNumbers(offset, set) != NumbersResult::Ok) {
      lcarb_failure();
      return 0;
    }
    // Components not given become 0, so SCARB and GCARB receive twelve defined values. A line
    // without values therefore still stores a zero load.
    for (int j = 1; j <= kFilasFB; ++j)
      v[static_cast<std::size_t>(j - 1)] = j <= m ? sf.apply(j, RealItem(j + 1)) : 0.0;
    // Elements ahead of a refused one are already in the buffer by then. That has no effect on the
    // stored arrays, because the changed STATUS makes MLCARB drop the group.
    for (std::int32_t e : set) {
      if (e <= 0) {
        WriteError(" * ATENCION * El numero del elemento debe ser positivo");
        lcarb_failure();
        return 0;
      }
      if (!ElementoCargable(e, "***ERROR en cargas en barras")) {
        lcarb_failure();
        return 0;
      }
      SCARB(w, d1, d2, v, e, kind, core::FICHSES.IFERR);
    }
    // The generation starts from the last element of the list and reuses v, to which the factors
    // have already been applied.
    if (P <= nitems() && !set.empty() && GCARB(w, set.back(), v, P, sf, d1, d2, kind, pending) != 0) return 1;
  }
}

int MLCARB(int k, int components, TablaTICA TICA, bool& pending) {
  const auto fail = [] {
    Show("** ERROR ** En MLCARB");
    core::STATUS = 1;
  };
  std::string fb, nb;
  if (NombreFamilia("FB", k, fb) != 0 || NombreFamilia("NB", k, nb) != 0) {
    fail();
    return 0;
  }
  // As many loads as the pool's free room takes: 12.5 doubles a load for
  // FBkk with its NBkk column, and two integers a load for NBkk.
  CargasBarras w;
  int free_d = 0, free_e = 0, at = 0;
  if (core::HUECO("D", free_d, at) != 0 || core::HUECO("E", free_e, at) != 0) {
    fail();
    return 0;
  }
  // The scarcer of the two pools decides: 1000 free doubles allow 80 loads and 100 free integers
  // allow 50, so the capacity is 50.
  w.capacity = std::max(0, std::min(static_cast<int>(free_d / 12.5), free_e / 2));

  // The loads of an earlier bar-load group of the state are kept and merged.
  if (TICA(3, k) > 0) {
    int flag_fb = 0, flag_nb = 0;
    if (core::EXISTE(fb, flag_fb) != 0 || core::EXISTE(nb, flag_nb) != 0) {
      fail();
      return 0;
    }
    // Merging needs both arrays; if either is absent the group starts empty.
    if (flag_fb == 1 && flag_nb == 1) {
      int nf = 0, nc = 0, np = 0, words = 0;
      std::string type;
      if (core::TAMANO(nb, nf, nc, np, type, words) != 0 || nf != 2) {
        fail();
        return 0;
      }
      const int n = nc * np;
      w.NB.resize(static_cast<std::size_t>(2 * n));
      w.FB.resize(static_cast<std::size_t>(n) * kFilasFB);
      // FBkk must hold exactly twelve values for each NBkk column, otherwise the two arrays could
      // not be read as one list of loads.
      if (core::TAMANO(fb, nf, nc, np, type, words) != 0 || nf * nc * np != n * kFilasFB ||
          core::LECMDE(nb, w.NB) != 0 || core::LECMDD(fb, w.FB) != 0) {
        fail();
        return 0;
      }
      // Rebuilds the index from the stored loads, without which SCARB would add duplicates instead
      // of merging. The capacity is then raised to at least n, since those loads have already
      // found room.
      for (int i = 0; i < n; ++i) w.by_element[w.NB[static_cast<std::size_t>(2 * i)]].push_back(i);
      w.capacity = std::max(w.capacity, n);
    }
  }

  const int status_before = core::STATUS;
  for (;;) {
    double d1 = 0.0, d2 = 0.0;
    int kind = 0, end = 0;
    if (OLCARB(d1, d2, kind, pending, end) != 0) {
      core::STATUS = 1;
      Show(CurrentLine());
      Show("** ERROR ** En OLCARB");
      return 1;
    }
    if (end != 0) break;
    if (LCARB(w, d1, d2, components, kind, pending) != 0) return 1;
  }
  // A group with a fault stores nothing; the loads block then fails.
  if (core::STATUS != status_before) return 0;

  const int n = w.count();
  if (n == 0) {
    TICA(3, k) = 0;
    Show("El estado " + Num(k, 4) + " no tiene cargas en barras");
    return 0;
  }
  // Sorting moves the columns, so the positions in by_element no longer hold; no SCARB call may
  // follow.
  ORDCARB(w.NB, w.FB, n, kFilasFB);
  int pos = 0;
  if (core::CREA_C(fb, "D", kFilasFB, n, 1, pos) != 0 || core::ESCMDD(fb, w.FB) != 0 ||
      core::CREA_C(nb, "E", 2, n, 1, pos) != 0 || core::ESCMDE(nb, w.NB) != 0) {
    fail();
    return 0;
  }
  // The count is set last, after both arrays have been written, so a failure on the way does not
  // announce loads that were not stored.
  TICA(3, k) = n;
  return 0;
}

}  // namespace model_input

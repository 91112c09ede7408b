// The load-line grammar shared by the load readers, and the point loads.
#include "model_input/point_loads.hpp"

#include <algorithm>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Gathers the loads of one load state from text lines and keeps them merged by node until the
// whole group is read. MLCARP sizes the buffers, brings back loads the state already has, runs
// LCARP and then writes both arrays. LCARP turns a load line into a component vector and gives it
// to SCARP node by node; a generation goes through GCARP, LeeGeneracion and EGCARP back to SCARP.
// The helpers work on the shared current line, so its data must be taken before the next one is
// read. Errors travel in core::STATUS.
const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

bool kind_is(int k, std::string_view kind) { return k >= 1 && k <= nitems() && item(k).kind_is(kind); }

// One record, as given, to a unit (the errors file as a rule).
void error_line(int unit, std::string_view text) {
  if (unit > 0) core::write_fmt(unit, "(A)", {text});
}

constexpr std::array<std::string_view, 4> kEndWords{"ESTA", "PESO", "CARG", "TERM"};

}  // namespace

// ---- shared grammar ----------------------------------------------------------------

std::string Palabra(int k) {
  if (k < 1 || k > nitems()) return std::string(4, ' ');
  return core::upper_az(item(k).text4());
}

std::int32_t EnteroItem(int k) { return k >= 1 && k <= nitems() ? item(k).ival : 0; }

double RealItem(int k) { return k >= 1 && k <= nitems() ? item(k).dval : 0.0; }

SumaFactorCargas::SumaFactorCargas(int values) : n(std::clamp(values, 1, kMaxValoresCarga)) { FACT.fill(1.0); }

// The vector is replaced whole, so a second FACT line does not multiply the first. With n = 6,
// "FACT 2 3" leaves 2 3 1 1 1 1 and "SUMA 5" leaves 5 0 0 0 0 0.
bool SumaFactorCargas::take(std::string_view w1) {
  const bool suma = w1 == "SUMA";
  if (!suma && w1 != "FACT") return false;
  std::array<double, kMaxValoresCarga>& v = suma ? SUMA : FACT;
  const int given = nitems() - 1;
  for (int j = 1; j <= n; ++j) v[static_cast<std::size_t>(j - 1)] = j <= given ? RealItem(j + 1) : (suma ? 0.0 : 1.0);
  return true;
}

// The factor acts before the sum: 10 with factor 2 and sum 5 gives 25.
double SumaFactorCargas::apply(int j, double value) const {
  if (j < 1 || j > n) return value;
  return value * FACT[static_cast<std::size_t>(j - 1)] + SUMA[static_cast<std::size_t>(j - 1)];
}

LineaGrupo ClasificaLinea(std::string_view offset_word, std::string_view modi_warning,
                          std::span<const std::string_view> extra_end_words, int& offset, SumaFactorCargas& sf) {
  // A load line leaves here before UpperItems runs, so its items stay as written.
  if (!item(1).kind_is(input::kinds::ALFA)) return LineaGrupo::Carga;
  UpperItems(2);
  switch (ReadModi(offset_word, offset)) {
    case Modi::Set: return LineaGrupo::Hecha;
    case Modi::Missing:
      WriteError(modi_warning);
      return LineaGrupo::Hecha;
    case Modi::None: break;
  }
  const std::string w1 = Palabra(1);
  if (sf.take(w1)) return LineaGrupo::Hecha;
  // w1 has four characters, so a shorter end word must be padded before it can match.
  const auto is_end = [&](std::string_view w) { return core::padded(w, 4) == w1; };
  if (std::any_of(kEndWords.begin(), kEndWords.end(), is_end) ||
      std::any_of(extra_end_words.begin(), extra_end_words.end(), is_end) || IsBlockEnd())
    return LineaGrupo::Fin;
  return LineaGrupo::Otra;
}

int PosicionGeneracion(std::string_view warning) {
  int more = 0;
  const int P = FindLetter(1, more);
  if (more > 0) WriteError(warning);
  // One past the last item stands for "no letter", so items 2 to P - 1 are the values either way.
  // Five items without a letter give P = 6, and so does a letter at item 6: four values in both
  // cases.
  return P > 0 ? P : nitems() + 1;
}

void COGECA(int iferr, int components, int direction, int p, std::string_view word) {
  static constexpr std::array<std::string_view, 6> kNames{" X", " Y", " Z", "GX", "GY", "GZ"};
  // After the letter come a count, a step and at most one increment per component: 2 to 8 items
  // for six components.
  const int after = nitems() - p;
  if (after < 2 || after > components + 2) {
    error_line(iferr, " * ATENCION * El numero de datos no corresponde con el esperado");
    error_line(iferr, direction == 1   ? "   Para generacion lineal"
                      : direction == 2 ? "   Para generacion plana"
                                       : "   Para generacion espacial");
  }
  const std::string w(word);
  if (!kind_is(p + 1, input::kinds::ENTE))
    error_line(iferr, " * ATENCION * El numero de cargas " + w + " a generar debe ser entero");
  if (EnteroItem(p + 1) <= 0) error_line(iferr, " * ATENCION * El numero de cargas " + w + " a generar debe ser positivo");
  if (p + 2 <= nitems() && !kind_is(p + 2, input::kinds::ENTE))
    error_line(iferr, " * ATENCION * El incremento de la numeración debe ser entero"_l1);
  for (int c = 1; c <= std::min(components, 6); ++c) {
    const int k = p + 2 + c;
    // An increment left out at the end gives no warning; RealItem reads it as 0.
    if (k > nitems() || ItemIsNumber(k)) continue;
    error_line(iferr, " * ATENCION * El incremento de la componente " + std::string(kNames[static_cast<std::size_t>(c - 1)]));
    error_line(iferr, "   en la direccion " + Num(direction, 1) + " debe ser real");
  }
}

int LeeGeneracion(int P, int values, int components, std::string_view word, const SumaFactorCargas& sf,
                  bool& pending, GeneracionCargas& gen) {
  const int iferr = core::FICHSES.IFERR;
  gen = GeneracionCargas{};
  const int n = std::clamp(values, 0, kMaxValoresCarga);
  // Direction d from the items after position pos: count, step, increments.
  auto take = [&](int d, int pos) {
    GenDirection& dir = gen.grid.dir[static_cast<std::size_t>(d - 1)];
    dir.count = EnteroItem(pos + 1);
    dir.step = EnteroItem(pos + 2);
    // Increments take the factor but not the sum, which the starting value already holds. With
    // factor 2 and sum 5, value 10 and increment 3 start at 25 and step by 6 to 31, the same as 13
    // x 2 + 5.
    for (int j = 1; j <= n; ++j)
      gen.inc[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(j - 1)] = RealItem(pos + 2 + j) * sf.factor(j);
    gen.grid.directions = d;
  };
  COGECA(iferr, components, 1, P, word);
  take(1, P);
  // The continuation lines "P" and then "E".  Item 1 is compared as an
  // upper-cased copy: a line handed back keeps item 1 as written, since it
  // may name a stored list.
  for (int d = 2; d <= 3; ++d) {
    if (NextLine(pending) != 0) return 1;
    // The order is fixed: an "E" line straight after the "L" line is not a continuation and is
    // handed back, with the directions taken so far kept.
    if (Palabra(1) != (d == 2 ? "P   " : "E   ")) {
      pending = true;
      return 0;
    }
    COGECA(iferr, components, d, 1, word);
    take(d, 1);
  }
  return 0;
}

int NombreFamilia(std::string_view stem, int k, std::string& name) {
  name.assign(4, ' ');
  return core::NOMBRE(stem, k, name);
}

// ---- point loads ------------------------------------------------------------------------

void SCARP(int iferr, CargasPuntuales& w, std::int64_t node, std::span<const double> load) {
  // A refused load sets STATUS but does not stop LCARP, which goes on to further nodes; MLCARP
  // tests STATUS once the group is read.
  if (!w.nodes_table.defined(node)) {
    const int top = w.nodes_table.max_number();
    const std::string where = node > top ? std::string(", superior al nodo máximo:"_l1) + Num(top, 6)
                                         : std::string(", que no tiene coordenadas definidas");
    ShowLines({"***ERROR en cargas en nudos", "   Nodo cargado:" + Num(node, 6) + where});
    core::STATUS = 1;
    return;
  }
  // The narrowing follows the table check, so a generated number that is not in the table never
  // reaches the cast.
  const auto n = static_cast<std::int32_t>(node);
  const auto found = w.column.find(n);
  int i = 0;
  if (found != w.column.end()) {
    i = found->second;
  } else {
    // Room is needed for a new node alone; a load on a node that already has a column is added
    // even when the buffer is full.
    if (w.count() >= w.capacity) {
      error_line(iferr, " ** ERROR ** en lectura de datos");
      error_line(iferr, "    Memoria insuficiente para almacenar " + Num(w.count() + 1, 11) + " nudos cargados");
      error_line(iferr, " Maximo numero de nudos cargados admisible= " + Num(w.capacity, 11));
      core::STATUS = 1;
      Show("** ERROR ** En SCARP");
      return;
    }
    i = w.count();
    w.column.emplace(n, i);
    w.nodes.push_back(n);
    // nodes and comps must grow together, since column i of comps belongs to nodes[i]. The new
    // column starts at zero, so the sum below serves new and known nodes alike.
    w.comps.resize(w.comps.size() + static_cast<std::size_t>(w.components), 0.0);
  }
  for (int c = 1; c <= w.components && c <= static_cast<int>(load.size()); ++c)
    w.comp(c, i) += load[static_cast<std::size_t>(c - 1)];
}

void EGCARP(int iferr, CargasPuntuales& w, std::int64_t first, const GeneracionCargas& gen,
            std::span<const double> start) {
  // One buffer serves all points because its components are all overwritten before SCARP adds
  // them. A count of 3 with step 1 on node 10 adds loads to nodes 11 and 12; a start of 5 with
  // increment 2 gives them 7 and 9.
  std::vector<double> load(static_cast<std::size_t>(w.components), 0.0);
  gen.grid.for_each([&](int i, int m, int q) {
    if (i == 0 && m == 0 && q == 0) return;  // the line's own load
    for (int c = 1; c <= w.components; ++c)
      load[static_cast<std::size_t>(c - 1)] = gen.value(start[static_cast<std::size_t>(c - 1)], c, i, m, q);
    SCARP(iferr, w, gen.grid.number(first, i, m, q), load);
  });
}

int GCARP(CargasPuntuales& w, std::int64_t first, std::span<const double> load, int P, const SumaFactorCargas& sf,
          bool& pending) {
  GeneracionCargas gen;
  if (LeeGeneracion(P, w.components, w.components, "nudos    ", sf, pending, gen) != 0) {
    core::STATUS = 1;
    Show(CurrentLine());
    Show("** ERROR ** En GCARP");
    return 1;
  }
  EGCARP(core::FICHSES.IFERR, w, first, gen, load);
  return 0;
}

void LCARP(CargasPuntuales& w, int k, bool& pending) {
  // The offset, sums and factors live for the whole call, so a MODI, SUMA or FACT line acts on the
  // lines after it until the group ends or another replaces it.
  int offset = 0;
  SumaFactorCargas sf(w.components);
  std::vector<std::int32_t> set;
  std::vector<double> load(static_cast<std::size_t>(w.components), 0.0);
  const auto fail = [] {
    core::STATUS = 1;
    ShowLines({"** ERROR ** En Lectura de Cargas Puntuales",
               std::string("   Línea: "_l1) + std::string(core::trimmed(CurrentLine(70)))});
  };
  for (;;) {
    if (NextLine(pending) != 0) {
      fail();
      return;
    }
    switch (ClasificaLinea("NUDO", " * ATENCION * Faltan datos para MODIFICAR NUDOS. Se ignora", {}, offset, sf)) {
      case LineaGrupo::Hecha:
      case LineaGrupo::Otra: continue;
      case LineaGrupo::Fin:
        // The count includes loads brought back from an earlier group, so an empty second group
        // gives no warning when the first had loads.
        if (w.count() == 0) WriteError(" * ATENCION * El estado " + Num(k, 4) + " no incluye cargas en nudos");
        pending = true;
        return;
      case LineaGrupo::Carga: break;
    }

    const int P = PosicionGeneracion(" * ATENCION * No se puede incluir más de una generacion lineal con cada carga"_l1);
    const input::LineItem& first = item(1);
    if (!first.kind_is(input::kinds::ENTE) && !first.kind_is(input::kinds::LISA) &&
        !first.kind_is(input::kinds::LIST)) {
      Show("   El número de los nudos cargados debe ser entero."_l1);
      fail();
      return;
    }
    // Items 2 to P - 1 are the values, hence P - 2 of them; a line with a node and nothing else
    // gives 0 and loads the node with zeros.
    int m = P - 2;
    if (m > w.components) {
      ShowLines({"   Se han introducido mas componentes de carga que GDL tiene el nudo.", "   Se ignoran las restantes."});
      m = w.components;
    }
    if (P < 3) {
      WriteError(" * ATENCION * No se ha introducido ninguna componente de  la carga");
      WriteError("   Se considera carga nula");
    }
    // Surplus values are checked too, so a word among them stops the reading although the value
    // itself would be ignored.
    for (int v = 2; v <= P - 1; ++v) {
      if (ItemIsNumber(v)) continue;
      WriteError(" * ATENCION * La componente " + Num(v - 1, 1) + " del vector de cargas no es un numero");
      fail();
      return;
    }
    if (ItemNumbers(offset, set) != NumbersResult::Ok) {
      fail();
      return;
    }
    // A component that is not given is 0 whatever the sums are. After "SUMA 5 5 5", a line with
    // the single value 1 gives 6 0 0 and not 6 5 5.
    for (int c = 1; c <= w.components; ++c)
      load[static_cast<std::size_t>(c - 1)] = c <= m ? sf.apply(c, RealItem(c + 1)) : 0.0;
    for (std::int32_t node : set) {
      if (node <= 0) {
        Show("   El número del nudo debe ser positivo"_l1);
        fail();
        return;
      }
      SCARP(core::FICHSES.IFERR, w, node, load);
    }
    // This must come last, because the generation may read on and replace the current line. It
    // starts from the first node of the set alone: for nodes 3 and 7 with count 3 and step 10,
    // both get the line's load and 13 and 23 get generated ones. GCARP has already reported a
    // failure, so fail() is not called.
    if (P <= nitems() && !set.empty() && GCARP(w, set.front(), load, P, sf, pending) != 0) return;
  }
}

void MLCARP(int k, int components, TablaTICA TICA, bool& pending) {
  const auto fail = [] {
    Show("** ERROR ** En MLCARP");
    core::STATUS = 1;
  };
  std::string fn, nc;
  if (NombreFamilia("FN", k, fn) != 0 || NombreFamilia("NC", k, nc) != 0) {
    fail();
    return;
  }
  CargasPuntuales w;
  w.components = std::clamp(components, 1, kMaxValoresCarga);
  if (w.nodes_table.load() != 0) {
    fail();
    return;
  }
  // As many loads as their two arrays can take of the pool's free words.
  int free = 0, at = 0;
  if (core::HUECO("E", free, at) != 0) {
    fail();
    return;
  }
  // A load takes two words per component and one for its node number: 13 for six components, so
  // 1300 free words hold 100 loads.
  w.capacity = std::max(0, free / (2 * w.components + 1));

  // A state that already has point loads of an earlier group keeps them:
  // the new group is merged into them.
  if (TICA(1, k) > 0) {
    int nf = 0, ncols = 0, np = 0, words = 0, flag_fn = 0, flag_nc = 0;
    std::string type;
    if (core::EXISTE(fn, flag_fn) != 0 || core::EXISTE(nc, flag_nc) != 0) {
      fail();
      return;
    }
    if (flag_fn == 1 && flag_nc == 1) {
      if (core::TAMANO(nc, nf, ncols, np, type, words) != 0) {
        fail();
        return;
      }
      const int n = nf * ncols * np;
      w.nodes.resize(static_cast<std::size_t>(n));
      w.comps.resize(static_cast<std::size_t>(n) * w.components);
      // The stored components must be exactly n times the present component count. A group read
      // earlier with another count fails here, since its columns would not line up with the
      // buffer.
      if (core::TAMANO(fn, nf, ncols, np, type, words) != 0 || nf * ncols * np != n * w.components ||
          core::LECMDE(nc, w.nodes) != 0 || core::LECMDD(fn, w.comps) != 0) {
        fail();
        return;
      }
      for (int i = 0; i < n; ++i) w.column.emplace(w.nodes[static_cast<std::size_t>(i)], i);
      // The loads brought back count against the capacity. If it ends up equal to n, loads on
      // known nodes still add up but a new node is refused.
      w.capacity = std::max(w.capacity, n);
    }
  }

  LCARP(w, k, pending);
  // LCARP returns nothing, so STATUS is the sign of failure. It is tested before the arrays are
  // created, so earlier loads are not overwritten by a faulty group.
  if (core::STATUS != 0) {
    fail();
    return;
  }
  const int n = w.count();
  if (n == 0) {
    TICA(1, k) = 0;
    return;
  }
  int pos = 0;
  if (core::CREA_C(fn, "D", w.components, n, 1, pos) != 0 || core::ESCMDD(fn, w.comps) != 0 ||
      core::CREA_C(nc, "E", 1, n, 1, pos) != 0 || core::ESCMDE(nc, w.nodes) != 0) {
    fail();
    return;
  }
  // The count is set last, once both arrays are written, so it does not announce loads that failed
  // to be stored.
  TICA(1, k) = n;
}

}  // namespace model_input

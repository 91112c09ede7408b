// Buckling macro-elements: the sub-block reader and the macro-element
// lengths.
#include "model_input/macro_elements.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Assigns bars to buckling macro-elements and adds up the length of each one.
// mLMacroElementosPandeo looks up IMEP, creates the work list IEME, lets LMacroElementosPandeo
// read the lines into both and deletes the list again. mLongsMacroElementosPandeo then uses IMEP
// as the index by which SUMAIND gathers the element lengths LONG into LMEP. IMEP is the link
// between the two halves, so the sums follow whatever the last reading left there.
const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

// The elements of one line echoed: m, then the elements 7 to a line.
void eco_linea(int m, std::span<const std::int32_t> elements) {
  std::vector<core::FmtArg> args;
  args.reserve(elements.size() + 1);
  args.emplace_back(m);
  for (std::int32_t e : elements) args.emplace_back(e);
  // The colon stops the format once the values run out: seven elements give one record with no
  // empty one after it, nine give a record of seven and one of two.
  for (const std::string& r : core::fmt_records("(7X,I4,5X,7I8:/(15X,7I8))", args)) WriteResult(r);
}

int error_lectura() {
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", "En lectura de Macroelementos de pandeo");
  return 1;
}

// "Número de <what>:" n ",no válido (máximo:" max, then the sub-block's error.
int numero_no_valido(std::string_view what, std::int64_t n, int max) {
  Show(std::string("Número de "_l1) + std::string(what) + ":" + Num(n, 4) + std::string(",no válido (máximo:"_l1) +
       Num(max, 4));
  return error_lectura();
}

}  // namespace

int SUMAIND(std::span<double> V, std::span<const std::int32_t> IND, std::span<const double> X) {
  std::fill(V.begin(), V.end(), 0.0);
  // A short X is reported, but the entries that both arrays have are still summed.
  int status = X.size() < IND.size() ? 1 : 0;
  const std::size_t m = std::min(IND.size(), X.size());
  for (std::size_t i = 0; i < m; ++i) {
    const std::int32_t k = IND[i];
    // Zero or less means "in no group" and is not an error. IND = (1, 1, 0) with X = (2, 3, 4)
    // gives V(1) = 5, leaves out the 4 and returns 0.
    if (k <= 0) continue;
    if (static_cast<std::size_t>(k) > V.size()) {
      status = 1;
      continue;
    }
    V[static_cast<std::size_t>(k - 1)] += X[i];
  }
  return status;
}

int LMacroElementosPandeo(std::span<std::int32_t> IMEP, std::span<std::int32_t> IEME, int* members) {
  const int ne = static_cast<int>(IMEP.size());
  // Set before anything is read, so a failed reading and one without lines both leave -1.
  if (members) *members = -1;
  // Records which elements the lines name. IMEP cannot tell this, because it already holds values
  // when the reading starts.
  std::vector<bool> named(IMEP.size(), false);
  const int capacity = static_cast<int>(IEME.size());
  for (std::string_view l : {"", "", " Macroelementos de Pandeo", " ========================", " Macroelem.",
                             " de pandeo    Elementos"})
    WriteResult(l);
  WriteResult(" " + std::string(71, '-'));
  WriteResult("");

  if (input::LeeLineaDatos() != 0) return error_lectura();
  int lines = 0, largest = 0;
  while (item(1).kind_is(input::kinds::ENTE)) {
    const int nitems = input::LINEA_DATOS.nitems;
    const int m = item(1).ival;
    // A line needs n + 2 items. A lone m counts as n = 0 and is refused below for having one item
    // instead of two; 2 3 11 12 has four where five are needed. 2 0 is accepted and names no
    // element.
    const int n = nitems >= 2 ? item(2).ival : 0;
    if (n > capacity) {
      ShowLines({std::string("Dimensión insuficiente de IEME()"_l1),
                 std::string("Dimensión actual: "_l1) + Num(capacity, 3) + std::string(", dimensión mínima: "_l1) +
                     Num(n, 3)});
      return error_lectura();
    }
    // Every number is checked before IMEP is written.
    if (n < 0 || nitems < n + 2) {
      ShowLines({"Faltan elementos del macroelemento" + Num(m, 4),
                 "Introducidos: " + Num(std::max(nitems - 2, 0), 3) + ", necesarios: " + Num(n, 3)});
      return error_lectura();
    }
    // Only the upper limit is tested: zero or a negative m is allowed and takes its elements out
    // of every macro-element.
    if (m > ne) return numero_no_valido("macroelemento", m, ne);
    for (int k = 1; k <= n; ++k) {
      const std::int32_t e = item(k + 2).ival;
      if (e < 1 || e > ne) return numero_no_valido("elemento", e, ne);
      // The numbers wait in IEME until the whole line has passed, so a bad last element leaves
      // IMEP as the earlier lines made it. The test of n against the capacity keeps this write in
      // range.
      IEME[static_cast<std::size_t>(k - 1)] = e;
    }
    const std::span<const std::int32_t> elements(IEME.data(), static_cast<std::size_t>(n));
    eco_linea(m, elements);
    for (std::int32_t e : elements) {
      // An element named on two lines belongs to the later one.
      IMEP[static_cast<std::size_t>(e - 1)] = m;
      named[static_cast<std::size_t>(e - 1)] = true;
    }
    ++lines;
    largest = std::max(largest, m);
    if (input::LeeLineaDatos() != 0) return error_lectura();
  }
  if (largest < lines) {
    ShowLines({"Falta definir macroelementos",
               "Introducidos: " + Num(lines, 3) + std::string(", número máximo: "_l1) + Num(largest, 3)});
    return error_lectura();
  }
  // The members are those the lines define: a bar no line names is in none,
  // so that it cannot join a member that takes its own number.
  if (lines > 0) {
    // For example, if IMEP(1) is 1 and the only line is 1 2 5 6, bar 1 would lengthen
    // macro-element 1 unless it were cleared here.
    for (std::size_t e = 0; e < IMEP.size(); ++e)
      if (!named[e]) IMEP[e] = 0;
    if (members) *members = std::max(largest, 0);
  }
  return 0;
}

int mLMacroElementosPandeo(int* members) {
  const auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "** ERROR ** En lectura de Macroelementos de Pandeo");
    return 1;
  };
  int pimep = 0, ne = 0, nc = 0, np = 0, words = 0, pieme = 0;
  std::string type;
  if (core::BUSCA("IMEP", pimep) != 0 || core::TAMANO("IMEP", ne, nc, np, type, words) != 0) return fail();
  if (core::CREA_C("IEME", "E", kCapacidadIEME, 1, 1, pieme) != 0) return fail();
  const int rc = LMacroElementosPandeo(std::span<std::int32_t>(core::IA(pimep), static_cast<std::size_t>(ne)),
                                       std::span<std::int32_t>(core::IA(pieme), kCapacidadIEME), members);
  // Deleted before rc is looked at, so the work list also goes after a faulty line. That fault has
  // already given its own notice.
  if (core::BORRA("IEME") != 0) return fail();
  return rc;
}

void mLongsMacroElementosPandeo() {
  const auto fatal = [] { core::ErrorIrrecuperable("mLongsMacroElementosPandeo"); };
  PrefixGuard prefix;  // LMEP belongs to every data set
  if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0) return fatal();

  std::int32_t nmep = 0;
  if (core::LECMDE_1("NMEP", nmep) != 0) return fatal();
  const int ne = core::TAMMODELO.NumElementos;
  if (ne < 1) return fatal();
  // IMEP and LONG must hold an entry per element; LMEP is made to.
  const auto entries = [](std::string_view name, int& pos) {
    int nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, type, words) != 0) return -1;
    return nf * nc * np;
  };
  int pimep = 0, plong = 0, plmep = 0;
  // entries gives -1 for an array that is missing, which is below any ne that gets here, so one
  // comparison covers both missing and too short. It also keeps the spans below inside their
  // arrays.
  if (entries("IMEP", pimep) < ne || entries("LONG", plong) < ne) return fatal();
  if (core::CREA_C("LMEP", "D", ne, 1, 1, plmep) != 0) return fatal();  // moves no other array
  // IMEP = (1, 1, 2) with LONG = (3, 4, 5) gives LMEP = (7, 5, 0). LMEP has ne entries, so a
  // macro-element number above ne makes SUMAIND return 1 and ends in the fatal report.
  if (SUMAIND(std::span<double>(core::DA(plmep), static_cast<std::size_t>(ne)),
              std::span<const std::int32_t>(core::IA(pimep), static_cast<std::size_t>(ne)),
              std::span<const double>(core::DA(plong), static_cast<std::size_t>(ne))) != 0)
    return fatal();
}

}  // namespace model_input

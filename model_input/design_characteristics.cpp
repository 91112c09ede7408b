// The design-characteristics block: its driver, the initial contents and
// the readers of the structural types, maximum stresses, buckling planes and
// maximum slenderness, each with its results-file table.
#include "model_input/design_characteristics.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/switches.hpp"
#include "model_input/line_grammar.hpp"
#include "model_input/macro_elements.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Fills the arrays of the design block and prints them as tables in the results file. ECARDI lays
// down default contents when the model has bars, finds the block, then loops: titulo classifies
// the current line, and the matching reader consumes data lines until it meets a word line, which
// is the next title. They share the current line in input::LINEA_DATOS, so items must be used
// before the next LeeLineaDatos. A fault sets core::STATUS, which ECARDI tests after the
// sub-block. A line that opens no known sub-block ends the loop.
const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

// One formatted record of the results file, when it is open.
void resultados_fmt(std::string_view format, std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFSAL > 0) core::write_fmt(core::FICHSES.IFSAL, format, items);
}

// An item written as a real (single or double precision).
bool es_real(int k) { return k <= input::LINEA_DATOS.nitems && item(k).num_class[0] == 'R'; }

// The numbers of a data line: "first [A last] values...".
struct Rango {
  std::int32_t first = 0, last = 0;
  int values = 2;  // item of the first value
  // The entries the line covers (none when last < first).
  int count() const { return last >= first ? last - first + 1 : 0; }
};
// "3 A 7 x" gives first 3, last 7 and values 4, so count() is 5; "3 x" gives 3 to 3 with the
// values from item 2. A reversed range such as "7 A 3" is kept as it stands and covers nothing.
Rango rango() {
  Rango r;
  r.first = r.last = item(1).ival;
  if (input::LINEA_DATOS.nitems >= 2 && item(2).kind_is(input::kinds::ALFA) && item(2).text4() == "A   ") {
    r.last = item(3).ival;
    r.values = 4;
  }
  return r;
}

// The number of the range that lies outside 1..max, if any: the first below
// 1 of a range that stores something, else last above max.
bool fuera(const Rango& r, int max, std::int32_t& bad) {
  // An empty range is not judged by its first number, but its last still is: with max 8, "12 A 5"
  // passes and stores nothing, while "12 A 9" is refused for 9. A range that stores something has
  // first <= last, so testing last covers both ends against max.
  if (r.count() > 0 && r.first < 1) {
    bad = r.first;
    return true;
  }
  if (r.last > max) {
    bad = r.last;
    return true;
  }
  return false;
}

// "Número de elemento:" n ",no válido (máximo:" max (mode "SEGUIR").
void elemento_no_valido(std::string_view what, std::int64_t n, int max) {
  Show(std::string("Número de "_l1) + std::string(what) + ":" + Num(n, 4) + std::string(",no válido (máximo:"_l1) +
       Num(max, 4));
}

// Reads the element-range lines of a sub-block, from the next line up to
// the next word line: a range outside 1..ne gets its notice; store(r) keeps
// the values of range r (false after its own notice).  0, or 1 when a line
// cannot be read or one is refused.
template <class Store>
int lee_rangos_elementos(int ne, Store&& store) {
  // The title is still the current line on entry, so one line is read before the loop. On success
  // the word line that ended the data is left current for titulo.
  if (input::LeeLineaDatos() != 0) return 1;
  while (!item(1).kind_is(input::kinds::ALFA)) {
    const Rango r = rango();
    if (std::int32_t bad = 0; fuera(r, ne, bad)) {
      elemento_no_valido("elemento", bad, ne);
      return 1;
    }
    if (!store(r)) return 1;
    if (input::LeeLineaDatos() != 0) return 1;
  }
  return 0;
}

// Buckling plane codes.
constexpr std::array<std::string_view, 4> kPlanos{"PPXY", "PPXZ", "PPXM", "PPXN"};
int codigo_plano(std::string_view word4) {
  for (std::size_t i = 0; i < kPlanos.size(); ++i)
    if (word4 == kPlanos[i]) return static_cast<int>(i) + 1;
  return 0;
}
// The inverse of codigo_plano; four blanks for any other code keep the A4 columns of the table in
// line.
std::string_view palabra_plano(int code) { return code >= 1 && code <= 4 ? kPlanos[static_cast<std::size_t>(code - 1)] : "    "; }

enum class Subbloque { Ninguno, TipoEstr, TensMaxi, MacrPand, PlanCoef, EsbeMaxi };

// The sub-block the current line opens, by its title words as written.
Subbloque titulo() {
  const auto w = [](int k, std::string_view word) {
    return k <= input::LINEA_DATOS.nitems && item(k).begins_with(word);
  };
  if (w(1, "TIPO") && w(2, "ESTR")) return Subbloque::TipoEstr;
  if (w(1, "TENS") && w(2, "MAXI")) return Subbloque::TensMaxi;
  if (w(1, "MACR") && w(2, "DE") && w(3, "PAND")) return Subbloque::MacrPand;
  if (w(1, "PLAN") && w(2, "Y") && w(3, "COEF") && w(4, "DE") && w(5, "PAND")) return Subbloque::PlanCoef;
  if (w(1, "ESBE") && w(2, "MAXI")) return Subbloque::EsbeMaxi;
  return Subbloque::Ninguno;
}

// Position and first dimension of an array; false when it is missing.
bool busca(std::string_view name, int& pos, int& nf) {
  int nc = 0, np = 0, words = 0;
  std::string type;
  return core::BUSCA(name, pos) == 0 && core::TAMANO(name, nf, nc, np, type, words) == 0;
}

void atencion(std::string_view text) {
  // ECARDI ignores the results of the sub-block readers and looks only at STATUS, so setting it
  // here is what stops the block.
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", text);
}

}  // namespace

// ---- initial contents ---------------------------------------------------------

int mIniDatosEcardi() {
  const int ne = core::TAMMODELO.NumElementos;
  int pimep = 0, pnmep = 0, pbeta = 0, pplanos = 0, pesbm = 0;
  if (core::CREA_C("IMEP", "E", ne, 1, 1, pimep) != 0 || core::CREA_C("NMEP", "E", 1, 1, 1, pnmep) != 0 ||
      core::CREA_C("BETA", "R", ne, 2, 1, pbeta) != 0 || core::CREA_C("PLANOSP", "E", ne, 2, 1, pplanos) != 0 ||
      core::CREA_C("ESBM", "R", ne, 2, 1, pesbm) != 0) {
    atencion("En mIniDatosEcardi");
    return 1;
  }
  const auto n = static_cast<std::size_t>(ne);
  std::int32_t* imep = core::IA(pimep);
  std::int32_t* planos = core::IA(pplanos);
  float* beta = core::RA(pbeta);
  float* esbm = core::RA(pesbm);
  // Two-column arrays are stored column by column, so e + n is the second column: with 3 elements
  // PLANOSP becomes 1, 1, 1, 2, 2, 2, meaning PPXY and PPXZ. IMEP starts as the identity, each
  // element its own macro-element, which ECARDI's default for NMEP matches. The limits 300 and 200
  // are those for tension and compression.
  for (std::size_t e = 0; e < n; ++e) {
    imep[e] = static_cast<std::int32_t>(e + 1);
    planos[e] = 1;
    planos[e + n] = 2;
    beta[e] = beta[e + n] = 1.0f;
    esbm[e] = 300.0f;
    esbm[e + n] = 200.0f;
  }
  return 0;  // NMEP stays 0
}

// ---- structural types ------------------------------------------------------------

int LTipoEstructural(std::span<std::int32_t> I_CARD, int& lines) {
  const auto error = [] {
    atencion("** ERROR ** En LTipoEstructural");
    return 1;
  };
  const int capacity = static_cast<int>(I_CARD.size());
  // Set before the first read because mLTipoEstructural sizes I_CARD from it even when this reader
  // fails.
  lines = 0;
  int largest = 0;
  if (input::LeeLineaDatos() != 0) return error();
  while (!item(1).kind_is(input::kinds::ALFA)) {
    const std::int32_t t = item(1).ival;
    if (t < 1 || t > capacity) {
      elemento_no_valido("tipo estructural", t, capacity);
      return error();
    }
    I_CARD[static_cast<std::size_t>(t - 1)] = item(2).ival;
    ++lines;
    largest = std::max(largest, t);
    if (input::LeeLineaDatos() != 0) return error();
  }
  if (lines > capacity) {
    ShowLines({"Dim. insuficientes de I_CARD()", "Dimensiones actuales: " + Num(capacity, 3) + "  " + Num(1, 3),
               "Dimensiones minimas:  " + Num(lines, 3) + "  " + Num(1, 3)});
    return error();
  }
  if (largest > lines) {
    ShowLines({"Faltan datos de TIPOS ESTRUCTURALES",
               "Introducidos: " + Num(lines, 3) + ", necesarios: " + Num(largest, 3)});
    return error();
  }
  if (lines >= 1) {
    for (std::string_view l : {"", "", "", " Tipos estructurales", " ===================", " Num.    Tipest",
                               " --------------"})
      WriteResult(l);
    for (int t = 1; t <= lines; ++t) resultados_fmt("(1X,I4,I10)", {t, I_CARD[static_cast<std::size_t>(t - 1)]});
  }
  return 0;
}

int mLTipoEstructural() {
  const auto fail = [] {
    atencion("** ERROR ** En mLTipoEstructural");
    return 1;
  };
  int pcard = 0, ptiptor = 0;
  // I_CARD is created at full capacity because the number of lines is unknown until they are read;
  // the unused rest is cut off afterwards.
  if (core::CREA_C("I_CARD", "E", kCapacidadTipos, 1, 1, pcard) != 0 ||
      core::CREA_C("TIPTOR", "A8", 1, 1, 1, ptiptor) != 0)
    return fail();
  int lines = 0;
  const int rc = LTipoEstructural(std::span<std::int32_t>(core::IA(pcard), kCapacidadTipos), lines);
  // The trimming also runs after a failed read, and rc is handed back last. With 4 lines REDUCE
  // takes kCapacidadTipos - 4 rows off; with none the array is removed altogether.
  if (lines == 0) {
    if (core::BORRA("I_CARD") != 0) return fail();
  } else if (lines < kCapacidadTipos) {
    if (core::REDUCE("I_CARD", kCapacidadTipos - lines, 0, 0) != 0) return fail();
  }
  return rc;
}

// ---- maximum stresses --------------------------------------------------------------

int LTensionesMaximas(std::span<float> SIGM, int NPROP) {
  const auto error = [] {
    atencion("**ERROR** en lectura de Tensiones Máximas"_l1);
    return 1;
  };
  // The row count is also the column stride, so it has to equal the first dimension of SIGM; the
  // clamp keeps a larger NPROP inside the span. With 4 rows, at(2, 3) is element 1 + 2 * 4 = 9.
  const int nprop = std::clamp(NPROP, 0, static_cast<int>(SIGM.size() / 3));
  const auto at = [&](int p, int j) -> float& {
    return SIGM[static_cast<std::size_t>(p - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nprop)];
  };
  int count = 0;
  if (input::LeeLineaDatos() != 0) return error();
  while (!item(1).kind_is(input::kinds::ALFA)) {
    const Rango r = rango();
    // es_real is false for an item past the end, so a line with fewer than three values is refused
    // here too.
    if (!es_real(r.values) || !es_real(r.values + 1) || !es_real(r.values + 2)) {
      ShowLines({"Las TENSIONES MAXIMAS deben ser reales", std::string("Número propiedad: "_l1) + Num(r.first, 3)});
      return error();
    }
    // The checks divide by them.
    for (int j = 0; j < 3; ++j)
      if (!(item(r.values + j).rval > 0.0f)) {
        // The test is written as not greater than zero, so a NaN would be refused along with zero
        // and negative values.
        ShowLines({"Las TENSIONES MAXIMAS deben ser positivas",
                   std::string("Número propiedad: "_l1) + Num(r.first, 3)});
        return error();
      }
    // Stricter than fuera on reversed ranges: with nprop 8, "12 A 5" is refused because 12 is
    // above the limit, even though it would store nothing.
    const std::int32_t largest = std::max(r.first, r.last);
    if (largest > nprop || (r.count() > 0 && r.first < 1)) {
      const std::int32_t bad = largest > nprop ? largest : r.first;
      ShowLines({std::string("Número de TENSIONES MAXIMAS no válido"_l1),
                 std::string("Número actual: "_l1) + Num(bad, 3) + std::string(", número máximo: "_l1) + Num(nprop, 3)});
      return error();
    }
    for (int p = r.first; p <= r.last; ++p)
      for (int j = 1; j <= 3; ++j) at(p, j) = item(r.values + j - 1).rval;
    count += r.count();
    if (input::LeeLineaDatos() != 0) return error();
  }
  if (count < nprop) {
    ShowLines({"Faltan datos de TENSIONES MAXIMAS",
               "Introducidos: " + Num(count, 3) + ", necesarios: " + Num(nprop, 3)});
    return error();
  }
  for (std::string_view l : {"", "", " Tensiones maximas", " =================",
                             " Grupo             Tension Maxima        Limite elastico",
                             " Propdes.      Traccion       Compresion      Pandeo"})
    WriteResult(l);
  WriteResult(" " + std::string(56, '-'));
  for (int p = 1; p <= nprop; ++p) resultados_fmt("(2X,I5,2X,3E16.8)", {p, at(p, 1), at(p, 2), at(p, 3)});
  return 0;
}

// ---- buckling planes and coefficients ------------------------------------------------

int LPlanosCoefsPandeo(std::span<std::int32_t> PLANOSP, std::span<float> BETA, int NE) {
  const auto error = [] {
    atencion("En lectura de Planos y Coeficientes de Pandeo");
    return 1;
  };
  // One row count serves both spans, taken from the shorter, so index stays inside PLANOSP and
  // BETA alike. It is also the stride between the columns of planes 1 and 2.
  const int ne = std::clamp(NE, 0, static_cast<int>(std::min(PLANOSP.size(), BETA.size()) / 2));
  const auto index = [&](int e, int j) {
    return static_cast<std::size_t>(e - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ne);
  };
  int count = 0;
  const int rc = lee_rangos_elementos(ne, [&](const Rango& r) {
    for (int j = 1; j <= 2; ++j) {
      // On a line for one element the plane words are items 2 and 4 and the betas 3 and 5; after
      // "first A last" the words move to 4 and 6 and the betas to 5 and 7.
      const int k = r.values + 2 * (j - 1);  // the plane word; its beta follows
      const int code = codigo_plano(item(k).text4());
      if (code == 0) {
        Show("Plano de pandeo " + std::to_string(j) + ": " + std::string(item(k).text4()) +
             std::string(" no válido"_l1));
        return false;
      }
      for (int e = r.first; e <= r.last; ++e) {
        PLANOSP[index(e, j)] = code;
        BETA[index(e, j)] = item(k + 1).rval;
      }
    }
    count += r.count();
    // Overlapping ranges add up here: with ne 4, "1 A 3" and then "2 A 4" make 6 and are refused,
    // although each number is valid.
    if (count > ne) {
      ShowLines({"Número de datos de pandeo excesivo"_l1,
                 "Definidos: " + Num(count, 4) + std::string(",núm. máximo: "_l1) + Num(ne, 3)});
      return false;
    }
    return true;
  });
  if (rc != 0) return error();
  // No data lines at all is accepted and leaves the arrays as they were; once one entry is given,
  // the total has to reach ne.
  if (count > 0 && count != ne) {
    ShowLines({"Faltan datos de planos de pandeo y coefs. beta",
               "Introducidos " + Num(count, 3) + ", necesarios " + Num(ne, 3)});
    return error();
  }
  WriteResult("");
  WriteResult(" Planos y coeficientes de pandeo BETA");
  WriteResult(" " + std::string(36, '='));
  WriteResult("  Elem   Plano1   Beta   Plano2   Beta");
  WriteResult(" " + std::string(37, '-'));
  for (int e = 1; e <= ne; ++e)
    resultados_fmt("(1X,I5,5X,A4,F7.3,5X,A4,F7.3)",
                   {e, palabra_plano(PLANOSP[index(e, 1)]), BETA[index(e, 1)], palabra_plano(PLANOSP[index(e, 2)]),
                    BETA[index(e, 2)]});
  return 0;
}

// ---- maximum slenderness ---------------------------------------------------------------

int LEsbeltecesMaximas(std::span<float> ESBM, int NE) {
  const auto error = [] {
    atencion("** ERROR ** En LEsbeltecesMaximas");
    return 1;
  };
  const int ne = std::clamp(NE, 0, static_cast<int>(ESBM.size() / 2));
  int count = 0;
  const int rc = lee_rangos_elementos(ne, [&](const Rango& r) {
    for (int e = r.first; e <= r.last; ++e) {
      ESBM[static_cast<std::size_t>(e - 1)] = item(r.values).rval;
      ESBM[static_cast<std::size_t>(e - 1 + ne)] = item(r.values + 1).rval;
    }
    count += r.count();
    return true;
  });
  if (rc != 0) return error();
  // Unlike the buckling planes, an empty sub-block is a fault here whenever ne is above zero.
  if (count != ne) {
    ShowLines({"Faltan datos de ESBELTECES MAXIMAS", "Introducidos: " + Num(count, 3) + ", necesarios: " + Num(ne, 3)});
    return error();
  }
  for (std::string_view l : {"", "", " Grupo             Esbeltez Maxima", " Prop.       Traccion     Compresion"})
    WriteResult(l);
  WriteResult(" " + std::string(35, '-'));
  for (int e = 1; e <= ne; ++e)
    resultados_fmt("(1X,I5,2E15.8)", {e, ESBM[static_cast<std::size_t>(e - 1)], ESBM[static_cast<std::size_t>(e - 1 + ne)]});
  return 0;
}

// ---- the block -----------------------------------------------------------------------------

void ECARDI() {
  const auto fail = [] { atencion("En ECARDI"); };
  PrefixGuard prefix;  // the caller's prefix comes back on every way out
  if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0) return fail();

  const core::TamModelo& t = core::TAMMODELO;
  const bool bars = (t.HayBNAE != 0 || t.HayBNRE != 0) && t.NumElementos > 0;
  if (bars) mIniDatosEcardi();  // a failure shows after the first sub-block

  const bool here = item(1).begins_with(">CAR") && item(2).begins_with("DE") && item(3).begins_with("DISE");
  if (!here) {
    core::Fichses& f = core::FICHSES;
    int status = 1;
    // Two outcomes are kept apart: a non-zero result is a failed search and a fault, while a zero
    // result with a non-zero status means the block is absent, which is allowed.
    if (input::BuscaBloque(f.NFENT, ">CARACTERISTICAS DE DISE", "//", "//", "TEXTO", f.IFENT,
                           input::INTERRUPTORES.ECO, status) != 0)
      return fail();
    if (status != 0) return;  // no block: the initial contents stay
  }

  int members = -1;  // macro-elements defined by the block's lines (-1: none given)
  WriteResult("");
  WriteResult(" Características de diseño"_l1);
  WriteResult(" *************************");
  if (input::LeeLineaDatos() != 0) return fail();

  // The loop reads no line itself and depends on each reader stopping on the next word line; a
  // read added here would skip a title.
  for (;;) {
    switch (titulo()) {
      case Subbloque::TipoEstr: mLTipoEstructural(); break;
      case Subbloque::TensMaxi: {
        const int nprop = t.NumPropiedades;
        int pos = 0;
        if (core::CREA_C("SIGM", "R", nprop, 3, 1, pos) != 0)
          atencion("En lectura de Tensiones máximas"_l1);
        else
          LTensionesMaximas(std::span<float>(core::RA(pos), static_cast<std::size_t>(nprop) * 3), nprop);
        break;
      }
      case Subbloque::MacrPand: mLMacroElementosPandeo(&members); break;
      case Subbloque::PlanCoef: {
        int pbeta = 0, pplanos = 0, nb = 0, np = 0;
        // The arrays come from mIniDatosEcardi, which runs only with bars, so without them this
        // sub-block ends in a notice unless they exist already. Equal row counts are required
        // because the reader uses one stride for both.
        if (!busca("BETA", pbeta, nb) || !busca("PLANOSP", pplanos, np) || nb != np) {
          atencion("En lectura de Planos y Coeficientes de Pandeo");
        } else {
          LPlanosCoefsPandeo(std::span<std::int32_t>(core::IA(pplanos), static_cast<std::size_t>(np) * 2),
                             std::span<float>(core::RA(pbeta), static_cast<std::size_t>(nb) * 2), np);
        }
        break;
      }
      case Subbloque::EsbeMaxi: {
        int pos = 0, ne = 0;
        if (!busca("ESBM", pos, ne))
          atencion("En mLEsbeltecesMaximas");
        else
          LEsbeltecesMaximas(std::span<float>(core::RA(pos), static_cast<std::size_t>(ne) * 2), ne);
        break;
      }
      case Subbloque::Ninguno:
        // The end of the block: the buckling members are the macro-elements
        // the lines defined, or every bar on its own without them.
        if (bars) {
          // With members 5, NMEP becomes 5; with -1 and 12 elements it becomes 12, in agreement
          // with the identity IMEP laid down at the start.
          if (core::ESCMDE_1("NMEP", members >= 0 ? members : t.NumElementos) != 0) return fail();
          mLongsMacroElementosPandeo();
        }
        // The guard would restore the prefix anyway; doing it here lets a failure be reported.
        if (prefix.restore() != 0) fail();
        return;
    }
    if (core::STATUS != 0) return;
  }
}

}  // namespace model_input

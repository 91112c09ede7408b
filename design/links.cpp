// The links of the design variables: MDIOA, the design properties and the
// design materials.
#include "design/links.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/coordinates.hpp"
#include "design/discrete_conditions.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/problem_control.hpp"
#include "model/databases.hpp"
#include "model/info_services.hpp"

namespace design {

using namespace core::literals;

namespace {

// These limits serve twice: MDIOA creates the arrays with them, and the readers check the data
// against them before writing. Changing the extent without the check would let a term be stored
// outside its array.
constexpr int kTerminosProp = 10, kVariablesProp = 10;
constexpr int kTerminosMat = 4, kVariablesMat = 2;
constexpr int kTerminosCoor = 10, kVariablesCoor = 5;

// Element (k, c), both from 1, of a table stored column after column with nvd rows: for nvd = 5,
// element (2, 3) is at offset 1 + 2 * 5 = 11. Column 1 holds the kind of the variable and column 2
// its order within that kind.
std::int32_t& ivdis(std::span<std::int32_t> I_VDIS, int nvd, int k, int c) {
  return I_VDIS[static_cast<std::size_t>((k - 1) + (c - 1) * nvd)];
}

// A notice of lines of 80 characters in mode "SEGUIR".
void seguir(std::initializer_list<std::string> lines) {
  // The lines are copied because the notice takes them as one array of equal width.
  std::vector<std::string> buffer;
  for (const std::string& l : lines) buffer.push_back(core::padded(l, 80));
  core::AVISOS("SEGUIR", buffer, 80, static_cast<int>(buffer.size()));
}

std::string num(std::int64_t n) { return std::to_string(n); }

// False has two meanings: the block is absent, with STATUS as it was, or the search failed, with
// STATUS 1. Callers must look at STATUS to tell them apart.
bool busca_bloque(std::string_view header) {
  const int found = busca_texto(header);
  if (found < 0) core::STATUS = 1;
  return found == 0;
}

// The column titles of the term and variable records of a listing.
void titulos_terminos(int term_indent, int var_indent) {
  // The widths 4 and 12 repeat those of lista_terminos, so that titles and figures line up when
  // both get the same indents.
  resultado("(" + std::to_string(term_indent) + "X,A4,A12)", {"Ter.", "Factor"});
  resultado("(" + std::to_string(var_indent) + "X,A4,A12)", {"Var.", "Exponente"});
}

}  // namespace

// ---- term lines ---------------------------------------------------------------------

Termino lee_termino(const Enlaces& e, int k, int t, int nvd, int max_vars) {
  // Works on the data line already read: factor, number of variables n, then n pairs of variable
  // and exponent. The whole line is checked before anything is stored, so a faulty one leaves the
  // link unchanged and the caller words the message from falta.
  Termino r;
  if (!es_real(1) || !es_entero(2)) {
    r.falta = Termino::Falta::Tipo;
    return r;
  }
  r.factor = item(1).rval;
  r.n = item(2).ival;
  // n = 0 is accepted and makes the term a plain constant. n is already in the result, so the
  // caller can quote it.
  if (r.n < 0 || r.n > max_vars) {
    r.falta = Termino::Falta::Variables;
    return r;
  }
  for (int j = 1; j <= r.n; ++j) {
    // Pair 1 is in items 3 and 4, pair 2 in items 5 and 6.
    const int iv = 1 + 2 * j, ie = iv + 1;
    if (!es_entero(iv) || !es_numero(ie)) {
      r.falta = Termino::Falta::TipoPar;
      return r;
    }
    // Callers use this number as an index into IVAR and I_VDIS without another check.
    if (item(iv).ival < 1 || item(iv).ival > nvd) {
      r.falta = Termino::Falta::Variable;
      r.variable = item(iv).ival;
      return r;
    }
  }
  // Places beyond n are not written; the code that reads a link takes a variable number below 1 as
  // an unused place.
  e.fac(k, t) = r.factor;
  for (int j = 1; j <= r.n; ++j) {
    e.inv(k, t, j) = item(1 + 2 * j).ival;
    e.exv(k, t, j) = item(2 + 2 * j).rval;
  }
  return r;
}

// ---- values ----

double valor_enlace(const Enlaces& e, int k, std::span<const double> VDIS, bool only_positive) {
  // The value is SUM plus, for each term, its factor times the powers of its variables. With SUM =
  // 1.5 and one term of factor 2 on a variable worth 3 with exponent 2, it is 1.5 + 2 * 9 = 19.5.
  double value = static_cast<double>(e.SUM[k - 1]);
  for (int t = 1; t <= e.terms; ++t) {
    const float factor = e.fac(k, t);
    // Skipped before the powers are taken: a variable at 0.0 with a negative exponent gives
    // infinity, and 0 times infinity would turn the sum into NaN.
    if (factor == 0.0f) continue;
    double term = static_cast<double>(factor);
    for (int j = 1; j <= e.vars; ++j) {
      const int v = e.inv(k, t, j);
      // An unused or out-of-range place counts as a factor of 1; it does not cancel the term.
      if (v < 1 || static_cast<std::size_t>(v) > VDIS.size()) continue;
      const double x = VDIS[static_cast<std::size_t>(v - 1)];
      // Written as a negation so that a NaN is skipped as well. It also keeps a negative base away
      // from a fractional exponent, for which pow gives NaN.
      if (only_positive && !(x > 0.0)) continue;
      term *= std::pow(x, static_cast<double>(e.exv(k, t, j)));
    }
    value += term;
  }
  return value;
}

// The extents are taken from inv alone, so the other three arrays must have been cut to the same
// entries, terms and variables, as cierra does. On failure e keeps its old contents.
int busca_enlaces(std::string_view sum, std::string_view fac, std::string_view inv, std::string_view exv,
                  Enlaces& e) {
  int psum = 0, pfac = 0, pinv = 0, pexv = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::BUSCA(sum, psum) != 0 || core::BUSCA(fac, pfac) != 0 || core::BUSCA(inv, pinv) != 0 ||
      core::BUSCA(exv, pexv) != 0 || core::TAMANO(inv, nf, nc, np, type, words) != 0)
    return 1;
  e = Enlaces{nf, nc, np, core::RA(psum), core::RA(pfac), core::IA(pinv), core::RA(pexv)};
  return 0;
}

// ---- listings ----

// The terms of entry k of a listing: each term t with its factor, indented
// by term_indent, then each used place with its variable and exponent,
// indented by var_indent.  Terms 1..terms; only_positive lists a term only
// when its factor is above 0.
void lista_terminos(const Enlaces& e, int k, int terms, int vars, int term_indent, int var_indent, bool only_positive) {
  const std::string ft = "(" + std::to_string(term_indent) + "X,I4,F12.5)";
  const std::string fv = "(" + std::to_string(var_indent) + "X,I4,F12.5)";
  for (int t = 1; t <= terms; ++t) {
    // With only_positive, negative factors are left out of the listing as well as zero ones.
    if (only_positive && !(e.fac(k, t) > 0.0f)) continue;
    resultado(ft, {t, e.fac(k, t)});
    for (int j = 1; j <= vars; ++j)
      if (e.inv(k, t, j) > 0) resultado(fv, {e.inv(k, t, j), e.exv(k, t, j)});
  }
}

// distinct counts the variables used by the whole block, while r.vars is the largest number in a
// single term.
void cabecera_enlaces(std::string_view title, std::string_view entries_label, std::string_view vars_label,
                      const Leido& r, int distinct) {
  for (std::string_view l : {std::string_view(""), std::string_view(""), title}) resultado(l);
  resultado(regla(title, '='));
  resultado("(A40,I4)", {core::padded(entries_label, 40), r.count});
  resultado("(A40,I4)", {"  Numero maximo de terminos asociados   ", r.terms});
  resultado("(A40,I4)", {"  Numero maximo de variables asociadas  ", r.vars});
  resultado("(A40,I4)", {core::padded(vars_label, 40), distinct});
}

// Numbers the variables within their own kind, in order of k: kinds 1, 2, 1, 3, 0 receive 1, 1, 2,
// 1, 0. It needs the kinds of all three blocks, so EMATDI, the last reader, runs it at its end.
void numera_variables(std::span<std::int32_t> I_VDIS, int nvd) {
  std::array<int, 4> order{};
  for (int k = 1; k <= nvd; ++k) {
    const int kind = ivdis(I_VDIS, nvd, k, 1);
    ivdis(I_VDIS, nvd, k, 2) = kind >= 1 && kind <= 3 ? ++order[static_cast<std::size_t>(kind)] : 0;
  }
}

// ---- design properties ----------------------------------------------------------------

Leido EPRODI(const Enlaces& p, std::int32_t* INPD, char* TIPP, char* TIPV, std::span<std::int32_t> NTER, int nvd,
             std::span<std::int32_t> IVAR, std::span<std::int32_t> I_VDIS, int& NVP) {
  // Reads one line per design property followed by its term lines, marking the variables used in
  // IVAR and giving them kind 1.
  Leido r;
  NVP = 0;
  // The partial counts go back with STATUS 1, so the caller must test STATUS before using them.
  auto salida = [&r] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En EPRODI");
    return r;
  };

  // The header may already be the current line; otherwise the file is searched. An absent block is
  // no fault and returns zero counts.
  if (!(palabra4(1, ">PRO") && palabra4(2, "DE") && palabra4(3, "DISE"))) {
    if (!busca_bloque(">PROPIEDADES DE DISE")) return core::STATUS != 0 ? salida() : r;
  }
  std::fill(IVAR.begin(), IVAR.end(), 0);
  // Kinds and orders of an earlier problem are wiped here, so this reader has to run before those
  // that assign the other kinds.
  for (int k = 1; k <= nvd; ++k) ivdis(I_VDIS, nvd, k, 1) = ivdis(I_VDIS, nvd, k, 2) = 0;

  int npg = 0;
  {
    double d = 0.0;
    std::string c;
    if (model::inf_pc_a(0, "NPG ", npg, d, c) != 0) {
      core::ErrorIrrecuperable("MDIOA");
      return r;
    }
  }

  std::vector<bool> defined(static_cast<std::size_t>(p.entries) + 1, false);
  int highest = 0;
  if (input::LeeLineaDatos() != 0) return salida();
  // A line beginning with a word ends the block. It stays the current line, which is why the next
  // reader tests it for its own header first.
  while (!es_palabra(1)) {
    if (!(es_entero(1) && es_entero(2) && es_palabra(3) && es_palabra(4) && es_real(5) && es_entero(6))) {
      seguir({std::string("Datos de propiedades de diseño no válidos"_l1), std::string("Líne: "_l1) + linea(72)});
      return salida();
    }
    const int k = item(1).ival, set = item(2).ival, nt = item(6).ival;
    // Must come before defined, INPD and the link arrays are indexed with k.
    if (k < 1 || k > p.entries) {
      aviso({"**ERROR** Superado el número máximo de propiedades de diseño"_l1});
      aviso({"          kpd =", k, ", mpd = ", p.entries});
      return salida();
    }
    // A repeated number would overwrite the first link and raise the count without raising the
    // highest number.
    if (defined[static_cast<std::size_t>(k)]) {
      seguir({std::string("Propiedad de diseño repetida"_l1), "   kpd = " + num(k)});
      return salida();
    }
    if (set < 1 || set > npg) {
      seguir({std::string("Propiedad del modelo no válida"_l1),
              "   Propiedad = " + num(set) + " (NPG = " + num(npg) + ")"});
      return salida();
    }
    if (nt < 0 || nt > kTerminosProp) {
      seguir({"Dimensiones insuficientes", "   nmtap = " + num(nt) + " > mtap =" + num(kTerminosProp)});
      return salida();
    }
    defined[static_cast<std::size_t>(k)] = true;
    highest = std::max(highest, k);
    INPD[k - 1] = set;
    core::put_field(TIPP + (k - 1) * 4, 4, item(3).text4());
    core::put_field(TIPV + (k - 1) * 4, 4, item(4).text4());
    p.SUM[k - 1] = item(5).rval;
    NTER[static_cast<std::size_t>(k - 1)] = nt;
    r.terms = std::max(r.terms, nt);

    // The data must hold exactly nt term lines after the property line, one term on each.
    for (int t = 1; t <= nt; ++t) {
      if (input::LeeLineaDatos() != 0) return salida();
      const Termino term = lee_termino(p, k, t, nvd, kVariablesProp);
      if (term.falta == Termino::Falta::Variables) {
        seguir({"Dimensiones insuficientes", "   nmvap = " + num(term.n) + " > mvap =" + num(kVariablesProp)});
        return salida();
      }
      if (term.falta != Termino::Falta::Ninguna) {
        seguir({std::string("Datos de propiedades de diseño no validos"_l1), std::string("Línea: "_l1) + linea(72)});
        return salida();
      }
      for (int j = 1; j <= term.n; ++j) {
        const int v = p.inv(k, t, j);
        IVAR[static_cast<std::size_t>(v - 1)] = 1;
        std::int32_t& kind = ivdis(I_VDIS, nvd, v, 1);
        // Several properties may share a variable, since kind 1 is accepted again.
        if (kind > 1) {
          seguir({" La variable " + num(v) + " ya tiene tipo asignado", " Tipo: " + num(kind)});
          return salida();
        }
        kind = 1;
      }
      r.vars = std::max(r.vars, term.n);
    }
    ++r.count;
    if (input::LeeLineaDatos() != 0) return salida();
  }

  // The numbers were checked against room sized from NE, so the count can still pass NPG: four
  // properties fit a model of 50 elements but not one with NPG = 3.
  if (r.count > npg) {
    seguir({std::string("Número excesivo de propiedades de diseño"_l1),
            " NPD = " + num(r.count) + " NPG =  " + num(npg) + ")"});
    return salida();
  }
  // Without repeats, highest equals count only when the numbers run 1 to count. Numbers 1, 2, 4
  // give 3 against 4 and are refused; otherwise cutting the tables to 3 rows would lose number 4.
  if (highest != r.count) {
    seguir({std::string("Propiedades de diseño no correlativas"_l1),
            "   NPD = " + num(r.count) + std::string(" (máx. num. = "_l1) + num(highest) + ")"});
    return salida();
  }
  // A variable counts once, however many terms use it.
  NVP = static_cast<int>(std::count(IVAR.begin(), IVAR.end(), 1));

  for (std::string_view l : {"", "", " *******************************", " INTERFASE OPTIMIZACION/ANALISIS",
                             " *******************************"})
    resultado(l);
  if (r.count == 0) return r;
  cabecera_enlaces(" Relaciones Vars. Optimizacion/Vars. Propiedades", "  Numero de propiedades de diseno",
                   "  Numero de variables de propiedades", r, NVP);
  resultado("");
  resultado("(1X,A4,A6,2X,A4,2X,A4,A12,A3)", {"Num.", "Prop.", "Perf", "Tipo", "Constante", "Nt"});
  titulos_terminos(38, 53);
  resultado(" " + std::string(68, '-'));
  for (int k = 1; k <= r.count; ++k) {
    resultado("(1X,I4,I6,2X,A4,2X,A4,F12.5,I3)", {k, INPD[k - 1], std::string_view(TIPP + (k - 1) * 4, 4),
                                                   std::string_view(TIPV + (k - 1) * 4, 4), p.SUM[k - 1],
                                                   NTER[static_cast<std::size_t>(k - 1)]});
    lista_terminos(p, k, NTER[static_cast<std::size_t>(k - 1)], r.vars, 38, 53, false);
  }
  return r;
}

// ---- design materials -------------------------------------------------------------------

Leido EMATDI(const Enlaces& m, std::int32_t* INMD, char* TIPM, int nvd, int npm, std::span<std::int32_t> IVAR,
             std::span<std::int32_t> I_VDIS, int& NVM) {
  Leido r;
  NVM = 0;
  // Faults here end in the fatal-error report, unlike those of EPRODI, which gives a notice and
  // sets STATUS.
  auto para = [&r] {
    core::ErrorIrrecuperable("EMATDI");
    return r;
  };
  auto no_validos = [&] {
    error({" **ERROR**"});
    error({" Datos de materiales no validos"});
    error({linea(80)});
    return para();
  };

  bool present = palabra4(1, ">MAT") && palabra4(2, "DE") && palabra4(3, "DISE");
  if (!present) {
    present = busca_bloque(">MATERIALES DE DISE");
    if (core::STATUS != 0) return para();
  }
  if (present) {
    // IVAR is shared by the three readers, so the marks of the earlier blocks must go before
    // counting. I_VDIS is not cleared, because its kinds reveal a variable already taken.
    std::fill(IVAR.begin(), IVAR.end(), 0);
    std::vector<bool> defined(static_cast<std::size_t>(m.entries) + 1, false);
    if (input::LeeLineaDatos() != 0) return para();
    while (!es_palabra(1)) {
      if (!(es_entero(1) && es_palabra(2) && es_real(3) && es_entero(4))) return no_validos();
      // Materials are numbered from 0 in the data and from 1 in the tables: material 0 is entry 1.
      const int mat = item(1).ival, nt = item(4).ival, k = mat + 1;
      if (mat < 0 || k > npm || k > m.entries) {
        error({" **ERROR**"});
        error({" Material de diseño no válido: "_l1, mat});
        error({" Materiales del modelo: 0 a "_l1, npm - 1, " (max ", m.entries, ")"});
        return para();
      }
      if (defined[static_cast<std::size_t>(k)]) {
        error({" **ERROR**"});
        error({" Material de diseño repetido: "_l1, mat});
        return para();
      }
      if (nt < 0 || nt > kTerminosMat) {
        error({" **ERROR**. Dimensiones insuficientes"});
        error({" nmtam= ", nt, " > mtam=", kTerminosMat});
        return para();
      }
      defined[static_cast<std::size_t>(k)] = true;
      INMD[k - 1] = k;
      core::put_field(TIPM + (k - 1) * 4, 4, item(2).text4());
      m.SUM[k - 1] = item(3).rval;
      // The count is the highest entry used, not the number of lines. Materials 0 and 2 give count
      // 3, with INMD 1, 0, 3; gaps are allowed here, unlike in the properties.
      r.count = std::max(r.count, k);
      r.terms = std::max(r.terms, nt);
      for (int t = 1; t <= nt; ++t) {
        if (input::LeeLineaDatos() != 0) return para();
        const Termino term = lee_termino(m, k, t, nvd, kVariablesMat);
        if (term.falta == Termino::Falta::Variables) {
          error({" **ERROR**. Dimensiones insuficientes"});
          error({" nmvam= ", term.n, " > mvam=", kVariablesMat});
          return para();
        }
        if (term.falta != Termino::Falta::Ninguna) return no_validos();
        for (int j = 1; j <= term.n; ++j) {
          const int v = m.inv(k, t, j);
          IVAR[static_cast<std::size_t>(v - 1)] = 1;
          std::int32_t& kind = ivdis(I_VDIS, nvd, v, 1);
          // Kind 3 passes, so materials may share a variable among themselves but not with
          // properties or coordinates.
          if (kind == 1 || kind == 2) {
            error({" **ERROR**"});
            error({" Variable ", v, " ya tiene", " asignado tipo"});
            error({" Tipo= ", kind});
            return para();
          }
          kind = 3;
        }
        r.vars = std::max(r.vars, term.n);
      }
      if (input::LeeLineaDatos() != 0) return para();
    }
    NVM = static_cast<int>(std::count(IVAR.begin(), IVAR.end(), 1));

    if (r.count > 0) {
      cabecera_enlaces(" Relaciones Vars. Optimizacion/Vars. Material", "  Numero de materiales de diseno",
                       "  Numero de variables de material", r, NVM);
      resultado("");
      resultado("(1X,A4,A6,2X,A4,A12)", {"Num.", "Mat.", "Cte.", "Constante"});
      titulos_terminos(22, 41);
      resultado(" " + std::string(56, '-'));
      for (int k = 1; k <= r.count; ++k) {
        // Entries inside a gap have no data to list.
        if (INMD[k - 1] == 0) continue;
        resultado("(1X,I4,I6,2X,A4,F12.5)", {k, INMD[k - 1], std::string_view(TIPM + (k - 1) * 4, 4), m.SUM[k - 1]});
        // Materials keep no term count of their own, so the largest of the block is used for all.
        lista_terminos(m, k, r.terms, r.vars, 22, 41, false);
      }
    }
  }

  // Stands outside the block test because the other kinds need their numbers even without design
  // materials.
  numera_variables(I_VDIS, nvd);
  return r;
}

// ---- the driver ----------------------------------------------------------------------------

namespace {

// Room of a table: the larger of a floor and a fraction of the model,
// rounded to the nearest integer.
int room(int floor, double value) { return std::max(floor, static_cast<int>(std::lround(value))); }

// Deletes the arrays, or shrinks them to count entries and the terms and
// variables met (at least 1 each, the pool keeps no empty extent).
int cierra(int count, const Leido& r, std::string_view sum, std::string_view fac, std::string_view inv,
           std::string_view exv, std::initializer_list<std::string_view> others) {
  // The companions go with the link arrays, so an empty block leaves none of its tables behind.
  if (count == 0) {
    for (std::string_view name : {sum, fac, inv, exv})
      if (borra(name) != 0) return 1;
    for (std::string_view name : others)
      if (borra(name) != 0) return 1;
    return 0;
  }
  // Links made of a constant alone leave both maxima at 0.
  const int t = std::max(1, r.terms), v = std::max(1, r.vars);
  if (ajusta(sum, count) != 0 || ajusta(fac, count, t) != 0 || ajusta(inv, count, t, v) != 0 ||
      ajusta(exv, count, t, v) != 0)
    return 1;
  for (std::string_view name : others)
    if (ajusta(name, count) != 0) return 1;
  return 0;
}

// The extents must be those given to crea, since they locate the elements inside the arrays.
Enlaces enlaces(int sum, int fac, int inv, int exv, int entries, int terms, int vars) {
  return Enlaces{entries, terms, vars, core::RA(sum), core::RA(fac), core::IA(inv), core::RA(exv)};
}

}  // namespace

// Creates the tables of the three blocks at full size, reads properties, coordinates and materials
// in that order, then cuts or deletes them. The order matters because the readers share IVAR and
// the kinds in I_VDIS.
void MDIOA() {
  auto fallo = [] { core::ErrorIrrecuperable("MDIOA"); };

  int ne = 0, nu = 0, ndim = 0, npm = 0;
  {
    double d = 0.0;
    std::string c;
    if (model::inf_pc_a(0, "NE  ", ne, d, c) != 0 || model::inf_pc_a(0, "NU  ", nu, d, c) != 0 ||
        model::inf_pc_a(0, "NDIM", ndim, d, c) != 0 || model::inf_pc_a(0, "NPM ", npm, d, c) != 0)
      return fallo();
  }
  const int picpd = busca("ICPD"), pvdis = busca("I_VDIS");
  if (picpd == 0 || pvdis == 0) return fallo();
  const int nvd = core::IA(picpd)[2];
  const std::span<std::int32_t> I_VDIS(core::IA(pvdis), static_cast<std::size_t>(nvd) * 4);

  // NU = 40 with NDIM = 3 gives rc = 60, while NU = 10 with NDIM = 2 gives 10 and is raised to 25.
  // NE = 100 gives rm = 25.
  const int rp = std::max(1, ne), rc = room(25, nu * ndim / 2.0), rm = room(20, ne / 4.0);
  for (std::string_view name : {"NPD", "NVP", "NMD", "NVM", "NCD", "NVG"})
    if (crea(name, "E", 1) == 0) return fallo();
  const int inpd = crea("INPD", "E", rp), tipp = crea("TIPP", "A", rp), tipv = crea("TIPV", "A", rp),
            sump = crea("SUMP", "R", rp), facp = crea("FACP", "R", rp, kTerminosProp),
            invp = crea("INVP", "E", rp, kTerminosProp, kVariablesProp),
            exvp = crea("EXVP", "R", rp, kTerminosProp, kVariablesProp);
  const int ivcn = crea("IVCN", "E", std::max(1, nu), ndim + 4), sumc = crea("SUMC", "R", rc),
            facc = crea("FACC", "R", rc, kTerminosCoor), invc = crea("INVC", "E", rc, kTerminosCoor, kVariablesCoor),
            exvc = crea("EXVC", "R", rc, kTerminosCoor, kVariablesCoor);
  const int inmd = crea("INMD", "E", rm), tipm = crea("TIPM", "A", rm), summ = crea("SUMM", "R", rm),
            facm = crea("FACM", "R", rm, kTerminosMat), invm = crea("INVM", "E", rm, kTerminosMat, kVariablesMat),
            exvm = crea("EXVM", "R", rm, kTerminosMat, kVariablesMat);
  const int ivar = crea("IVAR", "E", std::max(1, nvd)), nter = crea("NTER", "E", rp);
  // All indexes are tested together, before any of them is turned into a pointer.
  for (int p : {inpd, tipp, tipv, sump, facp, invp, exvp, ivcn, sumc, facc, invc, exvc, inmd, tipm, summ, facm, invm,
                exvm, ivar, nter})
    if (p == 0) return fallo();
  const std::span<std::int32_t> IVAR(core::IA(ivar), static_cast<std::size_t>(nvd));

  int nvp = 0, nvg = 0, nvm = 0;
  const Leido lp = EPRODI(enlaces(sump, facp, invp, exvp, rp, kTerminosProp, kVariablesProp), core::IA(inpd),
                          core::CHA(tipp), core::CHA(tipv),
                          std::span<std::int32_t>(core::IA(nter), static_cast<std::size_t>(rp)), nvd, IVAR, I_VDIS, nvp);
  // Leaves the arrays at full size, the counts unwritten and NTER and IVAR in the pool, as do the
  // two tests below.
  if (core::STATUS != 0) return;
  const Leido lc = EGEODI(enlaces(sumc, facc, invc, exvc, rc, kTerminosCoor, kVariablesCoor),
                          std::span<std::int32_t>(core::IA(ivcn), static_cast<std::size_t>(std::max(1, nu) * (ndim + 4))),
                          nu, ndim, nvd, IVAR, I_VDIS, nvg);
  if (core::STATUS != 0) return;
  const Leido lm = EMATDI(enlaces(summ, facm, invm, exvm, rm, kTerminosMat, kVariablesMat), core::IA(inmd),
                          core::CHA(tipm), nvd, npm, IVAR, I_VDIS, nvm);
  if (core::STATUS != 0) return;

  // Working arrays of the readers; nothing after this point uses them.
  if (core::BORRA("NTER") != 0 || core::BORRA("IVAR") != 0) return fallo();
  if (core::ESCMDE_1("NVP", nvp) != 0 || core::ESCMDE_1("NVG", nvg) != 0 || core::ESCMDE_1("NVM", nvm) != 0)
    return fallo();

  // The count is written even when it is 0, because OintOA reads it to decide whether the step is
  // needed.
  if (core::ESCMDE_1("NMD", lm.count) != 0 ||
      cierra(lm.count, lm, "SUMM", "FACM", "INVM", "EXVM", {"INMD", "TIPM"}) != 0)
    return fallo();
  // IVCN has one row per node, not per design coordinate, so it is kept whole or deleted, not cut.
  if (core::ESCMDE_1("NCD", lc.count) != 0 || cierra(lc.count, lc, "SUMC", "FACC", "INVC", "EXVC", {}) != 0 ||
      (lc.count == 0 && borra("IVCN") != 0))
    return fallo();
  if (core::ESCMDE_1("NPD", lp.count) != 0 ||
      cierra(lp.count, lp, "SUMP", "FACP", "INVP", "EXVP", {"INPD", "TIPP", "TIPV"}) != 0)
    return fallo();

  const std::string tipej = core::padded(input::ParamsCP.TIPEJ, 8);
  const std::string_view t = tipej;
  if (t.substr(0, 5) == "VDISC" || t == "VDISC_RU" || t.substr(0, 6) == "VDISCI" || t.substr(0, 6) == "OPTIMI" ||
      t.substr(0, 4) == "VINT") {
    // Runs after the cut of TIPP above, so that the search data get one row per design property.
    CONDIS();
    if (core::STATUS != 0) return;
    if (model::PERFIL("ABRE") != 0) return fallo();
  }

  // The flag starts at 0, and PROPD gets a row even without design properties.
  const int discp = crea("DISCP", "L", 1);
  if (discp == 0 || crea("PROPD", "E", std::max(1, lp.count)) == 0) return fallo();
  *core::LA(discp) = 0;
}

}  // namespace design

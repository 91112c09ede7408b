// The constraint reader: the constraint families and the method blocks.
#include "design/constraints.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"
#include "input/number_lists.hpp"

namespace design {

using namespace core::literals;

namespace {

// The keywords that begin the lines of the constraint blocks.
constexpr std::array<std::string_view, 8> kClaves{"TIPO", "NORMA", "ARESTT", "ARESTPG", "ARESTPL", "ARESTE",
                                                  "PESOM", "ESTADOS"};
// In the stress ratio block these keywords are used on the second pass through the lines, where
// everything except ESTADOS is read over; the values themselves have already been taken from a
// copy of the block.
constexpr std::array<std::string_view, 9> kClavesSR{"NITSR0", "NITSR1", "MAXVSR", "EXPRT", "EXPRE",
                                                    "EXPRD",  "EXPR_EG", "DISC", "ESTADOS"};
constexpr std::array<std::string_view, 2> kClavesRedim{"REDIM", "ESTADOS"};
constexpr std::array<std::string_view, 1> kClavesEscal{"ESCAL"};

// Sets STATUS and yields false, so that a reader can leave with "return falla()". The readers rely
// on this pairing: false from them means a data error, and localiza's callers look at STATUS to
// tell an error from an absent block.
bool falla() {
  core::STATUS = 1;
  return false;
}

// Moves on to the next line of the block and turns a nonzero result into STATUS 1 and false.
// Whatever is needed from the current line must be taken out before this call.
bool siguiente(std::span<const std::string_view> keys = kClaves) {
  return lee_linea_bloque(keys) == 0 || falla();
}

// Locates a block: its header is the current line (items compared in their
// 4-character form) or is sought in the data file.  false when it is absent
// or the search failed (STATUS 1 then).
bool localiza(std::initializer_list<std::string_view> items, std::string_view header) {
  // The current line is tried first because the previous block's reader stops on the first line it
  // does not recognise, which may already be this block's header. All the items must match, in
  // order from item 1.
  int k = 0;
  bool here = true;
  for (std::string_view w : items) here = here && palabra4(++k, w);
  if (here) return true;
  // busca_texto has three outcomes: negative is a failed search, zero is found, and positive is
  // absent. Only the first sets STATUS here.
  const int found = busca_texto(header);
  if (found < 0) return falla();
  return found == 0;
}

// The first two characters of the answer after a keyword ("ARESTT SI",
// "REDIM= SI"): item 2, or the item after a separate "=".
std::string respuesta(std::string_view key) {
  // valor_clave gives 0 when it finds no value for the key, and item 2 is then taken. A line
  // without an answer gives two blanks, which compare equal to neither "SI" nor "si".
  const int v = valor_clave(1, key);
  const int k = v != 0 ? v : 2;
  return k <= nitems() ? std::string(item(k).text80().substr(0, 2)) : std::string("  ");
}

// A number list from item `first` into list (bounds 1..upper); count, or -1
// after the record made by report(code).
template <class Report>
int lista(int first, std::span<std::int32_t> list, int upper, Report&& report) {
  // The callers use the numbers minus one as array indices, so the bounds 1..upper passed here are
  // what keeps those indices in range. A negative result means STATUS is already set and the
  // caller only has to return false.
  int count = 0, code = 0;
  input::AnalizaLista(first, list, count, 1, upper, "NO", code);
  if (code != 0) {
    report(code);
    core::STATUS = 1;
    return -1;
  }
  return count;
}

// The item where an element list begins after the kind item k: k + 1, or
// past a word beginning with one of the given words and its "=".
int inicio_lista(int k, std::initializer_list<std::string_view> words) {
  // With k = 2, "TIPO TENSION 5 6" gives 3 and "TIPO TENSION ELEMENTOS= 5 6" gives 4. If the "="
  // is an item of its own, as in "ELEMENTOS = 5 6", the list begins at 5; with no "=" at all it
  // begins at 4.
  for (std::string_view w : words)
    if (es_palabra(k + 1) && item(k + 1).begins_with(w)) {
      const std::string_view t = core::trimmed(item(k + 1).text80());
      // back() needs a text that is not empty, which holds because the item has just been found to
      // begin with one of the words.
      if (t.back() == '=') return k + 2;
      return k + 2 < nitems() + 1 && core::trimmed(item(k + 2).text80()) == "=" ? k + 3 : k + 2;
    }
  return k + 1;
}

// The kind item of a kind line "TIPO kind" or "TIPO = kind".
int item_tipo() { return valor_clave(1, "TIPO") != 0 ? valor_clave(1, "TIPO") : 2; }

// Consecutive rows with the same kind (and state, when given) and elements
// rising by one: one group line each.
template <class Line>
void grupos(const Tabla& t, int count, int state_col, Line&& line) {
  // The loop runs one row past the end so that the last group is also closed; r <= count is tested
  // first, so that extra row is never read. Elements 1, 2, 3, 7 of one kind give the lines (1,3)
  // and (4,4), and a count of 0 gives none.
  int first = 1;
  for (int r = 2; r <= count + 1; ++r) {
    const bool joined = r <= count && t.at(r, 3) == t.at(r - 1, 3) && t.at(r, 1) == t.at(r - 1, 1) + 1 &&
                        (state_col == 0 || t.at(r, state_col) == t.at(r - 1, state_col));
    if (joined) continue;
    line(first, r - 1);
    first = r;
  }
}

const std::string kRegla53 = " " + std::string(53, '-');
constexpr std::string_view kTitulosGrupos = " krest_i  krest_f   kele_i   kele_f      khc      Tipo";

// ---- stress and buckling -------------------------------------------------------------

struct TipoTension {
  // The name must equal the whole kind item of a TIPO line, while the code is what goes into
  // column 3 of the stress table.
  std::string_view name;
  int code;
};
constexpr std::array<TipoTension, 8> kTiposTension{{{"TENSION", 1},
                                                     {"TENN_H", 6},
                                                     {"TENT_H", 7},
                                                     {"TORS_H", 8},
                                                     {"TEVM", 17},
                                                     {"PANDEO_E", 21},
                                                     {"PANDEO_W", 22},
                                                     {"PANDEO_A", 23}}};
// The reverse lookup, used for the listing; a code that is not in the table gives an empty name.
std::string_view nombre_tension(int code) {
  for (const TipoTension& t : kTiposTension)
    if (t.code == code) return t.name;
  return "";
}

// The stress and the two buckling blocks share one reader, and this value picks their counter,
// grouping flag, header, accepted kinds and messages.
enum class Familia { Tension, PandeoGlobal, PandeoLocal };

// What differs between the three calls of the shared reader. estc points to the state flags of the
// family, with state s at estc[s - 1], so it needs nhc entries.
struct Bloque {
  Familia f;
  std::string_view grouping;  // item 1 of its grouping line
  Tabla table;
  std::int32_t* estc;
};

// One of the three blocks; false after a data error.
bool bloque_tension_pandeo(DefRestricciones& d, const Bloque& b) {
  // The block is read on two levels. The outer one takes grouping lines and the "ELEM REST" lines
  // that open a group; the inner one takes the ESTADOS, NORMA and TIPO lines of that group. A line
  // unknown to the inner level is tried again on the outer one, and a line unknown there ends the
  // block and stays current for the next reader.
  const bool stress = b.f == Familia::Tension;
  const int nhc = d.nhc;
  // A reference into d, so the rows are appended after the current value and the counter in d
  // changes as they are added.
  int& count = stress ? d.NRT : b.f == Familia::PandeoGlobal ? d.NRPG : d.NRPL;
  bool& lred = stress ? d.LRED : b.f == Familia::PandeoGlobal ? d.LREDPG : d.LREDPL;

  const bool found = stress ? localiza({">RES", "DE", "TENS"}, ">RESTRICCIONES DE TENSION")
                     : b.f == Familia::PandeoGlobal
                         ? localiza({">RES", "DE", "PAND", "DE", "ELEM"}, ">RESTRICCIONES DE PANDEO DE ELEMENTOS")
                         : localiza({">RES", "DE", "PAND", "LOCA"}, ">RESTRICCIONES DE PANDEO LOCAL");
  // localiza gives false both for an absent block and for a failed search, so STATUS has to be
  // tested before found.
  if (core::STATUS != 0) return false;
  // The block is optional: without it the defaults set by erestric remain.
  if (!found) return true;
  if (!siguiente()) return false;

  // n and listed say which states the following TIPO lines apply to: states 1..nhc at first, or
  // the n entries of INDL2 once an ESTADOS line has been read.
  bool inner = false, listed = false, kind_read = false, grouped = false;
  int n = nhc;
  for (;;) {
    if (!inner) {
      if (empieza(1, b.grouping)) {
        const std::string a = respuesta(b.grouping);
        if (a == "SI" || a == "si") lred = grouped = true;
        if (!siguiente()) return false;
      } else if (empieza(1, "ELEM") && empieza(2, "REST")) {
        // Each new group starts again with all the states; a state list from the previous group
        // does not carry over.
        n = nhc;
        listed = false;
        inner = true;
        if (!siguiente()) return false;
      } else {
        break;
      }
      continue;
    }

    if (empieza(1, "ESTA")) {
      const int m = lista(2, d.INDL2, nhc, [&](int code) {
        error({b.f == Familia::PandeoLocal ? " ** ERROR ** En lista INDL2 (" : " **ERROR** En lista INDL2 (", code,
               ")"});
      });
      if (m < 0) return false;
      n = m;
      listed = true;
      for (int c = 0; c < m; ++c) b.estc[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
      if (!siguiente()) return false;
    } else if (stress && valor_clave(1, "NORMA") != 0) {
      const int v = valor_clave(1, "NORMA");
      // A missing value becomes eight blanks, which match none of the accepted beginnings and so
      // end in the error below.
      const std::string norm = v <= nitems() ? std::string(item(v).text8()) : std::string(8, ' ');
      if (norm.starts_with("NBE-MV")) {
        d.NORMA = "NBE-MV";
      } else if (norm.starts_with("ASCE")) {
        d.NORMA = "ASCE";
      } else if (!norm.starts_with("NO")) {
        // A value beginning with "NO" is accepted and leaves NORMA as it was.
        error({" **ERROR**"});
        error({"   Norma * ", norm, " * no implementada"});
        return falla();
      }
      if (!siguiente()) return false;
    } else if (empieza(1, "TIPO") &&
               (stress || (item_tipo() <= nitems() && core::trimmed(item(item_tipo()).text80()) == "N_MV_103"))) {
      const int k = item_tipo();
      // The buckling families accept the single kind N_MV_103, checked in the condition above, and
      // store it as code 1. Only stress lines look their code up by name.
      int code = 1;
      if (stress) {
        const std::string_view name = k <= nitems() ? core::trimmed(item(k).text80()) : std::string_view();
        const auto it = std::find_if(kTiposTension.begin(), kTiposTension.end(),
                                     [&](const TipoTension& t) { return t.name == name; });
        if (it == kTiposTension.end()) {
          error({"**ERROR**"});
          error({"  Tipo de restricción de tensión "_l1, core::padded(name, 8), " no válida"_l1});
          return falla();
        }
        code = it->code;
        if (code == 23) d.LASCE = true;
      }
      const int first = stress ? inicio_lista(k, {"ELEMENTOS", "ELEMS"}) : inicio_lista(k, {"MACROELEMS"});
      const int m = lista(first, d.INDL, d.ne, [](int c) { error({" **ERROR** En lista INDL (", c, ")"}); });
      if (m < 0) return false;
      kind_read = true;
      // The states form the outer loop, so the elements of one state lie in consecutive rows,
      // which grupos needs to join them. Two states and elements 1 to 3 give rows 1 to 3 for the
      // first state and 4 to 6 for the second.
      for (int c = 1; c <= n; ++c) {
        const int s = listed ? d.INDL2[static_cast<std::size_t>(c - 1)] : c;
        for (int j = 1; j <= m; ++j) {
          // Past the capacity the rows are counted but not stored, so that the message after the
          // loop can give the full number required: 120 rows for a table of 100 are reported as
          // 120 with a maximum of 100.
          if (++count > b.table.capacity) continue;
          b.table.at(count, 1) = d.INDL[static_cast<std::size_t>(j - 1)];
          b.table.at(count, 2) = s;
          b.table.at(count, 3) = code;
        }
      }
      if (!siguiente()) return false;
    } else {
      // No new line is read here: the outer level examines this same line next.
      inner = false;
    }
  }

  // A header without any accepted TIPO line is an error. This also catches a TIPO line placed
  // before an "ELEM REST" line, since the outer level does not know it and ends the block there.
  if (!kind_read) {
    if (b.f == Familia::Tension) {
      error({"** ERROR **"});
      error({"   No se han definido el tipo y los"});
      error({" elementos con restriccion de tension"});
    } else if (b.f == Familia::PandeoGlobal) {
      error({"** ERROR **"});
      error({"   No se han definido el tipo y los"});
      error({"   elementos con restriccion de pandeo global"});
    } else {
      error({"**ERROR**"});
      error({"  No se han definido el tipo y los"});
      error({" elementos con restriccion de pandeo local"});
    }
    return falla();
  }
  if (b.f == Familia::PandeoGlobal) d.LPAND_G = count > 0;
  // This has to come before the loop over the rows below, because rows beyond the capacity were
  // counted without being stored.
  if (count > b.table.capacity) {
    const std::string_view what = stress ? "    Numero excesivo de rests. de tension"
                                  : b.f == Familia::PandeoGlobal ? "    Num. excesivo de rests. de pandeo global"
                                                                 : "    Numero excesivo de rests. de pandeo local";
    const std::string_view label = stress ? "    nrt= " : b.f == Familia::PandeoGlobal ? "    nrpg= " : "    nrpl= ";
    error({" ** ERROR **"});
    error({what});
    error({label, count, ". Maximo= ", b.table.capacity});
    return falla();
  }
  // Every state that has rows is evaluated.
  for (int r = 1; r <= count; ++r) b.estc[b.table.at(r, 2) - 1] = 1;

  if (stress) {
    for (std::string_view l : {"", "", " Restricciones", " *************", "", "", " Restricciones de Tension/pandeo",
                               " ==============================="})
      resultado(l);
    resultado("(A,I5)", {" Numero restricciones de tension/pandeo ", count});
    resultado("(A,L5)", {" Agrupamiento de restricciones          ", grouped});
    resultado(" --------------------------------------------");
    resultado("");
    resultado("");
    resultado(kTitulosGrupos);
    resultado(kRegla53);
    // Column 2 is passed as the state column, so a group also ends where the state changes and the
    // state of its first row holds for the whole line.
    grupos(b.table, count, 2, [&](int r1, int r2) {
      resultado("(1X,I7,' a',I7,2X,I7,' a',I7,2X,I7,2X,A8)",
                {r1, r2, b.table.at(r1, 1), b.table.at(r2, 1), b.table.at(r1, 2),
                 core::fmt("(A8)", {nombre_tension(b.table.at(r1, 3))})});
    });
  } else {
    // The two buckling families print only their number of constraints and the grouping, without a
    // table of rows.
    const bool global = b.f == Familia::PandeoGlobal;
    const std::string title = global ? " Restricciones de pandeo global" : " Restricciones de pandeo local";
    resultado("");
    resultado("");
    resultado(title);
    resultado(regla(title, '='));
    resultado("(A,I5)", {" Numero de restricciones            ", count});
    resultado("(A,L5)", {" Agrupamiento de restricciones      ", grouped});
  }
  return true;
}

// ---- slenderness ------------------------------------------------------------------------

bool bloque_esbeltez(DefRestricciones& d) {
  // Same two-level reading as the stress block, but the rows here do not depend on the state: an
  // element gets one row per mention, and the states are kept only as flags in ESTC_RE.
  const bool found = localiza({">RES", "DE", "ESBE"}, ">RESTRICCIONES DE ESBELTEZ");
  if (core::STATUS != 0) return false;
  if (!found) return true;
  if (!siguiente()) return false;

  bool inner = false, kind_read = false, grouped = false;
  for (;;) {
    if (!inner) {
      if (empieza(1, "ARESTE")) {
        const std::string a = respuesta("ARESTE");
        if (a == "SI" || a == "si") d.LREDE = grouped = true;
        if (!siguiente()) return false;
      } else if (empieza(1, "ELEM") && empieza(2, "REST")) {
        inner = true;
        if (!siguiente()) return false;
      } else {
        break;
      }
      continue;
    }
    const int k = item_tipo();
    if (empieza(1, "TIPO") && (empieza(k, "NORM") || empieza(k, "ASCE"))) {
      // Column 3 receives 31 for NORM and 32 for ASCE, and the listing turns the code back into
      // its name.
      const int code = empieza(k, "NORM") ? 31 : 32;
      if (code == 32) d.LASCE = true;
      const int first = inicio_lista(k, {"ELEMENTOS", "ELEMS"});
      const int m = lista(first, d.INDL, d.ne, [](int c) { error({" **ERROR** En lista RE (", c, ")"}); });
      if (m < 0) return false;
      kind_read = true;
      for (int j = 1; j <= m; ++j) {
        // Here the capacity is tested before each row, so reading stops at the first row too many
        // and the message gives that row's number, not the total required.
        if (d.NRE + 1 > d.I_RE.capacity) {
          error({" ** ERROR **"});
          error({"    Numero excesivo de rests. de esbeltez"});
          error({"    nre= ", d.NRE + 1, ". Maximo= ", d.I_RE.capacity});
          return falla();
        }
        ++d.NRE;
        d.I_RE.at(d.NRE, 1) = d.INDL[static_cast<std::size_t>(j - 1)];
        // Column 2, the state in the stress table, is not written here. The listing therefore
        // passes 0 as state column to grupos and prints "todas" in its place.
        d.I_RE.at(d.NRE, 3) = code;
      }
      if (!siguiente()) return false;
    } else if (empieza(1, "ESTA")) {
      const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" ** ERROR ** En lista INDL2 (", c, ")"}); });
      if (m < 0) return false;
      // The flags start at 1 for every state, so they must be cleared before the listed ones are
      // set. With three states, "ESTADOS 2" turns 1 1 1 into 0 1 0, and a later ESTADOS line
      // replaces an earlier one.
      std::fill(d.ESTC_RE, d.ESTC_RE + d.nhc, 0);
      for (int c = 0; c < m; ++c) d.ESTC_RE[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
      if (!siguiente()) return false;
    } else {
      inner = false;
    }
  }

  if (!kind_read) {
    const std::array<std::string, 2> lines{
        core::padded("** ERROR ** En la lectura de las restricciones de esbeltez", 80),
        core::padded("            No se han definido el tipo y los elementos", 80)};
    core::AVISOS("SEGUIR", lines, 60, 2);
    return falla();
  }
  if (d.NRE > 0) {
    for (std::string_view l : {"", "", " Restricciones de Esbeltez", " ========================="}) resultado(l);
    resultado("(A,I5)", {" Numero de restricciones            ", d.NRE});
    resultado("(A,L5)", {" Agrupamiento de restricciones      ", grouped});
    resultado("");
    resultado("");
    resultado(kTitulosGrupos);
    resultado(kRegla53);
    grupos(d.I_RE, d.NRE, 0, [&](int r1, int r2) {
      resultado("(1X,I7,' a',I7,2X,I7,' a',I7,2X,'  todas',2X,A8)",
                {r1, r2, d.I_RE.at(r1, 1), d.I_RE.at(r2, 1), core::padded(d.I_RE.at(r1, 3) == 31 ? "NORMAL" : "ASCE", 8)});
    });
  }
  return true;
}

// ---- displacements ------------------------------------------------------------------------

bool bloque_desplazamientos(DefRestricciones& d) {
  const bool found = localiza({">RES", "DE", "DESP"}, ">RESTRICCIONES DE DESPLAZAMIENTO");
  if (core::STATUS != 0) return false;
  if (!found) return true;
  if (!siguiente()) return false;

  // A state list applies to the displacement lines that come after it; lines before the first list
  // get a row for each of the nhc states.
  int n = d.nhc;
  bool listed = false;
  for (;;) {
    // Data lines begin with a number. A line beginning with a word is either a state list or the
    // end of the block.
    if (es_palabra(1)) {
      if (!empieza(1, "ESTA")) break;
      const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" **ERROR** En lista INDL2 (", c, ")"}); });
      if (m < 0) return false;
      for (int c = 0; c < m; ++c) d.ESTC_RD[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
      n = m;
      listed = true;
      if (!siguiente()) return false;
      continue;
    }
    // The four items are the node, its degree of freedom, and the admissible displacements in the
    // positive and in the negative direction.
    if (!(es_entero(1) && es_entero(2) && es_real(3) && es_real(4))) {
      const std::array<std::string, 2> lines{
          core::padded("Datos de restricciones de desplazamiento no válidos"_l1, 80), linea(80)};
      core::AVISOS("SEGUIR", lines, 60, 2);
      return falla();
    }
    // The constraint divides the displacement by its limits.
    if (!(item(3).rval > 0.0f && item(4).rval > 0.0f)) {
      const std::array<std::string, 3> lines{
          core::padded("Datos de restricciones de desplazamiento no válidos"_l1, 80),
          core::padded("Los desplazamientos admisibles han de ser positivos", 80), linea(80)};
      core::AVISOS("ATENCION_NoA", lines, 79, 3);
      return falla();
    }
    const int node = item(1).ival, dof = item(2).ival;
    // Node and degree of freedom are checked before they are stored, as the global number printed
    // in the listing is computed from both.
    if (node < 1 || node > d.nu || dof < 1 || dof > d.ngdl) {
      error({" **ERROR**"});
      error({" Nudo ", node, " o grado de libertad ", dof, " no validos (nudos 1 a ", d.nu, ", gdl 1 a ", d.ngdl,
             ")"});
      error({linea(80)});
      return falla();
    }
    for (int c = 1; c <= n; ++c) {
      const int s = listed ? d.INDL2[static_cast<std::size_t>(c - 1)] : c;
      if (d.NRD + 1 > d.I_RD.capacity) {
        error({" **ERROR**"});
        error({" dimension de i_rd() insuficiente.", " Minimo ", d.NRD + 1});
        return falla();
      }
      ++d.NRD;
      d.I_RD.at(d.NRD, 1) = node;
      d.I_RD.at(d.NRD, 2) = dof;
      d.I_RD.at(d.NRD, 3) = s;
      // DADM holds two columns one after the other, each as long as the table has rows: the
      // positive limit of row r is at r - 1 and the negative one at r - 1 + rows. With 200 rows,
      // row 5 uses entries 4 and 204.
      d.DADM[d.NRD - 1] = item(3).rval;
      d.DADM[d.NRD - 1 + d.I_RD.rows] = item(4).rval;
    }
    if (!siguiente()) return false;
  }
  // Covers the states that received rows without an ESTADOS line, whose flags are still at their
  // default of 0.
  for (int r = 1; r <= d.NRD; ++r) d.ESTC_RD[d.I_RD.at(r, 3) - 1] = 1;

  if (d.NRD > 0) {
    for (std::string_view l : {"", "", " Restricciones de Desplazamiento", " ===============================", ""})
      resultado(l);
    resultado("(A,I4)", {" Numero de restricciones de desplazamiento   ", d.NRD});
    resultado("");
    resultado(" Num.   Num.   Num.   Est.    Desp. máx.    Desp. máx."_l1);
    resultado(" Nudo  GDLL.  GDLG.  Carga      Positivo      Negativo");
    resultado(" -----------------------------------------------------");
    for (int r = 1; r <= d.NRD; ++r) {
      const int node = d.I_RD.at(r, 1), dof = d.I_RD.at(r, 2);
      // The third column is the global degree of freedom: with 6 per node, degree 2 of node 3 is
      // (3 - 1) * 6 + 2 = 14.
      resultado("(1X,I4,6X,I1,3X,I4,3X,I4,2X,E13.6,2X,E13.6)",
                {node, dof, (node - 1) * d.ngdl + dof, d.I_RD.at(r, 3), d.DADM[r - 1], d.DADM[r - 1 + d.I_RD.rows]});
    }
  }
  return true;
}

// ---- global stability ------------------------------------------------------------------------

bool bloque_estabilidad(DefRestricciones& d) {
  const bool found = localiza({">RES", "DE", "ESTA", "GLOB"}, ">RESTRICCIONES DE ESTABILIDAD GLOBAL");
  if (core::STATUS != 0) return false;
  if (!found) return true;
  if (!siguiente()) return false;

  for (;;) {
    // Unlike the displacement block, this one has no numeric lines, so a first item that is not a
    // word is an error and not the end of the block.
    if (!es_palabra(1)) {
      error({" **ERROR**"});
      error({" Datos de rest. de estab. no validos"});
      error({linea(80)});
      return falla();
    }
    if (!empieza(1, "ESTA")) break;
    const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" **ERROR** En lista INDL2 (", c, ")"}); });
    if (m < 0) return false;
    for (int c = 0; c < m; ++c) d.ESTC_REG[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
    if (!siguiente()) return false;
  }
  // The critical load factor comes from one stability analysis: one state.
  const int selected = static_cast<int>(std::count(d.ESTC_REG, d.ESTC_REG + d.nhc, 1));
  // The count is made on the flags and not on the lists, so a state named twice counts once, while
  // two ESTADOS lines with different states are refused.
  if (selected > 1) {
    error({" **ERROR**"});
    error({" Restricciones de estabilidad global: un solo estado de carga"});
    error({"    Estados seleccionados: ", selected});
    return falla();
  }
  // Without a state list the first state is taken, so that one state is selected whenever there
  // are any.
  if (selected == 0 && d.nhc >= 1) d.ESTC_REG[0] = 1;
  d.NREG = 1;

  for (std::string_view l : {"", "", " Restricciones de Estabilidad global", " ===================================", ""})
    resultado(l);
  resultado("(A,I4)", {" Numero de restricciones de estabilidad global   ", 1});
  resultado("");
  for (std::string_view l : {" Num.   Est.", " Nudo   Carga", " ------------"}) resultado(l);
  int k = 0;
  for (int s = 1; s <= d.nhc; ++s)
    if (d.ESTC_REG[s - 1] == 1) resultado("(1X,I4,4X,I4)", {++k, s});
  return true;
}

// ---- constructive constraints -------------------------------------------------------------------

bool bloque_constructivas(DefRestricciones& d) {
  const bool found = localiza({">RES", "CONS"}, ">RESTRICCIONES CONSTRUCTIVAS");
  if (core::STATUS != 0) return false;
  if (found) {
    if (!siguiente()) return false;
    for (;;) {
      const int k = item_tipo();
      if (valor_clave(1, "TIPO") != 0 && empieza(k, "PESO") && k + 1 <= nitems() &&
          core::trimmed(item(k + 1).text80()) == "MONTAdoR") {
        d.LPESOM = true;
        if (!siguiente()) return false;
      } else if (empieza(1, "PESOM") && empieza(3, "DIRPM")) {
        // The items are PESOM, the weight, DIRPM and the three direction cosines, so item(4 + c)
        // is the cosine for axis X, Y or Z with c = 0, 1, 2.
        d.PESOM = item(2).dval;
        for (int c = 0; c < 3; ++c) d.DIRPM[c] = item(4 + c).dval;
        if (!siguiente()) return false;
      } else if (empieza(1, "ESTA")) {
        const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" **ERROR** En lista INDL2 (", c, ")"}); });
        if (m < 0) return false;
        for (int c = 0; c < m; ++c) {
          const int s = d.INDL2[static_cast<std::size_t>(c)];
          // This array keeps the state number itself instead of the 1 used by the other families:
          // with four states, "ESTADOS 2 4" gives 0 2 0 4. The listing prints these entries
          // directly.
          d.ESTC_PM[s - 1] = s;
        }
        // The state list closes the block: no further line is read after it.
        break;
      } else {
        break;
      }
    }
  }
  // Only the TIPO line switches the constraint on; a weight and direction given without it are
  // stored but not listed.
  if (d.LPESOM) {
    for (std::string_view l : {"", " Restricciones constructivas", " ===========================", " Montador",
                               " --------"})
      resultado(l);
    resultado("(A,F10.3)", {" Peso del montador:               ", d.PESOM});
    resultado("(A,F10.3)", {" Direccion: Coseno director eje X:", d.DIRPM[0]});
    resultado("(A,F10.3)", {"            Coseno director eje Y:", d.DIRPM[1]});
    resultado("(A,F10.3)", {"            Coseno director eje Z:", d.DIRPM[2]});
    // Ten states per record: 23 states give records of 10, 10 and 3 entries.
    for (int s = 0; s < d.nhc; s += 10) {
      std::string record = " Estados de carga:   ";
      for (int t = s; t < std::min(d.nhc, s + 10); ++t) record += core::fmt("(I4)", {d.ESTC_PM[t]});
      resultado(record);
    }
  }
  return true;
}

// ---- method blocks --------------------------------------------------------------------------------

// Reads the lines of a method block up to one that begins with ">" or "*",
// handing each to take.
template <class Take>
bool lineas_metodo(std::span<const std::string_view> keys, Take&& take) {
  // The block's header must be the current line on entry, because reading starts with the line
  // after it. When take returns false the reading stops early but the result is still true, so a
  // handler that fails has to report it through a variable of its own.
  for (;;) {
    if (!siguiente(keys)) return false;
    const char c = item(1).text[0];
    if (c == '>' || c == '*') return true;
    if (!take()) return true;
  }
}

// The block is read twice. The single values come from a copy of it made by CopiaBloque, which is
// deleted afterwards; the state list is then read from the data file itself, line by line.
bool bloque_stress_ratio(DefRestricciones& d) {
  int status = 0;
  if (input::CopiaBloque(core::FICHSES.NFENT, "BLOQUE", ".>STRESS RATIO.", ".*.>.EOF.", "LINEA", 0, status) != 0)
    return falla();
  // A nonzero status with a successful call means that there is no such block, and the settings in
  // d stay as they were.
  if (status != 0) return true;
  std::string disc = "NO";
  // The chain stops at the first value that cannot be read, and the whole block then fails.
  const bool read = valor("NITSR0", d.NITSR0) && valor("NITSR1", d.NITSR1) && valor("MAXVSR", d.MAXVSR) &&
                    valor("EXPRT", d.EXPRT) && valor("EXPRE", d.EXPRE) && valor("EXPRD", d.EXPRD) &&
                    valor("EXPR_EG", d.EXPR_EG) && valor("DISC", disc);
  int deleted = 0;
  if (!read || input::BorraBloque(0, deleted) != 0) return falla();
  d.SRDISC = disc == "SI";
  // Set only once the block has been read, so a false SRDISC that comes from the data can be told
  // from one that was never read.
  d.SRDISC_leido = true;

  // Not finding the header is an error this time, as the block has just been copied.
  if (busca_texto(">STRESS RATIO") != 0) return falla();
  bool ok = true;
  // The handler skips lines until the state list and stops there by returning false. An error in
  // the list stops it in the same way, so ok is needed to tell the two apart.
  if (!lineas_metodo(kClavesSR, [&] {
        if (!empieza(1, "ESTA")) return true;
        const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" **ERROR** En lista INDL2 (", c, ")"}); });
        if (m < 0) return ok = false;
        std::fill(d.ESTC_SR, d.ESTC_SR + d.nhc, 0);
        for (int c = 0; c < m; ++c) d.ESTC_SR[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
        return false;
      }) ||
      !ok)
    return false;

  // With both iteration counts at zero or below nothing is listed, though the values read remain
  // in d.
  if (d.NITSR0 > 0 || d.NITSR1 > 0) {
    for (std::string_view l : {"", "", "", " Optimizacion por Stress Ratio", " ============================="})
      resultado(l);
    resultado("(A,I10)", {" Numero de iteraciones iniciales     ", d.NITSR0});
    resultado(" Maxima violacion permitida para");
    resultado("(A,F10.3)", {"  no realizar un Stress Ratio        ", d.MAXVSR});
    resultado("(A,I10)", {" Numero de iteraciones posteriores   ", d.NITSR1});
    resultado("(A,F6.3)", {" Exponente relajacion/aceleracion rest. tension ", d.EXPRT});
    resultado("(A,F6.3)", {" Exponente relajacion/aceleracion rest. esbeltez", d.EXPRE});
    resultado("(A,F6.3)", {" Exponente relajacion/aceleracion rest. desplaz.", d.EXPRD});
  }
  return true;
}

// The state flags get their default of 1 here and not in erestric, so they are also set when the
// block is absent.
bool bloque_redimensionado(DefRestricciones& d) {
  std::fill(d.ESTC_RED, d.ESTC_RED + d.nhc, 1);
  bool found = empieza(1, ">REDIM");
  if (!found) {
    const int at = busca_texto(">REDIMENSIONADO");
    if (at < 0) return falla();
    found = at == 0;
  }
  // The answer is gathered apart and reaches REDIM only after the whole block has been read
  // without error; an absent block therefore sets REDIM to false.
  bool answer = false, ok = true;
  if (found && !lineas_metodo(kClavesRedim, [&] {
        if (valor_clave(1, "REDIM") != 0) {
          // Only the capital "SI" counts here, and a later line with another answer does not take
          // it back.
          if (respuesta("REDIM") == "SI") answer = true;
        } else if (empieza(1, "ESTA")) {
          const int m = lista(2, d.INDL2, d.nhc, [](int c) { error({" **ERROR** En lista INDL2 (", c, ")"}); });
          if (m < 0) return ok = false;
          // The list replaces the default of all states, so the flags are cleared first. Reading
          // then goes on to the next header, and the last list given is the one that holds.
          std::fill(d.ESTC_RED, d.ESTC_RED + d.nhc, 0);
          for (int c = 0; c < m; ++c) d.ESTC_RED[d.INDL2[static_cast<std::size_t>(c)] - 1] = 1;
        }
        return true;
      }))
    return false;
  // A bad state list ends lineas_metodo with true, so the failure shows only in ok.
  if (!ok) return false;
  d.REDIM = answer;
  return true;
}

// The header is recognised by items 1 and 3 when it is the current line and is searched for
// otherwise. As with REDIM, an absent block sets the flag to false.
bool bloque_escalado(DefRestricciones& d) {
  bool found = empieza(1, ">ESC") && empieza(3, "DISE");
  if (!found) {
    const int at = busca_texto(">ESCALADO DEL DISE");
    if (at < 0) return falla();
    found = at == 0;
  }
  bool answer = false;
  if (found && !lineas_metodo(kClavesEscal, [&] {
        if (valor_clave(1, "ESCAL") != 0 && respuesta("ESCAL") == "SI") answer = true;
        return true;
      }))
    return false;
  d.ESCAL = answer;
  return true;
}

}  // namespace

// Reads the blocks in a fixed order, each reader starting from the line where the one before it
// stopped. The defaults must be in place first, because an absent block changes no flags and some
// readers only add to them.
void erestric(DefRestricciones& d) {
  const int nhc = d.nhc;
  // Defaults of every family before its block is sought.
  std::fill(d.ESTC_RTP, d.ESTC_RTP + nhc, 0);
  // Families that start at 1 cover all states unless told otherwise, whereas those that start at 0
  // are switched on by a state list or by the rows read.
  std::fill(d.ESTC_RPG, d.ESTC_RPG + nhc, 1);
  std::fill(d.ESTC_RPL, d.ESTC_RPL + nhc, 1);
  std::fill(d.ESTC_RE, d.ESTC_RE + nhc, 1);
  std::fill(d.ESTC_RD, d.ESTC_RD + nhc, 0);
  std::fill(d.ESTC_REG, d.ESTC_REG + nhc, 0);
  std::fill(d.ESTC_PM, d.ESTC_PM + nhc, 0);
  std::fill(d.ESTC_SR, d.ESTC_SR + nhc, 1);

  const bool ok = bloque_tension_pandeo(d, {Familia::Tension, "ARESTT", d.I_RT, d.ESTC_RTP}) &&
                  bloque_tension_pandeo(d, {Familia::PandeoGlobal, "ARESTPG", d.I_RPG, d.ESTC_RPG}) &&
                  bloque_tension_pandeo(d, {Familia::PandeoLocal, "ARESTPL", d.I_RPL, d.ESTC_RPL}) &&
                  bloque_esbeltez(d) && bloque_desplazamientos(d) && bloque_estabilidad(d) &&
                  bloque_constructivas(d) && bloque_stress_ratio(d) && bloque_redimensionado(d) &&
                  bloque_escalado(d);
  // The && chain stops at the first reader that fails. This line makes sure the caller sees a
  // nonzero STATUS in that case and keeps a value that was already set.
  if (!ok && core::STATUS == 0) core::STATUS = 1;
}

}  // namespace design

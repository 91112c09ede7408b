// The data-line reader: records of the data file become data lines in force.
//
// One call reads records until one of them is a line the caller must see,
// carrying out on the way the comments, assignments, list definitions and
// control statements of the data language.  The control statements share a
// single active flag (IF blocks do not nest) and a single loop (DO loops do
// not nest); a DO body is stored while it is read and delivered again once
// per pass.
#include "input/data_line.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/general_params.hpp"
#include "input/switches.hpp"

namespace input {

using namespace core::literals;

void LineaDatos::set_line(std::string_view text) { core::put_field(line.data(), line.size(), text); }

// ---------------------------------------------------------------------------

namespace {

// Copies what a saved item keeps, from a live item to a saved one or back.
template <class From, class To>
void copy_item(const From& from, To& to) {
  to.kind = from.kind;
  to.num_class = from.num_class;
  to.num_tag = from.num_tag;
  to.ival = from.ival;
  to.rval = from.rval;
  to.dval = from.dval;
  to.text = from.text;
}

}  // namespace

void EstadoLinea(std::string_view mode) {
  LineaDatos& L = LINEA_DATOS;
  const std::string_view m = core::trimmed(mode);
  if (m == "GUARDAR") {
    L.saved_line = L.line;
    for (int k = 0; k < kMaxItems; ++k) {
      const LineItem& it = L.items[static_cast<std::size_t>(k)];
      LineaDatos::SavedItem& s = L.saved_items[static_cast<std::size_t>(k)];
      copy_item(it, s);
    }
  } else if (m == "RECUPERAR") {
    L.dirty_items = kMaxItems;
    L.line = L.saved_line;
    for (int k = 0; k < kMaxItems; ++k) {
      LineItem& it = L.items[static_cast<std::size_t>(k)];
      const LineaDatos::SavedItem& s = L.saved_items[static_cast<std::size_t>(k)];
      copy_item(s, it);
    }
  }
}

// ---------------------------------------------------------------------------

void PreparaLinea(std::string_view record, std::span<char> line) {
  const std::size_t n = line.size();
  const std::string_view rec = record.substr(0, std::min<std::size_t>(record.size(), kRecordLength));

  // Comment cut: nothing from the first "!" on (inside a quoted text too).
  std::size_t len = core::trimmed(rec).size();
  if (const auto bang = rec.substr(0, len).find('!'); bang != std::string_view::npos) len = bang;
  const std::string_view kept = rec.substr(0, len);

  // Blanks around "=", except where "=" belongs to ">=", "<=" or "/=".
  // Each "=" adds at most two characters.
  char work[3 * kRecordLength];
  std::size_t w = 0;
  if (kept.find('=') == std::string_view::npos) {
    std::memcpy(work, kept.data(), kept.size());
    w = kept.size();
  } else {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const char c = kept[i];
      if (c != '=') {
        work[w++] = c;
        continue;
      }
      if (i > 0) {
        const char before = kept[i - 1];
        if (before != ' ' && before != '>' && before != '<' && before != '/') work[w++] = ' ';
      }
      work[w++] = '=';
      if (i + 1 < kept.size() && kept[i + 1] != ' ') work[w++] = ' ';
    }
  }
  const std::size_t significant = core::trimmed(std::string_view(work, w)).size();

  if (significant <= n) {
    core::put_field(line.data(), n, std::string_view(work, significant));
    return;
  }
  std::memcpy(line.data(), work, n);
  const std::string limit = core::fmt("(I3)", {static_cast<int>(n)});
  const std::string_view rebuilt(work, significant);
  const std::string lines[4] = {
      std::string("Linea de más de "_l1) + limit + " caracteres",
      "Se utilizan los " + limit + " primeros:",
      std::string(rebuilt.substr(0, 80)),
      std::string(rebuilt.substr(n, 50)),
  };
  core::AVISOS("ATENCION_NoA", lines, 80, 4);
}

// ---------------------------------------------------------------------------

namespace {

void notice_with_line(std::string_view mode, std::string_view first) {
  const std::string lines[2] = {std::string(first),
                                std::string("   Línea: "_l1) +
                                    std::string(LINEA_DATOS.line_text().substr(0, 70))};
  core::AVISOS(mode, lines, 80, 2);
}

// Leaves the loop: no collection, no replay, its variable removed.
void end_loop(LineaDatos& L, bool remove_variable) {
  if (remove_variable) BorraParamG(std::string_view(L.loop_var.data(), L.loop_var.size()));
  L.collecting = 0;
  L.replaying = 0;
  L.refused = 0;
  L.body_count = 0;
  L.replay_pos = 0;
  L.loop_index = 0;
}

// A loop that cannot be carried out: its body is still read to its ENDDO,
// carrying out the IF statements in it, but nothing is stored, no assignment
// in it is carried out and nothing of it is delivered.
void refuse_loop(LineaDatos& L, std::string_view why) {
  if (L.loop_index > 0) BorraParamG(std::string_view(L.loop_var.data(), L.loop_var.size()));
  L.loop_index = 0;
  L.refused = 1;
  L.body_count = 0;
  notice_with_line("SEGUIR", why);
  core::STATUS = 1;
}

// The DO line: DO var first last [step].
void start_loop(LineaDatos& L) {
  if (L.collecting) {
    notice_with_line("ATENCION_NoA", "* ATENCION * Bucle DO sin ENDDO: se abandona");
    end_loop(L, !L.refused);
  }
  L.collecting = 1;
  L.replaying = 0;
  L.refused = 0;
  L.body_count = 0;
  L.replay_pos = 0;
  L.loop_index = 0;
  std::memcpy(L.loop_var.data(), L.item(2).text.data(), L.loop_var.size());
  L.loop_next = L.item(3).ival;
  L.loop_end = L.item(4).ival;
  L.loop_step = L.nitems >= 5 ? L.item(5).ival : 1;
  L.loop_current = L.loop_next;
  if (L.loop_step == 0) {
    refuse_loop(L, "** ERROR ** Bucle DO con paso 0");
    return;
  }
  if (AnadeParamG(std::string_view(L.loop_var.data(), L.loop_var.size()), "ENTE", L.loop_next,
                  "Variable") != 0) {
    refuse_loop(L, "** ERROR ** Bucle DO sin sitio para su variable");
    return;
  }
  L.loop_index = PARAM_GEN.N;
}

// Past the end value in the direction of the step.
bool loop_done(const LineaDatos& L, std::int64_t next) {
  return (L.loop_step > 0 && next > L.loop_end) || (L.loop_step < 0 && next < L.loop_end);
}

// The end of a pass: the next value and the end test.  True when the loop
// goes on.
bool next_pass(LineaDatos& L) {
  const std::int64_t next = static_cast<std::int64_t>(L.loop_current) + L.loop_step;
  if (loop_done(L, next)) {
    end_loop(L, true);
    return false;
  }
  L.loop_next = static_cast<std::int32_t>(next);
  L.loop_current = L.loop_next;
  return true;
}

// The condition of IF and ELSEIF lines, in single precision: items 2 and 4
// compared by the operator item 3.
bool condition(const LineaDatos& L) {
  const float a = L.item(2).rval;
  const float b = L.item(4).rval;
  if (std::isnan(a) || std::isnan(b)) return false;
  const char o0 = L.item(3).text[0];
  const char o1 = L.item(3).text[1];
  if (o0 == '<' && a < b) return true;
  if (o0 == '=' && a == b) return true;
  if (o0 == '>' && a > b) return true;
  if (o0 == '>' && o1 == '=' && a >= b) return true;
  if (o0 == '<' && o1 == '=' && a <= b) return true;
  if (o0 == '/' && o1 == '=' && a != b) return true;
  return false;
}

void end_of_data() {
  const LineaDatos& L = LINEA_DATOS;
  const std::string lines[3] = {
      "Fin de archivo de datos de lectura. Unidad:" + core::fmt("(I6)", {core::FICHSES.IFENT}),
      "archivo: " + core::padded(core::FICHSES.NFENT, 71),
      "Linea:   " + std::string(L.line_text().substr(0, 71)),
  };
  core::AVISOS("SEGUIR", lines, 80, 3);
}

// Nothing after the end of the file can close a skip or a loop body: say so
// and leave the reader in its normal state for whatever is read next.
void close_open_statements(LineaDatos& L) {
  if (!L.active) {
    core::AVISOS_T("ATENCION_NoA",
                   "* ATENCION * Fin del archivo de datos con líneas saltadas por IF o GOTO"_l1);
    L.active = 1;
  }
  if (L.collecting) {
    core::AVISOS_T("ATENCION_NoA", "* ATENCION * Fin del archivo de datos dentro de un bucle DO");
    end_loop(L, !L.refused);
  }
}

std::string g_record;  // the record being read; reused so that reading does not allocate

}  // namespace

// ---------------------------------------------------------------------------

void RepiteBucle(std::string_view /*loop_var*/, int& done) {
  LineaDatos& L = LINEA_DATOS;
  done = 0;
  while (L.replaying) {
    if (L.loop_index >= 1 && L.loop_index <= PARAM_GEN.N)
      PARAM_GEN.entry(L.loop_index).value = L.loop_current;
    L.replay_pos = L.replay_pos >= L.body_count ? 1 : L.replay_pos + 1;
    L.line = L.body[static_cast<std::size_t>(L.replay_pos - 1)];
    // What this line makes the reader or its caller say, it says once a loop.
    core::AgrupaAvisos(L.replay_pos);

    // The body is analysed as the reader analyses the records it reads, its
    // assignments carried out whatever the caller's executing flag: inside
    // the general parameters, whose block clears it, a replayed assignment
    // handed to the block would be refused as a new definition and its pass
    // lost.
    L.list_definition = 0;
    const int executing = L.executing;
    L.executing = L.active;
    AnalizaLinea();
    L.executing = executing;
    if (!L.replaying) return;  // the analysis read on past the loop (a list continued)

    const LineItem& first = L.item(1);
    if (first.begins_with("EXIT")) {
      end_loop(L, true);
      done = 1;
      return;
    }
    if (first.begins_with("CYCLE")) {
      // The rest of the pass is skipped; the loop goes on with its next value.
      if (!next_pass(L)) {
        done = 1;
        return;
      }
      L.replay_pos = 0;
      continue;
    }
    if (L.replay_pos == L.body_count) next_pass(L);
    return;
  }
  done = 1;
}

// ---------------------------------------------------------------------------

int LeeLineaDatos() {
  LineaDatos& L = LINEA_DATOS;
  for (;;) {
    // 1. Lines of the stored body, while a loop is replayed.
    while (L.replaying) {
      int done = 0;
      RepiteBucle(std::string_view(L.loop_var.data(), L.loop_var.size()), done);
      if (done) break;
      if (L.consumed || L.list_definition) continue;
      return 0;
    }

    // 2. The next record of the data file.  Outside a loop's body the loop
    // before it, if any, has ended: its repeated notices get their counts.
    if (!L.collecting) core::AgrupaAvisos(0);
    L.list_definition = 0;
    const int rc = core::read_record(core::FICHSES.IFENT, g_record);
    if (rc == -1) {
      L.fin_de_datos = 1;
      end_of_data();
      close_open_statements(L);
      return 1;
    }
    if (rc != 0) return 1;

    // 3. Echo, of the record's 150 columns.
    if (INTERRUPTORES.ECO) {
      const std::string record = core::padded(g_record, kRecordLength);
      core::write_list(core::FICHSES.IFEVD, {std::string_view(record)});
      core::AVISOS_T("SEGUIR", record);
    }

    // 4, 5. The current line and its items; a line of a loop's body says
    // what it says once for the loop, its passes included.
    if (L.collecting) core::AgrupaAvisos(L.body_count + 1);
    PreparaLinea(g_record, L.line);
    const int executing = L.executing;
    L.executing = L.active && !L.refused;
    AnalizaLinea();
    L.executing = executing;

    // 6, 7. Lines that are never returned.
    if (L.item(1).kind_is(kinds::COMN)) continue;
    if (!L.collecting && (L.consumed || L.list_definition)) continue;

    // 8. Control statements.
    const LineItem& i1 = L.item(1);
    if (L.active && i1.begins_with("IF") && L.item(5).begins_with("GOTO")) {
      if (condition(L)) L.active = 0;
      continue;
    }
    if (i1.ival == -1 && L.item(2).begins_with("CONTINUE")) {
      L.active = 1;
      continue;
    }
    if (L.active && i1.begins_with("IF") && L.item(5).begins_with("THEN")) {
      L.active = condition(L) ? 1 : 0;
      continue;
    }
    if (i1.begins_with("ELSEIF") && L.item(5).begins_with("THEN")) {
      if (L.active)
        L.active = 0;
      else if (condition(L))
        L.active = 1;
      continue;
    }
    if (L.nitems == 1 && i1.begins_with("ELSE")) {
      L.active = L.active ? 0 : 1;
      continue;
    }
    if (i1.begins_with("ENDIF")) {
      L.active = 1;
      continue;
    }
    if (L.active && i1.begins_with("DO")) {
      start_loop(L);
      continue;
    }
    if (L.active && i1.begins_with("ENDDO")) {
      if (!L.collecting) {
        notice_with_line("ATENCION_NoA", "* ATENCION * ENDDO sin DO: se ignora");
        continue;
      }
      if (L.refused) {
        end_loop(L, false);
        continue;
      }
      if (L.body_count == 0) {  // nothing to repeat
        end_loop(L, true);
        continue;
      }
      L.collecting = 0;
      L.replaying = 1;
      L.replay_pos = 0;
      L.loop_current = L.loop_next;
      continue;  // to step 1: the first line of the body
    }

    // 9. Data lines.
    if (!L.active) continue;
    if (L.collecting) {
      if (L.refused) continue;
      if (L.body_count == kMaxBodyLines) {
        refuse_loop(L, "** ERROR ** Bucle DO de más de 100 líneas"_l1);
        continue;
      }
      L.body[static_cast<std::size_t>(L.body_count++)] = L.line;
      continue;
    }
    return 0;
  }
}

void IniLectorDatos() {
  LineaDatos& L = LINEA_DATOS;
  core::ReiniciaAgrupacionAvisos();
  L.executing = 1;
  L.consumed = 0;
  L.list_definition = 0;
  L.assignments_off = 0;
  L.active = 1;
  L.collecting = 0;
  L.replaying = 0;
  L.refused = 0;
  L.loop_var.fill(' ');
  L.loop_index = 0;
  L.loop_next = L.loop_end = L.loop_current = 0;
  L.loop_step = 1;
  L.body_count = 0;
  L.replay_pos = 0;
  L.nlist = 0;
  L.fuera_de_rango = 0;
  L.dato_fuera_de_rango.clear();
  L.fin_de_datos = 0;
}

}  // namespace input

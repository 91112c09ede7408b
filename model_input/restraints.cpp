// The restraints block reader.
#include "model_input/restraints.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

constexpr int kGdl = 6;
// The order is the row order of IGDR: a word's index here is its freedom index in Flags. The
// trailing blanks matter, because the words are compared with four-character item text.
constexpr std::array<std::string_view, kGdl> kWords{"DX  ", "DY  ", "DZ  ", "GX  ", "GY  ", "GZ  "};

// A reference into the current line: reading another line replaces what it shows, so values needed
// later must be copied first.
input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }
int nitems() { return input::LINEA_DATOS.nitems; }

using Flags = std::array<bool, kGdl>;

// The arrays being filled and the reading state of the block.
struct Store {
  std::span<std::int32_t> nudr;  // capacity entries
  std::span<std::int32_t> igdr;  // 6 x capacity
  // Columns that both arrays can hold: the smaller of their two sizes.
  int capacity = 0;
  NodeTable nodes;
  std::vector<std::int32_t> column;  // column[n] = column of node n, 0 while not recorded
  // Shift set by "MODI NUDO", added to the node numbers read afterwards. It starts at 0 for each
  // block, since the Store is local to MLREST.
  int offset = 0;
  // Set when a line has been read but not used, so that the next read takes it again. A generation
  // has to look one line ahead to learn that it has ended.
  bool pending = false;
};

// SREST: records node n with its flags.
void SREST(Store& s, int n, const Flags& flags) {
  // A node gets a column at its first appearance and keeps it. Later lines only add ones, so "DX"
  // on one line and "GZ" on another leave both freedoms fixed, and repeated nodes make no second
  // column. The caller must have checked that n is a defined node, because n indexes column
  // directly.
  core::TamModelo& t = core::TAMMODELO;
  const auto nn = static_cast<std::size_t>(n);
  int col = s.column[nn];
  if (col == 0) {
    if (t.NumNudosRest >= s.capacity) {
      WriteError(" ** ERROR ** en lectura de datos");
      WriteError("    Memoria insuficiente para almacenar " + Num(t.NumNudosRest + 1, 11) + " nudos restringidos");
      WriteError(" Numero maximo de nudos admisible= " + Num(s.capacity, 11));
      core::STATUS = 1;
      Show("En SREST");
      return;
    }
    col = ++t.NumNudosRest;
    s.column[nn] = col;
    s.nudr[static_cast<std::size_t>(col - 1)] = n;
  }
  // Each column holds six consecutive entries: GX (g = 3) of the node in column 3 is entry 2 * 6 +
  // 3 = 15, counted from 0.
  for (int g = 0; g < kGdl; ++g)
    if (flags[static_cast<std::size_t>(g)]) s.igdr[static_cast<std::size_t>((col - 1) * kGdl + g)] = 1;
}

// Records node n when it has coordinates; reports a single node that has none.
void record(Store& s, std::int64_t n, const Flags& flags, bool report) {
  // The test is made on the 64-bit number, before it is narrowed to int for SREST.
  if (!s.nodes.defined(n)) {
    if (report)
      WriteError(" * ATENCION * El nudo " + Num(n, 8) + std::string(" no tiene coordenadas. Se ignora su restricción"_l1));
    return;
  }
  SREST(s, static_cast<int>(n), flags);
}

// COGERE: the items of one generation line, the letter at f (notices only).
void COGERE(int f, int direction) {
  // The count follows the letter and the step may be left out, so a line has f + 1 or f + 2 items:
  // in "5 DX L 3 2" the letter is at f = 3 and there are 5 items. Nothing here stops the reading
  // or changes a value.
  const int n = nitems();
  if (n > f + 2 || n <= f) {
    WriteError(" * ATENCION * El numero de datos no corresponde con el esperado");
    WriteError(direction == 1 ? "   tara generacion lineal"
                              : direction == 2 ? "   tara generacion plana" : "   para generacion espacial");
  }
  if (n >= f + 1 && !item(f + 1).kind_is(input::kinds::ENTE))
    Show("El número de nudos a generar debe ser entero (GR)"_l1);
  if (item(f + 1).ival < 1) Show("El número de nudos a generar debe ser positivo (GR)"_l1);
  if (n == f + 2 && !item(f + 2).kind_is(input::kinds::ENTE))
    Show("El incremento del número de nudos a generar debe ser entero (GR)"_l1);
}

// GREST and EGREST: the generation of the current line, the letter at f.
void GREST(Store& s, int f, const Flags& flags) {
  // Taken before the continuation lines are read, because they replace the items of the current
  // line.
  const std::int64_t first = std::int64_t{item(1).ival} + s.offset;
  Generation g;
  COGERE(f, 1);
  g.dir[0].count = item(f + 1).ival;
  g.dir[0].step = item(f + 2).ival;
  // On a continuation line the letter is item 1, so count and step are items 2 and 3. The last
  // direction read sets how many are nested.
  const int rc = ReadContinuations(s.pending, [&](int direction) {
    COGERE(1, direction);
    GenDirection& d = g.dir[static_cast<std::size_t>(direction - 1)];
    d.count = item(2).ival;
    d.step = item(3).ival;
    g.directions = direction;
    return true;
  });
  if (rc != 0) {
    core::STATUS = 1;
    Show(CurrentLine());
    Show("En GREST");
    return;
  }
  // Generated numbers without coordinates are passed over silently. Storing the starting node
  // again does no harm, as SREST reuses its column.
  g.for_each([&](int i, int m, int q) { record(s, g.number(first, i, m, q), flags, false); });
}

// Sets the fault and shows the line, but does not leave the loop: the caller must return after it.
void error_exit() {
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En LREST");
}

// LREST: the block's lines.
void LREST(Store& s) {
  // Declared outside the loop to reuse its storage, hence the clear for each line.
  std::vector<std::int32_t> set;
  for (;;) {
    if (NextLine(s.pending) != 0) {
      error_exit();
      return;
    }
    UpperItems(2);
    const bool todo = ItemWord(1, "TODO");

    if (item(1).kind_is(input::kinds::ALFA) && !todo) {
      switch (ReadModi("NUDO", s.offset)) {
        case Modi::Set: continue;
        case Modi::Missing:
          WriteError(" * ATENCION * Faltan datos para MODIFICAR NUDOS. Se ignora");
          continue;
        case Modi::None: break;
      }
      if (IsBlockEnd()) return;
      continue;  // any other word
    }

    // The node set of the line.
    const bool listed = item(1).kind_is(input::kinds::LISA) || item(1).kind_is(input::kinds::LIST);
    const bool single = !todo && !listed;
    set.clear();
    if (single) {
      if (!item(1).kind_is(input::kinds::ENTE)) {
        Show("El numero de nudo debe ser entero");
        error_exit();
        return;
      }
      // The shift is added in 64 bits, so the sum cannot overflow. The check applies to the
      // shifted number: 5 with a shift of -5 gives 0 and stops the block.
      const std::int64_t node = std::int64_t{item(1).ival} + s.offset;
      if (node <= 0) {
        Show("El numero de nudo debe ser > 0");
        error_exit();
        return;
      }
    } else if (todo) {
      if (!s.nodes.exists()) {
        Show("Opcion TODO no valida antes de definir nudos");
        error_exit();
        return;
      }
    } else if (ItemNumbers(s.offset, set) != NumbersResult::Ok) {
      error_exit();
      return;
    }

    // The generation letter of a single-node line ends the freedom words.
    int letter = 0;
    // In "5 DX DY L 3 2" the letter is item 4, so last becomes 3 and only DX and DY are read as
    // freedoms.
    int last = nitems();
    if (single) {
      int more = 0;
      letter = FindLetter(2, more);
      if (more > 0) Show("No se puede hacer más de una generacion lineal"_l1);
      if (letter > 0) last = letter - 1;
    }

    // The freedom words, judged once for the line.
    Flags flags{};
    // words notes that some word was present, matched that at least one named a freedom. The first
    // decides whether nodes are recorded, the second whether a generation may run.
    bool words = false, matched = false;
    for (int k = 2; k <= last; ++k) {
      const input::LineItem& it = item(k);
      if (!it.kind_is(input::kinds::ALFA)) {
        WriteError(std::string(" * ATENCION * El tipo del dato número "_l1) + Num(k, 2) + std::string(" no es válido"_l1));
        WriteError(" En LREST: " + std::string(core::trimmed(CurrentLine())));
        continue;
      }
      words = true;
      const std::string w = core::upper_az(it.text4());
      const auto at = std::find(kWords.begin(), kWords.end(), w);
      if (at == kWords.end()) {
        WriteError(" * ATENCION * El dato " + std::string(it.text4()) + " no corresponde a una restriccion de nudo");
        continue;
      }
      flags[static_cast<std::size_t>(at - kWords.begin())] = true;
      matched = true;
    }

    // A line without any word records nothing; one whose words match no
    // freedom still records its nodes, with no flag.
    if (words) {
      if (single) {
        record(s, std::int64_t{item(1).ival} + s.offset, flags, true);
      } else if (todo) {
        for (int n = 1; n <= s.nodes.max_number(); ++n)
          if (s.nodes.defined(n)) SREST(s, n, flags);
      } else {
        for (std::int32_t n : set) record(s, n, flags, false);
      }
    }

    if (letter > 0) {
      if (!matched) {
        WriteError(std::string(" * ATENCION * No existe ninguna restricción valida antes de generar"_l1));
        continue;
      }
      GREST(s, letter, flags);
    }
  }
}

}  // namespace

void MLREST() {
  core::TamModelo& t = core::TAMMODELO;
  BarraEstado("Restricciones ...");
  // Cleared before the search, so an absent block leaves 0 and ChequeoFinal reports the lack of
  // restraints.
  t.NumNudosRest = 0;
  auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En lectura de restricciones de Puntos Nodales");
  };

  switch (LocateBlock(">RES", ">RESTRICCIONES", 14, "LINEA")) {
    case BlockSearch::Failed: fail(); return;
    case BlockSearch::Absent: Show("No se ha encontrado la instrucción >RESTRICCIONES"_l1); return;
    case BlockSearch::Found: break;
  }

  Store s;
  // Needs the coordinates already read, which is why MLCOOR runs before this reader.
  if (s.nodes.load() != 0) {
    fail();
    return;
  }

  // Both arrays at the largest size that fits, cut to what was read.
  int free = 0, pos = 0, pnudr = 0, pigdr = 0;
  if (core::HUECO("E", free, pos) != 0) {
    fail();
    return;
  }
  // A node takes 1 entry in NUDR and 6 in IGDR, so a seventh of the room goes here: 700 free
  // entries give 100 nodes and leave 600 for IGDR. The room is measured again once NUDR exists.
  const int cap_nudr = std::max(1, std::min(free / 7, CAPMODELO.MaxNudos));
  if (core::CREA_C("NUDR", "E", 1, cap_nudr, 1, pnudr) != 0 || core::HUECO("E", free, pos) != 0) {
    fail();
    return;
  }
  const int cap_igdr = std::max(1, std::min(free / kGdl, CAPMODELO.MaxNudos));
  if (core::CREA_C("IGDR", "E", kGdl, cap_igdr, 1, pigdr) != 0) {
    fail();
    return;
  }
  s.capacity = std::min(cap_nudr, cap_igdr);
  // The spans only view the pool arrays, and must not be used once these are reduced or deleted
  // below.
  s.nudr = std::span<std::int32_t>(core::IA(pnudr), static_cast<std::size_t>(cap_nudr));
  s.igdr = std::span<std::int32_t>(core::IA(pigdr), static_cast<std::size_t>(cap_igdr) * kGdl);
  // One extra entry lets the node number be the index; entry 0 is unused.
  s.column.assign(static_cast<std::size_t>(s.nodes.max_number()) + 1, 0);

  LREST(s);

  // Reached after a fault in LREST too, so the arrays are still deleted or cut to the columns
  // filled.
  if (t.NumNudosRest < 1) {
    if (core::BORRA("NUDR") != 0 || core::BORRA("IGDR") != 0) fail();
    return;
  }
  // Each array is cut from its own size, not from the shared capacity, as the two may differ: with
  // 12 nodes recorded, 100 columns lose 88.
  if (core::REDUCE("NUDR", 0, cap_nudr - t.NumNudosRest, 0) != 0 ||
      core::REDUCE("IGDR", 0, cap_igdr - t.NumNudosRest, 0) != 0)
    fail();
}

}  // namespace model_input

// The combinations block reader, and the state-header reader, the TIHC
// handling and the block closing it shares with the envelopes block.
#include "model_input/combinations.hpp"

#include <algorithm>
#include <cstring>
#include <string>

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

constexpr int kPalabras = 20;     // 4-character words of a title
constexpr int kLongTitulo = 80;   // characters of a title

const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

// The characters between the quotes of a quoted item, as written.
std::string entre_comillas(const input::LineItem& it) {
  // A quoted item carries its position in rval: the whole part is the length and the hundredths
  // are the first column, counted from 1. For example, 12.25 means 12 characters from column 25. A
  // position outside the line gives an empty text, and substr cuts a length that runs past the
  // end.
  const int length = static_cast<int>(it.rval);
  const int column = static_cast<int>((it.rval - static_cast<float>(length)) * 100.0f);
  const std::string_view line = input::LINEA_DATOS.line_text();
  if (length < 1 || column < 1 || static_cast<std::size_t>(column) > line.size()) return {};
  return std::string(line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
}

// Rows of TIHC now, 0 when it cannot be sized.
int filas_titulos() {
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  return core::TAMANO("TIHC", nf, nc, np, type, words) == 0 ? nf : 0;
}

constexpr TextosCabecera kTextosOLCOMB{3, ").", "   Se omite el estado", "OLCOMB"};

}  // namespace

// ---- state titles -------------------------------------------------------------

void TitulosEstados::pon(int k, std::string_view title) const {
  // Padding to 80 characters makes the loop write all twenty words, so nothing of an earlier title
  // remains in the row.
  const std::string t = core::padded(title.substr(0, std::min<std::size_t>(title.size(), kLongTitulo)), kLongTitulo);
  // The words of one title are not contiguous: consecutive words lie `rows` words apart. With 99
  // rows, word 2 of title 3 starts at byte 4 * (2 + 99) = 404.
  for (int w = 1; w <= kPalabras; ++w)
    std::memcpy(words.data() + 4 * (static_cast<std::size_t>(k - 1) +
                                    static_cast<std::size_t>(w - 1) * static_cast<std::size_t>(rows)),
                t.data() + 4 * (w - 1), 4);
}

int AmpliaTitulos(int rows, TitulosEstados& t) {
  PrefixGuard prefix;
  if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0) return 1;
  const int now = filas_titulos();
  if (now < 1) return 1;
  // Grows by the difference only; an array that already has enough rows is left alone.
  if (now < rows && core::AMPLIA("TIHC", rows - now, 0, 0) != 0) return 1;
  int pos = 0;
  if (core::BUSCA("TIHC", pos) != 0) return 1;  // it may have moved
  // The view must carry the real number of rows, because pon uses it as the stride. If TIHC
  // already had more rows than requested, the requested number would scatter the titles.
  t.rows = std::max(now, rows);
  t.words = std::span<char>(core::CHA(pos), static_cast<std::size_t>(t.rows) * kPalabras * 4);
  return prefix.restore();
}

int ReduceTitulos(int rows) {
  PrefixGuard prefix;
  if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0) return 1;
  const int now = filas_titulos();
  if (now < 1) return 1;
  // One row is kept even when no state remains, because fewer than one row is treated as a failure
  // here and in AmpliaTitulos.
  const int keep = std::max(rows, 1);
  if (now > keep && core::REDUCE("TIHC", now - keep, 0, 0) != 0) return 1;
  return prefix.restore();
}

// ---- state headers ------------------------------------------------------------------

void LeeCabeceraEstado(const TextosCabecera& texts, int& found, const TitulosEstados& tihc, int capacity,
                       int& counter, bool& pending, int& end) {
  found = 0;
  end = 0;
  if (NextLine(pending) != 0) {
    FalloLectura(texts.routine);
    end = 1;
    return;
  }
  if (core::upper_az(item(1).text4()) != "ESTA") {
    end = 1;
    pending = true;  // the line stays current for the next block reader
    return;
  }
  found = 1;
  // The counter advances even for a state that is then refused, so callers must look at found
  // before they use it.
  const int N = ++counter;
  int title_item = 2;
  // The number is optional and does not decide the position. With N = 5, a header numbered 7 gets
  // the notice and its title goes to row 5. The title is then item 3 instead of item 2.
  if (input::LINEA_DATOS.nitems >= 2 && item(2).kind_is(input::kinds::ENTE)) {
    const int given = item(2).ival;
    if (given != N)
      ShowLines({"** ATENCION: La numeracion del estado es incorrecta (" + Num(given, texts.numbering_width) + ")",
                 std::string("  Se cambia al número correcto ("_l1) + Num(N, texts.numbering_width) + ")"});
    title_item = 3;
  }
  // This test must come before pon: row N would not exist, and SinEstadosLibres passes an empty
  // view of the titles.
  if (N > capacity) {
    WriteError(" * ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (" + Num(capacity, 4) +
               std::string(texts.over_limit_close));
    WriteError(std::string(texts.over_limit_omit) + Num(N, 4) + " y los siguientes");
    found = 0;
    end = 1;
    return;
  }
  std::string title;
  if (title_item <= input::LINEA_DATOS.nitems && item(title_item).kind_is(input::kinds::TIRA))
    title = entre_comillas(item(title_item));
  tihc.pon(N, title);
}

BlockSearch AbreBloqueEstados(std::string_view short_form, std::string_view header, int length,
                              std::string_view mode, std::string_view what) {
  const BlockSearch where = LocateBlock(short_form, header, length, mode);
  // The block is located first, so the notice about missing simple states appears only when there
  // is a block to pass over.
  if (where != BlockSearch::Found || core::TAMMODELO.NumEstadosSimples > 0) return where;
  ShowLines({"* ATENCION * No se han definido Estados de Carga Simples",
             "  No se pueden definir Estados de Carga " + std::string(what) + ". No se consideran"});
  return BlockSearch::Absent;
}

int SinEstadosLibres(LectorCabecera header, int capacity, int last) {
  int found = 0, counter = last, end = 0;
  bool pending = false;
  // The counter starts at last, which is not below capacity, so a header found here is over the
  // limit and the empty view is not written.
  header(found, TitulosEstados{}, capacity, counter, pending, end);
  return core::STATUS != 0 ? 1 : 0;
}

int CierraEstados(std::string_view name, int free_states, int used, int states) {
  if (ReduceTitulos(states) != 0) return 1;
  // Just the rows that were read are kept: 39 reserved and 4 used removes 35.
  if (used > 0) return core::REDUCE(name, free_states - used, 0, 0) != 0 ? 1 : 0;
  return core::BORRA(name) != 0 ? 1 : 0;
}

void FalloLectura(std::string_view routine) {
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En " + std::string(routine));
}

// ---- combinations ---------------------------------------------------------------------

void OLCOMB(int& found, const TitulosEstados& tihc, int capacity, int& counter, bool& pending, int& end) {
  LeeCabeceraEstado(kTextosOLCOMB, found, tihc, capacity, counter, pending, end);
}

int LESCO(const PesosCombinacion& ESCO, int c, bool& pending) {
  input::LineaDatos& L = input::LINEA_DATOS;
  const auto error = [](std::string_view message) {
    Show(message);
    core::STATUS = 1;
    Show(CurrentLine());
    Show("** ERROR ** En LESCO");
  };
  if (NextLine(pending) != 0) {
    FalloLectura("LESCO");
    return 1;
  }
  for (;;) {
    // A word in first position belongs to the next header or block, so the line is handed back
    // unread.
    if (item(1).kind_is(input::kinds::ALFA)) {
      pending = true;  // the next header, or the end of the block
      return 0;
    }
    if (!item(1).kind_is(input::kinds::COMN)) {
      // Items are taken in pairs: "1 1.5 3 0.5" gives weight 1.5 to state 1 and 0.5 to state 3.
      // The continue for an undefined state skips its weight as well, so the pairs stay aligned.
      for (int k = 1; k <= L.nitems; k += 2) {
        const input::LineItem& state = item(k);
        if (!state.kind_is(input::kinds::ENTE)) {
          error("* ATENCION * El numero del estado simple debe ser entero");
          return 0;
        }
        if (state.ival <= 0) {
          error("* ATENCION * El numero de estado simple debe ser positivo");
          return 0;
        }
        if (state.ival > ESCO.necs) {
          WriteError(" * ATENCION * El estado simple " + Num(state.ival, 4) + " no esta definido");
          continue;
        }
        // A weight written with a double-precision exponent is a real too.
        const bool present = k + 1 <= L.nitems;
        if (!present || item(k + 1).num_class[0] != 'R')
          WriteError(" * ATENCION * El coeficiente de ponderacion debe ser REAL");
        // Adding makes a repeated state accumulate, for which ESCO must start at zero. A missing
        // weight adds 0, and a number that is not real is used after the warning.
        ESCO(c, state.ival) += present ? item(k + 1).dval : 0.0;
      }
    }
    if (NextLine(pending) != 0) {
      FalloLectura("LESCO");
      return 1;
    }
  }
}

int MLCOMB() {
  BarraEstado("Combinaciones ...");
  core::TamModelo& t = core::TAMMODELO;
  // Cleared first, so that each early return leaves no combined states counted.
  t.NumEstadosCombinados = 0;
  const auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En lectura de estados combinados");
    return 1;
  };

  // No weights of an earlier reading survive.
  int flag = 0;
  if (core::EXISTE("ESCO", flag) != 0 || (flag == 1 && core::BORRA("ESCO") != 0)) return fail();

  switch (AbreBloqueEstados(">COM", ">COMBINACIONES", 14, "TEXTO", "Combinados")) {
    case BlockSearch::Failed: return fail();
    case BlockSearch::Absent: return 0;
    case BlockSearch::Found: break;
  }

  const int necs = t.NumEstadosSimples;
  const int capacity = CAPMODELO.MaxEstados;
  const int free_states = capacity - necs;
  // With 60 simple states and a maximum of 99, 39 rows remain for combinations.
  if (free_states <= 0) return SinEstadosLibres(OLCOMB, capacity, necs);

  TitulosEstados tihc;
  if (AmpliaTitulos(capacity, tihc) != 0) return fail();
  int pos = 0;
  if (core::CREA_C("ESCO", "D", free_states, necs, 1, pos) != 0) return fail();
  // This view and tihc point into the pool, so no array may be created or resized while the loop
  // reads. That is why room for the full capacity is reserved here and cut back at the end.
  const PesosCombinacion esco{std::span<double>(core::DA(pos), static_cast<std::size_t>(free_states) * necs),
                              free_states, necs};

  int counter = necs, end = 0, last = 0;
  bool pending = false;
  while (end == 0) {
    int found = 0;
    OLCOMB(found, tihc, capacity, counter, pending, end);
    if (found == 0) continue;
    // Updated only for accepted headers, so an over-limit one is not counted. With 3 simple
    // states, the third header makes the counter 6 and last 3.
    last = counter - necs;
    if (LESCO(esco, last, pending) != 0) end = 1;
  }
  const int necc = last;
  t.NumEstadosCombinados = necc;

  // The arrays are cut to size even when lines had faults; STATUS is examined afterwards, so the
  // sizes agree with the count in either case.
  if (CierraEstados("ESCO", free_states, necc, necs + necc) != 0) return fail();
  return core::STATUS != 0 ? 1 : 0;
}

}  // namespace model_input

// The loads block reader: load states, their titles, self weight and the
// dispatch to the group readers.
#include "model_input/loads.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "model_input/bar_loads.hpp"
#include "model_input/thermal_loads.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Reads the load states of the data file into pool arrays. MLCARG finds the block, deletes what an
// earlier reading left, creates the arrays at full capacity, passes views of them to LCARG and
// finally cuts them to the states read. LCARG alternates OLCARG, which looks for the next state
// header, with LTICA, which reads that state's groups as OLTICA classifies their lines. A line
// that OLTICA cannot place is handed back to OLCARG through the shared pending flag. Failures
// travel in core::STATUS as well as in return values and error arguments, so callers test both.
const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

// The text of a quoted item as written on the line, without its quotes.
std::string quoted_text(const input::LineItem& it) {
  // rval packs two numbers: its whole part is the length and its hundredths the one-based start
  // column. 12.25 means 12 characters from column 25, taken from offset 24.
  const int length = static_cast<int>(it.rval);
  const int column = static_cast<int>((it.rval - static_cast<float>(length)) * 100.0f);
  const std::string_view line = input::LINEA_DATOS.line_text();
  // substr throws when its start lies beyond the text, so a column outside the line gives an empty
  // title instead. A length that runs past the end is simply cut by substr.
  if (column < 1 || static_cast<std::size_t>(column) > line.size() || length < 1) return {};
  std::string t(line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length)));
  if (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

// Deletes the per-state arrays of an earlier reading, so that no state of
// this model finds loads of another.
int delete_families(int capacity) {
  static constexpr std::array<std::string_view, 6> kStems{"NC", "FN", "NB", "FB", "NT", "FT"};
  std::string name;
  // Runs over the whole capacity rather than a former state count, which MLCARG has already set to
  // 0. An absent family is no failure; 1 means that a name or a pool service failed.
  for (int k = 1; k <= capacity; ++k)
    for (std::string_view stem : kStems) {
      int flag = 0;
      if (NombreFamilia(stem, k, name) != 0 || core::EXISTE(name, flag) != 0) return 1;
      if (flag == 1 && core::BORRA(name) != 0) return 1;
    }
  return 0;
}

// Deletes TIHC, TICA and VGRA where an earlier reading left them.
int delete_tables() {
  const auto drop = [](std::string_view name) {
    int flag = 0;
    if (core::EXISTE(name, flag) != 0) return 1;
    return flag == 1 ? core::BORRA(name) : 0;
  };
  // VGRA goes first because it lives under the prefix in force; the other two are found only after
  // the switch to the common prefix.
  if (drop("VGRA") != 0) return 1;
  PrefixGuard prefix;
  if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0 || drop("TICA") != 0 || drop("TIHC") != 0)
    return 1;
  return prefix.restore();
}

// The line and the routine's error notice after a line that cannot be read.
void read_failure(std::string_view routine) {
  // lPesoPropio and OLCARG return nothing, so STATUS is how their callers learn of the failure.
  core::STATUS = 1;
  Show(CurrentLine());
  Show("** ERROR ** En " + std::string(routine));
}

}  // namespace

int EstadosLibres() {
  const core::TamModelo& t = core::TAMMODELO;
  // Never negative: with a maximum of 99 and 60 + 30 + 12 states read, the difference of -3
  // becomes 0.
  return std::max(0, CAPMODELO.MaxEstados - t.NumEstadosSimples - t.NumEstadosCombinados - t.NumEnvolventes);
}

void lPesoPropio(TablasCargas& t, int gravity, int k, bool& pending) {
  if (NextLine(pending) != 0) {
    read_failure("lPesoPropio");
    return;
  }
  std::array<double, kComponentesGravedad> g{};
  // The clamp keeps the index inside the three entries of g. Components past n stay zero whatever
  // the line holds: with gravity = 2, the items 0 -9.81 5 give (0, -9.81, 0).
  const int n = std::clamp(gravity, 0, kComponentesGravedad);
  for (int j = 1; j <= n; ++j) g[static_cast<std::size_t>(j - 1)] = ItemIsNumber(j) ? RealItem(j) : 0.0;
  // A null vector only causes a notice; LTICA still marks the state as having self weight.
  if (std::all_of(g.begin(), g.end(), [](double v) { return v == 0.0; }))
    ShowLines({"Se ha introducido un vector gravedad nulo", "para el estado de carga " + Num(k, 3)});
  // Added, not assigned, so a second group of the same state accumulates: -9.81 and then -1.0
  // contribute -10.81 together.
  for (int j = 1; j <= kComponentesGravedad; ++j) t.gravedad(k, j) += g[static_cast<std::size_t>(j - 1)];
}

int OLTICA(int& point, int& self, int& bar, int& thermal, bool& pending, int& end) {
  point = self = bar = thermal = end = 0;
  if (NextLine(pending) != 0) {
    read_failure("OLTICA");
    return 1;
  }
  const std::string w1 = Palabra(1), w2 = Palabra(2), w3 = Palabra(3);
  const auto either = [&](std::string_view a) { return w2 == a || w3 == a; };
  // The order of the tests decides mixed lines: nodes win over bars when both words appear. The
  // keyword may be the second or third word, which admits the line with or without "EN" between;
  // TERM after CARG must be the second.
  if (w1 == "CARG" && either("NUDO"))
    point = 1;
  else if (w1 == "PESO")
    self = 1;
  else if (w1 == "CARG" && (either("BARR") || either("ELEM")))
    bar = 1;
  else if ((w1 == "CARG" && w2 == "TERM") || w1 == "TERM")
    thermal = 1;
  else {
    // Any unrecognised line ends the state, not just a header or the block end. After a stray line
    // OLCARG skips forward to the next header, so groups standing between the two are not read.
    end = 1;
    pending = true;  // the line goes back to OLCARG
  }
  return 0;
}

void LTICA(TablasCargas& t, int k, int components, int gravity, bool& pending, int& error) {
  // Within this loop only MLTERM can set error. The other readers report through STATUS, so a
  // return with error = 0 is not yet a success.
  error = 0;
  for (;;) {
    int point = 0, self = 0, bar = 0, thermal = 0, end = 0;
    if (OLTICA(point, self, bar, thermal, pending, end) != 0) return;
    if (end != 0) return;
    if (point != 0) {
      MLCARP(k, components, t.TICA, pending);
      if (core::STATUS != 0) return;
    } else if (self != 0) {
      lPesoPropio(t, gravity, k, pending);
      if (core::STATUS != 0) return;
      // Set to 1 rather than counted, and only after the vector has been read, so repeated groups
      // leave it at 1.
      t.TICA(2, k) = 1;
    } else if (bar != 0) {
      // A fault inside the group lets the state be read to its end; only
      // the end of the data file stops at once.
      if (MLCARB(k, components, t.TICA, pending) != 0) return;
    } else if (thermal != 0) {
      MLTERM(k, components, t.TICA, pending, error);
      if (error != 0) return;
    }
  }
}

void OLCARG(int& found, TablasCargas& t, int& count, bool& pending, int& end) {
  found = 0;
  end = 0;
  if (NextLine(pending) != 0) {
    read_failure("OLCARG");
    end = 1;
    return;
  }
  if (Palabra(1) != "ESTA") {
    if (IsBlockEnd()) end = 1;  // the line stays current for the next block
    return;                     // any other line is skipped
  }
  // Tested before count grows, so k never exceeds the rows of the arrays: with a capacity of 99,
  // the hundredth header ends the reading.
  if (count >= t.capacity) {
    WriteError(" * ATENCION * Se ha sobrepasado el maximo numero de estados admisibles (" + Num(t.capacity, 4) + ")");
    WriteError("   Se omite el estado" + Num(t.capacity + 1, 4) + " y los siguientes");
    end = 1;
    return;
  }
  found = 1;
  // The running count is the state's number; a number on the header serves only for the notice. A
  // second header numbered 5 is stored as state 2, with its title expected in item 3.
  const int k = ++count;
  int title_item = 2;
  if (item(2).kind_is(input::kinds::ENTE) && input::LINEA_DATOS.nitems >= 2) {
    const int given = item(2).ival;
    if (given != k)
      ShowLines({"** ATENCION: La numeracion del estado es incorrecta (" + Num(given, 3) + ")",
                 std::string("  Se cambia al número correcto ("_l1) + Num(k, 3) + ")"});
    title_item = 3;
  }
  std::string title;
  if (title_item <= input::LINEA_DATOS.nitems && item(title_item).kind_is(input::kinds::TIRA))
    title = quoted_text(item(title_item));
  // The copies below take 80 characters whatever the title's length, hence the padding. A title is
  // not contiguous in TIHC: with a capacity of 99, word 2 of state 1 starts at character offset
  // 396.
  title = core::padded(title, kLongitudTitulo);
  for (int w = 1; w <= kPalabrasTitulo; ++w)
    std::memcpy(t.titulo(k, w), title.data() + 4 * (w - 1), 4);
}

void LCARG(TablasCargas& t, int& error) {
  error = 0;
  std::fill(t.TIHC.begin(), t.TIHC.end(), ' ');
  int count = 0, end = 0;
  bool pending = false;
  const int components = core::GDLNUDO.GdlNudo;
  const int gravity = core::GDLNUDO.CoordsNudo;
  while (end == 0) {
    int found = 0;
    OLCARG(found, t, count, pending, end);
    if (core::STATUS != 0) return;
    // Nothing found means a skipped line or the end of the block; the loop condition tells which.
    if (found == 0) continue;
    LTICA(t, count, components, gravity, pending, error);
    if (error != 0 || core::STATUS != 0) return;
  }
  // Reached only after a complete reading. The earlier returns leave the 0 that MLCARG stored.
  core::TAMMODELO.NumEstadosSimples = count;
}

int MLCARG() {
  BarraEstado("Cargas ...");
  core::TAMMODELO.NumEstadosSimples = 0;
  const auto fail = [] {
    Show("** ERROR ** En lectura de cargas");
    core::STATUS = 1;
    return 1;
  };

  const int cap = std::max(1, CAPMODELO.MaxEstados);
  switch (LocateBlock(">CAR", ">CARGAS", 7, "TEXTO")) {
    case BlockSearch::Failed: return fail();
    case BlockSearch::Absent:
      Show("No se ha encontrado la instrucción >CARGAS"_l1);
      // No load state: nothing of an earlier reading may stand for one.
      return delete_families(cap) != 0 || delete_tables() != 0 ? fail() : 0;
    case BlockSearch::Found: break;
  }
  if (delete_families(cap) != 0) return fail();

  // TIHC and TICA are seen from every prefix; VGRA belongs to the data set
  // being read.
  TablasCargas t;
  t.capacity = cap;
  {
    PrefixGuard prefix;
    int ptihc = 0, ptica = 0;
    if (!prefix.ok() || prefix.set(kPrefijoComun, kPrefijoComun) != 0 ||
        core::CREA_C("TIHC", "A", cap, kPalabrasTitulo, 1, ptihc) != 0 || core::LIMPIA("TIHC") != 0 ||
        core::CREA_C("TICA", "E", kFilasTICA, cap, 1, ptica) != 0 || core::LIMPIA("TICA") != 0 ||
        prefix.restore() != 0)
      return fail();
    t.TIHC = std::span<char>(core::CHA(ptihc), static_cast<std::size_t>(cap) * kPalabrasTitulo * 4);
    t.TICA = TablaTICA{std::span<std::int32_t>(core::IA(ptica), static_cast<std::size_t>(cap) * kFilasTICA)};
  }
  int pvgra = 0;
  if (core::CREA_C("VGRA", "D", cap, kComponentesGravedad, 1, pvgra) != 0) return fail();
  t.VGRA = std::span<double>(core::DA(pvgra), static_cast<std::size_t>(cap) * kComponentesGravedad);

  int error = 0;
  LCARG(t, error);
  if (error != 0 || core::STATUS != 0) return fail();

  const int n = core::TAMMODELO.NumEstadosSimples;
  PrefixGuard prefix;
  if (!prefix.ok()) return fail();
  if (n > 0) {
    // REDUCE takes the amounts to cut, not the new sizes: with a capacity of 99 and 4 states, 95
    // go. States are the rows of VGRA and TIHC but the columns of TICA, hence the different
    // argument.
    if (core::REDUCE("VGRA", cap - n, 0, 0) != 0 || prefix.set(kPrefijoComun, kPrefijoComun) != 0 ||
        core::REDUCE("TICA", 0, cap - n, 0) != 0 || core::REDUCE("TIHC", cap - n, 0, 0) != 0)
      return fail();
  } else {
    // A block without any state ends with no arrays at all, as when the block is absent.
    if (core::BORRA("VGRA") != 0 || prefix.set(kPrefijoComun, kPrefijoComun) != 0 || core::BORRA("TICA") != 0 ||
        core::BORRA("TIHC") != 0)
      return fail();
  }
  if (prefix.restore() != 0) return fail();
  return 0;
}

}  // namespace model_input

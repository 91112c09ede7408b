// The envelopes block reader: headers, member lists and criteria.
#include "model_input/envelopes.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/data_line.hpp"
#include "input/line_items.hpp"
#include "input/number_lists.hpp"
#include "model_input/line_grammar.hpp"

namespace model_input {

using namespace core::literals;

namespace {

// Numbers a member list may give before the states outside the model are
// left out (the reader's list buffer).
constexpr int kCapacidadMiembros = input::kListBuffer;

constexpr std::array<std::string_view, 10> kCriterios{"MINA", "MAXA", "ABMI", "ABMA", "MINN",
                                                      "MAXN", "MINP", "MAXP", "MINI", "MAXI"};

constexpr TextosCabecera kTextosOLENVO{4, ")", "  Se omite el estado ", "OLENVO"};

const input::LineItem& item(int k) { return input::LINEA_DATOS.item(k); }

// n right-justified in at least 4 columns.
std::string numero(std::int64_t n) {
  const std::string plain = std::to_string(n);
  return Num(n, std::max<int>(4, static_cast<int>(plain.size()) + 1));
}

// The notice of the members of envelope N outside 1..base, one per run of
// consecutive numbers; refused is ascending.
void avisa_miembros(const std::vector<std::int32_t>& refused, int N, int base) {
  for (std::size_t i = 0; i < refused.size();) {
    std::size_t j = i;
    while (j + 1 < refused.size() && refused[j + 1] - refused[j] <= 1) ++j;
    const std::string first =
        i == j || refused[i] == refused[j]
            ? "* ATENCION * Estado de carga" + numero(refused[i]) + std::string(" no válido en la envolvente"_l1)
            : "* ATENCION * Estados de carga" + numero(refused[i]) + " a" + numero(refused[j]) +
                  std::string(" no válidos en la envolvente"_l1);
    ShowLines({first + numero(N),
               "  Deben ser estados simples o combinados (1 a" + numero(base) + "); no se consideran"});
    i = j + 1;
  }
}

// Deletes the member lists of an earlier reading.
int borra_listas(int capacity) {
  std::string name(4, ' ');
  for (int k = 1; k <= capacity; ++k) {
    int flag = 0;
    if (core::NOMBRE("LE", k, name) != 0 || core::EXISTE(name, flag) != 0) return 1;
    if (flag == 1 && core::BORRA(name) != 0) return 1;
  }
  return 0;
}

}  // namespace

void OLENVO(int& found, const TitulosEstados& tihc, int capacity, int& counter, bool& pending, int& end) {
  LeeCabeceraEstado(kTextosOLENVO, found, tihc, capacity, counter, pending, end);
}

int MLEEN(int base, int N, bool& pending) {
  std::string name(4, ' ');
  int flag = 0;
  if (core::NOMBRE("LE", N, name) != 0 || core::EXISTE(name, flag) != 0 ||
      (flag == 1 && core::BORRA(name) != 0)) {
    FalloLectura("MLEEN");
    return 1;
  }
  if (NextLine(pending) != 0) {
    FalloLectura("MLEEN");
    return 1;
  }
  // A line without items hands the list to the next line, as the list
  // analysis does; read it here so that the word "TODO" is seen below.
  if (item(1).kind_is(input::kinds::COMN) && input::LeeLineaDatos() != 0) {
    FalloLectura("MLEEN");
    return 1;
  }

  // The numbers are taken as written and those outside the model's simple
  // and combined states are left out, never moved to the nearest state;
  // "TODO" names every state that may be a member.
  const char c = item(1).text[0];
  const bool todo = item(1).kind_is(input::kinds::ALFA) && (c == 'T' || c == 't');
  std::vector<std::int32_t> numbers(static_cast<std::size_t>(todo ? std::max(base, 1) : kCapacidadMiembros));
  int count = 0, error = 0;
  input::AnalizaLista(1, numbers, count, todo ? 1 : input::kListLow, todo ? base : input::kListHigh, "SI", error);
  numbers.resize(static_cast<std::size_t>(std::max(count, 0)));
  std::vector<std::int32_t> members, refused;
  for (std::int32_t v : numbers) (v >= 1 && v <= base ? members : refused).push_back(v);
  avisa_miembros(refused, N, base);

  if (members.empty()) return 0;
  int pos = 0;
  const int m = static_cast<int>(members.size());
  if (core::CREA(name, "E", m, 1, 1, pos) != 0) {
    FalloLectura("MLEEN");
    return 1;
  }
  std::copy(members.begin(), members.end(), core::IA(pos));
  return 0;
}

int LECRIT(const CriteriosEnvolvente& CRIT, int e, bool& pending) {
  if (NextLine(pending) != 0) {
    FalloLectura("lectura de criterios de envolventes");
    return 1;
  }
  const int n = input::LINEA_DATOS.nitems;
  for (int k = 1; k <= kCriteriosEnvolvente; ++k) {
    if (k > n) {
      std::memcpy(CRIT.at(e, k), "    ", 4);
      continue;
    }
    const std::string word = core::upper_az(item(k).text4());
    if (std::find(kCriterios.begin(), kCriterios.end(), word) == kCriterios.end()) {
      const std::string message =
          core::list_directed({"Criterio", k, " desconocido (", item(k).text4(), ")"});
      ShowLines({message});
      FalloLectura("lectura de criterios de envolventes");
      return 0;
    }
    std::memcpy(CRIT.at(e, k), word.data(), 4);
  }
  return 0;
}

int MLENVO() {
  BarraEstado("Envolventes ...");
  core::TamModelo& t = core::TAMMODELO;
  t.NumEnvolventes = 0;
  const int capacity = CAPMODELO.MaxEstados;
  const auto fail = [] {
    core::STATUS = 1;
    Show("** ERROR ** En MLENVO");
    return 1;
  };

  // Nothing of an earlier reading survives.
  int flag = 0;
  if (core::EXISTE("CRIT", flag) != 0 || (flag == 1 && core::BORRA("CRIT") != 0) ||
      borra_listas(capacity) != 0)
    return fail();

  switch (AbreBloqueEstados(">ENV", ">ENV", 4, "LINEA", "Envolventes")) {
    case BlockSearch::Failed: return fail();
    case BlockSearch::Absent: return 0;
    case BlockSearch::Found: break;
  }

  const int base = t.NumEstadosSimples + t.NumEstadosCombinados;
  const int free_states = capacity - base;
  if (free_states <= 0) return SinEstadosLibres(OLENVO, capacity, base);

  TitulosEstados tihc;
  if (AmpliaTitulos(capacity, tihc) != 0) return fail();
  int pos = 0;
  if (core::CREA_C("CRIT", "A", free_states, kCriteriosEnvolvente, 1, pos) != 0) return fail();
  const CriteriosEnvolvente crit{
      std::span<char>(core::CHA(pos), static_cast<std::size_t>(free_states) * kCriteriosEnvolvente * 4),
      free_states};

  int counter = base, end = 0, last = 0;
  bool pending = false;
  while (end == 0) {
    int found = 0;
    OLENVO(found, tihc, capacity, counter, pending, end);
    if (found == 0) continue;
    if (MLEEN(base, counter, pending) != 0) break;
    last = counter - base;
    if (LECRIT(crit, last, pending) != 0) end = 1;
  }
  const int nece = last;
  t.NumEnvolventes = nece;

  if (CierraEstados("CRIT", free_states, nece, base + nece) != 0) return fail();
  return core::STATUS != 0 ? 1 : 0;
}

}  // namespace model_input

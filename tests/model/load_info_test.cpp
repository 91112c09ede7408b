// The load-state information service: every order on one small model, the
// refusals, the owner prefix and the position registry.
#include "model/load_info.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "model/info_services.hpp"
#include "platform/message_box.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

// Unit numbers of the errors and warnings files. SetUp opens them through files_, and warnings()
// reads the second one back.
constexpr int kErr = 81, kAvs = 82;

// Two simple states, one combination (state 3) and one envelope (state 4):
//   state 1 "Permanente": gravity (0, 0, -9.81); point loads on nodes 3 and
//     5; bar loads on element 2 (uniform) and element 4 (point, then
//     fixed-end forces); thermal loads on elements 2 and 4;
//   state 2 "Viento": no loads at all;
//   state 3 "Combinada" = 1.35 x state 1 + 1.5 x state 2;
//   state 4 "Envolvente" over states 1 and 2 with criteria MAXI MINI.
class LoadInfo : public testing::Test {
 protected:
  // The order matters: the global records are cleared before the files are opened, and the pool is
  // initialised before build() creates arrays in it.
  void SetUp() override {
    core::FICHSES = {};
    core::ESTADO = {};
    core::TAMMODELO = {};
    core::STATUS = 0;
    ASSERT_NO_FATAL_FAILURE(files_.open());
    ASSERT_EQ(core::INIMD(), 0);
    core::UNIMD();
    platform::clear_message_boxes();
    build();
    // build() leaves "Ulvo90  " in force. Changing to another prefix here means the service must
    // reach its arrays from a foreign prefix and put the caller's back, which the tests check
    // through prefix().
    core::PONPREF("Vort", "ane ");
  }
  void TearDown() override {
    files_.close();
    core::FICHSES = {};
    core::TAMMODELO = {};
    core::ESTADO = {};
    core::INIMD();
  }

  std::string path(int unit) const { return files_.path(unit); }
  // The flush comes first because the file is read through a separate stream, which would miss
  // records still held in the unit's buffer. The file grows during a test, so callers that want
  // the lines of one call compare counts before and after it.
  std::vector<std::string> warnings() {
    core::flush_unit(kAvs);
    std::ifstream in(path(kAvs), std::ios::binary);
    std::vector<std::string> out;
    // Without the leading blank of each record.
    for (std::string l; std::getline(in, l);) {
      const std::string_view t = core::trimmed(l);
      // For a blank record find_first_not_of returns npos, and substr would throw on it. Taking
      // the smaller of npos and the length gives an empty string instead, so a blank record still
      // counts as a line.
      out.emplace_back(t.substr(std::min(t.find_first_not_of(' '), t.size())));
    }
    return out;
  }

  // Creates an array under the prefix in force and fills it column by column. In VGRA, 2 x 3 with
  // {0, 0, 0, 0, -9.81, 0}, row 1 is therefore (0, 0, -9.81) and row 2 is zero. T must agree with
  // the type letter, double with "D" and a 32-bit integer with "E", and values must not hold more
  // than nf * nc entries because the copy has no bound.
  template <class T>
  static T* make(std::string_view name, std::string_view type, int nf, int nc, std::initializer_list<T> values) {
    int pos = 0;
    EXPECT_EQ(core::CREA(name, type, nf, nc, 1, pos), 0) << name;
    T* p = nullptr;
    if constexpr (std::is_same_v<T, double>)
      p = core::DA(pos);
    else
      p = core::IA(pos);
    std::copy(values.begin(), values.end(), p);
    return p;
  }
  // Stores text rows as four-character words in column order: word w of row r starts at byte 4 *
  // (r + w * nf). With the 4 rows of TIHC, the "anen" of "Permanente" (r = 0, w = 1) goes to byte
  // 16. The list needs at least nf rows; short texts are filled with blanks.
  static void words(std::string_view name, int nf, int nc, const std::vector<std::string>& rows) {
    int pos = 0;
    ASSERT_EQ(core::CREA(name, "A", nf, nc, 1, pos), 0);
    char* a = core::CHA(pos);
    std::memset(a, ' ', static_cast<std::size_t>(4 * nf * nc));
    for (int r = 0; r < nf; ++r) {
      const std::string t = core::padded(rows[static_cast<std::size_t>(r)], static_cast<std::size_t>(4 * nc));
      for (int w = 0; w < nc; ++w) std::memcpy(a + 4 * (r + w * nf), t.data() + 4 * w, 4);
    }
  }

  // The titles are created under the prefix "####" "####" and the load arrays under "Ulvo90  ", so
  // a test that deletes one must first select the matching prefix. The three counts set the state
  // numbers: 1 and 2 simple, 3 combined, 4 envelope.
  void build() {
    core::TAMMODELO.NumEstadosSimples = 2;
    core::TAMMODELO.NumEstadosCombinados = 1;
    core::TAMMODELO.NumEnvolventes = 1;
    core::PONPREF("####", "####");
    words("TIHC", 4, 20, {"Permanente", "Viento", "Combinada", "Envolvente"});
    core::PONPREF("Ulvo", "90  ");
    make<double>("VGRA", "D", 2, 3, {0, 0, 0, 0, -9.81, 0});
    // FN01 has one column of six components for each node listed here, in the same order: node 3
    // takes 1 to 6 and node 5 takes (0, 0, -7, 0, 0, 0).
    make<std::int32_t>("NC01", "E", 1, 2, {3, 5});
    make<double>("FN01", "D", 6, 2, {1, 2, 3, 4, 5, 6, 0, 0, -7, 0, 0, 0});
    // Read by columns this gives (2, 2), (4, 1) and (4, 6), an element and its load type. FB01
    // keeps its columns of 12 values in the same order, so the second load of element 4 is the
    // third column.
    make<std::int32_t>("NB01", "E", 2, 3, {2, 2, 4, 1, 4, 6});
    make<double>("FB01", "D", 12, 3,
                 {0, -5, 0, 0, 0, 0, 0.5, 0.25, 0, 0, 0, 0,         // element 2, uniform
                  0, -10, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 0,           // element 4, point
                  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});          // element 4, fixed-end forces
    make<std::int32_t>("NT01", "E", 2, 1, {2, 4});
    make<double>("FT01", "D", 1, 2, {25, 30});
    make<double>("ESCO", "D", 1, 2, {1.35, 1.5});
    // Eight characters fill two of the twelve words; the other ten stay blank, which is what the
    // CRIT case expects to get back.
    words("CRIT", 1, 12, {"MAXIMINI"});
    make<std::int32_t>("LE04", "E", 2, 1, {1, 2});
  }

  // The error flag starts at -1, a value no test accepts, so a call that never sets it cannot pass
  // for a success or for a refusal.
  struct Answer {
    int ierr = -1;
    std::vector<std::int32_t> ires;
    std::vector<double> dres;
    std::string cres;
  };
  // One question; the results start at -7 so that what is left unchanged shows.
  static Answer ask(std::string_view order, int ICAR, int IE = 0, int K = 0) {
    Answer a;
    // 99 entries leave room beyond the longest answer, 12 values, so the entry just after an
    // answer can be checked for the untouched -7.
    a.ires.assign(99, -7);
    a.dres.assign(99, -7.0);
    a.cres = "sin tocar";
    // The service takes the element before the state, while ask() takes the state first. Keep this
    // crossing in mind when adding cases.
    model::InfCargas(IE, ICAR, K, order, a.ires, a.dres, a.cres, a.ierr);
    return a;
  }
  static std::string prefix() {
    std::string a(4, ' '), b(4, ' ');
    core::COGPREF(a, b);
    return a + b;
  }
  // Packs up to four characters into an integer with their bytes as they lie in memory, since
  // criteria come back through the integer results. Shorter words are filled with blanks, so
  // word_of("    ") is the blank word and not zero.
  static std::int32_t word_of(std::string_view w) {
    std::int32_t v = 0;
    std::memcpy(&v, core::padded(w, 4).data(), 4);
    return v;
  }

  testsupport::StandardFiles files_{"vortane_loadinfo", {.err = kErr, .avs = kAvs}};
};

// An empty ires or dres means that the array must stay untouched from its first entry, because the
// check looks at the entry just after the expected ones.
struct OrderCase {
  const char* order;
  int ICAR, IE, K;
  std::vector<std::int32_t> ires;  // leading entries expected
  std::vector<double> dres;
  const char* cres;  // nullptr: left unchanged
};

TEST_F(LoadInfo, EveryOrderAnswersFromTheArrays) {
  std::vector<std::int32_t> criteria(12, word_of("    "));
  criteria[0] = word_of("MAXI");
  criteria[1] = word_of("MINI");
  // Besides the plain answers, the cases fix three rules: "NHCxyz" and "NTCAEXYZ" are accepted
  // with their extra letters, a node or element without loads answers zero and no error, and K
  // counts the loads of one element, so element 4 with K = 2 gives the type 6 load.
  const std::vector<OrderCase> cases{
      {"NECS", 1, 0, 0, {2}, {}, nullptr},
      {"NECS   ", 1, 0, 0, {2}, {}, nullptr},
      {"NECC", 1, 0, 0, {1}, {}, nullptr},
      {"NECE", 1, 0, 0, {1}, {}, nullptr},
      {"NHC", 1, 0, 0, {4}, {}, nullptr},
      {"NHCxyz", 1, 0, 0, {4}, {}, nullptr},
      {"TIHC", 2, 0, 0, {}, {}, "Viento"},
      {"TIHC", 4, 0, 0, {}, {}, "Envolvente"},
      {"VGRA", 1, 0, 0, {}, {0, 0, -9.81}, nullptr},
      {"VGRA", 2, 0, 0, {}, {0, 0, 0}, nullptr},
      {"NTCAN", 1, 0, 0, {2}, {}, nullptr},
      {"NTCAN", 2, 0, 0, {0}, {}, nullptr},
      {"DCAN", 1, 5, 0, {1}, {0, 0, -7, 0, 0, 0}, nullptr},
      {"DCAN", 1, 4, 0, {0}, {0, 0, 0, 0, 0, 0}, nullptr},
      {"DCAN", 2, 3, 0, {0}, {0, 0, 0, 0, 0, 0}, nullptr},
      {"NTCAE", 1, 0, 0, {3}, {}, nullptr},
      {"NTCAEXYZ", 1, 0, 0, {3}, {}, nullptr},
      {"NTCAE", 3, 0, 0, {0}, {}, nullptr},
      {"NCAE", 1, 4, 0, {2}, {}, nullptr},
      {"NCAE", 1, 7, 0, {0}, {}, nullptr},
      {"TDCAE", 1, 2, 1, {2}, {0, -5, 0, 0, 0, 0, 0.5, 0.25, 0, 0, 0, 0}, nullptr},
      {"TDCAE", 1, 4, 2, {6}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, nullptr},
      {"NTCTE", 1, 0, 0, {2}, {}, nullptr},
      {"DCTE", 1, 4, 0, {}, {30}, nullptr},
      {"DCTE", 1, 3, 0, {}, {0}, nullptr},
      {"Combinaciones", 3, 0, 0, {}, {1.35, 1.5}, nullptr},
      {"Envolventes", 1, 0, 0, {1}, {1.0}, nullptr},
      {"NECEE", 4, 0, 0, {2}, {}, nullptr},
      {"NECEE", 1, 0, 0, {1}, {}, nullptr},
      {"ECEE", 4, 0, 0, {1, 2}, {}, nullptr},
      {"CRIT", 4, 0, 0, criteria, {}, nullptr},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " state " + std::to_string(c.ICAR));
    const Answer a = ask(c.order, c.ICAR, c.IE, c.K);
    EXPECT_EQ(a.ierr, 0);
    EXPECT_EQ(std::vector<std::int32_t>(a.ires.begin(), a.ires.begin() + static_cast<std::ptrdiff_t>(c.ires.size())), c.ires);
    // The entry after the expected ones must still be -7, so an order that writes too much fails
    // here even when its leading values are right.
    EXPECT_EQ(a.ires[c.ires.size()], -7);
    EXPECT_EQ(std::vector<double>(a.dres.begin(), a.dres.begin() + static_cast<std::ptrdiff_t>(c.dres.size())), c.dres);
    EXPECT_EQ(a.dres[c.dres.size()], -7.0);
    if (c.cres) {
      EXPECT_EQ(a.cres, core::padded(c.cres, 80));
    } else {
      EXPECT_EQ(a.cres, "sin tocar");
    }
    EXPECT_EQ(prefix(), "Vortane ");
  }
  // Asking NTCAE for combined state 3 succeeds with 0 loads, so this line in the warnings file is
  // the only sign that the question did not apply.
  const auto w = warnings();
  EXPECT_TRUE(std::find(w.begin(), w.end(), "No hay NTCAE para Estados combinados o envolventes") != w.end());
}

// With no envelopes in the model, CRIT succeeds and writes nothing. While one envelope exists, the
// same order for combined state 3 is refused, as the refusal cases show.
TEST_F(LoadInfo, CriteriaWithoutEnvelopesLeaveTheResultAlone) {
  core::TAMMODELO.NumEnvolventes = 0;
  const Answer a = ask("CRIT", 1);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(a.ires[0], -7);
}

struct Refusal {
  const char* order;
  int ICAR, IE, K;
  std::vector<std::string> lines;  // the notice, in the warnings file
};

// The line of an order the service does not know.
std::string refused(std::string_view order) {
  // The order is padded to 20 characters before the tail, so "necs" is followed by 16 blanks and
  // then the tail's own blank.
  return "Orden: " + core::padded(order, 20) + std::string(" no válida"_l1);
}

TEST_F(LoadInfo, RefusalsNameTheOrder) {
  const std::string head = std::string("En comprobaciones de información de cargas. Orden: "_l1);
  const std::string state_tail = std::string(" no válido"_l1);
  const std::string simples = std::string("Número de Estados de carga simples:   2"_l1);
  // The valid range depends on the order: TIHC takes states 1 to 4, VGRA stops at the 2 simple
  // ones and "Combinaciones" refuses a simple state. A load number beyond the element's count is
  // refused too, as K = 3 where element 4 has 2. Only the lines listed are compared, so a case may
  // give just the start of its notice.
  const std::vector<Refusal> cases{
      {"NTCAX", 1, 0, 0, {refused("NTCAX"), std::string("En Información de cargas (eInfCargas)"_l1)}},
      {"necs", 1, 0, 0, {refused("necs")}},
      {"NECSX", 1, 0, 0, {refused("NECSX")}},
      {"A_IM", 1, 0, 0, {refused("A_IM")}},
      {"C_IM", 1, 0, 0, {refused("C_IM")}},
      {"VGRA", 3, 0, 0, {head + "VGRA", "Estado de carga:   3" + state_tail, simples}},
      {"Combinaciones", 1, 0, 0, {head + "Combinaciones", "Estado de carga:   1" + state_tail, simples}},
      {"TIHC", 5, 0, 0, {head + "TIHC", "Estado de carga:   5" + state_tail, simples}},
      {"TIHC", 0, 0, 0, {head + "TIHC", "Estado de carga:   0" + state_tail}},
      {"DCAN", -1, 1, 0, {head + "DCAN", "Estado de carga:  -1" + state_tail}},
      {"ECEE", 2, 0, 0, {head + "ECEE", "Estado de carga:   2" + state_tail}},
      {"CRIT", 3, 0, 0, {head + "CRIT", "Estado de carga:   3" + state_tail}},
      {"TDCAE", 1, 4, 3, {head + "TDCAE", std::string("Carga:   3 no válida"_l1), "Numero de cargas del elemento     4:   2"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.order) + " state " + std::to_string(c.ICAR));
    // The warnings of earlier cases stay in the file; this count marks where the lines of the
    // present case begin.
    const std::size_t before = warnings().size();
    const Answer a = ask(c.order, c.ICAR, c.IE, c.K);
    EXPECT_EQ(a.ierr, 1);
    EXPECT_EQ(prefix(), "Vortane ") << "the caller's prefix comes back after a failure";
    const auto w = warnings();
    ASSERT_GE(w.size(), before + c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(w[before + i], c.lines[i]);
  }
}

TEST_F(LoadInfo, MissingArraysFailTheCall) {
  // An envelope state whose member list is absent fails every question.
  core::PONPREF("Ulvo", "90  ");
  // Deletion acts under the prefix in force, hence the change to "Ulvo90  " before it and the
  // return to the caller's prefix after it.
  ASSERT_EQ(core::BORRA("LE04"), 0);
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(ask("NECS", 4).ierr, 1);
  // State 1 has no member list to look up, so the same question still succeeds once LE04 is gone.
  EXPECT_EQ(ask("NECS", 1).ierr, 0);
  // Without titles the service fails.
  core::PONPREF("####", "####");
  ASSERT_EQ(core::BORRA("TIHC"), 0);
  core::PONPREF("Vort", "ane ");
  EXPECT_EQ(ask("NECS", 1).ierr, 1);
  EXPECT_EQ(prefix(), "Vortane ");
}

TEST_F(LoadInfo, ResultLargerThanTheCallersArrayFails) {
  // Sizes chosen around the two answers: the 12 values of a bar load do not fit in 6 places and
  // the call fails, while the 6 components of a point load fit exactly.
  std::array<std::int32_t, 1> ires{};
  std::array<double, 6> dres{};
  std::string cres;
  int ierr = -1;
  model::InfCargas(4, 1, 2, "TDCAE", ires, dres, cres, ierr);
  EXPECT_EQ(ierr, 1);
  model::InfCargas(5, 1, 0, "DCAN", ires, dres, cres, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(dres[2], -7);
}

TEST_F(LoadInfo, FullPositionRegistryNeverFailsAnAnsweredCall) {
  // Takes up the registry with distinct words from 1001 upwards, leaving no slot for the service's
  // own registration.
  for (int k = 1; k <= core::kRegistrySlots; ++k) {
    int flag = 0;
    core::PUNTMD("OTRO", "PPMD", 1000 + k, flag);
    ASSERT_EQ(flag, 0);
  }
  const Answer a = ask("NTCAN", 1);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(a.ires[0], 2);
  EXPECT_EQ(model::palabra_registro(model::RegMem::Cargas), 0) << "looked up again on the next call";

  // With room, the service holds one registration and replaces it call by call.
  int flag = 0;
  // Uses word 1001, the one the first turn of the loop registered, to make the room the service
  // needs.
  core::PUNTMD("OTRO", "QPMD", 1001, flag);
  EXPECT_EQ(ask("NTCAN", 1).ierr, 0);
  const int word = model::palabra_registro(model::RegMem::Cargas);
  EXPECT_GT(word, 0);
  EXPECT_EQ(ask("DCTE", 1, 4).ierr, 0);
  // A different order keeps the same registry word, so repeated questions do not use up one slot
  // after another.
  EXPECT_EQ(model::palabra_registro(model::RegMem::Cargas), word);
  core::PUNTMD("CARG", "EMMD", word, flag);
  EXPECT_EQ(flag, 0);
}

}  // namespace

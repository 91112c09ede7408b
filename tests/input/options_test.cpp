#include "input/options.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "input/switches.hpp"
#include "platform/clock.hpp"
#include "platform/message_box.hpp"
#include "options_fixture.hpp"

namespace {

using namespace core::literals;
namespace fs = std::filesystem;

constexpr int kErr = 91, kAvs = 92, kEvd = 93, kSal = 94;

// A fresh pool as the start-up leaves it before the option set-up: global
// prefix, order tables, standard files open in a temporary folder, the
// configuration settings at their defaults.
class Options : public input_test::OptionsTest {
 protected:
  Options() : OptionsTest("vortane_options", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OptionsTest::SetUp());
    input::INTERRUPTORES = {1, 1, 1, 1};  // the set-up must clear them
  }

  std::string file_text(int unit) {
    std::string all;
    for (const std::string& r : records(unit)) all += r + "\n";
    return all;
  }

};

// Every option array: name, pool type word, initial value as text (texts
// blank-padded to 4, numbers as the C++ literal of their value).
struct Opcion {
  const char* name;
  const char* type;
  const char* value;
};
const std::vector<Opcion> kOpciones = {
    {"NITSR0", "E", "0"},      {"NITSR1", "E", "0"},      {"EXPRT", "D", "0.75"},   {"EXPRE", "D", "0.75"},
    {"EXPRD", "D", "0.75"},    {"MAXVSR", "D", "-1.0"},   {"SRDISC", "L", "F"},     {"METO", "A4", "DIEX"},
    {"ALGO", "A4", "NLPQ"},    {"ACC", "D", "0.001"},     {"MAXF", "E", "10"},      {"MAXI", "E", "40"},
    {"MODE", "E", "12"},       {"NRIT", "E", "10"},       {"COOS", "A4", "SI  "},   {"MCOOS", "A4", "AUTO"},
    {"MAXOS", "E", "-1"},      {"APRO", "A", "SHA "},     {"ERFU", "D", "0.0001"},  {"ERVA", "D", "0.0001"},
    {"MAXS", "E", "40"},       {"LIMOV", "A", "SI  "},    {"TLIMS", "A", "VMIN"},   {"TLIMS2", "A", "VMIN"},
    {"IMPLV", "A", "NO  "},    {"IMPVV", "A", "NO  "},    {"INCV", "D", "0.1"},     {"INCI", "D", "0.1"},
    {"INCV2", "D", "0.1"},     {"INCI2", "D", "0.1"},     {"FACLV", "D", "1.0"},    {"EXPLV", "D", "1.0"},
    {"MINI", "D", "0.0"},      {"MINS", "D", "0.0"},      {"ESCALV", "A", "NO  "},  {"MAXVP", "D", "-0.3"},
    {"PGPA", "D", "1.0"},      {"PMIN", "D", "0.0"},      {"PMAX", "D", "2.0"},     {"TMM", "D", "0.25"},
    {"STMM", "D", "0.75"},     {"RLMM", "D", "0.75"},     {"EPSD", "D", "1.0E-7"},  {"DDESP", "A4", "NO  "},
    {"DREAC", "A4", "NO  "},   {"EPSO", "D", "0.0"},
};

// The value of a one-element option, as the table above writes it.
std::string valor(const Opcion& o) {
  const std::string type = o.type;
  if (type == "E") {
    std::int32_t v = 0;
    if (core::LECMDE_1(o.name, v) != 0) return "<falta>";
    return std::to_string(v);
  }
  if (type == "D") {
    double v = 0;
    if (core::LECMDD_1(o.name, v) != 0) return "<falta>";
    return v == std::stod(o.value) ? o.value : std::to_string(v);
  }
  if (type == "L") {
    bool v = false;
    if (core::LECMDL_1(o.name, v) != 0) return "<falta>";
    return v ? "T" : "F";
  }
  std::string v;
  if (core::LECMDA_1(o.name, v, 4) != 0) return "<falta>";
  return v;
}

std::string elementos(std::string_view table) {
  int pos = 0, count = 0;
  if (input::BuscaTablaCodigos(table, pos, count) != 0) return "<falta>";
  return std::string(core::CHA(pos), static_cast<std::size_t>(count) * 4);
}

// Everything the set-up gives a value to, for comparing two set-ups.
std::map<std::string, std::string> estado() {
  std::map<std::string, std::string> s;
  for (const Opcion& o : kOpciones) s[o.name] = valor(o);
  for (const char* t : {"ODER", "OSOP", "DAT_IRD", "DAT_IRO"}) s[t] = elementos(t);
  const auto& sw = input::INTERRUPTORES;
  s["switches"] = std::to_string(sw.VA) + std::to_string(sw.ECO) + std::to_string(sw.CHEDAT) +
                  std::to_string(sw.REPFU);
  const auto& cp = input::ParamsCP;
  s["ParamsCP"] = cp.TITU + cp.IDPU + cp.TIPP_OPT + cp.ID_MOD + cp.TIPEJ + cp.PAEF + cp.SISUNI + cp.TIPEST;
  const auto& an = input::ParamsAnalisis;
  s["ParamsAnalisis"] = an.TIPAN + an.METAN + std::to_string(an.NEC) + std::to_string(an.NINC) + an.GD + an.GFA +
                        std::to_string(an.FACM) + std::to_string(an.TOLC);
  s["NOMPROG"] = input::NOMPROG;
  return s;
}

TEST_F(Options, EveryOptionHoldsItsInitialValueAfterTheSetUp) {
  std::vector<std::tuple<int, std::string, std::string>> bar;
  core::HOOKS.EscBarraEstado = [&](int part, std::string_view mode, std::string_view text, int) {
    bar.emplace_back(part, std::string(mode), std::string(text));
  };
  input::ParamsCP.TITU = core::padded("Portico anterior", 80);
  input::ParamsCP.IDPU = "CIM1";
  input::ParamsCP.TIPEJ = "OPTIM   ";
  input::ParamsCP.TIPPROB = "DISE";
  input::ParamsAnalisis.TIPAN = "NOLI";
  input::ParamsAnalisis.NINC = 20;
  input::NOMPROG = "PORTICO ";
  core::CABECERA.TITU = "Portico anterior";

  input::LecturaConfig();

  for (const Opcion& o : kOpciones) {
    SCOPED_TRACE(o.name);
    int nf = 0, nc = 0, np = 0, length = 0;
    std::string type;
    ASSERT_EQ(core::TAMANO(o.name, nf, nc, np, type, length), 0);
    EXPECT_EQ(core::trimmed(type), o.type);
    EXPECT_EQ(nf * nc * np, 1);
    EXPECT_EQ(valor(o), o.value);
  }
  for (const char* list : {"DAT_IRD", "DAT_IRO"}) {
    int nf = 0, nc = 0, np = 0, length = 0;
    std::string type;
    ASSERT_EQ(core::TAMANO(list, nf, nc, np, type, length), 0);
    EXPECT_EQ(std::make_tuple(nf, nc, np, std::string(core::trimmed(type))), std::make_tuple(15, 1, 1, std::string("A")));
  }
  EXPECT_EQ(elementos("DAT_IRD"), "ITTOVDISFOBJREST" + std::string(44, ' '));
  EXPECT_EQ(elementos("DAT_IRO"), "ITFI" + std::string(56, ' '));
  int flag = 0;
  core::EXISTE("TRAZAT", flag);
  EXPECT_EQ(flag, 1);

  // Order tables: ODER 1..4 and OSOP 1, 2 set, the rest as the order set-up left it.
  EXPECT_EQ(elementos("ODER"), "DFF DFF AUTONO  " + std::string(44, '*'));
  EXPECT_EQ(elementos("OSOP"), "NO  DFC " + std::string(52, '*'));

  EXPECT_EQ(estado()["switches"], "0000");
  EXPECT_EQ(input::NOMPROG, "VORTANE ");
  const auto& cp = input::ParamsCP;
  EXPECT_EQ(cp.TITU, std::string(80, ' '));
  EXPECT_EQ(core::padded(core::CABECERA.TITU, 80), std::string(80, ' '));
  EXPECT_EQ(std::tie(cp.IDPU, cp.TIPP_OPT, cp.ID_MOD, cp.TIPEJ, cp.PAEF),
            std::make_tuple("TOEF", "PROR", "********", "AMEF    ", "ULVO"));
  EXPECT_EQ(std::tie(cp.SISUNI, cp.TIPEST), std::make_tuple("SI  ", "EE_NR   "));
  EXPECT_EQ(cp.TIPPROB, "DISE");  // only the control-block reader sets the problem kind
  const auto& an = input::ParamsAnalisis;
  EXPECT_EQ(std::tie(an.TIPAN, an.METAN, an.GD, an.GFA), std::make_tuple("LINE", "INCR", "NO  ", "NO  "));
  EXPECT_EQ(std::tie(an.NEC, an.NINC, an.FACM, an.TOLC), std::make_tuple(1, 1, 1.0, 0.001));

  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0], std::make_tuple(6, std::string("TEXTO"), std::string("Leyendo la configuración por defecto"_l1)));
  EXPECT_EQ(core::STATUS, 0);
  EXPECT_TRUE(records(kErr).empty());

  // The evolution file: the banner of the defaults, then the listing.
  const auto evd = records(kEvd);
  ASSERT_GE(evd.size(), 5u);
  EXPECT_EQ(evd[0], " " + std::string(47, '='));
  EXPECT_EQ(evd[1], " Lectura PARAMETROS DE CONFIGURACION POR DEFECTO");
  EXPECT_EQ(evd[2], evd[0]);
  EXPECT_NE(evd[3].find("Página"_l1), std::string::npos);
  EXPECT_EQ(evd.back().substr(0, 43), " - Representacion de funciones de evolucion");
}

TEST_F(Options, TheDataSetPrefixStaysCurrentAfterTheSetUp) {
  input::LecturaConfig();
  std::string half1(4, ' '), half2(4, ' ');
  core::COGPREF(half1, half2);
  EXPECT_EQ(half1 + half2, "Vortane ");

  // An array created without a prefix of its own belongs to the data set.
  int pos = 0, flag = 0;
  ASSERT_EQ(core::CREA("NUEVA", "E", 1, 1, 1, pos), 0);
  ASSERT_EQ(core::PONPREF("Ulvo", "90  "), 0);
  for (const char* name : {"NUEVA", "METO", "DAT_IRD"}) {
    core::EXISTE(name, flag);
    EXPECT_EQ(flag, 0) << name;
  }
  core::EXISTE("ODER", flag);  // global: seen under every prefix
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(core::PONPREF("Vort", "ane "), 0);
  core::EXISTE("NUEVA", flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(Options, WithoutDefaultsTheArraysAreCreatedButNotInitialisedNorListed) {
  input::CONFIGURACION.UsarDefecto = "NO";
  input::CONFIGURACION.UsarUsuario = "NO";
  input::ParamsCP.IDPU = "CIM1";
  input::NOMPROG = "PORTICO ";
  bool bar = false;
  core::HOOKS.EscBarraEstado = [&](int, std::string_view, std::string_view, int) { bar = true; };

  input::LecturaConfig();

  // As the pool creates them: zero numbers, zero bytes in the texts.
  EXPECT_EQ(valor({"EXPRT", "D", "0.0"}), "0.0");
  EXPECT_EQ(valor({"MAXI", "E", ""}), "0");
  EXPECT_EQ(valor({"METO", "A4", ""}), std::string(4, '\0'));
  EXPECT_EQ(elementos("DAT_IRD"), std::string(60, '\0'));
  EXPECT_EQ(elementos("ODER"), std::string(60, '*'));
  EXPECT_EQ(estado()["switches"], "1111");
  EXPECT_EQ(input::ParamsCP.IDPU, "CIM1");
  EXPECT_EQ(input::NOMPROG, "PORTICO ");
  EXPECT_FALSE(bar);
  EXPECT_TRUE(records(kEvd).empty());
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(Options, AnUnreadableUserFileStopsBeforeAnyListing) {
  // "nulo" names no file: the reader reads nothing.
  input::CONFIGURACION.UsarUsuario = "SI";
  input::CONFIGURACION.ArchivoUsuario = "nulo";
  input::LecturaConfig();
  EXPECT_EQ(file_text(kEvd), " " + std::string(47, '=') + "\n Lectura PARAMETROS DE CONFIGURACION POR DEFECTO\n " +
                                 std::string(47, '=') + "\n");
  EXPECT_EQ(valor({"METO", "A4", ""}), "DIEX");

  // Without the defaults nothing at all is written.
  core::close_unit(kEvd);
  ASSERT_EQ(core::open_unit(kEvd, path(kEvd), core::OpenStatus::Replace, core::Form::Formatted), 0);
  reinicia_pool();
  input::CONFIGURACION.UsarDefecto = "NO";
  input::LecturaConfig();
  EXPECT_TRUE(records(kEvd).empty());
}

TEST_F(Options, ASecondSetUpOnAFreshPoolGivesTheSameState) {
  input::LecturaConfig();
  const auto first_state = estado();
  const auto first_listing = records(kEvd);

  // Whatever a model changed in between is forgotten.
  ASSERT_EQ(core::ESCMDE_1("MAXI", 99), 0);
  ASSERT_EQ(core::ESCMDA("METO", "DUAP", 4), 0);
  ASSERT_EQ(core::ESCMDA("DAT_IRD", "ITNI" + std::string(56, ' '), 4), 0);
  input::INTERRUPTORES = {1, 1, 1, 1};
  input::ParamsCP.SISUNI = "mkN ";
  input::ParamsAnalisis.FACM = 3.5;
  input::NOMPROG = "PORTICO ";
  reinicia_pool();
  input::LecturaConfig();

  EXPECT_EQ(estado(), first_state);
  std::string half1(4, ' '), half2(4, ' ');
  core::COGPREF(half1, half2);
  EXPECT_EQ(half1 + half2, "Vortane ");

  // The second listing repeats the first; only its page header differs
  // (page 2 starts with two empty records).
  const auto all = records(kEvd);
  ASSERT_EQ(all.size(), 2 * first_listing.size() + 2);
  std::vector<std::string> second(all.begin() + static_cast<std::ptrdiff_t>(first_listing.size()), all.end());
  EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + 3),
            std::vector<std::string>(first_listing.begin(), first_listing.begin() + 3));
  EXPECT_EQ(second[3], "");
  EXPECT_EQ(second[4], "");
  EXPECT_EQ(second[5], " " + std::string(70, ' ') + std::string("Página     2"_l1));
  EXPECT_EQ(std::vector<std::string>(second.begin() + 6, second.end()),
            std::vector<std::string>(first_listing.begin() + 4, first_listing.end()));
}

TEST_F(Options, AFailingBlockIsReportedAndTheSetUpGoesOn) {
  // No order tables: the two sensitivity blocks cannot write their elements.
  ASSERT_EQ(core::BORRA("ODER"), 0);
  ASSERT_EQ(core::BORRA("OSOP"), 0);
  input::LecturaConfig();

  EXPECT_EQ(core::STATUS, 1);
  const std::string err = file_text(kErr);
  for (const char* routine : {"INIOPT_SD", "INIOPT_SO", "ESCOPT_SD", "ESCOPT_SO"})
    EXPECT_NE(err.find(std::string(routine) + " nError"), std::string::npos) << routine;
  EXPECT_EQ(err.find("INIPCE"), std::string::npos);

  // The arrays before the failing step and the later blocks hold their values.
  EXPECT_EQ(valor({"EPSD", "D", "1.0E-7"}), "1.0E-7");
  EXPECT_EQ(valor({"DREAC", "A4", ""}), "NO  ");
  EXPECT_EQ(valor({"EPSO", "D", "0.0"}), "0.0");
  EXPECT_EQ(elementos("DAT_IRD"), "ITTOVDISFOBJREST" + std::string(44, ' '));
  EXPECT_EQ(estado()["switches"], "0000");

  // The listing leaves out the two sensitivity sections only.
  const std::string evd = file_text(kEvd);
  EXPECT_NE(evd.find(" Parametros de Aproximaciones"), std::string::npos);
  EXPECT_EQ(evd.find("Sensibilidades"), std::string::npos);
  EXPECT_NE(evd.find(" Control de la ejecucion"), std::string::npos);
}

}  // namespace

/*
 * Checks how a notice is routed: its mode string decides the box, the file, the echo to the text
 * window and whether it is counted. The count is shared by successive calls and changes their
 * effect, since past the tenth notice the boxes stop and the output moves to the warnings file,
 * and past a thousand the program ends. The fixture records the hooks and the boxes, and the end
 * of the program arrives as an exception that a test can catch. Tests that need several
 * independent runs call fresh() between them, because files, counter and boxes would otherwise
 * carry over.
 */
#include "core/notices.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/message_box.hpp"
#include "platform/process.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;
using platform::BoxIcon;

constexpr int kErr = 71, kAvs = 72, kEvd = 73;

// The three files of the notices in a temporary folder, and the hooks of
// the text window, the menu items and the emergency end recorded.
class Notices : public testing::Test {
 protected:
  void SetUp() override { fresh(); }
  void TearDown() override { cleanup(); }

  // A fresh start: new empty files, counter 0, no boxes.
  void fresh() {
    // Runs first so that fresh() can be called again in the middle of a test; on the very first
    // call there is no folder yet and cleanup() returns at once.
    cleanup();
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open(true));
    core::STATUS = 0;
    core::ESTADO = {};
    platform::clear_message_boxes();
    window_.clear();
    menu_.clear();
    emergency_ = 0;
    core::HOOKS = {};
    // The hooks capture this fixture, so cleanup() must clear them before it is destroyed; a later
    // notice would otherwise call into a dead object.
    core::HOOKS.EscLineaVentanaTexto = [this](std::string_view t) { window_.emplace_back(t); };
    core::HOOKS.ActElementosBH = [this](int item, std::string_view mode) {
      EXPECT_EQ(mode, "Activo");
      menu_.push_back(item);
    };
    core::HOOKS.CierreEmergencia = [this] { ++emergency_; };
  }

  void cleanup() {
    if (files_.dir().empty()) return;
    files_.close();
    core::HOOKS = {};
    core::FICHSES = {};
    core::ESTADO = {};
    core::STATUS = 0;
  }

  // The records of one of the three files so far.
  std::vector<std::string> records(int unit) { return files_.records(unit); }

  const std::vector<platform::MessageBoxRecord>& boxes() { return platform::message_boxes(); }

  testsupport::StandardFiles files_{"vortane_notices", {.err = kErr, .avs = kAvs, .evd = kEvd},
                                    testsupport::kLeavesByKind};
  std::vector<std::string> window_;
  std::vector<int> menu_;
  int emergency_ = 0;
};

std::string lines_crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

TEST_F(Notices, BeforeTheErrorsFileIsOpenOnlyABoxWithEveryLine) {
  // With no errors file, even SEGUIR, which normally shows no box, gets one. Nothing else happens:
  // the warnings file is open but stays empty, and there is no echo, menu item or count.
  core::FICHSES.IFERR = -1;
  core::AVISOS_T("SEGUIR", "Archivo no encontrado");
  // The file a notice names is on its second line: it must reach the box too.
  const std::vector<std::string> two{"** ERROR ** En unidades", "   El archivo: /datos/a.dvt no existe"};
  // The width of 20 is shorter than both lines, yet the box shows them whole.
  core::AVISOS("SEGUIR_NoA", two, 20, 2);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0].title, "Error");
  EXPECT_EQ(boxes()[0].icon, BoxIcon::Stop);
  EXPECT_EQ(boxes()[0].text, core::padded("Archivo no encontrado", 79));  // the whole line of the text
  EXPECT_EQ(boxes()[1].text, lines_crlf(two));
  EXPECT_TRUE(records(kAvs).empty());
  EXPECT_TRUE(records(kErr).empty());
  EXPECT_TRUE(window_.empty());
  EXPECT_TRUE(menu_.empty());
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);
}

TEST_F(Notices, ModeDecidesBoxFileEchoAndCount) {
  struct Row {
    std::string mode;
    std::optional<std::string> title;  // no box when empty
    BoxIcon icon;
    int unit;
    bool echo;
    bool counted;
  };
  const std::string atencion(core::padded("Atención"_l1, 8));
  const std::string informacion(core::padded("Información"_l1, 11));
  const std::vector<Row> rows = {
      {"ERROR", "Error", BoxIcon::Stop, kErr, true, true},
      {"ERROR   ", "Error", BoxIcon::Stop, kErr, true, true},  // trailing blanks do not count
      {"ERROR_NoA", "Error", BoxIcon::Stop, kErr, false, true},
      {"ATENCION", atencion, BoxIcon::Exclamation, kAvs, true, true},
      {"ATENCION_NoA", atencion, BoxIcon::Exclamation, kAvs, false, true},
      {"INFORMACION", informacion, BoxIcon::Information, kAvs, true, true},
      {"INFORMACION_NoA", informacion, BoxIcon::Information, kAvs, false, true},
      {"SEGUIR", std::nullopt, BoxIcon::Stop, kAvs, true, false},
      {"SEGUIR_NoA", std::nullopt, BoxIcon::Stop, kAvs, false, false},
      {"IFEVD", std::nullopt, BoxIcon::Stop, kEvd, false, false},
      {"IFEVD_listado", std::nullopt, BoxIcon::Stop, kEvd, false, false},
      {"IFAVS", std::nullopt, BoxIcon::Stop, kAvs, false, false},
      {"IFERRx", std::nullopt, BoxIcon::Stop, kErr, false, false},
  };
  // Two blanks are added to the length of the text, which is why the expected box, record and echo
  // end in two blanks.
  const std::string text = "Texto de treinta caracteres 30";  // 30 characters: NC = 32
  ASSERT_EQ(text.size(), 30u);
  for (const Row& r : rows) {
    SCOPED_TRACE("mode '" + r.mode + "'");
    fresh();
    core::AVISOS_T(r.mode, text);
    if (r.title) {
      ASSERT_EQ(boxes().size(), 1u);
      EXPECT_EQ(boxes()[0].title, *r.title);
      EXPECT_EQ(boxes()[0].icon, r.icon);
      EXPECT_EQ(boxes()[0].text, text + "  ");
    } else {
      EXPECT_TRUE(boxes().empty());
    }
    // All three files are compared for each mode, so a copy sent to a second file would be caught
    // as well.
    for (int u : {kErr, kAvs, kEvd})
      EXPECT_EQ(records(u), u == r.unit ? std::vector<std::string>{" " + text + "  "}
                                        : std::vector<std::string>{});
    EXPECT_EQ(window_, r.echo ? std::vector<std::string>{text + "  "} : std::vector<std::string>{});
    // The menu item follows the file that was written, whatever the mode.
    const int item = r.unit == kErr ? 40158 : r.unit == kAvs ? 40037 : 40082;
    EXPECT_EQ(menu_, std::vector<int>{item});
    EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, r.counted ? 1 : 0);
  }
}

TEST_F(Notices, UnlistedModeNamesItselfInItsBoxAndGoesToTheErrorsFile) {
  core::AVISOS_T("AVISO_NoA", "linea");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].title, "Error");
  EXPECT_EQ(boxes()[0].icon, BoxIcon::Stop);
  EXPECT_EQ(boxes()[0].text, "** ERROR en AVISOS () Modo * AVISO_NoA * no válido"_l1);
  // The box text is held to 50 characters. The words before the mode take 29, so a long mode keeps
  // its first 21 characters and the closing words are lost, as in the next case.
  EXPECT_EQ(boxes()[0].text.size(), 50u);
  EXPECT_EQ(records(kErr), std::vector<std::string>{" linea  "});
  EXPECT_TRUE(window_.empty());
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 1);

  // Without "_NoA" it is echoed; a long mode is cut with the box text.
  fresh();
  core::AVISOS_T("MODO_DESCONOCIDO_Y_MUY_LARGO_PARA_LA_CAJA", "x");
  EXPECT_EQ(boxes()[0].text, "** ERROR en AVISOS () Modo * MODO_DESCONOCIDO_Y_MU");
  EXPECT_EQ(window_, std::vector<std::string>{"x  "});

  // Counted unless its first six characters are "SEGUIR".
  fresh();
  // The mode is not in the list, so it gets the box and the errors file, but its first six
  // characters keep it out of the count.
  core::AVISOS_T("SEGUIRX", "x");
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(records(kErr).size(), 1u);
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);
}

TEST_F(Notices, AtMost24LinesOf79Characters) {
  std::vector<std::string> lines;
  // The lines shown start with different letters, as the alphabet repeats only after 26, so a line
  // out of order would be seen.
  for (int i = 0; i < 30; ++i) lines.push_back(std::string(100, static_cast<char>('A' + i % 26)));
  core::AVISOS("SEGUIR", lines, 100, 30);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 24u);
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(avs[static_cast<std::size_t>(i)], " " + std::string(79, static_cast<char>('A' + i)));
  ASSERT_EQ(window_.size(), 1u);
  // The echo is one call with the lines joined and lacks the leading blank of the file records, so
  // that blank is taken off before comparing.
  std::vector<std::string> shown(avs.size());
  for (std::size_t i = 0; i < avs.size(); ++i) shown[i] = avs[i].substr(1);
  EXPECT_EQ(window_[0], lines_crlf(shown));

  // Fewer lines than NL are all there is; a negative NC leaves empty records.
  fresh();
  // The span holds two lines while the call says five, so the count is limited by the span. A
  // width of -3 acts as zero and leaves just the leading blank.
  core::AVISOS("SEGUIR", std::span(lines).first(2), -3, 5);
  EXPECT_EQ(records(kAvs), (std::vector<std::string>{" ", " "}));

  // NL = 0: an empty box, nothing written, still counted.
  fresh();
  core::AVISOS("ATENCION", lines, 40, 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, "");
  EXPECT_TRUE(records(kAvs).empty());
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 1);
}

TEST_F(Notices, TextIsCutIntoLinesOfTheWidthShownLosingNoCharacter) {
  std::string text;
  // The character changes with the column and moves to another set every 80, so a lost, doubled or
  // shifted character shows up in the comparison.
  for (int i = 0; i < 2500; ++i) text += static_cast<char>('0' + i % 10 + (i / 80) % 3 * 10);
  struct Row {
    std::size_t length;
    std::vector<std::string> expected;  // records of the warnings file
  };
  const auto part = [&](std::size_t from, std::size_t n) { return text.substr(from, n); };
  // The two added blanks are dropped when they do not fit and never open a second line by
  // themselves: 79 characters give one record. From 80 on there is a second line, filled with
  // blanks to the full 79.
  const std::vector<Row> rows = {
      {0, {"   "}},                                     // NC = 2
      {77, {" " + part(0, 77) + "  "}},                 // NC = 79
      {78, {" " + part(0, 78) + " "}},                  // NC = 80, cut at 79
      {79, {" " + part(0, 79)}},
      {80, {" " + part(0, 79), " " + part(79, 1) + std::string(78, ' ')}},  // the 80th character on line 2
      {81, {" " + part(0, 79), " " + part(79, 2) + std::string(77, ' ')}},
      {158, {" " + part(0, 79), " " + part(79, 79)}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("length " + std::to_string(r.length));
    fresh();
    core::AVISOS_T("SEGUIR", part(0, r.length) + "   ");  // trailing blanks do not count
    EXPECT_EQ(records(kAvs), r.expected);
  }

  // 2500 characters: the first 24 lines of 79 are shown and written.
  fresh();
  core::AVISOS_T("ATENCION", text);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 24u);
  for (std::size_t k = 0; k < 24; ++k) EXPECT_EQ(avs[k], " " + part(79 * k, 79));
  // 24 lines of 79 make 1896 characters, with a two-character line end between them, 23 times. The
  // remaining 604 characters of the text are not shown.
  EXPECT_EQ(boxes()[0].text.size(), 24u * 79 + 23 * 2);
}

TEST_F(Notices, AfterTheTenthCountedNoticeEverythingGoesToTheWarningsFile) {
  for (int i = 1; i <= 10; ++i) core::AVISOS_T("ATENCION", "aviso " + std::to_string(i));
  // The tenth notice brings an extra box saying that output moves to the warnings file. That box
  // is counted too, so the counter stands at 11, but its text is not written to the file.
  ASSERT_EQ(boxes().size(), 11u);
  EXPECT_EQ(boxes()[9].text, "aviso 10  ");
  EXPECT_EQ(boxes()[10].title, "Error");
  EXPECT_EQ(boxes()[10].icon, BoxIcon::Information);
  EXPECT_EQ(boxes()[10].text,
            "Demasiados avisos de INFORMACION o ATENCION\r\nSe escribe en archivo de avisos");
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 11);

  // From here the mode no longer chooses the file: an error and an evolution record both land in
  // the warnings file. The error still adds one to the count and the evolution record does not.
  core::AVISOS_T("ERROR", "fallo");
  core::AVISOS_T("IFEVD", "listado");
  EXPECT_EQ(boxes().size(), 11u);
  EXPECT_TRUE(records(kErr).empty());
  EXPECT_TRUE(records(kEvd).empty());
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 12u);
  EXPECT_EQ(avs[10], " fallo  ");
  EXPECT_EQ(avs[11], " listado  ");
  EXPECT_EQ(menu_.back(), 40037);
  EXPECT_EQ(window_.back(), "fallo  ");  // the echo goes on
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 12);
}

TEST_F(Notices, TheThousandthCountedNoticeEndsTheProgramInOrder) {
  core::STATUS = -5;
  // 999 calls are enough to bring the counter to 1000, because the box shown after the tenth
  // counts as one more.
  for (int i = 1; i < 1000; ++i) core::AVISOS_T("INFORMACION_NoA", "n");
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 1000);
  EXPECT_EQ(emergency_, 0);

  // Caught by hand instead of with EXPECT_THROW so that the exit code can be read. The status of
  // -5 set above must have become 1, the sign of failure.
  try {
    core::AVISOS_T("INFORMACION_NoA", "ultimo");
    FAIL() << "the program did not end";
  } catch (const platform::ProcessExit& e) {
    EXPECT_NE(e.code, 0);
    EXPECT_EQ(e.code, core::kExitTooManyNotices);
  }
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(emergency_, 1);
  EXPECT_EQ(boxes().back().title, "Error");
  EXPECT_EQ(boxes().back().icon, BoxIcon::Stop);
  EXPECT_EQ(boxes().back().text, "Demasiados avisos de INFORMACIÓN o ATENCIÓN\r\nFin del programa"_l1);
  // The files were closed in order: nothing written is lost.
  EXPECT_FALSE(core::unit_is_open(kAvs));
  const auto avs = records(kAvs);
  // The 999 notices of the loop plus the one that ended the program: the last text is written
  // before the files are closed.
  ASSERT_EQ(avs.size(), 1000u);
  EXPECT_EQ(avs.back(), " ultimo  ");
}

TEST_F(Notices, FailureStatusIsKeptWhenTheProgramEnds) {
  core::STATUS = 2;
  // Setting the counter directly makes the next counted notice the final one, without a thousand
  // calls.
  core::ESTADO.CONTADOR_AVISOS = 1000;
  EXPECT_THROW(core::AVISOS_T("ERROR", "x"), platform::ProcessExit);
  EXPECT_EQ(core::STATUS, 2);
}

TEST_F(Notices, NoticesOfTheEmergencyShutdownDoNotEndItAgain) {
  // The emergency hook issues a notice while the counter is already past its limit. It must not
  // start the shutdown again, or the two would call each other without end, but its text still has
  // to reach the warnings file, so the files are closed after the hook.
  core::HOOKS.CierreEmergencia = [this] {
    ++emergency_;
    core::AVISOS_T("ERROR", "Error al escribir el archivo de configuracion");
  };
  core::ESTADO.CONTADOR_AVISOS = 1000;
  EXPECT_THROW(core::AVISOS_T("ATENCION", "x"), platform::ProcessExit);
  EXPECT_EQ(emergency_, 1);
  const auto avs = records(kAvs);
  ASSERT_EQ(avs.size(), 2u);
  EXPECT_EQ(avs[1], " Error al escribir el archivo de configuracion  ");
}

TEST_F(Notices, EarlyStopEndsAtTheThirdWarningOrTheSecondError) {
  const std::vector<std::string> line{"Problema en el nudo 12"};
  core::AVISOS_C("ATENCION", line, 22, 1);
  core::AVISOS_C("ATENCION", line, 22, 1);
  // With this routine a warning raises the counter by 2, so two calls give 4 and the third ends
  // the program. The third text is still written, as the three records of the warnings file show.
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 4);
  EXPECT_THROW(core::AVISOS_C("ATENCION", line, 22, 1), platform::ProcessExit);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(emergency_, 1);
  EXPECT_EQ(records(kErr),
            (std::vector<std::string>{" " + core::padded("Demasiados avisos de INFORMACIÓN o ATENCIÓN"_l1, 50),
                                      " " + core::padded("Fin del programa", 50)}));
  EXPECT_EQ(records(kAvs).size(), 3u);

  fresh();
  core::AVISOS_C("ERROR", line, 22, 1);
  // A first error raises the counter by 3, sets the status and adds a second notice of its own,
  // hence two boxes and two records. The program goes on until the next error.
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 3);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(records(kErr), (std::vector<std::string>{" Problema en el nudo 12",
                                                     " " + core::padded("ERROR FATAL. Fin del programa", 50)}));
  EXPECT_EQ(boxes().size(), 2u);
  // Cleared so that the check below proves that the second error sets the status itself.
  core::STATUS = 0;
  EXPECT_THROW(core::AVISOS_C("ERROR", line, 22, 1), platform::ProcessExit);
  EXPECT_EQ(core::STATUS, 1);

  // "SEGUIR" never stops the program.
  fresh();
  for (int i = 0; i < 20; ++i) core::AVISOS_C("SEGUIR", line, 22, 1);
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 0);
  EXPECT_EQ(emergency_, 0);
}

TEST_F(Notices, ShortTextWithEarlyStopUsesTenMoreCharacters) {
  core::AVISOS_CT("SEGUIR", "Corto   ");  // NC = 5 + 10
  // The characters past the limit are lost here: there is one record for this text, where AVISOS_T
  // would have gone on to a second line.
  core::AVISOS_CT("SEGUIR", std::string(100, 'x'));  // NC = 70 + 10, cut at 79
  EXPECT_EQ(records(kAvs), (std::vector<std::string>{" " + core::padded("Corto", 15),
                                                     " " + std::string(79, 'x')}));
}

}  // namespace

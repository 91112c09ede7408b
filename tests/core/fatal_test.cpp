/*
 * Checks the fatal report, the page headers, the processor time stamps and the small clock helpers
 * by running them against real files and a virtual clock, then comparing the records written. Time
 * moves when a test advances the clock, so spans, dates and pauses have exact expected values.
 * Much of what is tested is state kept between calls: the page count of a listing, the table of
 * open stamps, the start of a chronometer and the error number. SetUp therefore resets that state
 * before each test, and the order of the calls inside a test is part of what it checks.
 */
#include "core/fatal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "platform/clock.hpp"
#include "platform/message_box.hpp"
#include "platform/transcript.hpp"
#include "standard_files.hpp"

namespace {

using namespace core::literals;

constexpr int kErr = 81, kAvs = 82, kEvd = 83, kSal = 84, kOther = 85;

// The values go through C varargs, so text must be passed as a char pointer and not as a
// std::string. Output longer than 255 characters is cut.
std::string printed(const char* format, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// The standard files in a temporary folder, a fresh state and a virtual
// clock of its own.
class FatalAndTimers : public testing::Test {
 protected:
  void SetUp() override {
    core::FICHSES = {};
    ASSERT_NO_FATAL_FAILURE(files_.open());
    // A fifth unit that is not one of the standard files, opened by hand. Its path lies in the
    // folder of files_, so files_.open() has to come first, and TearDown has to close it
    // separately.
    ASSERT_EQ(core::open_unit(kOther, path(kOther), core::OpenStatus::Replace, core::Form::Formatted), 0);
    // The report prints this name, so a fixed one keeps the expected text free of the temporary
    // folder. It is set after FICHSES has been reset, which would blank it.
    core::FICHSES.NFERR = core::padded("Resultados/PORTICO.err", 256);
    core::STATUS = 0;
    core::ESTADO = {};
    core::HOOKS = {};
    core::CABECERA = {};
    platform::clear_message_boxes();
    core::reset_page_and_time_state();
    previous_clock_ = &platform::clock();
    platform::set_clock(&clock_);
  }

  void TearDown() override {
    // The global clock points at a member of the fixture, so it must be put back before the
    // fixture is destroyed or later users would read a dead object.
    platform::set_clock(previous_clock_);
    core::close_unit(kOther);
    files_.close();
    core::FICHSES = {};
    core::ESTADO = {};
    core::CABECERA = {};
    core::STATUS = 0;
  }

  std::string path(int unit) const { return files_.path("f" + std::to_string(unit)); }
  std::vector<std::string> records(int unit) {
    // Records may still be in the unit's buffer; without the flush the file read next could be
    // short.
    core::flush_unit(unit);
    return testsupport::file_lines(path(unit));
  }

  platform::VirtualClock& clock() { return clock_; }

  testsupport::StandardFiles files_{"vortane_fatal", {.err = kErr, .avs = kAvs, .evd = kEvd, .sal = kSal}, {"f"}};
  platform::VirtualClock clock_;  // processor time 0 at the start of every test
  platform::Clock* previous_clock_ = nullptr;
};

TEST_F(FatalAndTimers, FatalReportOfAShortName) {
  core::ErrorIrrecuperable("LecParamsCP");  // 11 characters
  const auto err = records(kErr);
  ASSERT_EQ(err.size(), 5u);
  // The name sits at the right of a field of 12, so 11 characters leave two blanks before it. The
  // error number has a field of 4. This summary line is 80 wide, the four notice lines after it
  // 79.
  EXPECT_EQ(err[0], " " + core::padded("** ERROR ** irrecuperable:  LecParamsCP nError:   -1", 80));
  const std::vector<std::string> notice = {
      core::padded("** ERROR ** irrecuperable. nError =   -1", 79),
      core::padded("   Detectado en: LecParamsCP", 79),
      core::padded("   Ver archivo: Resultados/PORTICO.err", 79),
      core::padded("   Fin del proceso", 79),
  };
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(err[i + 1], " " + notice[i]);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(platform::message_boxes()[0].title, "Error");
  EXPECT_EQ(platform::message_boxes()[0].text,
            notice[0] + "\r\n" + notice[1] + "\r\n" + notice[2] + "\r\n" + notice[3]);
  EXPECT_EQ(core::STATUS, 1);
  EXPECT_EQ(core::ESTADO.NERROR, -1);
  EXPECT_EQ(core::ESTADO.CONTADOR_AVISOS, 1);
}

TEST_F(FatalAndTimers, FatalReportOfALongNameAndAnErrorNumber) {
  const std::string name = "DatosTOEF_LecturaDeBloquesXYZ1";  // 30 characters
  ASSERT_EQ(name.size(), 30u);
  core::ESTADO.NERROR = 1234;
  core::ErrorIrrecuperable(name);
  const auto err = records(kErr);
  ASSERT_EQ(err.size(), 5u);
  // The summary keeps 12 characters of the name and the notice below keeps 26. The number 1234 is
  // printed once and then set back to -1, so it does not leak into the next report.
  EXPECT_EQ(err[0], " " + core::padded("** ERROR ** irrecuperable: DatosTOEF_Le nError: 1234", 80));
  EXPECT_EQ(err[1], " " + core::padded("** ERROR ** irrecuperable. nError = 1234", 79));
  EXPECT_EQ(err[2], " " + core::padded("   Detectado en: DatosTOEF_LecturaDeBloques", 79));
  EXPECT_EQ(core::ESTADO.NERROR, -1);

  // Before the errors file is open only the box remains, of the whole report.
  core::FICHSES.IFERR = -1;
  platform::clear_message_boxes();
  core::ErrorIrrecuperable(name);
  EXPECT_EQ(records(kErr).size(), 5u);
  ASSERT_EQ(platform::message_boxes().size(), 1u);
  EXPECT_EQ(platform::message_boxes()[0].text.rfind(core::padded("** ERROR ** irrecuperable. nError =   -1", 80) + "\r\n", 0), 0u);
  EXPECT_NE(platform::message_boxes()[0].text.find("   Detectado en: DatosTOEF_LecturaDeBloques"), std::string::npos);
  EXPECT_EQ(core::STATUS, 1);
}

TEST_F(FatalAndTimers, PageHeadersCountPagesPerListing) {
  core::CABECERA.titulo = "Vortane 25.20";
  core::CABECERA.TITU = "Portico de dos vanos";
  int d, mo, y, h, mi, s, ms;
  // The clock is not advanced in this test, so one stamp, read the same way as the header reads
  // it, holds for all the headers.
  core::FechaHora(d, mo, y, h, mi, s, ms);
  const std::string stamp = printed("%2d:%2d:%2d:%3d %2d-%2d-%4d", h, mi, s, ms, d, mo, y);
  const auto head = [](int page) {
    return " " + core::padded("Vortane 25.20", 30) + std::string(40, ' ') + std::string("Página "_l1) +
           printed("%5d", page);
  };
  const std::string second = " " + core::padded("Portico de dos vanos", 59) + stamp;

  int lines = 0;
  for (int i = 0; i < 3; ++i) core::CABPAG(kSal, lines, 0);
  // The count is set, not added to: two blank lines that part the pages plus three header lines
  // make 5. The first header has no blank lines before it, so the three calls write 3 + 5 + 5 = 13
  // records.
  EXPECT_EQ(lines, 5);
  EXPECT_EQ(records(kSal), (std::vector<std::string>{head(1), second, "",          //
                                                     "", "", head(2), second, "",  //
                                                     "", "", head(3), second, ""}));

  // The evolution listing has its own count; other units are always page 1.
  core::CABPAG(kEvd, lines, 0);
  core::CABPAG(kOther, lines, 0);
  core::CABPAG(kOther, lines, 0);
  EXPECT_EQ(records(kEvd), (std::vector<std::string>{head(1), second, ""}));
  EXPECT_EQ(records(kOther), (std::vector<std::string>{head(1), second, "", head(1), second, ""}));

  // Mode 1 starts the count again and leaves lines alone.
  lines = 33;
  // Mode 1 writes nothing, so the file still has 13 records. The next header is page 1 again and
  // has no blank lines before it, which gives 16.
  core::CABPAG(kSal, lines, 1);
  EXPECT_EQ(lines, 33);
  EXPECT_EQ(records(kSal).size(), 13u);
  core::CABPAG(kSal, lines, 0);
  const auto sal = records(kSal);
  ASSERT_EQ(sal.size(), 16u);
  EXPECT_EQ(sal[13], head(1));
}

// Every header has its page, time and date in their fields, for the titles
// of the moment, up to a page number too wide for its field.
TEST_F(FatalAndTimers, PageHeadersFollowTheClockTheTitlesAndTheFieldWidths) {
  core::CABECERA.titulo = "Vortane 25.20";
  core::CABECERA.TITU = "Portico de dos vanos";
  int lines = 0;
  core::CABPAG(kSal, lines, 1);
  // The overload that fills a block in memory builds the same header without going through the
  // file, which keeps a hundred thousand pages cheap. The block is cleared for each page, so a
  // comparison sees one header.
  core::RecordBlock block;
  for (int page = 1; page <= 100'001; ++page) {
    if (page % 7 == 0) clock().advance(0.0137 * (page % 1000));
    // This title is longer than its field of 30 and must be cut. The two titles change on
    // consecutive pages, so a header that reused text from the page before would be caught in
    // either line.
    if (page == 5000) core::CABECERA.titulo = "Otro programa de calculo de estructuras";
    if (page == 5001) core::CABECERA.TITU = "Nave";
    int d, mo, y, h, mi, s, ms;
    core::FechaHora(d, mo, y, h, mi, s, ms);
    const std::string expected = std::string(page == 1 ? "" : "\n\n") + " " +
                                 core::padded(core::CABECERA.titulo, 30) + std::string(40, ' ') +
                                 std::string("Página "_l1) + (page <= 99'999 ? printed("%5d", page) : "*****") +
                                 "\n " + core::padded(core::CABECERA.TITU, 59) +
                                 printed("%2d:%2d:%2d:%3d %2d-%2d-%4d", h, mi, s, ms, d, mo, y) + "\n\n";
    block.clear();
    core::CABPAG(block, kSal, lines);
    ASSERT_EQ(block.text(), expected) << "page " << page;
  }
}

TEST_F(FatalAndTimers, TimeStampsToggleAndReportTheirSpans) {
  const auto line = [](const char* name, double te, double ts) {
    return printed("  *Tiempos* %-8s / Te %10.2f/ Ts %10.2f/ T. emp. %10.2f/ seg.", name, te, ts,
                   ts - te);
  };
  // This sets the zero that later stamps count from. A first call with a name opens a stamp and a
  // second closes it: MPAPRO runs from 1.5 to 1.5 + 2.25 = 3.75.
  core::TIEMPOS("INICIAL");
  clock().advance_cpu(1.5);
  core::TIEMPOS("MPAPRO");
  core::TIEMPOS("MP_EDER");
  clock().advance_cpu(2.25);
  core::TIEMPOS("MPAPRO");   // closed and reported
  core::TIEMPOS("MP_EDER");  // closed without a report
  EXPECT_EQ(records(kEvd), std::vector<std::string>{line("MPAPRO", 1.5, 3.75)});
  EXPECT_EQ(records(kSal), std::vector<std::string>{line("MPAPRO", 1.5, 3.75)});

  core::TIEMPOS("MPAPRO");  // a third call opens a new stamp
  core::TIEMPOS("MP_OPT_D");
  clock().advance_cpu(0.5);
  core::TIEMPOS("TODO");  // every open stamp, reported under "TODO"
  EXPECT_EQ(records(kEvd), (std::vector<std::string>{line("MPAPRO", 1.5, 3.75), line("TODO", 3.75, 4.25),
                                                     line("TODO", 3.75, 4.25)}));
  core::TIEMPOS("TODO");  // the table is empty now
  EXPECT_EQ(records(kEvd).size(), 3u);
  EXPECT_TRUE(records(kErr).empty());
}

TEST_F(FatalAndTimers, SixteenthStampTakesThePlaceOfTheFifteenth) {
  // INICIAL takes no place in the table: N01 to N15 fill its fifteen places and N16 overwrites the
  // last. Stamp Nxx opens at xx seconds, so a start of 16.00 in the last report shows that N15 has
  // gone.
  core::TIEMPOS("INICIAL");
  for (int i = 1; i <= 16; ++i) {
    clock().advance_cpu(1.0);
    core::TIEMPOS(printed("N%02d", i));
  }
  EXPECT_EQ(records(kErr), (std::vector<std::string>{"", " ** AVISO **", " Almacenamiento de tiempos excedido",
                                                     " Posible error en tiempos de: N16     "}));
  core::TIEMPOS("TODO");
  const auto evd = records(kEvd);
  ASSERT_EQ(evd.size(), 15u);
  EXPECT_NE(evd[13].find("/ Te      14.00/"), std::string::npos);
  EXPECT_NE(evd[14].find("/ Te      16.00/"), std::string::npos);  // N16, not N15
}

TEST_F(FatalAndTimers, ClockOrdersAreUpperCased) {
  int h = -9, m = -9, s = -9, ms = -9;
  // Seven seconds before the start, which must not show up in the elapsed time read below.
  clock().advance_cpu(7.0);
  core::CRONO("inicio", h, m, s, ms);
  clock().advance_cpu(3723.25);  // 1 h 2 min 3 s 250 ms
  core::CRONO("PARAR", h, m, s, ms);  // not an order: results untouched
  EXPECT_EQ(h, -9);
  core::CRONO("Tiempo", h, m, s, ms);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(ms, 250);
}

TEST_F(FatalAndTimers, PauseBeepAndProgress) {
  const auto slept = clock().slept_ms();
  // The fraction below a millisecond is dropped, giving 1234 and not 1235; a zero or negative
  // pause adds nothing.
  core::PAUSA(1.2349f);
  core::PAUSA(0.0f);
  core::PAUSA(-3.0f);
  EXPECT_EQ(clock().slept_ms() - slept, 1234);

  platform::clear_transcript();
  core::PITIDO(2);
  core::PITIDO(-1);
  EXPECT_EQ(platform::transcript(), (std::vector<std::string>{"Pitido: 4000 Hz 200 ms", "Pitido: 4000 Hz 200 ms"}));

  // The caller keeps the last percentage told. 5 of 200 is 2.5 %, a step of at least one, so it is
  // written and stored; 3 % is only half a point further and leaves 2.5 in place.
  float last = 0.0f;
  core::PorcentajeRealizado(200.0f, 1.0f, last);  // 0.5 %: not yet
  core::PorcentajeRealizado(200.0f, 5.0f, last);
  core::PorcentajeRealizado(200.0f, 6.0f, last);  // 3 %: less than a whole percent more
  core::PorcentajeRealizado(0.0f, 6.0f, last);    // no total
  EXPECT_FLOAT_EQ(last, 2.5f);
  EXPECT_EQ(records(kEvd), std::vector<std::string>{"+ realizado   2.50 %"});
}

}  // namespace

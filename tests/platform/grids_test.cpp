// The table pieces of the toolkit: tab controls of page dialogs, integer
// spins, check boxes, field colours, grids with row headings, cell colours,
// sorting, selection, text and HTML export and printed pages, and the
// script lines that drive them.  The resources are the program's own: the
// results tables dialog 130 and its pages.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources.hpp"
#include "platform/script.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "toolkit_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using Grids = toolkit_test::Toolkit;

// A page of a tab control is a dialog of its own, so its grid is addressed with the page's number
// (131) and not with that of dialog 130, which holds the tab.
constexpr int kDialog = 130, kTab = 1205;
constexpr int kPage = 131, kGrid = 1210;         // EC, Nudo (integers), DX ... |G| (reals)
constexpr int kPage2 = 159;                      // of dialog 123: a page with text columns
constexpr int kSpin = 1361, kCheck = 1216;

// Binary mode keeps line ends and Latin-1 bytes as they are, so exports can be compared byte for
// byte. A file that cannot be opened reads as an empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Grids, ResourcesGiveTabPagesSpinsChecksAndColumnFormats) {
  // The message after the assertion is evaluated on failure alone, so front() is not called on an
  // empty list.
  ASSERT_TRUE(platform::resource_errors().empty()) << platform::resource_errors().front();
  ASSERT_TRUE(platform::load_dialog(kDialog));
  // The pages come with the dialog, the first shown.
  for (int page : {131, 132, 112, 133, 141, 120, 118}) EXPECT_TRUE(platform::dialog_loaded(page)) << page;
  EXPECT_EQ(platform::tab_page(kDialog, kTab), 131);
  EXPECT_EQ(platform::dialog_title(kDialog), "Resultados an\xE1lisis");
  // The row limit comes with the resource, but the grid starts with no rows; a program has to call
  // set_grid_rows before it fills cells.
  EXPECT_EQ(platform::grid_max_rows(kPage, kGrid), 50000);
  EXPECT_EQ(platform::grid_rows(kPage, kGrid), 0);
  EXPECT_EQ(platform::grid_columns(kPage, kGrid), 10);
  EXPECT_EQ(platform::grid_column_kind(kPage, kGrid, 1), platform::GridColumnKind::Integer);
  EXPECT_EQ(platform::grid_column_kind(kPage, kGrid, 3), platform::GridColumnKind::Real);
  EXPECT_EQ(platform::grid_header(kPage, kGrid, 6), "|D|");
  // The reactions' template mixes formats.
  EXPECT_EQ(platform::grid_column_format(112, 1367, 3), "(en13.3)");
  EXPECT_EQ(platform::grid_column_format(112, 1367, 4), "(E12.5)");
  EXPECT_EQ(platform::grid_column_format(112, 1367, 1), "");
  EXPECT_FALSE(platform::field_checked(kDialog, kCheck));
  // Unloading the dialog that holds the tab must take its pages along. The first and the last page
  // of the list above stand for the rest.
  platform::unload_dialog(kDialog);
  EXPECT_FALSE(platform::dialog_loaded(131));
  EXPECT_FALSE(platform::dialog_loaded(118));
  // The matrices dialog keeps its unused spins greyed out.
  ASSERT_TRUE(platform::load_dialog(166));
  EXPECT_FALSE(platform::field_enabled(166, 1414));
  EXPECT_TRUE(platform::field_enabled(166, 1399));
}

TEST_F(Grids, SpinsKeepTypedValuesInTheirRangeAndChecksTick) {
  std::string error;
  // The script is queued before the dialog exists and its lines are carried out later, one for
  // each wait_message below, so the order of these four lines is the order of the checks.
  ASSERT_TRUE(platform::load_script_text("dialogo 130 cambia 1361 \"99\"\n"
                                         "dialogo 130 cambia 1361 \"x7\"\n"
                                         "dialogo 130 cambia 1361 \" 0 \"\n"
                                         "dialogo 130 cambia 1216 \"1\"\n",
                                         error))
      << error;
  platform::enable_message_kind(platform::kFieldChange);
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::set_field_range(kDialog, kSpin, 1, 12);
  // The range binds what the user types, not what the program sets: 40 stays although the highest
  // is 12.
  platform::set_field_integer(kDialog, kSpin, 40);  // the program puts any value
  EXPECT_EQ(platform::field_integer(kDialog, kSpin), 40);
  // The value is read right after each wait, because the next line of the script changes the same
  // spin again. "99" is cut to 12, "x7" is no integer and leaves 12, and " 0 " is read without its
  // blanks and raised to 1.
  const std::vector<int> seen = [&] {
    std::vector<int> v;
    for (int k = 0; k < 3; ++k) {
      int kind = 0;
      platform::REGMENSAJE msg;
      platform::wait_message(kind, msg);
      EXPECT_EQ(kind, platform::kFieldChange);
      v.push_back(platform::field_integer(kDialog, kSpin));
    }
    return v;
  }();
  EXPECT_EQ(seen, (std::vector<int>{12, 12, 1})) << "the highest; no integer keeps it; the lowest";
  EXPECT_EQ(platform::field_text(kDialog, kSpin), "1");
  int kind = 0;
  platform::REGMENSAJE msg;
  // The fourth wait carries out the last line, which ticks the check box.
  platform::wait_message(kind, msg);
  EXPECT_TRUE(platform::field_checked(kDialog, kCheck));
  // A range below its lowest is the lowest alone.
  platform::set_field_range(kDialog, kSpin, 1, 0);
  EXPECT_EQ(platform::field_range(kDialog, kSpin), (std::pair<int, int>{1, 1}));
}

TEST_F(Grids, FieldColoursAreKeptPerField) {
  ASSERT_TRUE(platform::load_dialog(127));
  EXPECT_EQ(platform::field_text_colour(127, 1181), platform::kDefaultColour);
  platform::set_field_colours(127, 1181, 0xff0000, platform::kDefaultColour);
  // A colour holds red in its lowest byte, then green, then blue: 255 is pure red, 16777215 is
  // white and the 0xff0000 above is blue. Text and background are kept apart, so a field may have
  // one set and the other left at the default.
  platform::set_field_colours(127, 1182, 16777215, 255);
  EXPECT_EQ(platform::field_text_colour(127, 1181), 0xff0000);
  EXPECT_EQ(platform::field_background_colour(127, 1181), platform::kDefaultColour);
  EXPECT_EQ(platform::field_background_colour(127, 1182), 255);
}

TEST_F(Grids, OnlyThePageShownIsSeenAndTheUserEntersAnother) {
  std::string error;
  // Both lines load although dialog 130 has no page 999: a page is looked up when its line is
  // carried out, not when the script is read.
  ASSERT_TRUE(platform::load_script_text("pestana 130 132\npestana 130 999\n", error)) << error;
  ASSERT_TRUE(platform::load_dialog(kDialog));
  // Both pages get a filled row before the dialog is shown, so that what the transcript leaves out
  // depends on the page shown and not on an empty grid.
  platform::set_grid_rows(kPage, kGrid, 1);
  platform::set_grid_integer(kPage, kGrid, 1, 1, 7);
  platform::set_grid_rows(132, 1215, 1);
  platform::set_grid_text(132, 1215, 2, 1, "oculta");
  platform::show_dialog_modeless(kDialog, std::make_pair(-1, 100));
  EXPECT_TRUE(has_line("Rejilla: 131 1210 fila 1 \"7\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\""));
  // One grid with one row gives three lines: its shape, its headings and the row. A fourth would
  // come from the hidden page 132.
  EXPECT_TRUE(lines_of("Rejilla").size() == 3u) << "the hidden page is not seen";

  platform::enable_message_kind(platform::kTabChange);
  int kind = 0;
  platform::REGMENSAJE msg;
  // This wait carries out the change of page. The message names the tab control, the page now
  // shown and the dialog, in that order.
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kTabChange);
  EXPECT_EQ(msg.value1, kTab);
  EXPECT_EQ(msg.value2, 132);
  EXPECT_EQ(msg.value3, kDialog);
  EXPECT_EQ(platform::tab_page(kDialog, kTab), 132);
  EXPECT_TRUE(has_line("Dialogo: 130 pestana 132"));
  platform::wait_message(kind, msg);  // the page shown is seen now; the unknown page is refused
  EXPECT_TRUE(has_line("Rejilla: 132 1215 fila 1 \"\" \"oculta\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\""));
  EXPECT_TRUE(has_line("Guion: pestana: el di\xC3\xA1logo 130 no tiene la p\xC3\xA1gina 999"));
  // The refused line yields no message, so the same wait runs on to the end of the script, where a
  // close request is returned.
  EXPECT_EQ(kind, platform::kCloseRequest);
}

TEST_F(Grids, RowHeadingsColoursClearingAndTheMostRows) {
  ASSERT_TRUE(platform::load_dialog(kDialog));
  // A count above the limit is cut to it without an error: 60000 becomes 50000.
  platform::set_grid_rows(kPage, kGrid, 60000);
  EXPECT_EQ(platform::grid_rows(kPage, kGrid), 50000) << "no more than its most rows";
  platform::set_grid_rows(kPage, kGrid, 3);
  platform::set_grid_row_header(kPage, kGrid, 3, "SumFN");
  // Cells are addressed column first, then row. A real is set together with the text that shows
  // it, here 2.5 as "2.50".
  platform::set_grid_real(kPage, kGrid, 3, 3, 2.5, "2.50");
  platform::set_grid_cell_colour(kPage, kGrid, 3, 3, 255);
  platform::set_grid_header(kPage, kGrid, 3, "X");
  platform::set_grid_text(kPage, kGrid, 4, 1, " -1.5E+01");  // a number column reads the number
  EXPECT_EQ(platform::grid_real(kPage, kGrid, 4, 1), -15.0);
  EXPECT_EQ(platform::grid_row_header(kPage, kGrid, 3), "SumFN");
  EXPECT_EQ(platform::grid_cell_colour(kPage, kGrid, 3, 3), 255);
  // The colour belongs to the single cell of column 3, row 3; the cell above it keeps the default.
  EXPECT_EQ(platform::grid_cell_colour(kPage, kGrid, 3, 2), platform::kDefaultColour);
  platform::set_grid_rows(kPage, kGrid, 2);  // cut: the row and its heading go
  // Growing again must not bring the old contents back: row 3 returns without its heading and its
  // "2.50".
  platform::set_grid_rows(kPage, kGrid, 3);
  EXPECT_EQ(platform::grid_row_header(kPage, kGrid, 3), "");
  EXPECT_EQ(platform::grid_text(kPage, kGrid, 3, 3), "");
  platform::set_grid_row_header(kPage, kGrid, 1, "uno");
  platform::set_grid_cell_colour(kPage, kGrid, 2, 1, 255);
  // Clearing empties cells, row headings and cell colours, but keeps the number of rows and the
  // column headings, "X" among them. The checks below take one of each.
  platform::clear_grid(kPage, kGrid);
  EXPECT_EQ(platform::grid_rows(kPage, kGrid), 3);
  EXPECT_EQ(platform::grid_header(kPage, kGrid, 3), "X");
  EXPECT_EQ(platform::grid_text(kPage, kGrid, 4, 1), "");
  EXPECT_EQ(platform::grid_row_header(kPage, kGrid, 1), "");
  EXPECT_EQ(platform::grid_cell_colour(kPage, kGrid, 2, 1), platform::kDefaultColour);
}

// A grid of five rows: integers in column 1, texts of dialog 123's "Tipo"
// column in column 2 (page 159: Grupo, Tipo, ...), a row heading and a
// colour that travel with their rows.
void five_rows() {
  // A failed assertion here leaves this helper alone, not the test that called it, so callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(platform::load_dialog(123));
  platform::set_grid_rows(kPage2, 1375, 5);
  const int groups[] = {10, 9, 0, 10, 2};
  const char* kinds[] = {"BNRE", "BNAE", "", "BNAE", "EPTP"};
  for (int r = 1; r <= 5; ++r) {
    // Row 3 is skipped so that its cell stays empty, which is not the same as holding 0; the 0 in
    // the list is never written. Its text is empty too, so row 3 has to sort last by either
    // column.
    if (r != 3) platform::set_grid_integer(kPage2, 1375, 1, r, groups[r - 1]);
    platform::set_grid_text(kPage2, 1375, 2, r, kinds[r - 1]);
    platform::set_grid_integer(kPage2, 1375, 3, r, r);  // the row's own number
  }
  // Row 4 alone carries a heading and a colour, so after a sort they show whether they moved with
  // their row.
  platform::set_grid_row_header(kPage2, 1375, 4, "cuatro");
  platform::set_grid_cell_colour(kPage2, 1375, 3, 4, 255);
}

// Gives the original row numbers from top to bottom, as five_rows wrote them in column 3. After
// sorting column 1 upwards it returns 5, 2, 1, 4, 3.
std::vector<int> order_of_rows() {
  std::vector<int> v;
  for (int r = 1; r <= platform::grid_rows(kPage2, 1375); ++r)
    v.push_back(static_cast<int>(platform::grid_real(kPage2, 1375, 3, r)));
  return v;
}

TEST_F(Grids, SortsStablyBothWaysWithEmptyCellsLast) {
  ASSERT_NO_FATAL_FAILURE(five_rows());
  struct Case {
    int column, code;
    std::vector<int> rows;
  };
  // A descending sort is not the ascending one reversed. Rows 1 and 4 both hold 10 and keep their
  // order in both directions, and the empty row 3 stays at the end. Compared as characters, 9
  // would come before 10 in the second case.
  const Case cases[] = {
      {1, platform::kSortAscending, {5, 2, 1, 4, 3}},   // 2 9 10 10 (stable), the empty last
      {1, platform::kSortDescending, {1, 4, 2, 5, 3}},  // numbers by value, not by characters
      {2, platform::kSortAscending, {2, 4, 1, 5, 3}},   // BNAE BNAE BNRE EPTP, the empty last
      {2, platform::kSortDescending, {5, 1, 2, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << " code " << c.code);
    // The grid is filled anew for each case, because a stable sort depends on the order it starts
    // from; after an earlier case, equal values could come out the other way round.
    ASSERT_NO_FATAL_FAILURE(five_rows());
    // A range is given as first column, last column, first row, last row. The sorted column is
    // selected beforehand so that the check at the end can tell that sorting drops the selection.
    platform::set_grid_selection(kPage2, 1375, {c.column, c.column, 1, 5});
    platform::sort_grid(kPage2, 1375, c.column, c.code);
    EXPECT_EQ(order_of_rows(), c.rows);
    // The heading and the colour of row 4 went with it; the selection is gone.
    for (int r = 1; r <= 5; ++r) {
      const bool four = platform::grid_real(kPage2, 1375, 3, r) == 4;
      EXPECT_EQ(platform::grid_row_header(kPage2, 1375, r), four ? "cuatro" : "");
      EXPECT_EQ(platform::grid_cell_colour(kPage2, 1375, 3, r), four ? 255 : platform::kDefaultColour);
    }
    // A first column of 0 means that nothing is selected, since columns count from 1.
    EXPECT_EQ(platform::grid_selection(kPage2, 1375).first_column, 0);
  }
}

TEST_F(Grids, TheScriptSelectsAHeadingTheWholeGridOrARange) {
  std::string error;
  // A heading without its column number and an unknown word are refused when the script is read.
  // The unknown grid 4444 below is well formed, so it loads and is refused only when its line is
  // carried out.
  EXPECT_FALSE(platform::load_script_text("rejilla 159 1375 cabecera\n", error));
  EXPECT_FALSE(platform::load_script_text("rejilla 159 1375 fila 2\n", error));
  ASSERT_TRUE(platform::load_script_text("rejilla 159 1375 cabecera 2\n"
                                         "rejilla 159 1375 todo\n"
                                         "rejilla 159 1375 selecciona 2 3 1 4\n"
                                         "rejilla 159 4444 todo\n",
                                         error))
      << error;
  ASSERT_NO_FATAL_FAILURE(five_rows());
  const int columns = platform::grid_columns(kPage2, 1375);
  const platform::GridRange expected[] = {{2, 2, 1, 5}, {1, columns, 1, 5}, {2, 3, 1, 4}};
  for (const platform::GridRange& want : expected) {
    int kind = 0;
    platform::REGMENSAJE msg;
    platform::wait_message(kind, msg);
    EXPECT_EQ(kind, platform::kGridSelection);
    EXPECT_EQ(msg.value1, 1375);
    EXPECT_EQ(msg.value3, kPage2);
    const platform::GridRange s = platform::grid_selection(kPage2, 1375);
    // The ranges are compared as vectors so that a failure prints their four numbers.
    EXPECT_EQ((std::vector<int>{s.first_column, s.last_column, s.first_row, s.last_row}),
              (std::vector<int>{want.first_column, want.last_column, want.first_row, want.last_row}));
  }
  int kind = 0;
  platform::REGMENSAJE msg;
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kCloseRequest);
  EXPECT_TRUE(has_line("Guion: rejilla: el di\xC3\xA1logo 159 no tiene la rejilla 4444"));
}

// Fixture for tests that write files. The process number in the directory's name keeps test
// programs running side by side out of each other's files, and TearDown removes the directory with
// what is in it.
class GridFiles : public Grids {
 protected:
  void SetUp() override {
    Grids::SetUp();
    dir_ = fs::temp_directory_path() / ("vortane_grids_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The print test installs a namer that refers to its own local counter, which no longer exists
    // once the test body ends, so the namer must not outlive it.
    platform::set_print_namer(nullptr);
    fs::remove_all(dir_);
    Grids::TearDown();
  }
  // Rows 1-2 of columns 2-3 of a grid with a row heading, a coloured cell
  // and a Latin-1 letter and HTML's own characters in its texts.
  static void small_grid() {
    ASSERT_TRUE(platform::load_dialog(123));
    platform::set_grid_rows(kPage2, 1375, 3);
    platform::set_grid_header(kPage2, 1375, 2, "Tipo<\xF3>");
    // The blanks round the text are there to be trimmed: the exports and the printed page show
    // plain A&B.
    platform::set_grid_text(kPage2, 1375, 2, 1, "  A&B ");
    platform::set_grid_integer(kPage2, 1375, 3, 1, 12);
    platform::set_grid_text(kPage2, 1375, 2, 2, "\"c\"");
    platform::set_grid_integer(kPage2, 1375, 3, 2, -3);
    // Red 255 in the lowest byte and green 128 in the next make 0x0080ff, which the HTML export
    // must turn round into #ff8000.
    platform::set_grid_cell_colour(kPage2, 1375, 3, 2, 0x0000ff + 0x100 * 0x80);
    platform::set_grid_row_header(kPage2, 1375, 2, "SumR");
    platform::set_grid_text(kPage2, 1375, 2, 3, "fuera del rango");
  }
  fs::path dir_;
};

TEST_F(GridFiles, TextAndHtmlExportsOfARange) {
  ASSERT_NO_FATAL_FAILURE(small_grid());
  const platform::GridRange range{2, 3, 1, 2};
  EXPECT_EQ(platform::export_grid_text(kPage2, 1375, range, (dir_ / "t.rst").string()), 0);
  // SumR in row 2 gives the table a heading column, so the column headings and row 1, which has no
  // heading, begin with a tab. Row 3 lies outside the range and is left out.
  EXPECT_EQ(read(dir_ / "t.rst"), "\tTipo<\xF3>\tElem.\n\tA&B\t12\nSumR\t\"c\"\t-3\n");
  EXPECT_EQ(platform::export_grid_html(kPage2, 1375, range, "Tabla \xF1", (dir_ / "t.html").string()), 0);
  EXPECT_EQ(read(dir_ / "t.html"),
            "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"ISO-8859-1\">\n<title>Tabla \xF1</title>\n</head>\n"
            "<body>\n<h1>Tabla \xF1</h1>\n<table border=\"1\">\n"
            "<tr><th></th><th>Tipo&lt;\xF3&gt;</th><th>Elem.</th></tr>\n"
            "<tr><th></th><td>A&amp;B</td><td>12</td></tr>\n"
            "<tr><th>SumR</th><td>&quot;c&quot;</td><td style=\"color:#ff8000\">-3</td></tr>\n"
            "</table>\n</body>\n</html>\n");
  // Without row headings in the range there is no heading column.
  EXPECT_EQ(platform::export_grid_text(kPage2, 1375, {3, 3, 1, 1}, (dir_ / "u.rst").string()), 0);
  EXPECT_EQ(read(dir_ / "u.rst"), "Elem.\n12\n");
  // The folder "no" does not exist: the export reports 1 and does not create it.
  EXPECT_EQ(platform::export_grid_text(kPage2, 1375, range, (dir_ / "no" / "t.rst").string()), 1);
}

TEST_F(GridFiles, AnExportThatDoesNotFitOnTheDiskLeavesNoFile) {
  ASSERT_NO_FATAL_FAILURE(small_grid());
  platform::set_grid_rows(kPage2, 1375, 2000);
  for (int row = 1; row <= 2000; ++row) platform::set_grid_text(kPage2, 1375, 2, row, std::string(40, 'x'));
  // A file system of one page: the table (some 100 kB) does not fit.
  const fs::path small = dir_ / "lleno";
  fs::create_directories(small);
  // Mounting needs root, so the user is checked first and the test is skipped where no file system
  // can be mounted.
  if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=4k") != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  // Unmounts when the test body ends, also after an early return, and so before TearDown removes
  // the directory that holds the mount point. The path it refers to is declared earlier and
  // outlives it.
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{small};
  const platform::GridRange all{2, 3, 1, 2000};
  EXPECT_EQ(platform::export_grid_html(kPage2, 1375, all, "T", (small / "t.html").string()), 1);
  EXPECT_EQ(platform::export_grid_text(kPage2, 1375, all, (small / "t.rst").string()), 1);
  // It is not enough that the exports report failure: the part already written has to be removed
  // as well.
  EXPECT_FALSE(fs::exists(small / "t.html"));
  EXPECT_FALSE(fs::exists(small / "t.rst"));
}

TEST_F(GridFiles, PrintedPagesGoWhereThePrintNamerSays) {
  ASSERT_NO_FATAL_FAILURE(small_grid());
  EXPECT_EQ(platform::print_grid(kPage2, 1375, {2, 3, 1, 2}, "T"), 1) << "no namer: nowhere to print";
  EXPECT_TRUE(has_line("Rejilla: 159 1375 no se pudo imprimir"));
  int n = 0;
  // The number in the name counts the calls, so finding p1.txt also shows that the failed print
  // before it did not use this namer.
  platform::set_print_namer([&] { return (dir_ / ("p" + std::to_string(++n) + ".txt")).string(); });
  EXPECT_EQ(platform::print_grid(kPage2, 1375, {2, 3, 1, 2}, "  Datos  "), 0);
  // The title is trimmed and followed by an empty line. Columns are as wide as their longest text,
  // set to the right and two blanks apart, while row headings are set to the left: 4 for SumR, 2
  // blanks and 7 for the heading of column 2 put the end of A&B at character 13.
  EXPECT_EQ(read(dir_ / "p1.txt"), "Datos\n\n      Tipo<\xF3>  Elem.\n          A&B     12\nSumR      \"c\"     -3\n");
  EXPECT_TRUE(has_line("Rejilla: 159 1375 impresa \"" + (dir_ / "p1.txt").string() + "\""));
}

TEST_F(Grids, ABigGridsTranscriptTellsTheVisibleRowsOnly) {
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::set_grid_rows(kPage, kGrid, 1000);
  for (int r = 1; r <= 1000; ++r) platform::set_grid_integer(kPage, kGrid, 1, r, r);
  platform::set_grid_row_header(kPage, kGrid, 2, "SumFN");
  platform::set_grid_cell_colour(kPage, kGrid, 1, 2, 255);
  platform::show_dialog_modeless(kDialog, std::nullopt);
  const std::vector<std::string> rows = lines_of("Rejilla");
  // Shape, headings and the rows that fit the page's 340 pixels.
  ASSERT_EQ(rows.size(), 2u + (340 - platform::kGridRowPixels) / platform::kGridRowPixels);
  EXPECT_EQ(rows[0], "Rejilla: 131 1210 1000 filas, 10 columnas");
  // A row heading stands before the bar, and a coloured cell has its colour after its text.
  EXPECT_EQ(rows[3], "Rejilla: 131 1210 fila 2 \"SumFN\" | \"2\"#255 \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\"");
  EXPECT_EQ(rows.back().rfind("Rejilla: 131 1210 fila 17 ", 0), 0u);
}

TEST_F(Grids, AButtonPressedAtOnceComesBeforeTheLinesAfterIt) {
  std::string error;
  ASSERT_TRUE(platform::load_script_text("dialogo 130 boton 1209\nmenu 40075\n", error)) << error;
  ASSERT_TRUE(platform::load_dialog(kDialog));
  platform::show_dialog_modeless(kDialog, std::nullopt);
  int kind = 0;
  platform::REGMENSAJE msg;
  // One wait must return the button and the next the menu command. If the press were put behind
  // the rest of the script, the menu would come first.
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kPushButton);
  EXPECT_EQ(msg.value1, 1209);
  platform::wait_message(kind, msg);
  EXPECT_EQ(kind, platform::kMenu);
  EXPECT_EQ(msg.value1, 40075);
}

}  // namespace

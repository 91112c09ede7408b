/*
 * Checks the table of work files and saved arrays from three sides: its rows, the open units and
 * the files on disk. Entries are made with CREAF, ABRE, COPIAF or GUARDA, changed with CIERRA,
 * EXISTF or BORRAF, and then looked up again. INICIF starts a table or reads one back, while
 * ACABAF writes it to disk and ends it. The state is shared by the whole program, so the exact
 * rows and units expected here depend on the fixture's fresh pool and empty table. Units run from
 * 10 to 29 and the lowest free one is handed out first.
 */
#include "core/work_files.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/saved_arrays.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "work_files_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace core;
using namespace core::literals;

using namespace work_files_test;

// The helpers read the shared table state at the moment of the call and keep no copy, so a check
// made after an operation sees its effect.
class WorkFiles : public WorkFilesTest {
 protected:
  // The tag becomes part of the folder name, which keeps this suite apart from another one that
  // uses the same fixture and has a test of the same name.
  WorkFiles() : WorkFilesTest("vortane_wf") {}

  // Reading goes through lines(), which flushes the three standard units first; without that, a
  // message just written could still be in a buffer and be missed.
  std::string errors() const { return text_of("p.err"); }
  std::string warnings() const { return text_of("p.avs"); }
  // Rows count from 1. A failed read is reported but does not stop the test: the caller gets the
  // entry as it stands and its own checks go on.
  static WorkFileEntry entry(int i) {
    WorkFileEntry e;
    EXPECT_EQ(read_work_file_entry(i, e), 0) << "row " << i;
    return e;
  }
  static int count() { return work_file_state().count; }
  // A free unit is stored as its own number in the slot u - 10, so unit 12 is free when units[2]
  // is 12. The argument must not be below 10, or the subtraction leaves the array.
  static bool pool_unit_free(int u) { return work_file_state().units[static_cast<std::size_t>(u - 10)] == u; }
};

TEST_F(WorkFiles, NamesAreFolderOwnerAndKeyWithoutPeriod) {
  int u = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 2000), 0);
  EXPECT_TRUE(fs::exists(file("VORTRIBL")));
  EXPECT_EQ(work_file_state().current_name, file("VORTRIBL"));
  std::string name;
  ASSERT_EQ(NOMBREF("AB  ", name), 0);
  EXPECT_EQ(name, file("VORTAB"));
  // A blank key is refused.
  EXPECT_EQ(NOMBREF("    ", name), 1);
  // The _l1 literal turns the accented text into Latin-1, the encoding of the errors file; a plain
  // UTF-8 literal would not match its bytes.
  EXPECT_NE(errors().find(" ** ERROR ** En gestión de archivos 3010  *    *"_l1), std::string::npos);
  // The folder is kept whole up to the length of the program's folder fields.
  const std::string long_folder = "/tmp/" + std::string(300, 'x') + "/";
  // The name has 5 + 300 + 1 = 306 characters. Taking the expected value with substr keeps the
  // check right whether the limit lies below or above that length.
  CAMIFD(long_folder);
  EXPECT_EQ(work_file_state().folder, long_folder.substr(0, kWorkFolderLength));
  CAMIFD(std::string(70, 'y') + "   ");
  // The trailing blanks are dropped and no separator is added, so a caller that wants one must
  // supply it, as the fixture does.
  EXPECT_EQ(work_file_state().folder, std::string(70, 'y'));
}

TEST_F(WorkFiles, UnitsFirstFreeFirstAndClosedEntryShowsMinusUnit) {
  int u = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 2000), 0);
  EXPECT_EQ(u, 10);
  const WorkFileEntry e = entry(1);
  EXPECT_EQ(e.key, "RIBL");
  EXPECT_EQ(e.kind, 'L');
  EXPECT_EQ(e.unit, 10);
  EXPECT_EQ(e.rows, 2000);
  EXPECT_EQ(e.columns, 0);
  EXPECT_EQ(e.layers, 0);
  EXPECT_EQ(e.type, "    ");
  EXPECT_EQ(e.form, 'U');
  ASSERT_EQ(CREAF("RITB", "F", u, 0), 0);
  EXPECT_EQ(u, 11);
  ASSERT_EQ(CIERRA("RIBL"), 0);
  // Closing keeps the row and turns the sign of its unit: -10 means closed, last held on 10. The
  // number itself goes back to the pool.
  EXPECT_EQ(entry(1).unit, -10);
  EXPECT_FALSE(unit_is_open(10));
  // AUX1 gets 10, which RIBL gave back, rather than 12: the lowest free number wins over one not
  // used yet.
  ASSERT_EQ(CREAF("AUX1", "U", u, 0), 0);
  EXPECT_EQ(u, 10);
  // Opening the closed entry again takes the next free unit; its form and
  // record length stay as registered.
  ASSERT_EQ(ABRE("RIBL", "U", u), 0);
  // Units 10 and 11 are now held by AUX1 and RITB, so RIBL does not get its former number back.
  EXPECT_EQ(u, 12);
  EXPECT_EQ(entry(1).unit, 12);
  EXPECT_EQ(entry(1).rows, 2000);
  EXPECT_EQ(count(), 3);
}

TEST_F(WorkFiles, TwentyFirstOpenFailsAndCierraTodoFreesAll) {
  int u = 0;
  for (int k = 0; k < 20; ++k) {
    ASSERT_EQ(CREAF("K0" + std::to_string(10 + k), "U", u, 0), 0);
    EXPECT_EQ(u, 10 + k);
  }
  // The keys K010 to K029 hold the 20 units. The refused request sets the unit to 0 and adds no
  // row, so a caller can tell that nothing was opened.
  EXPECT_EQ(CREAF("K030", "U", u, 0), 1);
  EXPECT_EQ(u, 0);
  EXPECT_EQ(count(), 20);
  EXPECT_NE(errors().find(" ** ERROR ** En gestión de archivos 2352 K030"_l1), std::string::npos);
  // Kind-M entries are left alone by CIERRA "TODO".
  int pos = 0;
  ASSERT_EQ(CREA("MATR", "E", 2, 1, 1, pos), 0);
  // The saved array becomes row 21 although no unit is free at this point; its row carries unit 0.
  ASSERT_EQ(COPIAF("MATR", "U"), 0);
  ASSERT_EQ(CIERRA("TODO"), 0);
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(entry(k + 1).unit, -(10 + k));
    EXPECT_FALSE(unit_is_open(10 + k));
    EXPECT_TRUE(pool_unit_free(10 + k));
  }
  EXPECT_EQ(entry(21).kind, 'M');
  EXPECT_EQ(entry(21).unit, 0);
  // The same request that failed above now succeeds, which shows that it was the units that had
  // run out and not the rows.
  ASSERT_EQ(CREAF("K030", "U", u, 0), 0);
  EXPECT_EQ(u, 10);
}

TEST_F(WorkFiles, UnitHeldElsewhereIsNotHandedOut) {
  // Another part of the program keeps a file open on unit 10.
  ASSERT_EQ(open_unit(10, file("fichgen.dat"), OpenStatus::Replace, Form::Formatted), 0);
  int u = 0;
  // The pool has no record of the outside file, so a unit must also be tested for being open
  // before it is handed out; otherwise 10 would be given twice.
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  EXPECT_EQ(u, 11);
  ASSERT_EQ(CIERRA("TODO"), 0);
  EXPECT_TRUE(unit_is_open(10));
  ASSERT_EQ(INICIF("VORT", folder), 0);
  EXPECT_TRUE(unit_is_open(10));
  EXPECT_TRUE(fs::exists(file("fichgen.dat")));
}

TEST_F(WorkFiles, RefusedRequestsTakeNoUnit) {
  int u = 0;
  EXPECT_EQ(CREAF("TODO", "U", u, 0), 1);
  EXPECT_EQ(CREAF("RIBL", "X", u, 0), 1);
  // The form is checked before the file is created, so a refusal leaves nothing on disk.
  EXPECT_FALSE(fs::exists(file("VORTRIBL")));
  int pos = 0;
  ASSERT_EQ(CREA("MATR", "E", 1, 1, 1, pos), 0);
  ASSERT_EQ(COPIAF("MATR", "F"), 0);
  EXPECT_EQ(ABRE("MATR", "F", u), 1);  // a saved array is no work file
  EXPECT_EQ(CIERRA("MATR"), 1);
  const std::string err = errors();
  const std::string h = std::string(" ** ERROR ** En gestión de archivos "_l1);
  // The prefix already ends in a blank, so this message has two blanks before its number where the
  // other three have one.
  EXPECT_NE(err.find(h + " 2350"), std::string::npos) << err;
  EXPECT_NE(err.find(h + "2354 RIBL X"), std::string::npos) << err;
  EXPECT_NE(err.find(h + "2300 MATR"), std::string::npos) << err;
  EXPECT_NE(err.find(h + "2400 MATR"), std::string::npos) << err;
  for (int k = 10; k < 30; ++k) EXPECT_TRUE(pool_unit_free(k));
  EXPECT_EQ(count(), 1);
}

TEST_F(WorkFiles, ExistfRemovesEntryWhoseFileIsMissing) {
  int u = 0, answer = -1;
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  ASSERT_EQ(CREAF("RITB", "U", u, 0), 0);
  ASSERT_EQ(CIERRA("RIBL"), 0);
  ASSERT_EQ(EXISTF("RIBL", answer), 0);
  EXPECT_EQ(answer, 1);
  fs::remove(file("VORTRIBL"));
  ASSERT_EQ(EXISTF("RIBL", answer), 0);
  EXPECT_EQ(answer, 0);
  // Removing row 1 moves the later rows up, so a row number kept from before the call may name
  // another entry afterwards.
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(entry(1).key, "RITB");
  // A file deleted while it is open: its unit comes back with the entry.
  fs::remove(file("VORTRITB"));
  ASSERT_EQ(EXISTF("RITB", answer), 0);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(count(), 0);
  // RITB was created second and held unit 11. Dropping the row without closing the unit would
  // leave 11 taken with no entry to release it by.
  EXPECT_FALSE(unit_is_open(11));
  EXPECT_TRUE(pool_unit_free(11));
  // A file on disk that is not registered does not count.
  std::ofstream(file("VORTDGDU")) << "x";
  ASSERT_EQ(EXISTF("DGDU", answer), 0);
  EXPECT_EQ(answer, 0);
}

TEST_F(WorkFiles, AbreOfMissingOrUnregisteredFiles) {
  int u = 0;
  // Neither registered nor on disk: created and registered.
  ASSERT_EQ(ABRE("AUX1", "U", u), 0);
  EXPECT_EQ(u, 10);
  EXPECT_TRUE(fs::exists(file("VORTAUX1")));
  // Registered, deleted behind the table's back: appended anew at the end
  // with the old record length.
  ASSERT_EQ(CREAF("IERI", "U", u, 500), 0);
  ASSERT_EQ(CIERRA("IERI"), 0);
  ASSERT_EQ(CIERRA("AUX1"), 0);
  fs::remove(file("VORTIERI"));
  ASSERT_EQ(ABRE("IERI", "U", u), 0);
  // Both entries were closed, so the search starts again at 10; the closed row's -10 or -11 does
  // not reserve a number.
  EXPECT_EQ(u, 10);
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(entry(1).key, "AUX1");
  EXPECT_EQ(entry(2).key, "IERI");
  EXPECT_EQ(entry(2).rows, 500);
  // On disk but not registered: opened and registered, so that CIERRA gives
  // its unit back.
  std::ofstream(file("VORTKIDG")) << "contenido\n";
  ASSERT_EQ(ABRE("KIDG", "F", u), 0);
  EXPECT_EQ(u, 11);
  EXPECT_EQ(count(), 3);
  std::string rec;
  ASSERT_EQ(read_record(u, rec), 0);
  EXPECT_EQ(rec, "contenido");
  ASSERT_EQ(CIERRA("KIDG"), 0);
  EXPECT_TRUE(pool_unit_free(11));
  // CIERRA gives back the unit but leaves the file on disk; deleting is the work of BORRAF.
  EXPECT_TRUE(fs::exists(file("VORTKIDG")));
}

TEST_F(WorkFiles, FullTableTakesNoUnitAndCreatesNoFile) {
  int u = 0;
  // Closing after each creation lets unit 10 serve the whole loop. Without it the units would run
  // out after 20 entries and the limit on rows would not be reached.
  for (int k = 0; k < kWorkFileRows; ++k) {
    ASSERT_EQ(CREAF("F" + std::to_string(100 + k), "U", u, 0), 0);
    ASSERT_EQ(CIERRA("F" + std::to_string(100 + k)), 0);
  }
  EXPECT_EQ(CREAF("FULL", "U", u, 64), 1);
  EXPECT_EQ(u, 0);
  EXPECT_FALSE(fs::exists(file("VORTFULL")));
  EXPECT_FALSE(unit_is_open(10));
  EXPECT_TRUE(pool_unit_free(10));
  // Key and form are printed with nothing between them, hence FULLU for key FULL and form U.
  EXPECT_NE(warnings().find("Operacion CREAF. Nombre,forma,numu,recl =FULLU"), std::string::npos)
      << warnings();
  EXPECT_EQ(ABRE("FULL", "U", u), 1);
  EXPECT_NE(errors().find(" 999 Operacion ABRE"), std::string::npos);
  EXPECT_TRUE(pool_unit_free(10));
}

TEST_F(WorkFiles, BorrafDeletesFilesOfBothKindsAndFreesUnits) {
  int u = 0, pos = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  ASSERT_EQ(CREAF("RITB", "U", u, 0), 0);
  ASSERT_EQ(CIERRA("RITB"), 0);
  ASSERT_EQ(CREA("MATR", "D", 2, 2, 1, pos), 0);
  ASSERT_EQ(GUARDA("MATR", "U"), 0);
  ASSERT_EQ(count(), 3);
  ASSERT_EQ(BORRAF("RITB"), 0);
  EXPECT_FALSE(fs::exists(file("VORTRITB")));
  EXPECT_EQ(count(), 2);
  // What is left is a work file still open on unit 10 and a saved array, so this one call has to
  // close, delete and release.
  ASSERT_EQ(BORRAF("TODO"), 0);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(fs::exists(file("VORTRIBL")));
  EXPECT_FALSE(fs::exists(file("VORTMATR")));
  EXPECT_FALSE(unit_is_open(10));
  EXPECT_TRUE(pool_unit_free(10));
  // Deleting a key that is not registered counts as success, so callers need not ask first.
  EXPECT_EQ(BORRAF("NADA"), 0);
}

TEST_F(WorkFiles, ListingLayout) {
  int u = 0, pos = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 2000), 0);
  ASSERT_EQ(CREAF("RITB", "F", u, 0), 0);
  ASSERT_EQ(CIERRA("RITB"), 0);
  ASSERT_EQ(CREA("MATR", "A12", 3, 2, 1, pos), 0);
  ASSERT_EQ(COPIAF("MATR", "F"), 0);
  ASSERT_EQ(TABLAF(), 0);
  // RIBL was registered with 2000 rows but is listed with 0, because the record length is not
  // printed for kind L. The closed RITB shows -11, and MATR shows its 3 rows, 2 columns and 1
  // layer.
  const std::vector<std::string> want = {
      "",
      " TABLA DE archivoS EN DISCO",
      " " + std::string(26, '='),
      " Raiz (base)         = VORT",
      " Numero de elementos =    3",
      "",
      "",
      " archivo Tipo Unidad   Filas  Colum.  Planos Tipo Forma",
      " " + std::string(54, '='),
      "    RIBL    L     10       0       0       0          U",
      "    RITB    L    -11       0       0       0          F",
      "    MATR    M      0       3       2       1 A12      F",
  };
  EXPECT_EQ(lines(file("p.evd")), want);
}

TEST_F(WorkFiles, EmptyTableFileAndNoFileBeforeAcabaf) {
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(fs::exists(file("VORTTCF1")));
  ASSERT_EQ(ACABAF(), 0);
  int flag = -1;
  std::string owner;
  ASSERT_EQ(ACTIVF(flag, owner), 0);
  // The flag is 0 and the owner blank because ACABAF ends the table in memory once it is written.
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(owner, "    ");
  // With no entries the listing stops after the count and two blank records; the column headings
  // are left out.
  const std::vector<std::string> want = {
      "", " TABLA DE archivoS EN DISCO", " " + std::string(26, '='),
      " Raiz (base)         = VORT", " Numero de elementos =    0", "", ""};
  EXPECT_EQ(lines(file("VORTTCF1")), want);
  // ACABAF without a table creates an empty one to write.
  ASSERT_EQ(ACABAF(), 0);
  EXPECT_EQ(lines(file("VORTTCF1")), want);
}

TEST_F(WorkFiles, AcabafAndInicifRoundTrip) {
  int u = 0, pos = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 2000), 0);
  ASSERT_EQ(CREAF("RITB", "F", u, 0), 0);
  ASSERT_EQ(CIERRA("RIBL"), 0);
  ASSERT_EQ(CREA("ES01", "R", 4, 3, 2, pos), 0);
  ASSERT_EQ(COPIAF("ES01", "U"), 0);
  // RITB is still open on 11 here. Closing it first makes the saved listing show -11, the value
  // expected after reading back.
  ASSERT_EQ(CIERRA("TODO"), 0);
  ASSERT_EQ(ACABAF(), 0);
  int flag = -1;
  std::string owner;
  ACTIVF(flag, owner);
  EXPECT_EQ(flag, 0);

  ASSERT_EQ(INICIF("VORT", folder), 0);
  ACTIVF(flag, owner);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(owner, "VORT");
  ASSERT_EQ(count(), 3);
  const WorkFileEntry a = entry(1), b = entry(2), m = entry(3);
  EXPECT_EQ(a.key, "RIBL");
  EXPECT_EQ(a.kind, 'L');
  EXPECT_EQ(a.unit, -10);
  EXPECT_EQ(a.rows, 0);  // the listing does not carry the record length
  EXPECT_EQ(a.form, 'U');
  EXPECT_EQ(b.key, "RITB");
  EXPECT_EQ(b.unit, -11);
  EXPECT_EQ(b.form, 'F');
  EXPECT_EQ(m.key, "ES01");
  EXPECT_EQ(m.kind, 'M');
  EXPECT_EQ(m.unit, 0);
  EXPECT_EQ(m.rows, 4);
  EXPECT_EQ(m.columns, 3);
  EXPECT_EQ(m.layers, 2);
  EXPECT_EQ(m.type, "R   ");
  EXPECT_EQ(m.form, 'U');
  // Unit numbers read from the listing are a record of the earlier table and must not take units
  // from the new pool.
  for (int k = 10; k < 30; ++k) EXPECT_TRUE(pool_unit_free(k));
  EXPECT_FALSE(unit_is_open(1));
  // The re-read saved array can be restored.
  ASSERT_EQ(COPIAM("ES01", pos), 0);
}

TEST_F(WorkFiles, ReReadUnitOfEarlierRunDoesNotCloseAnotherFile) {
  // A table file left by an earlier run with an entry still shown open on 10.
  {
    std::ofstream out(file("VORTTCF1"));
    out << "\n TABLA DE archivoS EN DISCO\n " << std::string(26, '=') << "\n"
        << " Raiz (base)         = VORT\n Numero de elementos =    1\n\n\n"
        << " archivo Tipo Unidad   Filas  Colum.  Planos Tipo Forma\n " << std::string(54, '=')
        << "\n    OLD1    L     10       0       0       0          U\n";
  }
  std::ofstream(file("VORTOLD1")) << "x";
  ASSERT_EQ(INICIF("VORT", folder), 0);
  ASSERT_EQ(count(), 1);
  EXPECT_EQ(entry(1).unit, 10);
  int u = 0;
  // OLD1 claims unit 10 in its row but no file is open there, so NEW1 receives 10 and two rows now
  // name the same unit.
  ASSERT_EQ(CREAF("NEW1", "U", u, 0), 0);
  EXPECT_EQ(u, 10);
  ASSERT_EQ(CIERRA("OLD1"), 0);
  EXPECT_EQ(entry(1).unit, -10);
  EXPECT_TRUE(unit_is_open(10));
  // Comparing the name proves that unit 10 still holds NEW1's file; being open alone would not
  // tell which file it is.
  EXPECT_EQ(unit_file_name(10), file("VORTNEW1"));
}

TEST_F(WorkFiles, ADamagedTableFileIsRebuiltEmptyWithANotice) {
  struct Case {
    std::string text, reason;
  };
  // A count beyond the table, and the empty file a full disk leaves.
  for (const Case& c : {Case{"\n TABLA DE archivoS EN DISCO\n =\n Raiz (base)         = VORT\n"
                             " Numero de elementos =  101\n",
                             "Un registro est\xE1 da\xF1" "ado o cortado"},
                        Case{"", "Se ha llegado al final del archivo antes de tiempo"}}) {
    SCOPED_TRACE(c.reason);
    { std::ofstream(file("VORTTCF1")) << c.text; }
    // The warnings file grows over both rounds, so the text is cut at its earlier length;
    // otherwise the second round could pass on the first one's notice.
    const std::size_t before = notices().size();
    EXPECT_EQ(INICIF("VORT", folder), 0);
    EXPECT_EQ(count(), 0);
    EXPECT_FALSE(unit_is_open(1));
    const std::string told = notices().substr(before);
    // The literal is split after \xF1 because the next letter, a, is a hexadecimal digit and would
    // be taken into the escape.
    EXPECT_NE(told.find("La tabla de archivos de trabajo estaba da\xF1" "ada y se ha rehecho:"), std::string::npos) << told;
    // The file by its whole name and the reason in words.
    EXPECT_NE(told.find(" " + file("VORTTCF1") + " "), std::string::npos) << told;
    EXPECT_NE(told.find(c.reason), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(file("VORTTCF1")));
    // The table serves again, and is saved whole.
    int u = 0;
    ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
    ASSERT_EQ(ACABAF(), 0);
    EXPECT_NE(text_of("VORTTCF1").find("Numero de elementos =    1"), std::string::npos) << text_of("VORTTCF1");
  }
}

TEST_F(WorkFiles, InicifClosesAndDeletesTheFilesOfTheTableItDiscards) {
  int u = 0, pos = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  ASSERT_EQ(CREAF("RITB", "U", u, 0), 0);
  ASSERT_EQ(CIERRA("RITB"), 0);
  ASSERT_EQ(CREA("MATR", "E", 2, 1, 1, pos), 0);
  ASSERT_EQ(GUARDA("MATR", "F"), 0);
  // The three files cover the cases of an open work file, a closed one and a saved array. The new
  // owner then shows in the name TOEFRIBL.
  ASSERT_EQ(INICIF("TOEF", folder), 0);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(unit_is_open(10));
  EXPECT_FALSE(fs::exists(file("VORTRIBL")));
  EXPECT_FALSE(fs::exists(file("VORTRITB")));
  EXPECT_FALSE(fs::exists(file("VORTMATR")));
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  EXPECT_EQ(u, 10);
  EXPECT_TRUE(fs::exists(file("TOEFRIBL")));
  // The pool emptied under the table (a new load): the file still open on
  // a unit of the pool is closed and deleted all the same.
  ASSERT_EQ(INIMD(), 0);
  ASSERT_EQ(PONPREF("####", "####"), 0);
  // The file carries the old owner's name, so it cannot be found from the owner given here; its
  // name has to come from what is open on the units.
  ASSERT_EQ(INICIF("VORT", folder), 0);
  EXPECT_FALSE(unit_is_open(10));
  EXPECT_FALSE(fs::exists(file("TOEFRIBL")));
}

TEST_F(WorkFiles, CierraArchivosTrabajoEmptiesTheTable) {
  int u = 0, pos = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  ASSERT_EQ(CREA("MATR", "E", 2, 1, 1, pos), 0);
  ASSERT_EQ(COPIAF("MATR", "U"), 0);
  ASSERT_EQ(CierraArchivosTrabajo(), 0);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(unit_is_open(10));
  EXPECT_TRUE(pool_unit_free(10));
  EXPECT_FALSE(fs::exists(file("VORTRIBL")));
  EXPECT_FALSE(fs::exists(file("VORTMATR")));
  int flag = 0;
  // The table itself stays in the pool with no rows, unlike after ACABAF, where ACTIVF reports
  // none.
  EXISTE("TCF1", flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(WorkFiles, TraceLinesAndSwitch) {
  EXPECT_EQ(TRAZAF("XX"), 1);
  ASSERT_EQ(TRAZAF("SI"), 0);
  int u = 0, answer = 0;
  ASSERT_EQ(CREAF("RIBL", "U", u, 0), 0);
  ASSERT_EQ(EXISTF("RIBL", answer), 0);
  ASSERT_EQ(ACABAF(), 0);
  ASSERT_EQ(TRAZAF("NO"), 0);
  ASSERT_EQ(CIERRA("RIBL"), 1);  // no table after ACABAF
  const std::vector<std::string> err = lines(file("p.err"));
  // Whole records are compared, not parts, so a trace line with extra text or a missing leading
  // blank does not count.
  const auto has = [&](const std::string& l) {
    return std::find(err.begin(), err.end(), l) != err.end();
  };
  EXPECT_TRUE(has(std::string(" ** ERROR ** En gestión de archivos 2900 XX"_l1)));
  EXPECT_TRUE(has(" Operacion CREAF para el elemento RIBL"));
  EXPECT_TRUE(has(" Operacion EXISTF para el elemento RIBL"));
  EXPECT_TRUE(has(" Operacion ACABAF"));
  // The refused CIERRA above came after tracing was switched off, so it must leave no trace line
  // even though it failed.
  EXPECT_FALSE(has(" Operacion CIERRA para el elemento RIBL"));
}

}  // namespace

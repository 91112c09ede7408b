// Failed writes through the unit table: a unit remembers its first failed
// write and writes nothing after it, the end of a step tells the failure
// once, with the file named whole and the reason in words.
#include "core/file_errors.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "core/units.hpp"
#include "output_fixture.hpp"

namespace {

using namespace core::literals;

constexpr int kErr = 81, kAvs = 82, kEvd = 83, kSal = 84;

class FileErrors : public core_test::OutputTest {
 protected:
  FileErrors() : OutputTest("vortane_file_errors", {kErr, kAvs, kEvd, kSal}, true) {}
  void TearDown() override {
    core::inject_write_failure("", 0, 0);
    OutputTest::TearDown();
  }
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& b : platform::message_boxes()) out.push_back(b.text);
    return out;
  }
};

TEST_F(FileErrors, AUnitWritesNothingAfterItsFirstFailedWrite) {
  const std::string name = file(kSal);
  core::inject_write_failure(name.substr(name.size() - 8), 2, ENOSPC);
  EXPECT_EQ(core::write_record(kSal, "uno"), 0);
  EXPECT_EQ(core::write_record(kSal, "dos"), 0);
  EXPECT_EQ(core::write_record(kSal, "tres"), ENOSPC);
  core::inject_write_failure("", 0, 0);
  // The disk has room again, but a record after the lost one would leave a gap.
  EXPECT_EQ(core::write_record(kSal, "cuatro"), ENOSPC);
  EXPECT_EQ(core::flush_unit(kSal), ENOSPC);
  EXPECT_EQ(core::unit_write_error(kSal), ENOSPC);
  EXPECT_EQ(core::unit_write_error(kErr), 0);
  EXPECT_EQ(records(kSal), (std::vector<std::string>{"uno", "dos"}));
  // A rewind starts the file over.
  EXPECT_EQ(core::rewind_unit(kSal), 0);
  EXPECT_EQ(core::write_record(kSal, "otra vez"), 0);
  EXPECT_EQ(records(kSal), (std::vector<std::string>{"otra vez"}));
}

TEST_F(FileErrors, TheEndOfAStepTellsTheFirstFailureOnceWithTheFileAndTheReason) {
  EXPECT_FALSE(core::CompruebaArchivosSalida());
  EXPECT_EQ(core::STATUS, 0);

  // The evolution file fails first, then the results file.
  core::inject_write_failure(file(kEvd), 0, EIO);
  EXPECT_NE(core::write_record(kEvd, "x"), 0);
  core::inject_write_failure(file(kSal), 0, ENOSPC);
  EXPECT_NE(core::write_record(kSal, "x"), 0);
  core::inject_write_failure("", 0, 0);

  EXPECT_TRUE(core::CompruebaArchivosSalida());
  EXPECT_EQ(core::STATUS, 1);
  ASSERT_EQ(boxes().size(), 1u);
  const std::string box = boxes()[0];
  EXPECT_EQ(box.rfind("** ERROR ** en la escritura del archivo:", 0), 0u) << box;
  EXPECT_NE(box.find("   " + file(kEvd)), std::string::npos) << box;
  EXPECT_NE(box.find("   Error de lectura o escritura en el dispositivo"), std::string::npos) << box;
  // Told once: both units write again.
  core::STATUS = 0;
  EXPECT_FALSE(core::CompruebaArchivosSalida());
  EXPECT_EQ(core::write_record(kSal, "y"), 0);
}

TEST_F(FileErrors, ReasonsAndLongNamesInTheProgramsWords) {
  struct Row {
    int ios;
    std::string words;
  };
  for (const Row& r : {Row{ENOSPC, "No queda espacio en el disco"}, Row{EACCES, "No hay permiso de acceso"},
                       Row{EROFS, std::string("El disco es de sólo lectura"_l1)},
                       Row{EISDIR, "Es una carpeta, no un archivo"}, Row{core::kIoFileNotFound, "No existe"},
                       Row{-1, "Se ha llegado al final del archivo antes de tiempo"},
                       Row{9999, "Error del sistema 9999"}})
    EXPECT_EQ(core::MotivoFallo(r.ios), r.words) << r.ios;

  // A name longer than a line is shown whole, over as many lines as it takes.
  const std::string name = "/" + std::string(100, 'a') + "/" + std::string(60, 'b') + "/RESULTADO.rst";
  const std::vector<std::string> lines = core::LineasNombre(name, 79);
  ASSERT_EQ(lines.size(), 3u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 79u);
    EXPECT_EQ(l.substr(0, 3), "   ");
    joined += l.substr(3);
  }
  EXPECT_EQ(joined, name);

  // Words are kept whole where they fit; a word longer than a line is cut.
  EXPECT_EQ(core::LineasPartidas("uno dos  tres", 9), (std::vector<std::string>{" uno dos", " tres"}));
  EXPECT_EQ(core::LineasPartidas("abcdefghijk x", 6), (std::vector<std::string>{" abcde", " fghij", " k x"}));
}

}  // namespace

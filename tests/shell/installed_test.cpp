// The installed program: `cmake --install` into a prefix of its own, then
// the program of the prefix started with a home of its own.  Its working
// folder is made at the first start in ~/Vortane (or where VORTANE_CARPETA
// says) with copies of the installation's parameter file and databases; an
// example loads and analyses there, and the installation stays as it was.
#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::read_file;

// The install line of the README ("    cmake --install build --prefix PREFIX"),
// with this build's cmake, build folder and the given prefix.
std::string readme_install_line(const fs::path& prefix) {
  std::string line;
  for (const std::string& l : shell_test::lines_of(read_file(fs::path(VORTANE_SOURCE_DIR) / "README.md")))
    if (l.rfind("    cmake --install ", 0) == 0) line = l.substr(4);
  if (line.empty()) return "false";
  const auto replace = [&line](const std::string& word, const std::string& by) {
    const std::size_t at = line.find(word);
    if (at != std::string::npos) line.replace(at, word.size(), by);
  };
  replace("PREFIX", "'" + prefix.string() + "'");
  replace(" build ", " '" + std::string(VORTANE_BUILD_DIR) + "' ");
  replace("cmake", "'" + std::string(VORTANE_CMAKE) + "'");
  return line;
}

// The names of the sections of an ELF file (64-bit, little-endian).
std::vector<std::string> elf_sections(const fs::path& file) {
  const std::string b = read_file(file);
  const auto at = [&b](std::size_t off, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n && off + i < b.size(); ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(b[off + i])) << (8 * i);
    return v;
  };
  std::vector<std::string> out;
  if (b.size() < 64 || b.compare(0, 4, "\x7F" "ELF") != 0) return out;
  const std::uint64_t shoff = at(0x28, 8), size = at(0x3A, 2), count = at(0x3C, 2), names = at(0x3E, 2);
  const std::uint64_t table = at(shoff + names * size + 0x18, 8);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t name = at(shoff + i * size, 4);
    if (table + name < b.size()) out.emplace_back(b.c_str() + table + name);
  }
  return out;
}

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = shell_test::new_folder("installed");
    const std::string command =
        readme_install_line(root_ / "prefix") + " > '" + (root_ / "install.txt").string() + "' 2>&1";
    install_code_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }
  void SetUp() override { ASSERT_EQ(install_code_, 0) << read_file(root_ / "install.txt"); }

  static fs::path share() { return root_ / "prefix" / "share" / "vortane"; }

  // Runs the installed program in folder `in` on a script, with HOME and
  // VORTANE_CARPETA as given (an empty one unset); its exit code.
  static int run(const fs::path& in, const std::string& script, const std::string& arguments,
                 const fs::path& home, const std::string& chosen = "") {
    std::ofstream(root_ / "guion.txt") << script;
    const std::string command = "cd '" + in.string() + "' && env -u VORTANE_CARPETA -u DISPLAY HOME='" +
                                home.string() + "' " + (chosen.empty() ? "" : "VORTANE_CARPETA='" + chosen + "' ") +
                                "'" + (root_ / "prefix" / "bin" / "vortane").string() + "' --guion '" +
                                (root_ / "guion.txt").string() + "' " + arguments + " > '" +
                                (root_ / "salida.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static inline fs::path root_;
  static inline int install_code_ = -1;
};

TEST_F(Installed, TheInstallationHoldsTheProgramAndTheFilesAUserFolderStartsFrom) {
  EXPECT_TRUE(fs::exists(root_ / "prefix" / "bin" / "vortane"));
  // The README's line installs the program without the build's debug
  // information.
  const std::vector<std::string> built = elf_sections(VORTANE_BINARY);
  ASSERT_NE(std::find(built.begin(), built.end(), ".text"), built.end());
  const std::vector<std::string> sections = elf_sections(root_ / "prefix" / "bin" / "vortane");
  EXPECT_NE(std::find(sections.begin(), sections.end(), ".text"), sections.end());
  for (const std::string& s : sections) EXPECT_EQ(s.rfind(".debug", 0), std::string::npos) << s;
  EXPECT_EQ(std::find(sections.begin(), sections.end(), ".symtab"), sections.end());
  for (const char* f : {"Parámetros/Vortane.par", "Perfiles/IPE.PER", "Materiales/ACERO.BDM", "vortane.desktop",
                        "vortane.svg", "Ayuda"})
    EXPECT_TRUE(fs::exists(share() / f)) << f;
}

TEST_F(Installed, TheFirstStartMakesTheUserFolderAndAnExampleIsAnalysedThere) {
  const fs::path home = root_ / "casa";
  fs::create_directories(home);
  // The first start makes ~/Vortane from the installation.
  ASSERT_EQ(run(home, "", "", home), 0) << read_file(root_ / "salida.txt");
  const fs::path work = home / "Vortane";
  EXPECT_EQ(read_file(work / "Parámetros" / "Vortane.par"), read_file(share() / "Parámetros" / "Vortane.par"));
  EXPECT_EQ(read_file(work / "Perfiles" / "IPE.PER"), read_file(share() / "Perfiles" / "IPE.PER"));
  // The user's copy of a database may be edited, and a later start keeps it.
  const fs::path steel = work / "Materiales" / "ACERO.BDM";
  { std::ofstream(steel, std::ios::app) << "\n"; }
  const std::string edited = read_file(steel);
  EXPECT_NE(edited, read_file(share() / "Materiales" / "ACERO.BDM"));

  fs::create_directories(work / "Datos");
  fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "celosia.dvt", work / "Datos" / "celosia.dvt");
  const std::string analyse = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "analizar.guion");
  ASSERT_EQ(run(work, analyse, "Datos/celosia.dvt", home), 0) << read_file(root_ / "salida.txt");
  EXPECT_TRUE(fs::exists(work / "Resultados" / "CELOSIA.rst")) << read_file(root_ / "salida.txt");
  EXPECT_EQ(read_file(steel), edited);
  // Nothing of the run is written into the installation.
  EXPECT_FALSE(fs::exists(share() / "Resultados"));
  EXPECT_FALSE(fs::exists(root_ / "prefix" / "bin" / "Resultados"));
}

TEST_F(Installed, VortaneCarpetaNamesTheUserFolder) {
  const fs::path home = root_ / "casa2", chosen = root_ / "otra carpeta";
  fs::create_directories(home);
  ASSERT_EQ(run(home, "", "", home, chosen.string()), 0) << read_file(root_ / "salida.txt");
  EXPECT_TRUE(fs::exists(chosen / "Parámetros" / "Vortane.par"));
  EXPECT_TRUE(fs::exists(chosen / "Perfiles" / "HEB.PER"));
  EXPECT_FALSE(fs::exists(home / "Vortane"));
}

// The installation's files that a working folder holds copies of.
std::vector<fs::path> installed_copies(const fs::path& share) {
  std::vector<fs::path> out;
  for (const char* sub : {"Parámetros", "Perfiles", "Materiales"})
    for (const auto& e : fs::recursive_directory_iterator(share / sub))
      if (e.is_regular_file()) out.push_back(fs::relative(e.path(), share));
  return out;
}

TEST_F(Installed, AnExistingEmptyFolderGetsEveryCopyAndAModelWithProfilesLoadsThere) {
  const fs::path home = root_ / "casa3", chosen = root_ / "vacía";
  fs::create_directories(home);
  fs::create_directories(chosen);  // made by the user before the first start
  ASSERT_EQ(run(home, "", "", home, chosen.string()), 0) << read_file(root_ / "salida.txt");
  const std::vector<fs::path> copies = installed_copies(share());
  ASSERT_GE(copies.size(), 25u);
  for (const fs::path& f : copies) EXPECT_EQ(read_file(chosen / f), read_file(share() / f)) << f;

  fs::create_directories(chosen / "Datos");
  fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / "celosia_perfiles.dvt", chosen / "Datos" / "perfiles.dvt");
  const fs::path transcript = root_ / "t3.txt";
  ASSERT_EQ(run(chosen, "menu 40124\n", "--transcripcion '" + transcript.string() + "' Datos/perfiles.dvt", home,
                chosen.string()),
            0);
  for (const std::string& b : shell_test::with_prefix(shell_test::lines_of(read_file(transcript)), "Caja: "))
    ADD_FAILURE() << b;
}

TEST_F(Installed, ALaterStartReplacesAMissingEmptyOrShortCopyAndKeepsAnEditedOne) {
  const fs::path home = root_ / "casa4", work = root_ / "casa4" / "Vortane";
  fs::create_directories(home);
  ASSERT_EQ(run(home, "", "", home), 0);
  // What a full disk left: a copy missing, one empty, one cut short; and
  // one the user edited.
  fs::remove(work / "Materiales" / "ACERO.BDM");
  std::ofstream(work / "Perfiles" / "MIPE.PER", std::ios::trunc).close();
  const std::string heb = read_file(share() / "Perfiles" / "HEB.PER");
  std::ofstream(work / "Perfiles" / "HEB.PER", std::ios::binary | std::ios::trunc) << heb.substr(0, heb.size() / 2);
  { std::ofstream(work / "Perfiles" / "IPE.PER", std::ios::app) << "\n"; }
  const std::string edited = read_file(work / "Perfiles" / "IPE.PER");

  ASSERT_EQ(run(home, "", "", home), 0) << read_file(root_ / "salida.txt");
  for (const char* f : {"Materiales/ACERO.BDM", "Perfiles/MIPE.PER", "Perfiles/HEB.PER"})
    EXPECT_EQ(read_file(work / f), read_file(share() / f)) << f;
  EXPECT_EQ(read_file(work / "Perfiles" / "IPE.PER"), edited);
}

TEST_F(Installed, ACopyThatFailsOnAFullDiskIsToldAndALaterStartCompletesIt) {
  const fs::path home = root_ / "casa5", chosen = root_ / "llena";
  fs::create_directories(home);
  const fs::path transcript = root_ / "t5.txt";
  {
    // The profiles take some 140 kB: 48 kB hold a few of them.
    const shell_test::SmallFileSystem small(chosen / "Perfiles", "48k");
    if (!small.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_EQ(run(home, "", "--transcripcion '" + transcript.string() + "'", home, chosen.string()), 0);
    const std::vector<std::string> boxes = shell_test::with_prefix(shell_test::lines_of(read_file(transcript)), "Caja: ");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find("No se ha podido copiar de la instalaci\xC3\xB3n el archivo:"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find((chosen / "Perfiles").string() + "/"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("No queda espacio en el disco"), std::string::npos) << boxes[0];
    // A copy is whole or absent: none is left empty or cut short.
    int whole = 0;
    for (const auto& e : fs::directory_iterator(chosen / "Perfiles")) {
      EXPECT_EQ(read_file(e.path()), read_file(share() / "Perfiles" / e.path().filename())) << e.path();
      ++whole;
    }
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, 23);
  }
  // With room again the next start copies what is missing.
  ASSERT_EQ(run(home, "", "--transcripcion '" + transcript.string() + "'", home, chosen.string()), 0);
  EXPECT_TRUE(shell_test::with_prefix(shell_test::lines_of(read_file(transcript)), "Caja: ").empty());
  for (const fs::path& f : installed_copies(share())) EXPECT_EQ(read_file(chosen / f), read_file(share() / f)) << f;
}

TEST_F(Installed, WithoutAHomeOrAChosenFolderTheProgramSaysSoAndEnds) {
  const fs::path in = root_ / "sin_casa";
  fs::create_directories(in);
  const std::string command = "cd '" + in.string() + "' && env -u VORTANE_CARPETA -u DISPLAY -u HOME '" +
                              (root_ / "prefix" / "bin" / "vortane").string() + "' --sin-ventanas > '" +
                              (root_ / "salida.txt").string() + "' 2>&1 < /dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(read_file(root_ / "salida.txt").find("vortane: no se puede crear la carpeta de trabajo"), std::string::npos)
      << read_file(root_ / "salida.txt");
  // Nothing is made inside the installation.
  for (const char* f : {"Datos", "Resultados", "Temporales", "Parámetros"})
    EXPECT_FALSE(fs::exists(root_ / "prefix" / "bin" / f)) << f;
}

}  // namespace

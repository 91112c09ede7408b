// The installed program: `cmake --install` into a prefix of its own, then
// the program of the prefix started with a home of its own.  Its working
// folder is made at the first start in ~/Vortane (or where VORTANE_CARPETA
// says) with copies of the installation's parameter file and databases; an
// example loads and analyses there, and the installation stays as it was.
#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::read_file;

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = shell_test::new_folder("installed");
    const std::string command = std::string("'") + VORTANE_CMAKE + "' --install '" + VORTANE_BUILD_DIR +
                                "' --prefix '" + (root_ / "prefix").string() + "' > '" +
                                (root_ / "install.txt").string() + "' 2>&1";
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

}  // namespace

// The files of a problem as the program meets them in its working folder:
// a problem another running program works on, a damaged work-file table, a
// design file named by a path, a read-only results folder holding an
// earlier run, a temporary folder that fills out of core, and the results
// commands after an analysis that did not end.  Runs of the binary itself.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "shell_support.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::long_bar;
using shell_test::read_file;
using shell_test::with_prefix;

class ProblemFiles : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("problem_files");
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& relative, const std::string& text) const {
    fs::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  void example(const std::string& name) const {
    fs::copy_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / name, dir_ / "Datos" / name);
  }
  int run(const std::string& script, const std::string& arguments) const {
    return shell_test::run_installed(dir_, script, arguments);
  }
  std::vector<std::string> transcript() const { return lines_of(read_file(dir_ / "transcripcion.txt")); }
  std::vector<std::string> boxes() const { return with_prefix(transcript(), "Caja: "); }

  fs::path dir_;
};

// ---- two programs on one problem ------------------------------------------------

// Starts the program of the installation on a script in the background,
// its transcript in the file given; its process id.
pid_t start(const fs::path& dir, const std::string& script, const std::string& transcript, const std::string& data) {
  { std::ofstream(dir / "guion_a.txt", std::ios::binary) << script; }
  const std::string program = (dir / "vortane").string(), guion = (dir / "guion_a.txt").string();
  std::vector<std::string> args{program, "--guion", guion, "--transcripcion", transcript, data};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string cwd = dir.string();
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

// Waits until the lock file names the process; false when the process ends first.
bool wait_for_lock(const fs::path& lock, pid_t pid) {
  for (;;) {
    std::ifstream in(lock);
    long holder = 0;
    if (in >> holder && holder == pid) return true;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

TEST_F(ProblemFiles, AProblemAnotherProgramRunsIsNotRunAgainUntilThatProgramIsGone) {
  write("Datos/barra.dvt", long_bar());
  const fs::path lock = dir_ / "Temporales" / "BARRA.bloqueo";
  const std::string analyse = "menu 40120\nmenu 40124\n";

  // The first program loads the problem and is held in its analysis while
  // the second tries the same problem.
  const pid_t first = start(dir_, analyse, (dir_ / "primero.txt").string(), "Datos/barra.dvt");
  ASSERT_GT(first, 0);
  ASSERT_TRUE(wait_for_lock(lock, first)) << "the first program ended before it was seen to hold the problem";
  ASSERT_EQ(::kill(first, SIGSTOP), 0);
  EXPECT_EQ(run(analyse, "Datos/barra.dvt"), 0);
  const std::vector<std::string> second = boxes();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second[0].find("El problema BARRA est\xC3\xA1 en uso en otro programa"), std::string::npos) << second[0];
  EXPECT_NE(second[0].find("(proceso " + std::to_string(first) + ")"), std::string::npos) << second[0];
  // The second did not analyse it, and the lock is still the first's.
  EXPECT_LT(find_line(transcript(), "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
  EXPECT_EQ(read_file(lock), std::to_string(first) + "\n");

  ASSERT_EQ(::kill(first, SIGCONT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The first program's results are its own, whole, and its lock is gone.
  const std::string results = read_file(dir_ / "Resultados" / "BARRA.rst");
  EXPECT_NE(results.find("D E S P L A Z A M I E N T O S"), std::string::npos);
  EXPECT_FALSE(fs::exists(lock));

  // A program that ended without giving its lock back (killed) leaves it to
  // the next, which analyses the problem.
  const pid_t killed = start(dir_, analyse, (dir_ / "muerto.txt").string(), "Datos/barra.dvt");
  ASSERT_GT(killed, 0);
  ASSERT_TRUE(wait_for_lock(lock, killed));
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_EQ(::waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(fs::exists(lock));
  EXPECT_EQ(run(analyse, "Datos/barra.dvt"), 0);
  EXPECT_TRUE(boxes().empty()) << testing::PrintToString(boxes());
  EXPECT_GE(find_line(transcript(), "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
  EXPECT_FALSE(fs::exists(lock));
}

// ---- the work-file table --------------------------------------------------------

TEST_F(ProblemFiles, AnEmptyWorkFileTableIsRebuiltWithANotice) {
  example("diez_barras.dvt");
  // What a full disk leaves of the table saved at the end of a run.
  write("Temporales/TOEFTCF1", "");
  ASSERT_EQ(run("menu 40156\nmenu 40124\n", "Datos/diez_barras.dvt"), 0);
  const std::vector<std::string> b = boxes();
  ASSERT_FALSE(b.empty());
  EXPECT_NE(b[0].find("La tabla de archivos de trabajo estaba da\xC3\xB1" "ada y se ha rehecho:"), std::string::npos)
      << b[0];
  EXPECT_NE(b[0].find((dir_ / "Temporales" / "TOEFTCF1").string()), std::string::npos) << b[0];
  for (const std::string& box : b) EXPECT_EQ(box.find("irrecuperable"), std::string::npos) << box;
  // The design problem was loaded and optimised, and the table saved whole.
  bool optimised = false;
  for (const std::string& box : b) optimised = optimised || box.find("iteraciones de Stress Ratio") != std::string::npos;
  EXPECT_TRUE(optimised) << testing::PrintToString(b);
  EXPECT_FALSE(read_file(dir_ / "Temporales" / "TOEFTCF1").empty());
}

// ---- names of design files ------------------------------------------------------

TEST_F(ProblemFiles, ADesignFileNamedByAnyPathLoads) {
  // Through "../", and in a folder whose path puts the first "." of the
  // whole name past column 96.
  const std::string deep = "Datos/" + std::string(100, 'c');
  fs::create_directories(dir_ / deep);
  example("diez_barras.dvt");
  fs::copy_file(dir_ / "Datos" / "diez_barras.dvt", dir_ / deep / "diez_barras.dvt");
  for (const std::string& name : {"../" + dir_.filename().string() + "/Datos/diez_barras.dvt",
                                  deep + "/diez_barras.dvt"}) {
    SCOPED_TRACE(name);
    fs::remove(dir_ / "Resultados" / "DIEZBAR.rst");
    ASSERT_EQ(run("menu 40124\n", "'" + name + "'"), 0);
    for (const std::string& b : boxes()) ADD_FAILURE() << b;
    EXPECT_NE(read_file(dir_ / "Resultados" / "DIEZBAR.rst").find("Celosia plana de diez barras"), std::string::npos);
  }
}

// ---- read-only and full folders -------------------------------------------------

TEST_F(ProblemFiles, AReadOnlyResultsFolderWithAnEarlierRunIsToldAtTheOpen) {
  example("portico.dvt");
  const std::string analyse = "menu 40120\nmenu 40124\n";
  const shell_test::SmallFileSystem results(dir_ / "Resultados", "1m");
  if (!results.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ(run(analyse, "Datos/portico.dvt"), 0);
  ASSERT_TRUE(fs::exists(dir_ / "Resultados" / "PORTICO.rst"));
  ASSERT_TRUE(results.make_read_only());

  EXPECT_EQ(run(analyse, "Datos/portico.dvt"), 0);
  const std::vector<std::string> b = boxes();
  ASSERT_FALSE(b.empty());
  EXPECT_NE(b[0].find("Fallo en open de " + (dir_ / "Resultados" / "VORTANE.rst").string()), std::string::npos) << b[0];
  EXPECT_NE(b[0].find("El disco es de s\xC3\xB3lo lectura"), std::string::npos) << b[0];
  bool results_told = false;
  for (const std::string& box : b) {
    EXPECT_EQ(box.find("Error del sistema"), std::string::npos) << box;
    results_told = results_told ||
                   (box.find("Fallo en open de " + (dir_ / "Resultados" / "PORTICO.rst").string()) != std::string::npos &&
                    box.find("El disco es de s\xC3\xB3lo lectura") != std::string::npos);
  }
  EXPECT_TRUE(results_told) << testing::PrintToString(b);
  EXPECT_LT(find_line(transcript(), "Estado: 6 \"Fin del an\xC3\xA1lisis\""), 0);
}

TEST_F(ProblemFiles, AFullTemporaryFolderOutOfCoreNamesTheFileAndTheReason) {
  // The element matrices on a work file.
  {
    std::ofstream out(dir_ / "Parámetros" / "Vortane.par");
    out << "PARAMETROS DE INSTALACION DE VORTANE\n\n\n\n\n";
    out << std::string("Matrices en archivos de trabajo").append(3, ' ') << "SI\n\n";
  }
  write("Datos/barra.dvt", long_bar());
  const shell_test::SmallFileSystem temporary(dir_ / "Temporales", "64k");
  if (!temporary.mounted()) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(run("menu 40120\nmenu 40124\n", "Datos/barra.dvt"), 0);
  ASSERT_GE(find_line(transcript(), "Caja: [Error] (stop) ** ERROR ** en el an\xC3\xA1lisis"), 0);
  // The warnings file tells the failed write of the element matrices: the
  // file whole and the reason in words.
  const std::vector<std::string> avs = lines_of(read_file(dir_ / "Resultados" / "BARRA.avs"));
  const int told = find_line(avs, "    Error en escritura del archivo IERI:");
  ASSERT_GE(told, 1) << read_file(dir_ / "Resultados" / "BARRA.avs");
  EXPECT_EQ(avs[static_cast<std::size_t>(told - 1)].rfind(" ** ERROR ** en datos para el analisis", 0), 0u);
  EXPECT_EQ(avs[static_cast<std::size_t>(told + 1)].rfind("    " + (dir_ / "Temporales" / "TOEFIERI").string(), 0), 0u);
  EXPECT_EQ(avs[static_cast<std::size_t>(told + 2)].rfind("    No queda espacio en el disco", 0), 0u);
  EXPECT_EQ(avs[static_cast<std::size_t>(told + 3)].rfind("    Unidad:", 0), 0u);
}

// ---- the results commands after an analysis that did not end ---------------------

TEST_F(ProblemFiles, AStoppedAnalysisOffersNoWritingOfResults) {
  write("Datos/barra.dvt", long_bar());
  ASSERT_EQ(run("menu 40120\ndurante tras \"FacAA\" menu 4001\nmenu 40100\nmenu 40124\n", "Datos/barra.dvt"), 0);
  const std::vector<std::string> t = transcript();
  ASSERT_GE(find_line(t, "Caja: [Atenci\xC3\xB3n] (exclamation) Proceso interrumpido"), 0);
  EXPECT_GE(find_line(t, "Guion: menu 40100 inactivo, no se elige"), 0) << testing::PrintToString(boxes());
  for (const std::string& b : boxes()) EXPECT_EQ(b.find("Falta la informaci"), std::string::npos) << b;
}

}  // namespace

// The examples run in real windows as they run headless: each model of
// examples/ on its own script (or examples/analizar.guion), and the plane
// frame on the scripts of its files, selection and tables, the ten-bar truss
// on the graph console's, each run twice
// in fresh installations, once headless and once with --ventanas; the
// truss is also loaded through the file chooser, answered by the script.  The
// transcripts must agree line for line but for where windows are placed on
// the screen, and the pictures saved must be the same files.
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "program_support.hpp"

namespace {

namespace fs = std::filesystem;
using windows_test::display;
using windows_test::lines_of;
using windows_test::read_file;

fs::path examples_folder() { return fs::path(VORTANE_SOURCE_DIR) / "examples"; }

struct ExampleRun {
  std::string model, script;
  bool chooser = false;  // the script loads the model through the file chooser
};

std::vector<ExampleRun> runs() {
  std::vector<ExampleRun> out;
  for (const fs::directory_entry& e : fs::directory_iterator(examples_folder())) {
    const fs::path& p = e.path();
    if (p.extension() != ".dvt" || p.filename() == "lenguaje.dvt") continue;
    const fs::path own = fs::path(p).replace_extension(".guion");
    out.push_back({p.filename().string(), fs::exists(own) ? own.filename().string() : "analizar.guion"});
  }
  for (const char* s : {"archivos.guion", "seleccion.guion", "tablas.guion"}) out.push_back({"portico.dvt", s});
  out.push_back({"diez_barras_ag.dvt", "consola.guion"});
  out.push_back({"celosia.dvt", "analizar.guion", true});
  std::sort(out.begin(), out.end(), [](const ExampleRun& a, const ExampleRun& b) { return a.model + a.script < b.model + b.script; });
  return out;
}

// The transcript without the placements of windows on the screen, and the
// pictures the run saved, by their place in the installation.
struct Seen {
  std::vector<std::string> transcript;
  std::map<std::string, std::string> pictures;
  std::set<std::string> results;  // the files of Resultados/
};

Seen run_example(const ExampleRun& r, bool windowed) {
  const fs::path dir = windows_test::new_installation("example");
  fs::create_directories(dir / "Datos");
  fs::copy_file(examples_folder() / r.model, dir / "Datos" / r.model);
  // The graph console's script chooses the parameter study beside it.
  fs::create_directories(dir / "examples");
  fs::copy_file(examples_folder() / "estudio_ag.grf", dir / "examples" / "estudio_ag.grf");
  std::string script = read_file(examples_folder() / r.script);
  // The file chooser's answer, then the load command, before the script.
  if (r.chooser) script = "archivo \"" + (dir / "Datos" / r.model).string() + "\"\nmenu 40145\n" + script;
  std::ofstream(dir / "guion.txt", std::ios::binary) << script;
  const auto o = windows_test::run_program(dir, std::string(windowed ? "--ventanas" : "--sin-ventanas") +
                                                    " --guion guion.txt --transcripcion transcripcion.txt" +
                                                    (r.chooser ? "" : " Datos/" + r.model));
  EXPECT_EQ(o.code, 0) << o.err;
  static const std::regex kPlacement(R"(^Ventana: \d+ colocada .*)");
  // The CPU times in the status bar are measured on the process's own clock,
  // not the script's virtual one: how many are shown, and what they say,
  // differs from run to run.
  static const std::regex kCpuTime(R"(^Estado: \d+ "T?-?CPU:.*)");
  Seen s;
  // The installation's folder is a new one for each run.
  const std::string folder = dir.string();
  for (std::string line : lines_of(read_file(dir / "transcripcion.txt"))) {
    if (std::regex_match(line, kPlacement) || std::regex_match(line, kCpuTime)) continue;
    for (std::size_t at; (at = line.find(folder)) != std::string::npos;) line.replace(at, folder.size(), "<carpeta>");
    s.transcript.push_back(line);
  }
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (const auto x = e.path().extension(); x == ".png" || x == ".jpg" || x == ".bmp")
      s.pictures[fs::relative(e.path(), dir).string()] = read_file(e.path());
  if (fs::exists(dir / "Resultados"))
    for (const fs::directory_entry& e : fs::directory_iterator(dir / "Resultados"))
      s.results.insert(e.path().filename().string());
  fs::remove_all(dir);
  return s;
}

TEST(Examples, RunInWindowsAsTheyRunHeadless) {
  ASSERT_FALSE(display().name().empty());
  for (const ExampleRun& r : runs()) {
    SCOPED_TRACE(r.model + " " + r.script + (r.chooser ? " (chooser)" : ""));
    const Seen headless = run_example(r, false), windowed = run_example(r, true);
    ASSERT_FALSE(headless.transcript.empty());
    const std::size_t n = std::min(headless.transcript.size(), windowed.transcript.size());
    for (std::size_t k = 0; k < n; ++k)
      ASSERT_EQ(windowed.transcript[k], headless.transcript[k]) << "line " << k + 1;
    EXPECT_EQ(windowed.transcript.size(), headless.transcript.size());
    EXPECT_EQ(windowed.results, headless.results);
    // The model the chooser gave was loaded and analysed.
    if (r.chooser) {
      EXPECT_TRUE(windowed.results.count("CELOSIA.rst"));
    }
    EXPECT_EQ(windowed.pictures.size(), headless.pictures.size());
    for (const auto& [name, bytes] : headless.pictures) {
      const auto it = windowed.pictures.find(name);
      ASSERT_NE(it, windowed.pictures.end()) << name;
      EXPECT_TRUE(it->second == bytes) << name << " differs from the headless picture";
    }
  }
}

}  // namespace

// The examples of the repository run as a user runs them: every model data
// file of examples/ loaded from the command line and analysed with its own
// script (examples/<name>.guion) or else examples/analizar.guion, each in an
// installation folder of its own, must load and analyse without a single
// notice and write the results file that examples/referencia/ holds for it;
// the truss's displacements, read from the results listing, must match the
// hand solution.  A design problem is analysed by its load (its initial
// design); its script only ends the program, so that the results file keeps
// the listings of the design data.  A built-in design problem has no
// analysis: it is read and drawn.
//
// The reference results files were read against the listing's record
// layouts and the examples' statics (reactions balancing the loads) when
// they were made.  After a deliberate change of a listing, run the example
// (scripts/run-example, or the program on the data file) and copy its
// Resultados/<IDPR>.rst over the reference, reading the difference first.
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>

#include "input/problem_control.hpp"
#include "shell_support.hpp"

namespace {

using shell_test::comparable;
using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

// The repository's examples folder.
fs::path examples_folder() { return fs::path(VORTANE_SOURCE_DIR) / "examples"; }

// Data files of examples/ that are not models: the language tour is read by
// --revisar-datos only.
bool is_model(const fs::path& p) { return p.extension() == ".dvt" && p.filename() != "lenguaje.dvt"; }

// The value of a control word ("IDPR = NAME") of a data file, "" when absent.
std::string control_word(const fs::path& data, std::string_view word) {
  for (const std::string& line : lines_of(read_file(data))) {
    std::istringstream words(line);
    std::string key, equals, value;
    if (words >> key >> equals >> value && key == word && equals == "=") return value;
  }
  return "";
}

// The problem identifier (IDPR) of a data file: the name of its output files.
std::string problem_of(const fs::path& data) { return control_word(data, "IDPR"); }

// A built-in design problem ("CIM2", "VA10"): its model is the program's
// own, so it is read and drawn with no analysis data to read or analyse.
bool built_in(const fs::path& data) {
  const std::string id = control_word(data, "IDPU");
  return !id.empty() && id != "TOEF";
}

std::vector<std::string> model_examples() {
  std::vector<std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(examples_folder()))
    if (is_model(e.path())) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// ---- end-to-end ------------------------------------------------------------------

// The lines of the warnings file before line end, without two reports that
// are no fault: the four lines that end a nonlinear analysis, and the trace
// of the iso-line graphs (three lines at each redraw).  Every other line is a
// notice the example must not give (the stress laws' buckling coefficients,
// for one, come from the buckling service of the member checks).
std::vector<std::string> notices(const std::vector<std::string>& avs, int end) {
  using Report = std::vector<std::string>;
  const std::vector<Report> kReports{
      {" Finalizado el an\xE1lisis no lineal", " Realizados: ", " Realizadas: ", " Factor de carga cr\xEDtico: "},
      {" Pasa por: DibFunsOptimIso", "  ", "   "}};
  auto starts = [&](int i, const Report& r) {
    if (i + static_cast<int>(r.size()) > end) return false;
    for (std::size_t k = 0; k < r.size(); ++k)
      if (avs[static_cast<std::size_t>(i) + k].rfind(r[k], 0) != 0) return false;
    return true;
  };
  std::vector<std::string> out;
  for (int i = 0; i < end; ++i) {
    const auto report = std::find_if(kReports.begin(), kReports.end(), [&](const Report& r) { return starts(i, r); });
    if (report != kReports.end()) {
      i += static_cast<int>(report->size()) - 1;
      continue;
    }
    out.push_back(avs[static_cast<std::size_t>(i)]);
  }
  return out;
}

class Example : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_folder("example");
    fs::copy_file(VORTANE_BINARY, dir_ / "vortane");
    fs::permissions(dir_ / "vortane", fs::perms::owner_all, fs::perm_options::add);
    shell_test::write_parameter_file(dir_);
    fs::create_directories(dir_ / "Datos");
    fs::copy_file(examples_folder() / GetParam(), dir_ / "Datos" / GetParam());
    // The example's own script when it has one (its analysis asks questions).
    const fs::path own = examples_folder() / fs::path(GetParam()).replace_extension(".guion");
    fs::copy_file(fs::exists(own) ? own : examples_folder() / "analizar.guion", dir_ / "analizar.guion");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// Runs the program on the example as scripts/run-example runs it, on eight
// threads (the references were written on one); the exit code.
int run_example(const fs::path& dir, const std::string& example) {
  const std::string command = "cd '" + dir.string() +
                              "' && ./vortane --hilos 8 --guion analizar.guion --transcripcion transcripcion.txt Datos/" +
                              example + " > salida.txt 2> errores.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The words of a line, and which of them are numbers in exponent form
// (their values in v, NaN for the other words).
std::vector<std::string> words_of(const std::string& line, std::vector<double>& v) {
  std::vector<std::string> out;
  v.clear();
  std::istringstream in(line);
  for (std::string w; in >> w;) {
    char* end = nullptr;
    const double x = std::strtod(w.c_str(), &end);
    const bool number = w.find_first_of("Ee") != std::string::npos && end == w.c_str() + w.size();
    out.push_back(w);
    v.push_back(number ? x : std::nan(""));
  }
  return out;
}

// For every line of a results file, the largest number of the table it
// belongs to: of the run of consecutive lines holding numbers around it
// (0 for a line without numbers).
std::vector<double> table_scales(const std::vector<std::string>& lines) {
  std::vector<double> row(lines.size(), -1.0);  // -1: no number on the line
  std::vector<double> v;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    words_of(lines[i], v);
    for (double x : v)
      if (!std::isnan(x)) row[i] = std::max(row[i], std::abs(x));
  }
  std::vector<double> out(lines.size(), 0.0);
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    double top = 0.0;
    while (j < lines.size() && row[j] >= 0.0) top = std::max(top, row[j++]);
    for (std::size_t k = i; k < j; ++k) out[k] = top;
    i = std::max(j, i + 1);
  }
  return out;
}

// Whether a line of the results file matches the reference's: the same
// words, and numbers equal but for the rounding noise of the solution (a
// value that should be zero comes out as 1E-13 or -9E-13 in a table whose
// values are of order 1E+4, and its digits change with the compiler's
// optimisation).  A number is noise when it is below a millionth of the
// largest of its table; a zero in fixed form may then change its sign.
bool same_line(const std::string& got, const std::string& want, double scale) {
  if (got == want) return true;
  // A fixed-form zero keeps the sign of the noise it was rounded from (the
  // angle of a shear stress that should be zero): -0.0 matches 0.0.
  const auto zeros = [](std::string_view a, std::string_view b) {
    if (!a.empty() && a[0] == '-') a.remove_prefix(1);
    if (!b.empty() && b[0] == '-') b.remove_prefix(1);
    return a == b && !a.empty() && a.find_first_not_of("0.") == std::string_view::npos;
  };
  std::vector<double> a, b;
  const std::vector<std::string> g = words_of(got, a), r = words_of(want, b);
  if (g.size() != r.size()) return false;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (std::isnan(a[i]) || std::isnan(b[i])) {
      if (g[i] != r[i] && !zeros(g[i], r[i])) return false;
    } else if (std::abs(a[i] - b[i]) > 1.0e-6 * scale + 1.0e-9 * std::max(std::abs(a[i]), std::abs(b[i]))) {
      return false;
    }
  }
  return true;
}

// The results file of a run against the example's reference.
void expect_reference(const fs::path& results, const std::string& problem) {
  const fs::path reference = examples_folder() / "referencia" / (problem + ".rst");
  ASSERT_TRUE(fs::exists(reference)) << reference;
  const std::vector<std::string> got = comparable(read_file(results / (problem + ".rst")));
  const std::vector<std::string> want = comparable(read_file(reference));
  const std::vector<double> scale = table_scales(want);
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    ASSERT_TRUE(same_line(got[i], want[i], scale[i]))
        << "line " << i + 1 << " of " << problem << ".rst\n  got:  " << got[i] << "\n  want: " << want[i];
  EXPECT_EQ(got.size(), want.size()) << "lines of " << problem << ".rst";
}

TEST_P(Example, LoadsAndAnalysesWithoutANoticeAndWritesItsReferenceResults) {
  const std::string problem = problem_of(examples_folder() / GetParam());
  ASSERT_FALSE(problem.empty()) << "no IDPR in " << GetParam();
  EXPECT_EQ(run_example(dir_, GetParam()), 0) << read_file(dir_ / "errores.txt");

  const std::vector<std::string> t = lines_of(read_file(dir_ / "transcripcion.txt"));
  // No warning or error box; an information box (the end of a nonlinear
  // analysis) is what a user is told when all went well.
  for (const std::string& line : t) {
    if (line.rfind("Caja: ", 0) == 0) {
      EXPECT_EQ(line.rfind("Caja: [Informaci\xC3\xB3n]", 0), 0u) << line;
    }
  }
  if (built_in(examples_folder() / GetParam())) {
    EXPECT_GE(find_line(t, "Estado: 6 \"Fin de Dibujo del modelo\""), 0);
  } else {
    // A design problem is read with its equations numbered, the one step of
    // the analysis its load runs; its evaluations analyse from there.
    const int loaded = find_line(t, "Estado: 6 \"Fin de la entrada de datos\"");
    EXPECT_GE(loaded, 0);
    const bool design = input::TipoProblema(control_word(examples_folder() / GetParam(), "TIPEJ")) == "DISE";
    EXPECT_GT(find_line(t, design ? "Estado: 6 \"Fin de numeración de ecuaciones\"" : "Estado: 6 \"Fin del análisis\"",
                        loaded),
              loaded);
  }

  // The errors file received nothing; the warnings file holds no notice
  // before the report of the pool that the shutdown writes.
  const fs::path results = dir_ / "Resultados";
  ASSERT_TRUE(fs::exists(results / (problem + ".err")));
  EXPECT_EQ(read_file(results / (problem + ".err")), "");
  const std::vector<std::string> avs = lines_of(read_file(results / (problem + ".avs")));
  const int shutdown = find_line(avs, " Estado de la memoria dinamica desde ERROR");
  ASSERT_GE(shutdown, 0);
  // A genetic-algorithm run (not a parameter study) writes its record of
  // each generation and the report of its best valid design there, from its
  // first generation on.
  int end = shutdown;
  if (const int g1 = find_line(avs, " g=    1 ");
      g1 >= 0 && control_word(examples_folder() / GetParam(), "TIPEJ").starts_with("OPT_AG")) {
    end = g1;
    EXPECT_GT(find_line(avs, " Resultados del dise\xF1o \xF3ptimo v\xE1lido", end), end);
  }
  for (const std::string& line : notices(avs, end)) ADD_FAILURE() << line;

  expect_reference(results, problem);
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, testing::ValuesIn(model_examples()),
                         [](const testing::TestParamInfo<std::string>& i) {
                           return fs::path(i.param).stem().string();
                         });

// The truss: bars 1-2 (4 m) and the two of sqrt(13) m to node 3 at (2, 3),
// EA = 2.1E11 x 0.001, 10 kN down at node 3.  Statics give N12 = P/3 in
// tension and N13 = N23 = -P sqrt(13)/6; then u2 = N12 4/EA, u3 = u2/2 by
// symmetry and, by virtual work, v3 = -(P/EA) (4/9 + 13 sqrt(13)/18).  The
// listing writes them with five significant digits.
class Truss : public Example {};

TEST_P(Truss, DisplacementsInTheResultsListingMatchTheHandSolution) {
  ASSERT_EQ(run_example(dir_, GetParam()), 0);
  const std::vector<std::string> rst = lines_of(read_file(dir_ / "Resultados" / "CELOSIA.rst"));
  int row = -1;
  for (int i = 0; i < static_cast<int>(rst.size()) && row < 0; ++i)
    if (rst[static_cast<std::size_t>(i)].find("D E S P L A Z A M I E N T O S") != std::string::npos) row = i;
  ASSERT_GE(row, 0) << "no displacement table in the results file";

  // The rows of nodes 1 to 3 follow the table's heading.
  std::vector<std::array<double, 6>> d;
  for (int i = row + 1; i < static_cast<int>(rst.size()) && d.size() < 3; ++i) {
    std::istringstream in(rst[static_cast<std::size_t>(i)]);
    int node = 0;
    std::array<double, 6> v{};
    if (!(in >> node) || node != static_cast<int>(d.size()) + 1) continue;
    for (double& x : v) in >> x;
    ASSERT_FALSE(in.fail()) << rst[static_cast<std::size_t>(i)];
    d.push_back(v);
  }
  ASSERT_EQ(d.size(), 3u);

  const double EA = 2.1e11 * 0.001, P = 10000.0;
  const double u2 = P / 3.0 * 4.0 / EA;
  const double v3 = -(P / EA) * (4.0 / 9.0 + 13.0 * std::sqrt(13.0) / 18.0);
  const std::array<std::array<double, 6>, 3> hand{{{0, 0, 0, 0, 0, 0}, {u2, 0, 0, 0, 0, 0}, {u2 / 2, v3, 0, 0, 0, 0}}};
  for (std::size_t n = 0; n < 3; ++n)
    for (std::size_t g = 0; g < 6; ++g)
      EXPECT_NEAR(d[n][g], hand[n][g], 1.0e-8) << "node " << n + 1 << ", component " << g + 1;
}

INSTANTIATE_TEST_SUITE_P(Examples, Truss, testing::Values("celosia.dvt"),
                         [](const testing::TestParamInfo<std::string>&) { return std::string("celosia"); });

TEST(Examples, EveryModelIsCovered) {
  const std::vector<std::string> expected{"celosia.dvt",  "columna.dvt",         "diez_barras.dvt", "estructura_espacial.dvt",
                                          "placa.dvt",    "portico.dvt",         "torre_25_barras.dvt", "torre_72_barras.dvt", "viga_va10.dvt",
                                          "zapata_cim2.dvt"};
  const std::vector<std::string> found = model_examples();
  for (const std::string& name : expected)
    EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name;
}

}  // namespace

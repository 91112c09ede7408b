// The data check from the outside: vortane --revisar-datos run on the
// example data file and on small files of its own, checked by what it
// printed and by its exit code.
#include <sys/wait.h>

#include <cstdlib>

#include "app/data_check.hpp"
#include "shell_support.hpp"

namespace {

using shell_test::find_line;
using shell_test::lines_of;
using shell_test::read_file;
namespace fs = std::filesystem;

struct Outcome {
  int rc = -1;
  std::vector<std::string> out;  // standard output
  std::string err;               // standard error
};

// The example of the repository, found from this source file.
fs::path example_file() {
  return fs::path(VORTANE_SOURCE_DIR) / "examples" / "lenguaje.dvt";
}

class DataCheck : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_folder("data_check");
    fs::create_directories(dir_ / "tmp");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  // Runs the check in the test folder, its temporary files in dir_/tmp.
  Outcome run(const std::string& arguments) const {
    const std::string command = "cd '" + dir_.string() + "' && TMPDIR='" + (dir_ / "tmp").string() +
                                "' '" VORTANE_BINARY "' --revisar-datos " + arguments +
                                " > salida.txt 2> errores.txt";
    Outcome r;
    const int status = std::system(command.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = lines_of(read_file(dir_ / "salida.txt"));
    r.err = read_file(dir_ / "errores.txt");
    return r;
  }

  // The lines that follow the line equal to heading, up to count of them.
  static std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& heading,
                                        std::size_t count) {
    const auto it = std::find(lines.begin(), lines.end(), heading);
    if (it == lines.end()) return {"(no line " + heading + ")"};
    const auto from = it + 1;
    return {from, from + static_cast<std::ptrdiff_t>(std::min<std::size_t>(count, lines.end() - from))};
  }

  bool temporary_files_left() const { return !fs::is_empty(dir_ / "tmp"); }

  fs::path dir_;
};

using Lines = std::vector<std::string>;

TEST_F(DataCheck, ExampleFileReadsWithoutNotice) {
  const Outcome r = run("'" + example_file().string() + "'");
  ASSERT_EQ(r.rc, 0) << r.err;
  const Lines& o = r.out;
  EXPECT_EQ(o.front(), "Archivo de datos: " + example_file().string());

  // The assignments, the IF and the comments are hidden: the first line
  // delivered is the header of the parameter block.
  EXPECT_EQ(after(o, "Archivo de datos: " + example_file().string(), 3),
            (Lines{"Línea 1: *PARAMETROS GENERALES", "  1 ALFA *PARAMETROS", "  2 ALFA GENERALES"}));
  // In a sub-block read by the block services "NINC = 10" is no assignment.
  EXPECT_EQ(after(o, "Línea 5: NINC = 10", 3), (Lines{"  1 ALFA NINC", "  2 ALFA =", "  3 ENTE 10"}));
  // The DO body, once per pass, with the loop variable and an expression.
  EXPECT_EQ(after(o, "Línea 10:   i  luz*i  0.0", 3),
            (Lines{"  1 ENTE 3 (i)", "  2 REAL 18.00000000 (luz*i)", "  3 REAL 0.00000000"}));
  EXPECT_EQ(after(o, "Línea 12: {2 4 A 8} 1 1 0", 2), (Lines{"  1 LISA {2 4 A 8} = 2 4 5 6 7 8", "  2 ENTE 1"}));
  EXPECT_EQ(after(o, "Línea 13: nudos 0 0 1 \"apoyos\"", 5),
            (Lines{"  1 LIST nudos = 1 3 5 7 9", "  2 ENTE 0", "  3 ENTE 0", "  4 ENTE 1", "  5 TIRA \"apoyos\""}));

  // The parameters left at the end: the ELSE branch was skipped and the loop
  // variable is gone.
  EXPECT_EQ(after(o, "Fin del archivo de datos: 13 líneas entregadas", 9),
            (Lines{"Parámetros generales: 5", "  luz      REAL 6.00000000", "  alto     DOBL 3.500000000000000D+00",
                   "  n        ENTE 3", "  area     DOBL 2.100000000000000D+01", "  modo     ENTE 1",
                   "Listas con nombre: 1", "  nudos    = 1 3 5 7 9", "Errores:"}));
  EXPECT_EQ(after(o, "Errores:", 4), (Lines{"  ninguno", "Avisos:", "  ninguno", "Resultado: sin errores"}));
  EXPECT_EQ(find_line(o, "Aviso:"), -1);
  EXPECT_FALSE(temporary_files_left());
}

TEST_F(DataCheck, BlockValuesAsTheBlockReadersGetThem) {
  const Outcome r = run("'" + example_file().string() +
                        "' --bloque '*PARAMETROS DE ANALISIS' --sub '>TIPO DE ANALISIS' --valor TIPAN:A "
                        "--valor NINC:E --valor TOLC:D --valor TOLC:R --valor NINC:D --valor FACM --valor TIPAN:A2");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(find_line(r.out, "Línea"), -1) << "no listing with --bloque";
  EXPECT_EQ(after(r.out, "Sub-bloque: >TIPO DE ANALISIS", 4),
            (Lines{"Filas copiadas: 5", "  | TIPAN = LINE", "  | NINC = 10", "  | TOLC = 0.001D0"}));
  EXPECT_EQ(after(r.out, "  | ! DO ... ENDDO: el cuerpo se entrega una vez por pasada, con i = 1, 2, 3", 7),
            (Lines{"TIPAN (A) = LINE", "NINC (E) = 10", "TOLC (D) = 1.000000000000000D-03",
                   "TOLC (R) = 0.00100000", "NINC (D): de tipo incorrecto (E)", "FACM: no encontrado",
                   "TIPAN (A) = LI"}));

  // A whole block (no sub-block): the lines after its header.
  const std::string file = "IDPR = EJEMPLO\n*CONTROL DEL PROBLEMA\nIDPR = PORTICO\n"
                           "TITU = \"Pórtico de dos vanos con un título largo\"\n*PARAMETROS GENERALES\nh = 2\n";
  write("control.dvt", file);
  const Outcome c = run("control.dvt --bloque '*CONTROL DEL PROBLEMA' --valor IDPR:A --valor TITU:A80 --valor TITU");
  EXPECT_EQ(c.rc, 1) << "the first line is an assignment of a word";
  EXPECT_EQ(after(c.out, "Bloque: *CONTROL DEL PROBLEMA", 6),
            (Lines{"Filas copiadas: 2", "  | IDPR = PORTICO", "  | TITU = \"Pórtico de dos vanos con un título largo\"",
                   "IDPR (A) = PORTICO", "TITU (A) = Pórtico de dos vanos con un título largo",
                   "TITU (A) = Pórtico de d"}));
}

TEST_F(DataCheck, MissingBlockAndWrongFieldAreErrors) {
  const Outcome b = run("'" + example_file().string() + "' --bloque '*CONTROL DEL PROBLEMA'");
  EXPECT_EQ(b.rc, 1);
  EXPECT_EQ(after(b.out, "Bloque: *CONTROL DEL PROBLEMA", 3),
            (Lines{"  no encontrado", "Errores:", "   * ATENCION * Texto *CONTROL DEL PROBLEMA no encontrado en el archivo:"}));

  const Outcome s = run("'" + example_file().string() + "' --bloque '*PARAMETROS DE ANALISIS' --sub '>OTRO'");
  EXPECT_EQ(s.rc, 1);
  EXPECT_EQ(after(s.out, "Sub-bloque: >OTRO", 1), (Lines{"  no encontrado"}));

  // A word value does not fit a field of 80: the lookup's own error.
  const Outcome w = run("'" + example_file().string() +
                        "' --bloque '*PARAMETROS DE ANALISIS' --sub '>TIPO DE ANALISIS' --valor TIPAN:A80");
  EXPECT_EQ(w.rc, 1);
  EXPECT_GE(find_line(w.out, "TIPAN (A): error en la consulta"), 0);
  EXPECT_GE(find_line(w.out, "  **ERROR**. Longitud de AVATO mal:"), 0);
}

TEST_F(DataCheck, ExpressionsOverTheFileParameters) {
  const Outcome r = run("'" + example_file().string() + "' --evaluar '2*luz+n' --evaluar 'sqrt(area)' --evaluar 'n*4'");
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(after(r.out, "Expresión: 2*luz+n", 1), (Lines{"  REAL 15.00000000"}));
  EXPECT_EQ(after(r.out, "Expresión: sqrt(area)", 1), (Lines{"  DOBL 4.582575694955840D+00"}));
  EXPECT_EQ(after(r.out, "Expresión: n*4", 1), (Lines{"  ENTE 12"}));

  const Outcome bad = run("'" + example_file().string() + "' --evaluar 'luz+x'");
  EXPECT_EQ(bad.rc, 1);
  EXPECT_EQ(after(bad.out, "Expresión: luz+x", 1),
            (Lines{"  ALFA: no es una expresión (Unknown command or variable: x)"}));
  EXPECT_EQ(bad.out.back(), "Resultado: con errores");
}

TEST_F(DataCheck, ErrorNoticesGiveExitCodeOne) {
  // Each file reads to its end; each gives an error notice of the reader.
  const struct {
    const char* text;
    const char* notice;  // the beginning of a recorded line
  } cases[] = {
      {"*PARAMETROS GENERALES\nlongitud1 = 3\n", "  Excedido el máximo de caracteres de Variable"},
      {"DO k 1 3 0\n k 1\nENDDO\n", "  ** ERROR ** Bucle DO con paso 0"},
      {"TITU = Portico\n", "   Error en Variable: TITU"},  // a word is no value
      {"x = 1.0e999\n", "  * ATENCION * En LECTURA. Dato fuera de rango:"},  // to the errors file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    write("malo.dvt", c.text);
    const Outcome r = run("malo.dvt");
    EXPECT_EQ(r.rc, 1);
    EXPECT_GE(find_line(r.out, c.notice), 0);
    EXPECT_EQ(r.out.back(), "Resultado: con errores");
    EXPECT_FALSE(temporary_files_left());
  }

  // A warning alone is no error: the long-line box is printed as it comes,
  // before the line it belongs to, and the line is used as cut.
  write("larga.dvt", "b = 1\n" + std::string(101, 'x') + "\n");
  const Outcome w = run("larga.dvt");
  EXPECT_EQ(w.rc, 0);
  const int box = find_line(w.out, "Aviso: [Atención] Linea de más de 100 caracteres | Se utilizan los 100 primeros:");
  ASSERT_GE(box, 0);
  EXPECT_EQ(w.out[static_cast<std::size_t>(box + 1)], "Línea 1: " + std::string(100, 'x'));
  EXPECT_EQ(after(w.out, "Avisos:", 1), (Lines{"  Linea de más de 100 caracteres"}));
}

TEST_F(DataCheck, TooManyNoticesEndTheReadCleanly) {
  // Every long line is a counted notice: past a thousand the program would end.
  std::string text;
  for (int i = 0; i < 1005; ++i) text += std::string(101, 'x') + "\n";
  write("avisos.dvt", text);
  const Outcome r = run("avisos.dvt");
  EXPECT_EQ(r.rc, 1);
  EXPECT_GE(find_line(r.out, "** ERROR ** Demasiados avisos: el programa terminaría aquí"), 0);
  EXPECT_EQ(r.out.back(), "Resultado: con errores");
  EXPECT_FALSE(temporary_files_left());
}

TEST_F(DataCheck, UsageErrorsAndMissingFilesGiveExitCodeTwo) {
  const Outcome missing = run("no_existe.dvt");
  EXPECT_EQ(missing.rc, 2);
  EXPECT_EQ(missing.err, "vortane: no existe el archivo de datos no_existe.dvt\n");
  EXPECT_TRUE(missing.out.empty());

  const std::string example = "'" + example_file().string() + "'";
  for (const std::string& args : {std::string(""), example + " --sub '>X'", example + " --bloque",
                                  example + " --bloque '*X' --valor NINC:Q", example + " otro.dvt",
                                  example + " --desconocida"}) {
    SCOPED_TRACE(args);
    const Outcome r = run(args);
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("uso: vortane --revisar-datos ARCHIVO"), std::string::npos);
    EXPECT_TRUE(r.out.empty());
  }
}

// One process runs check after check (as a fuzzing run does): each starts
// from the same state, so each gives the same output and exit code, though
// more checks run than there are logical units and more boxes show than the
// notice counter lets one run show.
TEST_F(DataCheck, ChecksRunOneAfterAnotherInOneProcess) {
  write("larga.dvt", "b = 1\n" + std::string(101, 'x') + "\n");
  write("malo.dvt", "DO k 1 3 0\n k 1\nENDDO\n");
  const auto check = [&](const std::string& name) {
    const std::string path = (dir_ / name).string();
    std::vector<std::string> args{path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    const int rc = app::run_data_check(argv);
    return std::pair{rc, testing::internal::GetCapturedStdout()};
  };
  const auto first_long = check("larga.dvt");
  const auto first_bad = check("malo.dvt");
  EXPECT_EQ(first_long.first, 0);
  EXPECT_NE(first_long.second.find("Aviso: [Atenci\xC3\xB3n] Linea de m\xC3\xA1s de 100 caracteres"), std::string::npos);
  EXPECT_EQ(first_bad.first, 1);
  for (int k = 0; k < 20; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(check("larga.dvt"), first_long);
    EXPECT_EQ(check("malo.dvt"), first_bad);
  }
}

}  // namespace

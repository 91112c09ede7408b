// Design problems whose data cannot be taken, loaded by the program itself:
// each fails its load with a notice that names the fault, the menus are
// then those of no model, and the optimisation commands can no longer be
// chosen (nor run into further fatal boxes); a problem whose data are sound
// offers them, and an analysis model does not.
#include <string>
#include <vector>

#include "shell_support.hpp"

namespace {

namespace fs = std::filesystem;
using shell_test::lines_of;
using shell_test::read_file;
using shell_test::with_prefix;

// The example's text with `from` replaced by `to` (the first time), or cut
// before `from` when `to` is empty and cut is set.
std::string variant(const std::string& example, const std::string& from, const std::string& to, bool cut = false) {
  std::string text = read_file(fs::path(VORTANE_SOURCE_DIR) / "examples" / example);
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return "";
  return cut ? text.substr(0, at) : text.replace(at, from.size(), to);
}

struct Hostile {
  const char* name;
  std::string example, from, to;
  bool cut;
  std::string notice;  // part of the first box of the load
};

// The commands that a failed load must leave unchosen.
constexpr int kOptimizacion[] = {40118, 40042, 40156, 40040};

std::string script() {
  std::string s;
  for (int c : kOptimizacion) s += "menu " + std::to_string(c) + "\n";
  return s;
}

class HostileDesignFile : public testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override {
    dir_ = shell_test::new_installation("hostil");
    fs::create_directories(dir_ / "Datos");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs the script on the text; the transcript.
  std::vector<std::string> run(const std::string& text, const std::string& guion) {
    std::ofstream(dir_ / "Datos" / "hostil.dvt", std::ios::binary) << text;
    EXPECT_EQ(shell_test::run_installed(dir_, guion, "Datos/hostil.dvt"), 0);
    return lines_of(read_file(dir_ / "transcripcion.txt"));
  }
  fs::path dir_;
};

TEST_P(HostileDesignFile, FailsTheLoadWithItsNoticeAndOffersNoOptimisation) {
  const Hostile& h = GetParam();
  const std::string text = variant(h.example, h.from, h.to, h.cut);
  ASSERT_FALSE(text.empty()) << h.from;
  const std::vector<std::string> t = run(text, script());
  const std::vector<std::string> boxes = with_prefix(t, "Caja: ");
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes[0].find(h.notice), std::string::npos) << testing::PrintToString(boxes);
  // The load's own boxes, and nothing after them: no command ran.
  for (const std::string& b : boxes)
    for (const char* later : {"OAUTO", "oauto", "MTRSVO", "MFOBJ", "MATRICES DINAMICAS", "Stress Ratio", "Escalado",
                             "Detectado en: AREA"})
      EXPECT_EQ(b.find(later), std::string::npos) << b;
  for (int c : kOptimizacion)
    EXPECT_GE(shell_test::find_line(t, "Guion: menu " + std::to_string(c) + " inactivo, no se elige"), 0) << c;
}

const Hostile kHostiles[] = {
    {"LowerBoundAboveUpper", "diez_barras.dvt", "1 A 10 A 0.1 10.0 40.0", "1 A 10 A 50.0 10.0 40.0", false,
     "Error en edatosg_vt"},
    {"BoundBeyondRange", "diez_barras.dvt", "1 A 10 A 0.1 10.0 40.0", "1 A 10 A 0.1 10.0 1.0E400", false,
     "Error en edatosg_vt"},
    {"FileEndsInADesignBlock", "diez_barras.dvt", ">RESTRICCIONES DE DESPLAZAMIENTO", "", true,
     "El archivo de datos termina dentro de un bloque de dise\xC3\xB1o (falta *FIN)"},
    {"ZeroAllowableStresses", "diez_barras.dvt", "1 A 10 25000.0 25000.0 25000.0", "1 A 10 0.0 0.0 0.0", false,
     "**ERROR** en lectura de Tensiones M\xC3\xA1ximas"},
    {"ZeroDisplacementLimit", "diez_barras.dvt", "1 1 2.0 2.0", "1 1 0.0 2.0", false,
     "Datos de restricciones de desplazamiento no v\xC3\xA1lidos"},
    {"LoadBeyondRange", "diez_barras.dvt", "2 0 -100000 0", "2 0 -1E308 0", false,
     "* ATENCION * En LECTURA. Dato fuera de rango:"},
    {"GirderNegativeSpan", "viga_va10.dvt", "LUZ 1000.0", "LUZ -1000.0", false,
     "VA10: la longitud de la viga ha de ser positiva"},
    {"GirderNegativeWebThickness", "viga_va10.dvt", "2 E     0.5   0.8    2.0", "2 E    -2.0  -0.8   -0.5", false,
     "VA10: la magnitud e (variable 2) ha de ser positiva"},
    {"FootingNegativeHeightBounds", "zapata_cim2.dvt", "3 T1 0.30  0.60 1.50", "3 T1 -1.50  -0.60 -0.30", false,
     "CIM2: la magnitud t1 (variable 3) ha de ser positiva"},
    // The plate of model m1 under model m4: the generated mesh would replace
    // the file's, but m4 has its notch where the file holds the base, so the
    // load stops at the generation and the steps after it never run.
    {"ShapeMeshOtherThanTheModels", "../tests/shell/datos/forma_m4.dvt", "*FIN", "*FIN", false,
     "Detectado en: DF_ACTUA"},
    {"FootingNegativeTotalHeights", "zapata_cim2.dvt", "HMAX 3.0   HMIN 0.5", "HMAX -3.0   HMIN -0.5", false,
     "CIM2: las alturas m\xC3\xA1xima y m\xC3\xADnima de la cimentaci\xC3\xB3n han de ser positivas"},
};
INSTANTIATE_TEST_SUITE_P(DesignLoad, HostileDesignFile, testing::ValuesIn(kHostiles),
                         [](const testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// The last state the transcript gives item c of the main window.
std::string last_state(const std::vector<std::string>& t, int c) {
  std::string state;
  for (const std::string& s : with_prefix(t, "Elemento: " + std::to_string(c) + " ventana 0 "))
    if (s == "activo" || s == "inactivo") state = s;
  return state;
}

TEST_F(HostileDesignFile, OnlyALoadedDesignProblemOffersTheOptimisationCommands) {
  struct Case {
    std::string example;
    bool offered;
  };
  for (const Case& c : {Case{"diez_barras.dvt", true}, Case{"viga_va10.dvt", true}, Case{"portico.dvt", false}}) {
    SCOPED_TRACE(c.example);
    const std::vector<std::string> t = run(variant(c.example, "*", "*"), "");
    EXPECT_TRUE(with_prefix(t, "Caja: ").empty()) << testing::PrintToString(with_prefix(t, "Caja: "));
    for (int item : {40118, 40042})
      EXPECT_EQ(last_state(t, item), c.offered ? "activo" : "inactivo") << item;
  }
  // An analysis model's optimisation commands are not chosen.
  const std::vector<std::string> t = run(variant("portico.dvt", "*", "*"), script());
  for (int c : kOptimizacion)
    EXPECT_GE(shell_test::find_line(t, "Guion: menu " + std::to_string(c) + " inactivo, no se elige"), 0) << c;
  EXPECT_TRUE(with_prefix(t, "Caja: ").empty()) << testing::PrintToString(with_prefix(t, "Caja: "));
}

}  // namespace

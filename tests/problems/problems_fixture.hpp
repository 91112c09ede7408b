// Fixture of the built-in problem tests: the block-reader fixture with the
// results file (standard files, fresh pool, reader state), the design load's
// prefix "####"+"####", the problems' blocks and the model view's state
// fresh; the data files of a stepped footing and of a plate girder built
// from their parts; designs and evaluations on plain arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "model_input/reader_test_support.hpp"
#include "platform/message_box.hpp"
#include "problems/drawings.hpp"
#include "problems/footing_data.hpp"
#include "problems/footing_evaluation.hpp"
#include "problems/girder_data.hpp"
#include "problems/girder_evaluation.hpp"
#include "problems/legs_data.hpp"
#include "problems/legs_evaluation.hpp"
#include "problems/problem_frame.hpp"
#include "problems/two_foundations.hpp"
#include "view3d/drawing_model.hpp"
#include "view3d/view_state.hpp"

namespace problems_test {

using reader_test::kRes;

// The parts of a CIM2 data block that the tests change.
struct Cim2 {
  std::string anclaje = "MINIMO";
  std::string terreno = "COHESI";
  std::string ley = "CONST.";
  std::string agrupa = "NO";
  std::vector<std::string> cargas{"3000.0 0.0 -20000.0 0.0 1500.0 0.0", "0.0 3000.0 10000.0 1500.0 0.0 0.0"};
  std::string cuenta;  // the count line when not the number of load lines
  bool terreno_presente = true;

  std::vector<std::string> lines() const {
    std::vector<std::string> l{"*CONTROL DEL PROBLEMA", "IDPU = CIM2", "*PARAMETROS DE DISEÑO", ">ESTRUCTURA",
                               "NPATAS 4 LADOA0 1.20 LADOB0 1.20", "X0 0.60 Y0 0.60 Z0 0.0",
                               ">GEOMETRIA DE LA CIMENTACION", "TIPANC " + anclaje + " LANCMIN 1.50",
                               "ANGXZ 0.10 ANGYZ 0.10", "HS 0.30 HP 0.20", "RLIXZ 0.15 RLSXZ 0.10",
                               "RLIYZ 0.15 RLSYZ 0.10", "RBASE 0.10", ">MATERIALES", "GAMH 2400.0"};
    if (terreno_presente) {
      l.insert(l.end(), {">TERRENO", "TIPTER " + terreno + " GAMT 1800.0", "PADM1 20000.0 PADM05 10000.0 PHI 0.5236",
                         "CCOMPT 8.0E6 CCOMCO 4.0E6 LEYCC " + ley});
    }
    l.push_back(">CARGAS");
    l.push_back(cuenta.empty() ? "NHIPO " + std::to_string(cargas.size()) : cuenta);
    l.insert(l.end(), cargas.begin(), cargas.end());
    l.insert(l.end(), {"REDUC NO", ">FUNCION OBJETIVO", "FCOSTE 1.0 CUH 60.0 CUE 10.0", "CUA 5.0 CUC 4.0 CUEN 12.0",
                       ">RESTRICCIONES", "A1MAX 5.0 A1MIN 1.0", "B1MAX 5.0 B1MIN 1.0", "A2MAX 4.0 A2MIN 0.8",
                       "B2MAX 4.0 B2MIN 0.8", "R1MAX 2.0 R1MIN 0.5", "R2MAX 2.0 R2MIN 0.5", "HMAX 3.0 HMIN 0.5",
                       "AGRUP " + agrupa, "*FIN"});
    return l;
  }
};

// The parts of a CIM5 data block that the tests change: two hypotheses on
// four legs, the second repeating the first leg by leg within 100 kp, two
// legs compressed and two pulled up.
struct Cim5 {
  std::string anclaje = "TOTAL";
  std::string presiones = "AREAEF";
  std::string terreno = "ARCILLAS";
  std::string cono = "HTOT";
  std::string freatico = "10.0";
  std::string femp = "0.5";
  std::string reduce = "SI";
  std::string agrupa = "NO";
  std::string hipotesis;  // the count line when not the number of load lines / 4
  std::vector<std::string> cargas{"1 1500.0 1200.0 -32000.0 0.0 0.0 0.0", "2 1400.0 1100.0 -28000.0 0.0 0.0 0.0",
                                  "3 900.0 700.0 18000.0 0.0 0.0 0.0",     "4 1000.0 800.0 22000.0 0.0 0.0 0.0",
                                  "1 1450.0 1150.0 -31950.0 0.0 0.0 0.0", "2 1380.0 1120.0 -28060.0 0.0 0.0 0.0",
                                  "3 940.0 660.0 18050.0 0.0 0.0 0.0",     "4 1020.0 790.0 21940.0 0.0 0.0 0.0"};
  std::vector<std::string> estructura{"NPATAS 4   LADOA0 1.1  LADOB0 6.00", "X0 0.0     Y0 0.0       Z0 0.10"};
  bool terreno_al_final = false;  // the >TERRENO section after the whole block

  std::vector<std::string> terreno_lines() const {
    return {">TERRENO", "TIPOT " + terreno + " GT 1800.0", "PHI 30.0 COH 2000.0 SADM 20000.0",
            "ANGCONO 20.0 HCONO " + cono, "NF " + freatico + " GTS 1000.0 GHS 1400.0"};
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> l{"*CONTROL DEL PROBLEMA", "IDPU = CIM5", "SISUNI = mkp", "*PARAMETROS DE DISEÑO",
                               ">ESTRUCTURA"};
    l.insert(l.end(), estructura.begin(), estructura.end());
    l.insert(l.end(), {">GEOMETRIA DE LA CIMENTACION", "TANCLA " + anclaje + " LANCMIN 1.50", "ANGAXZ 0.05 ANGAYZ 0.05",
                       "APXZ 0.12 APYZ 0.12", "HSOB 0.30 HPIR 0.10", "RPA 0.15 RPB 0.15", "REA 0.10 REB 0.10",
                       "RFA 0.08 RFB 0.08 RBASE 0.10", "RMF 0.05 RME 0.05 RMP 0.05", "NRA3 4 NRB3 4", ">MATERIALES",
                       "EC 2.7E9 GH 2500.0 FCK 2.5E6 GAMC 1.5", "ES 2.1E10 GS 7850.0 FYK 5.1E7 GAMS 1.15",
                       ">MODELO DE ANALISIS", "FEMP " + femp, "METPRES " + presiones, "FCOE 0.5 FCOP 0.5",
                       "FDFE 1.0 FDFP 1.0", "DVC 1.0 DVA 1.0", "FEXC 1.0"});
    if (!terreno_al_final) {
      const std::vector<std::string> t = terreno_lines();
      l.insert(l.end(), t.begin(), t.end());
    }
    l.push_back(">CARGAS");
    l.push_back(hipotesis.empty() ? "NHIP " + std::to_string(cargas.size() / 4) : hipotesis);
    l.insert(l.end(), cargas.begin(), cargas.end());
    l.insert(l.end(), {"REDU " + reduce, ">COEFICIENTES DE SEGURIDAD", "CSE 1.5", "CSA 1.5 CSC 1.0", "CSVA 1.5 CSVC 1.5",
                       ">FUNCION OBJETIVO", "FCOSTE 1.0 CHOR 60.0 CEXC 10.0 CCOMP 4.0",
                       "CANC 5.0 CENC 12.0 CAL 1.0 CAT 1.0", ">RESTRICCIONES", "A1MAX 4.0 A1MIN 1.0",
                       "B1MAX 4.0 B1MIN 1.0", "A2MAX 3.0 A2MIN 0.6", "B2MAX 3.0 B2MIN 0.6", "R1MAX 1.5 R1MIN 0.67",
                       "R2MAX 1.5 R2MIN 0.67", "R3MAX 1.5 R3MIN 0.67", "CGP 0.0009 CGE 0.0009 CGF 0.004",
                       "AGRUPA " + agrupa});
    if (terreno_al_final) {
      l.push_back("*OTRO BLOQUE");
      const std::vector<std::string> t = terreno_lines();
      l.insert(l.end(), t.begin(), t.end());
    }
    l.push_back("*FIN");
    return l;
  }
};

// A design of the foundation of Cim5: overhangs and half-sides giving
// a1 = b1 = 2.1, a2 = b2 = 1.1, a3 = b3 = 0.5, depths 0.4, 0.3 and 1.8,
// the reinforcement areas, no turn and the shaft inclined 3 degrees.
inline const std::vector<double> kPatas{0.5,    0.5,    0.4,    0.3,    0.3,    0.3,    0.25,
                                        0.25,   1.8,    0.0016, 0.0005, 0.0008, 0.0008, 0.0010,
                                        0.0010, 0.0015, 0.0015, 0.0,    3.0,    3.0};

// The nine lines of a VA10 block (span 1000 cm, loads at 400 and 600,
// braced every 250) with its two lines of variable numbers.
inline std::vector<std::string> va10(const std::string& numbers1 = "NH 1 NE 2 NBS 3 NBI 4",
                                     const std::string& numbers2 = "NE1S 5 NE1I 6 NSRT 7 NHL 8 NLL 0",
                                     const std::string& header = "*PARAMETROS DE DISEÑO") {
  return {"*CONTROL DEL PROBLEMA",
          "IDPU = VA10",
          header,
          "LUZ 1000.0 DCARGA 400.0 DENTRE 200.0 LARRIOS 250.0",
          "Q 20.0 P 10000.0",
          "GAMG 1.35 GAMQ 1.50",
          "E 2.1E6 NU 0.3 FY 2600.0 GAMS 0.00785",
          "FLECHA 0.004",
          "LRIGL 400.0",
          "CALMA 1.0 CALAS 1.0 CRIGT 1.5 CRIGL 1.5",
          numbers1,
          numbers2,
          "*FIN"};
}

// A design of the girder of va10(): h, e, bs, bi, e1s, e1i, srt, hl.
inline const std::vector<double> kViga{80.0, 0.8, 30.0, 30.0, 2.0, 2.0, 100.0, 16.0};

// What an evaluation left: the objective, the constraints (each starting
// at kSinTocar), the derivatives and their flags.
inline constexpr double kSinTocar = 99.0;
struct Evaluacion {
  double FOBJ = kSinTocar;
  std::vector<double> REST, DFOB, DRES;
  std::vector<std::int32_t> IRES, IDFO, IDRES;
  double rest(int i) const { return REST.at(static_cast<std::size_t>(i - 1)); }
};

class ProblemTest : public reader_test::ResultsReaderTest {
 protected:
  void SetUp() override {
    ResultsReaderTest::SetUp();
    core::PONPREF("####", "####");
    platform::clear_message_boxes();
    input::ParamsCP = {};
    fresh_state();
  }
  void TearDown() override {
    fresh_state();
    ResultsReaderTest::TearDown();
  }
  static void fresh_state() {
    problems::PARAMETROS_CIM2 = {};
    problems::PARAMETROS_VA10 = {};
    problems::CARGAS_CIM = {};
    problems::PARAMETROS_CIM5 = {};
    problems::SECCIONES_CIM5 = {};
    problems::CIMENTACIONES_TORRE = {};
    problems::IniDibujoCim5();
    view3d::MODELO_GRAFICO = {};
    view3d::INTERACCION = {};
    view3d::CAMARA = {};
    view3d::ATRIB_DIBUJO = {};
    view3d::TIPO_RESUL = {};
  }

  // Writes the data file and reads it as the design load does: Datos_PU
  // under "####"+"####" with IDPU as named.
  void lee(std::string_view id, const std::vector<std::string>& lines) {
    core::STATUS = 0;
    load(lines);
    core::PONPREF("####", "####");
    input::ParamsCP.IDPU = std::string(id);
    problems::Datos_PU();
  }

  // VDIS (under "####"+"####") holding the design.
  static void diseno(const std::vector<double>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C("VDIS", "D", static_cast<int>(v.size()), 1, 1, pos), 0);
    std::copy(v.begin(), v.end(), core::DA(pos));
  }

  // One evaluation of the objective and every constraint of n, at print code
  // `impresion`, with the derivatives asked for as well.
  template <class Efda>
  static Evaluacion evalua(Efda efda, const std::vector<double>& vdis, int n, int impresion = 0) {
    Evaluacion e;
    const int nv = static_cast<int>(vdis.size());
    e.REST.assign(static_cast<std::size_t>(n), kSinTocar);
    e.IRES.assign(static_cast<std::size_t>(n), 1);
    e.DFOB.assign(static_cast<std::size_t>(nv), kSinTocar);
    e.IDFO.assign(static_cast<std::size_t>(nv), 1);
    e.DRES.assign(static_cast<std::size_t>(n) * nv, kSinTocar);
    e.IDRES.assign(static_cast<std::size_t>(n) * nv, 1);
    efda(nv, vdis, n, 0, e.FOBJ, 1, e.REST, e.IRES, e.DFOB, e.IDFO, e.DRES, e.IDRES, 1, 1, 1, 1, 0, impresion,
         core::FICHSES.IFSAL);
    return e;
  }

  // The first record of the results file that begins with `start` (after
  // its leading blanks), or "" when none does.
  std::string line_of(std::string_view start) {
    for (const std::string& l : results())
      if (l.rfind(start, 0) == 0) return l;
    return "";
  }
  // The last number of that record (a unit may follow it); NaN when none.
  double value_of(std::string_view start) {
    std::istringstream words(line_of(start).substr(start.size()));
    double v = std::numeric_limits<double>::quiet_NaN();
    for (std::string w; words >> w;) {
      char* end = nullptr;
      const double x = std::strtod(w.c_str(), &end);
      if (end == w.c_str() + w.size()) v = x;
    }
    return v;
  }
  std::vector<std::string> results() { return stripped(kRes); }
  void empty_results() {
    core::close_unit(kRes);
    ASSERT_EQ(core::open_unit(kRes, out_path(kRes), core::OpenStatus::Replace, core::Form::Formatted), 0);
  }
  static int I(std::string_view name, int k) { return ints(name).at(static_cast<std::size_t>(k - 1)); }
};

}  // namespace problems_test

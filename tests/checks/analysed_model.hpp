// Fixture of the member-check tests: a model data file read and analysed
// the way "Cargar datos" and "Analizar" do it (the analysis blocks, the
// equation numbering, the design characteristics, then the whole linear
// analysis with its conversion of the results and the force and stress
// laws), with the buckling service installed as the stress laws' hook;
// and builders of the design-problem arrays the checks read.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/renumbering.hpp"
#include "checks/buckling.hpp"
#include "checks/steel_queries.hpp"
#include "checks/tower_bars.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "core/work_files.hpp"
#include "input/problem_control.hpp"
#include "model/node_info.hpp"
#include "model/section_properties.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "model_input/reader_test_support.hpp"
#include "results/conversion.hpp"
#include "results/force_info.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"
#include "results/stress_laws.hpp"

namespace checks_test {

using reader_test::kAvs;
using reader_test::kErr;
using reader_test::kEvd;
using reader_test::kRes;

// A series of tower angles, written as Perfiles/LT.PER by the tower tests:
// T1 with rn = 1 and ry = 2.5 (A 4, In 4, Iy 25), T2 with rn = ry = 1;
// bolts of 1.6, legs 6 by 0.6.
inline const std::vector<std::string> kSerie{
    "! Angulares de torre",
    "PERF             b         e         d         A        Wy         &",
    "                cm        cm        cm       cm2       cm3",
    "                Iy        Iz        Im        In",
    "               cm4       cm4       cm4       cm4",
    "RELA Ay = 0 Az = 0 It = 0 Iyz = 0 Wx = 0 Wz = 0 h = 0",
    "RELA De = 0 et = 0 h1 = 0 e1 = 0 e2 = 0 ez = 0 Beta = 0",
    "T1             6.0       0.6       1.6       4.0      10.0",
    "              25.0      25.0      25.0       4.0",
    "T2             6.0       0.6       1.6       4.0      10.0",
    "               4.0       4.0       4.0       4.0"};

// A cross of two bars split at node 5: bars 1 (1-5) and 2 (5-2) along X,
// 3 (3-5) and 4 (5-4) along Y, all of 150, class 22 (2211; bar 3 of angle
// T2), a strut 5 (5-6) of another class, and a leg of three bars along Y,
// 100, 150 and 200 long (bars 6, 7, 8; 1411) of property set leg_set.
// State 1 pushes node 5 towards -X (bar 1 in compression) and the leg
// down; state 2 pushes node 5 towards +X +Y (bar 3 in compression, bar 1 in
// tension) and the leg up.
inline std::vector<std::string> cruce_y_pata(int leg_set) {
  const std::string p = std::to_string(leg_set);
  return {">COORDENADAS", "1 -150 0 0", "2 150 0 0", "3 0 150 0", "4 0 -150 0", "5 0 0 0", "6 100 100 0",
          "11 500 0 0", "12 500 100 0", "13 500 250 0", "14 500 450 0", ">RESTRICCIONES", "TODO DZ GX GY GZ",
          "1 DX DY", "2 DX DY", "3 DX DY", "4 DX DY", "6 DX DY", "11 DX DY", "12 DX", "13 DX", "14 DX",
          ">MATERIALES", "1 2.1E6 8.1E5 0.3", ">PROPIEDADES", "1 LT T1", "2 LT T2", ">ELEMENTOS", "GRUP BNA",
          "1 1 5 1 1 0 1", "2 5 2 1 1 0 1", "3 3 5 1 2 0 3", "4 5 4 1 1 0 1", "5 5 6 1 1 0 2", "6 11 12 1 " + p + " 0 4",
          "7 12 13 1 " + p + " 0 4", "8 13 14 1 " + p + " 0 4", ">CARGAS", "ESTADO \"Empuje X\"", "CARGAS EN NUDOS",
          "5 -1000 0 0", "14 0 -500 0", "ESTADO \"Empuje XY\"", "CARGAS EN NUDOS", "5 1000 1000 0",
          "14 0 500 0", ">CARACTERISTICAS DE DISEÑO", "TIPOS ESTRUCTURALES", "1 2211", "2 1111", "3 2211",
          "4 1411", "TENSIONES MAXIMAS", "1 2600.0 2400.0 2400.0", "2 2600.0 2400.0 2400.0", "*FIN"};
}

class AnalysedModel : public reader_test::ResultsReaderTest {
 protected:
  void SetUp() override {
    ResultsReaderTest::SetUp();
    std::filesystem::create_directories(dir_ / "Temporales");
    core::INICIF("VORT", (dir_ / "Temporales").string() + "/");
    core::FICHSES.NFERR = core::padded(out_path(kErr), 256);
    input::ParamsCP = {};
    analysis::PasosAnalisis.fill(0);
    analysis::LiberaAnalisis();
    model::LiberaTablasNudos();
    results::LiberaLeyes();
    results::LEYES = {};
    results::LEYES_TENSION = {};
    core::HOOKS.MCI_ULVT = [] { results::MCI_ULVT(); };
    core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
    core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
    core::HOOKS.RENUME = [](int report) { analysis::RENUME(report); };
    core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view c) { results::CalculoLeyesEsfuerzos(c); };
    core::HOOKS.CalculoLeyesTensiones = [](std::string_view c) { results::CalculoLeyesTensiones(c); };
    core::HOOKS.LiberaLeyes = [] { results::LiberaLeyes(); };
    results::ENGANCHES_LEYES.Inf_Pandeo = [](int e, std::string_view o, int& IERR, double& v, std::string& t) {
      if (checks::Inf_Pandeo(e, o, IERR, v, t) != 0) IERR = 1;
    };
    // A block at the bottom of the pool: deleting it and compacting moves
    // every array of the model.
    core::PONPREF("####", "####");
    int pos = 0;
    ASSERT_EQ(core::CREA("HUECO", "D", 1000, 1, 1, pos), 0);
  }
  // Moves every array of the model down the pool.
  static void mueve_arrays() {
    core::PONPREF("####", "####");
    ASSERT_EQ(core::BORRA("HUECO"), 0);
    ASSERT_EQ(core::COMPAD(), 0);
    core::PONPREF("Vort", "ane ");
  }
  // Sets the code of structural type t (I_CARD, seen under every prefix).
  static void tipo(int t, int code) {
    int pos = 0;
    ASSERT_EQ(core::BUSCA("I_CARD", pos), 0);
    *core::IA(pos + t - 1) = code;
  }
  void TearDown() override {
    results::LiberaLeyes();
    results::LEYES = {};
    results::ENGANCHES_LEYES = {};
    analysis::LiberaAnalisis();
    analysis::PasosAnalisis.fill(0);
    model::LiberaTablasNudos();
    checks::LiberaIndiceBarras();
    core::CierraArchivosTrabajo();
    input::ParamsCP = {};
    core::ESTADO = {};
    ResultsReaderTest::TearDown();
  }

  // Reads and analyses the data file of these lines; the prefix of the
  // design data ("Vort"+"ane ") is in force afterwards.
  void analyse(const std::vector<std::string>& lines, std::string_view units = "SI") {
    input::ParamsCP.SISUNI = core::padded(units, 4);
    load(lines);
    core::PONPREF("####", "####");
    core::ORDENES.LecturaPendiente = 1;
    model_input::LECDAT(0);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
    // The equation numbering of a load, then the design characteristics.
    analysis::OrdenAnalisis("NADA");
    analysis::PasosAnalisis[1] = 1;
    core::ORDENES.AnalisisPedido = 1;
    analysis::ULVOAN(0);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
    model_input::ECARDI();
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(warnings());
    // "Analizar".
    analysis::OrdenAnalisis("ANALISIS");
    core::ORDENES.AnalisisPedido = 1;
    analysis::ULVOAN(1);
    ASSERT_EQ(core::STATUS, 0) << testing::PrintToString(errors());
    core::PONPREF("Vort", "ane ");
  }

  // FX1 of element e in load state s, as the force service gives it.
  static double fx1(int e, int s) {
    std::vector<double> v(12, 0.0);
    int n = 0;
    EXPECT_EQ(results::inf_esfs(e, s, "FX1 ", n, v), 0);
    return v[0];
  }
  // An element datum (Inf_elems) of element e.
  static double dato(int e, std::string_view order) {
    checks::Consultas q("test");
    double v = 0.0;
    EXPECT_TRUE(q.real(e, order, v)) << order;
    return v;
  }

  // ---- arrays of the design data, under "Vort"+"ane " ----
  static void enteros(std::string_view name, int nf, int nc, const std::vector<int>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "E", nf, nc, 1, pos), 0) << name;
    ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc) << name;
    std::copy(v.begin(), v.end(), core::IA(pos));
  }
  static void dobles(std::string_view name, int nf, int nc, const std::vector<double>& v) {
    int pos = 0;
    ASSERT_EQ(core::CREA_C(name, "D", nf, nc, 1, pos), 0) << name;
    ASSERT_EQ(v.size(), static_cast<std::size_t>(nf) * nc) << name;
    std::copy(v.begin(), v.end(), core::DA(pos));
  }
  // A text array of nf words of w characters.
  static void textos(std::string_view name, int w, const std::vector<std::string>& v) {
    int pos = 0;
    const std::string type = w == 4 ? "A" : "A" + std::to_string(w);
    ASSERT_EQ(core::CREA_C(name, type, static_cast<int>(v.size()), 1, 1, pos), 0) << name;
    std::string all;
    for (const std::string& s : v) all += core::padded(s, static_cast<std::size_t>(w));
    ASSERT_EQ(core::ESCMDA(name, all, w), 0) << name;
  }

  // Design profiles whose dimensions are plain design variables (dimension
  // j = 1 * V_j), of kind tipp, then their section properties (PROPEP,
  // PROPEG, PROAUX) by the section calculator.
  static void perfiles(const std::vector<std::pair<std::string, std::vector<double>>>& profiles) {
    const int n = static_cast<int>(profiles.size());
    std::size_t nt = 1;
    std::vector<double> vdis;
    for (const auto& p : profiles) nt = std::max(nt, 2 * p.second.size());
    std::vector<int> invp(static_cast<std::size_t>(n) * nt, 1);
    std::vector<float> facp(invp.size(), 0.0f), exvp(invp.size(), 1.0f);
    for (int s = 0; s < n; ++s) {
      const auto& dims = profiles[static_cast<std::size_t>(s)].second;
      for (std::size_t j = 0; j < dims.size(); ++j) {
        vdis.push_back(dims[j]);
        const int v = static_cast<int>(vdis.size());
        for (std::size_t t = 2 * j; t < 2 * j + 2; ++t) {
          invp[static_cast<std::size_t>(s) + t * static_cast<std::size_t>(n)] = v;
          facp[static_cast<std::size_t>(s) + t * static_cast<std::size_t>(n)] = t == 2 * j ? 1.0f : 0.0f;
        }
      }
    }
    enteros("NPD", 1, 1, {n});
    std::vector<std::string> tipv(static_cast<std::size_t>(n), "VL_M"), tipp;
    for (const auto& p : profiles) tipp.push_back(p.first);
    textos("TIPV", 4, tipv);
    textos("TIPP", 4, tipp);
    enteros("INVP", n, static_cast<int>(nt), invp);
    int pos = 0;
    ASSERT_EQ(core::CREA_C("FACP", "R", n, static_cast<int>(nt), 1, pos), 0);
    std::copy(facp.begin(), facp.end(), core::RA(pos));
    ASSERT_EQ(core::CREA_C("EXVP", "R", n, static_cast<int>(nt), 1, pos), 0);
    std::copy(exvp.begin(), exvp.end(), core::RA(pos));
    dobles("VDIS", static_cast<int>(vdis.size()), 1, vdis);
    textos("ORDPRO", 4, {"TODO", "****", "****", "****", "****"});
    for (int s = 1; s <= n; ++s) ASSERT_EQ(model::MPPROP(s), 0) << s;
    ASSERT_EQ(core::BORRA("ORDPRO"), 0);
  }

  // Element (i, j) of a double array of the prefix in force.
  static double en(std::string_view name, int i, int j = 1) {
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, type, words) != 0) return -1e300;
    return *core::DA(pos + (i - 1) + (j - 1) * nf);
  }

  // The records of the errors and evolution files, trailing blanks dropped.
  std::vector<std::string> evolution() { return records(kEvd); }
  std::vector<std::string> errores() { return records(kErr); }
};

}  // namespace checks_test

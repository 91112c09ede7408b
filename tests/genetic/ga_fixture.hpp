// Fixture of the genetic-algorithm tests: the standard files and a fresh
// pool (the engine tests' start), the algorithm's state as the program
// starts it, a generator never seeded, the status-bar texts recorded, the
// results and images folders in the test's folder; a scripted evaluator
// and a scripted source of draws; and a small problem of parameters set
// directly, as LimVarAG leaves them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "engine_state.hpp"
#include "genetic/ga/coding.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/run.hpp"
#include "graphs/ga_history.hpp"
#include "input/files.hpp"
#include "input/problem_control.hpp"
#include "platform/toolkit.hpp"
#include "platform/transcript.hpp"
#include "standard_files.hpp"

namespace ga_test {

inline constexpr int kErr = 71, kAvs = 72, kEvd = 73, kSal = 74;

// An evaluator whose outcome the test writes as a function of the
// individual's index and values; it records every call.
struct Guion : genetic::EvaluadorAG {
  std::function<genetic::EvaluacionAG(int ind, std::span<double> x)> f = [](int, std::span<double>) {
    return genetic::EvaluacionAG{1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1, 0};
  };
  std::function<double()> compliance = [] { return 0.0; };
  std::vector<int> indices;
  std::vector<std::vector<double>> valores;

  genetic::EvaluacionAG Evalua(int ind, std::span<double> x) override {
    indices.push_back(ind);
    valores.emplace_back(x.begin(), x.end());
    return f(ind, x);
  }
  int ValorCompliance(double& C) override {
    C = compliance();
    return 0;
  }
};

// An outcome: Fp, objective and the valid flag.
inline genetic::EvaluacionAG eval(double fp, double fobj, int valid) { return {fp, fobj, 0.0, 0.0, 0.0, 0.0, valid, 0}; }

class GaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testsupport::start_engine_test(files_));
    genetic::IniParamAG();
    genetic::GENERADOR_AG = {};
    genetic::FUENTE_ALEATORIA_AG = nullptr;
    genetic::FijaEvaluadorAG(&guion_);
    graphs::MemResultadosAG("BORRA", 0, 0, 0);
    input::ParamsCP.TIPEJ = "OPT_AG  ";
    input::NOMPROG = "TORRE   ";
    std::filesystem::create_directories(files_.dir() / "Resultados");
    std::filesystem::create_directories(files_.dir() / "Imagenes");
    input::CARPETAS = {};
    input::CARPETAS.DirResultados = files_.path("Resultados") + "/";
    input::CARPETAS.DirImagenes = files_.path("Imagenes") + "/";
    platform::reset_toolkit();
    platform::clear_transcript();
    platform::open_main_window(128);
    boxes::reset_boxes();
    core::HOOKS.EscBarraEstado = [this](int part, std::string_view, std::string_view text, int) {
      status_.emplace_back(part, std::string(core::trimmed(text)));
    };
  }

  void TearDown() override {
    genetic::FijaEvaluadorAG(nullptr);
    genetic::FUENTE_ALEATORIA_AG = nullptr;
    genetic::IniParamAG();
    graphs::MemResultadosAG("BORRA", 0, 0, 0);
    core::close_unit(genetic::kUnidadGrafAG);
    input::ParamsCP = {};
    input::NOMPROG = "VORTANE ";
    input::CARPETAS = {};
    boxes::reset_boxes();
    platform::reset_toolkit();
    testsupport::finish_engine_test(files_);
  }

  // A problem of n continuous parameters on [lo, hi] with `values` possible
  // values each, and a population of `pop`, as LimVarAG and the group leave
  // them; the coding is derived as the run derives it.
  void problema(int n, double lo, double hi, int values, int pop, int maxgen = 1) {
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.NPARAM = n;
    for (int i = 0; i < n; ++i) {
      p.PARMIN[static_cast<std::size_t>(i)] = lo;
      p.PARMAX[static_cast<std::size_t>(i)] = hi;
      p.NPOSIBL[static_cast<std::size_t>(i)] = values;
      p.TDISAG[static_cast<std::size_t>(i)] = "CONT";
    }
    p.NPOPSIZ = pop;
    p.MAXGEN = maxgen;
    p.PCROSS = 0.0;
    p.PMUTATE = 0.0;
    codifica();
  }
  // VALMIN, RANGOVAL, PASOVAL, NBITS and NCROM from the parameters.
  static void codifica() {
    genetic::ParamAG& p = genetic::PARAM_AG;
    p.NCROM = 0;
    for (int i = 0; i < p.NPARAM; ++i) {
      const auto k = static_cast<std::size_t>(i);
      p.VALMIN[k] = p.PARMIN[k];
      p.RANGOVAL[k] = p.PARMAX[k] - p.PARMIN[k];
      p.PASOVAL[k] = p.RANGOVAL[k] / (p.NPOSIBL[k] - 1);
      int b = 1;
      while ((1 << b) < p.NPOSIBL[k]) ++b;
      p.NBITS[k] = b;
      p.NCROM += b;
    }
  }
  // Draws scripted in order; past the end, 0.
  void draws(std::vector<double> r) {
    script_ = std::move(r);
    next_ = 0;
    genetic::FUENTE_ALEATORIA_AG = [this] { return next_ < script_.size() ? script_[next_++] : 0.0; };
  }
  std::size_t draws_used() const { return next_; }
  // The bits of a column of the parents (or the children), as a text.
  static std::string bits(bool children, int j) {
    genetic::ParamAG& p = genetic::PARAM_AG;
    std::string out;
    for (int k = 1; k <= p.NCROM; ++k) out += static_cast<char>('0' + (children ? p.cromhij(k, j) : p.crompad(k, j)));
    return out;
  }
  static void set_bits(bool children, int j, std::string_view b) {
    genetic::ParamAG& p = genetic::PARAM_AG;
    for (std::size_t k = 0; k < b.size(); ++k) {
      const auto v = static_cast<genetic::BitAG>(b[k] - '0');
      (children ? p.cromhij(static_cast<int>(k) + 1, j) : p.crompad(static_cast<int>(k) + 1, j)) = v;
    }
  }
  // The pool's count of property parameters, read by the filter.
  static void nvp(int n) {
    int pos = 0;
    int flag = 0;
    core::EXISTE("NVP", flag);
    if (flag == 0) core::CREA("NVP", "E", 1, 1, 1, pos);
    core::ESCMDE_1("NVP", n);
  }

  std::vector<std::string> part(int k) const {
    std::vector<std::string> out;
    for (const auto& [p, t] : status_)
      if (p == k) out.push_back(t);
    return out;
  }
  // A file's records without the blank that leads a list-directed record
  // and without trailing blanks.
  std::vector<std::string> trimmed(int unit) const {
    std::vector<std::string> out = files_.records(unit);
    for (std::string& l : out) {
      l = std::string(core::trimmed(l));
      if (!l.empty() && l[0] == ' ') l.erase(0, 1);
    }
    return out;
  }
  std::vector<std::string> warnings() const { return trimmed(kAvs); }
  std::vector<std::string> evolution() const { return files_.records(kEvd); }
  static int count(const std::vector<std::string>& lines, std::string_view start) {
    int n = 0;
    for (const std::string& l : lines) n += l.rfind(start, 0) == 0;
    return n;
  }

  testsupport::StandardFiles files_{"ga", {kErr, kAvs, kEvd, kSal}};
  Guion guion_;
  std::vector<std::pair<int, std::string>> status_;
  std::vector<double> script_;
  std::size_t next_ = 0;
};

}  // namespace ga_test

// The analytic design sensitivities against central differences of the
// same model: a generated space tower of about 1000 pinned bars, 52 design
// variables (one per leg, ring and diagonal kind of every five levels), 5
// load states and a stress row for every bar in every state (5000
// constraints), its starting design evaluated.
//
//   BM_Derivadas/kind   one derivative stage (intDER) with the kinds of
//                       both functions: 0 central differences ("DFC "),
//                       1 analytic direct ("NORM"), 2 analytic adjoint
//                       ("ADJU"), 3 analytic automatic ("AUTO").  The
//                       analytic runs report, against the differences, the
//                       largest difference of DF and DG relative to their
//                       largest entry (relerr),
//                       the method AUTO picks (metodo: 1 direct, 2
//                       adjoint) and the bytes of the four work files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/array_helpers.hpp"
#include "design/reader_support.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/normalisation.hpp"
#include "tower_problem.hpp"

namespace {

constexpr int kFirstUnit = 80;  // errors, warnings, evolution, results

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f{"sensitivities", kFirstUnit};
  return f;
}

std::vector<double> valores(std::string_view name) {
  design::Arreglo a;
  if (!design::busca_arreglo(name, a)) return {};
  return {core::DA(a.pos), core::DA(a.pos) + a.size()};
}

void tipos(std::string_view kind, std::string_view method) {
  const int oder = design::busca("ODER");
  design::pon_texto(oder, 4, 1, kind);
  design::pon_texto(oder, 4, 2, kind);
  design::pon_texto(oder, 4, 3, method);
}

// The tower loaded, normalised, evaluated and its functions prepared.
bool torre() {
  const std::string path = bench_support::tower_file(
      folder().dir(), 1000, 5, ">REDUCCION DEL PROBLEMA DE DISEÑO\nVMAXRO = 1.0\nNMINRO = 1\nNMAXRO = 5000\n", false, 5);
  if (!bench_support::load_design_problem(folder().dir(), path) || !bench_support::evalua_diseno_inicial()) return false;
  optimisation::M_FUNCS(1);
  return core::STATUS == 0;
}

// The largest difference relative to the largest derivative of the set
// (differences carry a truncation error of about step^2 on every entry).
double mayor_diferencia(const std::vector<double>& a, const std::vector<double>& b) {
  double e = 0.0, scale = 0.0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    e = std::max(e, std::fabs(a[k] - b[k])), scale = std::max(scale, std::fabs(b[k]));
  return scale > 0.0 ? e / scale : e;
}

void BM_Derivadas(benchmark::State& state) {
  if (!torre()) {
    core::flush_unit(kFirstUnit);
    std::ifstream in(folder().dir() / "err");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return state.SkipWithError(("the problem was not loaded: " + text.substr(0, 300)).c_str());
  }
  const int kind = static_cast<int>(state.range(0));
  tipos("DFC ", "AUTO");
  optimisation::intDER();
  if (core::STATUS != 0) return state.SkipWithError("the differences failed");
  const std::vector<double> df = valores("DF"), dg = valores("DG");
  constexpr const char* kMethods[] = {"AUTO", "NORM", "ADJU", "AUTO"};
  tipos(kind == 0 ? "DFC " : "ANA ", kMethods[kind]);
  for (auto _ : state) optimisation::intDER();
  if (core::STATUS != 0) return state.SkipWithError("the derivatives failed");
  state.counters["nvd"] = static_cast<double>(core::IA(design::busca("ICPD"))[2]);
  state.counters["ncon"] = static_cast<double>(core::IA(design::busca("ICPD"))[0]);
  if (kind > 0) {
    state.counters["relerr"] = std::max(mayor_diferencia(valores("DF"), df), mayor_diferencia(valores("DG"), dg));
    double bytes = 0.0;
    for (const auto& f : std::filesystem::directory_iterator(folder().dir() / "Temporales"))
      if (f.is_regular_file()) {
        const std::string n = f.path().filename().string();
        for (const char* key : {"DGDU", "DFDX", "DUDX", "KIDG"})
          if (n.find(key) != std::string::npos) bytes += static_cast<double>(f.file_size());
      }
    state.counters["bytes"] = bytes;
  }
  core::CierraArchivosTrabajo();
}

}  // namespace

BENCHMARK(BM_Derivadas)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();

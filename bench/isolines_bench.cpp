// The iso-line method on a cantilever plate of 100 x 100 four-node plane
// elements (10201 nodes, 10000 design elements), written once as a data
// file and loaded through the analysis data reader.
//
//   BM_Analisis       one analysis of the plate as the method runs it
//                     (order "OPT_ISO", the factors in force).
//   BM_IteracionIso   the method's own work of one iteration on the
//                     analysed plate: the three fields from the stress
//                     service, the two histograms, the history row, the
//                     move of the reference value and the modulus change
//                     (runs whose analyses are left out, six iterations
//                     less one; no view, no pictures, no windows).
//   BM_Razon          both in one run; the counter "razon" is the
//                     iteration's time over the analysis's (the issue asks
//                     for less than 0.1).
//   BM_ImagenPNG      one PNG save of a window of the program's size
//                     (1016 x 755, a drawn picture), and "razon" its time
//                     over one iteration's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "analysis/plane_element.hpp"
#include "bench_support.hpp"
#include "genetic/isolines.hpp"
#include "model_input/reader.hpp"
#include "platform/toolkit.hpp"

namespace {

constexpr int kLado = 100;               // elements along each side
constexpr int kNudosLado = kLado + 1;
constexpr int kPrimeraUnidad = 74;       // errors, warnings, evolution, results

struct PlacaFile {
  bench_support::BenchFolder folder{"isolines", kPrimeraUnidad};
  std::string path;
  PlacaFile() {
    path = (folder.dir() / "placa100.dvt").string();
    std::ofstream out(path, std::ios::binary);
    const double h = 1.0 / kLado;
    out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n"
        << "1 0 0 0 L " << kNudosLado << " 1 " << 4 * h << " 0 0\nP " << kNudosLado << ' ' << kNudosLado << " 0 " << h
        << " 0\n>RESTRICCIONES\nTODO DZ GX GY GZ\n{1 A " << 1 + kLado * kNudosLado << " SALTA " << kNudosLado
        << "} DX DY\n>MATERIALES\n1 2.1E11 0 0.3 78500\n>PROPIEDADES\n1 0.01\n>ELEMENTOS\nGRUP EPTP 4\n"
        << "1 1 2 " << kNudosLado + 2 << ' ' << kNudosLado + 1 << " 1 1 0 1 L " << kLado << " 1 1 1 1 1\nP " << kLado
        << ' ' << kLado << ' ' << kNudosLado << ' ' << kNudosLado << ' ' << kNudosLado << ' ' << kNudosLado
        << "\n>CARGAS\nESTADO \"Carga\"\nCARGAS EN NUDOS\n" << kNudosLado * (kLado / 2 + 1) << " 0 -20000 0\n*FIN\n";
  }
};

// Made at the first use and gone before the program's own state at exit
// (the work-file table that its folder closes).
std::unique_ptr<PlacaFile> placa_file;
PlacaFile& placa() {
  if (!placa_file) placa_file = std::make_unique<PlacaFile>();
  return *placa_file;
}

void analiza() {
  analysis::OrdenAnalisis("OPT_ISO");
  analysis::ULVOAN(0);
}

// The plate loaded, numbered and analysed once; false on failure.
bool prepara() {
  static bool ready = false;
  if (ready) return core::STATUS == 0;
  const PlacaFile& f = placa();
  genetic::IniOptimIso();
  bench_support::load_data(f.folder, f.path);
  if (core::STATUS != 0 || core::TAMMODELO.NumElementos != kLado * kLado) return false;
  analysis::OrdenAnalisis("NADA");
  analysis::PasosAnalisis[1] = 1;
  analysis::ULVOAN(0);
  analiza();
  ready = core::STATUS == 0;
  return ready;
}

// A run of n iterations on the analysed plate without its analyses (each
// iteration reads the same results).
void corrida(int n) {
  genetic::OptimIso& o = genetic::OPTIMISO;
  o.MITER = n;
  o.MITERC = 1;
  o.IMAGENESOPTIMISO = false;
  genetic::ServiciosIso s = genetic::servicios_programa();
  s.analiza = [] {};
  s.vista_tensiones = [](int, double, double) {};
  s.refresca = [] {};
  s.guarda_imagen = [](std::string_view) {};
  genetic::OptIsolineas(s);
}

double segundos(auto&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void factores_en_vigor() {
  analysis::EstadoIsolineas& iso = analysis::ISOLINEAS;
  iso.EnCurso = 1;
  iso.NumFactores = kLado * kLado;
  iso.F.assign(static_cast<std::size_t>(4 * kLado * kLado), 1.0);
}

void BM_Analisis(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the plate was not loaded");
  factores_en_vigor();
  for (auto _ : state) analiza();
  analysis::ISOLINEAS = {};
  if (core::STATUS != 0) state.SkipWithError("the analysis failed");
}

// One iteration's time: a run of six iterations less a run of one (the
// start and the end of a run fall out), over five.
constexpr int kIteraciones = 6;
double segundos_iteracion() {
  const double one = segundos([] { corrida(1); });
  const double many = segundos([] { corrida(kIteraciones); });
  return std::max(0.0, many - one) / (kIteraciones - 1);
}

void BM_IteracionIso(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the plate was not loaded");
  for (auto _ : state) state.SetIterationTime(segundos_iteracion());
  if (core::STATUS != 0) state.SkipWithError("the iteration failed");
}

void BM_Razon(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the plate was not loaded");
  double analysis = 0.0, iteration = 0.0;
  for (auto _ : state) {
    factores_en_vigor();
    analysis = segundos(analiza);
    analysis::ISOLINEAS = {};
    iteration = segundos_iteracion();
  }
  state.counters["analisis_s"] = analysis;
  state.counters["iteracion_s"] = iteration;
  state.counters["razon"] = iteration / analysis;
}

void BM_ImagenPNG(benchmark::State& state) {
  if (!prepara()) return state.SkipWithError("the plate was not loaded");
  platform::reset_toolkit();
  platform::open_main_window(128);
  platform::place_main_window(128, 51, 1024, 819, 0, 167);
  platform::Raster& r = platform::window_raster(platform::kMainWindow);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      std::uint8_t* p = &r.rgba[(static_cast<std::size_t>(y) * r.width + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / std::max(r.width, 1));
      p[1] = static_cast<std::uint8_t>((x * y) % 251);
      p[2] = static_cast<std::uint8_t>(y * 255 / std::max(r.height, 1));
      p[3] = 255;
    }
  const std::string file = (placa().folder.dir() / "imagen.png").string();
  double png = 0.0;
  for (auto _ : state) png = segundos([&] { platform::save_window_image(platform::kMainWindow, file); });
  state.counters["png_s"] = png;
  state.counters["razon"] = png / segundos_iteracion();
  platform::reset_toolkit();
}

BENCHMARK(BM_Analisis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IteracionIso)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Razon)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImagenPNG)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  placa_file.reset();
  return 0;
}

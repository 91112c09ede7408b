// The budget of the structure on a generated plane frame of 100,000 bars
// (a chain of 100,001 nodes), whose 900 section properties name 900
// profiles in 30 families, more than the old fixed tables held, one after
// the other so that every bar's family and profile differ from its
// neighbour's.  Each figure has its reference in the same run:
//
//   BM_PresupuestoGrupos     the pricing by profile (CalculaPresupuesto in
//                            groups mode) over the first N bars
//   BM_PresupuestoElementos  the pricing by element over the same bars
//   BM_ConsultasElementos    the seven element queries the pricing makes of
//                            each bar, alone
//
// The look-up of a bar's family and profile must keep the groups mode
// linear in N (the complexity fit) and close to the queries alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "bench_support.hpp"
#include "dialogs/budget.hpp"
#include "model/element_info.hpp"
#include "model_input/reader.hpp"

namespace {

constexpr int kBarras = 100000;
constexpr int kFamilias = 30, kPerfilesFamilia = 30;
constexpr int kPropiedades = kFamilias * kPerfilesFamilia;
constexpr int kFirstUnit = 70;

struct Nave {
  bench_support::BenchFolder folder{"budget", kFirstUnit};
  bool ok = false;

  Nave() {
    const std::string path = (folder.dir() / "nave.dvt").string();
    std::ofstream out(path, std::ios::binary);
    out << "*CONTROL DEL PROBLEMA\nIDPR = NAVE\nTIPEST = EP_NR_XY\nSISUNI = mkN\n"
        << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
    for (int n = 1; n <= kBarras + 1; ++n) out << n << ' ' << 0.5 * (n - 1) << " 0 0\n";
    out << ">RESTRICCIONES\nTODO DZ GX GY\n1 DX DY GZ\n>MATERIALES\n1 2.1E8 8.1E7 0.3 78.5\n>PROPIEDADES\n";
    for (int p = 1; p <= kPropiedades; ++p)
      out << p << " 1.0E-3 0 0 1.0E-7 1.0E-6 1.0E-6 0.1 0.1 F" << (p - 1) % kFamilias << " P" << (p - 1) / kFamilias
          << '\n';
    out << ">ELEMENTOS\nGRUP BNR\n";
    for (int e = 1; e <= kBarras; ++e) out << e << ' ' << e << ' ' << e + 1 << " 1 " << 1 + (e - 1) % kPropiedades << '\n';
    out << ">CARGAS\nESTADO \"Peso\"\nCARGAS EN NUDOS\n" << kBarras + 1 << " 0 -1 0\n*FIN\n";
    out.close();
    bench_support::reset_program_state();
    core::INICIF("VORT", (folder.dir() / "Temporales").string() + "/");
    core::PONPREF("Vort", "ane ");
    bench_support::open_data(path);
    core::PONPREF("Vort", "ane ");
    core::ORDENES.LecturaPendiente = 1;
    model_input::LECDAT(0);
    ok = core::STATUS == 0 && core::TAMMODELO.NumElementos == kBarras;
  }
};

Nave& nave() {
  static Nave n;
  return n;
}

// The model seen as one of its first N bars, for the length of a run.
class PrimerasBarras {
 public:
  explicit PrimerasBarras(int n) : total_(core::TAMMODELO.NumElementos) { core::TAMMODELO.NumElementos = n; }
  ~PrimerasBarras() { core::TAMMODELO.NumElementos = total_; }
  PrimerasBarras(const PrimerasBarras&) = delete;
  PrimerasBarras& operator=(const PrimerasBarras&) = delete;

 private:
  int total_;
};

void presupuesto(benchmark::State& state, bool grupos) {
  if (!nave().ok) return state.SkipWithError("the frame did not load");
  const int n = static_cast<int>(state.range(0));
  const PrimerasBarras barras(n);
  const dialogs::FactoresPresupuesto factors = dialogs::FactoresUnidades("mkN");
  std::size_t filas = 0;
  for (auto _ : state) {
    std::set<std::string> avisados;
    dialogs::Presupuesto b;
    if (dialogs::CalculaPresupuesto(grupos, dialogs::PreciosUnitarios{}, factors, avisados, b) != 0)
      return state.SkipWithError("an element query failed");
    filas = b.filas.size();
    benchmark::DoNotOptimize(b.coste);
  }
  state.counters["filas"] = static_cast<double>(filas);
  state.SetComplexityN(n);
}

void BM_PresupuestoGrupos(benchmark::State& state) { presupuesto(state, true); }
BENCHMARK(BM_PresupuestoGrupos)->RangeMultiplier(2)->Range(kBarras / 8, kBarras)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_PresupuestoElementos(benchmark::State& state) { presupuesto(state, false); }
BENCHMARK(BM_PresupuestoElementos)->Arg(kBarras)->Unit(benchmark::kMillisecond);

void BM_ConsultasElementos(benchmark::State& state) {
  if (!nave().ok) return state.SkipWithError("the frame did not load");
  const int n = static_cast<int>(state.range(0));
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::string cres;
  double sum = 0.0;
  for (auto _ : state) {
    for (int e = 1; e <= n; ++e)
      for (std::string_view order : {"TIPM", "CALM", "GAMA", "PERF", "LONG", "Rho ", "A   "}) {
        model::Inf_elems(e, order, ires, dres, cres);
        sum += dres[0] + static_cast<double>(cres.size());
      }
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ConsultasElementos)->RangeMultiplier(2)->Range(kBarras / 8, kBarras)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

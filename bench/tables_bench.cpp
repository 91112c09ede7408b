// The results tables: a generated plane frame of 5,000 nodes and 5,000
// rigid-jointed bars (two columns of 2,500 nodes, joined by two beams),
// loaded through the analysis data reader and analysed once, and the grids
// of the toolkit on 50,000 rows.  Each figure has its reference in the same
// run:
//
//   BM_RellenoTablas      the whole fill of the seven tables of dialog 130 at
//                         the default node and element ranges and one load
//                         state (the default last load state of so big a
//                         model is none: no load state fits the stress laws)
//   BM_ServiciosRelleno   the same information-service calls, without grids
//   BM_InsertaFilas       50,000 rows of ten cells written into a grid
//   BM_TextosFilas        the same texts kept in a plain vector of strings
//   BM_OrdenaFilas        the 50,000 rows sorted by a column of numbers
//   BM_OrdenaClaves       std::stable_sort of the column's 50,000 keys
//   BM_ExportaHTML        the 50,000 rows written as an HTML table
//   BM_EscribeBytes       the same bytes written to a file
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "core/format.hpp"
#include "dialogs/results_tables.hpp"
#include "model/element_info.hpp"
#include "model/node_info.hpp"
#include "model_input/reader.hpp"
#include "platform/toolkit.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/force_laws.hpp"
#include "results/law_values.hpp"
#include "results/nodal_force_info.hpp"
#include "results/stress_laws.hpp"

namespace {

constexpr int kPisos = 2500;  // nodes up each column
constexpr int kFirstUnit = 70;
// Both the size of the grid benchmarks and the limit of rows per element table in
// BM_ServiciosRelleno.
constexpr int kFilas = 50000;

// Numbers run across the two columns level by level: level 0 holds 1 and 2, level 1 holds 3 and 4,
// and the last node is 1 + 2 x 2499 + 1 = 5000. The ends of a column bar are therefore only 2
// apart and those of a beam 1 apart.
int nudo(int columna, int piso) { return 1 + 2 * piso + columna; }

// Construction does the whole job: it writes the data file, loads it and analyses it. A failure is
// not thrown but left in ok, which abierto() tests.
struct Portico {
  bench_support::BenchFolder folder{"tables", kFirstUnit};
  std::string path;
  bool ok = false;

  Portico() {
    path = (folder.dir() / "portico.dvt").string();
    std::ofstream out(path, std::ios::binary);
    out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
    for (int p = 0; p < kPisos; ++p)
      for (int c = 0; c < 2; ++c) out << nudo(c, p) << ' ' << 4.0 * c << ' ' << 0.5 * p << " 0\n";
    // Every node loses DZ, GX and GY, which keeps the frame in its plane; the two base nodes also
    // lose DX, DY and GZ and so are fully fixed.
    out << ">RESTRICCIONES\nTODO DZ GX GY\n" << nudo(0, 0) << " DX DY GZ\n" << nudo(1, 0) << " DX DY GZ\n"
        << ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8\n"
        << ">PROPIEDADES\n1 1.49E-2 0 0 1.85E-6 8.56E-5 2.517E-4 0.30 0.30\n>ELEMENTOS\nGRUP BNR\n";
    int bars = 0;
    for (int c = 0; c < 2; ++c)
      for (int p = 0; p + 1 < kPisos; ++p) out << ++bars << ' ' << nudo(c, p) << ' ' << nudo(c, p + 1) << " 1 1\n";
    // The columns give 2 x 2499 = 4998 bars; these beams, at levels 1249 and 2499, bring the total
    // to the 5,000 that load() checks.
    for (int p : {kPisos / 2 - 1, kPisos - 1}) out << ++bars << ' ' << nudo(0, p) << ' ' << nudo(1, p) << " 1 1\n";
    out << ">CARGAS\nESTADO \"Viento\"\nCARGAS EN NUDOS\n" << nudo(0, kPisos - 1) << " 1000 0 0\n"
        << "ESTADO \"Peso\"\nPESO PROPIO\n0 -1 0\n*FIN\n";
    // Closed explicitly because load() reads the file while out is still in scope, and buffered
    // text would otherwise be missing from it.
    out.close();
    ok = load() && analyse();
  }

  // Success needs more than a zero STATUS: the model must also hold exactly 2 x kPisos nodes and
  // as many elements, so a partly read file is refused.
  bool load() const {
    bench_support::reset_program_state();
    core::INICIF("VORT", (folder.dir() / "Temporales").string() + "/");
    core::PONPREF("Vort", "ane ");
    // These hooks let core reach the conversions and the force and stress laws that live in
    // results; they are set before the reading and the analysis start.
    core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
    core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
    core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view c) { results::CalculoLeyesEsfuerzos(c); };
    core::HOOKS.CalculoLeyesTensiones = [](std::string_view c) { results::CalculoLeyesTensiones(c); };
    analysis::LiberaAnalisis();
    bench_support::open_data(path);
    core::PONPREF("Vort", "ane ");
    core::ORDENES.LecturaPendiente = 1;
    model_input::LECDAT(0);
    return core::STATUS == 0 && core::TAMMODELO.NumNudos == 2 * kPisos && core::TAMMODELO.NumElementos == 2 * kPisos;
  }
  static bool analyse() {
    analysis::OrdenAnalisis("ANALISIS");
    {
      // The inner block ends the life of prefix straight after the analysis, before the outcome is
      // tested.
      analysis::PrefijoAnalisis prefix;
      analysis::AnalisisLineal(0);
    }
    return core::STATUS == 0 && analysis::ESTADO_RESULTADOS.HayDesplazamientos != 0;
  }
};

// Built at the first call and kept until the program ends, so the benchmarks share one analysis. A
// failed one is kept too and is not tried again.
Portico& portico() {
  static Portico p;
  return p;
}

// The dialog open with the default ranges and one load state.
bool abierto() {
  if (!portico().ok) return false;
  if (!platform::dialog_loaded(dialogs::kDialogoTablasResultados) && dialogs::AbreTablasResultados() != 0) return false;
  // Set at each call, also when the dialog was already open, so that both benchmarks of the fill
  // work on one load state.
  dialogs::TABLAS_RESULTADOS.ec2 = 1;
  return true;
}

void BM_RellenoTablas(benchmark::State& state) {
  if (!abierto()) return state.SkipWithError("the frame was not analysed");
  for (auto _ : state)
    if (dialogs::RellenaTablasResultados() != 0) return state.SkipWithError("the fill failed");
  std::int64_t rows = 0;
  // Counted once after the last round, over all the tables, so the counter is the size of one fill
  // and not a sum over rounds.
  for (const auto& t : dialogs::kTablasResultados) rows += platform::grid_rows(t.pagina, t.rejilla);
  state.counters["filas"] = static_cast<double>(rows);
}
BENCHMARK(BM_RellenoTablas)->Unit(benchmark::kMillisecond);

// The calls the fill makes, in its order, up to the same 50,000 rows a table.
void BM_ServiciosRelleno(benchmark::State& state) {
  if (!abierto()) return state.SkipWithError("the frame was not analysed");
  const dialogs::EstadoTablasResultados& t = dialogs::TABLAS_RESULTADOS;
  std::array<std::int32_t, 27> ires{};
  std::array<double, 27> dres{};
  std::array<std::int32_t, 6> marks{};
  std::array<double, 12> v{};
  std::array<double, 24> s{};
  std::array<double, 6> l{};
  std::string cres;
  int flag = 0, count = 0;
  double x = 0.0, sum = 0.0;
  for (auto _ : state) {
    for (int n = t.nudo1; n <= t.nudo2; ++n) model::InfNudos(n, "NUDI", ires, dres, cres);
    for (int n = t.nudo1; n <= t.nudo2; ++n) {
      // One request for each of the three node services called below.
      for (int k = 0; k < 3; ++k) model::InfNudos(n, "TIPN", ires, dres, cres);
      results::inf_desp(n, 1, "DESN", flag, v);
      results::inf_funu(n, 1, "FUNU", marks, v);
      results::inf_funu(n, 1, "REAC", marks, v);
      sum += v[0];
    }
    model::Inf_elems(1, "TIPA", ires, dres, cres);
    // Starts from zero in every round. Each entry counts the rows its table would have received,
    // and a table that reaches kFilas asks for nothing more while the others go on.
    std::array<int, 4> rows{};  // of the four element tables
    for (int e = t.elem1; e <= t.elem2; ++e) {
      for (int k = 0; k < 4; ++k) {
        if (rows[static_cast<std::size_t>(k)] >= kFilas) continue;
        for (std::string_view order : {"TIPA", "LONG", "NUDS"}) model::Inf_elems(e, order, ires, dres, cres);
      }
      if (rows[0] < kFilas) {
        results::inf_esfs(e, 1, "ESF1", count, v);
        results::inf_esfs(e, 1, "ESF2", count, v);
        rows[0] += 2;
      }
      if (rows[1] < kFilas) {
        // Two nodes for each element, as a bar has two ends; nodes 1 and 2 serve for every
        // element, since only the calls are wanted here.
        for (int k = 0; k < 2; ++k) {
          model::InfNudos(k == 0 ? 1 : 2, "TIPN", ires, dres, cres);
          results::inf_desp(k == 0 ? 1 : 2, 1, "DESN", flag, v);
        }
        rows[1] += 2;
      }
      // The limit is tested at every point, so this table can stop in the middle of an element.
      // The stress table below advances by puntos_seccion rows per call and may end past the limit
      // by less than one such step.
      for (int r = 1; r <= t.puntos_ley && rows[2] < kFilas; ++r, ++rows[2]) results::ValLeyEsfs(e, 1, r, t.puntos_ley, l, x);
      for (int r = 1; r <= t.puntos_ley && rows[3] < kFilas; ++r, rows[3] += t.puntos_seccion)
        results::ValLeyTens(e, 1, r, t.puntos_ley, 4, s, x);
      sum += l[0] + s[0];
    }
    // sum gathers a value from the node and element results, and handing it over here keeps the
    // compiler from dropping the work.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ServiciosRelleno)->Unit(benchmark::kMillisecond);

// ---- the grid on 50,000 rows ---------------------------------------------------------

constexpr int kPagina = 131, kRejilla = 1210;

// Eight numbers a row, 400,000 in all, row after row. The fixed seed makes each call return the
// same sequence, which is what lets textos() and llena() pair texts and numbers by index.
std::vector<double> valores() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> u(-1e4, 1e4);
  std::vector<double> v(static_cast<std::size_t>(kFilas) * 8);
  for (double& x : v) x = u(random);
  return v;
}

// Formatted once and kept, since llena() and BM_TextosFilas need the same texts again in every
// round.
const std::vector<std::string>& textos() {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> out;
    for (double x : valores()) out.push_back(core::fmt("(en13.3)", {x}));
    return out;
  }();
  return t;
}

// Fills the grid of page 131 with 50,000 rows: two integers and eight numbers.
void llena() {
  // Drawn anew at each call, so the time of BM_InsertaFilas includes it.
  const std::vector<double> v = valores();
  const std::vector<std::string>& t = textos();
  platform::clear_grid(kPagina, kRejilla);
  platform::set_grid_rows(kPagina, kRejilla, kFilas);
  for (int r = 1; r <= kFilas; ++r) {
    platform::set_grid_integer(kPagina, kRejilla, 1, r, 1);
    platform::set_grid_integer(kPagina, kRejilla, 2, r, r);
    for (int c = 0; c < 8; ++c) {
      // Grid rows and columns count from 1, the vectors from 0: row 2, column 4 has c = 1 and
      // takes entry (2 - 1) x 8 + 1 = 9.
      const auto at = static_cast<std::size_t>((r - 1) * 8 + c);
      platform::set_grid_real(kPagina, kRejilla, 3 + c, r, v[at], t[at]);
    }
  }
}

// Loads the dialog only if it is not there yet, without opening the results tables, so the grid
// benchmarks need no analysed frame for it.
bool rejilla() {
  return platform::dialog_loaded(dialogs::kDialogoTablasResultados) ||
         platform::load_dialog(dialogs::kDialogoTablasResultados);
}

void BM_InsertaFilas(benchmark::State& state) {
  if (!rejilla()) return state.SkipWithError("no dialog 130");
  // Called ahead of the loop so that the first round does not pay for formatting 400,000 texts.
  textos();
  for (auto _ : state) llena();
}
BENCHMARK(BM_InsertaFilas)->Unit(benchmark::kMillisecond);

void BM_TextosFilas(benchmark::State& state) {
  const std::vector<std::string>& t = textos();
  for (auto _ : state) {
    std::vector<std::string> rows;
    // Room for all ten cells of every row, so the vector never grows and moves its strings during
    // the round.
    rows.reserve(static_cast<std::size_t>(kFilas) * 10);
    for (int r = 1; r <= kFilas; ++r) {
      rows.push_back("1");
      rows.push_back(std::to_string(r));
      for (int c = 0; c < 8; ++c) rows.push_back(t[static_cast<std::size_t>((r - 1) * 8 + c)]);
    }
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_TextosFilas)->Unit(benchmark::kMillisecond);

void BM_OrdenaFilas(benchmark::State& state) {
  if (!rejilla()) return state.SkipWithError("no dialog 130");
  for (auto _ : state) {
    state.PauseTiming();
    // The sort leaves the grid in order, so it is filled again, with the clock stopped, to give
    // each round the same unsorted rows.
    llena();
    state.ResumeTiming();
    platform::sort_grid(kPagina, kRejilla, 3, platform::kSortAscending);
  }
}
BENCHMARK(BM_OrdenaFilas)->Unit(benchmark::kMillisecond);

void BM_OrdenaClaves(benchmark::State& state) {
  const std::vector<double> v = valores();
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> keys;
    // The first of each row's eight numbers, the one llena() puts in column 3, by which
    // BM_OrdenaFilas sorts. The keys are rebuilt each round because sorting changes them.
    for (int r = 0; r < kFilas; ++r) keys.push_back(v[static_cast<std::size_t>(r * 8)]);
    state.ResumeTiming();
    std::stable_sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_OrdenaClaves)->Unit(benchmark::kMillisecond);

// The folder belongs to the frame, so a first call from here also builds and analyses it.
std::string archivo(const char* name) { return (portico().folder.dir() / name).string(); }

void BM_ExportaHTML(benchmark::State& state) {
  if (!rejilla()) return state.SkipWithError("no dialog 130");
  llena();
  for (auto _ : state)
    if (platform::export_grid_html(kPagina, kRejilla, {1, 10, 1, kFilas}, "Desplazamientos", archivo("t.html")) != 0)
      return state.SkipWithError("the file was not written");
}
BENCHMARK(BM_ExportaHTML)->Unit(benchmark::kMillisecond);

void BM_EscribeBytes(benchmark::State& state) {
  if (!rejilla()) return state.SkipWithError("no dialog 130");
  llena();
  // An untimed export supplies the bytes, so the plain write handles exactly what BM_ExportaHTML
  // produces.
  platform::export_grid_html(kPagina, kRejilla, {1, 10, 1, kFilas}, "Desplazamientos", archivo("t.html"));
  std::ifstream in(archivo("t.html"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    // The stream is destroyed at the end of each round, so flushing and closing are timed along
    // with the write.
    std::ofstream out(archivo("u.html"), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_EscribeBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The member checks on analysed models, as the constraint evaluation of a
// design will call them, against reading the same forces through the force
// service in the same run.
//
// The space frame of 10 x 10 x 10 bays of rigid-jointed bars (1331 nodes,
// 3410 bars; columns and beams of two I profiles of design variables) with
// five simple load states, loaded with its design characteristics and
// analysed once:
//   BM_LeerEsfuerzos   "ESF1" and "ESF2" of every bar in every state (the
//                      reference: one evaluation = one bar in one state)
//   BM_REST_PM_TP      the check by element type "PAND", every bar and state
//   BM_MRESTT_V        the stress-point check of the first 500 bars, every
//                      state (two MPTENS calls of six points each)
//   BM_mrestpl_v       the local buckling of every column (1210 members)
//                      in every state, one call
//   BM_InfPandeo       "W1" of every bar, with (1) and without (0) the
//                      bracket "A_IM" ... "C_IM"
// Each check benchmark gives "por_lectura": its time per evaluation over
// the reference's time per evaluation.
//
// A plane tower of 715 panels (5006 bars: two legs, a strut and an X of
// four half-diagonals a panel, angles of a series of the tower), analysed:
//   BM_EsbeltecesTorre  the ASCE slenderness value of every member (the
//                       searches of the continuation and of the crossing go
//                       through the bars of the nodes only)
//   BM_LeerAxilTorre    FX1 of every member (its reference)
//
// 200 design profiles over four series files of 60 angles, on 200 bars:
//   BM_MTORNIL          the bolt data and counts (each series read once)
//   BM_BUSPER_por_perfil the same three properties asked of the profile
//                        service one profile at a time (a file read each)
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "bench_support.hpp"
#include "checks/buckling.hpp"
#include "checks/steel_queries.hpp"
#include "checks/steel_local_buckling.hpp"
#include "checks/steel_members.hpp"
#include "checks/steel_stresses.hpp"
#include "checks/tower_bolts.hpp"
#include "checks/tower_members.hpp"
#include "core/text.hpp"
#include "model/databases.hpp"
#include "model/section_properties.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/force_info.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"
#include "results/stress_laws.hpp"

namespace {

constexpr int kFirstUnit = 74;

bench_support::BenchFolder& folder() {
  static bench_support::BenchFolder f("checks", kFirstUnit);
  return f;
}

// ---- loading and analysing a model ----------------------------------------------------

// A data file of the bench folder, loaded as "Cargar datos" and analysed as
// "Analizar"; false when either failed.
bool carga_y_analiza(const std::string& name, const std::string& text, std::string_view units) {
  const std::string path = (folder().dir() / name).string();
  std::ofstream(path, std::ios::binary) << text;
  bench_support::reset_program_state();
  core::INICIF("VORT", (folder().dir() / "Temporales").string() + "/");
  input::ParamsCP.SISUNI = core::padded(units, 4);
  core::HOOKS.MCIA_ULVT = [] { results::MCIA_ULVT(); };
  core::HOOKS.MCIR_ULVT = [] { results::MCIR_ULVT(); };
  core::HOOKS.CalculoLeyesEsfuerzos = [](std::string_view c) { results::CalculoLeyesEsfuerzos(c); };
  core::HOOKS.CalculoLeyesTensiones = [](std::string_view c) { results::CalculoLeyesTensiones(c); };
  results::ENGANCHES_LEYES.Inf_Pandeo = [](int e, std::string_view o, int& IERR, double& v, std::string& t) {
    if (checks::Inf_Pandeo(e, o, IERR, v, t) != 0) IERR = 1;
  };
  analysis::LiberaAnalisis();
  analysis::PasosAnalisis.fill(0);
  results::LiberaLeyes();
  bench_support::open_data(path);
  core::PONPREF("####", "####");
  core::ORDENES.LecturaPendiente = 1;
  model_input::LECDAT(0);
  if (core::STATUS != 0) return false;
  model_input::ECARDI();
  if (core::STATUS != 0) return false;
  analysis::OrdenAnalisis("ANALISIS");
  {
    analysis::PrefijoAnalisis prefix;
    analysis::AnalisisLineal(0);
  }
  core::PONPREF("Vort", "ane ");
  return core::STATUS == 0 && analysis::ESTADO_RESULTADOS.HayEsfuerzos != 0;
}

// Arrays of the design data under the prefix in force.
void enteros(std::string_view name, int nf, int nc, const std::vector<int>& v) {
  int pos = 0;
  core::CREA_C(name, "E", nf, nc, 1, pos);
  std::copy(v.begin(), v.end(), core::IA(pos));
}
void textos(std::string_view name, int w, const std::vector<std::string>& v) {
  int pos = 0;
  core::CREA_C(name, w == 4 ? "A" : "A" + std::to_string(w), static_cast<int>(v.size()), 1, 1, pos);
  std::string all;
  for (const std::string& s : v) all += core::padded(s, static_cast<std::size_t>(w));
  core::ESCMDA(name, all, w);
}

// I profiles of design variables (h, b, tf, tw) and their section properties.
bool perfiles_i(const std::vector<std::array<double, 4>>& dims) {
  const int n = static_cast<int>(dims.size());
  std::vector<int> invp(static_cast<std::size_t>(8 * n));
  std::vector<float> facp(invp.size()), exvp(invp.size(), 1.0f);
  std::vector<double> vdis;
  for (int s = 0; s < n; ++s)
    for (int j = 0; j < 4; ++j) {
      vdis.push_back(dims[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)]);
      for (int t = 2 * j; t < 2 * j + 2; ++t) {
        invp[static_cast<std::size_t>(s + t * n)] = static_cast<int>(vdis.size());
        facp[static_cast<std::size_t>(s + t * n)] = t == 2 * j ? 1.0f : 0.0f;
      }
    }
  enteros("NPD", 1, 1, {n});
  textos("TIPV", 4, std::vector<std::string>(static_cast<std::size_t>(n), "VL_M"));
  textos("TIPP", 4, std::vector<std::string>(static_cast<std::size_t>(n), "DTDS"));
  enteros("INVP", n, 8, invp);
  int pos = 0;
  core::CREA_C("FACP", "R", n, 8, 1, pos);
  std::copy(facp.begin(), facp.end(), core::RA(pos));
  core::CREA_C("EXVP", "R", n, 8, 1, pos);
  std::copy(exvp.begin(), exvp.end(), core::RA(pos));
  core::CREA_C("VDIS", "D", static_cast<int>(vdis.size()), 1, 1, pos);
  std::copy(vdis.begin(), vdis.end(), core::DA(pos));
  textos("ORDPRO", 4, {"TODO", "****", "****", "****", "****"});
  for (int s = 1; s <= n; ++s)
    if (model::MPPROP(s) != 0) return false;
  core::BORRA("ORDPRO");
  enteros("NCD", 1, 1, {0});
  return true;
}

// ---- the frame -------------------------------------------------------------------------

constexpr int kBays = 10, kSide = kBays + 1, kStates = 5;
int nudo(int i, int j, int k) { return 1 + i + kSide * j + kSide * kSide * k; }

struct Portico {
  int bars = 0, columns = 0;
  bool ok = false;
};

std::string texto_portico(Portico& p) {
  std::ostringstream out;
  out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  for (int k = 0; k < kSide; ++k)
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) out << nudo(i, j, k) << ' ' << 5.0 * i << ' ' << 4.0 * j << ' ' << 3.5 * k << '\n';
  out << ">RESTRICCIONES\n";
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) out << nudo(i, j, 0) << " DX DY DZ GX GY GZ\n";
  out << ">MATERIALES\n1 2.1E11 8.1E10 0.3 78500 1.2E-5 2.75E8\n"
      << ">PROPIEDADES\n1 HEB 240\n2 IPE 360\n>ELEMENTOS\nGRUP BNR\n";
  auto bar = [&](int a, int b, int property) { out << ++p.bars << ' ' << a << ' ' << b << " 1 " << property << " 0 1\n"; };
  for (int k = 0; k < kBays; ++k)
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) bar(nudo(i, j, k), nudo(i, j, k + 1), 1);
  p.columns = p.bars;
  for (int k = 1; k < kSide; ++k)
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kBays; ++i) bar(nudo(i, j, k), nudo(i + 1, j, k), 2);
  for (int k = 1; k < kSide; ++k)
    for (int j = 0; j < kBays; ++j)
      for (int i = 0; i < kSide; ++i) bar(nudo(i, j, k), nudo(i, j + 1, k), 2);
  out << ">CARGAS\nESTADO \"Permanentes\"\nPESO PROPIO\n0 0 -1\nCARGAS EN BARRAS\nUNIF\n{" << p.columns + 1 << " A "
      << p.bars << "} 0 0 -10000\nESTADO \"Viento X\"\nCARGAS EN NUDOS\n";
  for (int k = 1; k < kSide; ++k)
    for (int j = 0; j < kSide; ++j) out << nudo(0, j, k) << " 5000 0 0\n";
  out << "ESTADO \"Viento Y\"\nCARGAS EN NUDOS\n";
  for (int k = 1; k < kSide; ++k)
    for (int i = 0; i < kSide; ++i) out << nudo(i, 0, k) << " 0 5000 0\n";
  out << "ESTADO \"Sobrecarga\"\nCARGAS EN BARRAS\nPUNT 2.0 0\n{" << p.columns + 1 << " A " << p.bars
      << " SALTA 3} 0 0 -20000\nESTADO \"Temperatura\"\nCARGAS TERMICAS\n{1 A " << p.columns << "} 20\n"
      << ">CARACTERISTICAS DE DISEÑO\nTIPOS ESTRUCTURALES\n1 11111\nTENSIONES MAXIMAS\n"
      << "1 2.6E8 2.4E8 2.75E8\n2 2.6E8 2.4E8 2.75E8\n*FIN\n";
  return out.str();
}

int g_modelo = 0;  // the model in the pool: 1 frame, 2 tower, 3 bolted bars

const Portico& portico() {
  static Portico p;
  if (g_modelo != 1) {
    p = Portico{};
    for (const char* series : {"HEB.PER", "IPE.PER"})
      std::filesystem::copy_file(std::filesystem::path(VORTANE_SOURCE_DIR) / "Perfiles" / series,
                                 folder().dir() / "Perfiles" / series, std::filesystem::copy_options::overwrite_existing);
    const std::string text = texto_portico(p);
    p.ok = carga_y_analiza("portico3d.dvt", text, "SI") &&
           perfiles_i({{0.24, 0.24, 0.017, 0.010}, {0.36, 0.17, 0.0127, 0.008}});
    g_modelo = 1;
  }
  return p;
}

// "ESF1" and "ESF2" of every bar in every state, and the seconds of one
// bar in one state.
void lee_esfuerzos(int bars) {
  std::vector<double> v(12);
  int n = 0;
  for (int s = 1; s <= kStates; ++s)
    for (int e = 1; e <= bars; ++e) {
      results::inf_esfs(e, s, "ESF1", n, v);
      results::inf_esfs(e, s, "ESF2", n, v);
      benchmark::DoNotOptimize(v.data());
    }
}

double mide_referencia(int bars) {
  const auto t0 = std::chrono::steady_clock::now();
  lee_esfuerzos(bars);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / (bars * kStates);
}

// Runs body once per iteration, timing it; gives the evaluations per
// second and, with a reference, the time of one evaluation over the
// reference's ("por_lectura").
template <class Body>
void mide(benchmark::State& state, std::int64_t evaluations, double reference, Body body) {
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(evaluations * state.iterations());
  const double each = seconds / static_cast<double>(evaluations * std::max<std::int64_t>(state.iterations(), 1));
  state.counters["s_por_evaluacion"] = each;
  if (reference > 0.0) state.counters["por_lectura"] = each / reference;
}

void BM_LeerEsfuerzos(benchmark::State& state) {
  const Portico& p = portico();
  if (!p.ok) return state.SkipWithError("the frame did not load");
  mide(state, static_cast<std::int64_t>(p.bars) * kStates, 0.0, [&] { lee_esfuerzos(p.bars); });
}

void BM_REST_PM_TP(benchmark::State& state) {
  const Portico& p = portico();
  if (!p.ok) return state.SkipWithError("the frame did not load");
  mide(state, static_cast<std::int64_t>(p.bars) * kStates, mide_referencia(p.bars), [&] {
    for (int s = 1; s <= kStates; ++s)
      for (int e = 1; e <= p.bars && core::STATUS == 0; ++e) {
        double v = 0.0;
        checks::REST_PM_TP(e, s, "PAND", v);
        benchmark::DoNotOptimize(v);
      }
  });
  if (core::STATUS != 0) state.SkipWithError("a check failed");
}

void BM_MRESTT_V(benchmark::State& state) {
  const Portico& p = portico();
  if (!p.ok) return state.SkipWithError("the frame did not load");
  constexpr int kBars = 500;
  mide(state, static_cast<std::int64_t>(kBars) * kStates, mide_referencia(p.bars), [&] {
    for (int s = 1; s <= kStates; ++s)
      for (int e = 1; e <= kBars && core::STATUS == 0; ++e) {
        double v = 0.0;
        checks::MRESTT_V(e, s, "TENS", v);
        benchmark::DoNotOptimize(v);
      }
  });
  if (core::STATUS != 0) state.SkipWithError("a check failed");
}

void BM_mrestpl_v(benchmark::State& state) {
  const Portico& p = portico();
  if (!p.ok) return state.SkipWithError("the frame did not load");
  constexpr int kColumnas = kSide * kSide;  // the columns of the first storey
  const int rows = kColumnas * kStates;
  std::vector<int> irpl(static_cast<std::size_t>(4 * rows), 0);
  for (int s = 1; s <= kStates; ++s)
    for (int e = 1; e <= kColumnas; ++e) {
      const int r = (s - 1) * kColumnas + e - 1;
      irpl[static_cast<std::size_t>(r)] = e;
      irpl[static_cast<std::size_t>(r + rows)] = s;
      irpl[static_cast<std::size_t>(r + 2 * rows)] = 1;
    }
  enteros("I_RPL", rows, 4, irpl);
  std::vector<double> REST(static_cast<std::size_t>(rows));
  std::vector<std::int32_t> I_REST(static_cast<std::size_t>(4 * rows));
  mide(state, rows, mide_referencia(p.bars), [&] {
    int nc = 0;
    checks::mrestpl_v(REST, I_REST, rows, rows, nc);
    if (nc != rows) state.SkipWithError("the constraints were not all evaluated");
  });
  if (core::STATUS != 0) state.SkipWithError("a check failed");
}

void BM_InfPandeo(benchmark::State& state) {
  const Portico& p = portico();
  if (!p.ok) return state.SkipWithError("the frame did not load");
  const bool bracket = state.range(0) != 0;
  int IRES = 0;
  double DRES = 0.0;
  std::string CRES;
  mide(state, p.bars, 0.0, [&] {
    if (bracket) checks::Inf_Pandeo(1, "A_IM", IRES, DRES, CRES);
    for (int e = 1; e <= p.bars; ++e) {
      checks::Inf_Pandeo(e, "W1", IRES, DRES, CRES);
      benchmark::DoNotOptimize(DRES);
    }
    if (bracket) checks::Inf_Pandeo(1, "C_IM", IRES, DRES, CRES);
  });
}

// ---- the tower ----------------------------------------------------------------------------

constexpr int kPaneles = 715;

// Tower angles: T1 for the legs and struts, T2 for the diagonals.
void serie_torre(const std::string& name, int profiles, double first_area) {
  std::ofstream out(folder().dir() / "Perfiles" / (name + ".PER"), std::ios::binary);
  out << "PERF             b         e         d         A        Wy         &\n"
      << "                cm        cm        cm       cm2       cm3\n"
      << "                Iy        Iz        Im        In\n"
      << "               cm4       cm4       cm4       cm4\n"
      << "RELA Ay = 0 Az = 0 It = 0 Iyz = 0 Wx = 0 Wz = 0 h = 0\n"
      << "RELA De = 0 et = 0 h1 = 0 e1 = 0 e2 = 0 ez = 0 Beta = 0\n";
  for (int k = 0; k < profiles; ++k) {
    const double A = first_area + 0.5 * k;
    out << "T" << k + 1 << "  6.0 0.6 1.6 " << A << " " << 2.0 * A << "\n  " << 6.25 * A << " " << 6.25 * A << " "
        << 9.0 * A << " " << A << "\n";
  }
}

struct Torre {
  int bars = 0;
  bool ok = false;
};

const Torre& torre() {
  static Torre t;
  if (g_modelo != 2) {
    t = Torre{};
    serie_torre("LT", 2, 4.0);
    std::ostringstream out;
    const auto L = [](int i) { return 1 + 3 * i; };  // left leg, right leg, crossing of panel i
    out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
    for (int i = 0; i <= kPaneles; ++i) {
      out << L(i) << " 0 " << 150 * i << " 0\n" << L(i) + 1 << " 150 " << 150 * i << " 0\n";
      if (i < kPaneles) out << L(i) + 2 << " 75 " << 150 * i + 75 << " 0\n";
    }
    out << ">RESTRICCIONES\nTODO DZ GX GY GZ\n" << L(0) << " DX DY\n" << L(0) + 1 << " DX DY\n"
        << ">MATERIALES\n1 2.1E6 8.1E5 0.3\n>PROPIEDADES\n1 LT T1\n2 LT T2\n>ELEMENTOS\nGRUP BNA\n";
    auto bar = [&](int a, int b, int prop, int dis) { out << ++t.bars << ' ' << a << ' ' << b << " 1 " << prop << " 0 " << dis << '\n'; };
    for (int i = 0; i < kPaneles; ++i) {
      bar(L(i), L(i + 1), 1, 1);          // legs: continued (1411)
      bar(L(i) + 1, L(i + 1) + 1, 1, 1);
      bar(L(i + 1), L(i + 1) + 1, 1, 2);  // strut (1111)
      bar(L(i), L(i) + 2, 2, 3);          // the X, split at its crossing (2211)
      bar(L(i) + 2, L(i + 1) + 1, 2, 3);
      bar(L(i) + 1, L(i) + 2, 2, 3);
      bar(L(i) + 2, L(i + 1), 2, 3);
    }
    out << ">CARGAS\nESTADO \"Viento\"\nCARGAS EN NUDOS\n";
    for (int i = 1; i <= kPaneles; ++i) out << L(i) << " 200 -100 0\n" << L(i) + 1 << " 0 -100 0\n";
    out << ">CARACTERISTICAS DE DISEÑO\nTIPOS ESTRUCTURALES\n1 1411\n2 1111\n3 2211\n"
        << "TENSIONES MAXIMAS\n1 2600.0 2400.0 2400.0\n2 2600.0 2400.0 2400.0\n*FIN\n";
    t.ok = carga_y_analiza("torre.dvt", out.str(), "cmkp");
    g_modelo = 2;
  }
  return t;
}

double mide_axiles(int bars) {
  std::vector<double> v(12);
  int n = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int e = 1; e <= bars; ++e) {
    results::inf_esfs(e, 1, "FX1 ", n, v);
    benchmark::DoNotOptimize(v.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / bars;
}

void BM_LeerAxilTorre(benchmark::State& state) {
  const Torre& t = torre();
  if (!t.ok) return state.SkipWithError("the tower did not load");
  mide(state, t.bars, 0.0, [&] { mide_axiles(t.bars); });
}

void BM_EsbeltecesTorre(benchmark::State& state) {
  const Torre& t = torre();
  if (!t.ok) return state.SkipWithError("the tower did not load");
  mide(state, t.bars, mide_axiles(t.bars), [&] {
    for (int e = 1; e <= t.bars && core::STATUS == 0; ++e) {
      double v = 0.0;
      checks::RESTE_ASCE(e, 1, 300.0f, 200.0f, v);
      benchmark::DoNotOptimize(v);
    }
  });
  if (core::STATUS != 0) state.SkipWithError("a check failed");
}

// ---- bolts ----------------------------------------------------------------------------------

constexpr int kPerfiles = 200, kSeries = 4, kPorSerie = 60;

bool barras_atornilladas() {
  if (g_modelo == 3) return true;
  for (int s = 0; s < kSeries; ++s) serie_torre("LS" + std::to_string(s + 1), kPorSerie, 2.0 + s);
  std::ostringstream out;
  out << "*PARAMETROS DE ANALISIS\n>TIPO DE ANALISIS\nTIPAN = LINE\n>COORDENADAS\n";
  for (int e = 1; e <= kPerfiles; ++e) out << 2 * e - 1 << " 0 " << 50 * e << " 0\n" << 2 * e << " 100 " << 50 * e << " 0\n";
  out << ">RESTRICCIONES\nTODO DZ GX GY GZ\n";
  for (int e = 1; e <= kPerfiles; ++e) out << 2 * e - 1 << " DX DY\n" << 2 * e << " DY\n";
  out << ">MATERIALES\n1 2.1E6 8.1E5 0.3\n>PROPIEDADES\n";
  for (int e = 1; e <= kPerfiles; ++e)
    out << e << " LS" << 1 + (e - 1) % kSeries << " T" << 1 + (e - 1) % kPorSerie << '\n';
  out << ">ELEMENTOS\nGRUP BNA\n";
  for (int e = 1; e <= kPerfiles; ++e) out << e << ' ' << 2 * e - 1 << ' ' << 2 * e << " 1 " << e << " 0 1\n";
  out << ">CARGAS\nESTADO \"Traccion\"\nCARGAS EN NUDOS\n";
  for (int e = 1; e <= kPerfiles; ++e) out << 2 * e << ' ' << 1000 * e << " 0 0\n";
  out << ">CARACTERISTICAS DE DISEÑO\nTIPOS ESTRUCTURALES\n1 2111\nTENSIONES MAXIMAS\n";
  out << "1 A " << kPerfiles << " 2600.0 2400.0 2400.0\n*FIN\n";
  if (!carga_y_analiza("tornillos.dvt", out.str(), "cmkp")) return false;
  std::vector<int> inpd(kPerfiles);
  std::vector<std::string> gamad, cond, idperf(kPerfiles, "");
  for (int e = 1; e <= kPerfiles; ++e) {
    inpd[static_cast<std::size_t>(e - 1)] = e;
    gamad.push_back("LS" + std::to_string(1 + (e - 1) % kSeries));
    cond.push_back(gamad.back());
  }
  enteros("NPD", 1, 1, {kPerfiles});
  enteros("INPD", kPerfiles, 1, inpd);
  textos("GAMAD", 8, gamad);
  textos("COND", 12, cond);
  textos("IDPERF", 12, idperf);
  core::PONPREF("####", "####");
  textos("TIPTOR", 8, {"ORD 4t"});
  core::PONPREF("Vort", "ane ");
  // The element service takes the design data in.
  checks::Consultas q("bench");
  int unused = 0;
  q.entero(1, "A_IM", unused);
  g_modelo = 3;
  return core::STATUS == 0;
}

void BM_BUSPER_por_perfil(benchmark::State& state) {
  if (!barras_atornilladas()) return state.SkipWithError("the bolted bars did not load");
  model::PERFIL("ABRE");
  mide(state, kPerfiles, 0.0, [&] {
    for (int kp = 1; kp <= kPerfiles; ++kp) {
      const std::string series = core::padded("LS" + std::to_string(1 + (kp - 1) % kSeries), 8);
      const std::string condition = core::padded(core::trimmed(series), 12);
      const double area = 2.0 + (kp - 1) % kSeries + 0.5 * ((kp - 1) % kPorSerie);
      for (std::string_view property : {"d", "e", "b"}) {
        double v = 0.0;
        std::string label(12, ' ');
        model::BUSPER(series, condition, 1, "PINF", "A", std::span<const double>(&area, 1), "cmkp", property,
                      std::span<double>(&v, 1), "cmkp", label);
        benchmark::DoNotOptimize(v);
      }
    }
  });
  model::PERFIL("CIER");
}

void BM_MTORNIL(benchmark::State& state) {
  if (!barras_atornilladas()) return state.SkipWithError("the bolted bars did not load");
  mide(state, kPerfiles, 0.0, [&] {
    if (checks::MTORNIL() != 0) state.SkipWithError("MTORNIL failed");
  });
}

BENCHMARK(BM_LeerEsfuerzos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_REST_PM_TP)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MRESTT_V)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mrestpl_v)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfPandeo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeerAxilTorre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EsbeltecesTorre)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BUSPER_por_perfil)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MTORNIL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

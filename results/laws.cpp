// The law module's arrays, their release, and what the force and stress
// laws share: the criterion words, the envelope steps and the envelope data.
#include "results/laws.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "analysis/threads.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/load_info.hpp"
#include "results/conversion.hpp"
#include "results/stress_laws.hpp"

namespace results {

namespace {

// Resizes a law vector to n values, all zero; false (and empty) without memory.
bool reserva(std::vector<float>& v, std::size_t n) {
  // An allocation of another size is dropped before the new one is made, so the two are not held
  // together; the same size keeps its block and is only zeroed.
  try {
    if (v.size() != n) {
      std::vector<float>().swap(v);
      v.assign(n, 0.0f);
    } else {
      std::fill(v.begin(), v.end(), 0.0f);
    }
    return true;
  } catch (const std::bad_alloc&) {
    std::vector<float>().swap(v);
    return false;
  }
}

// Makes the pages of a freshly allocated law array on the threads of the
// computation, each thread whole large pages of its own, before the laws
// are written: the laws' runs of elements would otherwise all fault the
// same pages at once (every row of a law array is in every run).
void prepara_paginas(core::ZeroedArray<float>& v) {
  const int threads = analysis::hilos_en_uso();
  if (threads < 2 || !v.mapped()) return;
  // Runs of whole large pages, a few for each thread.
  const std::size_t tasks = static_cast<std::size_t>(4 * threads);
  // Rounded up so that no more than the planned number of runs results: 1000 values on 4 threads
  // give 16 tasks and a step of (1000 + 15) / 16 = 63.
  const std::size_t step = (v.size() + tasks - 1) / tasks;
  std::vector<std::size_t> bounds{0};
  for (std::size_t i = step; i < v.size(); i += step) {
    const std::size_t b = v.pagina_grande(i);
    // Only a bound past the last one and short of the end is kept, so the bounds rise strictly and
    // no task gets an empty run, even when several steps fall on the same large page.
    if (b > bounds.back() && b < v.size()) bounds.push_back(b);
  }
  bounds.push_back(v.size());
  analysis::reparte(static_cast<int>(bounds.size() - 1), [&](int t) {
    v.prepara_paginas(bounds[static_cast<std::size_t>(t)], bounds[static_cast<std::size_t>(t) + 1]);
  });
}

}  // namespace

// ---- the arrays -------------------------------------------------------------------

template <int Capas>
bool ValoresLey<Capas>::asigna(int NE, int NHC, int npts, core::Paginas pages) {
  // Dimensions below 1 also drop the laws held so far, so a caller that gets false has none left.
  if (NE < 1 || NHC < 1 || npts < 1) {
    libera();
    return false;
  }
  // The cast comes first so that the whole product is worked out in std::size_t: 50000 elements,
  // 100 states, 6 components, 21 points and 4 layers make 2,520,000,000 values, more than a 32-bit
  // int holds.
  const std::size_t n = static_cast<std::size_t>(NE) * NHC * kComponentesLey * npts * Capas;
  try {
    // Each dimension is compared, not just the total: 10 elements with 20 states and 20 with 10
    // need the same count but place their values differently.
    if (existe() && NE == NE_ && NHC == NHC_ && npts == npts_ && v_.size() == n) {
      v_.fill_zero();
    } else {
      v_.release();
      v_.reset(n, pages);
      // Small pages are made only where the laws are written.
      if (pages == core::Paginas::Grandes) prepara_paginas(v_);
    }
  } catch (const std::bad_alloc&) {
    libera();
    return false;
  }
  // The dimensions are stored only once the memory is there, since dentro and pos rely on them to
  // stay inside the array.
  NE_ = NE;
  NHC_ = NHC;
  npts_ = npts;
  return true;
}

template <int Capas>
void ValoresLey<Capas>::libera() {
  // Without values existe() is false, so dentro refuses every index from here on.
  v_.release();
  NE_ = NHC_ = npts_ = 0;
}

template <int Capas>
void ValoresLey<Capas>::limpia() {
  // The dimensions stay, so the laws still exist and read as zero.
  v_.fill_zero();
}

// The members are defined in this source and the header declares these two instantiations extern,
// so another number of layers needs its own line in both places.
template class ValoresLey<1>;
template class ValoresLey<kPuntosSeccion>;

bool asigna_leyes_esfuerzos(int NE, int NHC) {
  ModuloLeyes& m = LEYES;
  // The work vector is tried only after the laws have their memory; if either fails both are
  // released, so one never stands without the other.
  if (!m.LeyEsfs.asigna(NE, NHC, NPtsEsf, core::Paginas::Pequenas) || !reserva(m.VecExtEsf, NPtsEsf)) {
    libera_leyes_esfuerzos();
    return false;
  }
  return true;
}

void libera_leyes_esfuerzos() {
  LEYES.LeyEsfs.libera();
  // Swapping with an empty temporary gives the memory back, which clear() would not do.
  std::vector<float>().swap(LEYES.VecExtEsf);
}

bool leyes_esfuerzos_actuales(int NE, int NHC) {
  const LeyesEsfuerzos& l = LEYES.LeyEsfs;
  return l.existe() && l.NE() == NE && l.NHC() == NHC && l.puntos() == NPtsEsf;
}

bool asigna_leyes_tensiones(int NE, int NHC) {
  ModuloLeyes& m = LEYES;
  if (!m.LeyTens.asigna(NE, NHC, NPtsTen, core::Paginas::Grandes) ||
      !reserva(m.VecExtTen, static_cast<std::size_t>(NPtsTen) * kPuntosSeccion)) {
    libera_leyes_tensiones();
    return false;
  }
  // The conversion's copy of the bar stresses reads the laws' end extremes.
  LEYES_TENSION.HayLeyes = [] { return LEYES.LeyTens.existe(); };
  // Both links look at LEYES when they are called and capture nothing, so they stay valid when the
  // laws are reallocated.
  LEYES_TENSION.TensExtremosElem = [](int e, int s, int c, double& first, double& last) {
    TensExtremosElem(e, s, c, first, last);
  };
  return true;
}

void libera_leyes_tensiones() {
  LEYES.LeyTens.libera();
  std::vector<float>().swap(LEYES.VecExtTen);
  // The flag goes with the array, so that released stresses do not still count as computed.
  LEYES.TensionesCalculadas = 0;
  LEYES_TENSION = {};
}

void LiberaLeyes() {
  libera_leyes_esfuerzos();
  libera_leyes_tensiones();
}

// ---- criteria ------------------------------------------------------------------------

CriterioLeyes criterio_leyes(std::string_view criterion) {
  const std::string_view t = core::trimmed(criterion);
  if (t == "Todos") return CriterioLeyes::Todos;
  if (t == "Simples") return CriterioLeyes::Simples;
  if (t == "Combinados") return CriterioLeyes::Combinados;
  if (t == "Envolventes") return CriterioLeyes::Envolventes;
  return CriterioLeyes::Ninguno;
}

// The bars are looked for before the criterion is read, so a model without bars gives 1 even with
// an unknown word. The argument a is written only when the result is 0.
int alcance_leyes(std::string_view criterion, AlcanceLeyes& a) {
  std::string type;
  if (tipo_elemento(1, type) != 0) return 2;
  // The laws are those of the bars, wherever their groups stand.
  if (!es_barra(type) && core::TAMMODELO.HayBNAE == 0 && core::TAMMODELO.HayBNRE == 0) return 1;
  const CriterioLeyes crit = criterio_leyes(criterion);
  if (crit == CriterioLeyes::Ninguno) return 2;
  a.simples = crit == CriterioLeyes::Todos || crit == CriterioLeyes::Simples;
  a.combinados = crit == CriterioLeyes::Todos || crit == CriterioLeyes::Combinados;
  a.envolventes = crit == CriterioLeyes::Todos || crit == CriterioLeyes::Envolventes;
  return 0;
}

CriterioLey criterio_ley(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, CriterioLey>, 10> kWords{{
      {"MAXI", CriterioLey::MAXI}, {"MINI", CriterioLey::MINI}, {"MAXA", CriterioLey::MAXA},
      {"MINA", CriterioLey::MINA}, {"ABMA", CriterioLey::ABMA}, {"ABMI", CriterioLey::ABMI},
      {"MAXP", CriterioLey::MAXP}, {"MINP", CriterioLey::MINP}, {"MAXN", CriterioLey::MAXN},
      {"MINN", CriterioLey::MINN}}};
  const std::string w = core::padded(word, 4);
  for (const auto& [name, c] : kWords)
    if (w == name) return c;
  return CriterioLey::Desconocido;
}

// The word is looked up at every call; a loop over many values should resolve it once with
// criterio_ley and use the other overload, as envolventes_leyes does.
bool paso_envolvente(std::string_view criterion, float& E, float M) {
  const CriterioLey c = criterio_ley(criterion);
  paso_envolvente(c, E, M);
  return c != CriterioLey::Desconocido;
}

int datos_envolvente(int v, int NHC, DatosEnvolvente& d) {
  constexpr std::size_t kMaxMiembros = 99;
  // Room for 99 members or NHC, whichever is larger; a negative NHC counts as 0, as its conversion
  // to std::size_t would ask for a huge vector.
  std::vector<std::int32_t> IRES(std::max<std::size_t>(kMaxMiembros, static_cast<std::size_t>(std::max(NHC, 0))), 0);
  std::array<double, 1> DRES{};
  std::string CRES;
  int IERR = 0;
  model::InfCargas(1, v, 1, "CRIT", IRES, DRES, CRES, IERR);
  if (IERR != 0) return 1;
  for (int c = 0; c < kComponentesLey; ++c) {
    char w[4];
    // Each criterion word arrives as four characters packed in one integer, so its bytes are
    // copied as they stand.
    std::memcpy(w, &IRES[static_cast<std::size_t>(c)], 4);
    d.criterios[static_cast<std::size_t>(c)].assign(w, 4);
  }
  // The same buffer serves all three questions; clearing it keeps the characters of the criteria
  // from being taken for a count.
  std::fill(IRES.begin(), IRES.end(), 0);
  model::InfCargas(1, v, 1, "NECEE", IRES, DRES, CRES, IERR);
  if (IERR != 0) return 1;
  const int m = IRES[0];
  // The count is checked against the buffer before it bounds the loop that reads the members.
  if (m < 0 || static_cast<std::size_t>(m) > IRES.size()) return 1;
  d.miembros.clear();
  if (m > 0) {
    model::InfCargas(1, v, 1, "ECEE", IRES, DRES, CRES, IERR);
    if (IERR != 0) return 1;
    for (int j = 0; j < m; ++j) {
      const int s = IRES[static_cast<std::size_t>(j)];
      if (s < 1 || s > NHC) return 1;  // a member outside the laws would be read out of range
      d.miembros.push_back(s);
    }
  }
  return 0;
}

int lee_envolventes(int first, int NHC, std::vector<DatosEnvolvente>& envs) {
  // Entry v - first belongs to state v: first = 8 and NHC = 10 give three entries. With first
  // beyond NHC the list is empty and the result is 0.
  envs.resize(static_cast<std::size_t>(std::max(NHC - first + 1, 0)));
  for (int v = first; v <= NHC; ++v)
    if (datos_envolvente(v, NHC, envs[static_cast<std::size_t>(v - first)]) != 0) return 1;
  return 0;
}

void envolventes_leyes(const std::vector<DatosEnvolvente>& envs, int first, int NE, int filas, std::string_view que,
                       const std::function<float*(int s, int c, int r)>& fila) {
  const std::size_t ne = static_cast<std::size_t>(NE);
  for (std::size_t j = 0; j < envs.size(); ++j) {
    const int v = first + static_cast<int>(j);
    const DatosEnvolvente& d = envs[j];
    if (d.miembros.empty()) continue;
    for (int c = 1; c <= kComponentesLey; ++c) {
      const std::string& word = d.criterios[static_cast<std::size_t>(c - 1)];
      const CriterioLey cl = criterio_ley(word);
      // The envelope starts from its first member, not from zero: the MAXI of -5 and -3 must be
      // -3, while a start at 0 would stay 0.
      for (int r = 0; r < filas; ++r) std::copy_n(fila(d.miembros.front(), c, r), ne, fila(v, c, r));
      if (cl == CriterioLey::Desconocido) {
        core::AVISOS_T("SEGUIR", "Criterio de envolventes de " + std::string(que) + " " + core::padded(word, 4) +
                                     " no implemantado");
        continue;
      }
      // The first member is taken again on purpose: most criteria leave it as it is, but ABMA and
      // ABMI need the step to drop its sign, so a single member of -4 gives 4.
      for (const int m : d.miembros)
        for (int r = 0; r < filas; ++r) {
          float* E = fila(v, c, r);
          const float* member = fila(m, c, r);
          for (std::size_t e = 0; e < ne; ++e) paso_envolvente(cl, E[e], member[e]);
        }
    }
  }
}

// ---- small services ----------------------------------------------------------------------

std::vector<RangoElementos> rangos_elementos(int NE) {
  constexpr int kLinea = 16;     // law values of a cache line
  constexpr int kMinimo = 512;   // the least run worth a task
  const int threads = analysis::hilos_en_uso();
  int run = NE;
  // For 10000 elements on 4 threads this gives 625, rounded up below to 640: 16 runs, the last
  // being [9601, 10001). For 1000 elements the minimum of 512 holds and leaves two runs.
  if (threads > 1) run = std::max(kMinimo, (NE + 4 * threads - 1) / (4 * threads));
  run = (run + kLinea - 1) / kLinea * kLinea;
  std::vector<RangoElementos> runs;
  for (int e = 1; e <= NE; e += run) runs.push_back({e, std::min(NE + 1, e + run)});
  return runs;
}

int lee_repartidos(int first, int NE, const std::function<bool(int e)>& directo,
                   const std::function<int(int e)>& servicio) {
  int e = first;
  if (directo && first <= NE) {
    const std::vector<RangoElementos> runs = rangos_elementos(NE);
    // NE + 1 marks a run read to its end. Each task writes only its own entry, so no lock is
    // needed.
    std::vector<int> left(runs.size(), NE + 1);  // each run's first element left to the service
    analysis::reparte(static_cast<int>(runs.size()), [&](int t) {
      const RangoElementos& r = runs[static_cast<std::size_t>(t)];
      // The runs start at element 1, so elements before first are skipped here; a run wholly
      // before it does nothing and keeps its NE + 1.
      for (int k = std::max(r.first, first); k < r.end; ++k)
        if (!directo(k)) {
          left[static_cast<std::size_t>(t)] = k;
          return;
        }
    });
    // The service takes over at the lowest element refused by any run. With runs [1, 513) and
    // [513, 1025) and a refusal at 600 it starts at 600; if nothing was refused, e is NE + 1 and
    // it is not called.
    e = *std::min_element(left.begin(), left.end());
  }
  for (; e <= NE; ++e)
    if (servicio(e) != 0) return e;
  return NE + 1;
}

int localiza_arreglo(std::string_view name, ArregloLeyes& a) {
  // Cleared first and marked as existing last, so a failure on the way never leaves a.existe true.
  a = ArregloLeyes{};
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag == 0) return 0;
  int words = 0;
  std::string type(4, ' ');
  if (core::TAMANO(name, a.nf, a.nc, a.np, type, words) != 0 || core::BUSCA(name, a.pos) != 0) return 1;
  a.type = core::padded(type, 4);
  a.existe = true;
  return 0;
}

void texto_barra_estado(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

int tipo_elemento(int e, std::string& type) {
  std::array<std::int32_t, 1> IRES{};
  std::array<double, 1> DRES{};
  std::string CRES(4, ' ');
  // On failure type keeps what the caller had in it, so the result must be looked at before the
  // word is used.
  if (model::Inf_elems(e, "TIPA", IRES, DRES, CRES) != 0) return 1;
  type = core::padded(CRES, 4);
  return 0;
}

bool es_barra_articulada(std::string_view type) { return core::same_text(type, "BNAE"); }
bool es_barra_rigida(std::string_view type) { return core::same_text(type, "BNRE"); }
bool es_barra(std::string_view type) { return es_barra_articulada(type) || es_barra_rigida(type); }
bool es_elemento_plano(std::string_view type) { return core::same_text(type, "EPTP") || core::same_text(type, "EPDP"); }

}  // namespace results

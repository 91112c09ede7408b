// The member force laws.
//
// What a computation reads of the load states is found once before the
// laws are built: each simple case's bar loads (indexed by element), the
// combination coefficients and the envelope data, the elements' lengths and
// kinds.  The laws are then built state by state with the element index
// innermost, as it runs fastest in LeyEsfs.
#include "results/force_laws.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/threads.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/load_info.hpp"
#include "results/force_info.hpp"
#include "results/law_loads.hpp"
#include "results/laws.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr int kComponentesBarraArticulada = 2;

void fallo() {
  core::STATUS = 1;
  core::AVISOS_T("SEGUIR", "** ERROR ** En Cálculo de las Leyes de Esfuerzos"_l1);
}

// A count of the load service: 0 or 1.
int cuenta(std::string_view order, int& n) {
  std::array<std::int32_t, 1> IRES{};
  std::array<double, 1> DRES{};
  std::string CRES;
  int IERR = 0;
  model::InfCargas(1, 1, 1, order, IRES, DRES, CRES, IERR);
  n = IRES[0];
  return IERR != 0 || n < 0 ? 1 : 0;
}

// End forces of a bar from the answers of the element force service,
// pide(order, results): "EsfI" and "EsfJ" of a rigid-jointed bar, "EsfI"
// and "DEDN" of a pinned bar.  0, or 1 when they cannot be had.
template <class Pide>
int extremos(bool truss, FuerzasExtremos& f, const Pide& pide) {
  f = FuerzasExtremos{};
  std::array<double, 12> r{};
  if (pide("EsfI", r) != 0) return 1;
  std::copy_n(r.begin(), truss ? 1 : 6, f.I.begin());
  if (truss) {
    if (pide("DEDN", r) != 0) return 1;
    f.DEDN = r[0];
  } else {
    if (pide("EsfJ", r) != 0) return 1;
    std::copy_n(r.begin(), 6, f.J.begin());
  }
  return 0;
}

// The end forces of bar e in state s through the service; 0 or 1.
int lee_extremos(int e, int s, bool truss, FuerzasExtremos& f) {
  return extremos(truss, f, [&](std::string_view order, std::span<double> r) {
    int count = 0;
    return inf_esfs(e, s, order, count, r);
  });
}

// The end forces of the bars of state s into ends, as lee_extremos reads
// them bar by bar, up to the first that cannot be had; the last element
// before it (NE when all were had).  The bars are shared among the threads
// where the service's data can be read directly, and without a notice;
// from the first bar whose forces it would refuse, and without such data,
// they are read through the service, in order, which gives its notices.
int lee_todos_extremos(int s, int NE, const std::vector<char>& bar, const std::vector<char>& truss,
                       std::vector<FuerzasExtremos>& ends) {
  const auto es_barra_e = [&](int e) { return bar[static_cast<std::size_t>(e - 1)] != 0; };
  const auto articulada = [&](int e) { return truss[static_cast<std::size_t>(e - 1)] != 0; };
  int e = 1;
  while (e <= NE && !es_barra_e(e)) ++e;
  if (e > NE) return NE;
  // The first bar through the service, which finds the data.
  if (lee_extremos(e, s, articulada(e), ends[static_cast<std::size_t>(e - 1)]) != 0) return e - 1;
  std::function<bool(int)> directo;
  EsfuerzosVigentes v;
  std::span<const double> slab;
  if (esfuerzos_vigentes(v) && s >= 1 && s <= v.nstates) {
    slab = v.estado(s);
    directo = [&](int k) {
      if (!es_barra_e(k)) return true;
      // A bar whose forces the service holds in full: no refusal, no notice.
      const bool bnae = articulada(k);
      if (k > v.ne || v.tipo(k) != (bnae ? "BNAE" : "BNRE") || v.nmes < (bnae ? 2 : 12)) return false;
      return extremos(bnae, ends[static_cast<std::size_t>(k - 1)], [&](std::string_view order, std::span<double> out) {
               int count = 0;
               return eInfEsfs(k, order, count, out, "    ", slab, v.ne, v.nmes, v.nstates, v.tipo(k));
             }) == 0;
    };
  }
  const auto servicio = [&](int k) {
    return es_barra_e(k) ? lee_extremos(k, s, articulada(k), ends[static_cast<std::size_t>(k - 1)]) : 0;
  };
  return lee_repartidos(e + 1, NE, directo, servicio) - 1;
}

// The bar loads of one simple case, by element: loads first[e-1] ..
// first[e]-1 of NBnn/FBnn belong to element e, in the order of the lists.
struct CargasEstado {
  std::vector<int> first;   // NE + 1 entries
  std::vector<int> orden;   // load columns (0-based) sorted by element, stably
  const std::int32_t* NB = nullptr;
  const double* FB = nullptr;

  int n(int e) const { return first.empty() ? 0 : first[static_cast<std::size_t>(e)] - first[static_cast<std::size_t>(e - 1)]; }
  // Load j (1..n(e)) of element e: its kind and values.
  int kind(int e, int j) const { return NB[2 * columna(e, j) + 1]; }
  std::span<const double> D(int e, int j) const { return {FB + 12 * columna(e, j), 12}; }
  std::size_t columna(int e, int j) const {
    return static_cast<std::size_t>(orden[static_cast<std::size_t>(first[static_cast<std::size_t>(e - 1)] + j - 1)]);
  }
};

// Finds NBnn and FBnn of state s under the current prefix.  0 (no list: no
// loads), or 1 when the lists cannot be read.
int prepara_cargas(int s, int NE, CargasEstado& c) {
  c = CargasEstado{};
  std::string nb(4, ' '), fb(4, ' ');
  if (core::NOMBRE("NB", s, nb) != 0 || core::NOMBRE("FB", s, fb) != 0) return 1;
  ArregloLeyes a, b;
  if (localiza_arreglo(nb, a) != 0) return 1;
  if (!a.existe) return 0;
  if (localiza_arreglo(fb, b) != 0 || !b.existe || a.nf != 2 || b.nf != 12 || b.size() < 6 * a.size() ||
      core::trimmed(a.type) != "E" || core::trimmed(b.type) != "D")
    return 1;
  const int n = static_cast<int>(a.size() / 2);
  c.NB = core::IA(a.pos);
  c.FB = core::DA(b.pos);
  c.first.assign(static_cast<std::size_t>(NE) + 1, 0);
  // Counting sort by element; loads on no element of the model are left out.
  for (int k = 0; k < n; ++k) {
    const int e = c.NB[2 * k];
    if (e >= 1 && e <= NE) ++c.first[static_cast<std::size_t>(e)];
  }
  for (int e = 1; e <= NE; ++e) c.first[static_cast<std::size_t>(e)] += c.first[static_cast<std::size_t>(e - 1)];
  c.orden.assign(static_cast<std::size_t>(c.first[static_cast<std::size_t>(NE)]), 0);
  std::vector<int> next(c.first.begin(), c.first.end() - 1);
  for (int k = 0; k < n; ++k) {
    const int e = c.NB[2 * k];
    if (e >= 1 && e <= NE) c.orden[static_cast<std::size_t>(next[static_cast<std::size_t>(e - 1)]++)] = k;
  }
  return 0;
}

}  // namespace

namespace {

// The diagram sign factor of force component c (1..6).
constexpr std::array<float, kComponentesLey> kSignoDiagrama{1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f};

// valores_extremos_ley without the sign factor: it touches nothing but its
// results, so that the laws of different bars may be built at once.
// The name of the law of component c: a pinned bar's component 2 is its
// energy density in a model without rigid-jointed groups.
std::string_view nombre_ley(bool truss, bool rigid_groups, int c) {
  return c == 2 && truss && !rigid_groups ? std::string_view("DEDN") : NomCompLeyes[static_cast<std::size_t>(c - 1)];
}

void extremos_ley(bool truss, bool rigid_groups, int c, const FuerzasExtremos& f, float& u, float& w,
                  std::string& name) {
  const auto I = [&](int k) { return static_cast<float>(f.I[static_cast<std::size_t>(k - 1)]); };
  const auto J = [&](int k) { return static_cast<float>(f.J[static_cast<std::size_t>(k - 1)]); };
  name = std::string(nombre_ley(truss, rigid_groups, c));
  switch (c) {
    case 1:
      u = w = -I(1);
      break;
    case 2:
      if (truss && !rigid_groups) {
        u = w = static_cast<float>(f.DEDN);
      } else {
        u = w = truss ? 0.0f : I(2);
      }
      break;
    case 3:
      u = w = I(3);
      break;
    case 4:
      u = w = I(4);
      break;
    case 5:
      u = I(5);
      w = -J(5);
      break;
    default:
      u = -I(6);
      w = J(6);
      break;
  }
}

}  // namespace

void valores_extremos_ley(bool truss, bool rigid_groups, int c, const FuerzasExtremos& f, float& u, float& w,
                          std::string& name) {
  extremos_ley(truss, rigid_groups, c, f, u, w, name);
  LEYES.SignoDiagEsf[static_cast<std::size_t>(c - 1)] = kSignoDiagrama[static_cast<std::size_t>(c - 1)];
}

void ley_lineal(float u, float w, double L, std::span<float> law) {
  const int n = static_cast<int>(law.size());
  if (n < 1) return;
  const float delta = n > 1 ? static_cast<float>(L / static_cast<double>(n - 1)) : 0.0f;
  const float k = L > 0.0 ? static_cast<float>((static_cast<double>(w) - static_cast<double>(u)) / L) : 0.0f;
  for (int i = 1; i <= n; ++i) law[static_cast<std::size_t>(i - 1)] = u + (static_cast<float>(i - 1) * delta) * k;
}

void CalculoLeyesEsfuerzos(std::string_view criterion) {
  analysis::PrefijoAnalisis prefix;  // the caller's prefix comes back on every way out
  if (!prefix.ok()) return fallo();
  // A failure leaves no laws behind: half-built laws must not pass for results.
  const auto falla = [] {
    libera_leyes_esfuerzos();
    fallo();
  };

  // 1. A model without bars has no laws.
  AlcanceLeyes alcance;
  switch (alcance_leyes(criterion, alcance)) {
    case 1:
      libera_leyes_esfuerzos();
      return;
    case 2:
      return falla();
  }
  const bool simples = alcance.simples, combinados = alcance.combinados, envolventes = alcance.envolventes;

  // 2., 3.
  texto_barra_estado("Leyes de esfuerzos ...");
  int NECS = 0, NECC = 0, NECE = 0, NHC = 0;
  if (cuenta("NECS", NECS) != 0 || cuenta("NECC", NECC) != 0 || cuenta("NECE", NECE) != 0 || cuenta("NHC", NHC) != 0 ||
      NHC != NECS + NECC + NECE)
    return falla();
  const int NE = core::TAMMODELO.NumElementos;
  const bool rigid_groups = core::TAMMODELO.HayBNRE != 0;

  if (NHC < 1) {  // no load state: no laws, and nothing wrong
    libera_leyes_esfuerzos();
    return;
  }

  // 4. The laws, cleared.
  if (!asigna_leyes_esfuerzos(NE, NHC)) return falla();
  LeyesEsfuerzos& LE = LEYES.LeyEsfs;
  // What the element loop reads.
  std::vector<CargasEstado> loads;
  if (simples && NECS > 0) {
    loads.resize(static_cast<std::size_t>(NECS));
    for (int s = 1; s <= NECS; ++s)
      if (prepara_cargas(s, NE, loads[static_cast<std::size_t>(s - 1)]) != 0) return falla();
  }
  std::vector<std::vector<float>> coefs;  // per combination, NECS coefficients
  if (combinados && NECC >= 1) {
    std::vector<double> DRES(static_cast<std::size_t>(std::max(NECS, 1)));
    std::array<std::int32_t, 1> IRES{};
    std::string CRES;
    for (int k = NECS + 1; k <= NECS + NECC; ++k) {
      int IERR = 0;
      model::InfCargas(1, k, 1, "Combinaciones", IRES, DRES, CRES, IERR);
      if (IERR != 0) return falla();
      coefs.emplace_back(DRES.begin(), DRES.begin() + NECS);
    }
  }
  std::vector<DatosEnvolvente> envs;
  if (envolventes && NECE >= 1 && lee_envolventes(NECS + NECC + 1, NHC, envs) != 0) return falla();
  // 5. The elements: their lengths and kinds first.  The laws are those of
  // the bars: the plane elements of a mixed model keep zero laws.
  std::vector<double> length(static_cast<std::size_t>(NE));
  std::vector<char> truss(static_cast<std::size_t>(NE)), bar(static_cast<std::size_t>(NE));
  // Element e through the element service: 0, or 1 after the notices.
  const auto lee = [&](int e) {
    std::array<std::int32_t, 1> IRES{};
    std::array<double, 1> DRES{};
    std::string CRES, type;
    if (tipo_elemento(e, type) != 0) return 1;
    truss[static_cast<std::size_t>(e - 1)] = es_barra_articulada(type) ? 1 : 0;
    bar[static_cast<std::size_t>(e - 1)] = truss[static_cast<std::size_t>(e - 1)] || es_barra_rigida(type) ? 1 : 0;
    if (!bar[static_cast<std::size_t>(e - 1)]) {
      if (es_elemento_plano(type)) return 0;
      const std::vector<std::string> lines{core::padded("En CálculoLeyesEsfuerzos"_l1, 80),
                                           core::padded(" Tipo de elemento: " + type + std::string(" no válido"_l1), 80)};
      core::AVISOS("SEGUIR", lines, 50, 2);
      return 1;
    }
    if (model::Inf_elems(e, "LONG", IRES, DRES, CRES) != 0) return 1;
    length[static_cast<std::size_t>(e - 1)] = DRES[0];
    return 0;
  };
  // Element 1 through the service, which finds the element data; the rest
  // shared among the threads while those data can be read directly, and
  // through the service, in order, from the first element it would refuse
  // (or give a notice about).
  if (NE >= 1 && lee(1) != 0) return falla();
  std::function<bool(int)> directo;
  if (const model::DatosElementos* d = model::datos_elementos_vigentes(); d != nullptr) {
    directo = [&, d](int e) {
      const model::ElementoDatos x = model::datos_elemento(*d, e);
      const bool t_bar = !x.tipo.empty() && es_barra(x.tipo);
      if (x.tipo.empty() || (!t_bar && !es_elemento_plano(x.tipo)) || (t_bar && !x.con_longitud)) return false;
      truss[static_cast<std::size_t>(e - 1)] = es_barra_articulada(x.tipo) ? 1 : 0;
      bar[static_cast<std::size_t>(e - 1)] = t_bar ? 1 : 0;
      if (t_bar) length[static_cast<std::size_t>(e - 1)] = x.longitud;
      return true;
    };
  }
  if (lee_repartidos(2, NE, directo, lee) <= NE) return falla();

  // The laws go state by state, each state's rows of NE values (the
  // element index runs fastest in LeyEsfs) written in place.
  const std::size_t ne = static_cast<std::size_t>(NE);
  const auto fila = [&](int s, int c, int i) { return &LE(1, s, c, i); };  // NE values of (s, c, i)

  // 5.2 Simple cases.  First, in element order, what asks the services of
  // the program or gives notices: the end forces of every bar (up to the
  // first that cannot be had, which fails the computation once the notices
  // of the bars before it are given) and the notices of the loads that have
  // no law term.  Then the laws, which touch only their own elements: the
  // threads share the elements in runs.
  std::vector<FuerzasExtremos> ends(simples && NECS > 0 ? ne : 0);
  const std::vector<RangoElementos> runs = rangos_elementos(NE);
  for (int s = 1; simples && s <= NECS; ++s) {
    const CargasEstado& cs = loads[static_cast<std::size_t>(s - 1)];
    const int last = lee_todos_extremos(s, NE, bar, truss, ends);  // the last element whose laws are built
    std::vector<float> W(NPtsEsf);
    for (int e = 1; e <= last; ++e) {
      if (!bar[static_cast<std::size_t>(e - 1)]) continue;
      const bool bar_truss = truss[static_cast<std::size_t>(e - 1)] != 0;
      const int ncomp = bar_truss ? kComponentesBarraArticulada : kComponentesLey;
      for (int c = 1; c <= ncomp; ++c) {
        LEYES.SignoDiagEsf[static_cast<std::size_t>(c - 1)] = kSignoDiagrama[static_cast<std::size_t>(c - 1)];
        const std::string_view name = nombre_ley(bar_truss, rigid_groups, c);
        for (int j = 1; j <= cs.n(e); ++j) {
          const int kind = cs.kind(e, j);
          if (!carga_con_termino(kind))
            core::AVISOS_T("SEGUIR", "Leyes de esfuerzos de tipo de carga: " + core::fmt("(I4)", {kind}) +
                                         " no implementadas");
          else if (termino_con_aviso(kind, name))  // its notice; the term is zero
            termino_carga(kind, cs.D(e, j), name, NPtsEsf, length[static_cast<std::size_t>(e - 1)], W);
        }
      }
    }
    if (last < NE) return falla();

    const auto row = [&](int c, int i) { return fila(s, c, i); };
    analysis::reparte(static_cast<int>(runs.size()), [&](int t) {
      std::vector<float> law(NPtsEsf), W(NPtsEsf);
      std::string name;
      // The laws were cleared: what is not a bar, and the components a
      // pinned bar does not have, stay zero without being written.
      for (int e = runs[static_cast<std::size_t>(t)].first; e < runs[static_cast<std::size_t>(t)].end; ++e) {
        if (!bar[static_cast<std::size_t>(e - 1)]) continue;
        const bool bar_truss = truss[static_cast<std::size_t>(e - 1)] != 0;
        const double L = length[static_cast<std::size_t>(e - 1)];
        const FuerzasExtremos& f = ends[static_cast<std::size_t>(e - 1)];
        const int nl = cs.n(e);
        const int ncomp = bar_truss ? kComponentesBarraArticulada : kComponentesLey;
        for (int c = 1; c <= ncomp; ++c) {
          float u = 0.0f, w = 0.0f;
          extremos_ley(bar_truss, rigid_groups, c, f, u, w, name);
          ley_lineal(u, w, L, law);
          for (int j = 1; j <= nl; ++j) {
            const int kind = cs.kind(e, j);
            if (!carga_con_termino(kind)) continue;  // noticed above
            if (termino_con_aviso(kind, name))
              std::fill(W.begin(), W.end(), 0.0f);  // noticed above
            else
              termino_carga(kind, cs.D(e, j), name, NPtsEsf, L, W);
            for (int i = 0; i < NPtsEsf; ++i) law[static_cast<std::size_t>(i)] += W[static_cast<std::size_t>(i)];
          }
          for (int i = 1; i <= NPtsEsf; ++i) guarda_valor_ley(row(c, i)[e - 1], law[static_cast<std::size_t>(i - 1)]);
        }
      }
    });
  }

  // 5.3 Combinations of the simple cases.
  for (int k = NECS + 1; combinados && k <= NECS + NECC; ++k) {
    const std::vector<float>& cf = coefs[static_cast<std::size_t>(k - NECS - 1)];
    for (int s = 1; s <= NECS; ++s) {
      const float a = cf[static_cast<std::size_t>(s - 1)];
      for (int c = 1; c <= kComponentesLey; ++c)
        for (int i = 1; i <= NPtsEsf; ++i) {
          float* to = fila(k, c, i);
          const float* from = fila(s, c, i);
          for (std::size_t e = 0; e < ne; ++e) to[e] += a * from[e];
        }
    }
  }

  // 5.4 Envelopes: the first member's laws, then every member in list
  // order.  An unknown criterion word is reported once per envelope and
  // component (a word left blank would otherwise be reported at every
  // member, point and element).
  if (envolventes)
    envolventes_leyes(envs, NECS + NECC + 1, NE, NPtsEsf, "esfuerzos",
                      [&](int s, int c, int r) { return fila(s, c, r + 1); });
  // 6. Nothing is shown at the end.
}

}  // namespace results

// The nodal force and reaction information service inf_funu, its executor,
// and the critical load factor inf_fccrit.
#include "results/nodal_force_info.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/result_services.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr std::string_view kTitulo = "En información de fuerzas en nudos"_l1;

constexpr std::array<std::string_view, 6> kComponentes = {"FX  ", "FY  ", "FZ  ", "MX  ", "MY  ", "MZ  "};
// Zero and below, to stay clear of the component numbers 1 to 6.
constexpr int kFUNU = 0, kREAC = -1, kDesconocida = -2;

// A component's number is also its degree of freedom: "MX  " gives 4. Names are compared with
// their trailing blanks, so the order must already be 4 characters long.
int orden(std::string_view o) {
  if (o == "FUNU") return kFUNU;
  if (o == "REAC") return kREAC;
  for (std::size_t k = 0; k < kComponentes.size(); ++k)
    if (o == kComponentes[k]) return static_cast<int>(k) + 1;
  return kDesconocida;
}

// What the service found at its last rebuild: the nodal forces FUs.
CacheNudos& cache() {
  static CacheNudos c;
  return c;
}

// The numbering is looked up first because it sets c.N and the equation count that the state
// arrays are checked against. It also clears valida, which is set again only when every state has
// been found.
int reconstruye(CacheNudos& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix) {
  if (empieza_cache_nudos(c, reg, prefix, "Falta inf. de núms. de ecuaciones: NECU"_l1,
                          "Falta inf. de numeración interna: NUDI"_l1) != 0)
    return 1;
  // Every state holds its free equations and then its restrained degrees of freedom.
  const std::size_t length =
      static_cast<std::size_t>(std::max(c.neq, 0) + std::max(core::TAMMODELO.NumGdlRestringidos, 0));
  // With 100 equations and 12 restrained degrees of freedom each state needs at least 112 values.
  // Longer arrays are kept whole.
  if (busca_estados(reg, "FU", c.N, length, false, c.estados, "Falta inf. fuerzas en nudos: ", "") != 0) return 1;
  c.valida = true;
  return 0;
}

// The critical load factor the "Estado carga > 1" notice was last given for.
struct AvisoFccrit {
  bool dado = false;
  double factor = 0.0;
};
AvisoFccrit& aviso_fccrit() {
  static AvisoFccrit a;
  return a;
}

}  // namespace

// Turns the node into its internal index, then uses the NECU entry of each degree of freedom to
// find its value in FU. Results are stored as the loop runs, so a refusal inside it leaves the
// earlier ones written.
int eInfFunu(int node, std::string_view order4, std::span<std::int32_t> flags, std::span<double> results,
             std::span<const double> FU, int neq, std::span<const std::int32_t> NECU, int nu, int ngdl,
             std::span<const std::int32_t> NUDI, int numnud) {
  // Keeps nu within NECU, so that the column count below is at least 1 whenever nu is positive.
  nu = std::clamp(nu, 0, static_cast<int>(NECU.size()));
  const int i = indice_nudo(node, NUDI, numnud, nu, kTitulo);
  if (i == 0) return 1;
  const int k = orden(order4);
  if (k == kDesconocida) {
    aviso("ATENCION_NoA", {std::string(kTitulo), core::fmt("('Orden:',A4,' no válida')"_l1, {order4})});
    return 1;
  }
  const int first = k >= 1 ? k : 1;
  const int last = k >= 1 ? k : ngdl;
  const std::size_t needed = static_cast<std::size_t>(std::max(last - first + 1, 0));
  // Only REAC writes flags, so the other orders may pass an empty span.
  if (results.size() < needed || (k == kREAC && flags.size() < needed)) {
    aviso_sin_espacio(kTitulo, order4, needed);
    core::STATUS = 1;
    return 1;
  }
  // Columns really present in NECU; a degree of freedom beyond them answers 0 instead of reading
  // past the end.
  const int ncols = nu > 0 ? static_cast<int>(NECU.size()) / nu : 0;
  for (int d = first; d <= last; ++d) {
    const int e = d <= ncols ? NECU[static_cast<std::size_t>(d - 1) * nu + (i - 1)] : 0;
    // Free equations first, then the restrained degrees of freedom.
    const long long at = e >= 1 ? e : e <= -1 ? static_cast<long long>(neq) - e : 0;
    // The position counts from 1: with neq 100, entry 7 gives 7 and entry -3 gives 103. An
    // equation above neq needs its own test, since it could still fall inside FU and return the
    // value of a restrained degree of freedom.
    if (at != 0 && ((e >= 1 && e > neq) || at > static_cast<long long>(FU.size()))) {
      aviso("ATENCION_NoA",
            {std::string(kTitulo), core::fmt("('  Nudo:',I6,', ecuación:',I8,' fuera de rango')"_l1, {node, e})});
      core::STATUS = 1;
      return 1;
    }
    const double value = at != 0 ? FU[static_cast<std::size_t>(at - 1)] : 0.0;
    const std::size_t r = static_cast<std::size_t>(d - first);
    if (k == kREAC) {
      flags[r] = e <= -1 ? 1 : 0;
      results[r] = e <= -1 ? value : 0.0;
    } else {
      results[r] = value;
    }
  }
  return 0;
}

int inf_funu(int node, int state, std::string_view order, std::span<std::int32_t> flags, std::span<double> results,
             std::string_view /*text*/) {
  const std::string o = model::orden4(order);
  const auto fallo = [&] { return texto_fallo("En información de fuerzas en nudos. Orden: "_l1, o); };
  const auto fail = [&] {
    aviso("ATENCION_NoA", {fallo()});
    core::STATUS = 1;
    return 1;
  };
  model::GuardaPrefijo prefix;  // the caller's prefix comes back on every return
  if (!prefix.ok()) return fail();

  CacheNudos& c = cache();
  model::RegistroServicio reg("FUNU", model::RegMem::FuerzasNudos);
  const auto on_move = [&] {
    aviso("IFAVS", {fallo(), "Movimiento de memoria. Orden: " + o, std::string("Se recuperan los nuevos índices"_l1)});
  };
  bool ends = false;
  // The rebuild changes the owner prefix; handing the guard over has the caller's prefix restored
  // before the answer is worked out.
  if (paso_cache_modelo(reg, o, c, on_move, [&] { return reconstruye(c, reg, prefix); }, ends, &prefix) != 0)
    return fail();
  // Memory orders stop here, so their node and state are not checked.
  if (ends) return 0;

  // Tested after the cache step, because c.N is set by the rebuild.
  if (state < 1 || state > c.N) {
    aviso("SEGUIR", {core::fmt("('Estado de carga:',I4,' no válido')"_l1, {state}),
                     core::fmt("('Número de Estados de carga:',I4)"_l1, {c.N})});
    return fail();
  }
  if (eInfFunu(node, o, flags, results, c.estados[static_cast<std::size_t>(state - 1)], c.neq, c.NECU.v, c.NECU.nf,
               core::GDLNUDO.GdlNudo, c.NUDI.v, static_cast<int>(c.NUDI.v.size())) != 0)
    return fail();
  return 0;
}

void inf_fccrit(int state, double& factor) {
  // The factor is given for any state; only the notice depends on it.
  factor = analysis::ESTADO_ANALISIS.FactorCritico;
  if (state == 1) return;
  // Callers ask in loops: the notice is given once for each factor.
  AvisoFccrit& a = aviso_fccrit();
  // The flag dado is needed because a first factor of 0.0 would equal the initial value. Only the
  // last factor is kept, so going from 2.5 to 3.1 and back gives three notices.
  if (a.dado && a.factor == factor) return;
  a.dado = true;
  a.factor = factor;
  aviso("ATENCION_NoA", {std::string("Estado carga > 1. Sólo un fccrit"_l1)});
}

}  // namespace results

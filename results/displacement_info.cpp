// The displacement information service inf_desp and its executor.
#include "results/displacement_info.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/result_services.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr std::string_view kTitulo = "**ERROR** en información de desplazamientos"_l1;

// The component orders, in the order of the degrees of freedom.
constexpr std::array<std::string_view, 6> kComponentes = {"DX  ", "DY  ", "DZ  ", "GX  ", "GY  ", "GZ  "};

// 1..6 for a component order, 0 for "DESN", -1 for any other.
int componente(std::string_view o) {
  if (o == "DESN") return 0;
  // All four characters are compared, so an order must come padded with blanks: "DX  " gives 1 and
  // "GZ  " gives 6, while a two-character "DX" gives -1.
  for (std::size_t k = 0; k < kComponentes.size(); ++k)
    if (o == kComponentes[k]) return static_cast<int>(k) + 1;
  return -1;
}

// What the service found at its last rebuild: the displacements DEs, none
// without equations.
CacheNudos& cache() {
  static CacheNudos c;
  return c;
}

// Finds every array of the cache under the analysis prefix.  0, or 1 after
// the notice naming what is missing.
int reconstruye(CacheNudos& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix) {
  if (empieza_cache_nudos(c, reg, prefix, "Falta información de números de ecuaciones (NECU)"_l1,
                          "Falta información de numeración interna (NUDI)"_l1) != 0)
    return 1;
  // A model without equations has no displacement arrays to read.
  if (c.neq > 0 && busca_estados(reg, "DE", c.N, static_cast<std::size_t>(c.neq), true, c.estados,
                                 "Falta información de desplazamientos ("_l1, ")") != 0)
    return 1;
  c.valida = true;
  return 0;
}

}  // namespace

// Turns the order into a run of degrees of freedom, finds the equation of each in NECU and reads
// its value from DE. flag becomes 0 before any check, so only the return value tells a refusal.
int eInfDesp(int node, std::string_view order4, int& flag, std::span<double> results, std::span<const double> DE,
             int neq, std::span<const std::int32_t> NECU, int nu, int ngdl, std::span<const std::int32_t> NUDI,
             int numnud) {
  flag = 0;
  nu = std::clamp(nu, 0, static_cast<int>(NECU.size()));
  const int i = indice_nudo(node, NUDI, numnud, nu, kTitulo);
  if (i == 0) return 1;
  const int k = componente(order4);
  if (k < 0) {
    aviso("ATENCION_NoA", {std::string("En información de desplazamientos"_l1),
                           core::fmt("('Orden:',A4,' no válida')"_l1, {order4})});
    return 1;
  }
  // A single component makes a run of one, "DY  " giving 2 to 2; "DESN" covers 1 to ngdl and so
  // needs ngdl results.
  const int first = k == 0 ? 1 : k;
  const int last = k == 0 ? ngdl : k;
  const std::size_t needed = static_cast<std::size_t>(std::max(last - first + 1, 0));
  // Checked before the loop, so an array that is too short is refused with nothing written to it.
  if (results.size() < needed) {
    aviso_sin_espacio(kTitulo, order4, needed);
    core::STATUS = 1;
    return 1;
  }
  const int ncols = nu > 0 ? static_cast<int>(NECU.size()) / nu : 0;
  for (int d = first; d <= last; ++d) {
    double value = 0.0;
    // The node index runs fastest: with nu = 4, i = 3 and d = 2 the entry read is 1 * 4 + 2 = 6. A
    // degree of freedom past the last whole column counts as having no equation.
    const int e = d <= ncols && neq > 0 ? NECU[static_cast<std::size_t>(d - 1) * nu + (i - 1)] : 0;
    if (e >= 1) {
      // Equations count from 1 and must fit both neq and the span passed. With "DESN" the
      // components before the refused one have already been written.
      if (e > neq || static_cast<std::size_t>(e) > DE.size()) {
        aviso("ATENCION_NoA", {std::string(kTitulo),
                               core::fmt("('  Nudo:',I6,', ecuación:',I8,' fuera de rango')"_l1, {node, e})});
        core::STATUS = 1;
        return 1;
      }
      value = DE[static_cast<std::size_t>(e - 1)];
    }
    // Counted from first, so a single component lands in the first result and, for "DESN", GX (d =
    // 4) lands in the fourth.
    results[static_cast<std::size_t>(d - first)] = value;
  }
  return 0;
}

int inf_desp(int node, int state, std::string_view order, int& flag, std::span<double> results,
             std::string_view /*text*/) {
  const std::string o = model::orden4(order);
  const auto fail = [&] {
    aviso("SEGUIR", {texto_fallo("En información de desplazamientos. Orden: "_l1, o)});
    core::STATUS = 1;
    return 1;
  };
  model::GuardaPrefijo prefix;  // the caller's prefix comes back on every return
  if (!prefix.ok()) return fail();

  CacheNudos& c = cache();
  model::RegistroServicio reg("DESP", model::RegMem::Desplazamientos);
  const auto on_move = [&] {
    aviso("IFAVS", {"Movimiento de memoria. Orden: " + o, std::string("Se recuperan los nuevos índices"_l1)});
  };
  bool ends = false;
  if (paso_cache_modelo(reg, o, c, on_move, [&] { return reconstruye(c, reg, prefix); }, ends, &prefix) != 0)
    return fail();
  // Memory orders end here, before state and node are looked at; flag and results stay as they
  // were.
  if (ends) return 0;

  if (state < 1 || state > c.N) {
    aviso("SEGUIR", {core::fmt("('Estado de carga: ',I4,' no válido')"_l1, {state})});
    return fail();
  }
  // Without equations the rebuild looks up no DE arrays, so c.estados must not be indexed; an
  // empty span is enough because eInfDesp then reads none.
  const std::span<const double> DE =
      c.neq > 0 ? c.estados[static_cast<std::size_t>(state - 1)] : std::span<const double>{};
  // On a refusal the executor's own notice comes first, then the general failure text with the
  // order.
  if (eInfDesp(node, o, flag, results, DE, c.neq, c.NECU.v, c.NECU.nf, core::GDLNUDO.GdlNudo, c.NUDI.v,
               static_cast<int>(c.NUDI.v.size())) != 0)
    return fail();
  return 0;
}

}  // namespace results

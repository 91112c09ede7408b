// The element force information service inf_esfs and its executor.
#include "results/force_info.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "results/result_services.hpp"

namespace results {

using namespace core::literals;

namespace {

// The mixed-case aliases and the orders they stand for.
constexpr std::array<AliasOrden, 14> kAlias = {{{"EsfI", "ESF1"},
                                                {"Ni  ", "FX1 "},
                                                {"Vyi ", "FY1 "},
                                                {"Vzi ", "FZ1 "},
                                                {"Ti  ", "MX1 "},
                                                {"Myi ", "MY1 "},
                                                {"Mzi ", "MZ1 "},
                                                {"EsfJ", "ESF2"},
                                                {"Nj  ", "FX2 "},
                                                {"Vyj ", "FY2 "},
                                                {"Vzj ", "FZ2 "},
                                                {"Tj  ", "MX2 "},
                                                {"Myj ", "MY2 "},
                                                {"Mzj ", "MZ2 "}}};

std::string_view canonica(std::string_view o) { return orden_canonica(kAlias, o); }

// Component 1..5 of "FX1".."MY1" and of "FX2".."MY2" counted from the end's
// start (0 for any other order).
int componente_extremo(std::string_view o, int end) {
  // Results run from 1 to 6: "MZ1 " and "MZ2 " give 6, which eInfEsfs handles apart from 2 to 5
  // because it depends on h. An end other than 1 is read as end 2.
  static constexpr std::array<std::string_view, 6> one = {"FX1 ", "FY1 ", "FZ1 ", "MX1 ", "MY1 ", "MZ1 "};
  static constexpr std::array<std::string_view, 6> two = {"FX2 ", "FY2 ", "FZ2 ", "MX2 ", "MY2 ", "MZ2 "};
  const auto& list = end == 1 ? one : two;
  for (std::size_t k = 0; k < list.size(); ++k)
    if (o == list[k]) return static_cast<int>(k) + 1;
  return 0;
}

void en_eInfEsfs() { aviso("ATENCION_NoA", {"En eInfEsfs"}); }

int orden_no_valida(std::string_view o) {
  aviso("SEGUIR", {"   Orden: " + std::string(o) + std::string(" no válida"_l1)});
  en_eInfEsfs();
  return 1;
}

// A component the element does not store.
int componente_no_valida(std::string_view o, int element, std::string_view tipo, int k, int stored) {
  aviso("SEGUIR", {"   Orden: " + std::string(o) + std::string(" no válida"_l1),
                   core::fmt("('   Elemento:',I6,' (',A4,'), componente:',I3,' de',I3)", {element, tipo, k, stored})});
  en_eInfEsfs();
  return 1;
}

// What the service found at its last rebuild.
struct CacheEsfs : EstadoCache {
  Vista<double> ESF;
  TiposElementos tipos;
};

CacheEsfs& cache() {
  static CacheEsfs c;
  return c;
}

// ESF is looked up under the prefix inf_esfs has already set, the types under that of the analysis
// data set, so the order of the switches matters. Clearing valida first means a failure halfway
// leaves a cache that esfuerzos_vigentes refuses.
int reconstruye(CacheEsfs& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix) {
  c.valida = false;
  if (busca_D(reg, "ESF", c.ESF, true) != 0) return 1;
  if (prefix.poner(model::ConjuntoUlvo) != 0 || busca_tipos(reg, c.tipos) != 0) return 1;
  if (prefix.poner(model::ConjuntoVortane) != 0) return 1;
  c.valida = true;
  return 0;
}

}  // namespace

// Collects the answer in out and copies it to results only at the end, so a refusal leaves results
// untouched. element must already lie in 1 .. ne: inf_esfs checks it for the data orders, this
// function does not. count changes only for "NHC ".
int eInfEsfs(int element, std::string_view order4, int& count, std::span<double> results, std::string_view /*text*/,
             std::span<const double> slab, int ne, int nmes, int nstates, std::string_view tipo) {
  const std::string_view o = canonica(order4);
  // Answered before type and slab are used, since inf_esfs lets this order through with an
  // unchecked element and state.
  if (o == "NHC ") {
    count = nstates;
    return 0;
  }
  if (tipo.empty()) {
    en_eInfEsfs();
    return 1;
  }
  const bool bnae = tipo == "BNAE";
  // For a plane element with nmes = 5, h is 5 and m is 3. Both are taken before nmes is limited
  // below, so a short slab leads to a refusal and not to a shorter answer.
  const int h = bnae ? 1 : tipo == "BNRE" ? 12 : nmes;
  const int m = bnae ? 1 : tipo == "BNRE" ? 6 : (nmes + 1) / 2;
  // Limits nmes to the whole columns slab holds, which keeps the index in take inside it; an empty
  // slab gives 0 and refuses every component.
  nmes = std::clamp(nmes, 0, ne > 0 ? static_cast<int>(slab.size()) / ne : 0);

  std::array<double, 12> out{};
  std::size_t n = 0;
  int refused = 0;  // the first component the element does not store
  const auto take = [&](int k, double sign = 1.0) {
    if (refused != 0) return;
    if (k < 1 || k > nmes || n >= out.size()) {
      refused = k;
      return;
    }
    // The element runs fastest: with ne = 10, component 3 of element 4 is at 2 * 10 + 3 = 23.
    out[n++] = sign * slab[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(ne) +
                           static_cast<std::size_t>(element - 1)];
  };
  const auto range = [&](int first, int last) {
    for (int k = first; k <= last; ++k) take(k);
  };

  const int k1 = componente_extremo(o, 1), k2 = componente_extremo(o, 2);
  if (o == "ESFE") {
    if (bnae) {
      // A pinned bar stores one axial force, that of end i; end j is answered as the same force
      // with its sign changed.
      take(1);
      take(1, -1.0);
    } else {
      range(1, h);
    }
  } else if (o == "ESF1") {
    if (bnae)
      take(1);
    else
      range(1, m);
  } else if (o == "ESF2") {
    // With nmes = 6 in a plane element, m is 3 and components 4 to 6 are read. With nmes = 1, m is
    // 1 and there is no second end: nothing is written and the answer is still 0.
    if (bnae)
      take(1, -1.0);
    else if (m > 1)
      range(m + 1, 2 * m);
  } else if (k1 == 1) {
    take(1);
  } else if (k1 == 6) {
    // Without 12 components n stays 0: the call answers 0 and results keep what they held.
    if (h == 12) take(6);
  } else if (k1 != 0) {
    // Refused here and not in take, because component 2 of a pinned bar is its energy density and
    // "FY1 " would otherwise return it as a shear.
    if (bnae) return componente_no_valida(o, element, tipo, k1, 1);
    take(k1);
  } else if (k2 == 1) {
    if (bnae)
      take(1, -1.0);
    else if (m > 1)
      take(m + 1);
  } else if (k2 == 6) {
    if (h == 12) take(m + 6);
  } else if (k2 != 0) {
    if (bnae) return componente_no_valida(o, element, tipo, m + k2, 1);
    // "FY2 " of a rigid-jointed bar reads component 6 + 2 = 8.
    take(m + k2);
  } else if (o == "DEDN") {
    if (bnae)
      take(2);
    else
      out[n++] = 0.0;
  } else if (o == "TEVM") {
    range(1, 5);
  } else if (o == "TVMG") {
    range(2, 5);
  } else {
    return orden_no_valida(order4);
  }
  if (refused != 0) return componente_no_valida(order4, element, tipo, refused, nmes);
  if (results.size() < n) {
    aviso_sin_espacio("En eInfEsfs", order4, n);
    return 1;
  }
  std::copy_n(out.begin(), n, results.begin());
  return 0;
}

// Only checks the cache and hands out views of it, without a rebuild. v is emptied first, so after
// false it holds no data from an earlier call.
bool esfuerzos_vigentes(EsfuerzosVigentes& v) {
  v = EsfuerzosVigentes{};
  const CacheEsfs& c = cache();
  if (!c.valida || !(c.huella == huella_modelo())) return false;
  const model::RegistroServicio reg("ESFS", model::RegMem::EsfuerzosElem);
  if (reg.palabra() == 0 || reg.busqueda_pendiente()) return false;
  v.ESF = c.ESF.v;
  v.ne = c.ESF.nf;
  v.nmes = c.ESF.nc;
  v.nstates = c.ESF.np;
  // Refers to the static cache, which outlives v, but a later rebuild by inf_esfs changes what it
  // answers.
  v.tipo = [&c](int e) { return c.tipos.tipo(e); };
  return true;
}

int inf_esfs(int element, int state, std::string_view order, int& count, std::span<double> results,
             std::string_view text) {
  const std::string o = model::orden4(order);
  const auto fallo = [&] { return texto_fallo("En información de esfuerzos. Orden: "_l1, o); };
  model::GuardaPrefijo prefix;  // the caller's prefix comes back on every return
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return 1;

  CacheEsfs& c = cache();
  model::RegistroServicio reg("ESFS", model::RegMem::EsfuerzosElem);
  const auto on_move = [] { linea_errores({" * ATENCION * Movimiento de memoria en inf_esfs"}); };
  bool ends = false;
  if (paso_cache_modelo(reg, o, c, on_move, [&] { return reconstruye(c, reg, prefix); }, ends) != 0) return 1;
  if (ends) return 0;

  const Vista<double>& ESF = c.ESF;
  const int ne = ESF.nf, nmes = ESF.nc, nstates = ESF.np;
  if (canonica(o) != "NHC ") {
    if (element < 1 || element > ne) {
      aviso("ATENCION_NoA", {fallo(), core::fmt("('Elemento:',I4,' no válido')"_l1, {element}),
                             core::fmt("('Número máximo:',I4)"_l1, {ne})});
      return 1;
    }
    if (state < 1 || state > nstates) {
      aviso("ATENCION_NoA", {fallo(), core::fmt("('Estado de carga:',I4,' no válido')"_l1, {state}),
                             core::fmt("('Número de Estados de carga:',I4)"_l1, {nstates})});
      return 1;
    }
  }
  std::span<const double> slab;
  // A state out of range gets this far only with "NHC ", which needs no slab. With ne = 10 and
  // nmes = 12, state 2 starts at offset 120.
  if (state >= 1 && state <= nstates) {
    const std::size_t size = static_cast<std::size_t>(ne) * static_cast<std::size_t>(nmes);
    slab = ESF.v.subspan(static_cast<std::size_t>(state - 1) * size, size);
  }
  return eInfEsfs(element, o, count, results, text, slab, ne, nmes, nstates, c.tipos.tipo(element));
}

}  // namespace results

// The common frame of the result information services: the rebuild
// decision, the views of the arrays they keep, the element kinds and the
// notices.
#include "results/result_services.hpp"

#include <algorithm>
#include <tuple>

#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace results {

using namespace core::literals;

// ---- the rebuild decision --------------------------------------------------------

HuellaModelo huella_modelo() {
  // The counts are compared with those of the last successful step; a difference makes the kept
  // views stale.
  const core::TamModelo& t = core::TAMMODELO;
  HuellaModelo h;
  h.NHC = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  h.NEQ = t.NumEcuaciones;
  h.NR = t.NumGdlRestringidos;
  h.NU = t.NumNudos;
  h.NUMNUD = t.MaxNumNudo;
  h.NE = t.NumElementos;
  h.NGE = t.NumGrupos;
  // One number for two independent conditions: EPTP alone gives 1, EPDP alone 2, both 3.
  h.planos = (t.HayEPTP != 0 ? 1 : 0) + (t.HayEPDP != 0 ? 2 : 0);
  return h;
}

// The forcing conditions are tested first, so a pending search counts as a memory move only when
// none of them holds.
Reconstruccion decide_reconstruccion(const model::RegistroServicio& reg, std::string_view order4, bool stale) {
  if (reg.palabra() == 0 || order4 == model::kOrdenAIM || stale) return Reconstruccion::Forzada;
  return reg.busqueda_pendiente() ? Reconstruccion::Movimiento : Reconstruccion::Ninguna;
}

// Runs the look-up only when one is due, between empezar and registrar. A failed look-up releases
// the registration, so no half-filled set of views stays registered.
int paso_cache(model::RegistroServicio& reg, std::string_view order4, bool stale,
               const std::function<void()>& on_move, const std::function<int()>& look_up, bool& ends) {
  // Set before any return, so the caller can rely on it whatever the result.
  ends = model::es_orden_memoria(order4);
  const Reconstruccion r = decide_reconstruccion(reg, order4, stale);
  if (r == Reconstruccion::Ninguna) {
    if (order4 == model::kOrdenCIM) reg.liberar();
    return 0;
  }
  if (r == Reconstruccion::Movimiento && on_move) on_move();
  reg.empezar();
  if (look_up() != 0) {
    reg.liberar();
    return 1;
  }
  reg.registrar();  // refused when the registry is full: looked up again next call
  return 0;
}

// Adds the model's counts to the rebuild decision. A failure clears valida, which forces a rebuild
// at the next call even if the counts have not changed.
int paso_cache_modelo(model::RegistroServicio& reg, std::string_view order4, EstadoCache& c,
                      const std::function<void()>& on_move, const std::function<int()>& look_up, bool& ends,
                      model::GuardaPrefijo* prefix) {
  const HuellaModelo now = huella_modelo();
  const int rc = paso_cache(reg, order4, !c.valida || !(c.huella == now), on_move, look_up, ends);
  // Done before rc is tested, so that the caller's prefix also comes back after a failed look-up.
  if (prefix != nullptr && prefix->restaurar() != 0) return 1;
  if (rc != 0) {
    c.valida = false;
    return 1;
  }
  c.huella = now;
  return 0;
}

// ---- orders -----------------------------------------------------------------------

std::string_view orden_canonica(std::span<const AliasOrden> aliases, std::string_view o) {
  // The first match wins, and an order without an alias comes back unchanged. The result views the
  // table's text or the caller's, so that text must outlive it.
  for (const AliasOrden& a : aliases)
    if (o == a.alias) return a.orden;
  return o;
}

// ---- arrays kept by a service ------------------------------------------------------

namespace {

// Shared search behind busca_D and busca_E. The view is emptied first and filled only when the
// array has an accepted type; an optional array that is missing returns 0 with existe false, so
// callers must test existe as well as the result.
template <class T>
int busca_tipo(model::RegistroServicio& reg, std::string_view name, Vista<T>& out, bool required,
               bool (*type_ok)(std::string_view), const T* (*base)(int)) {
  out = Vista<T>{};
  model::PosicionArray a;
  if (reg.busca(name, a, false) != 0) return 1;
  if (!a.existe) {
    if (!required) return 0;
    int pos = 0;
    core::BUSCA(name, pos);  // the pool's notice names the missing array
    return 1;
  }
  // A wrong type is a failure even for an optional array.
  if (!type_ok(core::trimmed(a.type))) return 1;
  // Clamped before the casts below, where a negative dimension would become a huge length.
  out.nf = std::max(a.nf, 0);
  out.nc = std::max(a.nc, 0);
  out.np = std::max(a.np, 0);
  const std::size_t n = static_cast<std::size_t>(out.nf) * static_cast<std::size_t>(out.nc) *
                        static_cast<std::size_t>(out.np);
  // The span points into the pool itself, without a copy, which is why the views must be looked up
  // again after a memory move.
  out.v = std::span<const T>(base(a.pos), n);
  out.existe = true;
  return 0;
}

}  // namespace

int busca_D(model::RegistroServicio& reg, std::string_view name, Vista<double>& out, bool required) {
  return busca_tipo<double>(
      reg, name, out, required, [](std::string_view t) { return t == "D"; },
      [](int pos) -> const double* { return core::DA(pos); });
}

int busca_E(model::RegistroServicio& reg, std::string_view name, Vista<std::int32_t>& out, bool required) {
  return busca_tipo<std::int32_t>(
      reg, name, out, required, [](std::string_view t) { return t == "E" || t == "L"; },
      [](int pos) -> const std::int32_t* { return core::IA(pos); });
}

std::string nombre_familia(std::string_view stem, int s) {
  std::string name(4, ' ');
  // Names have 4 characters and the state takes two digits, so 100 would not fit.
  if (s < 1 || s > 99 || core::NOMBRE(stem, s, name) != 0) return {};
  return name;
}

// ---- element kinds -----------------------------------------------------------------

std::string_view TiposElementos::tipo(int e) const {
  // Groups are stored in order with the number of their last element, so the first one that
  // reaches e contains it. With groups of 10 and 5 elements ultimo is 10 and 15: element 12 falls
  // in the second, and 16 in none.
  if (e < 1) return {};
  for (const Grupo& g : grupos) {
    if (e > g.ultimo) continue;
    switch (g.kind) {
      case 1:
        return "BNAE";
      case 2:
        return "BNRE";
      case 3:
        if (g.subtipo == 1) return "EPTP";
        if (g.subtipo == 2) return "EPDP";
        return {};
      default:
        return {};
    }
  }
  return {};
}

int busca_tipos(model::RegistroServicio& reg, TiposElementos& t) {
  t.grupos.clear();
  Vista<std::int32_t> igru;
  if (busca_E(reg, "IGRU", igru, false) != 0) return 1;
  // Without a usable IGRU the call still succeeds; the list stays empty and tipo answers an empty
  // text for every element.
  if (!igru.existe || igru.nf != 4) return 0;
  // Never more groups than IGRU has columns, whatever the model's count says.
  const int ngroups = std::clamp(core::TAMMODELO.NumGrupos, 0, igru.nc);
  int last = 0;
  for (int g = 1; g <= ngroups; ++g) {
    // Negative counts add nothing, so ultimo never decreases, as the scan in tipo requires.
    last += std::max(igru.at(2, g), 0);
    const int kind = igru.at(1, g);
    t.grupos.push_back({last, kind, igru.at(3, g), kind == 1 || kind == 2 ? 2 : igru.at(4, g)});
  }
  return 0;
}

// ---- nodes -------------------------------------------------------------------------

int indice_nudo(int node, std::span<const std::int32_t> NUDI, int numnud, int nu, std::string_view title) {
  // Limits the count to the entries NUDI really has, so the subscript below stays inside it. Valid
  // indices start at 1, which leaves 0 free to mean a refused node.
  numnud = std::clamp(numnud, 0, static_cast<int>(NUDI.size()));
  if (node > numnud) {
    aviso("ATENCION_NoA", {std::string(title),
                           core::fmt("('  Nudo:',I6,' > número del nudo más alto definido:',I6)"_l1, {node, numnud})});
    core::STATUS = 1;
    return 0;
  }
  // A node below 1 is not used as a subscript; it takes 0 and falls into the notice below.
  const int i = node >= 1 ? NUDI[static_cast<std::size_t>(node - 1)] : 0;
  if (i < 1 || i > nu) {
    aviso("ATENCION_NoA", {std::string(title), core::fmt("('  Nudo:',I6,' no válido')"_l1, {node})});
    core::STATUS = 1;
    return 0;
  }
  return i;
}

int empieza_cache_nudos(CacheNudos& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix,
                        std::string_view falta_NECU, std::string_view falta_NUDI) {
  // Marked invalid before anything is searched, so a rebuild that stops halfway cannot pass for a
  // good one. The states are cleared because busca_estados appends to the list.
  c.valida = false;
  c.estados.clear();
  // Names are searched under the prefix in force, so it is set before the first search. It stays
  // set on return, for the caller's search of the states.
  if (prefix.poner(model::ConjuntoUlvo) != 0) return 1;
  const core::TamModelo& t = core::TAMMODELO;
  c.N = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  c.neq = t.NumEcuaciones;
  for (auto [name, view, falta] : {std::tuple<std::string_view, Vista<std::int32_t>*, std::string_view>{
                                       "NECU", &c.NECU, falta_NECU},
                                   {"NUDI", &c.NUDI, falta_NUDI}}) {
    // Searched as optional, so that a missing array gives the service's own notice instead of the
    // pool's.
    if (busca_E(reg, name, *view, false) != 0) return 1;
    if (!view->existe) {
      aviso("SEGUIR", {std::string(falta)});
      return 1;
    }
  }
  return 0;
}

// State s ends up at position s - 1, provided the list was empty on entry. After a failure the
// list keeps the states found before it.
int busca_estados(model::RegistroServicio& reg, std::string_view stem, int N, std::size_t length, bool recorta,
                  std::vector<std::span<const double>>& out, std::string_view falta_antes,
                  std::string_view falta_despues) {
  for (int s = 1; s <= N; ++s) {
    const std::string name = nombre_familia(stem, s);
    if (name.empty()) return 1;
    Vista<double> member;
    if (busca_D(reg, name, member, false) != 0) return 1;
    if (!member.existe || member.v.size() < length) {
      aviso("SEGUIR", {std::string(falta_antes) + name + std::string(falta_despues)});
      return 1;
    }
    // With recorta each view has exactly length values; otherwise it keeps the whole array, which
    // may be longer.
    out.push_back(recorta ? member.v.first(length) : member.v);
  }
  return 0;
}

// ---- notices ----------------------------------------------------------------------

std::string texto_fallo(std::string_view title, std::string_view order4) {
  return core::padded(std::string(title) + std::string(order4), 50);
}

void aviso(std::string_view mode, const std::vector<std::string>& lines) {
  std::vector<std::string> buffer;
  buffer.reserve(lines.size());
  // Every line is brought to 80 characters, the width passed to AVISOS with the buffer.
  for (const std::string& l : lines) buffer.push_back(core::padded(l, 80));
  core::AVISOS(mode, buffer, 80, static_cast<int>(buffer.size()));
}

void aviso_sin_espacio(std::string_view title, std::string_view order4, std::size_t needed) {
  aviso("ATENCION_NoA",
        {std::string(title), core::fmt("('Orden:',A4,' sin espacio para',I6,' valores')", {order4, needed})});
}

void linea_errores(std::initializer_list<core::FmtArg> items) {
  // Without an errors file unit above 0 the line is dropped silently.
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, items);
}

}  // namespace results

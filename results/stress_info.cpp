// The stress information service inf_Tens and its executor.
#include "results/stress_info.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"

namespace results {

using namespace core::literals;

namespace {

// The mixed-case aliases and the orders they stand for.
constexpr std::array<AliasOrden, 12> kAlias = {{{"TenE", "TENE"},
                                                {"TenI", "TEN1"},
                                                {"TenJ", "TEN2"},
                                                {"SxI ", "SX1 "},
                                                {"PxzI", "PXZ1"},
                                                {"PxyI", "PXY1"},
                                                {"TVMI", "TVM1"},
                                                {"SxJ ", "SX2 "},
                                                {"PxzJ", "PXZ2"},
                                                {"PxyJ", "PXY2"},
                                                {"TVMJ", "TVM2"},
                                                {"SxE ", "SXE "}}};

std::string_view canonica(std::string_view o) { return orden_canonica(kAlias, o); }

// Where each quantity of an end lies in TEN: the stress-law layout of 6
// components an end (SxE Pa1E Pa2E TxyE TxzE TEVM), or the 4-component one
// (SX PXZ PXY TVM), which has no shear stresses (0).
struct Posiciones {
  int SX, Pa1, Pa2, Txy, Txz, TVM;
};
// The executor passes half of TEN's second dimension, so 12 values give the first layout and 8 the
// second. A 0 marks a quantity the layout does not hold.
Posiciones posiciones(int C) {
  if (C >= 6) return {1, 2, 3, 4, 5, 6};
  // Pa1 and Pa2 are 3 and 2 because this layout puts PXZ (plane 2) before PXY (plane 1), the
  // reverse of the six-component order.
  return {1, 3, 2, 0, 0, 4};
}

// The TN component of a plane-element order, 0 for any other.
int componente_nodal(std::string_view o) {
  // The result also serves as a test: inf_Tens looks again for nodal stresses only when it is not
  // 0.
  if (o == "SIG1") return 4;
  if (o == "SIG2") return 5;
  if (o == "TVMN") return 9;
  if (o == "EDN ") return 10;
  return 0;
}

// Returns 1 so that a refusal can be written as one return statement; inf_Tens then adds its own
// notice after this one.
int fallo_ejecutor() {
  core::STATUS = 1;
  aviso("ATENCION_NoA", {"En eInf_Tens"});
  return 1;
}

// The internal indices of the first four of a plane element's nodes
// (node numbers as Inf_elems "NUDS" gives them).
bool indices_nudos(std::span<const std::int32_t> nodes, std::span<const std::int32_t> NUDI, int nudos,
                   std::array<int, 4>& idx) {
  if (nodes.size() < 4) return false;
  for (std::size_t j = 0; j < 4; ++j) {
    const int n = nodes[j];
    // Node numbers count from 1, and a 0 left in an unfilled place is refused here as well.
    if (n < 1 || static_cast<std::size_t>(n) > NUDI.size()) return false;
    idx[j] = NUDI[static_cast<std::size_t>(n - 1)];
    // The node index must lie within TN's nodes, because the executor subscripts TN with it
    // without a further check.
    if (idx[j] < 1 || idx[j] > nudos) return false;
  }
  return true;
}

bool nudos_elemento(int e, std::span<const std::int32_t> NUDI, int nudos, std::array<int, 4>& idx) {
  // Cleared first, so that a place the element service leaves unfilled stays 0 and is refused by
  // indices_nudos.
  std::array<std::int32_t, 8> nodes{};
  std::array<double, 1> unused{};
  std::string cres = "    ";
  if (model::Inf_elems(e, "NUDS", nodes, unused, cres) != 0) return false;
  return indices_nudos(nodes, NUDI, nudos, idx);
}

// What the service found at its last rebuild.
struct CacheTens : EstadoCache {
  // nf counts the elements, nc the values of both ends together and np the load states.
  Vista<double> TEN;
  TiposElementos tipos;
  bool planos = false;            // the model has plane-element groups
  Vista<std::int32_t> NUDI;       // with plane groups
  std::vector<Vista<double>> TN;  // state s at [s - 1]; absent where a state has none
};

CacheTens& cache() {
  // One cache lasts for the whole run and is shared by all calls of inf_Tens.
  static CacheTens c;
  return c;
}

int reconstruye(CacheTens& c, model::RegistroServicio& reg, model::GuardaPrefijo& prefix) {
  // Marked invalid before anything is looked up and valid only at the very end, so an early return
  // never leaves a half-filled cache in use.
  c.valida = false;
  c.TN.clear();
  // The prefix stays changed on return; putting the caller's back is left to the caller of this
  // function.
  if (prefix.poner(model::ConjuntoUlvo) != 0) return 1;
  if (busca_D(reg, "TEN", c.TEN, true) != 0) return 1;
  if (busca_tipos(reg, c.tipos) != 0) return 1;
  const core::TamModelo& t = core::TAMMODELO;
  c.planos = t.HayEPTP != 0 || t.HayEPDP != 0;
  c.NUDI = {};
  if (c.planos) {
    if (busca_E(reg, "NUDI", c.NUDI, false) != 0) return 1;
    for (int s = 1; s <= c.TEN.np; ++s) {
      const std::string name = nombre_familia("TN", s);
      Vista<double> tn;
      if (!name.empty() && busca_D(reg, name, tn, false) != 0) return 1;
      // Pushed even when the state has no array, so that position s - 1 keeps belonging to state
      // s.
      c.TN.push_back(tn);
    }
  }
  c.valida = true;
  return 0;
}

}  // namespace

int eInf_Tens(int element, std::string_view order4, std::span<double> results, std::string_view text,
              const DatosTension& d) {
  const std::string_view o = canonica(order4);
  const std::string_view tipo = d.tipos ? d.tipos->tipo(element) : std::string_view{};
  if (tipo.empty()) return fallo_ejecutor();

  // Rounds up: with nc = 7, C is 4, and a request for component 8 is then refused by span_of.
  const int C = (d.nc + 1) / 2;
  const Posiciones p = posiciones(C);
  const auto T = [&](int k) {
    // The element index runs fastest: with ne = 100, element 3 and k = 7 the value is at 6 * 100 +
    // 2 = 602.
    return d.TEN[static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(d.ne) +
                 static_cast<std::size_t>(element - 1)];
  };
  // The values of the order: components first .. first + count - 1, or the
  // pair (end i, end j) of one quantity at position j of an end.
  std::array<double, 24> out{};
  std::size_t n = 0;
  bool ok = true;
  const auto span_of = [&](int first, int count) {
    for (int k = first; k < first + count; ++k) {
      // Guards both the columns of TEN and the 24 places of out, so TENE can answer at most 12
      // components an end.
      if (k < 1 || k > d.nc || n >= out.size()) {
        ok = false;
        return;
      }
      out[n++] = T(k);
    }
  };
  const auto one = [&](int j, int end) {
    // Without this test a position past C would run into the other end: with C = 3, position 4 of
    // end i is the first value of end j.
    if (j < 1 || j > C) {
      ok = false;
      return;
    }
    // With C = 6, position 3 of end 2 is component 6 + 3 = 9.
    span_of((end - 1) * C + j, 1);
  };
  const auto pair = [&](int j) {
    // Only the shear stresses of the shorter layout have position 0; they are answered as zeros,
    // not refused.
    if (j == 0) {
      out[n++] = 0.0;
      out[n++] = 0.0;
      return;
    }
    one(j, 1);
    one(j, 2);
  };

  const int comp = componente_nodal(o);
  if (o == "TENE") {
    span_of(1, 2 * C);
  } else if (o == "TEN1") {
    span_of(1, C);
  } else if (o == "TEN2") {
    span_of(C + 1, C);
  } else if (o == "SX1 " || o == "SX2 ") {
    // The end digit is the third character here, as the name is one shorter than PXZ1 or TVM1.
    one(p.SX, o[2] == '1' ? 1 : 2);
  } else if (o == "PXZ1" || o == "PXZ2") {
    // PXZ2 reads component 9 when C = 6 and component 6 when C = 4.
    one(p.Pa2, o[3] == '1' ? 1 : 2);
  } else if (o == "PXY1" || o == "PXY2") {
    one(p.Pa1, o[3] == '1' ? 1 : 2);
  } else if (o == "TVM1" || o == "TVM2") {
    one(p.TVM, o[3] == '1' ? 1 : 2);
  } else if (o == "SXE ") {
    pair(p.SX);
  } else if (o == "Pa1E") {
    pair(p.Pa1);
  } else if (o == "Pa2E") {
    pair(p.Pa2);
  } else if (o == "TEVM") {
    pair(p.TVM);
  } else if (o == "TxyE") {
    pair(p.Txy);
  } else if (o == "TxzE") {
    pair(p.Txz);
  } else if (comp != 0) {
    // Nodal stresses at the first four nodes of plane elements.
    if (d.TN.empty() || comp > d.tn_nf || d.tn_nf < 1) return fallo_ejecutor();
    const int nudos = static_cast<int>(d.TN.size()) / d.tn_nf;
    const auto value = [&](int idx) {
      // The components of a node lie together: with 10 a node, component 9 of node index 3 is at 2
      // * 10 + 8 = 28.
      return d.TN[static_cast<std::size_t>(idx - 1) * static_cast<std::size_t>(d.tn_nf) +
                  static_cast<std::size_t>(comp - 1)];
    };
    std::array<int, 4> idx{};
    if (text.substr(0, std::min<std::size_t>(text.size(), 4)) == "VECT") {
      const std::size_t ne = static_cast<std::size_t>(std::max(d.ne, 0));
      // Checked before the loop, which writes straight into results and not through out.
      if (results.size() < 4 * ne) {
        aviso_sin_espacio("En eInf_Tens", order4, 4 * ne);
        return fallo_ejecutor();
      }
      // The nodes of every element in one question when the first group
      // has them all (its node count is the one the answer is laid out by).
      const std::vector<TiposElementos::Grupo>& g = d.tipos->grupos;
      const std::size_t n1 = g.empty() ? 0 : static_cast<std::size_t>(std::max(g.front().nodos, 0));
      static std::vector<std::int32_t> all;
      bool have_all = false;
      // With fewer than four nodes in the first group, each plane element's nodes are asked for
      // separately in the loop.
      if (n1 >= 4) {
        all.assign(ne * n1, 0);
        std::array<double, 1> unused{};
        std::string cres = "VECT";
        if (model::Inf_elems(1, "NUDS", all, unused, cres) != 0) return fallo_ejecutor();
        have_all = true;
      }
      std::array<std::int32_t, 4> nodes{};
      for (int e = 1; e <= d.ne; ++e) {
        const std::size_t r = static_cast<std::size_t>(e - 1);
        if (!es_plano(d.tipos->tipo(e))) {
          for (std::size_t j = 0; j < 4; ++j) results[r + j * ne] = 0.0;
          continue;
        }
        if (have_all) {
          // The answer holds the first node of every element, then the second of every element,
          // and so on, hence the step of ne.
          for (std::size_t j = 0; j < 4; ++j) nodes[j] = all[r + j * ne];
          if (!indices_nudos(nodes, d.NUDI, nudos, idx)) return fallo_ejecutor();
        } else if (!nudos_elemento(e, d.NUDI, nudos, idx)) {
          return fallo_ejecutor();
        }
        for (std::size_t j = 0; j < 4; ++j) results[r + j * ne] = value(idx[j]);
      }
      return 0;
    }
    // Asked for a single element, one that is not plane is refused, whereas VECT gives it zeros.
    if (!es_plano(tipo) || !nudos_elemento(element, d.NUDI, nudos, idx)) return fallo_ejecutor();
    for (std::size_t j = 0; j < 4; ++j) out[n++] = value(idx[j]);
  } else {
    aviso("ATENCION_NoA", {std::string("** ERROR ** en Información de tensiones"_l1),
                           "   Orden: " + std::string(order4) + std::string(" no válida"_l1)});
    return fallo_ejecutor();
  }
  // The lambdas only record a bad component in ok; it is reported here once, before results is
  // touched.
  if (!ok) {
    aviso("ATENCION_NoA",
          {std::string("** ERROR ** en Información de tensiones"_l1),
           "   Orden: " + std::string(order4) + core::fmt("(' sin componente en TEN de',I3,' valores')", {d.nc})});
    return fallo_ejecutor();
  }
  if (results.size() < n) {
    aviso_sin_espacio("En eInf_Tens", order4, n);
    return fallo_ejecutor();
  }
  std::copy_n(out.begin(), n, results.begin());
  return 0;
}

int inf_Tens(int element, int state, std::string_view order, int& /*flag*/, std::span<double> results,
             std::string_view text) {
  const std::string o = model::orden4(order);
  const auto fail = [] {
    core::STATUS = 1;
    aviso("ATENCION_NoA", {"En inf_Tens"});
    return 1;
  };
  model::GuardaPrefijo prefix;  // the caller's prefix comes back on every return
  if (!prefix.ok()) return fail();

  CacheTens& c = cache();
  model::RegistroServicio reg("TENS", model::RegMem::TensionesElem);
  const auto on_move = [&] {
    aviso("SEGUIR", {core::fmt("('Movimiento de memoria en Inf_Tens. Orden:',A4,'. Se actualiza')", {o})});
  };
  const auto rebuild = [&] { return reconstruye(c, reg, prefix); };
  bool ends = false;
  // Rebuilds the cache when needed; ends comes back true when the order is finished without any
  // stresses to read.
  if (paso_cache_modelo(reg, o, c, on_move, rebuild, ends, &prefix) != 0) return fail();
  if (ends) return 0;

  // Nodal stresses made after the last rebuild are found by looking again.
  const auto tn_of = [&]() -> const Vista<double>* {
    const std::size_t s = static_cast<std::size_t>(state - 1);
    // The test state >= 1 comes first because s wraps to a huge number for state 0.
    return state >= 1 && s < c.TN.size() && c.TN[s].existe ? &c.TN[s] : nullptr;
  };
  if (componente_nodal(canonica(o)) != 0 && c.planos && state >= 1 && state <= c.TEN.np && tn_of() == nullptr) {
    reg.empezar();
    const int rc = rebuild();
    // The rebuild leaves the analysis prefix in force, so the caller's is put back before the
    // outcome is judged.
    if (prefix.restaurar() != 0) return fail();
    if (rc != 0) {
      c.valida = false;
      reg.liberar();
      return fail();
    }
    reg.registrar();
  }
  // Read after the possible second rebuild, which replaces the views.
  const int ne = c.TEN.nf, nc = c.TEN.nc, nstates = c.TEN.np;
  // These limits keep the subspan below and the executor's element subscripts inside TEN.
  if (element < 1 || element > ne || state < 1 || state > nstates) {
    aviso("SEGUIR", {core::list_directed({"   Num. elemento: ", element, ". Max.: ", ne}),
                     core::list_directed({"   Num. estado de carga: ", state, ". Max.: ", nstates})});
    return fail();
  }
  DatosTension d;
  const std::size_t size = static_cast<std::size_t>(ne) * static_cast<std::size_t>(nc);
  // With ne = 100 and nc = 12, state 2 starts at value 1200.
  d.TEN = c.TEN.v.subspan(static_cast<std::size_t>(state - 1) * size, size);
  d.ne = ne;
  d.nc = nc;
  // Without nodal stresses d.TN stays empty: bar orders still work, and the executor refuses nodal
  // ones.
  if (const Vista<double>* tn = tn_of()) {
    d.TN = tn->v;
    d.tn_nf = tn->nf;
  }
  d.NUDI = c.NUDI.v;
  d.tipos = &c.tipos;
  if (eInf_Tens(element, o, results, text, d) != 0) return fail();
  return 0;
}

}  // namespace results

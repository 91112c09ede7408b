// The design-variable information service.
#include "design/variable_info.hpp"

#include <algorithm>
#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/reader_support.hpp"
#include "model/info_services.hpp"

namespace design {

namespace {

// Answers questions about design variables from pointers kept here between calls. INF_VARS brings
// the order to four characters, asks the position registry whether the kept index still holds, has
// construye refill it if not, and passes the question to INF_V, which reads nothing but the index
// it is given. The pointers are raw addresses inside the pool, so the registry must be consulted
// before they are used. A refusal by INF_V sets STATUS, and INF_VARS then turns it into the
// fatal-error report.
IndiceVariables g_indice;

// Returns 1 so that INF_V can hand the result straight back. The fatal-error report is left to
// INF_VARS.
int refusal(int id, std::string_view order4) {
  error({" ** ERROR **"});
  error({"    Variable *", id, "* no valida"});
  error({"    Orden solicitada ", order4});
  core::AVISOS_T("ATENCION_NoA", "En INF_V");
  core::STATUS = 1;
  return 1;
}

// Looks the design arrays up again and registers their highest position.
int construye(model::RegistroServicio& reg, IndiceVariables& x) {
  model::PosicionArray ivdis, vdis, dmin, dmax, vopt, indv, invp;
  reg.empezar();
  // INVP may be missing, which is why its existence is tested below. The index is filled after all
  // the searches have succeeded, so a failed one leaves the previous pointers as they were.
  if (reg.busca("I_VDIS", ivdis, true) != 0 || reg.busca("VDIS", vdis, true) != 0 ||
      reg.busca("DMIN", dmin, true) != 0 || reg.busca("DMAX", dmax, true) != 0 ||
      reg.busca("VOPT", vopt, true) != 0 || reg.busca("INDV", indv, true) != 0 ||
      reg.busca("INVP", invp, false) != 0)
    return 1;
  // The row count of I_VDIS serves both as the number of variables and as the column stride in
  // INF_V.
  x.nvd = ivdis.nf;
  x.nopt = vopt.nf;
  x.I_VDIS = core::IA(ivdis.pos);
  x.VDIS = core::DA(vdis.pos);
  x.DMIN = core::DA(dmin.pos);
  x.DMAX = core::DA(dmax.pos);
  x.VOPT = core::DA(vopt.pos);
  x.INDV = core::IA(indv.pos);
  x.INVP = invp.existe ? core::IA(invp.pos) : nullptr;
  x.npd = invp.existe ? invp.nf : 0;
  reg.registrar();
  return 0;
}

}  // namespace

int INF_V(int id, std::string_view order4, int& ires, double& dres, std::string& cres, const IndiceVariables& x) {
  const std::string_view o = order4;
  // These orders index an array with id or search for it, so the range is tested before col or
  // place can run. NVD and NVPA ignore id, and VDPD has a range of its own, 1 to npd.
  const bool one = o == "TIPV" || o == "IVL " || o == "ESTV" || o == "IVA " || o == "IVO " || o == "IVD " ||
                   o == "VDIS" || o == "DMIN" || o == "DMAX" || o == "VARO";
  if (one && (id < 1 || id > x.nvd)) return refusal(id, o);
  // Column-major access from 1-based numbers: with nvd = 10, variable 3 and column 4 give entry 2
  // + 30 = 32.
  const auto col = [&](int c) { return x.I_VDIS[(id - 1) + (c - 1) * x.nvd]; };
  const auto place = [&] {
    const std::int32_t* end = x.INDV + x.nopt;
    const std::int32_t* it = std::find(x.INDV, end, id);
    return it == end ? 0 : static_cast<int>(it - x.INDV) + 1;
  };

  if (o == "TIPV") {
    const int kind = col(1);
    if (kind < 1 || kind > 3) return refusal(id, o);
    cres = kind == 1 ? "VPRO" : kind == 2 ? "VGEO" : "VMAT";
  } else if (o == "NVD ") {
    ires = x.nvd;
  } else if (o == "IVL ") {
    ires = col(2);
  } else if (o == "ESTV") {
    ires = col(3);
  } else if (o == "NVPA") {
    ires = 0;
    for (int k = 0; k < x.nvd; ++k)
      if (x.I_VDIS[k] == 1 && x.I_VDIS[k + 2 * x.nvd] == 1) ++ires;
  } else if (o == "IVA " || o == "IVO ") {
    ires = col(4);
  } else if (o == "IVD ") {
    ires = place();
  } else if (o == "VDIS") {
    dres = x.VDIS[id - 1];
  } else if (o == "DMIN") {
    dres = x.DMIN[id - 1];
  } else if (o == "DMAX") {
    dres = x.DMAX[id - 1];
  } else if (o == "VARO") {
    // The place comes from searching INDV, not from column 4 of I_VDIS, and 0 means that the
    // variable is not among the nopt entries.
    const int j = place();
    dres = j > 0 ? x.VOPT[j - 1] : 0.0;
  } else if (o == "VDPD") {
    // Without INVP the answer is 0 for any id, because this case is decided before the range test.
    if (x.INVP == nullptr) {
      ires = 0;
    } else if (id < 1 || id > x.npd) {
      return refusal(id, o);
    } else {
      ires = x.INVP[id - 1];
    }
  } else {
    core::AVISOS_T("SEGUIR", " Orden *" + std::string(o) + "* no valida");
    core::AVISOS_T("ATENCION_NoA", "En INF_V");
    core::STATUS = 1;
    return 1;
  }
  return 0;
}

int INF_VARS(int id, std::string_view order, int& ires, double& dres, std::string& cres) {
  const std::string o = model::orden4(order);
  model::RegistroServicio reg("VARS", model::RegMem::VarsDiseno);
  bool rebuild = reg.palabra() == 0;
  if (!rebuild && reg.busqueda_pendiente()) {
    error({" * ATENCION * Movimiento de memoria en inf_vars"});
    rebuild = true;
  }
  // The rebuild is decided before C_IM is looked at, so C_IM on an empty or outdated registration
  // builds the index instead of releasing it. Memory orders then return here, since they carry no
  // question for INF_V.
  if (o == model::kOrdenAIM || rebuild) {
    if (construye(reg, g_indice) != 0) {
      core::ErrorIrrecuperable("INF_VARS");
      return 1;
    }
    if (model::es_orden_memoria(o)) return 0;
  } else if (o == model::kOrdenCIM) {
    reg.liberar();
    return 0;
  }
  if (INF_V(id, o, ires, dres, cres, g_indice) != 0) {
    core::ErrorIrrecuperable("INF_VARS");
    return 1;
  }
  return 0;
}

}  // namespace design

// The accumulated state of the nonlinear analyses: the coordinate,
// displacement and element-force updates, and the array operations the two
// incremental drivers build on.
#include "analysis/nonlinear_state.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "analysis/element_forces.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace analysis {

using namespace core::literals;

namespace {

// A notice "* ATENCION * Falta información de <what> (<name>)"; result 1.
int falta_informacion(std::string_view what, std::string_view name) {
  std::string text("* ATENCION * Falta información de "_l1);
  text += what;
  text += " (";
  text += core::trimmed(name);
  text += ")";
  core::AVISOS_T("ATENCION_NoA", text);
  return 1;
}

// A notice "** ATENCION Faltan <what> (<name>)" in mode "SEGUIR"; result 1.
int faltan(std::string_view what, std::string_view name) {
  std::string text("** ATENCION Faltan ");
  text += what;
  text += " (";
  text += core::trimmed(name);
  text += ")";
  core::AVISOS_T("SEGUIR", text);
  return 1;
}

// target (re)created with the shape of the double array source and found
// again with it (creating may move nothing, but the positions are taken
// after it all the same).
Busqueda crea_como(std::string_view source, std::string_view target, TablaD& src, TablaD& dst) {
  const Busqueda b = busca_tabla(source, src);
  // An absent source returns here with the target untouched, and the value passed on keeps Ausente
  // apart from FalloPool for the caller.
  if (b != Busqueda::Encontrada) return b;
  int pos = 0;
  // A plane count below 1 becomes 1. Only the shape is settled here; the calling operation fills
  // in the values.
  if (core::CREA_C(target, "D", src.nf, src.nc, std::max(src.np, 1), pos) != 0) return Busqueda::FalloPool;
  if (busca_tabla(source, src) != Busqueda::Encontrada || busca_tabla(target, dst) != Busqueda::Encontrada)
    return Busqueda::FalloPool;
  return Busqueda::Encontrada;
}

}  // namespace

// ---- the array operations ----------------------------------------------------------------

Busqueda copia_array(std::string_view source, std::string_view target) {
  TablaD src, dst;
  const Busqueda b = crea_como(source, target, src, dst);
  if (b != Busqueda::Encontrada) return b;
  std::copy_n(src.p, src.size(), dst.p);
  return b;
}

Busqueda escala_array(std::string_view source, double f, std::string_view target) {
  TablaD src, dst;
  const Busqueda b = crea_como(source, target, src, dst);
  if (b != Busqueda::Encontrada) return b;
  const std::size_t n = src.size();
  // crea_como gave both arrays one shape, so a flat loop over the storage pairs the right entries
  // without row or column indices.
  for (std::size_t i = 0; i < n; ++i) dst.p[i] = f * src.p[i];
  return b;
}

Busqueda vuelca_array(std::string_view source, std::string_view target) {
  TablaD src, dst;
  Busqueda b = busca_tabla(source, src);
  if (b != Busqueda::Encontrada) return b;
  b = busca_tabla(target, dst);
  // Only a pool failure ends the work at this point; an absent target is dealt with below by
  // creating it.
  if (b == Busqueda::FalloPool) return b;
  // A target of another length is made anew in the source's shape.
  if (b == Busqueda::Ausente || dst.size() != src.size()) return copia_array(source, target);
  // Only the total length was compared, so a 6 x 1 source poured into a 3 x 2 target leaves the
  // target 3 x 2. Writing in place also keeps the target's pool position.
  std::copy_n(src.p, src.size(), dst.p);
  return Busqueda::Encontrada;
}

Busqueda suma_array(std::string_view source, std::string_view target) {
  TablaD src, dst;
  Busqueda b = busca_tabla(source, src);
  if (b != Busqueda::Encontrada) return b;
  b = busca_tabla(target, dst);
  // A missing target gives Ausente just as a missing source does, so the sum must be created, for
  // instance with ceros_array, before the first addition.
  if (b != Busqueda::Encontrada) return b;
  // The shorter array sets the range: with 12 source and 10 target entries the last two of the
  // source are ignored.
  const std::size_t n = std::min(src.size(), dst.size());
  for (std::size_t i = 0; i < n; ++i) dst.p[i] += src.p[i];
  return Busqueda::Encontrada;
}

Busqueda ceros_array(std::string_view name, int nf, int nc, int np) {
  int pos = 0;
  // There is no fill loop here, so the zeros depend on what CREA_C leaves in a new array.
  return core::CREA_C(name, "D", std::max(nf, 1), std::max(nc, 1), std::max(np, 1), pos) == 0 ? Busqueda::Encontrada
                                                                                               : Busqueda::FalloPool;
}

Busqueda borra_array(std::string_view name) {
  int flag = 0;
  // EXISTE reports two things: its result tells of a pool failure, and flag says whether the array
  // is there.
  if (core::EXISTE(name, flag) != 0) return Busqueda::FalloPool;
  if (flag == 0) return Busqueda::Ausente;
  return core::BORRA(name) == 0 ? Busqueda::Encontrada : Busqueda::FalloPool;
}

Busqueda renombra_array(std::string_view old_name, std::string_view new_name) {
  int flag = 0;
  if (core::EXISTE(old_name, flag) != 0) return Busqueda::FalloPool;
  if (flag == 0) return Busqueda::Ausente;
  return core::CAMBIA(old_name, new_name) == 0 ? Busqueda::Encontrada : Busqueda::FalloPool;
}

bool forma_esfuerzos(int& d1, int& d2, int& d3) {
  // The three sizes are set before any test, so they are usable as 1 x 1 x 1 even when the result
  // is false.
  d1 = d2 = d3 = 1;
  TablaE IGRU;
  if (busca_tabla("IGRU", IGRU) != Busqueda::Encontrada || IGRU.nf < 4) return false;
  // The group count is held to the columns IGRU has, planes included, so that ESNFNC is not asked
  // for groups beyond the table.
  const int NGE = std::min(core::TAMMODELO.NumGrupos, IGRU.nc * std::max(IGRU.np, 1));
  int ncomp = 0, nend = 0, tcomp = 0, npts = 0;
  if (ESNFNC("Esfuerzos", IGRU, NGE, ncomp, nend, tcomp, npts) != 0) return false;
  d1 = std::max(ncomp, 1);
  d2 = std::max(nend, 1);
  d3 = std::max(core::TAMMODELO.NumElementos, 1);
  return true;
}

// ---- the three updates ------------------------------------------------------------------

int MCOOR_A(int s, double f) {
  // The result after a fatal report is 0, the same as on success, so the result alone does not
  // tell a caller that the coordinates were left alone.
  auto fatal = [] {
    core::ErrorIrrecuperable("MCOOR_A");
    return 0;
  };
  // The data are always those of the pool, so they are looked for there.
  TablaD COOR, DE;
  TablaE NUDI, NECU;
  switch (busca_tabla("COOR", COOR)) {
    case Busqueda::FalloPool: return fatal();
    case Busqueda::Ausente: return falta_informacion("coordenadas", "COOR");
    case Busqueda::Encontrada: break;
  }
  switch (busca_tabla("NUDI", NUDI)) {
    case Busqueda::FalloPool: return fatal();
    case Busqueda::Ausente: return falta_informacion("coordenadas", "NUDI");
    case Busqueda::Encontrada: break;
  }
  const std::string de = nombre_familia("DE", s);
  switch (busca_tabla(de, DE)) {
    case Busqueda::FalloPool: return fatal();
    case Busqueda::Ausente: return falta_informacion("desplazamientos", de);
    case Busqueda::Encontrada: break;
  }
  switch (busca_tabla("NECU", NECU)) {
    case Busqueda::FalloPool: return fatal();
    case Busqueda::Ausente:
      core::AVISOS_T("ATENCION_NoA", "Faltan desplazamientos (NECU)");
      // A missing NECU gets both the notice and the fatal report, but the lambda's 0 is dropped
      // and the result is 1, as for the other missing arrays.
      fatal();
      return 1;
    case Busqueda::Encontrada: break;
  }
  const int NU = COOR.nf;
  // At most three coordinates per node move, and no more than COOR has columns.
  const int ndim = std::clamp(core::GDLNUDO.CoordsNudo, 1, std::min(3, COOR.nc));
  const int ncols = std::min(ndim, NECU.nc);
  const std::size_t neq = DE.size();
  const std::size_t nnum = NUDI.size();
  for (std::size_t i = 0; i < nnum; ++i) {
    // NUDI gives the internal row of a node, which indexes both COOR and NECU. Entries of 0 are
    // numbers without a node. Each row must occur once at most in NUDI, or its displacement would
    // be added twice.
    const int node = NUDI.p[i];
    if (node < 1 || node > NU || node > NECU.nf) continue;
    for (int k = 1; k <= ncols; ++k) {
      const int q = NECU(node, k);
      // Restrained freedoms have negative equation numbers and are passed over. Equation numbers
      // start at 1: with q = 7, f = 0.5 and DE.p[6] = 0.02, the coordinate grows by 0.01.
      if (q > 0 && static_cast<std::size_t>(q) <= neq) COOR(node, k) += f * DE.p[q - 1];
    }
  }
  return 0;
}

int MDESP_A(int s) {
  const std::string de = nombre_familia("DE", s);
  TablaD DE, DESP;
  switch (busca_tabla(de, DE)) {
    case Busqueda::FalloPool:
      core::ErrorIrrecuperable("MDESP_A");
      return 0;
    case Busqueda::Ausente: return faltan("desplazamientos", de);
    case Busqueda::Encontrada: break;
  }
  // Unlike the state's DE, the accumulated array is the driver's duty to create first, so its
  // absence counts as fatal and not as a notice.
  if (busca_tabla("DESP_A", DESP) != Busqueda::Encontrada) {
    core::ErrorIrrecuperable("MDESP_A");
    return 0;
  }
  // A negative equation count is raised to 0 before the cast; as an unsigned size it would be huge
  // and drop out of the minimum.
  const std::size_t n = std::min({DE.size(), DESP.size(),
                                  static_cast<std::size_t>(std::max(core::TAMMODELO.NumEcuaciones, 0))});
  for (std::size_t i = 0; i < n; ++i) DESP.p[i] += DE.p[i];
  return 0;
}

int MESF_A(int s) {
  const std::string es = nombre_familia("ES", s);
  TablaD ES, ESF;
  switch (busca_tabla(es, ES)) {
    case Busqueda::FalloPool:
      core::ErrorIrrecuperable("MESF_A");
      return 0;
    case Busqueda::Ausente: return faltan("esfuerzos", es);
    case Busqueda::Encontrada: break;
  }
  if (busca_tabla("ESF_A", ESF) != Busqueda::Encontrada) {
    core::ErrorIrrecuperable("MESF_A");
    return 0;
  }
  const std::size_t n = std::min(ES.size(), ESF.size());
  // The increment is added on each call, so calling twice for one state counts its forces twice.
  for (std::size_t i = 0; i < n; ++i) ESF.p[i] += ES.p[i];
  return 0;
}

}  // namespace analysis

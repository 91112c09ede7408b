// The node information service: InfNudos looks the node arrays up on every
// call and einf_nudos answers from them and from the node tables.
#include "model/node_info.hpp"

#include <algorithm>
#include <initializer_list>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_notices.hpp"
#include "model/info_services.hpp"

namespace model {

using namespace core::literals;

void LiberaTablasNudos() { TABLAS_NUDOS = TablasNudos{}; }

namespace {

using info_notices::notice;
using info_notices::num;
std::string S(std::string_view t) { return std::string(t); }

int failed(std::initializer_list<std::string> lines) {
  notice("SEGUIR", lines);
  core::AVISOS_T("ATENCION_NoA", "En Información de nudos (einf_nudos)"_l1);
  return 1;
}
int bad_node(std::string_view o, int NUDO) {
  return failed({"En Informacion de nudos", "Orden: " + S(o) + ", nudo " + num(NUDO, 5) + S(" no válido"_l1)});
}
// An array the order reads does not exist.
int missing(std::string_view o, std::string_view name) {
  if (core::FICHSES.IFERR > 0) {
    core::write_fmt(core::FICHSES.IFERR, "(A)", {" ** ERROR ** en InfNudos"});
    core::write_fmt(core::FICHSES.IFERR, "(A)", {"    Orden *" + S(o) + S("* no válida. No existe "_l1) + S(name)});
  }
  return 1;
}
int no_room(std::string_view o) {
  return failed({"En Informacion de nudos", "Orden: " + S(o) + " sin espacio para el resultado"});
}

}  // namespace

int einf_nudos(int NUDO, std::string_view order4, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, const DatosNudos& d) {
  const std::string o = orden4(order4);
  // Node numbers run 1..largest number: the rows of the program's model.
  const std::size_t largest = std::min(d.NUDI.size(), static_cast<std::size_t>(std::max(d.filas, 0)));
  const bool in_range = NUDO >= 1 && static_cast<std::size_t>(NUDO) <= largest;
  const std::size_t n = in_range ? static_cast<std::size_t>(NUDO - 1) : 0;
  // The node's internal index, 0 when no node has the number.
  const int j = in_range ? std::max(d.NUDI[n], 0) : 0;
  const std::size_t rows = static_cast<std::size_t>(d.filas);
  const auto coor = [&](std::size_t row, int c) { return d.COOR[row + static_cast<std::size_t>(c - 1) * rows]; };
  const auto necu = [&](int k) { return d.NECU[n + static_cast<std::size_t>(k - 1) * rows]; };

  if (o == "NUDI") {
    // Any number up to the largest one: a number no node has answers 0.
    if (!in_range) return bad_node(o, NUDO);
    if (IRES.empty()) return no_room(o);
    IRES[0] = d.NUDI[n];
    return 0;
  }
  if (o == "TIPN" && CRES.size() >= 4 && CRES.compare(0, 4, "VECT") == 0) {
    // The type of every number at once; -1 for a number no node has.
    const std::optional<std::vector<std::int32_t>>& t = TABLAS_NUDOS.TipoNudo;
    for (std::size_t m = 0; m < IRES.size(); ++m) {
      const int jm = m < largest ? std::max(d.NUDI[m], 0) : 0;
      IRES[m] = jm == 0 ? -1 : t && static_cast<std::size_t>(jm) <= t->size() ? (*t)[static_cast<std::size_t>(jm - 1)] : 1;
    }
    return 0;
  }
  if (o == "REST" && CRES.size() >= 4 && CRES.compare(0, 4, "VECT") == 0) {
    // The restraints of every number at once, six entries a number; -1 in
    // all six for a number no node has.
    if (!d.hay_NECU) return missing(o, "NECU");
    const std::size_t M = IRES.size() / 6;
    for (std::size_t m = 0; m < M; ++m) {
      const bool node = m < largest && d.NUDI[m] > 0;
      for (int k = 1; k <= 6; ++k)
        IRES[m + static_cast<std::size_t>(k - 1) * M] =
            !node ? -1 : k > d.gdl ? 0 : d.NECU[m + static_cast<std::size_t>(k - 1) * rows] <= 0 ? 1 : 0;
    }
    return 0;
  }
  if (o != "NU  " && o != "NDIM" && j == 0) return bad_node(o, NUDO);

  if (o == "TIPN" || o == "RIGN") {
    if (IRES.empty()) return no_room(o);
    // The tables hold one entry per node by internal index.
    const std::optional<std::vector<std::int32_t>>& t =
        o == "TIPN" ? TABLAS_NUDOS.TipoNudo : TABLAS_NUDOS.RigNudo;
    if (t && static_cast<std::size_t>(j) <= t->size()) {
      IRES[0] = (*t)[static_cast<std::size_t>(j - 1)];
    } else if (o == "TIPN") {
      IRES[0] = 1;
    } else {
      return missing(o, "RigNudo");
    }
  } else if (o == "COOR") {
    const bool vect = CRES.size() >= 4 && CRES.compare(0, 4, "VECT") == 0;
    if (vect) {
      // The whole table, row by node number.
      if (DRES.size() < rows * static_cast<std::size_t>(d.coords)) return no_room(o);
      for (int c = 1; c <= d.coords; ++c)
        for (std::size_t r = 0; r < rows; ++r) DRES[r + static_cast<std::size_t>(c - 1) * rows] = coor(r, c);
    } else {
      if (DRES.size() < static_cast<std::size_t>(d.coords)) return no_room(o);
      for (int c = 1; c <= d.coords; ++c) DRES[static_cast<std::size_t>(c - 1)] = coor(n, c);
    }
  } else if (o == "CX  " || o == "CY  " || o == "CZ  ") {
    const int c = o[1] - 'X' + 1;
    if (DRES.empty()) return no_room(o);
    if (c > d.coords) return bad_node(o, NUDO);
    DRES[0] = coor(n, c);
  } else if (o == "GDLN" || o == "REST" || o == "RESC") {
    if (!d.hay_NECU) return missing(o, "NECU");
    if (o == "RESC") {
      // The names of the restrained degrees of freedom, run together.
      std::string names;
      for (int k = 1; k <= std::min(d.gdl, 6); ++k)
        if (necu(k) <= 0) names += NOMGDL[k - 1];
      if (CRES.size() < 12) CRES.resize(12, ' ');
      CRES.replace(0, 12, core::padded(names, 12));
    } else {
      if (IRES.size() < static_cast<std::size_t>(d.gdl)) return no_room(o);
      for (int k = 1; k <= d.gdl; ++k)
        IRES[static_cast<std::size_t>(k - 1)] = o == "GDLN" ? necu(k) : (necu(k) <= 0 ? 1 : 0);
    }
  } else {
    return failed({"En Informacion de nudos", "Orden: " + o + S(" no válida"_l1)});
  }
  return 0;
}

int InfNudos(int NUDO, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
             std::string& CRES) {
  const std::string o = orden4(order);
  // The caller's prefix comes back on every return.
  GuardaPrefijo prefix;
  if (!prefix.ok()) return 1;

  RegistroServicio reg("NUDS", RegMem::Nudos);
  PosicionArray nudi, coor, necu;
  // NUDI belongs to the analysis data set; COOR and NECU to the program's model.
  const auto look_up = [&]() -> int {
    if (prefix.poner(ConjuntoUlvo) != 0 || reg.busca("NUDI", nudi, true) != 0) return 1;
    if (prefix.poner(ConjuntoVortane) != 0 || reg.busca("COOR", coor, true) != 0) return 1;
    return reg.busca("NECU", necu, false);
  };
  bool ends = false;
  if (PasoMemoria(reg, o, ModoCIM::Registrar, true, look_up, ends) != 0) return 1;
  if (ends) return 0;

  DatosNudos d;
  d.NUDI = std::span<const std::int32_t>(core::IA(nudi.pos), static_cast<std::size_t>(nudi.nf) * nudi.nc * nudi.np);
  d.filas = coor.nf;
  d.coords = std::min(core::GDLNUDO.CoordsNudo, coor.nc);
  d.COOR = std::span<const double>(core::DA(coor.pos), static_cast<std::size_t>(coor.nf) * coor.nc);
  if (necu.existe && necu.nf == coor.nf) {
    d.hay_NECU = true;
    d.gdl = std::min(core::GDLNUDO.GdlNudo, necu.nc);
    d.NECU = std::span<const std::int32_t>(core::IA(necu.pos), static_cast<std::size_t>(necu.nf) * necu.nc);
  }
  if (prefix.restaurar() != 0) return 1;
  return einf_nudos(NUDO, o, IRES, DRES, CRES, d);
}

}  // namespace model

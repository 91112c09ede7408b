// The mesh generator's definition of a shape model: MGENFICH and EGENFICH.
#include "design/mesh_file.hpp"

#include <algorithm>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/units.hpp"
#include "design/reader_support.hpp"
#include "model/mesh_input.hpp"

namespace design {

// Writes the whole definition in the fixed order of its blocks. Single writes are not checked: the
// status comes from the unit at the end.
int EGENFICH(int unit, int nSE, int nN, int NSIST, int TIMP, int OREN, TablaEnteros INF_SE, PuntosPlano COOR_SE) {
  core::write_record(unit, ">TITULO");
  core::write_record(unit, "   Modelo");
  core::write_record(unit, ">DATOS DE CONTROL");
  core::write_fmt(unit, "('   NSUP=',I5,'   NNUD=',I5,'  NSIST=',I5)", {nSE, nN, NSIST});
  core::write_fmt(unit, "('   TIMP=',I5,'   OREN=',I5,'  TSAL= ',A)", {TIMP, OREN, "ULVO"});
  core::write_record(unit, ">SISTEMAS DE COORDENADAS");
  core::write_record(unit, ">COORDENADAS");
  // One format for all the lines of a block: each line is a reversion of it.
  std::vector<core::FmtArg> items;
  // The list serves both blocks, so it takes the larger need: 10 nodes and 4 superelements give
  // max(30, 60) = 60.
  items.reserve(static_cast<std::size_t>(std::max(3 * nN, 15 * nSE)));
  for (int k = 1; k <= nN; ++k) {
    items.emplace_back(k);
    items.emplace_back(COOR_SE.x(k));
    items.emplace_back(COOR_SE.y(k));
  }
  // Three items fill one line, so 2 nodes pass 6 items and give 2 lines.
  if (nN > 0) core::write_fmt(unit, "(' 0',I5,3X,E13.6,3X,E13.6)", items);
  core::write_record(unit, ">DATOS DE SUPERELEMENTOS");
  items.clear();
  for (int e = 1; e <= nSE; ++e) {
    // Columns 12 and 13 go ahead of 1 to 11. Each superelement must add exactly 3 + 11 + 1 = 15
    // items to match 15I4, or every later line shifts.
    for (int v : {e, INF_SE.at(e, 12), INF_SE.at(e, 13)}) items.emplace_back(v);
    for (int j = 1; j <= 11; ++j) items.emplace_back(INF_SE.at(e, j));
    items.emplace_back(INF_SE.at(e, 14));
  }
  if (nSE > 0) core::write_fmt(unit, "(15I4)", items);
  // Flushed before the status is read, so that a failure met while flushing can still count.
  core::flush_unit(unit);
  return core::unit_write_error(unit);
}

void MGENFICH() {
  const auto falla = [] { core::ErrorIrrecuperable("MGENFICH"); };
  int unit = 0;
  if (model::UnidadDefinicionMalla(unit) != 0) {
    // Without its own file the generator would read the previous design's.
    error({" **ERROR**"});
    error({"   No se puede abrir el archivo ", model::RutaFicheroMalla(model::kFicheroDefinicionMalla)});
    return falla();
  }
  core::rewind_unit(unit);
  TablaEnteros se;
  PuntosPlano coor;
  // EGENFICH reads INF_SE up to column 14, so a narrower table is refused. The counts written are
  // the tables' own extents, se.nf and coor.cap.
  if (!busca_tabla("INF_SE", se) || se.nc < 14 || !busca_puntos("COOR_SE", coor)) return falla();
  if (const int rc = EGENFICH(unit, se.nf, coor.cap, 0, 1, 0, se, coor); rc != 0) {
    error({" **ERROR**"});
    error({"   Error de escritura en ", model::RutaFicheroMalla(model::kFicheroDefinicionMalla), rc});
    // The unit stays open between updates, so the status is cleared once reported, or the next
    // update could take it for its own.
    core::clear_unit_write_error(unit);
    return falla();
  }
}

}  // namespace design

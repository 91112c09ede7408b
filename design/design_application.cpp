// Applying a design to the model: IntOA and OintOA.
#include "design/design_application.hpp"

#include <string>

#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/coordinates_applied.hpp"
#include "design/design_state.hpp"
#include "design/properties_applied.hpp"
#include "design/shape_models.hpp"
#include "design/transformation.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "model/lengths.hpp"
#include "results/conversion.hpp"

namespace design {

void OintOA(int& transformation, int& properties, int& coordinates, int& shape, int& materials) {
  transformation = properties = coordinates = shape = materials = 0;
  int flag = 0;
  if (core::EXISTE("VOPT", flag) != 0) return core::ErrorIrrecuperable("OintOA");
  // Whether VOPT holds the design is the normalisation's to say, not a value of it.
  if (flag == 1 && ESTADO_DISENO.VOPTNormalizado != 0) transformation = 1;

  std::int32_t npd = 0, ncd = 0, nmd = 0;
  if (core::LECMDE_1("NPD", npd) != 0) return core::ErrorIrrecuperable("OintOA");
  if (npd > 0) properties = 1;
  if (core::LECMDE_1("NCD", ncd) != 0) return core::ErrorIrrecuperable("OintOA");
  if (ncd > 0) {
    coordinates = 1;
    if (core::padded(input::ParamsCP.TIPP_OPT, 3).substr(0, 3) == "DOF") shape = 1, coordinates = 0;
  }
  if (core::LECMDE_1("NMD", nmd) != 0) return core::ErrorIrrecuperable("OintOA");
  if (nmd > 0) materials = 1;
}

void IntOA() {
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return core::ErrorIrrecuperable("IntOA");

  // A step that fails ends the application there: the steps after it would
  // work on a model it left half made.
  const auto fallo = [] { return core::STATUS != 0; };
  int transformation = 0, properties = 0, coordinates = 0, shape = 0, materials = 0;
  OintOA(transformation, properties, coordinates, shape, materials);
  if (fallo()) return;
  if (transformation != 0) MTRSXD();
  if (fallo()) return;
  if (properties != 0) MAPROE();
  if (fallo()) return;
  if (coordinates != 0) {
    MACOOR();
    if (fallo()) return;
    results::MCI_VTUL();
    if (fallo()) return;
  }
  if (shape != 0) {
    DF_ACTUA();
    if (fallo()) return;
    results::MCI_VTUL();
    if (fallo()) return;
  }
  if (coordinates != 0 || shape != 0 || ESTADO_DISENO.LongitudesCalculadas == 0) {
    model::MLONG();
    if (fallo()) return;
    ESTADO_DISENO.LongitudesCalculadas = 1;
  }
  if (materials != 0) MAPROM();
}

}  // namespace design

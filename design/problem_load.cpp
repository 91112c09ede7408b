// The load of a design problem.
#include "design/problem_load.hpp"

#include <string>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/design_state.hpp"
#include "design/variables.hpp"
#include "input/design_run.hpp"
#include "input/option_listings.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model_input/line_grammar.hpp"

namespace design {

using namespace core::literals;

// Loads a design problem in stages that talk through STATUS: options first, then the data and
// variables of the problem kind, then the genetic algorithm's data, and last the compaction of the
// pool. A stage that leaves STATUS nonzero stops those after it.
void datos_vt() {
  model_input::BarraEstado("Cargando datos optimización..."_l1);

  // The options live in the program's data set; the design variables are
  // made where every subsystem sees them.
  core::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.set(input::kPrefijoDatos1, input::kPrefijoDatos2) != 0) {
    core::ErrorIrrecuperable("datos_vt");
    return;
  }
  if (input::LECCONF(core::trimmed(core::FICHSES.NFENT)) == 1) input::ESCOPT();
  if (core::STATUS != 0) return;
  if (prefix.set("####", "####") != 0) {
    core::ErrorIrrecuperable("datos_vt");
    return;
  }

  // Padded so that a short identifier still compares at full width; the "CIM" and "VA" tests look
  // at the beginning only.
  const std::string id = core::padded(input::ParamsCP.IDPU, 4);
  if (id == "TOEF") {
    datosg_vt();
    if (core::STATUS == 0) input::DatosTOEF();
  } else if (id.starts_with("CIM") || id.starts_with("VA")) {
    // The problem's own data come before the design variables here, whereas "TOEF" makes the
    // variables first.
    core::call_hook(HOOKS.Datos_PU);
    if (core::STATUS == 0) datosg_vt();
    if (core::STATUS == 0) core::call_hook(HOOKS.Variables_PU);
  } else {
    core::AVISOS_T("ATENCION", " Identificador problema: " + id + std::string(" no válido"_l1));
    core::STATUS = 1;
    return;
  }
  if (core::STATUS != 0) return;

  if (core::padded(input::ParamsCP.TIPEJ, 8) == "OPT_AG  ") {
    core::call_hook(HOOKS.LecDatosAG);
    if (core::STATUS != 0) return;
    core::call_hook(HOOKS.LimVarAG);
    if (core::STATUS != 0) return;
  }

  // Kept last because compaction can move arrays that the earlier stages still use.
  if (core::COMPAD() != 0) core::ErrorIrrecuperable("datos_vt");
}

}  // namespace design

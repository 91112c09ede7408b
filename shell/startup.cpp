/*
 * Puts the module states at their start values and creates the named pool arrays that hold the
 * orders. IniVortane runs the sequence: clocks, colours and files first, then the pool, the state
 * resets, the work-file table, the order arrays and the view modules. The small resets write
 * straight into shared blocks such as core::ESTADO and core::TAMMODELO and report nothing, while
 * steps that can fail hand the routine's name to core::ErrorIrrecuperable and leave at once. The
 * order matters, because the arrays need a running pool and the map counters pass unchanged
 * through IniEstadoGeneral.
 */
#include "shell/startup.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "analysis/analysis_state.hpp"
#include "checks/concrete_members.hpp"
#include "core/colors.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/work_files.hpp"
#include "design/design_state.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/isolines.hpp"
#include "optimisation/method_state.hpp"
#include "shell/windows.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/graph_settings.hpp"
#include "input/data_line.hpp"
#include "input/configuration.hpp"
#include "input/files.hpp"
#include "input/number_lists.hpp"
#include "input/options.hpp"
#include "model/node_info.hpp"
#include "results/listing_orders.hpp"
#include "view3d/model_view.hpp"
#include "view3d/view_state.hpp"

namespace shell {

namespace {

struct OrderArray {
  std::string_view name;
  int elements;
};

// The integer order arrays of one element, then the two groups of text
// arrays, in their order of creation.
constexpr std::array<std::string_view, 4> kIntegerOrders{"IMRO", "IMRD", "REPG", "ILLA"};
constexpr std::array<OrderArray, 3> kTextOrders25{{{"OSIS", 25}, {"OOPT", 25}, {"OFDA", 25}}};
constexpr std::array<OrderArray, 4> kTextOrders15{{{"OIAO", 15}, {"ODER", 15}, {"OSOP", 15}, {"ORDA", 15}}};

// The position that CREA returns is dropped; later users look the array up again by name, as
// fill_stars does with BUSCA.
bool create(std::string_view name, std::string_view type, int elements) {
  int pos = 0;
  return core::CREA(name, type, elements, 1, 1, pos) == 0;
}

// Every element of a 4-character text array becomes "****".
bool fill_stars(const OrderArray& a) {
  int pos = 0;
  if (core::BUSCA(a.name, pos) == 1) return false;
  // Exactly four bytes go into each element, so no terminating null is written and the next
  // element is not touched.
  for (int i = 0; i < a.elements; ++i) std::memcpy(core::CHA(pos + i), "****", 4);
  return true;
}

}  // namespace

void IniEstadoGeneral() {
  core::Estado& e = core::ESTADO;
  // The whole block is replaced below, so the image counter and the three map cycles are carried
  // across it. Without this a reset would restart the result-map cycles.
  const int images = e.ContadorImagenes, displacements = e.CicloDesplazamientos,
            nodal_forces = e.CicloFuerzasNudos, reactions = e.CicloReacciones;
  e = core::Estado{};
  e.ContadorImagenes = images;
  e.CicloDesplazamientos = displacements;
  e.CicloFuerzasNudos = nodal_forces;
  e.CicloReacciones = reactions;
  // The function windows' histories start empty: no trial point of the
  // solver holds their iteration counter.
  core::ESTADO_OPTIM.EVPRUEBA = 0;
}

void IniEstadoOptimizacion() { core::ESTADO_OPTIM = core::EstadoOptimizacion{}; }

void IniContadores() {
  core::ESTADO.ContadorImagenes = 0;
  // The cycle is advanced before it is used: from -1 the first displacement map is component 0,
  // while the other two cycles go from 0 to component 1.
  core::ESTADO.CicloDesplazamientos = -1;
  core::ESTADO.CicloFuerzasNudos = 0;
  core::ESTADO.CicloReacciones = 0;
}

void IniTamModelo() {
  core::TAMMODELO = core::TamModelo{};
  core::GDLNUDO = core::GdlNudo{};
  core::IniEstadoModelo();
  view3d::IniEscalaCargas();
  analysis::LiberaAnalisis();
  model::LiberaTablasNudos();
  checks::IniComprobacionesHormigon();
}

void iniOrdenes() {
  auto fail = [] { core::ErrorIrrecuperable("iniOrdenes"); };

  for (std::string_view name : kIntegerOrders)
    if (!create(name, "E", 1)) return fail();
  for (const OrderArray& a : kTextOrders25)
    if (!create(a.name, "A", a.elements)) return fail();

  results::clear_listing_orders();
  analysis::OrdenAnalisis("NADA");

  for (const OrderArray& a : kTextOrders15)
    if (!create(a.name, "A", a.elements)) return fail();
  if (!create("KRES", "E", 1)) return fail();

  // Writing values has to wait until the arrays exist. Of the integer arrays, ILLA alone gets a
  // value here.
  if (core::ESCMDE_1("ILLA", 1) == 1) return fail();
  for (const OrderArray& a : kTextOrders25)
    if (!fill_stars(a)) return fail();
  for (const OrderArray& a : kTextOrders15)
    if (!fill_stars(a)) return fail();
}

void IniVortane() {
  auto fail = [] { core::ErrorIrrecuperable("IniVortane"); };

  // Until the standard files are open, a notice is only a box.
  core::FICHSES.IFERR = -1;

  core::TIEMPOS("INICIAL");
  core::TIEMPOS("MPSIST");

  core::IniColores();

  input::iniFichsES("FEnt");
  input::repopa();

  // The pool must be started and its prefix set before CABG, REFU and the order arrays are created
  // in it.
  core::INIMD();
  if (core::PONPREF("####", "####") == 1) return fail();

  IniTamModelo();

  int pos = 0;
  if (core::CREA_C("CABG", "A", 1, 1, 1, pos) == 1) return fail();
  if (core::CREA_C("REFU", "A", 1, 1, 1, pos) == 1) return fail();

  IniEstadoGeneral();
  IniEstadoOptimizacion();
  design::IniEstadoDiseno();
  optimisation::IniEstadoMetodos();
  genetic::IniOptimIso();
  genetic::IniParamAG();

  core::UNIMD();

  // The table is placed in the temporary folder, so CARPETAS must be filled by this point.
  if (core::INICIF("VORT", input::CARPETAS.DirTemporales) == 1) return fail();

  view3d::LimSeleccion();
  iniOrdenes();
  input::LecturaConfig();

  IniControlGeneral();
  view3d::IniVistaModelo();
  graphs::IniConsolaGraficos();
  graphs::IniFunciones();
  view3d::IniTextosModelo();

  // IniEstadoGeneral above kept whatever the counters held; this call gives them their real start
  // values.
  IniContadores();

  input::IniListas();
  input::IniLectorDatos();
}

}  // namespace shell

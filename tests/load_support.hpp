// What a load of a design problem needs around it outside the program, as
// the tests and the benchmarks drive it: the evaluation processor's order
// tables and the readers that the load's driver calls, installed as the
// shell installs them (the analysis at load time numbers the equations
// only).
#pragma once

#include <string_view>
#include <utility>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/array_helpers.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/design_application.hpp"
#include "design/links.hpp"
#include "model_input/design_characteristics.hpp"
#include "model_input/reader.hpp"
#include "results/conversion.hpp"
#include "results/data_listing.hpp"

namespace load_support {

// The order tables of the evaluation processor, as the start-up makes them:
// the text tables filled with "****", the integer ones of one item.  false
// when the pool refused one.
inline bool crea_tablas_evaluacion() {
  for (std::string_view name : {"IMRO", "IMRD", "REPG", "ILLA", "KRES"}) {
    int pos = 0;
    if (core::CREA_C(name, "E", 1, 1, 1, pos) != 0) return false;
  }
  for (auto [name, n] : {std::pair<std::string_view, int>{"OSIS", 25}, {"OOPT", 25}, {"OFDA", 25}, {"OIAO", 15},
                         {"ORDA", 15}}) {
    int pos = 0;
    if (core::CREA_C(name, "A", n, 1, 1, pos) != 0) return false;
    for (int i = 0; i < n; ++i) core::put_field(core::CHA(pos + i), 4, "****");
  }
  return true;
}

// The load's readers on the hooks, as the shell installs them; with
// applies_design, IntOA too (applying the initial design at the load's end).
inline void instala_lectores(bool applies_design) {
  core::Hooks& h = core::HOOKS;
  h.LECDAT = [](int report) { model_input::LECDAT(report); };
  h.ULVOAN = [](int) {
    analysis::OrdenAnalisis("NADA");
    analysis::PasosAnalisis[1] = 1;
    analysis::ULVOAN(0);
  };
  h.UlvoEscDatos = [] { results::UlvoEscDatos(); };
  h.ECARDI = [] { model_input::ECARDI(); };
  h.MDIOA = [] { design::MDIOA(); };
  h.MDIAO = [] { design::MDIAO(); };
  if (applies_design) h.IntOA = [] { design::IntOA(); };
  h.MCI_ULVT = [] { results::MCI_ULVT(); };
  h.MCIA_ULVT = [] { results::MCIA_ULVT(); };
  h.MCIR_ULVT = [] { results::MCIR_ULVT(); };
}

}  // namespace load_support

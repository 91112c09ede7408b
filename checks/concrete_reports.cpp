// The units factors, the units-system guard and the report writers of the
// reinforced-concrete checks.
#include "checks/concrete_reports.hpp"

#include "checks/concrete_bending.hpp"
#include "core/state.hpp"
#include "input/problem_control.hpp"

namespace checks {

int factores_hormigon(FactoresHormigon& f) {
  // The order is length, force, area, stress, moment; all are doubles, so a swap would compile.
  return UNI_H(f.longitud, f.fuerza, f.area, f.tension, f.momento);
}

// The copy is taken before the body overwrites SISUNI. Nested guards therefore unwind correctly,
// each restoring what it found.
GuardaSistemaUnidades::GuardaSistemaUnidades(std::string_view system) : saved_(input::ParamsCP.SISUNI) {
  input::ParamsCP.SISUNI = std::string(system);
}

GuardaSistemaUnidades::~GuardaSistemaUnidades() { input::ParamsCP.SISUNI = saved_; }

void informe(int unit, std::initializer_list<std::string_view> headings, std::initializer_list<DatoInforme> data) {
  // Headings go first, one line each.
  for (std::string_view h : headings) core::write_list(unit, {h});
  for (const auto& [label, value] : data) core::write_list(unit, {label, value});
}

}  // namespace checks

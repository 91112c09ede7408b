// What the reinforced-concrete checks share: the units factors of the
// caller's system, the guard that sets a units system for the length of a
// call, and the writers of their report lines.
//
// The section checks take the caller's values (units system "mt" or
// "mkp"), compute in metre, kilopond, kp/m² and kp·m, and give their results
// back in the caller's units; the factors of UNI_H turn one into the other.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/format.hpp"

namespace checks {

// The five factors of UNI_H: one caller's unit of each magnitude in
// internal units.
struct FactoresHormigon {
  double longitud = 1, fuerza = 1, area = 1, tension = 1, momento = 1;
};

// UNI_H into the record: 0, or 1 after its report (the factors are then
// not to be used).
int factores_hormigon(FactoresHormigon& f);

// Sets the units system of the problem for the life of the object and puts
// back the one it found on every way out.
class GuardaSistemaUnidades {
 public:
  explicit GuardaSistemaUnidades(std::string_view system);
  ~GuardaSistemaUnidades();
  GuardaSistemaUnidades(const GuardaSistemaUnidades&) = delete;
  GuardaSistemaUnidades& operator=(const GuardaSistemaUnidades&) = delete;

 private:
  std::string saved_;
};

// One label and its value of a report.
using DatoInforme = std::pair<std::string_view, core::FmtArg>;

// The heading lines, then one list-directed line per label and value, on
// the unit.
void informe(int unit, std::initializer_list<std::string_view> headings, std::initializer_list<DatoInforme> data);

}  // namespace checks

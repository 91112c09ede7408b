// Units systems: the unit of each magnitude in each system and the factors
// between units.
//
// Eight systems ("SI", "mkp", "cmkp", "mt", "mkN", "cmkN", "mmkN", "US-B")
// express eight magnitudes ("LONGITUD", "AREA", "MOD_RESI", "MOM_INER",
// "PESO_UL", "FUERZA", "TENSION", "PESO_ESP") in 45 distinct units.  Unit
// texts are compared exactly (8 characters, blank-padded): upper and lower
// case differ, so "CM" is no unit.  A factor multiplies a value given in one
// unit to express it in another; from newtons into kiloponds or tonnes a
// newton counts as 0.102 kp, so N -> kp (0.102) and kp -> N (9.8) are not
// inverse.
//
// The record UNIDADES holds the 6-character labels of the current system
// that listings and dialogs print beside numbers; the control-block reader
// fills it (EtiquetasUnidades).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace input {

// The 8-character unit in which system (<= 4 characters) expresses magnitude
// (<= 8).  1 when either is too long or undefined: unit is left unchanged and
// the notices of the fault and "En UNISIS" are sent.
int UNISIS(std::string_view system, std::string_view magnitude, std::string& unit);

// factor = the factor from unit (<= 8 characters) to the unit of the same
// magnitude in system (<= 4); 1.0 when unit already is the system's unit.
// Errors are fatal (ErrorIrrecuperable "FACSIS" or "FACUNI"); factor is then
// left unchanged and the result is 1.
int FACSIS(std::string_view unit, std::string_view system, double& factor);

// factor = size(input) / size(output) of two units of one magnitude; equal
// texts give 1.0 without further checks.  Errors are fatal ("FACUNI").
int FACUNI(std::string_view input_unit, std::string_view output_unit, double& factor);

// values(rows x columns) *= FACUNI(input, output), in place; nothing when the
// units are equal or rows or columns is not positive.  Errors are fatal
// ("CAMUNI", "FACUNI").  values must hold rows * columns numbers.
int CAMUNI(std::span<double> values, int rows, int columns, std::string_view input_unit,
           std::string_view output_unit);

namespace detail {
template <std::size_t N>
std::array<std::string, N> blank_labels() {
  std::array<std::string, N> labels;
  labels.fill(std::string(6, ' '));
  return labels;
}
}  // namespace detail

// Labels of the current units system, each 6 characters, blank-padded.
struct Unidades {
  using Label = std::string;
  Label ANGULO = "      ";       // "rad"
  Label TEMPERATURA = "      ";  // "ºC"
  Label DILATACION = "      ";   // thermal expansion coefficient, "m/m ºC"
  Label LONGITUD = "      ";
  Label FUERZA = "      ";
  Label MOMENTO = "      ";
  Label TENSION = "      ";
  Label AREA = "      ";
  Label MOM_INER = "      ";  // second moment of area
  Label MOD_RESI = "      ";  // section modulus
  Label PESO_ESP = "      ";  // specific weight
  Label MOMENTO2 = "      ";  // second copy of the moment label
  // Element end forces: force x3, then moment x3.
  std::array<Label, 6> ESFUERZOS = detail::blank_labels<6>();
  // Nodal forces and reactions: force x3, then moment x3.
  std::array<Label, 6> FUERZAS_NUDO = detail::blank_labels<6>();
  // Displacements: length x3, then "rad" x3.
  std::array<Label, 6> DESPLAZAMIENTOS = detail::blank_labels<6>();
  // By the number of the section or material property shown (element 0 is property 1).
  std::array<Label, 22> PROPIEDADES = detail::blank_labels<22>();
};
inline Unidades UNIDADES;

}  // namespace input

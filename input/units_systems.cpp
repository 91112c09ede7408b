// Units systems: which unit each system uses for each magnitude, and the
// factors between units of one magnitude.
//
// The known units are exactly the texts of the system table; each is made of
// a length unit (metre, centimetre, millimetre, inch) and, for the loads, a
// force unit (newton, kilonewton, kilopond, tonne, pound).  A unit's
// composition is that of the first system that uses it, so the factor
// between two units is the ratio of their force sizes times the ratio of
// their length sizes to the magnitude's power.
#include "input/units_systems.hpp"

#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace input {

namespace {

constexpr std::size_t kUnitChars = 8;
constexpr std::size_t kSystemChars = 4;
constexpr std::size_t kMagnitudeChars = 8;
constexpr int kSystems = 8;
constexpr int kMagnitudes = 8;

constexpr std::array<std::string_view, kMagnitudes> kMagnitudeNames{
    "LONGITUD", "AREA", "MOD_RESI", "MOM_INER", "PESO_UL", "FUERZA", "TENSION", "PESO_ESP"};

constexpr std::array<std::string_view, kSystems> kSystemNames{"SI",   "mkp",  "cmkp", "mt",
                                                              "mkN",  "cmkN", "mmkN", "US-B"};

// The unit of each magnitude (columns in the order of kMagnitudeNames) in
// each system (rows in the order of kSystemNames).
constexpr std::array<std::array<std::string_view, kMagnitudes>, kSystems> kSystemUnits{{
    {"m", "m2", "m3", "m4", "N/m", "N", "N/m2", "N/m3"},
    {"m", "m2", "m3", "m4", "kp/m", "kp", "kp/m2", "kp/m3"},
    {"cm", "cm2", "cm3", "cm4", "kp/cm", "kp", "kp/cm2", "kp/cm3"},
    {"m", "m2", "m3", "m4", "t/m", "t", "t/m2", "t/m3"},
    {"m", "m2", "m3", "m4", "kN/m", "kN", "kN/m2", "kN/m3"},
    {"cm", "cm2", "cm3", "cm4", "kN/cm", "kN", "kN/cm2", "kN/cm3"},
    {"mm", "mm2", "mm3", "mm4", "kN/mm", "kN", "kN/mm2", "kN/mm3"},
    {"in", "in2", "in3", "in4", "lb/in", "lb", "lb/in2", "lb/in3"},
}};

enum Length { kMetre, kCentimetre, kMillimetre, kInch };
enum Force { kNewton, kKilonewton, kKilopond, kTonne, kPound };

constexpr std::array<double, 4> kLengthSize{1.0, 0.01, 0.001, 0.0254};            // metres
constexpr std::array<double, 5> kForceSize{1.0, 1000.0, 9.8, 9800.0, 4.448222};  // newtons

// The length and force units each system is built on.
constexpr std::array<Length, kSystems> kSystemLength{kMetre, kMetre,  kCentimetre, kMetre,
                                                     kMetre, kCentimetre, kMillimetre, kInch};
constexpr std::array<Force, kSystems> kSystemForce{kNewton,    kKilopond,  kKilopond, kTonne,
                                                   kKilonewton, kKilonewton, kKilonewton, kPound};

// Power of the length in each magnitude: positive for the section
// magnitudes, negative for loads per length, area or volume, 0 for a force.
constexpr std::array<int, kMagnitudes> kLengthPower{1, 2, 3, 4, -1, 0, -2, -3};

struct KnownUnit {
  int magnitude = 0;
  Length length = kMetre;
  Force force = kNewton;
};

// The known unit of a text blank-padded to 8 characters, if it is one.
std::optional<KnownUnit> known_unit(std::string_view unit8) {
  for (int s = 0; s < kSystems; ++s)
    for (int g = 0; g < kMagnitudes; ++g)
      if (core::padded(kSystemUnits[s][g], kUnitChars) == unit8)
        return KnownUnit{g, kSystemLength[s], kSystemForce[s]};
  return std::nullopt;
}

// Equal as fields of n characters (cut to n, padded with blanks), without
// making the fields: the design asks for its units at every step.
bool same_field(std::string_view a, std::string_view b, std::size_t n) {
  return core::trimmed(a.substr(0, n)) == core::trimmed(b.substr(0, n));
}

int system_index(std::string_view system) {
  for (int s = 0; s < kSystems; ++s)
    if (same_field(kSystemNames[s], system, kSystemChars)) return s;
  return -1;
}

int magnitude_index(std::string_view magnitude) {
  for (int g = 0; g < kMagnitudes; ++g)
    if (same_field(kMagnitudeNames[g], magnitude, kMagnitudeChars)) return g;
  return -1;
}

bool too_long(std::string_view text, std::size_t limit) { return core::trimmed(text).size() > limit; }

bool is_blank(std::string_view text) { return core::trimmed(text).empty(); }

// Newtons count as 0.102 kp when a load passes into kiloponds or tonnes.
double force_ratio(Force from, Force to) {
  const bool metric_in = from == kNewton || from == kKilonewton;
  const bool gravitational_out = to == kKilopond || to == kTonne;
  if (metric_in && gravitational_out) {
    const double newtons = kForceSize[from];  // 1 or 1000
    const double kp_per_newton = 0.102;
    return newtons * kp_per_newton / (to == kTonne ? 1000.0 : 1.0);
  }
  return kForceSize[from] / kForceSize[to];
}

double conversion_factor(const KnownUnit& a, const KnownUnit& b) {
  const int p = kLengthPower[a.magnitude];
  const double length_part = std::pow(kLengthSize[a.length] / kLengthSize[b.length], p);
  const double force_part = p <= 0 ? force_ratio(a.force, b.force) : 1.0;
  return force_part * length_part;
}

// An error of the units service: its lines to the errors file, each a
// list-directed record.
void write_error(std::initializer_list<std::string_view> lines) {
  if (core::FICHSES.IFERR <= 0) return;
  for (std::string_view line : lines) core::write_list(core::FICHSES.IFERR, {line});
}

int fatal(std::string_view routine, std::string_view heading, const std::string& line) {
  write_error({heading, line});
  core::ErrorIrrecuperable(routine);
  return 1;
}

int unisis_error(const std::string& message) {
  core::AVISOS_T("SEGUIR", message);
  core::AVISOS_T("ATENCION_NoA", "En UNISIS");
  return 1;
}

}  // namespace

int UNISIS(std::string_view system, std::string_view magnitude, std::string& unit) {
  if (too_long(system, kSystemChars))
    return unisis_error("Identificador del sistema " + std::string(system) + " mal");
  if (too_long(magnitude, kMagnitudeChars))
    return unisis_error("Identificador de la magnitud " + std::string(magnitude) + " mal");
  const int s = system_index(system);
  if (s < 0)
    return unisis_error("Sistema " + core::padded(system, kSystemChars) + " no definido");
  const int g = magnitude_index(magnitude);
  if (g < 0)
    return unisis_error("Magnitud " + core::padded(magnitude, kMagnitudeChars) + " no definida");
  unit = core::padded(kSystemUnits[s][g], kUnitChars);
  return 0;
}

int FACSIS(std::string_view unit, std::string_view system, double& factor) {
  constexpr std::string_view kRoutine = "FACSIS";
  constexpr std::string_view kHeading = " **ERROR**";
  if (too_long(unit, kUnitChars))
    return fatal(kRoutine, kHeading, " Identificador de la unidad " + std::string(unit) + " mal");
  if (too_long(system, kSystemChars))
    return fatal(kRoutine, kHeading, " Identificador del sistema " + std::string(system) + " mal");

  const std::string unit8 = core::padded(unit, kUnitChars);
  const std::optional<KnownUnit> known = known_unit(unit8);
  if (!known && !is_blank(unit))
    return fatal(kRoutine, kHeading, " Unidad " + unit8 + " no definida");
  const int s = system_index(system);
  if (s < 0)
    return fatal(kRoutine, kHeading,
                 " Sistema " + core::padded(system, kSystemChars) + " no definido");

  // A blank unit is compared with the system's force unit and then refused
  // by FACUNI as a missing input unit.
  const int g = known ? known->magnitude : magnitude_index("FUERZA");
  const std::string system_unit = core::padded(kSystemUnits[s][g], kUnitChars);
  if (system_unit == unit8) {
    factor = 1.0;
    return 0;
  }
  return FACUNI(unit, system_unit, factor);
}

int FACUNI(std::string_view input_unit, std::string_view output_unit, double& factor) {
  constexpr std::string_view kRoutine = "FACUNI";
  constexpr std::string_view kHeading = " ** ERROR **";
  const std::string in(input_unit);
  const std::string out(output_unit);
  if (too_long(input_unit, kUnitChars))
    return fatal(kRoutine, kHeading, "    En el identificador de la unidad de entrada (" + in + ")");
  if (too_long(output_unit, kUnitChars))
    return fatal(kRoutine, kHeading, "    En el identificador de la unidad de salida (" + out + ")");

  const std::string in8 = core::padded(input_unit, kUnitChars);
  const std::string out8 = core::padded(output_unit, kUnitChars);
  if (in8 == out8) {
    factor = 1.0;
    return 0;
  }
  if (is_blank(input_unit)) return fatal(kRoutine, kHeading, "    Falta unidad de entrada ");
  if (is_blank(output_unit)) return fatal(kRoutine, kHeading, "    Falta unidad de salida");

  const std::optional<KnownUnit> a = known_unit(in8);
  if (!a) return fatal(kRoutine, kHeading, "    Unidad de entrada *" + in + "* no definida");
  const std::optional<KnownUnit> b = known_unit(out8);
  if (!b) return fatal(kRoutine, kHeading, "    Unidad de salida *" + out + "* no definida");
  if (a->magnitude != b->magnitude)
    return fatal(kRoutine, kHeading,
                 "    Unidad de entrada *" + in + "*, no homogenea con unidad de salida *" + out +
                     "*");

  factor = conversion_factor(*a, *b);
  return 0;
}

int CAMUNI(std::span<double> values, int rows, int columns, std::string_view input_unit,
           std::string_view output_unit) {
  constexpr std::string_view kRoutine = "CAMUNI";
  constexpr std::string_view kHeading = " **ERROR**";
  for (std::string_view unit : {input_unit, output_unit})
    if (too_long(unit, kUnitChars))
      return fatal(kRoutine, kHeading, " Identificador de la unidad " + std::string(unit) + " mal");

  if (core::padded(input_unit, kUnitChars) == core::padded(output_unit, kUnitChars)) return 0;
  if (rows <= 0 || columns <= 0) return 0;
  const auto n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  if (n > values.size()) {
    // The caller's array is smaller than the dimensions it gives.
    core::ErrorIrrecuperable(kRoutine);
    return 1;
  }

  double factor = 1.0;
  if (FACUNI(input_unit, output_unit, factor) != 0) return 1;
  for (std::size_t i = 0; i < n; ++i) values[i] *= factor;
  return 0;
}

}  // namespace input

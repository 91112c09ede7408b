// What the two halves of the CIM5 constraints share: the store of the
// values asked for, with the grouping of the leg-load criteria, and the
// writer of the constraint listing.  Used by legs_evaluation.cpp
// (constraints 1 to 39) and legs_criteria.cpp (the 17 criteria of each
// leg-load entry).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "core/format.hpp"
#include "problems/legs_data.hpp"

namespace problems {

// The value of a check that cannot be computed (a zero divisor, a section
// without depth, width or tension steel): clearly violated.
inline constexpr double kIndefinidaCim5 = -1.0;

// v, or -1 when it is infinite or undefined.
inline double finita(double v) { return std::isfinite(v) ? v : kIndefinidaCim5; }

// 1 - demand/capacity; -1 when the capacity (a size, a strength) is not
// positive or the quotient is not a finite number.
inline double uno_menos(double demanda, double capacidad) {
  return capacidad > 0.0 ? finita(1.0 - demanda / capacidad) : kIndefinidaCim5;
}

// The constraints asked for (IRES > 0) and their values.  With the
// grouping, a criterion's shared constraint takes the first entry's value
// and then the smaller of each later one's and its own.
class RegistroCim5 {
 public:
  RegistroCim5(std::span<const std::int32_t> IRES, std::span<double> REST, bool agrupa)
      : IRES_(IRES), REST_(REST), agrupa_(agrupa) {}
  bool pedida(int i) const { return i >= 1 && i <= static_cast<int>(REST_.size()) && IRES_[idx(i)] > 0; }
  void pon(int i, double v) {
    v = finita(v);
    double& r = REST_[idx(i)];
    if (agrupa_ && i > kRestriccionesFijasCim5) {
      bool& dada = dadas_[static_cast<std::size_t>(i - kRestriccionesFijasCim5 - 1) % kCriteriosCim5];
      r = dada ? std::min(r, v) : v;
      dada = true;
    } else {
      r = v;
    }
  }
  bool agrupa() const { return agrupa_; }
  // The constraint of criterion j (1..17) of entry k (1..).
  int indice(int k, int j) const {
    return kRestriccionesFijasCim5 + (agrupa_ ? 0 : kCriteriosCim5 * (k - 1)) + j;
  }

 private:
  static std::size_t idx(int i) { return static_cast<std::size_t>(i - 1); }
  std::span<const std::int32_t> IRES_;
  std::span<double> REST_;
  bool agrupa_;
  std::array<bool, kCriteriosCim5> dadas_{};
};

// The constraint listing: every line begins with two blanks.
class ListadoCim5 {
 public:
  ListadoCim5(int unit, bool on) : unit_(unit), on_(on && unit > 0) {}
  bool on() const { return on_; }
  // One line of the edit descriptors `body` (without the leading blanks).
  void linea(std::string_view body, std::initializer_list<core::FmtArg> items) const;
  // The first line of a constraint's entry: "R - " I4 and its title.
  void titulo(int i, std::string_view title) const { linea("'R - ',I4,A", {i, title}); }
  void blanco() const;

 private:
  int unit_;
  bool on_;
};

// The quantities of one evaluation that every entry shares.
struct TrabajoCim5 {
  double V1 = 0, V2 = 0, V3 = 0;  // volumes of plate, step and buried shaft
  double Hs = 0, H0 = 0;          // shaft above ground (weight), pedestal above the base
  double P1 = 0, P2 = 0, P3 = 0;  // block weights with the water table
  double Pc = 0, Wsh = 0, Vsh = 0;  // foundation; shaft and its volume
  double Pt = 0, Fcoh = 0, Fe = 0;  // earth over the plate, cohesion, uplift resistance
  double EpB[3]{}, EpA[3]{};      // passive earth on the faces crossed by x and by y
};

TrabajoCim5 trabajo_cim5(const ParametrosCim5& p);

// One leg-load entry in the foundation's axes, with what its criteria use.
struct EntradaCim5 {
  double Fx = 0, Fy = 0, Fz = 0;    // F'x, F'y and Fz
  double MXb = 0, MYb = 0, Mz = 0;  // moments at the pedestal
  double RX[3]{}, RY[3]{};          // passive reactions of plate, step and shaft
  bool arranque = false;            // Fz > 0
  std::string caso;                 // "Arrancamiento" / "Compresión", 15 characters
  double u = 0;                     // uplift: the earth's pressure on the plate
  double MX = 0, MY = 0;            // compression: moments at the base
  double s[4]{};                    //   corner pressures
  double qa = 0, qa_ = 0, qb = 0, qb_ = 0;  // larger and smaller half means along a and b
  double smed = 0;                  //   mean pressure
  double N = 0;                     // axial force along the shaft
};

EntradaCim5 entrada_cim5(const ParametrosCim5& p, const TrabajoCim5& w, const std::array<double, 6>& f);

// The 17 criteria of every leg-load entry, constraints 40 on.
void CriteriosCim5(RegistroCim5& r, const ListadoCim5& out);

}  // namespace problems

// The profile fits of the continuous design: every section property of a
// profile series as a power of one design value,
//
//     property = c1 x value ^ c2 + c0,
//
// fitted on the tabulated profiles of the series.  The fits are stated in
// centimetres (the value an area in cm2 or an inertia in cm4); COEFSA gives
// them in the length unit of the units system (cm, m, mm or in), the power
// of the value included, so that the same section comes out in any system.
//
// Series by profile code TIPP (4 characters, blank-padded):
//   "IPE.", "MIPE", "IPN ", "IPND", "IPNC", "HEB.", "UPNC", "UPNP"  I and
//        channel sections: A = value, Iy Iz Wy Wz fitted, Im In Wm Wn as
//        Iy Iz Wy Wz; IPE also fits It h b h1 e e1 r
//   "LS00", "LS03" .. "LS10", "LS12"  equal angles, the whole series or one
//        leg thickness (mm); Iz Wz = Iy Wy, Im In fitted, Wm Wn 0
//   "LC00", "LC04" .. "LC18"  pairs of angles: Iy Iz Wy Wz fitted
//   "TUB2" .. "TUB8", "TUBV"  round tubes of a wall of 2 .. 8 mm, TUBV
//        choosing the wall from the area
//   "RECT"  a solid rectangle of unit width whose height is the value
//   "I/A2", "I4A2"  inertia k A^2 (k 1 and 4)
// Kinds of design value TIPV: "AREA" (every series) and "INER" (RECT and
// the I/A2 series only).  "Beta" always gives (0, 1, 1): the property is
// the value of the row, left as it is; "Ay", "Az", "Iyz", "Wx", "e2",
// "et", "ez" and "XX" give (0, 0, 1): 0.
#pragma once

#include <array>
#include <string_view>

namespace design {

// One fit: property = c1 x value ^ c2 + c0.
struct Ajuste {
  double c0 = 0.0, c1 = 0.0, c2 = 0.0;
  double valor(double x) const;
};

// The fitted properties of a series, in this order.
enum PropiedadAjustada : int { kA, kIt, kIy, kIz, kWy, kWz, kIm, kIn, kWm, kWn, kh, kb, kDe, kh1, ke, ke1, kr };
inline constexpr int kPropiedadesAjustadas = 17;

// The fits of one series for one kind of value, in the units of a system.
struct AjustesPerfil {
  std::array<Ajuste, kPropiedadesAjustadas> p{};
  // The fit of a property name (4 characters, blank-padded or not); false
  // for a name the fits do not know.
  bool de(std::string_view name, Ajuste& out) const;

  // Where the fit of a name lies, so that a caller asking for the same
  // names at every step looks them up once: a PropiedadAjustada, kBeta
  // (0, 1, 1), kCero (0, 0, 1) or kDesconocida.
  static constexpr int kBeta = -1, kCero = -2, kDesconocida = -3;
  static int lugar(std::string_view name);
  // The fit at a place that lugar gave (not kDesconocida).
  Ajuste en(int lugar) const {
    if (lugar >= 0) return p[static_cast<std::size_t>(lugar)];
    return lugar == kBeta ? Ajuste{0.0, 1.0, 1.0} : Ajuste{0.0, 0.0, 1.0};
  }
};

// Every fit of the series of TIPP for the kind TIPV in the units of SISUNI;
// value (in those units) chooses the wall of "TUBV".  0, or 1 after the
// notices of the fault (STATUS 1; the fatal-error report of the series'
// routine for an unknown angle or tube size and for the series that end so).
int AjustesSerie(std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI, double value,
                 AjustesPerfil& out);

// The three coefficients of one property (c0, c1, c2 as above).  On a fault
// (the notices of AjustesSerie, or " Propiedad *name * sin ajuste" for a
// name without a fit) STATUS is 1 and the coefficients are 0.
void COEFSA(std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI, double value,
            std::string_view property, double& c0, double& c1, double& c2);

}  // namespace design

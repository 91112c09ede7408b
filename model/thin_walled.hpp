// Properties of a thin-walled section made of straight wall segments.
//
// A section is np points (y, z) in its reference axes (Yo, Zo) and ns
// segments, each joining two points and carrying a wall thickness, with the
// calculation axes (Yc, Zc) placed at (y_r, z_r) and turned by phi_r.  The
// section calculator of the profile design (section_properties.hpp) runs
// these routines on the record GEOMSEC (profile_geometry.hpp); any other
// caller may hand them a section of its own size.
//
//   PROPIF  area, centroid, moments in the four axis systems, principal axes
//   MODRES  the four elastic section moduli about the principal axes
//   PROPIC  sectorial areas, shear centre, warping constant, sectorial moments
//   PROPIT  pure-torsion constant
//
// The four axis systems: reference (Yo, Zo); calculation (Yc, Zc); centroidal
// (Yg, Zg), parallel to the calculation axes; principal central (Y, Z),
// turned by BETA from Yg, counter-clockwise.
//
// PROPIC serves open sections whose segments form a tree containing point 1
// (what every profile type gives); a closed cell or a part not joined to
// point 1 is refused with a report.  PROPIT also serves closed cells: their
// walls carry the shear flows of Bredt's theory, the open branches add
// sum t^3 L / 3.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace model {

// Constants of the section routines, stored rounded as the program has them.
inline constexpr double kPi = 3.14159265359;
inline constexpr double kPiMedios = 1.570796326795;
inline constexpr double kPiCuartos = 0.7853981633975;
inline constexpr double kDozavo = static_cast<double>(1.0f / 12.0f);  // 1/12 in single precision
inline constexpr double kTolSeccion = 1.0E-8;

// Change of plane coordinates between a system and one turned by a (radians,
// counter-clockwise) about its point (y0, z0).  "I": (u, v) from (y, z),
// u = cos a (y - y0) + sin a (z - z0), v = cos a (z - z0) - sin a (y - y0);
// "D": (y, z) from (u, v).  Another direction writes its report to the
// errors file, changes nothing and gives 1.
int TRANSCOOR(double& y, double& z, double a, double y0, double z0, double& u, double& v,
              std::string_view direction);

// A column-major view of a pool array or a buffer: element (i, j, k) from 1.
template <typename T>
struct Tabla {
  std::span<T> v;
  int n1 = 1, n2 = 1;
  T& operator()(int i, int j = 1, int k = 1) const {
    return v[static_cast<std::size_t>((i - 1) + static_cast<std::int64_t>(n1) * ((j - 1) + static_cast<std::int64_t>(n2) * (k - 1)))];
  }
};

// The section handed to the routines (borrowed, not owned).
struct SeccionPared {
  int np = 0, ns = 0;
  std::span<const std::array<std::int32_t, 2>> inc;  // ns: the two point numbers of segment k
  std::span<const std::array<double, 2>> pts;        // np: (y, z) in the reference axes
  std::span<const double> t;                         // ns: wall thicknesses
  double yr = 0.0, zr = 0.0, phir = 0.0;             // calculation axes
};

// The work arrays of one computation (np points, ns segments), as the
// section calculator creates them in the pool.
struct TrabajoSeccion {
  std::span<double> LONE, AREE, ALFE;  // ns: segment length, area, angle
  std::span<double> ASPE, ASNP;        // np: sectorial areas, pole G / normalised, pole C
  Tabla<double> MESP;                  // ns x 2: sectorial static moments at the segment ends
  Tabla<std::int32_t> ORDE, INCO;      // ns x 2: start and end of each step; oriented incidences
  Tabla<double> COPR, COCE;            // np x 2: points in the principal axes; relative to C
  std::span<std::int32_t> ESTN, GRAD, KNUD;  // np: reached, segment ends, ends processed
  std::span<double> SOMN;              // np: static moment carried to the point
  std::span<std::int32_t> KELE, PUNT;  // ns: processed by the static-moment pass; step's segment
  std::span<std::int32_t> TOCA;        // ns: taken by the traversal (logical)
  Tabla<double> CYOE, CZOE;            // ns x 2 x 2: wall corners (segment, end, side), reference axes
  Tabla<double> CYES, CZES;            // the same corners in the principal axes
};

// Work arrays held in ordinary memory, for callers outside the pool.
class TrabajoPropio {
 public:
  TrabajoPropio(int np, int ns);
  TrabajoSeccion& vista() { return w_; }

 private:
  std::vector<double> d_;
  std::vector<std::int32_t> i_;
  TrabajoSeccion w_;
};

// Results of PROPIF and MODRES (names as the report prints them).
struct PropFlexion {
  double A = 0;
  double SY = 0, SZ = 0;                  // first moments: sum A_i z_i, sum A_i y_i (reference axes)
  double YGO = 0, ZGO = 0;                // centroid, reference axes
  double IYO = 0, IZO = 0, IYOZO = 0;     // about Yo, Zo
  double YGC = 0, ZGC = 0;                // centroid, calculation axes
  double IYC = 0, IZC = 0, IYZC = 0;      // about Yc, Zc
  double IYG = 0, IZG = 0, IYZG = 0;      // about Yg, Zg
  double BETA = 0;                        // principal angle from Yg, radians
  double IY = 0, IZ = 0;                  // principal moments
  double WYPOS = 0, WYNEG = 0, WZPOS = 0, WZNEG = 0;  // IY/z_max, IY/z_min, IZ/y_max, IZ/y_min
  double RYO = 0, RZO = 0, RYC = 0, RZC = 0, RYG = 0, RZG = 0, RY = 0, RZ = 0;  // radii of gyration
};

// Results of PROPIC: the shear centre in each system and the sectorial moments.
struct PropCortante {
  double ISECY = 0, ISECZ = 0;   // sum of omega y' dA, omega z' dA (pole G, principal axes)
  double ISEC = 0;               // warping constant: sum of omega_n^2 dA
  double YCEC = 0, ZCEC = 0;     // principal axes
  double YCECO = 0, ZCECO = 0;   // reference axes
  double YCECC = 0, ZCECC = 0;   // calculation axes
  double YCECG = 0, ZCECG = 0;   // centroidal axes (Yg, Zg)
};

// Flexural properties; the report to unit ires when imprimir.  0, or 1 after
// the errors-file lines and the fatal-error report "PROPIF".
int PROPIF(const SeccionPared& sec, TrabajoSeccion& w, bool imprimir, int ires, int ierr, PropFlexion& f);

// Fills COPR, the corner arrays and f's four moduli from f.YGO, f.ZGO,
// f.BETA, f.IY and f.IZ (the extremes are taken over the wall corners).
void MODRES(const SeccionPared& sec, TrabajoSeccion& w, PropFlexion& f);

// Shear centre and sectorial properties of an open section, after PROPIF.
// 0, or 1 after the report of a closed or disjoint section and the
// fatal-error report "PROPIC".
int PROPIC(const SeccionPared& sec, const PropFlexion& f, TrabajoSeccion& w, bool imprimir, int ires,
           int ierr, PropCortante& c);

// Pure-torsion constant IX: sum t^3 L / 3 of an open section; with closed
// cells, Bredt's shear flows of the cells plus the open branches.  Always 0.
int PROPIT(const SeccionPared& sec, bool imprimir, int ires, double& IX);

}  // namespace model

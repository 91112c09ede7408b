// The stresses at one point of a thin-walled steel section.
//
// The section is a set of thin plates (the profile description that
// DATPER leaves in model::GEOMSEC: 6 node slots with y, z in the profile's
// reference axes, 5 plate slots with their two nodes and a thickness).  For
// one point P the routines locate P on a plate (LOCATE), bring the nodes
// and P into the axes of the forces (UNIEJE), cut the section at P into the
// part on the side of the plate's first node A and the part on the side of
// its second node B and take their static moments (MOMSTA), and give the
// stresses at P (CALTEN).
//
// Axis systems (8-character names): "SEJREF" the reference axes; "SEJCAL"
// the calculation axes, at (yc, zc) turned by alpha; "SEJCDG" through the
// centroid (yg, zg) parallel to them; "SEJPRI" the principal axes, through
// the centroid turned by alpha + beta.  The axis data are the six values
// yc, zc, alpha, yg, zg, beta (radians, from y towards z), in reference axes.
// Forces and section properties are in "SEJCDG" (PROPEG) or "SEJPRI" (PROPEP).
//
// The work arrays are the caller's (MPTENS makes them in the pool for one
// call).  Some report lines keep code page 850, as the program writes them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/thin_walled.hpp"

namespace checks {

using EjesPerfil = std::array<double, 6>;  // yc, zc, alpha, yg, zg, beta

// Which stress components are computed, and the listing to the results file.
struct Componentes {
  bool normal = false, cortante = false, torsion = false, equivalente = false, listado = false;
};

// The work arrays of one point: 5 plates, 6 nodes.
struct TrabajoPunto {
  std::span<double> VECTEN;   // 4: sigma, tau_V, tau_T, sigma_eq
  std::span<std::int32_t> PUNT;   // plates that hold the point
  std::span<double> LONGE, DIST;  // plate lengths; distances of P from their mid-lines
  std::span<std::int32_t> VLOC;   // plate holds the point (logical)
  std::span<double> AREAI;        // plate areas
  std::span<double> COORY, COORZ; // node coordinates in the force axes
  std::span<std::int32_t> GRAFA, GRAFB;  // plate on side A / side B (logical)
  std::span<std::int32_t> ESTNUD;        // node side: +1 A, -1 B, 0 not reached
  std::span<double> SYELE, SZELE;        // static moments of each plate
};

// Where the point lies.
struct Localizacion {
  bool encontrado = false;
  int IELE = 0;         // the plate that holds it
  double DMIN = 0.0;    // its distance from that plate's mid-line
  int nudoA = 0, nudoB = 0;  // the plate's first and second node
  int SIGNAR = 1;       // side of the mid-line: +1 or -1
};

// The static moments of the part beyond the point and their senses ("AB", "BA").
struct MomentosPunto {
  double SYPUN = 0.0, SZPUN = 0.0;
  std::string sentidoY = "  ", sentidoZ = "  ";
};

// The origin and angle of an axis system in reference axes; false for a
// name that is none of the four.
bool Colocacion(std::string_view sistema, const EjesPerfil& ejes, double& y0, double& z0, double& angle);

// Locates P = (yP, zP), given in axes SEJPUN, on the plates of sec.  0;
// or 1 after the lines of an unknown SEJPUN and the fatal report "LOCATE".
int LOCATE(const model::SeccionPared& sec, double yP, double zP, std::string_view SEJPUN, const EjesPerfil& ejes,
           TrabajoPunto& w, bool listado, Localizacion& loc);

// The nodes into COORY, COORZ and P into (yF, zF), all in the SEJESF axes.
// 0; or 1 after the fatal report "UNIEJE" of an unknown axis name.
int UNIEJE(const model::SeccionPared& sec, std::string_view SEJPUN, std::string_view SEJESF, const EjesPerfil& ejes,
           double yP, double zP, TrabajoPunto& w, double& yF, double& zF);

// The static moments of the part of the section beyond P (in force axes).
// 0; or 1 after the lines and the fatal report "MOMSTA" (a plate not joined
// to the point's plate, parts whose moments do not cancel).
int MOMSTA(const model::SeccionPared& sec, const Localizacion& loc, double yF, double zF, TrabajoPunto& w,
           bool listado, MomentosPunto& m);

// The stress vector at P into w.VECTEN, for profile row k of PROPEP /
// PROPEG and the forces F (N, Vy, Vz, T, My, Mz) in SEJESF axes.  0; or 1
// after the fatal report "CALTEN" of an unknown SEJESF.
int CALTEN(int k, const model::Tabla<const double>& PROPEP, const model::Tabla<const double>& PROPEG, double yF,
           double zF, const Localizacion& loc, std::span<const double, 6> F, std::string_view SEJESF,
           const model::SeccionPared& sec, const MomentosPunto& m, const Componentes& c, TrabajoPunto& w);

}  // namespace checks

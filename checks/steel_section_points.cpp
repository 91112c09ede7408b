// Locating a point on the plates of a section, the static moments of the
// two parts and the stresses at the point.
#include "checks/steel_section_points.hpp"

#include <algorithm>
#include <cmath>

#include "checks/steel_queries.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Computes the normal, shear and torsion stresses at one point of a section made of straight
// plates between nodes. LOCATE finds the plate that holds the point, UNIEJE brings the nodes and
// the point into the axes of the forces, MOMSTA cuts the section at the point and forms the static
// moments of the two parts, and CALTEN combines these with the section forces. They must run in
// that order: MOMSTA reads the coordinates UNIEJE left in the TrabajoPunto arrays and the plate
// found by LOCATE, and CALTEN needs the results of both LOCATE and MOMSTA. This constant is the
// absolute tolerance for distances and static moments alike.
constexpr double kTolPunto = 1.0e-8;

int unidad_resultados() { return core::FICHSES.IFSAL > 0 ? core::FICHSES.IFSAL : -1; }

template <class... A>
void listado(A&&... items) {
  if (const int u = unidad_resultados(); u > 0) core::write_list(u, {core::FmtArg(items)...});
}

const std::array<double, 2>& nudo(const model::SeccionPared& sec, int n) {
  // Node numbers count from 1, the array from 0.
  return sec.pts[static_cast<std::size_t>(n - 1)];
}

// (y, z) of a point given in reference axes, in the axes placed at (y0, z0)
// turned by angle.
void a_local(double y, double z, double y0, double z0, double angle, double& u, double& v) {
  // The reference pair comes first in this call and in the reverse one; the last letter alone
  // selects which pair is the result.
  model::TRANSCOOR(y, z, angle, y0, z0, u, v, "I");
}
// The reverse: reference coordinates of a point given in those axes.
void a_referencia(double u, double v, double y0, double z0, double angle, double& y, double& z) {
  model::TRANSCOOR(y, z, angle, y0, z0, u, v, "D");
}

}  // namespace

// Gives the origin and rotation of a named axes system relative to the reference axes. SEJCDG and
// SEJPRI share the origin in ejes[3] and ejes[4] and differ by the extra turn ejes[5]: with
// ejes[2] = 0.3 and ejes[5] = 0.2 their angles are 0.3 and 0.5. An unknown name returns false and
// leaves the outputs untouched.
bool Colocacion(std::string_view sistema, const EjesPerfil& ejes, double& y0, double& z0, double& angle) {
  const std::string_view s = core::trimmed(sistema);
  if (s == "SEJREF") {
    y0 = z0 = angle = 0.0;
  } else if (s == "SEJCAL") {
    y0 = ejes[0], z0 = ejes[1], angle = ejes[2];
  } else if (s == "SEJCDG") {
    y0 = ejes[3], z0 = ejes[4], angle = ejes[2];
  } else if (s == "SEJPRI") {
    y0 = ejes[3], z0 = ejes[4], angle = ejes[2] + ejes[5];
  } else {
    return false;
  }
  return true;
}

int LOCATE(const model::SeccionPared& sec, double yP, double zP, std::string_view SEJPUN, const EjesPerfil& ejes,
           TrabajoPunto& w, bool listar, Localizacion& loc) {
  // The result and the plate marks are cleared first, so nothing of a previously located point
  // survives in them.
  loc = Localizacion{};
  std::fill(w.VLOC.begin(), w.VLOC.end(), 0);
  std::fill(w.PUNT.begin(), w.PUNT.end(), 0);
  double y0 = 0.0, z0 = 0.0, angle = 0.0;
  if (!Colocacion(SEJPUN, ejes, y0, z0, angle)) {
    linea_errores(" ** ERROR ** Descripción incorrecta del sist"_cp850);
    linea_errores("             de ejes de ref. del punto de   ");
    linea_errores("             cálculo (SEJPUN).              "_cp850);
    core::ErrorIrrecuperable("LOCATE");
    return 1;
  }
  double y = yP, z = zP;
  // The plate nodes are stored in reference axes, so the point has to be brought there before any
  // distance is measured.
  if (core::trimmed(SEJPUN) != "SEJREF") a_referencia(yP, zP, y0, z0, angle, y, z);

  int listed = 0;
  for (int i = 1; i <= sec.ns; ++i) {
    const std::size_t ii = static_cast<std::size_t>(i - 1);
    const auto& I = nudo(sec, sec.inc[ii][0]);
    const auto& J = nudo(sec, sec.inc[ii][1]);
    const double L = std::hypot(J[0] - I[0], J[1] - I[1]);
    w.LONGE[ii] = L;
    const double distpi = std::hypot(y - I[0], z - I[1]);
    const double escali = (J[0] - I[0]) * (y - I[0]) + (J[1] - I[1]) * (z - I[1]);
    const double e2 = (I[0] - J[0]) * (y - J[0]) + (I[1] - J[1]) * (z - J[1]);
    double s = 0.0;
    if (distpi > kTolPunto) {
      // Taking the larger of the two keeps rounding from pushing the cosine above 1. For I = (0,
      // 0), J = (10, 0) and the point (4, 3): distpi = 5, escali = 40, den = 50, c = 0.8, s = 0.6
      // and the distance to the mid-line is 5 * 0.6 = 3.
      const double den = std::max(distpi * L, escali);
      const double c = den > 0.0 ? escali / den : 0.0;
      s = std::sqrt(std::max(0.0, 1.0 - c * c));
    }
    w.DIST[ii] = 0.0;
    // A point whose projection falls beyond either end is not assigned to this plate, however
    // close it lies to the node.
    if (escali >= 0.0 && e2 >= 0.0) {
      w.DIST[ii] = distpi * s;
      const double half = sec.t[ii] / 2.0;
      // The plate holds the point when it lies within half the thickness of the mid-line; the
      // tolerance keeps points on the surface itself.
      if (w.DIST[ii] <= half || std::fabs(half - w.DIST[ii]) < kTolPunto) {
        w.VLOC[ii] = 1;
        w.PUNT[static_cast<std::size_t>(listed++)] = i;
      }
    }
  }

  if (listed > 0) {
    loc.encontrado = true;
    loc.IELE = w.PUNT[0];
    // Several plates: the nearest mid-line, the later plate on equal distances.
    for (int k = 1; k < listed; ++k) {
      const int p = w.PUNT[static_cast<std::size_t>(k)];
      if (w.DIST[static_cast<std::size_t>(p - 1)] <= w.DIST[static_cast<std::size_t>(loc.IELE - 1)]) loc.IELE = p;
    }
    const std::size_t e = static_cast<std::size_t>(loc.IELE - 1);
    loc.DMIN = w.DIST[e];
    loc.nudoA = sec.inc[e][0];
    loc.nudoB = sec.inc[e][1];
    const auto& A = nudo(sec, loc.nudoA);
    const auto& B = nudo(sec, loc.nudoB);
    // The cross product tells on which side of the line from A to B the point lies. With A = (0,
    // 0), B = (10, 0) and the point (4, 3) it is 30, so SIGNAR = -1. A point on the line gets 1,
    // where DMIN is 0 up to rounding.
    const double cross = (z - A[1]) * (B[0] - A[0]) - (y - A[0]) * (B[1] - A[1]);
    loc.SIGNAR = cross > 0.0 ? -1 : 1;
  }
  if (listar) {
    if (loc.encontrado) {
      listado(" Punto de calculo (", core::trimmed(SEJPUN), "): ", yP, zP);
      listado("   elemento: ", loc.IELE, " nudos: ", loc.nudoA, loc.nudoB, " distancia: ", loc.DMIN);
    } else {
      listado(" ¡ATENCION! No se ha localizado el punto de"_cp850);
      listado("            cálculo dentro del perfil"_cp850);
    }
  }
  // A point outside the plates also returns 0, so the caller has to test loc.encontrado before
  // using the plate number.
  return 0;
}

int UNIEJE(const model::SeccionPared& sec, std::string_view SEJPUN, std::string_view SEJESF, const EjesPerfil& ejes,
           double yP, double zP, TrabajoPunto& w, double& yF, double& zF) {
  double yf0 = 0.0, zf0 = 0.0, af = 0.0, yp0 = 0.0, zp0 = 0.0, ap = 0.0;
  if (!Colocacion(SEJESF, ejes, yf0, zf0, af) || !Colocacion(SEJPUN, ejes, yp0, zp0, ap)) {
    core::ErrorIrrecuperable("UNIEJE");
    return 1;
  }
  for (int n = 1; n <= sec.np; ++n) {
    const auto& X = nudo(sec, n);
    // The node coordinates are needed in the force axes even when the point is already given in
    // them, because MOMSTA works from COORY and COORZ.
    a_local(X[0], X[1], yf0, zf0, af, w.COORY[static_cast<std::size_t>(n - 1)], w.COORZ[static_cast<std::size_t>(n - 1)]);
  }
  // With equal systems the point is copied, which avoids the rounding of a transformation there
  // and back.
  if (core::trimmed(SEJPUN) == core::trimmed(SEJESF)) {
    yF = yP;
    zF = zP;
    return 0;
  }
  double y = yP, z = zP;
  if (core::trimmed(SEJPUN) != "SEJREF") a_referencia(yP, zP, yp0, zp0, ap, y, z);
  a_local(y, z, yf0, zf0, af, yF, zF);
  return 0;
}

int MOMSTA(const model::SeccionPared& sec, const Localizacion& loc, double yF, double zF, TrabajoPunto& w,
           bool listar, MomentosPunto& m) {
  for (auto* a : {&w.ESTNUD, &w.GRAFA, &w.GRAFB}) std::fill(a->begin(), a->end(), 0);
  for (auto* a : {&w.AREAI, &w.LONGE, &w.SYELE, &w.SZELE}) std::fill(a->begin(), a->end(), 0.0);
  const auto Y = [&](int n) { return w.COORY[static_cast<std::size_t>(n - 1)]; };
  const auto Z = [&](int n) { return w.COORZ[static_cast<std::size_t>(n - 1)]; };
  for (int i = 1; i <= sec.ns; ++i) {
    const std::size_t ii = static_cast<std::size_t>(i - 1);
    const int I = sec.inc[ii][0], J = sec.inc[ii][1];
    w.LONGE[ii] = std::hypot(Y(J) - Y(I), Z(J) - Z(I));
    w.AREAI[ii] = w.LONGE[ii] * sec.t[ii];
    // The static moment is the plate's area times the coordinate of its midpoint. A plate of
    // length 10 and thickness 1 between Z = 2 and Z = 4 gives 10 * 3 = 30. SY takes the Z
    // coordinates and SZ the Y coordinates.
    w.SYELE[ii] = w.AREAI[ii] * (Z(I) + Z(J)) / 2.0;
    w.SZELE[ii] = w.AREAI[ii] * (Y(I) + Y(J)) / 2.0;
  }
  const int A = loc.nudoA, B = loc.nudoB;
  // The mark 1 stands for the side of A and -1 for that of B; 0 is a node not reached yet.
  w.ESTNUD[static_cast<std::size_t>(A - 1)] = 1;
  w.ESTNUD[static_cast<std::size_t>(B - 1)] = -1;

  // The two sides spread from A and from B through the plates.
  for (int pass = 0; pass < sec.ns; ++pass)
    for (int i = 1; i <= sec.ns; ++i) {
      const std::size_t ii = static_cast<std::size_t>(i - 1);
      std::int32_t& a = w.ESTNUD[static_cast<std::size_t>(sec.inc[ii][0] - 1)];
      std::int32_t& b = w.ESTNUD[static_cast<std::size_t>(sec.inc[ii][1] - 1)];
      // Only a plate with exactly one marked node spreads a side. One with no marked node may be
      // reached in a later pass, and sec.ns passes are enough because each pass that advances
      // assigns at least one plate. A plate that closes a loop finds both nodes marked and joins
      // neither side, which ends in the error below.
      if ((a != 0) == (b != 0)) continue;
      const std::int32_t side = a != 0 ? a : b;
      (a != 0 ? b : a) = side;
      (side > 0 ? w.GRAFA : w.GRAFB)[ii] = 1;
    }

  // The plate that holds the point, cut at the point's projection.
  const std::size_t ie = static_cast<std::size_t>(loc.IELE - 1);
  const double L = w.LONGE[ie], t = sec.t[ie];
  double SYA = 0.0, SZA = 0.0, SYB = 0.0, SZB = 0.0;
  if (L > 0.0) {
    // a and b are the distances from A and from B to the projection of the point, and they add up
    // to L.
    const double a = ((zF - Z(A)) * (Z(B) - Z(A)) + (yF - Y(A)) * (Y(B) - Y(A))) / L;
    const double b = ((zF - Z(B)) * (Z(A) - Z(B)) + (yF - Y(B)) * (Y(A) - Y(B))) / L;
    // The piece next to A has area t * a and its midpoint lies a / (2 L) of the way to B. With t =
    // 1, L = 10, a = 4, Z(A) = 2 and Z(B) = -3, the midpoint is at 2 - 5 * 0.2 = 1 and SYA starts
    // at 4.
    SYA = t * a * (Z(A) + (Z(B) - Z(A)) * a / (2.0 * L));
    SZA = t * a * (Y(A) + (Y(B) - Y(A)) * a / (2.0 * L));
    SYB = t * b * (Z(B) + (Z(A) - Z(B)) * b / (2.0 * L));
    SZB = t * b * (Y(B) + (Y(A) - Y(B)) * b / (2.0 * L));
  }
  for (int i = 1; i <= sec.ns; ++i) {
    const std::size_t ii = static_cast<std::size_t>(i - 1);
    // The cut plate has already been shared out between the two parts.
    if (ii == ie) continue;
    if (w.GRAFA[ii]) {
      SYA += w.SYELE[ii];
      SZA += w.SZELE[ii];
    } else if (w.GRAFB[ii]) {
      SYB += w.SYELE[ii];
      SZB += w.SZELE[ii];
    } else {
      if (const int u = unidad_errores(); u > 0) {
        core::write_fmt(u, "('**ERROR** El elemento ',I4,' no está')"_cp850, {i});
        core::write_list(u, {"          contribuyendo al cálculo de los"_cp850});
        core::write_list(u, {"          momentos estáticos"_cp850});
      }
      core::ErrorIrrecuperable("MOMSTA");
      return 1;
    }
  }

  // The moments of the two parts about a centroidal axis cancel; the one
  // kept is the positive one, its sense telling which side holds it.
  const auto elige = [](double SA, double SB, double& S, std::string& sense) {
    // The sum is the static moment of the whole section, which vanishes only about axes through
    // its centroid. The negated form also rejects a NaN.
    if (!(std::fabs(SA + SB) < kTolPunto)) return false;
    // For example, SA = 30 and SB = -30 keep 30 with "BA", while SA = -30 and SB = 30 keep 30 with
    // "AB". Two zeros give "BA".
    if (SA >= SB) {
      S = SA;
      sense = "BA";
    } else {
      S = SB;
      sense = "AB";
    }
    return true;
  };
  const auto no_cancelan = [](std::string_view heading, std::string_view pair, std::string_view a, double SA,
                               std::string_view b, double SB) {
    linea_errores(heading);
    linea_errores(pair);
    linea_errores(a, SA);
    linea_errores(b, SB);
    core::ErrorIrrecuperable("MOMSTA");
    return 1;
  };
  if (!elige(SYA, SYB, m.SYPUN, m.sentidoY))
    return no_cancelan("** ERROR ** en la asignación de SYPUN."_l1, "   SYA Ø -SYB   "_l1, "   SYA=", SYA, "   SYB=", SYB);
  if (!elige(SZA, SZB, m.SZPUN, m.sentidoZ))
    return no_cancelan("**ERROR** en la asignación de SZPUN."_cp850, "   SZA Ø -SZB   "_l1, "   SZA=", SZA, "   SZB=", SZB);
  if (listar) {
    listado(" Momentos estaticos, parte A (nudo ", A, "): SY= ", SYA, " SZ= ", SZA);
    listado(" Momentos estaticos, parte B (nudo ", B, "): SY= ", SYB, " SZ= ", SZB);
  }
  return 0;
}

int CALTEN(int k, const model::Tabla<const double>& PROPEP, const model::Tabla<const double>& PROPEG, double y,
           double z, const Localizacion& loc, std::span<const double, 6> F, std::string_view SEJESF,
           const model::SeccionPared& sec, const MomentosPunto& m, const Componentes& c, TrabajoPunto& w) {
  const std::string_view axes = core::trimmed(SEJESF);
  // The stress formulas below have no terms for an offset origin, so only the two systems placed
  // at the centroid are accepted.
  if (axes != "SEJCDG" && axes != "SEJPRI") {
    core::ErrorIrrecuperable("CALTEN");
    return 1;
  }
  const model::Tabla<const double>& T = axes == "SEJCDG" ? PROPEG : PROPEP;
  // These two are read from PROPEP whichever axes are in use; the inertias depend on the axes and
  // come from T.
  const double A = PROPEP(k, 1), It = PROPEP(k, 4);
  const double Iy = T(k, 5), Iz = T(k, 6), Iyz = T(k, 7);
  const double D = Iy * Iz - Iyz * Iyz;
  const double N = F[0], Vy = F[1], Vz = F[2], Tx = F[3], My = F[4], Mz = F[5];
  double sigma = 0.0, tauV = 0.0, tauT = 0.0;

  // General bending formula for axes that need not be principal. With Iyz = 0 it reduces to N / A
  // + My z / Iy - Mz y / Iz: for N = 1000, A = 10, My = 200, z = 5, Iy = 100 and Mz = 0 it gives
  // 100 + 10 = 110.
  if (c.normal) sigma = N / A + My * (z * Iz - y * Iyz) / D - Mz * (y * Iy - z * Iyz) / D;

  if (c.cortante) {
    const double t = sec.t[static_cast<std::size_t>(loc.IELE - 1)];
    const auto signo = [](const std::string& sense) { return sense == "AB" ? 1.0 : sense == "BA" ? -1.0 : 0.0; };
    const auto mal_sentido = [](std::string_view which) {
      linea_errores("**ERROR** El sentido de la tensión tangen-"_cp850);
      linea_errores(which);
      linea_errores("          es incorrecto.                  ");
      linea_errores("          Valores alfanuméricos posibles  "_cp850);
      linea_errores("          son:   AB ó BA                  "_cp850);
    };
    const double sz = signo(m.sentidoZ), sy = signo(m.sentidoY);
    if (sz == 0.0) mal_sentido("          cial debida al cortante neto Vy ");
    if (sy == 0.0) mal_sentido("          cial debida al cortante neto Vz ");
    if (sz != 0.0 && sy != 0.0) {
      // The static moments are positive by construction, so the direction of the shear stress
      // comes only from sz and sy. With Iyz = 0 this term is the familiar Vy SZ / (Iz t), t being
      // the thickness of the cut plate.
      const double termy = sz * Vy * (Iy * m.SZPUN - Iyz * m.SYPUN) / (D * t);
      const double termz = sy * Vz * (Iz * m.SYPUN - Iyz * m.SZPUN) / (D * t);
      tauV = termy + termz;
    }
  }

  if (c.torsion) {
    if (loc.SIGNAR == 1 || loc.SIGNAR == -1) {
      // The torque about the shear centre.
      const double Mt = Tx + T(k, 17) * Vy - T(k, 16) * Vz;
      tauT = loc.SIGNAR * Mt * loc.DMIN / It;
    } else {
      linea_errores("**ERROR** Signo de la tensión tangencial "_cp850);
      linea_errores("          debida al torsor es incorrecto.");
      linea_errores("          Valores posibles: SIGNAR= 1    ");
      linea_errores("                            SIGNAR= -1   ");
    }
  }

  // The two shear stresses are added with their signs before squaring, so they can cancel. With
  // sigma = 100, tauV = 40 and tauT = 10 the result is sqrt(10000 + 7500), about 132.3.
  const double eq = c.equivalente ? std::sqrt(sigma * sigma + 3.0 * (tauV + tauT) * (tauV + tauT)) : 0.0;
  // The four slots are written on every successful call; a component that was not requested is
  // stored as 0.
  w.VECTEN[0] = sigma;
  w.VECTEN[1] = tauV;
  w.VECTEN[2] = tauT;
  w.VECTEN[3] = eq;
  if (c.listado) {
    listado(" Ejes: ", axes, " punto: ", y, z);
    listado("   sigma= ", sigma, " tauV= ", tauV, " tauT= ", tauT, " sigma_eq= ", eq);
    listado("   nudos de la placa: ", loc.nudoA, loc.nudoB);
  }
  return 0;
}

}  // namespace checks

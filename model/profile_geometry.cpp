// Profile geometry from design variables: the design model's terms, DATPER
// and its four profile types.
#include "model/profile_geometry.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace model {

using namespace core::literals;

// Packs the record for the thin-walled routines. Just the input half of ejes goes in (origin y,
// origin z, angle); ejes[3..5] are results that EPPROP stores later, so they play no part here.
SeccionPared GeomSec::seccion() const {
  return SeccionPared{kPuntosPerfil, kSegmentosPerfil, incidencias, puntos, espesores, ejes[0], ejes[1], ejes[2]};
}

namespace {

// An array of the caller's data set with its element count; 0 or 1.
int localizar(std::string_view name, std::string_view type, int& pos, int& nf, int& nc, std::int64_t& count) {
  // Looks the array up by name, then refuses it when its type letter differs, because the caller
  // reads the pool through a pointer of one fixed type. pos, nf and nc may already be set when 1
  // is returned, so they count only after a 0.
  int np = 0, words = 0;
  std::string t;
  if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, t, words) != 0) return 1;
  if (core::trimmed(t) != type) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** Tipo incorrecto de la matriz ", name, ": ", t});
    return 1;
  }
  // The cast comes first so that the whole product is formed in 64 bits.
  count = static_cast<std::int64_t>(nf) * nc * np;
  return 0;
}

// Repeated multiplication for whole exponents up to 64 in size, the library power for everything
// else. For x = 2, e = -3 the loop gives r = 8 and the result is 1/8. An exponent of 0 skips the
// loop and gives 1 for any x.
double potencia(double x, double e, bool entera) {
  if (entera && e == std::trunc(e) && std::abs(e) <= 64.0) {
    const int n = static_cast<int>(std::abs(e));
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= x;
    return e < 0.0 ? 1.0 / r : r;
  }
  return std::pow(x, e);
}

// Dimensions D_1..D_n of design property s: D_j = T_(2j-1) + T_(2j).
int dimensiones(int s, const TerminosDiseno& td, int n, std::array<double, 10>& D) {
  // Terms go in pairs: D_1 takes terms 1 and 2, D_3 takes terms 5 and 6. The || stops at the first
  // bad term, so the errors file gets the lines of that one alone. Passing false for entera
  // selects the library power even for whole exponents.
  for (int j = 1; j <= n; ++j) {
    double a = 0, b = 0;
    if (td.termino(s, 2 * j - 1, false, a, "DATPER") != 0 || td.termino(s, 2 * j, false, b, "DATPER") != 0) return 1;
    D[static_cast<std::size_t>(j - 1)] = a + b;
  }
  return 0;
}

// What every type sets besides its points: calculation axes on the
// reference axes, the axes name, the stress-point count.
void comunes(GeomSec& g, int ntension) {
  // Only the three inputs are reset. ejes[3..5] keep the centroid and angle of the profile
  // computed before, until EPPROP overwrites them.
  g.ejes[0] = g.ejes[1] = g.ejes[2] = 0.0;
  g.ejes_puntos = "SEJREF  ";
  g.npuntos_tension = ntension;
}

// The shared I-section topology: flange halves 1-2, 2-3, 4-5, 5-6 and web 2-5.
constexpr std::array<std::array<std::int32_t, 2>, kSegmentosPerfil> kTopologiaI{{{1, 2}, {2, 3}, {4, 5}, {5, 6}, {2, 5}}};

}  // namespace

// Stores one view per array, all five of which the later calls need. The order of the searches
// decides which missing array is reported, since the first failure ends the search.
int TerminosDiseno::buscar() {
  int pos = 0, nf = 0, nc = 0;
  std::int64_t n = 0;
  if (localizar("INVP", "E", pos, nf, nc, n) != 0) return 1;
  // The row and term counts come from INVP alone; termino uses them to index FACP and EXVP too and
  // checks each array's own length.
  filas_ = nf;
  terminos_ = nc;
  invp_ = {core::IA(pos), static_cast<std::size_t>(n)};
  if (localizar("VDIS", "D", pos, nf, nc, n) != 0) return 1;
  vdis_ = {core::DA(pos), static_cast<std::size_t>(n)};
  if (localizar("FACP", "R", pos, nf, nc, n) != 0) return 1;
  facp_ = {core::RA(pos), static_cast<std::size_t>(n)};
  if (localizar("EXVP", "R", pos, nf, nc, n) != 0) return 1;
  exvp_ = {core::RA(pos), static_cast<std::size_t>(n)};
  if (localizar("TIPP", "A", pos, nf, nc, n) != 0) return 1;
  // TIPP holds words of four characters, so its character count is 4 * n.
  tipp_ = {core::CHA(pos), static_cast<std::size_t>(4 * n)};
  return 0;
}

// The lower bound is tested first, since a negative s would wrap to a huge value in the unsigned
// product. Property 3 is characters 8 to 11. The view points into the pool array and is not a
// copy.
std::string_view TerminosDiseno::tipo(int s) const {
  if (s < 1 || static_cast<std::size_t>(4) * s > tipp_.size()) return {};
  return {tipp_.data() + 4 * static_cast<std::size_t>(s - 1), 4};
}

int TerminosDiseno::termino(int s, int k, bool entera, double& T, std::string_view rutina) const {
  const int ierr = core::FICHSES.IFERR;
  // Column-major position with the property index running fastest: with 3 rows, s = 2 and k = 4
  // give i = 1 + 3 * 3 = 10. A bad s or k may wrap here, which does no harm because the test below
  // comes before any array is read.
  const std::size_t i = static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(k - 1) * static_cast<std::size_t>(filas_);
  if (s < 1 || s > filas_ || k < 1 || k > terminos_ || i >= facp_.size() || i >= exvp_.size() || i >= invp_.size()) {
    core::write_list(ierr, {" ** ERROR ** En ", rutina, ": no existe el término"_l1, k});
    core::write_list(ierr, {"   de la propiedad de diseño"_l1, s});
    return 1;
  }
  const std::int32_t v = invp_[i];
  // INVP stores 1-based variable numbers, so 0 or a negative entry means no variable and 1 reads
  // vdis_[0].
  if (v < 1 || static_cast<std::size_t>(v) > vdis_.size()) {
    core::write_list(ierr, {" ** ERROR ** En ", rutina, ": no existe la variable de diseño"_l1, v});
    core::write_list(ierr, {"   del término"_l1, k, " de la propiedad de diseño"_l1, s});
    return 1;
  }
  // T is written only on success. The factor and the exponent are stored in single precision and
  // widened here, so the power and the product are formed in double.
  T = static_cast<double>(facp_[i]) * potencia(vdis_[static_cast<std::size_t>(v - 1)], static_cast<double>(exvp_[i]), entera);
  return 0;
}

int DATPER_DTDS(int s, const TerminosDiseno& td, GeomSec& g) {
  std::array<double, 10> D{};
  // All dimensions are obtained before g is touched, so a bad term leaves the previous profile
  // whole. The other type routines keep the same order.
  if (dimensiones(s, td, 4, D) != 0) return 1;
  const double h = D[0], b = D[1], tf = D[2], tw = D[3];
  // The origin is the left end of the bottom flange's mid-line, so the top mid-line lies at h -
  // tf, not at h. With h = 300 and tf = 10 it is at 290.
  g.puntos = {{{0, 0}, {b / 2, 0}, {b, 0}, {0, h - tf}, {b / 2, h - tf}, {b, h - tf}}};
  g.incidencias = kTopologiaI;
  g.espesores = {tf, tf, tf, tf, tw};
  // Four outer flange corners, then the web's two ends at the inner flange faces. With h = 300 and
  // tf = 10 their z values are -5, -5, 295, 295, 5 and 285.
  const std::array<std::array<double, 2>, 6> sp{
      {{0, -tf / 2}, {b, -tf / 2}, {0, h - tf / 2}, {b, h - tf / 2}, {b / 2, tf / 2}, {b / 2, h - 3 * tf / 2}}};
  for (std::size_t i = 0; i < sp.size(); ++i) g.puntos_tension[i] = sp[i];
  comunes(g, 6);
  return 0;
}

int DATPER_DTSS(int s, const TerminosDiseno& td, GeomSec& g) {
  std::array<double, 10> D{};
  if (dimensiones(s, td, 6, D) != 0) return 1;
  const double h = D[0], bs = D[1], bi = D[2], ts = D[3], ti = D[4], tw = D[5];
  // With h = 300, ts = 20 and ti = 10 this gives 285; the outer top face is then at 285 + 10 =
  // 295, which equals the h - ti/2 used for the stress points.
  const double H = h - ts / 2 - ti / 2;  // between the flange mid-lines
  // The top flange is centred over the web: bi = 200 and bs = 100 put it from y = 50 to 150. A top
  // flange wider than the bottom one starts at a negative y.
  g.puntos = {{{0, 0}, {bi / 2, 0}, {bi, 0}, {bi / 2 - bs / 2, H}, {bi / 2, H}, {bi / 2 + bs / 2, H}}};
  g.incidencias = kTopologiaI;
  g.espesores = {ti, ti, ts, ts, tw};
  const std::array<std::array<double, 2>, 6> sp{{{0, -ti / 2},
                                                 {bi, -ti / 2},
                                                 {bi / 2 - bs / 2, h - ti / 2},
                                                 {bi / 2 + bs / 2, h - ti / 2},
                                                 {bi / 2, ti / 2},
                                                 {bi / 2, h - ts - ti / 2}}};
  for (std::size_t i = 0; i < sp.size(); ++i) g.puntos_tension[i] = sp[i];
  comunes(g, 6);
  return 0;
}

int DATPER_DTAT(int s, const TerminosDiseno& td, GeomSec& g) {
  std::array<double, 10> D{};
  if (dimensiones(s, td, 10, D) != 0) return 1;
  const auto [D1, D2, D3, D4, D5, D6, D7, D8, D9, D10] = D;
  // The web stands at y = D1, and all four flange halves are measured from it, so the top flange
  // starts at D1 - D3, which is negative when D3 exceeds D1.
  g.puntos = {{{0, 0}, {D1, 0}, {D1 + D2, 0}, {D1 - D3, D5}, {D1, D5}, {D1 + D4, D5}}};
  g.incidencias = kTopologiaI;
  g.espesores = {D6, D7, D8, D9, D10};
  // Each flange half has its own thickness, so the web has two stress points at each end. Points 5
  // and 6 use the bottom right and top left halves, points 7 and 8 the bottom left and top right
  // ones.
  const std::array<std::array<double, 2>, 8> sp{{{0, -D6 / 2},
                                                 {D1 + D2, -D7 / 2},
                                                 {D1 - D3, D5 + D8 / 2},
                                                 {D1 + D4, D5 + D9 / 2},
                                                 {D1, D7 / 2},
                                                 {D1, D5 - D8 / 2},
                                                 {D1, D6 / 2},
                                                 {D1, D5 - D9 / 2}}};
  for (std::size_t i = 0; i < sp.size(); ++i) g.puntos_tension[i] = sp[i];
  comunes(g, 8);
  return 0;
}

int DATPER_ZETA(int s, const TerminosDiseno& td, GeomSec& g) {
  std::array<double, 10> D{};
  if (dimensiones(s, td, 10, D) != 0) return 1;
  const auto [D1, D2, D3, D4, D5, D6, D7, D8, D9, D10] = D;
  // The web stands at y = 0, with the bottom flange to its right and the top flange to its left.
  // D1 = 60, D2 = 20, D3 = 200, D4 = 50 and D5 = 15 give (60, 0), (60, 20), (0, 200), (-50, 200)
  // and (-50, 185) after the origin.
  g.puntos = {{{0, 0}, {D1, 0}, {D1, D2}, {0, D3}, {-D4, D3}, {-D4, D3 - D5}}};
  g.incidencias = {{{1, 2}, {2, 3}, {1, 4}, {4, 5}, {5, 6}}};
  g.espesores = {D6, D7, D8, D9, D10};
  const std::array<std::array<double, 2>, 10> sp{{{D1 + D7 / 2, D2},
                                                  {D1, D6 / 2},
                                                  {D1, -D6 / 2},
                                                  {0, -D6 / 2},
                                                  {0, D6 / 2},
                                                  {0, D3 - D9 / 2},
                                                  {0, D3 + D9 / 2},
                                                  {-D4, D3 + D9 / 2},
                                                  {-D4, D3 - D9 / 2},
                                                  {-D4 - D10 / 2, D3 - D5}}};
  for (std::size_t i = 0; i < sp.size(); ++i) g.puntos_tension[i] = sp[i];
  comunes(g, 10);
  return 0;
}

// Looks the arrays up afresh on each call, picks the type routine by the four-character word and
// lets it fill GEOMSEC. Every failure passes through fatal(), so callers need only hand on the 1
// and not report again.
int DATPER(int s) {
  auto fatal = [] {
    core::ErrorIrrecuperable("DATPER");
    return 1;
  };
  const int ierr = core::FICHSES.IFERR;
  TerminosDiseno td;
  if (td.buscar() != 0) return fatal();
  const std::string_view tipo = td.tipo(s);
  if (tipo.empty()) {
    core::write_list(ierr, {" ** ERROR ** En DATPER: no existe la propiedad de diseño"_l1, s});
    return fatal();
  }
  int rc = 0;
  if (tipo == "DTDS") {
    rc = DATPER_DTDS(s, td, GEOMSEC);
  } else if (tipo == "DTSS") {
    rc = DATPER_DTSS(s, td, GEOMSEC);
  } else if (tipo == "DTAT") {
    rc = DATPER_DTAT(s, td, GEOMSEC);
  } else if (tipo == "ZETA") {
    rc = DATPER_ZETA(s, td, GEOMSEC);
  } else {
    core::write_list(ierr, {" ** ERROR ** Se ha intentado acceder a la"});
    core::write_list(ierr, {"   subrutina DATPER con un tipo de perfil"});
    core::write_list(ierr, {"   (", tipo, ") no implementado ó incorrecto"_l1});
    return fatal();
  }
  return rc == 0 ? 0 : fatal();
}

}  // namespace model

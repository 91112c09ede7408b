// The cost objective of the reinforced-concrete members: FOBJ_H, EFOBJ_H.
#include "checks/concrete_cost.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks/concrete_info.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"

namespace checks {

namespace {

// Prices the concrete members of the current design and leaves the sum in the objective. FOBJ_H
// locates the design arrays in the pool and hands them to EFOBJ_H as spans. That routine walks the
// elements, takes each one's design profile, unit costs, length, area and section data, and adds
// what coste returns. Elements without a concrete profile are skipped, whereas a failed query ends
// the whole calculation.
constexpr double kPi = 3.14159265359;
constexpr std::size_t kDatosSeccion = 7;  // the most data of a concrete section

int fatal(std::string_view rutina) {
  core::ErrorIrrecuperable(rutina);
  return 1;
}

// One double answer of Inf_elems about element e: 0 or 1.
int dato_elemento(int e, std::string_view order, double& v) {
  std::array<std::int32_t, 1> ires{};
  std::array<double, 1> dres{};
  std::string cres = "    ";
  if (model::Inf_elems(e, order, ires, dres, cres) != 0) return 1;
  v = dres[0];
  return 0;
}

// The cost of one element of kind `kind` per unit of its c1, from its
// section data s, unit costs c, length L, area A and steel density ra.
double coste(std::string_view kind, const std::array<double, kDatosSeccion>& s, const std::array<double, 5>& c,
             double L, double A, double ra) {
  if (kind == "VHSR") {
    // The indices of s follow the field order of the section service for each kind. With B = 0.3
    // and H = 0.6 the stirrup length factor is 0.9 − 0.05 = 0.85, and the formwork covers three
    // sides, 0.3 + 2·0.6 = 1.5.
    const double H = s[0], B = s[1], AS = s[2], AI = s[3], AT = s[4];
    return c[4] * AT * (B + H - 2 * B / 12) * ra * L + c[3] * (AS + AI) * ra * L +
           c[2] * (std::min(B, H) + 2 * std::max(B, H)) * L + c[1] * A * L;
  }
  if (kind == "VHST") {
    const double H = s[0], B = s[2], BW = s[3], AS = s[4], AI = s[5], AT = s[6];
    return c[4] * AT * (H + BW - 4 * BW / 12) * ra * L + c[3] * (AS + AI) * ra * L + c[2] * (2 * H + B) * L +
           c[1] * A * L;
  }
  if (kind == "PHSR") {
    const double H = s[0], B = s[1], AL = s[2], AT = s[3];
    return c[4] * AT * (H + B - 2 * B / 12) * ra * L + c[3] * AL * ra * L + 2 * c[2] * (H + B) * L + c[1] * A * L;
  }
  // Reached by elimination, so the caller must have filtered with es_hormigon: another kind would
  // be priced as a circle. The concrete area comes from D here, not from A.
  const double D = s[0], AL = s[1], AT = s[2];  // "PHSC"
  return c[4] * kPi * AT * (D - 2 * D / 12) * ra * L + c[3] * AL * ra * L + c[2] * kPi * D * L +
         c[1] * kPi * D * D / 4 * L;
}

bool es_hormigon(std::string_view kind) {
  return kind == "VHSR" || kind == "VHST" || kind == "PHSR" || kind == "PHSC";
}

}  // namespace

int EFOBJ_H(std::span<double> FOBJ, std::span<const char> TIPP, int NPD, std::span<const float> COSH) {
  constexpr std::string_view kRutina = "EFOBJ_H";
  if (FOBJ.empty()) return fatal(kRutina);
  int NE = 0, ires = 0;
  double ra = 0, unused = 0;
  std::string cres;
  // The density depends on the units system and not on an element, so it is asked once with
  // element 0.
  if (model::inf_pc_a(0, "NE  ", NE, unused, cres) != 0 || INF_E_H(0, "ROA", ires, ra, cres) != 0)
    return fatal(kRutina);
  double total = 0;
  for (int e = 1; e <= NE; ++e) {
    std::array<std::int32_t, 1> kpd{};
    std::array<double, 1> dres{};
    cres = "    ";
    if (model::Inf_elems(e, "KPD ", kpd, dres, cres) != 0) return fatal(kRutina);
    const int kp = kpd[0];
    // This must come before the kind is read, since kp indexes TIPP in groups of four characters:
    // kp = 3 reads characters 8 to 11.
    if (kp < 1 || kp > NPD || static_cast<std::size_t>(4) * kp > TIPP.size()) continue;  // no design profile
    const std::string_view kind(TIPP.data() + 4 * static_cast<std::size_t>(kp - 1), 4);
    if (!es_hormigon(kind)) continue;
    std::array<double, 5> c{};
    for (std::size_t k = 0; k < c.size(); ++k) {
      // COSH is stored by columns of NPD values: with NPD = 10, kp = 3 and k = 2 the index is 2 +
      // 20 = 22.
      const std::size_t i = static_cast<std::size_t>(kp - 1) + k * static_cast<std::size_t>(NPD);
      if (i >= COSH.size()) return fatal(kRutina);
      c[k] = COSH[i];
    }
    double L = 0, A = 0;
    std::array<double, kDatosSeccion> s{};
    if (dato_elemento(e, "LONG", L) != 0 || dato_elemento(e, "A   ", A) != 0 || seccion_hormigon(kp, s) != 0)
      return fatal(kRutina);
    total += c[0] * coste(kind, s, c, L, A, ra);
  }
  // Written only after every element has succeeded, so a failure leaves the previous objective in
  // place.
  FOBJ[0] = total;
  return 0;
}

int FOBJ_H() {
  constexpr std::string_view kRutina = "FOBJ_H";
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return fatal(kRutina);
  // An array of the design data with its element count and type.
  struct Arreglo {
    int pos = 0;
    std::size_t n = 0;
    std::string type;
  };
  const auto localiza = [](std::string_view name, Arreglo& a) {
    int nf = 0, nc = 0, np = 0, words = 0;
    if (core::BUSCA(name, a.pos) != 0 || core::TAMANO(name, nf, nc, np, a.type, words) != 0) return false;
    a.n = static_cast<std::size_t>(nf) * nc * np;
    return true;
  };
  Arreglo fobj, tipp, cosh;
  int NPD = 0;
  // The types are checked because DA and RA below view the pool as double and single precision.
  // The pointers are taken only after all the look-ups, and the spans hold while the pool keeps
  // the arrays in place.
  if (!localiza("FOBJ", fobj) || !localiza("TIPP", tipp) || !localiza("COSH", cosh) ||
      core::trimmed(fobj.type) != "D" || core::trimmed(cosh.type) != "R" || core::LECMDE_1("NPD", NPD) != 0)
    return fatal(kRutina);
  return EFOBJ_H({core::DA(fobj.pos), fobj.n}, {core::CHA(tipp.pos), 4 * tipp.n}, NPD, {core::RA(cosh.pos), cosh.n});
}

}  // namespace checks

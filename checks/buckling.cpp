// The buckling information services Inf_Pandeo and Inf_PandeoElem.
#include "checks/buckling.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "checks/buckling_coefficients.hpp"
#include "checks/steel_queries.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Plane codes 1..4: the plane and the axis of its second moment.
constexpr std::string_view kPlanos[4] = {"PPXY", "PPXZ", "PPXM", "PPXN"};
// The plane-code tables here are indexed by code minus 1 and must stay in step: code 1 is plane
// PPXY, axis "Z   " and PROE column 6 (Iz); code 3 is PPXM, axis "N   " and column 12 (In). The
// axis texts are blank-padded to four characters.
constexpr std::string_view kEjes[4] = {"Z   ", "Y   ", "N   ", "M   "};
constexpr int kColumnaInercia[4] = {6, 5, 12, 11};  // PROE: Iz, Iy, In, Im

// Tells ev_Pandeo where to stop. Its chain runs plane, beta, length, radius of gyration,
// slenderness, critical stress, omega, and a data family returns as soon as its own value is
// ready. A new family must also be added to the conditions that skip or require a stage.
enum class Familia { Ninguna, Coeficiente, Eje, Plano, Longitud, Esbeltez, Radio, LongMacro, Critica, Omega, Memoria };

// The family of an upper-cased order, Ninguna for the three plain orders;
// false for an order the service does not know.
bool familia(std::string_view o, Familia& f) {
  // Compares whole four-character words, so the order must come padded: "PP1" without its blank
  // matches nothing.
  const auto is = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
      if (o == w) return true;
    return false;
  };
  if (is({"KMEP", "ESBT", "ESBC"})) f = Familia::Ninguna;
  else if (is({"BE1 ", "BE2 "})) f = Familia::Coeficiente;
  else if (is({"EPP1", "EPP2"})) f = Familia::Eje;
  else if (is({"PP1 ", "PP2 "})) f = Familia::Plano;
  else if (is({"LP1 ", "LP2 "})) f = Familia::Longitud;
  else if (is({"ESB1", "ESB2"})) f = Familia::Esbeltez;
  else if (is({"RG1 ", "RG2 "})) f = Familia::Radio;
  else if (is({"LMEP"})) f = Familia::LongMacro;
  else if (is({"SCR1", "SCR2"})) f = Familia::Critica;
  else if (is({"W1  ", "W2  "})) f = Familia::Omega;
  else if (is({"A_IM", "C_IM"})) f = Familia::Memoria;
  else return false;
  return true;
}

// What the service keeps between calls.
struct Guardado {
  // Holds spans into the pool's arrays, not copies, so they are good only while the pool has not
  // moved its data. That is why Inf_Pandeo consults the registry before using them.
  DatosPandeo d;
  bool valido = false;
};
Guardado& kept() {
  static Guardado g;
  return g;
}

// Looks the arrays up under the program's model prefix into k.  0, or 1.
int busca(model::RegistroServicio& reg, Guardado& k) {
  // The kept data are marked unusable first and the new set is built in a local, so a lookup that
  // fails halfway leaves valido false and the next call looks everything up again.
  k.valido = false;
  DatosPandeo d;
  model::PosicionArray a;
  const auto dobles = [](const model::PosicionArray& p) {
    // An absent array gives an empty span, for which celda returns false. The first factor is
    // widened so that the product is not formed in int, and np below 1 counts as one layer: nf 10,
    // nc 6, np 0 gives 60 values.
    return p.existe ? std::span<const double>(core::DA(p.pos), static_cast<std::size_t>(p.nf) * p.nc * std::max(p.np, 1))
                    : std::span<const double>();
  };
  const auto reales = [](const model::PosicionArray& p) {
    return p.existe ? std::span<const float>(core::RA(p.pos), static_cast<std::size_t>(p.nf) * p.nc * std::max(p.np, 1))
                    : std::span<const float>();
  };
  const auto enteros = [](const model::PosicionArray& p) {
    return p.existe
               ? std::span<const std::int32_t>(core::IA(p.pos), static_cast<std::size_t>(p.nf) * p.nc * std::max(p.np, 1))
               : std::span<const std::int32_t>();
  };
  double dd = 0.0;
  std::string cc;
  if (reg.busca("PROE", a, true) != 0) return 1;
  d.PROE = dobles(a);
  d.nfPROE = a.nf;
  d.ncPROE = a.nc;
  if (model::inf_pc_a(0, "NPG ", d.NPG, dd, cc) != 0) return 1;
  if (reg.busca("PROM", a, true) != 0) return 1;
  d.PROM = dobles(a);
  d.nfPROM = a.nf;
  d.ncPROM = a.nc;
  if (model::inf_pc_a(0, "NPM ", d.NPM, dd, cc) != 0 || model::inf_pc_a(0, "NIM ", d.NIM, dd, cc) != 0) return 1;
  if (reg.busca("LONG", a, true) != 0) return 1;
  d.LONG = dobles(a);
  if (reg.busca("INFE", a, true) != 0) return 1;
  d.INFE = enteros(a);
  d.ne = a.nf;
  d.ncINFE = a.nc;
  // If busca accepts that ESBM, BETA or PLANOSP is absent, the span stays empty and only the
  // orders that read it fail, later, in ev_Pandeo.
  if (reg.busca("ESBM", a, false) != 0) return 1;
  d.ESBM = reales(a);
  d.ldESBM = a.nf;
  if (reg.busca("BETA", a, false) != 0) return 1;
  d.BETA = reales(a);
  d.ldBETA = a.nf;
  if (reg.busca("PLANOSP", a, false) != 0) return 1;
  d.PLANOSP = enteros(a);
  d.ldPLANOSP = a.nf;
  // Without the design characteristics there are no macro-elements.
  if (reg.busca("NMEP", a, false) != 0) return 1;
  // NMEP is copied as a number. At 0, IMEP and LMEP stay empty, and ev_Pandeo takes the element
  // number as k and the length from LONG.
  d.NMEP = a.existe ? *core::IA(a.pos) : 0;
  if (d.NMEP >= 1) {
    if (reg.busca("IMEP", a, true) != 0) return 1;
    d.IMEP = enteros(a);
    if (reg.busca("LMEP", a, true) != 0) return 1;
    d.LMEP = dobles(a);
  }
  k.d = d;
  k.valido = true;
  return 0;
}

int falla(int& IRES) {
  core::STATUS = 1;
  core::AVISOS_T("SEGUIR", "** ERROR ** En Inf_Pandeo");
  IRES = 1;
  return 1;
}

// Value (i, j) of a column-major table of leading dimension ld; false
// outside it.
template <class T>
bool celda(std::span<const T> v, int ld, int i, int j, T& out) {
  // The row needs its own test because row ld + 1 would otherwise read the top of the next column.
  // With ld 10, cell (3, 2) is at offset 2 + 10 = 12. On false, out keeps its old value.
  if (i < 1 || i > ld || j < 1) return false;
  const std::size_t at = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld);
  if (at >= v.size()) return false;
  out = v[at];
  return true;
}

}  // namespace

int ev_Pandeo(int e, std::string_view o, const DatosPandeo& d, int& IRES, double& DRES, std::string& CRES) {
  const auto fallo = [&] {
    IRES = 1;
    DRES = 0.0;
    avisos("IFAVS", {std::string("En cálculos de pandeo (ev_Pandeo)"_l1),
                     "   Orden: " + std::string(core::trimmed(o)) + ", elemento: " + std::to_string(e)});
    return 1;
  };
  Familia f = Familia::Ninguna;
  familia(o, f);
  // The plane is the last non-blank character, so "BE2 " gives 2. Orders without a plane digit
  // also get 2, but they return before p is used.
  const int p = core::trimmed(o).back() == '1' ? 1 : 2;

  std::int32_t km = 0, kp = 0, k = 0;
  const bool fila = e >= 1 && e <= d.ne && d.ncINFE >= 4;
  if (fila) {
    celda(d.INFE, d.ne, e, 3, km);
    celda(d.INFE, d.ne, e, 4, kp);
    if (d.NMEP > 0)
      celda(d.IMEP, static_cast<int>(d.IMEP.size()), e, 1, k);
    else
      k = e;
  }
  // km and kp are checked against both the model's counts and the real row counts, because the
  // later reads of PROE and PROM ignore celda's result. The upper limit of k is left to the table
  // that each order reads.
  if (!fila || km < 1 || km > d.NPM || km > d.nfPROM || kp < 1 || kp > d.NPG || kp > d.nfPROE || k < 1) {
    if (const int u = unidad_errores(); u > 0) {
      core::write_list(u, {"**ERROR**"});
      core::write_list(u, {"  Datos no validos. Orden =", o, "*"});
      core::write_list(u, {"  ke= ", e, " km= ", km, " kpg= ", kp, " kpp= ", k});
      core::write_list(u, {"  ne= ", d.ne, " npm=", d.NPM, " npg= ", d.NPG, " nmep=", d.NMEP});
    }
    return fallo();
  }

  if (o == "KMEP") {
    IRES = k;
    return 0;
  }
  if (o == "ESBT" || o == "ESBC") {
    float v = 0.0f;
    if (!celda(d.ESBM, d.ldESBM, k, o == "ESBT" ? 1 : 2, v)) return fallo();
    DRES = v;
    return 0;
  }

  // The plane code, for the orders that need the plane.
  int c = 0;
  if (f == Familia::Eje || f == Familia::Plano || f == Familia::Esbeltez || f == Familia::Radio ||
      f == Familia::Critica || f == Familia::Omega) {
    std::int32_t code = 0;
    if (!celda(d.PLANOSP, d.ldPLANOSP, k, p, code)) return fallo();
    // The code is used as an index into the tables at code - 1, so 0 or 5 must stop here.
    if (code < 1 || code > 4) {
      avisos("SEGUIR", {std::string("Indice de plano de pandeo no válido"_l1),
                        std::string("Índice: "_l1) + std::to_string(k) + ", plano de pandeo: " + std::to_string(code)});
      return fallo();
    }
    c = code;
    if (f == Familia::Eje) {
      CRES = std::string(kEjes[c - 1]);
      return 0;
    }
    if (f == Familia::Plano) {
      CRES = std::string(kPlanos[c - 1]);
      return 0;
    }
  }

  double beta = 0.0;
  // The radius needs neither beta nor a length, and "LMEP" is the bare length, so these orders do
  // not depend on BETA having a row k.
  if (f != Familia::Radio && f != Familia::LongMacro) {
    float b = 0.0f;
    if (!celda(d.BETA, d.ldBETA, k, p, b)) return fallo();
    beta = b;
    if (f == Familia::Coeficiente) {
      DRES = beta;
      return 0;
    }
  }

  double L = 0.0;
  if (f != Familia::Radio) {
    // LONG is indexed by element, LMEP by macro-element, so with macro-elements the bars that
    // share k also share one length.
    if (d.NMEP == 0) {
      if (static_cast<std::size_t>(e) > d.LONG.size()) return fallo();
      L = d.LONG[static_cast<std::size_t>(e - 1)];
    } else {
      if (static_cast<std::size_t>(k) > d.LMEP.size()) return fallo();
      L = d.LMEP[static_cast<std::size_t>(k - 1)];
    }
    if (f == Familia::LongMacro) {
      DRES = L;
      return 0;
    }
  }
  const double Lp = beta * L;
  if (f == Familia::Longitud) {
    DRES = Lp;
    return 0;
  }

  double A = 0.0, I = 0.0;
  celda(d.PROE, d.nfPROE, kp, 1, A);
  if (kColumnaInercia[c - 1] > d.ncPROE) return fallo();
  celda(d.PROE, d.nfPROE, kp, kColumnaInercia[c - 1], I);
  // A non-positive area or a negative inertia gives radius 0, which "RG1 " and "RG2 " return as an
  // answer. The orders that divide by it fail at the next test, which is written negated so that a
  // NaN fails too.
  const double i = A > 0.0 && I >= 0.0 ? std::sqrt(I / A) : 0.0;
  if (f == Familia::Radio) {
    DRES = i;
    return 0;
  }
  if (!(i >= 1.0e-15)) {
    if (core::FICHSES.IFAVS > 0) core::write_list(core::FICHSES.IFAVS, {"Radio de giro elemento ", e, " < 1.0d-15"});
    return fallo();
  }
  const double lambda = Lp / i;
  if (f == Familia::Esbeltez) {
    DRES = lambda;
    return 0;
  }

  double E = 0.0, sige = 0.0;
  if (d.ncPROM < 6) return fallo();
  celda(d.PROM, d.nfPROM, km, 1, E);
  celda(d.PROM, d.nfPROM, km, 6, sige);
  const double scr = lambda > 0.0 ? E * kPi2Servicio / (lambda * lambda) : kTensionCriticaNula;
  if (f == Familia::Critica) {
    DRES = scr;
    return 0;
  }
  if (lambda > 0.0) {
    // With E 210000, lambda 100 and yield stress 260, scr is 207.26, the ratio 1.254, kk 1.315 and
    // omega 2.005.
    const double kk = 0.65 * sige / scr + 0.5;
    DRES = kk + std::sqrt(kk * kk - sige / scr);
  } else {
    DRES = 1.0;
  }
  return 0;
}

int Inf_Pandeo(int element, std::string_view order, int& IRES, double& DRES, std::string& CRES) {
  IRES = 0;
  const std::string o = core::upper_az(core::padded(order, 4));
  Familia f = Familia::Ninguna;
  if (!familia(o, f)) {
    linea_errores(" Orden *", o, "* no valida");
    core::AVISOS_T("SEGUIR", "Orden: " + o + std::string(" no válida"_l1));
    return falla(IRES);
  }

  // The model's prefix is in force only for the lookup. It is put back before ev_Pandeo, which
  // works from the kept spans and sizes.
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return falla(IRES);
  model::RegistroServicio reg("PAND", model::RegMem::Pandeo);
  Guardado& k = kept();
  if (reg.palabra() != 0 && reg.busqueda_pendiente())
    linea_errores(" * ATENCION * Movimiento de memoria en inf_pandeo");
  bool ends = false;
  const auto look_up = [&] { return busca(reg, k); };
  if (model::PasoMemoria(reg, o, model::ModoCIM::Liberar, !k.valido, look_up, ends) != 0) {
    // After a failed memory step the data are dropped and the registration released, so the next
    // call must start with a fresh lookup.
    k.valido = false;
    reg.liberar();
    return falla(IRES);
  }
  if (prefix.restaurar() != 0) return falla(IRES);
  if (ends) return 0;
  return ev_Pandeo(element, o, k.d, IRES, DRES, CRES);
}

int Inf_PandeoElem(int e, int s, std::string_view order, int& /*IRES*/, double& DRES, std::string& CRES) {
  const auto falla_elem = [] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En Inf_Pandeo");
    return 1;
  };
  std::vector<std::int32_t> ires(4, 0);
  std::vector<double> dres(4, 0.0);
  // Passes the caller's CRES to the query as its text output, so CRES may change even for numeric
  // orders.
  const auto real = [&](std::string_view o, double& v) {
    if (model::Inf_elems(e, o, ires, dres, CRES) != 0) return false;
    v = dres[0];
    return true;
  };
  double E = 0.0, I1 = 0.0, I2 = 0.0, sigp = 0.0, A = 0.0, L = 0.0;
  if (!real("E   ", E)) return falla_elem();
  // Blanks keep earlier text from being taken for an "LS" section and make sure compare has
  // characters to look at.
  CRES.assign(4, ' ');
  if (model::Inf_elems(e, "TIPP", ires, dres, CRES) != 0) return falla_elem();
  // Angles buckle about their principal axes n and m.
  const bool angle = CRES.compare(0, 2, "LS") == 0;
  if (!real(angle ? "In  " : "Iz  ", I1) || !real(angle ? "Im  " : "Iy  ", I2) || !real("SigP", sigp) ||
      !real("A   ", A) || !real("LONG", L))
    return falla_elem();
  if (model::Inf_elems(e, "TIPE", ires, dres, CRES) != 0) return falla_elem();
  const int tipe = ires[0];

  double b1 = 1.0, b2 = 1.0;
  if (CoeficientesTipoEstructural(e, s, tipe, b1, b2) != 0) return falla_elem();
  double i1 = 0.0, Lp1 = 0.0, l1 = 0.0, i2 = 0.0, Lp2 = 0.0, l2 = 0.0;
  Esbeltez(L, A, I1, b1, i1, Lp1, l1);
  Esbeltez(L, A, I2, b2, i2, Lp2, l2);
  // Everything is computed for both planes before the order is looked at, so "BE1 " can also fail,
  // or give notices, because of data it does not return. The order is padded but not upper-cased.
  const double w1 = CoefPandeoOmega(l1, sigp, E), w2 = CoefPandeoOmega(l2, sigp, E);

  const std::string o = core::padded(order, 4);
  if (o == "BE1 ") DRES = b1;
  else if (o == "BE2 ") DRES = b2;
  else if (o == "RG1 ") DRES = i1;
  else if (o == "RG2 ") DRES = i2;
  else if (o == "ESB1") DRES = l1;
  else if (o == "ESB2") DRES = l2;
  else if (o == "LP1 ") DRES = Lp1;
  else if (o == "LP2 ") DRES = Lp2;
  else if (o == "W1  ") DRES = w1;
  else if (o == "W2  ") DRES = w2;
  else if (o == "WMAX") DRES = w1 >= w2 ? w1 : w2;
  else {
    core::AVISOS_T("ATENCION_NoA", "Argumento orden0 " + o + std::string(" no válido"_l1));
    return falla_elem();
  }
  return 0;
}

bool HayTiposEstructurales() {
  model::GuardaPrefijo prefix;
  int flag = 0;
  // A failure at any step counts as no structural types. The prefix is still restored, and the
  // answer is true only if that works as well.
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0 || core::EXISTE("I_CARD", flag) != 0) flag = 0;
  return prefix.restaurar() == 0 && flag == 1;
}

}  // namespace checks

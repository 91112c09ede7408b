// The concrete element information service INF_E_H and its executor.
#include "checks/concrete_info.hpp"

#include <algorithm>
#include <array>

#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "model/concrete_sections.hpp"
#include "model/info_services.hpp"

namespace checks {

using namespace core::literals;

namespace {

constexpr double kCMA = 1.15, kCMH = 1.5, kCMC = 1.6;

void linea(std::initializer_list<core::FmtArg> items) { core::write_list(core::FICHSES.IFERR, items); }
int fallo_peticion() {
  linea({" Fallo en peticion de informacion (INF_E_H)"});
  return 1;
}
int orden_no_valida(std::string_view order4) {
  linea({" **ERROR**"});
  linea({"   Orden *", order4, "* no valida"});
  return fallo_peticion();
}

// The section data a kind has, in the order of model::EDATSEC_H.
struct Campos {
  std::string_view kind;
  std::array<std::string_view, 7> names;
  int rec;  // the datum whose twelfth is the cover
};
constexpr std::array<Campos, 4> kCampos{{
    {"VHSR", {"H   ", "B   ", "AS  ", "AI  ", "AT  "}, 1},
    {"VHST", {"H   ", "HF  ", "B   ", "BW  ", "AS  ", "AI  ", "AT  "}, 3},
    {"PHSR", {"H   ", "B   ", "AL  ", "AT  "}, 1},
    {"PHSC", {"D   ", "AL  ", "AT  "}, 0},
}};

bool es_dato_seccion(std::string_view o) {
  for (std::string_view n : {"H   ", "B   ", "AS  ", "AI  ", "AT  ", "HF  ", "BW  ", "AL  ", "D   "})
    if (o == n) return true;
  return false;
}

bool es_constante(std::string_view o) {
  return o.substr(0, 3) == "CMA" || o == "CMH " || o == "CMC " || o == "ROA " || o == "ROH ";
}

bool es_orden(std::string_view o) {
  return es_constante(o) || es_dato_seccion(o) || o == "TIPP" || o == "FCK " || o == "FYK " || o == "FYKT" ||
         o == "REC ";
}

// What the service keeps between calls; valid while its registration
// stands (the pool has not moved the arrays since).
struct Guardado {
  DatosHormigon d;
  bool valido = false;
};
Guardado& guardado() {
  static Guardado g;
  return g;
}

int cuenta(std::string_view order) {
  int n = 0;
  double unused = 0;
  std::string text;
  if (model::inf_pc_a(0, order, n, unused, text) != 0) return -1;
  return n;
}

// Looks the arrays up under the program's model and the design data.
int busca(model::RegistroServicio& reg, DatosHormigon& d) {
  d = DatosHormigon{};
  model::PosicionArray a;
  if ((d.NNE = cuenta("NNE ")) < 0 || (d.NPM = cuenta("NPM ")) < 0 || (d.NPG = cuenta("NPG ")) < 0) return 1;
  if (reg.busca("INFE", a, true) != 0) return 1;
  d.INFE = {core::IA(a.pos), static_cast<std::size_t>(a.nf) * a.nc * a.np};
  d.filas_INFE = a.nf;
  d.columnas_INFE = a.nc;
  if (reg.busca("TIPP", a, true) != 0) return 1;
  d.TIPP = {core::CHA(a.pos), static_cast<std::size_t>(4) * a.nf * a.nc * a.np};
  if (reg.busca("SIGM", a, true) != 0) return 1;
  const std::size_t n = static_cast<std::size_t>(a.nf) * a.nc * a.np;
  if (core::trimmed(a.type) == "D")
    d.SIGMd = {core::DA(a.pos), n};
  else
    d.SIGMr = {core::RA(a.pos), n};
  if (reg.busca("PROE", a, true) != 0) return 1;  // only followed: the sections change it
  if (reg.busca("NPD", a, true) != 0 || core::LECMDE_1("NPD", d.NPD) != 0) return 1;
  if (reg.busca("INPD", a, d.NPD > 0) != 0) return 1;
  if (a.existe) d.INPD = {core::IA(a.pos), static_cast<std::size_t>(a.nf) * a.nc * a.np};
  return 0;
}

// The memory step of every call: "C_IM" releases the registration; a
// look-up (and a new registration) for "A_IM", without a registration or
// after the pool moved the arrays.  d: the kept arrays, or null for a
// memory order.  The design data's prefix is in force afterwards.  0 or 1.
int paso_memoria(model::GuardaPrefijo& prefix, std::string_view o, const DatosHormigon*& d) {
  d = nullptr;
  if (!prefix.ok()) return 1;
  Guardado& g = guardado();
  model::RegistroServicio reg("EH", model::RegMem::ElemsHormigon);
  if (o == model::kOrdenCIM) {
    reg.liberar();
    return 0;
  }
  if (prefix.poner(model::ConjuntoVortane) != 0) return 1;
  if (o == model::kOrdenAIM || !g.valido || reg.busqueda_pendiente()) {
    g.valido = false;
    reg.empezar();
    if (busca(reg, g.d) != 0) {
      reg.liberar();
      return fallo_peticion();
    }
    g.valido = true;
    reg.registrar();
    if (o == model::kOrdenAIM) return 0;
  }
  d = &g.d;
  return 0;
}

// The design profile of an element (NE > 0) or the profile -NE, with its
// kind and its section rebuilt from the design variables.
struct Seccion {
  int kp = 0;
  std::string_view kind;
  std::array<double, model::kDatosSeccion> datos{};
};
int seccion_de(int NE, std::string_view o, const DatosHormigon& d, Seccion& s) {
  s.kp = -NE;
  if (NE > 0) {
    const auto at = [&](int col) {
      return d.INFE[static_cast<std::size_t>(col - 1) * static_cast<std::size_t>(d.filas_INFE) +
                    static_cast<std::size_t>(NE - 1)];
    };
    const bool fila = NE <= d.filas_INFE && d.NNE + 2 <= d.columnas_INFE;
    const int km = fila ? at(d.NNE + 1) : 0, kpg = fila ? at(d.NNE + 2) : 0;
    if (!fila || km < 1 || km > d.NPM || kpg < 1 || kpg > d.NPG) {
      linea({"**ERROR**"});
      linea({"  Identificadores del elemento ", NE, " no validos"});
      linea({"  km = ", km, " kpg= ", kpg});
      linea({"  npm= ", d.NPM, " npg= ", d.NPG});
      return fallo_peticion();
    }
    s.kp = kpg;
    if (d.NPD > 0) {
      const std::size_t n = std::min(d.INPD.size(), static_cast<std::size_t>(d.NPD));
      const auto it = std::find(d.INPD.begin(), d.INPD.begin() + static_cast<std::ptrdiff_t>(n), kpg);
      s.kp = it == d.INPD.begin() + static_cast<std::ptrdiff_t>(n) ? 0 : static_cast<int>(it - d.INPD.begin()) + 1;
    }
  }
  if (model::EDATSEC_H(s.kp, s.datos) != 0) return 1;  // the section service has reported it
  if (s.kp < 1 || static_cast<std::size_t>(4) * s.kp > d.TIPP.size()) return orden_no_valida(o);
  s.kind = std::string_view(d.TIPP.data() + 4 * static_cast<std::size_t>(s.kp - 1), 4);
  return 0;
}

// The fields of a kind the section service knows (it refuses the others).
const Campos& campos_de(std::string_view kind) {
  for (const Campos& c : kCampos)
    if (c.kind == kind) return c;
  return kCampos.front();
}

// "FCK", "FYK" or "FYKT" of design profile kp from SIGM; 1 when past it.
int resistencia(const DatosHormigon& d, int kp, std::string_view o, double& v) {
  const std::size_t i =
      static_cast<std::size_t>(kp - 1) + static_cast<std::size_t>(o == "FCK " ? 0 : o == "FYK " ? d.NPD : 2 * d.NPD);
  if (i < d.SIGMr.size())
    v = static_cast<double>(d.SIGMr[i]);
  else if (i < d.SIGMd.size())
    v = d.SIGMd[i];
  else
    return 1;
  return 0;
}

}  // namespace

int seccion_hormigon(int kp, std::span<double> datos) { return model::EDATSEC_H(kp, datos); }

bool densidades_hormigon(std::string_view system, double& roh, double& roa) {
  struct Fila {
    std::string_view system;
    double roh, roa;
  };
  // Weights per volume; a kilopond counts as 0.01 kN.
  constexpr std::array<Fila, 7> kFilas{{{"mkp ", 2350, 7820},
                                        {"mt  ", 2.35, 7.82},
                                        {"cmkp", 0.00235, 0.00782},
                                        {"mkN ", 23.5, 78.2},
                                        {"mmkN", 2.35e-08, 7.82e-08},
                                        {"SI  ", 23500, 78200},
                                        {"cmkN", 2.35e-05, 7.82e-05}}};
  const std::string s = core::padded(system, 4);
  for (const Fila& f : kFilas)
    if (s == f.system) {
      roh = f.roh;
      roa = f.roa;
      return true;
    }
  return false;
}

int eINF_E_H(int NE, std::string_view order4, int& IRES, double& DRES, std::string& CRES, const DatosHormigon& d) {
  IRES = 0;
  const std::string_view o = order4;
  if (!es_orden(o)) return orden_no_valida(o);
  if (es_constante(o)) {
    if (o.substr(0, 3) == "CMA") {
      DRES = kCMA;
    } else if (o == "CMH ") {
      DRES = kCMH;
    } else if (o == "CMC ") {
      DRES = kCMC;
    } else {
      double roh = 0, roa = 0;
      if (!densidades_hormigon(input::ParamsCP.SISUNI, roh, roa)) {
        linea({" **ERROR**"});
        linea({"   Unidades *", core::padded(input::ParamsCP.SISUNI, 4), "* sin densidades de hormigon y acero"});
        return fallo_peticion();
      }
      DRES = o == "ROA " ? roa : roh;
    }
    return 0;
  }
  if (NE == 0) return 0;

  Seccion sec;
  if (seccion_de(NE, o, d, sec) != 0) return 1;
  if (o == "TIPP") {
    CRES = std::string(sec.kind);
    return 0;
  }
  if (o == "FCK " || o == "FYK " || o == "FYKT") {
    if (resistencia(d, sec.kp, o, DRES) != 0) return orden_no_valida(o);
    return 0;
  }
  const Campos& c = campos_de(sec.kind);
  if (o == "REC ") {
    DRES = sec.datos[static_cast<std::size_t>(c.rec)] / 12;
    return 0;
  }
  for (std::size_t k = 0; k < c.names.size(); ++k)
    if (!c.names[k].empty() && c.names[k] == o) {
      DRES = sec.datos[k];
      return 0;
    }
  return orden_no_valida(o);  // a datum the member's kind has not
}

int INF_E_H(int NE, std::string_view order, int& IRES, double& DRES, std::string& CRES) {
  IRES = 0;
  const std::string o = core::upper_az(core::padded(order.substr(0, 4), 4));
  model::GuardaPrefijo prefix;
  const DatosHormigon* d = nullptr;
  if (paso_memoria(prefix, o, d) != 0) return 1;
  if (!d) return 0;  // a memory order
  return eINF_E_H(NE, o, IRES, DRES, CRES, *d);
}

int datos_miembro_hormigon(int NE, MiembroHormigon& m) {
  model::GuardaPrefijo prefix;
  const DatosHormigon* d = nullptr;
  if (paso_memoria(prefix, "TIPP", d) != 0 || !d) return 1;
  Seccion sec;
  if (NE == 0 || seccion_de(NE, "TIPP", *d, sec) != 0) return 1;
  m.kind = std::string(sec.kind);
  m.datos = sec.datos;
  m.cma = kCMA;
  m.cmh = kCMH;
  m.rec = sec.datos[static_cast<std::size_t>(campos_de(sec.kind).rec)] / 12;
  if (resistencia(*d, sec.kp, "FCK ", m.fck) != 0) return orden_no_valida("FCK ");
  if (resistencia(*d, sec.kp, "FYK ", m.fyk) != 0) return orden_no_valida("FYK ");
  if (resistencia(*d, sec.kp, "FYKT", m.fykt) != 0) return orden_no_valida("FYKT");
  return 0;
}

}  // namespace checks

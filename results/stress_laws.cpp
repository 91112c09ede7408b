// The member stress laws and the rewrite of the bar stresses TEnn.
#include "results/stress_laws.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/threads.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"
#include "results/conversion.hpp"
#include "results/force_laws.hpp"
#include "results/laws.hpp"

namespace results {

using namespace core::literals;

namespace {

constexpr double kUmbral = 1.0e-12;       // data below it count as missing
constexpr double kToleranciaBeta = 0.001;  // degrees
constexpr double kDosPi = 6.28318530718;
constexpr double kPi = 3.14159265359;
constexpr int kRegistro = 24;  // values of a stress record

// Section-point signs of the bending terms, points 1..4.
constexpr std::array<int, 4> kSignoY{-1, 1, 1, -1};
constexpr std::array<int, 4> kSignoZ{-1, -1, 1, 1};

void fallo_leyes() {
  core::STATUS = 1;
  core::AVISOS_T("SEGUIR", "** ERROR **  En Cálculo Leyes Tensiones"_l1);
}

void fallo_elemento() {
  core::STATUS = 1;
  core::AVISOS_T("SEGUIR", "** ERROR ** En TensionesElemento");
}

void avisos(std::initializer_list<std::string> texts, int width) {
  std::vector<std::string> lines;
  for (const std::string& t : texts) lines.push_back(core::padded(t, 80));
  core::AVISOS("IFAVS", lines, width, static_cast<int>(lines.size()));
}

std::string I5(int n) { return core::fmt("(I5)", {n}); }
std::string E12(double v) { return core::fmt("(E12.5)", {v}); }
std::string F10(double v) { return core::fmt("(F10.3)", {v}); }
std::string F15(double v) { return core::fmt("(F15.3)", {v}); }

// The notices given once per computation: armed when a computation starts
// (and by a record of element 1, state 1, point 1 asked on its own).
struct AvisosComputo {
  bool inercias = true, dimensiones = true, flexion_y = true, flexion_z = true, pandeo1 = true, pandeo2 = true;
};
AvisosComputo AVISOS_PENDIENTES;

// What the computation keeps of one element.
struct ElementoLeyes {
  int estado = 0;  // 0 not read, 1 a bar, 2 not a bar, 3 its data could not be had
  SeccionLeyes sec;
  bool pandeo = false;  // the buckling coefficients were asked
  bool avisado = false; // the failure to read its data was reported
  double w1 = 0.0, w2 = 0.0;
};

// The section of a bar from its property set's row, value c (from 1) being P(c).
template <class Fila>
void seccion(SeccionLeyes& s, bool truss, const Fila& P) {
  s.truss = truss;
  s.A = P(1);
  s.Ay = P(2);
  s.Az = P(3);
  s.It = P(4);
  s.Iy = P(5);
  s.Iz = P(6);
  s.b = P(13);
  s.h = P(14);
  s.De = P(15);
}

// Reads the kind and section of element e.  0, or 1 when the type cannot
// be had; a bar whose section cannot be had is kept with estado 3.
int lee_elemento(int e, ElementoLeyes& el) {
  el = ElementoLeyes{};
  std::string type;
  if (tipo_elemento(e, type) != 0) {
    el.estado = 3;
    return 1;
  }
  if (!es_barra(type)) {
    el.estado = 2;
    return 0;
  }
  std::vector<double> P(static_cast<std::size_t>(std::max(64, core::TAMMODELO.NumPropsElem)), 0.0);
  std::array<std::int32_t, 1> IRES{};
  std::array<double, 1> beta{};
  std::string CRES;
  if (model::Inf_elems(e, "PROE", IRES, P, CRES) != 0 || model::Inf_elems(e, "Beta", IRES, beta, CRES) != 0) {
    el.estado = 3;
    return 0;
  }
  seccion(el.sec, es_barra_articulada(type), [&](int c) { return P[static_cast<std::size_t>(c - 1)]; });
  el.sec.beta = beta[0];
  el.estado = 1;
  return 0;
}

// Reads the kinds and sections of all the elements into els, as lee_elemento
// does one by one: 0, or 1 when the type of one cannot be had (after the
// notices of the element service).  The elements are shared among the
// threads where the element service's data can be read directly; from the
// first element whose data it would refuse, and without such data, they
// are read through the service, in order, so that its notices are the same.
int lee_elementos(std::vector<ElementoLeyes>& els) {
  const int NE = static_cast<int>(els.size());
  if (NE < 1) return 0;
  // Element 1 through the service, which finds its data.
  if (lee_elemento(1, els[0]) != 0) return 1;
  std::function<bool(int)> directo;
  if (const model::DatosElementos* d = model::datos_elementos_vigentes(); d != nullptr) {
    constexpr int kBeta = 22;  // the PROE column of the element's angle
    const int room = std::max(64, core::TAMMODELO.NumPropsElem);
    directo = [&els, d, room](int e) {
      const model::ElementoDatos x = model::datos_elemento(*d, e);
      ElementoLeyes& el = els[static_cast<std::size_t>(e - 1)];
      el = ElementoLeyes{};
      if (x.tipo.empty()) return false;
      if (!es_barra(x.tipo)) {
        el.estado = 2;
        return true;
      }
      if (x.proe == nullptr || x.nc < kBeta || x.nc > room) return false;
      const auto P = [&x](int c) { return x.proe[static_cast<std::size_t>(c - 1) * x.paso]; };
      seccion(el.sec, es_barra_articulada(x.tipo), P);
      el.sec.beta = P(kBeta);
      el.estado = 1;
      return true;
    };
  }
  const auto servicio = [&](int e) { return lee_elemento(e, els[static_cast<std::size_t>(e - 1)]); };
  return lee_repartidos(2, NE, directo, servicio) <= NE ? 1 : 0;
}

// Buckling coefficient of plane 1 or 2 of element e; false when it cannot be had.
bool coeficiente_pandeo(int e, int plane, double& w) {
  w = 0.0;
  const HookPandeo& hook = ENGANCHES_LEYES.Inf_Pandeo;
  if (!hook) return false;
  int IERR = 0;
  std::string text(4, ' ');
  hook(e, plane == 1 ? "W1  " : "W2  ", IERR, w, text);
  if (IERR != 0) w = 0.0;
  return IERR == 0;
}

// Whether a record of element e in state s at law point p is zero for want
// of its data: the indices outside the force laws, or a bar whose data
// cannot be had.  The element's data must have been read.
bool registro_nulo(int e, int s, int p, const ElementoLeyes& el) {
  return !LEYES.LeyEsfs.dentro(e, s, 1, p) || el.estado == 3;
}

// The force values of a bar's record.
ValoresPunto valores(int e, int s, int p, const ElementoLeyes& el) {
  const LeyesEsfuerzos& LE = LEYES.LeyEsfs;
  ValoresPunto v;
  const int ncomp = el.sec.truss ? 1 : kComponentesLey;
  for (int c = 1; c <= ncomp; ++c) v.F[static_cast<std::size_t>(c - 1)] = LE(e, s, c, p);
  if (v.F[0] < 0.0) {
    v.w1 = el.w1;
    v.w2 = el.w2;
  }
  return v;
}

// What a record of element e in state s at law point p does besides its
// stresses, in the order of the records: the element's data read when not
// yet read, the failures and the once-per-computation notices, and the
// buckling coefficients asked at the bar's first compressed point.  0, or
// 1 (the record is zero) when the record has no data.
int avisos_registro(int e, int s, int p, ElementoLeyes& el) {
  const LeyesEsfuerzos& LE = LEYES.LeyEsfs;
  if (!LE.dentro(e, s, 1, p)) {
    fallo_elemento();
    return 1;
  }
  if (el.estado == 0) lee_elemento(e, el);
  if (el.estado == 2) return 0;
  if (el.estado == 3) {
    // Reported once per element: the records of a computation share its data.
    if (!el.avisado) fallo_elemento();
    el.avisado = true;
    return 1;
  }
  const SeccionLeyes& sec = el.sec;

  // Once-per-computation notices on missing section data.
  if ((sec.Iy < kUmbral || sec.Iz <= kUmbral) && AVISOS_PENDIENTES.inercias) {
    AVISOS_PENDIENTES.inercias = false;
    avisos({std::string("**AVISO** No hay datos suficientes (falta Iy y/o Iz, o son muy pequeños),"_l1),
            std::string("          para calcular tensiones normales de flexión y pandeo,"_l1),
            "          en algunos elementos: " + I5(e) + ",...", "          Se ponen a cero estas tensiones.",
            std::string("          Ver archivo de avisos para más información."_l1)},
           79);
  }
  if (!sec.truss && (sec.b <= kUmbral || sec.h <= kUmbral) && sec.De <= kUmbral && AVISOS_PENDIENTES.dimensiones) {
    AVISOS_PENDIENTES.dimensiones = false;
    avisos({std::string("**AVISO No hay datos suficientes (falta b y/o h y/o De, o son muy pequeños),"_l1),
            std::string("        para calcular tensiones normales de flexión."_l1),
            "        en algunos elementos: " + I5(e) + ",...", "        Se ponen a cero estas tensiones.",
            std::string("        Ver archivo de avisos para más información"_l1)},
           79);
  }

  // The coefficients of a bar are asked once, at its first compressed point.
  std::array<bool, 2> missing{false, false};
  if (LE(e, s, 1, p) < 0.0f && !el.pandeo) {
    el.pandeo = true;
    missing[0] = !coeficiente_pandeo(e, 1, el.w1);
    missing[1] = !coeficiente_pandeo(e, 2, el.w2);
  }
  if (!sec.truss && (AVISOS_PENDIENTES.flexion_y || AVISOS_PENDIENTES.flexion_z)) {
    const double My = LE(e, s, 5, p), Mz = LE(e, s, 6, p);
    const Carencias faltan = carencias_flexion(sec, My, Mz);
    if (faltan.bending_y && AVISOS_PENDIENTES.flexion_y) {
      AVISOS_PENDIENTES.flexion_y = false;
      avisos({std::string("No se pueden calcular las tensiones normales de flexión (My)."_l1),
              "   en el elemento: " + I5(e) + ". Se ponen a cero.",
              "   Iy = " + E12(sec.Iy) + ", b = " + F10(sec.b) + ", De = " + F10(sec.De) + ", My = " + F15(My)},
             70);
    }
    if (faltan.bending_z && AVISOS_PENDIENTES.flexion_z) {
      AVISOS_PENDIENTES.flexion_z = false;
      avisos({std::string("No se pueden calcular las tensiones normales de flexión (Mz)."_l1),
              "   en el elemento: " + I5(e) + ". Se ponen a cero",
              "   Iz = " + E12(sec.Iz) + ", h = " + F10(sec.h) + ", De = " + F10(sec.De) + ", Mz = " + F15(Mz)},
             70);
    }
  }
  for (int plane = 1; plane <= 2; ++plane) {
    bool& armed = plane == 1 ? AVISOS_PENDIENTES.pandeo1 : AVISOS_PENDIENTES.pandeo2;
    if (!missing[static_cast<std::size_t>(plane - 1)] || !armed) continue;
    armed = false;
    avisos({plane == 1 ? "No se pueden calcular los coeficientes de pandeo en el plano 1 ppp"
                       : "No se pueden calcular los coeficientes de pandeo en el plano 2",
            "   en el elemento: " + I5(e) + ". Se ponen a cero", "   Iy = " + E12(sec.Iy) + "   Iz = " + E12(sec.Iz)},
           70);
  }
  return 0;
}

// The stresses of a record whose notices avisos_registro has given (rc its
// status): computed for a bar with data, zero otherwise.  Touches nothing
// but rec, so that records of different elements may be worked out at once.
void calcula_registro(int e, int s, int p, const ElementoLeyes& el, int rc, std::span<double, 24> rec) {
  if (rc != 0 || el.estado != 1) {
    std::fill(rec.begin(), rec.end(), 0.0);
    return;
  }
  Carencias faltan;
  tensiones_punto(el.sec, valores(e, s, p, el), rec, faltan);
}

// The stresses of element e in state s at law point p, with the element's
// data kept in el (read when not yet read).  0, or 1 (record zero) when
// the element's data cannot be had.
int tensiones(int e, int s, int p, std::span<double, 24> rec, ElementoLeyes& el) {
  const int rc = avisos_registro(e, s, p, el);
  calcula_registro(e, s, p, el, rc, rec);
  return rc;
}

// The states a criterion covers; false for an unknown word.
bool rango_estados(std::string_view criterion, int& lo, int& hi) {
  const core::TamModelo& t = core::TAMMODELO;
  const int NECS = t.NumEstadosSimples, NECC = t.NumEstadosCombinados, NECE = t.NumEnvolventes;
  switch (criterio_leyes(criterion)) {
    case CriterioLeyes::Todos: lo = 1, hi = NECS + NECC + NECE; return true;
    case CriterioLeyes::Simples: lo = 1, hi = NECS; return true;
    case CriterioLeyes::Combinados: lo = NECS + 1, hi = NECS + NECC; return true;
    case CriterioLeyes::Envolventes: lo = NECS + NECC + 1, hi = NECS + NECC + NECE; return true;
    case CriterioLeyes::Ninguno: break;
  }
  return false;
}

// Stores a record as LeyTens(e, s, c, point, k).
void guarda(LeyesTensiones& LT, int e, int s, int point, std::span<const double, 24> rec) {
  for (int k = 1; k <= kPuntosSeccion; ++k)
    for (int c = 1; c <= kComponentesLey; ++c)
      LT(e, s, c, point, k) = static_cast<float>(rec[static_cast<std::size_t>(6 * (k - 1) + c - 1)]);
}

}  // namespace

// ---- the kernel ---------------------------------------------------------------------

Carencias carencias_flexion(const SeccionLeyes& sec, double My, double Mz) {
  Carencias faltan;
  if (sec.truss) return faltan;
  const double t = kUmbral;
  const bool sinDe = sec.De <= t;
  faltan.bending_y = (sec.b <= t || sec.Iy < t) && sinDe && My != 0.0;
  faltan.bending_z = (sec.h <= t || sec.Iz <= t) && sinDe && Mz != 0.0;
  return faltan;
}

void tensiones_punto(const SeccionLeyes& sec, const ValoresPunto& v, std::span<double, 24> rec, Carencias& faltan) {
  faltan = Carencias{};
  const double t = kUmbral;
  const bool sinIy = sec.Iy < t, sinIz = sec.Iz <= t, sinb = sec.b <= t, sinh = sec.h <= t, sinDe = sec.De <= t;
  const double N = v.F[0];
  const double Vy = sec.truss ? 0.0 : v.F[1], Vz = sec.truss ? 0.0 : v.F[2], T = sec.truss ? 0.0 : v.F[3];
  const double My = sec.truss ? 0.0 : v.F[4], Mz = sec.truss ? 0.0 : v.F[5];

  // Levers of the two bending moments.
  const bool turned = std::fabs(std::fabs(sec.beta) - 90.0) <= kToleranciaBeta;
  double c1 = 0.0, c2 = 0.0;
  const bool circular = sinb && sinh;
  if (!circular) {
    c1 = turned ? sec.b / 2.0 : sec.h / 2.0;
    c2 = turned ? sec.h / 2.0 : sec.b / 2.0;
  } else if (!sinDe) {
    const double R = sec.De / 2.0;
    const double mz = std::fabs(Mz) < t ? t : Mz;
    const double t0 = std::atan(std::fabs(My / mz));
    double th = 0.0;
    if (Mz >= 0.0 && My >= 0.0)
      th = t0;
    else if (Mz >= 0.0 && My < 0.0)
      th = kDosPi - t0;
    else if (Mz <= 0.0 && My >= 0.0)
      th = kPi - t0;
    else
      th = kPi + t0;
    c1 = R * std::sin(th);
    c2 = R * std::cos(th);
  }

  // Bending stresses (rigid-jointed bars only).
  double Sy = 0.0, Sz = 0.0;
  if (!sec.truss) {
    faltan = carencias_flexion(sec, My, Mz);
    if (!((sinb || sinIy) && sinDe) && !sinIy) Sy = c1 * My / sec.Iy;
    if (!((sinh || sinIz) && sinDe) && !sinIz) Sz = c2 * Mz / sec.Iz;
  }

  // Shear stresses (rigid-jointed bars only).
  double txy = 0.0, txz = 0.0;
  if (!sec.truss) {
    const double rT = circular ? (sinDe ? 0.0 : sec.De / 2.0) : std::max(sec.b, sec.h) / 2.0;
    const double tT = sec.It > 0.0 && rT > 0.0 ? std::fabs(T / sec.It) * rT : 0.0;
    txy = (sec.Ay > 0.0 ? Vy / sec.Ay : 0.0) + tT;
    txz = (sec.Az > 0.0 ? Vz / sec.Az : 0.0) + tT;
  }

  const double sN = sec.A > 0.0 ? N / sec.A : 0.0;
  std::array<double, 24> raw{};
  for (int k = 0; k < kPuntosSeccion; ++k) {
    const double bend = kSignoY[static_cast<std::size_t>(k)] * Sy + kSignoZ[static_cast<std::size_t>(k)] * Sz;
    double* r = raw.data() + 6 * k;
    r[0] = sN + bend;
    r[1] = N < 0.0 ? v.w1 * sN + bend : r[0];
    r[2] = N < 0.0 ? v.w2 * sN + bend : r[0];
    r[3] = txy;
    r[4] = txz;
    r[5] = std::fabs(r[0]);
  }

  // The section points in the order of the element's angle.
  std::array<int, 4> from{0, 1, 2, 3};
  if (std::fabs(sec.beta - 90.0) <= kToleranciaBeta)
    from = {0, 1, 2, 3};
  else if (std::fabs(sec.beta + 90.0) <= kToleranciaBeta)
    from = {2, 3, 0, 1};
  else
    from = {3, 0, 1, 2};
  for (int k = 0; k < kPuntosSeccion; ++k)
    std::copy_n(raw.data() + 6 * from[static_cast<std::size_t>(k)], 6, rec.data() + 6 * k);
}

// ---- the routines ---------------------------------------------------------------------

int TensionesElemento(int e, int s, int p, std::span<double, 24> rec) {
  if (e == 1 && s == 1 && p == 1) AVISOS_PENDIENTES = AvisosComputo{};  // a new computation
  ElementoLeyes el;
  return tensiones(e, s, p, rec, el);
}

int TensExtremosElem(int e, int s, int c, double& first, double& last) {
  first = last = 0.0;
  const LeyesTensiones& LT = LEYES.LeyTens;
  if (!LT.dentro(e, s, c, 1, 1)) return 1;
  const auto extreme = [&](int i) {
    double mx = -std::numeric_limits<double>::infinity(), mn = std::numeric_limits<double>::infinity();
    for (int k = 1; k <= kPuntosSeccion; ++k) {
      const double x = LT(e, s, c, i, k);
      if (x > mx) mx = x;
      if (x < mn) mn = x;
    }
    return std::fabs(mx) > std::fabs(mn) ? mx : mn;
  };
  first = extreme(1);
  last = extreme(LT.puntos());
  return 0;
}

void mCopiaTensiones(std::string_view criterion) {
  const auto error = [] { core::AVISOS_T("SEGUIR", "** ERROR ** En mCopiaTensiones"); };
  int lo = 0, hi = 0;
  if (!rango_estados(criterion, lo, hi)) return error();
  const int NE = core::TAMMODELO.NumElementos;
  if (NE < 1) return;
  const bool plane = core::TAMMODELO.HayEPTP != 0 || core::TAMMODELO.HayEPDP != 0;
  std::vector<char> bars;  // in a mixed model, which elements are bars
  for (int n = lo; n <= hi; ++n) {
    std::string name(4, ' ');
    if (core::NOMBRE("TE", n, name) != 0) return error();
    // A mixed model keeps its plane stresses: an array of the plane layout
    // takes the bars' records in place.
    ArregloLeyes a;
    if (localiza_arreglo(name, a) != 0) return error();
    const bool in_place = plane && a.existe && core::trimmed(a.type) == "D" && a.nf >= kComponentesLey && a.nc >= 2 &&
                          a.np == NE && (a.nf != kComponentesLey || a.nc != 2);
    int pos = 0;
    std::size_t nf = kComponentesLey, nc = 2;
    if (in_place) {
      pos = a.pos;
      nf = static_cast<std::size_t>(a.nf);
      nc = static_cast<std::size_t>(a.nc);
      if (bars.empty()) {
        bars.assign(static_cast<std::size_t>(NE), 0);
        for (int e = 1; e <= NE; ++e) {
          std::string type;
          bars[static_cast<std::size_t>(e - 1)] = tipo_elemento(e, type) == 0 && es_barra(type) ? 1 : 0;
        }
      }
    } else if (core::CREA_C(name, "D", kComponentesLey, 2, NE, pos) != 0) {
      return error();
    }
    // Each element's extremes are its own: the threads share the elements.
    double* TE = core::DA(pos);
    const std::vector<RangoElementos> runs = rangos_elementos(NE);
    analysis::reparte(static_cast<int>(runs.size()), [&](int t) {
      for (int e = runs[static_cast<std::size_t>(t)].first; e < runs[static_cast<std::size_t>(t)].end; ++e) {
        if (in_place && bars[static_cast<std::size_t>(e - 1)] == 0) continue;
        for (int c = 1; c <= kComponentesLey; ++c) {
          double first = 0.0, last = 0.0;
          TensExtremosElem(e, n, c, first, last);
          const std::size_t base = static_cast<std::size_t>(e - 1) * nc * nf + static_cast<std::size_t>(c - 1);
          TE[base] = first;
          TE[base + nf] = last;
        }
      }
    });
  }
}

void CalculoLeyesTensiones(std::string_view criterion) {
  ModuloLeyes& M = LEYES;
  M.TensionesCalculadas = 0;
  AVISOS_PENDIENTES = AvisosComputo{};
  analysis::PrefijoAnalisis prefix;  // the caller's prefix comes back on every way out
  if (!prefix.ok()) return fallo_leyes();
  const auto falla = [] {
    libera_leyes_tensiones();
    fallo_leyes();
  };

  AlcanceLeyes alcance;
  switch (alcance_leyes(criterion, alcance)) {
    case 1:
      libera_leyes_tensiones();
      return;
    case 2:
      return falla();
  }
  const bool simples = alcance.simples, combinados = alcance.combinados, envolventes = alcance.envolventes;

  texto_barra_estado("Leyes de tensiones ...");
  const core::TamModelo& t = core::TAMMODELO;
  const int NE = t.NumElementos, NECS = t.NumEstadosSimples, NECC = t.NumEstadosCombinados, NECE = t.NumEnvolventes;
  const int NHC = NECS + NECC + NECE;
  if (NHC < 1) {  // no load state: no laws, and nothing wrong
    libera_leyes_tensiones();
    return;
  }
  if (!asigna_leyes_tensiones(NE, NHC)) return falla();

  // Force laws of other dimensions would be read out of range: they count as missing.
  if (!leyes_esfuerzos_actuales(NE, NHC)) {
    core::AVISOS_T("SEGUIR", "Leyes de esfuerzos no calculadas. Se calculan");
    const int before = core::STATUS;
    CalculoLeyesEsfuerzos("Todos");
    if (core::STATUS != before || !leyes_esfuerzos_actuales(NE, NHC)) return falla();
  }
  LeyesTensiones& LT = M.LeyTens;  // allocated cleared

  std::vector<DatosEnvolvente> envs;
  if (envolventes && NECE >= 1 && lee_envolventes(NECS + NECC + 1, NHC, envs) != 0) return falla();
  // The elements' kinds and sections, read once.
  std::vector<ElementoLeyes> els(static_cast<std::size_t>(NE));
  if (lee_elementos(els) != 0) return falla();

  // The states in the order of the computation, each with whether it is a
  // simple case.
  std::vector<std::pair<int, bool>> estados;
  for (int s = 1; simples && s <= NECS; ++s) estados.emplace_back(s, true);
  for (int k = NECS + 1; combinados && k <= NECS + NECC; ++k) estados.emplace_back(k, false);

  // The records go state by state and point by point, the elements
  // innermost (the element index runs fastest in both law arrays).  A pinned
  // bar's simple case takes the record of law point 1 all along, made once
  // and copied to the later points.  First, in that order, what the records
  // do besides their stresses: the notices, the failures and the buckling
  // coefficients, which name the first element met and use services of the
  // program.
  std::vector<char> first_point_ok(static_cast<std::size_t>(NE), 0);
  for (const auto& [s, simple] : estados)
    for (int p = 1; p <= NPtsTen; ++p)
      for (int e = 1; e <= NE; ++e) {
        ElementoLeyes& el = els[static_cast<std::size_t>(e - 1)];
        if (simple && el.estado == 2) continue;
        const bool point_one = simple && el.estado == 1 && el.sec.truss;
        char& ok = first_point_ok[static_cast<std::size_t>(e - 1)];
        if (point_one && p > 1 && ok) continue;
        const int rc = avisos_registro(e, s, point_one ? 1 : p, el);
        if (p == 1) ok = rc == 0;
      }

  // Then the stresses, which touch only their own records: the elements are
  // shared among the threads in runs, each run the same records in the same
  // order as on one thread.
  const std::vector<RangoElementos> runs = rangos_elementos(NE);
  analysis::reparte(static_cast<int>(runs.size()), [&](int t) {
    std::array<double, kRegistro> rec{};
    for (const auto& [s, simple] : estados)
      for (int p = 1; p <= NPtsTen; ++p)
        for (int e = runs[static_cast<std::size_t>(t)].first; e < runs[static_cast<std::size_t>(t)].end; ++e) {
          const ElementoLeyes& el = els[static_cast<std::size_t>(e - 1)];
          if (simple && el.estado == 2) continue;  // not a bar: its laws stay 0
          const bool point_one = simple && el.estado == 1 && el.sec.truss;
          const int point = point_one ? 1 : p;
          const int rc = registro_nulo(e, s, point, el) ? 1 : 0;
          if (point_one && p > 1 && !registro_nulo(e, s, 1, el)) {
            for (int k = 1; k <= kPuntosSeccion; ++k)
              for (int c = 1; c <= kComponentesLey; ++c) LT(e, s, c, p, k) = LT(e, s, c, 1, k);
            continue;
          }
          calcula_registro(e, s, point, el, rc, rec);
          guarda(LT, e, s, p, rec);
        }
  });

  // Envelopes, by the criterion of the force component of the same position;
  // an unknown word is reported once per envelope and component.  The rows
  // of a component run over the law points, section point by section point.
  if (envolventes)
    envolventes_leyes(envs, NECS + NECC + 1, NE, kPuntosSeccion * NPtsTen, "tensiones", [&](int s, int c, int r) {
      return &LT(1, s, c, r % NPtsTen + 1, r / NPtsTen + 1);
    });

  mCopiaTensiones(criterion);
  MCIR_ULVT();
  M.TensionesCalculadas = 1;
}

}  // namespace results

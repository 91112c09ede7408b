// The 17 criteria of each leg-load entry of "CIM5": the soil under uplift
// or compression, the eccentricity of the load, overturning in the two
// vertical planes, the shaft under normal forces and shear and its least
// steel, and the bending, shear and punching of the plate and of the step
// through the reinforced-concrete section checks.
//
// The soil and stability criteria take the actions as they are, with the
// safety coefficients of the data; the concrete criteria factor them by
// CSE.  Pressures are positive in compression; an entry with Fz > 0 pulls
// the foundation up ("Arrancamiento").
#include <algorithm>
#include <cmath>
#include <string>

#include "checks/concrete_reports.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "problems/legs_constraints.hpp"
#include "problems/legs_data.hpp"
#include "problems/legs_evaluation.hpp"

namespace problems {

using namespace core::literals;

namespace {

constexpr double kSuelo = 1.0e-14;  // floor of the sums and forces that divide
constexpr double kPi = 3.141592;

double con_signo(double v, double floor) { return std::abs(v) < floor ? (v < 0.0 ? -floor : floor) : v; }
bool finitos(std::initializer_list<double> v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

TrabajoCim5 trabajo_cim5(const ParametrosCim5& p) {
  TrabajoCim5 w;
  const double a1 = p.a1, b1 = p.b1, t1 = p.t1, a2 = p.a2, b2 = p.b2, t2 = p.t2, a3 = p.a3, b3 = p.b3, t3 = p.t3;
  const double HT = p.HT, NF = p.NF;
  w.V1 = a1 * b1 * t1;
  w.V2 = a2 * b2 * t2;
  w.V3 = a3 * b3 * t3;
  w.Hs = p.HPIR / 3.0 + p.HSOB;
  w.H0 = HT + p.HSOB + p.HPIR;

  // The weights of the blocks, submerged below the water table (the top
  // of the step at depth t3, the top of the plate at HT - t1).  Each mixed
  // block is its plan area times the heights above and below the water.
  w.P1 = w.V1 * p.GH, w.P2 = w.V2 * p.GH, w.P3 = w.V3 * p.GH;
  if (NF >= HT) {
  } else if (NF >= HT - t1) {
    w.P1 = a1 * b1 * ((HT - NF) * p.GHS + (NF - (HT - t1)) * p.GH);
  } else if (NF >= t3) {
    w.P1 = w.V1 * p.GHS;
    w.P2 = a2 * b2 * ((HT - t1 - NF) * p.GHS + (NF - t3) * p.GH);
  } else {
    w.P1 = w.V1 * p.GHS;
    w.P2 = w.V2 * p.GHS;
    w.P3 = a3 * b3 * ((t3 - NF) * p.GHS + NF * p.GH);
  }
  w.Pc = w.P1 + w.P2 + w.P3 + p.GH * a3 * b3 * w.Hs;
  w.Wsh = p.GH * a3 * b3 * w.Hs + w.P3;
  w.Vsh = a3 * b3 * w.Hs + w.V3;

  // The earth cone over the plate and the part of it under water.
  const bool htot = core::same_text(p.HCONO, "HTOT");
  const double tc = std::tan(p.ANGCONO * kGradoCim5);
  const double h = htot ? HT : HT - t1, r = h * tc;
  const double Vcono = a1 * b1 * h + (a1 + b1) * h * r + kPi * r * r * h / 3.0;
  const double Vin = htot ? w.V1 + w.V2 : w.V2;
  double sumergido = 0.0;
  if (NF < HT - t1) {
    const double R = h * tc, d = htot ? HT - NF : HT - t1 - NF;
    const double hormigon = NF >= t3 ? (htot ? w.V1 : 0.0) + a2 * b2 * (HT - t1 - NF)
                                     : (htot ? w.V1 : 0.0) + w.V2 + a3 * b3 * (t3 - NF);
    sumergido = a1 * b1 * d + R * d * (a1 + b1) + d * kPi * R * R / 3.0 - hormigon;
  }
  w.Pt = p.GTS * sumergido + p.GT * (Vcono - Vin - w.V3 - sumergido);
  w.Fcoh = core::same_text(p.TIPOT, "ARCILLAS") ? 2.0 * p.COH * (a1 + b1) * HT : 0.0;
  w.Fe = w.Pc + w.Pt + w.Fcoh;

  const double Kp = std::pow(std::tan((0.5 * p.PHI + 45.0) * kGradoCim5), 2), c = 0.5 * p.GT * Kp;
  const double a[3] = {a1, a2, a3}, b[3] = {b1, b2, b3}, t[3] = {t1, t2, t3};
  for (int i = 0; i < 3; ++i) {
    w.EpB[i] = c * b[i] * t[i] * t[i];
    w.EpA[i] = c * a[i] * t[i] * t[i];
  }
  return w;
}

namespace {

// The passive reactions against a horizontal force F: shared by the three
// faces in proportion when they can hold it, else each at its capacity.
void pasivo(double F, const double (&Ep)[3], double femp, double (&R)[3]) {
  const double S = femp * (Ep[0] + Ep[1] + Ep[2]);
  for (int i = 0; i < 3; ++i) {
    if (S <= kSuelo)
      R[i] = 0.0;
    else if (S > std::abs(F))
      R[i] = -F * Ep[i] / S;
    else
      R[i] = -(F < 0.0 ? -1.0 : 1.0) * Ep[i];
  }
}

}  // namespace

EntradaCim5 entrada_cim5(const ParametrosCim5& p, const TrabajoCim5& w, const std::array<double, 6>& f) {
  EntradaCim5 e;
  const double ca = std::cos(p.ALFA), sa = std::sin(p.ALFA);
  e.Fx = f[0] * ca + f[1] * sa;
  e.Fy = f[1] * ca - f[0] * sa;
  e.Fz = f[2];
  const double Mx = f[3] * ca + f[4] * sa, My = f[4] * ca - f[3] * sa;
  e.MXb = Mx - e.Fy * p.Z0 + e.Fz * p.Y0;
  e.MYb = My + e.Fx * p.Z0 - e.Fz * p.X0;
  e.Mz = f[5] - e.Fx * p.Y0 + e.Fy * p.X0;
  pasivo(e.Fx, w.EpB, p.FEMP, e.RX);
  pasivo(e.Fy, w.EpA, p.FEMP, e.RY);
  e.arranque = e.Fz > 0.0;
  e.caso = core::padded(e.arranque ? "Arrancamiento" : "Compresión"_l1, 15);

  const double a1 = p.a1, b1 = p.b1, t1 = p.t1, t2 = p.t2, t3 = p.t3;
  if (e.arranque) {
    double A = a1 * b1 - p.a3 * p.b3;
    if (A <= kSuelo) A = kSuelo;
    e.u = (e.Fz - w.Wsh) / A;
  } else {
    const double G = e.Fz * w.H0 - t1 * p.GH * w.V2 - ((p.HSOB + t3) / 2.0 + t1 + t2) * p.GH * w.Vsh;
    const double z1 = t1 / 3.0, z2 = t1 + t2 / 3.0, z3 = t1 + t2 + t3 / 3.0;
    e.MX = e.MXb - w.H0 * e.Fy - z1 * e.RY[0] - z2 * e.RY[1] - z3 * e.RY[2] + std::tan(p.BYZ) * G;
    e.MY = w.H0 * e.Fx + e.MYb + z1 * e.RX[0] + z2 * e.RX[1] + z3 * e.RX[2] - std::tan(p.BXZ) * G;
    const double s0 = -e.Fz / (a1 * b1), sx = e.MX / (a1 * b1 * b1 / 6.0), sy = e.MY / (b1 * a1 * a1 / 6.0);
    e.s[0] = s0 - sx + sy;
    e.s[1] = s0 - sx - sy;
    e.s[2] = s0 + sx - sy;
    e.s[3] = s0 + sx + sy;
    const bool nucleo = core::same_text(p.METPRES, "NUCLEO"), areaef = core::same_text(p.METPRES, "AREAEF");
    const bool traccion = std::any_of(std::begin(e.s), std::end(e.s), [](double v) { return v < 0.0; });
    if ((traccion && !nucleo) || areaef) {
      // The effective area of the eccentric load.  When nothing of it is
      // left the pressure is made large enough to break the soil's
      // criterion whatever the load.
      const double ex = e.MY == 0.0 ? 0.0 : std::abs(e.MY / e.Fz), ey = e.MX == 0.0 ? 0.0 : std::abs(e.MX / e.Fz);
      const double a_ = a1 - 2.0 * ex, b_ = b1 - 2.0 * ey;
      const double sigma = a_ > kSuelo && b_ > kSuelo
                               ? -e.Fz / (a_ * b_)
                               : (std::abs(e.Fz) + 1.0) / (std::max(a_, kSuelo) * std::max(b_, kSuelo));
      std::fill(std::begin(e.s), std::end(e.s), sigma);
    }
    e.qa = std::max((e.s[0] + e.s[3]) / 2.0, (e.s[1] + e.s[2]) / 2.0);
    e.qa_ = std::min((e.s[0] + e.s[3]) / 2.0, (e.s[1] + e.s[2]) / 2.0);
    e.qb = std::max((e.s[0] + e.s[1]) / 2.0, (e.s[2] + e.s[3]) / 2.0);
    e.qb_ = std::min((e.s[0] + e.s[1]) / 2.0, (e.s[2] + e.s[3]) / 2.0);
    e.smed = (e.s[0] + e.s[1] + e.s[2] + e.s[3]) / 4.0;
  }
  e.N = con_signo(e.Fz * std::cos(p.BXZ) * std::cos(p.BYZ) + e.Fx * std::sin(p.BXZ) * std::cos(p.BYZ) +
                      e.Fy * std::sin(p.BYZ) * std::cos(p.BXZ),
                  kSuelo);
  return e;
}

namespace {

// ---- the section checks ----------------------------------------------------------

// What the criteria of one evaluation need besides the entry.
struct Contexto {
  const ParametrosCim5& p;
  const TrabajoCim5& w;
  RegistroCim5& r;
  const ListadoCim5& out;
  bool fallo = false;  // a section check failed with its report: stop
};

// The section checks run only on a section that exists: widths and depths
// above the cover, tension steel; another is a check without a value (-1).
bool seccion_rectangular(double b, double h, double r, double Ast, double Asc) {
  return finitos({b, h, r, Ast, Asc}) && b > 0.0 && h > 0.0 && h - r > 0.0 && r >= 0.0 && Ast > 0.0 && Asc >= 0.0;
}
bool seccion_t(double b, double h, double bw, double hf, double r, double Ast, double Asc) {
  return seccion_rectangular(b, h, r, Ast, Asc) && finitos({bw, hf}) && bw > 0.0 && bw <= b && hf >= 0.0 && hf <= h;
}

// Ultimate moment of a rectangle, a T or an inverted T; -1 when there is no
// section; false after a failed check.
enum class Forma { Rectangular, T, TInvertida };
bool momento_ultimo(Contexto& c, Forma forma, double b, double h, double bw, double hf, double r, double Ast,
                    double Asc, double& Mu) {
  const ParametrosCim5& p = c.p;
  Mu = kIndefinidaCim5;
  if (forma == Forma::Rectangular ? !seccion_rectangular(b, h, r, Ast, Asc) : !seccion_t(b, h, bw, hf, r, Ast, Asc))
    return true;
  const SeccionesCim5& s = SECCIONES_CIM5;
  int rc = 0;
  if (forma == Forma::Rectangular)
    rc = s.CMFSSR(b, h, r, p.FYK, p.GAMS, p.FCK, p.GAMC, Ast, Asc, Mu);
  else
    rc = (forma == Forma::T ? s.CMFSST : s.CMFSTI)(b, h, bw, hf, r, p.FYK, p.GAMS, p.FCK, p.GAMC, Ast, Asc, Mu);
  c.fallo = c.fallo || rc != 0;
  return rc == 0;
}

bool cortante_ultimo(Contexto& c, double b, double h, double r, double At, double& Vcu, double& Vsu) {
  const ParametrosCim5& p = c.p;
  Vcu = Vsu = 0.0;
  if (!finitos({b, h, r, At})) return true;
  const int rc = SECCIONES_CIM5.RCORT_H(b, h, r, p.FYK, p.GAMS, p.FCK, p.GAMC, At, Vcu, Vsu);
  c.fallo = c.fallo || rc != 0;
  return rc == 0;
}

bool punzonamiento_ultimo(Contexto& c, double a, double b, double ai, double bi, double h, double ha, double hb,
                          double& Vpu) {
  const ParametrosCim5& p = c.p;
  const double r = p.RMP;
  Vpu = 0.0;
  if (!finitos({a, b, ai, bi, h, ha, hb, r}) || std::min({a, b, ai, bi, h, ha, hb, r}) < 0.0 || h - r < 0.0)
    return true;
  const int rc = SECCIONES_CIM5.CMPUNZ(a, b, ai, bi, h, r, ha, hb, p.FCK, p.GAMC, Vpu);
  c.fallo = c.fallo || rc != 0;
  return rc == 0;
}

// ---- the criteria ----------------------------------------------------------------

// The design pressures of a cantilever Lv across a side of length L: the
// uplift's uniform u, or under compression the trapezoid from the larger
// half mean q at the edge to q0 at the section.
struct Presion {
  double q0 = 0, q = 0;
};
Presion presion(const EntradaCim5& e, bool along_b, double Lv, double L) {
  if (e.arranque) return {e.u, e.u};
  const double q = along_b ? e.qb : e.qa, q_ = along_b ? e.qb_ : e.qa_;
  return {q_ + (q - q_) * Lv / L, q};
}
double momento_voladizo(const EntradaCim5& e, const Presion& q, double cse, double ancho, double Lv) {
  return e.arranque ? q.q * cse * ancho * Lv * Lv / 2.0 : (q.q0 + 2.0 * q.q) * cse * ancho * Lv * Lv / 6.0;
}
double cortante_voladizo(const EntradaCim5& e, const Presion& q, double cse, double ancho, double Lv) {
  return e.arranque ? q.q * cse * ancho * Lv : Lv * (q.q + q.q0) * cse * ancho / 2.0;
}

// Criterion 1: the soil, under uplift by the weights and the earth that
// resist it, under compression by the largest pressure of the base.
double suelo(Contexto& c, const EntradaCim5& e, int i) {
  const ParametrosCim5& p = c.p;
  const TrabajoCim5& w = c.w;
  const ListadoCim5& o = c.out;
  if (e.arranque) {
    o.titulo(i, ": Arrancamiento");
    o.linea("A,F10.3,A,F10.3,A,A,F10.3", {"   Pc =", w.Pc, " Kp   Pt =", w.Pt, " Kp", "   Fciz =", w.Fcoh});
    o.linea("A,F10.3,A,F10.3,A", {"   Fa =", e.Fz, " Kp   Fe =", w.Fe, " Kp"});
    o.linea("A,E11.4", {"   Csa (Fe/Fa) = ", w.Fe / std::abs(e.Fz)});
    return uno_menos(e.Fz * p.CSA, w.Fe);
  }
  const double sc = w.Pc / (p.a1 * p.b1);
  const double s = sc + *std::max_element(std::begin(e.s), std::end(e.s));
  o.titulo(i, ": Compresión (presiones sin mayorar)"_l1);
  o.linea("A,E12.5,A", {"  Spcim=", sc, " Kp/m2"});
  o.linea("A,E12.5,A,E12.5,A", {"  St1 =", sc + e.s[0], "  St2 =", sc + e.s[1], " Kp/m2"});
  o.linea("A,E12.5,A,E12.5,A,A,E12.5,A",
          {"  St3 =", sc + e.s[2], "  St4 =", sc + e.s[3], " Kp/m2", "  Smáx ="_l1, s, "  Kp/m2"});
  o.linea("A,E11.4", {"  Csc (Sadm/Smáx) ="_l1, p.SADM / (s == 0.0 ? 1.0 : s)});
  return uno_menos(s * p.CSC, p.SADM);
}

// Criterion 2: the eccentricity of a compression within the core of the
// base, widened by FEXC.
double excentricidad(Contexto& c, const EntradaCim5& e, int i) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  if (!(e.Fz < 0.0)) {
    o.titulo(i, std::string(": Restricción nucleo central. "_l1) + e.caso);
    return 1.0;
  }
  const double a1 = p.a1, b1 = p.b1;
  const double Fv = e.Fz - c.w.Pc - c.w.Pt;
  const double ex = std::abs(e.MY / Fv), ey = std::abs(e.MX / Fv), ea = std::sqrt(ex * ex + ey * ey);
  double Exx = 0.0, Exy = 0.0, enc = 1.0;
  if (ex == 0.0 && ey == 0.0) {
  } else if (ex == 0.0) {
    Exy = enc = b1 / 6.0;
  } else if (ey == 0.0) {
    Exx = enc = a1 / 6.0;
  } else {
    Exx = b1 / (6.0 * (ey / ex + b1 / a1));
    Exy = a1 / (6.0 * (a1 / b1 + ex / ey));
    enc = std::sqrt(Exx * Exx + Exy * Exy);
  }
  o.titulo(i, ": Restricción excentricidad carga comp."_l1);
  o.linea("A", {"        (Excentricidades sin mayorar cargas)"});
  o.linea("A,F10.0,A", {"  Fvert (Fz+Pt+Pc) =", Fv, " Kp."});
  o.linea("A,F6.3,A,F6.3,A,A,F6.3,A", {"  Ex    =", ex, " m.   Ey    =", ey, " m.", "  Ea   =", ea, " m."});
  o.linea("A,F6.3,A,F6.3,A,A,F6.3,A",
          {"  Emáxx ="_l1, Exx, " m.   Emáxy ="_l1, Exy, " m.", "  Enc  =", enc, " m."});
  o.linea("A,F6.3,A,E11.4", {"  Emáx  ="_l1, enc * p.FEXC, " m.   Cse (Emáx/Ea) ="_l1,
                             enc * p.FEXC / (ea == 0.0 ? kSuelo : ea)});
  return uno_menos(ea, enc * p.FEXC);
}

// Criteria 3 and 4: overturning about the two base edges across x (xz) or
// across y (yz).
double vuelco(Contexto& c, const EntradaCim5& e, int i, bool xz) {
  const ParametrosCim5& p = c.p;
  const TrabajoCim5& w = c.w;
  const double L = xz ? p.a1 : p.b1, tb = std::tan(xz ? p.BXZ : p.BYZ);
  const double F = xz ? e.Fx : e.Fy;
  const double(&R)[3] = xz ? e.RX : e.RY;
  const double csv = e.Fz >= 0.0 ? p.CSVA : p.CSVC;
  const double D = L * (w.Pt + w.P1) / 2.0, ek = p.t1 * tb, el = tb * (p.t1 + p.t2 + (p.t3 + p.HSOB) / 2.0);
  double Mesta = D + (L / 2.0 - ek) * w.P2 + (L / 2.0 - el) * w.Wsh;
  double Mestb = D + (L / 2.0 + ek) * w.P2 + (L / 2.0 + el) * w.Wsh;
  double Mdesa = 0.0, Mdesb = 0.0;
  const double em = w.H0 * F + p.t1 * R[0] / 3.0 + (p.t1 + p.t2 / 3.0) * R[1] + (p.t1 + p.t2 + p.t3 / 3.0) * R[2];
  if (F >= 0.0) {
    Mdesa += em;
    Mestb += em;
  } else {
    Mdesb -= em;
    Mesta -= em;
  }
  const double eh = w.H0 * tb;
  if (e.Fz >= 0.0) {
    Mdesa += e.Fz * (L / 2.0 - eh);
    Mdesb += e.Fz * (L / 2.0 + eh);
  } else {
    Mesta -= e.Fz * (L / 2.0 - eh);
    Mestb -= e.Fz * (L / 2.0 + eh);
  }
  // The moment at the pedestal: MYb turns about y (plane xz), MXb about x
  // the other way.
  const double M = xz ? e.MYb : -e.MXb;
  if (M >= 0.0) {
    Mdesa += M;
    Mestb += M;
  } else {
    Mdesb -= M;
    Mesta -= M;
  }
  const double ra = Mdesa / Mesta, rb = Mdesb / Mestb;
  const double v = Mesta > 0.0 && Mestb > 0.0 ? 1.0 - std::max(ra, rb) * csv : kIndefinidaCim5;
  const double la = std::max(Mdesa, kSuelo), lb = std::max(Mdesb, kSuelo);
  c.out.titulo(i, std::string(xz ? ": Restricción Vuelco plano xz. "_l1 : ": Restricción Vuelco plano yz. "_l1) +
                      e.caso);
  c.out.linea("A,F10.0,A,F10.0,A", {"  Mesta =", Mesta, " Kp m   Mdesa=", la, " Kp m"});
  c.out.linea("A,F10.0,A,F10.0,A", {"  Mestb =", Mestb, " Kp m   Mdesb=", lb, " Kp m"});
  c.out.linea("A,F10.3", {"  Csv =", std::min(Mesta / la, Mestb / lb)});
  return v;
}

// Criterion 5: the shaft's section under its axial force and the two
// moments at ground level.
double fuste_normales(Contexto& c, const EntradaCim5& e, int i) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double h5 = p.HSOB + p.HPIR + p.t3;
  const double MYs = h5 * e.Fx + e.MYb + p.t3 * e.RX[2] / 3.0 - h5 * e.Fz * std::tan(p.BXZ);
  const double MXs = e.MXb - h5 * e.Fy - p.t3 * e.RY[2] / 3.0 + h5 * e.Fz * std::tan(p.BYZ);
  o.titulo(i, ": Resistencia fuste (esf. normales). " + e.caso);
  if (!(std::abs(e.Fz) > 0.0 || std::abs(MXs) > 0.0 || std::abs(MYs) > 0.0)) return 1.0;
  const double cse = p.CSE, N = e.N;
  const double b = p.a3 * std::cos(p.BXZ), h = p.b3 * std::cos(p.BYZ);
  const double Nd = e.arranque ? 1000.0 * cse : -cse * N;
  double Nu = 0.0;
  // The section check takes a compressed section with steel in it.
  const bool seccion = finitos({b, h, Nd, MXs, MYs}) && b > 0.0 && h - 2.0 * p.RMF > 0.0 && p.ASF > 0.0 && Nd > 0.0;
  if (seccion && SECCIONES_CIM5.CMFESR(b, h, p.RMF, p.FYK, p.GAMS, p.FCK, p.GAMC, p.NRA3, p.NRB3, p.ASF, Nd,
                                       cse * MXs, cse * MYs, Nu) != 0) {
    c.fallo = true;
    return kIndefinidaCim5;
  }
  double v = kIndefinidaCim5, cs = 0.0;
  if (seccion && e.arranque) {
    v = uno_menos(1000.0 * cse, Nu);
    cs = Nu / (1000.0 * cse);
  } else if (seccion) {
    Nu = con_signo(Nu, kSuelo);
    v = finita(1.0 + cse * N / Nu);
    cs = Nu / (-N * cse);
  }
  o.linea("A,F10.0,A,F10.0,A,A,F10.0,A", {"   Nd =", cse * N, " Kp   Mdx =", cse * MXs, " Kp m", "   Mdy =",
                                          cse * MYs, " Kp m."});
  o.linea("A,F10.0,A", {"   Nu =", Nu, " Kp"});
  o.linea("A,E11.4", {"   Cs(Nu/Nd) = ", cs});
  return v;
}

// Criterion 6: the shaft's shear in the two planes.
double fuste_cortante(Contexto& c, const EntradaCim5& e, int i) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double cse = p.CSE, cx = std::cos(p.BXZ), cy = std::cos(p.BYZ);
  double Vxd = cse * (e.Fx * cx - e.Fz * cy * std::sin(p.BXZ));
  double Vyd = cse * (e.Fy * cy - e.Fz * cx * std::sin(p.BYZ));
  const double Vd = std::sqrt(Vxd * Vxd + Vyd * Vyd);
  o.titulo(i, ": Resistencia fuste (cortante). " + e.caso);
  if (!(Vd > kSuelo)) return 1.0;
  Vxd = con_signo(Vxd, kSuelo);
  Vyd = con_signo(Vyd, kSuelo);
  double Vcux = 0, Vsux = 0, Vcuy = 0, Vsuy = 0;
  if (!cortante_ultimo(c, p.b3 * cy, p.a3 * cx, p.RMF, p.ATF, Vcux, Vsux) ||
      !cortante_ultimo(c, p.a3 * cx, p.b3 * cy, p.RMF, p.ATF, Vcuy, Vsuy))
    return kIndefinidaCim5;
  const double Vux = Vcux + Vsux, Vuy = Vcuy + Vsuy;
  o.linea("A,F10.0,A,F10.0,A,A,F10.0,A", {"   Vxd =", Vxd, " Kp   Vyd =", Vyd, " Kp", "   Vd  =", Vd, " Kp"});
  o.linea("A,F10.0,A,F10.0,A,A,F10.0,A", {"   Vcux=", Vcux, " Kp   Vsux=", Vsux, " Kp", "   Vux =", Vux, " Kp"});
  o.linea("A,F10.3", {"   Csx(Vux/Vxd)=", Vux / std::abs(Vxd)});
  o.linea("A,F10.0,A,F10.0,A,A,F10.0,A", {"   Vcuy=", Vcuy, " Kp   Vsuy=", Vsuy, " Kp", "   Vuy =", Vuy, " Kp"});
  o.linea("A,E11.4", {"   Csy(Vuy/Vyd)= ", Vuy / std::abs(Vyd)});
  return std::min(uno_menos(std::abs(Vxd), Vux), uno_menos(std::abs(Vyd), Vuy));
}

// Criterion 7: the least steel of a compressed shaft.
double fuste_acero(Contexto& c, const EntradaCim5& e, int i) {
  const ParametrosCim5& p = c.p;
  const double fyd = p.FYK / p.GAMS;
  c.out.titulo(i, ": Aportación mínima del acero en el fuste (compresión)"_l1);
  c.out.linea("A,F10.3,A,F10.3", {"   As1,s2*fyd =", p.ASF * fyd / 2.0, " mín= 0.05*Nd ="_l1, -0.05 * p.CSE * e.N});
  return e.Fz < 0.0 ? uno_menos(0.1 * p.CSE * std::abs(e.N), p.ASF * fyd) : 1.0;
}

// Criteria 8 and 9: bending of the plate at the section across b (eje x,
// the cantilever along b) or across a (eje y).
double flexion_placa(Contexto& c, const EntradaCim5& e, int i, bool eje_x) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double ancho = eje_x ? p.a1 : p.b1, L = eje_x ? p.b1 : p.a1, paso = eje_x ? p.b2 : p.a2;
  const double Lv = (L - paso) / 2.0 + 0.15 * p.FDFP * paso;
  o.titulo(i, std::string(eje_x ? ": Flexión Placa base (eje x). "_l1 : ": Flexión Placa base (eje y). "_l1) +
                  e.caso);
  if (!(Lv > 0.0)) {
    if (eje_x) o.linea("A,F7.3,A,F7.3,A,F7.3", {"  Ladob1=", p.b1, "   ladob2=", p.b2, "   Lv =", Lv});
    return 1.0;
  }
  const Presion q = presion(e, eje_x, Lv, L);
  const double Md = momento_voladizo(e, q, p.CSE, ancho, Lv);
  const double sup = eje_x ? p.APSB : p.APSA, inf = eje_x ? p.APIB : p.APIA;
  const double At = e.arranque ? sup : inf, Ac = p.FCOP * (e.arranque ? inf : sup);
  double Mu = 0.0;
  if (!momento_ultimo(c, Forma::Rectangular, ancho, p.t1, 0.0, 0.0, p.RMP, At, Ac, Mu)) return kIndefinidaCim5;
  o.linea("A,E12.5,A,E12.5,A", {"  Semp =", q.q0, "   Smáx ="_l1, q.q, " Kp/m2"});
  o.linea("A,F7.3,A,F10.0,A", {"  Lv  =", Lv, " m.   Md   =", Md, " Kp m"});
  o.linea("A,F7.3,A,F7.3,A,A,F7.3,A", {"  bsec=", ancho, " m.   hsec =", p.t1, " m.", "  rec =", p.RMP, " m."});
  o.linea("A,F10.6,A,F10.6,A,A,F10.0,A", {"  At  =", At, " m2.   Ac =", Ac, " m2.", "  Mu  =", Mu, " Kp m"});
  return uno_menos(Md, Mu);
}

// Criteria 10 and 11: shear of the plate at its depth from the step, in
// plane xz (across b) or yz (across a).
double cortante_placa(Contexto& c, const EntradaCim5& e, int i, bool xz) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double ancho = xz ? p.a1 : p.b1, L = xz ? p.b1 : p.a1, paso = xz ? p.b2 : p.a2;
  const double Lv = (L - paso) / 2.0 - (p.t1 - p.RMP);
  o.titulo(i, std::string(xz ? ": Cortante Placa base (plano xz). " : ": Cortante Placa base (plano yz). ") + e.caso);
  if (!(Lv > 0.0)) return 1.0;
  const Presion q = presion(e, xz, Lv, L);
  const double Vd = cortante_voladizo(e, q, p.CSE, ancho, Lv);
  double Vcu = 0.0, Vsu = 0.0;
  if (!cortante_ultimo(c, ancho, p.t1, p.RMP, 0.0, Vcu, Vsu)) return kIndefinidaCim5;
  o.linea("A,E12.5,A,E12.5,A", {"  Semp = ", q.q0, "   Smáx = "_l1, q.q, " Kp/m2"});
  o.linea("A,F6.3,A,F10.0,A", {"  Lv = ", Lv, " m   Vd = ", Vd, " Kp"});
  o.linea("A,F10.0,A", {"  Vcu = ", Vcu, " Kp"});
  return uno_menos(Vd, Vcu);
}

// Criteria 12 and 17: punching of the plate round the step, or of the
// plate and the step round the shaft.
double punzonamiento(Contexto& c, const EntradaCim5& e, int i, bool escalon) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double a1 = p.a1, b1 = p.b1, ai = escalon ? p.a3 : p.a2, bi = escalon ? p.b3 : p.b2;
  const double ha = escalon ? p.t1 + p.t2 * p.a2 / a1 : p.t1, hb = escalon ? p.t1 + p.t2 * p.b2 / b1 : p.t1;
  // The step's depth is the mean of its equivalent depths on the two sides.
  const double h = escalon ? (ha + hb) / 2.0 : p.t1;
  double area = 0.0, s = 0.0;
  if (e.arranque) {
    area = a1 * b1 - ai * bi;
    s = e.u;
  } else {
    const double d = (escalon ? p.t1 + p.t2 : p.t1) - p.RMP;
    area = a1 * b1 - std::min(ai + d, a1) * std::min(bi + d, b1);
    s = e.smed;
  }
  const bool vuelo = !escalon || (p.a2 - p.a3) / 2.0 > p.t2 || (p.b2 - p.b3) / 2.0 > p.t2;
  o.titulo(i, std::string(escalon ? ": Punzonadura Escalón. "_l1 : ": Punzonadura Placa base. ") + e.caso);
  if (!(area > 0.0) || !vuelo) return 1.0;
  const double Vpd = area * s * p.CSE;
  double Vpu = 0.0;
  if (!punzonamiento_ultimo(c, a1, b1, ai, bi, h, ha, hb, Vpu)) return kIndefinidaCim5;
  if (escalon) {
    o.linea("A,E12.5,A,F10.4,A,A,F10.0,A", {"  Smed =", s, " Kp/m2   Szap =", area, " m2", "  Vpd =", Vpd, " Kp"});
    o.linea("A,F7.3,A,F7.3,A,A,F10.0,A", {"  hseca =", ha, " m.   hsecb =", hb, " m.", "  Vpu =", Vpu, " Kp"});
  } else {
    o.linea("A,E12.5,A,F10.4,A", {"  Smed = ", s, "   Kp/m2   Szap = ", area, " m2"});
    o.linea("A,F10.0,A,F10.0,A", {"  Vpd = ", Vpd, " Kp   Vpu = ", Vpu, " Kp"});
  }
  return uno_menos(Vpd, Vpu);
}

// Criteria 13 and 14: bending of the step with the plate at the section
// across b (eje x) or across a (eje y): a T with the plate as its
// compressed flange under uplift, an inverted T with the plate as its
// tensioned flange under compression, a rectangle of the plate alone where
// the step hardly stands out.
double flexion_escalon(Contexto& c, const EntradaCim5& e, int i, bool eje_x) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double b = eje_x ? p.a1 : p.b1, L = eje_x ? p.b1 : p.a1;
  const double lado2 = eje_x ? p.b2 : p.a2, lado3 = eje_x ? p.b3 : p.a3, bw = eje_x ? p.a2 : p.b2;
  const double Lpaso = eje_x ? p.b2 : p.a2;
  const double Lv = (L - lado3) / 2.0 + 0.15 * p.FDFE * lado3;
  const std::string titulo =
      std::string(eje_x ? ": Flexión Escalón (eje x). "_l1 : ": Flexión Escalón (eje y). "_l1) + e.caso;
  if (!(Lv > 0.0)) {
    o.titulo(i, titulo);
    return 1.0;
  }
  const double t1 = p.t1, t2 = p.t2;
  const double sup = eje_x ? p.APSB : p.APSA, inf = eje_x ? p.APIB : p.APIA, esc = eje_x ? p.AEB : p.AEA;
  const double vuelo = (lado2 - lado3) / 2.0;
  const bool sin_escalon = lado2 - lado3 <= 0.01 * (L - lado2);
  double h = t1, bws = bw, hf = t1, rec = p.RMP, At = 0.0, Ac = 0.0;
  Forma forma = Forma::T;
  std::string_view texto;
  if (e.arranque) {
    if (sin_escalon || t2 <= 0.01 * t1) {
      texto = "Sección Rectangular"_l1;
      At = sup;
      Ac = p.FCOP * inf;
    } else {
      texto = "Sección en T"_l1;
      At = esc;
      Ac = p.FCOP * inf;
      h = std::min(t1 + t2, t1 + vuelo / p.DVA);
      rec = p.RME;
    }
  } else {
    forma = Forma::TInvertida;
    texto = "Sección T invertida"_l1;
    At = inf;
    if (sin_escalon || t2 <= p.RME) {
      Ac = p.FCOP * sup;
      bws = b;
    } else {
      Ac = p.FCOE * esc;
      h = std::min(t1 + t2, t1 + vuelo / p.DVC);
    }
  }
  o.titulo(i, titulo + core::padded(texto, 20));
  const Presion q = presion(e, eje_x, Lv, Lpaso);
  const double Md = momento_voladizo(e, q, p.CSE, b, Lv);
  double Mu = 0.0;
  if (!momento_ultimo(c, forma, b, h, bws, hf, rec, At, Ac, Mu)) return kIndefinidaCim5;
  o.linea("A,E12.5,A,E12.5,A", {"  Semp =", q.q0, "   Smáx ="_l1, q.q, " Kp/m2"});
  o.linea("A,F7.3,A,F10.0,A", {"  Lv   =", Lv, " m.   Md =", Md, " Kp m"});
  o.linea("A,F7.3,A,F7.3,A", {"  bsec =", b, " m.   hsec =", h, " m."});
  o.linea("A,F7.3,A,F7.3,A,A,F7.3,A", {"  bsecw=", bws, " m.   hsecf=", hf, " m.", "  rec  =", rec, " m."});
  o.linea("A,E12.5,A,E12.5,A,A,F10.0,A", {"  At   =", At, " m2.   Ac   =", Ac, " m2.", "  Mu =", Mu, " Kp m"});
  return uno_menos(Md, Mu);
}

// Criteria 15 and 16: shear of the step with the plate at its depth from
// the shaft, in plane xz (across b) or yz (across a).
double cortante_escalon(Contexto& c, const EntradaCim5& e, int i, bool xz) {
  const ParametrosCim5& p = c.p;
  const ListadoCim5& o = c.out;
  const double ancho = xz ? p.a1 : p.b1, L = xz ? p.b1 : p.a1;
  const double lado2 = xz ? p.b2 : p.a2, lado3 = xz ? p.b3 : p.a3, paso = xz ? p.a2 : p.b2;
  const double rs = e.arranque ? p.RME : p.RMP;
  const double Lv = (L - lado3) / 2.0 - (p.t1 + p.t2 - rs);
  o.titulo(i, std::string(xz ? ": Cortante Escalón (plano xz). "_l1 : ": Cortante Escalón (plano yz). "_l1) + e.caso);
  if (!(Lv > 0.0 && (lado2 - lado3) / 2.0 > p.t2)) return 1.0;
  const Presion q = presion(e, xz, Lv, L);
  const double Vd = cortante_voladizo(e, q, p.CSE, ancho, Lv);
  const double h = p.t1 + p.t2 * paso / ancho;
  double Vcu = 0.0, Vsu = 0.0;
  if (!cortante_ultimo(c, ancho, h, rs, 0.0, Vcu, Vsu)) return kIndefinidaCim5;
  o.linea("A,E12.5,A,E12.5,A,A,F7.3,A,F10.0",
          {"  Semp =", q.q0, " Kp/m2   Smaxb = ", q.q, " Kp/m2", "  Lv  =", Lv, "   Vcd = ", Vd});
  o.linea("A,F7.3,A,F7.3,A,A,F10.0,A", {"  bsec =", ancho, " m.   hsec =", h, " m.", "  Vcu =", Vcu, " Kp"});
  return uno_menos(Vd, Vcu);
}

}  // namespace

void CriteriosCim5(RegistroCim5& r, const ListadoCim5& out) {
  const ParametrosCim5& p = PARAMETROS_CIM5;
  const CargasCim& cargas = CARGAS_CIM;
  // The data are in kp and m whatever the problem's units system.
  const checks::GuardaSistemaUnidades mkp("mkp ");
  const TrabajoCim5 w = trabajo_cim5(p);
  Contexto c{p, w, r, out};
  for (int k = 1; k <= cargas.NHIP && !c.fallo; ++k) {
    const EntradaCim5 e = entrada_cim5(p, w, cargas.CARGAS[static_cast<std::size_t>(k - 1)]);
    bool cabecera = false;
    for (int j = 1; j <= kCriteriosCim5 && !c.fallo; ++j) {
      const int i = r.indice(k, j);
      if (!r.pedida(i)) continue;
      if (!cabecera) {
        cabecera = true;
        out.blanco();
        out.linea("A,I3", {"Fuerzas y momentos en la peana. Carga", k});
        out.linea("A,F10.0,A,F10.0,A,F10.0,A", {"Fx=", e.Fx, " Kp  Fy=", e.Fy, " Kp   Fz=", e.Fz, " Kp"});
        out.linea("A,F10.0,A,F10.0,A,F10.0,A", {"Mx=", e.MXb, " Kpm My=", e.MYb, " Kpm  Mz=", e.Mz, " Kpm"});
      }
      double v = 1.0;
      switch (j) {
        case 1: v = suelo(c, e, i); break;
        case 2: v = excentricidad(c, e, i); break;
        case 3: v = vuelco(c, e, i, true); break;
        case 4: v = vuelco(c, e, i, false); break;
        case 5: v = fuste_normales(c, e, i); break;
        case 6: v = fuste_cortante(c, e, i); break;
        case 7: v = fuste_acero(c, e, i); break;
        case 8: v = flexion_placa(c, e, i, true); break;
        case 9: v = flexion_placa(c, e, i, false); break;
        case 10: v = cortante_placa(c, e, i, true); break;
        case 11: v = cortante_placa(c, e, i, false); break;
        case 12: v = punzonamiento(c, e, i, false); break;
        case 13: v = flexion_escalon(c, e, i, true); break;
        case 14: v = flexion_escalon(c, e, i, false); break;
        case 15: v = cortante_escalon(c, e, i, true); break;
        case 16: v = cortante_escalon(c, e, i, false); break;
        default: v = punzonamiento(c, e, i, true); break;
      }
      if (c.fallo) return;
      r.pon(i, v);
    }
  }
  // Grouped criteria that no entry reached have nothing to check.
  if (r.agrupa() && cargas.NHIP == 0)
    for (int j = 1; j <= kCriteriosCim5; ++j)
      if (r.pedida(r.indice(1, j))) r.pon(r.indice(1, j), 1.0);
}

}  // namespace problems

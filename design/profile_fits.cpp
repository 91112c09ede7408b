// The profile fits of the continuous design: COEFSA and the fits of each
// series.
#include "design/profile_fits.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/units_systems.hpp"

namespace design {

using namespace core::literals;

double Ajuste::valor(double x) const { return c1 * std::pow(x, c2) + c0; }

namespace {

// Names of the fitted properties, in the order of PropiedadAjustada, and
// the power of the length in each (the conversion between units).
constexpr std::array<std::string_view, kPropiedadesAjustadas> kNombres{
    "A", "It", "Iy", "Iz", "Wy", "Wz", "Im", "In", "Wm", "Wn", "h", "b", "De", "h1", "e", "e1", "r"};
constexpr std::array<int, kPropiedadesAjustadas> kPotenciaLongitud{2, 4, 4, 4, 3, 3, 4, 4, 3, 3, 1, 1, 1, 1, 1, 1, 1};
// Names whose property is always 0.
constexpr std::array<std::string_view, 8> kNombresCero{"Ay", "Az", "Iyz", "Wx", "e2", "et", "ez", "XX"};

// A notice of lines of 80 characters.
void aviso_lineas(std::string_view mode, std::initializer_list<std::string> lines) {
  std::vector<std::string> buffer;
  for (const std::string& l : lines) buffer.push_back(core::padded(l, 80));
  core::AVISOS(mode, buffer, 80, static_cast<int>(buffer.size()));
}

int falla_coefsa() {
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", "En COEFSA");
  return 1;
}

// ---- the series -------------------------------------------------------------------

using Par = std::array<double, 2>;  // c1, c2

void pon(AjustesPerfil& s, PropiedadAjustada p, Par f, double c0) { s.p[p] = Ajuste{c0, f[0], f[1]}; }
void pon(AjustesPerfil& s, PropiedadAjustada p, Par f) { s.p[p].c1 = f[0], s.p[p].c2 = f[1]; }

// The fits every I and channel series shares: A = x, Iy Iz Wy Wz from the
// table; Im In Wm Wn repeat them, Im and In with the constants of Iy and Iz.
void seccion_i(AjustesPerfil& s, Par iy, Par iz, Par wy, Par wz) {
  pon(s, kA, {1.0, 1.0});
  pon(s, kIy, iy), pon(s, kIz, iz), pon(s, kWy, wy), pon(s, kWz, wz);
  s.p[kIm] = s.p[kIy], s.p[kIn] = s.p[kIz], s.p[kWm] = s.p[kWy], s.p[kWn] = s.p[kWz];
}

void serie_ipe(AjustesPerfil& s) {
  seccion_i(s, {0.7882422, 2.3214445}, {0.1587464, 2.0223134}, {0.7260507, 1.6623642}, {0.1921437, 1.4889598});
  pon(s, kIt, {0.5, 2.0});
  pon(s, kh, {2.1713142, 0.6590803});
  pon(s, kb, {1.652371, 0.5333536});
  pon(s, kh1, {1.6284857, 0.6590803});
  pon(s, ke, {0.1620277, 0.3800507});
  pon(s, ke1, {0.20986, 0.4226262});
  pon(s, kr, {0.31479, 0.4226262});
}

struct SerieI {
  std::string_view code;
  Par iy, iz, wy, wz;
};
constexpr std::array<SerieI, 7> kSeriesI{{
    {"MIPE", {0.2329327, 2.34176}, {0.3854279, 1.9709208}, {0.1666958, 1.6995256}, {0.3001318, 1.4580597}},
    {"IPN ", {1.2041676, 2.1185342}, {0.1532044, 1.876952}, {0.902561, 1.550388}, {0.1763954, 1.415859}},
    {"IPND", {2.4083352, 2.1185342}, {0.5963107, 1.8738736}, {1.805122, 1.550388}, {0.4228109, 1.4341493}},
    {"IPNC", {0.339447, 2.0947333}, {0.339447, 2.0947333}, {0.3851505, 1.5182892}, {0.3851505, 1.5182892}},
    {"HEB ", {0.1317619, 2.4616458}, {0.4108058, 1.9299967}, {0.3003569, 1.7372977}, {0.3585082, 1.4412259}},
    {"UPNC", {0.1523891, 2.4086424}, {0.7379075, 1.9088082}, {0.3278259, 1.6829098}, {0.5767882, 1.4897108}},
    {"UPNP", {0.1523891, 2.4086424}, {0.9204864, 1.5911078}, {0.3278259, 1.6829098}, {0.60074, 1.19949925}},
}};

// Equal angles: Iy (= Iz), Wy (= Wz), Im, In.  LS09 is fitted on the
// shipped 90 x 9 angle with the powers of its neighbours LS08 and LS10.
struct SerieL {
  std::string_view code;
  Par iy, wy, im, in;
};
constexpr std::array<SerieL, 10> kSeriesLS{{
    {"LS03", {0.27414626, 2.96373163}, {0.16993947, 1.9646339}, {0.43178037, 2.96373163}, {0.11422761, 2.96373163}},
    {"LS04", {0.15873685, 2.96683428}, {0.16993947, 1.9646339}, {0.2509491, 2.96683428}, {0.06586591, 2.96683428}},
    {"LS05", {0.10489875, 2.96424364}, {0.16993947, 1.9646339}, {0.16601744, 2.96424364}, {0.043346591, 2.96424364}},
    {"LS06", {0.07650498, 2.94892751}, {0.11556196, 1.9753841}, {0.1210802, 2.94892751}, {0.03161363, 2.94892751}},
    {"LS07", {0.0739581, 2.964627}, {0.11556196, 1.9753841}, {0.1610515, 2.93745641}, {0.02430148, 2.93745641}},
    {"LS08", {0.04205, 2.97087}, {0.08630912, 1.9871488}, {0.061754815, 2.998302225}, {0.016123973, 2.998302225}},
    {"LS09", {0.0334654, 2.971935}, {0.0789439, 1.9785257}, {0.05362, 2.98}, {0.014, 2.98}},
    {"LS10", {0.02725, 2.973}, {0.073417019, 1.9699026}, {0.045356777, 2.9560074}, {0.0118425, 2.9560074}},
    {"LS12", {0.0196, 2.9677}, {0.061209682, 1.9745678}, {0.033188865, 2.9475241}, {0.0086655, 2.9475241}},
    {"LS00", {0.5017538, 1.954377}, {0.294891099, 1.477407814}, {0.0, 0.0}, {0.1990134, 1.9748646}},
}};

// Pairs of angles: Iy, Iz, Wy, Wz.
struct SerieLC {
  std::string_view code;
  Par iy, iz, wy, wz;
};
constexpr std::array<SerieLC, 10> kSeriesLC{{
    {"LC00", {0.3022142, 2.0775933}, {0.346043842, 2.0690795}, {0.289308409, 1.5472289}, {0.312013819, 1.5383946}},
    {"LC04", {0.064330552, 2.9670172}, {0.086154757, 2.8703707}, {0.129913206, 2.0088229}, {0.14636974, 1.9788437}},
    {"LC05", {0.040529817, 2.9866498}, {0.053148271, 2.916806}, {0.098716221, 2.034266}, {0.102369987, 2.0426347}},
    {"LC06", {0.029149931, 2.9747635}, {0.041110167, 2.8856342}, {0.081927538, 2.031128}, {0.0886795, 2.0200322}},
    {"LC08", {0.016565216, 2.9808229}, {0.026227665, 2.8702914}, {0.060168465, 2.0360669}, {0.068521247, 2.0090683}},
    {"LC10", {0.011472715, 2.9617911}, {0.017961173, 2.8690873}, {0.05044252, 2.0188817}, {0.055669859, 2.0045353}},
    {"LC12", {0.0085289, 2.9514249}, {0.015628254, 2.8293087}, {0.043935325, 2.0086172}, {0.054200448, 1.9684655}},
    {"LC15", {0.004886164, 2.9813393}, {0.007884556, 2.8979395}, {0.031881422, 2.0302534}, {0.035388159, 2.0156986}},
    {"LC16", {0.00429241, 2.9813393}, {0.006965409, 2.8979395}, {0.0298198, 2.0302534}, {0.0328595, 2.0156986}},
    {"LC18", {0.003462362, 2.9813393}, {0.005731631, 2.8979395}, {0.0266294, 2.0302534}, {0.0294192, 2.0156986}},
}};

// Round tubes: wall (mm), pi t (t in cm), the fit I = P x^Q of the sized
// code and that of TUBV, and the largest area (cm2) TUBV takes that wall for.
struct Tubo {
  char digit;
  double pi_t;
  Par sized, variable;
  double upto;
};
constexpr std::array<Tubo, 6> kTubos{{
    {'2', 0.6283184, {0.3182, 2.9972}, {0.3162, 3.00179}, 4.9001},
    {'3', 0.9424776, {0.1425, 2.9944}, {0.13999, 3.00429}, 9.1401},
    {'4', 1.2566368, {0.081, 2.9911}, {0.06847, 3.05466}, 14.9001},
    {'5', 1.570796, {0.0513, 2.9967}, {0.05219, 2.99176}, 36.6001},
    {'6', 1.8849552, {0.0358, 2.9957}, {0.0361, 2.99176}, 48.3001},
    {'8', 2.5132736, {0.0202, 2.9954}, {0.0204, 2.99176}, 1.0e300},
}};

// The report of a kind of value a series does not fit.  `fatal` series
// also write it to the errors file and end in the fatal-error report.
int variable_no_implementada(std::string_view routine, std::string_view tipv, bool fatal) {
  const std::string kind(tipv);
  aviso_lineas("ERROR_NoA", {" ** ERROR ** en ajustes perfiles (" + std::string(routine) + ")",
                             "    Variable: " + kind + ", no implementada"});
  core::STATUS = 1;
  if (fatal) {
    error({" **ERROR**"});
    error({" Variable *", kind, "* no implementada"});
    core::ErrorIrrecuperable(routine);
  }
  return 1;
}

// The IPE and IPNC fits report a kind they do not fit on the warnings file.
int variable_no_implementada_seguir(std::string_view routine, std::string_view tipv) {
  aviso_lineas("SEGUIR", {"Variable: " + std::string(tipv) + ", no implementada"});
  core::STATUS = 1;
  core::AVISOS_T("ATENCION_NoA", "En " + std::string(routine));
  return 1;
}

int talla_no_valida(std::string_view routine, std::string_view code, bool tube) {
  if (tube) {
    error({" ** ERROR **"});
    error({"    Tipo de perfil *", code, "* no válido"_l1});
  } else {
    error({" **ERROR**"});
    error({" Tipo de perfil *", code, "* no valido"});
  }
  core::ErrorIrrecuperable(routine);
  return 1;
}

// The fits in cm of the series of code for the kind tipv; x_cm is the
// value in cm2 (tubes).  0, or 1 after the series' report.
int serie(std::string_view code, std::string_view tipv, double x_cm, AjustesPerfil& s) {
  const bool area = tipv == "AREA", iner = tipv == "INER";
  const std::string_view c3 = code.substr(0, 3), c2 = code.substr(0, 2);

  if (c3 == "IPE") {
    if (!area) return variable_no_implementada_seguir("PERFIL_IPE", tipv);
    serie_ipe(s);
    return 0;
  }
  for (const SerieI& f : kSeriesI) {
    const bool match = f.code == "HEB " ? c3 == "HEB" : code == f.code;
    if (!match) continue;
    if (!area) {
      if (f.code == "IPNC") return variable_no_implementada_seguir("perfil_IPNC", tipv);
      const std::string_view routine = f.code == "MIPE"   ? "PERFIL_MIPE"
                                       : f.code == "IPN " ? "perfil_IPN"
                                       : f.code == "IPND" ? "PERFIL_IPND"
                                       : f.code == "HEB " ? "perfil_HEB"
                                       : f.code == "UPNC" ? "PERFIL_UPNC"
                                                          : "PERFIL_UPNP";
      return variable_no_implementada(routine, tipv, routine != "perfil_IPN" && routine != "perfil_HEB");
    }
    seccion_i(s, f.iy, f.iz, f.wy, f.wz);
    return 0;
  }
  if (c2 == "LS") {
    if (!area) return variable_no_implementada("PERFIL_LS", tipv, true);
    for (const SerieL& f : kSeriesLS) {
      if (code != f.code) continue;
      pon(s, kA, {1.0, 1.0});
      pon(s, kIy, f.iy), pon(s, kWy, f.wy);
      s.p[kIz] = s.p[kIy], s.p[kWz] = s.p[kWy];
      pon(s, kIm, f.im, 0.0), pon(s, kIn, f.in, 0.0);
      return 0;
    }
    return talla_no_valida("PERFIL_LS", code, false);
  }
  if (c2 == "LC") {
    if (!area) return variable_no_implementada("PERFIL_LC", tipv, true);
    for (const SerieLC& f : kSeriesLC) {
      if (code != f.code) continue;
      pon(s, kA, {1.0, 1.0});
      pon(s, kIy, f.iy, 0.0), pon(s, kIz, f.iz, 0.0), pon(s, kWy, f.wy, 0.0), pon(s, kWz, f.wz, 0.0);
      return 0;
    }
    return talla_no_valida("PERFIL_LC", code, false);
  }
  if (c3 == "TUB" || c3 == "SHC") {
    if (!area) return variable_no_implementada("PERFIL_PHC", tipv, true);
    const Tubo* t = nullptr;
    Par fit{};
    if (code == "TUBV") {
      if (!(x_cm > 0.0)) {
        error({" ** ERROR **"});
        error({"    Area de tubo no valida: ", x_cm});
        core::ErrorIrrecuperable("PERFIL_PHC");
        return 1;
      }
      for (const Tubo& w : kTubos)
        if (x_cm <= w.upto) {
          t = &w;
          break;
        }
      fit = t->variable;
    } else if (c3 == "TUB") {
      for (const Tubo& w : kTubos)
        if (code[3] == w.digit) t = &w;
      if (t != nullptr) fit = t->sized;
    }
    if (t == nullptr) return talla_no_valida("PERFIL_PHC", code, true);
    const double S = 1.0 / t->pi_t, P = fit[0], Q = fit[1];
    s.p = {};
    pon(s, kA, {1.0, 1.0}, 0.0);
    pon(s, kIy, {P, Q}, 0.0), pon(s, kIz, {P, Q}, 0.0);
    pon(s, kIt, {2.0 * P, Q}, 0.0);
    pon(s, kWy, {2.0 * P / S, Q - 1.0}, 0.0), pon(s, kWz, {2.0 * P / S, Q - 1.0}, 0.0);
    pon(s, kDe, {S, 1.0}, 0.0);
    return 0;
  }
  if (code == "RECT") {
    s.p = {};
    if (area) {
      pon(s, kA, {1.0, 1.0}, 0.0);
      pon(s, kh, {1.0, 1.0}, 0.0);
      s.p[kb] = Ajuste{1.0, 0.0, 0.0};
      pon(s, kIy, {1.0 / 12.0, 3.0}, 0.0), pon(s, kIz, {1.0 / 12.0, 3.0}, 0.0);
      pon(s, kWy, {1.0 / 6.0, 2.0}, 0.0), pon(s, kWz, {1.0 / 6.0, 2.0}, 0.0);
      pon(s, kIt, {1.0 / 3.0, 3.0}, 0.0);
      return 0;
    }
    if (iner) {
      pon(s, kIy, {1.0, 1.0}, 0.0);
      pon(s, kA, {1.0, 1.0}, 0.0);
      return 0;
    }
    return variable_no_implementada("perfil_SREC", tipv, false);
  }
  if (code == "I/A2" || code == "I4A2") {
    const double k = code == "I4A2" ? 4.0 : 1.0, p = 2.0;
    s.p = {};
    if (area) {
      pon(s, kA, {1.0, 1.0}, 0.0);
      pon(s, kIy, {k, p}, 0.0), pon(s, kIz, {k, p}, 0.0);
      pon(s, kWy, {1.0, 1.0}, 0.0), pon(s, kWz, {1.0, 1.0}, 0.0);
      return 0;
    }
    if (iner) {
      pon(s, kIy, {1.0, 1.0}, 0.0), pon(s, kIz, {1.0, 1.0}, 0.0);
      pon(s, kA, {std::pow(1.0 / k, 1.0 / p), 1.0 / p}, 0.0);
      return 0;
    }
    return variable_no_implementada("perfil_IaAB", tipv, false);
  }
  aviso_lineas("SEGUIR", {"    Tipo de perfil: " + std::string(core::trimmed(code).empty() ? "-" : code) +
                              std::string(", no válido"_l1)});
  return falla_coefsa();
}

// Centimetres in one length unit of the systems: 1 cm = f unit.
bool factor_longitud(std::string_view label, double& f) {
  const std::string_view l = core::trimmed(label);
  if (l == "cm") f = 1.0;
  else if (l == "m") f = 0.01;
  else if (l == "mm") f = 10.0;
  else if (l == "in") f = 1.0 / 2.54;
  else return false;
  return true;
}

}  // namespace

int AjustesPerfil::lugar(std::string_view name) {
  const std::string_view n = core::trimmed(name);
  for (int i = 0; i < kPropiedadesAjustadas; ++i)
    if (n == kNombres[static_cast<std::size_t>(i)]) return i;
  if (n == "Beta") return kBeta;
  for (std::string_view z : kNombresCero)
    if (n == z) return kCero;
  return kDesconocida;
}

bool AjustesPerfil::de(std::string_view name, Ajuste& out) const {
  const int l = lugar(name);
  if (l == kDesconocida) return false;
  out = en(l);
  return true;
}

int AjustesSerie(std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI, double value,
                 AjustesPerfil& out) {
  std::string label(8, ' ');
  if (input::UNISIS(core::trimmed(SISUNI), "LONGITUD", label) != 0) return falla_coefsa();
  double f = 1.0;
  if (!factor_longitud(label, f)) {
    aviso_lineas("SEGUIR", {"    Unidad de longitud: " + core::padded(label, 8) + ", no definida"});
    return falla_coefsa();
  }
  const std::string code = core::padded(TIPP.substr(0, std::min<std::size_t>(4, TIPP.size())), 4);
  const std::string tipv(core::trimmed(TIPV.substr(0, std::min<std::size_t>(4, TIPV.size()))));
  const int d = tipv == "INER" ? 4 : 2;  // the value's power of the length

  // Before a series fills them every constant is 0 but that of Iy.
  out = AjustesPerfil{};
  out.p[kIy].c0 = 1.0;
  if (serie(code, tipv, value / std::pow(f, d), out) != 0) return 1;

  // From cm to the system's length unit: P_u = f^n P_cm with x_cm = x_u / f^d.
  // A constant of 0 stays 0 (every power of f is finite), so only the others
  // pay for the powers.
  if (f != 1.0)
    for (int i = 0; i < kPropiedadesAjustadas; ++i) {
      Ajuste& a = out.p[static_cast<std::size_t>(i)];
      const int n = kPotenciaLongitud[static_cast<std::size_t>(i)];
      if (a.c1 != 0.0) a.c1 *= std::pow(f, n - d * a.c2);
      if (a.c0 != 0.0) a.c0 *= std::pow(f, n);
    }
  return 0;
}

void COEFSA(std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI, double value,
            std::string_view property, double& c0, double& c1, double& c2) {
  c0 = c1 = c2 = 0.0;
  AjustesPerfil s;
  if (AjustesSerie(TIPP, TIPV, SISUNI, value, s) != 0) return;
  Ajuste a;
  if (!s.de(property, a)) {
    aviso_lineas("SEGUIR", {" Propiedad *" + core::padded(property, 4) + " * sin ajuste"});
    falla_coefsa();
    return;
  }
  c0 = a.c0, c1 = a.c1, c2 = a.c2;
}

}  // namespace design

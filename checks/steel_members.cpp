// Steel member checks by element type, with their trace lines.
#include "checks/steel_members.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "checks/buckling.hpp"
#include "checks/steel_queries.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace checks {

namespace {

// Evaluates steel constraints of the form 1 - s / s_adm for one element and one load state.
// REST_PM_TP picks tension or compression from the sign of the axial force, and rest_pm_c then
// splits compression by whether any end moment is present; dten_eb stands apart and works from the
// von Mises stresses alone. Each routine builds its own Consultas, so a fatal report carries the
// name of the routine that asked. The question helpers return false only after that report is
// made, so callers simply return. The one state kept between calls is the flag that limits the
// notice about missing buckling data.
bool articulada(std::string_view type) { return type.substr(0, 3) == "BNA"; }
bool rigida(std::string_view type) { return type.substr(0, 3) == "BNR"; }

// A trace line on the evolution file.
void traza(std::string_view format, std::initializer_list<core::FmtArg> items) {
  // A unit number that is not positive means no evolution file, and the record is then dropped.
  if (core::FICHSES.IFEVD > 0) core::write_fmt(core::FICHSES.IFEVD, format, items);
}
void traza_libre(std::initializer_list<core::FmtArg> items) {
  if (core::FICHSES.IFEVD > 0) core::write_list(core::FICHSES.IFEVD, items);
}

// A value that divides must be positive; a force must be a number.  Both
// end in the fatal report of q's routine otherwise.
bool positivo(Consultas& q, int e, std::string_view name, double v) {
  // Written as v > 0 so that a NaN, which compares false, falls through to the report together
  // with zero and negative values.
  if (v > 0.0) return true;
  linea_errores(" **ERROR** Valor no valido de ", name, ": ", v);
  linea_errores("   elemento: ", e);
  return q.fallo();
}
bool numero(Consultas& q, int e, std::string_view name, double v) {
  // The test must come before the forces reach std::max: std::max(M, NaN) returns M, so a NaN
  // moment would otherwise vanish and count as absent.
  if (!std::isnan(v)) return true;
  linea_errores(" **ERROR** Esfuerzo ", name, " no es un numero");
  linea_errores("   elemento: ", e);
  return q.fallo();
}
bool fuerza(Consultas& q, int e, int s, std::string_view order, double& v) {
  // The order matters: v is examined only once the question has been answered.
  return q.fuerza(e, s, order, v) && numero(q, e, order, v);
}

// One buckling datum of the element for the trace lines.
bool pandeo(Consultas& q, int e, int s, std::string_view order, double& v) {
  int ires = 0;
  std::string cres;
  // Only the real answer is used. The report goes out under the name of q's routine, not of this
  // helper.
  if (Inf_PandeoElem(e, s, order, ires, v, cres) != 0) return q.fallo();
  return true;
}

// Whether the buckling data that only feed trace lines can be had: they
// come from the structural types, which a stress check without buckling
// does not need.  Without them the trace leaves them out, told once.
bool aviso_traza_dado = false;
bool pandeo_en_traza() {
  if (HayTiposEstructurales()) return true;
  if (!aviso_traza_dado) {
    aviso_traza_dado = true;
    core::AVISOS_T("SEGUIR", "Sin tipos estructurales: los datos de pandeo no se escriben en la traza");
  }
  return false;
}

}  // namespace

void IniTrazaPandeo() { aviso_traza_dado = false; }

void REST_PM_TP(int element, int state, std::string_view kind, double& value) {
  Consultas q("REST_PM_TP");
  std::string type;
  double FX1 = 0.0;
  if (!q.texto(element, "TIPA", type) || !fuerza(q, element, state, "FX1 ", FX1)) return;
  // FX1 is the end-1 force component of both bar kinds: the axial force is its negative.
  const double N = articulada(type) || rigida(type) ? -FX1 : FX1;
  // A zero axial force goes to the tension side, so a bar in pure bending is checked against SIGT.
  // For example, FX1 = 500 on a BNR bar gives N = -500 and leads to rest_pm_c.
  if (N >= 0.0)
    rest_pm_t(element, state, type, value);
  else
    rest_pm_c(element, state, type, kind, value);
}

void rest_pm_t(int element, int state, std::string_view type, double& value) {
  Consultas q("rest_pm_t");
  double A = 0.0, SIGT = 0.0;
  if (!q.real(element, "A   ", A) || !q.real(element, "SIGT", SIGT)) return;
  // The bolt holes do not reduce the area: the net area is the gross area.
  const double areaa = 0.0;
  const double A_net = A - areaa;
  // The negated comparison also rejects a NaN area, which A_net <= 0 would let through.
  if (!(A_net > 0.0)) {
    linea_errores(" Area neta negativa, elemento: ", element);
    linea_errores(" Area neta negativa, area_neta: ", A_net);
    linea_errores(" Area del agujero, areaa: ", areaa);
    linea_errores(" Area del perfil, a_p: ", A);
    q.fallo();
    return;
  }
  if (!positivo(q, element, "SIGT", SIGT)) return;

  // End forces: a pinned bar has its axial force only.
  const bool one_end = articulada(type);
  std::array<std::array<double, 3>, 2> F{};  // [end]: N, My, Mz
  if (!fuerza(q, element, state, "FX1 ", F[0][0])) return;
  if (one_end) {
    // The axial force is copied to the second end only so that the trace shows both ends; the loop
    // below evaluates end 1 alone and s[1] stays 0.
    F[1] = {F[0][0], 0.0, 0.0};
  } else {
    for (auto [order, end, c] : {std::tuple{"MY1 ", 0, 1}, {"MZ1 ", 0, 2}, {"FX2 ", 1, 0}, {"MY2 ", 1, 1},
                                 {"MZ2 ", 1, 2}})
      if (!fuerza(q, element, state, order, F[static_cast<std::size_t>(end)][static_cast<std::size_t>(c)])) return;
  }

  std::array<double, 2> s{0.0, 0.0};
  for (int i = 0; i < (one_end ? 1 : 2); ++i) {
    const std::array<double, 3>& f = F[static_cast<std::size_t>(i)];
    const double N = std::fabs(f[0]), My = std::fabs(f[1]), Mz = std::fabs(f[2]);
    double t = N / A_net;
    // The modulus is asked for only when its moment is present, so a section without a usable Wy
    // still passes when it carries no My. The same holds for Wz below.
    if (My > kMomentoNulo) {
      double Wy = 0.0;
      if (!q.real(element, "Wy  ", Wy) || !positivo(q, element, "Wy", Wy)) return;
      t += My / Wy;
    }
    if (Mz > kMomentoNulo) {
      double Wz = 0.0;
      if (!q.real(element, "Wz  ", Wz) || !positivo(q, element, "Wz", Wz)) return;
      t += Mz / Wz;
    }
    s[static_cast<std::size_t>(i)] = t;
  }
  // The stresses are sums of absolute values, so the signs of the forces cannot relieve each
  // other. With N = 1000, A_net = 10, My = 200 and Wy = 4, t = 100 + 50 = 150; against SIGT = 200
  // the value is 0.25.
  value = 1.0 - std::max(s[0], s[1]) / SIGT;

  traza("(' T: ke= ',I4,' khc= ',I4,' area_neta= ',E12.5)", {element, state, A_net});
  traza("('    axial1=   ',E12.5,' My1=   ',E12.5,' Mz1=   ',E12.5)", {F[0][0], F[0][1], F[0][2]});
  traza("('    axial2=   ',E12.5,' My2=   ',E12.5,' Mz2=   ',E12.5)", {F[1][0], F[1][1], F[1][2]});
  traza("('    tencom1= ',E12.5,' tencom2= ',E12.5,' vres= ',E12.5)", {s[0], s[1], value});
}

void rest_pm_c(int element, int state, std::string_view type, std::string_view kind, double& value) {
  Consultas q("rest_pm_c");
  double M = 0.0;
  // A pinned bar is never asked for moments: M stays 0 and it always takes the pure compression
  // check.
  if (!articulada(type)) {
    for (std::string_view order : {"MZ1 ", "MZ2 ", "MY1 ", "MY2 "}) {
      double m = 0.0;
      if (!fuerza(q, element, state, order, m)) return;
      M = std::max(M, std::fabs(m));
    }
  }
  // M is the largest of the four end moments, so a single one above the threshold is enough to
  // send the bar to the bending check. A moment of exactly 1.0E-8 still counts as absent.
  if (M <= kMomentoNulo)
    rest_pm_cc(element, state, kind, value);
  else
    rest_pm_ce(element, state, kind, value);
}

void rest_pm_cc(int element, int state, std::string_view kind, double& value) {
  Consultas q("rest_pm_cc");
  double FX1 = 0.0, A = 0.0, SIGC = 0.0;
  if (!fuerza(q, element, state, "FX1 ", FX1) || !q.real(element, "A   ", A) || !q.real(element, "SIGC", SIGC) ||
      !positivo(q, element, "A", A) || !positivo(q, element, "SIGC", SIGC))
    return;
  const double N = std::fabs(FX1);
  double omega = 1.0;  // no buckling factor in the stress check
  // With "TENS" the buckling service is not asked for omega, so the stress check can run without
  // the data behind it.
  if (!core::same_text(kind, "TENS") && !pandeo(q, element, state, "WMAX", omega)) return;
  const double s = omega * N / A;
  // With omega = 1.2, N = 1000 and A = 10, s = 120; against SIGC = 160 the value is 0.25.
  value = 1.0 - s / SIGC;

  double b1 = 0.0, b2 = 0.0, r1 = 0.0, r2 = 0.0;
  const bool datos_pandeo = pandeo_en_traza();
  if (datos_pandeo && (!pandeo(q, element, state, "BE1 ", b1) || !pandeo(q, element, state, "BE2 ", b2) ||
                       !pandeo(q, element, state, "RG1 ", r1) || !pandeo(q, element, state, "RG2 ", r2)))
    return;
  traza("(' CC: ke= ',I4,' khc= ',I4,' axial= ',E12.5)", {element, state, N});
  if (datos_pandeo) {
    traza("('     area=  ',E12.5,' rg1  = ',E12.5,' rg2  = ',E12.5)", {A, r1, r2});
    traza("('     beta1= ',E12.5,' beta2= ',E12.5,' omega= ',E12.5)", {b1, b2, omega});
  } else {
    traza("('     area=  ',E12.5)", {A});
    traza("('     omega= ',E12.5)", {omega});
  }
  traza("('     tencom= ',E12.5,' vres= ',E12.5)", {s, value});
}

void rest_pm_ce(int element, int state, std::string_view kind, double& value) {
  Consultas q("rest_pm_ce");
  double A = 0.0, Wy = 0.0, Wz = 0.0, SIGC = 0.0;
  if (!q.real(element, "A   ", A) || !q.real(element, "Wy  ", Wy) || !q.real(element, "Wz  ", Wz) ||
      !q.real(element, "SIGC", SIGC) || !positivo(q, element, "A", A) || !positivo(q, element, "SIGC", SIGC))
    return;
  std::array<double, 2> FX{}, MY{}, MZ{};
  for (auto [order, v] : {std::pair{"FX1 ", &FX[0]}, {"FX2 ", &FX[1]}, {"MY1 ", &MY[0]}, {"MY2 ", &MY[1]},
                          {"MZ1 ", &MZ[0]}, {"MZ2 ", &MZ[1]}})
    if (!fuerza(q, element, state, order, *v)) return;

  double w1 = 1.0, w2 = 1.0;
  // Only "PAND" brings in the omega factors here; with another kind both stay 1 and the buckling
  // terms below reduce to plain stresses.
  if (core::same_text(kind, "PAND") &&
      (!pandeo(q, element, state, "W1  ", w1) || !pandeo(q, element, state, "W2  ", w2)))
    return;
  const double wmax = w1 >= w2 ? w1 : w2;

  // A moment counts as absent only when it is negligible at both ends, because the same
  // combination formula is applied to both.
  const bool no_y = std::fabs(MY[0]) <= kMomentoNulo && std::fabs(MY[1]) <= kMomentoNulo;
  const bool no_z = std::fabs(MZ[0]) <= kMomentoNulo && std::fabs(MZ[1]) <= kMomentoNulo;
  // A modulus divides only where its moment is present.
  if ((!no_y && !positivo(q, element, "Wy", Wy)) || (!no_z && !positivo(q, element, "Wz", Wz))) return;
  const auto n = [&](int i) { return std::fabs(FX[static_cast<std::size_t>(i)] / A); };
  // The flag is tested before dividing: Wy has not been checked when My is absent and may be zero.
  const auto fy = [&](int i) { return no_y ? 0.0 : std::fabs(MY[static_cast<std::size_t>(i)] / Wy); };
  const auto fz = [&](int i) { return no_z ? 0.0 : std::fabs(MZ[static_cast<std::size_t>(i)] / Wz); };
  double s = 0.0;
  for (int i = 0; i < 2; ++i) {
    double t = 0.0;
    // With bending about one axis at most, three combinations compete: full axial plus full
    // bending, w1 times the axial stress plus 0.9 of the bending, and w2 times the axial stress
    // alone. With n = 50, fz = 40, w1 = 1.5 and w2 = 2 they give 90, 111 and 100, so t = 111. With
    // bending about both axes the larger omega multiplies the axial stress and both bending
    // stresses enter in full. If neither moment is present the first branch applies, with fz = 0.
    if (no_y)
      t = std::max({n(i) + fz(i), w1 * n(i) + 0.9 * fz(i), w2 * n(i)});
    else if (no_z)
      t = std::max({n(i) + fy(i), w1 * n(i) + 0.9 * fy(i), w2 * n(i)});
    else
      t = std::max(n(i) + fy(i) + fz(i), wmax * n(i) + fy(i) + fz(i));
    s = std::max(s, t);
  }
  value = 1.0 - s / SIGC;

  // These signed stresses of end 2 feed the trace only. The zero tests are needed because a
  // modulus whose moment is absent was not checked above.
  const double tenna = FX[1] / A, tennfy = Wy != 0.0 ? MY[1] / Wy : 0.0, tennfz = Wz != 0.0 ? MZ[1] / Wz : 0.0;
  traza_libre({" CE: area=", A, "  Wy=", Wy, "   Wz=", Wz});
  traza_libre({" omega1=", w1, "  omega2=", w2});
  traza_libre({" axial1=", FX[0], "  My1=", MY[0], "  Mz1=", MZ[0]});
  traza_libre({" axial2=", FX[1], "  My2=", MY[1], "  Mz2=", MZ[1]});
  traza_libre({" tenna=", tenna, "  tennfy=", tennfy, " tennfz=", tennfz});
  double b1 = 0.0, b2 = 0.0, r1 = 0.0, r2 = 0.0, l1 = 0.0, l2 = 0.0;
  const bool datos_pandeo = pandeo_en_traza();
  if (datos_pandeo && (!pandeo(q, element, state, "BE1 ", b1) || !pandeo(q, element, state, "BE2 ", b2) ||
                       !pandeo(q, element, state, "RG1 ", r1) || !pandeo(q, element, state, "RG2 ", r2) ||
                       !pandeo(q, element, state, "ESB1", l1) || !pandeo(q, element, state, "ESB2", l2)))
    return;
  traza("(2I4,E14.6,4F13.6)", {element, state, FX[0], A, tenna, tennfy, tennfz});
  if (datos_pandeo) traza("(2F6.3,4F13.6)", {b1, b2, r1, r2, l1, l2});
  traza("(2F7.3,F13.6,3X,'*** vrest=',F15.8)", {w1, w2, s, value});
}

void dten_eb(int element, int state, double& value) {
  Consultas q("dten_eb");
  double SIGT = 0.0;
  std::array<double, 8> v{};
  int count = 0;
  if (!q.real(element, "SIGT", SIGT) || !q.fuerzas(element, state, "TVMG", v, &count) ||
      !positivo(q, element, "SIGT", SIGT))
    return;
  // The governing von Mises stress: the largest of the element's points.
  double TVMG = v[0];
  // The clamp examines at least the first value and at most the eight that v holds, whatever count
  // was answered. The initial v[0] is also tested for NaN here, before it can reach value.
  for (int i = 0; i < std::clamp(count, 1, static_cast<int>(v.size())); ++i) {
    if (!numero(q, element, "TVMG", v[static_cast<std::size_t>(i)])) return;
    TVMG = std::max(TVMG, v[static_cast<std::size_t>(i)]);
  }
  value = 1.0 - TVMG / SIGT;
}

}  // namespace checks

// Reinforced-concrete member checks: the dispatchers DTENN_H, DTENT_H and
// DTENTO_H, their routines by section kind, AMIN_FLEX and C_REST.
#include "checks/concrete_members.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "checks/concrete_bending.hpp"
#include "checks/concrete_circular.hpp"
#include "checks/concrete_compound_bending.hpp"
#include "checks/concrete_info.hpp"
#include "checks/concrete_shear_torsion.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "model/element_info.hpp"
#include "results/force_info.hpp"

namespace checks {

using namespace core::literals;

namespace {

// The smooth minimum lies below the true one by at most ln(n)/10 for n values: four equal to 1
// combine to 1 − ln 4/10 = 0.861, two to 0.931.
constexpr double kRho = 10;                   // of the smooth minimum in every check
// The same number in every units system, unlike the thresholds of umbrales_viga, which follow the
// system.
constexpr double kMomentoDespreciable = 1e-05;  // T beams and columns
constexpr double kSeparacionEstribos = 1;     // at is already an area per unit length

// The end forces of a bar in local axes, as inf_esfs gives them ("ESFE").
struct Esfuerzos {
  // Six components per end, FX, FY, FZ, MX, MY, MZ: positions 0 to 5 for end 1, 6 to 11 for end 2.
  // The accessors take any i other than 1 as end 2.
  std::array<double, 12> v{};
  double FX(int i) const { return v[i == 1 ? 0 : 6]; }
  double FY(int i) const { return v[i == 1 ? 1 : 7]; }
  double FZ(int i) const { return v[i == 1 ? 2 : 8]; }
  double MX(int i) const { return v[i == 1 ? 3 : 9]; }
  double MY(int i) const { return v[i == 1 ? 4 : 10]; }
  double MZ(int i) const { return v[i == 1 ? 5 : 11]; }
};

// Returns 1 so that a caller can report and leave in one statement. Whoever receives that 1 from a
// helper here passes it on without a second report.
int fatal(std::string_view rutina) {
  core::ErrorIrrecuperable(rutina);
  return 1;
}

// Declared ahead because lee needs it before its definition.
int perfil_no_valido(std::string_view kind, std::string_view rutina);

// The materials, cover and section of the member (INF_E_H), whose kind
// must be the routine's.
int lee(int NE, std::string_view rutina, std::string_view kind, MiembroHormigon& m) {
  // The kind is tested before anyone reads m.datos, because a slot changes meaning with it:
  // datos[2] is AS for "VHSR", B for "VHST", AL for "PHSR" and AT for "PHSC".
  if (datos_miembro_hormigon(NE, m) != 0) return fatal(rutina);
  if (m.kind != kind) return perfil_no_valido(m.kind, rutina);
  return 0;
}

// The count that inf_esfs hands back is dropped; F is to be read only after a 0.
int esfuerzos(int NE, int IHC, Esfuerzos& F, std::string_view rutina) {
  int count = 0;
  if (results::inf_esfs(NE, IHC, "ESFE", count, F.v) != 0) return fatal(rutina);
  return 0;
}

// 1 − demand/capacity; no demand passes whatever the capacity.
double uno_menos(double demanda, double capacidad) { return demanda == 0 ? 1.0 : 1.0 - demanda / capacidad; }

// Both ends must be within the threshold, limit included; one end above it makes the axis count as
// loaded.
bool despreciable(double m1, double m2, double umbral) { return std::abs(m1) <= umbral && std::abs(m2) <= umbral; }

// The moment thresholds (My, Mz) of the rectangular beam by units system.
std::pair<double, double> umbrales_viga(std::string_view system) {
  // Padding to four characters lets a short system name match the blank-filled literals below. The
  // threshold about y is far larger than about z: in "mt", moments of 1.5 at both ends are
  // neglected about y but are bending about z.
  const std::string s = core::padded(system, 4);
  if (s == "mt  ") return {2.0, 0.001};
  if (s == "SI  ") return {20000, 10};
  if (s == "cmkp") return {200000, 102};
  if (s == "mkN " || s == "mmkN") return {20, 0.01};
  // Every name not listed above ends here, "mkp" included.
  return {2000, 1};
}

// C_REST takes ρ by reference and may write it back, so the constant goes in through a local copy.
int combina(std::span<const double> g, double& VALOR) {
  double rho = kRho;
  return C_REST("KRST", rho, g, VALOR);
}

// Goes to the output file, not the errors file: an idle beam is a valid result and the check goes
// on.
void no_trabaja(int NE) { core::write_list(core::FICHSES.IFSAL, {"El elemento ", NE, " no trabaja"}); }

int pilar_traccionado(int NE, const Esfuerzos& F, std::string_view rutina) {
  const int ierr = core::FICHSES.IFERR;
  core::write_list(ierr, {"El pilar ", NE, " trabaja a traccion"});
  core::write_list(ierr, {"fx1= ", F.FX(1), "   fx2=", F.FX(2)});
  return fatal(rutina);
}


// Inf_elems answers through spans, so one-element arrays receive the numeric results, which are
// not used; only the text matters. It is padded to four characters for the comparisons with the
// type names.
int tipo_elemento(int NE, std::string& tipo, std::string_view rutina) {
  std::array<std::int32_t, 1> ires{};
  std::array<double, 1> dres{};
  std::string cres = "    ";
  if (model::Inf_elems(NE, "TIPA", ires, dres, cres) != 0) return fatal(rutina);
  tipo = core::padded(cres, 4);
  return 0;
}

int tipo_perfil(int NE, std::string& kind, std::string_view rutina) {
  int ires = 0;
  double dres = 0;
  std::string cres = "    ";
  if (INF_E_H(NE, "TIPP", ires, dres, cres) != 0) return fatal(rutina);
  kind = core::padded(cres, 4);
  return 0;
}

// Only DTENN_H asks this; the shear and torsion dispatchers refuse these types.
bool barra_sin_comprobar(std::string_view tipo) { return tipo == "BNAE" || tipo == "BNAP" || tipo == "BNRP"; }

int perfil_no_valido(std::string_view kind, std::string_view rutina) {
  core::write_list(core::FICHSES.IFERR, {" **ERROR**"});
  core::write_list(core::FICHSES.IFERR, {" Tipo de perfil ", kind, " no valido"});
  return fatal(rutina);
}

int elemento_no_implementado(std::string_view tipo, std::string_view rutina) {
  core::write_list(core::FICHSES.IFERR, {" **ERROR**"});
  core::write_list(core::FICHSES.IFERR, {" Tipo de Elemento ", tipo, " no implementado"});
  return fatal(rutina);
}

using Rutina = int (*)(int, int, double&);

// The routine of the kind among the four of a family.
int por_perfil(std::string_view kind, std::array<Rutina, 4> rutinas, int NE, int IHC, double& VALOR,
               std::string_view dispatcher) {
  // Position ties a kind to its routine: "PHSR" is index 2 and runs rutinas[2]. The lists written
  // in the three dispatchers must keep this order, since the routines share one signature and the
  // compiler would accept a swap.
  constexpr std::array<std::string_view, 4> kKinds{"VHSR", "VHST", "PHSR", "PHSC"};
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (kind == kKinds[i]) return rutinas[i](NE, IHC, VALOR);
  return perfil_no_valido(kind, dispatcher);
}

// The common start of the column checks: the data and end forces, the
// report of a column in tension, which moments are negligible, and the
// line of pure compression.
struct Pilar {
  MiembroHormigon m;
  Esfuerzos F;
  // Both set means pure compression, neither means bending about two axes, and one alone means
  // bending about the other axis.
  bool sin_y = false, sin_z = false;
};
int inicio_pilar(int NE, int IHC, std::string_view kind, std::string_view rutina, Pilar& p) {
  // The forces are not read if the section is refused; both helpers have reported by then.
  if (lee(NE, rutina, kind, p.m) != 0 || esfuerzos(NE, IHC, p.F, rutina) != 0) return 1;
  const Esfuerzos& F = p.F;
  // Compression is FX1 > 0 with FX2 < 0, so 50 and −50 go on while −50 and 50 are refused. A zero
  // at either end is not taken as tension.
  if (F.FX(1) < 0 || F.FX(2) > 0) return pilar_traccionado(NE, F, rutina);
  p.sin_y = despreciable(F.MY(1), F.MY(2), kMomentoDespreciable);
  p.sin_z = despreciable(F.MZ(1), F.MZ(2), kMomentoDespreciable);
  // This line does not stop the check: the result is still 0 and the column routines go on to
  // compute a value.
  if (p.sin_y && p.sin_z) core::write_list(core::FICHSES.IFERR, {"Compresion, caso no implementado"});
  return 0;
}

// Shear of the rectangular sections (a T beam's web width as b).
int cortante_rectangular(int NE, int IHC, double& VALOR, std::string_view kind, std::string_view rutina) {
  MiembroHormigon m;
  if (lee(NE, rutina, kind, m) != 0) return 1;
  const auto& s = m.datos;
  const bool en_T = kind == "VHST";
  // The slots follow the kind: at is s[4] for "VHSR", s[6] for "VHST" and s[3] for "PHSR", and b
  // is s[3], the web, for a T beam.
  const double h = s[0], b = en_T ? s[3] : s[1], at = en_T ? s[6] : s[kind == "PHSR" ? 3 : 4];
  Esfuerzos F;
  if (esfuerzos(NE, IHC, F, rutina) != 0) return 1;
  double Vcu = 0, Vsu = 0;
  if (RCORT_H(b, h, m.rec, m.fyk, m.cma, m.fck, m.cmh, at, Vcu, Vsu) != 0) return 1;
  const double fcd = m.fck / m.cmh, fyd = m.fyk / m.cma;
  // Zero when at equals the minimum 0.02·b·fcd/fyd. With b = 0.3 and fcd/fyd = 0.04 the minimum is
  // 0.00024, so at = 0.0003 gives 1 − 0.8 = 0.2.
  const double minimo = 1 - 0.02 * b * (fcd / fyd) / at;
  // The demand at an end is the resultant of its two shears, against one capacity common to both
  // ends. The reinforcement value enters twice and so weighs twice in the smooth minimum.
  const std::array<double, 4> g{uno_menos(std::hypot(F.FZ(1), F.FY(1)), Vcu + Vsu), minimo,
                                uno_menos(std::hypot(F.FZ(2), F.FY(2)), Vcu + Vsu), minimo};
  return combina(g, VALOR);
}

// The smallest 1 − |MXi|/Tk over both ends and the three torsion strengths.
int valor_torsion(int NE, int IHC, const std::array<double, 3>& T, double& VALOR, std::string_view rutina) {
  Esfuerzos F;
  if (esfuerzos(NE, IHC, F, rutina) != 0) return 1;
  // A plain minimum, not the smooth one: a bar without torsion gets exactly 1. The sign of the
  // moment is dropped, and the strengths in T serve both ends.
  double v = 1;
  for (int i = 1; i <= 2; ++i)
    for (double t : T) v = std::min(v, uno_menos(std::abs(F.MX(i)), t));
  VALOR = v;
  return 0;
}

}  // namespace

// Replacing the whole record re-arms the notice, and would also reset any field added later.
void IniComprobacionesHormigon() { ESTADO_HORMIGON = EstadoComprobacionesHormigon{}; }

double AMIN_FLEX(double M, double As, double fcd, double h, double rec, double Ac, double fyd) {
  // With fcd = 2000, Ac = 0.15 and fyd = 40000 this is 0.0003. An As of 0.0004 skips the reduction
  // below and returns 1 − 0.75 = 0.25.
  const double Asmin0 = 0.04 * fcd * Ac / fyd;
  double Asmin = Asmin0;
  if (As < Asmin0) {
    // A moment beyond what the concrete can balance needs the whole minimum.
    const double U0 = fcd * Ac;
    // Negative once |M| exceeds U0·(h − rec)/2, where the square root below would give NaN. With
    // U0 = 300 and h − rec = 0.45 that limit is 67.5.
    const double radicando = 1 - 2 * std::abs(M) / (U0 * (h - rec));
    if (radicando >= 0) {
      const double Asreq = U0 * (1 - std::sqrt(radicando)) / fyd;
      // The factor is exactly 1 when Asreq·fyd/U0 is 0.04, that is when Asreq equals Asmin0, so
      // the reduction joins the full minimum without a jump. In the example, M = 2 gives Asreq =
      // 0.000112 and factor 1.313, hence Asmin = 0.000147; As = 0.0002 then returns about 0.265
      // although it is below 0.0003.
      Asmin = std::clamp((1.5 - 12.5 * Asreq * fyd / U0) * Asreq, 0.0, Asmin0);
    }
  }
  return 1 - Asmin / As;
}

int C_REST(std::string_view MODO, double& PARAM, std::span<const double> G, double& VALOR) {
  if (core::same_text(MODO, "CRES")) {
    // G must hold at least one value, since the result of min_element is dereferenced.
    VALOR = *std::min_element(G.begin(), G.end());
    return 0;
  }
  if (core::same_text(MODO, "KRST")) {
    if (PARAM <= 0) PARAM = kRho;
    double S = 0;
    // The cap keeps exp finite: g = −100 with ρ = 10 would ask for exp(1000), which overflows. The
    // price is that values below −20 count as −20 at that ρ.
    for (double g : G) S += std::exp(std::min(-PARAM * g, 200.0));
    // For G = {0.2, 0.5} and ρ = 10, S = 0.1353 + 0.0067 = 0.1421 and VALOR = 0.195, just under
    // the smaller value.
    VALOR = -std::log(S) / PARAM;
    return 0;
  }
  core::write_list(core::FICHSES.IFERR, {" ** ERROR ** en combinacion de restricciones"});
  core::write_list(core::FICHSES.IFERR, {"    Modo * ", MODO, " * no valido"});
  return fatal("C_REST");
}

// ---- normal stresses --------------------------------------------------------------

int TENN_H_VHSR(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENN_H_VHSR";
  MiembroHormigon m;
  if (lee(NE, kRutina, "VHSR", m) != 0) return 1;
  const double h = m.datos[0], b = m.datos[1], as = m.datos[2], ai = m.datos[3];
  Esfuerzos F;
  if (esfuerzos(NE, IHC, F, kRutina) != 0) return 1;
  // Design strengths are the characteristic ones divided by their partial factors; Ac is the gross
  // section. They serve AMIN_FLEX, while CMFSSR receives the undivided strengths and the factors.
  const double fcd = m.fck / m.cmh, fyd = m.fyk / m.cma, Ac = b * h;

  // The thresholds are in the units of the system in force now, so SISUNI must be the one the
  // forces are expressed in.
  const auto [umbral_y, umbral_z] = umbrales_viga(input::ParamsCP.SISUNI);
  const bool sin_y = despreciable(F.MY(1), F.MY(2), umbral_y), sin_z = despreciable(F.MZ(1), F.MZ(2), umbral_z);
  if (sin_y && sin_z) {
    no_trabaja(NE);
    // Four values, as in the loaded case, so an idle beam gets the same 0.861 that four full
    // margins would give.
    const std::array<double, 4> g{1, 1, 1, 1};
    return combina(g, VALOR);
  }
  if (!sin_y && !sin_z) {
    const int ierr = core::FICHSES.IFERR;
    core::write_list(ierr, {"Flexion esviada simple no implementada"});
    core::write_list(ierr, {"ke,mz1,mz2,my1,my2", NE, F.MZ(1), F.MZ(2), F.MY(1), F.MY(2)});
    return fatal(kRutina);
  }
  // One bending axis; the same section data and reinforcement roles for both.
  const double M[2] = {sin_y ? F.MZ(1) : F.MY(1), sin_y ? F.MZ(2) : F.MY(2)};
  // Positions 0 and 1 hold the bending values of the two ends, 2 and 3 their minimum-reinforcement
  // values.
  std::array<double, 4> g{};
  for (int i = 0; i < 2; ++i) {
    // End forces of one bending state have opposite signs at the two ends, so the test flips: −10
    // at end 1 and 10 at end 2 both put ai in tension. A zero moment selects ai at end 1 and as at
    // end 2.
    const bool inferior = i == 0 ? M[i] <= 0 : M[i] > 0;  // ai in tension
    const double traccion = inferior ? ai : as, compresion = inferior ? as : ai;
    double Mu = 0;
    // The tension steel goes before the compression steel; both are doubles, so a swap would
    // compile unnoticed.
    if (CMFSSR(b, h, m.rec, m.fyk, m.cma, m.fck, m.cmh, traccion, compresion, Mu) != 0) return 1;
    g[static_cast<std::size_t>(i)] = uno_menos(std::abs(M[i]), Mu);
    g[static_cast<std::size_t>(2 + i)] = AMIN_FLEX(M[i], traccion, fcd, h, m.rec, Ac, fyd);
  }
  return combina(g, VALOR);
}

int TENN_H_VHST(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENN_H_VHST";
  MiembroHormigon m;
  if (lee(NE, kRutina, "VHST", m) != 0) return 1;
  const double h = m.datos[0], hf = m.datos[1], b = m.datos[2], bw = m.datos[3], as = m.datos[4], ai = m.datos[5];
  Esfuerzos F;
  if (esfuerzos(NE, IHC, F, kRutina) != 0) return 1;
  const bool sin_y = despreciable(F.MY(1), F.MY(2), kMomentoDespreciable);
  const bool sin_z = despreciable(F.MZ(1), F.MZ(2), kMomentoDespreciable);
  if (sin_y && sin_z) {
    no_trabaja(NE);
    // Two values here against four in the rectangular beam, because T beams have no
    // minimum-reinforcement value; the idle result is 0.931.
    const std::array<double, 2> g{1, 1};
    return combina(g, VALOR);
  }
  if (!sin_y) {
    // Bending about y, alone or with z, has no check for T sections.
    if (sin_z)
      core::write_list(core::FICHSES.IFSAL,
                       {"Flexion simple alrededor del eje y local", " no implementada para secciones en T"});
    else
      core::write_list(core::FICHSES.IFSAL, {"Flexion esviada simple no implementada", " para secciones en T"});
    return fatal(kRutina);
  }
  std::array<double, 2> g{};
  for (int i = 1; i <= 2; ++i) {
    const double Mz = F.MZ(i);
    // The sign test flips between the ends as in the rectangular beam, but a zero moment counts as
    // normal at both. The steel arguments change places with the case: ai comes first for CMFSST,
    // as for CMFSTI.
    const bool normal = i == 1 ? Mz <= 0 : Mz >= 0;  // the flange compressed
    double Mu = 0;
    const int rc = normal ? CMFSST(b, h, bw, hf, m.rec, m.fyk, m.cma, m.fck, m.cmh, ai, as, Mu)
                          : CMFSTI(b, h, bw, hf, m.rec, m.fyk, m.cma, m.fck, m.cmh, as, ai, Mu);
    if (rc != 0) return 1;
    g[static_cast<std::size_t>(i - 1)] = uno_menos(std::abs(Mz), Mu);
  }
  return combina(g, VALOR);
}

int TENN_H_PHSR(int NE, int IHC, double& VALOR) {
  Pilar p;
  if (inicio_pilar(NE, IHC, "PHSR", "TENN_H_PHSR", p) != 0) return 1;
  const MiembroHormigon& m = p.m;
  const Esfuerzos& F = p.F;
  const bool sin_y = p.sin_y, sin_z = p.sin_z;
  const double h = m.datos[0], b = m.datos[1], al = m.datos[2];
  // Pure compression takes the minimum eccentricity of the compound check.
  std::array<double, 2> g{};
  for (int i = 1; i <= 2; ++i) {
    // inicio_pilar has already refused tension, so FX is not negative at end 1 and not positive at
    // end 2; N is the compression as a magnitude.
    const double N = i == 1 ? F.FX(1) : std::abs(F.FX(2));
    double Nu = 0;
    int rc = 0;
    // Only bending about both axes goes to CMFESR with two moments. Otherwise CMFRSR gets the
    // single moment that counts: MZ when y is negligible, MY when z is, and 0 when both are.
    if (!sin_y && !sin_z)
      rc = CMFESR(b, h, m.rec, m.fyk, m.cma, m.fck, m.cmh, 3, 3, al, N, F.MY(i), F.MZ(i), Nu);
    else
      rc = CMFRSR(b, h, m.rec, m.fyk, m.cma, m.fck, m.cmh, 2, 2, al, N, sin_y ? (sin_z ? 0.0 : F.MZ(i)) : F.MY(i), Nu);
    if (rc != 0) return 1;
    // The demand is the axial force, and Nu is what the section check returned for the moment of
    // this same end.
    g[static_cast<std::size_t>(i - 1)] = uno_menos(N, Nu);
  }
  return combina(g, VALOR);
}

int TENN_H_PHSC(int NE, int IHC, double& VALOR) {
  Pilar p;
  if (inicio_pilar(NE, IHC, "PHSC", "TENN_H_PHSC", p) != 0) return 1;
  const MiembroHormigon& m = p.m;
  const Esfuerzos& F = p.F;
  const bool sin_y = p.sin_y, sin_z = p.sin_z;
  const double D = m.datos[0], al = m.datos[1];
  // Pure compression is checked without moment.
  std::array<double, 2> g{};
  double x = 0;  // the depth of end 1 starts the search of end 2
  for (int i = 1; i <= 2; ++i) {
    const double N = std::abs(F.FX(i));
    // A circular section has no preferred axis, so two moments reduce to their resultant: 3 and 4
    // act as 5.
    const double M = sin_y && sin_z ? 0.0 : sin_y ? F.MZ(i) : sin_z ? F.MY(i) : std::hypot(F.MZ(i), F.MY(i));
    double Nu = 0;
    // x goes in and comes back changed, so the ends must be computed in this order and x must stay
    // declared outside the loop.
    if (CMFRSC(D, m.rec, m.fyk, m.cma, m.fck, m.cmh, 8, al, N, M, Nu, x) != 0) return 1;
    g[static_cast<std::size_t>(i - 1)] = uno_menos(N, Nu);
  }
  return combina(g, VALOR);
}

// ---- shear --------------------------------------------------------------------------

int TENT_H_VHSR(int NE, int IHC, double& VALOR) { return cortante_rectangular(NE, IHC, VALOR, "VHSR", "TENT_H_VHSR"); }
int TENT_H_VHST(int NE, int IHC, double& VALOR) { return cortante_rectangular(NE, IHC, VALOR, "VHST", "TENT_H_VHST"); }
int TENT_H_PHSR(int NE, int IHC, double& VALOR) { return cortante_rectangular(NE, IHC, VALOR, "PHSR", "TENT_H_PHSR"); }

int TENT_H_PHSC(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENT_H_PHSC";
  MiembroHormigon m;
  if (lee(NE, kRutina, "PHSC", m) != 0) return 1;
  const double D = m.datos[0], at = m.datos[2];
  Esfuerzos F;
  if (esfuerzos(NE, IHC, F, kRutina) != 0) return 1;
  double Vcu = 0, Vsu = 0;
  // The argument order differs from RCORT_H: the concrete strength and its factor come before
  // those of the steel.
  if (RCORTC_H(D, m.rec, m.fck, m.cmh, m.fyk, m.cma, at, Vcu, Vsu) != 0) return 1;
  // The plain minimum of the two ends, with no minimum-reinforcement value: a column without shear
  // gets exactly 1.
  VALOR = std::min(uno_menos(std::hypot(F.FZ(1), F.FY(1)), Vcu + Vsu),
                   uno_menos(std::hypot(F.FZ(2), F.FY(2)), Vcu + Vsu));
  return 0;
}

// ---- torsion ------------------------------------------------------------------------

int TENTO_H_VHSR(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENTO_H_VHSR";
  MiembroHormigon m;
  if (lee(NE, kRutina, "VHSR", m) != 0) return 1;
  const double h = m.datos[0], b = m.datos[1], as = m.datos[2], ai = m.datos[3], at = m.datos[4];
  double he = 0;
  std::array<double, 3> T{};
  // The strengths depend on the section alone, so they are computed once, before valor_torsion
  // reads the end forces. The steel takes two strengths here, fyk and fykt; he is not used
  // afterwards.
  if (RTORS_H_VHSR(h, b, as, ai, at, he, kSeparacionEstribos, m.fyk, m.cma, m.fck, m.cmh, m.fykt, T[0], T[1], T[2]) != 0)
    return 1;
  return valor_torsion(NE, IHC, T, VALOR, kRutina);
}

int TENTO_H_VHST(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENTO_H_VHST";
  MiembroHormigon m;
  if (lee(NE, kRutina, "VHST", m) != 0) return 1;
  const auto& s = m.datos;
  const double h = s[0], hf = s[1], b = s[2], bw = s[3], as = s[4], ai = s[5], at = s[6];
  // Two such values for a T section where the other kinds have one; neither is read after the
  // call.
  double hew = 0, hef = 0;
  std::array<double, 3> T{};
  if (RTORS_H_VHST(h, hf, b, bw, as, ai, at, hew, hef, kSeparacionEstribos, m.fyk, m.cma, m.fck, m.cmh, m.fykt, T[0],
                   T[1], T[2]) != 0)
    return 1;
  return valor_torsion(NE, IHC, T, VALOR, kRutina);
}

int TENTO_H_PHSR(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENTO_H_PHSR";
  MiembroHormigon m;
  if (lee(NE, kRutina, "PHSR", m) != 0) return 1;
  // Columns have one longitudinal area, al, where beams have as and ai, so at sits in slot 3 here
  // and in slot 2 for the circular column.
  const double h = m.datos[0], b = m.datos[1], al = m.datos[2], at = m.datos[3];
  double he = 0;
  std::array<double, 3> T{};
  if (RTORS_H_PHSR(h, b, al, at, he, kSeparacionEstribos, m.fyk, m.cma, m.fck, m.cmh, m.fykt, T[0], T[1], T[2]) != 0)
    return 1;
  return valor_torsion(NE, IHC, T, VALOR, kRutina);
}

int TENTO_H_PHSC(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "TENTO_H_PHSC";
  MiembroHormigon m;
  if (lee(NE, kRutina, "PHSC", m) != 0) return 1;
  const double D = m.datos[0], al = m.datos[1], at = m.datos[2];
  double he = 0;
  std::array<double, 3> T{};
  if (RTORS_H_PHSC(D, al, at, he, kSeparacionEstribos, m.fyk, m.cma, m.fck, m.cmh, m.fykt, T[0], T[1], T[2]) != 0)
    return 1;
  return valor_torsion(NE, IHC, T, VALOR, kRutina);
}

// ---- dispatchers --------------------------------------------------------------------

int DTENN_H(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "DTENN_H";
  std::string tipo, kind;
  if (tipo_elemento(NE, tipo, kRutina) != 0) return 1;
  if (tipo == "BNRE") {
    // The section kind is asked only once the type is known to be "BNRE", so the bars handled
    // below never need a concrete profile.
    if (tipo_perfil(NE, kind, kRutina) != 0) return 1;
    return por_perfil(kind, {TENN_H_VHSR, TENN_H_VHST, TENN_H_PHSR, TENN_H_PHSC}, NE, IHC, VALOR, kRutina);
  }
  if (barra_sin_comprobar(tipo)) {
    // No normal-stress check for these bars: they never limit the design.
    if (!ESTADO_HORMIGON.aviso_barras_sin_comprobar) {
      // Set before the notice is given, so later bars and load states stay silent until
      // IniComprobacionesHormigon clears it.
      ESTADO_HORMIGON.aviso_barras_sin_comprobar = true;
      core::AVISOS_T("ATENCION",
                     "Las barras BNAE, BNAP y BNRP no se comprueban a tensiones normales de hormigón (TN_H):"
                     " su restricción vale 1"_l1);
    }
    // Exactly 1, without passing through C_REST, hence above the 0.861 of an idle rectangular
    // beam.
    VALOR = 1;
    return 0;
  }
  return elemento_no_implementado(tipo, kRutina);
}

int DTENT_H(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "DTENT_H";
  std::string tipo, kind;
  // Unlike DTENN_H, the profile is asked before the type is tested, so an element without one
  // fails there and not in the type report.
  if (tipo_elemento(NE, tipo, kRutina) != 0 || tipo_perfil(NE, kind, kRutina) != 0) return 1;
  if (tipo != "BNRE") return elemento_no_implementado(tipo, kRutina);
  return por_perfil(kind, {TENT_H_VHSR, TENT_H_VHST, TENT_H_PHSR, TENT_H_PHSC}, NE, IHC, VALOR, kRutina);
}

int DTENTO_H(int NE, int IHC, double& VALOR) {
  constexpr std::string_view kRutina = "DTENTO_H";
  std::string tipo, kind;
  if (tipo_elemento(NE, tipo, kRutina) != 0 || tipo_perfil(NE, kind, kRutina) != 0) return 1;
  if (tipo != "BNRE") return elemento_no_implementado(tipo, kRutina);
  // The value comes from valor_torsion in all four routines, so it is a plain minimum whatever the
  // kind.
  return por_perfil(kind, {TENTO_H_VHSR, TENTO_H_VHST, TENTO_H_PHSR, TENTO_H_PHSC}, NE, IHC, VALOR, kRutina);
}

}  // namespace checks

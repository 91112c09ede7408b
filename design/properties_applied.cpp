// The design properties applied to the element properties: MAPROE and its
// continuous, discrete and interpolated workers.
#include "design/properties_applied.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/units.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/profile_fits.hpp"
#include "design/reader_support.hpp"
#include "input/problem_control.hpp"
#include "model/concrete_sections.hpp"
#include "model/databases.hpp"
#include "model/info_services.hpp"
#include "model/section_properties.hpp"

namespace design {

using namespace core::literals;

namespace {

// The names of the first 21 columns of PROE, as the fits know them.
constexpr std::array<std::string_view, kColumnasPROE - 1> kColumnas{
    "A", "Ay", "Az", "It", "Iy", "Iz", "Iyz", "Wx", "Wy", "Wz", "Im", "In", "b", "h", "De", "et", "h1", "e1", "e", "e2", "ez"};
// Columns of PROE are numbered from 1, so column c is filled from kColumnas[c - 1]. Column 22 is
// absent from that table because beta is an input here: it is read to orient the section and is
// not overwritten by the fits.
constexpr int kColA = 1, kColAy = 2, kColAz = 3, kColIy = 5, kColIz = 6, kColWy = 9, kColWz = 10, kColIm = 11,
              kColIn = 12, kColBeta = 22;

// The properties a real profile gives a row, besides its area.
constexpr std::array<std::pair<std::string_view, int>, 6> kDePerfil{
    {{"Iy", kColIy}, {"Iz", kColIz}, {"Wy", kColWy}, {"Wz", kColWz}, {"Im", kColIm}, {"In", kColIn}}};

// One profile of a series chosen by its area (mode "PSUP" or "PINF") or by
// its label ("PACT"), with the value of one property.
bool perfil(std::string_view gama, std::string_view cond, std::string_view mode, double area,
            std::string_view property, std::string_view sisuni, double& value, std::string& label) {
  const std::string series = core::padded(gama, 8), condition = core::padded(cond, 12);
  // The search receives the label as a raw span of characters, so the string must already have its
  // full 12 places before its address is passed. For "PACT" its content is the search key, which
  // is why callers pass on the label left by an earlier "PSUP" or "PINF" search.
  label = core::padded(label, 12);
  std::array<double, 1> in{area}, out{0.0};
  const bool by_label = mode == "PACT";
  if (model::BUSPER(series, condition, 1, mode, by_label ? "PERF" : "A", in, sisuni, property, out, sisuni,
                    std::span<char>(label.data(), label.size())) != 0)
    return false;
  value = out[0];
  return true;
}

// The check of the discrete and interpolated workers: a link of one term
// of one variable at most.
bool un_termino(const Enlaces& link, std::string_view routine, int iferr) {
  // A link without terms or variables also passes: the property is then a constant, a case EAPROD
  // handles apart when it stores the area it found.
  if (link.terms <= 1 && link.vars <= 1) return true;
  if (iferr > 0) {
    const bool d = routine == "EAPROD";
    core::write_list(iferr, {d ? " ** ERROR **" : " **ERROR**"});
    core::write_list(iferr, {d ? "    Una propiedad no puede depender " : "   Una propiedad no puede depender ",
                             "de mas de una variable"});
    core::write_list(iferr, {d ? "    nmta= " : "   nmta= ", link.terms, "   nmva= ", link.vars});
  }
  core::ErrorIrrecuperable(routine);
  return false;
}

}  // namespace

// Evaluates the link of property k and puts the result through the fits of its series, rewriting
// columns 1 to 21 of row ip. Nothing is returned: a failed fit leaves the row as it was and shows
// only in STATUS, which the caller must test after the call.
void EAPROC(int ip, int k, std::span<const double> VDIS, const Enlaces& link, const TablaPROE& PROE,
            std::string_view TIPP, std::string_view TIPV, std::string_view SISUNI) {
  const double P = valor_enlace(link, k, VDIS);
  // When both codes are "ESP" no series is involved: the linked value is the area itself and the
  // other columns keep their contents.
  if (core::trimmed(TIPP) == "ESP" && core::trimmed(TIPV) == "ESP") {
    PROE.at(ip, kColA) = P;
    return;
  }
  AjustesPerfil fits;
  if (AjustesSerie(TIPP, TIPV, SISUNI, P, fits) != 0) return;
  const double beta = PROE.at(ip, kColBeta);
  // Every column has its fit; the names are looked up once.
  static const std::array<int, kColumnas.size()> lugares = [] {
    std::array<int, kColumnas.size()> l{};
    for (std::size_t c = 0; c < kColumnas.size(); ++c) l[c] = AjustesPerfil::lugar(kColumnas[c]);
    return l;
  }();
  // Names the fits treat as zero clear their column, so no value of an earlier design survives
  // there. For "RECT" by area in cm with P = 10, A and h become 10, b becomes 1, Iy 1000 / 12 =
  // 83.33 and Wy 100 / 6 = 16.67.
  for (int c = 1; c < kColumnasPROE; ++c) PROE.at(ip, c) = fits.en(lugares[static_cast<std::size_t>(c - 1)]).valor(P);
  // A section turned by exactly 90 or -90 degrees exchanges its y and z columns: a fitted Iy of
  // 800 and Iz of 100 are stored as 100 and 800. This must follow the loop, which writes them
  // unturned; other angles, and the columns Im and In, are left alone.
  if (std::fabs(beta) == 90.0)
    for (auto [y, z] : {std::pair{kColAy, kColAz}, {kColIy, kColIz}, {kColWy, kColWz}})
      std::swap(PROE.at(ip, y), PROE.at(ip, z));
}

// Replaces the linked area by that of a real profile, found with a "PSUP" search, and then changes
// the design to agree with it. The order matters: the inverse of the link and all the profile's
// properties are obtained first, and PROE, VDIS or SUM are written only when nothing can fail any
// more.
int EAPROD(int ip, int k, std::span<double> VDIS, const Enlaces& link, const TablaPROE& PROE,
           std::string_view SISUNI, std::string_view gama, std::string_view cond, std::string& label, int iferr) {
  if (!un_termino(link, "EAPROD", iferr)) return 1;
  const double P = valor_enlace(link, k, VDIS);
  double A = 0.0;
  label = std::string(12, ' ');
  if (!perfil(gama, cond, "PSUP", P, "A", SISUNI, A, label)) {
    core::ErrorIrrecuperable("EAPROD");
    return 1;
  }

  // The design moves onto the profile: the link solved for its variable.
  const int i = link.terms >= 1 && link.vars >= 1 ? link.inv(k, 1, 1) : 0;
  double x = 0.0;
  if (i > 0) {
    const double fac = link.terms >= 1 ? static_cast<double>(link.fac(k, 1)) : 0.0;
    const double exv = static_cast<double>(link.exv(k, 1, 1));
    // Inverse of area = SUM + fac * x ^ exv. With SUM = 2, fac = 3, exv = 2 and a profile of area
    // 50, base is 48 / 3 = 16 and x = 16 ^ (1 / 2) = 4.
    const double base = fac != 0.0 ? (A - static_cast<double>(link.SUM[k - 1])) / fac : 0.0;
    x = fac != 0.0 && exv != 0.0 ? std::pow(base, 1.0 / exv) : 0.0;
    // A zero factor or exponent has no inverse and a negative base is refused whatever the
    // exponent. The finite test also catches a zero base raised to a negative power, and the last
    // test keeps the later write inside VDIS.
    if (fac == 0.0 || exv == 0.0 || base < 0.0 || !std::isfinite(x) || static_cast<std::size_t>(i) > VDIS.size()) {
      if (iferr > 0) {
        core::write_list(iferr, {" ** ERROR **"});
        core::write_list(iferr, {"    La propiedad de diseño "_l1, k, " no puede llevarse al perfil ", label});
        core::write_list(iferr, {"    A= ", A, "   SUMP= ", link.SUM[k - 1], "   FACP= ", link.fac(k, 1),
                                 "   EXVP= ", link.exv(k, 1, 1)});
      }
      core::ErrorIrrecuperable("EAPROD");
      return 1;
    }
  }

  // The properties are collected in a local array so that a search failing halfway does not leave
  // the row with a mixture of two profiles.
  std::array<double, kDePerfil.size()> values{};
  for (std::size_t p = 0; p < kDePerfil.size(); ++p)
    if (!perfil(gama, cond, "PACT", A, kDePerfil[p].first, SISUNI, values[p], label)) {
      core::ErrorIrrecuperable("EAPROD");
      return 1;
    }
  PROE.at(ip, kColA) = A;
  for (std::size_t p = 0; p < kDePerfil.size(); ++p) PROE.at(ip, kDePerfil[p].second) = values[p];
  // With a variable behind the property, that variable takes the solved value. Without one, the
  // constant of the link takes the area instead, rounded to single precision.
  if (i > 0)
    VDIS[static_cast<std::size_t>(i - 1)] = x;
  else
    link.SUM[k - 1] = static_cast<float>(A);
  return 0;
}

// Keeps the linked area as it is and interpolates the other properties between the profiles found
// by the "PSUP" and "PINF" searches. The design variables are only read, unlike in EAPROD, and the
// label handed back is that of the "PSUP" profile.
int EAPROI(int ip, int k, std::span<const double> VDIS, const Enlaces& link, const TablaPROE& PROE,
           std::string_view SISUNI, std::string_view gama, std::string_view cond, std::string& label,
           std::string_view TIPP, std::string_view TIPV, int iferr, int ifsal) {
  if (!un_termino(link, "EAPROI", iferr)) return 1;
  const double P = valor_enlace(link, k, VDIS);
  PROE.at(ip, kColA) = P;

  std::string below(12, ' ');
  label = std::string(12, ' ');
  double a_sup = 0.0, a_inf = 0.0;
  if (!perfil(gama, cond, "PSUP", P, "A", SISUNI, a_sup, label) ||
      !perfil(gama, cond, "PINF", P, "A", SISUNI, a_inf, below)) {
    core::ErrorIrrecuperable("EAPROI");
    return 1;
  }
  for (const auto& [name, column] : kDePerfil) {
    double sup = 0.0, inf = 0.0;
    if (!perfil(gama, cond, "PACT", a_sup, name, SISUNI, sup, label) ||
        !perfil(gama, cond, "PACT", a_inf, name, SISUNI, inf, below)) {
      core::ErrorIrrecuperable("EAPROI");
      return 1;
    }
    // Linear in the area: with areas 20 and 30, property values 100 and 200 and P = 24, the result
    // is 100 * 4 / 10 + 100 = 140. When both searches give the same area the quotient would divide
    // by zero, so the "PSUP" value is taken directly.
    PROE.at(ip, column) = a_sup - a_inf <= 1.0e-8 ? sup : (sup - inf) * (P - a_inf) / (a_sup - a_inf) + inf;
  }

  if (ifsal > 0) {
    if (k == 1) {
      for (std::string_view r : {"1", "", "", " Propiedades geometricas (interpoladas)"}) core::write_record(ifsal, r);
      core::write_record(ifsal, " " + std::string(37, '='));
      core::write_record(ifsal, " " + std::string("  kpg") + " " + "  kpd" + "  " + "T. Perfil" + "   " + "T. Var. " +
                                    "   " + "N. Var. " + "      " + "Valor Var." + "    " + "Gama" + "        " + "Cond");
      core::write_record(ifsal, std::string(11, ' ') + "A" + std::string(10, ' ') + "Iy" + std::string(10, ' ') + "Iz" +
                                    std::string(10, ' ') + "Wy" + std::string(10, ' ') + "Wz" + std::string(15, ' ') +
                                    "Im" + std::string(10, ' ') + "In");
      core::write_record(ifsal, " " + std::string(94, '-'));
    }
    // A property without a usable variable is still listed, with 0 as both its number and its
    // value.
    const int i = link.terms >= 1 && link.vars >= 1 ? link.inv(k, 1, 1) : 0;
    const bool has = i > 0 && static_cast<std::size_t>(i) <= VDIS.size();
    core::write_fmt(ifsal, "(1X,I5,1X,I5,6X,A4,8X,A4,6X,I5,4X,E12.5,4X,A8,4X,A12)",
                    {ip, k, core::padded(TIPP, 4), core::padded(TIPV, 4), has ? i : 0,
                     has ? VDIS[static_cast<std::size_t>(i - 1)] : 0.0, core::padded(gama, 8), core::padded(cond, 12)});
    core::write_fmt(ifsal, "(5X,7E12.5)",
                    {PROE.at(ip, kColA), PROE.at(ip, kColIy), PROE.at(ip, kColIz), PROE.at(ip, kColWy),
                     PROE.at(ip, kColWz), PROE.at(ip, kColIm), PROE.at(ip, kColIn)});
  }
  return 0;
}

// Walks the links in order and updates the PROE row that INPD assigns to each one, choosing the
// worker from the kind of variable and the mode. It stops at the first fault, and rows already
// treated keep their new values.
void MAPROE() {
  const auto falla = [] {
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "En MAPROE");
  };
  model::GuardaPrefijo data_set;
  if (!data_set.ok() || data_set.poner(model::ConjuntoVortane) != 0) return falla();
  int nvd = 0, pvdis = 0, ptipp = 0, ptipv = 0, pinpd = 0, pproe = 0, pdiscp = 0, ppropd = 0;
  {
    int nc = 0, np = 0, words = 0;
    std::string type;
    if (core::TAMANO("VDIS", nvd, nc, np, type, words) != 0 || core::BUSCA("VDIS", pvdis) != 0 ||
        core::BUSCA("TIPP", ptipp) != 0 || core::BUSCA("TIPV", ptipv) != 0 || core::BUSCA("INPD", pinpd) != 0 ||
        core::BUSCA("DISCP", pdiscp) != 0 || core::BUSCA("PROPD", ppropd) != 0)
      return falla();
  }
  Enlaces link;
  if (busca_enlaces("SUMP", "FACP", "INVP", "EXVP", link) != 0) return falla();
  TablaPROE proe;
  {
    int nc = 0, np = 0, words = 0;
    std::string type;
    if (core::TAMANO("PROE", proe.np, nc, np, type, words) != 0 || core::BUSCA("PROE", pproe) != 0 ||
        nc < kColumnasPROE)
      return falla();
    // This is a view of the pool array, not a copy, so what the workers write through it is
    // already in PROE. The column check above guarantees that beta can be read.
    proe.v = std::span<double>(core::DA(pproe), static_cast<std::size_t>(proe.np) * nc);
  }
  int npg = 0;
  {
    double d = 0.0;
    std::string c;
    if (model::inf_pc_a(0, "NPG ", npg, d, c) != 0) return falla();
  }
  const std::span<double> VDIS(core::DA(pvdis), static_cast<std::size_t>(nvd));
  const bool discp = *core::LA(pdiscp) != 0;
  const std::string tipej = core::padded(input::ParamsCP.TIPEJ, 8);
  // These execution types turn the properties that would use the continuous fits into interpolated
  // ones; a property marked 2 remains discrete.
  const bool T = tipej.substr(0, 4) == "VINT" || tipej.substr(0, 6) == "VDISCI" || tipej.substr(0, 6) == "OPTIMI";
  const std::string sisuni(core::trimmed(input::ParamsCP.SISUNI));

  int pgamad = 0, pcond = 0, pidperf = 0, pepre = 0, nepre = 0;
  // Series, condition and label arrays are needed only by the discrete and interpolated workers,
  // and neither can be chosen unless one of these two flags is set. EPRE is looked up under
  // another prefix, which is restored before the loop starts.
  if (discp || T) {
    if (core::BUSCA("GAMAD", pgamad) != 0 || core::BUSCA("COND", pcond) != 0 || core::BUSCA("IDPERF", pidperf) != 0)
      return falla();
    model::GuardaPrefijo prefix;
    int nc = 0, np = 0, words = 0;
    std::string type;
    if (!prefix.ok() || prefix.poner(model::ConjuntoUlvo) != 0 || core::BUSCA("EPRE", pepre) != 0 ||
        core::TAMANO("EPRE", nepre, nc, np, type, words) != 0 || prefix.restaurar() != 0)
      return falla();
  }

  // The mode lives outside the loop: a PROPD code other than 0 to 3 leaves the mode of the
  // preceding property in force, and the first property starts from the continuous one.
  enum class Modo { Continuo, Discreto, Interpolado } mode = Modo::Continuo;
  bool vars_done = false, vl_m_done = false;
  for (int k = 1; k <= link.entries; ++k) {
    const int ip = core::IA(pinpd)[k - 1];
    const int s = discp ? core::IA(ppropd)[k - 1] : 0;
    if (s == 0 || s == 1) mode = T ? Modo::Interpolado : Modo::Continuo;
    else if (s == 2) mode = Modo::Discreto;
    else if (s == 3) mode = Modo::Interpolado;
    // INPD counts rows from 1. Checking it here protects the row writes of the three workers,
    // which do not test ip themselves.
    if (ip < 1 || ip > proe.np) return falla();

    const std::string tipp = lee_texto(ptipp, 4, k), tipv = lee_texto(ptipv, 4, k);
    if (tipv == "AREA" || tipv == "INER" || tipv == "ESP ") {
      if (mode == Modo::Continuo) {
        EAPROC(ip, k, VDIS, link, proe, tipp, tipv, sisuni);
        // EAPROC reports its own faults, so the loop ends without adding a second notice; the same
        // holds for the return code of the other two workers.
        if (core::STATUS != 0) return;
        continue;
      }
      std::string label;
      const std::string gama = lee_texto(pgamad, 8, k), cond = lee_texto(pcond, 12, k);
      const int rc = mode == Modo::Discreto
                         ? EAPROD(ip, k, VDIS, link, proe, sisuni, gama, cond, label, core::FICHSES.IFERR)
                         : EAPROI(ip, k, VDIS, link, proe, sisuni, gama, cond, label, tipp, tipv,
                                  core::FICHSES.IFERR, core::FICHSES.IFSAL);
      if (rc != 0) return;
      pon_texto(pidperf, 12, k, label);
      // The offset of nepre entries lands in the second column of EPRE, at row ip. Only the first
      // 8 of the label's 12 characters fit there, while IDPERF receives the whole label.
      if (ip <= nepre) core::put_field(core::CHA8(pepre + (ip - 1) + nepre), 8, label.substr(0, 8));
    } else if (tipv == "VARS") {
      // One call serves all the properties of this kind, since it takes no property number; the
      // flag prevents repeating it for each link. "VL_M" follows the same scheme with its own
      // flag.
      if (!vars_done && model::MPROE_H() != 0) return falla();
      vars_done = true;
    } else if (tipv == "VL_M") {
      if (!vl_m_done && model::MPROEV() != 0) return falla();
      vl_m_done = true;
    } else {
      const std::array<std::string, 1> line{
          core::padded(core::list_directed({"Tipo variable independiente *", tipv, "* no válida"_l1}), 80)};
      core::AVISOS("SEGUIR", line, 80, 1);
      return falla();
    }
  }
}

}  // namespace design

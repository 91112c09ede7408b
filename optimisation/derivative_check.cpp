// The derivative check: MP_COMPDER and EPCOMPD.
#include "optimisation/derivative_check.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/pool.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/pool_views.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;

namespace {

constexpr double kMinimoAnalitica = 1.0e-10;

// A record of up to four values, each after two blanks in 16 characters
// with 6 decimals (asterisks where the percentage has no value).
void cuatro(int unit, const std::vector<double>& values, std::string_view lead = "") {
  std::string line(lead);
  for (std::size_t k = 0; k < values.size(); ++k) {
    line += "  ";
    // A NaN from porcentaje is not finite and becomes 16 asterisks, the width of F16.6, so the
    // columns stay aligned.
    line += std::isfinite(values[k]) ? core::fmt("(F16.6)", {values[k]}) : std::string(16, '*');
    // A record closes after its fourth value or after the last one: six values give one record of
    // four and one of two.
    if ((k + 1) % 4 == 0 || k + 1 == values.size()) {
      core::write_fmt(unit, "(A)", {line});
      line.clear();
    }
  }
  if (values.empty() && !lead.empty()) core::write_fmt(unit, "(A)", {line});
}

// The floor is applied through the reference, so the caller's analytic array changes too. Zero
// goes to the negative side: a = 0 with n = 0 becomes -1e-10 and gives 200, not asterisks. For a =
// 2 and n = 1 the result is 200 * 1 / 3 = 66.67; only a sum of exactly 0, as with 1 and -1, gives
// NaN.
double porcentaje(double& a, double n) {
  if (a > -kMinimoAnalitica && a <= 0.0) a = -kMinimoAnalitica;
  else if (a > 0.0 && a < kMinimoAnalitica) a = kMinimoAnalitica;
  const double s = a + n;
  return s == 0.0 ? std::nan("") : 200.0 * (a - n) / s;
}

}  // namespace

void escribe_comparacion(int unit, std::span<double> DFOA, std::span<const double> DFON, std::span<double> DREA,
                         std::span<const double> DREN, int nv, int nc) {
  // Without a results unit the arrays also keep their unfloored values, since porcentaje never
  // runs.
  if (unit <= 0) return;
  std::vector<double> row;
  for (int v = 0; v < nv; ++v) row.push_back(porcentaje(DFOA[at(v)], DFON[at(v)]));
  core::write_fmt(unit, "(A)", {""});
  core::write_fmt(unit, "(A)", {""});
  core::write_fmt(unit, "(1X,A)", {"Comparacion Derivadas Funcion Objetivo (%):"});
  core::write_fmt(unit, "(1X,A)", {std::string(44, '=')});
  cuatro(unit, row);
  core::write_fmt(unit, "(A)", {""});
  core::write_fmt(unit, "(A)", {""});
  core::write_fmt(unit, "(1X,A)", {"Comparacion Derivadas Restricciones (%):"});
  core::write_fmt(unit, "(1X,A)", {std::string(38, '=')});
  for (int c = 0; c < nc; ++c) {
    row.clear();
    for (int v = 0; v < nv; ++v) {
      // The arrays are stored by columns with exactly nc rows: for nc = 3, the second constraint
      // and third variable are at 1 + 2 * 3 = 7.
      const std::size_t k = at(c) + at(v) * at(nc);
      row.push_back(porcentaje(DREA[k], DREN[k]));
    }
    core::write_fmt(unit, "(A,I4)", {"  Rest.: ", c + 1});
    cuatro(unit, row);
  }
}

// DFOB and DRES must already hold derivatives on entry, and the first kind of ODER decides whether
// they count as numerical or analytic. intDER then computes the other set into the same two
// arrays, so each set is copied out before the next step overwrites it. When the check succeeds,
// DFOB and DRES hold their entry values again. The four work arrays must exist, as MP_COMPDER
// arranges.
void EPCOMPD() {
  const auto falla = [] { return void(fatal("EPCOMPD")); };
  Arreglo oder, icpd, icon;
  if (!busca_arreglo("ODER", oder) || oder.size() < 2 || !busca_arreglo("ICPD", icpd) || icpd.size() < 3 ||
      !busca_arreglo("ICON", icon))
    return falla();
  const int nv = core::IA(icpd.pos)[2], nc = core::IA(icon.pos)[0];
  const std::string kept1 = design::lee_texto(oder.pos, 4, 1), kept2 = design::lee_texto(oder.pos, 4, 2);
  const auto tipos = [&](std::string_view k) {
    Arreglo o;
    if (!busca_arreglo("ODER", o)) return false;
    design::pon_texto(o.pos, 4, 1, k);
    design::pon_texto(o.pos, 4, 2, k);
    return true;
  };
  // Copies the first n values of one array into another.
  const auto copia = [](std::string_view from, std::string_view to, std::size_t n) {
    std::span<double> a, b;
    if (!vista(from, a, n) || !vista(to, b, n)) return false;
    std::copy_n(a.begin(), n, b.begin());
    return true;
  };
  // Negative counts are taken as 0 before they become sizes.
  const std::size_t nvs = at(std::max(nv, 0)), ncv = at(std::max(nc, 0)) * nvs;
  const auto restaura_tipos = [&] {
    Arreglo o;
    if (busca_arreglo("ODER", o)) {
      design::pon_texto(o.pos, 4, 1, kept1);
      design::pon_texto(o.pos, 4, 2, kept2);
    }
  };
  const int evd = core::FICHSES.IFEVD;
  const auto vuelca = [&](std::string_view title, std::string_view second) {
    if (evd <= 0) return;
    core::write_list(evd, {std::string(title)});
    core::VUELCA("DRES", evd);
    core::VUELCA(second, evd);
  };
  // With no constraints or no DRES, copia_restr succeeds without copying and the report gets 0
  // constraints.
  const bool dres = nc > 0 && design::existe("DRES");
  // The constraint derivatives, a row per constraint in both arrays.
  const auto copia_restr = [&](std::string_view from, std::string_view to) {
    if (!dres) return true;
    Arreglo a, b;
    if (!busca_arreglo(from, a) || !busca_arreglo(to, b) || a.nf < nc || b.nf < nc ||
        a.size() < at(a.nf) * nvs || b.size() < at(b.nf) * nvs)
      return false;
    // Each array is stepped by its own row count, so they may differ: with 5 rows in a and 3 in b,
    // the second constraint of the third variable goes from 1 + 2 * 5 = 11 to 1 + 2 * 3 = 7.
    for (std::size_t v = 0; v < nvs; ++v)
      for (int c = 0; c < nc; ++c) core::DA(b.pos)[at(c) + v * at(b.nf)] = core::DA(a.pos)[at(c) + v * at(a.nf)];
    return true;
  };

  if (kept1 == "DFF " || kept1 == "DFC ") {
    // The numerical set has to be saved before intDER runs with "ANA ", because its results land
    // in DFOB and DRES.
    if (!copia("DFOB", "DFON", nvs) || !copia_restr("DRES", "DREN") || !tipos("ANA ")) return falla();
    intDER();
    if (core::STATUS != 0) return restaura_tipos();
    if (!copia("DFOB", "DFOA", nvs) || !copia_restr("DRES", "DREA") || !copia("DFON", "DFOB", nvs) ||
        !copia_restr("DREN", "DRES"))
      return falla();
  } else {
    registro(" **ERROR**");
    registro("   Comprobacion de derivadas", " analiticas no valida");
    if (!copia("DFOB", "DFOA", nvs) || !copia_restr("DRES", "DREA")) return falla();
    vuelca(" Derivadas analiticas", "DREA");
    if (!tipos("DFF ")) return falla();
    intDER();
    if (core::STATUS != 0) return restaura_tipos();
    if (!copia("DFOB", "DFON", nvs) || !copia_restr("DRES", "DREN")) return falla();
    vuelca(" Derivadas numericas", "DREN");
    // The analytic set goes back before the last dump, so DRES and DREA show the same values
    // there.
    if (!copia("DFOA", "DFOB", nvs) || !copia_restr("DREA", "DRES")) return falla();
    vuelca(" Derivadas analiticas", "DREA");
  }
  std::span<double> dfoa, dfon, drea, dren;
  if (!vista("DFOA", dfoa, nvs) || !vista("DFON", dfon, nvs) || !vista("DREA", drea, ncv) ||
      !vista("DREN", dren, ncv))
    return falla();
  escribe_comparacion(core::FICHSES.IFSAL, dfoa, dfon, drea, dren, nv, dres ? nc : 0);
  restaura_tipos();
}

void MP_COMPDER() {
  const auto falla = [] { return void(fatal("MP_COMPDER")); };
  Arreglo icpd, icon;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 3 || !busca_arreglo("ICON", icon)) return falla();
  // At least one row and one column are created even when a count is 0.
  const int nv = std::max(core::IA(icpd.pos)[2], 1), nc = std::max(core::IA(icon.pos)[0], 1);
  int pos = 0;
  if (core::CREA_C("DFOA", "D", nv, 1, 1, pos) != 0 || core::CREA_C("DREA", "D", nc, nv, 1, pos) != 0 ||
      core::CREA_C("DFON", "D", nv, 1, 1, pos) != 0 || core::CREA_C("DREN", "D", nc, nv, 1, pos) != 0)
    return falla();
  EPCOMPD();
  // The arrays are deleted in the reverse of the order in which they were created.
  for (std::string_view name : {"DREN", "DFON", "DREA", "DFOA"})
    if (design::borra(name) != 0) return falla();
}

}  // namespace optimisation

// The normalisation of the optimisation variables: MTRSVO and ETRSVO.
#include "optimisation/normalisation.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/format.hpp"
#include "design/design_state.hpp"
#include "optimisation/method_state.hpp"
#include "optimisation/pool_access.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// Absolute threshold below which a span or a bound counts as zero, so that it does not become a
// factor of MTRS. ETRSVO later divides by that factor, hence the fallback to 1.
constexpr double kSinRango = 1.0e-14;
constexpr double kRedondeo = 1.0e-12;  // relative rounding of a design value against its bounds

void lista(int unit, std::initializer_list<core::FmtArg> items) {
  if (unit > 0) core::write_list(unit, items);
}

// The listing of the bounds and starting values of one kind of variables.
void lista_variables(int unit, std::string_view title, char rule, int n, std::span<const double> lo,
                     std::span<const double> value, std::span<const double> hi) {
  // The rule is one character shorter than the title because titles start with a blank, so a title
  // must not be empty.
  core::write_fmt(unit, "(A)", {title});
  core::write_fmt(unit, "(A)", {" " + std::string(title.size() - 1, rule)});
  core::write_fmt(unit, "(A)", {" Variable    Val. Minimo   Val. Inicial    Val. Maximo"});
  core::write_fmt(unit, "(A)", {" --------  -------------  -------------  -------------"});
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    core::write_fmt(unit, "(1X,I4,4X,3F15.8)", {k + 1, lo[i], value[i], hi[i]});
  }
}

}  // namespace

// Works in three stages whose order matters: MTRS and VCD0 are filled, then each active design
// variable is clipped and turned into VOPT, XLV and XUV, and last comes the listing. The arrays
// are changed in place, so a return of 1 from the second stage leaves them partly updated.
int ETRSVO(const Normalizacion& n, bool& dato_moved) {
  const std::string_view kind = core::trimmed(n.TRSVAR);
  const auto at = [](int v) { return static_cast<std::size_t>(v); };
  // One-based, column-major access: with ld = 5, M(2, 3) is element 1 + 2 x 5 = 11.
  const auto M = [&](int i, int j) -> double& { return n.MTRS[at((i - 1) + (j - 1) * n.ld)]; };
  // The optimisation variable of design variable i (the first one), 0 when none.
  const auto opt_of = [&](int i) {
    for (int j = 1; j <= n.nvo; ++j)
      if (n.INDV[at(j - 1)] == i) return j;
    return 0;
  };
  const int err = n.errors_unit;

  // "DATO" is kept apart because its matrix and constants are input, which the clearing below
  // would destroy.
  const bool listed = kind == "OM1T" || kind == "OM1D0T" || kind == "int01" || kind == "NULA";
  if (!listed && kind != "DATO") {
    lista(err, {" **ERROR**"});
    lista(err, {" Transformacion *", n.TRSVAR});
    return fatal("ETRSVO");
  }

  if (listed) {
    // Clearing comes first because "OM1T" and "NULA" do not set VCD0 for a carried variable, and
    // because the zero test further down relies on a row having no entry left from an earlier
    // call.
    for (int i = 1; i <= n.nvd; ++i) {
      n.VCD0[at(i - 1)] = 0.0;
      for (int j = 1; j <= n.nvo; ++j) M(i, j) = 0.0;
    }
    for (int i = 1; i <= n.nvd; ++i) {
      const int j = opt_of(i);
      const double v = n.VDIS[at(i - 1)], lo = n.DMIN[at(i - 1)], hi = n.DMAX[at(i - 1)];
      if (j == 0) {
        // The row stays zero, so VDIS = VCD0 holds whatever the optimiser does with VOPT.
        n.VCD0[at(i - 1)] = v;
        continue;
      }
      if (kind == "OM1T") {
        // The factor is a magnitude, so the normalised bounds keep their order: a value of -4
        // gives m = 4 and VOPT = -1. For a value of 0 with bounds -2 and 6, m = 2 and the bounds
        // become -1 and 3; with bounds -3 and 3 the sum vanishes, so m = 1.5 comes from the upper
        // one.
        double m = 1.0;
        if (v > 0.0)
          m = v;
        else if (v < 0.0)
          m = -v;
        else if (std::fabs(lo + hi) > kSinRango)
          m = std::fabs(lo + hi) * 0.5;
        else if (hi > kSinRango)
          m = hi * 0.5;
        else if (-lo > kSinRango)
          m = -lo * 0.5;
        M(i, j) = m;
      } else if (kind == "OM1D0T") {
        // Bounds 2 and 10 give the constant 6 and the factor 4, so a value of 8 becomes 0.5. Equal
        // bounds take the factor 1, and the variable and both its bounds become 0.
        n.VCD0[at(i - 1)] = (hi + lo) * 0.5;
        M(i, j) = std::fabs(hi - lo) > kSinRango ? (hi - lo) * 0.5 : 1.0;
      } else if (kind == "int01") {
        // Bounds 2 and 10 give the constant 2 and the factor 8, so a value of 4 becomes 0.25.
        n.VCD0[at(i - 1)] = lo;
        M(i, j) = std::fabs(hi - lo) > kSinRango ? hi - lo : 1.0;
      } else {
        M(i, j) = 1.0;
      }
    }
  } else if (!dato_moved) {
    // The diagonal read with the problem goes to the optimisation
    // variable's column; a design variable that none carries keeps its
    // value as a constant.
    for (int i = 1; i <= n.nvd; ++i) {
      // With INDV = {1, 3}, entry (3, 3) goes to (3, 2), (1, 1) is already in place, and design
      // variable 2 becomes a constant. The entry is copied before its old place is cleared, since
      // both lie in the same row.
      const int j = opt_of(i);
      if (j == 0) {
        if (i <= n.cols) M(i, i) = 0.0;
        n.VCD0[at(i - 1)] += n.VDIS[at(i - 1)];
      } else if (i > j) {
        M(i, j) = i <= n.cols ? M(i, i) : 0.0;
        if (i <= n.cols) M(i, i) = 0.0;
      }
    }
    // A second pass would overwrite the moved entries with the zeros left on the diagonal and add
    // VDIS to VCD0 again, so the flag has to outlive the call.
    dato_moved = true;
  }

  // Every active design variable inside its bounds, and its optimisation
  // variable inside the normalised ones.
  for (int i = 1; i <= n.nvd; ++i) {
    // The third column of I_VDIS marks the active variables with 1. The others are neither clipped
    // nor required to have an entry in MTRS.
    if (n.I_VDIS[at((i - 1) + 2 * n.ld_ivdis)] != 1) continue;
    double& v = n.VDIS[at(i - 1)];
    double& lo = n.DMIN[at(i - 1)];
    double& hi = n.DMAX[at(i - 1)];
    // A value a rounding beyond its bound (it comes back from the
    // optimisation variable through MTRS and VCD0) is on the bound: only a
    // difference beyond kRedondeo of the bounds' size is an error.
    const double holgura = kRedondeo * std::max(std::fabs(lo), std::fabs(hi));
    // With bounds 0 and 200 the margin is 2e-10, so 200 + 1e-10 raises no record, yet the clipping
    // below still sets it to 200. A larger excess is recorded and the run goes on.
    if (lo - holgura > v || hi + holgura < v) {
      lista(err, {"* ATENCION * Error en limites de variables"});
      lista(err, {"  vdis=", i, "  dmin= ", lo, "  vdis= ", v, "  dmax= ", hi, "  dmax - vdis=", hi - v,
                  "  vdis - dmin=", v - lo});
    }
    // Crossed bounds collapse onto the one the value is moved to: with bounds 5 and 3, a value of
    // 4 makes all three 5, while a value of 6 makes all three 3.
    if (lo > v) {
      v = lo;
      if (lo > hi) hi = lo;
    }
    if (hi < v) {
      v = hi;
      if (lo > hi) lo = hi;
    }
    bool carried = false;
    for (int j = 1; j <= n.nvo; ++j) {
      // Inverts VDIS = MTRS x VOPT + VCD0 one entry at a time, which is exact for a row with a
      // single nonzero entry. It runs after the clipping so that XLV and XUV follow the corrected
      // bounds.
      const double m = M(i, j);
      if (m == 0.0) continue;
      carried = true;
      const double c = n.VCD0[at(i - 1)];
      double& xl = n.XLV[at(j - 1)];
      double& x = n.VOPT[at(j - 1)];
      double& xu = n.XUV[at(j - 1)];
      xl = (lo - c) / m;
      x = (v - c) / m;
      xu = (hi - c) / m;
      if (xl > x || xu < x) {
        lista(err, {"* ATENCION * Error en norm. vars. opt."});
        lista(err, {"  vdis=", i, "   vopt=", j});
        lista(err, {"  xmin= ", xl, "  vopt=", x, "  xmax=", xu, "  xmax - vopt=", xu - x, "  vopt - xmin=", x - xl});
        if (x < xl) x = xl;
        if (x > xu) x = xu;
      }
    }
    // An active variable with an empty row could not be moved by the optimiser, so this is fatal,
    // unlike the bound records above.
    if (!carried) {
      lista(err, {" **ERROR**"});
      lista(err, {" Transformacion de vars. no completa"});
      lista(err, {" ivdis= ", i, " ivo= ", n.nvo + 1});
      return fatal("ETRSVO");
    }
  }

  // Printed last, so the tables show the values and bounds after correction.
  if (core::trimmed(n.IMPTRSV) == "SI" && n.results_unit > 0) {
    const int u = n.results_unit;
    int lines = 0;
    core::CABPAG(u, lines, 0);
    core::write_fmt(u, "(/)", {});
    lista_variables(u, " Variables de Diseño"_l1, '=', n.nvd, n.DMIN, n.VDIS, n.DMAX);
    core::write_fmt(u, "(A)", {""});
    lista_variables(u, " Variables de Optimizacion", '=', n.nvo, n.XLV, n.VOPT, n.XUV);
  }
  return 0;
}

// The spans look straight into the pool, so what ETRSVO changes is already in the named arrays and
// nothing is copied back.
void MTRSVO() {
  Arreglo vdis, dmin, dmax, vopt, xlv, xuv, vcd0, mtrs, indv, icon, icpd, ivdis;
  std::string trsvar, imptrsv;
  if (!busca_arreglo("VDIS", vdis) || !busca_arreglo("DMIN", dmin) || !busca_arreglo("DMAX", dmax) ||
      !busca_arreglo("VOPT", vopt) || !busca_arreglo("XLV", xlv) || !busca_arreglo("XUV", xuv) ||
      !busca_arreglo("VCD0", vcd0) || !busca_arreglo("MTRS", mtrs) || !busca_arreglo("INDV", indv) ||
      !busca_arreglo("ICON", icon) || !busca_arreglo("ICPD", icpd) || !busca_arreglo("I_VDIS", ivdis) ||
      icon.size() < 3 || icpd.size() < 3 || !texto("TRSVAR", 8, trsvar) || !texto("IMPTRSV", 4, imptrsv))
    return void(fatal("MTRSVO"));
  const int nvd = core::IA(icpd.pos)[2], nvo = core::IA(icon.pos)[2];
  const auto n = [](int v) { return static_cast<std::size_t>(std::max(0, v)); };
  // ETRSVO indexes its spans unchecked, so every size is tested here first. I_VDIS needs three
  // columns because the active flag is in the third.
  if (nvd < 0 || nvo < 0 || static_cast<int>(vdis.size()) < nvd || static_cast<int>(dmin.size()) < nvd ||
      static_cast<int>(dmax.size()) < nvd || static_cast<int>(vcd0.size()) < nvd ||
      static_cast<int>(vopt.size()) < nvo || static_cast<int>(xlv.size()) < nvo ||
      static_cast<int>(xuv.size()) < nvo || static_cast<int>(indv.size()) < nvo || mtrs.nf < nvd ||
      mtrs.nc * mtrs.np < nvo || ivdis.nf < nvd || ivdis.nc < 3)
    return void(fatal("MTRSVO"));
  const Normalizacion a{.nvd = nvd,
                        .nvo = nvo,
                        .cols = mtrs.nc * mtrs.np,
                        .VDIS = {core::DA(vdis.pos), n(nvd)},
                        .DMIN = {core::DA(dmin.pos), n(nvd)},
                        .DMAX = {core::DA(dmax.pos), n(nvd)},
                        .VCD0 = {core::DA(vcd0.pos), n(nvd)},
                        .MTRS = {core::DA(mtrs.pos), mtrs.size()},
                        .VOPT = {core::DA(vopt.pos), n(nvo)},
                        .XLV = {core::DA(xlv.pos), n(nvo)},
                        .XUV = {core::DA(xuv.pos), n(nvo)},
                        .INDV = {core::IA(indv.pos), n(nvo)},
                        .I_VDIS = {core::IA(ivdis.pos), ivdis.size()},
                        .ld = mtrs.nf,
                        .ld_ivdis = ivdis.nf,
                        .TRSVAR = trsvar,
                        .IMPTRSV = imptrsv,
                        .results_unit = core::FICHSES.IFSAL,
                        .errors_unit = core::FICHSES.IFERR};
  // ETRSVO has already reported its failure, so there is no second report, and VOPT is not marked
  // as normalised.
  if (ETRSVO(a, ESTADO_METODOS.MatrizDatoMovida) != 0) return;
  // The surplus columns may go only now, since a "DATO" diagonal lies partly in them until ETRSVO
  // has moved it. With 5 columns and 2 optimisation variables, 3 are dropped.
  if (mtrs.nc > nvo && nvo >= 1 && core::REDUCE("MTRS", 0, mtrs.nc - nvo, 0) != 0) return void(fatal("MTRSVO"));
  design::ESTADO_DISENO.VOPTNormalizado = 1;
}

}  // namespace optimisation

// The variable transformation: MTRSXD, MTRSDX and ETRSDX.
#include "design/transformation.hpp"

#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "design/reader_support.hpp"

namespace design {

namespace {

// The counts and arrays both directions share.
struct Transformacion {
  // Both counts are filled by busca from the third entries of ICPD and ICON, and they hold nothing
  // useful until it has returned true.
  int nvdis = 0, nvopt = 0;
  Arreglo VCD0, MTRS;
  bool busca(std::string_view routine) {
    Arreglo icon, icpd;
    if (!busca_arreglo("ICON", icon) || !busca_arreglo("ICPD", icpd) || !busca_arreglo("VCD0", VCD0) ||
        !busca_arreglo("MTRS", MTRS) || icon.size() < 3 || icpd.size() < 3) {
      core::ErrorIrrecuperable(routine);
      return false;
    }
    nvdis = core::IA(icpd.pos)[2];
    nvopt = core::IA(icon.pos)[2];
    // MTRS is stored by columns with its own row count as stride, and that may exceed nvdis. The
    // size test therefore uses nf: with nf = 50, nvdis = 3 and nvopt = 2 it asks for 100 values,
    // not 6. When either count is 0 no coefficient is read, so the shape of MTRS is not tested.
    if (nvdis < 0 || nvopt < 0 || static_cast<int>(VCD0.size()) < nvdis ||
        (nvdis > 0 && nvopt > 0 && (MTRS.nf < nvdis || MTRS.size() < static_cast<std::size_t>(MTRS.nf) * nvopt))) {
      core::ErrorIrrecuperable(routine);
      return false;
    }
    return true;
  }
};

}  // namespace

void MTRSXD() {
  Transformacion t;
  if (!t.busca("MTRSXD")) return;
  Arreglo vdis, vopt;
  if (!busca_arreglo("VDIS", vdis) || static_cast<int>(vdis.size()) < t.nvdis ||
      (t.nvopt > 0 && (!busca_arreglo("VOPT", vopt) || static_cast<int>(vopt.size()) < t.nvopt))) {
    core::ErrorIrrecuperable("MTRSXD");
    return;
  }
  if (t.nvdis == 0) return;
  const double* M = core::DA(t.MTRS.pos);
  const double* X = t.nvopt > 0 ? core::DA(vopt.pos) : nullptr;
  // The product is summed apart and VDIS is written once it is complete. With nvopt = 0 the sums
  // stay 0 and VDIS becomes a copy of VCD0.
  std::vector<double> work(static_cast<std::size_t>(t.nvdis), 0.0);
  for (int j = 0; j < t.nvopt; ++j) {
    const double* column = M + static_cast<std::size_t>(j) * t.MTRS.nf;
    for (int i = 0; i < t.nvdis; ++i) work[static_cast<std::size_t>(i)] += column[i] * X[j];
  }
  double* D = core::DA(vdis.pos);
  const double* C = core::DA(t.VCD0.pos);
  for (int i = 0; i < t.nvdis; ++i) D[i] = C[i] + work[static_cast<std::size_t>(i)];
}

void MTRSDX(std::string_view design_name, std::string_view opt_name, int design_length, int opt_length) {
  const std::string_view dname = design_name.substr(0, static_cast<std::size_t>(design_length));
  const std::string_view oname = opt_name.substr(0, static_cast<std::size_t>(opt_length));
  Transformacion t;
  if (!t.busca("MTRSDX")) return;
  Arreglo d, x, ivdis;
  // I_VDIS needs three full columns because ETRSDX reads the state of a variable from the third.
  if (!busca_arreglo(dname, d) || !busca_arreglo(oname, x) || !busca_arreglo("I_VDIS", ivdis) || static_cast<int>(d.size()) < t.nvdis ||
      static_cast<int>(x.size()) < t.nvopt || ivdis.nf < t.nvdis || ivdis.size() < static_cast<std::size_t>(ivdis.nf) * 3) {
    core::ErrorIrrecuperable("MTRSDX");
    return;
  }
  const auto n = [](int v) { return static_cast<std::size_t>(v); };
  // The result is not examined: when ETRSDX returns 1 it has already made its own fatal-error
  // report.
  ETRSDX(t.nvdis, {core::DA(d.pos), n(t.nvdis)}, {core::DA(t.VCD0.pos), n(t.nvdis)},
         {core::DA(t.MTRS.pos), t.MTRS.size()}, t.MTRS.nf, t.nvopt, {core::DA(x.pos), n(t.nvopt)},
         {core::IA(ivdis.pos), ivdis.size()}, ivdis.nf, core::FICHSES.IFERR);
}

int ETRSDX(int nvdis, std::span<const double> D, std::span<const double> VCD0, std::span<const double> MTRS,
           int ld, int nvopt, std::span<double> X, std::span<const std::int32_t> I_VDIS, int ld_ivdis, int iferr) {
  if (nvopt < 1) return 0;
  const auto at = [](int v) { return static_cast<std::size_t>(v); };
  for (int i = 1; i <= nvdis; ++i) {
    // The third column starts 2 * ld_ivdis entries in. Rows of inactive (0) or fixed (-1)
    // variables are passed over, so their zero rows do not count as an incomplete transformation.
    if (I_VDIS[at((i - 1) + 2 * ld_ivdis)] != 1) continue;
    bool reached = false;
    for (int j = 1; j <= nvopt; ++j) {
      const double m = MTRS[at((i - 1) + (j - 1) * ld)];
      if (m == 0.0) continue;
      // With D = 5, VCD0 = 1 and m = 2, X(j) becomes 2. Rows are taken in ascending order, so a
      // later active row with a coefficient in the same column replaces the value.
      X[at(j - 1)] = (D[at(i - 1)] - VCD0[at(i - 1)]) / m;
      reached = true;
    }
    if (reached) continue;
    if (iferr > 0) {
      core::write_list(iferr, {"***ERROR"});
      core::write_list(iferr, {" Transformacion de vars. no completa"});
      core::write_list(iferr, {" nvdis= ", nvdis, " nvopt= ", nvopt});
      core::write_list(iferr, {" ivdis= ", i, " ivopt= ", nvopt});
      core::write_list(iferr, {" Volcada MTRS en archivo *.evd"});
    }
    // The dump depends on the evolution file being open, but the fatal-error report is made either
    // way. Values of X set by earlier rows stay written.
    if (core::FICHSES.IFEVD > 0) core::VUELCA("MTRS", core::FICHSES.IFEVD);
    core::ErrorIrrecuperable("ETRSDX");
    return 1;
  }
  return 0;
}

}  // namespace design

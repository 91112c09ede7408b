// The design results: MP_RESD, OPRESD, EPRESD and MP_RESU.
#include "optimisation/design_results.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/array_helpers.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "design/design_application.hpp"
#include "design/reader_support.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "optimisation/evaluation.hpp"
#include "results/data_listing.hpp"
#include "results/results_listing.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// Limit on the four-character slots read from ORDA and from DAT_IRD: in a longer table the slots
// from the 16th on are ignored, and OPRESD leaves them as they are when it empties the table.
constexpr int kTablaResultados = 15;

template <class... T>
void registro(T&&... items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, {core::FmtArg(items)...});
}

// The records of a format over a list of items of any length.
void escribe(int unit, std::string_view format, const std::vector<core::FmtArg>& items) {
  // Without items nothing is written, not even the fixed text of the format.
  if (items.empty()) return;
  for (const std::string& r : core::fmt_records(format, items)) core::write_record(unit, r);
}

}  // namespace

// The table is scanned once. Output orders set their field in o at once, while BORR and Oint set
// local flags that take effect after the scan, so their place among the other orders does not
// matter. A return of 1 can come with or without a fatal-error report, which is why EPRESD looks
// at STATUS afterwards.
int OPRESD(OrdenesResultados& o) {
  o = OrdenesResultados{};
  Arreglo orda;
  if (!busca_arreglo("ORDA", orda)) {
    core::ErrorIrrecuperable("OPRESD");
    return 1;
  }
  const int n = std::min(static_cast<int>(orda.size()), kTablaResultados);
  bool any = false, clear = false, console = false;
  for (int p = 1; p <= n; ++p) {
    const std::string w(core::CHA(orda.pos + p - 1), 4);
    // A free slot is skipped and does not end the scan, so VDIS, ****, REST gives both orders.
    if (w == "****") continue;
    any = true;
    if (w == "BORR") clear = true;
    else if (w == "Oint") console = true;
    else if (w == "CABE") o.heading = 1, o.taken = true;
    else if (w == "VDIS") o.variables = 1, o.taken = true;
    else if (w == "FOBJ") o.objective = 1, o.taken = true;
    else if (w == "REST") o.constraints = 1, o.taken = true;
    else if (w == "DFOB") o.objective_derivatives = 1, o.taken = true;
    else if (w == "DRES") o.constraint_derivatives = 1, o.taken = true;
    else if (w == "VCOS") o.costs = 1, o.taken = true;
    else {
      // An unknown word ends the scan before the table is emptied, so ORDA stays as it was even if
      // BORR stood in an earlier slot.
      registro(" **ERROR**");
      registro(" Oper. ", p, " *", w, "* no definida");
      core::ErrorIrrecuperable("OPRESD");
      return 1;
    }
  }
  if (!any) {
    registro(" ** ERROR **");
    registro("    No hay ninguna orden");
    return 1;
  }
  if (console) {
    // The answer "0": no output, the choice ended, the table emptied.
    o = OrdenesResultados{};
    // The reset has just cleared taken; it is set again so that the pass counts as ordered
    // although every output field is 0.
    o.taken = true;
    clear = true;
  }
  // The fields of o are already filled, so emptying the table does not touch the present pass:
  // with VDIS and BORR in it the variables are still written this time.
  if (clear)
    for (int p = 1; p <= n; ++p) core::put_field(core::CHA(orda.pos + p - 1), 4, "****");
  return 0;
}

// The sections come in the fixed order of the code, whatever the order in ORDA. A stop at the
// equality constraints or at the costs comes after earlier sections have been written. VDIS, TXVD,
// REST and a non-empty DRES are indexed by the counts without a check, so the caller must make
// sure of their sizes, as MP_RESD does.
int EPRESD(int iteration, std::string_view id, int nvd, std::span<const double> VDIS, std::span<const char> TXVD,
           int nrest, int nri, double FOBJ, std::span<const double> REST, std::span<const double> DFOB,
           std::span<const double> DRES, int ncon, bool approximation) {
  OrdenesResultados o;
  // An empty table is no failure here: OPRESD gives 1 without a fatal-error report, and the result
  // is 0 as long as STATUS is 0.
  if (OPRESD(o) != 0) return core::STATUS != 0 ? 1 : 0;
  const int u = core::FICHSES.IFEVD;
  const auto line = [u](std::string_view r) {
    if (u > 0) core::write_record(u, r);
  };
  const auto rule = [&](int n, char c) { line(" " + std::string(static_cast<std::size_t>(n), c)); };
  // Without an evolution file the orders have still been read and BORR carried out, but the tests
  // for equality constraints and costs are not reached.
  if (u <= 0) return 0;

  if (o.heading != 0) {
    int lines = 0;
    core::CABPAG(u, lines, 0);
    line(""), line("");
    line(std::string(" Resultados de diseño. Problema "_l1) + core::padded(id, 4));
    // 35 is the 31 characters of the title after its leading blank plus the 4 of the padded id.
    rule(35, '*');
    line("");
    line(core::fmt(approximation ? "(1X,'Subproblema: ',I3)" : "(1X,'Iteracion: ',I3)", {iteration}));
    rule(approximation ? 12 : 10, '=');
  }
  if (o.variables != 0) {
    line(""), line("");
    line(" Variables de Diseño:"_l1);
    rule(20, '=');
    std::vector<std::string> names;
    // TXVD holds the names end to end, 8 characters each without separators: the third starts at 8
    // x 2 = 16.
    for (int i = 1; i <= nvd; ++i)
      names.emplace_back(core::padded(std::string_view(TXVD.data() + static_cast<std::size_t>(8 * (i - 1)), 8), 8));
    std::vector<core::FmtArg> items;
    for (int i = 1; i <= nvd; ++i) {
      items.emplace_back(i);
      items.emplace_back(names[static_cast<std::size_t>(i - 1)]);
      items.emplace_back(VDIS[static_cast<std::size_t>(i - 1)]);
    }
    escribe(u, "(3(1X,I3,1X,A8,1X,E13.6))", items);
  }
  if (o.objective != 0) {
    line(""), line("");
    line(core::fmt("(1X,'Funcion Objetivo: ',E15.8)", {FOBJ}));
    rule(17, '=');
  }
  // Tested whether or not REST was ordered, so equality constraints stop a pass that asks for the
  // heading alone.
  if (nri > 0) {
    registro(" ** ERROR **");
    registro("    Existen ", nri, " restricciones de igualdad.");
    core::ErrorIrrecuperable("EPRESD");
    return 1;
  }
  if (o.constraints != 0) {
    line(""), line("");
    line(" Restricciones:");
    rule(14, '=');
    std::vector<core::FmtArg> items;
    // Starts at the largest double so that the first value replaces it. The lowest value counts as
    // the most violated: 0.2, -0.05 and 0.01 give -0.05.
    double worst = std::numeric_limits<double>::max();
    for (int i = 1; i <= nrest; ++i) {
      const double g = REST[static_cast<std::size_t>(i - 1)];
      items.emplace_back(i);
      items.emplace_back(g);
      worst = std::min(worst, g);
    }
    escribe(u, "(4(2X,I4,1X,E13.6))", items);
    line("");
    line(std::string(" "_l1) + std::string(" Restricción más violada "_l1) + core::fmt("(E13.6)", {worst}));
    core::call_hook(core::HOOKS.EscBarraEstado, 4, "TEXTO", " rmv = " + core::fmt("(F15.6)", {worst}), 0);
  }
  if (o.objective_derivatives != 0) {
    line(""), line("");
    line(" Derivadas Funcion Objetivo:");
    rule(27, '=');
    std::vector<core::FmtArg> items(DFOB.begin(), DFOB.begin() + std::min<std::ptrdiff_t>(nvd, std::ssize(DFOB)));
    escribe(u, "(2X,4E16.6)", items);
  }
  if (o.constraint_derivatives != 0 && !DRES.empty()) {
    line(""), line("");
    line(" Derivadas Restricciones:");
    rule(24, '=');
    for (int i = 1; i <= ncon; ++i) {
      line(core::fmt("(2X,'Rest.: ',I4)", {i}));
      std::vector<core::FmtArg> items;
      // One row of a matrix stored by columns, so the step between variables is ncon: with ncon =
      // 5, constraint 2 and variable 3 are at 1 + 2 x 5 = 11.
      for (int j = 1; j <= nvd; ++j)
        items.emplace_back(DRES[static_cast<std::size_t>((i - 1) + (j - 1) * ncon)]);
      escribe(u, "(2X,4E16.6)", items);
    }
  }
  if (o.costs != 0) {
    core::write_record(core::kScreenUnit, " AVISO ***** intenta pasar por EPRESD *****");
    core::ErrorIrrecuperable("EPRESD");
    return 1;
  }
  return 0;
}

void MP_RESD() {
  const auto fatal = [] { core::ErrorIrrecuperable("MP_RESD"); };
  std::string meto(4, ' ');
  if (core::LECMDA_1("METO", meto, 4) != 0) return fatal();
  meto = core::padded(meto, 4);
  const bool approximation = meto == "DIAP" || meto == "DUAP";
  const int iteration = approximation ? core::ESTADO_OPTIM.ITERSUB : core::ESTADO_OPTIM.Iteracion;

  Arreglo vdis, txvd, fobj, rest, dfob, dres, icon, icpd;
  if (!busca_arreglo("VDIS", vdis) || !busca_arreglo("TXVD", txvd) || !busca_arreglo("FOBJ", fobj) ||
      !busca_arreglo("REST", rest) || !busca_arreglo("DFOB", dfob) || !busca_arreglo("ICON", icon) ||
      !busca_arreglo("ICPD", icpd) || icpd.size() < 3)
    return fatal();
  const bool has_dres = design::existe("DRES");
  if (has_dres && !busca_arreglo("DRES", dres)) return fatal();
  const int ncon = core::IA(icon.pos)[0];
  const int nrest = core::IA(icpd.pos)[0], nri = core::IA(icpd.pos)[1], nvd = core::IA(icpd.pos)[2];
  // The product is formed in ptrdiff_t because it can pass the range of int: 50000 constraints by
  // 50000 variables are 2.5E9 entries.
  if (static_cast<int>(vdis.size()) < nvd || static_cast<int>(txvd.size()) < nvd ||
      static_cast<int>(rest.size()) < nrest || static_cast<int>(dfob.size()) < nvd ||
      (has_dres && static_cast<std::ptrdiff_t>(dres.size()) < static_cast<std::ptrdiff_t>(ncon) * nvd))
    return fatal();
  EPRESD(iteration, input::ParamsCP.IDPU, nvd, {core::DA(vdis.pos), vdis.size()},
         {core::CHA8(txvd.pos), txvd.size() * 8}, nrest, nri, *core::DA(fobj.pos), {core::DA(rest.pos), rest.size()},
         {core::DA(dfob.pos), dfob.size()},
         has_dres ? std::span<const double>(core::DA(dres.pos), dres.size()) : std::span<const double>(), ncon,
         approximation);
}

void MP_RESU(int analysis_only) {
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return core::ErrorIrrecuperable("MP_RESU");
  Arreglo options;
  if (!busca_arreglo("DAT_IRD", options)) return core::ErrorIrrecuperable("MP_RESU");
  bool objective = false, constraints = false;
  // These options count for the built-in problems alone; the general model below returns before
  // they are looked at.
  for (int i = 0; i < std::min(static_cast<int>(options.size()), kTablaResultados); ++i) {
    const std::string w(core::CHA(options.pos + i), 4);
    objective = objective || w == "FOBJ";
    constraints = constraints || w == "REST";
  }

  if (core::padded(input::ParamsCP.IDPU, 4) == "TOEF") {
    design::IntOA();
    if (core::STATUS != 0) return;
    analysis::OrdenAnalisis("TODO");
    core::ORDENES.ListarDatos = 1;
    results::UlvoEscDatos();
    analysis::ULVOAN(0);
    if (core::STATUS != 0 || analysis_only != 0) return;
    core::ORDENES.ListarResultados = 1;
    results::ULVORE();
    return;
  }

  if (objective) {
    ORDPRO("MPEFDA", "FOBJ", "PO");
    if (core::STATUS != 0 || core::ESCMDE_1("IFOB", 1) != 0) return core::ErrorIrrecuperable("MP_RESU");
  }
  if (constraints) {
    ORDPRO("MPEFDA", "REST", "PO");
    if (core::STATUS != 0 || core::MRESTI("RESD") != 0) return;
  }
  // IMPR and BORR are added whatever the options ask, and MPEFDA is called once, after the last
  // order has been given.
  ORDPRO("MPEFDA", "IMPR", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0) return;
  MPEFDA();
}

}  // namespace optimisation

// The constraint derivatives of a pinned-bar structure, direct and adjoint,
// and the objective derivatives.
#include "sensitivities/constraint_derivatives.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "sensitivities/kernels.hpp"

namespace sensitivities {

namespace {

// Assembles the derivatives of the active constraints into DRES and those of the objective into
// DFOB. EDERAR writes dg/du and the pseudo-loads to work files, puts the explicit parts in DRES,
// has the supplied resolver turn one of the two files into solutions, then adds the products of
// solutions and the other file's vectors. Records carry three integer tags, and the reading loops
// repeat the writing order exactly, so a change to one loop must be made in the other. EDERAF
// needs no solve and sums over the bars directly.
constexpr std::size_t kCabecera = 3 * sizeof(std::int32_t);

int fatal(std::string_view name) {
  core::ErrorIrrecuperable(name);
  return 1;
}

}  // namespace

// Packs the three tags and the values into one binary record: 12 bytes, then 8 for each value. The
// write status is returned for the caller to report.
int escribe_registro(int unit, std::int32_t i1, std::int32_t i2, std::int32_t i3, std::span<const double> v) {
  std::vector<std::byte> rec(kCabecera + v.size_bytes());
  const std::int32_t tags[3] = {i1, i2, i3};
  std::memcpy(rec.data(), tags, kCabecera);
  if (!v.empty()) std::memcpy(rec.data() + kCabecera, v.data(), v.size_bytes());
  return core::write_binary(unit, rec);
}

int lee_registro(int unit, std::array<std::int32_t, 3>& tags, std::span<double> v) {
  std::vector<std::byte> rec;
  if (const int s = core::read_binary(unit, rec); s != 0) return s;
  // The length must match exactly, which catches a file written with another number of equations.
  // On a failure neither the tags nor the values are changed.
  if (rec.size() != kCabecera + v.size_bytes()) return 1;
  std::memcpy(tags.data(), rec.data(), kCabecera);
  if (!v.empty()) std::memcpy(v.data(), rec.data() + kCabecera, v.size_bytes());
  return 0;
}

int metodo_derivadas(std::string_view word, int nvd, int nhca, int nra, int results_unit) {
  if (word == "NORM") return 1;
  if (word == "ADJU") return 2;
  if (word != "AUTO") return 0;
  core::write_list(results_unit, {""});
  core::write_list(results_unit, {"Datos para derivadas analiticas"});
  core::write_list(results_unit, {"==============================="});
  core::write_list(results_unit, {"nvdisa= ", nvd, "   nhca=", nhca, "   nra= ", nra});
  // Chooses the method with fewer right-hand sides, estimated as nra for the adjoint and nvd·nhca
  // for the direct one. With 3 variables and 2 load cases, 5 active constraints give the adjoint;
  // 6 are a tie and give the direct method.
  return nra < nvd * nhca ? 2 : 1;
}

int EDERAR(std::string_view method, const ModeloBarras& mo, std::span<const VariableDiseno> variables,
           std::span<const Restriccion> constraints, std::span<const std::int32_t> ACTI, std::span<double> DRES,
           const UnidadesTrabajo& units, const Resolvedor& solve, Recuento* count) {
  const int err = core::FICHSES.IFERR, evd = core::FICHSES.IFEVD;
  const int nrc = static_cast<int>(ACTI.size()), nvd = static_cast<int>(variables.size());
  const int nra = static_cast<int>(std::count_if(ACTI.begin(), ACTI.end(), [](std::int32_t a) { return a != 0; }));
  // With nothing active the call succeeds with a notice, and DRES and count keep the caller's
  // contents; the same holds below when there are no variables.
  if (nrc <= 0 || nra == 0) {
    core::write_list(evd, {"* ATENCION * No hay restricciones activas"});
    return 0;
  }
  if (nvd == 0) {
    core::write_list(evd, {"* ATENCION * No hay variables activas"});
    return 0;
  }
  // The range test on the retained index comes first because it guards the access to ACTI.
  const auto activa = [&](const Restriccion& c) { return c.r >= 1 && c.r <= nrc && ACTI[c.r - 1] != 0; };
  const auto seleccionada = [&](const Restriccion& c, int k) { return activa(c) && c.k == k && c.seleccionable(); };
  std::vector<int> ihca(static_cast<std::size_t>(std::max(0, mo.NHC)), 0);
  int nhca = 0, nsel = 0;
  for (int k = 1; k <= mo.NHC; ++k) {
    for (const Restriccion& c : constraints)
      if (seleccionada(c, k)) ihca[k - 1] = 1, ++nsel;
    nhca += ihca[k - 1];
  }
  const int m = metodo_derivadas(method, nvd, nhca, nra, core::FICHSES.IFSAL);
  if (m == 0) {
    core::write_list(err, {"**ERROR**"});
    core::write_list(err, {"Forma de calculo de derivadas erronea"});
    return fatal("EDERAR");
  }
  const bool adjoint = m == 2;
  const std::size_t neq = static_cast<std::size_t>(std::max(0, mo.NEQ));
  // Every vector record has this size, so 100 equations take 12 + 800 = 812 bytes; the total
  // written is kept from it.
  const std::size_t record_bytes = kCabecera + neq * sizeof(double);
  std::vector<double> a(neq), b(neq);
  std::size_t written = 0;

  // dg/du of every selected constraint, load case by load case.
  core::rewind_unit(units.dgdu);
  for (int k = 1; k <= mo.NHC; ++k)
    for (const Restriccion& c : constraints) {
      // This same filter, inside the same two loops, governs the reading later, which is what
      // keeps records and constraints in step.
      if (!seleccionada(c, k)) continue;
      if (c.e == 0 && (c.kind == "TENS" || c.kind == "PAND")) {
        // An entry without an element in this state: a zero record keeps
        // one record per selected constraint.
        core::write_list(evd, {"\xA1\xA1 AVISO  !!"});
        core::write_list(evd, {"  Propiedad ", c.irl, " estado ", k, " inactiva"});
      }
      if (dgdu_restriccion(mo, c, a) != 0) {
        core::write_list(err, {"**ERROR**"});
        core::write_list(err, {"  Derivadas analiticas ",
                               c.method == "PANE" ? " pandeo tipo EULER no implementadas"
                                                  : " pandeo tipo ASCE no implementadas"});
        return fatal("EDPGDU");
      }
      // The load case, number and retained index are the tags that lee_restriccion compares on
      // reading.
      if (escribe_registro(units.dgdu, k, c.j, c.r, a) != 0) return fatal("EDPGDU");
      written += record_bytes;
    }
  // The pseudo-loads of every variable and active load case.
  core::rewind_unit(units.dfdx);
  for (int i = 1; i <= nvd; ++i)
    for (int k = 1; k <= mo.NHC; ++k) {
      // Load cases without a selected constraint get no pseudo-load, so they cost neither a record
      // nor a solve. The variable number fills both remaining tags.
      if (ihca[k - 1] == 0) continue;
      pseudo_carga(mo, variables[i - 1], k, a);
      if (escribe_registro(units.dfdx, k, i, i, a) != 0) return fatal("EDFGDX");
      written += record_bytes;
    }
  // The explicit parts, load case by load case.
  const auto dres = [&](int r, int i) -> double& { return DRES[static_cast<std::size_t>((r - 1) + (i - 1) * nrc)]; };
  for (int i = 1; i <= nvd; ++i)
    for (int r = 1; r <= nrc; ++r) dres(r, i) = 0.0;
  for (int k = 1; k <= mo.NHC; ++k)
    for (int i = 1; i <= nvd; ++i)
      for (const Restriccion& c : constraints) {
        if (!activa(c) || c.k != k) continue;
        double t = 0.0;
        if (derivada_explicita(mo, c, variables[i - 1], t) != 0) {
          core::write_list(err, {"**ERROR**"});
          core::write_list(err, {"Derivadas analiticas", " pandeo EULER", " no implementadas"});
          return fatal("EDPGDX");
        }
        // The explicit part is assigned, and the products further down are added to it, so this
        // loop has to run before them.
        dres(c.r, i) = t;
      }

  // The solves with the kept factor.  A solve that could not run has
  // written nothing: the files hold the previous call's records.
  const int in = adjoint ? units.dgdu : units.dfdx, out = adjoint ? units.kidg : units.dudx;
  // One solve per record of the input file: each selected constraint for the adjoint, each pair of
  // variable and active load case for the direct method.
  const int nsolves = adjoint ? nsel : nhca * nvd;
  if (solve(in, out, nsolves) != 0) return fatal("EDERAR");
  written += record_bytes * static_cast<std::size_t>(nsolves);

  // The outer file holds one record per variable and active load case, the inner one a record per
  // selected constraint. Whichever method runs, one of them holds solutions and the other unsolved
  // vectors.
  const int outer = adjoint ? units.dfdx : units.dudx, inner = adjoint ? units.kidg : units.dgdu;
  core::rewind_unit(outer);
  std::array<std::int32_t, 3> tags{};
  // Reports a failed read and returns 1. The tags shown are those of the last record read well, or
  // zeros, since a failed read leaves them alone.
  const auto leido_mal = [&](std::string_view label, int st, int i, int k, int j, int r) {
    core::write_list(err, {"**ERROR**"});
    core::write_list(err, {"En archivo *", core::padded(label, 12), "*"});
    core::write_list(err, {"IOSTAT= ", st});
    core::write_list(err, {"lnorm= ", !adjoint, "   ladju=", adjoint});
    core::write_list(err, {"ivdis= ", i, "   ihc=", k});
    core::write_list(err, {"irest= ", j, "   iresta=", r});
    core::write_list(err, {"krg  = ", tags[1], "   kresta=", tags[2]});
    core::write_list(err, {"nra  = ", nra});
    return fatal("EDERAR");
  };
  // The constraint records in file order, read and checked by the reader;
  // false after the report.
  const auto lee_restriccion = [&](int i, int k, const Restriccion& c) {
    // The vector lands in the shared buffer a, so it must be used or copied before the next call.
    if (const int st = lee_registro(inner, tags, a); st != 0) {
      leido_mal(adjoint ? "lkidgdu" : "ldgdu", st, i, k, c.j, c.r);
      return false;
    }
    // A mismatch means that the file is out of step with the loops, and its product would go to
    // the wrong row of DRES.
    if (tags[0] != k || tags[1] != c.j || tags[2] != c.r) {
      core::write_list(err, {"**ERROR**"});
      core::write_list(err, {"Inf. lect. de DGDU o KIDGDU:"});
      core::write_list(err, {"iresta=", c.r, "  irest=", c.j, "  ihc=", k});
      core::write_list(err, {"distinta de la de escritura:"});
      core::write_list(err, {"kresta=", tags[2], "  krg=", tags[1], "  khc=", tags[0]});
      fatal("EDERAR");
      return false;
    }
    return true;
  };
  // The direct method contracts with dg/du, a few entries per constraint
  // (those of a bar's two ends or one displacement): their non-zeros are
  // read once and kept, instead of the whole file once per variable.
  struct Disperso {
    int r = 0, k = 0;
    std::vector<std::pair<std::size_t, double>> v;
  };
  std::vector<Disperso> dgdu;
  if (!adjoint) {
    core::rewind_unit(inner);
    for (int k = 1; k <= mo.NHC; ++k)
      for (const Restriccion& c : constraints) {
        if (!seleccionada(c, k)) continue;
        if (!lee_restriccion(1, k, c)) return 1;
        Disperso d{c.r, k, {}};
        // Only non-zeros are kept, at most six for a bar in space, so the later products skip the
        // rest of the equations.
        for (std::size_t n = 0; n < neq; ++n)
          if (a[n] != 0.0) d.v.emplace_back(n, a[n]);
        dgdu.push_back(std::move(d));
      }
  }
  for (int i = 1; i <= nvd; ++i) {
    // The adjoint solutions are not held in memory: they are read from the start again for each
    // variable. The outer file is never rewound here, as its records follow the order of these
    // loops.
    if (adjoint) core::rewind_unit(inner);
    // Walks the kept vectors, which were stored by rising load case, so one pass per variable
    // serves all its load cases.
    std::size_t next = 0;
    for (int k = 1; k <= mo.NHC; ++k) {
      if (ihca[k - 1] == 0) continue;
      if (const int st = lee_registro(outer, tags, b); st != 0)
        return leido_mal(adjoint ? "ldfdx" : "ldudx", st, i, k, 0, 0);
      if (tags[0] != k || tags[1] != i || tags[2] != i) {
        core::write_list(err, {"**ERROR**"});
        core::write_list(err, {"Inf. de lectura de DUDX o DFDX:"});
        core::write_list(err, {"ivdis=", i, "  ivdisa=", i, "  ihc=", k});
        core::write_list(err, {"distinta de la de escritura:"});
        core::write_list(err, {"kvdis=", tags[1], "  kvo=", tags[2], "  khc=", tags[0]});
        return fatal("EDERAR");
      }
      if (!adjoint) {
        // Stops at the first vector of another load case. A load case skipped above has no kept
        // vectors, so the walk cannot get stuck on it.
        for (; next < dgdu.size() && dgdu[next].k == k; ++next) {
          double s = 0.0;
          for (const auto& [n, g] : dgdu[next].v) s += g * b[n];
          dres(dgdu[next].r, i) += s;
        }
        continue;
      }
      for (const Restriccion& c : constraints) {
        if (!seleccionada(c, k)) continue;
        if (!lee_restriccion(i, k, c)) return 1;
        double s = 0.0;
        for (std::size_t n = 0; n < neq; ++n) s += a[n] * b[n];
        // Adds the product of the solved dg/du and the pseudo-load to the explicit part already in
        // place.
        dres(c.r, i) += s;
      }
    }
  }
  // The counts are filled only on this successful way out.
  if (count != nullptr) *count = {m, nra, nhca, nsolves, written};
  return 0;
}

// Applies the chain rule to each bar's share of the objective: dL times the length factor for
// "VGEO", dA times the area factor for "VPRO". On failure, entries of earlier variables are
// already filled and the current one may be partial.
int EDERAF(std::string_view objective, const ModeloBarras& mo, std::span<const VariableDiseno> variables,
           std::span<const std::string> cost_kinds, std::span<const double> costs, std::span<double> DFOB,
           int errors_unit) {
  const bool cost = objective == "COST" || objective == "COSC";
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const VariableDiseno& v = variables[i];
    DFOB[i] = 0.0;
    const bool geo = v.kind == "VGEO";
    if (!geo && v.kind != "VPRO") {
      core::write_list(errors_unit, {"**ERROR**"});
      core::write_list(errors_unit, {"Tipo *", v.kind, "* para ", " la variable *", static_cast<int>(i + 1),
                                     "* no valido"});
      return fatal("EDERAF");
    }
    for (const Barra& e : mo.barras) {
      // A bar without a design property cannot depend on a property variable, so its cost kind is
      // not even looked up; for a geometry variable it still counts.
      if (!geo && e.pd <= 0) continue;
      // A property set of 0 falls back to the first entry of the cost tables.
      const std::size_t p = static_cast<std::size_t>(std::max(1, e.p) - 1);
      // Outside a cost objective the kind is unused. For a cost objective, a set beyond the table
      // gives an empty kind, which factor_objetivo rejects, ending in the error below.
      const std::string_view kind = cost && p < cost_kinds.size() ? std::string_view(cost_kinds[p]) : "";
      double fa = 0.0, fl = 0.0;
      if (!factor_objetivo(objective, kind, cost && p < costs.size() ? costs[p] : 0.0, e, fa, fl)) {
        core::write_list(errors_unit, {"**ERROR**"});
        if (cost)
          core::write_list(errors_unit, {"Derivadas analiticas de coste *", std::string(kind), "* no implementadas"});
        else
          core::write_list(errors_unit, {"Derivadas analiticas de Funcion Objetivo *", std::string(objective),
                                         "* no implementadas"});
        return fatal("EDERAF");
      }
      if (geo)
        DFOB[i] += D_LONG(e.a, e.b, mo.NU, mo.NDIM, e.L, mo.COOR, v.DC) * fl;
      else
        DFOB[i] += v.area(e.pd) * fa;
    }
  }
  return 0;
}

}  // namespace sensitivities

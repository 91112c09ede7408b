// The constraint vector: MRESTS, ERESTS and the families of stress,
// slenderness, displacement and global-stability constraints.
#include "optimisation/constraints.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "checks/buckling.hpp"
#include "checks/concrete_members.hpp"
#include "checks/steel_global_buckling.hpp"
#include "checks/steel_local_buckling.hpp"
#include "checks/steel_members.hpp"
#include "checks/tower_bolts.hpp"
#include "checks/tower_members.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/problem_control.hpp"
#include "model_input/macro_elements.hpp"
#include "optimisation/bar_checks.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/pool_access.hpp"
#include "results/constraint_info.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"
#include "results/nodal_force_info.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// These codes go into column 1 of I_REST, which is how a slot tells the kind of its constraint.
// The stress and slenderness families copy the code from their own definition tables instead.
constexpr int kCodigoDesplazamiento = 4, kCodigoEstabilidad = 9;
// Matched against column 3 of I_RE in MRESTE; a code other than these two ends the family with an
// error report.
constexpr int kEsbeltezNormal = 31, kEsbeltezASCE = 32;
constexpr double kAxilNulo = 1.0e-6;

// An integer table of the pool, column after column.
struct TablaE {
  // Points straight into the pool, so a write through at() changes the stored array itself.
  std::int32_t* v = nullptr;
  int nf = 0, nc = 0;
  // Both indices count from 1 and nothing is checked here, so callers compare nf and nc with what
  // they need first. With nf = 10, at(2, 3) is v[1 + 2 * 10] = v[21].
  std::int32_t& at(int i, int j) const { return v[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * nf]; }
};
bool tabla(std::string_view name, TablaE& t) {
  Arreglo a;
  if (!busca_arreglo(name, a)) return false;
  // The planes of a three-dimensional array are laid side by side as further columns: 4 columns in
  // 3 planes become 12 columns.
  t = TablaE{core::IA(a.pos), a.nf, a.nc * a.np};
  return true;
}

// The load states in which a family is evaluated (ESTC_ arrays).
bool estados(std::string_view name, int nhc, std::vector<int>& out) {
  TablaE t;
  // The flags are read as one run of nhc values, so the array may be stored as a row or as a
  // column. The result lists the states in ascending order, and that order decides the slots of
  // the families evaluated state by state.
  if (!tabla(name, t) || t.nf * t.nc < nhc) return false;
  out.clear();
  for (int h = 1; h <= nhc; ++h)
    if (t.v[h - 1] == 1) out.push_back(h);
  return true;
}

}  // namespace

// ---- stress and member buckling ------------------------------------------------------------

int TENSIO(int element, int state, std::string_view kind, std::string_view method, std::string_view type,
           double& value, bool erector, bool LASCE, std::string_view NORMA) {
  // The norm is tested before the element type, so under NBE-MV neither the type, the method nor
  // LASCE has a say. The outcome of this check is read from core::STATUS.
  if (NORMA.substr(0, 6) == "NBE-MV") {
    checks::REST_PM_TP(element, state, kind, value);
    return core::STATUS != 0 ? 1 : 0;
  }
  // LASCE sends an element of whatever type to TENART, so this test has to come before those for
  // the rigid-jointed types.
  if (type == "BNAE" || type == "BNAP" || LASCE) return TENART(element, state, kind, method, value, LASCE, erector);
  if (type == "BNRP") return TENRIP(element, state, kind, method, value);
  if (type == "BNRE") return TENRIE(element, state, kind, method, value);
  registro(" **ERROR**");
  registro(" Tipo de Elemento ", type, " no implementado");
  return fatal("TENSIO");
}

namespace {

// What a stress row reads of its element, asked once per evaluation for
// every element that has rows (the rows of one element in every state share
// it).
struct ElementoTension {
  // Set once the element's data are complete; later rows of the same element then skip the
  // reading.
  bool read = false;
  int property = 0;
  std::string type;
  BarraTENART bar;   // pinned bars checked by TENART
  bool tenart = false;
};

// The check kind and buckling method of a constraint code, asked once per code.
struct TipoTension {
  std::string kind, method;
};

// Looks the code up in the list first and asks the service only for a new one, using row j as the
// example of its code. This relies on rows with the same code sharing one kind and one method.
bool tipo_restriccion(int j, int code, std::vector<std::pair<int, TipoTension>>& known, TipoTension& out) {
  for (const auto& [c, t] : known)
    if (c == code) {
      out = t;
      return true;
    }
  int iv = 0;
  double dv = 0.0;
  if (results::inf_rests(j, 0, "T_TP", iv, dv, out.kind) != 0) return false;
  // Padded to four characters because the kinds are compared with four-character literals here and
  // in MRESTT.
  out.kind = core::padded(out.kind, 4);
  // Only these three kinds have a buckling method to read; for the others it stays empty and is
  // not used.
  if (out.kind == "TENS" || out.kind == "PAND" || out.kind == "PANO") {
    if (results::inf_rests(j, 0, "T_RP", iv, dv, out.method) != 0) return false;
    out.method = core::padded(out.method, 4);
  }
  known.emplace_back(code, out);
  return true;
}

}  // namespace

// Works in two passes. The first checks every row, reads its element and kind, and files the row
// under its load state; the second goes through the active states, evaluates their rows and writes
// the slots. In reduced form a slot belongs to a property within a state and keeps the lowest
// value.
int MRESTT(const VectorRestricciones& v, int NRT, int& k, bool LASCE, std::string_view NORMA) {
  int npg = 0, nhc = 0;
  TablaE infe, i_rt, ired, estc_pm;
  Arreglo esf;
  bool lred = false;
  const bool lpesom = logico_opcional("LPESOM");
  std::vector<int> active;
  if (!tamano_modelo("NPG ", npg) || !tamano_modelo("NHC ", nhc) || !tabla("INFE", infe) || !tabla("I_RT", i_rt) ||
      i_rt.nf < NRT || i_rt.nc < 3 || !logico("LRED", lred) || (lred && !tabla("IRED", ired)) ||
      !estados("ESTC_RTP", nhc, active) || (lpesom && !tabla("ESTC_PM", estc_pm)) || !busca_arreglo("ESF", esf))
    return fatal("MRESTT");
  const bool nbe = NORMA.substr(0, 6) == "NBE-MV";

  // The rows checked, their elements and kinds read, the rows grouped by
  // load state: each state then visits its own rows only.
  ElementosModelo model;
  if (!elementos_modelo(model)) return fatal("ERESTT");
  std::vector<ElementoTension> elements(static_cast<std::size_t>(infe.nf) + 1);
  std::vector<std::pair<int, TipoTension>> kinds;
  // Elements with the same property and material share their allowable stresses, so the pair is
  // fetched for the first of them and reused. The area is not shared: it is taken element by
  // element.
  std::map<std::pair<int, int>, std::pair<double, double>> allowable;  // (property, material): SIGT, SIGC
  std::vector<TipoTension> row_kind(static_cast<std::size_t>(NRT));
  std::vector<std::vector<int>> by_state(static_cast<std::size_t>(nhc) + 1);
  for (int j = 1; j <= NRT; ++j) {
    const int e = i_rt.at(j, 1), h = i_rt.at(j, 2);
    // This must precede the lookups below: e indexes both the elements vector, sized from INFE,
    // and the arrays of the model, sized from its own element count.
    if (e < 1 || e > infe.nf || e > model.ne || infe.nc <= 3) {
      registro(" **ERROR**");
      registro("   Numero de Elemento ", e, " no valido");
      registro("   Restriccion de tension ", j, NRT, infe.nc);
      return fatal("ERESTT");
    }
    if (h < 1 || h > nhc) continue;  // a state the family never evaluates
    TipoTension& t = row_kind[static_cast<std::size_t>(j - 1)];
    if (!tipo_restriccion(j, i_rt.at(j, 3), kinds, t)) return fatal("ERESTT");
    ElementoTension& el = elements[static_cast<std::size_t>(e)];
    if (!el.read) {
      el.property = model.propiedad[static_cast<std::size_t>(e - 1)];
      el.type = model.tipo[static_cast<std::size_t>(e - 1)];
      el.tenart = !nbe && (el.type == "BNAE" || el.type == "BNAP" || LASCE);
      if (el.tenart) {
        el.bar.A = model.seccion(e);
        const std::pair<int, int> key{el.property, model.material[static_cast<std::size_t>(e - 1)]};
        const auto known = allowable.find(key);
        // The full data are also read when the model gives no positive area, even if the stresses
        // of the pair are already known.
        if (!(el.bar.A > 0.0) || known == allowable.end()) {
          if (!datos_TENART(e, el.bar)) return 1;
          allowable[key] = {el.bar.SIGT, el.bar.SIGC};
        } else {
          el.bar.SIGT = known->second.first, el.bar.SIGC = known->second.second;
        }
      }
      el.read = true;
    }
    // Rows enter in ascending order, so within a state the unreduced slots follow the row numbers.
    by_state[static_cast<std::size_t>(h)].push_back(j);
  }
  const double* ESF = core::DA(esf.pos);

  for (int h : active) {
    const bool erector = lpesom && estc_pm.v[h - 1] > 0;
    // The last slot used before this state. With k0 = 10 and 5 properties, property 3 of this
    // state takes slot 13 and the next state starts from 15.
    const int k0 = k;
    for (int j : by_state[static_cast<std::size_t>(h)]) {
      const int e = i_rt.at(j, 1), code = i_rt.at(j, 3);
      const ElementoTension& el = elements[static_cast<std::size_t>(e)];
      const TipoTension& t = row_kind[static_cast<std::size_t>(j - 1)];
      // Unreduced rows take consecutive slots. Reduced ones go to the slot of their property, in
      // whatever order the rows come, so k is left alone until the state is finished.
      const int slot = lred ? k0 + el.property : k + 1;
      if (!lred) k = slot;
      if (!v.cabe(slot)) {
        registro(" ** ERROR **");
        registro("    Restriccion de tension ", j, " fuera del vector (", slot, " > ", v.nrest, ")");
        return fatal("ERESTT");
      }
      double g = 0.0;
      int rc = 0;
      if (t.kind == "TENS" || t.kind == "PAND" || t.kind == "PANO") {
        // The stored force is used only if the array covers this element and state; otherwise
        // TENSIO is called without it.
        if (el.tenart && e <= esf.nf && esf.nc >= 1 && h <= esf.np) {
          // The first stored force of a pinned bar, from the program's copy.
          const double fx1 = ESF[(e - 1) + static_cast<std::ptrdiff_t>(h - 1) * esf.nf * esf.nc];
          rc = TENART(e, h, t.kind, t.method, g, LASCE, erector, el.bar, fx1);
        } else {
          rc = TENSIO(e, h, t.kind, t.method, el.type, g, erector, LASCE, NORMA);
        }
      } else if (t.kind == "TN_H") {
        rc = checks::DTENN_H(e, h, g);
      } else if (t.kind == "TT_H") {
        rc = checks::DTENT_H(e, h, g);
      } else if (t.kind == "TO_H") {
        rc = checks::DTENTO_H(e, h, g);
      } else if (t.kind == "TEVM") {
        checks::dten_eb(e, h, g);
        rc = core::STATUS != 0 ? 1 : 0;
      } else {
        registro(" ** ERROR ** 5");
        registro("    Tipo de restriccion *", t.kind, "* no valida");
        return fatal("ERESTT");
      }
      // If STATUS is already set, 1 is returned without a further report; a check that fails
      // without setting it is reported here.
      if (rc != 0 || core::STATUS != 0) return core::STATUS != 0 ? 1 : fatal("ERESTT");
      if (!lred) {
        v.pon(slot, g);
        v.irest(slot, 1) = code, v.irest(slot, 2) = j, v.irest(slot, 3) = h;
        continue;
      }
      v.irest(slot, 1) = code, v.irest(slot, 2) = el.property;
      // The valued flag has to be asked first: REST starts at 0, so a first value of 0.3 would not
      // count as lower and would be lost. On ties the earlier row stays.
      if (!v.valorada(slot) || g < v.valor(slot)) {
        v.pon(slot, g);
        v.irest(slot, 3) = h;
        // IRED remembers, by property and state, the element that gave the lowest value.
        if (el.property <= ired.nf && h <= ired.nc) ired.at(el.property, h) = e;
      }
    }
    // A reduced family takes the NPG slots of every state it is evaluated in.
    if (lred) k = k0 + npg;
  }
  return 0;
}

// ---- slenderness ------------------------------------------------------------------------------

double limite_esbeltez(double fx1, double tension_limit, double compression_limit) {
  const double N = -fx1;  // the axial force, tension positive
  return N < -kAxilNulo ? compression_limit : tension_limit;
}

int MRESTE(const VectorRestricciones& v, int NRE, int& k) {
  int npg = 0;
  TablaE i_re, irede;
  Arreglo esf;
  bool lrede = false;
  if (!tamano_modelo("NPG ", npg) || !tabla("I_RE", i_re) || i_re.nf < NRE || i_re.nc < 3 ||
      !busca_arreglo("ESF", esf) || !logico("LREDE", lrede) || (lrede && !tabla("IREDE", irede)))
    return fatal("MRESTE");
  // The number of states comes from the stored forces, not from NHC, so an active state has a
  // plane in ESF.
  const int nstates = esf.np;
  std::vector<int> active;
  if (!estados("ESTC_RE", nstates, active)) return fatal("MRESTE");
  const double* ESF = core::DA(esf.pos);

  // The property of each row's element, asked once.
  std::vector<int> property(static_cast<std::size_t>(NRE));
  for (int j = 1; j <= NRE; ++j)
    if (!entero_elemento(i_re.at(j, 1), "KPG ", property[static_cast<std::size_t>(j - 1)])) return fatal("ERESTE");

  const int k0 = k;
  for (int h : active) {
    // Back to the start for each state, because all states share the same slots. If no state is
    // active, k keeps the value it came with.
    k = k0;
    for (int j = 1; j <= NRE; ++j) {
      const int e = i_re.at(j, 1), p = property[static_cast<std::size_t>(j - 1)], code = i_re.at(j, 3);
      k = lrede ? k0 + p : k + 1;
      if (!v.cabe(k)) {
        registro(" ** ERROR **");
        registro("    Restriccion de esbeltez ", j, " fuera del vector (", k, " > ", v.nrest, ")");
        return fatal("ERESTE");
      }
      // A slot not asked for is still counted in k, so the slots after it keep their places.
      if (!v.pedida(k)) continue;
      double lim_t = 0.0, lim_c = 0.0, g = 0.0;
      if (!dato_pandeo(e, "ESBT", lim_t) || !dato_pandeo(e, "ESBC", lim_c)) return fatal("ERESTE");
      if (code == kEsbeltezNormal) {
        double l1 = 0.0, l2 = 0.0;
        if (!dato_pandeo(e, "ESB1", l1) || !dato_pandeo(e, "ESB2", l2)) return fatal("ERESTE");
        if (e < 1 || e > esf.nf) return fatal("ERESTE");
        const double fx1 = ESF[(e - 1) + static_cast<std::ptrdiff_t>(h - 1) * esf.nf * esf.nc];
        // The larger of the two slendernesses governs. With 90 and 120 against a limit of 150, g =
        // 1 - 120/150 = 0.2; against 100 it is -0.2, not satisfied. The limit can change from
        // state to state with the sign of the force.
        g = 1.0 - std::max(l1, l2) / limite_esbeltez(fx1, lim_t, lim_c);
      } else if (code == kEsbeltezASCE) {
        checks::RESTE_ASCE(e, h, static_cast<float>(lim_t), static_cast<float>(lim_c), g);
        if (core::STATUS != 0) return 1;
      } else {
        registro(" **ERROR");
        registro(" Indice de restriccion esbeltez mal");
        registro(" Elemento ", e, ". Indice ", code);
        return fatal("ERESTE");
      }
      if (!lrede) {
        if (!v.valorada(k)) {
          v.pon(k, g);
          v.irest(k, 1) = code, v.irest(k, 2) = j, v.irest(k, 3) = h;
          // Column 2 of I_RE is an output: it receives the state that governs the row.
          i_re.at(j, 2) = h;
        } else if (g < v.valor(k)) {
          v.pon(k, g);
          v.irest(k, 3) = h;
          i_re.at(j, 2) = h;
        }
        continue;
      }
      v.irest(k, 1) = code, v.irest(k, 2) = p;
      if (!v.valorada(k) || g < v.valor(k)) {
        v.pon(k, g);
        // As the states share the slot, an entry is written only when this element lowers the
        // worst value found so far over all of them.
        if (p <= irede.nf && h <= irede.nc) irede.at(p, h) = e;
        i_re.at(j, 2) = h;
        v.irest(k, 3) = h;
      }
    }
    // The last row may belong to any property, so k is moved to the end of the property slots
    // whatever it was left at.
    if (lrede) k = k0 + npg;
  }
  return 0;
}

// ---- displacements ----------------------------------------------------------------------------

int MRESTD(const VectorRestricciones& v, int NRD, int& k) {
  int nhc = 0;
  TablaE i_rd;
  Arreglo dadm;
  std::vector<int> active;
  if (!tamano_modelo("NHC ", nhc) || !tabla("I_RD", i_rd) || i_rd.nf < NRD || i_rd.nc < 3 ||
      !busca_arreglo("DADM", dadm) || dadm.nf < NRD || dadm.nc < 2 || !estados("ESTC_RD", nhc, active))
    return fatal("MRESTD");
  const float* DADM = core::RA(dadm.pos);
  for (int h : active)
    for (int j = 1; j <= NRD; ++j) {
      // The row names its own state. One whose state is not active is never matched and takes no
      // slot.
      if (i_rd.at(j, 3) != h) continue;
      ++k;
      if (!v.cabe(k)) return fatal("ERESTD");
      if (!v.pedida(k)) continue;
      std::array<double, 6> d{};
      int flag = 0;
      const int component = i_rd.at(j, 2);
      // The component is tested before the service is asked, and it must lie in 1 to 6 because it
      // indexes d.
      if (component < 1 || component > 6 || results::inf_desp(i_rd.at(j, 1), h, "DESN", flag, d) != 0)
        return fatal("ERESTD");
      const double u = d[static_cast<std::size_t>(component - 1)];
      // Column 1 of DADM holds the limit for displacements of 0 or more, column 2 the one for
      // negative ones. The ratio is taken in absolute value, so the sign of the stored limit does
      // not matter: u = -0.02 against 0.05 gives 1 - 0.4 = 0.6.
      const double allowable = static_cast<double>(DADM[(j - 1) + (u >= 0.0 ? 0 : dadm.nf)]);
      v.pon(k, 1.0 - std::fabs(u / allowable));
      v.irest(k, 1) = kCodigoDesplazamiento, v.irest(k, 2) = j, v.irest(k, 3) = h;
    }
  return 0;
}

// ---- global stability -------------------------------------------------------------------------

int MREST_EG(const VectorRestricciones& v, int NREG, int& k) {
  int nhc = 0;
  std::vector<int> active;
  if (!tamano_modelo("NHC ", nhc) || !estados("ESTC_REG", nhc, active)) return fatal("MREST_EG");
  for (int h : active) {
    // The family accepts a single row, which is why the index stored below is always 1.
    if (NREG >= 2) return fatal("EREST_EG");
    // The critical load factor is that of an incremental analysis: a
    // linear one leaves none, and an old one is not this design's.
    const std::string tipan = core::padded(input::ParamsAnalisis.TIPAN, 4);
    if (tipan != "NOLI") {
      registro(" ** ERROR **");
      registro("    La restricción de estabilidad global necesita el factor de carga crítico"_l1);
      registro("    de un análisis no lineal (TIPAN = NOLI); el del problema es "_l1, tipan);
      return fatal("MREST_EG");
    }
    ++k;
    if (!v.cabe(k)) return fatal("MREST_EG");
    double factor = 0.0;
    results::inf_fccrit(h, factor);
    // A critical load factor of 1.25 gives 0.25; below 1 the value is negative and the constraint
    // is not satisfied.
    v.pon(k, factor - 1.0);
    v.irest(k, 1) = kCodigoEstabilidad, v.irest(k, 2) = 1, v.irest(k, 3) = h;
  }
  return 0;
}

// ---- the vector -------------------------------------------------------------------------------

int ERESTS(int NRT, int NRE, int NRPG, int NRPL, int NRD, int NREG, const VectorRestricciones& v, bool LASCE,
           std::string_view NORMA, int iferr) {
  // A cleared value of 0 would read as satisfied, so IRESV is cleared with it to tell the slots
  // that really got a value. I_REST is not cleared here.
  std::fill(v.REST.begin(), v.REST.end(), 0.0);
  std::fill(v.IRESV.begin(), v.IRESV.end(), 0);
  int k = 0;
  const auto ok = [] { return core::STATUS == 0; };
  if (NRT > 0 && (MRESTT(v, NRT, k, LASCE, NORMA) != 0 || !ok())) return 1;
  // The buckling families of the member checks give a value to every slot they take.
  const auto valued_from = [&](int first) {
    // These checks receive the bare arrays and do not go through pon(), so the slots they took are
    // marked afterwards. The bound check stops the marking if k has run past the vector.
    for (int i = first + 1; i <= k && v.cabe(i); ++i) v.IRESV[static_cast<std::size_t>(i - 1)] = 1;
  };
  if (NRPG > 0) {
    const int first = k;
    checks::MRESTPG_V(v.REST, v.I_REST, v.nrest, NRPG, k);
    if (!ok()) return 1;
    valued_from(first);
  }
  if (NRPL > 0) {
    const int first = k;
    checks::mrestpl_v(v.REST, v.I_REST, v.nrest, NRPL, k);
    if (!ok()) return 1;
    valued_from(first);
  }
  if (NRE > 0 && (MRESTE(v, NRE, k) != 0 || !ok())) return 1;
  if (NRD > 0 && (MRESTD(v, NRD, k) != 0 || !ok())) return 1;
  if (NREG > 0 && (MREST_EG(v, NREG, k) != 0 || !ok())) return 1;
  // Each family moves k by the slots it takes, even those it passes over, so a difference means
  // that the definitions and NREST disagree. It can only be tested once all families have run.
  if (k != v.nrest) {
    if (iferr > 0) {
      core::write_list(iferr, {" ** ERROR **"});
      core::write_list(iferr, {"    Numero de restricciones calculadas (", k, ") distinto del numero", " definido (",
                               v.nrest, ")"});
    }
    return fatal("ERESTS");
  }
  return 0;
}

void MRESTS() {
  core::TIEMPOS("MRESTS");
  // Sends one order to the five services in turn and stops at the first that fails, so those after
  // it do not receive it.
  const auto memoria = [](std::string_view order) {
    int iv = 0;
    double dv = 0.0;
    std::string text;
    std::array<double, 6> dres{};
    return checks::Inf_Pandeo(0, order, iv, dv, text) == 0 && memoria_elementos(order) &&
           results::inf_esfs(0, 0, order, iv, dres) == 0 && results::inf_desp(0, 0, order, iv, dres) == 0 &&
           results::inf_rests(0, 0, order, iv, dv, text) == 0;
  };
  if (!memoria("A_IM")) return void(fatal("MRESTS"));

  int nrest = 0, nrt = 0, nre = 0, nrd = 0, nrpg = 0, nrpl = 0, nreg = 0;
  Arreglo rest, i_rest, ires, iresv;
  if (!entero("NREST", nrest) || !busca_arreglo("REST", rest) || !busca_arreglo("I_REST", i_rest) ||
      !busca_arreglo("IRES", ires) || !busca_arreglo("IRESV", iresv) || !entero("NRT", nrt) || !entero("NRE", nre) ||
      !entero("NRD", nrd) || !entero("NRPG", nrpg) || !entero("NRPL", nrpl) || !entero("NREG", nreg) ||
      static_cast<int>(rest.size()) < nrest || i_rest.nf < nrest || i_rest.nc < 4 ||
      static_cast<int>(ires.size()) < nrest || static_cast<int>(iresv.size()) < nrest)
    return void(fatal("MRESTS"));
  const auto n = static_cast<std::size_t>(nrest);
  // Views on the pool arrays, not copies: what the families write is at once in REST, I_REST and
  // IRESV.
  const VectorRestricciones v{{core::DA(rest.pos), n},
                              {core::IA(i_rest.pos), static_cast<std::size_t>(i_rest.nf) * 4},
                              {core::IA(iresv.pos), n},
                              {core::IA(ires.pos), n},
                              nrest};

  // The buckling lengths follow the coordinates; without design coordinates
  // they are computed once.
  int nmep = 0;
  if (design::existe("NMEP") && entero("NMEP", nmep) && nmep >= 1) {
    int ncd = 0;
    Arreglo lmep;
    if (!entero("NCD", ncd) || !busca_arreglo("LMEP", lmep)) return void(fatal("MRESTS"));
    // With design coordinates the lengths are recomputed at every call. Without them a first
    // length of 0 is taken as the sign that they have not been computed yet.
    if (ncd >= 1 || core::DA(lmep.pos)[0] == 0.0) model_input::mLongsMacroElementosPandeo();
    if (core::STATUS != 0) return;
  }
  if (logico_opcional("LTOR")) {
    if (checks::MTORNIL() != 0 || core::STATUS != 0) return;
    // The flag is lowered only after MTORNIL has succeeded, so later calls skip it until LTOR is
    // raised again, while a failure leaves the request standing.
    if (core::ESCMDL_1("LTOR", false) != 0) return void(fatal("MRESTS"));
  }
  const bool lasce = logico_opcional("LASCE");
  std::string norma(8, ' ');
  if (core::LECMDA_1("NORMA", norma, 8) != 0) return void(fatal("MRESTS"));

  // The return value is not used: the outcome is read from STATUS below, so that the indices are
  // closed after a failed evaluation too.
  ERESTS(nrt, nre, nrpg, nrpl, nrd, nreg, v, lasce, norma, core::FICHSES.IFERR);

  // Kept before the closing call, so that a failure to close is reported only when the evaluation
  // itself had gone well.
  const int status = core::STATUS;
  if (!memoria("C_IM") && status == 0) return void(fatal("MRESTS"));
  core::TIEMPOS("MRESTS");
}

}  // namespace optimisation

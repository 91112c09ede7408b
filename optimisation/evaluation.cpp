// The function-evaluation processor: ORDPRO, MPEFDA and its steps.
#include "optimisation/evaluation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "analysis/driver.hpp"
#include "core/fatal.hpp"
#include "core/file_errors.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/design_application.hpp"
#include "design/design_state.hpp"
#include "design/reader_support.hpp"
#include "design/transformation.hpp"
#include "input/options.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "optimisation/accepted_design.hpp"
#include "optimisation/design_results.hpp"
#include "optimisation/objective.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/scaling.hpp"
#include "problems/footing_evaluation.hpp"
#include "problems/girder_evaluation.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

// The word that marks a free slot of the order vector.
constexpr std::string_view kVacio = "****";
// At most this many slots of DAT_IRD are looked at, even when the table is longer.
constexpr int kOpcionesResultados = 15;

// The slots of a table of 4-character words of the pool.
struct TablaOrdenes {
  // Slots count from 1, and a 4-character word takes one pool position, so slot i is at pos + i -
  // 1. busca must have succeeded before the other methods are used.
  int pos = 0, n = 0;
  bool busca(std::string_view name) {
    Arreglo a;
    if (!busca_arreglo(name, a)) return false;
    pos = a.pos, n = static_cast<int>(a.size());
    return true;
  }
  std::string lee(int i) const { return std::string(core::CHA(pos + i - 1), 4); }
  void pon(int i, std::string_view w) const { core::put_field(core::CHA(pos + i - 1), 4, w); }
  void vacia() const {
    for (int i = 1; i <= n; ++i) pon(i, kVacio);
  }
};

// What one reading of the vector asks for.
struct Peticion {
  // Every flag starts false and OPEFDA only switches them on as it reads, with one exception:
  // check is taken back for the direct method with NLPQL.
  bool objective = false, constraints = false, objective_derivatives = false, constraint_derivatives = false;
  bool create = false, evaluate = false, check = false, transform = false, scale = false, factors = false;
  bool print = false, listed = false;  // listed: "IMPR" was ordered
  int call_state = 0, selection = 0;
};

// The columns of each order.
struct Orden {
  std::string_view name;
  bool fo, re, dfo, dre, evaluate, check, transform, scale, factors;
};
// FOBD and RESD differ from their scaled partners only in the scale column. ESCA and VIES have no
// evaluate column set, so they work on what earlier calls left in the arrays.
constexpr std::array<Orden, 10> kOrdenes{{
    {"FOBD", true, false, false, false, true, false, false, false, false},
    {"FOBJ", true, false, false, false, true, false, false, true, false},
    {"FOBS", true, false, false, false, true, false, false, true, false},
    {"RESD", false, true, false, false, true, true, false, false, false},
    {"REST", false, true, false, false, true, true, false, true, false},
    {"RESS", false, true, false, false, true, true, false, true, false},
    {"DFOB", false, false, true, false, true, false, true, true, false},
    {"DRES", false, false, false, true, true, true, true, true, false},
    {"ESCA", false, false, false, false, false, false, false, true, false},
    {"VIES", false, false, false, false, false, false, false, false, true},
}};

// An empty string means the option could not be read; a successful read is padded to width
// characters, so callers need only test empty().
std::string opcion(std::string_view name, int width) {
  std::string v(static_cast<std::size_t>(width), ' ');
  if (core::LECMDA_1(name, v, width) != 0) return "";
  return core::padded(v, static_cast<std::size_t>(width));
}

// OPEFDA: the vector read into the request.  false after the fatal-error report.
bool OPEFDA(Peticion& p) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("OPEFDA");
    return false;
  };
  TablaOrdenes ofda;
  if (!ofda.busca("OFDA")) return fatal();
  bool read = false, erase = false, impr = false;
  for (int i = 1; i <= ofda.n; ++i) {
    const std::string w = ofda.lee(i);
    if (w == kVacio) continue;
    read = true;
    if (w == "MDIN") {
      // Nothing behind it is read, and the vector and ILLA stay as they are.
      p.create = true;
      return true;
    }
    if (w == "IMPR") {
      impr = true;
      continue;
    }
    // The vector is cleared after the whole reading, not here, so orders standing behind BORR
    // still count. FUNC relies on this when it puts FOBJ, BORR, REST, BORR.
    if (w == "BORR") {
      erase = true;
      continue;
    }
    const Orden* o = nullptr;
    for (const Orden& c : kOrdenes)
      if (w == c.name) o = &c;
    // An unknown word stops the whole reading before any step is run, and the vector keeps its
    // orders.
    if (o == nullptr) {
      registro("**ERROR**");
      registro(" Operacion *", w, "* no definida");
      return fatal();
    }
    // The columns of all orders are joined: FOBJ with REST asks for objective, constraints,
    // evaluate, check and scale in one pass, and an order read twice changes nothing.
    p.objective |= o->fo, p.constraints |= o->re, p.objective_derivatives |= o->dfo;
    p.constraint_derivatives |= o->dre, p.evaluate |= o->evaluate, p.check |= o->check;
    p.transform |= o->transform, p.scale |= o->scale, p.factors |= o->factors;
  }

  const std::string meto = opcion("METO", 4), algo = opcion("ALGO", 4);
  if (meto.empty() || algo.empty()) return fatal();
  // The direct method with NLPQL takes the constraints as they come.
  if (meto == "DIEX" && algo == "NLPQ") p.check = false;
  // IMPR and BORR count as orders too, so a vector with only those two is valid and asks for no
  // evaluation; only a vector with every slot free is refused.
  if (!read) {
    registro(" ** ERROR **");
    registro("    No hay ninguna orden");
    return fatal();
  }

  std::int32_t illa = 0;
  TablaOrdenes options;
  if (core::LECMDE_1("ILLA", illa) != 0 || !options.busca("DAT_IRD")) return fatal();
  p.call_state = illa;
  p.listed = impr;
  if (impr)
    for (int i = 1; i <= std::min(options.n, kOpcionesResultados); ++i) {
      const std::string w = options.lee(i);
      // ITTO prints at every listed evaluation, ITIN and ITIF only when the call state is 1. ANAL
      // and OPTI are bits of the selection handed to the built-in evaluators, so both together
      // give 3.
      if (w == "ITTO" || ((w == "ITIN" || w == "ITIF") && p.call_state == 1))
        p.print = true;
      else if (w == "ANAL")
        p.selection |= 1;
      else if (w == "OPTI")
        p.selection |= 2;
    }
  // Call state 1 serves one reading: p keeps it for this evaluation while the stored ILLA goes
  // back to 0, until a caller such as M_FUNCS writes 1 again.
  if (p.call_state == 1 && core::ESCMDE_1("ILLA", 0) != 0) return fatal();
  // Reached only when the reading has succeeded; the failing returns above leave the orders in
  // place.
  if (erase) ofda.vacia();
  return true;
}

// MPCOMR: the check of the constraint values.
void MPCOMR() {
  Arreglo icpd, rest, iresv;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 2 || !busca_arreglo("REST", rest) ||
      !busca_arreglo("IRESV", iresv))
    return core::ErrorIrrecuperable("MPCOMR");
  const int nrest = core::IA(icpd.pos)[0], nri = core::IA(icpd.pos)[1];
  // EPCOMR indexes both arrays up to nrest without testing their sizes, so they are tested here.
  if (static_cast<int>(rest.size()) < nrest || static_cast<int>(iresv.size()) < nrest)
    return core::ErrorIrrecuperable("MPCOMR");
  // The returned 0 or 1 is not used: a failure has already gone through the fatal-error report,
  // and MPEFDA tests STATUS after this step.
  EPCOMR({core::DA(rest.pos), static_cast<std::size_t>(std::max(0, nrest))},
         {core::IA(iresv.pos), static_cast<std::size_t>(std::max(0, nrest))}, nrest, nri, core::FICHSES.IFEVD,
         core::FICHSES.IFERR);
}

// MIMPRO: the design-results orders from the output options, then the writer.
void MIMPRO() {
  TablaOrdenes options, orda;
  if (!options.busca("DAT_IRD") || !orda.busca("ORDA")) return core::ErrorIrrecuperable("MIMPRO");
  int slot = 0;
  for (int i = 1; i <= std::min(options.n, kOpcionesResultados); ++i) {
    const std::string w = options.lee(i);
    // Only the options that are also design-results orders are passed on, written from slot 1 over
    // whatever ORDA held there, and never past its last slot.
    if ((w == "VDIS" || w == "FOBJ" || w == "REST" || w == "DFOB" || w == "DRES") && slot < orda.n) orda.pon(++slot, w);
  }
  // The closing orders are added only when something is to be printed: the options VDIS, ITTO,
  // REST give VDIS, REST, CABE, BORR.
  if (slot > 0)
    for (std::string_view w : {"CABE", "BORR"})
      if (slot < orda.n) orda.pon(++slot, w);
  MP_RESD();
}

}  // namespace

void ORDPRO(std::string_view processor, std::string_view order, std::string_view action) {
  const auto fatal = [] { core::ErrorIrrecuperable("ORDPRO"); };
  if (core::trimmed(processor) != "MPEFDA") {
    registro(" ** ERROR **");
    registro("    Procesador *", processor, "* no válido"_l1);
    return fatal();
  }
  TablaOrdenes ofda;
  if (!ofda.busca("OFDA")) return fatal();
  const std::string o = core::padded(order, 4);
  // Only the first two characters of the action decide; anything after them is ignored.
  const std::string_view a = action.substr(0, std::min<std::size_t>(2, action.size()));
  if (a == "PO") {
    // The search ends at the first free slot, so a repeat is noticed only before it. With FOBJ, a
    // free slot and REST, a new REST goes into slot 2 and stands twice, which OPEFDA reads the
    // same as once.
    for (int i = 1; i <= ofda.n; ++i) {
      const std::string w = ofda.lee(i);
      if (w == kVacio) {
        ofda.pon(i, o);
        return;
      }
      // BORR may stand more than once because callers put it at the end of each group of orders,
      // and two groups can meet in one vector.
      if (w == o && o != "BORR") {
        registro(" ** AVISO** en ORDPRO");
        registro("    Orden *", o, "* a insertar ya existe");
        return;
      }
    }
    registro(" ** ERROR **");
    registro("    Vector de ordenes lleno");
    return fatal();
  }
  if (a == "AO") {
    for (int i = 1; i <= ofda.n; ++i)
      if (ofda.lee(i) == o) {
        // The later orders are not moved up; the gap is filled by the next order put, which is
        // then read before them.
        ofda.pon(i, kVacio);
        return;
      }
    registro(" ** AVISO ** en ORDPRO");
    registro("    Orden *", o, "* a anular no existe");
    return;
  }
  if (a == "IO") {
    ofda.vacia();
    return;
  }
  registro(" ** ERROR **");
  registro("    Accion *", action, "* no válida"_l1);
  fatal();
}

void MDEFDA() {
  int flag = 0;
  // A missing ICPD is tested first so that the user gets a notice about the missing problem data
  // before the fatal-error report.
  if (core::EXISTE("ICPD", flag) != 0 || flag == 0) {
    core::AVISOS_T("ATENCION_NoA", "No hay datos de variables y restricciones");
    return core::ErrorIrrecuperable("MDEFDA");
  }
  Arreglo icpd;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 3) return core::ErrorIrrecuperable("MDEFDA");
  // At least one row each, so that the arrays exist and can be looked up even when the problem has
  // no constraints or no design variables.
  const int nrest = std::max(1, core::IA(icpd.pos)[0]), nvd = std::max(1, core::IA(icpd.pos)[2]);
  struct Creacion {
    std::string_view name, type;
    int nf, nc;
  };
  // The first array that cannot be created stops the loop; those made before it stay in the data
  // set.
  for (const Creacion& c : {Creacion{"FOBJ", "D", 1, 1}, {"IFOB", "E", 1, 1}, {"OSVD", "E", nvd, 1},
                            {"VD_OLD", "D", nvd, 2}, {"REST", "D", nrest, 1}, {"I_REST", "E", nrest, 4},
                            {"OSRD", "E", nrest, 1}, {"RD_OLD", "E", nrest, 1}, {"REST_V", "L", 1, 1},
                            {"SCRE", "D", nrest, 1}, {"IRES", "E", nrest, 1}, {"DFOB", "D", nvd, 1},
                            {"IDFO", "E", nvd, 1}, {"IRESV", "E", nrest, 1}})
    if (design::crea(c.name, c.type, c.nf, c.nc) == 0) return core::ErrorIrrecuperable("MDEFDA");
}

void MPTOEF(bool objective, bool constraints) {
  // The design has to be applied first, since the analysis and IntAO below work on the model as it
  // then stands.
  design::IntOA();
  if (core::STATUS != 0) return;
  // The analysis is run only for constraint values; a request for the objective alone, or for
  // derivatives alone, goes on without it.
  if (constraints) {
    analysis::OrdenAnalisis("OPT_");
    analysis::ULVOAN(0);
    if (core::STATUS != 0) return;
  }
  Arreglo icon;
  TablaOrdenes oiao;
  if (!busca_arreglo("ICON", icon) || !oiao.busca("OIAO") || core::ESCMDE_1("KRES", core::IA(icon.pos)[0]) != 0)
    return core::ErrorIrrecuperable("MPTOEF");
  // Both requests give FUNV, RESV, BORR; the objective alone gives FUNV, BORR. With neither, as
  // for DFOB alone, nothing is written to OIAO, yet IntAO still runs.
  int slot = 0;
  if (objective) oiao.pon(++slot, "FUNV");
  if (constraints) oiao.pon(++slot, "RESV");
  if (slot > 0) oiao.pon(++slot, "BORR");
  core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", "IntAO ...", 0);
  IntAO();
  core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", "Fin de IntAO", 0);
}

int EPCOMR(std::span<double> REST, std::span<const std::int32_t> valued, int nrest, int nri, int evd, int err) {
  bool any = false;
  // The first nri constraints are not looked at. With nrest = 5, nri = 2 and valued 1, 1, 0, 1, 0,
  // constraints 3 and 5 become 999.0 and the result is 0 because constraint 4 has a value.
  for (int i = nri + 1; i <= nrest; ++i) {
    if (valued[static_cast<std::size_t>(i - 1)] != 0) {
      any = true;
      continue;
    }
    if (evd > 0) {
      core::write_list(evd, {" * ATENCION * Restriccion ", i, " sin valor"});
      core::write_list(evd, {"   Se pone a valor 999.0"});
    }
    REST[static_cast<std::size_t>(i - 1)] = kSinValor;
  }
  // One valued constraint is enough to go on. With none, REST has already been filled with 999.0
  // when the fatal-error report is made.
  if (any) return 0;
  if (err > 0) {
    core::write_list(err, {" ** ERROR **"});
    core::write_list(err, {"    Todas las restricciones estan a cero"});
    core::write_list(err, {"    nri= ", nri, "   nrest=", nrest});
  }
  core::ErrorIrrecuperable("EPCOMR");
  return 1;
}

namespace {

// The evaluation routines of the built-in problems, with their nineteen
// arguments.
using Evaluador = void(int, std::span<const double>, int, int, double&, int, std::span<double>,
                       std::span<const std::int32_t>, std::span<double>, std::span<std::int32_t>, std::span<double>,
                       std::span<std::int32_t>, int, int, int, int, int, int, int);

// Calls one routine with the fields of e spread over its argument list, the four requests turned
// into 1 or 0, and then records which constraints got a value.
void evalua_rutina(Evaluador& f, const EvaluacionPredefinida& e) {
  f(static_cast<int>(e.VDIS.size()), e.VDIS, e.nrest, e.nri, *e.FOBJ, *e.IFOB, e.REST, e.IRES, e.DFOB, e.IDFO,
    e.DRES, e.IDRES, e.objective ? 1 : 0, e.constraints ? 1 : 0, e.objective_derivatives ? 1 : 0,
    e.constraint_derivatives ? 1 : 0, e.call_state, e.print, e.results_unit);
  // After an error the state words are not used, and without a request for constraints IRESV is
  // left as it was.
  if (core::STATUS != 0 || !e.constraints) return;
  // The shortest of the three lengths bounds the loop, and a negative nrest counts as 0.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(0, e.nrest)), e.IRES.size(), e.IRESV.size()});
  for (std::size_t i = 0; i < n; ++i)
    if (e.IRES[i] > 0) e.IRESV[i] = 1;
}

}  // namespace

void Efda_PU(const EvaluacionPredefinida& e) {
  // Padded to four characters, so that a shorter or unpadded identifier still compares and prints
  // as a fixed-width word.
  const std::string id = core::padded(input::ParamsCP.IDPU, 4);
  if (id == "CIM2") return evalua_rutina(problems::Efda_CIM2, e);
  if (id == "VA10") return evalua_rutina(problems::Efda_VA10, e);
  if (id == "CIM5") {
    // The std::function is empty until an evaluator is installed, and calling an empty one would
    // throw, so it is tested first.
    if (EVALUADORES.Efda_CIM5)
      EVALUADORES.Efda_CIM5(e);
    else
      design::RutinaNoDisponible("Efda_CIM5");
    return;
  }
  // The prefix chooses only the wording of the record; all three cases end in the same fatal-error
  // report.
  if (id.starts_with("CIM"))
    registro(" ** ERROR **  Cimentación "_l1, id, " no válida"_l1);
  else if (id.starts_with("VA"))
    registro(" ** ERROR ** Tipo de viga armada", id, " no válido"_l1);
  else
    registro(" ** ERROR ** Tipo de problema", id, " no válido"_l1);
  core::ErrorIrrecuperable("Efda_PU");
}

namespace {

// The evaluation of a built-in problem from the result arrays.
void evalua_predefinido(const Peticion& p) {
  // This runs before the lookups below, so the views handed to the evaluator are taken from the
  // pool as it stands afterwards.
  if (design::ESTADO_DISENO.VOPTNormalizado != 0) {
    design::MTRSXD();
    if (core::STATUS != 0) return;
  }
  Arreglo icpd, vdis, fobj, ifob, rest, ires, dfob, idfo, iresv;
  if (!busca_arreglo("ICPD", icpd) || icpd.size() < 3 || !busca_arreglo("VDIS", vdis) ||
      !busca_arreglo("FOBJ", fobj) || !busca_arreglo("IFOB", ifob) || !busca_arreglo("REST", rest) ||
      !busca_arreglo("IRES", ires) || !busca_arreglo("DFOB", dfob) || !busca_arreglo("IDFO", idfo) ||
      !busca_arreglo("IRESV", iresv))
    return core::ErrorIrrecuperable("Efda_PU");
  EvaluacionPredefinida e;
  // The fields point into the pool, so the evaluator writes its results directly into the result
  // arrays and nothing is copied back.
  e.VDIS = {core::DA(vdis.pos), vdis.size()};
  e.nrest = core::IA(icpd.pos)[0], e.nri = core::IA(icpd.pos)[1];
  e.FOBJ = core::DA(fobj.pos), e.IFOB = core::IA(ifob.pos);
  e.REST = {core::DA(rest.pos), rest.size()}, e.DFOB = {core::DA(dfob.pos), dfob.size()};
  e.IRES = {core::IA(ires.pos), ires.size()}, e.IDFO = {core::IA(idfo.pos), idfo.size()};
  e.IRESV = {core::IA(iresv.pos), iresv.size()};
  // The derivatives of the constraints exist once a reduction made them.
  Arreglo dres, idres;
  // Having no constraint derivatives yet is a normal state, so existence is asked before the
  // lookup. Both arrays must be there; otherwise both spans stay empty.
  if (design::existe("DRES") && design::existe("IDRES") && busca_arreglo("DRES", dres) &&
      busca_arreglo("IDRES", idres)) {
    e.DRES = {core::DA(dres.pos), dres.size()};
    e.IDRES = {core::IA(idres.pos), idres.size()};
  }
  e.objective = p.objective, e.constraints = p.constraints;
  e.objective_derivatives = p.objective_derivatives, e.constraint_derivatives = p.constraint_derivatives;
  // The evaluator's print field takes the ANAL and OPTI bits, not p.print, which only decides
  // whether MIMPRO runs.
  e.call_state = p.call_state, e.print = p.selection, e.results_unit = core::FICHSES.IFSAL;
  Efda_PU(e);
}

}  // namespace

namespace {

// An evaluation gives finite values only: a value that is not (a limit of
// zero, an overflow) stops the evaluation before any method or listing
// takes it for a value.  true when every value asked for is finite.
bool valores_finitos(const Peticion& p) {
  Arreglo icpd, fobj, rest;
  // Only the objective and constraint values are tested; a request for derivatives alone passes
  // through here without a test.
  if (p.objective && busca_arreglo("FOBJ", fobj) && !std::isfinite(core::DA(fobj.pos)[0])) {
    registro(" ** ERROR **");
    registro("    Funcion objetivo sin valor finito: ", core::DA(fobj.pos)[0]);
    core::ErrorIrrecuperable("MPEFDA");
    return false;
  }
  if (!p.constraints || !busca_arreglo("ICPD", icpd) || icpd.size() < 1 || !busca_arreglo("REST", rest)) return true;
  // Constraints 1 to nrest are all tested, valued or not, because MPCOMR replaces the unvalued
  // ones with 999.0 only after this step. The first value that is not finite ends the test.
  const int nrest = std::min(core::IA(icpd.pos)[0], static_cast<int>(rest.size()));
  for (int i = 1; i <= nrest; ++i) {
    const double v = core::DA(rest.pos)[i - 1];
    if (std::isfinite(v)) continue;
    registro(" ** ERROR **");
    registro("    Restriccion ", i, " sin valor finito: ", v);
    core::ErrorIrrecuperable("MPEFDA");
    return false;
  }
  return true;
}

}  // namespace

void MPEFDA() {
  // The guard lives until the function returns, so every step below, and the listing too, looks
  // its arrays up under the prefix ConjuntoVortane.
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return core::ErrorIrrecuperable("MPEFDA");
  core::EstadoOptimizacion& state = core::ESTADO_OPTIM;

  Peticion p;
  if (!OPEFDA(p)) return;
  // MDIN ends the reading at once, so when it comes first no other flag is set and the steps below
  // are passed over; orders standing before it are still carried out after the arrays are made.
  if (p.create) {
    MDEFDA();
    if (core::STATUS != 0) return;
  }
  if (p.evaluate) {
    if (core::padded(input::ParamsCP.IDPU, 4) == "TOEF")
      MPTOEF(p.objective, p.constraints);
    else
      evalua_predefinido(p);
    if (core::STATUS != 0 || !valores_finitos(p)) return;
    // These marks outlive the call and say that results are newer than their scaled copies. FOBD
    // sets the first without scaling; a later ESCA finds it and scales, and a second ESCA finds 0
    // and does nothing.
    if (p.objective || p.constraints) state.ValoresNuevos = 1;
    if (p.objective_derivatives || p.constraint_derivatives) state.DerivadasNuevas = 1;
  }
  // The check comes before the transformation and the scaling, so that a constraint without a
  // value is already 999.0 when they run.
  if (p.check) {
    MPCOMR();
    if (core::STATUS != 0) return;
  }
  if (p.transform) {
    MTRSDA();
    if (core::STATUS != 0) return;
  }
  if ((p.scale || p.factors) && (state.ValoresNuevos == 1 || state.DerivadasNuevas == 1)) {
    MESFDA(p.factors ? 1 : 0, p.scale ? 1 : 0);
    if (core::STATUS != 0) return;
    // Cleared only after MESFDA has succeeded, so a failed scaling leaves the results marked as
    // new.
    state.ValoresNuevos = state.DerivadasNuevas = 0;
  }
  if (p.print) MIMPRO();
  // A listing that no longer reaches its file (a full disk) ends the run at
  // the step that failed, as it ends an analysis.
  core::FalloEnArchivosSalida();
  // The methods list each design they accept, once an iteration: the run
  // keeps it, and the pending window messages are served (the evaluation
  // of a built-in problem runs no analysis, whose steps serve them), so
  // that a stop asked meanwhile ends the method at its next test.
  if (p.listed && core::STATUS == 0) {
    guarda_diseno_aceptado();
    core::call_hook(core::HOOKS.ProcesarMensaje);
  }
}

// Neither order asks for an evaluation, so the arrays are printed as the last one left them.
// Orders still standing in OFDA would be carried out as well, so the vector should be empty on
// entry.
bool imprime_evaluacion() {
  ORDPRO("MPEFDA", "IMPR", "PO");
  ORDPRO("MPEFDA", "BORR", "PO");
  if (core::STATUS != 0) return false;
  MPEFDA();
  return core::STATUS == 0;
}

}  // namespace optimisation

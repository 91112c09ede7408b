// The evaluation of an individual on the structure and its program-wide state.
#include "genetic/ga/structure.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/array_helpers.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "design/profile_fits.hpp"
#include "design/reader_support.hpp"
#include "design/variable_info.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/run.hpp"
#include "graphs/graph_files.hpp"
#include "input/problem_control.hpp"
#include "model/element_info.hpp"
#include "model/info_services.hpp"
#include "model/load_info.hpp"
#include "model/node_info.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "results/constraint_info.hpp"
#include "results/displacement_info.hpp"
#include "results/force_info.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// ---- the program's services --------------------------------------------------------

class ConsultasPrograma final : public ConsultasAG {
 public:
  // A count that cannot be read is answered as 0, which leaves loops over the elements with
  // nothing to do.
  int num_elementos() override {
    int n = 0;
    return optimisation::tamano_modelo("NE  ", n) ? n : 0;
  }
  int num_propiedades() override { return core::TAMMODELO.NumPropiedades; }
  bool tipo_elemento(int e, int& t) override {
    double d = 0.0;
    return model::inf_pc_a(e, "T_EL", t, d, cres_) == 0;
  }
  // Any letter other than 'T' is answered with the slenderness key; minimo_elemento follows the
  // same rule.
  bool restriccion(char familia, int e, int& k) override {
    return optimisation::restriccion_entero(e, 0, familia == 'T' ? "NRTE" : "NREE", k);
  }
  bool clase_tension(int k, std::string& w) override { return optimisation::restriccion_texto(k, "T_TP", w); }
  bool metodo_pandeo(int k, std::string& w) override { return optimisation::restriccion_texto(k, "T_RP", w); }
  bool metodo_esbeltez(int k, std::string& w) override { return optimisation::restriccion_texto(k, "T_RE", w); }
  bool minimo_elemento(char familia, int e, double& v) override {
    return optimisation::restriccion_real(e, familia == 'T' ? "MRTE" : "MREE", v);
  }
  bool propiedad(int e, int& kpg) override { return optimisation::entero_elemento(e, "KPG ", kpg); }
  bool area(int e, double& a) override { return optimisation::dato_elemento(e, "A   ", a); }
  bool densidad(int e, double& rho) override { return optimisation::dato_elemento(e, "Rho ", rho); }
  bool longitud(int e, double& l) override { return optimisation::dato_elemento(e, "LONG", l); }
  bool serie(int e, std::string& tipp) override { return optimisation::texto_elemento(e, "TIPP", tipp); }
  // Follows a chain: element to its KPD, that to its design variable, and the variable to its
  // DMAX. An element without a KPD or without a variable has no bound and gives false, with u left
  // as it was.
  bool cota_superior(int e, double& u) override {
    int kpd = 0, v = 0;
    if (!optimisation::entero_elemento(e, "KPD ", kpd) || kpd <= 0) return false;
    double d = 0.0;
    if (design::INF_VARS(kpd, "VDPD", v, d, cres_) != 0 || v <= 0) return false;
    int i = 0;
    return design::INF_VARS(v, "DMAX", i, u, cres_) == 0;
  }
  bool exponente(std::string_view tipp, std::string_view propiedad, double& x) override {
    double c0 = 0.0, c1 = 0.0;
    // COEFSA reports through STATUS alone, so success is read as STATUS unchanged. The earlier
    // value is then put back, or a series without a fit would make the whole evaluation count as
    // failed.
    const int status = core::STATUS;
    design::COEFSA(tipp, "AREA", input::ParamsCP.SISUNI, 1.0, propiedad, c0, c1, x);
    // A series without a fit is answered by its notice; the run goes on.
    const bool ok = core::STATUS == status;
    core::STATUS = status;
    return ok;
  }
  bool densidad_energia(int e, double& d) override { return optimisation::esfuerzo_elemento(e, 1, "DEDN", d); }

 private:
  // Receives the text answers that the integer and real queries also demand; nothing reads it.
  std::string cres_;
};

// The program's side of the evaluation: Evalua reaches the model through this interface alone, so
// another process can stand in for it. Most answers are a bool, but the two evaluating methods
// report through STATUS, which the caller has to test after each.
class ProcesoPrograma final : public ProcesoEvalAG {
 public:
  int num_elementos() override { return consultas_.num_elementos(); }
  bool material(int e, int& m) override { return optimisation::entero_elemento(e, "KMAT", m); }
  bool fija_material(int e, int m) override {
    std::array<std::int32_t, 1> ires{m};
    std::array<double, 1> dres{};
    return model::Inf_elems(e, "EMAT", ires, dres, cres_) == 0;
  }
  bool num_materiales(int& n) override { return optimisation::tamano_modelo("NPM ", n); }
  bool variable_elemento(int e, int& v) override {
    int kpd = 0;
    if (!optimisation::entero_elemento(e, "KPD ", kpd)) return false;
    double d = 0.0;
    return design::INF_VARS(kpd, "VDPD", v, d, cres_) == 0;
  }
  void evalua_inicial() override {
    if (core::ESCMDE_1("ILLA", 1) != 0) {
      core::STATUS = 1;
      return;
    }
    optimisation::ORDPRO("MPEFDA", "MDIN", "PO");
    optimisation::MPEFDA();
    // Issued before STATUS is tested, so that a failed analysis passes through it as well and the
    // MDIN order does not stay as the first call set it.
    optimisation::ORDPRO("MPEFDA", "MDIN", "AO");
    if (core::STATUS != 0) return;
    optimisation::M_FUNCS(1);
  }
  bool num_restricciones(bool toef, int& nrt, int& nre, int& nrd, int& nru) override {
    // A family the problem does not define has no count: no constraints.
    const auto cuenta = [](std::string_view name, int& n) {
      // False means that an existing count could not be read. An absent name is a success with 0.
      std::int32_t v = 0;
      n = 0;
      if (!design::existe(name)) return true;
      if (core::LECMDE_1(name, v) != 0) return false;
      n = v;
      return true;
    };
    if (toef) return cuenta("NRT", nrt) && cuenta("NRE", nre) && cuenta("NRD", nrd);
    std::int32_t a = 0;
    // A built-in problem has a single family, counted by the first value of ICPD; the other three
    // counts are left untouched.
    if (core::LECMDE_1("ICPD", a) != 0) return false;
    nru = a;
    return true;
  }
  bool escribe_diseno(std::span<const double> x) override { return core::ESCMDD("VOPT", x) == 0; }
  // The orders and flags have to be in place before MPEFDA runs, and a failure in setting them
  // leaves STATUS non-zero without an analysis.
  void evalua() override {
    for (std::string_view o : {"FOBJ", "REST", "BORR"}) optimisation::ORDPRO("MPEFDA", o, "PO");
    if (core::STATUS != 0) return;
    if (core::ESCMDE_1("IFOB", 1) != 0 || core::MRESTI("RESD") != 0) {
      core::STATUS = 1;
      return;
    }
    optimisation::MPEFDA();
  }
  bool objetivo(double& f) override { return core::LECMDD_1("FOBJ", f) == 0; }
  // The result is a view into the pool and not a copy: use it before anything moves or rewrites
  // REST. Evalua fetches it anew after each analysis.
  bool restricciones(std::span<const double>& rest) override {
    design::Arreglo a;
    if (!design::busca_arreglo("REST", a)) return false;
    rest = std::span<const double>(core::DA(a.pos), a.size());
    return true;
  }
  ConsultasAG& consultas() override { return consultas_; }
  void prepara_consultas() override { PreparaConsultasAG(); }
  int compliance(double& C) override { return ValorComplianceModelo(C, 1); }

 private:
  ConsultasPrograma consultas_;
  std::string cres_;
};

// The analysis gives none of its own notices while an individual is evaluated.
class SilencioAnalisis {
 public:
  // The old values are saved in the initializer list, before the body sets both to 0. The
  // destructor puts them back on every return of Evalua, early ones included.
  SilencioAnalisis() : a_(core::ESTADO.AvisosAnalisis), p_(core::ESTADO.AvisosPivote) {
    core::ESTADO.AvisosAnalisis = core::ESTADO.AvisosPivote = 0;
  }
  ~SilencioAnalisis() {
    core::ESTADO.AvisosAnalisis = a_;
    core::ESTADO.AvisosPivote = p_;
  }
  SilencioAnalisis(const SilencioAnalisis&) = delete;
  SilencioAnalisis& operator=(const SilencioAnalisis&) = delete;

 private:
  int a_, p_;
};

// Both tables are indexed by family, so they rely on kFamT, kFamE and kFamD being 0, 1 and 2. The
// offsets into REST in Evalua rely on the same order.
constexpr std::array<std::string_view, 3> kNombreFamilia{"ResT", "ResE", "ResD"};
constexpr std::array<char, 3> kLetraFamilia{'T', 'E', 'D'};

// Built from PARAM_AG at each call, so a setting changed between evaluations takes effect at the
// next one. Any index other than kFamT and kFamE gets the settings of family D.
FamiliaAG ajustes_familia(int k) {
  const ParamAG& p = PARAM_AG;
  switch (k) {
    case kFamT:
      return {kNombreFamilia[0], p.TIPOFT, p.TIPORT, p.FACT, p.SUMT, p.EXPT, p.TOLT, p.ALFAT, p.DIVRESTT};
    case kFamE:
      return {kNombreFamilia[1], p.TIPOFE, p.TIPORE, p.FACE, p.SUME, p.EXPE, p.TOLE, p.ALFAE, p.DIVRESTE};
    default:
      return {kNombreFamilia[2], p.TIPOFD, p.TIPORD, p.FACD, p.SUMD, p.EXPD, p.TOLD, p.ALFAD, p.DIVRESTD};
  }
}

// The starting share of invalid individuals: the middle of the band, so
// that the first adaptation of a run changes nothing.
double porinv_inicial() {
  const ParamAG& p = PARAM_AG;
  // The band is given as valid fractions and the result is an invalid percentage: 0.2 and 0.6 have
  // their middle at 0.4, which gives 60.
  return 100.0 * (1.0 - 0.5 * (p.PORINFVAL + p.PORSUPVAL));
}

// The acceleration factor of the penalties in the generation.
double aceleracion(int igen, int maxgen) {
  // Thresholds are truncated: with 50 generations they are 12, 25 and 37, so the factor is 1 up to
  // generation 11, 1.25 up to 24, 1.5 up to 36 and 3 from 37 on. With a single generation all
  // three are 0 and the factor is 3 at once.
  const auto umbral = [maxgen](float f) { return static_cast<int>(f * static_cast<float>(maxgen)); };
  if (igen < umbral(0.25f)) return 1.0;
  if (igen < umbral(0.5f)) return 1.25;
  if (igen < umbral(0.75f)) return 1.5;
  return 3.0;
}

}  // namespace

ProcesoEvalAG& ProcesoProgramaAG() {
  // One object for the whole program, made at first use. Its text buffers are shared by all
  // callers.
  static ProcesoPrograma proceso;
  return proceso;
}

ConsultasAG& ConsultasProgramaAG() { return ProcesoProgramaAG().consultas(); }

// Gives the same order to the element, constraint and variable queries; what they return in i, d
// and c is dropped. Evalua calls it after the analysis and before the penalties start asking about
// elements.
void PreparaConsultasAG() {
  std::string c;
  int i = 0;
  double d = 0.0;
  optimisation::memoria_elementos(model::kOrdenAIM);
  results::inf_rests(1, 0, model::kOrdenAIM, i, d, c);
  design::INF_VARS(1, model::kOrdenAIM, i, d, c);
}

// Puts the evaluation state back to its declared defaults, which drops the histories, the stored
// materials and the counts of an earlier command.
void IniEvalAG() {
  EVAL_AG = {};
  RESTU_AG = {};
  ReiniciaAvisosPenalizacionAG();
}

// The sign of ind decides what an evaluation counts for. A positive ind is a place in the
// population: it can be marked valid, adds to the invalid counts and may write a graph record. A
// negative one, as EscResultadosAG passes for the best design, does none of this and only marks
// which families that design violates. x is the caller's storage and may be changed.
EvaluacionAG EvaluadorEstructuraAG::Evalua(int ind, std::span<double> x) {
  ParamAG& p = PARAM_AG;
  EstadoEvalAG& s = EVAL_AG;
  // Fp -1 until the design has been evaluated: an evaluation that ends
  // early is a failed one, which the population ranks below every other.
  EvaluacionAG r;
  const bool toef = core::same_text(input::ParamsCP.IDPU, "TOEF");
  // Copies STATUS at the moment of the return, so a failure has to be stored in STATUS before fin
  // is called.
  const auto fin = [&r] {
    r.status = core::STATUS;
    return r;
  };

  // 1. Entry.
  const SilencioAnalisis silencio;
  // Cleared first, so that an evaluation that ends early does not show the violation counts of the
  // design before it.
  s.NVIOLULT.fill(0);
  // The flag stays up until step 3 has used it; if the initial structure fails, the next
  // evaluation still starts the run.
  if (p.IGEN == 1 && ind == 1) s.InicioEjec = true;
  // The count of the user family is left alone here: step 9 first needs it, as the previous
  // generation's total, to work out the invalid share.
  if (ind == 1) s.NINVGEN[kFamT] = s.NINVGEN[kFamE] = s.NINVGEN[kFamD] = 0;

  // 2. The initial structure, at the first evaluation of the command.
  if (s.PrimeraEval != 0) {
    const int ne = m_.num_elementos();
    if (p.MODEFIC) {
      s.MATORIG.assign(static_cast<std::size_t>(std::max(0, ne)), 0);
      int last = 0;
      for (int e = 1; e <= ne; ++e) {
        // An element whose material cannot be read takes that of the last one read: 2, unreadable,
        // 5 is stored as 2, 2, 5. Before any success the value is 0.
        int mat = last;
        if (m_.material(e, mat)) last = mat;
        s.MATORIG[static_cast<std::size_t>(e - 1)] = last;
      }
      // A failed material query may have left a status, which the test after the first analysis
      // would take for an invalid structure.
      core::STATUS = 0;
    }
    m_.evalua_inicial();
    if (core::STATUS != 0) {
      // A stop the user asked for during the first analysis has been told
      // already ("Proceso interrumpido"): the structure is not at fault.
      if (core::STATUS != 10) core::AVISOS_T("ATENCION_NoA", "AG. Estructura inicial no válida"_l1);
      return fin();
    }
    if (!m_.num_restricciones(toef, s.NRT, s.NRE, s.NRD, s.NRU) || !m_.objetivo(s.FOBJ0)) {
      core::STATUS = 1;
      return fin();
    }
    // The settings of the penalties, once for the command: a form or type
    // the run cannot use ends it here, not at every evaluation.
    const int nr[3] = {s.NRT, s.NRE, s.NRD};
    if (CompruebaPenalizacionesAG(toef, nr) != 0) return fin();
    for (int k = 0; k < 3; ++k) {
      // kValoresInformeAG must not be below kMaxRestAG, because step 10 takes the first nr values
      // of this buffer for any nr up to that limit.
      s.GAMP[static_cast<std::size_t>(k)].assign(kValoresInformeAG, 0.0);
      s.PELEM[static_cast<std::size_t>(k)].assign(static_cast<std::size_t>(std::max(0, ne)), 0.0);
    }
    // Cleared only once all the above has succeeded, so an initial structure that failed is tried
    // again at the next evaluation.
    s.PrimeraEval = 0;
  }

  // 3. The start of a run.
  if (s.InicioEjec) {
    for (int k = 0; k < 4; ++k) {
      EstadoFamiliaAG& f = s.fam[static_cast<std::size_t>(k)];
      // The user family is left out: it derives its share of invalid individuals itself, at
      // individual 1 of each generation.
      if (k < 3) {
        f.PORINV = porinv_inicial();
        f.COEFHIST = f.COEFPOB = 1.0;
        f.GMIN = 0.0;
      }
      f.HISTGEN = 0;
      f.NVIOL = 0;
      s.VIOLMEJ[static_cast<std::size_t>(k)] = false;
    }
    s.FACPENG = 1.0;
    p.LAMBDARP = p.ERP = p.FACRP = 1.0;
    p.GENFVOPT = p.POSFVOPT = 0;
    // Until a valid design is known, five times the initial objective serves as the reference: an
    // initial 200 gives 1000. FVOPT starts from the same value.
    s.FOPTREF = 5.0 * s.FOBJ0;
    p.FVOPT = s.FOPTREF;
    s.GENULT = 1;
    ReiniciaAvisosPenalizacionAG();
    s.InicioEjec = false;
  }

  // 4.
  s.NUEVAGEN = ind == 1 && (p.IGEN == 1 || p.IGEN > s.GENULT) ? 1 : 0;

  // 5. Absent bars: a property value below MINVDP takes the last material.
  if (toef && p.MODEFIC) {
    int npm = 0;
    if (!m_.num_materiales(npm)) return fin();
    const int ne = m_.num_elementos();
    int v = 0;
    for (int e = 1; e <= ne; ++e) {
      if (!m_.variable_elemento(e, v)) return fin();
      // An element without a design variable, or with one outside x, keeps the material it has.
      if (v < 1 || v > static_cast<int>(x.size())) continue;
      double& xv = x[static_cast<std::size_t>(v - 1)];
      int mat = 0;
      if (xv < p.MINVDP) {
        // Tiny but above zero: a MINVDP of 0.01 gives 1e-8. Since the new value is still below
        // MINVDP, a later element that shares the variable is found absent too. The write goes to
        // the caller's design.
        xv = std::max(p.MINVDP * 1.0e-6, 1.0e-20);
        mat = npm;
      } else {
        // The model keeps its materials from one individual to the next, so a bar that is present
        // again must get its original one back.
        mat = e <= static_cast<int>(s.MATORIG.size()) ? s.MATORIG[static_cast<std::size_t>(e - 1)] : npm;
      }
      if (!m_.fija_material(e, mat)) return fin();
    }
  }

  // 6, 7. The design evaluated.
  if (!m_.escribe_diseno(x)) {
    core::STATUS = 1;
    return fin();
  }
  m_.evalua();
  // A stop leaves at once with Fp -1 and is not counted as an invalid individual; other failures
  // go on to step 8.
  if (core::STATUS == 10) return fin();
  std::span<const double> rest;
  double fobj = 0.0;
  // An initial objective of 0 counts as a failure too, since the reference objective is a multiple
  // of it.
  bool fallo = core::STATUS != 0 || s.FOBJ0 == 0.0;
  if (!fallo) {
    if (!m_.objetivo(fobj) || !m_.restricciones(rest)) {
      core::STATUS = 1;
      fallo = true;
    }
  }

  if (fallo) {
    // 8. A failed evaluation ranks below every other.
    if (toef && ind > 0) {
      // A failed individual has no constraint values, so it counts as invalid in each family that
      // has constraints. The shares of step 13 then include it.
      if (s.NRT > 0) ++s.NINVGEN[kFamT];
      if (s.NRE > 0) ++s.NINVGEN[kFamE];
      if (s.NRD > 0) ++s.NINVGEN[kFamD];
    }
    r.PT = r.PE = r.PD = r.fobj = 0.0;
    r.Fp = -1.0;
  } else if (!toef) {
    // 9. A built-in problem: its user constraints.
    EstadoFamiliaAG& u = s.fam[kFamU];
    if (ind == 1) {
      // NINVGEN still holds the previous generation's count here: 12 invalid of 50 give 24. Only
      // after this is it reset for the new generation.
      u.PORINV = p.IGEN == 1 ? 0.0
                             : static_cast<double>(100.0f * static_cast<float>(s.NINVGEN[kFamU]) /
                                                   static_cast<float>(std::max(1, p.NPOPSIZ)));
      s.NINVGEN[kFamU] = 0;
    }
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(0, s.NRU)), rest.size());
    ag_restU(s.NRU > kMaxRestAG ? std::span<const double>(rest.data(), static_cast<std::size_t>(s.NRU))
                                : rest.first(n),
             u.HISTGEN, r.PU, s.NUEVAGEN, u.NVIOL, u.IMIN, u.PORINV);
    if (core::STATUS != 0) {
      r.PU = 0.0;
      return fin();
    }
    s.NVIOLULT[kFamU] = u.NVIOL;
    if (u.NVIOL > 0) {
      ++s.NINVGEN[kFamU];
    } else if (ind > 0) {
      r.valido = 1;
    }
    r.fobj = fobj;
  } else {
    // 10. The general model: the families D, T, E.
    ConsultasAG& q = m_.consultas();
    m_.prepara_consultas();
    const int ne = static_cast<int>(s.PELEM[0].size());
    const std::array<int, 3> nr{s.NRT, s.NRE, s.NRD};
    // REST holds the families one after another in the order T, E, D: with 40, 10 and 3
    // constraints they start at 0, 40 and 50.
    const std::array<std::size_t, 3> desde{0, static_cast<std::size_t>(s.NRT),
                                           static_cast<std::size_t>(s.NRT + s.NRE)};
    std::array<double, 3> pen{};
    for (int k : {kFamD, kFamT, kFamE}) {
      const auto kk = static_cast<std::size_t>(k);
      std::vector<double>& pelem = s.PELEM[kk];
      // Cleared before the family can be skipped, so that the sums over bars below find zeros and
      // not the penalties of the previous design.
      std::fill(pelem.begin(), pelem.end(), 0.0);
      EstadoFamiliaAG& f = s.fam[kk];
      if (nr[kk] <= 0) {
        if (k == kFamD) f.COEFHIST = f.COEFPOB = 0.0;
        continue;
      }
      if (k == kFamT) BarraEstadoAG(6, "Penal tensión/pandeo ..."_l1);
      // Tested before the spans are cut: a larger count would run past the buffer of reported
      // values.
      if (nr[kk] > kMaxRestAG) {
        core::AVISOS_T("SEGUIR", core::fmt("('**ERROR** (1): nr',A1,'= ',I4,' > maxRest',A1,'= ',I4)",
                                           {std::string(1, kLetraFamilia[kk]), nr[kk],
                                            std::string(1, kLetraFamilia[kk]), kMaxRestAG}));
        core::STATUS = 1;
        return fin();
      }
      if (desde[kk] + static_cast<std::size_t>(nr[kk]) > rest.size()) {
        core::AVISOS_T("ATENCION_NoA", "AG. Faltan valores de restricciones de " + std::string(kNombreFamilia[kk]));
        core::STATUS = 1;
        return fin();
      }
      // The adjusted constraint values land in GAMP, where the record of the generation reads
      // them, and the penalty of each element in pelem, for the sums over bars below.
      ag_restX(ajustes_familia(k), rest.subspan(desde[kk], static_cast<std::size_t>(nr[kk])), fobj, s.FOPTREF,
               s.NUEVAGEN, f, pen[kk], std::span<double>(s.GAMP[kk]).first(static_cast<std::size_t>(nr[kk])),
               std::span<double>(pelem).first(static_cast<std::size_t>(ne)), q);
      s.NVIOLULT[kk] = f.NVIOL;
      if (ind > 0 && f.NVIOL > 0) ++s.NINVGEN[kk];
      if (k == kFamT) BarraEstadoAG(6, "Fin Penal tensión/pandeo"_l1);
      if (core::STATUS != 0) return fin();
    }
    // A family without constraints keeps the NVIOL of 0 set at the start of the run, so it cannot
    // make a design invalid.
    if (ind > 0 && s.fam[kFamT].NVIOL == 0 && s.fam[kFamE].NVIOL == 0 && s.fam[kFamD].NVIOL == 0) r.valido = 1;
    const auto repb = [](std::string_view forma) { return forma == "RepB"; };
    const bool todas_repb = repb(p.TIPOFD) && repb(p.TIPOFT) && repb(p.TIPOFE);
    double pbarras = 0.0;
    if (todas_repb)
      for (int e = 0; e < ne; ++e) {
        const auto ee = static_cast<std::size_t>(e);
        // With all three forms "RepB" a bar pays only its worst family: penalties 3, 5 and 2 in
        // one bar and 1, 0 and 4 in another add up to 5 + 4 = 9, not 15.
        pbarras += std::max({s.PELEM[kFamT][ee], s.PELEM[kFamE][ee], s.PELEM[kFamD][ee]});
      }
    for (int k : {kFamT, kFamE, kFamD}) {
      const auto kk = static_cast<std::size_t>(k);
      if (nr[kk] <= 0) {
        pen[kk] = 0.0;
      } else if (ajustes_familia(k).forma == "RepB") {
        pen[kk] = 0.0;
        // For a "RepB" family the sum over its elements replaces the penalty ag_restX returned.
        // PT, PE and PD carry these sums even where Fp uses the maximum per bar.
        for (double v : s.PELEM[kk]) pen[kk] += v;
      }
    }
    r.PT = pen[kFamT];
    r.PE = pen[kFamE];
    r.PD = pen[kFamD];
    r.fobj = fobj;
    // 11 (general model).
    s.NUEVAGEN = 0;
    double acel = p.PENACEL ? aceleracion(p.IGEN, p.MAXGEN) : 1.0;
    // The factor is applied to the stored penalties and not just inside Fp, so the trace and the
    // report show accelerated values.
    r.PT *= acel;
    r.PE *= acel;
    r.PD *= acel;
    pbarras *= acel;
    r.Fp = fobj + s.FACPENG * (todas_repb ? pbarras : r.PT + r.PE + r.PD);
  }
  if (!fallo && !toef) {
    // 11 (built-in problems).
    s.NUEVAGEN = 0;
    if (p.PENACEL) r.PU *= aceleracion(p.IGEN, p.MAXGEN);
    r.Fp = r.fobj + r.PU;
  }

  // 12. The generation's bookkeeping.
  if (p.IGEN > s.GENULT) {
    for (int k = 0; k < 4; ++k) {
      int& h = s.fam[static_cast<std::size_t>(k)].HISTGEN;
      if (s.VIOLMEJ[static_cast<std::size_t>(k)]) {
        // HISTGEN counts generations in a row: negative while the best design violates the family,
        // positive while it does not. A change of side first passes through 0, so from 2 two
        // violating generations give 0 and then -1.
        h = h <= 0 ? h - 1 : 0;
      } else {
        h = h >= 0 ? h + 1 : 0;
      }
    }
    s.GENULT = p.IGEN;
    // The marks belong to the generation just closed and must be gone before the new one's best
    // design is evaluated.
    s.VIOLMEJ.fill(false);
  } else if (p.IGEN == s.GENULT && ind < 0) {
    // Reached when the best design is evaluated again with a negative ind. The marks wait until
    // the first evaluation of the next generation turns them into history.
    for (int k = 0; k < 4; ++k)
      if (s.fam[static_cast<std::size_t>(k)].NVIOL > 0) s.VIOLMEJ[static_cast<std::size_t>(k)] = true;
  }

  // 13. The shares of invalid individuals of the generation.
  if (toef && p.PENCPP && ind == p.NPOPSIZ && ind > 0) {
    const std::array<int, 3> nr{s.NRT, s.NRE, s.NRD};
    for (int k : {kFamD, kFamT, kFamE}) {
      const auto kk = static_cast<std::size_t>(k);
      EstadoFamiliaAG& f = s.fam[kk];
      // Taken at the last individual, when the counts are complete: 15 invalid of 60 give 25. This
      // relies on individual NPOPSIZ being evaluated last.
      f.PORINV = static_cast<double>(100.0f * static_cast<float>(s.NINVGEN[kk]) / static_cast<float>(ind));
      if (SalidaAG() && nr[kk] > 0) {
        const std::string l(1, kLetraFamilia[kk]);
        core::AVISOS_T("SEGUIR", core::fmt("('pordViol',A1,'= ',F8.3,' pordVal',A1,'= ',F8.3)",
                                           {l, f.PORINV, l, 100.0 - f.PORINV}));
      }
    }
  }

  // 14. The graph-data record: the generations' evaluations only, so that
  // the reader maps each record to its generation and individual.
  if (p.EvalPoblacion && ind > 0) {
    const bool cabecera = p.NEVALGRF == 0;
    // Advances even when no file is open, so the number stays the position of the evaluation in
    // the run. The header test above has to read it before this step.
    ++p.NEVALGRF;
    if (SalidaAG() && core::unit_is_open(kUnidadGrafAG)) {
      if (cabecera) {
        // Fixed by the first record of the run, at three times its objective, and passed unchanged
        // with the later ones.
        s.TopeGrafico = 3.0 * r.fobj;
        graphs::EscCabeceraXYZ(kUnidadGrafAG, p.MAXGEN, p.NPOPSIZ, p.NPARAM);
      }
      graphs::EscRegistroXYZ(kUnidadGrafAG, p.NEVALGRF, x, r.Fp, s.TopeGrafico);
    }
  }
  return fin();
}

// Adds force times displacement over the loaded nodes for the given state. On a failure C holds
// the sum reached so far, so the return value has to be tested before C is used.
int ValorComplianceModelo(double& C, int estado) {
  C = 0.0;
  std::array<double, 6> d{}, f{};
  std::array<std::int32_t, 6> ires{};
  std::string cres;
  // The nodes that exist: numbers without a node are skipped, so that a
  // model numbered with gaps loses none of its loads.
  const int maxnum = core::TAMMODELO.MaxNumNudo;
  for (int n = 1; n <= maxnum; ++n) {
    std::array<double, 3> none{};
    if (model::InfNudos(n, "NUDI", ires, none, cres) != 0) {
      core::STATUS = 1;
      core::AVISOS_T("ATENCION_NoA", "En ValorCompliance");
      return 1;
    }
    if (ires[0] <= 0) continue;
    int flag = 0;
    if (results::inf_desp(n, estado, "DESN", flag, d) != 0) {
      core::STATUS = 1;
      core::AVISOS_T("ATENCION_NoA", "En ValorCompliance");
      return 1;
    }
    // The node query above left a positive value here, which could be taken for a load if the load
    // query did not write to it.
    ires[0] = 0;
    int err = 0;
    model::InfCargas(n, estado, 0, "DCAN", ires, f, cres, err);
    // A node without a load, or whose load cannot be read, adds nothing and is no failure, unlike
    // a failed node or displacement query.
    if (err != 0 || ires[0] != 1) continue;
    double c = C;
    // Six components per node: a force of -10 along a displacement of -0.3 adds 3.
    for (std::size_t i = 0; i < 6; ++i) c += f[i] * d[i];
    C = c;
  }
  return 0;
}

}  // namespace genetic

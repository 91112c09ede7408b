// The optimisation driver: MP_OPTIM, oopti, oauto, MPCONTI and MPCONTI_PM.
#include "optimisation/driver.hpp"

#include <string>

#include "core/array_helpers.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "design/design_application.hpp"
#include "graphs/function_windows.hpp"
#include "input/problem_control.hpp"
#include "optimisation/accepted_design.hpp"
#include "optimisation/design_results.hpp"
#include "optimisation/design_scaling.hpp"
#include "optimisation/evaluation.hpp"
#include "optimisation/functions.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/stress_ratio.hpp"
#include "view3d/model_view.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;
using namespace core::literals;

namespace {

constexpr int kPalabrasOpciones = 15;

// The result arrays of the processor made (or cleared).
void crea_resultados() {
  ORDPRO("MPEFDA", "MDIN", "PO");
  if (core::STATUS != 0) return;
  MPEFDA();
  if (core::STATUS != 0) return;
  ORDPRO("MPEFDA", "MDIN", "AO");
}

// The model and its windows redrawn after a stage.
void redibuja() {
  if (!palabras_dibujo("RGEN", "IVF ")) return void(fatal("MP_OPTIM"));
  view3d::RepMF();
}

// A word of a table of 4-character words.
std::string palabra(const Arreglo& a, int i) { return std::string(core::CHA(a.pos + i - 1), 4); }

bool kind_is(std::string_view tipej, std::string_view kind) { return core::trimmed(tipej) == kind; }

}  // namespace

void oopti(std::string_view order, EtapasOptimizacion& flags) {
  flags.fill(0);
  const std::string o = core::upper_az(core::padded(order, 9));
  const std::string_view first = std::string_view(o).substr(0, 4), second = std::string_view(o).substr(5, 4);
  const auto is = [&](std::string_view a, std::string_view b = {}) { return first == a && (b.empty() || second == b); };
  Etapa stage = kEtapas;
  if (is("AUTO"))
    stage = kAuto;
  else if (is("CRIT", "OPTI"))
    stage = kStressRatio;
  else if (is("SUPE", "RESP"))
    stage = kSuperficies;
  else if (is("REDI"))
    stage = kRedimensionado;
  else if (is("ESCA", "DISE"))
    stage = kEscalado;
  else if (is("VARS", "CONT"))
    stage = kContinuas;
  else if (is("VARS", "DISC"))
    stage = kDiscretas;
  else if (is("CONT"))
    stage = kDisenoContinuo;
  else if (is("DISC"))
    stage = kDisenoDiscreto;
  else if (is("EVAL", "FUNC"))
    stage = kEvaluacion;
  else if (is("REPR", "GRAF"))
    stage = kRedibujo;
  if (stage == kEtapas) {
    registro("**ERROR** Orden *", core::padded(order, 9), "* no valida");
    return void(fatal("oopti"));
  }
  flags[static_cast<std::size_t>(stage)] = 1;
}

void oauto(int first, SecuenciaAutomatica& s, int& kind) {
  s = SecuenciaAutomatica{};
  const auto falla = [] {
    core::ErrorIrrecuperable("OAUTO");
    core::ErrorIrrecuperable("oauto");
  };
  if (!design::existe("OSIS")) return falla();
  const std::string& tipej = input::ParamsCP.TIPEJ;
  if (kind == 0) {
    if (kind_is(tipej, "OPTIM")) {
      kind = 1;
    } else if (kind_is(tipej, "OPTCON")) {
      kind = 2;
    } else if (kind_is(tipej, "TEST")) {
      kind = 3;
    } else if (kind_is(tipej, "VDISC") || kind_is(tipej, "VDISC_RU")) {
      kind = 4;
      s.discreta = 1;
    } else if (kind_is(tipej, "VINT")) {
      kind = 5;
    } else {
      registro("** ERROR ** Tipo de ejecucion *", core::padded(tipej, 8), " * no valido");
      return void(fatal("oauto"));
    }
  }
  if (kind_is(tipej, "OPTIM"))
    s.continua = 1;
  else if (kind_is(tipej, "OPTCON"))
    s.conjunta = 1;
  else if (kind_is(tipej, "VDISC") || kind_is(tipej, "VDISC_RU"))
    s.discreta = 1;

  Arreglo osop;
  if (!busca_arreglo("OSOP", osop) || osop.size() < 1) return falla();
  if (palabra(osop, 1).substr(0, 2) == "SI") s.sensibilidades = 1;

  if (first == 0) {
    Arreglo ird;
    if (!busca_arreglo("DAT_IRD", ird)) return falla();
    for (int i = 1; i <= std::min(kPalabrasOpciones, static_cast<int>(ird.size())); ++i) {
      const std::string w = palabra(ird, i);
      if (w == "ITTO" || w == "ITIF" || w == "ITFI") s.resultados = 1;
    }
  }
  if (core::padded(input::ParamsCP.IDPU, 4) == "TOEF") {
    bool lasce = false;
    if (!logico("LASCE", lasce)) return falla();
    if (design::existe("IDPERF") && design::existe("NTOR")) s.tornillos = 1;
  }
}

namespace {

// The mathematical-programming method of METO, on the result arrays as
// they stand.
void metodo_continuo() {
  std::string meto;
  if (!texto("METO", 4, meto)) return void(fatal("MPCONTI_PM"));
  if (meto == "DIEX") return MP_OPTIM_DIRE();
  if (meto == "DIAP" || meto == "DUAP") return MP_OPTIM_APRO();
  registro(" **ERROR**");
  registro(" Metodo ", meto, " no implementado");
  fatal("MPCONTI_PM");
}

}  // namespace

void MPCONTI_PM() {
  crea_resultados();
  if (core::STATUS != 0) return;
  metodo_continuo();
}

void MPCONTI() {
  core::EstadoOptimizacion& state = core::ESTADO_OPTIM;
  M_FUNCS(1);
  if (core::STATUS != 0) return;
  state.DisenoCambiado = 0;
  state.FuncionesPreparadas = 1;
  if (core::ESCMDA("CABG", "DIEX", 4) != 0) return void(fatal("MPCONTI"));
  view3d::RefrescarModelo();
  if (core::ESCMDA("REFU", "IVF ", 4) != 0) return void(fatal("MPCONTI"));
  graphs::DibFunciones();

  int nitsr0 = 0;
  if (design::existe("NITSR0") && !entero("NITSR0", nitsr0)) return void(fatal("MPCONTI"));
  if (nitsr0 > 0) {
    StressRatio(state.DisenoCambiado, 0, nitsr0, 0.0);
    if (core::STATUS != 0) return;
    state.DisenoCambiado = 1;
  }
  if (logico_opcional("REDIM")) {
    MREDIM(1, 1, 1);
    if (core::STATUS != 0) return;
  }
  if (design::existe("ESCAL")) {
    std::string escalv;
    if (!texto("ESCALV", 4, escalv)) return void(fatal("MPCONTI"));
    if (logico_opcional("ESCAL") || escalv.substr(0, 2) == "SI") {
      int code = 0;
      M_ESCD(1, code);
      if (core::STATUS != 0) return;
      state.DisenoCambiado = 0;
    }
  }
  // The result arrays were made at the start of the run and hold the
  // evaluation of the design the method starts from: the method goes on
  // with them instead of making them afresh (which would clear them, and
  // the first listing would show zeros for a design not evaluated again).
  metodo_continuo();
}

namespace {

// The stages of the order.  resultados_repuestos: the results step listed
// the last accepted design after a failure or a stop.
void etapas(std::string_view order, bool& resultados_repuestos) {
  int h = 0, m = 0, s = 0, ms = 0;
  core::CRONO("INICIO", h, m, s, ms);
  int first = 1;
  crea_resultados();
  if (core::STATUS != 0) return;
  EtapasOptimizacion flags{};
  oopti(order, flags);
  if (core::STATUS != 0) return;
  const auto pedido = [&](Etapa e) { return flags[static_cast<std::size_t>(e)] != 0; };
  const std::string& tipej = input::ParamsCP.TIPEJ;
  const auto discretiza = [&] {
    if (kind_is(tipej, "VDISC_RU"))
      MVDISC(1);
    else if (kind_is(tipej, "VDISC"))
      MVDISC(0);
  };

  if (pedido(kAuto)) {
    int kind = 0;
    SecuenciaAutomatica seq;
    oauto(first, seq, kind);
    if (core::STATUS != 0) return;
    first = 0;
    // A failure or a stop inside the continuous control ends the run after
    // the results step, which runs all the same.
    if (seq.continua != 0) MPCONTI();
    if (seq.conjunta != 0) {
      core::AVISOS_T("ATENCION_NoA", "En MPOPTI: Optimizacion conjunta NO INCLUIDA");
      core::STATUS = 1;
      return;
    }
    if (seq.discreta != 0) {
      discretiza();
      if (core::STATUS != 0) return;
    }
    const int status = core::STATUS;
    core::STATUS = 0;
    oauto(first, seq, kind);
    if (core::STATUS != 0) return;
    if (seq.resultados != 0) {
      // After a failure or a stop the results are those of the last design
      // the run accepted, when it accepted one.
      if (status == 0 || repone_diseno_aceptado()) {
        MP_RESU(0);
        if (core::STATUS != 0) return;
        if (status != 0) resultados_repuestos = true;
      }
    }
    if (status != 0) {
      core::STATUS = status;
      return;
    }
    if (seq.tornillos != 0) {
      MRESB();
      if (core::STATUS != 0) return;
    }
    if (seq.sensibilidades != 0) {
      registro("En MPOPTI: Sensibilidades del optimo NO INCLUIDAS");
      core::STATUS = 1;
      return;
    }
  }

  const auto tras = [](auto&& stage) {
    stage();
    return core::STATUS == 0;
  };
  if (pedido(kStressRatio) && !tras(MP_StressRatio)) return;
  if (pedido(kRedimensionado) && !tras([] { MREDIM(1, 1, 1); })) return;
  if (pedido(kSuperficies) && !tras(MOPT_SR)) return;
  if (pedido(kEscalado) && !tras(mp_EscalV)) return;
  if (pedido(kContinuas) && !tras(MPCONTI_PM)) return;
  if (pedido(kDiscretas) && !tras(discretiza)) return;
  if (pedido(kDisenoContinuo) && !tras([] { M_VCONT(); if (core::STATUS == 0) redibuja(); })) return;
  if (pedido(kDisenoDiscreto) && !tras([] { M_VDISC(0); if (core::STATUS == 0) redibuja(); })) return;
  if (pedido(kEvaluacion) && !tras([] { M_FUNCS(0); })) return;
  if (pedido(kRedibujo)) redibuja();
}

// The stop, after the last design's listing.
void nota_parada() {
  for (int u : {core::FICHSES.IFSAL, core::FICHSES.IFEVD})
    if (u > 0)
      core::write_fmt(u, "(/,1X,A,I5)",
                      {std::string("* ATENCION * Proceso interrumpido por el usuario en la iteración"_l1),
                       iteracion_del_metodo()});
}

// A run that failed: the last design that analysed back in the model (or
// the design the run started from), and a box when the failure gave none.
void tras_fallo(int avisos, bool resultados_repuestos) {
  const int status = core::STATUS;
  core::STATUS = 0;
  bool analizado = resultados_repuestos;
  if (!resultados_repuestos) {
    analizado = repone_diseno_aceptado();
    if (analizado) {
      ORDPRO("MPEFDA", "FOBD", "PO");
      ORDPRO("MPEFDA", "RESD", "PO");
      ORDPRO("MPEFDA", "BORR", "PO");
      if (core::STATUS == 0 && core::ESCMDE_1("IFOB", 1) == 0 && core::MRESTI("RESD") == 0) MPEFDA();
      if (core::STATUS == 0) redibuja();
    } else if (core::padded(input::ParamsCP.IDPU, 4) == "TOEF") {
      // Nothing of the run analysed: the model takes its start design back.
      design::IntOA();
    }
  }
  core::STATUS = status;
  if (core::ESTADO.CONTADOR_AVISOS != avisos) return;
  const std::string lines[2] = {
      std::string("La optimización no ha podido seguir (ver Avisos)."_l1),
      std::string(analizado ? "Se repone el último diseño analizado."_l1 : "El modelo conserva el diseño inicial."_l1)};
  core::AVISOS("ERROR_NoA", lines, 60, 2);
}

}  // namespace

void MP_OPTIM(std::string_view order) {
  const int avisos = core::ESTADO.CONTADOR_AVISOS;
  inicia_diseno_aceptado();
  bool resultados_repuestos = false;
  etapas(order, resultados_repuestos);
  if (core::STATUS == 10)
    nota_parada();
  else if (core::STATUS != 0)
    tras_fallo(avisos, resultados_repuestos);
}

}  // namespace optimisation

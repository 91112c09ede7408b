// UlvoNLIncV: the critical load factor of load case 1 by bisection.
#include "analysis/critical_factor.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "analysis/analysis_state.hpp"
#include "analysis/element_forces.hpp"
#include "analysis/element_matrices.hpp"
#include "analysis/load_vectors.hpp"
#include "analysis/nodal_forces.hpp"
#include "analysis/nonlinear.hpp"
#include "analysis/nonlinear_state.hpp"
#include "analysis/solution.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"

namespace analysis {

using namespace core::literals;

std::string TextoFactorCritico(int steps, int increments, double lambda, double FACM) {
  const bool alcanzado = lambda >= FACM - kToleranciaFinal;
  std::string t = core::padded(alcanzado ? "Iter:     , inc. carga:    , factor de carga crítico >= "_l1
                                         : "Iter:     , inc. carga:    , factor de carga crítico =  "_l1,
                               65);
  if (core::eslii(steps, 6, 4, t, "D") != 0 || core::eslii(increments, 24, 4, t, "D") != 0 ||
      core::eslir(static_cast<float>(lambda), 56, 8, 3, t, "D") != 0)
    core::ErrorIrrecuperable("UlvoNLIncV");
  return t;
}

int UlvoNLIncV() {
  const input::RegistroAnalisis p = input::ParamsAnalisis;
  if (!parametros_NL_validos(1)) return 1;
  const bool inc2 = core::padded(p.METAN, 4) == "INC2";
  const std::string VC = nombre_familia("VC", 1), DE = nombre_familia("DE", 1), ES = nombre_familia("ES", 1);
  const bool barras = core::TAMMODELO.HayBNAE == 1 || core::TAMMODELO.HayBNRE == 1;
  const int NEQ = std::max(core::TAMMODELO.NumEcuaciones, 1);
  EstadoAnalisisNL& nl = ESTADO_NL;
  EstadoAnalisis& ea = ESTADO_ANALISIS;
  std::string& tipan = input::ParamsAnalisis.TIPAN;

  CierreNL cierre("UlvoNLIncV", 1, {"COOR_0", "VC_A", "VC_AV", "COOR_AV", "ESF_AV", "DESP_AV"}, false, false);
  VigilanciaBomba pump;
  const auto abandona = [&] { return cierre.termina(false, 0.0); };
  const auto falla = [&] {
    cierre.termina(false, 0.0);
    return 1;
  };
  const auto fallo_pool = [&] {
    core::ErrorIrrecuperable("UlvoNLIncV");
    cierre.termina(false, 0.0);
    return 0;
  };
  const auto ok = [](Busqueda b) { return b == Busqueda::Encontrada; };

  // Start: the working arrays, zero except the copies.
  int d1 = 1, d2 = 1, d3 = 1;
  forma_esfuerzos(d1, d2, d3);
  if (!ok(copia_array(VC, "CARGA_T")) || !ok(ceros_array("VC_A", NEQ, 1, 1)) ||
      !ok(ceros_array("VC_AV", NEQ, 1, 1)) || !ok(ceros_array("DESP_A", NEQ, 1, 1)) ||
      !ok(ceros_array("DESP_AV", NEQ, 1, 1)) || !ok(ceros_array("ESF_A", d1, d2, d3)) ||
      !ok(ceros_array("ESF_AV", d1, d2, d3)) || !ok(copia_array("COOR", "COOR_0")) ||
      !ok(copia_array("COOR", "COOR_AV")))
    return fallo_pool();
  const double dl0 = p.FACM / p.NINC;
  double dl = dl0, lambda = 0.0, lambda_previa = 0.0;
  double dl_aceptado = dl0;  // the increment of the last accepted step
  int m = 0;
  bool halving = false, final = false, aceptado = false;
  nl = EstadoAnalisisNL{};
  nl.MaxPasos = std::max(10 * p.NINC, 100);
  nl.Paso = 1;
  ea.DeltaLambda = dl;

  // Element matrices, assembly and triangularisation of the tangent stiffness.
  const auto rigidez = [&]() -> SalidaPaso {
    const int rm = mrELEMS();
    if (core::STATUS != 0) return pump.interrumpido() ? SalidaPaso::Interrumpida : SalidaPaso::Fallida;
    if (rm == 1) return SalidaPaso::Fallida;
    const SalidaPaso s = ensamblaje_NL(pump);
    if (s != SalidaPaso::Correcta) return s;
    return triangulacion_NL(pump, 0);
  };
  const auto matrices = [&]() -> SalidaPaso {
    const int rm = mrELEMS();
    if (core::STATUS != 0) return pump.interrumpido() ? SalidaPaso::Interrumpida : SalidaPaso::Fallida;
    return rm == 1 ? SalidaPaso::Fallida : SalidaPaso::Correcta;
  };
  // A step that left STATUS set: the user's stop, or its own failure.
  const auto estado = [&](bool failed) {
    if (core::STATUS != 0) return pump.interrumpido() ? SalidaPaso::Interrumpida : SalidaPaso::Fallida;
    return failed ? SalidaPaso::Fallida : SalidaPaso::Correcta;
  };

  // A tangent stiffness that is not positive definite: back to a saved
  // state (the one before the last accepted step when the step's own start
  // failed, the step's start when its mid-point failed) and halve from now on.
  const auto deshaz = [&](double lambda_vuelta) {
    if (!ok(vuelca_array("VC_AV", "VC_A")) || !ok(vuelca_array("DESP_AV", "DESP_A")) ||
        !ok(vuelca_array("COOR_AV", "COOR")) || !ok(vuelca_array("ESF_AV", "ESF_A")))
      return false;
    lambda = lambda_vuelta;
    halving = true;
    final = false;  // a step that failed at FACM did not reach it
    if (dl == dl0) --m;
    nl.Lambda = lambda;
    nl.Incrementos = m;
    return true;
  };

  for (;;) {
    if (pump.atiende()) return abandona();
    // 1-4.
    if (halving) dl *= 0.5;
    ea.DeltaLambda = dl;
    if (dl / dl0 <= kLimiteBiseccion) break;
    const double lambda_antes = lambda;
    lambda += dl;
    if (lambda > p.FACM - kToleranciaFinal) {
      lambda = p.FACM;
      final = true;
    }
    if (dl == dl0) ++m;
    nl.Lambda = lambda;
    nl.Incrementos = m;
    // 5.
    if (!ok(escala_array("CARGA_T", dl, VC))) return fallo_pool();
    // 6. The first stiffness has no accumulated forces yet: it is the linear one.
    tipan = aceptado ? "NOLI" : "LINE";
    SalidaPaso s = rigidez();
    if (s == SalidaPaso::Interrumpida) return abandona();
    if (s == SalidaPaso::Fallida) return falla();

    if (s == SalidaPaso::Inestable) {
      // 7. The critical factor lies within the last accepted increment: the
      // next step (from the state before it) takes half of that, so that
      // each test halves the bracket instead of losing a halving to the
      // repeated state.
      if (!deshaz(lambda_previa)) return fallo_pool();
      if (aceptado) dl = dl_aceptado;
    } else {
      // 8. Save the state and solve the increment.
      if (!ok(vuelca_array("VC_A", "VC_AV")) || !ok(vuelca_array("DESP_A", "DESP_AV")) ||
          !ok(vuelca_array("COOR", "COOR_AV")) || !ok(vuelca_array("ESF_A", "ESF_AV")))
        return fallo_pool();
      const auto resuelve = [&] {
        int okr = 1;
        MRESOL(okr, 0);
        return estado(okr == 0);
      };
      if ((s = resuelve()) != SalidaPaso::Correcta) return s == SalidaPaso::Interrumpida ? abandona() : falla();
      // The recovery scales the bars' fixed-end terms by Δλ, as the load vector is.
      tipan = "NOLI";
      if (inc2) {
        // The increment again from the mid-point geometry: half the first
        // displacements move the nodes, the tangent stiffness is formed
        // there and solved for the same load.  The element forces are then
        // recovered with the very matrices their displacements come from,
        // so that they balance the load; recovering the first solution with
        // other matrices would stretch every bar that turns by half its
        // rotation squared, and a bending column would end up in tension.
        s = estado(MCOOR_A(1, 0.5) != 0);
        if (s == SalidaPaso::Correcta) s = matrices();
        if (s == SalidaPaso::Correcta) s = ensamblaje_NL(pump);
        if (s == SalidaPaso::Correcta) s = triangulacion_NL(pump, 0);
        if (s == SalidaPaso::Inestable) {
          // The increment is too long for the mid-point stiffness: halve it.
          if (!deshaz(lambda_antes)) return fallo_pool();
          ++nl.Paso;
          continue;
        }
        if (s == SalidaPaso::Correcta) s = resuelve();
        // The nodes move from where the step began by the whole displacements.
        if (s == SalidaPaso::Correcta && !ok(vuelca_array("COOR_AV", "COOR"))) return fallo_pool();
        if (s == SalidaPaso::Interrumpida) return abandona();
        if (s != SalidaPaso::Correcta) return falla();
      }
      lambda_previa = lambda_antes;
      dl_aceptado = dl;
      aceptado = true;
      if (!ok(suma_array(VC, "VC_A"))) return fallo_pool();
      if (MDESP_A(1) != 0 || core::STATUS != 0) return pump.interrumpido() ? abandona() : falla();
      int k = 1;
      meste("ESFU", k, 0);
      s = estado(k == 0);
      if (s == SalidaPaso::Correcta) s = estado(barras && MESF_A(1) != 0);
      if (s == SalidaPaso::Correcta) s = estado(MCOOR_A(1, 1.0) != 0);
      // INC2 leaves the element matrices of the new geometry.
      if (s == SalidaPaso::Correcta && inc2) s = matrices();
      if (s == SalidaPaso::Interrumpida) return abandona();
      if (s != SalidaPaso::Correcta) return falla();
      // 9. Show the accumulated state.
      if (barras && !ok(renombra_array("ESF_A", ES))) return fallo_pool();
      k = 1;
      MFUNU(k, 0);
      if (barras && !ok(renombra_array(ES, "ESF_A"))) return fallo_pool();
      if (core::STATUS != 0) return pump.interrumpido() ? abandona() : falla();
      if (!ok(renombra_array("DESP_A", DE))) return fallo_pool();
      core::call_hook(core::HOOKS.RefrescarModelo);
      if (!ok(renombra_array(DE, "DESP_A"))) return fallo_pool();
      if (core::STATUS != 0) return pump.interrumpido() ? abandona() : falla();
      if (final) break;
    }
    // 10.
    ++nl.Paso;
  }

  // End.
  if (core::ESTADO.AvisosPivote != 0) {
    const std::array<std::string, 1> line{TextoFactorCritico(nl.Paso, m, lambda, p.FACM)};
    core::AVISOS("SEGUIR", line, 65, 1);
  }
  nl.Lambda = lambda;
  return cierre.termina(true, lambda);
}

}  // namespace analysis

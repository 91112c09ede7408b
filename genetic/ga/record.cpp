// The record of a generation of the genetic algorithm and the report of its
// best valid design.
#include "genetic/ga/record.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis_state.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "genetic/ga/evaluator.hpp"
#include "genetic/ga/graphs_ag.hpp"
#include "genetic/ga/param_ag.hpp"
#include "genetic/ga/structure.hpp"
#include "graphs/function_windows.hpp"
#include "graphs/ga_history.hpp"
#include "input/problem_control.hpp"
#include "optimisation/design_results.hpp"
#include "problems/girder_data.hpp"

namespace genetic {

using namespace core::literals;

namespace {

void aviso(std::string_view line) { core::AVISOS_T("SEGUIR", line); }

bool es_toef() { return core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "TOEF"; }

bool ventanas_activas() { return graphs::VENTANAS_FUNCIONES.Activas != 0; }

// The values of the design: the current design values of the run.
std::span<double> diseno() {
  ParamAG& p = PARAM_AG;
  return {p.XAG.data(), static_cast<std::size_t>(std::clamp(p.NPARAM, 0, kMaxParam))};
}

// The count of a built-in problem's design variables (ICPD (3)); false
// when the array is missing.
bool variables_usuario(int& m) {
  if (!design::existe("ICPD")) return false;
  int pos = 0, nf = 0, nc = 0, np = 0, length = 0;
  std::string type;
  if (core::TAMANO("ICPD", nf, nc, np, type, length) != 0 || nf * nc * np < 3 || core::BUSCA("ICPD", pos) != 0)
    return false;
  m = core::IA(pos)[2];
  return true;
}

// The figures of the most violated constraint (RMV: its index and value)
// and of the violated ones together (SRV: their count and sum) of a family.
struct Figuras {
  int irmv = 0, nsrv = 0;
  double rmv = 0.0, srv = 0.0;
};
Figuras figuras(int familia) {
  const EstadoEvalAG& s = EVAL_AG;
  const EstadoFamiliaAG& f = s.fam[static_cast<std::size_t>(familia)];
  if (familia == kFamU) return {f.IMIN, f.NVIOL, RESTU_AG.GUMIN, RESTU_AG.GUSUM};
  return {f.IMIN, f.NVIOL, f.GMIN, f.GNEG};
}

// The constraint values of a family for the design evaluated last, at most
// 999, and the family's tolerance.
std::span<const double> valores_familia(int familia, int& n, double& tol) {
  const EstadoEvalAG& s = EVAL_AG;
  switch (familia) {
    case kFamU:
      n = s.NRU;
      tol = PARAM_AG.TOLU;
      return {RESTU_AG.GU.data(), static_cast<std::size_t>(std::clamp(n, 0, kMaxRestAG))};
    default: {
      const auto k = static_cast<std::size_t>(familia);
      n = familia == kFamT ? s.NRT : familia == kFamE ? s.NRE : s.NRD;
      tol = s.fam[k].TOLG;
      const std::vector<double>& g = s.GAMP[k];
      return {g.data(), std::min(static_cast<std::size_t>(std::clamp(n, 0, kMaxRestAG)), g.size())};
    }
  }
}

// One constraint row of generation g.  Stress and slenderness rows of more
// than 998 values keep the smallest in column 1 and values 2 to 998; every
// other family is cut to 998 values the same way, so that no row is written
// past its 999 columns.
void fila_restricciones(int g, int familia) {
  graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  graphs::TablaAG& t = h.RestAG[static_cast<std::size_t>(familia)];
  int n = 0;
  double tol = 0.0;
  const std::span<const double> v = valores_familia(familia, n, tol);
  const int kept = static_cast<int>(v.size());
  const auto pon = [&](int c, double x) {
    if (float* cell = t.at(g, c)) *cell = static_cast<float>(x);
  };
  const bool serie_valores = familia == kFamT || familia == kFamE;
  if (n > graphs::kSeriesRestAG) {
    graphs::AvisosHistorialAG& a = graphs::AVISOS_HISTORIAL_AG;
    if (familia == kFamT && a.AvisoRT) {
      aviso(" nRT > maxRestT-1. Se corrige");
      a.AvisoRT = false;
    } else if (familia == kFamE && a.AvisoRE) {
      aviso(" nRE > maxRestE-1. Se corrige");
      a.AvisoRE = false;
    }
    pon(1, kept > 0 ? *std::min_element(v.begin(), v.end()) : 0.0);
    for (int c = 2; c <= graphs::kSeriesRestAG; ++c) pon(c, c <= kept ? v[static_cast<std::size_t>(c - 1)] : 0.0);
    pon(graphs::kColsRestAG, -tol);
    h.SeriesRest[static_cast<std::size_t>(familia)] = serie_valores ? graphs::kSeriesRestAG : graphs::kColsRestAG;
    return;
  }
  n = std::max(n, 0);
  for (int c = 1; c <= n; ++c) pon(c, c <= kept ? v[static_cast<std::size_t>(c - 1)] : 0.0);
  pon(n + 1, -tol);
  h.SeriesRest[static_cast<std::size_t>(familia)] = serie_valores ? n : n + 1;
}

// Percentage of the population, single precision.
float porcentaje(int n, int N) { return N > 0 ? static_cast<float>(n) * 100.0f / static_cast<float>(N) : 0.0f; }

// The penalty coefficients of columns 6 to 8 by the first penalty switch on.
std::array<double, 3> coeficientes(int g, double Fp) {
  const ParamAG& p = PARAM_AG;
  const EstadoEvalAG& s = EVAL_AG;
  if (p.PENCP) return {s.fam[kFamT].COEFHIST, s.fam[kFamE].COEFHIST, s.fam[kFamD].COEFHIST};
  if (p.PENCPP) return {s.fam[kFamT].COEFPOB, s.fam[kFamE].COEFPOB, s.fam[kFamD].COEFPOB};
  if (p.PENDNV) {
    const double calc = std::min(p.DESPDNV1, 0.1 * Fp), apli = std::min(p.DESPDNV2, 0.1 * Fp);
    const graphs::TablaAG& e = graphs::HISTORIAL_AG.EstadisticasAG;
    const double previa = e.valor(std::max(g - 1, 1), 8);
    return {calc, apli, ((g - 1) * previa + apli) / g};
  }
  if (p.PENRP) return {p.LAMBDARP, p.ERP, p.FACRP};
  return {1.0, 1.0, 1.0};
}

// Entries "   NAME= value" four to a line, each added to the line without
// the line's trailing blanks.
void tabla_variables(const std::vector<std::string>& entradas) {
  std::string linea;
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    linea = std::string(core::trimmed(linea)) + entradas[i];
    if (i % 4 == 3 || i + 1 == entradas.size()) {
      aviso(linea);
      linea.clear();
    }
  }
}

// A status of the evaluation that must not be lost: a stop request or a
// failure.
bool detiene() { return core::STATUS != 0; }

}  // namespace

ServiciosInformeAG& ServiciosInformeProgramaAG() {
  static ServiciosInformeAG s{[] { optimisation::MP_RESU(core::STATUS); }};
  return s;
}

void ResultadosAG() {
  if (PARAM_AG.IGEN >= 1) EscResultadosAG();
}

void EscResultadosAG() {
  ParamAG& p = PARAM_AG;
  graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  const int g = p.IGEN;
  const bool toef = es_toef();
  const bool traza = SalidaAG();

  // 1. The generation's best design evaluated again.
  p.IPOBACT = -p.IMEJOR;
  const EvaluacionAG r = ag_EvalIndiv(-p.IMEJOR, diseno());
  // A stop request ends the record (and the run); a failed evaluation of
  // one design does not.
  if (core::STATUS == 10) return;
  core::STATUS = 0;
  const double Fp = r.Fp, Fo = r.fobj;

  // 2. Trace.
  const Figuras T = figuras(kFamT), E = figuras(kFamE), D = figuras(kFamD), U = figuras(kFamU);
  if (traza) {
    aviso(core::fmt("('g=',I5,' Fo=',1P,G15.5E3,' Fp=',G15.5E3,' Fv=',G15.5E3,' (',I5,'/',I5,')')",
                    {g, Fo, Fp, p.FVOPT, p.GENFVOPT, p.POSFVOPT}));
    if (toef) {
      const analysis::EstadoAnalisis& a = analysis::ESTADO_ANALISIS;
      const double lognc = a.NumCon > 0.0 ? std::log10(a.NumCon) : 0.0;
      aviso(core::fmt("('PivMin = ',1P,G15.5E3,', log10(NumCon)= ',0P,F8.3)", {a.PivMin, lognc}));
      aviso(core::fmt("(3X,'F0 =',1P,G15.5E3,' Fp=',G15.5E3)", {Fo, Fp}));
      aviso(core::fmt("(3X,'PT=',1P,G15.5E3,' PE=',G15.5E3,' PD=',G15.5E3)", {r.PT, r.PE, r.PD}));
      aviso(core::fmt("(3X,'RMVT(',I5,')=',1P,G12.5E2,' RMVE(',I5,')=',G12.5E2,' RMVD(',I5,')=',G12.5E2)",
                      {T.irmv, T.rmv, E.irmv, E.rmv, D.irmv, D.rmv}));
      aviso(core::fmt("(3X,'SRVT(',I5,')=',1P,G12.5E2,' SRVE(',I4,')=',G12.5E2,' SRVD(',I4,')=',G12.5E2)",
                      {T.nsrv, T.srv, E.nsrv, E.srv, D.nsrv, D.srv}));
    } else {
      aviso(core::fmt("(3X,'RMVU(',I5,')=',F10.3,' SRVU(',I5,')=',F10.3,' PU=',F10.3)",
                      {U.irmv, U.rmv, U.nsrv, U.srv, r.PU}));
    }
  }

  // 3. Time, study case and evaluations.
  int hh = 0, mm = 0, ss = 0, ms = 0;
  core::CRONO("TIEMPO", hh, mm, ss, ms);
  BarraEstadoAG(1, core::fmt("('T-CPU: ',I3,':',I2,':',I2,'.',I3,' (',I3,'-',I6,')')",
                             {hh, mm, ss, ms, p.NEJECAG, p.NEVALAG}));
  // 4. The first generation's figures.
  if (g == 1 && traza) {
    core::call_hook(core::HOOKS.EscBarraEstado, 1, "LIMPIA", "", 0);
    BarraEstadoAG(2, core::fmt("('Fvi=',EN12.3,' Fpi=',EN12.3)", {p.FVOPT, Fp}));
  }
  // 5. The generation's figures.
  BarraEstadoAG(4, core::fmt("('Gen=',I5,' Fo=',EN12.3,' Fp=',EN12.3,' FpM=',EN12.3)", {g, Fo, Fp, p.FPMEDIA}));
  if (toef)
    BarraEstadoAG(4, core::fmt("('SRV: T=',F10.4,' E=',F10.4,' RMVD=',F10.4)", {T.srv, E.srv, D.rmv}));
  else
    BarraEstadoAG(4, core::fmt("('RMVU=',F10.4,' SRVU=',F10.4,' PU=',F10.4)", {U.rmv, U.srv, r.PU}));
  BarraEstadoAG(5, core::fmt("('iGv=',I5,' iPv=',I5,' Fv=',EN15.6)", {p.GENFVOPT, p.POSFVOPT, p.FVOPT}));

  // 6. The variables of the best design.  A generation past the store (a
  // redraw after the run) records nothing.
  const bool fila = g >= 1 && g <= h.MaxGenHist;
  const std::span<const double> x = diseno();
  const auto xv = [&](int k) { return k >= 1 && k <= static_cast<int>(x.size()) ? x[static_cast<std::size_t>(k - 1)] : 0.0; };
  int nvp = 0, nvg = 0, m = 0;
  if (toef) {
    if (core::LECMDE_1("NVP", nvp) != 0 || core::LECMDE_1("NVG", nvg) != 0) return;
  } else if (!variables_usuario(m)) {
    return;
  }
  if (fila) {
    for (int k = 1; k <= nvp; ++k)
      if (float* c = h.VarPropAG.at(g, k)) *c = static_cast<float>(xv(k));
    for (int k = 1; k <= nvg; ++k)
      if (float* c = h.VarGeomAG.at(g, k)) *c = static_cast<float>(xv(nvp + k));
    for (int k = 1; k <= m; ++k)
      if (float* c = h.VarUsuAG.at(g, k)) *c = static_cast<float>(xv(k));
  }

  // 7. Summary and constraint rows.
  const auto resumen = [&](int c, double v) {
    if (float* cell = h.ResumenAG.at(g, c)) *cell = static_cast<float>(v);
  };
  if (fila) {
    resumen(1, p.MEJORAJ);
    resumen(2, Fo);
    resumen(3, Fp);
    resumen(4, p.FVOPT);
    resumen(5, p.FPMEDIA);
    resumen(6, p.FPMEDREF);
    if (toef)
      for (int f : {kFamT, kFamE, kFamD}) fila_restricciones(g, f);
    else
      fila_restricciones(g, kFamU);
  }

  // 8. The valid designs of the generation.
  const int N = std::clamp(p.NPOPSIZ, 0, kMaxPob);
  int nDV = 0, jDV = N + 1;
  double FDV = p.FVOPT;
  for (int rk = N; rk >= 1; --rk)
    if (p.VALIDOORD[static_cast<std::size_t>(rk - 1)] == 1) {
      ++nDV;
      jDV = rk;
      FDV = p.FOBJORD[static_cast<std::size_t>(rk - 1)];
    }

  // 9. The coefficient CPMM of the penalty PENPMM (PENRZK).  The engine
  // computes no such coefficient: it stands at 0.
  if (p.PENRZK) {
    constexpr double CPMM = 0.0;
    if (g == 1) h.CPMMmax = 0.0;
    h.CPMMmax = std::max(h.CPMMmax, CPMM);
    aviso(core::fmt("(3X,'CPMM =',F8.3,', CPMMmax =',F8.3)", {CPMM, h.CPMMmax}));
  }

  // 10. Statistics.
  const auto est = [&](int c, double v) {
    if (fila)
      if (float* cell = h.EstadisticasAG.at(g, c)) *cell = static_cast<float>(v);
  };
  const EstadoEvalAG& s = EVAL_AG;
  const float dv2 = porcentaje(nDV, N);
  est(1, porcentaje(jDV, N));
  est(2, dv2);
  est(3, 100.0f - porcentaje(s.NINVGEN[kFamT], N));
  est(4, 100.0f - porcentaje(s.NINVGEN[kFamE], N));
  est(5, 100.0f - porcentaje(s.NINVGEN[kFamD], N));
  const std::array<double, 3> cf = coeficientes(std::max(g, 1), Fp);
  for (int c = 0; c < 3; ++c) est(6 + c, cf[static_cast<std::size_t>(c)]);
  est(9, p.PORPENREF);
  est(10, p.NFILTAG);
  est(11, p.NEVALAG);

  // 11. The valid designs in the trace.
  if (traza)
    aviso(core::fmt("(3X,'jDV =',I3,', FDV =',F12.3,', nDV = ',I3,' (',F5.1,' %)')", {jDV, FDV, nDV, dv2}));

  // 12. The adaptive coefficients of a built-in problem.
  if (!toef) {
    if (g == 1) h.CoefCPUmax = h.CoefCPPUmax = 0.0;
    if (p.PENCP) {
      const double c = RESTU_AG.COEFHIST;
      est(3, c);
      h.CoefCPUmax = std::max(h.CoefCPUmax, c);
      if (traza) aviso(core::fmt("(3X,'CoefCPU = ',F10.3,', CoefCPUmax = ',F10.3)", {c, h.CoefCPUmax}));
    }
    if (p.PENCPP) {
      const double c = RESTU_AG.COEFPOB;
      est(4, c);
      h.CoefCPPUmax = std::max(h.CoefCPPUmax, c);
      if (traza) aviso(core::fmt("(3X,'CoefCPPU =',F10.3,', CoefCPPUmax =',F10.3)", {c, h.CoefCPPUmax}));
    }
  }

  // 13. The population graphs; 14. the report after the last generation.
  if (ventanas_activas()) DibFunsAG(kTodasVentanasAG, "actv");
  if (g == p.MAXGEN && traza) InformeMejorValidoAG();
}

void InformeMejorValidoAG() {
  ParamAG& p = PARAM_AG;
  const bool toef = es_toef();
  core::call_hook(ServiciosInformeProgramaAG().resultados_diseno);
  if (core::STATUS != 0) return;
  if (p.GENFVOPT < 1) {
    aviso(std::string(27, '='));
    aviso("No hay ningún diseño válido"_l1);
    aviso(std::string(27, '='));
    return;
  }
  core::call_hook(core::HOOKS.ProcesarMensaje);
  int nvp = 0, nvg = 0;
  if (core::LECMDE_1("NVP", nvp) != 0 || core::LECMDE_1("NVG", nvg) != 0) return;
  // The stored design evaluated as it is.
  const graphs::HistorialAG& h = graphs::HISTORIAL_AG;
  const std::span<double> x = diseno();
  for (std::size_t k = 0; k < x.size(); ++k)
    x[k] = h.valor(p.GENFVOPT, p.POSFVOPT, static_cast<int>(k + 1));
  p.IPOBACT = p.POSFVOPT;
  const EvaluacionAG r = ag_EvalIndiv(p.POSFVOPT, x);
  // A stop request or a failure ends the report.
  if (detiene()) return;
  if (ventanas_activas()) DibFunsAG(kTodasVentanasAG, "actv");
  if (detiene()) return;

  aviso("");
  aviso(std::string(35, '='));
  aviso("Resultados del diseño óptimo válido"_l1);
  aviso(std::string(35, '='));
  aviso(core::fmt("('Generación: ',I4,', individuo: ',I4)"_l1, {p.GENFVOPT, p.POSFVOPT}));
  aviso(core::fmt("('Función objetivo= ',F10.3)"_l1, {r.fobj}));
  aviso(core::fmt("('Media de Funciones objetivo= ',F10.3)", {p.FVMEDIAGEN}));
  const Figuras T = figuras(kFamT), E = figuras(kFamE), D = figuras(kFamD), U = figuras(kFamU);
  if (toef) {
    aviso(core::fmt("(4X,'   PT=',F10.6,'   PE=',F10.6,'   PD =',F10.6)", {r.PT, r.PE, r.PD}));
    aviso(core::fmt("(4X,' RMVT(',I4,') =',F10.6,' RMVE(',I4,') =',F10.6,' RMVD(',I4,') =',F10.6)",
                    {T.irmv, T.rmv, E.irmv, E.rmv, D.irmv, D.rmv}));
    aviso(core::fmt("(4X,' SRVT(',I4,') =',F10.6,' SRVE(',I4,') =',F10.6,' SRVD(',I4,') =',F10.6)",
                    {T.nsrv, T.srv, E.nsrv, E.srv, D.nsrv, D.srv}));
  } else {
    aviso(core::fmt("(4X,' RMVU =',F10.6,' SRVU =',F10.6,' PU =',F12.3)", {U.rmv, U.srv, r.PU}));
  }
  aviso(core::fmt("('Fp =  ',F12.3)", {r.Fp}));
  aviso(core::fmt("('Fv =  ',F12.3)", {p.FVOPT}));

  if (!design::existe("TXVD") || !design::existe("VDIS")) return;
  design::Arreglo txvd, vdis;
  if (!design::busca_arreglo("TXVD", txvd) || !design::busca_arreglo("VDIS", vdis)) return;
  const auto nombre = [&](int k) {
    return k >= 1 && static_cast<std::size_t>(k) <= txvd.size() ? design::lee_texto(txvd.pos, 8, k)
                                                                 : std::string(8, ' ');
  };
  if (core::padded(input::ParamsCP.IDPU, 4).substr(0, 4) == "VA10")
    aviso(core::fmt("('Peso =',F12.3)", {problems::PARAMETROS_VA10.peso}));
  const auto xv = [&](int k) { return k >= 1 && k <= static_cast<int>(x.size()) ? x[static_cast<std::size_t>(k - 1)] : 0.0; };
  const auto entradas = [&](int desde, int n) {
    std::vector<std::string> e;
    for (int k = desde + 1; k <= desde + n; ++k)
      e.push_back(core::fmt("(3X,A4,'= ',F8.3)", {nombre(k).substr(0, 4), xv(k)}));
    return e;
  };
  if (nvp > 0) {
    aviso("Variables de propiedades");
    aviso(std::string(24, '='));
    tabla_variables(entradas(0, nvp));
  }
  if (nvg > 0) {
    aviso("Variables de geometría"_l1);
    aviso(std::string(22, '='));
    tabla_variables(entradas(nvp, nvg));
  }
  int m = 0;
  if (!toef && variables_usuario(m) && m > 0) {
    aviso(std::string(20, ' '));
    aviso("Variables de usuario");
    aviso(std::string(20, '='));
    std::vector<std::string> e;
    for (int k = 1; k <= m; ++k) {
      const double v = static_cast<std::size_t>(k) <= vdis.size() ? core::DA(vdis.pos)[k - 1] : 0.0;
      e.push_back("   " + std::string(core::trimmed(nombre(k))) + core::fmt("('=',F10.3)", {v}));
    }
    tabla_variables(e);
  }
}

}  // namespace genetic

// The constraint penalties of the genetic algorithm: ag_restX, ag_restU and
// the check of their settings before a run.
#include "genetic/ga/penalties.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "genetic/ga/coding.hpp"
#include "genetic/ga/param_ag.hpp"

namespace genetic {

using namespace core::literals;

namespace {

// Notices of the per-element penalty, each given once per run.
struct AvisosPenalizacion {
  bool pandeo = false, esbeltez = false, desplazamiento = false, tension = false;
};
// These flags live as long as the program, so a notice shown in one run stays silent in the next
// unless ReiniciaAvisosPenalizacionAG clears them.
AvisosPenalizacion g_avisos;

void aviso(std::string_view mode, std::vector<std::string> lines, int width) {
  for (std::string& l : lines) l = core::padded(l, static_cast<std::size_t>(width));
  core::AVISOS(mode, lines, width, static_cast<int>(lines.size()));
}

// The amplification factor a(g) of a constraint value.
double amplificacion(double g, double TOL, double TOLG) {
  // The factor is piecewise linear in -g. With TOLG 0.01, TOLCP1 0.11 and FACCP1 2, g = -0.06
  // gives 1 + 0.05 * 1 / 0.1 = 1.5. TOLCP1 must differ from TOLG unless FACCP1 is 1.
  const ParamAG& p = PARAM_AG;
  if (g >= -TOL) return 1.0;
  // With a factor of 1 a band adds nothing (and its width may be 0).
  if (g >= -p.TOLCP1)
    return p.FACCP1 == 1.0 ? 1.0 : 1.0 + (-g - TOLG) * (p.FACCP1 - 1.0) / (p.TOLCP1 - TOLG);
  // The second slope has no ceiling: beyond TOLCP2 the factor keeps growing at the same rate. With
  // TOLCP1 0.11, TOLCP2 0.21 and factors 2 and 4, g = -0.16 gives 3 and g = -0.31 gives 6.
  return p.FACCP2 == p.FACCP1 ? p.FACCP1
                              : p.FACCP1 + (-g - p.TOLCP1) * (p.FACCP2 - p.FACCP1) / (p.TOLCP2 - p.TOLCP1);
}

// The comparison is exact, including case, so a setting has to arrive as four characters; the
// check before the run pads it first.
bool forma_valida(std::string_view forma) {
  return forma == "RepB" || forma == "Coef" || forma == "Fobj" || forma == "Fopt";
}
// Only the first three characters decide, so the blank that pads the setting to four does no harm.
bool medida_valida(std::string_view medida) {
  const std::string_view m = medida.substr(0, std::min<std::size_t>(3, medida.size()));
  return m == "RMV" || m == "SRV";
}

// The exponent n of the element's area in its constraint; an element kind
// or method without a rule keeps the linear relation (n = 1) after its
// notice, given once per run.
double exponente_area(std::string_view familia, int t, std::string_view clase, std::string_view metodo,
                      std::string_view serie, ConsultasAG& q) {
  // A series without an exponent for the property yields 0, which inversa turns into the linear n
  // = 1 instead of dividing by zero.
  const auto x_de = [&](std::string_view propiedad) {
    double x = 0.0;
    return q.exponente(serie, propiedad, x) ? x : 0.0;
  };
  const auto inversa = [](double x, double num) { return x != 0.0 ? num / x : 1.0; };
  if (familia == "ResT") {
    if (clase == "TENS") return t == 2 ? inversa(x_de("Wz  "), 1.0) : 1.0;
    if (clase == "PAND") {
      if (metodo == "PANE" || metodo == "PANW") return inversa(x_de("Iz  "), 1.0);
      if (!g_avisos.pandeo) {
        g_avisos.pandeo = true;
        core::AVISOS_T("ATENCION", std::string("Rest. pandeo /") + std::string(metodo) + "/ no implementado para AG");
      }
      return 1.0;
    }
    if (!g_avisos.tension) {
      g_avisos.tension = true;
      core::AVISOS_T("ATENCION", std::string("Rest. tensión /"_l1) + std::string(clase) + "/ no implementado para AG");
    }
    return 1.0;
  }
  if (familia == "ResE") {
    if (metodo == "NORM") {
      const double x = x_de("Iz  ");
      // An exponent of 1 would divide by zero and falls back to the linear relation. Otherwise x =
      // 2 gives n = 2 and x = 3 gives n = 1.
      return x != 1.0 ? 2.0 / (x - 1.0) : 1.0;
    }
    if (!g_avisos.esbeltez) {
      g_avisos.esbeltez = true;
      core::AVISOS_T("ATENCION", std::string("Rest. esbeltez /") + std::string(metodo) + "/ no implementado para AG");
    }
    return 1.0;
  }
  // ResD.
  if (t == 3) {
    if (!g_avisos.desplazamiento) {
      g_avisos.desplazamiento = true;
      core::AVISOS_T("ATENCION", "Rest. desplazamiento no implementada para TP o DP en AG");
    }
    return 1.0;
  }
  return t == 2 ? inversa(x_de("Iz  "), 1.0) : 1.0;
}

// The per-element penalty (form "RepB"); false when a service failed.
bool por_barra(const FamiliaAG& f, std::span<const double> GAMP, EstadoFamiliaAG& s, std::span<double> PELEM,
               ConsultasAG& q) {
  // Works bar by bar and writes the material to add into PELEM, while s collects the violation
  // count, sum and minimum. A false return can leave both half filled; ag_restX then sets STATUS 1
  // and skips the scaling.
  const ParamAG& p = PARAM_AG;
  const int ne = static_cast<int>(PELEM.size());
  const bool T = f.nombre == "ResT", E = f.nombre == "ResE", D = f.nombre == "ResD";
  // 1. Energy weighting: the inverse of the area-weighted mean energy density.
  const bool energia = (T && p.AJUSTEDEDN_T) || (D && p.AJUSTEDEDN_D);
  double W = 0.0;
  if (energia) {
    double sa = 0.0, sda = 0.0;
    for (int e = 1; e <= ne; ++e) {
      double a = 0.0, d = 0.0;
      if (!q.area(e, a) || !q.densidad_energia(e, d)) return false;
      sa += a;
      sda += d * a;
    }
    // Multiplying by W makes a density relative to the mean. Areas 1 and 3 with densities 2 and 4
    // give W = 4 / 14, so a bar at the mean density 3.5 keeps its constraint value. With no energy
    // at all W is 0 and every weighted value vanishes.
    W = sda != 0.0 ? sa / sda : 0.0;
  }
  // 2. Displacements: the family's count from its constraints.
  if (D) {
    // Counted here once because all bars share the same displacement minimum; counting inside the
    // element loop would repeat each violation for every bar.
    for (double g : GAMP) {
      if (g < -s.TOLG) ++s.NVIOL;
      if (g < 0.0) s.GNEG += g;
      s.GMIN = std::min(s.GMIN, g);
    }
  }
  // With fewer property sets than elements a bar takes the smallest stress
  // value of its property set: each set's minimum found in one pass over
  // the elements, not one pass per element.
  const bool por_propiedad = T && q.num_propiedades() != ne;
  // Being static, these buffers are shared by all calls, so two evaluations must not run at the
  // same time. The assign calls below clear what the previous one left.
  static std::vector<double> minimo_grupo;  // kept from one evaluation to the next
  static std::vector<int> grupo;
  if (por_propiedad) {
    minimo_grupo.assign(static_cast<std::size_t>(std::max(0, q.num_propiedades())) + 1, 1.0e20);
    grupo.assign(static_cast<std::size_t>(ne) + 1, 0);
    for (int e = 1; e <= ne; ++e) {
      int k = 0, kpg = 0;
      double v = 0.0;
      if (!q.restriccion('T', e, k)) return false;
      if (k == 0) continue;
      if (!q.propiedad(e, kpg) || !q.minimo_elemento('T', e, v)) return false;
      // Set numbers start at 1 and index minimo_grupo directly; entry 0 is unused. A number
      // outside the table counts as a failed service rather than writing out of bounds.
      if (kpg < 1 || kpg >= static_cast<int>(minimo_grupo.size())) return false;
      grupo[static_cast<std::size_t>(e)] = kpg;
      double& m = minimo_grupo[static_cast<std::size_t>(kpg)];
      m = std::min(m, v);
    }
  }
  // The discretisation type of the first parameter decides for all bars.
  const bool discreto = !p.TDISAG[0].starts_with("No") && !core::same_text(p.TDISAG[0], "CONT");
  std::string clase, metodo, serie;
  // 3. Each element.
  for (int e = 1; e <= ne; ++e) {
    int t = 0;
    if (!q.tipo_elemento(e, t)) return false;
    double v = 0.0;
    clase.clear();
    metodo.clear();
    if (T || E) {
      int k = 0;
      if (!q.restriccion(T ? 'T' : 'E', e, k)) return false;
      if (k == 0) continue;
      if (T) {
        if (!q.clase_tension(k, clase)) return false;
        if (clase == "PAND" && !q.metodo_pandeo(k, metodo)) return false;
        if (por_propiedad) {
          v = minimo_grupo[static_cast<std::size_t>(grupo[static_cast<std::size_t>(e)])];
        } else if (!q.minimo_elemento('T', e, v)) {
          return false;
        }
      } else {
        if (!q.metodo_esbeltez(k, metodo) || !q.minimo_elemento('E', e, v)) return false;
      }
    } else {
      // Each bar starts from the worst displacement value, and IMIN is just a mark that it exceeds
      // the tolerance, not the position of a constraint.
      v = s.GMIN;
      if (s.GMIN < -s.TOLG) s.IMIN = 1;
    }
    if (energia) {
      double d = 0.0;
      if (!q.densidad_energia(e, d)) return false;
      v = d * v * W;
    }
    // A bar skipped here, or above for lack of a constraint, keeps the PELEM entry the caller
    // supplied, and the later scaling still multiplies it. Entries must therefore hold a
    // meaningful value, such as 0, before the call.
    if (v > -s.TOLG) continue;
    if (T || E) {
      if (v < -s.TOLG) ++s.NVIOL;
      if (v < 0.0) s.GNEG += v;
      s.GMIN = std::min(s.GMIN, v);
      // Tested after the minimum is updated, so it holds when this bar sets or equals the minimum;
      // among equal bars the last one is kept.
      if (v == s.GMIN) s.IMIN = e;
    }
    double rho = 0.0, L = 0.0, A = 0.0;
    if (!q.densidad(e, rho) || !q.longitud(e, L) || !q.area(e, A)) return false;
    if (!q.serie(e, serie)) serie = "    ";
    const double n = exponente_area(f.nombre, t, clase, metodo, serie, q);
    const double va = v * amplificacion(v, f.TOL, s.TOLG);
    // d is the relative increase of area that would cure the violation. With va = -0.21 and n =
    // 0.5, 1.21^0.5 - 1 = 0.1, that is 10 % more area.
    double d = std::pow(1.0 - va, n) - 1.0;
    const double Ap = (1.0 + d) * A;
    double U = 0.0;
    // An area above the upper bound cannot be reached, so d is raised further: needing 12 with a
    // bound of 10 multiplies it by 1.2^1.1, about 1.22.
    if (q.cota_superior(e, U) && U > 0.0 && Ap > U) d *= std::pow(Ap / U, 1.1);
    if (discreto) {
      // A type the conversion does not know leaves the area as it is.
      double w = (1.0 + d) * A, wmax = 0.0;
      int flag = 0;
      ConvVB_VD(0, 0, p.TDISAG[0], (1.0 + d) * A, w, flag, wmax, "REAL");
      if (flag == 0 && A != 0.0) {
        // The increase is measured again from the converted area. With A = 10 and d = 0.1 the bar
        // asks for 11; if the conversion gives 12, d becomes 0.2.
        d = w / A - 1.0;
      } else if (flag == 1 && wmax != 0.0) {
        // Here d grows by the ratio of the wanted area to wmax: A = 10, d = 0.5 and wmax = 12 give
        // 0.5 * 15 / 12 = 0.625.
        d = d * ((1.0 + d) * A) / wmax;
      }
    }
    PELEM[static_cast<std::size_t>(e - 1)] = rho * L * A * d;
  }
  // 4.
  if (ne > 0) {
    const double c = std::pow(f.FAC, p.EXPF);
    for (double& x : PELEM) x *= c;
  }
  return true;
}

}  // namespace

void ReiniciaAvisosPenalizacionAG() { g_avisos = {}; }

// Stops at the first bad setting, with STATUS and result 10. The ranges of TIPOPEN do not overlap:
// user constraints need 0 to 2, families with a form other than "RepB" need -2 or -1.
int CompruebaPenalizacionesAG(bool toef, const int (&nr)[3]) {
  const ParamAG& p = PARAM_AG;
  if (!toef) {
    if (p.TIPOPEN >= 0 && p.TIPOPEN <= 2) return 0;
    aviso("ATENCION",
          {core::fmt("('En Ag_RestU. Tipo de penalización ',I2,' no válido')"_l1, {p.TIPOPEN}), std::string("   Tipos válidos: 0 1 y 2"_l1)},
          60);
    core::STATUS = 10;
    return 10;
  }
  const std::string* formas[3] = {&p.TIPOFT, &p.TIPOFE, &p.TIPOFD};
  const std::string* medidas[3] = {&p.TIPORT, &p.TIPORE, &p.TIPORD};
  for (int k = 0; k < 3; ++k) {
    // nr follows the order T, E, D of the two tables. A family without constraints is skipped, so
    // its settings may stay blank.
    if (nr[k] <= 0) continue;
    const std::string forma = core::padded(*formas[k], 4);
    if (!forma_valida(forma)) {
      const std::string shown = core::trimmed(forma).empty() ? "bbbb" : forma;
      aviso("ATENCION",
            {"En Ag_RestX", std::string("Tipo penalización *"_l1) + shown + std::string("* no válido"_l1),
             std::string("   Tipos válidos: RepB, Coef, Fobj, Fopt"_l1)},
            60);
      core::STATUS = 10;
      return 10;
    }
    // The penalty per bar uses neither the measure nor TIPOPEN, so neither is checked for it.
    if (forma == "RepB") continue;
    const std::string medida = core::padded(*medidas[k], 4);
    if (!medida_valida(medida)) {
      const std::string shown = core::trimmed(medida).empty() ? "bbbb" : medida;
      aviso("ATENCION",
            {std::string("En Ag_RestX. Tipo restricción "_l1) + shown + std::string(" no válido"_l1),
             std::string("   Tipos válidos: RMV y SRV"_l1)},
            60);
      core::STATUS = 10;
      return 10;
    }
    if (p.TIPOPEN != -2 && p.TIPOPEN != -1) {
      aviso("ATENCION",
            {core::fmt("('En Ag_RestX. Tipo penalización ',I2,' no válido')"_l1, {p.TIPOPEN}), std::string("   Tipos válidos: -2 -1"_l1)},
            60);
      core::STATUS = 10;
      return 10;
    }
  }
  return 0;
}

void ag_restX(const FamiliaAG& f, std::span<const double> G, double fobj, double FOPTREF, int NUEVAGEN,
              EstadoFamiliaAG& s, double& P, std::span<double> GAMP, std::span<double> PELEM, ConsultasAG& q) {
  // Depending on the form, either P or PELEM is computed; the other keeps the caller's content,
  // yet both pass through the final scaling. GAMP needs room for at least G.size() values. The
  // early returns leave the coefficients in s unchanged.
  const ParamAG& p = PARAM_AG;
  const auto NR = static_cast<int>(G.size());
  // 1. The tolerance of the generation: wider in the early generations.
  const float q_gen = static_cast<float>(p.IGEN) / static_cast<float>(p.MAXGEN > 0 ? p.MAXGEN : 1);
  // With TOL 0.01 and ALFA 2 the tolerance is about 0.074 at generation 0 and shrinks to 0.01 at
  // MAXGEN.
  s.TOLG = f.TOL * std::exp(f.ALFA * static_cast<double>(1.0f - q_gen));
  s.GNEG = 0.0;
  s.NVIOL = 0;
  s.GMIN = 0.0;
  // 2. The amplified violations.
  for (int i = 0; i < NR; ++i) {
    const double g = G[static_cast<std::size_t>(i)];
    GAMP[static_cast<std::size_t>(i)] = g * amplificacion(g, f.TOL, s.TOLG);
  }
  // 3. The form (checked before the run; a form that slips through ends the process).
  s.IMIN = 0;
  if (!forma_valida(f.forma)) {
    aviso("ATENCION",
          {"En Ag_RestX", std::string("Tipo penalización *"_l1) + std::string(f.forma) + std::string("* no válido"_l1),
           std::string("   Tipos válidos: RepB, Coef, Fobj, Fopt"_l1)},
          60);
    core::STATUS = 10;
    return;
  }
  const std::span<const double> gamp = GAMP.first(static_cast<std::size_t>(NR));
  if (f.forma != "RepB") {
    // 4. The family penalty from one measure of the violated constraints.
    double S = 0.0;
    for (int i = 0; i < NR; ++i) {
      const double g = gamp[static_cast<std::size_t>(i)];
      if (g < 0.0) s.GNEG += g;
      // GNEG takes in every negative value, but the count, sum and minimum start at the fixed
      // tolerance f.TOL; TOLG acts here only through the amplification.
      if (g <= -f.TOL) {
        ++s.NVIOL;
        s.GMIN = std::min(s.GMIN, g);
        S += g;
        if (g == s.GMIN) s.IMIN = i + 1;
      }
    }
    double m = f.medida.starts_with("SRV") ? S : s.GMIN;
    // Keeps SUM - m above zero when SUM is 0 and nothing is violated, so the power below never
    // gets a zero base.
    if (m > -1.0e-12) m = -1.0e-12;
    const double r = f.forma == "Fobj" ? fobj : f.forma == "Fopt" ? FOPTREF : 1.0;
    // With FAC 10, EXPF 1, SUM 1, EXP 2 and m = -0.5 this is 10 * (2.25 - 1) = 12.5. A reference r
    // of 100 then gives 1250 for type -2 and 125000 for type -1; for "Coef" r is 1 and both agree.
    const double base = std::pow(f.FAC, p.EXPF) * (std::pow(f.SUM - m, f.EXP) - f.SUM);
    if (p.TIPOPEN == -2) {
      P = r * base;
    } else if (p.TIPOPEN == -1) {
      P = std::pow(r, f.EXP) * base;
    } else {
      aviso("ATENCION",
            {core::fmt("('En Ag_RestX. Tipo penalización ',I2,' no válido')"_l1, {p.TIPOPEN}), std::string("   Tipos válidos: -2 -1"_l1)},
            60);
      core::STATUS = 10;
      return;
    }
  } else if (!por_barra(f, gamp, s, PELEM, q)) {
    // 5. The penalty per bar.
    core::STATUS = 1;
    core::AVISOS_T("ATENCION_NoA", "** ERROR ** En ag_restX");
    return;
  }
  // 6. The factor of the generation.
  const double fgen =
      p.PEND ? std::pow(1.0 + p.COEFPD * static_cast<double>(p.IGEN) / static_cast<double>(std::max(1, p.MAXGEN)),
                        p.EXPPD)
             : 1.0;
  // 7. The history coefficient.
  if (!p.PENCP) {
    s.COEFHIST = 1.0;
  } else {
    if (p.IGEN == 1) s.COEFHIST = p.CPINI;
    // Coefficients move only on a call flagged as a new generation; otherwise they would change
    // with each individual evaluated.
    if (NUEVAGEN == 1) {
      const auto nota = [&](std::string_view que) {
        if (SalidaAG())
          core::AVISOS_T("SEGUIR", core::fmt("(A,F10.3,' en rests. ',A)", {que, s.COEFHIST, f.nombre}));
      };
      // HISTGEN is a signed counter: -DVINC or lower raises the coefficient, DVINC or higher
      // lowers it, and the reset starts a new wait. DVINC must be positive, or the reset to 0
      // would satisfy the second test at once.
      if (s.HISTGEN <= -p.DVINC) {
        s.COEFHIST = std::min(s.COEFHIST * p.BETA1, p.COEFCPMAX);
        nota("Aumenta pen./historia gens. a ");
        s.HISTGEN = 0;
      }
      if (s.HISTGEN >= p.DVINC) {
        s.COEFHIST = std::max(s.COEFHIST / p.BETA2, p.COEFCPMIN);
        nota("Reduce pen./historia gens. a ");
        s.HISTGEN = 0;
      }
    }
  }
  // 8. The population coefficient.
  if (!p.PENCPP) {
    s.COEFPOB = 1.0;
  } else {
    if (p.IGEN == 1) s.COEFPOB = 1.0;
    if (NUEVAGEN == 1) {
      const double v = s.PORINV / 100.0;  // fraction of invalid individuals
      double fac = 1.0;
      std::string_view que = " Estable:    f_Djk= ";
      if (!p.PORVALDIN) {
        // The limits for valid individuals are turned into limits for invalid ones. With PORINFVAL
        // 0.3, PORSUPVAL 0.7 and ALPHA0 0.5, v = 0.9 exceeds lo = 0.7 and gives 1.1, v = 0.1 gives
        // 0.9, and anything from 0.3 to 0.7 leaves the coefficient alone.
        const double lo = 1.0 - p.PORINFVAL, hi = 1.0 - p.PORSUPVAL;
        if (v > lo) {
          fac = 1.0 + p.ALPHA0 * (v - lo);
          que = " Presión:    f_Djk= "_l1;
        } else if (v < hi) {
          fac = 1.0 - p.ALPHA0 * (hi - v);
          que = " Relajación: f_Djk= "_l1;
        }
      } else {
        // The target share of valid individuals moves from PORINFVAL to
        // PORSUPVAL over the run; outside a band of width BANDA around it
        // the coefficient follows the deviation.
        const double t = p.PORINFVAL + (p.PORSUPVAL - p.PORINFVAL) * static_cast<double>(p.IGEN) /
                                           static_cast<double>(std::max(1, p.MAXGEN));
        // Halfway from 0.3 to 0.7 the target t is 0.5; v = 0.8 then deviates by 0.3, and with
        // BANDA 0.2 and ALPHA0 0.5 the factor is 1.15.
        const double dev = v - (1.0 - t);
        if (std::abs(dev) > 0.5 * p.BANDA) {
          fac = 1.0 + p.ALPHA0 * dev;
          que = dev > 0.0 ? " Presión:    f_Djk= "_l1 : " Relajación: f_Djk= "_l1;
        }
      }
      s.COEFPOB = std::max(std::min(s.COEFPOB * fac, p.COEFCPPMAX), p.COEFCPPMIN);
      if (SalidaAG())
        core::AVISOS_T("SEGUIR", core::fmt("(A4,' Vjk=',F6.3,A,F6.3,' Djk= ',F6.3)", {f.nombre, v, que, fac, s.COEFPOB}));
    }
  }
  // 9. The final scaling.
  const double c = fgen * s.COEFHIST * s.COEFPOB;
  // The division turns the total into a mean per violation; the test on NVIOL avoids dividing by
  // zero.
  const bool divide = f.DIVREST && s.NVIOL > 0;
  const double dv = divide ? static_cast<double>(s.NVIOL) : 1.0;
  P = P * c / dv;
  for (double& x : PELEM) x = x * c / dv;
}

void ag_restU(std::span<const double> G, int& HISTGEN, double& PU, int NUEVAGEN, int& NVIOL, int& IMIN,
              double PORINV) {
  // The coefficients stay in RESTU_AG between calls, so the result depends on the earlier calls of
  // the run. PU, NVIOL and IMIN are left unset when there are too many constraints.
  const ParamAG& p = PARAM_AG;
  EstadoRestU& u = RESTU_AG;
  // 1. The history coefficient.
  if (!p.PENCP) {
    u.COEFHIST = 1.0;
  } else {
    if (p.IGEN == 1) u.COEFHIST = p.CPINI;
    if (NUEVAGEN == 1) {
      if (HISTGEN <= -p.DVINC) {
        u.COEFHIST *= p.BETA1;
        HISTGEN = 0;
      }
      if (HISTGEN >= p.DVINC) {
        // The floor is 1 here and the increase above has no ceiling, whereas ag_restX limits both
        // through COEFCPMIN and COEFCPMAX.
        u.COEFHIST = std::max(u.COEFHIST / p.BETA2, 1.0);
        HISTGEN = 0;
      }
    }
  }
  // 2.
  const auto nru = static_cast<int>(G.size());
  // Has to come before the copy into u.GU, which does no size test of its own.
  if (nru > kMaxRestAG) {
    aviso("ATENCION_NoA",
          {std::string("Excedido el número máximo de restricciones"_l1),
           core::fmt("(' núm. actual = ',I4,' > núm. máximo = ',I4)"_l1, {nru, kMaxRestAG})},
          50);
    core::STATUS = 1;
    core::AVISOS_T("ATENCION", "En evaluación de restricciones de usuario (ag_restU)"_l1);
    return;
  }
  // 3.
  if (!p.PENCPP || p.IGEN == 1) u.COEFPOB = 1.0;
  // 4. The penalty: a power of each violation.
  std::copy(G.begin(), G.end(), u.GU.begin());
  NVIOL = 0;
  u.GUMIN = u.GUSUM = 0.0;
  IMIN = 0;
  double S = 0.0;
  for (int i = 1; i <= nru; ++i) {
    const double g = G[static_cast<std::size_t>(i - 1)];
    // No tolerance applies: any negative value is a violation. Written this way, the test also
    // skips a NaN.
    if (!(g < 0.0)) continue;
    ++NVIOL;
    // The strict comparison keeps the first of equal minima; IMIN is 1-based and stays 0 without
    // violations.
    if (g < u.GUMIN) {
      IMIN = i;
      u.GUMIN = g;
    }
    u.GUSUM += g;
    // For a = 0.1, FACU 1000, EXPU 2 and FVOPT 50, type 0 adds 10, type 1 adds 500 and type 2 adds
    // 25000.
    const double a = std::abs(g);
    // The penalty type was checked before the run: another value adds nothing.
    if (p.TIPOPEN == 0) S += p.FACU * std::pow(a, p.EXPU);
    else if (p.TIPOPEN == 1) S += p.FACU * p.FVOPT * std::pow(a, p.EXPU);
    else if (p.TIPOPEN == 2) S += p.FACU * std::pow(a * p.FVOPT, p.EXPU);
  }
  // 5.
  PU = u.COEFHIST * u.COEFPOB * S;
  if (p.DIVRESTU && NVIOL > 0) PU /= NVIOL;
  // 6. The population coefficient, at the report's re-evaluation of the best.
  if (p.PENCPP && p.IGEN > 1 && p.IPOBACT < 0) {
    // Here v is the share of valid individuals, the opposite of v in ag_restX. PU is already
    // computed, so a changed coefficient first acts in a later call.
    const double v = 1.0 - PORINV / 100.0;
    std::string_view que;
    if (v > p.PORSUPVAL) {
      u.COEFPOB /= p.BETA2;
      que = " % Disminuye pen_pob a ";
    } else if (v < p.PORINFVAL) {
      u.COEFPOB *= p.BETA1;
      que = " % Aumenta pen_pob a ";
    }
    if (!que.empty())
      core::AVISOS_T("SEGUIR", core::fmt("('   porvalU=',F5.1,A,F10.3,' en restU')", {100.0 * v, que, u.COEFPOB}));
  }
}

}  // namespace genetic

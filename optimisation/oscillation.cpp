// The oscillation control: MOSCILA, EOSCILA and OSCILA.
#include "optimisation/oscillation.hpp"

#include <array>
#include <string>
#include <vector>

#include "core/notices.hpp"
#include "core/number_text.hpp"
#include "design/variable_info.hpp"
#include "dialogs/boxes/boxes.hpp"
#include "optimisation/element_queries.hpp"
#include "optimisation/method_state.hpp"
#include "optimisation/pool_access.hpp"
#include "optimisation/violation_check.hpp"

namespace optimisation {

using design::Arreglo;
using design::busca_arreglo;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i - 1); }

// A swing: the two successive differences of opposite signs.
bool oscila(double now, double last, double before) {
  // For the values 1, 3, 2 (before, last, now) d2 = -2 and d1 = 1, which is a swing; for 1, 3, 3
  // d1 = 0 and there is none.
  const double d1 = last - now, d2 = before - last;
  return (d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0);
}

// The line that names the subject of the swing, width characters.
std::string linea_sujeto(int width, bool automatic, int variable, int constraint) {
  std::string l = core::padded("Oscilaciones en ", static_cast<std::size_t>(width));
  // Columns count from 1, and each text replaces exactly as many characters as it has, so the line
  // keeps its width.
  const auto pon = [&](int column, std::string_view text) { l.replace(static_cast<std::size_t>(column - 1), text.size(), text); };
  // The line names one subject: a constraint goes before a variable, and the objective is named
  // when both indices are 0. In the 40-character form "restricciones (" fills columns 17 to 31,
  // the number 32 to 39 and the closing bracket column 40.
  if (constraint != 0) {
    pon(17, automatic ? "rest. (" : "restricciones (");
    const int from = automatic ? 24 : 32, to = automatic ? 29 : 39;
    core::eslii(constraint, from, to - from + 1, l, "D");
    pon(to + 1, ")");
  } else if (variable != 0) {
    pon(17, "variable (");
    const int to = automatic ? 29 : 31;
    core::eslii(variable, 27, to - 26, l, "D");
    pon(to + 1, ")");
  } else {
    pon(17, automatic ? "Func. Objetivo" : "Funcion Objetivo");
  }
  return l;
}

// The line that says whether the design is valid: the largest violation w
// in columns 25 to last - 1 and ")" in column last.
std::string linea_diseno(int width, bool violated, double w, int last) {
  if (!violated) return core::padded("Diseno SI valido.", static_cast<std::size_t>(width));
  std::string l = core::padded("Diseno NO valido. (Maxv=", static_cast<std::size_t>(width));
  core::eslir(static_cast<float>(w), 25, last - 25, 4, l, "D");
  l[static_cast<std::size_t>(last - 1)] = ')';
  return l;
}

}  // namespace

void OSCILA(double f, std::span<const double> vd, std::span<const std::int32_t> rd, const RegistrosOscilacion& r,
            int L, int& objective, int& variable, int& constraint) {
  EstadoMetodos& s = ESTADO_METODOS;
  // The counter holds an unbroken run: one cycle without a swing sets it back to 0. The test comes
  // before the shift because it needs both old values, and the older one is shifted first or the
  // previous objective would be lost.
  s.OscilacionesObjetivo = oscila(f, s.ObjetivoAnterior, s.ObjetivoPenultimo) ? s.OscilacionesObjetivo + 1 : 0;
  s.ObjetivoPenultimo = s.ObjetivoAnterior;
  s.ObjetivoAnterior = f;

  const auto ld = static_cast<std::size_t>(r.ld_vd);
  for (int i = 1; i <= r.nvd; ++i) {
    // The record is stored by columns, so the value before the last lies ld elements further on.
    // Both are references, and the shift at the end of the loop updates the record in place.
    double& last = r.VD_OLD[at(i)];
    double& before = r.VD_OLD[at(i) + ld];
    const double v = vd[at(i)];
    r.OSVD[at(i)] = oscila(v, last, before) ? r.OSVD[at(i)] + 1 : 0;
    before = last;
    last = v;
  }
  for (int j = 1; j <= r.nrd; ++j) {
    // One old state is enough here, since a change between two cycles already counts. The
    // comparison must come before the stored state is overwritten.
    r.OSRD[at(j)] = rd[at(j)] != r.RD_OLD[at(j)] ? r.OSRD[at(j)] + 1 : 0;
    r.RD_OLD[at(j)] = rd[at(j)];
  }

  // The comparison is strict: with L = 4 the flag rises at the fifth swing in a row, and with L =
  // 0 at the first.
  objective = s.OscilacionesObjetivo > L ? 1 : 0;
  variable = constraint = 0;
  for (int i = 1; i <= r.nvd; ++i)
    if (r.OSVD[at(i)] > L) variable = i;
  for (int j = 1; j <= r.nrd; ++j)
    if (r.OSRD[at(j)] > L) constraint = j;
}

void EOSCILA(int& objective, int& variable, int& constraint, int start, int limit) {
  objective = variable = constraint = 0;
  std::string coos;
  if (!texto("COOS", 4, coos)) return void(fatal("EOSCILA"));
  // With the control off the three results stay 0 and the records are not looked for, so they need
  // to exist only when COOS is "SI".
  if (core::trimmed(coos) != "SI") return;
  EstadoMetodos& s = ESTADO_METODOS;
  Arreglo osvd, vd_old, osrd, rd_old;
  if (!busca_arreglo("OSVD", osvd) || !busca_arreglo("VD_OLD", vd_old) || !busca_arreglo("OSRD", osrd) ||
      !busca_arreglo("RD_OLD", rd_old) || vd_old.nc * vd_old.np < 2)
    return void(fatal("EOSCILA"));
  // The start of a run clears the counters and settles the limit. The limit is kept in
  // ESTADO_METODOS because the later cycle calls use that stored value.
  if (start != 0) {
    int maxos = 0;
    if (!entero("MAXOS", maxos)) return void(fatal("EOSCILA"));
    s.OscilacionesObjetivo = 0;
    s.LimiteOscilaciones = maxos >= 0 ? maxos : limit;
    std::fill_n(core::IA(osvd.pos), osvd.size(), 0);
    std::fill_n(core::IA(osrd.pos), osrd.size(), 0);
    return;
  }

  int nvd = 0, nrd = 0;
  double d = 0.0;
  std::string c;
  // OSCILA indexes the records without checking, so their sizes are compared here with the current
  // numbers of variables and constraints.
  if (design::INF_VARS(0, "NVD ", nvd, d, c) != 0 || !restriccion_entero(0, 0, "NRD ", nrd) ||
      static_cast<int>(osvd.size()) < nvd || vd_old.nf < nvd || static_cast<int>(osrd.size()) < nrd ||
      static_cast<int>(rd_old.size()) < nrd)
    return void(fatal("EOSCILA"));
  double f = 0.0;
  if (!doble("FOBJ", f)) return void(fatal("OSCILA"));
  // The current values go into local vectors first, so that all the queries are over before views
  // into the pool are built.
  std::vector<double> vd(static_cast<std::size_t>(std::max(0, nvd)));
  std::vector<std::int32_t> rd(static_cast<std::size_t>(std::max(0, nrd)));
  for (int i = 1; i <= nvd; ++i) {
    int unused = 0;
    if (design::INF_VARS(i, "VDIS", unused, vd[at(i)], c) != 0) return void(fatal("OSCILA"));
  }
  for (int j = 1; j <= nrd; ++j) {
    int state = 0;
    if (!restriccion_entero(j, 0, "ESTA", state)) return void(fatal("OSCILA"));
    rd[at(j)] = state;
  }
  // The service may have moved the records while it answered.
  if (!busca_arreglo("OSVD", osvd) || !busca_arreglo("VD_OLD", vd_old) || !busca_arreglo("OSRD", osrd) ||
      !busca_arreglo("RD_OLD", rd_old))
    return void(fatal("OSCILA"));
  // The leading dimension is the number of rows of VD_OLD, which may be larger than nvd; the
  // second column is found with it and not with nvd.
  const RegistrosOscilacion r{.nvd = nvd,
                              .nrd = nrd,
                              .OSVD = {core::IA(osvd.pos), osvd.size()},
                              .VD_OLD = {core::DA(vd_old.pos), vd_old.size()},
                              .ld_vd = vd_old.nf,
                              .OSRD = {core::IA(osrd.pos), osrd.size()},
                              .RD_OLD = {core::IA(rd_old.pos), rd_old.size()}};
  OSCILA(f, vd, rd, r, s.LimiteOscilaciones, objective, variable, constraint);
}

void MOSCILA(int start, int limit, int& code) {
  code = 0;
  int objective = 0, variable = 0, constraint = 0;
  EOSCILA(objective, variable, constraint, start, limit);
  // A start call also leaves here with code 0, because EOSCILA then returns its three results as
  // 0.
  if (core::STATUS != 0 || (objective == 0 && variable == 0 && constraint == 0)) return;

  int violated = 0, stop = 0;
  double worst = 0.0;
  MREVRE(violated, stop, worst);
  if (core::STATUS != 0) return;
  if (core::FICHSES.IFEVD > 0) core::write_list(core::FICHSES.IFEVD, {" oscilacion. maxvrd=", worst});

  std::string mode;
  if (!texto("MCOOS", 4, mode)) return void(fatal("MOSCILA"));
  const std::string_view m = core::trimmed(mode);
  if (m != "AUTO" && m != "intE") {
    registro(" ** ERROR **");
    registro("    Modo de control de oscilaciones *", mode, "* no valido");
    return void(fatal("MOSCILA"));
  }

  if (m == "AUTO") {
    if (violated == 0) {
      code = 11;
    } else {
      int maxos = 0;
      if (!entero("MAXOS", maxos)) return void(fatal("MOSCILA"));
      const int allowed = maxos >= 0 ? maxos : limit;
      // The count outlasts the call and also rises when the answer is to stop. With MAXOS = 2 and
      // a count of 0, the first two lasting swings of a violated design give 12 and the third
      // gives 13.
      int& granted = ESTADO_METODOS.Continuaciones;
      code = granted < allowed ? 12 : 13;
      ++granted;
    }
    // A routine report: the plain notice, which never ends the program.
    const std::array<std::string, 3> lines{
        linea_sujeto(35, true, variable, constraint), linea_diseno(35, violated != 0, worst, 35),
        core::padded(code == 12 ? "         Sigue el proceso" : "         Fin del proceso", 35)};
    core::AVISOS("ATENCION_NoA", lines, 35, 3);
    return;
  }

  // The validity of the design gives 1 or 2 and the wish to finish adds 20, so a violated design
  // that the user ends gives 22. The flag finish starts false, which means going on.
  code = violated == 0 ? 1 : 2;
  const std::array<std::string, 3> lines{linea_sujeto(40, false, variable, constraint),
                                         linea_diseno(40, violated != 0, worst, 34),
                                         core::padded("Fin de proceso Si/No?", 40)};
  bool finish = false;
  boxes::dia_MensajeLineas(lines, 40, 3, finish);
  if (finish) code += 20;
}

}  // namespace optimisation

// The foundation-action steps of a tower on two foundations ("COSC"): the
// reactions of the perturbed analyses, the foundations' cost, the joint
// gradient.
#include "problems/two_foundations.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_services.hpp"

namespace problems {

using namespace core::literals;

namespace {

// A double array of the current prefix: its values, or false.
bool arreglo(std::string_view name, std::span<double>& values) {
  int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, type, words) != 0) return false;
  // A negative product of the dimensions gives an empty span rather than a huge size.
  values = {core::DA(pos), static_cast<std::size_t>(std::max(0, nf * nc * np))};
  return true;
}

bool ecuaciones(int& neq) {
  double d = 0.0;
  std::string c;
  return model::inf_pc_a(0, "NEQ ", neq, d, c) == 0;
}

int iteracion() { return core::ESTADO_OPTIM.Iteracion; }

// -x, a zero kept a plain zero in the reports.
double opuesto(double x) { return x == 0.0 ? 0.0 : -x; }

// Lines of the evolution file.
void evd(std::string_view format, std::initializer_list<core::FmtArg> items) {
  // Without an evolution file the lines are dropped silently, and the calculation goes on.
  if (core::FICHSES.IFEVD > 0) core::write_fmt(core::FICHSES.IFEVD, format, items);
}
void valores(std::span<const double> v) {
  if (core::FICHSES.IFEVD <= 0 || v.empty()) return;
  std::vector<core::FmtArg> items(v.begin(), v.end());
  core::write_fmt(core::FICHSES.IFEVD, "(1X,6E12.4)", items);
}
void cabecera(std::string_view text) { evd("(/1X,A,I2,A)", {text, iteracion(), ")"}); }

}  // namespace

void DREACS(int step, double factor, int variable, int count) {
  CimentacionesTorre& s = CIMENTACIONES_TORRE;
  s.componentes = kComponentesAcciones;
  int picon = 0, neq = 0;
  std::span<double> CR;
  if (core::BUSCA("ICON", picon) != 0) return core::ErrorIrrecuperable("DREACS");
  // SENCON later uses this count to limit the gradient entries it handles.
  s.variables = core::IA(picon)[2];
  // CR must reach four values past the equations, since the reactions are read from there without
  // further checks.
  if (!ecuaciones(neq) || !arreglo("CR", CR) || CR.size() < static_cast<std::size_t>(neq) + kComponentesAcciones)
    return core::ErrorIrrecuperable("DREACS");

  // Foundation 1 of the report is the second support.
  const std::size_t e = static_cast<std::size_t>(neq);
  // With NEQ = 100, the zero-based entries 102 and 103 become R[0] and R[1], and entries 100 and
  // 101 become R[2] and R[3].
  s.R = {CR[e + 2], CR[e + 3], CR[e], CR[e + 1]};
  // The heading is written once per pass over the variables, at the first forward step. Its costs
  // are the ones stored in the module state before this pass.
  if (step == 1 && variable == 1) {
    for (int k = 0; k < 6; ++k) evd("(A)", {"."});
    evd("(A,I0)", {"ITERACION: ", iteracion()});
    evd("(A)", {"*********"});
    evd("()", {});
    evd("(A,E12.4)", {"   Ftorre= ", s.Ftorre});
    evd("(A,E12.4)", {"   Fcimen= ", s.Fcimen});
    evd("(A,E12.4)", {"   Ftotal= ", s.Ftorre + s.Fcimen});
    evd("()", {});
    evd("(A)", {" Acciones sobre la cimentación (N)"_l1});
    evd("(A)", {" " + std::string(34, '=')});
    evd("(A,E12.4,A,E12.4)", {" Cim. 1 (2): Fx= ", opuesto(s.R[0]), "   Fz= ", opuesto(s.R[1])});
    evd("(A,E12.4,A,E12.4)", {" Cim. 2 (1): Fx= ", opuesto(s.R[2]), "   Fz= ", opuesto(s.R[3])});
    evd("()", {});
    if (count > kVariablesAcciones)
      evd("(A,I0,A,I0)", {" **AVISO** DREACS: acciones derivadas de las ", kVariablesAcciones,
                          " primeras variables de optimización; hay "_l1, count});
  }
  // The reactions in R are already updated for a variable beyond the table; only its column of T
  // is left out.
  if (variable < 1 || variable > kVariablesAcciones) return;
  const std::size_t v = static_cast<std::size_t>(variable - 1);
  // The forward step must come before the backward one of the same variable, as T holds the
  // forward reaction in between. With reactions 10 and then 6 and steps of 0.1 each way, factor is
  // 5 and T becomes (10 - 6) * 5 = 20.
  for (std::size_t k = 0; k < kComponentesAcciones; ++k)
    s.T[k][v] = step == 1 ? s.R[k] : (s.T[k][v] - s.R[k]) * factor;

  // The table is printed once, after the backward step of the last variable it holds: with count =
  // 20 that is variable 17. The rows change sign because the tower's action on a foundation
  // opposes the reaction.
  if (variable == std::min(count, kVariablesAcciones) && step == 2) {
    cabecera("Sensib. (X) Acciones sobre cim. (N) (");
    for (std::size_t k = 0; k < kComponentesAcciones; ++k) {
      std::vector<double> row(v + 1);
      for (std::size_t i = 0; i <= v; ++i) row[i] = opuesto(s.T[k][i]);
      valores(row);
    }
  }
}

void DERCON() {
  std::span<double> DF, SCFO;
  if (!arreglo("DF", DF) || !arreglo("SCFO", SCFO) || SCFO.empty()) return core::ErrorIrrecuperable("DERCON");
  ESTFOB(iteracion());
  SENCON(DF, SCFO[0]);
}

void ESTFOB(int iteration) {
  int neq = 0;
  if (!ecuaciones(neq)) return core::ErrorIrrecuperable("ESTFOB");
  evd("(A)", {" **AVISO**, Hacen falta sensibilidades"});
  evd("(A,I0)", {"            iteracion ", iteration});
  std::span<double> CR;
  if (!arreglo("CR", CR)) return core::ErrorIrrecuperable("ESTFOB");
  // The foundations' sensitivities W come from the foundation program:
  // without them there is no cost of the foundations to estimate.
  evd("(A)", {" ejecutar fenul"});
  core::ErrorIrrecuperable("ESTFOB");
}

void SENCON(std::span<double> DF, double SCFO) {
  const CimentacionesTorre& s = CIMENTACIONES_TORRE;
  // Before DREACS has run, the variable count is 0, so DF is left alone and the tower's and joint
  // gradient blocks have no values.
  const std::size_t n = std::min(DF.size(), static_cast<std::size_t>(std::max(0, s.variables)));
  const std::size_t m = static_cast<std::size_t>(std::clamp(s.componentes, 0, kComponentesAcciones));
  // The lambda reads DF when it is called, so the same code prints the gradient before and after
  // the chain rule. DF stays divided by SCFO: with DF = 2, SCFO = 100, T = 5 and W = 10, DF
  // becomes 2 - 50 / 100 = 1.5, and the printed value goes from 200 to 150.
  const auto escalado = [&] {
    std::vector<double> g(n);
    for (std::size_t i = 0; i < n; ++i) g[i] = DF[i] * SCFO;
    return g;
  };
  cabecera("Sensibilidades (D) F. Obj. Torre  (");
  valores(escalado());
  cabecera("Sensibilidades (P, en N) F. Obj. Cim. (");
  valores(std::span<const double>(s.W.data(), m));
  // The foundation actions are the reactions with their sign changed.
  if (SCFO != 0.0)
    for (std::size_t i = 0; i < std::min(n, static_cast<std::size_t>(kVariablesAcciones)); ++i)
      for (std::size_t k = 0; k < m; ++k) DF[i] -= s.T[k][i] * s.W[k] / SCFO;
  cabecera("Sensibilidades (D) F. Obj. Conj. (");
  valores(escalado());
}

void FOBCON() {
  CimentacionesTorre& s = CIMENTACIONES_TORRE;
  std::span<double> FOBJ;
  if (!arreglo("FOBJ", FOBJ) || FOBJ.empty()) return core::ErrorIrrecuperable("FOBCON");
  // The tower's cost is saved before FOBJ is replaced by the sum, because DREACS reports the two
  // costs separately.
  s.Ftorre = FOBJ[0];
  ESTFOB(iteracion());
  // ESTFOB returns nothing, so STATUS tells whether it failed; FOBJ then keeps the tower's cost
  // alone.
  if (core::STATUS != 0) return;
  FOBJ[0] = s.Ftorre + s.Fcimen;
}

}  // namespace problems

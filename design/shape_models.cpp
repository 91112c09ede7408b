// The shape-model update and its geometric steps: DF_ACTUA, DF_DMOD,
// MACT_PC, MCOOR_PD and MACT_CS with their executors.
#include "design/shape_models.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "design/bsplines.hpp"
#include "design/design_state.hpp"
#include "design/mesh_file.hpp"
#include "design/mesh_replacement.hpp"
#include "design/reader_support.hpp"
#include "design/shape_builtin.hpp"
#include "design/shape_drawing.hpp"
#include "input/problem_control.hpp"
#include "model/info_services.hpp"
#include "model/mesh_driver.hpp"

namespace design {

// False when the array is not found or has fewer than two columns, and v is then left as it was.
// The view points into the pool and holds no copy.
bool busca_puntos(std::string_view name, PuntosPlano& v) {
  Arreglo a;
  if (!busca_arreglo(name, a) || a.nc < 2) return false;
  v = {core::DA(a.pos), a.nf};
  return true;
}

bool busca_tabla(std::string_view name, TablaEnteros& t) {
  Arreglo a;
  if (!busca_arreglo(name, a)) return false;
  t = {core::IA(a.pos), a.nf, a.nc};
  return true;
}

// Writes the three records and returns; ending in the fatal-error report is left to the caller.
// label is printed between the two numbers and brings its own blanks.
void dimension_insuficiente(std::string_view heading, std::string_view what, int capacity, std::string_view label,
                            int needed) {
  error({heading});
  error({"  Dimension de " + std::string(what) + " insuficiente"});
  error({"  Actual ", capacity, label, needed});
}

namespace {

// Point m of a mesh set: 1 COOR_PG, 2 COOR_PS, 3 (and any other) COOR_PD.
PuntosPlano conjunto(int set, PuntosPlano PG, PuntosPlano PS, PuntosPlano PD) {
  return set == 1 ? PG : set == 2 ? PS : PD;
}

// The five records of interpolated points that cannot be computed.
void sin_coordenadas(std::span<const std::int32_t> TPD) {
  // Both numbers are kBarridosPD because this is reached after every allowed sweep was used. The
  // last record lists the TPD flags in row order, 1 for a point computed and 0 for one still
  // waiting.
  error({" **ERROR**"});
  error({"   No se pueden obtener las coordenadas"});
  error({"   Iteraciones realizadas ", kBarridosPD});
  error({"   Numero maximo permitido", kBarridosPD});
  if (core::FICHSES.IFERR > 0) {
    std::vector<core::FmtArg> items{"   Puntos sin coordenadas "};
    for (std::int32_t f : TPD) items.emplace_back(f);
    core::write_record(core::FICHSES.IFERR, core::list_directed(items));
  }
}

bool opcion(char c, std::string_view values) { return values.find(c) != std::string_view::npos; }

// The mesh of the model loaded, to hold the generated one against: its
// counts and, when asked, the node columns of INFE.
struct MallaModelo {
  int nudos = 0, elementos = 0;
  std::vector<std::int32_t> nodos;
};

// The nodes are copied out of the pool, as they are compared after GENMALLA has run. nodos stays
// empty when they are not asked for or INFE cannot be used.
MallaModelo malla_modelo(bool con_nodos) {
  MallaModelo m{core::TAMMODELO.NumNudos, core::TAMMODELO.NumElementos, {}};
  if (!con_nodos) return m;
  model::GuardaPrefijo prefix;
  int flag = 0;
  Arreglo a;
  if (prefix.ok() && prefix.poner(model::ConjuntoComun) == 0 && core::EXISTE("INFE", flag) == 0 && flag == 1 &&
      busca_arreglo("INFE", a) && a.nc > 4) {
    const std::int32_t* p = core::IA(a.pos);
    // Arrays are stored by columns, so the first nc - 4 columns are one block: 100 elements and 7
    // columns give 300 values.
    m.nodos.assign(p, p + static_cast<std::ptrdiff_t>(a.nf) * (a.nc - 4));
  }
  return m;
}

// Whether the generated mesh is the model's (or no model was loaded): the
// same elements on the same nodes at the first generation; later designs
// keep the nodes and elements, while the generator may split a cell along
// its other diagonal, which the analysis model does not follow.
bool misma_malla(const MallaModelo& antes, bool con_nodos) {
  // No nodes means that no model was loaded, and there is nothing to differ from. Otherwise
  // con_nodos must be the value antes was taken with, or a full node list would be compared with
  // an empty one.
  if (antes.nudos == 0) return true;
  const MallaModelo ahora = malla_modelo(con_nodos);
  return ahora.nudos == antes.nudos && ahora.elementos == antes.elementos && ahora.nodos == antes.nodos;
}

// A later design whose mesh is not the model's: the analysis model keeps
// the elements, restraints and loads of the first one.
void malla_cambiada(const MallaModelo& antes) {
  const MallaModelo ahora = malla_modelo(false);
  error({" **ERROR**"});
  error({"   La malla generada no coincide con la del modelo"});
  error({"   Nudos del modelo ", antes.nudos, " generados ", ahora.nudos});
  error({"   Elementos del modelo ", antes.elementos, " generados ", ahora.elementos});
  core::ErrorIrrecuperable("DF_ACTUA");
}

// After the generated mesh replaced the data file's: the program's model,
// the node types and the equation numbering made again from the new
// analysis data, as the load made them.
void modelo_sobre_malla() {
  // Each step works on what the one before left, so a failure in core::STATUS ends the sequence.
  // The status after the last hook is checked by DF_ACTUA.
  const core::TamModelo& t = core::TAMMODELO;
  resultado("(/1X,A,I6,A,I6,A/)", {"La malla generada, de", t.NumNudos, " nudos y", t.NumElementos,
                                   " elementos, sustituye a la del archivo de datos"});
  core::ORDENES.LecturaPendiente = 0;
  core::call_hook(core::HOOKS.LECDAT, 0);
  if (core::STATUS != 0) return;
  core::ORDENES.AnalisisPedido = 1;
  core::call_hook(core::HOOKS.ULVOAN, 0);
  if (core::STATUS != 0) return;
  core::call_hook(core::HOOKS.UlvoEscDatos);
}

}  // namespace

// Puts back the initial values, among them ModeloCreado, by which DF_ACTUA decides whether to
// build the model's arrays.
void IniModeloForma() {
  MODELO_FORMA = EstadoModeloForma{};
  CONTADORES_BS = ContadoresBSpline{};
}

void DF_DMOD() {
  // The padding to 8 characters lets id[3] to id[6] be read when the identifier is shorter.
  // Character 3 is not checked: "m3-3100" chooses MD_M3 with a cubic, weighted curve.
  const std::string id = core::padded(input::ParamsCP.ID_MOD, 8);
  const std::string m = id.substr(0, 2);
  const bool options = opcion(id[3], "23") && opcion(id[4], "01") && opcion(id[5], "01") && opcion(id[6], "01");
  if (options && m == "m1") return MD_M1();
  if (options && m == "m2") {
    // m2 is reached through a hook, which may be unset; the other models are called directly.
    if (!HOOKS.MD_M2) return RutinaNoDisponible("Modelo de forma m2 (MD_M2)");
    return HOOKS.MD_M2();
  }
  if (options && m == "m3") return MD_M3();
  if (options && m == "m4") return MD_M4();
  error({" **ERROR**"});
  error({"   Modelo ", id, " no valido"});
  core::ErrorIrrecuperable("DF_DMOD");
}

// Carries a design into the mesh: the design variables move the control points, these shape the
// curves, the curves give the interpolated points and superelement nodes, and from these the mesh
// is generated. Each step reads the arrays of those before it, so the order is fixed and the first
// failure ends the update.
void DF_ACTUA() {
  const auto fallo = [] { return core::STATUS != 0; };
  if (!MODELO_FORMA.ModeloCreado) {
    DF_DMOD();
    if (fallo()) return;
  }
  MACT_PC();
  if (fallo()) return;
  DF_REPF(1, 0, 0);
  if (fallo()) return;
  MCOOR_PD();
  if (fallo()) return;
  MACT_CS();
  if (fallo()) return;
  MGENFICH();
  if (fallo()) return;
  // The first generation that differs from the data file's mesh replaces
  // it; every later one must keep its nodes and elements.
  const bool primera = !MODELO_FORMA.ModeloCreado;
  // Must be taken before GENMALLA, which changes the counts it records. The node lists are
  // compared at the first generation alone.
  const MallaModelo antes = malla_modelo(primera);
  if (model::GENMALLA() != 0 || fallo()) return;
  if (!misma_malla(antes, primera)) {
    if (!primera) return malla_cambiada(antes);
    if (SustituyeMalla() != 0 || fallo()) return;
    modelo_sobre_malla();
    if (fallo()) return;
  }
  // Set after everything has succeeded, so a first update that fails part way builds the arrays
  // again at the next call.
  MODELO_FORMA.ModeloCreado = true;
}

// Puts each control point at its base point plus a move along a direction in radians. Starting
// from the base and not from the last position, a repeated call with the same VDIS gives the same
// points. On a bad reference it returns 1, with the earlier rows already updated.
int EACT_PC(PuntosPlano COOR_PC, TablaEnteros INF_PC, PuntosPlano COOR_PF, std::span<const double> DIR_PC,
            std::span<const double> VDIS) {
  const auto valor = [&VDIS](int k, double& v) {
    if (k < 1 || static_cast<std::size_t>(k) > VDIS.size()) return false;
    v = VDIS[static_cast<std::size_t>(k - 1)];
    return true;
  };
  for (int i = 1; i <= COOR_PC.cap && i <= INF_PC.nf; ++i) {
    // Columns 3 and 4 number the design variables, and a fourth column of 0 or less means there is
    // no second one. Both act along the same direction: base (10, 20), angle 0 and values 3 and 2
    // give (15, 20).
    const int base = INF_PC.at(i, 1), dir = INF_PC.at(i, 2), second = INF_PC.at(i, 4);
    double v = 0.0, w = 0.0;
    if (!COOR_PF.tiene(base) || dir < 1 || static_cast<std::size_t>(dir) > DIR_PC.size() ||
        !valor(INF_PC.at(i, 3), v) || (second > 0 && !valor(second, w)))
      return 1;
    const double theta = DIR_PC[static_cast<std::size_t>(dir - 1)];
    double x = COOR_PF.x(base) + v * std::cos(theta);
    double y = COOR_PF.y(base) + v * std::sin(theta);
    if (second > 0) {
      x = x + w * std::cos(theta);
      y = y + w * std::sin(theta);
    }
    COOR_PC.x(i) = x;
    COOR_PC.y(i) = y;
  }
  return 0;
}

// The look-ups and the executor form one chain that stops at the first failure, so EACT_PC runs
// with all five arrays found, and every failure gives the same report.
void MACT_PC() {
  TablaEnteros inf;
  PuntosPlano pf, pc;
  Arreglo dir, vdis;
  if (!busca_tabla("INF_PC", inf) || inf.nc < 4 || !busca_puntos("COOR_PF", pf) || !busca_puntos("COOR_PC", pc) ||
      !busca_arreglo("DIR_PC", dir) || !busca_arreglo("VDIS", vdis) ||
      EACT_PC(pc, inf, pf, {core::DA(dir.pos), dir.size()}, {core::DA(vdis.pos), vdis.size()}) != 0)
    core::ErrorIrrecuperable("MACT_PC");
}

// Places each point on the line between two references, which may themselves be points of COOR_PD.
// A row whose references are not ready waits for a later sweep: if row 1 needs row 2, row 2 is
// done in the first sweep and row 1 in the second. Rows that need each other never resolve and end
// in the report after kBarridosPD sweeps.
int ECOOR_PD(PuntosPlano COOR_PG, PuntosPlano COOR_PS, TablaEnteros INF_PD, PuntosPlano COOR_PD,
             std::span<std::int32_t> TPD) {
  const int n = std::min(INF_PD.nf, static_cast<int>(TPD.size()));
  const auto hecho = [&TPD](int k) { return TPD[static_cast<std::size_t>(k - 1)] == 1; };
  // The flags of the last pass are cleared because the geometry and curve points may have moved; a
  // flag left at 1 would keep an old position.
  for (std::int32_t& f : TPD) f = 0;
  for (int sweep = 1; sweep <= kBarridosPD; ++sweep) {
    bool pending = false;
    for (int i = 1; i <= n; ++i) {
      if (hecho(i)) continue;
      const int a = INF_PD.at(i, 1), sa = INF_PD.at(i, 2), b = INF_PD.at(i, 3), sb = INF_PD.at(i, 4);
      const PuntosPlano A = conjunto(sa, COOR_PG, COOR_PS, COOR_PD), B = conjunto(sb, COOR_PG, COOR_PS, COOR_PD);
      const bool pa = sa != 1 && sa != 2, pb = sb != 1 && sb != 2;  // points of COOR_PD
      // Comes before the calls of hecho, which index TPD without a check; a reference to COOR_PD
      // must therefore also lie within the n rows being computed.
      if (!A.tiene(a) || !B.tiene(b) || (pa && a > n) || (pb && b > n)) {
        error({" **ERROR**"});
        error({"   Punto de referencia no valido en la fila ", i});
        core::ErrorIrrecuperable("ECOOR_PD");
        return 1;
      }
      if ((pa && !hecho(a)) || (pb && !hecho(b))) {
        pending = true;
        continue;
      }
      // Column 5 is the fraction in thousandths: 250 between A (0, 0) and B (40, 8) gives (10, 2).
      // The division is in single precision, and doing it in double would change the last digits
      // of the coordinates.
      const double t = static_cast<double>(static_cast<float>(INF_PD.at(i, 5)) / 1000.0f);
      COOR_PD.x(i) = (B.x(b) - A.x(a)) * t + A.x(a);
      COOR_PD.y(i) = (B.y(b) - A.y(a)) * t + A.y(a);
      TPD[static_cast<std::size_t>(i - 1)] = 1;
    }
    if (!pending) return 0;
  }
  sin_coordenadas(TPD);
  core::ErrorIrrecuperable("ECOOR_PD");
  return 1;
}

void MCOOR_PD() {
  const auto falla = [] { core::ErrorIrrecuperable("MCOOR_PD"); };
  PuntosPlano pg, ps, pd;
  TablaEnteros inf;
  if (!busca_puntos("COOR_PG", pg) || !busca_puntos("COOR_PS", ps) || !busca_tabla("INF_PD", inf) || inf.nc < 5)
    return falla();
  // COOR_PD and TPD are made together at the first call and kept, as DF_REPF does not delete them.
  // A later INF_PD with more rows than COOR_PD is refused below.
  if (!existe("COOR_PD")) {
    int p1 = 0, p2 = 0;
    if (core::CREA("COOR_PD", "D", inf.nf, 2, 1, p1) != 0 || core::CREA("TPD", "E", inf.nf, 1, 1, p2) != 0)
      return falla();
  }
  Arreglo tpd;
  if (!busca_puntos("COOR_PD", pd) || !busca_arreglo("TPD", tpd) || pd.cap < inf.nf) return falla();
  // The result is not needed, since ECOOR_PD has already made its own fatal-error report when it
  // returns 1.
  ECOOR_PD(pg, ps, inf, pd, {core::IA(tpd.pos), tpd.size()});
}

// Copies into each superelement node the point it stands for. The parameters run PG, PD, PS while
// conjunto takes PG, PS, PD; all have one type, so the compiler would not notice a swap.
int EACT_CS(PuntosPlano COOR_SE, PuntosPlano COOR_PG, PuntosPlano COOR_PD, PuntosPlano COOR_PS,
            TablaEnteros INF_N_SE, TablaEnteros INF_SE) {
  for (int e = 1; e <= INF_SE.nf; ++e) {
    const int kind = INF_SE.at(e, 1);
    const int nodes = kind == 1 ? 8 : kind == 2 ? 4 : 0;
    for (int j = 1; j <= nodes && 1 + j <= INF_SE.nc; ++j) {
      const int k = INF_SE.at(e, 1 + j);
      if (k < 1 || k > INF_N_SE.nf || !COOR_SE.tiene(k)) return 1;
      // A row of INF_N_SE gives a set and a point in it: (2, 15) copies row 15 of COOR_PS. A node
      // with a set outside 1 to 3 keeps the coordinates it has. A node shared by superelements is
      // copied again with the same values.
      const int s = INF_N_SE.at(k, 1), m = INF_N_SE.at(k, 2);
      if (s < 1 || s > 3) continue;
      const PuntosPlano from = conjunto(s, COOR_PG, COOR_PS, COOR_PD);
      if (!from.tiene(m)) return 1;
      COOR_SE.x(k) = from.x(m);
      COOR_SE.y(k) = from.y(m);
    }
  }
  return 0;
}

// Needs COOR_SE and COOR_PS from DF_REPF and COOR_PD from MCOOR_PD, so it runs after both.
void MACT_CS() {
  PuntosPlano pg, pd, se, ps;
  TablaEnteros nse, inf;
  if (!busca_puntos("COOR_PG", pg) || !busca_puntos("COOR_PD", pd) || !busca_puntos("COOR_SE", se) ||
      !busca_puntos("COOR_PS", ps) || !busca_tabla("INF_N_SE", nse) || nse.nc < 2 || !busca_tabla("INF_SE", inf) ||
      EACT_CS(se, pg, pd, ps, nse, inf) != 0)
    core::ErrorIrrecuperable("MACT_CS");
}

// Writes its line on the screen unit and touches no model data, as does mrepg_pam, which adds its
// three arguments.
void mgpam() { core::write_list(core::kScreenUnit, {" mgpam en intoa_df"}); }

void mrepg_pam(int a, int b, int c) { core::write_list(core::kScreenUnit, {" mrepg_pam en intoa_df", a, b, c}); }

}  // namespace design

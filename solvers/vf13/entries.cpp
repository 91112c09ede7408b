// The VF13 entries on the pool (see entries.hpp).
#include "solvers/vf13/entries.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "solvers/vf13/bounds.hpp"
#include "solvers/vf13/core.hpp"

namespace solvers::vf13 {

namespace {

// Joins the driver's named pool arrays to the reverse-communication core. An entry reads the
// status, adds to the iteration count, finds its arrays, lays the problem out as the core wants
// it, calls the core once and stores the new status. The core works in place on the pool's
// variables, so the next trial point is already there for the driver when the status is written.
// The direct entries share one path that copies the problem into separate arrays first, while the
// dual hands over its own arrays after a change of sign. Arrays must be created before they are
// located, and located before they are filled.
int& ITEROPT() { return core::ESTADO_OPTIM.Iteracion; }

// Only the first argument is trimmed, so the second must be written without padding.
bool es(std::string_view a, std::string_view b) { return core::trimmed(a) == b; }

// N and MC from "ICON".
int lee_icon(int& N, int& MC) {
  // A missing array gives 1 without a report; each caller reports it under its own name.
  int pos = 0;
  if (core::BUSCA("ICON", pos) != 0) return 1;
  MC = core::IA(pos)[0];
  N = core::IA(pos)[2];
  return 0;
}

struct Arreglo {
  std::string_view nombre, tipo;
  int nf, nc;
};

// Deletes (when "IW" exists) and, for "CREAR", makes the arrays in order.
int arreglos(std::string_view modo, const std::vector<Arreglo>& lista, const char* rutina) {
  // A mode that is neither of the two does nothing and counts as success.
  const bool crear = es(modo, "CREAR");
  if (!crear && !es(modo, "BORRAR")) return 0;
  int hay = 0;
  // "IW" is the last array in both lists, so finding it shows that the creation loop got to its
  // end; it stands for the whole set.
  if (core::EXISTE("IW", hay) != 0) {
    core::ErrorIrrecuperable(rutina);
    return 1;
  }
  if (hay)
    for (auto it = lista.rbegin(); it != lista.rend(); ++it)
      if (core::BORRA(it->nombre) != 0) {
        core::ErrorIrrecuperable(rutina);
        return 1;
      }
  if (crear)
    for (const Arreglo& a : lista) {
      // The position is dropped here; REDIVF and REDUVF look the arrays up by name at each call.
      int pos = 0;
      if (core::CREA(a.nombre, a.tipo, a.nf, a.nc, 1, pos) != 0) {
        core::ErrorIrrecuperable(rutina);
        return 1;
      }
    }
  return 0;
}

int lee_estado(int& inf, const char* rutina) {
  if (core::LECMDE_1("INF", inf) != 0) {
    core::ErrorIrrecuperable(rutina);
    return 1;
  }
  return 0;
}

// The core on the direct modes' arrays, the report first.
void llama_nucleo(const PosicionesVF13& p, int& inf, double* x, int nx, double* f, double* g, double* c, double* cn) {
  // The report goes before the core because the core writes the next trial point over x, and the
  // printed f, c and derivatives belong to the present x.
  const int nivel = *core::IA(p.IMRO);
  if (nivel > 0)
    ESCIVF(ITEROPT(), p.N, p.MC, p.N1, p.M, std::span<const double>(x, nx), *f, std::span<const double>(c, p.M),
           std::span<const double>(g, p.N), std::span<const double>(cn, static_cast<std::size_t>(p.N1) * p.M), nivel,
           core::FICHSES.IFSAL);
  // meq = 0 makes all constraints inequalities c ≥ 0, and iprint = 0 leaves the core's messages
  // on, since only negative values silence them.
  VF13AD(p.N, p.M, 0, std::span<double>(x, nx), *f, std::span<const double>(g, p.N),
         std::span<const double>(c, p.M), std::span<double>(cn, static_cast<std::size_t>(p.N1) * p.M), p.N1,
         *core::IA(p.MAXI), *core::DA(p.ACC), 0, inf, std::span<double>(core::DA(p.W), p.LW), p.LW,
         std::span<std::int32_t>(core::IA(p.IW), p.N1), core::FICHSES.IFERR, core::FICHSES.IFEVD);
}

void directa(std::string_view modo, const char* rutina) {
  int inf = 0;
  if (lee_estado(inf, rutina) != 0) return;
  // Keeps the count from before this call, so 0 marks the first call of a run. The count moves on
  // even if a later step fails.
  const int antes = ITEROPT()++;
  if (es(modo, "EXACTOS") && antes == 0) {
    if (ASDIVF("CREAR") != 0) return;
    inf = -5;  // new arrays: a new run, whatever the last one left
  }
  PosicionesVF13 p;
  if (REDIVF(modo, p) != 0) return;
  // Done at every call, because the driver has evaluated the functions at the point the core last
  // asked for.
  PREPVF(p, modo);
  llama_nucleo(p, inf, core::DA(p.X), p.N, core::DA(p.FVF), core::DA(p.DFVF), core::DA(p.GVF), core::DA(p.DGVF));
  if (core::ESCMDE_1("INF", inf) != 0) core::ErrorIrrecuperable(rutina);
}

}  // namespace

void VF13() { directa("EXACTOS", "VF13"); }
void DIREVF() { directa("APROXI", "DIREVF"); }

void DUALVF() {
  int inf = 0;
  if (lee_estado(inf, "DUALVF") != 0) return;
  ++ITEROPT();
  PosicionesVF13 p;
  if (REDUVF(p) != 0) return;
  // The signs are changed in the pool itself, so "LG" and "DLG" must be written afresh before the
  // next call; otherwise the second change would undo the first.
  double* lg = core::DA(p.F);
  double* dlg = core::DA(p.DF);
  *lg = -*lg;
  for (int i = 0; i < p.N; ++i) dlg[i] = -dlg[i];
  // Constraint i is multiplier i ≥ 0, so its value is the multiplier itself. Its gradient is the
  // unit column that INDUVF stored, which is not refilled here.
  std::copy(core::DA(p.X), core::DA(p.X) + p.N, core::DA(p.GVF));
  llama_nucleo(p, inf, core::DA(p.X), p.N, lg, dlg, core::DA(p.GVF), core::DA(p.DGVF));
  if (core::ESCMDE_1("INF", inf) != 0) core::ErrorIrrecuperable("DUALVF");
}

// Needs the arrays of ASDUVF to exist already, and must run before the first DUALVF call of a
// sub-problem.
void INDUVF() {
  int N = 0, mc = 0, pos = 0, pmul = 0, pddu = 0;
  if (lee_icon(N, mc) != 0 || core::BUSCA("IMRO", pos) != 0 || core::BUSCA("MUL", pmul) != 0 ||
      core::BUSCA("DDUC", pddu) != 0) {
    core::ErrorIrrecuperable("INDUVF");
    return;
  }
  std::fill(core::DA(pmul), core::DA(pmul) + mc, 1.0);
  // Columns have mc + 1 rows and the last row stays 0: for mc = 2 the array is 1, 0, 0, 0, 1, 0.
  double* dduc = core::DA(pddu);
  for (int j = 1; j <= mc; ++j)
    for (int i = 1; i <= mc + 1; ++i) dduc[(i - 1) + static_cast<std::size_t>(j - 1) * (mc + 1)] = i == j ? 1.0 : 0.0;
}

int ASDIVF(std::string_view modo) {
  int N = 0, MC = 0;
  if (lee_icon(N, MC) != 0) {
    core::ErrorIrrecuperable("ASDIVF");
    return 1;
  }
  // Two bound constraints per variable follow the MC others. With N = 2 and MC = 1, M is 5 and the
  // workspace takes 53 + 30 + 14 = 97 places.
  const int M = MC + 2 * N;
  return arreglos(modo,
                  {{"FVF", "D", 1, 1},
                   {"DFVF", "D", N + 1, 1},
                   {"GVF", "D", M, 1},
                   {"DGVF", "D", N + 1, M},
                   {"W", "D", longitud_trabajo_vf13(N, M), 1},
                   {"IW", "E", N + 1, 1}},
                  "ASDIVF");
}

int ASDUVF(std::string_view modo) {
  int N = 0, mc = 0;
  if (lee_icon(N, mc) != 0) {
    core::ErrorIrrecuperable("ASDUVF");
    return 1;
  }
  // The dual has mc variables and mc constraints, one sign condition per multiplier, so mc serves
  // as both n and m.
  return arreglos(modo,
                  {{"DUC", "D", mc, 1},
                   {"DDUC", "D", mc + 1, mc},
                   {"W", "D", longitud_trabajo_vf13(mc, mc), 1},
                   {"IW", "E", mc + 1, 1}},
                  "ASDUVF");
}

namespace {
// Locates the named arrays into their positions; false at the first missing.
bool busca_todos(std::initializer_list<std::pair<std::string_view, int*>> lista) {
  // Positions found before the missing name are already written, so a failed search leaves the
  // structure partly filled.
  for (const auto& [nombre, pos] : lista)
    if (core::BUSCA(nombre, *pos) != 0) return false;
  return true;
}
}  // namespace

int REDIVF(std::string_view modo, PosicionesVF13& p) {
  if (lee_icon(p.N, p.MC) != 0) {
    core::ErrorIrrecuperable("REDIVF");
    return 1;
  }
  p.N1 = p.N + 1;
  p.M = p.MC + 2 * p.N;
  p.LW = longitud_trabajo_vf13(p.N, p.M);
  // These names are common to both direct modes; only the problem's own arrays depend on the mode.
  bool ok = busca_todos({{"MAXI", &p.MAXI}, {"ACC", &p.ACC}, {"IMRO", &p.IMRO}, {"FVF", &p.FVF},
                         {"DFVF", &p.DFVF}, {"GVF", &p.GVF}, {"DGVF", &p.DGVF}, {"W", &p.W}, {"IW", &p.IW}});
  if (ok && es(modo, "EXACTOS"))
    ok = busca_todos({{"F", &p.F}, {"DF", &p.DF}, {"G", &p.G}, {"DG", &p.DG}, {"VOPT", &p.X}, {"XLV", &p.XL1},
                      {"XLV", &p.XL2}, {"XUV", &p.XU1}, {"XUV", &p.XU2}});
  else if (ok && es(modo, "APROXI"))
    ok = busca_todos({{"FA", &p.F}, {"DFA", &p.DF}, {"GA", &p.G}, {"DGA", &p.DG}, {"VOPT", &p.X},
                      {"XUMI", &p.XL1}, {"XAMI", &p.XL2}, {"XUMA", &p.XU1}, {"XAMA", &p.XU2}});
  if (!ok) {
    core::ErrorIrrecuperable("REDIVF");
    return 1;
  }
  return 0;
}

int REDUVF(PosicionesVF13& p) {
  int N = 0;
  if (lee_icon(N, p.MC) != 0) {
    core::ErrorIrrecuperable("REDUVF");
    return 1;
  }
  // The bound positions, G, DG, FVF and DFVF stay 0 in this mode, so PREPVF must not be given this
  // structure.
  p.N = p.M = p.MC;
  p.N1 = p.N + 1;
  p.LW = longitud_trabajo_vf13(p.N, p.M);
  if (!busca_todos({{"MAXI", &p.MAXI}, {"ACC", &p.ACC}, {"IMRO", &p.IMRO}, {"LG", &p.F}, {"DLG", &p.DF},
                    {"MUL", &p.X}, {"DUC", &p.GVF}, {"DDUC", &p.DGVF}, {"W", &p.W}, {"IW", &p.IW}})) {
    core::ErrorIrrecuperable("REDUVF");
    return 1;
  }
  return 0;
}

void PREPVF(const PosicionesVF13& p, std::string_view modo) {
  const int N = p.N, MC = p.MC, N1 = p.N1;
  const bool aproxi = es(modo, "APROXI");
  *core::DA(p.FVF) = *core::DA(p.F);
  std::copy(core::DA(p.DF), core::DA(p.DF) + N, core::DA(p.DFVF));
  std::copy(core::DA(p.G), core::DA(p.G) + MC, core::DA(p.GVF));
  double* dgvf = core::DA(p.DGVF);
  const double* dg = core::DA(p.DG);
  // Only the exact derivatives need transposing. With MC = 3 and N = 5, constraint 2 and variable
  // 4 meet at offset 1 + 3·3 = 10 in "DG" but at 3 + 1·5 = 8 in "DGA".
  const int ldg = std::max(MC, 1);
  const auto col = [&](int k) { return dgvf + static_cast<std::size_t>(k - 1) * N1; };
  for (int i = 1; i <= MC; ++i)
    for (int j = 1; j <= N; ++j)
      col(i)[j - 1] = aproxi ? dg[(j - 1) + static_cast<std::size_t>(i - 1) * N]
                             : dg[(i - 1) + static_cast<std::size_t>(j - 1) * ldg];
  const double *x = core::DA(p.X), *l1 = core::DA(p.XL1), *l2 = core::DA(p.XL2), *u1 = core::DA(p.XU1),
               *u2 = core::DA(p.XU2);
  double* gvf = core::DA(p.GVF);
  for (int i = 1; i <= N; ++i) {
    // The tighter of each pair of bounds counts. In the exact mode both positions of a pair name
    // the same array, so the choice changes nothing.
    const double L = l1[i - 1] >= l2[i - 1] ? l1[i - 1] : l2[i - 1];
    const double U = u1[i - 1] <= u2[i - 1] ? u1[i - 1] : u2[i - 1];
    const RestriccionCota lo = cota_inferior(x[i - 1], L), up = cota_superior(x[i - 1], U);
    // Lower and upper bounds alternate after the MC constraints: with MC = 3, variable 2 takes
    // columns 6 and 7, and the last upper bound falls on column M.
    const int kl = MC + 2 * i - 1, ku = MC + 2 * i;
    gvf[kl - 1] = lo.valor;
    gvf[ku - 1] = up.valor;
    // A bound depends on its own variable alone, so the column is cleared and then a single entry
    // is set.
    std::fill(col(kl), col(kl) + N, 0.0);
    std::fill(col(ku), col(ku) + N, 0.0);
    col(kl)[i - 1] = lo.derivada;
    col(ku)[i - 1] = up.derivada;
  }
  // Row N + 1 belongs to SUBQVF, which puts c_i there for a violated constraint; this clears what
  // an earlier call left.
  for (int k = 1; k <= p.M; ++k) col(k)[N] = 0.0;
}

namespace {
void valores(int unit, std::span<const double> v) {
  std::vector<core::FmtArg> items(v.begin(), v.end());
  if (!items.empty()) core::write_fmt(unit, "(5X,4D16.8)", items);
}
void bloque(int unit, std::string_view titulo, std::span<const double> v) {
  core::write_fmt(unit, "(/,4X,A,/)", {titulo});
  valores(unit, v);
}
}  // namespace

void ESCIVF(int llamada, int n, int mc, int ld, int m, std::span<const double> x, double f,
            std::span<const double> c, std::span<const double> g, std::span<const double> cn, int nivel, int unit) {
  int lineas = 0;
  core::CABPAG(unit, lineas, 0);
  core::write_fmt(unit, "(/,/,4X,'ITERACION   ',I3,/)", {llamada});
  if (nivel >= 2) bloque(unit, "VARIABLES", x.first(n));
  core::write_fmt(unit, "(/,4X,'FUNCION OBJETIVO   ',D16.8)", {f});
  // Without general constraints this whole block is skipped, bound values included, though level 3
  // still prints the bounds' derivatives.
  if (nivel >= 2 && mc >= 1) {
    bloque(unit, "RESTRICCIONES", c.first(mc));
    if (m > mc) bloque(unit, "RESTRICCIONES (Limites variables)", c.subspan(mc, m - mc));
  }
  if (nivel >= 3) {
    bloque(unit, "DERIVADAS FUNCION OBJETIVO", g.first(n));
    // Prints n of the ld rows of each column, which leaves out the relaxation row; an empty range
    // prints just the title.
    const auto columnas = [&](std::string_view titulo, int desde, int hasta) {
      core::write_fmt(unit, "(/,4X,A,/)", {titulo});
      for (int i = desde; i <= hasta; ++i) valores(unit, cn.subspan(static_cast<std::size_t>(i - 1) * ld, n));
    };
    columnas("DERIVADAS RESTRICCIONES", 1, mc);
    if (m > mc) columnas("DERIVADAS RESTRICCIONES.(Limites variables)", mc + 1, m);
  }
}

// The switches do not come on in order: level 2 sets the first, second and fourth, level 3 adds
// the third, sixth and seventh, and the fifth needs a level above 3.
std::array<int, 7> NIVEVF(int nivel) {
  if (nivel <= 0) return {};
  if (nivel == 1) return {1, 0, 0, 0, 0, 0, 0};
  if (nivel == 2) return {1, 1, 0, 1, 0, 0, 0};
  if (nivel == 3) return {1, 1, 1, 1, 0, 1, 1};
  return {1, 1, 1, 1, 1, 1, 1};
}

}  // namespace solvers::vf13

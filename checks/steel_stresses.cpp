// The stress-point service of steel profiles and the member stress constraint.
#include "checks/steel_stresses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "checks/steel_queries.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace checks {

namespace {

constexpr int kPalabrasOrden = 5;
constexpr std::string_view kVacia = "****";

// A table of the caller's prefix, or false.
bool tabla(std::string_view name, model::Tabla<const double>& t) {
  int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  if (core::BUSCA(name, pos) != 0 || core::TAMANO(name, nf, nc, np, type, words) != 0) return false;
  // A plane count np of 0 counts as one plane: 3 rows, 7 columns and np = 0 give a span of 21
  // values, where the bare product would give an empty one.
  t.v = std::span<const double>(core::DA(pos), static_cast<std::size_t>(nf) * nc * std::max(np, 1));
  t.n1 = nf;
  t.n2 = nc;
  return true;
}

}  // namespace

// Walks the words in order and switches on what each one asks, so position and repeats do not
// matter. c is reset first, so nothing carries over from an earlier call. An unknown word stops
// the walk at once, with c partly filled and ORDTEN unchanged.
int OPTENS(int nord, std::span<char> ORDTEN, Componentes& c, int unit) {
  c = Componentes{};
  const auto word = [&](int k) { return std::string_view(ORDTEN.data() + 4 * (k - 1), 4); };
  const auto report = [&](std::initializer_list<core::FmtArg> items) {
    if (unit > 0) core::write_list(unit, items);
  };
  bool any = false, clear = false;
  for (int k = 1; k <= nord; ++k) {
    const std::string o(word(k));
    if (o == kVacia) continue;
    any = true;
    if (o == "NORM") c.normal = true;
    else if (o == "CORT") c.cortante = true;
    else if (o == "TORS") c.torsion = true;
    else if (o == "EQUI") c.equivalente = true;
    else if (o == "TODO") c.normal = c.cortante = c.torsion = c.equivalente = true;
    else if (o == "IMPR") c.listado = true;
    else if (o == "BORR") clear = true;
    else {
      report({"**ERROR**"});
      report({"  Orden * ", o, " * no definida"});
      core::ErrorIrrecuperable("OPTENS");
      return 1;
    }
  }
  if (!any) {
    report({" **ERROR** "});
    report({"   No se ha dado ninguna orden"});
    core::ErrorIrrecuperable("OPTENS");
    return 1;
  }
  // Done after the whole vector has been read, because wiping inside the loop would lose the
  // orders that follow BORR.
  if (clear)
    for (int k = 1; k <= nord; ++k) std::memcpy(ORDTEN.data() + 4 * (k - 1), kVacia.data(), 4);
  return 0;
}

// Zeroes result, reads the orders, then evaluates each point through at_point. All points share
// the one set of work arrays in w, so a point's stresses must be taken from VECTEN before the next
// point is evaluated.
int EPTENS(const model::GeomSec& g, int kp, std::span<const double, 6> F, std::string_view SEJESF,
           const model::Tabla<const double>& PROPEP, const model::Tabla<const double>& PROPEG,
           const model::Tabla<const double>& PROAUX, std::span<char> ORDTEN, int nord, TrabajoPunto& w,
           std::span<double> POSPUN, std::span<double> result, std::string_view mode, double yP, double zP,
           std::string_view SEJPUN) {
  std::fill(result.begin(), result.end(), 0.0);
  Componentes c;
  if (OPTENS(nord, ORDTEN, c, unidad_errores()) != 0) return 1;
  const model::SeccionPared sec = g.seccion();
  EjesPerfil ejes{g.ejes[0], g.ejes[1], g.ejes[2], 0.0, 0.0, 0.0};
  const int rows = PROAUX.n1;
  // kp is a 1-based row in all three property tables, so it is checked against the row count of
  // each.
  if (kp < 1 || kp > rows || kp > PROPEP.n1 || kp > PROPEG.n1) {
    core::ErrorIrrecuperable("EPTENS");
    return 1;
  }

  // The stresses at the point (y, z) given in axes `axes`: 0 with `located`
  // telling whether it lies on a plate, or 1 after the fatal report.
  const auto at_point = [&](double y, double z, std::string_view axes, bool& located) {
    POSPUN[0] = y;
    POSPUN[1] = z;
    // Slots 0 to 2 of ejes come from the profile description; the centroid and the principal angle
    // come from PROAUX and must be in place before LOCATE and UNIEJE convert axes.
    ejes[3] = PROAUX(kp, 1);
    ejes[4] = PROAUX(kp, 2);
    ejes[5] = PROAUX(kp, 7);
    Localizacion loc;
    if (LOCATE(sec, y, z, axes, ejes, w, c.listado, loc) != 0) return 1;
    located = loc.encontrado;
    // A point off the plates is no failure. CALTEN is not run for it, so VECTEN holds no stresses
    // of this point and the callers test located before reading it.
    if (!located) return 0;
    double yF = 0.0, zF = 0.0;
    MomentosPunto m;
    // The data fix this order: UNIEJE yields yF, zF and the node coordinates, MOMSTA derives the
    // static moments from them, and CALTEN needs both. The chain stops at the first failure.
    if (UNIEJE(sec, axes, SEJESF, ejes, y, z, w, yF, zF) != 0 || MOMSTA(sec, loc, yF, zF, w, c.listado, m) != 0 ||
        CALTEN(kp, PROPEP, PROPEG, yF, zF, loc, F, SEJESF, sec, m, c, w) != 0)
      return 1;
    return 0;
  };

  const std::string_view m = core::trimmed(mode);
  const std::size_t n = std::min<std::size_t>(result.size(), 4);
  if (m == "SECC") {
    // The four components are chosen independently and may come from different points. With sigma
    // 80, -120 and 120 at three points, result[0] becomes 80, then -120, and stays there. A
    // profile without stress points leaves the zeros.
    for (int p = 0; p < g.npuntos_tension; ++p) {
      const auto& P = g.puntos_tension[static_cast<std::size_t>(p)];
      bool located = false;
      if (at_point(P[0], P[1], g.ejes_puntos, located) != 0) return 1;
      if (!located) continue;
      // Each component keeps its signed value of largest magnitude.
      for (std::size_t k = 0; k < n; ++k)
        if (std::fabs(w.VECTEN[k]) > std::fabs(result[k])) result[k] = w.VECTEN[k];
    }
    return 0;
  }
  if (m == "PUNT") {
    bool located = false;
    if (at_point(yP, zP, SEJPUN, located) != 0) return 1;
    if (located) std::copy_n(w.VECTEN.begin(), n, result.begin());
    return 0;
  }
  if (const int u = unidad_errores(); u > 0) {
    core::write_list(u, {"**ERROR** Variable de control ", mode});
    core::write_list(u, {"          desconocida. Valores posibles:"});
    core::write_list(u, {"              - SECC,"});
    core::write_list(u, {"              - PUNT."});
  }
  core::ErrorIrrecuperable("EPTENS");
  return 1;
}

int MPTENS(int kp, int /*n6*/, std::span<const double, 6> F, std::string_view SEJESF, std::span<double> result,
           int nres, std::string_view mode, double yP, double zP, std::string_view SEJPUN) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("MPTENS");
    return 1;
  };
  // ORDTEN and the work arrays live for this call only, ORDTEN deleted last.
  core::ArraysTemporales arrays;

  // The order vector: the caller's, with its length, or a new one; all four
  // components are asked.
  int pord = 0, nord = kPalabrasOrden;
  if (core::EXISTE_L("ORDTEN")) {
    int nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    if (core::BUSCA("ORDTEN", pord) != 0 || core::TAMANO("ORDTEN", nf, nc, np, type, words) != 0) return fatal();
    arrays.anotar("ORDTEN");
    nord = nf * nc * std::max(np, 1);
  } else {
    if (arrays.crear("ORDTEN", "A", kPalabrasOrden, 1, 1, pord) != 0) return fatal();
    for (int k = 0; k < kPalabrasOrden; ++k) std::memcpy(core::CHA(pord + k), kVacia.data(), 4);
  }
  if (nord < 1) return fatal();
  // Makes sure that OPTENS finds an order and switches on all four components. Later entries of a
  // caller's vector still count, so IMPR in entry 2 also turns the listing on.
  std::memcpy(core::CHA(pord), "TODO", 4);
  const std::span<char> ORDTEN(core::CHA(pord), static_cast<std::size_t>(4 * nord));

  model::Tabla<const double> PROPEG, PROPEP, PROAUX;
  if (!tabla("PROPEG", PROPEG) || !tabla("PROPEP", PROPEP) || !tabla("PROAUX", PROAUX)) return fatal();
  if (model::DATPER(kp) != 0) return 1;

  struct Trabajo {
    std::string_view name, type;
    int n;
    int pos = 0;
  };
  // D(i) and I(i) address this list by index, and w takes its fields in the declaration order of
  // TrabajoPunto. Index 1, POSPUN, is not part of w and goes to EPTENS separately. Moving or
  // inserting an entry means renumbering those calls.
  std::array<Trabajo, 14> t{{{"VECTEN", "D", 4},
                             {"POSPUN", "D", 2},
                             {"PUNT", "E", 5},
                             {"LONGE", "D", 5},
                             {"DIST", "D", 5},
                             {"VLOC", "L", 5},
                             {"AREAI", "D", 5},
                             {"COORY", "D", 6},
                             {"COORZ", "D", 6},
                             {"GRAFA", "L", 5},
                             {"GRAFB", "L", 5},
                             {"ESTNUD", "E", 6},
                             {"SYELE", "D", 5},
                             {"SZELE", "D", 5}}};
  for (Trabajo& a : t)
    if (arrays.crear(a.name, a.type, a.n, 1, 1, a.pos) != 0) return fatal();
  const auto D = [&](int i) { return std::span<double>(core::DA(t[i].pos), static_cast<std::size_t>(t[i].n)); };
  const auto I = [&](int i) {
    return std::span<std::int32_t>(core::IA(t[i].pos), static_cast<std::size_t>(t[i].n));
  };
  TrabajoPunto w{D(0), I(2), D(3), D(4), I(5), D(6), D(7), D(8), I(9), I(10), I(11), D(12), D(13)};
  const std::span<double> out = result.first(std::min<std::size_t>(result.size(), static_cast<std::size_t>(std::max(nres, 0))));
  return EPTENS(model::GEOMSEC, kp, F, SEJESF, PROPEP, PROPEG, PROAUX, ORDTEN, nord, w, D(1), out, mode, yP, zP,
                SEJPUN);
}

// Writes value only when both ends have been evaluated; every early return leaves the caller's
// value as it was.
void MRESTT_V(int element, int state, std::string_view /*kind*/, double& value) {
  Consultas q("MRESTT_V");
  int kp = 0;
  double SIGT = 0.0, SIGC = 0.0;
  if (!q.entero(element, "KPG ", kp) || !q.real(element, "SIGT", SIGT) || !q.real(element, "SIGC", SIGC)) return;
  std::array<double, 2> g{};
  for (int end = 1; end <= 2; ++end) {
    std::array<double, 6> F{};
    if (!q.fuerzas(element, state, end == 1 ? "ESF1" : "ESF2", F)) return;
    // End 1's force components point against the section forces there.
    if (end == 1)
      for (double& f : F) f = -f;
    std::array<double, 4> r{};
    if (MPTENS(kp, 6, F, "SEJPRI", r, 4, "SECC", 0.0, 0.0, "****") != 0) return;
    const double sigma = r[0];
    const double S = sigma >= 0.0 ? SIGT : SIGC;
    // The negated test also refuses a NaN limit, and 0 is refused because it divides below. Zero
    // stress picks SIGT, so SIGT must be positive even for an unloaded end.
    if (!(S > 0.0)) {
      linea_errores(" **ERROR** Valor no valido de ", sigma >= 0.0 ? "SIGT" : "SIGC", ": ", S);
      linea_errores("   elemento: ", element);
      q.fallo();
      return;
    }
    // sigma = -150 with SIGC = 200 gives 1 - 0.75 = 0.25; sigma = 250 with SIGT = 200 gives -0.25,
    // so a negative value means the limit is exceeded.
    g[static_cast<std::size_t>(end - 1)] = 1.0 - std::fabs(sigma / S);
  }
  value = g[1] < g[0] ? g[1] : g[0];
}

}  // namespace checks

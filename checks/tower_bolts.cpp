// The bolt counts of tower members and the bolt data of their profiles.
#include "checks/tower_bolts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "checks/steel_queries.hpp"
#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "model/databases.hpp"

namespace checks {

namespace {

// Works out how many bolts each tower member needs at its end connection, along with the bolt
// diameter and leg dimensions of each design profile. MTORNIL locates the arrays in the pool and
// hands them to ETORNIL, which fills the profile data first because its pass over load states and
// elements reads diameter and thickness from it. The shear and bearing capacities of one bolt then
// give a count, and each element keeps its largest over the load states.
constexpr double kCuartoPi = 0.785398;
constexpr int kSerie = 8, kCondicion = 12, kEtiqueta = 12;

// The series' properties of the bolt data, in the order DTOR, EPER, BPER:
// bolt diameter, angle thickness, leg width.
constexpr std::array<std::string_view, 3> kPropiedades{"d", "e", "b"};

// Records count from 1 and have the fixed width w: with w = 8, record 3 starts at offset 16.
// Padding blanks stay in the result, and k must lie within the span.
std::string texto(std::span<const char> a, int k, int w) {
  return std::string(a.data() + static_cast<std::size_t>((k - 1) * w), static_cast<std::size_t>(w));
}

// Opens the lookups' working arrays for the call and closes them after it.
class Perfiles {
 public:
  // Remembers whether the opening call succeeded, so that the destructor closes only what was
  // opened, on early returns too.
  Perfiles() : open_(model::PERFIL("ABRE") == 0) {}
  ~Perfiles() {
    if (open_) model::PERFIL("CIER");
  }
  Perfiles(const Perfiles&) = delete;
  Perfiles& operator=(const Perfiles&) = delete;
  bool ok() const { return open_; }

 private:
  bool open_;
};

// The factor from the unit of property p in the system into the unit of its
// column of the file (into_column) or back.  False after the reports.
bool factor(const model::DatabaseArrays& t, int column, std::string_view property, std::string_view system,
            bool into_column, double& f) {
  f = 1.0;
  std::string magnitude, unit;
  // The property leads to its magnitude and the magnitude to its unit in the given system; only
  // then can that unit be paired with the column's own.
  if (model::BUSMAG(property, magnitude) != 0 || input::UNISIS(system, magnitude, unit) != 0) return false;
  const std::string column_unit(t.unit(column));
  return (into_column ? input::FACUNI(unit, column_unit, f) : input::FACUNI(column_unit, unit, f)) == 0;
}

// DTOR, EPER, BPER and IDPERF of the design profiles from their series:
// each series file is read once, for all its profiles.  False after the
// reports.
bool datos_perfiles(std::span<const char> GAMAD, std::span<const char> COND, int npd, std::span<const double> areas,
                    std::array<std::span<double>, 3> out, std::span<char> IDPERF) {
  const Perfiles open;
  model::WorkingArrays w;
  if (!open.ok() || model::PERMEM("BUSC", w) != 0) return false;
  model::DatabaseArrays t = model::pool_arrays(w);
  const std::span<int> lcon = model::pool_eligibility(w);
  const std::string& system = input::ParamsCP.SISUNI;
  // Marks the profiles already served. With series S1, S2, S1 the first round reads S1 and fills
  // profiles 1 and 3, the second reads S2 for profile 2, and the third is skipped.
  std::vector<bool> done(static_cast<std::size_t>(npd), false);
  for (int kp = 1; kp <= npd; ++kp) {
    if (done[static_cast<std::size_t>(kp - 1)]) continue;
    const std::string series = texto(GAMAD, kp, kSerie);
    int status = 0;
    const std::string path = model::database_path(series, ".PER", status);
    if (status != 0) return false;
    int loaded = 0;
    model::LEEPER(path, t, loaded, status, "SI");
    if (loaded == 0) return false;
    std::array<int, 3> column{};
    int column_in = 0;
    std::array<double, 3> f_out{};
    double f_in = 1.0;
    // The area column is looked up together with each property. Areas go into the file's unit
    // before the search, and the values found are converted back out of theirs.
    for (std::size_t j = 0; j < kPropiedades.size(); ++j) {
      if (model::SELPRO(path, t, "A", kPropiedades[j], column_in, column[j]) != 0 ||
          !factor(t, column[j], kPropiedades[j], system, false, f_out[j]))
        return false;
    }
    if (!factor(t, column_in, "A", system, true, f_in)) return false;
    // Every profile of this series, on the file just read.
    for (int k = kp; k <= npd; ++k) {
      if (done[static_cast<std::size_t>(k - 1)] || texto(GAMAD, k, kSerie) != series) continue;
      done[static_cast<std::size_t>(k - 1)] = true;
      const std::string condition = texto(COND, k, kCondicion);
      if (model::ACCOND(path, t, series, condition, lcon) != 0) return false;
      const std::span<char> label = IDPERF.subspan(static_cast<std::size_t>((k - 1) * kEtiqueta), kEtiqueta);
      for (std::size_t j = 0; j < kPropiedades.size(); ++j) {
        double& v = out[j][static_cast<std::size_t>(k - 1)];
        if (model::ELIPER("PINF", t, label, lcon, column_in, column[j], areas[static_cast<std::size_t>(k - 1)], f_in,
                          v, path, "A", condition) != 0)
          return false;
        v *= f_out[j];
      }
    }
  }
  return true;
}

// The found or new array of n elements of a type under the current prefix.
bool array(std::string_view name, std::string_view type, int n, int& pos) {
  if (!core::EXISTE_L(name)) return core::CREA(name, type, std::max(n, 1), 1, 1, pos) == 0;
  return core::BUSCA(name, pos) == 0;
}

// Unlike array, this creates nothing: the text must already be in the pool and be large enough. A
// word holds four characters, so five profiles of 8 characters need at least 10 words.
bool texto_array(std::string_view name, int chars, int n, int& pos) {
  int nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  return core::BUSCA(name, pos) == 0 && core::TAMANO(name, nf, nc, np, type, words) == 0 &&
         nf * nc * std::max(np, 1) >= n && words * 4 >= n * chars;
}

}  // namespace

int TornilloDe(std::string_view tiptor, Tornillo& b) {
  // Padding first keeps both substrings within range for a short word. Character 4 is not looked
  // at: "ORD 4t" gives k 0.65, alpha 2.0 and, before conversion, fub 2400.
  const std::string t = core::padded(tiptor, 8);
  const std::string kind = t.substr(0, 3), grade = t.substr(4, 2);
  b = Tornillo{};
  if (kind == "ORD") {
    b.k = 0.65, b.alpha = 2.0;
  } else if (kind == "CAL") {
    b.k = 0.8, b.alpha = 2.5;
  } else {
    return 1;
  }
  if (grade == "4t")
    b.fub = 2400.0;
  else if (grade == "5t")
    b.fub = 3000.0;
  else
    return 1;
  // The grades are kp/cm2.
  double fkp = 1.0, fcm = 1.0;
  const std::string& system = input::ParamsCP.SISUNI;
  if (input::FACSIS("kp      ", system, fkp) != 0 || input::FACSIS("cm      ", system, fcm) != 0) return -1;
  // A stress is a force over a length squared, hence fcm twice. In newtons and millimetres fkp is
  // about 9.81 and fcm is 10, so 2400 becomes about 235.
  b.fub *= fkp / (fcm * fcm);
  return 0;
}

int TornilloNoValido(Consultas& q, std::string_view tiptor) {
  linea_errores(" **ERROR**");
  linea_errores(" Tipo de tornillo *", core::padded(tiptor, 8), "* no valido");
  q.fallo();
  return 1;
}

bool CapacidadTornillo(Consultas& q, const Tornillo& b, int planes, double D, double t, double sigt, double& Fv,
                       double& Fb) {
  if (planes != 1 && planes != 2) {
    linea_errores(" **ERROR**");
    linea_errores(" Tipo estructural: ind4=", planes, "* no valido");
    return q.fallo();
  }
  // For k 0.65, alpha 2.0, D 1.6, t 0.6, fub 2400 and sigt 2600, one plane gives Fv about 3137
  // against Fb 4608, so shear governs; two planes raise Fv to about 6273 and bearing governs.
  Fv = b.k * D * D * kCuartoPi * b.fub * planes;
  Fb = b.alpha * D * t * std::min(sigt, b.fub);
  return true;
}

int ETORNIL(std::span<std::int32_t> NTOR, int ne, std::span<const char> GAMAD, std::span<const char> COND, int npd,
            std::span<double> DTOR, std::span<double> EPER, std::span<double> BPER, std::span<char> IDPERF) {
  Consultas q("ETORNIL");
  std::fill(NTOR.begin(), NTOR.end(), 0);
  std::string tiptor;
  if (core::LECMDA_1("TIPTOR", tiptor, 8) != 0) {
    q.fallo();
    return 1;
  }
  tiptor = core::padded(tiptor, 8);
  Tornillo bolt;
  // A word not recognised (1) is only remembered here: the refusal waits for the first element
  // with a structural type, so a model without such elements passes. Missing unit factors (-1)
  // stop the work at once.
  const int known = TornilloDe(tiptor, bolt);
  if (known < 0) {
    q.fallo();
    return 1;
  }

  // The bolt data of every design profile, by its area.
  std::vector<double> areas(static_cast<std::size_t>(npd), 0.0);
  for (int kp = 1; kp <= npd; ++kp) {
    int kpg = 0;
    // Design profiles are addressed by negative numbers: KGKD of -kp gives kpg, and the area is
    // read under -kpg.
    if (!q.entero(-kp, "KGKD", kpg) || !q.real(-kpg, "A   ", areas[static_cast<std::size_t>(kp - 1)])) return 1;
  }
  if (!datos_perfiles(GAMAD, COND, npd, areas, {DTOR, EPER, BPER}, IDPERF)) {
    q.fallo();
    return 1;
  }

  int nhc = 0;
  if (!q.cuenta("NHC ", nhc)) return 1;
  for (int s = 1; s <= nhc; ++s)
    for (int e = 1; e <= ne; ++e) {
      int tipe = 0;
      if (!q.entero(e, "TIPE", tipe)) return 1;
      if (tipe == 0) {
        NTOR[static_cast<std::size_t>(e - 1)] = 0;
        continue;
      }
      double sigt = 0.0, N = 0.0;
      int kp = 0;
      if (!q.real(e, "SIGT", sigt) || !q.entero(e, "KPD ", kp) || !q.fuerza(e, s, "FX1 ", N)) return 1;
      std::int32_t ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
      if (core::CODI4E(ind1, ind2, ind3, ind4, tipe, "DEC_1") != 0) {
        q.fallo();
        return 1;
      }
      if (known != 0) return TornilloNoValido(q, tiptor);
      if (kp < 1 || kp > npd) {
        linea_errores(" **ERROR** Perfil de diseno no valido del elemento ", e, ": ", kp);
        q.fallo();
        return 1;
      }
      const double D = DTOR[static_cast<std::size_t>(kp - 1)], t = EPER[static_cast<std::size_t>(kp - 1)];
      double Fv = 0.0, Fb = 0.0;
      if (!CapacidadTornillo(q, bolt, ind4, D, t, sigt, Fv, Fb)) return 1;
      // The test below is written as "not greater than zero" so that a NaN F is refused as well; a
      // NaN force must not reach the conversion to int.
      const double F = std::min(Fv, Fb);
      // A profile without bolt diameter or thickness carries nothing.
      if (!(F > 0.0) || std::isnan(N)) {
        linea_errores(" **ERROR** Capacidad de tornillo o esfuerzo no validos, elemento: ", e);
        linea_errores("   F= ", F, " N= ", N, " diametro= ", D, " espesor= ", t);
        q.fallo();
        return 1;
      }
      // The cap leaves room for the additions below: at most 2147483645 + 1 = 2147483646, which is
      // even and still fits in 32 bits.
      const double ratio = std::min(std::fabs(N) / F, static_cast<double>(std::numeric_limits<std::int32_t>::max() - 2));
      const int whole = static_cast<int>(ratio);
      // With |N| = 2.5 F, whole is 2 and n is 3, raised to 4 in class 1. An exact ratio of 2 also
      // gives 3, and a zero force still gives one bolt, or two in class 1.
      int n = whole + 1;
      if (ind1 == 1) {
        if (whole < 1) n = 2;
        if (n % 2 != 0) ++n;
      }
      std::int32_t& count = NTOR[static_cast<std::size_t>(e - 1)];
      count = std::max(count, n);
    }
  return 0;
}

int MTORNIL() {
  const auto fatal = [] {
    core::ErrorIrrecuperable("MTORNIL");
    return 1;
  };
  const int ne = core::TAMMODELO.NumElementos;
  std::int32_t npd = 0;
  if (core::LECMDE_1("NPD", npd) != 0 || npd < 0) return fatal();
  int pn = 0, pd = 0, pe = 0, pb = 0, pg = 0, pc = 0, pi = 0;
  if (!array("NTOR", "E", ne, pn) || !array("DTOR", "D", npd, pd) || !array("EPER", "D", npd, pe) ||
      !array("BPER", "D", npd, pb))
    return fatal();
  if (!texto_array("GAMAD", kSerie, npd, pg) || !texto_array("COND", kCondicion, npd, pc) ||
      !texto_array("IDPERF", kEtiqueta, npd, pi))
    return fatal();
  const auto n = [](int v) { return static_cast<std::size_t>(std::max(v, 0)); };
  return ETORNIL(std::span<std::int32_t>(core::IA(pn), n(ne)), ne,
                 std::span<const char>(core::CHA8(pg), n(npd) * kSerie),
                 std::span<const char>(core::CHA12(pc), n(npd) * kCondicion), npd,
                 std::span<double>(core::DA(pd), n(npd)), std::span<double>(core::DA(pe), n(npd)),
                 std::span<double>(core::DA(pb), n(npd)), std::span<char>(core::CHA12(pi), n(npd) * kEtiqueta));
}

}  // namespace checks

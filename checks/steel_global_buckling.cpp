// Global buckling constraints of buckling macro-elements.
#include "checks/steel_global_buckling.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "checks/steel_queries.hpp"
#include "core/fatal.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"
#include "model_input/macro_elements.hpp"

namespace checks {

using namespace core::literals;

namespace {

// Turns each requested pair of macro-element and load state into one constraint value. MRESTPG_V
// has DatosPandeoMacro fill a set of views on the stored arrays and index the bars by
// macro-element, then calls ERESPG once per load state. ERESPG averages the section over the bars,
// takes the forces from ESFMEP and the stress from PANDGE, and appends through
// AnadeRestriccionPandeo, which advances the shared counter nc. The bar index must be built before
// anything asks for the bars of a macro-element. A failure is reported where it is found and
// passed up as 1, which stops the remaining work.
struct Forma {
  int pos = 0, nf = 0, nc = 0, np = 0;
  std::string type;
};
bool forma(std::string_view name, Forma& f) {
  int words = 0;
  return core::BUSCA(name, f.pos) == 0 && core::TAMANO(name, f.nf, f.nc, f.np, f.type, words) == 0;
}
// An array without a third dimension has np = 0 and still counts as one layer, so 10 x 4 x 0 gives
// 40 elements. The cast comes first so that the product is formed in size_t and not in int.
std::size_t elementos(const Forma& f) { return static_cast<std::size_t>(f.nf) * f.nc * std::max(f.np, 1); }

// Wraps the stored array without copying it, so the view holds only while the array stays where it
// is.
template <class T>
model::Tabla<const T> vista(const Forma& f, const T* first) {
  model::Tabla<const T> t;
  t.v = std::span<const T>(first, elementos(f));
  t.n1 = f.nf;
  t.n2 = f.nc;
  return t;
}

void linea_pandeo_global_cero() {
  linea_errores(" **ERROR** El número de restricciones de"_l1);
  linea_errores("           pandeo global es  <=  cero");
}

}  // namespace

int DatosPandeoMacro(std::string_view routine, std::string_view rows_name, DatosMacroelementos& d,
                     model::Tabla<const std::int32_t>& rows) {
  const auto fatal = [&] {
    core::ErrorIrrecuperable(routine);
    return 1;
  };
  Forma f;
  if (!forma(rows_name, f)) return fatal();
  // f is reused by every lookup, so each view has to be built before the next call of forma
  // overwrites the position and the dimensions.
  rows = vista(f, core::IA(f.pos));
  if (!forma("PROM", f)) return fatal();
  d.PROM = vista(f, core::DA(f.pos));
  std::int32_t npd = 0;
  if (core::LECMDE_1("NPD", npd) != 0) return fatal();
  d.NPD = npd;
  if (!forma("PROPEP", f)) return fatal();
  d.PROPEP = vista(f, core::DA(f.pos));
  if (!forma("INFE", f)) return fatal();
  d.INFE = std::span<const std::int32_t>(core::IA(f.pos), elementos(f));
  d.NE = f.nf;
  d.ncINFE = f.nc;
  // The type is checked because the values are read as float through RA; an array of another type
  // would be misread.
  if (!forma("SIGM", f) || core::trimmed(f.type) != "R") return fatal();
  d.SIGM = vista(f, core::RA(f.pos));
  if (!forma("BETA", f)) return fatal();
  d.BETA = vista(f, core::RA(f.pos));
  std::int32_t nmep = 0, ncd = 0;
  if (core::LECMDE_1("NMEP", nmep) != 0) return fatal();
  d.NMEP = nmep;
  // Having no macro-elements counts as success here: IMEP, LONG, LMEP and the bar index are left
  // unset, and callers must look at NMEP themselves.
  if (nmep < 1) return 0;
  if (!forma("IMEP", f)) return fatal();
  d.IMEP = std::span<const std::int32_t>(core::IA(f.pos), elementos(f));
  if (!forma("LONG", f)) return fatal();
  d.LONG = std::span<const double>(core::DA(f.pos), elementos(f));
  if (!forma("LMEP", f)) return fatal();
  if (core::LECMDE_1("NCD", ncd) != 0) return fatal();
  // Lengths follow the coordinates when these are design variables, and
  // are made when they were never computed.
  if (ncd > 0 || *core::DA(f.pos) == 0.0) {
    // LMEP is looked up again after the calculation, so the position found before it is not relied
    // on.
    model_input::mLongsMacroElementosPandeo();
    if (core::STATUS != 0 || !forma("LMEP", f)) return fatal();
  }
  d.LMEP = std::span<const double>(core::DA(f.pos), elementos(f));
  // The loops index IMEP and LONG by element number and read columns 3 and 4 of INFE, so shorter
  // arrays are refused here.
  if (d.IMEP.size() < static_cast<std::size_t>(d.NE) || d.LONG.size() < static_cast<std::size_t>(d.NE) ||
      d.ncINFE < 4)
    return fatal();
  IndexaMacroelementos(d);
  return 0;
}

void IndexaMacroelementos(DatosMacroelementos& d) {
  d.barras.assign(static_cast<std::size_t>(std::max(d.NMEP, 0)), {});
  const std::size_t n = std::min(d.IMEP.size(), static_cast<std::size_t>(std::max(d.NE, 0)));
  for (std::size_t k = 0; k < n; ++k) {
    const int m = d.IMEP[k];
    // An element whose IMEP lies outside 1..NMEP belongs to no macro-element and is passed over.
    // With NMEP = 2 and IMEP = {2, 0, 2}, macro-element 2 gets bars 1 and 3 and macro-element 1
    // gets none.
    if (m >= 1 && m <= d.NMEP) d.barras[static_cast<std::size_t>(m - 1)].push_back(static_cast<int>(k) + 1);
  }
}

// Grows the chain from its first bar, keeping the open node of each side in a and b. Bars (1,2),
// (2,3), (4,1) move b to 3 and then a to 4. The order of the bars matters: (1,2), (3,4), (2,3)
// fails at the second bar, which touches neither open node. A macro-element without bars returns 0
// with all three elements at 0.
int ExtremosMacroelemento(int m, const DatosMacroelementos& d, std::string_view routine, int& first, int& end_a,
                          int& end_b) {
  first = end_a = end_b = 0;
  int a = 0, b = 0;
  for (const int k : d.de(m)) {
    const int n1 = d.infe(k, 1), n2 = d.infe(k, 2);
    if (first == 0) {
      first = end_a = end_b = k;
      a = n1;
      b = n2;
    } else if (n1 == a) {
      a = n2, end_a = k;
    } else if (n1 == b) {
      b = n2, end_b = k;
    } else if (n2 == a) {
      a = n1, end_a = k;
    } else if (n2 == b) {
      b = n1, end_b = k;
    } else {
      linea_errores("**ERROR** en detección de los"_cp850);
      linea_errores("extremos del macroelemento ", m);
      core::ErrorIrrecuperable(routine);
      return 1;
    }
  }
  return 0;
}

int ESFMEP(int s, int m, const DatosMacroelementos& d, double& N, double& zero, double& Mz, double& My) {
  Consultas q("ESFMEP");
  N = zero = Mz = My = 0.0;
  int n = 0;
  for (const int k : d.de(m)) {
    std::string type;
    if (!q.texto(k, "TIPA", type)) return 1;
    std::array<double, 12> F{};
    if (type.compare(0, 4, "BNAE") == 0) {
      // The end-1 component of a pinned bar is the axial force with its sign turned.
      if (!q.fuerzas(k, s, "ESF1", F)) return 1;
      N += -F[0];
    } else if (type.compare(0, 4, "BNRE") == 0) {
      if (!q.fuerzas(k, s, "ESFE", F)) return 1;
      // Half the difference of the two end forces: F[0] = -10 and F[6] = 10 give a tension of 10.
      N += (F[6] - F[0]) / 2.0;
      // The sign is kept along with the larger magnitude because PANDGE chooses the modulus by it.
      // On equal magnitudes the second end is taken, and between bars the earlier one stays.
      const double a = std::fabs(F[4]) > std::fabs(F[10]) ? -F[4] : F[10];
      const double b = std::fabs(F[5]) > std::fabs(F[11]) ? F[5] : -F[11];
      if (std::fabs(My) < std::fabs(a)) My = a;
      if (std::fabs(Mz) < std::fabs(b)) Mz = b;
    } else {
      // Bars of other types add no force and are not counted in the mean.
      continue;
    }
    ++n;
  }
  if (n == 0) {
    linea_errores(" ** ERROR ** ");
    linea_errores("    Macroelemento de pandeo ", m);
    linea_errores("    no contiene ningun elemento");
    q.fallo();
    return 1;
  }
  // A plain mean over the counted bars, not weighted by length as the section data are.
  N /= n;
  int first = 0, end_a = 0, end_b = 0;
  // The ends found are discarded; the call is made so that bars that do not form a chain fail
  // here.
  return ExtremosMacroelemento(m, d, "ESFMEP", first, end_a, end_b);
}

int PANDGE(std::string_view type, double L, double beta1, double beta2, double A, double Wz_neg, double Wz_pos,
           double Wy_pos, double Wy_neg, double i2, double i1, double N, double /*unused*/, double Mz, double My,
           double E, double sigma_w, double& sigma_star) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("PANDGE");
    return 1;
  };
  const auto omega = [&](double beta, double i) {
    // A radius of gyration that is not positive gives zero slenderness and so omega = 1, with no
    // report.
    const double lambda = i > 0.0 ? beta * L / i : 0.0;
    if (!(lambda > 0.0)) return 1.0;
    const double scr = kPi2Global * E / (lambda * lambda);
    // With x = sigma_w / scr, the root's argument (0.65x + 0.5)² - x stays positive for real x. At
    // x = 1, k is 1.15 and omega 1.15 + √0.3225 = 1.718.
    const double k = 0.65 * sigma_w / scr + 0.5;
    return k + std::sqrt(k * k - sigma_w / scr);
  };
  const double w1 = omega(beta1, i1), w2 = omega(beta2, i2);
  const double Wy = My > 0.0 ? Wy_pos : Wy_neg;
  const double Wz = Mz > 0.0 ? Wz_pos : Wz_neg;
  const std::string_view t = core::trimmed(type);
  if (t != "BNAE" && t != "BNRE") {
    linea_errores(" Tipo de elemento ", type, " no válido"_l1);
    linea_errores(" Tipos posibles: BNAE, BNRE");
    return fatal();
  }
  if (N >= 0.0) {
    sigma_star = 0.0;
    return 0;
  }
  if (!(A > 0.0) || (t == "BNRE" && ((My != 0.0 && Wy == 0.0) || (Mz != 0.0 && Wz == 0.0)))) {
    linea_errores(" **ERROR** Area o modulo resistente nulos en PANDGE: A= ", A, " Wy= ", Wy, " Wz= ", Wz);
    return fatal();
  }
  const double w = w1 >= w2 ? w1 : w2;
  const double n = std::fabs(N) / A;
  double s = w * n;
  if (t == "BNRE") {
    // A single moment is paired with the omega of its own plane, but the result never falls below
    // pure buckling with the larger omega. With n = 50, w1 = 1.2, w2 = 1.8 and My/Wy = 40, it is
    // max(36 + 60, 90) = 96.
    if (My != 0.0 && Mz == 0.0)
      s = std::max(0.9 * std::fabs(My) / std::fabs(Wy) + w1 * n, w * n);
    else if (Mz != 0.0 && My == 0.0)
      s = std::max(0.9 * std::fabs(Mz) / std::fabs(Wz) + w2 * n, w * n);
    else if (Mz != 0.0 && My != 0.0)
      s = std::fabs(Mz / Wz) + std::fabs(My / Wy) + w * n;
  }
  sigma_star = std::max(s, 0.0);
  return 0;
}

int ERESPG(int s, std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPG, int& nc,
           const DatosMacroelementos& d, const model::Tabla<const std::int32_t>& I_RPG) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("ERESPG");
    return 1;
  };
  if (d.NMEP <= 0) return 0;
  if (NRPG < 1 || NRPG > I_RPG.n1 || I_RPG.n2 < 2) {
    linea_pandeo_global_cero();
    return fatal();
  }
  Consultas q("ERESPG");
  // The rows of this load state, each naming its macro-element.
  for (int row = 1; row <= NRPG; ++row) {
    if (I_RPG(row, 2) != s) continue;
    const int m = I_RPG(row, 1);
    // The index is checked before LMEP is read; an invalid m gets length 0 and is caught by the
    // test below.
    const double L = m >= 1 && m <= d.NMEP && static_cast<std::size_t>(m) <= d.LMEP.size()
                         ? d.LMEP[static_cast<std::size_t>(m - 1)]
                         : 0.0;
    if (m < 1 || m > d.NMEP || m > d.BETA.n1 || !(L > 0.0)) {
      linea_errores(" **ERROR** Macroelemento de pandeo no valido: ", m);
      linea_errores("   restriccion de pandeo global ", row, ", estado de carga ", s);
      return fatal();
    }
    // Length-weighted means of the section and the material over the bars.
    double A = 0.0, E = 0.0, sadm = 0.0, sw = 0.0;
    std::array<double, 4> W{};  // columns 9 to 12
    double i2 = 0.0, i1 = 0.0;
    int first = 0;
    for (const int k : d.de(m)) {
      if (first == 0) first = k;
      // Bars of 2 and 3 in a length of 5 weigh 0.4 and 0.6, so areas 10 and 20 average to 16.
      const double wk = d.LONG[static_cast<std::size_t>(k - 1)] / L;
      const int p = d.infe(k, 4), km = d.infe(k, 3);
      if (p < 1 || p > d.NPD || p > d.PROPEP.n1 || p > d.SIGM.n1 || km < 1 || km > d.PROM.n1) {
        linea_errores(" **ERROR** Datos no validos del elemento ", k, ": material ", km, ", propiedad ", p);
        return fatal();
      }
      A += wk * d.PROPEP(p, 1);
      for (int c = 0; c < 4; ++c) W[static_cast<std::size_t>(c)] += wk * d.PROPEP(p, 9 + c);
      i2 += wk * d.PROPEP(p, 14);
      i1 += wk * d.PROPEP(p, 15);
      E += wk * d.PROM(km, 1);
      sadm += wk * d.SIGM(p, 2);
      sw += wk * d.SIGM(p, 3);
    }
    const double beta1 = d.BETA(m, 1), beta2 = d.BETA(m, 2);
    double N = 0.0, zero = 0.0, Mz = 0.0, My = 0.0;
    // This call must precede the use of first: it fails for a macro-element without bars, where
    // first is still 0.
    if (ESFMEP(s, m, d, N, zero, Mz, My) != 0) return 1;
    std::string type;
    if (!q.texto(first, "TIPA", type)) return 1;
    double sstar = 0.0;
    // W follows the columns 9 to 12, y before z, while PANDGE takes the z moduli first and the
    // positive y modulus before the negative, hence the crossed indices.
    if (PANDGE(type, L, beta1, beta2, A, W[2], W[3], W[1], W[0], i2, i1, N, 0.0, Mz, My, E, sw, sstar) != 0) return 1;
    if (!(sadm > 0.0)) {
      linea_errores(" **ERROR** Tension admisible no valida: ", sadm, " macroelemento ", m);
      return fatal();
    }
    if (AnadeRestriccionPandeo(REST, I_REST, NREST, nc, 1.0 - sstar / sadm, m, s, "ERESPG") != 0) return 1;
  }
  return 0;
}

int AnadeRestriccionPandeo(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int& nc, double value,
                           int item, int s, std::string_view routine) {
  // Tested before nc is advanced, so a refused constraint leaves nc and both arrays as they were.
  if (nc < 0 || nc >= NREST || static_cast<std::size_t>(NREST) * 4 > I_REST.size() ||
      static_cast<std::size_t>(NREST) > REST.size()) {
    linea_errores(" **ERROR** Mas restricciones que las ", NREST, " del problema");
    core::ErrorIrrecuperable(routine);
    return 1;
  }
  ++nc;
  REST[static_cast<std::size_t>(nc - 1)] = value;
  const auto put = [&](int c, int v) {
    // I_REST is stored by columns: with NREST = 100 and nc = 7, the three codes go to positions 6,
    // 106 and 206.
    I_REST[static_cast<std::size_t>(nc - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(NREST)] = v;
  };
  put(1, kFamiliaPandeo);
  put(2, item);
  put(3, s);
  return 0;
}

void MRESTPG_V(std::span<double> REST, std::span<std::int32_t> I_REST, int NREST, int NRPG, int& nc) {
  const auto fatal = [] { core::ErrorIrrecuperable("MRESTPG_V"); };
  std::int32_t nmep = 0;
  if (!core::EXISTE_L("NMEP") || core::LECMDE_1("NMEP", nmep) != 0 || nmep < 1) {
    core::AVISOS_CT("ERROR", "Num. macroelementos pandeo <= 0");
    return fatal();
  }
  DatosMacroelementos d;
  model::Tabla<const std::int32_t> I_RPG;
  if (DatosPandeoMacro("MRESTPG_V", "I_RPG", d, I_RPG) != 0) return;
  Consultas q("MRESTPG_V");
  int nhc = 0;
  if (!q.cuenta("NHC ", nhc)) return;
  for (int s = 1; s <= nhc; ++s)
    if (ERESPG(s, REST, I_REST, NREST, NRPG, nc, d, I_RPG) != 0) return;
}

}  // namespace checks

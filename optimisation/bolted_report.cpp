// The bolted-member report: MRESB and ERESB.
#include "optimisation/bolted_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "checks/steel_queries.hpp"
#include "checks/tower_bolts.hpp"
#include "checks/tower_members.hpp"
#include "core/digit_codes.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "core/units.hpp"
#include "design/reader_support.hpp"
#include "input/problem_control.hpp"
#include "input/units_systems.hpp"
#include "optimisation/methods.hpp"
#include "optimisation/pool_access.hpp"

namespace optimisation {

using namespace core::literals;

namespace {

// Below this force a member carries nothing: its ratio is the largest.
constexpr double kFuerzaNula = 1.0e-8;
// The share of a millimetre below which a bolt diameter counts as whole.
constexpr double kRedondeoMm = 1.0e-6;

constexpr std::string_view kLinea =
    "(6X,I4,2X,I4,2X,I4,5X,A1,2X,I2,2X,F5.2,2X,F8.0,2X,F8.0,2X,I2,2X,F5.1,2X,F5.1,2X,F8.0,2X,F8.0,2X,I2,2X,A3,2X,"
    "F8.1,2X,F6.2)";

char letra_clase(int ind1) {
  switch (ind1) {
    case 1:
      return 'M';
    case 2:
      return 'D';
    case 3:
      return 'H';
    default:
      return 'C';
  }
}

bool positivo(checks::Consultas& q, int e, std::string_view name, double v) {
  if (v > 0.0) return true;
  checks::linea_errores(" **ERROR** Valor no valido de ", name, ": ", v);
  checks::linea_errores("   elemento: ", e);
  return q.fallo();
}

// The governing tension and compression over the active load states.
struct Gobernantes {
  int hT = 0, hC = 0;
  double T = 0.0, C = 0.0;
};

bool gobernantes(checks::Consultas& q, int e, int NHC, std::span<const std::int32_t> ESTC_RTP, Gobernantes& g) {
  const int n = std::min(NHC, static_cast<int>(ESTC_RTP.size()));
  for (int h = 1; h <= n; ++h) {
    if (ESTC_RTP[static_cast<std::size_t>(h - 1)] != 1) continue;
    double FX1 = 0.0;
    if (!q.fuerza(e, h, "FX1 ", FX1)) return false;
    const double N = -FX1;  // tension positive
    if (N >= 0.0) {
      // On ties the later load state.
      if (g.hT == 0 || N >= g.T) g.hT = h, g.T = N;
    } else if (g.hC == 0 || -N > g.C) {
      // On ties the earlier one.
      g.hC = h, g.C = -N;
    }
  }
  return true;
}

void escribe(int unit, std::string_view record) {
  if (unit > 0) core::write_record(unit, record);
}

}  // namespace

int ERESB(int e, int NHC, int unit, std::span<const std::int32_t> ESTC_RTP) {
  checks::Consultas q("ERESB");
  int tipe = 0;
  if (!q.entero(e, "TIPE", tipe)) return 1;
  if (tipe == 0) return 0;

  int n1 = 0, n2 = 0, ntor = 0;
  double A = 0.0, D = 0.0, t = 0.0, L = 0.0, SIGT = 0.0, SIGC = 0.0, E = 0.0;
  if (!q.nudos(e, n1, n2) || !q.real(e, "A   ", A) || !q.real(e, "DTOR", D) || !q.real(e, "EPER", t) ||
      !q.real(e, "LONG", L) || !q.real(e, "SIGT", SIGT) || !q.real(e, "SIGC", SIGC) || !q.entero(e, "NTOR", ntor) ||
      !q.real(e, "E   ", E))
    return 1;
  std::int32_t ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0, code = tipe;
  if (core::CODI4E(ind1, ind2, ind3, ind4, code, "DEC_1") != 0) return q.fallo(), 1;

  Gobernantes g;
  if (!gobernantes(q, e, NHC, ESTC_RTP, g)) return 1;

  // Tension on the section less one bolt hole.
  double An = 0.0, RT = 0.0, rhoT = kFactorMaximoTornillos;
  if (g.hT != 0) {
    An = A - t * D;
    RT = An * SIGT;
    if (g.T >= kFuerzaNula) rhoT = RT / g.T;
  }

  // Compression on the critical stress of the effective slenderness.
  double klr = 0.0, RC = 0.0, rhoC = kFactorMaximoTornillos;
  if (g.hC != 0) {
    if (ind1 >= 1 && ind1 <= 4) {
      double lambda1 = 0.0, s = 0.0;
      if (checks::EsbeltezASCE(e, g.hC, ind1, ind2, "ERESB", lambda1, s, klr) != 0) return 1;
    }
    if (!positivo(q, e, "E", E) || !positivo(q, e, "SIGC", SIGC)) return 1;
    RC = A * checks::TensionCriticaASCE(klr, E, SIGC);
    rhoC = RC / g.C;
  }

  // The bolt group: the smaller of shear and bearing, one bolt times NTOR.
  std::string tiptor;
  if (core::LECMDA_1("TIPTOR", tiptor, 8) != 0) return q.fallo(), 1;
  checks::Tornillo bolt;
  if (const int known = checks::TornilloDe(tiptor, bolt); known != 0) {
    if (known > 0) return checks::TornilloNoValido(q, tiptor);
    return q.fallo(), 1;
  }
  double Vs = 0.0, Vb = 0.0;
  if (!checks::CapacidadTornillo(q, bolt, ind4, D, t, SIGT, Vs, Vb)) return 1;
  const double RB = ntor * std::min(Vs, Vb);
  const double demand = std::max(g.T, g.C);
  const double rhoB = demand > 0.0 ? RB / demand : kFactorMaximoTornillos;
  const double phi = std::min({rhoB, rhoC, rhoT, kFactorMaximoTornillos});

  // The bolt's label: its whole millimetres.  A diameter in metres comes
  // back from the conversion a rounding below its whole number (0.022 m
  // gives 21.999... mm), which must not lose a millimetre.
  double fcm = 1.0;
  if (input::FACSIS("cm      ", input::ParamsCP.SISUNI, fcm) != 0 || !(fcm > 0.0)) return q.fallo(), 1;
  const auto mm = static_cast<std::int64_t>(std::floor(D / fcm * 10.0 + kRedondeoMm));
  const std::string label = core::fmt("('M',I2)", {mm});

  escribe(unit, core::fmt(kLinea, {e, n1, n2, std::string(1, letra_clase(ind1)), g.hT, An, g.T, RT, g.hC, L, klr,
                                   g.C, RC, ntor, label, RB, phi}));
  return 0;
}

void MRESB() {
  const auto fatal_mresb = [] { core::ErrorIrrecuperable("MRESB"); };
  int npd = 0, nhc = 0, ne = 0;
  checks::Consultas q("MRESB");
  if (!entero("NPD", npd)) return fatal_mresb();
  if (!q.cuenta("NHC ", nhc) || !q.cuenta("NE  ", ne)) return;  // reported by q
  design::Arreglo estc;
  if (!design::busca_arreglo("ESTC_RTP", estc) || static_cast<int>(estc.size()) < nhc) return fatal_mresb();
  const std::span<const std::int32_t> ESTC_RTP(core::IA(estc.pos), estc.size());
  const int unit = core::FICHSES.IFSAL;

  escribe(unit, std::string(28, ' ') + "  **********TRACCION***********  *************COMPRESION*************" +
                    "  ****TORNILLOS****");
  escribe(unit, std::string(6, ' ') + "Ele.  Nud1  Nud2  Tipo  Hi  S.net    C. MAX    C. RES" +
                    "  Hi   Long    Klr    C. MAX     C.RES" + std::string("  Nº  Met    C. RES  C. SEG"_l1));
  escribe(unit, std::string(6, ' ') + "----  ----  ----  ----  --  -----  --------  --------" +
                    "  --  -----  -----  --------  --------  --  ---  --------  ------");

  // Every element's property set, read once: an element belongs to the
  // design property whose geometric property is its own.
  std::vector<int> kpg(static_cast<std::size_t>(std::max(ne, 0)), 0);
  for (int e = 1; e <= ne; ++e)
    if (!q.entero(e, "KPG ", kpg[static_cast<std::size_t>(e - 1)])) return;
  std::vector<bool> listed(kpg.size(), false);

  for (int i = 1; i <= npd; ++i) {
    int kgkd = 0;
    std::string profile;
    if (!q.entero(-i, "KGKD", kgkd) || !q.texto(-kgkd, "PERF", profile)) return;
    escribe(unit, core::fmt("(6X,'Propiedad de Diseño',I4,'. Propiedad geometrica',I4,'. Perfil ',A12)"_l1,
                            {i, kgkd, core::padded(profile, 12)}));
    escribe(unit, std::string(6, ' ') + std::string(49, '='));
    for (int e = 1; e <= ne; ++e) {
      const std::size_t k = static_cast<std::size_t>(e - 1);
      if (listed[k] || kpg[k] != kgkd) continue;
      listed[k] = true;
      if (ERESB(e, nhc, unit, ESTC_RTP) != 0) return;
    }
  }
}

}  // namespace optimisation

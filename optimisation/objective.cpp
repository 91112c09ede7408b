// The objective: IntAO, OintAO, MFOBJ and FOBVPC.
#include "optimisation/objective.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include "checks/concrete_cost.hpp"
#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "optimisation/constraints.hpp"
#include "optimisation/element_queries.hpp"

namespace optimisation {

using namespace core::literals;

namespace {

template <class... T>
void registro(T&&... items) {
  if (core::FICHSES.IFERR > 0) core::write_list(core::FICHSES.IFERR, {core::FmtArg(items)...});
}

}  // namespace

// Turns the words of OIAO into two flags, so repeated words or both variants of a request ask for
// one evaluation. An unknown word can stop the scan with a flag already set, so the caller tests
// STATUS before using them.
void OintAO(int& objective, int& constraints) {
  objective = constraints = 0;
  design::Arreglo oiao;
  if (!design::busca_arreglo("OIAO", oiao)) return core::ErrorIrrecuperable("OintAO");
  const int n = static_cast<int>(oiao.size());
  bool any = false, clear = false;
  for (int i = 0; i < n; ++i) {
    const std::string w(core::CHA(oiao.pos + i), 4);
    // Asterisks mark an empty slot. It is skipped rather than taken as the end, so requests may
    // have gaps between them.
    if (w == "****") continue;
    any = true;
    if (w == "FUNV" || w == "FUND") {
      objective = 1;
    } else if (w == "RESV" || w == "RESD") {
      constraints = 1;
    } else if (w == "BORR") {
      // Only noted here, because clearing at once would lose the words that follow. It also counts
      // as a request, so "BORR" alone is accepted.
      clear = true;
    } else {
      registro(" **ERROR**");
      registro("   Operacion *", w, "* no definida");
      return core::ErrorIrrecuperable("OintAO");
    }
  }
  if (!any) {
    registro(" **ERROR**");
    registro("   No se ha pedido ninguna operacion");
    return core::ErrorIrrecuperable("OintAO");
  }
  // "BORR" itself is wiped too, so OIAO must be filled again before the next call or that call
  // ends in the error above.
  if (clear)
    for (int i = 0; i < n; ++i) core::put_field(core::CHA(oiao.pos + i), 4, "****");
}

// Adds one term per element and writes the objective only at the end, so a failure leaves its
// former value; a model without elements gives 0. TCOS and COST are read for the cost kinds alone
// and may be empty otherwise.
int FOBVPC(std::span<const char> TCOS, std::span<const float> COST, std::string_view kind, double& objective,
           int iferr) {
  const auto fatal = [] {
    core::ErrorIrrecuperable("FOBVPC");
    return 1;
  };
  const auto record = [iferr](std::initializer_list<core::FmtArg> items) {
    if (iferr > 0) core::write_list(iferr, items);
  };
  const std::string k = core::padded(kind, 4);
  const bool cost = k == "COST" || k == "COSC";
  if (!cost && k != "PESO" && k != "LONG" && k != "SUPE" && k != "VOLU") {
    record({" ** ERROR ** "});
    record({" Funcion Objetivo ", k, " no valida"});
    return fatal();
  }
  ElementosModelo t;
  if (!elementos_modelo(t)) return fatal();
  double sum = 0.0;
  for (int e = 1; e <= t.ne; ++e) {
    const std::string& type = t.tipo[static_cast<std::size_t>(e - 1)];
    double a = 0.0, b = 0.0;
    // The two families fill a and b the other way round. Products are unaffected, but "LONG",
    // "SUPE", "CPUL" and "CPUS" take a single factor: with longitud 3 and seccion 0.5, "LONG" adds
    // 3 for a "BNAE" and 0.5 for an "EPTP".
    if (type == "BNAE" || type == "BNRE") {
      a = t.longitud(e), b = t.seccion(e);
    } else if (type == "EPTP" || type == "EPDP") {
      a = t.seccion(e), b = t.longitud(e);
    } else {
      record({"**ERROR**"});
      record({"  Tipo de elemento *", type, "* no válido"_l1});
      return fatal();
    }
    const int p = t.propiedad[static_cast<std::size_t>(e - 1)];
    const double rho = t.densidad(e);
    if (k == "PESO") {
      sum += a * b * rho;
    } else if (cost) {
      // Property numbers start at 1 and each has four characters in TCOS: property 3 reads
      // characters 8 to 11 and COST[2]. Both arrays are checked before either is indexed.
      if (p < 1 || static_cast<std::size_t>(p) > COST.size() || static_cast<std::size_t>(4 * p) > TCOS.size())
        return fatal();
      const std::string tcos(TCOS.subspan(static_cast<std::size_t>(4 * (p - 1)), 4).data(), 4);
      const double c = static_cast<double>(COST[static_cast<std::size_t>(p - 1)]);
      // With c = 2, a = 3, b = 0.5 and rho = 10, the four factors add 6, 1, 3 and 30 in turn.
      if (tcos == "CPUL") sum += c * a;
      else if (tcos == "CPUS") sum += c * b;
      else if (tcos == "CPUV") sum += c * a * b;
      else if (tcos == "CPUP") sum += c * a * b * rho;
      else {
        record({" ** ERROR ** "});
        record({" Factor de coste ", tcos, " no válido"_l1});
        return fatal();
      }
    } else if (k == "LONG") {
      sum += a;
    } else if (k == "SUPE") {
      sum += b;
    } else {
      sum += a * b;
    }
  }
  objective = sum;
  return 0;
}

// Reads the kind of objective from the command and lets FOBVPC write the sum straight into FOBJ.
// "COSH" leaves early because it has its own evaluation and needs none of the arrays looked up
// below.
void MFOBJ() {
  const auto fatal = [] { core::ErrorIrrecuperable("MFOBJ"); };
  std::string kind(4, ' ');
  if (core::LECMDA_1("TFUN", kind, 4) != 0) return fatal();
  kind = core::padded(kind, 4);
  if (kind == "COSH") {
    checks::FOBJ_H();
    return;
  }
  if (kind != "LONG" && kind != "SUPE" && kind != "VOLU" && kind != "PESO" && kind != "COST" && kind != "COSC") {
    registro(" **ERROR**");
    registro("   Funcion Objetivo *", kind, "* no valida");
    return fatal();
  }
  design::Arreglo fobj, tcos, cost;
  int npg = 0;
  if (!design::busca_arreglo("FOBJ", fobj) || !tamano_modelo("NPG ", npg)) return fatal();
  const bool costs = kind == "COST" || kind == "COSC";
  // Looked up only for the cost kinds, so a problem without cost data can still use the others.
  if (costs && (!design::busca_arreglo("TCOS", tcos) || !design::busca_arreglo("COST", cost))) return fatal();
  const std::span<const char> T = costs ? std::span<const char>(core::CHA(tcos.pos), tcos.size() * 4)
                                        : std::span<const char>();
  const std::span<const float> C = costs ? std::span<const float>(core::RA(cost.pos), cost.size())
                                         : std::span<const float>();
  // FOBVPC has already made its own fatal-error report, so nothing is added here.
  if (FOBVPC(T, C, kind, *core::DA(fobj.pos), core::FICHSES.IFERR) != 0) return;
  if (kind == "COSC") {
    registro(" **ERROR**");
    registro("   Funcion objetivo COSC, no implementada");
    fatal();
  }
}

// The requests are read, and cleared if asked, before anything is evaluated. The constraints
// follow the objective and run only while STATUS is still 0, so a failed objective skips them.
void IntAO() {
  int objective = 0, constraints = 0;
  OintAO(objective, constraints);
  if (core::STATUS != 0) return;
  if (objective != 0) {
    MFOBJ();
    if (core::STATUS == 10) return;
  }
  if (constraints != 0 && core::STATUS == 0) MRESTS();
}

}  // namespace optimisation

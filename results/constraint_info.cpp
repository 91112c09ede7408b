// The constraint information service inf_rests and its executor INF_R.
#include "results/constraint_info.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/array_helpers.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/element_info.hpp"

namespace results {

using namespace core::literals;

namespace {

// Also the answer when nothing qualifies: MRTE, MREE and RTPG return 1e20 with status 0 if no
// constraint was found.
constexpr double kSinValor = 1.0e20;  // start of the least-value searches

// The words of one constraint code for the orders TIPR, TIPP and TIPE. Code 22, for example,
// answers "PAND" and "PANW" to the first two and is refused for the third.
struct Palabras {
  int code;
  std::string_view TIPR, TIPP, TIPE;  // empty: refused
};
constexpr std::array<Palabras, 13> kPalabras = {{{1, "TENS", "PANO", ""},
                                                 {4, "DESP", "", ""},
                                                 {5, "PL_M", "", ""},
                                                 {6, "TN_H", "", ""},
                                                 {7, "TT_H", "", ""},
                                                 {8, "TO_H", "", ""},
                                                 {9, "ESTG", "", ""},
                                                 {17, "TEVM", "", ""},
                                                 {21, "PAND", "PANE", ""},
                                                 {22, "PAND", "PANW", ""},
                                                 {23, "PAND", "ASCE", ""},
                                                 {31, "ESBE", "", "NORM"},
                                                 {32, "ESBE", "", "ASCE"}}};

// Returns null for a code outside the table, which the caller treats like an empty word.
const Palabras* palabras(int code) {
  for (const Palabras& p : kPalabras)
    if (p.code == code) return &p;
  return nullptr;
}

// The codes whose constraints refer to a row of I_RT. A new code of this kind must be added here
// as well as in kPalabras, or the searches by entry will pass over it.
bool tipo_tension(int code) {
  return code == 1 || code == 6 || code == 7 || code == 8 || code == 17 || code == 21 || code == 22 || code == 23;
}
bool tipo_esbeltez(int code) { return code == 31 || code == 32; }

// Writes the closing line of an error report and returns 1, so that a branch can report and leave
// in one statement.
int fallo() {
  linea_errores({" Fallo en peticion de informacion (INF_R)"});
  return 1;
}

// The "krest" notice: a value of the call that lies outside the table the
// order reads.
int valor_no_valido(std::string_view label, int value, std::string_view o) {
  // The label names the argument at fault: "krest" for the index, "2" for the second argument.
  aviso("ERROR", {std::string(" ** ERROR ** En información de elementos"_l1),
                  core::fmt("('   Valor de entrada ',A,' = ',I6,' no válido')"_l1, {label, value}),
                  "   Orden: " + std::string(o)});
  return fallo();
}

int orden_no_valida(std::string_view o) {
  linea_errores({" ** ERROR **"});
  linea_errores({"    Orden *", o, std::string("* no válida"_l1)});
  return fallo();
}

// Columns of one row of an integer table.
bool fila(const Vista<std::int32_t>& t, int i, int col) { return i >= 1 && i <= t.nf && col <= t.nc; }

}  // namespace

// Answers one order from the tables passed in. The order must be exactly four characters, blanks
// included, and an order writes only the outputs it uses, so the others keep the caller's values.
int INF_R(int index, int second, std::string_view order4, int& ivalue, double& rvalue, std::string& word,
          const TablasRestricciones& t) {
  const std::string_view o = order4;
  const Vista<std::int32_t>& T = t.I_REST;
  const int R = T.nf;
  // NRD and NRO do not use the index, and NRTE answers 0 for an element it cannot find, so these
  // three accept an index below 1. Every other order can rely on index being at least 1 and need
  // only test the upper end.
  if (index < 1 && o != "NRD " && o != "NRO " && o != "NRTE") return valor_no_valido("krest", index, o);

  // The index must name a row of the table the order reads.
  const auto constraint = [&](int i) { return i >= 1 && i <= R && T.nc >= 4; };
  // Column 1 of I_REST is the code and column 2 the entry. The kind test is needed because stress
  // and slenderness constraints number their entries separately: entry 3 may appear under code 1
  // and again under code 31.
  const auto first_constraint = [&](int entry, bool (*kind)(int)) {
    for (int j = 1; j <= R; ++j)
      if (T.at(j, 2) == entry && kind(T.at(j, 1))) return j;
    return 0;
  };
  // Returns the first row whose column 1 holds the element, or 0. NRTE, NREE and KRLE pass that 0
  // on as a normal answer, not as an error.
  const auto first_entry = [&](const Vista<std::int32_t>& table, int element) {
    for (int i = 1; i <= table.nf; ++i)
      if (table.at(i, 1) == element) return i;
    return 0;
  };
  // The least value of the stress or slenderness constraints over the
  // entries i of a table that pick(i) accepts; last = the constraint taken.
  const auto least = [&](const Vista<std::int32_t>& table, bool (*kind)(int), const auto& pick, int& last) {
    double v = kSinValor;
    for (int i = 1; i <= table.nf; ++i) {
      if (!pick(i)) continue;
      // Only the first constraint of each entry is compared, so an entry contributes at most one
      // value.
      const int j = first_constraint(i, kind);
      if (j < 1 || static_cast<std::size_t>(j) > t.REST.v.size()) continue;  // no constraint to take
      v = std::min(v, t.REST.v[static_cast<std::size_t>(j - 1)]);
      last = j;
    }
    return v;
  };
  // The element of an entry, through the reduction table when reduced.
  const auto element_of = [&](bool reduced, const Vista<std::int32_t>& red, const Vista<std::int32_t>& table,
                              int& out) {
    // With a reduced table, index is a row and second a column from 1 to nc. Without one, second
    // is not looked at and the element is column 1 of the full table.
    if (reduced) {
      if (index > red.nf) return valor_no_valido("krest", index, o);
      if (second < 1 || second > red.nc) return valor_no_valido("2", second, o);
      out = red.at(index, second);
    } else {
      if (!fila(table, index, 1)) return valor_no_valido("krest", index, o);
      out = table.at(index, 1);
    }
    return 0;
  };
  // For orders where a zero result means the tables disagree: besides the messages, the whole of
  // I_REST is dumped to the error file when one is open.
  const auto report_zero = [&](int value) {
    linea_errores({" **ERROR**"});
    linea_errores({"   Valor de entrada krest =", index});
    linea_errores({"   Valor de salida ent4 =", value, " no valido. Orden: ", o});
    if (core::FICHSES.IFERR > 0) core::VUELCA("I_REST", core::FICHSES.IFERR);
    return fallo();
  };

  if (o == "NRD ") {
    ivalue = R;
  } else if (o == "NRO ") {
    // Without an array G there is just the one constraint to count.
    ivalue = t.G.existe ? t.G.nf : 1;
  } else if (o == "EVRD") {
    if (!constraint(index) || static_cast<std::size_t>(index) > t.IRES.v.size())
      return valor_no_valido("krest", index, o);
    ivalue = t.IRES.v[static_cast<std::size_t>(index - 1)];
  } else if (o == "ESTR") {
    if (!constraint(index)) return valor_no_valido("krest", index, o);
    // Column 4 of I_REST is a position in ACTI. Below 1 the answer is 0; with no ACTI array the
    // answer is 1; otherwise the entry is reduced to 0 or 1.
    const int a = T.at(index, 4);
    if (a < 1) {
      ivalue = 0;
    } else if (!t.ACTI.existe) {
      ivalue = 1;
    } else if (static_cast<std::size_t>(a) > t.ACTI.v.size()) {
      linea_errores({" ** ERROR **"});
      linea_errores({"    Indice de acti (", a, ") no valido"});
      linea_errores({"    Operacion ", o});
      return fallo();
    } else {
      ivalue = t.ACTI.v[static_cast<std::size_t>(a - 1)] != 0 ? 1 : 0;
    }
  } else if (o == "TIPR" || o == "TIPP" || o == "TIPE") {
    if (!constraint(index)) return valor_no_valido("krest", index, o);
    const int code = T.at(index, 1);
    const Palabras* p = palabras(code);
    // A code missing from the table and a code without a word for this order both end as an empty
    // word, and so share the refusal below.
    const std::string_view w = !p ? std::string_view{} : o == "TIPR" ? p->TIPR : o == "TIPP" ? p->TIPP : p->TIPE;
    if (w.empty()) {
      if (o == "TIPR") {
        aviso("SEGUIR", {core::list_directed({std::string("Indice de restricción "_l1), code, std::string(" no válido"_l1)}),
                         std::string("Operación: "_l1) + std::string(o)});
      } else {
        linea_errores({" **ERROR**"});
        if (o == "TIPP")
          linea_errores({" Indice pand *", code, "* no valido"});
        else
          linea_errores({" Indice reste *", code, "* no valido"});
        linea_errores({" Operacion ", o});
      }
      return fallo();
    }
    word = std::string(w);
  } else if (o == "T_TP" || o == "T_RP") {
    if (!fila(t.I_RT, index, 3)) return valor_no_valido("krest", index, o);
    // Here the code comes from column 3 of I_RT, so index is an entry of that table and not a
    // constraint. Code 17 gives "TEVM" for T_TP but has no word for T_RP, which refuses it.
    const int code = t.I_RT.at(index, 3);
    std::string_view w;
    if (o == "T_TP") {
      if (code == 1) w = "TENS";
      if (code == 6) w = "TN_H";
      if (code == 7) w = "TT_H";
      if (code == 8) w = "TO_H";
      if (code == 17) w = "TEVM";
      if (code >= 21 && code <= 23) w = "PAND";
    } else {
      if (code == 1) w = "PANO";
      if (code == 21) w = "PANE";
      if (code == 22) w = "PANW";
      if (code == 23) w = "ASCE";
    }
    if (w.empty()) {
      if (o == "T_TP") {
        linea_errores({" **ERROR**"});
        linea_errores({" Indice de i_rt (", index, " ) no valido"});
        linea_errores({" Operacion ", o});
      } else {
        linea_errores({" ** ERROR **"});
        linea_errores({"    Indice de i_rt (", code, ") no valido"});
        linea_errores({"    Operacion ", o});
      }
      return fallo();
    }
    word = std::string(w);
  } else if (o == "T_RE") {
    // This row test guards the read of column 3 below; like the I_RT orders, T_RE takes an entry
    // number as its index.
    if (!fila(t.I_RE, index, 3)) return valor_no_valido("krest", index, o);
    const int code = t.I_RE.at(index, 3);
    if (code != 31 && code != 32) {
      linea_errores({" ** ERROR **"});
      linea_errores({std::string("    Índice de i_re ("_l1), code, ") no válido"_l1});
      linea_errores({std::string("    Operación "_l1), o});
      return fallo();
    }
    word = code == 31 ? "NORM" : "ASCE";
  } else if (o == "NERT") {
    int e = 0;
    if (element_of(t.LRED, t.IRED, t.I_RT, e) != 0) return 1;
    // A reduction table can hold a zero, so the element is checked before ivalue is written.
    if (e < 1) {
      linea_errores({"**ERROR**. Orden KERT de INF_RESTS"});
      linea_errores({"  Elemento ", e, " no valido"});
      linea_errores({"  asociado a restriccion ", index});
      return fallo();
    }
    ivalue = e;
  } else if (o == "NERE") {
    if (element_of(t.LREDE, t.IREDE, t.I_RE, ivalue) != 0) return 1;
  } else if (o == "KERL") {
    if (element_of(t.LREDPL, t.IREDPL, t.I_RPL, ivalue) != 0) return 1;
  } else if (o == "NRTE") {
    ivalue = first_entry(t.I_RT, index);
  } else if (o == "NREE") {
    ivalue = first_entry(t.I_RE, index);
  } else if (o == "KRLE") {
    ivalue = first_entry(t.I_RPL, index);
  } else if (o == "MRTE") {
    // Here index is an element: all rows of I_RT that carry it in column 1 take part, and rvalue
    // is the smallest of their constraint values.
    rvalue = least(t.I_RT, tipo_tension, [&](int i) { return t.I_RT.at(i, 1) == index; }, ivalue);
  } else if (o == "MREE") {
    int unused = 0;
    rvalue = least(t.I_RE, tipo_esbeltez, [&](int i) { return t.I_RE.at(i, 1) == index; }, unused);
  } else if (o == "RTPG") {
    // The row test can only answer yes or no, so a failed element query is remembered here. Once
    // it is set, the remaining rows are turned down without further queries.
    bool failed = false;
    const auto same_set = [&](int i) {
      if (failed) return false;
      std::array<std::int32_t, 1> kpg{};
      std::array<double, 1> unused{};
      std::string cres = "    ";
      if (model::Inf_elems(t.I_RT.at(i, 1), "KPG ", kpg, unused, cres) != 0) {
        failed = true;
        return false;
      }
      ivalue = kpg[0];
      return kpg[0] == index;
    };
    int last = 0;
    // The value is held back until the failure flag has been checked, so a failed query leaves
    // rvalue untouched.
    const double v = least(t.I_RT, tipo_tension, same_set, last);
    if (failed) return fallo();
    rvalue = v;
  } else if (o == "IRL " || o == "KHC " || o == "IHC " || o == "IRA ") {
    if (!constraint(index)) return valor_no_valido("krest", index, o);
    // IRL reads column 2, IRA column 4, and both KHC and IHC column 3. Only IRL treats a zero as
    // an error.
    ivalue = T.at(index, o == "IRL " ? 2 : o == "IRA " ? 4 : 3);
    if (o == "IRL " && ivalue == 0) return report_zero(ivalue);
  } else if (o == "IRD ") {
    // The search length never exceeds what INDR holds; with no INDR it is 0 and the answer is 0.
    const int n = std::min(t.G.existe ? t.G.nf : 1, static_cast<int>(t.INDR.v.size()));
    ivalue = n > 0 ? core::POSENT(n, t.INDR.v, index) : 0;
  } else if (o == "RDRT" || o == "RDRE") {
    // The index is an entry of I_RT or I_RE, and the answer is the first constraint that refers to
    // it.
    ivalue = o == "RDRT" ? first_constraint(index, tipo_tension) : first_constraint(index, tipo_esbeltez);
    if (ivalue == 0) return report_zero(ivalue);
  } else if (o == "RESD" || o == "ESTA") {
    if (!constraint(index) || static_cast<std::size_t>(index) > t.REST.v.size())
      return valor_no_valido("krest", index, o);
    rvalue = t.REST.v[static_cast<std::size_t>(index - 1)];
    // ACC is a tolerance around zero. With ACC = 0.01, a value of 0.5 gives 0, -0.5 gives -1 and
    // 0.005 gives 1; the edges themselves count as 1.
    if (o == "ESTA") ivalue = rvalue > t.ACC ? 0 : rvalue < -t.ACC ? -1 : 1;
  } else if (o == "RESO") {
    if (static_cast<std::size_t>(index) > t.G.v.size()) return valor_no_valido("krest", index, o);
    rvalue = t.G.v[static_cast<std::size_t>(index - 1)];
  } else {
    return orden_no_valida(o);
  }
  return 0;
}

namespace {

// What the service found at its last rebuild.
struct CacheRests {
  // False at the start and after any failure, which makes the next call ask for a rebuild.
  bool valida = false;
  TablasRestricciones t;
};

CacheRests& cache() {
  static CacheRests c;
  return c;
}

// A logical scalar: false when it does not exist.
int lee_logico(std::string_view name, bool& value) {
  value = false;
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  return flag == 1 ? core::LECMDL_1(name, value) : 0;
}

int reconstruye(CacheRests& c, model::RegistroServicio& reg) {
  // Cleared first and set again only at the end, so that an early return cannot leave half-filled
  // tables marked as good.
  c.valida = false;
  TablasRestricciones& t = c.t;
  // Starting from empty tables keeps an array that has since disappeared from surviving from the
  // previous rebuild.
  t = TablasRestricciones{};
  int flag = 0;
  // A missing ACC is no failure; the tolerance then keeps its default value.
  if (core::EXISTE("ACC", flag) != 0 || (flag == 1 && core::LECMDD_1("ACC", t.ACC) != 0)) return 1;
  if (busca_E(reg, "I_RT", t.I_RT, false) != 0 || busca_E(reg, "I_RE", t.I_RE, false) != 0 ||
      busca_E(reg, "I_RPL", t.I_RPL, false) != 0)
    return 1;
  if (busca_E(reg, "I_REST", t.I_REST, true) != 0 || busca_E(reg, "IRES", t.IRES, true) != 0 ||
      busca_D(reg, "REST", t.REST, true) != 0)
    return 1;
  if (t.I_REST.nc < 4) return 1;  // one record of four integers a constraint
  if (busca_D(reg, "G", t.G, false) != 0 || busca_E(reg, "ACTI", t.ACTI, false) != 0 ||
      busca_E(reg, "INDR", t.INDR, false) != 0)
    return 1;
  if (lee_logico("LRED", t.LRED) != 0 || lee_logico("LREDE", t.LREDE) != 0 || lee_logico("LREDPL", t.LREDPL) != 0)
    return 1;
  // A reduction table is looked up only when its logical is true, and the rebuild fails if that
  // look-up does.
  if (t.LRED && busca_E(reg, "IRED", t.IRED, true) != 0) return 1;
  if (t.LREDE && busca_E(reg, "IREDE", t.IREDE, true) != 0) return 1;
  if (t.LREDPL && busca_E(reg, "IREDPL", t.IREDPL, true) != 0) return 1;
  c.valida = true;
  return 0;
}

}  // namespace

namespace {

// The memory step of the service for the order: the cache brought up to
// date; ends for the memory orders.  0, or 1 when a look-up failed.
int paso(std::string_view order4, bool& ends) {
  CacheRests& c = cache();
  model::RegistroServicio reg("REST", model::RegMem::Restricciones);
  const auto on_move = [] { linea_errores({" * ATENCION * Movimiento de memoria en inf_rests"}); };
  if (paso_cache(reg, order4, !c.valida, on_move, [&] { return reconstruye(c, reg); }, ends) != 0) {
    // The tables may be partly updated after a failure, so they are discarded rather than served
    // to the next order.
    c.valida = false;
    return 1;
  }
  return 0;
}

}  // namespace

int inf_rests(int index, int second, std::string_view order, int& ivalue, double& rvalue, std::string& word) {
  model::GuardaPrefijo prefix;  // the caller's prefix comes back on every return
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return 1;
  // INF_R compares whole four-character orders such as "NRD ", so the caller's text is brought to
  // that form first.
  const std::string o = model::orden4(order);
  bool ends = false;
  // This must come before INF_R, which reads the cached tables without checking that they are
  // current.
  if (paso(o, ends) != 0) return 1;
  // A memory order is finished at this point and leaves the three outputs unchanged.
  if (ends) return 0;
  return INF_R(index, second, o, ivalue, rvalue, word, cache().t);
}

int tablas_rests(const TablasRestricciones*& tables) {
  model::GuardaPrefijo prefix;
  if (!prefix.ok() || prefix.poner(model::ConjuntoVortane) != 0) return 1;
  bool ends = false;
  // The blank order brings the cache up to date without asking for any value.
  if (paso("    ", ends) != 0) return 1;
  // The caller gets the service's own cache, not a copy: a later rebuild changes what the pointer
  // shows. On failure the pointer is not set.
  tables = &cache().t;
  return 0;
}

}  // namespace results

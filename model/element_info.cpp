// The element information service: Inf_elems keeps the positions of the
// element arrays and looks them up when due; eInf_elems answers the orders.
#include "model/element_info.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_notices.hpp"
#include "model/info_services.hpp"

namespace model {

using namespace core::literals;

namespace {

using info_notices::notice;
using info_notices::num;
std::string S(std::string_view t) { return std::string(t); }

// Does nothing unless the error unit is open (IFERR above zero), so callers never have to test the
// unit themselves.
void error_record(std::string_view line) {
  if (core::FICHSES.IFERR > 0) core::write_fmt(core::FICHSES.IFERR, "(A)", {line});
}

// ---- failures of eInf_elems ----------------------------------------------------------

int failure_report(std::string_view o, int IE) {
  // Each failing order of eInf_elems ends here: STATUS is raised, the order and the element are
  // named, and the 1 returned is passed straight on as the result.
  core::STATUS = 1;
  notice("SEGUIR", {S("En Información de elementos (eInf_elems)"_l1), "Orden: " + S(o) + " kent: " + num(IE, 8)});
  return 1;
}
int unknown_order(std::string_view o, int IE) {
  notice("SEGUIR", {"En Informacion de elementos", "Orden: " + S(o) + S(" no válida"_l1)});
  return failure_report(o, IE);
}
// An element, material or property set named by the call that does not exist.
int bad_identifier(std::string_view o, int IE, std::string_view what, std::int64_t value) {
  notice("SEGUIR", {"En Informacion de elementos",
                    "Orden: " + S(o) + ", " + S(what) + " " + num(value, 8) + S(" no válido"_l1)});
  return failure_report(o, IE);
}
int missing_array(std::string_view o, int IE, std::string_view name) {
  error_record(" ** ERROR ** en Inf_elems");
  error_record("    Orden *" + S(o) + S("* no válida. No existe "_l1) + S(name));
  return failure_report(o, IE);
}
int no_room(std::string_view o, int IE) {
  notice("SEGUIR", {"Orden: " + S(o) + " sin espacio para el resultado"});
  return failure_report(o, IE);
}

// ---- orders ------------------------------------------------------------------------

struct Fila {
  // Four characters, padded with blanks: Orden's comparison rejects a name of another length, so
  // an entry written "A" instead of "A   " would never match.
  std::string_view order;
  int row;
};
// Section property names and their PROE rows.
constexpr Fila kSeccion[] = {{"A   ", 1},  {"ESPB", 1},  {"Ay  ", 2},  {"Az  ", 3},  {"Ix  ", 4},  {"J   ", 4},
                             {"Iy  ", 5},  {"Iz  ", 6},  {"Iyz ", 7},  {"Wx  ", 8},  {"Wy  ", 9},  {"Wz  ", 10},
                             {"Im  ", 11}, {"In  ", 12}, {"b   ", 13}, {"h   ", 14}, {"De  ", 15}, {"et  ", 16},
                             {"h1  ", 17}, {"e1  ", 18}, {"e   ", 19}, {"e2  ", 20}, {"ez  ", 21}, {"Beta", 22}};
// Radii of gyration: the PROE row of the inertia.
constexpr Fila kRadios[] = {{"ry  ", 5}, {"rz  ", 6}, {"rm  ", 11}, {"rn  ", 12}};
// Material value names and their PROM rows.
constexpr Fila kMaterial[] = {{"E   ", 1}, {"G   ", 2}, {"Nu  ", 3},  {"Rho ", 4},
                              {"Alfa", 5}, {"SigE", 6}, {"SigU", 6}};

// An order of four characters, compared with the names of the orders as one
// word: the service answers many orders a step, each tried against a long
// list of names.
class Orden {
 public:
  // The copy takes four bytes whatever the text holds, so orden4 must return at least four
  // characters.
  explicit Orden(std::string_view order) : text_(orden4(order)) { std::memcpy(&word_, text_.data(), 4); }
  // Both words are loaded from memory in the same way, so byte order does not matter. Case does:
  // "Iy  " and "IY  " are different orders.
  bool operator==(std::string_view name) const { return name.size() == 4 && word_ == word_of(name); }
  // Compares only n characters from position at; the NNE order uses it to accept any fourth
  // character.
  int compare(std::size_t at, std::size_t n, std::string_view name) const { return text_.compare(at, n, name); }
  operator std::string_view() const { return text_; }

 private:
  static std::uint32_t word_of(std::string_view name) {
    std::uint32_t w;
    std::memcpy(&w, name.data(), 4);
    return w;
  }
  std::string text_;
  std::uint32_t word_ = 0;
};

// The first match gives its row. Rows start at 1, which leaves 0 free to mean "not in this table",
// and the callers test for r > 0.
int row_of(std::span<const Fila> table, const Orden& o) {
  for (const Fila& f : table)
    if (o == f.order) return f.row;
  return 0;
}

// The orders that read the bolt arrays. Inf_elems looks the arrays up again for these while it
// holds no NTOR.
bool bolt_order(std::string_view o) { return o == "NTOR" || o == "DTOR" || o == "EPER" || o == "BPER"; }

// Word k (from 1) of the character result, growing the text as needed.
void put_word(std::string& CRES, int k, std::string_view text) {
  // Word 3 starts at character 8, so a shorter CRES is first widened with blanks to 12 characters.
  // Words already written keep their place.
  const std::size_t at = static_cast<std::size_t>(4 * (k - 1));
  if (CRES.size() < at + 4) CRES.resize(at + 4, ' ');
  CRES.replace(at, 4, core::padded(text, 4));
}
// Characters of a text array: element r (from 1) of column c of a table of
// nf rows and w characters an element.
std::string_view text_at(const Tabla<const char>& t, int r, int c, int w) {
  // Tables are stored by columns. With nf = 5, row 2 of column 2 is element (2-1) + (2-1)*5 = 6,
  // and at w = 8 its text starts at character 48. The result is a view into the table, not a copy,
  // and the indices are not checked here.
  const std::size_t e = static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(t.nf);
  return {t.v.data() + e * static_cast<std::size_t>(w), static_cast<std::size_t>(w)};
}
template <class T>
T at2(const Tabla<T>& t, int r, int c) {
  // The same column order as text_at, again without a bounds check: callers test the row first.
  return t.v[static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(t.nf)];
}

// The kind name of a group: "BNAE", "BNRE", "EPTP", "EPDP", or empty.
std::string_view kind_name_of(const GrupoElementos& g) {
  // An empty name means a kind or subtype outside these four. The TIPA order for the whole model
  // fails on it, and datos_elemento returns an empty record.
  if (g.kind == 1) return "BNAE";
  if (g.kind == 2) return "BNRE";
  if (g.kind == 3 && g.subtype == 1) return "EPTP";
  if (g.kind == 3 && g.subtype == 2) return "EPDP";
  return {};
}

}  // namespace

// Answers one order from the tables in d, without looking anything up. Numbers go to IRES or DRES
// and text to CRES; the return is 0, or 1 after a failure has been reported. An IE below 1 stands
// for number -IE of a material, property set or design property, depending on the order. d is not
// const because KMES and EMAT write through it.
int eInf_elems(int IE, std::string_view order4, std::span<std::int32_t> IRES, std::span<double> DRES,
               std::string& CRES, int kind, std::string_view kind_name, DatosElementos& d) {
  const Orden o(order4);
  // CRES is input as well as output: "VECT" in its first word asks for the values of all elements
  // at once. It has to be read before an order overwrites CRES.
  const bool vect = CRES.size() >= 4 && CRES.compare(0, 4, "VECT") == 0;
  const int NE = d.NE;

  // The element's group and row, for 1 <= IE <= NE.
  GrupoElementos* g = nullptr;
  // Row within the group, from 1: in a group with F = 11 and n = 5, element 13 has row 3.
  std::int64_t row = 0;
  if (IE >= 1 && IE <= NE)
    for (GrupoElementos& gr : d.grupos)
      if (gr.n > 0 && IE >= gr.F && IE < gr.F + gr.n) {
        // Groups cover consecutive ranges that do not overlap, so the first hit is the only one.
        // Empty groups share F with the group after them and are skipped by the n > 0 test.
        g = &gr;
        row = IE - gr.F + 1;
        break;
      }
  // Item c of the element's row of its IEgg.
  const auto item = [&](int c) -> std::int32_t& { return g->IE[static_cast<std::size_t>((c - 1) * g->n + (row - 1))]; };

  // Size tests made before results are written, so that a caller's span that is too short gives a
  // failure and not a write past its end.
  const auto ints = [&](std::size_t n) { return IRES.size() >= n; };
  const auto dbls = [&](std::size_t n) { return DRES.size() >= n; };
  // Orders about the element's own data need an element of the model.
  if (!g && IE >= 1 && IE > NE) {
    // Only the kind, group and count orders answer beyond the last element.
    if (!(o == "TIPA" || o == "NE  " || o == "KGRU" || o == "NTOR" || o.compare(0, 3, "NNE") == 0 ||
          (vect && (o == "NUDS" || o == "INFD"))))
      return bad_identifier(o, IE, "elemento", IE);
  }
  // False for IE below 1 too, so the orders that test it refuse the -IE form.
  const auto element = [&]() { return g != nullptr; };

  // Material and property set: the element's, or |IE| for IE < 1.
  const std::int64_t KMAT = IE < 1 ? -static_cast<std::int64_t>(IE) : (g ? item(g->x + 1) : 0);
  // Columns of a group's IE table: nodes in 1 to x, then material (x+1), property set (x+2), and
  // the values that IDSL (x+3) and INFD (x+4) return. IE is widened before the sign change, since
  // negating the smallest 32-bit integer would overflow. Without an element the value is 0, which
  // the row checks below reject.
  const std::int64_t KPG = IE < 1 ? -static_cast<std::int64_t>(IE) : (g ? item(g->x + 2) : 0);
  // The design property of a property set: its position in INPD, 0 when
  // it is none; the set itself without design properties.
  const auto kpd_of = [&](std::int64_t kpg) -> std::int64_t {
    // With INPD = {3, 5, 9}, set 5 gives design property 2 and set 4 gives 0. If a set appears
    // twice, the first position wins.
    if (d.NPD <= 0) return kpg;
    // Limits the search to what INPD really holds, in case NPD is larger than the array.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(d.NPD), d.INPD.v.size());
    for (std::size_t i = 0; i < n; ++i)
      if (d.INPD.v[i] == kpg) return static_cast<std::int64_t>(i) + 1;
    return 0;
  };
  // Whether the array exists and has a row `id`; otherwise the failure in rc.
  const auto row_in = [&](const auto& array, std::string_view array_name, std::string_view what, std::int64_t id,
                          int& rc) {
    // Absence is tested first, as the row count means nothing without the array. rc is set only on
    // failure, so callers return it only when this gives false.
    if (!array.existe) {
      rc = missing_array(o, IE, array_name);
      return false;
    }
    if (id < 1 || id > array.nf) {
      rc = bad_identifier(o, IE, what, id);
      return false;
    }
    return true;
  };
  // PROM row of the material, PROE row of the property set, or the failure.
  const auto material = [&](int& rc) { return row_in(d.PROM, "PROM", "material", KMAT, rc); };
  const auto property = [&](int& rc) { return row_in(d.PROE, "PROE", "conjunto de propiedades", KPG, rc); };
  int rc = 0;

  if (o == "TIPA") {
    if (vect) {
      if (!ints(static_cast<std::size_t>(NE))) return no_room(o, IE);
      // At least one word is kept even for a model without elements. The assignment also wipes the
      // "VECT" request.
      CRES.assign(static_cast<std::size_t>(4 * std::max(NE, 1)), ' ');
      for (const GrupoElementos& gr : d.grupos) {
        const std::string_view name = kind_name_of(gr);
        // One non-empty group of unknown kind fails the whole order; the entries of earlier groups
        // have been written by then.
        if (gr.n > 0 && name.empty()) return failure_report(o, IE);
        for (int e = gr.F; e < gr.F + gr.n; ++e) {
          IRES[static_cast<std::size_t>(e - 1)] = gr.kind;
          put_word(CRES, e, name);
        }
      }
    } else {
      if (!ints(1)) return no_room(o, IE);
      // The kind and its name were found by the caller, so this form needs no group here and also
      // answers for an IE outside the elements.
      IRES[0] = kind;
      put_word(CRES, 1, kind_name);
    }
  } else if (o == "CAVT") {
    if (!element()) return bad_identifier(o, IE, "elemento", IE);
    if (!dbls(3)) return no_room(o, IE);
    // CA is stored by columns, one row an element. It is empty for groups of other kinds than 1
    // and 2, and where the array is absent or its shape does not fit; the answer is then three
    // zeros.
    for (std::size_t k = 0; k < 3; ++k)
      DRES[k] = g->CA.empty() ? 0.0 : g->CA[k * static_cast<std::size_t>(g->n) + static_cast<std::size_t>(row - 1)];
  } else if (o.compare(0, 3, "NNE") == 0) {
    if (!ints(1)) return no_room(o, IE);
    // Outside the elements the node count of the first group is given.
    IRES[0] = g ? g->x : d.n1;
  } else if (o == "NUDS") {
    if (vect) {
      // The result is a table of NE rows and n1 columns, n1 being the node count of the first
      // group. With NE = 10, node 3 of row 2 in a group with F = 4 goes to position (4+2-2) + 2*10
      // = 24.
      const std::size_t n1 = static_cast<std::size_t>(std::max(d.n1, 0));
      if (!ints(static_cast<std::size_t>(NE) * n1)) return no_room(o, IE);
      // Elements with fewer than n1 nodes keep these zeros in their last columns; nodes beyond n1
      // are left out.
      std::fill_n(IRES.begin(), static_cast<std::size_t>(NE) * n1, 0);
      for (const GrupoElementos& gr : d.grupos)
        for (int r = 1; r <= gr.n; ++r)
          for (int j = 1; j <= std::min(gr.x, d.n1); ++j)
            IRES[static_cast<std::size_t>(gr.F + r - 2) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(NE)] =
                gr.IE[static_cast<std::size_t>((j - 1) * gr.n + (r - 1))];
    } else {
      if (!element()) return bad_identifier(o, IE, "elemento", IE);
      if (!ints(static_cast<std::size_t>(g->x))) return no_room(o, IE);
      for (int j = 1; j <= g->x; ++j) IRES[static_cast<std::size_t>(j - 1)] = item(j);
    }
  } else if (o == "LONG" || o == "AREA") {
    if (!element()) return bad_identifier(o, IE, "elemento", IE);
    // LONG and AREA both read the array LONG, which is indexed by element number and not by group
    // row.
    if (!d.LONG.existe || static_cast<std::size_t>(IE) > d.LONG.v.size()) return missing_array(o, IE, "LONG");
    if (!dbls(1)) return no_room(o, IE);
    DRES[0] = d.LONG.v[static_cast<std::size_t>(IE - 1)];
  } else if (o == "LIBE" || o == "LIBI" || o == "LIBJ") {
    if (!element()) return bad_identifier(o, IE, "elemento", IE);
    // LN has one column for each end of the element. A group without LN counts as having nothing
    // released.
    const auto mask = [&](int end) {
      return g->LN.empty() ? 0 : g->LN[static_cast<std::size_t>((end - 1) * g->n + (row - 1))];
    };
    if (o == "LIBE") {
      if (!ints(2)) return no_room(o, IE);
      IRES[0] = mask(1);
      IRES[1] = mask(2);
    } else {
      // The released degrees of freedom as digits, in their order.
      std::int64_t c = mask(o == "LIBI" ? 1 : 2);
      std::string digits(8, ' ');
      std::size_t next = 0;
      // The mask is read as six decimal digits of 0 or 1, the leftmost for degree of freedom 1. A
      // mask of 101 passes p = 100 at k = 4, leaving 1, and then p = 1 at k = 6, so the text is
      // "46" followed by blanks.
      for (int k = 1, p = 100000; k <= 6; ++k, p /= 10)
        if (c >= p) {
          digits[next++] = static_cast<char>('0' + k);
          c -= p;
        }
      put_word(CRES, 1, std::string_view(digits).substr(0, 4));
      put_word(CRES, 2, std::string_view(digits).substr(4, 4));
    }
  } else if (o == "NE  ") {
    if (!ints(1)) return no_room(o, IE);
    IRES[0] = NE;
  } else if (o == "KMES" || o == "EMAT") {
    // The element's material, in its own group's table (which the analysis
    // reads) and in the program's copy of the elements.
    if (!element()) return bad_identifier(o, IE, "elemento", IE);
    // IRES is input for this order: its first item is the new material number.
    if (!ints(1)) return no_room(o, IE);
    // item returns a reference into the group's own array, so this changes the model data and not
    // a copy.
    item(g->x + 1) = IRES[0];
    // INFE is optional, and its copy is updated only when it has the row and the column x+1.
    // Otherwise the order still succeeds with the group table alone changed.
    if (d.INFE.existe && IE <= d.INFE.nf && g->x + 1 <= d.INFE.nc)
      d.INFE.v[static_cast<std::size_t>(IE - 1) + static_cast<std::size_t>(g->x) * static_cast<std::size_t>(d.INFE.nf)] =
          IRES[0];
  } else if (o == "KGRU") {
    if (!ints(1)) return no_room(o, IE);
    int group = 0;
    double dd = 0.0;
    std::string cc;
    // The group comes from inf_pc_a and not from the search above, so it is inf_pc_a that accepts
    // or refuses a number beyond the last element.
    if (inf_pc_a(IE, "KGRU", group, dd, cc) != 0) return failure_report(o, IE);
    IRES[0] = group;
  } else if (o == "KMAT" || o == "KPG ") {
    if (!ints(1)) return no_room(o, IE);
    // For IE below 1 this simply returns -IE; the number is not checked against PROM or PROE.
    IRES[0] = static_cast<std::int32_t>(o == "KMAT" ? KMAT : KPG);
  } else if (o == "KPD " || o == "KDKG") {
    if (!ints(1)) return no_room(o, IE);
    // A relation that is not valid only brings a warning here, and kpd is still returned, 0 if the
    // set was not found. The bolt orders fail in the same case.
    const std::int64_t kpd = kpd_of(KPG);
    if (kpd < 1 || kpd > d.NPD) {
      const std::vector<std::string> lines{
          core::padded("Relación prop.geom/prop.dis. no válida"_l1, 80),
          core::padded("  kpg= " + num(KPG, 6) + "   kpd=" + num(kpd, 6) + "   npd=" + num(d.NPD, 6), 80)};
      core::AVISOS("IFAVS", lines, 80, 2);
    }
    IRES[0] = static_cast<std::int32_t>(kpd);
  } else if (o == "KGKD") {
    if (!ints(1)) return no_room(o, IE);
    // The reverse of KPD, from design property to property set. Here -IE is a design property, so
    // with INPD = {3, 5, 9} an IE of -2 gives set 5.
    const std::int64_t kpd = IE < 1 ? -static_cast<std::int64_t>(IE) : kpd_of(KPG);
    const int NPG = core::TAMMODELO.NumPropiedades;
    // Guards the read of INPD below; a position that is not known leaves set at 0, which the next
    // test refuses.
    const bool known = d.NPD > 0 && kpd >= 1 && kpd <= d.NPD && static_cast<std::size_t>(kpd) <= d.INPD.v.size();
    const std::int64_t set = known ? d.INPD.v[static_cast<std::size_t>(kpd - 1)] : 0;
    if (set < 1 || set > NPG) {
      notice("SEGUIR", {"Relacion prop.dis./prop.geom. no valida",
                        "  kpd= " + num(kpd, 6) + "   kpg=" + num(KPG, 6) + "   npg=" + num(NPG, 6)});
      return failure_report(o, IE);
    }
    IRES[0] = static_cast<std::int32_t>(set);
  } else if (o == "IDSL" || o == "INFD") {
    if (o == "INFD" && vect) {
      // One value an element, in element order, taken from column x+4 of each group, whose offset
      // is (x+3)*n.
      if (!ints(static_cast<std::size_t>(NE))) return no_room(o, IE);
      for (const GrupoElementos& gr : d.grupos)
        for (int r = 1; r <= gr.n; ++r)
          IRES[static_cast<std::size_t>(gr.F + r - 2)] = gr.IE[static_cast<std::size_t>((gr.x + 3) * gr.n + (r - 1))];
    } else {
      if (!element()) return bad_identifier(o, IE, "elemento", IE);
      if (!ints(1)) return no_room(o, IE);
      IRES[0] = item(o == "IDSL" ? g->x + 3 : g->x + 4);
    }
  } else if (o == "TIPE") {
    if (!element()) return bad_identifier(o, IE, "elemento", IE);
    if (!d.I_CARD.existe) return missing_array(o, IE, "I_CARD");
    if (!ints(1)) return no_room(o, IE);
    // Column x+4 holds a row number of I_CARD. A number outside that table gives 0 and is not a
    // failure.
    const std::int32_t t = item(g->x + 4);
    IRES[0] = t >= 1 && t <= d.I_CARD.nf ? at2(d.I_CARD, t, 1) : 0;
  } else if (o == "TIPP") {
    // As in KGKD, -IE is a design property here, not a property set.
    const std::int64_t kpd = IE < 1 ? -static_cast<std::int64_t>(IE) : kpd_of(KPG);
    // Design property 3 occupies characters 8 to 11, so TIPP must hold at least 12. Without an
    // entry the text is "****" and the order still succeeds.
    const bool known = d.TIPP.existe && kpd >= 1 && static_cast<std::size_t>(4 * kpd) <= d.TIPP.v.size();
    put_word(CRES, 1, known ? std::string_view(d.TIPP.v.data() + 4 * (kpd - 1), 4) : std::string_view("****"));
  } else if (o == "GAMA" || o == "PERF") {
    if (!d.EPRE.existe) {
      for (int k = 1; k <= 4; ++k) put_word(CRES, k, "****");
    } else {
      if (KPG < 1 || KPG > d.EPRE.nf) return bad_identifier(o, IE, "conjunto de propiedades", KPG);
      // Each label has 8 characters: column 1 answers GAMA and column 2 answers PERF.
      const std::string_view label = text_at(d.EPRE, static_cast<int>(KPG), o == "GAMA" ? 1 : 2, 8);
      put_word(CRES, 1, label.substr(0, 4));
      put_word(CRES, 2, label.substr(4, 4));
      // The label fills only two words; blanking the third removes what CRES held there before the
      // call.
      put_word(CRES, 3, "    ");
    }
  } else if (o == "PROE") {
    if (!property(rc)) return rc;
    if (!ints(1) || !dbls(static_cast<std::size_t>(d.PROE.nc))) return no_room(o, IE);
    // The number of columns goes back in IRES so that the caller knows how much of DRES is filled.
    IRES[0] = d.PROE.nc;
    for (int c = 1; c <= d.PROE.nc; ++c) DRES[static_cast<std::size_t>(c - 1)] = at2(d.PROE, static_cast<int>(KPG), c);
  } else if (const int r = row_of(kSeccion, o); r > 0) {
    if (!property(rc)) return rc;
    // A PROE with fewer columns than the property needs is reported like a missing array.
    if (r > d.PROE.nc) return missing_array(o, IE, "PROE");
    if (!dbls(1)) return no_room(o, IE);
    DRES[0] = at2(d.PROE, static_cast<int>(KPG), r);
  } else if (const int rr = row_of(kRadios, o); rr > 0) {
    if (!property(rc)) return rc;
    if (rr > d.PROE.nc) return missing_array(o, IE, "PROE");
    if (!dbls(1)) return no_room(o, IE);
    // Root of inertia over area, with the area in column 1: an inertia of 400 and an area of 4
    // give 10.
    DRES[0] = std::sqrt(at2(d.PROE, static_cast<int>(KPG), rr) / at2(d.PROE, static_cast<int>(KPG), 1));
  } else if (o == "PROM") {
    if (!material(rc)) return rc;
    if (!ints(1) || !dbls(static_cast<std::size_t>(d.PROM.nc))) return no_room(o, IE);
    IRES[0] = d.PROM.nc;
    for (int c = 1; c <= d.PROM.nc; ++c) DRES[static_cast<std::size_t>(c - 1)] = at2(d.PROM, static_cast<int>(KMAT), c);
  } else if (o == "TIPM" || o == "CALM") {
    if (!d.MATS.existe) return missing_array(o, IE, "MATS");
    if (KMAT < 1 || KMAT > d.MATS.nf) return bad_identifier(o, IE, "material", KMAT);
    const std::string_view text = text_at(d.MATS, static_cast<int>(KMAT), o == "TIPM" ? 1 : 2, 12);
    // The 12 characters go out as three words of four.
    for (int k = 1; k <= 3; ++k) put_word(CRES, k, text.substr(static_cast<std::size_t>(4 * (k - 1)), 4));
  } else if (const int m = row_of(kMaterial, o); m > 0) {
    if (!material(rc)) return rc;
    if (m > d.PROM.nc) return missing_array(o, IE, "PROM");
    if (!dbls(1)) return no_room(o, IE);
    DRES[0] = at2(d.PROM, static_cast<int>(KMAT), m);
  } else if (o == "SIGT" || o == "SIGC" || o == "SigP") {
    if (!dbls(1)) return no_room(o, IE);
    const int c = o == "SIGT" ? 1 : o == "SIGC" ? 2 : 3;
    // look_up fills at most one of SIGMr and SIGMd, depending on the stored type, and both have
    // the same layout.
    const int rows = d.SIGMr.existe ? d.SIGMr.nf : d.SIGMd.nf;
    if (d.SIGMr.existe || d.SIGMd.existe) {
      if (KPG < 1 || KPG > rows || (d.SIGMr.existe ? d.SIGMr.nc : d.SIGMd.nc) < c)
        return bad_identifier(o, IE, "conjunto de propiedades", KPG);
      DRES[0] = d.SIGMr.existe ? static_cast<double>(at2(d.SIGMr, static_cast<int>(KPG), c))
                               : at2(d.SIGMd, static_cast<int>(KPG), c);
    } else {
      if (!material(rc)) return rc;
      // Without SIGM the value comes from the material: column 7 for SIGC, column 6 for SIGT and
      // SigP. For IE below 1, -IE is therefore a property set when SIGM exists and a material when
      // it does not.
      const int p = c == 2 ? 7 : 6;
      if (p > d.PROM.nc) return missing_array(o, IE, "PROM");
      DRES[0] = at2(d.PROM, static_cast<int>(KMAT), p);
    }
  } else if (o == "NTOR") {
    if (!ints(1)) return no_room(o, IE);
    // No NTOR means no bolt counts, which is answered with 0 for whatever IE and is not an error.
    if (!d.NTOR.existe) {
      IRES[0] = 0;
    } else if (IE > NE || static_cast<std::size_t>(std::max(IE, 0)) > d.NTOR.v.size()) {
      notice("SEGUIR", {"Numero de elemento *" + num(IE, 8) + "* superior",
                        "al numero de componentes de NTOR *" + num(NE, 8) + " *"});
      return failure_report(o, IE);
    } else if (IE < 1) {
      return bad_identifier(o, IE, "elemento", IE);
    } else {
      IRES[0] = d.NTOR.v[static_cast<std::size_t>(IE - 1)];
    }
  } else if (o == "DTOR" || o == "EPER" || o == "BPER") {
    if (!dbls(1)) return no_room(o, IE);
    // NTOR is kept by element, but these three arrays are kept by design property, so the
    // element's property set is translated first.
    const std::int64_t kpd = kpd_of(KPG);
    if (d.NPD <= 0 || kpd < 1 || kpd > d.NPD) {
      error_record("**ERROR**");
      error_record("  Relacion prop.geom/prop.dis no valida");
      error_record("  kpg= " + num(KPG, 6) + "   kpd=" + num(kpd, 6) + "   npd=" + num(d.NPD, 6));
      return failure_report(o, IE);
    }
    // Binds to the chosen table without copying it. The arrays bear the same names as the orders,
    // which is why o can name the missing one.
    const Tabla<const double>& t = o == "DTOR" ? d.DTOR : o == "EPER" ? d.EPER : d.BPER;
    if (!t.existe || static_cast<std::size_t>(kpd) > t.v.size()) return missing_array(o, IE, o);
    DRES[0] = t.v[static_cast<std::size_t>(kpd - 1)];
  } else {
    return unknown_order(o, IE);
  }
  return 0;
}

// ---- the service ---------------------------------------------------------------------

namespace {

// What the service keeps between calls.
struct Guardado {
  // Its tables are views into the pool, not copies, so they hold only while the pool does not move
  // the arrays.
  DatosElementos d;
  bool valid = false;    // d holds a complete look-up
  int kind_prev = -1;    // element kind of the previous call
  // Real counts are not negative, so the starting -1 cannot match them.
  int NE = -1, NG = -1;  // element and group counts at the last look-up
};
Guardado& kept() {
  // One object for the whole program, built on first use, so that Inf_elems and
  // datos_elementos_vigentes see the same look-up.
  static Guardado g;
  return g;
}

template <class T>
Tabla<T> table(const PosicionArray& a, T* first) {
  Tabla<T> t;
  // An absent array gives the default table, and first is not used; that is why the callers may
  // pass a null pointer for it.
  if (!a.existe) return t;
  t.existe = true;
  t.nf = a.nf;
  t.nc = a.nc;
  t.v = std::span<T>(first, static_cast<std::size_t>(a.nf) * a.nc * std::max(a.np, 1));
  return t;
}
Tabla<const double> doubles(const PosicionArray& a) { return table<const double>(a, a.existe ? core::DA(a.pos) : nullptr); }
Tabla<const std::int32_t> ints(const PosicionArray& a) {
  return table<const std::int32_t>(a, a.existe ? core::IA(a.pos) : nullptr);
}
// A text table of w characters an element.
Tabla<const char> texts(const PosicionArray& a, int w) {
  Tabla<const char> t;
  if (!a.existe) return t;
  // The width selects the accessor: 12 and 8 have their own, and other widths use CHA.
  const char* first = w == 12 ? core::CHA12(a.pos) : w == 8 ? core::CHA8(a.pos) : core::CHA(a.pos);
  t.existe = true;
  t.nf = a.nf;
  t.nc = a.nc;
  t.v = std::span<const char>(first, static_cast<std::size_t>(a.nf) * a.nc * std::max(a.np, 1) * static_cast<std::size_t>(w));
  return t;
}

// A table whose shape cannot hold what the group table says.
int bad_shape(std::string_view name) {
  // Leaves STATUS alone: the 1 travels back through look_up to Inf_elems, whose fail raises it.
  error_record(" ** ERROR ** en Inf_elems");
  error_record("    Dimensiones de " + S(name) + " no validas");
  return 1;
}

// Looks every array up, each under its data set, into k.  0, or 1.
int look_up(RegistroServicio& reg, GuardaPrefijo& prefix, Guardado& k) {
  // Marked invalid first and filled through a local d, so a return halfway cannot leave a mixture
  // of old and new tables in use.
  k.valid = false;
  DatosElementos d;
  const core::TamModelo& t = core::TAMMODELO;
  PosicionArray a;

  // The analysis data set: labels and the element groups.
  if (prefix.poner(ConjuntoUlvo) != 0) return 1;
  // Arrays sought with false may be absent, and existe is tested afterwards; those sought with
  // true are used without that test.
  if (reg.busca("EPRE", a, false) != 0) return 1;
  d.EPRE = texts(a, 8);
  if (reg.busca("MATS", a, false) != 0) return 1;
  d.MATS = texts(a, 12);
  PosicionArray igru;
  if (reg.busca("IGRU", igru, true) != 0) return 1;
  // Each group is a column of four values: kind, number of elements, subtype and number of nodes.
  // The 4 * (gi - 1) step below relies on exactly four rows.
  if (igru.nf != 4) return bad_shape("IGRU");
  d.IGRU = ints(igru);
  // Keeps the loop inside the columns IGRU really has.
  const int ngroups = std::clamp(t.NumGrupos, 0, igru.nc);
  const std::int32_t* IGRU = core::IA(igru.pos);
  int F = 1;
  for (int gi = 1; gi <= ngroups; ++gi) {
    GrupoElementos g;
    const std::int32_t* col = IGRU + 4 * (gi - 1);
    g.kind = col[0];
    g.n = std::max(col[1], 0);
    g.subtype = col[2];
    // Kinds 1 and 2 have two nodes whatever the fourth value says.
    g.x = g.kind == 1 || g.kind == 2 ? 2 : col[3];
    g.F = F;
    // Groups of 10, 0 and 5 elements get F = 1, 11 and 11, and F ends at 16, so NE is 15.
    F += g.n;
    if (g.n > 0) {
      std::string name(4, ' ');
      if (core::NOMBRE("IE", gi, name) != 0 || reg.busca(name, a, true) != 0) return 1;
      // The row count must match for the column offsets, which are multiples of g.n, to land
      // correctly; x+4 is the last column the orders read.
      if (a.nf != g.n || a.nc < g.x + 4) return bad_shape(name);
      g.IE = std::span<std::int32_t>(core::IA(a.pos), static_cast<std::size_t>(a.nf) * a.nc);
      if (g.kind == 1 || g.kind == 2) {
        if (core::NOMBRE("CA", gi, name) != 0 || reg.busca(name, a, false) != 0) return 1;
        // A CA of another shape is left out without an error, and the CAVT order then answers
        // zeros. LN below is treated alike.
        if (a.existe && a.nf == g.n && a.nc >= 3)
          g.CA = std::span<const double>(core::DA(a.pos), static_cast<std::size_t>(a.nf) * 3);
      }
      if (g.kind == 2) {
        if (core::NOMBRE("LN", gi, name) != 0 || reg.busca(name, a, false) != 0) return 1;
        if (a.existe && a.nf == g.n && a.nc >= 2)
          g.LN = std::span<const std::int32_t>(core::IA(a.pos), static_cast<std::size_t>(a.nf) * 2);
      }
    }
    d.grupos.push_back(g);
  }
  d.NE = F - 1;
  if (!d.grupos.empty()) {
    const GrupoElementos& g1 = d.grupos.front();
    d.n1 = g1.x;
  }

  // The program's model (the shared arrays are seen there too).
  if (prefix.poner(ConjuntoVortane) != 0) return 1;
  if (reg.busca("INFE", a, false) != 0) return 1;
  if (a.existe) d.INFE = table<std::int32_t>(a, core::IA(a.pos));
  if (reg.busca("PROM", a, false) != 0) return 1;
  d.PROM = doubles(a);
  if (reg.busca("PROE", a, false) != 0) return 1;
  d.PROE = doubles(a);
  if (reg.busca("NPD", a, false) != 0) return 1;
  if (a.existe) {
    std::int32_t npd = 0;
    // NPD is a single value, so the search only shows that it exists and the number is read
    // separately.
    if (core::LECMDE_1("NPD", npd) != 0) return 1;
    d.NPD = std::max(npd, 0);
  }
  if (reg.busca("INPD", a, false) != 0) return 1;
  d.INPD = ints(a);
  if (reg.busca("SIGM", a, false) != 0) return 1;
  // Type "R" is read as float and any other as double. Taking one for the other would misread
  // every value.
  if (a.existe && core::trimmed(a.type) == "R")
    d.SIGMr = table<const float>(a, core::RA(a.pos));
  else
    d.SIGMd = doubles(a);
  if (reg.busca("I_CARD", a, false) != 0) return 1;
  d.I_CARD = ints(a);
  if (reg.busca("LONG", a, false) != 0) return 1;
  d.LONG = doubles(a);
  if (reg.busca("TIPP", a, false) != 0) return 1;
  d.TIPP = texts(a, 4);
  if (reg.busca("NTOR", a, false) != 0) return 1;
  d.NTOR = ints(a);
  if (d.NTOR.existe) {
    // The bolt values come with the bolt counts.
    if (reg.busca("DTOR", a, true) != 0) return 1;
    d.DTOR = doubles(a);
    if (reg.busca("EPER", a, true) != 0) return 1;
    d.EPER = doubles(a);
    if (reg.busca("BPER", a, true) != 0) return 1;
    d.BPER = doubles(a);
  }
  // Reached only after every search has succeeded.
  k.d = std::move(d);
  k.valid = true;
  // The global counts are kept, not d.NE, because later calls compare them with the global counts
  // to notice a changed model.
  k.NE = t.NumElementos;
  k.NG = t.NumGrupos;
  return 0;
}

}  // namespace

// Gives the kept tables without looking anything up, or null when there are none, the model counts
// have changed or a new search is pending. The pointer leads to the shared object, whose contents
// the next look-up replaces, so it should not be held across calls of Inf_elems.
const DatosElementos* datos_elementos_vigentes() {
  const Guardado& k = kept();
  const core::TamModelo& t = core::TAMMODELO;
  if (!k.valid || k.NE != t.NumElementos || k.NG != t.NumGrupos) return nullptr;
  if (RegistroServicio("ELEM", RegMem::Elems).busqueda_pendiente()) return nullptr;
  return &k.d;
}

// Collects the kind, the PROE row and the length of one element. What cannot be found keeps its
// default: a number outside 1 to NE or an unknown kind returns before any value is set.
ElementoDatos datos_elemento(const DatosElementos& d, int IE) {
  ElementoDatos r;
  if (IE < 1 || IE > d.NE) return r;
  const GrupoElementos* g = nullptr;
  for (const GrupoElementos& gr : d.grupos)
    if (gr.n > 0 && IE >= gr.F && IE < gr.F + gr.n) {
      g = &gr;
      break;
    }
  if (g == nullptr) return r;
  r.tipo = kind_name_of(*g);
  if (r.tipo.empty()) return r;
  const std::int64_t row = IE - g->F + 1;
  // Column x+2 of the group's table, the property set, as in eInf_elems.
  const std::int64_t KPG = g->IE[static_cast<std::size_t>((g->x + 1) * g->n + (row - 1))];
  if (d.PROE.existe && KPG >= 1 && KPG <= d.PROE.nf) {
    // The row is not copied: proe points at its first value and paso is the distance to the next.
    // With nf = 20 and set 3, column 1 is at offset 2 and column 2 at offset 22.
    r.proe = d.PROE.v.data() + (KPG - 1);
    r.paso = static_cast<std::size_t>(d.PROE.nf);
    r.nc = d.PROE.nc;
  }
  if (d.LONG.existe && static_cast<std::size_t>(IE) <= d.LONG.v.size()) {
    // Tells a real length apart from the default left when LONG has no value for the element.
    r.con_longitud = true;
    r.longitud = d.LONG.v[static_cast<std::size_t>(IE - 1)];
  }
  return r;
}

// Entry of the service: finds the element's kind, decides whether the arrays must be looked up
// again, lets PasoMemoria run the look-up when due, and hands the order to eInf_elems. It returns
// 0, or 1 with STATUS raised.
int Inf_elems(int IE, std::string_view order, std::span<std::int32_t> IRES, std::span<double> DRES,
              std::string& CRES) {
  const std::string o = orden4(order);
  auto fail = [] {
    core::STATUS = 1;
    core::AVISOS_T("SEGUIR", "En Información de elementos (Inf_elems)"_l1);
    return 1;
  };
  // The caller's prefix comes back on every return.
  GuardaPrefijo prefix;
  if (!prefix.ok()) return fail();
  Guardado& k = kept();
  RegistroServicio reg("ELEM", RegMem::Elems);

  // The element's kind decides whether the arrays must be looked up again.
  // It is read from the group table the last look-up found while the pool
  // has not moved it (as inf_pc_a would find it), else through inf_pc_a.
  int kind = 0;
  double unused = 0.0;
  std::string kind_name;
  const core::TamModelo& t = core::TAMMODELO;
  if (k.valid && k.d.IGRU.existe && k.d.IGRU.nc >= 1 && k.NE == t.NumElementos && k.NG == t.NumGrupos &&
      !reg.busqueda_pendiente()) {
    kind_name = "    ";
    // look_up accepts only an IGRU of four rows, so four values a column are there to take.
    const std::span<const std::int32_t> table = k.d.IGRU.v.first(4 * static_cast<std::size_t>(k.d.IGRU.nc));
    if (einf_pc_a(IE, "T_EL", kind, kind_name, table, std::min(t.NumGrupos, k.d.IGRU.nc)) != 0) return fail();
  } else if (inf_pc_a(IE, "T_EL", kind, unused, kind_name) != 0) {
    return fail();
  }
  // A change of element kind or of either model count makes the kept tables out of date.
  bool force = !k.valid || kind != k.kind_prev || k.NE != t.NumElementos || k.NG != t.NumGrupos;
  // NTOR may have been created since the last look-up, so its absence is checked anew for each
  // bolt order.
  if (bolt_order(o) && !k.d.NTOR.existe) force = true;
  k.kind_prev = kind;

  bool ends = false;
  const auto find = [&] { return look_up(reg, prefix, k); };
  // look_up is passed as a callback and not called here. PasoMemoria also sets ends when the order
  // needs no answer from eInf_elems.
  if (PasoMemoria(reg, o, ModoCIM::Liberar, force, find, ends) != 0) {
    // Nothing half looked up is used by a later call.
    k.valid = false;
    reg.liberar();
    return fail();
  }
  // Restored by hand although the guard would do it on return, so that a failure is reported and
  // eInf_elems already works under the caller's prefix.
  if (prefix.restaurar() != 0) return fail();
  if (ends) return 0;

  // Caught before eInf_elems so that the message goes to the notices unit, when that is open, with
  // the service's own failure.
  if (o == "TIPE" && !k.d.I_CARD.existe) {
    if (core::FICHSES.IFAVS > 0) {
      core::write_list(core::FICHSES.IFAVS, {"** ERROR **"});
      core::write_list(core::FICHSES.IFAVS, {"   No existe I_CARD. No se puede ", " obtener el tipo estructural TIPE"});
    }
    return fail();
  }
  return eInf_elems(IE, o, IRES, DRES, CRES, kind, kind_name, k.d);
}

}  // namespace model

// Conversion between the analysis data set and the program's model: the
// model's nodes and elements after reading (and after each increment of the
// nonlinear analysis), the coordinates back after the shape design moved
// nodes, the equation numbers and gravity vectors after the numbering, and
// the element forces and stresses after the recovery.
#include "results/conversion.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/threads.hpp"
#include "core/format.hpp"
#include "core/notices.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "model/info_services.hpp"
#include "results/laws.hpp"

namespace results {

using namespace core::literals;

namespace {

using model::ConjuntoComun;
using model::ConjuntoUlvo;
using model::ConjuntoVortane;

constexpr int kCoordsNudo = 3;  // coordinates per node of the program's model
// This is the 1-based first index of TEnn, so a plane element's TEnn needs at least nine
// components per point before this one can be read.
constexpr int kCompVonMises = 9;  // component of the von Mises stress in a plane element's TEnn
constexpr int kPuntosPlano = 5;   // centre and four integration points
constexpr int kCompLeyes = 6;     // stress components of the laws

// Turns a 64-bit index or size product into an unsigned one. The argument must not be negative,
// because it would wrap to a huge size.
std::size_t sz(std::int64_t n) { return static_cast<std::size_t>(n); }

void status_text(std::string_view text) { core::call_hook(core::HOOKS.EscBarraEstado, 6, "TEXTO", text, 0); }

void seguir(std::string_view text) { core::AVISOS_T("SEGUIR", text); }

void seguir_lineas(std::initializer_list<std::string> texts) {
  std::vector<std::string> lines;
  for (const std::string& t : texts) lines.push_back(core::padded(t, 80));
  core::AVISOS("SEGUIR", lines, 79, static_cast<int>(lines.size()));
}

void error_line(std::initializer_list<core::FmtArg> items) { core::write_list(core::FICHSES.IFERR, items); }

// An array found under the current prefix.
struct Arreglo {
  // With the dimensions at zero, size() is 0, so an array that was not found yields empty spans.
  int pos = 1, nf = 0, nc = 0, np = 0;
  std::string type;
  bool existe = false;
  // The first factor is widened to 64 bits before multiplying, so three large int dimensions do
  // not overflow.
  std::int64_t size() const { return std::int64_t{nf} * nc * np; }
  // ints() and doubles() look straight into the pool at pos and do not check type, so the caller
  // must pick the one that matches how the array was created ("E" or "D").
  std::span<std::int32_t> ints() const { return {core::IA(pos), sz(size())}; }
  std::span<double> doubles() const { return {core::DA(pos), sz(size())}; }
};

// Whether the array is visible: 0 (a.existe tells), 1 on a pool failure.
int localiza(std::string_view name, Arreglo& a) {
  // The reset comes first so that a reused Arreglo keeps no position or shape from an earlier
  // lookup when the name turns out to be absent.
  a = Arreglo{};
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag == 0) return 0;
  int words = 0;
  if (core::TAMANO(name, a.nf, a.nc, a.np, a.type, words) != 0 || core::BUSCA(name, a.pos) != 0) return 1;
  a.existe = true;
  return 0;
}

// The array found when required: a missing one fails with the pool's own
// lookup notice.  0 or 1.
int requiere(std::string_view name, Arreglo& a) {
  if (localiza(name, a) != 0) return 1;
  if (!a.existe) {
    int pos = 0;
    core::BUSCA(name, pos);  // its notice names the missing array
    return 1;
  }
  return 0;
}

// The array of this type and shape: the existing one untouched, or created
// anew (zeros) when missing or of another shape.  0 or 1.
int busca_o_crea(std::string_view name, std::string_view type, int nf, int nc, int np, Arreglo& a) {
  if (localiza(name, a) != 0) return 1;
  // An existing array of the right shape keeps its old values, so callers must write each cell
  // that should not carry over from an earlier conversion.
  if (a.existe && a.nf == nf && a.nc == nc && a.np == np && core::same_text(a.type, type)) return 0;
  // A wrong-shaped array is deleted before its name is created again, so its values are lost even
  // if the creation then fails.
  if (a.existe && core::BORRA(name) != 0) return 1;
  a = Arreglo{};
  if (core::CREA(name, type, nf, nc, np, a.pos) != 0) return 1;
  a.nf = nf, a.nc = nc, a.np = np, a.type = std::string(type), a.existe = true;
  return 0;
}

// A named array of a family (stem + two digits).
std::string familia(std::string_view stem, int n) {
  // NOMBRE writes into a buffer of four blanks. A failure comes back as an empty string, which
  // callers test with empty() before any lookup.
  std::string name(4, ' ');
  if (core::NOMBRE(stem, n, name) != 0) return {};
  return name;
}

// IGRU holds four values per group, stored group after group: row 2 of group 3 is at 4 * 2 + 1 =
// 9, counting from zero. The code here reads row 1 as the kind, row 2 as the number of elements
// and row 4 as the column count beyond the first four of IEnn.
int igru(std::span<const std::int32_t> IGRU, int row, int g) {
  return IGRU[sz(std::int64_t{4} * (g - 1) + (row - 1))];
}

// Failure of a routine: its notice, STATUS 1.
void falla(std::string_view routine_notice) {
  seguir(routine_notice);
  core::STATUS = 1;
}

}  // namespace

// ---- nodes ----------------------------------------------------------------------------

void ECID_ULVT(std::span<const std::int32_t> NUDI, std::span<const double> COOR_UL, int nu, int ncu,
               std::span<double> COOR_VT, int nnum) {
  // A table smaller than its stated dimensions ends the routine without a notice and leaves the
  // target as it was.
  if (COOR_VT.size() < sz(std::int64_t{nnum} * kCoordsNudo) || COOR_UL.size() < sz(std::int64_t{nu} * ncu)) return;
  // An analysis table with two coordinates fills the first two columns, and the third becomes 0.
  const int nc = std::min(kCoordsNudo, ncu);
  for (int i = 1; i <= nnum; ++i) {
    // NUDI is indexed by the model's node number and gives the row in the analysis tables. A
    // number past its end counts as 0, which means not in use, like any row outside 1..nu.
    const int k = i <= static_cast<int>(NUDI.size()) ? NUDI[sz(i - 1)] : 0;
    const bool used = k >= 1 && k <= nu;
    for (int c = 1; c <= kCoordsNudo; ++c) {
      double v = 0.0;
      // Both tables are stored by columns: with nu = 100, coordinate 2 of row 5 is at 1 * 100 + 4
      // = 104. An unused node gets zeros rather than being skipped, so a reused COOR keeps no old
      // position.
      if (used && c <= nc) v = COOR_UL[sz(std::int64_t{c - 1} * nu + (k - 1))];
      COOR_VT[sz(std::int64_t{c - 1} * nnum + (i - 1))] = v;
    }
  }
}

// Both analysis arrays are located under the ULVO prefix first, and only then does the prefix
// change to create the program's COOR. The two sets use the same name COOR, so the prefix in force
// decides which one a lookup finds.
void MCID_ULVT() {
  status_text("Conversión de Coordenadas ..."_l1);
  model::GuardaPrefijo prefix;
  // The prefix is put back before the notice and STATUS, so a failed conversion does not leave the
  // caller working under another set's names.
  const auto fail = [&] {
    prefix.restaurar();
    falla("En MCID_ULVT");
  };
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return fail();

  Arreglo coor, nudi;
  if (localiza("COOR", coor) != 0 || localiza("NUDI", nudi) != 0) return fail();
  if (!coor.existe || !nudi.existe) {
    seguir("Faltan COOR/NUDI de ULVO para convertir a VORTANE");
    return fail();
  }
  // MCI_VTUL later uses this global as a limit on the coordinates it copies back.
  core::GDLNUDO.CoordsNudo = kCoordsNudo;
  // An empty NUDI still gives a table of one node, and ECID_ULVT fills that row with zeros.
  const int nnum = static_cast<int>(std::max<std::int64_t>(nudi.size(), 1));

  Arreglo target;
  if (prefix.poner(ConjuntoVortane) != 0 || busca_o_crea("COOR", "D", nnum, kCoordsNudo, 1, target) != 0)
    return fail();
  ECID_ULVT(nudi.ints(), coor.doubles(), coor.nf, coor.nc, target.doubles(), nnum);
  if (prefix.restaurar() != 0) return fail();
}

// Inverse of MCID_ULVT through the same NUDI mapping, but it writes into the existing analysis
// COOR and never creates it. Analysis rows that no NUDI entry names keep their coordinates.
void MCI_VTUL() {
  model::GuardaPrefijo prefix;
  const auto fail = [&] {
    prefix.restaurar();
    falla("En MCI_VTUL");
  };
  if (!prefix.ok() || prefix.poner(ConjuntoVortane) != 0) return fail();
  Arreglo vt;
  if (localiza("COOR", vt) != 0) return fail();
  if (!vt.existe) {
    seguir("Falta COOR de VORTANE para convertir VT->UL");
    return fail();
  }
  if (prefix.poner(ConjuntoUlvo) != 0) return fail();
  Arreglo ul, nudi;
  if (localiza("COOR", ul) != 0 || localiza("NUDI", nudi) != 0) return fail();
  // The same array under both prefixes would be a program COOR seen from everywhere, not the analysis one.
  if (!ul.existe || !nudi.existe || ul.pos == vt.pos) {
    seguir("Falta COOR y/o NUDI de ULVO para convertir VT->UL");
    return fail();
  }
  // The node count follows the rows of the analysis COOR, not the length of NUDI, which also
  // counts numbers not in use.
  core::TAMMODELO.NumNudos = ul.nf;

  const std::span<const std::int32_t> NUDI = nudi.ints();
  const std::span<const double> from = vt.doubles();
  const std::span<double> to = ul.doubles();
  const int rows = std::min<int>(vt.nf, static_cast<int>(NUDI.size()));
  // The narrowest of the three widths rules, so a two-column analysis COOR simply does not receive
  // the third coordinate.
  const int nc = std::min({core::GDLNUDO.CoordsNudo, vt.nc, ul.nc});
  for (int i = 1; i <= rows; ++i) {
    // If two node numbers pointed at the same row k, the higher number would win, since it is
    // copied last.
    const int k = NUDI[sz(i - 1)];
    if (k < 1 || k > ul.nf) continue;  // a number not in use
    for (int c = 1; c <= nc; ++c)
      to[sz(std::int64_t{c - 1} * ul.nf + (k - 1))] = from[sz(std::int64_t{c - 1} * vt.nf + (i - 1))];
  }
  if (prefix.restaurar() != 0) return fail();
}

// ---- elements -------------------------------------------------------------------------

int ECID_MKG(int NE, std::span<std::int32_t> INFE, int nie, std::span<std::int32_t> LIBE, int NGE,
             std::span<const std::int32_t> IGRU, std::span<double> CAVT) {
  // An empty LIBE or CAVT means the caller does not want that table, so its size is checked only
  // when it is given.
  if (INFE.size() < sz(std::int64_t{NE} * nie) || IGRU.size() < sz(std::int64_t{NGE} * 4) ||
      (!LIBE.empty() && LIBE.size() < sz(std::int64_t{NE} * 2)) ||
      (!CAVT.empty() && CAVT.size() < sz(std::int64_t{NE} * 3)))
    return 1;
  // The ULVO prefix stays in force on return, whether the routine succeeds or fails; mcELEM_ULVT
  // puts the earlier one back.
  if (core::PONPREF(ConjuntoUlvo.half1, ConjuntoUlvo.half2) != 0) return 1;
  // Reports the missing data and returns 1, so a check can return its result directly. An empty
  // name gives the general message without an array name.
  const auto missing = [](std::string_view name) {
    error_line({" **ERROR**"});
    if (name.empty())
      error_line({" Faltan datos de ULVO, para convertir", " a datos de VORTANE"});
    else
      error_line({" Faltan datos de ULVO, para convertir", " a datos de VORTANE", " " + std::string(name)});
    return 1;
  };
  // O counts the elements of the groups already done. Elements are numbered group after group:
  // with groups of 10 and 5, the second starts with O = 10 and fills rows 11 to 15.
  std::int64_t O = 0;
  for (int g = 1; g <= NGE; ++g) {
    const int kind = igru(IGRU, 1, g), n = igru(IGRU, 2, g), K = igru(IGRU, 4, g);
    if (kind < 1 || kind > 3) {
      error_line({" **ERROR**"});
      error_line({" Elementos del grupo", g, " de tipo", " incorrecto (", kind, ")"});
      return 1;
    }
    // These limits keep the copies below inside INFE, CAVT and LIBE. O is 64-bit, so O + n cannot
    // overflow, and K + 4 is the number of IEnn columns copied: K = 2 needs six.
    if (n < 0 || O + n > NE || K < 0 || K + 4 > nie) {
      error_line({" **ERROR**"});
      error_line({" Elementos del grupo", g, " fuera de la tabla de elementos (", NE, ")"});
      return 1;
    }
    const std::string ie_name = familia("IE", g), ca_name = familia("CA", g), ln_name = familia("LN", g);
    if (ie_name.empty() || ca_name.empty() || ln_name.empty()) return 1;
    Arreglo ie, ca, ln;
    if (localiza(ie_name, ie) != 0) return 1;
    // The array's name is reported only when the table exists but is too small; a table that is
    // absent gets the general message.
    if (!ie.existe || ie.nf < n || ie.nc < K + 4) return missing(ie.existe ? ie_name : "");
    const bool bars = kind == 1 || kind == 2;
    if (bars) {
      if (localiza(ca_name, ca) != 0) return 1;
      if (!ca.existe || ca.nf < n || ca.nc < 3) return missing(ca_name);
    }
    // Only kind 2 reads a release table. Its absence is accepted, but one that is present and too
    // small is refused.
    if (kind == 2) {
      if (localiza(ln_name, ln) != 0) return 1;
      if (ln.existe && (ln.nf < n || ln.nc < 2)) return missing(ln_name);
    }

    const std::span<const std::int32_t> IE = ie.ints();
    // The source row step is ie.nf and the target step is NE, because INFE stacks the groups in
    // one table. Columns past K + 4 are not written for this group.
    for (int k = 1; k <= K + 4; ++k)
      for (int j = 1; j <= n; ++j)
        INFE[sz(std::int64_t{k - 1} * NE + O + (j - 1))] = IE[sz(std::int64_t{k - 1} * ie.nf + (j - 1))];
    // CAnn is required for bar groups even when CAVT is not wanted; only the copy depends on the
    // caller. Rows of kind 3 groups are left alone.
    if (bars && !CAVT.empty()) {
      const std::span<const double> CA = ca.doubles();
      for (int c = 1; c <= 3; ++c)
        for (int j = 1; j <= n; ++j)
          CAVT[sz(std::int64_t{c - 1} * NE + O + (j - 1))] = CA[sz(std::int64_t{c - 1} * ca.nf + (j - 1))];
    }
    if (kind == 2 && !LIBE.empty()) {
      // A group without its release table has no releases.
      const std::span<const std::int32_t> LN = ln.existe ? ln.ints() : std::span<const std::int32_t>{};
      for (int c = 1; c <= 2; ++c)
        for (int j = 1; j <= n; ++j)
          LIBE[sz(std::int64_t{c - 1} * NE + O + (j - 1))] =
              ln.existe ? LN[sz(std::int64_t{c - 1} * ln.nf + (j - 1))] : 0;
    }
    // This must advance for groups of each kind, since CAVT and LIBE use the same element rows as
    // INFE.
    O += n;
  }
  return 0;
}

// Prepares the targets for ECID_MKG: it reads the group table, works out the width of INFE,
// creates the tables under the common prefix and then lets ECID_MKG fill them. The element and
// group counts come from TAMMODELO, which must already describe the model.
void mcELEM_ULVT() {
  status_text("Conversión de elementos ..."_l1);
  model::GuardaPrefijo prefix;
  const auto fail = [&](std::string_view notice) {
    prefix.restaurar();
    falla(notice);
  };
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return fail("En mcELEM_ULVT");
  Arreglo igru_a;
  if (localiza("IGRU", igru_a) != 0) return fail("En mcELEM_ULVT");
  if (!igru_a.existe) {
    seguir("Faltan IGRU de ULVO para convertir a VORTANE");
    return fail("En mcELEM_ULVT");
  }
  const core::TamModelo& t = core::TAMMODELO;
  const int NE = t.NumElementos;
  const std::span<const std::int32_t> table = igru_a.ints();
  // A group table without exactly four rows counts as having no groups. Otherwise the smaller of
  // the model's group count and the table's own is used, so igru() stays inside the data.
  const int NGE = std::min<int>(t.NumGrupos, igru_a.nf == 4 ? static_cast<int>(table.size() / 4) : 0);
  // The groups are copied out of the pool because arrays are created, and perhaps deleted, before
  // ECID_MKG reads them.
  const std::vector<std::int32_t> IGRU(table.begin(), table.begin() + 4 * NGE);
  if (NE < 1) return;  // no element: nothing to convert

  int nie = 0;
  double dres = 0.0;
  std::string cres;
  if (model::inf_pc_a(0, "NIE ", nie, dres, cres) != 0) return fail("En mcELEM_ULVT");
  // Wide enough for the largest record of every group.
  for (int g = 1; g <= NGE; ++g) nie = std::max(nie, igru(IGRU, 4, g) + 4);

  // CAVT is made when either bar flag is set, LIBE only when HayBNRE is.
  const bool bars = t.HayBNAE != 0 || t.HayBNRE != 0;
  const bool rigid = t.HayBNRE != 0;
  Arreglo infe, cavt, libe;
  if (prefix.poner(ConjuntoComun) != 0 || busca_o_crea("INFE", "E", NE, nie, 1, infe) != 0 ||
      (bars && busca_o_crea("CAVT", "D", NE, 3, 1, cavt) != 0) ||
      (rigid && busca_o_crea("LIBE", "E", NE, 2, 1, libe) != 0))
    return fail("En mcELEM_ULVT");

  // A table that was not made is passed as an empty span, which ECID_MKG takes as a request to
  // skip it.
  const std::span<double> CAVT = bars ? cavt.doubles() : std::span<double>{};
  const std::span<std::int32_t> LIBE = rigid ? libe.ints() : std::span<std::int32_t>{};
  if (ECID_MKG(NE, infe.ints(), nie, LIBE, NGE, IGRU, CAVT) != 0) return fail("En ECID_MKG");
  if (prefix.restaurar() != 0) return fail("En mcELEM_ULVT");
}

// The element conversion runs even if the node conversion failed. Neither routine sets STATUS back
// to 0 itself.
void MCI_ULVT() {
  status_text("Conversión de datos ..."_l1);
  MCID_ULVT();
  mcELEM_ULVT();
}

// ---- equation numbers and gravity -------------------------------------------------------

void ECIA_ULVT(std::span<const std::int32_t> NUDI, std::span<const std::int32_t> NECU_UL, int nu,
               int ngdl_ul, std::span<std::int32_t> NECU_VT, int nnum, int ngdl,
               std::span<const double> VGRA_UL, int nvg, std::span<double> VGRA_VT, int N, int NECS) {
  // As in ECID_ULVT, tables that do not fit their stated dimensions end the routine silently,
  // before anything is written.
  if (NECU_VT.size() < sz(std::int64_t{nnum} * ngdl) || NECU_UL.size() < sz(std::int64_t{nu} * ngdl_ul) ||
      VGRA_VT.size() < sz(std::int64_t{N} * 3) || VGRA_UL.size() < sz(std::int64_t{nvg} * 3))
    return;
  // Equation numbers follow the same NUDI mapping as the coordinates. Unused nodes, and freedoms
  // beyond the ngdl_ul columns of the analysis, get 0.
  for (int i = 1; i <= nnum; ++i) {
    const int r = i <= static_cast<int>(NUDI.size()) ? NUDI[sz(i - 1)] : 0;
    const bool used = r >= 1 && r <= nu;
    for (int k = 1; k <= ngdl; ++k)
      NECU_VT[sz(std::int64_t{k - 1} * nnum + (i - 1))] =
          used && k <= ngdl_ul ? NECU_UL[sz(std::int64_t{k - 1} * nu + (r - 1))] : 0;
  }
  // Only simple load cases have a gravity vector in the analysis: with NECS = 3 and N = 5, rows 4
  // and 5, for combinations and envelopes, become zero.
  for (int s = 1; s <= N; ++s)
    for (int c = 1; c <= 3; ++c)
      VGRA_VT[sz(std::int64_t{c - 1} * N + (s - 1))] =
          s <= NECS && s <= nvg ? VGRA_UL[sz(std::int64_t{c - 1} * nvg + (s - 1))] : 0.0;
}

// Runs after the equation numbering, because it needs the analysis NECU. The sources are located
// under the ULVO prefix before the prefix changes to create the program's tables with the same
// names.
void MCIA_ULVT() {
  model::GuardaPrefijo prefix;
  const auto fail = [&] {
    prefix.restaurar();
    falla("En conversión inf. análisis UL->VT (MCIA_ULVT)"_l1);
  };
  if (!prefix.ok() || prefix.poner(ConjuntoUlvo) != 0) return fail();
  Arreglo nudi, necu, igru_a, vgra;
  if (localiza("NUDI", nudi) != 0) return fail();
  if (!nudi.existe) {
    seguir_lineas({"** ERROR **. Faltan datos de ULVO, para convertir a datos de VORTANE",
                   "   Falta: NUDI, NECU y/o VGRA"});
    return fail();
  }
  const core::TamModelo& t = core::TAMMODELO;
  const int NECS = t.NumEstadosSimples;
  // A model without simple load cases has no gravity table.
  if (requiere("NECU", necu) != 0 || requiere("IGRU", igru_a) != 0 ||
      (NECS > 0 && requiere("VGRA", vgra) != 0))
    return fail();

  core::GDLNUDO.CoordsNudo = kCoordsNudo;
  // Load states are numbered with the simple cases first, then combinations, then envelopes.
  // ECIA_ULVT relies on this when it tests s against NECS.
  const int N = NECS + t.NumEstadosCombinados + t.NumEnvolventes;
  const int ngdl = core::GDLNUDO.GdlNudo;
  const int nnum = static_cast<int>(std::max<std::int64_t>(nudi.size(), 1));

  int pnecu = 0, pvgra = 0;
  if (prefix.poner(ConjuntoVortane) != 0 || core::CREA_C("NECU", "E", nnum, ngdl, 1, pnecu) != 0 ||
      (N > 0 && core::CREA_C("VGRA", "D", N, 3, 1, pvgra) != 0))
    return fail();
  const std::span<std::int32_t> NECU_VT(core::IA(pnecu), sz(std::int64_t{nnum} * ngdl));
  const std::span<double> VGRA_VT = N > 0 ? std::span<double>(core::DA(pvgra), sz(std::int64_t{N} * 3))
                                          : std::span<double>{};
  // Without simple load cases VGRA was never looked up, so an empty span and zero rows are passed
  // and ECIA_ULVT writes zeros.
  const std::span<const double> VGRA_UL = vgra.existe ? vgra.doubles() : std::span<double>{};
  ECIA_ULVT(nudi.ints(), necu.ints(), necu.nf, necu.nc, NECU_VT, nnum, ngdl, VGRA_UL,
            vgra.existe ? vgra.nf : 0, VGRA_VT, N, NECS);
  if (prefix.restaurar() != 0) return fail();
}

// ---- element forces and stresses --------------------------------------------------------

void ECIR_MKH(int s, int NMES, int NE, std::span<double> ESF, int NMTE, std::span<double> TEN,
              const ResultadoEstado& ES, const ResultadoEstado& TE, std::span<const int> kinds) {
  // A result that exists must hold its full d1 * d2 * d3 values, while an absent one passes
  // because its part is skipped later.
  const auto fits = [](const ResultadoEstado& r) {
    return !r.existe || r.v.size() >= sz(std::int64_t{r.d1} * r.d2 * r.d3);
  };
  if (s < 1 || ESF.size() < sz(std::int64_t{s} * NE * NMES) || TEN.size() < sz(std::int64_t{s} * NE * 2 * NMTE) ||
      !fits(ES) || !fits(TE))
    return;
  // ESF and TEN keep one block per load state, so state s starts after s - 1 whole blocks. Inside
  // a block the element number runs fastest.
  const std::int64_t esf_state = std::int64_t{s - 1} * NE * NMES;
  // Each TEN block has 2 * NMTE columns: the first NMTE for the first end of a bar and the rest
  // for its last end.
  const std::int64_t ten_state = std::int64_t{s - 1} * NE * 2 * NMTE;
  const auto esf = [&](int e, int k) -> double& { return ESF[sz(esf_state + std::int64_t{k - 1} * NE + (e - 1))]; };
  const auto ten = [&](int e, int j) -> double& { return TEN[sz(ten_state + std::int64_t{j - 1} * NE + (e - 1))]; };
  // TE is ordered by component, then point, then element: with d1 = 6 and d2 = 2, component 3 at
  // point 2 of element 1 is at (0 + 1) * 6 + 2 = 8.
  const auto te = [&](int j, int p, int e) {
    return TE.v[sz((std::int64_t{e - 1} * TE.d2 + (p - 1)) * TE.d1 + (j - 1))];
  };

  // 1. Forces: the first NMES values of each element's record.
  if (ES.existe) {
    // The first two dimensions of ES are read as one flat record per element. Elements or columns
    // beyond what ES holds keep their present values.
    const int record = ES.d1 * ES.d2;
    const int nk = std::min(NMES, record);
    const int ne = std::min(NE, ES.d3);
    for (int e = 1; e <= ne; ++e)
      for (int k = 1; k <= nk; ++k) esf(e, k) = ES.v[sz(std::int64_t{e - 1} * record + (k - 1))];
  }
  if (!TE.existe) return;

  // 2., 3. Stresses, by the kind of each element's group.  Each element's
  // values are its own: the threads share the elements in runs.
  const bool laws = LEYES_TENSION.HayLeyes && LEYES_TENSION.TensExtremosElem && LEYES_TENSION.HayLeyes();
  // Elements past the TE table get no value from it, but bars can still take theirs from the laws.
  const int ne = std::min(NE, TE.d3);
  const auto element = [&](int e) {
    // An element not covered by kinds gets kind 0, which matches neither branch, so its stresses
    // are left as they are.
    const int kind = e <= static_cast<int>(kinds.size()) ? kinds[sz(e - 1)] : 0;
    if (kind == 1 || kind == 2) {
      for (int j = 1; j <= NMTE; ++j) {
        // The laws take precedence for components 1 to 6. With NMTE = 8, components 7 and 8 still
        // come from TE.
        if (laws && j <= kCompLeyes) {
          double first = 0.0, last = 0.0;
          // This hook may be called from several threads at once, so whatever is installed must
          // allow that.
          LEYES_TENSION.TensExtremosElem(e, s, j, first, last);
          ten(e, j) = first;
          ten(e, NMTE + j) = last;
        } else if (e <= ne && j <= TE.d1) {
          ten(e, j) = te(j, 1, e);
          // Point 2 is the last end. When TE has a single point, the second half of the TEN
          // columns is not written.
          if (TE.d2 >= 2) ten(e, NMTE + j) = te(j, 2, e);
        }
      }
    } else if (kind == 3 && e <= ne && TE.d1 >= kCompVonMises) {
      // Plane elements carry their von Mises stresses in the first ESF columns, replacing what
      // step 1 put there. The stress step must therefore come after the forces, and NMES below
      // five cuts off the last points.
      const int np = std::min({kPuntosPlano, TE.d2, NMES});
      for (int p = 1; p <= np; ++p) esf(e, p) = te(kCompVonMises, p, e);
    }
  };
  const std::vector<RangoElementos> runs = rangos_elementos(NE);
  // Each run covers elements from first up to but not including end. A run writes only its own
  // elements' rows, so the threads need no lock on ESF or TEN.
  analysis::reparte(static_cast<int>(runs.size()), [&](int t) {
    for (int e = runs[sz(t)].first; e < runs[sz(t)].end; ++e) element(e);
  });
}

int MCIR_MKH(int N, int NE, int NMES, std::span<double> ESF, int NMTE, std::span<double> TEN,
             std::span<const int> kinds) {
  const auto fail = [] {
    falla("En MCIR_MKH");
    return 1;
  };
  // ESnn and TEnn are looked up under this prefix, which is still in force on return; MCIR_ULVT
  // restores it.
  if (core::PONPREF(ConjuntoUlvo.half1, ConjuntoUlvo.half2) != 0) return fail();
  for (int s = 1; s <= N; ++s) {
    const std::string es_name = familia("ES", s), te_name = familia("TE", s);
    if (es_name.empty() || te_name.empty()) return fail();
    Arreglo es, te;
    if (localiza(es_name, es) != 0 || localiza(te_name, te) != 0) return fail();
    // One of the two arrays is enough for a state. If both are absent the loop stops there, and
    // the states already converted stay in ESF and TEN.
    if (!es.existe && !te.existe) {
      seguir_lineas({"Faltan datos de ULVO (esfuerzos y tensiones)",
                     core::list_directed({"en el estado de carga ", s}), "para convertir a datos de VORTANE"});
      return fail();
    }
    // An array that is absent becomes a result with existe false, which ECIR_MKH skips.
    const auto result = [](const Arreglo& a) {
      ResultadoEstado r;
      if (!a.existe) return r;
      r.v = a.doubles();
      r.d1 = a.nf, r.d2 = a.nc, r.d3 = a.np, r.existe = true;
      return r;
    };
    ECIR_MKH(s, NMES, NE, ESF, NMTE, TEN, result(es), result(te), kinds);
  }
  return 0;
}

// Runs after the recovery has stored its results. It works out each element's kind from the group
// table, makes ESF and TEN under the common prefix and leaves the filling to MCIR_MKH, state by
// state.
void MCIR_ULVT() {
  status_text("Conversión de datos ..."_l1);
  model::GuardaPrefijo prefix;
  const auto fail = [&] {
    prefix.restaurar();
    falla("En conversión inf. Esf-Tens UL->VT (MCIR_ULVT)"_l1);
  };
  if (!prefix.ok()) return fail();
  const core::TamModelo& t = core::TAMMODELO;
  const int N = t.NumEstadosSimples + t.NumEstadosCombinados + t.NumEnvolventes;
  const int NE = t.NumElementos;
  if (N < 1 || NE < 1) return;  // no load state or no element: nothing to convert

  int NMES = 0, NMTE = 0;
  double dres = 0.0;
  std::string cres;
  if (model::inf_pc_a(0, "NMES", NMES, dres, cres) != 0 || model::inf_pc_a(0, "NMTE", NMTE, dres, cres) != 0)
    return fail();
  // Each count is at least 1, so ESF and TEN never get a zero dimension.
  NMES = std::max(NMES, 1);
  NMTE = std::max(NMTE, 1);

  // The group kind of every element (the first group's kind without a table).
  std::vector<int> kinds(sz(NE), t.TipoGrupo[0]);
  {
    if (prefix.poner(ConjuntoUlvo) != 0) return fail();
    Arreglo igru_a;
    if (localiza("IGRU", igru_a) != 0) return fail();
    if (igru_a.existe && igru_a.nf == 4) {
      const std::span<const std::int32_t> IGRU = igru_a.ints();
      const int NGE = std::min<int>(t.NumGrupos, static_cast<int>(IGRU.size() / 4));
      std::int64_t O = 0;
      // Groups are walked in the same order as in ECID_MKG, so position O + j here is the same
      // element as in INFE. With groups of 10 and 5 elements, positions 10 to 14 take the second
      // group's kind.
      for (int g = 1; g <= NGE && O < NE; ++g) {
        // A negative count is taken as zero so that O never moves backwards.
        const int n = std::max(0, igru(IGRU, 2, g));
        for (std::int64_t j = 0; j < n && O + j < NE; ++j) kinds[sz(O + j)] = igru(IGRU, 1, g);
        O += n;
      }
    }
  }

  Arreglo esf, ten;
  if (prefix.poner(ConjuntoComun) != 0 || busca_o_crea("ESF", "D", NE, NMES, N, esf) != 0 ||
      busca_o_crea("TEN", "D", NE, 2 * NMTE, N, ten) != 0)
    return fail();
  // MCIR_MKH gives its own notice on failure.
  MCIR_MKH(N, NE, NMES, esf.doubles(), NMTE, ten.doubles(), kinds);
  // This is needed after success and failure alike, since MCIR_MKH leaves the ULVO prefix in
  // force. Its result is not tested because it has already set STATUS if it failed.
  prefix.restaurar();
}

}  // namespace results

// The section calculator of the profile design: MPROEV and EPROEV write the
// profiles into PROE; MPPROP, EPPROP and OPPROP compute and keep the
// property vectors of one design property.
#include "model/section_properties.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/state.hpp"
#include "core/text.hpp"

namespace model {

using namespace core::literals;

namespace {

// An empty word is exactly these four characters; four blanks are not empty and OPPROP rejects
// them as an unknown order.
constexpr std::string_view kVacia = "****";

// Arrays that live only for one call.
using Temporales = core::ArraysTemporales;

// A double array of the given shape: the existing one when it has that
// shape, else made anew.  0 or 1.
int matriz_doble(std::string_view name, int nf, int nc, int& pos) {
  // Reusing a matching array keeps the rows that earlier calls stored for other design properties.
  int flag = 0;
  if (core::EXISTE(name, flag) != 0) return 1;
  if (flag == 1) {
    int f = 0, c = 0, p = 0, words = 0;
    std::string type;
    if (core::TAMANO(name, f, c, p, type, words) != 0) return 1;
    if (f == nf && c == nc && p == 1 && core::trimmed(type) == "D") return core::BUSCA(name, pos);
    // A different shape or type means the array is deleted first and its contents are lost, as
    // when NPD has changed between calls.
    if (core::BORRA(name) != 0) return 1;
  }
  return core::CREA(name, "D", nf, nc, 1, pos);
}

// n counts elements, not bytes, and must not exceed what the array at pos holds.
std::span<double> dobles(int pos, int n) { return {core::DA(pos), static_cast<std::size_t>(n)}; }
std::span<std::int32_t> enteros(int pos, int n) { return {core::IA(pos), static_cast<std::size_t>(n)}; }

}  // namespace

int OPPROP(std::span<char> ORDPRO, OrdenesSeccion& o) {
  // Starts from no orders at all, so nothing carries over from an earlier decoding.
  o = OrdenesSeccion{};
  const int ierr = core::FICHSES.IFERR;
  bool alguna = false, borrar = false;
  // Words add up in any order: "PROF" with "PROT" asks for flexure and torsion. The first unknown
  // word ends the decoding, with the list left as it was.
  for (std::size_t i = 0; i + 4 <= ORDPRO.size(); i += 4) {
    const std::string_view word(ORDPRO.data() + i, 4);
    if (word == kVacia) continue;
    alguna = true;
    if (word == "PROF") {
      o.flexion = true;
    } else if (word == "PROC") {
      // Shear brings flexure with it because PROPIC takes the flexure results as input.
      o.flexion = o.cortante = true;
    } else if (word == "PROT") {
      o.torsion = true;
    } else if (word == "TODO") {
      o.flexion = o.cortante = o.torsion = true;
    } else if (word == "IMPR") {
      o.imprimir = true;
    } else if (word == "BORR") {
      borrar = true;
    } else {
      core::write_list(ierr, {"** ERROR **"});
      core::write_list(ierr, {"   Orden * ", word, " * no definida"});
      core::ErrorIrrecuperable("OPPROP");
      return 1;
    }
  }
  // "IMPR" or "BORR" alone counts as an order and passes this test, though it asks for no
  // computation.
  if (!alguna) {
    core::write_list(ierr, {" **ERROR** "});
    core::write_list(ierr, {"   No se ha dado ninguna orden"});
    core::ErrorIrrecuperable("OPPROP");
    return 1;
  }
  // Emptying waits until the whole list is read, so "BORR" may stand anywhere in it without hiding
  // the words after it. It wipes its own word too.
  if (borrar)
    for (std::size_t i = 0; i + 4 <= ORDPRO.size(); i += 4) std::copy(kVacia.begin(), kVacia.end(), ORDPRO.data() + i);
  return 0;
}

int EPPROP(GeomSec& g, std::span<char> ORDPRO, int npd, int s, TrabajoSeccion& w, ResultadosSeccion& r) {
  // Runs the ordered computations, then spreads their results over the four property vectors and
  // the PROAUX row. The test comes first because s is used as a row of three arrays, each of which
  // must have at least npd rows.
  if (s < 1 || s > npd || npd > r.PROPEP.n1 || npd > r.PROPEG.n1 || npd > r.PROAUX.n1) {
    core::ErrorIrrecuperable("EPPROP");  // rows of the result arrays do not hold s
    return 1;
  }
  OrdenesSeccion o;
  if (OPPROP(ORDPRO, o) != 0) return 1;
  const SeccionPared sec = g.seccion();
  const int ires = core::FICHSES.IFSAL, ierr = core::FICHSES.IFERR;

  PropFlexion f;
  PropCortante c;
  double IX = 0.0;
  if (o.flexion) {
    // Flexure must run before shear, which reads f. A failure returns before any result array is
    // written.
    if (PROPIF(sec, w, o.imprimir, ires, ierr, f) != 0) return 1;
    g.ejes[3] = f.YGO;
    g.ejes[4] = f.ZGO;
    g.ejes[5] = f.BETA;
  }
  if (o.cortante && PROPIC(sec, f, w, o.imprimir, ires, ierr, c) != 0) return 1;
  if (o.torsion) PROPIT(sec, o.imprimir, ires, IX);

  // The four vectors, each from its own system's values.
  struct Sistema {
    double I1, I2, I12, r1, r2, yc, zc;
  };
  // Builds one vector from the values that differ by system plus the shared area and torsion
  // constant. Indexes are 0-based, so x[3] is position 4; positions not assigned stay 0 from the
  // initialiser.
  auto vector = [&](const Sistema& v, bool moduli) {
    std::array<double, kPropsVector> x{};
    x[0] = f.A;
    x[3] = IX;
    x[4] = v.I1;
    x[5] = v.I2;
    x[6] = v.I12;
    if (moduli) {
      x[8] = f.WYPOS;
      x[9] = f.WYNEG;
      x[10] = f.WZPOS;
      x[11] = f.WZNEG;
    }
    x[13] = v.r1;
    x[14] = v.r2;
    x[15] = v.yc;
    x[16] = v.zc;
    return x;
  };
  // Principal axes have no product of inertia, hence the literal 0, and this is the one vector
  // that carries the elastic moduli.
  const auto P = vector({f.IY, f.IZ, 0.0, f.RY, f.RZ, c.YCEC, c.ZCEC}, true);
  const auto G = vector({f.IYG, f.IZG, f.IYZG, f.RYG, f.RZG, c.YCECG, c.ZCECG}, false);
  const auto R = vector({f.IYO, f.IZO, f.IYOZO, f.RYO, f.RZO, c.YCECO, c.ZCECO}, false);
  const auto C = vector({f.IYC, f.IZC, f.IYZC, f.RYC, f.RZC, c.YCECC, c.ZCECC}, false);
  const std::array<double, kPropsAux> X{f.YGO, f.ZGO, f.YGC, f.ZGC, f.SY, f.SZ, f.BETA, c.ISECY, c.ISECZ, c.ISEC};
  // PROPEP and PROPEG receive row s, while PROPER and PROPEC have no row per property and are
  // overwritten by each profile.
  for (int j = 1; j <= kPropsVector; ++j) {
    r.PROPEP(s, j) = P[static_cast<std::size_t>(j - 1)];
    r.PROPEG(s, j) = G[static_cast<std::size_t>(j - 1)];
    r.PROPER[static_cast<std::size_t>(j - 1)] = R[static_cast<std::size_t>(j - 1)];
    r.PROPEC[static_cast<std::size_t>(j - 1)] = C[static_cast<std::size_t>(j - 1)];
  }
  for (int j = 1; j <= kPropsAux; ++j) r.PROAUX(s, j) = X[static_cast<std::size_t>(j - 1)];
  return 0;
}

int MPPROP(int s) {
  auto fatal = [] {
    core::ErrorIrrecuperable("MPPROP");
    return 1;
  };
  // Must come first, since EPPROP works on the GEOMSEC it fills. DATPER has made its own fatal
  // report, so this returns plainly instead of through fatal().
  if (DATPER(s) != 0) return 1;

  int opos = 0, nf = 0, nc = 0, np = 0, words = 0;
  std::string type;
  // The order list must already exist; MPROEV creates it before its loop, and a direct caller has
  // to do the same.
  if (core::BUSCA("ORDPRO", opos) != 0 || core::TAMANO("ORDPRO", nf, nc, np, type, words) != 0) return fatal();
  const std::span<char> ORDPRO(core::CHA(opos), static_cast<std::size_t>(4) * nf * nc * np);

  // Work arrays, in this order; they and PROPER, PROPEC go at the end.
  constexpr int P = kPuntosPerfil, S = kSegmentosPerfil;
  Temporales tmp;
  TrabajoSeccion w;
  struct Trabajo {
    std::string_view name, type;
    int nf, nc, np;
  };
  // The place of an entry in this table is its index in pos, which the assignments below use as
  // plain numbers. An entry added or moved anywhere but at the end shifts those numbers.
  constexpr Trabajo kTrabajo[] = {
      {"LONE", "D", S, 1, 1}, {"AREE", "D", S, 1, 1}, {"ALFE", "D", S, 1, 1}, {"ASPE", "D", P, 1, 1},
      {"ASNP", "D", P, 1, 1}, {"MESP", "D", S, 2, 1}, {"ORDE", "E", S, 2, 1}, {"INCO", "E", S, 2, 1},
      {"COPR", "D", P, 2, 1}, {"COCE", "D", P, 2, 1}, {"ESTN", "E", P, 1, 1}, {"GRAD", "E", P, 1, 1},
      {"KNUD", "E", P, 1, 1}, {"SOMN", "D", P, 1, 1}, {"KELE", "E", S, 1, 1}, {"PUNT", "E", S, 1, 1},
      {"TOCA", "L", S, 1, 1}, {"CYOE", "D", S, 2, 2}, {"CZOE", "D", S, 2, 2}, {"CYES", "D", S, 2, 2},
      {"CZES", "D", S, 2, 2}};
  std::array<int, std::size(kTrabajo)> pos{};
  for (std::size_t i = 0; i < std::size(kTrabajo); ++i) {
    const Trabajo& t = kTrabajo[i];
    if (tmp.crear(t.name, t.type, t.nf, t.nc, t.np, pos[i]) != 0) return fatal();
  }
  w.LONE = dobles(pos[0], S);
  w.AREE = dobles(pos[1], S);
  w.ALFE = dobles(pos[2], S);
  w.ASPE = dobles(pos[3], P);
  w.ASNP = dobles(pos[4], P);
  // An S x 2 array held as 2 * S = 10 consecutive values; the view adds the shape. Each view must
  // agree with the shape and type in the table above.
  w.MESP = {dobles(pos[5], 2 * S), S, 2};
  w.ORDE = {enteros(pos[6], 2 * S), S, 2};
  w.INCO = {enteros(pos[7], 2 * S), S, 2};
  w.COPR = {dobles(pos[8], 2 * P), P, 2};
  w.COCE = {dobles(pos[9], 2 * P), P, 2};
  w.ESTN = enteros(pos[10], P);
  w.GRAD = enteros(pos[11], P);
  w.KNUD = enteros(pos[12], P);
  w.SOMN = dobles(pos[13], P);
  w.KELE = enteros(pos[14], S);
  w.PUNT = enteros(pos[15], S);
  w.TOCA = {core::LA(pos[16]), static_cast<std::size_t>(S)};
  // These four arrays are S x 2 x 2, so the span covers 4 * 5 = 20 values, while the table is
  // given only the first two dimensions.
  w.CYOE = {dobles(pos[17], 4 * S), S, 2};
  w.CZOE = {dobles(pos[18], 4 * S), S, 2};
  w.CYES = {dobles(pos[19], 4 * S), S, 2};
  w.CZES = {dobles(pos[20], 4 * S), S, 2};

  int npd = 0;
  if (core::LECMDE_1("NPD", npd) != 0) return fatal();
  // s is checked against NPD before the result arrays are made, because it becomes a row number in
  // them.
  if (s < 1 || s > npd) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** En MPPROP: no existe la propiedad de diseño"_l1, s});
    core::write_list(core::FICHSES.IFERR, {"   Número de propiedades de diseño:"_l1, npd});
    return fatal();
  }
  int pep = 0, per = 0, pec = 0, peg = 0, pax = 0;
  if (matriz_doble("PROPEP", npd, kPropsVector, pep) != 0) return fatal();
  if (matriz_doble("PROPER", kPropsVector, 1, per) != 0) return fatal();
  // Noted for deletion along with the work arrays, whether it was just made or already existed.
  // PROPEP, PROPEG and PROAUX are not noted, so they outlast the call.
  tmp.anotar("PROPER");
  if (matriz_doble("PROPEC", kPropsVector, 1, pec) != 0) return fatal();
  tmp.anotar("PROPEC");
  if (matriz_doble("PROPEG", npd, kPropsVector, peg) != 0 || matriz_doble("PROAUX", npd, kPropsAux, pax) != 0)
    return fatal();
  // The initialisers follow the member order of ResultadosSeccion, with PROPEG second, and not the
  // order in which the arrays were made above.
  ResultadosSeccion r{{dobles(pep, npd * kPropsVector), npd, kPropsVector},
                      {dobles(peg, npd * kPropsVector), npd, kPropsVector},
                      dobles(per, kPropsVector),
                      dobles(pec, kPropsVector),
                      {dobles(pax, npd * kPropsAux), npd, kPropsAux}};

  if (EPPROP(GEOMSEC, ORDPRO, npd, s, w, r) != 0) return 1;
  // Released explicitly so that a failed deletion can be reported.
  if (tmp.liberar() != 0) return fatal();
  return 0;
}

int EPROEV(int nrows, const Tabla<double>& PROE, std::span<const char> TIPV) {
  auto fatal = [] {
    core::ErrorIrrecuperable("EPROEV");
    return 1;
  };
  const int ndesign = static_cast<int>(TIPV.size() / 4);
  // Row s of PROE belongs to design property s, so the loop ends at the shorter of the two. With 8
  // rows and 3 type words, rows 4 to 8 are not touched.
  for (int s = 1; s <= std::min(nrows, ndesign); ++s) {
    if (std::string_view(TIPV.data() + 4 * static_cast<std::size_t>(s - 1), 4) != "VL_M") continue;
    if (MPPROP(s) != 0) return 1;
    int pos = 0, nf = 0, nc = 0, np = 0, words = 0;
    std::string type;
    // Looked up again on each pass, after MPPROP, because that call may have created the array or
    // replaced it with one of another shape.
    if (core::BUSCA("PROPEP", pos) != 0 || core::TAMANO("PROPEP", nf, nc, np, type, words) != 0) return fatal();
    const Tabla<double> P{dobles(pos, nf * nc), nf, nc};
    for (int j = 1; j <= 6; ++j) PROE(s, j) = P(s, j);  // A, 0, 0, IX, IY, IZ
    // Absolute values are taken before the minimum, so a signed pair cannot yield the negative
    // one: 420 and -380 give 380, not -380.
    PROE(s, 9) = std::min(std::abs(P(s, 9)), std::abs(P(s, 10)));
    PROE(s, 10) = std::min(std::abs(P(s, 11)), std::abs(P(s, 12)));
  }
  return 0;
}

int MPROEV() {
  auto fatal = [] {
    core::ErrorIrrecuperable("MPROEV");
    return 1;
  };
  // The order list lives for this call only, whatever way it ends.
  Temporales tmp;
  // An existing list is kept with the orders the caller put in it; otherwise one of five empty
  // words is made. In both cases it is then noted for deletion, so a caller's list does not
  // survive the call either.
  int flag = 0, opos = 0;
  if (core::EXISTE("ORDPRO", flag) != 0) return fatal();
  if (flag == 0) {
    if (core::CREA("ORDPRO", "A", kPalabrasOrden, 1, 1, opos) != 0) return fatal();
    // Pool positions of a character array count four-character words, so opos + i is word i + 1.
    for (int i = 0; i < kPalabrasOrden; ++i) std::copy(kVacia.begin(), kVacia.end(), core::CHA(opos + i));
  } else if (core::BUSCA("ORDPRO", opos) != 0) {
    return fatal();
  }
  tmp.anotar("ORDPRO");

  int ppos = 0, nf = 0, nc = 0, np = 0, words = 0, tpos = 0, tf = 0, tc = 0, tp = 0;
  std::string type;
  if (core::BUSCA("PROE", ppos) != 0 || core::TAMANO("PROE", nf, nc, np, type, words) != 0) return fatal();
  if (core::BUSCA("TIPV", tpos) != 0 || core::TAMANO("TIPV", tf, tc, tp, type, words) != 0) return fatal();
  // EPROEV writes columns 9 and 10, so a narrower PROE is refused before any row is changed.
  if (nc < 10) {
    core::write_list(core::FICHSES.IFERR, {" ** ERROR ** En MPROEV: PROE sin columnas de módulos resistentes"_l1, nc});
    return fatal();
  }
  // Takes the first word, replacing what was there; orders that a caller placed in words 2 to 5,
  // such as "IMPR", stay in force.
  std::copy_n("TODO", 4, core::CHA(opos));

  const Tabla<double> PROE{dobles(ppos, nf * nc), nf, nc};
  const std::span<const char> TIPV(core::CHA(tpos), static_cast<std::size_t>(4) * tf * tc * tp);
  // The routine that failed has already reported, so no second report is made, and tmp still
  // removes the order list on this way out.
  if (EPROEV(nf, PROE, TIPV) != 0) return 1;
  if (tmp.liberar() != 0) return fatal();
  return 0;
}

}  // namespace model

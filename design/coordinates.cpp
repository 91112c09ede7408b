// The design coordinates: EGEODI.
#include "design/coordinates.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "core/digit_codes.hpp"
#include "core/fatal.hpp"
#include "core/state.hpp"
#include "core/text.hpp"
#include "design/reader_support.hpp"
#include "input/block_services.hpp"
#include "input/data_line.hpp"

namespace design {

namespace {

// Reads the design-coordinate block from the current data line onward and turns it into integer
// codes in IVCN. EGEODI first reads the independent coordinates with their term lines into the
// link tables, marking the variables they use. Then it hands each line of every sub-block to the
// Lector method of that kind, which checks the items and writes the node's row of IVCN. The
// independent coordinates must come first, because direct coordinates refer to them by number. A
// sub-block is listed from IVCN once its last line has been read.
constexpr int kTerminos = 10, kVariables = 5;
constexpr std::int32_t kUltimoDependiente = 10;  // codes 2..10 are the dependent kinds
constexpr double kFactorMaximo = 21.4748364;  // the largest factor its integer code holds

// Ninguno also serves as the end mark: EGEODI stops reading sub-blocks when the current line
// matches no title.
enum class Sub { Ninguno, Directas, Simetricas, Interpoladas, Interseccion };

Sub subbloque() {
  if (es_titulo({"COORDENADAS", "DIRECTAS"})) return Sub::Directas;
  if (es_titulo({"COORDENADAS", "SIMETRICAS"})) return Sub::Simetricas;
  if (es_titulo({"COORDENADAS", "INTERPOLADAS"})) return Sub::Interpoladas;
  if (es_titulo({"COORDENADAS", "INTERSECCION", "DE", "RECTAS"})) return Sub::Interseccion;
  return Sub::Ninguno;
}

// The direction of a letter item (X, Y, Z in either case), 0 for another.
int direccion(int k, int ndim) {
  // Only a one-letter word counts, so a longer word such as PXY is never taken for a direction. A
  // letter beyond ndim gives 0: Z is refused in a plane model.
  if (!es_palabra(k) || core::trimmed(item(k).text80()).size() != 1) return 0;
  const char c = item(k).text[0];
  const int d = c == 'X' || c == 'x' ? 1 : c == 'Y' || c == 'y' ? 2 : c == 'Z' || c == 'z' ? 3 : 0;
  return d <= ndim ? d : 0;
}

// The leading direction letters among items 2..ndim + 1.
int letras(int ndim, std::array<int, 3>& dirs) {
  // Stops at the first item that is no direction. With ndim 3, "7 X Z PXY 3" gives dirs {1, 3} and
  // returns 2, so the caller finds the kind at item 4 and the reference node at item 5. Entries of
  // dirs past the returned count are left as they were.
  int n = 0;
  while (n < ndim && direccion(2 + n, ndim) != 0) {
    dirs[static_cast<std::size_t>(n)] = direccion(2 + n, ndim);
    ++n;
  }
  return n;
}

// The state shared by the line readers and the listings. It refers to the caller's link tables and
// IVCN without owning them, so both must outlive it; const methods can still write IVCN through
// ivcn(). ncd stays 0 until EGEODI has read the independent coordinates.
struct Lector {
  const Enlaces& c;
  std::span<std::int32_t> IVCN;
  int nu, ndim, nvd, ncd = 0;

  std::int32_t& ivcn(int n, int col) const { return IVCN[static_cast<std::size_t>((n - 1) + (col - 1) * nu)]; }

  // Gives false so that a line reader can report and fail in one return statement; the report must
  // not be repeated by the caller.
  bool para() const {
    core::ErrorIrrecuperable("EGEODI");
    return false;
  }
  bool registros(std::initializer_list<std::string_view> texts) const {
    error({" **ERROR**"});
    for (std::string_view t : texts) error({t});
    error({linea(80)});
    return para();
  }
  bool dato(int k, std::string_view where) const {
    error({" **ERROR**"});
    error({" Dato ", core::trimmed(item(k).text80()), " no valido", where});
    error({linea(80)});
    return para();
  }
  // Item k is a node number of the model.
  bool nudo(int k) const { return es_entero(k) && item(k).ival >= 1 && item(k).ival <= nu; }
  bool nudo_no_valido(int k) const {
    error({" **ERROR**"});
    error({" Nudo ", core::trimmed(item(k).text80()), " no valido (nudos 1 a ", nu, ")"});
    error({linea(80)});
    return para();
  }

  bool directas() {
    if (!nudo(1)) return nudo_no_valido(1);
    const int n = item(1).ival;
    // The number of pairs is taken from the words at items 2, 4 and 6, since directions may be
    // left out. A word that is no direction still counts here and is refused in the next loop.
    int pairs = 0;
    for (int j = 1; j <= ndim; ++j)
      if (es_palabra(2 * j)) ++pairs;
    for (int j = 1; j <= pairs; ++j) {
      const int d = direccion(2 * j, ndim);
      if (d == 0) return dato(2 * j, " en coordenadas directas");
      // k takes independent coordinate k; -k its value with the sign changed.
      const int ki = 2 * j + 1;
      // Zero is refused because the sign carries meaning and 0 has none. With ncd 4 the numbers
      // accepted are 1 to 4 and -4 to -1; with ncd 0 none is.
      if (!es_entero(ki) || item(ki).ival == 0 || std::abs(item(ki).ival) > ncd) {
        error({" **ERROR**"});
        error({" Coordenada independiente ", core::trimmed(item(ki).text80()), " no valida (1 a ", ncd, " o -",
               ncd, " a -1)"});
        error({linea(80)});
        return para();
      }
      std::int32_t one = 1, k = item(ki).ival, code = 0;
      // The leading 1 marks a direct coordinate; lista and EACOOR both look for it after decoding.
      // For "5 X 2 Y -3" node 5 gets the code of (1, 2) in column 1 and that of (1, -3) in column
      // 2.
      if (core::CODI2E(one, k, code, "COD_4") != 0) return false;
      ivcn(n, d) = code;
    }
    return true;
  }

  bool simetricas() {
    if (!nudo(1)) return nudo_no_valido(1);
    const int n = item(1).ival;
    std::array<int, 3> dirs{};
    const int count = letras(ndim, dirs);
    // The kind and the reference node follow the letters, so their positions move with the number
    // of letters read.
    const int kk = 2 + count, kr = 3 + count;
    if (count == 0) return dato(2, " en coordenadas simetricas");
    const std::string w = core::upper_az(item(kk).text4());
    int code = 0;
    if (es_palabra(kk)) {
      // Only the first letters decide, in either case: three for the planes and OSC, two for the
      // axes. Code 0 stands for no match and is refused below.
      const std::string_view w3 = std::string_view(w).substr(0, 3), w2 = std::string_view(w).substr(0, 2);
      code = w3 == "PXY" ? 2 : w3 == "PXZ" ? 3 : w3 == "PYZ" ? 4 : w3 == "OSC" ? 8
           : w2 == "EX"  ? 5 : w2 == "EY"  ? 6 : w2 == "EZ"  ? 7 : 0;
    }
    if (code == 0) return dato(kk, " en coordenadas simetricas");
    if (!nudo(kr)) return nudo_no_valido(kr);
    const int r = item(kr).ival;
    // A node that refers to itself could never be generated, because its coordinate would wait for
    // its own value.
    if (r == n) return registros({" Nudo de referencia igual al definido"});
    for (int i = 0; i < count; ++i) {
      // The reference goes in the column paired with its direction, so one node can take X from
      // one node and Y from another by means of two lines. With ndim 3, direction 2 uses columns 2
      // and 5.
      ivcn(n, dirs[static_cast<std::size_t>(i)]) = code;
      ivcn(n, ndim + dirs[static_cast<std::size_t>(i)]) = r;
    }
    return true;
  }

  bool interpoladas() {
    if (!nudo(1)) return nudo_no_valido(1);
    const int n = item(1).ival;
    std::array<int, 3> dirs{};
    const int count = letras(ndim, dirs);
    if (count == 0) return dato(2, " en coordenadas interpoladas");
    const int ki = 2 + count, kf = 3 + count, kx = 4 + count;
    if (!nudo(ki)) return nudo_no_valido(ki);
    if (!nudo(kf)) return nudo_no_valido(kf);
    const int ni = item(ki).ival, nf = item(kf).ival;
    if (n == ni || n == nf) return registros({" Nudo de referencia igual al definido"});
    std::int32_t code = 0;
    // The fourth datum is either a number or a keyword. The number goes through CODIRE, while a
    // keyword is kept as minus its direction, so the sign alone tells the two apart later.
    if (es_numero(kx)) {
      double f = item(kx).dval;
      // Negative codes name a direction: a factor must be coded as a
      // non-negative integer the code can hold.
      if (!(f >= 0.0 && f <= kFactorMaximo)) {
        error({" **ERROR**"});
        error({" Factor de interpolacion ", f, " no valido (0 a 21.4748364)"});
        error({linea(80)});
        return para();
      }
      if (core::CODIRE(f, code, "CODIF") != 0) return false;
    } else if (empieza(kx, "FAC_X")) {
      code = -1;
    } else if (empieza(kx, "FAC_Y")) {
      code = -2;
    } else if (empieza(kx, "FAC_Z")) {
      code = -3;
    } else {
      return dato(kx, " en coordenadas interpoladas");
    }
    for (int i = 0; i < count; ++i) ivcn(n, dirs[static_cast<std::size_t>(i)]) = 9;
    // There is a single set of end nodes and factor per node: all the directions of a node marked
    // 9 share it. The columns count from ndim + 1 whatever the directions, unlike the symmetric
    // kind.
    ivcn(n, ndim + 1) = ni;
    ivcn(n, ndim + 2) = nf;
    ivcn(n, ndim + 3) = code;
    return true;
  }

  bool interseccion() {
    // All five items are checked before the first store, so a refused line leaves the node's row
    // unchanged.
    for (int k = 1; k <= 5; ++k)
      if (!nudo(k)) return nudo_no_valido(k);
    const int n = item(1).ival;
    for (int d = 1; d <= ndim; ++d) ivcn(n, d) = 10;
    for (int j = 1; j <= 4; ++j) ivcn(n, ndim + j) = item(1 + j).ival;
    return true;
  }

  // ---- listings ----

  void cabecera(std::string_view title, std::string_view count_label, int count, std::string_view titles) const {
    resultado("");
    resultado("");
    resultado(title);
    resultado(regla(title, '-'));
    resultado("(A,I5)", {count_label, count});
    resultado(titles);
    resultado(regla(titles, '-'));
  }

  // Goes through the whole of IVCN, not just the lines last read, so a repeated sub-block also
  // lists nodes defined earlier. The count printed is that of the lines in the current sub-block.
  void lista(Sub s, int count) const {
    switch (s) {
      case Sub::Directas:
        cabecera(" Coordenadas directas (<0)", " Numero de nudos con coordenadas directas   ", count,
                 " Nudo  Coor-x  Coor-y   Coor-z");
        for (int n = 1; n <= nu; ++n) {
          std::string record = core::fmt("(1X,I4)", {n});
          bool any = false;
          for (int d = 1; d <= ndim; ++d) {
            std::int32_t code = ivcn(n, d), one = 0, k = 0;
            // Codes up to 10 belong to the other kinds and are not decoded; one then stays 0 and
            // the direction is left blank, which keeps the columns aligned.
            if (code > kUltimoDependiente) core::CODI2E(one, k, code, "DEC_4");
            if (one == 1) {
              record += core::fmt("(I5)", {k});
              any = true;
            } else {
              record += "     ";
            }
          }
          if (any) resultado(record);
        }
        break;
      case Sub::Simetricas:
        cabecera(" Coordenadas simetricas (2-8)", " Numero de nudos con coordenadas simetricas ", count,
                 " Nudo  Tipo  Nudo-x  Tipo  Nudo-y  Tipo  Nudo-z");
        for (int n = 1; n <= nu; ++n) {
          // Three fields of 14 characters, one per direction, starting at positions 0, 14 and 28.
          // A direction that is not symmetric keeps its blanks, so the others stay under their
          // titles.
          std::string text(42, ' ');
          bool any = false;
          for (int d = 1; d <= ndim; ++d) {
            const int code = ivcn(n, d);
            if (code < 2 || code > 8) continue;
            text.replace(static_cast<std::size_t>(14 * d - 14), 14, core::fmt("(2I7)", {code, ivcn(n, ndim + d)}));
            any = true;
          }
          if (any) resultado("(1X,I3,A42)", {n, text});
        }
        break;
      case Sub::Interpoladas:
        cabecera(" Coordenadas interpoladas linealmente (9)",
                 " Numero de nudos con coords. interpoladas linealmente ", count,
                 " Nudo  Coor-x  Coor-y   Coor-z  Nudo-i  Nudo-f     Factor");
        for (int n = 1; n <= nu; ++n) {
          std::string record = core::fmt("(1X,I4)", {n});
          bool any = false;
          for (int d = 1; d <= 3; ++d) {
            // The test d <= ndim must come first: in a plane model column 3 holds the initial
            // node, and node number 9 would be taken for the interpolated code.
            const bool on = d <= ndim && ivcn(n, d) == 9;
            record += on ? "   SI" : "     ";
            any = any || on;
          }
          if (!any) continue;
          std::int32_t code = ivcn(n, ndim + 3);
          std::string factor;
          if (code < 0) {
            factor = code == -1 ? "   FAC_X" : code == -2 ? "   FAC_Y" : "   FAC_Z";
          } else {
            double f = 0.0;
            core::CODIRE(f, code, "DECOD");
            factor = core::fmt("(F8.5)", {f});
          }
          resultado(record + core::fmt("(2I8)", {ivcn(n, ndim + 1), ivcn(n, ndim + 2)}) + "   " + factor);
        }
        break;
      case Sub::Interseccion:
        cabecera(" Coordenadas interseccion de rectas (10)", " Numero de nudos con coords. interseccion de rectas ",
                 count, " Nudo  Nudo-i1  Nudo-f1  Nudo-i2  Nudo-f2");
        // Looking at direction 1 is enough, since interseccion() writes code 10 in every direction
        // of the node.
        for (int n = 1; n <= nu; ++n)
          if (ivcn(n, 1) == 10)
            resultado("(1X,I4,4I5)", {n, ivcn(n, ndim + 1), ivcn(n, ndim + 2), ivcn(n, ndim + 3), ivcn(n, ndim + 4)});
        break;
      case Sub::Ninguno:
        break;
    }
  }
};

}  // namespace

// Every failure returns r as filled so far, so the counts alone do not tell a complete reading
// from a broken one.
Leido EGEODI(const Enlaces& c, std::span<std::int32_t> IVCN, int nu, int ndim, int nvd, std::span<std::int32_t> IVAR,
             std::span<std::int32_t> I_VDIS, int& NVG) {
  Leido r;
  NVG = 0;
  Lector L{c, IVCN, nu, ndim, nvd};
  // For failures not yet reported. After L.registros a plain return of r is used, because that
  // call already ends in the report.
  auto para = [&] {
    L.para();
    return r;
  };

  // The title may already be the current line, and then no search is made. A negative search
  // result is fatal; a positive one returns before anything is read or stored, with NVG 0.
  if (!(palabra4(1, ">COO") && palabra4(2, "DE") && palabra4(3, "DISE"))) {
    const int found = busca_texto(">COORDENADAS DE DISE");
    if (found < 0) return para();
    if (found != 0) return r;
  }
  // IVAR is cleared but I_VDIS is not: the kinds it already holds are what the check on each
  // variable below relies on.
  std::fill(IVAR.begin(), IVAR.end(), 0);
  if (input::LeeLineaDatos() != 0) return para();

  // Independent coordinates.
  while (!es_palabra(1)) {
    if (!(es_entero(1) && es_real(2) && es_entero(3))) {
      L.registros({" Datos de geometria (1) no validos"});
      return r;
    }
    const int k = item(1).ival, nt = item(3).ival;
    // The number must be the next in order, because k indexes SUM and the terms directly and
    // r.count later serves as the upper limit for references.
    if (k != r.count + 1) {
      L.registros({" Las coordenadas independientes han de ser correlativas"});
      return r;
    }
    if (k > c.entries) {
      error({" **ERROR**, num. excesivo de coordenadas"});
      error({" NCD= ", k, " (", c.entries, ")"});
      return para();
    }
    // Zero terms are accepted: the coordinate is then given by its constant alone, with no term
    // lines to read.
    if (nt < 0 || nt > kTerminos) {
      error({" **ERROR**. Dimensiones insuficientes"});
      error({" nmtac= ", nt, " > mtac=", kTerminos});
      return para();
    }
    c.SUM[k - 1] = item(2).rval;
    r.terms = std::max(r.terms, nt);
    for (int t = 1; t <= nt; ++t) {
      // Lines that begin with a word are passed over between terms, whereas after the last term
      // such a line ends the independent coordinates.
      do {
        if (input::LeeLineaDatos() != 0) return para();
      } while (es_palabra(1));
      const Termino term = lee_termino(c, k, t, nvd, kVariables);
      switch (term.falta) {
        case Termino::Falta::Ninguna:
          break;
        case Termino::Falta::Tipo:
          L.registros({" Datos de geometria (2) no validos"});
          return r;
        case Termino::Falta::TipoPar:
          L.registros({" Datos de geometria (3) no validos"});
          return r;
        case Termino::Falta::Variable:
          error({" **ERROR**"});
          error({" Num. variable de geometria ", term.variable, " superior al numero de variables ", nvd});
          error({linea(80)});
          return para();
        case Termino::Falta::Variables:
          error({" **ERROR**. Dimensiones insuficientes"});
          error({" nmvac= ", term.n, " > mvac=", kVariables});
          return para();
      }
      for (int j = 1; j <= term.n; ++j) {
        const int v = c.inv(k, t, j);
        IVAR[static_cast<std::size_t>(v - 1)] = 1;
        std::int32_t& kind = I_VDIS[static_cast<std::size_t>(v - 1)];
        // A variable may appear in several terms and coordinates, so kind 2, the mark set here, is
        // accepted again. Any other nonzero kind means that the variable already has another use.
        if (kind != 0 && kind != 2) {
          error({" **ERROR**"});
          error({" Variable ", v, " ya tiene", " asignado tipo"});
          error({" Tipo= ", kind});
          return para();
        }
        kind = 2;
      }
      r.vars = std::max(r.vars, term.n);
    }
    ++r.count;
    if (input::LeeLineaDatos() != 0) return para();
  }
  // Must be set before the sub-blocks are read, as directas() checks its numbers against it.
  L.ncd = r.count;
  // IVAR holds marks, not tallies, so a variable used in three terms counts once.
  NVG = static_cast<int>(std::count(IVAR.begin(), IVAR.end(), 1));

  if (r.count > 0) {
    cabecera_enlaces(" Relaciones Vars. Optimizacion/Vars. Geometria", "  Numero de coordenadas de diseno",
                     "  Numero de variables de geometria", r, NVG);
    resultado(" Num.   Valor         Num.   Coef.       Num.    Exponente");
    resultado(" Coord. Constante     Term.  Multiplic.  Var.     Variable");
    resultado(" " + std::string(56, '-'));
    for (int k = 1; k <= r.count; ++k) {
      resultado("(1X,I4,F12.5)", {k, c.SUM[k - 1]});
      lista_terminos(c, k, r.terms, r.vars, 22, 41, true);
    }
  }

  // The coordinate definitions, sub-block after sub-block.
  for (Sub s = subbloque(); s != Sub::Ninguno; s = subbloque()) {
    int count = 0;
    if (input::LeeLineaDatos() != 0) return para();
    while (!es_palabra(1)) {
      bool ok = false;
      switch (s) {
        case Sub::Directas:
          ok = L.directas();
          break;
        case Sub::Simetricas:
          ok = L.simetricas();
          break;
        case Sub::Interpoladas:
          ok = L.interpoladas();
          break;
        case Sub::Interseccion:
          ok = L.interseccion();
          break;
        case Sub::Ninguno:
          break;
      }
      if (!ok) return r;
      ++count;
      if (input::LeeLineaDatos() != 0) return para();
    }
    if (count > 0) L.lista(s, count);
  }
  return r;
}

}  // namespace design

// The NLPQL listing (see listings.hpp).
#include "solvers/nlpql/listings.hpp"

#include <array>
#include <vector>

#include "core/fatal.hpp"
#include "core/format.hpp"
#include "core/pool.hpp"
#include "core/text.hpp"

using namespace core::literals;

namespace solvers::nlpql {

namespace {

// Writes values through a format that the formatter repeats (reversion).
void escribe_valores(int unit, std::string_view formato, std::span<const double> v) {
  std::vector<core::FmtArg> items(v.begin(), v.end());
  core::write_fmt(unit, formato, items);
}

// Pairs (index, value) through a format of pairs.
void escribe_pares(int unit, std::string_view formato, std::span<const double> v) {
  // Each pair takes two descriptors, an integer one and a real one, so the index goes in as an
  // int. Passed as a double it would not match the I3 or I4 of the formats used here.
  std::vector<core::FmtArg> items;
  items.reserve(2 * v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    items.emplace_back(static_cast<int>(i + 1));
    items.emplace_back(v[i]);
  }
  core::write_fmt(unit, formato, items);
}

}  // namespace

// Walks the fifteen words once, collecting flags and the silencing condition separately, so the
// position of a silencing word among the others does not matter.
InformeNLPQL PARINL(std::string_view palabras, int ITER) {
  InformeNLPQL f;
  bool silencio = false;
  for (int k = 0; k < kPalabrasInforme; ++k) {
    // Word k covers characters 4k to 4k+3. A string too short for a whole word gives an empty one,
    // which matches nothing: 10 characters yield two words and the last two characters are
    // ignored.
    const std::string_view w = palabras.size() >= 4u * (k + 1) ? palabras.substr(4 * k, 4) : std::string_view();
    int* flag = w == "VARS"   ? &f.VARS
                : w == "FOBJ" ? &f.FOBJ
                : w == "REST" ? &f.REST
                : w == "MULT" ? &f.MULT
                : w == "DFOB" ? &f.DFOB
                : w == "DRES" ? &f.DRES
                : w == "PARP" ? &f.PARP
                : w == "INFA" ? &f.INFA
                : w == "RESF" ? &f.RESF
                : w == "IEVO" ? &f.IEVO
                              : nullptr;
    if (flag) {
      *flag = 1;
      // Set for the ten section words above; the silencing words do not count towards it.
      f.ANY = 1;
    }
    // With "ITIN" the flags survive at ITER 0 and are all dropped at ITER 3; "ITNI" drops them at
    // both.
    if (w == "ITNI" || ((w == "ITIN" || w == "ITFI" || w == "ITIF") && ITER != 0)) silencio = true;
  }
  return silencio ? InformeNLPQL{} : f;
}

int LeePalabrasInforme(std::string& palabras) {
  // Blanked before the lookup, so that after a failure the caller still holds 60 characters, from
  // which PARINL sets no flag.
  palabras.assign(4 * kPalabrasInforme, ' ');
  int pos = 0;
  if (core::BUSCA("DAT_IRO", pos) != 0) {
    core::ErrorIrrecuperable("PARINL");
    return 1;
  }
  // Copies 60 characters straight from the pool position without looking for an end, so the entry
  // must hold at least that many.
  palabras.assign(core::CHA(pos), 4 * kPalabrasInforme);
  return 0;
}

void ITERQL(int ITER, int N, int M, int MMAX, int MB, std::span<const double> X, double F,
            std::span<const double> G, std::span<const double> DF, std::span<const double> DG,
            std::span<const double> U, int& INFA, int unit, std::string_view palabras) {
  const InformeNLPQL f = PARINL(palabras, ITER);
  // Overwritten even when the word is absent or silenced: a caller's earlier 1 becomes 0 here.
  INFA = f.INFA;
  int lineas = 0;
  core::CABPAG(unit, lineas, 0);
  // The heading and the iteration number are written whatever the flags say; the flags choose just
  // the sections below.
  core::write_fmt(unit, "(/,/,1X,'Resultados algoritmo de optimizacion',/,1X,36('='),/,/,1X,'Iteracion   ',I3,/)",
                  {ITER});
  if (f.VARS) {
    core::write_fmt(unit, "(/,1X,'Variables de Optimizacion:',/,1X,26('='))", {});
    escribe_pares(unit, "(4(2X,I3,1X,D13.6))", X.first(N));
  }
  if (f.FOBJ) core::write_fmt(unit, "(/,1X,'Funcion objetivo: ',D15.8,/,1X,17('='))", {F});
  if (M > 0 && f.REST) {
    core::write_fmt(unit, "(/,1X,'Restricciones:',/,1X,14('='))", {});
    escribe_pares(unit, "(4(2X,I4,1X,D13.6))", G.first(M));
  }
  if (f.DFOB) {
    core::write_fmt(unit, "(/,1X,'Derivadas funcion objetivo:',/,1X,27('='))", {});
    escribe_valores(unit, "(2X,4D16.6)", DF.first(N));
  }
  if (f.DRES) {
    core::write_fmt(unit, "(/,1X,'Derivadas restricciones:',/,1X,24('='))", {});
    // DG is stored by columns with leading dimension MMAX, so a constraint's gradient is not
    // contiguous and is gathered here before printing. With MMAX = 5, constraint 2 and variable 3
    // are read at 1 + 2·5 = 11; using M as the stride would mix constraints.
    std::vector<double> fila(N);
    for (int j = 1; j <= M; ++j) {
      core::write_fmt(unit, "(2X,'Rest.:',I4)", {j});
      for (int i = 1; i <= N; ++i) fila[i - 1] = DG[(j - 1) + static_cast<std::size_t>(i - 1) * MMAX];
      escribe_valores(unit, "(2X,4D16.6)", fila);
    }
  }
  if (f.MULT) {
    core::write_fmt(unit, "(/,1X,'Multiplicadores:',/,1X,16('='))", {});
    escribe_valores(unit, "(2X,4D16.6)", U.first(MB));
  }
}

void CONVQL(int N, int M, int MB, double F, std::span<const double> X, std::span<const double> U,
            std::span<const double> G, std::span<const double> DXL, std::span<const double> DXU, int NFUN,
            int NGRA, int NQL, int unit) {
  core::write_fmt(unit, "('1',/,/,1X,'ANALISIS DE LA CONVERGENCIA',/)", {});
  core::write_fmt(unit, "(/,1X,'Valor Funcion objetivo ...',D16.8)", {F});
  // Title and values share one layout; the arrays are cut to their used length by the callers
  // below, since they may be longer than N, MB or M.
  const auto bloque = [unit](std::string_view titulo, std::span<const double> v) {
    core::write_fmt(unit, "(/,1X,A)", {titulo});
    escribe_valores(unit, "(9X,4D16.8)", v);
  };
  bloque("Valores de las variables", X.first(N));
  bloque("Valores de los Multiplicadores ", U.first(MB));
  if (M > 0) bloque("Valores de las restricciones", G.first(M));
  bloque("Distancias a los limites inferiores", DXL.first(N));
  bloque("Distancias a los limites superiores", DXU.first(N));
  core::write_fmt(unit, "(/,1X,'Numero de evaluaciones de funciones    ',I4)", {NFUN});
  core::write_fmt(unit, "(/,1X,'Numero de evaluaciones de gradientes   ',I4)", {NGRA});
  core::write_fmt(unit, "(/,1X,'Numero de subproblemas cuadráticos    .',I4,/,/,/)"_l1, {NQL});
}

}  // namespace solvers::nlpql

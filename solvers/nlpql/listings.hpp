// The optional listing of NLPQL on the results file: the report words the
// user chose (the first 15 four-character words of the option list
// "DAT_IRO"), the report of one iteration and the final report.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace solvers::nlpql {

// Characters of the report words: 15 words of 4.
inline constexpr int kPalabrasInforme = 15;

// Report flags (1 set, 0 not).  ANY: some report word was given.
struct InformeNLPQL {
  int FOBJ = 0, VARS = 0, MULT = 0, REST = 0, PARP = 0, DFOB = 0, DRES = 0, INFA = 0, RESF = 0, IEVO = 0, ANY = 0;
};

// The flags of the report words at iteration counter ITER: "ITNI" silences
// everything, "ITIN", "ITFI" and "ITIF" everything once ITER is not 0.
InformeNLPQL PARINL(std::string_view palabras, int ITER);

// The report words from the pool array "DAT_IRO" (60 characters); 0, or 1
// when it does not exist (fatal-error report "PARINL", the words blank).
int LeePalabrasInforme(std::string& palabras);

// The report of iteration ITER: page header, heading and the sections the
// words ask for.  INFA is refreshed from the words.
void ITERQL(int ITER, int N, int M, int MMAX, int MB, std::span<const double> X, double F,
            std::span<const double> G, std::span<const double> DF, std::span<const double> DG,
            std::span<const double> U, int& INFA, int unit, std::string_view palabras);

// The final report "ANALISIS DE LA CONVERGENCIA".
void CONVQL(int N, int M, int MB, double F, std::span<const double> X, std::span<const double> U,
            std::span<const double> G, std::span<const double> DXL, std::span<const double> DXU, int NFUN,
            int NGRA, int NQL, int unit);

}  // namespace solvers::nlpql

// The design results: the listing of the current design on the evolution
// file, and the final results of an optimisation.
//
// MP_RESD writes, by the orders of the results table ORDA ("CABE" heading,
// "VDIS" variables, "FOBJ" objective, "REST" constraints and the most
// violated one, "DFOB" objective derivatives, "DRES" constraint derivatives
// when DRES exists; "BORR" empties the table after the pass) and always in
// that order:
//
//      Resultados de diseño. Problema TOEF
//      ***********************************
//      Iteracion:   3          (Subproblema: for the approximation methods)
//      Variables de Diseño:    three a line: number, name, value
//      Funcion Objetivo:  value
//      Restricciones:          four a line: number, value
//       Restricción más violada  value   (also " rmv = " in part 4 of the status bar)
//      Derivadas Funcion Objetivo:  / Derivadas Restricciones:  four values a line
//
// The console's interactive choice of the output ("Oint") is not part of
// the program: the program never waits on its standard input, so "Oint"
// reads as its answer "0", the end of the output, with the table emptied.
// "VCOS" (variables and costs) is not available.
#pragma once

#include <span>
#include <string_view>

namespace optimisation {

// The orders of one pass, each 0 or 1, and whether an order was taken.
struct OrdenesResultados {
  int heading = 0, variables = 0, objective = 0, constraints = 0, objective_derivatives = 0,
      constraint_derivatives = 0, costs = 0;
  bool taken = false;
};

// Writes the current design by ORDA; the fatal-error report "MP_RESD" when
// an array is missing.
void MP_RESD();

// The table ORDA turned into the orders of a pass.  An empty table: the
// records "No hay ninguna orden" on the errors file and 1 (nothing is
// written).  An order not in the table: the fatal-error report "OPRESD".
int OPRESD(OrdenesResultados& o);

// The writer on the evolution file.  DRES (ncon x nvd, column after column)
// may be empty.  0, or 1 after the fatal-error report "EPRESD" (equality
// constraints, "VCOS").
int EPRESD(int iteration, std::string_view id, int nvd, std::span<const double> VDIS, std::span<const char> TXVD,
           int nrest, int nri, double FOBJ, std::span<const double> REST, std::span<const double> DFOB,
           std::span<const double> DRES, int ncon, bool approximation);

// The final design of an optimisation: for the general model the design
// applied, the whole analysis and the data listing, then (unless
// analysis_only) the results listing; for a built-in problem the evaluation
// of what the design-results options ask, printed.
void MP_RESU(int analysis_only);

}  // namespace optimisation

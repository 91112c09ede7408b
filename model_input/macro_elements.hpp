// Buckling macro-elements: groups of bars taken together for buckling.
//
// The length of a macro-element is the sum of the lengths of its elements;
// the member checks read it from LMEP.  The arrays, all under "####":
//   IMEP ("E", NE): IMEP(e) = the macro-element of element e; e itself
//        while the sub-block gives no line; 0 or less for none (every
//        element that no line names, once there are lines);
//   NMEP ("E", 1): the number of buckling members once the design
//        characteristics have been read: the largest macro-element number
//        when the sub-block gave lines, else NE (every bar its own);
//   LMEP ("D", NE): LMEP(m) = the sum of LONG(e) over the elements with
//        IMEP(e) = m; 0 for a number no element carries;
//   IEME ("E", 100): the elements of one macro-element line, only while the
//        sub-block is read.
//
// The sub-block "MACROELEMENTOS DE PANDEO" of the design characteristics
// (design_characteristics.hpp) has one line per macro-element:
//     m n e1 .. en          macro-element m made of the n elements e1 .. en
// up to the first line whose item 1 is not an integer.  Element numbers
// outside 1..NE and macro-element numbers above NE are refused (m of 0 or
// less takes the elements out of every macro-element).
#pragma once

#include <cstdint>
#include <span>

namespace model_input {

inline constexpr int kCapacidadIEME = 100;  // elements of one macro-element line

// Reads the sub-block from the line after its title into IMEP and echoes it
// to the results file; the line that ends it stays current.  0; or 1 with
// STATUS = 1 after "** ERROR ** En lectura de Macroelementos de Pandeo"
// (IMEP missing, as in a model without bars, or IEME refused by the pool) or
// the sub-block's own error.  members, when given: see below.
int mLMacroElementosPandeo(int* members = nullptr);

// The macro-element lines into IMEP (IEME: the work list, of its capacity).
// Once the sub-block has given lines, the elements that no line names
// belong to no macro-element (IMEP 0), and the block defines the members 1
// to the largest number given: members (when given) := that number, or -1
// when the sub-block gave no line (every element stays its own member).
// 0; or 1 with STATUS = 1 after "En lectura de Macroelementos de pandeo"
// (IMEP then as the lines before the faulty one left it).
int LMacroElementosPandeo(std::span<std::int32_t> IMEP, std::span<std::int32_t> IEME, int* members = nullptr);

// Recomputes LMEP from the current element lengths LONG (creating it, under
// "####", on the first call or when the element count changed).  A missing
// array or a failing service gives the fatal-error report
// "mLongsMacroElementosPandeo" and leaves LMEP as it was.  The caller's
// prefix is in force on return.
void mLongsMacroElementosPandeo();

// V = 0, then V(IND(i)) += X(i) for every i with IND(i) > 0 (n = V.size(),
// m = IND.size(), X of at least m entries).  An index above n, or X shorter
// than IND, is left out: 1; otherwise 0.
int SUMAIND(std::span<double> V, std::span<const std::int32_t> IND, std::span<const double> X);

}  // namespace model_input

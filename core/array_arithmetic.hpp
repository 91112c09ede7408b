// Whole-array arithmetic on named arrays of the pool, in place.
//
// Operands and result are named arrays (nf x nc x np, first index fastest)
// looked up under the current owner prefix.  Types "E", "E2", "R" and "D";
// the arithmetic is done in the element type (integers wrap around in 4 or 2
// bytes, reals round at each operation).  Factors come as doubles: truncated
// toward zero for integer arrays, rounded to float for "R" arrays.
//
// The result C may name an operand in SUMAMD and MULFAMD; otherwise it is
// prepared with CREA_C (an array of the same type and shape is zeroed and
// reused, any other replaced).  Every check is made before the result is
// touched: a failing call changes no array.  Error lines go to the pool's
// report unit.  All return 0 for success and 1 for failure.
#pragma once

#include <string_view>

namespace core {

// C = F1*A + F2*B; A and B of equal type word and shape; C shaped as A.
int SUMAMD(double F1, std::string_view A, double F2, std::string_view B, std::string_view C);

// C = F*A; C shaped as A.
int MULFAMD(double F, std::string_view A, std::string_view C);

// C(i,j,k) = sum over l of A(i,l,k)*F1*F2*B(l,j,k); A and B of equal type
// word and np, nc(A) = nf(B); C (nf(A) x nc(B) x np) must be neither A nor B.
int MULTIMD(double F1, std::string_view A, double F2, std::string_view B, std::string_view C);

// The driver of the three: operation "SUMAMD", "MULFAMD" or "MULTIMD"
// (8 characters); MULFAMD passes F2 = 1 and a blank B.
int OPERAMD(std::string_view operation, double F1, std::string_view A, double F2,
            std::string_view B, std::string_view C);

}  // namespace core

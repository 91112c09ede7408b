// The objective block ">FUNCION OBJETIVO" of a general design problem.
//
//     >FUNCION OBJETIVO
//     TIPF = COST                    (or TIPF COST; no line: "PESO")
//     FACTORES DE COSTE              (kinds COST, COSC, COSH only)
//     p kind cost  |  p1 A p2 kind cost          (COST, COSC)
//     p f1 .. f5   |  p1 A p2 f1 .. f5           (COSH)
//
// Kinds "PESO", "VOLU", "LONG", "SUPE", "COST", "COSC", "COSH".  The cost
// lines must give every property set 1..NPG (a later line overwrites an
// earlier one and still counts).  The reader writes the banner of the
// optimisation data, " INTERFASE ANALISIS/OPTIMIZACION", and the objective
// listing to the results file; the first line after the block stays the
// current line for the constraint reader.
#pragma once

#include <string>

namespace design {

// Reads the block into kind (4 characters), TCOS (NPG x 4 characters),
// COST (NPG) and COSH (NPG x 5, column after column).  STATUS 1 on a data
// error; the fatal-error report "efuno" when the block is missing or its
// cost lines are faulty.
void efuno(std::string& kind, char* TCOS, float* COST, float* COSH, int npg);

}  // namespace design

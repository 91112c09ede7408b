// The options of a design problem read with its design variables: how the
// constraints are reduced before each sub-problem, how the optimisation
// variables map to the design variables, and how the objective and the
// constraints are scaled for the solvers (arrays in design/variables.hpp).
//
// The sub-blocks are copied into the block buffer and read by identifier:
//   ">REDUCCION_PROBLEMA_DISEÑO" (or ">REDUCCION DEL PROBLEMA DE DISE...")
//       REDENR VMAXRO NMINRO NMAXRO NMINRP REDRI MAXDRI IMPRED IMPRIN IMPDAT,
//       and with REDENR "SI" the line "RESTRICCIONES A CONSIDERAR" followed
//       by a number list (IRDC);
//   ">TRANSFORMACION DE VARIABLES"  TRSV IMPTRSV, and for TRSV "DATO" the
//       lines "VECTOR DE CONSTANTES" and "MATRIZ DE TRANSFORMACION", each
//       followed by NVD values (the matrix's diagonal);
//   ">ESCALADO DE FUNCIONES"  SCBOU ESCF FE_FO ESCR, and for SCBOU < 0 the
//       lines "ESCALADO DE LA FUNCION OBJETIVO" (one value) and "ESCALADO DE
//       LAS RESTRICCIONES" (n, then n values).
// Each option has its default before its sub-block is read; a sub-block
// that is missing leaves the defaults and the others are read all the same.
#pragma once

#include "design/variables.hpp"

namespace design {

// Creates ICON, REDRI, MAXDRI, IMPRED, IMPRIN and PRPD with their defaults
// (NMINRO and NMAXRO 1 for the general model, else min(1, total) and total,
// total being the number of constraints of the problem), then reads the
// reduction sub-block and lists it.  0, or 1 after the fatal-error report
// "datosg_vt".
int lee_opciones_reduccion(bool general, int total);

// The transformation sub-block, then the scaling sub-block (with their
// listings).  0, or 1 when the reader must take its error exit (after the
// records of the fault).
int lee_transformacion(const ArraysVariables& a, LecturaVariables& r);
int lee_escalado(const ArraysVariables& a, LecturaVariables& r);

}  // namespace design

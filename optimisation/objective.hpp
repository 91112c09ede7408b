// The objective of a general design problem and the interface step that
// turns an analysed design into the functions the optimisers see.
//
// IntAO reads the order table OIAO ("FUNV"/"FUND" the objective, "RESV"/
// "RESD" the constraints, "BORR" clear the table afterwards), computes the
// objective (MFOBJ) and then, unless the user ended the process meanwhile,
// the constraints (MRESTS).  The objective kinds TFUN, summed over every
// element (a bar's length and section area, a plane element's thickness and
// area):
//   "LONG" lengths, "SUPE" areas, "VOLU" volume, "PESO" weight (x the
//   density), "COST" the cost of each element by its property's TCOS
//   ("CPUL" per length, "CPUS" per area, "CPUV" per volume, "CPUP" per
//   weight) and COST, "COSH" the cost of the concrete members; "COSC" is
//   refused.
#pragma once

#include <span>
#include <string_view>

namespace optimisation {

void IntAO();

// The orders of OIAO: objective and constraints wanted (0 or 1).  A table
// of empty slots only is the error "No se ha pedido ninguna operacion", an
// unknown order "Operacion *order* no definida": the fatal-error report
// "OintAO".
void OintAO(int& objective, int& constraints);

// FOBJ of the current design; the fatal-error reports "MFOBJ" and "FOBVPC".
void MFOBJ();

// The sum of the kind over the elements; TCOS (4 characters each) and COST
// are read for "COST" and "COSC" only, indexed by the element's property.
// 0, or 1 after the records and the fatal-error report "FOBVPC" (objective
// left unchanged).
int FOBVPC(std::span<const char> TCOS, std::span<const float> COST, std::string_view kind, double& objective,
           int iferr);

}  // namespace optimisation

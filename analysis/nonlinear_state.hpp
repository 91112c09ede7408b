// Accumulated state of the nonlinear analyses (nonlinear.hpp, critical_factor.hpp).
//
// The incremental analyses solve one load increment at a time and keep the
// sums in named double arrays of the analysis data set (prefix "Ulvo"+"90  "),
// with copies of the state before the last accepted increment so that an
// increment that overshoots the critical load can be undone:
//
//   CARGA_T            as the case's VC   the case's whole load vector (factor 1)
//   VC_A               NEQ                accumulated load λ × load
//   VC_A0 / VC_AV      NEQ                VC_A before the last accepted increment (INCR / INC1, INC2)
//   DESP_A             NEQ                accumulated displacements
//   DESP_A0 / DESP_AV  NEQ                DESP_A before the last accepted increment
//   ESF_A              as the case's ES   accumulated element forces (every method)
//   ESF_A0 / ESF_AV    as ESF_A           ESF_A before the last accepted increment
//   COOR_0             as COOR            the initial node coordinates
//   COOR_A0 / COOR_AV  as COOR            COOR before the last accepted increment
//
// ESF_A keeps the shape of the element forces ESnn (ncomp x 2 x NE) for
// every method, so the element stiffness reads the forces of both ends of
// a rigid-jointed bar where they are.  The element stiffness reads ESF_A
// for its geometric terms when large axial forces are asked for.
#pragma once

#include <string_view>

#include "analysis/load_vectors.hpp"

namespace analysis {

// ---- the three updates ------------------------------------------------------------

// COOR += f × the displacements DEnn of load state s at the free translations
// of the model's NDIM coordinates; restrained coordinates do not move.  0, or
// 1 when COOR, NUDI, the state's DE or NECU is missing (notice given).  A
// pool failure: fatal-error report "MCOOR_A", result 0.
int MCOOR_A(int s, double f);

// DESP_A += DEnn of state s over the equations.  0, or 1 when the state's DE
// is missing (notice "SEGUIR").  A pool failure (DESP_A missing included):
// fatal-error report "MDESP_A", result 0.
int MDESP_A(int s);

// ESF_A += ESnn of state s, entry by entry.  0, or 1 when the state's ES is
// missing (notice "SEGUIR").  A pool failure: fatal-error report "MESF_A", result 0.
int MESF_A(int s);

// ---- the arrays, as the two drivers handle them -------------------------------------
// Each works on double arrays under the current prefix and gives Encontrada
// when done, Ausente when the source is missing, FalloPool on a pool failure.

// target := source; target is (re)created with the source's shape.
Busqueda copia_array(std::string_view source, std::string_view target);
// target := f × source; target is (re)created with the source's shape.
Busqueda escala_array(std::string_view source, double f, std::string_view target);
// Values of source into the existing target (same length); the target keeps its place.
Busqueda vuelca_array(std::string_view source, std::string_view target);
// target += source over their common length.
Busqueda suma_array(std::string_view source, std::string_view target);
// name := nf x nc x np zeros (dimensions below 1 count as 1).
Busqueda ceros_array(std::string_view name, int nf, int nc, int np);
// Deletes the array when it exists.
Busqueda borra_array(std::string_view name);
// Renames old_name to new_name (an existing new_name is replaced) when old_name exists.
Busqueda renombra_array(std::string_view old_name, std::string_view new_name);

// The shape ESnn has in this model (ncomp x 2 x NE, from IGRU), each
// dimension at least 1.  false when IGRU is missing or names an unknown kind.
bool forma_esfuerzos(int& d1, int& d2, int& d3);

}  // namespace analysis

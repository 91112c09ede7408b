// Equation numbering, band width and the parameters of the equation system.
//
// MCNECU turns the restraints of the model into the equation numbers NECU
// (pool array, integer, NU x NGDL: positive 1..NEQ for a free degree of
// freedom, -1..-NR for a restrained one, nodes in internal order, degrees of
// freedom DX, DY, DZ, GX, GY, GZ inside each node).  MPARIG then measures
// the band width (MANCHOBANDA, EBANDA), has the memory plan made (MEMOAN)
// and summarises the system.  Everything runs under the analysis prefix,
// which the driver has set.  Arrays are numbered from 1 and are
// passed here as spans from their first element, first dimension fastest.
#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// Equation numbering step: NECU, NEQ, NR and the flag HayNumeracion.  On
// failure STATUS := 1 and the notice "En cálculo de números de ecuaciones
// (MCNECU)".
void MCNECU();

// Copies the restraint codes into NECU (NU x NGDL, zero on entry) and
// numbers it; 0, or 1 after the error lines were written to errors_unit.
int ECNECU(int errors_unit, std::span<const std::int32_t> NUDR, std::span<const std::int32_t> IGDR,
           int NNR, int NGDL, std::span<const std::int32_t> NUDI, int NUMNUD,
           std::span<std::int32_t> NECU, int NU, int& NEQ, int& NR);

// Stiffness-matrix parameters and memory plan; 0 success, 1 failure (the
// report flag is not used).  Writes SISTEMA.
int MPARIG(int report);

// Half band width over every element group: NBANDA := the largest span of
// the equations of an element, plus 1.  IGRU is 4 x NGE (kind, elements,
// plane kind, nodes per element); the groups' "IEgg" arrays are found in the
// pool.  0, or 1 after the error lines; ne_group is the elements of the group
// last handled.
int MANCHOBANDA(int errors_unit, std::span<const std::int32_t> IGRU, int NGE,
                std::span<const std::int32_t> NECU, int NU, int NGDL,
                std::span<const std::int32_t> NUDI, int NUMNUD, int& ne_group, int& NBANDA, int NEQ,
                int NE);

// Band width of one group of ne elements of nn nodes (IE is ne x (nn + 4),
// node numbers as written): raises NBANDA.  0, or 1 after the error lines.
int EBANDA(int errors_unit, std::span<const std::int32_t> NECU, int NU, int NGDL,
           std::span<const std::int32_t> NUDI, int NUMNUD, int nn, std::span<const std::int32_t> IE,
           int ne, int NEQ, int& NBANDA);

}  // namespace analysis

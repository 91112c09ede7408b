// Solution of the simple load cases with the factor L*D*L^T of the
// triangularisation, and the sensitivity solves.
//
// The factor: in core (NBLOQS = 1) the block buffer BLOQUES.rga with the
// pool array "LOCO"; out of core the work file RITB, one unformatted record
// per block in block order: the NEQB*NBANDA doubles of the factorised block
// (layout of BLOQUES) followed by its NEQB + NBANDA - 1 LOCO integers.
// The in-core factor is kept after the solution (BLOQUES.FactorEnMemoria) so
// that MSENSI can use it until the next assembly; the driver releases it
// after the analyses no sensitivities follow (BLOQUES.ConservarFactor).
#pragma once

#include <cstdint>
#include <span>

namespace analysis {

// Solves every simple load case: DEnn := K^-1 VCnn.  ok := 0 on failure;
// report 0 makes failures fatal (ErrorIrrecuperable "MRESOL").  When the
// user ends the process (STATUS != 0 at a progress point) the half-solved
// DEnn are deleted and ok is left as it was: the driver tests STATUS.
void MRESOL(int& ok, int report);

// The load cases 1..NECS with the factor, a few in each pass over it: rga holds NEQB*NBANDA doubles,
// LOCO NEQB + NBANDA - 1 integers (out of core both are the buffers the
// records of RITB are read into; rgb, when it holds a block too, the
// second buffer of the passes).  0, or 1 after the error lines.  The user
// ending the process (STATUS != 0 at a progress point) stops it with 0.
int RESOL(std::span<double> rga, std::span<std::int32_t> LOCO, int NEQ, int NECS, int ritb_unit,
          int NEQB, int NBANDA, int NBLOQS, int errors_unit, std::span<double> rgb = {});

// Forward reduction and diagonal scaling of v (NEQ doubles) in place: row by
// row, each final entry reduces the entries its band reaches, then is
// divided by its pivot (an exactly zero pivot leaves it as it is).  Out of
// core the blocks are read from RITB in order; given a second buffer rgb of
// a whole block, each block is read while the one before is worked on, the
// even blocks into rgb (their LOCO copied into LOCO once read).
int RedVecC(std::span<double> rga, std::span<double> v, std::span<std::int32_t> LOCO, int NEQ,
            int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit,
          std::span<double> rgb = {});
// The same for several vectors in one pass over the factor, each as alone.
int RedVecC(std::span<double> rga, std::span<const std::span<double>> vs, std::span<std::int32_t> LOCO, int NEQ,
            int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit,
          std::span<double> rgb = {});
// Back substitution of v in place, from the last equation up; out of core
// the file stands after the last block, which is still in rga (as RedVecC
// leaves it; in rgb when it is even and rgb was given, the block before it
// then still in the other buffer), and the earlier blocks are read back by
// back-spacing, each (with rgb) while the one after it is worked on.
int Desps(std::span<double> rga, std::span<double> v, std::span<std::int32_t> LOCO, int NEQ,
          int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit,
          std::span<double> rgb = {});
int Desps(std::span<double> rga, std::span<const std::span<double>> vs, std::span<std::int32_t> LOCO, int NEQ,
          int ritb_unit, int NEQB, int NBANDA, int NBLOQS, int errors_unit,
          std::span<double> rgb = {});

// Solves count pseudo-load vectors read from the input unit and writes the
// solutions to the output unit (records: three integers, NEQ doubles).
// 0; 1 when nothing was solved (no factor: its two lines, no record
// written) or a read, write or solve failed (the fatal-error report), so
// that no caller reads the records of an earlier call as its own.
int MSENSI(int input_unit, int output_unit, int count);

// The loop of MSENSI over the vectors; 0, or 1 on a read, write or solve failure.
int ESENSI(int errors_unit, std::span<double> rga, std::span<std::int32_t> LOCO, int NEQ,
           int ritb_unit, int NEQB, int NBANDA, int NBLOQS, std::span<double> work, int input_unit,
           int output_unit, int count);

}  // namespace analysis

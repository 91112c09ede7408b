// The oscillation control of the iterative methods: it watches the swings
// of the objective, of every design variable and of the state of every
// constraint across the cycles of a method, and once one has lasted too
// long stops the method or asks the user.  A swing of a sequence is a
// change of sign of its successive differences (a zero difference is
// none); a constraint swings when its state (above, inside or below the
// tolerance band of the constraint service) changes.
//
// Options (the mathematical-programming block): COOS "SI" switches the
// control on; MCOOS "AUTO" decides alone, "intE" asks; MAXOS the swings
// tolerated in a row (negative: the caller's limit).  Records: OSVD and
// VD_OLD of the design variables, OSRD and RD_OLD of the constraints (the
// evaluation arrays), and the objective's in ESTADO_METODOS.
//
// Codes of a cycle call:
//   0   no lasting swing, or the control switched off    continue
//   11  AUTO: lasting swing, no constraint excessively violated    stop
//   12  AUTO: lasting, design violated, a continuation granted    continue
//   13  AUTO: lasting, design violated, no continuation left    stop
//   1, 2    intE: design valid / violated, the user goes on    continue
//   21, 22  intE: the same when the user chose to finish    stop
#pragma once

#include <cstdint>
#include <span>

namespace optimisation {

// start != 0 begins a run with the caller's limit (the approximation loop
// passes 4, stress ratio 2) and gives code 0; start 0 (limit 0) counts the
// swings of the current design and gives the code.  A missing option,
// record or service answer ends in the fatal-error report of the routine
// (MOSCILA, EOSCILA, OSCILA).
void MOSCILA(int start, int limit, int& code);

// The options and the records: the objective flag (1 when its run of
// swings exceeds the limit), the largest variable index and constraint
// index whose run exceeds it (0 when none).
void EOSCILA(int& objective, int& variable, int& constraint, int start, int limit);

// What OSCILA counts over: the records of the variables and the
// constraints, with their sizes.
struct RegistrosOscilacion {
  int nvd = 0, nrd = 0;
  std::span<std::int32_t> OSVD;      // nvd
  std::span<double> VD_OLD;          // nvd x 2 (leading dimension ld_vd): the last value, the one before
  int ld_vd = 0;
  std::span<std::int32_t> OSRD, RD_OLD;  // nrd
};

// Counts the swings of the objective f, of the design variables' values
// (vd) and of the constraints' states (rd), then sets the three results
// against the limit L.
void OSCILA(double f, std::span<const double> vd, std::span<const std::int32_t> rd, const RegistrosOscilacion& r,
            int L, int& objective, int& variable, int& constraint);

}  // namespace optimisation

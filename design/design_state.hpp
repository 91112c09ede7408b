// The state of the design model between loads, and the routines of higher
// layers that the design-problem load calls.
//
// The load of a design problem reaches two subsystems that sit above the
// design model: the built-in design problems (their data reader, for the
// identifiers "CIM..." and "VA...") and the genetic algorithm (its parameter
// group and its variable limits, for the execution kind "OPT_AG").  The shell
// installs them here at start-up; a routine not installed does nothing.
#pragma once

#include <functional>

namespace design {

struct Hooks {
  // Reads the data of a built-in design problem and creates its arrays,
  // ICPD among them; STATUS 1 on failure.
  std::function<void()> Datos_PU;
  // Reads the genetic algorithm's parameter group of the data file; STATUS
  // 1 on failure.
  std::function<void()> LecDatosAG;
  // Sets the genetic algorithm's variable limits from TDIS, DMIN and DMAX.
  std::function<void()> LimVarAG;
};
inline Hooks HOOKS;

// The design model's state for a new problem: the current design still
// needs an evaluation (DisenoCambiado 1).  Run at start-up and at every
// load of a data file.
void IniEstadoDiseno();

}  // namespace design

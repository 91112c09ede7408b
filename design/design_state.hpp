// The state of the design model between loads, and the routines of higher
// layers that the design-problem load calls.
//
// The load of a design problem reaches two subsystems that sit above the
// design model: the built-in design problems (their data reader, for the
// identifiers "CIM..." and "VA...") and the genetic algorithm (its parameter
// group and its variable limits, for the execution kind "OPT_AG").  The
// shape models reach the sensitivities, which build model m2.  The shell
// installs them here at start-up; a routine not installed does nothing.
#pragma once

#include <functional>
#include <string_view>

namespace design {

struct Hooks {
  // Reads the data of a built-in design problem and creates its arrays,
  // ICPD among them; STATUS 1 on failure.
  std::function<void()> Datos_PU;
  // Checks the design variables of a built-in problem, once they are read,
  // against what they stand for (a size must be positive); STATUS 1, after
  // the problem's notice, when one cannot be.
  std::function<void()> Variables_PU;
  // Reads the genetic algorithm's parameter group of the data file; STATUS
  // 1 on failure.
  std::function<void()> LecDatosAG;
  // Sets the genetic algorithm's variable limits from TDIS, DMIN and DMAX.
  std::function<void()> LimVarAG;
  // Builds the built-in shape model m2 (the arrays of shape_models.hpp) and
  // runs MACT_PC; not installed, the shape model says m2 is not available.
  std::function<void()> MD_M2;
};
inline Hooks HOOKS;

// What the application of a design knows of the problem loaded (reset by
// IniEstadoDiseno at start-up and at every load).
struct EstadoDiseno {
  // VOPT holds the optimisation variables of the current design: the
  // normalisation of the optimisation variables has filled MTRS, VCD0 and
  // VOPT (it sets the word), so that IntOA takes VDIS = MTRS VOPT + VCD0.
  // Until then VDIS is the design as read or as a method set it.
  int VOPTNormalizado = 0;
  // IntOA has computed the element lengths of this problem.
  int LongitudesCalculadas = 0;
};
inline EstadoDiseno ESTADO_DISENO;

// The design model's state for a new problem: the current design still
// needs an evaluation (DisenoCambiado 1), VOPT is not normalised, no length
// was computed, no shape model is built.  Run at start-up and at every load
// of a data file.
void IniEstadoDiseno();

// A routine of this version's design and optimisation that is not part of
// it yet: the notice "<routine>: no disponible en esta versión" (mode
// "ATENCION") and STATUS 1, so that the evaluation that needed it stops
// instead of going on with a value made up.
void RutinaNoDisponible(std::string_view routine);

}  // namespace design

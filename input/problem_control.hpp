// The problem-control record and the analysis parameters.
//
// ParamsCP says what the loaded data file is: its title, the design problem,
// the optimisation type, the model, the execution type, the analysis program,
// the units system and the structure type, with the problem kind TIPPROB
// derived from the execution type.  ParamsAnalisis holds the analysis type
// and the options of a nonlinear analysis.  Both are shared for the whole
// run: the option set-up (INIOPT) gives them their start values, the
// control-block reader and the analysis reader overwrite the fields they find.
//
// Texts are blank-padded to the widths given beside them.  The problem
// identifier IDPR of the record is input::NOMPROG (input/files.hpp), the
// base name of the output files; the page headers print their own copy of
// TITU, core::CABECERA.TITU, which is kept equal to ParamsCP.TITU.
#pragma once

#include <string>
#include <string_view>

namespace input {

struct RegistroControl {
  std::string TITU = std::string(80, ' ');  // title of the problem, 80
  std::string IDPU = "TOEF";                // design problem ("Tipo de problema"), 4
  std::string TIPP_OPT = "PROR";            // optimisation type, 4
  std::string ID_MOD = "********";          // model identifier, 8
  std::string TIPEJ = "AMEF    ";           // execution type, 8, upper-cased once read
  std::string PAEF = "ULVO";                // analysis program, 4
  std::string SISUNI = "SI  ";              // units system, 4
  std::string TIPEST = "EE_NR   ";          // structure type, 8
  std::string TIPPROB = "ANAL";             // problem kind, "ANAL" or "DISE"; set only by the control-block reader
};
inline RegistroControl ParamsCP;

struct RegistroAnalisis {
  std::string TIPAN = "LINE";  // analysis type: "LINE" or "NOLI", 4
  std::string TIPEG = "LINE";  // kind of a global-stability analysis: "LINE" or "NOLI", 4
  std::string METAN = "INCR";  // nonlinear method: "INCR", "INC1" or "INC2", 4
  int NEC = 1;                 // load state analysed incrementally
  int NINC = 1;                // number of load increments
  std::string GD = "NO  ";     // large displacements: "SI" or "NO", 4
  std::string GFA = "NO  ";    // large axial forces: "NO", "FEST" or "MRG...", 4
  double FACM = 1.0;           // maximum load factor
  double TOLC = 0.001;         // load tolerance factor
};
inline RegistroAnalisis ParamsAnalisis;

// Reads the problem-control block ("*PARAMETROS_CONTROL_PROBLEMA" or
// "*CONTROL DEL PROBLEMA") of the current data file into ParamsCP and
// NOMPROG; an absent value keeps the field as it was.  Each refused value
// gives its notice, in the order identifiers, execution type, structure
// type, analysis program, units system, and the reading goes on.  IDPR and
// IDPU become parts of file names: an unsafe one is refused and not stored.
// STATUS := 0, or 1 when the block is missing or a value was refused.  Sets
// the unit labels from an accepted SISUNI, upper-cases TIPEJ and sets
// TIPPROB (not after a failed deletion of "BLOQUE", which is fatal).
void LecParamsCP();

// Reads ParamsAnalisis from the sub-block ">TIPO DE ANALISIS" of the block
// "*PARAMETROS DE ANALISIS" of the current data file.  A missing block is a
// notice and STATUS 1; a missing sub-block changes nothing.  A refused value
// (TIPAN, METAN of a nonlinear analysis, a negative NINC) is a notice and
// STATUS 1, and then nothing is stored.  Failures of the block services are
// fatal ("LECANA").  STATUS is otherwise left as it was.
void LECANA();

// Sets the labels of UNIDADES (input/units_systems.hpp) from ParamsCP.SISUNI;
// an unknown system leaves the eight labels and their groups as they were.
void EtiquetasUnidades();

// The problem kind of an execution type: "ANAL" for one beginning "AMEF" or
// "OPT_ISO", "DISE" otherwise.
std::string_view TipoProblema(std::string_view TIPEJ);

}  // namespace input

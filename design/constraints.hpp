// The constraint reader of a general design problem: the constraint blocks
// and the method blocks that follow the objective, read in this order:
//
//   ">RESTRICCIONES DE TENSION"              stress rows (I_RT: element, state, kind)
//   ">RESTRICCIONES DE PANDEO DE ELEMENTOS"  element-buckling rows (I_RPG)
//   ">RESTRICCIONES DE PANDEO LOCAL"         local-buckling rows (I_RPL)
//   ">RESTRICCIONES DE ESBELTEZ"             slenderness rows (I_RE: element, -, kind)
//   ">RESTRICCIONES DE DESPLAZAMIENTO"       displacement rows (I_RD, DADM)
//   ">RESTRICCIONES DE ESTABILIDAD GLOBAL"   one critical-load constraint
//   ">RESTRICCIONES CONSTRUCTIVAS"           the erector load
//   ">STRESS RATIO", ">REDIMENSIONADO", ">ESCALADO DEL DISEÑO"
//
// The first three and the slenderness block are read as two states: an
// outer one (grouping lines "ARESTT SI", element lines "ELEMENTOS
// RESTRINGIDOS") and an inner one (state lines "ESTADOS list", the stress
// norm "NORMA= NBE-MV", kind lines "TIPO [=] kind [ELEMENTOS [=]] list").
// A kind line gives one row per state of the state list (every state
// without one) and element of its list, state by state.  An element line
// ends the state list.  Keywords written "NAME=" (NORMA=, TIPO=, REDIM=,
// ESCAL=, MACROELEMS=) are also read as NAME followed by "=", which is how
// the data-line reader delivers them; lines that begin with a block's own
// keywords are never taken for assignments of variables.
//
// Each family is evaluated only in its selected load states (the ESTC_
// arrays): a state that has rows is always selected, so that every row is
// evaluated; the global-stability constraint is evaluated in one state
// (state 1 unless one is listed; more than one is refused).  The load
// states of the resizing method are kept apart from those of the
// displacement family (ESTC_RED).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace design {

// A table of integers with room for `rows` rows, column after column.
struct Tabla {
  std::int32_t* data = nullptr;
  int rows = 0;      // rows the array was made with
  int capacity = 0;  // rows the family may hold
  std::int32_t& at(int r, int c) const { return data[(r - 1) + (c - 1) * rows]; }
};

struct DefRestricciones {
  // The model: elements, nodes, degrees of freedom per node, restrained
  // degrees of freedom, property sets, load states; displacement room.
  int ne = 0, nu = 0, ngdl = 0, nr = 0, npg = 0, nhc = 0, mrd = 0;

  // Families (counts, reduction flags, tables, state arrays of nhc entries).
  int NRT = 0, NRPG = 0, NRPL = 0, NRE = 0, NRD = 0, NREG = 0;
  bool LRED = false, LREDPG = false, LREDPL = false, LREDE = false;
  bool LASCE = false, LPAND_G = false;
  std::string NORMA = "NO";
  Tabla I_RT, I_RPG, I_RPL, I_RE, I_RD;
  float* DADM = nullptr;  // I_RD.rows x 2
  std::int32_t* ESTC_RTP = nullptr;
  std::int32_t* ESTC_RPG = nullptr;
  std::int32_t* ESTC_RPL = nullptr;
  std::int32_t* ESTC_RE = nullptr;
  std::int32_t* ESTC_RD = nullptr;
  std::int32_t* ESTC_REG = nullptr;

  // Constructive constraints.
  bool LPESOM = false;
  double PESOM = 0.0;
  double DIRPM[3] = {0.0, 0.0, -1.0};
  std::int32_t* ESTC_PM = nullptr;

  // Method data.
  int NITSR0 = 0, NITSR1 = 0;
  double MAXVSR = -2.0, EXPRT = 0.75, EXPRE = 0.75, EXPRD = 0.75, EXPR_EG = 0.75;
  bool SRDISC = false;
  bool SRDISC_leido = false;  // the stress-ratio block was there
  std::int32_t* ESTC_SR = nullptr;
  std::int32_t* ESTC_RED = nullptr;
  bool REDIM = false, ESCAL = false;

  // Work lists of one line: elements and states (ne entries each).
  std::span<std::int32_t> INDL, INDL2;
};

// Reads the blocks in order into d and writes their listings.  STATUS 1
// after a data error (with its records); the reading then ends.
void erestric(DefRestricciones& d);

}  // namespace design

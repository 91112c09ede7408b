// The analysis-type block: the sub-block ".>TIPO DE ANALISIS" of
// "*PARAMETROS DE ANALISIS", read into the analysis parameters
// (input::ParamsAnalisis) and checked.
#pragma once

namespace model_input {

// Reads TIPAN, METAN, GD, GFA, NINC, NEC, TOLC and FACM from the data file
// over the values the configuration step set (an identifier left out keeps
// its value), then checks the analysis type, the nonlinear method and the
// number of increments.  A fault sets STATUS to 1 after its notice and
// "** ERROR ** En MLTIPO"; an absent block or sub-block is no fault.
void MLTIPO();

}  // namespace model_input

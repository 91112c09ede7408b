// The listing of the options in force on the evolution file: the record of
// the configuration a run used.
//
// ESCOPT writes a page header, the banner "PARAMETROS DE CONFIGURACION", the
// problem-control record, the general parameters, the analysis parameters
// and one fixed-column section per option block.  Each section routine reads
// all its options from the pool before it writes; when one cannot be read it
// gives the fatal-error report naming itself, writes nothing, and ESCOPT goes
// on with the next section.  Switches and flags are shown as "SI" or "NO".
#pragma once

namespace input {

// The whole listing (page header, banner, control record, general and
// analysis parameters, then every option section in block order).
void ESCOPT();

// One section each; 0, or 1 after the fatal-error report naming the routine.
int ESCOPT_SR();  // stress ratio
int ESCOPT_MO();  // optimisation method
int ESCOPT_PM();  // mathematical programming
int ESCOPT_AP();  // approximations and move limits (with the parameters of APRO)
int ESCOPT_SD();  // design sensitivities (ODER elements 1, 2 and 4)
int ESCOPT_SO();  // optimum sensitivities (OSOP elements 1 to 5)
int ESCCOE();     // execution control: the switches and the lists DAT_IRD, DAT_IRO

}  // namespace input

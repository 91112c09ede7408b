// The option-block readers: they overwrite the options of input/options.hpp
// from sub-blocks of the block language, in a user configuration file or in
// a design data file.
//
//   LECOPT_SR  ">STRESS RATIO"              NITSR0 NITSR1 MAXVSR EXPRT EXPRE EXPRD DISC
//   LECOPT_MO  ">METODO DE OPTIMIZACION"    METODO
//   LECOPT_PM  ">PROGRAMACION MATEMATICA"   ALGO ACC MAXFUN MAXIT MODO NRITR COOS MCOOS MAXOS
//   LECOPT_AP  ">CONTROL DE LA OPTIMIZACION" APRO ERRFUN ERRVAR MAXISU LIMOV FACLV EXPLV
//              TIPL TIPL2 IMPLV IMPVV INCVAR INCint INCVAR2 INCint2 MIN_INF MIN_SUP ESCV
//              MAXVP, and P (GPA), PMIN PMAX (GHA), T ST RL (MMA) by the approximation
//   LECOPT_SD  ">SENSIBILIDADES DEL DISE"   TIPDFO TIPDRE TIPDANA COMPDER (ODER 1..4)
//              EPSD DDESP DREAC
//   LECOPT_SO  ">SENSIBILIDADES DEL OPTIMO" ESOPT TIPSO (OSOP 1, 2) EPSO, and the
//              print flags IMPSFO IMPSVD IMPSRE (OSOP 3..5 "IMPF" "IMPV" "IMPR")
//   LECCOE     "*CONTROL DE LA EJECUCION" with ">CHEQUEO DE DATOS" (VA ECO CHEDAT),
//              ">SALIDA DE RESULTADOS DE DISEÑO" and ">SALIDA DE RESULTADOS DE
//              OPTIMIZACION" (the lists DAT_IRD, DAT_IRO), ">CONTROL INTERACTIVO" (REPFU)
//
// Every value is optional: an absent sub-block or identifier leaves its
// option as it was.  Each reader works on local copies and writes them back
// only when the whole block was read and accepted: a refused value, or a
// failure of a block or pool service, ends the reader with the fatal-error
// report naming it (STATUS 1) and leaves every option of that reader as it
// was.  Lookups pass the warnings switch VA as their message switch.
#pragma once

#include <string_view>

namespace input {

// Reads every option block of the named file: the analysis parameters
// (LECANA) when IDPU is "TOEF", then the seven readers in the order above,
// each whatever the previous one did.  The file is the data file for the
// duration (ASIGES "NFENT") and the previous data file is assigned back.
// A blank name, or one beginning "nulo" or "NULO", reads nothing.  A name
// without a folder that does not exist as it stands is taken from the
// parameters folder.  Returns the read flag: 1 when the file was taken as
// the data file, read and given back, 0 otherwise.  STATUS is not tested:
// the caller decides on it.
int LECCONF(std::string_view file);

// The readers of the current data file.  0, or 1 after the fatal-error
// report naming the reader.
int LECOPT_SR();
int LECOPT_MO();
int LECOPT_PM();
int LECOPT_AP();
int LECOPT_SD();
int LECOPT_SO();
int LECCOE();

}  // namespace input

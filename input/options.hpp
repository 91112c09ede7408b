// The option blocks: the options that steer the optimisation methods, the
// sensitivity calculations and the output of a design problem.
//
// Every option is a named array of one element in the pool, under the owner
// prefix of the program's data set "Vort" + "ane ", so that any routine reads
// it by name (LECMDE_1 "MAXI", LECMDA_1 "METO" ...).  Blocks and their arrays,
// with the pool's type words (E integer, D double, L logical, A/A4 text of 4):
//
//   stress ratio      NITSR0 E 0, NITSR1 E 0, EXPRT D 0.75, EXPRE D 0.75,
//                     EXPRD D 0.75, MAXVSR D -1.0, SRDISC L false
//   method            METO A4 "DIEX"
//   math programming  ALGO A4 "NLPQ", ACC D 0.001, MAXF E 10, MAXI E 40,
//                     MODE E 12, NRIT E 10, COOS A4 "SI", MCOOS A4 "AUTO",
//                     MAXOS E -1
//   approximations    APRO A "SHA", ERFU D 1e-4, ERVA D 1e-4, MAXS E 40,
//                     LIMOV A "SI", TLIMS A "VMIN", TLIMS2 A "VMIN",
//                     IMPLV A "NO", IMPVV A "NO", INCV/INCI/INCV2/INCI2 D 0.1,
//                     FACLV D 1, EXPLV D 1, MINI D 0, MINS D 0, ESCALV A "NO",
//                     MAXVP D -0.3, PGPA D 1, PMIN D 0, PMAX D 2, TMM D 0.25,
//                     STMM D 0.75, RLMM D 0.75
//   design sens.      EPSD D 1e-7, DDESP A4 "NO", DREAC A4 "NO"; order table
//                     ODER elements 1..4 "DFF", "DFF", "AUTO", "NO"
//   optimum sens.     EPSO D 0; order table OSOP elements 1, 2 "NO", "DFC"
//                     (elements 3..5 "IMPF", "IMPV", "IMPR" or blank: print flags)
//   execution control DAT_IRD A 15 codes "ITTO" "VDIS" "FOBJ" "REST" + blanks,
//                     DAT_IRO A 15 codes "ITFI" + blanks, TRAZAT L (unused);
//                     the switches VA, ECO, CHEDAT, REPFU (INTERRUPTORES,
//                     input/switches.hpp) all 0
//
// The order tables ODER and OSOP (15 texts of 4 each) are created by the
// order set-up under the global prefix before the option set-up runs.
//
// LecturaConfig creates the arrays and, by the configuration settings, gives
// them their initial values and/or reads the user configuration file, then
// lists them on the evolution file.  It leaves the data set's prefix current.
// A failed creation or write gives the fatal-error report naming its block
// routine; that routine stops there and the set-up goes on with the next block.
#pragma once

#include <functional>
#include <string_view>

namespace input {

// Owner prefix of the program's data set, in two halves.
inline constexpr std::string_view kPrefijoDatos1 = "Vort";
inline constexpr std::string_view kPrefijoDatos2 = "ane ";

// Elements of the order tables ODER, OSOP and of the lists DAT_IRD, DAT_IRO.
inline constexpr int kElementosOrden = 15;
inline constexpr int kElementosLista = 15;

// The whole set-up: DEFOPT; INIOPT and the "POR DEFECTO" banner when the
// setting use-default-configuration is "SI"; LECCONF of the user
// configuration file when use-user-configuration is "SI" (stops there when
// nothing was read, else the "DE USUARIO" banner); ESCOPT when the defaults
// were applied or the user file was read.
void LecturaConfig();

// Sets the data set's prefix and creates every option array, block by block.
void DEFOPT();
// Start values of NOMPROG, ParamsCP, ParamsAnalisis and every option.
void INIOPT();

// Creation of the arrays of one block; 0, or 1 after the fatal-error report
// naming the routine (it stops at the failing array).  DEFOPT_SR sets the
// owner prefix first.
int DEFOPT_SR();
int DEFOPT_MO();
int DEFOPT_PM();
int DEFOPT_AP();
int DEFOPT_SD();
int DEFOPT_SO();
int DEFCOE();

// Initial values of one block; 0, or 1 after the fatal-error report naming
// the routine.  INIOPT_SD also writes ODER elements 1..4, INIOPT_SO OSOP
// elements 1 and 2; INIPCE clears the switches and writes the two lists.
int INIOPT_SR();
int INIOPT_MO();
int INIOPT_PM();
int INIOPT_AP();
int INIOPT_SD();
int INIOPT_SO();
int INIPCE();

// Finds a table of 4-character texts in the pool (ODER, OSOP, DAT_IRD,
// DAT_IRO): its position in the 4-character view (core::CHA) and its number
// of elements.  0, or 1 when it is missing (after the pool's error line) or
// holds other elements.
int BuscaTablaCodigos(std::string_view name, int& pos, int& count);

// Reads every option block of the named file (100 characters).  Gives the
// read flag: 1 when the file was taken as the data file, read and given
// back, 0 otherwise.
int LECCONF(std::string_view file);

}  // namespace input

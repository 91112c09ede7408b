// The data check: a data file's language read from the command line, without
// loading a model.
//
//   vortane --revisar-datos FILE [--bloque "BLOCK" [--sub ">SUB"] [--valor ID[:T]]...]
//                                [--evaluar "EXPR"]...
//
// The file is read from its first line to its end through the data-line
// reader, as a load reads its blocks: comment and blank lines, assignments
// and list definitions are carried out and hidden, the IF, GOTO and DO
// statements are carried out.  The lines of the blocks that the program
// reads through the block services ("*CONTROL DEL PROBLEMA", "*PARAMETROS DE
// ANALISIS", ">TIPO DE ANALISIS", the option sub-blocks ... and the block
// asked for with --bloque) are read with assignments switched off, as the
// lookups read them: there "NINC = 10" pairs an identifier with a value.
// The notices go to an errors file and a warnings file of the check's own
// (temporary, deleted at the end); a message box is printed the moment it
// appears ("Aviso: [title] text", its lines joined by " | ").  Everything
// printed is UTF-8.
//
// Output, one record per line, in this order:
//
//   Archivo de datos: FILE
//
// Without --bloque, every line the reader delivers, numbered by order of
// delivery (the reader keeps no record number; a DO body is delivered, and
// counted, once per pass), the line as prepared (comment cut, blanks around
// "="), then one line per item: its number in 3 columns, its kind and its
// value:
//
//   Línea 7: 12 1.5 0.5D0 COOR "texto" {1 A 5} 2*luz
//     1 ENTE 12
//     2 REAL 1.50000000
//     3 DOBL 5.000000000000000D-01
//     4 ALFA COOR
//     5 TIRA "texto"
//     6 LISA {1 A 5} = 1 2 3 4 5
//     7 REAL 12.00000000 (2*luz)
//
//   ENTE  the integer value.
//   REAL  the single-precision value: F with 8 decimals for magnitudes from
//         0.001 up to 1e8 (and zero), otherwise E with 8 decimals.
//   DOBL  the double value, D with 15 decimals.
//         A number that comes from a variable or an expression is followed
//         by its text between parentheses.
//   ALFA  the word; TIRA and COMN the quoted text; "----" is the kind of a
//         word of 80 characters or more (the reader leaves it blank).
//   LISA  the list as written and, after " = ", its numbers as a block
//         reader gets them (at most 40, then "... (N números)"), "= TODO"
//         for every number, "(vacía)" for none, and the list's warning in
//         brackets; a list that goes on in the next line is only named so.
//   LIST  the name of a stored list and, after " = ", its numbers.
//
// then "Fin del archivo de datos: N líneas entregadas", the general
// parameters ("Parámetros generales: N", then per entry the name in 8
// columns, the type and the value written as for the items) and the named
// lists ("Listas con nombre: N", then the name in 8 columns and its numbers).
//
// With --bloque the file is read the same way without the listing, so that
// the values may use its parameters; then the block is found (BuscaBloque,
// mode "TEXTO"), its sub-block copied into "BLOQUE" (CopiaBloque, mode
// "LINEA", up to the next line holding "*" or ">", or the end of the file;
// without --sub, the lines after the block's own header), "Filas copiadas:
// N" and the rows printed ("  | row"), and each --valor looked up:
//
//   NINC (E) = 10
//   TIPAN (A) = LINE
//   TOLC (D): no encontrado
//   NINC (D): de tipo incorrecto (E)
//
// T is E, R, D or A (VarBloqueE/R/D/A); A takes a field of 12 characters,
// An one of n (1 to 80): a quoted text reaches a long field, a word only one
// of 1 to 12, as for the block readers.  Without T the value is taken with
// the letter it has.
//
// --evaluar prints "Expresión: EXPR" and then the kind and value of the
// result over the general parameters left at the end of the file
// (InterpretaFuncs), or "ALFA: no es una expresión" and the evaluator's
// message.
//
// Last, what the errors file ("Errores:") and the warnings file ("Avisos:")
// received, each line after two blanks ("  ninguno" when nothing), without
// the end-of-data notice that closes every read, and the verdict
// "Resultado: sin errores" or "Resultado: con errores".
//
// Exit code: 0 without error; 1 when an error was recorded (the errors file
// received something, a warning speaks of an error, or the status word was
// set: a refused definition, a wrong list, a refused DO loop ...), when the
// block or sub-block was not found, a lookup or an expression failed, or the
// program would have ended after too many notices; 2 for a usage error or a
// file that cannot be opened, with a message on the standard error.
#pragma once

#include <span>

namespace app {

// Runs the data check on the arguments that follow "--revisar-datos";
// returns the exit code.
int run_data_check(std::span<char* const> arguments);

}  // namespace app

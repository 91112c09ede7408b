// The notice service: every message the program shows or records.
//
// A caller names a mode and hands over a few lines.  The mode decides the
// message box (title and icon), the output file that receives the lines
// (errors, warnings or evolution), whether the lines are echoed to the
// messages text window, and whether the notice is counted.  After ten counted
// notices no more boxes appear and every notice goes to the warnings file;
// past a thousand the program ends.
//
// Modes: "ERROR", "ATENCION", "INFORMACION", "SEGUIR", each also with
// "_NoA" (no text-window echo), and "IFERR", "IFEVD", "IFAVS" (compared on
// their first five characters: that file only, not counted).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace core {

// Shows and records nl lines of nc characters (at most 24 of 79).  Every
// line has the same declared length, its size().  Before the errors file is
// open there is only a box, of the nl lines as they are.
void AVISOS(std::string_view mode, std::span<const std::string> lines, int NC, int NL);

// One text of any length, cut into lines of 79 characters (at most 25).
void AVISOS_T(std::string_view mode, std::string_view text);

// AVISOS, then the early stop: the program ends once the counter has
// passed 4 (an "ERROR" notice also adds "ERROR FATAL. Fin del programa").
void AVISOS_C(std::string_view mode, std::span<const std::string> lines, int NC, int NL);

// AVISOS_C of one short text.
void AVISOS_CT(std::string_view mode, std::string_view text);

// The notices of the lines of a DO loop, each given once: while a key
// (the line's place in the loop, above 0) is set, a notice that the same
// key has already given is only counted, neither shown, written nor counted
// among the notices of the run.  Key 0 ends the grouping: each notice given
// more than once gets one record of its count, in the file it went to.
// ReiniciaAgrupacionAvisos forgets everything (a new reading).
void AgrupaAvisos(int key);
void ReiniciaAgrupacionAvisos();

}  // namespace core

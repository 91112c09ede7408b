// Failed file operations told in the program's words: the reason of an I/O
// status, a file name laid out whole on notice lines, and the check that
// ends a step whose writes did not all reach their file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The reason of an I/O status (an errno of the system or one of the unit
// table's own statuses) as the program says it, Latin-1: ENOSPC is "No queda
// espacio en el disco".
std::string MotivoFallo(int ios);

// A text as notice lines of at most nc characters, broken between words
// (a word longer than a line, a long path, is cut where the line ends):
// each line begins with a blank, as a list-directed record does.
std::vector<std::string> LineasPartidas(std::string_view text, int nc);

// A file name as notice lines of at most nc characters: three blanks and
// the name, cut into as many lines as it needs so that none of it is lost.
std::vector<std::string> LineasNombre(std::string_view name, int nc);

// The file on a unit and the reason of a failed operation on it, as notice
// lines of at most nc characters: its whole name (LineasNombre), then three
// blanks and the reason in words.
std::vector<std::string> NombreYMotivo(int unit, int ios, int nc);

// A notice of mode `mode`: the heading, the file name whole and the
// reason (three blanks before it), each line blank-padded to the widest (at
// most 79 characters).
void AvisoArchivo(std::string_view mode, std::string_view heading, std::string_view name,
                  std::string_view reason);

// Writes out what the unit holds and asks whether a write on it failed.
// A failure ends the step in progress: the notice "** ERROR ** en la
// escritura del archivo:" with the file and the reason, the status bar
// saying so, STATUS 1; the unit then forgets the failure, so that it is
// told once.  0 when every write went through, else the failed write's status.
int CompruebaEscritura(int unit);

// CompruebaEscritura of the standard output files (results, evolution,
// errors, warnings) at the end of a step: only the file whose write failed
// first is told (the notice itself may fail to reach another), and every
// one of them forgets its failure.  True when a write had failed.
bool CompruebaArchivosSalida();

// CompruebaArchivosSalida when a write of the standard output files has
// already failed, with no flush: cheap enough for each step of a long loop,
// so that the first failed write ends it.  True when a write had failed.
bool FalloEnArchivosSalida();

}  // namespace core

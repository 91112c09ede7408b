// The fatal-error report, page headers, beep, pause, processor-time stamps
// and clocks.
//
// ErrorIrrecuperable does not stop the program: it records the failure,
// tells the user and sets STATUS to 1, so that the command in progress
// unwinds back to the event loop.
#pragma once

#include <string_view>

namespace core {

class RecordBlock;

// Reports an unrecoverable failure detected in the named routine; STATUS = 1.
void ErrorIrrecuperable(std::string_view name);

// Writes the page header of a listing unit and sets lines = 5; mode 1 only
// resets the page counter of the results or evolution unit.
void CABPAG(int unit, int& lines, int mode);
// The page header of the block's unit (mode 0) appended to the block, for
// the records gathered in it before and after.
void CABPAG(RecordBlock& block, int& lines);
// The page header of the unit appended to the block (one that holds its
// records, to be handed to the unit later).
void CABPAG(RecordBlock& block, int unit, int& lines);

// n beeps of 4000 Hz, 200 ms each.
void PITIDO(int n);

// Sleeps for the given seconds (through the program's clock).
void PAUSA(float seconds);

// Processor-time stamps: "INICIAL" starts the table, "TODO" reports and
// empties it, any other name opens or closes a stamp of that name.
void TIEMPOS(std::string_view name);

// Processor-time clock: "INICIO" starts it, "TIEMPO" gives the time since.
void CRONO(std::string_view order, int& hours, int& minutes, int& seconds, int& milliseconds);

// Wall-clock date and time, local.
void FechaHora(int& day, int& month, int& year, int& hour, int& minutes, int& seconds,
               int& milliseconds);

// Writes the progress " realizado ... %" to the evolution file when it has
// grown by a whole percent since last.
void PorcentajeRealizado(float total, float done, float& last);

// Resets the page counters, the time stamps and the clock start (program start).
void reset_page_and_time_state();

}  // namespace core

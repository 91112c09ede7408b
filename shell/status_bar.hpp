// The status bar of the main window: six parts of at most 80 characters.
//
// Part 1 shows the elapsed time (and the first progress field of the
// optimisation methods), part 2 the processor time, parts 3 to 5 further
// progress fields, part 6 (the widest) the step in progress.  Writing always
// goes to the main window's bar and leaves the current window as it was.
#pragma once

#include <string_view>

namespace shell {

inline constexpr int kLargoParteBarra = 80;  // characters of a part

// Lays out the six parts and clears them: form 1 the normal bar, form 2 the
// bar of the iso-line optimisation.  The width unit is 909 units (a tenth
// of 9999 and a little), widened only for a frame border wider than half the
// screen.  0, or 1 for another form (nothing changes then).
int DefBarraEstado(int form);

// Writes into part `part` (1 to the number of parts): "TEXTO" the text,
// trimmed and cut at 80 characters; "NUMERO" the number as (1X,I10);
// "TEXNUM" the trimmed text followed at once by the number as (1X,I10), the
// whole cut at 80 characters; "LIMPIA" blanks every part, whatever `part`.
// Another mode, or a part outside the bar, writes nothing.
void EscBarraEstado(int part, std::string_view mode, std::string_view text, int number);

// Lays out n parts of equal width (9999 / n units each) and clears them.
// Nothing for n < 1.
void DefBarraEstadoN(int n);

}  // namespace shell

// What the combined load states (combinations.hpp) and the envelope load
// states (envelopes.hpp) share: the pool failure of a routine, the new
// arrays of a derived state, the message of a state whose array is
// missing, and the step that runs one routine per quantity.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "analysis/load_vectors.hpp"

namespace analysis {

// A failure of the pool: the fatal-error report with the routine's name;
// the routine then returns 0 and STATUS stops its caller.
int fallo_pool(std::string_view routine);

// The model has plane-element groups.
bool hay_planos();

// Deletes the array when it exists and creates it anew (all zeros) into t;
// false on a pool failure.
bool crea_nueva(const std::string& name, int nf, int nc, int np, TablaD& t);

// The message of a state whose array is missing: the heading, the line of
// the quantity, para with the state (I11), and an empty line where
// blank_line.
void falta_estado(std::string_view cabecera, std::string_view what, std::string_view para, int i, bool blank_line);

// The step under the analysis data set's prefix (a failure to set it is
// the fatal-error report with routine, 1).  With count > 0 derived states:
// status in the status bar, then the routines up to the first that fails
// (report 0 makes that failure fatal under routine) or leaves STATUS set,
// then the list-directed record closing (when not empty) in the evolution
// file.  Without: report 1 writes none there.  0 done (or nothing to do), 1
// when a routine failed.
int paso_estados(std::string_view routine, int count, int report, std::string_view none, std::string_view status,
                 std::initializer_list<int (*)()> routines, std::string_view closing = {});

}  // namespace analysis

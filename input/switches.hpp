// The shared switches of the execution-control options.
//
// ECO echoes every data line read; VA reports what the block lookups do not
// find; CHEDAT echoes the values they fetch; REPFU draws the evolution
// functions.  Each is 1 for "SI" and 0 otherwise; the option-block readers
// set them, every other routine only reads them.
#pragma once

namespace input {

struct Interruptores {
  int ECO = 0;
  int VA = 0;
  int CHEDAT = 0;
  int REPFU = 0;
};

inline Interruptores INTERRUPTORES;

}  // namespace input

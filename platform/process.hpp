// Ending the process.
//
// The program ends itself in a few places (too many notices, the shutdown).
// Tests install a handler that throws, so that an ending can be observed
// without losing the test process.
#pragma once

#include <functional>

namespace platform {

// Thrown by the handler that tests install with throw_on_exit().
struct ProcessExit {
  int code;
};

// Ends the process with the code: through the installed handler, or
// std::exit when there is none (or when the handler returns).
[[noreturn]] void exit_process(int code);

void set_exit_handler(std::function<void(int)> handler);
// Installs a handler that throws ProcessExit{code}.
void throw_on_exit();

}  // namespace platform

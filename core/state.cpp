/*
 * Ends the program, running the hook while units are still open for it.
 */
#include "core/state.hpp"

#include "core/units.hpp"
#include "platform/process.hpp"

namespace core {

void emergency_exit() {
  if (HOOKS.CierreEmergencia) HOOKS.CierreEmergencia();
  close_all_units();
  platform::exit_process(kExitTooManyNotices);
}

}  // namespace core

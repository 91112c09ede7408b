/*
 * Ends the process through a replaceable handler, which may leave by throwing; if it returns, open
 * output streams are flushed before std::exit.
 */
#include "platform/process.hpp"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)>& handler() {
  static std::function<void(int)> h;
  return h;
}
}  // namespace

void exit_process(int code) {
  if (handler()) handler()(code);
  std::fflush(nullptr);
  std::exit(code);
}

void set_exit_handler(std::function<void(int)> h) { handler() = std::move(h); }

void throw_on_exit() {
  set_exit_handler([](int code) { throw ProcessExit{code}; });
}

}  // namespace platform

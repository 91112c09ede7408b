// The backend in use: the headless one unless the program installed another.
#include "platform/backend.hpp"

#include "platform/toolkit_internal.hpp"

namespace platform::detail {

namespace {

std::unique_ptr<Backend>& installed() {
  static std::unique_ptr<Backend> b;
  return b;
}

Backend& headless() {
  static Backend b;
  return b;
}

}  // namespace

bool Backend::next_message(bool waiting, int& kind, REGMENSAJE& msg) { return script_message(waiting, kind, msg); }

Backend& backend() { return installed() ? *installed() : headless(); }

void install_backend(std::unique_ptr<Backend> b) {
  // The windows of the backend that goes are forgotten with it.
  reset_toolkit();
  backend().end();
  installed() = std::move(b);
}

}  // namespace platform::detail

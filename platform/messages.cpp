// The message queue of the headless toolkit: messages the program posted,
// then those of the script.
#include "platform/toolkit.hpp"
#include "platform/toolkit_internal.hpp"

namespace platform {

namespace {

using detail::state;

bool take_posted(int& kind, REGMENSAJE& msg) {
  auto& posted = state().posted;
  if (posted.empty()) return false;
  kind = posted.front().first;
  msg = posted.front().second;
  posted.pop_front();
  return true;
}

}  // namespace

// The editors carry out their own commands on the way: the program does
// not see them.
void wait_message(int& kind, REGMENSAJE& msg) {
  do {
    detail::tell_dialog_changes();  // what the user sees before acting
    msg = REGMENSAJE{};
    if (!take_posted(kind, msg)) detail::script_message(true, kind, msg);
  } while (detail::serve_editor_command(kind, msg));
}

void peek_message(int& kind, REGMENSAJE& msg) {
  do {
    detail::tell_dialog_changes();
    msg = REGMENSAJE{};
    if (!take_posted(kind, msg) && !detail::script_message(false, kind, msg)) {
      kind = kNoMessage;
      msg = REGMENSAJE{};
      return;
    }
  } while (detail::serve_editor_command(kind, msg));
}

void post_message(int kind, const REGMENSAJE& msg) { state().posted.emplace_back(kind, msg); }

void enable_message_kind(int kind) { state().disabled_kinds.erase(kind); }

void disable_message_kind(int kind) { state().disabled_kinds.insert(kind); }

bool message_kind_enabled(int kind) { return state().disabled_kinds.count(kind) == 0; }

void start_timer(int period_ms) {
  state().timer_ms = period_ms > 0 ? period_ms : 0;
  state().timer_phase_ms = 0;
}

int timer_period_ms() { return state().timer_ms; }

}  // namespace platform

/*
 * Each beep is first written to the transcript, with pitch and length, and then passed to the
 * backend.
 */
#include "platform/sound.hpp"

#include <string>

#include "platform/backend.hpp"
#include "platform/transcript.hpp"

namespace platform {

void beep(int hertz, int milliseconds) {
  transcript_event("Pitido", std::to_string(hertz) + " Hz " + std::to_string(milliseconds) + " ms");
  detail::backend().beep(hertz, milliseconds);
}

}  // namespace platform

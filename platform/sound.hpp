// The beep.
#pragma once

namespace platform {

// One beep of the given pitch and length; headless it is a transcript event.
void beep(int hertz, int milliseconds);

}  // namespace platform

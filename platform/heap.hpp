// The C library's heap: how much of what it frees it keeps, and giving that
// back to the system.
#pragma once

namespace platform {

// Keeps up to 128 MB of freed memory at the top of the heap instead of
// giving it back.  The software renderer takes the memory of each frame's
// scenes from the heap and gives it back when the frame is rasterised;
// kept, it serves the next frame (a map of a million segments fills tens of
// megabytes of them) from pages already made instead of pages faulted in
// again.  Set when the renderer opens.
void conserva_monton_libre();

// Gives the free memory of the C library's heaps, those of every thread,
// back to the system.  Once the renderer has started, the heap keeps what
// it frees for the next frames (and the heaps of other threads keep theirs
// too); a computation that has given back large buffers of its threads
// calls this before the long work that follows it, not between frames.
void devuelve_monton_libre();

}  // namespace platform

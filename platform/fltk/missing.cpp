// The windowed backend of a program built without FLTK: no display can be
// had, and the program runs headless.
#include "platform/windowed.hpp"

namespace platform {

bool windowed_backend_built() { return false; }
bool display_available() { return false; }
bool use_windowed_backend() { return false; }
void use_headless_backend() {}
bool windowed_backend_in_use() { return false; }
int screen_image(Raster&) { return 1; }
PixelRect screen_client_rect(int) { return {}; }
std::vector<FieldWidget> dialog_widgets(int) { return {}; }
std::vector<std::string> menu_bar_labels() { return {}; }
unsigned long window_xid(int) { return 0; }

}  // namespace platform

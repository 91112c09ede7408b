// The editor windows, as the program shell calls them.
#pragma once

#include <string_view>

namespace dialogs {

// "CERRAR": closes the editor of a child window.
void EditorVentana(std::string_view mode, int window);

}  // namespace dialogs

#include "dialogs/editors.hpp"

namespace dialogs {

// Will close the editor attached to the window; no editor is opened yet, so
// there is none to close.
void EditorVentana(std::string_view /*mode*/, int /*window*/) {}

}  // namespace dialogs

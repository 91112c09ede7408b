// The program's resources as compiled in: menus.txt, toolbars.txt,
// dialogs.txt and pictures.txt (UTF-8 text).  The toolkit layer parses
// them; nothing else should need them.
#pragma once

#include <string_view>

namespace resources {

// The contents of a resource file by its name ("menus.txt"); empty when
// there is no such file.
std::string_view file(std::string_view name);

}  // namespace resources

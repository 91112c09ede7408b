// Menus of the program windows.
//
// Menu items are known by their command numbers (the number a menu
// selection or a toolbar button sends).  The headless backend keeps the
// state it was given, so that tests and the transcript can see it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Sets the text of a menu item (Latin-1).  Headless: a "Menu" transcript
// event "<command> texto: <text>", and the text is kept.
void set_menu_item_text(int command, std::string_view latin1_text);

// The text last set on a menu item ("" when none was set).
std::string menu_item_text(int command);

// Forgets every menu state kept (a fresh start, for tests).
void reset_menus();

}  // namespace platform

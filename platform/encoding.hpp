// Text encodings at the edge of the program.
//
// Inside Vortane every text is a Latin-1 byte string; the windows, the
// console and the Linux file system speak UTF-8.  These two conversions are
// the only crossing between the two worlds.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Latin-1 bytes -> UTF-8.
std::string latin1_to_utf8(std::string_view latin1);

// UTF-8 -> Latin-1; a character beyond U+00FF becomes '?'.  Bytes that are
// not valid UTF-8 are taken as Latin-1 characters as they stand.
std::string utf8_to_latin1(std::string_view utf8);

// True when the bytes are valid UTF-8 and at least one is not ASCII: such a
// text file was written by a UTF-8 editor and must be read through
// utf8_to_latin1.
bool is_utf8_with_non_ascii(std::string_view bytes);

// A program path (Latin-1, '\\' or '/' separators) as a file-system path
// (UTF-8, '/' separators).
std::string system_path(std::string_view latin1_path);

}  // namespace platform

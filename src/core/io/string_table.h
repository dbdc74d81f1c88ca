// The program's string table: every numbered text of the program in one place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zz {

// The text with the given id, whole; the empty text for an id without one.
std::string_view String_Text(int id);

// The text with the given id as a load into a buffer of the given capacity
// (terminator included) gets it: at most capacity - 1 characters, cut at a
// character boundary. REQUIRES: capacity >= 1.
std::string Load_String(int id, std::size_t capacity);

}  // namespace zz

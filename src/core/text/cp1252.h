// Conversion between glossary text (Windows-1252) and UTF-8.
//
// Glossary content is Windows-1252 throughout the core; the user interface and
// file names on Linux are UTF-8. These two functions are the crossing. Bytes
// 0x00-0x7F are ASCII and 0xA0-0xFF are U+00A0-U+00FF; 0x80-0x9F hold the
// typographic characters (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž Ÿ).
// The five bytes the code page leaves unassigned, 0x81, 0x8D, 0x8F, 0x90 and
// 0x9D, stand for the control characters U+0081, U+008D, U+008F, U+0090 and
// U+009D, so that every byte survives the way to UTF-8 and back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zz {

// text in UTF-8. Every byte becomes exactly one character; never fails.
std::string Cp1252_To_Utf8(std::string_view text);

// text in Windows-1252. A character the code page has no byte for becomes "?";
// so does every byte of text that is not part of a well-formed UTF-8 sequence
// (stray continuation bytes, cut-off, overlong or surrogate sequences, values
// above U+10FFFF), one "?" per byte. Never fails.
std::string Utf8_To_Cp1252(std::string_view text);

// The Windows-1252 byte of the character ch; nullopt when the code page has
// none.
std::optional<char> Cp1252_Byte(char32_t ch);

// The number of characters (not bytes) of UTF-8 text: the bytes that start
// one, so that a cut counted in characters never splits a sequence.
std::size_t Utf8_Length(std::string_view text);

// The first count characters of UTF-8 text (all of it when it is shorter).
std::string_view Utf8_Prefix(std::string_view text, std::size_t count);

}  // namespace zz

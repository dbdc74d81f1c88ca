#include "text/cp1252.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zz {

namespace {

// The characters of the bytes 0x80-0x9F; the rest of the code page is the
// byte's own value.
constexpr std::array<char32_t, 32> High_Chars = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char32_t Char_Of(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? High_Chars[byte - 0x80] : char32_t{byte};
}

// The byte of ch, or '?' when the code page has none.
char Byte_Of(char32_t ch) { return Cp1252_Byte(ch).value_or('?'); }

void Append_Utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {  // nothing in the code page lies above U+FFFF
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The well-formed UTF-8 sequence at the start of text: its character and its
// length, or length 0 when the first byte does not begin one.
struct Decoded {
  char32_t ch;
  std::size_t length;
};

Decoded Decode(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};

  std::size_t length = 0;
  char32_t ch = 0;
  // The allowed range of the second byte excludes overlong forms, surrogates
  // and values above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {0, 0};
  }
  if (text.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(i);
    if (next < low || next > high) return {0, 0};
    low = 0x80;
    high = 0xBF;
    ch = (ch << 6) | (next & 0x3F);
  }
  return {ch, length};
}

}  // namespace

std::optional<char> Cp1252_Byte(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
  for (std::size_t i = 0; i < High_Chars.size(); ++i) {
    if (High_Chars[i] == ch) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

std::string Cp1252_To_Utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) Append_Utf8(out, Char_Of(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8_To_Cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Decoded d = Decode(text);
    if (d.length == 0) {
      out += '?';
      text.remove_prefix(1);
    } else {
      out += Byte_Of(d.ch);
      text.remove_prefix(d.length);
    }
  }
  return out;
}

namespace {

bool Is_Utf8_Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8_Length(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !Is_Utf8_Continuation(c); }));
}

std::string_view Utf8_Prefix(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (!Is_Utf8_Continuation(text[i])) {
      if (count == 0) break;
      --count;
    }
  }
  return text.substr(0, i);
}

}  // namespace zz

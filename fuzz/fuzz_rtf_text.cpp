// Fuzz target: any bytes as a phrase's rich text and as an RTF body. Besides
// what the sanitizers catch, it checks that text which is not RTF comes back
// unchanged, that the plain text is never longer than the RTF and holds no NUL,
// that a body without backslashes gives its bytes less braces and line ends,
// and that any bytes escaped in RTF (as symbols or as \'hh) read back as
// themselves.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "palm/rtf_text.h"
#include "fuzz_support.h"

namespace {

// The depth below which the reader keeps the text of groups.
constexpr std::size_t Max_Depth = 10000;

// The plain text of "{\rtf1 " + body for a body without backslashes.
std::string Plain_Body(std::string_view body) {
  std::string text;
  std::size_t depth = 1;
  for (char c : body) {
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) break;
    } else if (c != '\r' && c != '\n' && c != '\0' && depth <= Max_Depth) {
      text += c;
    }
  }
  return text;
}

std::string Hex_Escaped(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string rtf;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    rtf += "\\'";
    rtf += Digits[byte >> 4];
    rtf += Digits[byte & 0xF];
  }
  return rtf;
}

std::string Symbol_Escaped(std::string_view bytes) {
  std::string rtf;
  for (char c : bytes) {
    if (c == '\\' || c == '{' || c == '}') rtf += '\\';
    if (c == '\r') {
      rtf += "\\'0d";
    } else if (c == '\n') {
      rtf += "\\'0a";
    } else {
      rtf += c;
    }
  }
  return rtf;
}

std::string Without_Nul(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c != '\0') text += c;
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::string plain = Rtf_To_Text(bytes);
  if (!bytes.starts_with("{\\rtf")) {
    if (plain != bytes) fuzz::Fail("text that is not RTF changed");
  } else {
    if (plain.size() > bytes.size()) fuzz::Fail("the plain text is longer than the RTF");
    if (plain.find('\0') != std::string::npos) fuzz::Fail("the plain text holds a NUL");
  }
  const std::string rich = Rich_To_Plain(bytes);
  if (rich.size() > bytes.size()) fuzz::Fail("the rich text's plain text is longer than it");

  const std::string document = "{\\rtf1 " + std::string(bytes);
  const std::string body_text = Rtf_To_Text(document);
  if (bytes.find('\\') == std::string_view::npos && body_text != Plain_Body(bytes)) {
    fuzz::Fail("a body without control words did not give its bytes");
  }

  const std::string expected = Without_Nul(bytes);
  if (Rtf_To_Text("{\\rtf1 " + Symbol_Escaped(bytes) + "}") != expected) {
    fuzz::Fail("bytes escaped as symbols did not read back");
  }
  if (Rtf_To_Text("{\\rtf1\\ansi " + Hex_Escaped(bytes) + "}") != expected) {
    fuzz::Fail("bytes escaped as hex did not read back");
  }
  return 0;
}

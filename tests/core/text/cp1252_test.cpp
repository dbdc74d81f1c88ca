#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

namespace zz {
namespace {

using namespace std::string_literals;

std::string All_Bytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(Cp1252RoundTrip, EveryByteComesBackUnchanged) {
  const std::string bytes = All_Bytes();
  EXPECT_EQ(Utf8_To_Cp1252(Cp1252_To_Utf8(bytes)), bytes);
  for (char c : bytes) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
    EXPECT_EQ(Utf8_To_Cp1252(Cp1252_To_Utf8(std::string(1, c))), std::string(1, c));
  }
}

TEST(Cp1252ToUtf8, HighBytesAreTheTypographicCharacters) {
  std::string high;
  for (int b = 0x80; b < 0xA0; ++b) high += static_cast<char>(b);
  // The unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are the C1 controls
  // of the same number, written here as escapes.
  const std::string expected =
      "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F"
      "\u0090‘’“”•–—˜™š›œ\u009DžŸ";
  EXPECT_EQ(Cp1252_To_Utf8(high), expected);
}

TEST(Cp1252ToUtf8, AsciiAndLatin1AreTheirOwnCodePoints) {
  EXPECT_EQ(Cp1252_To_Utf8("plain ASCII\t\r\n"), "plain ASCII\t\r\n");
  EXPECT_EQ(Cp1252_To_Utf8("a\0b"s), "a\0b"s);
  EXPECT_EQ(Cp1252_To_Utf8("\xA0\xAB\xBB\xC9lan \xD7\xDF\xF7\xFF"), "\u00A0«»Élan ×ß÷ÿ");
  EXPECT_EQ(Cp1252_To_Utf8(""), "");
}

TEST(Cp1252FromUtf8, CharactersOutsideTheCodePageBecomeAQuestionMark) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"Zoë € “quoted”", "Zo\xEB \x80 \x93quoted\x94"},
      {"中文", "??"},
      {"a😀b", "a?b"},   // one mark for a four-byte character
      {"\u0080", "?"},  // a C1 control whose byte holds the euro sign
      {"\u009F", "?"},
      {"\u0100", "?"},  // just above Latin-1
      {"\u2116", "?"},
      {"\uFFFD", "?"},
      {"\U0010FFFF", "?"},  // the last code point
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Utf8_To_Cp1252(c.in), c.out);
  }
}

// Converts a copy of text that ends exactly where its allocation ends, so that
// the sanitizer reports any read past the end.
std::string Convert_Exact(std::string_view text) {
  const auto copy = std::make_unique<char[]>(text.size());
  std::copy(text.begin(), text.end(), copy.get());
  return Utf8_To_Cp1252(std::string_view(copy.get(), text.size()));
}

TEST(Cp1252FromUtf8, EveryByteOfABrokenSequenceBecomesAQuestionMark) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"\x80", "?"},  // stray continuation byte
      {"a\xBF\x80z", "a??z"},
      {"\xC3", "?"},  // cut off at the end
      {"\xE2\x82", "??"},
      {"\xF0\x9F\x98", "???"},
      {"\xE2\x82z", "??z"},       // cut off by an ASCII byte
      {"\xC3\xC3\xA9", "?\xE9"},  // cut off by the next lead byte
      {"\xC0\x80", "??"},         // overlong NUL
      {"\xC1\xBF", "??"},
      {"\xE0\x80\xAF", "???"},       // overlong three-byte form
      {"\xF0\x82\x82\xAC", "????"},  // overlong euro sign
      {"\xED\xA0\x80", "???"},       // UTF-16 surrogate
      {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
      {"\xF5\x80\x80\x80", "????"},
      {"\xF8\x88\x80\x80\x80", "?????"},  // five-byte form
      {"\xFE\xFF", "??"},
      {"ok\xE2\x82\xAC\xE2", "ok\x80?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(Convert_Exact(c.in), c.out);
  }
}

TEST(Cp1252FromUtf8, ValidSequencesNextToTheForbiddenRangesAreKept) {
  EXPECT_EQ(Utf8_To_Cp1252("\xC2\x80"), "?");          // U+0080, the first two-byte form
  EXPECT_EQ(Utf8_To_Cp1252("\xE0\xA0\x80"), "?");      // U+0800
  EXPECT_EQ(Utf8_To_Cp1252("\xED\x9F\xBF"), "?");      // U+D7FF
  EXPECT_EQ(Utf8_To_Cp1252("\xEE\x80\x80"), "?");      // U+E000
  EXPECT_EQ(Utf8_To_Cp1252("\xF0\x90\x80\x80"), "?");  // U+10000
  // Each is one character: a following ASCII letter is not swallowed.
  EXPECT_EQ(Utf8_To_Cp1252("\xF0\x90\x80\x80x\xC2\xA0y"), "?x\xA0y");
}

}  // namespace
}  // namespace zz

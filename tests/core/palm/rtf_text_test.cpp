#include "palm/rtf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zz {
namespace {

using namespace std::string_literals;

// One conversion case: name labels a failure, rtf is the input, and text is the exact expected
// byte string, so NULs and high bytes are compared as bytes.
struct Case {
  const char* name;
  std::string rtf;
  std::string text;
};

// Runs Rtf_To_Text over every case. EXPECT_EQ rather than ASSERT_EQ lets one failing case report
// while the loop goes on to the rest.
void Expect_Texts(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rtf_To_Text(c.rtf), c.text);
  }
}

// A control word ends at its first non-letter and may take a signed number, and one space after it
// is its delimiter. So in '\b0  text' the first space is swallowed and the second stays, giving
// 'bold text'. Unknown words vanish as formatting, symbols map to a byte or to nothing, and raw
// CR/LF in the source are not text.
TEST(RtfText, ControlWordsAndSymbols) {
  Expect_Texts({
      {"plain body", R"({\rtf1 abc})", "abc"},
      {"one space after a word is its delimiter", R"({\rtf1\b bold\b0  text})", "bold text"},
      {"a word ends at a non-letter", R"({\rtf1\b\i0x})", "x"},
      {"a signed number belongs to the word", R"({\rtf1\li-720 x\fs22y})", "xy"},
      {"a minus without digits is text", R"({\rtf1\f-x})", "-x"},
      {"unknown words are formatting", R"({\rtf1\zzunknown42 a})", "a"},
      {"escaped specials", R"({\rtf1 \{a\}\\})", "{a}\\"},
      {"non-breaking space", R"({\rtf1 a\~b})",
       "a\xA0"
       "b"},
      {"optional hyphen shows nothing", R"({\rtf1 co\-op})", "coop"},
      {"non-breaking hyphen", R"({\rtf1 co\_op})", "co-op"},
      {"other symbols show nothing", R"({\rtf1 a\:b\|c})", "abc"},
      {"tab", R"({\rtf1 a\tab b})", "a\tb"},
      {"raw tab byte is kept", "{\\rtf1 a\tb}", "a\tb"},
      {"table cells are separated by tabs", R"({\rtf1 a\cell b\cell\row c})", "a\tb\t\r\nc"},
      {"typography", R"({\rtf1 \lquote\rquote\ldblquote\rdblquote\bullet\endash\emdash})",
       "\x91\x92\x93\x94\x95\x96\x97"},
      {"wide spaces become spaces", R"({\rtf1 a\enspace b\emspace c})", "a b c"},
      {"source line ends are not text", "{\\rtf1 a\r\nb\nc\rd}", "abcd"},
      {"backslash before a line end is a paragraph", "{\\rtf1 a\\\r\nb}", "a\r\nb"},
      {"high bytes are Windows-1252 text", "{\\rtf1 caf\xE9 \x80}", "caf\xE9 \x80"},
  });
}

// \par, \line, \page and \sect give CR LF, but a final paragraph mark with nothing visible after
// it is dropped. 'abc\par\par' keeps only the first CR LF, and 'abc\line' keeps its break.
// Formatting words after the mark do not count as text, but a second space does, so 'abc\par  '
// keeps both the CR LF and the space.
TEST(RtfText, ParagraphsAndLineBreaks) {
  Expect_Texts({
      {"par and line are CR LF", R"({\rtf1 a\par b\line c})", "a\r\nb\r\nc"},
      {"the last paragraph mark adds no line", R"({\rtf1 abc\par})", "abc"},
      {"only the last one", R"({\rtf1 abc\par\par})", "abc\r\n"},
      {"formatting after it does not matter", R"({\rtf1 abc\par\pard\plain })", "abc"},
      {"text after it keeps it", R"({\rtf1 abc\par  })", "abc\r\n "},
      {"a final line break stays", R"({\rtf1 abc\line})", "abc\r\n"},
      {"an empty paragraph", R"({\rtf1\par})", ""},
      {"in a closing group too", R"({\rtf1 a{\b b\par}})",
       "a"
       "b"},
      {"in an unclosed document too", R"({\rtf1 a\par)", "a"},
      {"page and section breaks end paragraphs", R"({\rtf1 a\page b\sect c})", "a\r\nb\r\nc"},
  });
}

TEST(RtfText, HexEscapesAndUnicode) {
  Expect_Texts({
      {"hex byte", R"({\rtf1 caf\'e9 \'C9t\'e9})", "caf\xE9 \xC9t\xE9"},
      {"hex byte in the typographic range", R"({\rtf1 \'80\'93})", "\x80\x93"},
      {"euro with its fallback skipped", R"({\rtf1 \u8364?5})",
       "\x80"
       "5"},
      {"Latin-1 letter", R"({\rtf1 caf\u233?})", "caf\xE9"},
      {"ASCII letter", R"({\rtf1 \u65?})", "A"},
      {"a fallback written as a hex byte is one unit", R"({\rtf1 \u8364\'80x})", "\x80x"},
      {"negative numbers count from 65536", R"({\rtf1 \u-57172?})", "\x80"},
      {"not in the code page: the fallback", R"({\rtf1 a\u20013?b})", "a?b"},
      {"a fallback that is not a question mark", R"({\rtf1 \u915G!})", "G!"},
      {"uc2 skips two", R"({\rtf1\uc2 \u233 ab c})", "\xE9 c"},
      {"uc2 fallback of two", R"({\rtf1\uc2 \u915 Gm x})", "Gm x"},
      {"uc0 skips nothing", R"({\rtf1\uc0 \u233 a})",
       "\xE9"
       "a"},
      {"uc0 without a fallback gives a question mark", R"({\rtf1\uc0\u20013 a})", "?a"},
      {"uc is scoped to its group", R"({\rtf1{\uc2 \u233 ab}\u233 ab})",
       "\xE9\xE9"
       "b"},
      {"a brace ends the skip", R"({\rtf1 \u233{x}})", "\xE9x"},
      {"a brace ends a missing fallback", R"({\rtf1\uc1 \u20013{x}})", "?x"},
      {"a missing fallback stands before a break", R"({\rtf1 a\par\u20013\par b})", "a\r\n?\r\nb"},
      {"a missing fallback at the end after a paragraph", R"({\rtf1 a\par\u20013})", "a\r\n?"},
      {"surrogate halves each give their fallback", R"({\rtf1 \u-10179?\u-8704?})", "??"},
      {"NUL is dropped", R"({\rtf1 a\'00b\u0?c})", "abc"},
  });
}

// Tables, info, pictures, objects, headers, footers, footnotes and \* groups lose all their text.
// So does the rest of a group once a destination word appears in it. \binN skips N raw bytes even
// when they are braces, so in the binary picture case '\bin5 }{\}b' consumes '}{\}b' and the next
// '}' closes the picture group. A field keeps only its \fldrslt text.
TEST(RtfText, DestinationsWithoutBodyText) {
  Expect_Texts({
      {"font table", R"({\rtf1{\fonttbl{\f0\fnil Calibri;}{\f1 Arial;}}x})", "x"},
      {"colour table", R"({\rtf1{\colortbl ;\red255\green0\blue0;}x})", "x"},
      {"style sheet", R"({\rtf1{\stylesheet{\s0 Normal;}}x})", "x"},
      {"info", R"({\rtf1{\info{\title T}{\author A}}x})", "x"},
      {"ignorable destination", R"({\rtf1{\*\generator Riched20 10.0;}x})", "x"},
      {"unknown ignorable destination", R"({\rtf1{\*\zzfuture{a}b}x})", "x"},
      {"picture in hex", R"({\rtf1 a{\pict\wmetafile8 0102ff}b})", "ab"},
      {"picture in binary", "{\\rtf1 a{\\pict\\bin5 }{\\}b}c}", "ac"},
      {"binary data outside a picture is not text", R"({\rtf1 a\bin2 xyb})", "ab"},
      {"object", R"({\rtf1 a{\object{\*\objdata 00}{\result b}}c})", "ac"},
      {"header, footer and footnote", R"({\rtf1{\header h}{\footer f}a{\footnote n}b})", "ab"},
      {"list text for old readers", R"({\rtf1{\pntext\'B7\tab}{\*\pn\pnlvlblt}Item})", "Item"},
      {"field keeps its result only",
       R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x"}}{\fldrslt{\ul here}}}.})",
       "see here."},
      {"field instruction without the star", R"({\rtf1{\field{\fldinst PAGE}{\fldrslt 3}}})", "3"},
      {"a destination word drops the rest of its group", R"({\rtf1 a{b\info c}d})", "abd"},
      {"text after the document is ignored", R"({\rtf1 a}b{\rtf1 c})", "a"},
  });
}

TEST(RtfText, MalformedInputGivesWhatWasRead) {
  Expect_Texts({
      {"unclosed group", R"({\rtf1 abc)", "abc"},
      {"unclosed inner group", R"({\rtf1 a{\b b)", "ab"},
      {"extra closing braces", R"({\rtf1 a}}}b)", "a"},
      {"backslash at the end", "{\\rtf1 a\\", "a"},
      {"hex escape at the end", "{\\rtf1 a\\'", "a"},
      {"hex escape with one digit at the end", "{\\rtf1 a\\'4", "a4"},
      {"hex escape with bad digits", R"({\rtf1 a\'zzb\'4gc})", "azzb4gc"},
      {"control word at the end", "{\\rtf1 a\\par", "a"},
      {"huge number", R"({\rtf1\fs99999999999999999999999 x})", "x"},
      {"huge negative number", R"({\rtf1\li-99999999999999999999 x})", "x"},
      {"huge unicode number takes its fallback", R"({\rtf1 \u99999999999999999?x})", "?x"},
      {"huge negative unicode number", R"({\rtf1 \u-99999999999999999 ab})", "ab"},
      {"huge fallback count ends at a brace", R"({\rtf1\uc99999999999 \u20013 ab}c)", "ab"},
      {"negative fallback count is zero", R"({\rtf1\uc-5\u20013 a})", "?a"},
      {"binary length beyond the end", R"({\rtf1 a\bin999999 xyz})", "a"},
      {"negative binary length", R"({\rtf1 a\bin-3 b})", "ab"},
      {"empty ignorable group", R"({\rtf1{\*}x})", "x"},
      {"document that is only the header", R"({\rtf)", ""},
  });
}

// Input that does not begin with the exact, case-sensitive '{\rtf' comes back byte for byte. The s
// suffix keeps the embedded NUL in the std::string.
TEST(RtfText, TextThatIsNotRtfIsKeptAsItIs) {
  Expect_Texts({
      {"empty", "", ""},
      {"plain text", "Dear Sir\r\n", "Dear Sir\r\n"},
      {"braces and backslashes", R"(a{\b x}\par)", R"(a{\b x}\par)"},
      {"RTF not at the start", R"( {\rtf1 a})", R"( {\rtf1 a})"},
      {"other letter case", R"({\RTF1 a})", R"({\RTF1 a})"},
      {"with NUL", "a\0b"s, "a\0b"s},
  });
}

TEST(RtfText, DocumentsAsEditorsPutThemOnTheClipboard) {
  Expect_Texts({
      {"small editor",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
       "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0.19041}"
       "\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22 Dear\\b0  Sir,\\par "
       "Regards\\par}",
       "Dear Sir,\r\nRegards"},
      {"word processor",
       "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\r\n"
       "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
       "Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
       "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
       "{\\*\\defchp \\fs22}{\\stylesheet{\\ql \\f0\\fs24 \\snext0 Normal;}"
       "{\\*\\cs10 \\additive Default Paragraph Font;}}\r\n"
       "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel{\\leveltext\\'01\\u-3913 ?;}"
       "{\\levelnumbers;}}{\\listname ;}\\listid1}}\r\n"
       "{\\*\\rsidtbl \\rsid1\\rsid2}{\\*\\generator Microsoft Word 11.0.5604;}"
       "{\\info{\\title Letter}{\\author Me}{\\creatim\\yr2024\\mo1\\dy2}}\r\n"
       "\\paperw11906\\paperh16838\\margl1417\r\n"
       "\\pard\\plain \\ql \\f0\\fs24 {\\rtlch \\ltrch\\insrsid1 Caf\\'e9 \\ldblquote "
       "na\\u239\\'efve\\rdblquote  \\endash  \\u8364\\'80 5}{\\insrsid2 \\par }\r\n"
       "{\\listtext\\pard\\plain \\f1 \\'b7\\tab}\\ls1 {First item\\par }\r\n"
       "{\\*\\bkmkstart here}{Line\\line two}{\\*\\bkmkend here}"
       "{\\*\\themedata 504b0304}{\\*\\colorschememapping 3c3f786d}"
       "{\\*\\latentstyles\\lsdstimax267{\\lsdlockedexcept Normal;}}"
       "{\\*\\datastore 0105000002}\\par }",
       "Caf\xE9 \x93na\xEFve\x94 \x96 \x80 5\r\nFirst item\r\nLine\r\ntwo"},
  });
}

// Group depth is limited and tracked without recursion. A group opened past the limit is dropped
// with its contents, yet the text around it survives.
TEST(RtfText, DeepNestingIsReadWithoutRecursion) {
  // Builds 'a', then `levels` opening braces, inner, as many closing braces, and 'c'. With the
  // document group this is levels + 1 deep.
  const auto nested = [](std::size_t levels, std::string_view inner) {
    return "{\\rtf1 a" + std::string(levels, '{') + std::string(inner) + std::string(levels, '}') +
           "c}";
  };
  // The document's own group is the first level; 10,000 levels are read.
  EXPECT_EQ(Rtf_To_Text(nested(9999, "b")), "abc");
  // One level past the limit: 'b' is lost, but the closing braces still balance, so 'c' after them
  // is read.
  EXPECT_EQ(Rtf_To_Text(nested(10000, "b")), "ac");
  // State set in a dropped group does not reach the groups around it.
  EXPECT_EQ(Rtf_To_Text("{\\rtf1 a" + std::string(10000, '{') + "\\uc0\\*" +
                        std::string(10000, '}') + "\\u20013 x}"),
            "ax");

  // Millions of open groups: no recursion to overflow the stack.
  EXPECT_EQ(Rtf_To_Text("{\\rtf1 a" + std::string(3'000'000, '{')), "a");
}

// Rich_To_Plain converts only when the text begins with byte 0xAB and '{\rtf1' appears after the
// first 0xBB; it converts from that '{\rtf1'. Otherwise the input comes back unchanged, including
// when the RTF sits before the closing mark or reads '{\rtf2'. The exception is text that is RTF
// as a whole, which is converted.
TEST(RtfTextRichToPlain, TakesTheRtfPartAfterTheClosingGuillemet) {
  const struct {
    const char* name;
    std::string text;
    std::string plain;
  } cases[] = {
      {"RTF right after the marker", "\xABletter\xBB{\\rtf1 Dear Sir}", "Dear Sir"},
      {"text between the marker and the RTF", "\xABletter\xBB junk {\\rtf1 a}", "a"},
      {"the first RTF after the first closing guillemet",
       "\xAB"
       "a\xBB{\\rtf1 b}\xBB{\\rtf1 c}",
       "b"},
      {"RTF only before the closing guillemet: the whole text", "\xAB{\\rtf1 a}\xBB",
       "\xAB{\\rtf1 a}\xBB"},
      {"no RTF: the whole text", "\xABletter\xBB plain", "\xABletter\xBB plain"},
      {"an RTF without version 1 is not found",
       "\xAB"
       "a\xBB{\\rtf2 b}",
       "\xAB"
       "a\xBB{\\rtf2 b}"},
      {"no closing guillemet: the whole text", "\xAB{\\rtf1 a}", "\xAB{\\rtf1 a}"},
      {"not beginning with the marker: the whole text",
       "x\xAB"
       "a\xBB{\\rtf1 b}",
       "x\xAB"
       "a\xBB{\\rtf1 b}"},
      {"a whole text that is RTF is converted", "{\\rtf1 a\\par}", "a"},
      {"empty", "", ""},
  };
  // Same pattern as Expect_Texts, over a local table whose expected field is named plain.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rich_To_Plain(c.text), c.plain);
  }
}

}  // namespace
}  // namespace zz

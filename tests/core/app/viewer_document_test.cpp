/*
 * Tests Viewer_Document, which opens a glossary into two views: its text as lines, and a display
 * copy of entries sorted for the viewer, with word and phrase counts. Add, Edit and Delete change
 * the display copy and the matching text lines together. Find_Short, Find_Expansion and Find_Next
 * search the display copy with wrapping rules. Close saves the text, rebuilds and condenses it as
 * the settings say, and asks through a Full_Base_file chooser for another name when it cannot
 * store the result. The prepared-close tests pass a Write_Form to Open and require the close to
 * end exactly as the full sequence does. Tests that need another user run in a child process and
 * are skipped without root.
 */
#include "app/viewer_document.h"

#include <gtest/gtest.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/cp1252.h"
#include "io/file_io.h"
#include "io/streams.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Fruit_Condensed;
using test::Fruit_Full;
using test::Fruit_Full_Lines;
using test::Lines;
using test::Read_File;
using test::Recorded_Message;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

using Entries = std::vector<std::pair<std::string, std::string>>;

// The flags of an error box with a single OK button, which every open failure must show.
constexpr unsigned Error_Ok = Mb::Icon_Error | Mb::Ok;

class ViewerDocument : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("view.glo"); }

  // Writes bytes to view.glo and opens it; throws when it does not open.
  Viewer_Document Open(std::string_view bytes) {
    Write_File(Path(), bytes);
    // Every fixture document is opened with the "en" locale, the locale whose collation the
    // display order test rebuilds.
    std::optional<Viewer_Document> document = Viewer_Document::Open(ui_, Path(), "en");
    if (!document) throw std::runtime_error("the glossary did not open");
    return std::move(*document);
  }

  // Copies each display entry, including the empty one at index 0, as a pair that can be compared
  // whole.
  static Entries All(const Viewer_Document& document) {
    Entries entries;
    for (std::size_t i = 0; i < document.Size(); ++i) {
      entries.emplace_back(document.Entry(i).short_form, document.Entry(i).expansion);
    }
    return entries;
  }

  // Writes the INI text and returns settings read from it, so each close sees exactly the settings
  // the test asks for.
  Settings_File Settings(std::string_view ini) {
    Write_File(dir_.File("RARUDADE.INI"), ini);
    return Settings_File(dir_.File("RARUDADE.INI"), dir_.Path());
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
  // The glossary save chooser of a close that cannot store the glossary.
  Settings_File chooser_settings_{dir_.File("chooser.ini"), dir_.Path()};
  // Built from ui_ and chooser_settings_, which are declared before it, so both exist when it is
  // constructed.
  Full_Base_file chooser_{ui_, chooser_settings_, nullptr, Choosers::Glossary_Save};
};

// The display copy always begins with an empty entry. The fruit glossary then gives two words (a,
// b) and three phrases, sorted by short form.
const Entries Fruit_Entries = {{"", ""},
                               {"a", "apple"},
                               {"b", "banana"},
                               {"gm", "good morning"},
                               {"ty", "thank you"},
                               {"tyvm", "thank you very much"}};

TEST_F(ViewerDocument, DisplayCopyCountsAndTextOfTheFruitGlossary) {
  // The full and the condensed fruit glossaries give the same entries and counts.
  for (const std::string* text : {&Fruit_Full, &Fruit_Condensed}) {
    SCOPED_TRACE(*text);
    const Viewer_Document document = Open(*text);
    EXPECT_EQ(All(document), Fruit_Entries);
    EXPECT_EQ(document.Word_Count(), 2);
    EXPECT_EQ(document.Phrase_Count(), 3);
    // The last line end makes no empty line: saved as it is, the text gives
    // the same bytes back.
    std::string copy = dir_.File("copy.glo");
    Save_Lines(ui_, document.Glossary_Lines(), copy);
    EXPECT_EQ(Read_File(copy), *text);
  }
  EXPECT_EQ(Open(Fruit_Full).Glossary_Lines(), Fruit_Full_Lines);
  EXPECT_TRUE(ui_.Messages().empty());
}

// Duplicates that differ only in letter case, or only by a statistics prefix, are dropped, and the
// first in file order is kept. Phrase_Count still counts all six phrase lines, while only four
// phrases are shown. A word is shown under its lower-case index letter, so "Zebra" appears with
// the short form "z".
TEST_F(ViewerDocument, DisplayCopyIgnoresCaseDropsDuplicatesAndCountsHiddenWords) {
  const Viewer_Document document = Open(Lines({
      "[Glossary mix]",
      "[Phrases]",
      "zz\tlast",
      "Ab\tone",
      "ab\tONE",  // the same line but for letter case: dropped
      "ac\ttwo",
      "\xE1"
      "b\tone",          // an accent is a difference
      "{5 12} Ab\tone",  // the same entry with statistics: dropped
      "[Words]",
      "{5} Zebra\tZebra",
      "{5} 1st\tfirst",  // no index letter: counted, not shown
      "[end]",
      "",
  }));
  EXPECT_EQ(All(document), (Entries{{"", ""},
                                    {"Ab", "one"},
                                    {"\xE1"
                                     "b",
                                     "one"},
                                    {"ac", "two"},
                                    {"z", "Zebra"},
                                    {"zz", "last"}}));
  EXPECT_EQ(document.Word_Count(), 2);
  EXPECT_EQ(document.Phrase_Count(), 6);
}

// The display order is the order of ICU's collator comparing the entries'
// lines (en, secondary strength: case ignored, accents not), with one line
// of each collation-equal run, the first in file order. The entries share
// long beginnings, differ in case, accents, hyphens, blanks and apostrophes,
// and come in both halves of the glossary.
TEST_F(ViewerDocument, DisplayOrderIsIcusComparisonOrder) {
  // Short forms are runs of word characters; the expansions carry the rest.
  const std::vector<std::string> shorts = {
      "co",          "Co",         "CO",          "c\xF4",           "c\xF4te",  "cote",
      "cot\xE9",    "c\xF4t\xE9", "coop",        "lete",            "L\xE9t\xE9", "r\xE9sum\xE9",
      "resume",      "Resume",     "R\xC9SUM\xC9", "abcdefghij",      "abcdefghijk", "ABCDEFGHIJK",
      "\xC6on",     "aeon",       "\x9Cuvre",    "oeuvre",          "stra\xDF" "e", "strasse",
      "zz"};
  const std::vector<std::string> expansions = {"x",  "X",     "\xE9",   "a b",   "A-B", "ab",
                                               "l'a", "la",   "co-op", "co op", "coop"};
  std::vector<std::string> lines = {"[Glossary order]", "[Phrases]"};
  std::vector<std::string> entry_lines;
  for (std::size_t e = 0; e < expansions.size(); ++e) {
    for (std::size_t i = 0; i < shorts.size(); ++i) {
      // Drawn in a scattered order, so that file order is not sorted order.
      const std::string& short_form = shorts[(i * 7 + e * 3) % shorts.size()];
      entry_lines.push_back(short_form + "\t" + expansions[e]);
    }
  }
  lines.insert(lines.end(), entry_lines.begin(), entry_lines.end());
  lines.insert(lines.end(), {"[end]", ""});
  const Viewer_Document document = Open(Lines(lines));

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("en"), status));
  ASSERT_TRUE(U_SUCCESS(status));
  // Secondary strength, as the comment above says: case is ignored, accents are not.
  collator->setStrength(icu::Collator::SECONDARY);
  const auto unicode = [](const std::string& text) {
    // The glossary bytes are Cp1252, so they pass through UTF-8 into ICU's string type before
    // comparison.
    return icu::UnicodeString::fromUTF8(Cp1252_To_Utf8(text));
  };
  const auto compare = [&](const std::string& a, const std::string& b) {
    UErrorCode error = U_ZERO_ERROR;
    return collator->compare(unicode(a), unicode(b), error);
  };
  std::vector<std::string> sorted = entry_lines;
  // A stable sort keeps file order within a run of equal lines, so the one kept below is the first
  // in file order, as the viewer keeps it.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
    return compare(a, b) == UCOL_LESS;
  });
  Entries expected{{"", ""}};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // A line equal to the one before it belongs to the same run and is skipped.
    if (i > 0 && compare(sorted[i - 1], sorted[i]) == UCOL_EQUAL) continue;
    const std::size_t tab = sorted[i].find('\t');
    expected.emplace_back(sorted[i].substr(0, tab), sorted[i].substr(tab + 1));
  }
  // Confirms that some lines really are collation-equal, so the test exercises the dropping of
  // duplicates.
  ASSERT_LT(expected.size(), entry_lines.size() + 1) << "some lines are collation-equal";
  EXPECT_EQ(All(document), expected);
}

// CR, LF and CRLF each end a line, and "\n\r" counts as two ends with an empty line between. A
// final line end adds no empty line, though "\r\n\r\n" leaves one. A last line without any end is
// kept.
TEST_F(ViewerDocument, GlossaryTextTakesEveryKindOfLineEnd) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"[end]\r\n\r\n", {"[end]", ""}},
      {"x\ry\nz\r\n[end]\r\n\r\n", {"x", "y", "z", "[end]", ""}},
      {"x\n\ry\r\r\n[end]\n\n", {"x", "", "y", "", "[end]", ""}},
      {"x\r\n[include other.glo]", {"x", "[include other.glo]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Open(c.bytes).Glossary_Lines(), c.lines);
  }
}

// A missing file and a folder both report "Cannot find file", and neither is created or written
// to.
TEST_F(ViewerDocument, OpenFailsWithoutRewritingAnything) {
  // A file that cannot be read.
  const std::string missing = dir_.File("missing.glo");
  EXPECT_FALSE(Viewer_Document::Open(ui_, missing, "en"));
  EXPECT_FALSE(File_Exists(missing));
  const std::string folder = dir_.File("folder.glo");
  std::filesystem::create_directory(folder);
  EXPECT_FALSE(Viewer_Document::Open(ui_, folder, "en"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  ASSERT_EQ(ui_.Messages().size(), 2u);
  for (const auto& [message, path] :
       {std::pair{ui_.Messages()[0], missing}, std::pair{ui_.Messages()[1], folder}}) {
    EXPECT_EQ(message.text, "Cannot find file: " + path);
    EXPECT_EQ(message.caption, "Attempt to open Glossary fails");
    EXPECT_EQ(message.flags, Error_Ok);
  }

  // A scan that stops without a word of its own: the viewer says why.
  for (const std::string bytes :
       {"", "[Glossary x]\r\n[Words]\r\na\tapple", "[end]\r\n[Words]\r\n"}) {
    SCOPED_TRACE(bytes);
    Scripted_UI ui;
    Write_File(Path(), bytes);
    EXPECT_FALSE(Viewer_Document::Open(ui, Path(), "en"));
    EXPECT_EQ(Read_File(Path()), bytes);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, Path() + " is not a glossary file or is empty.");
    EXPECT_EQ(ui.Messages()[0].caption, "Attempt to open Glossary fails");
    EXPECT_EQ(ui.Messages()[0].flags, Error_Ok);
    // The cursor trace of the failed open must be exactly "BA".
    EXPECT_EQ(ui.Cursor_Trace(), "BA");
  }

  // A scan that says why itself: only its message.
  Scripted_UI ui;
  Write_File(Path(), "[Glossary x]");
  EXPECT_FALSE(Viewer_Document::Open(ui, Path(), "en"));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Error after Glossary Title");
  EXPECT_EQ(ui.Messages()[0].caption, "Condensing Glossary " + Path());
}

// Add returns the new entry's display index, placed by byte order and never before index 0. "ab"
// goes after "a" at 2; "zz" goes last at 7; "A" sorts before "a" at 1; "" goes at 1, after the
// empty entry. The counts grow to 4 words and 5 phrases.
TEST_F(ViewerDocument, AddGoesBeforeTheEndLineAndByteWiseIntoTheEntries) {
  Viewer_Document document = Open(Fruit_Full);
  EXPECT_EQ(document.Add("ab", "about"), 2u);
  EXPECT_EQ(document.Add("zz", "sleep well"), 7u);
  // "A" sorts before "a" byte for byte, but never before the empty entry.
  EXPECT_EQ(document.Add("A", "Alpha beta"), 1u);
  EXPECT_EQ(document.Add("", "nothing"), 1u);
  EXPECT_EQ(All(document), (Entries{{"", ""},
                                    {"", "nothing"},
                                    {"A", "Alpha beta"},
                                    {"a", "apple"},
                                    {"ab", "about"},
                                    {"b", "banana"},
                                    {"gm", "good morning"},
                                    {"ty", "thank you"},
                                    {"tyvm", "thank you very much"},
                                    {"zz", "sleep well"}}));
  EXPECT_EQ(document.Word_Count(), 4);
  EXPECT_EQ(document.Phrase_Count(), 5);

  // The fruit text without its last three lines. The added lines follow, each with its own section
  // header and blank line, even when the previous added line used the same section.
  std::vector<std::string> expected(Fruit_Full_Lines.begin(), Fruit_Full_Lines.end() - 3);
  for (const char* line : {"[Words]", "", "ab\tabout", "[Phrases]", "", "zz\tsleep well",
                           "[Phrases]", "", "A\tAlpha beta", "[Words]", "", "\tnothing"}) {
    expected.emplace_back(line);
  }
  expected.emplace_back("[END]");
  expected.emplace_back("");
  expected.emplace_back("");
  // The end line is found whatever its letter case.
  Viewer_Document upper =
      Open(Lines(std::vector<std::string>(Fruit_Full_Lines.begin(), Fruit_Full_Lines.end() - 3)) +
           "[END]\r\n\r\n\r\n");
  upper.Add("ab", "about");
  upper.Add("zz", "sleep well");
  upper.Add("A", "Alpha beta");
  upper.Add("", "nothing");
  EXPECT_EQ(upper.Glossary_Lines(), expected);
}

// With no end line, the added block goes at the end of the text and an "[end]" line is appended,
// with no empty line after it.
TEST_F(ViewerDocument, AddToATextWithoutEndLineAppendsOne) {
  const std::string text = Lines({"[Glossary x]", "[Phrases]", "gm\tgood morning", "", ""});
  Viewer_Document document = Open(text);
  document.Add("ab", "about");
  EXPECT_EQ(document.Glossary_Lines(),
            (std::vector<std::string>{"[Glossary x]", "[Phrases]", "gm\tgood morning", "", "",
                                      "[Words]", "", "ab\tabout", "[end]"}));
  EXPECT_EQ(document.Word_Count(), 1);

  // The entry reaches the file: a word filed under the letter a.
  std::string path = Path();
  // Closing writes the text; on reopening, the word added as "ab" is shown under its index letter
  // "a".
  document.Close(ui_, Settings(""), chooser_, path);
  const std::optional<Viewer_Document> reopened = Viewer_Document::Open(ui_, path, "en");
  ASSERT_TRUE(reopened);
  EXPECT_EQ(All(*reopened), (Entries{{"", ""}, {"a", "about"}, {"gm", "good morning"}}));
  EXPECT_EQ(reopened->Word_Count(), 1);
  EXPECT_TRUE(ui_.Messages().empty());
}

// Edit must replace, and Delete must remove, exactly the one text line behind a display entry.
// Each case names that line and gives the word and phrase counts after a delete.
TEST_F(ViewerDocument, EditAndDeleteChangeExactlyTheEntrysLine) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t index;  // into the display copy
    const char* short_form;
    const char* expansion;
    std::size_t line;    // the line of the text that is the entry's
    std::int32_t words;  // the counts after the delete
    std::int32_t phrases;
  };
  const std::string prefix_trap = Lines({
      "[Glossary t]",
      "a\tapple",  // before any section: no entry
      "[Phrases]",
      "{5 55} ty\tthank you very much",
      "{5 15} pty\tthank you",
      "{5 15} ty\tthank you",
      "[Words]",
      "{5} a\tapple",
      "[end]",
      "",
  });
  const std::string long_word(300, 'w');
  // The display cuts the 300-character expansion to the same 255 characters as the second line, so
  // the two show as one entry. That entry maps to the first line, and both lines still count as
  // words.
  const std::string long_text =
      Lines({"[Words]", "{5} w\t" + long_word, "{5} w\t" + long_word.substr(0, 255), "[end]", ""});
  std::string over_long_expansion;
  while (over_long_expansion.size() < 20000) over_long_expansion += "xy ";
  const std::string over_long =
      Lines({"[Phrases]", "{5 1} lg\t" + over_long_expansion, "[end]", ""});
  const std::vector<Case> cases = {
      {"condensed word", Fruit_Condensed, 2, "b", "banana", 6, 1, 3},
      {"condensed phrase", Fruit_Condensed, 4, "ty", "thank you", 12, 2, 2},
      {"full word", Fruit_Full, 1, "a", "apple", 5, 1, 3},
      {"full phrase", Fruit_Full, 5, "tyvm", "thank you very much", 13, 2, 2},
      {"longer expansion and short form first", prefix_trap, 3, "ty", "thank you", 5, 1, 2},
      {"word outside a section first", prefix_trap, 1, "a", "apple", 7, 0, 3},
      {"word cut in the display", long_text, 1, "w", long_word.c_str() + 45, 1, 1, 0},
      {"line of 20,000 characters", over_long, 1, "lg", over_long_expansion.c_str(), 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer_Document edited = Open(c.text);
    ASSERT_EQ(edited.Entry(c.index).short_form, c.short_form);
    ASSERT_EQ(edited.Entry(c.index).expansion, c.expansion);
    std::vector<std::string> lines = edited.Glossary_Lines();
    edited.Edit(c.index, "new", "new text");
    // The edited line is written without its statistics prefix.
    lines[c.line] = "new\tnew text";
    EXPECT_EQ(edited.Glossary_Lines(), lines);
    EXPECT_EQ(edited.Entry(c.index).short_form, "new");
    EXPECT_EQ(edited.Entry(c.index).expansion, "new text");
    // An edit changes an entry in place and never the number of entries.
    EXPECT_EQ(edited.Size(), Open(c.text).Size());

    Viewer_Document deleted = Open(c.text);
    std::vector<std::string> remaining = deleted.Glossary_Lines();
    Entries entries = All(deleted);
    deleted.Delete(c.index);
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(c.line));
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(c.index));
    EXPECT_EQ(deleted.Glossary_Lines(), remaining);
    EXPECT_EQ(All(deleted), entries);
    EXPECT_EQ(deleted.Word_Count(), c.words);
    EXPECT_EQ(deleted.Phrase_Count(), c.phrases);
  }
}

// An entry added, edited and deleted again leaves the text as it was, except for the section
// header and blank line that the add inserted before "[end]".
TEST_F(ViewerDocument, EntriesTheViewerWroteAreFoundAgain) {
  Viewer_Document document = Open(Fruit_Condensed);
  const std::vector<std::string> original = document.Glossary_Lines();
  // An added word, edited to another short form, then deleted.
  const std::size_t added = document.Add("ab", "about");
  document.Edit(added, "ax", "axe");
  EXPECT_NE(document.Glossary_Lines(), original);
  document.Delete(added);
  std::vector<std::string> expected = original;
  expected.insert(std::find(expected.begin(), expected.end(), "[end]"), {"[Words]", ""});
  EXPECT_EQ(document.Glossary_Lines(), expected);
  EXPECT_EQ(All(document), Fruit_Entries);
  EXPECT_EQ(document.Word_Count(), 2);

  // An entry edited to a short form the entry grammar does not read.
  document.Edit(4, "t y", "thank you");
  document.Delete(4);
  EXPECT_EQ(document.Phrase_Count(), 2);
  EXPECT_EQ(std::count(document.Glossary_Lines().begin(), document.Glossary_Lines().end(),
                       "t y\tthank you"),
            0);
}

// Index 0 (the empty entry) and index Size(), one past the end, are ignored by both Edit and
// Delete.
TEST_F(ViewerDocument, EditAndDeleteLeaveTheEmptyEntryAlone) {
  Viewer_Document document = Open(Fruit_Full);
  document.Edit(0, "x", "y");
  document.Delete(0);
  document.Edit(document.Size(), "x", "y");
  document.Delete(document.Size());
  EXPECT_EQ(All(document), Fruit_Entries);
  EXPECT_EQ(document.Glossary_Lines(), Fruit_Full_Lines);
  EXPECT_EQ(document.Word_Count() + document.Phrase_Count(), 5);

  // With every other entry gone, an added one follows the empty entry.
  while (document.Size() > 1) document.Delete(1);
  EXPECT_EQ(document.Word_Count() + document.Phrase_Count(), 0);
  EXPECT_EQ(document.Add("ab", "about"), 1u);
  EXPECT_EQ(All(document), (Entries{{"", ""}, {"ab", "about"}}));
}

class ViewerDocumentFind : public ViewerDocument {
 protected:
  // 0 empty, 1 ab "cat nap", 2 cd "about", 3 ef "dog", 4 gh "bread", 5 xa "abc"
  void SetUp() override {
    document_ = Open(Lines(
        {"[Phrases]", "ab\tcat nap", "cd\tabout", "ef\tdog", "gh\tbread", "xa\tabc", "[end]", ""}));
  }
  std::optional<Viewer_Document> document_;
};

TEST_F(ViewerDocumentFind, MatchPositionFoldsBothTexts) {
  struct Case {
    const char* find;
    const char* other;
    std::size_t position;
  };
  // The result is the 1-based position of the first match, with 0 for no match or an empty find
  // text: "B" at index 1 of "abc" gives 2, and "na" first at index 2 of "banana" gives 3. Letter
  // case and accents are folded in both texts.
  const Case cases[] = {
      {"", "abc", 0},     {"a", "", 0},        {"B", "abc", 2},           {"ABC", "xabc", 2},
      {"abd", "abc", 0},  {"a", "banana", 2},  {"\xC9T\xC9", "l'ete", 3}, {"ete", "L'\xC9T\xC9", 3},
      {"abcd", "abc", 0}, {"na", "banana", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.find) + " in " + c.other);
    EXPECT_EQ(Viewer_Document::Match_Position(c.find, c.other), c.position);
  }
}

// The start row is excluded: -1 is before the first row and n is after the last. Short forms match
// only at their start, expansions anywhere. A forward short-form search that finds nothing goes on
// through the expansions from the top. An expansion search past the end goes on through the short
// forms and then the expansions from the top. A backward expansion search below 0 goes on through
// the short forms from the bottom. A backward short-form search stops at the top, and an expansion
// search from -1 stops at the end. Empty text finds nothing.
TEST_F(ViewerDocumentFind, SearchesWrapAsTheRulesSay) {
  const Viewer_Document& d = *document_;
  const std::int64_t n = static_cast<std::int64_t>(d.Size());
  ASSERT_EQ(n, 6);
  enum Kind { Short, Expansion };
  struct Case {
    const char* name;
    Kind kind;
    std::int64_t start;
    int direction;
    const char* text;
    std::optional<std::size_t> result;
  };
  const Case cases[] = {
      {"first short form", Short, -1, 1, "ab", 1},
      {"short form in any letter case", Short, -1, 1, "AB", 1},
      {"an accent folds away", Short, -1, 1,
       "\xC1"
       "b",
       1},
      {"short forms only at their start", Short, -1, 1, "b", 2},
      {"past the last short form: expansions", Short, 1, 1, "ab", 2},
      {"no short form: first expansion", Short, -1, 1, "dog", 3},
      {"nothing at all", Short, -1, 1, "zz", std::nullopt},
      {"backward", Short, 3, -1, "ab", 1},
      {"backward stops at the top", Short, 1, -1, "ab", std::nullopt},
      {"backward from after the last", Short, n, -1, "x", 5},
      {"next expansion", Expansion, 2, 1, "ab", 5},
      {"expansion past the end: short forms", Expansion, 5, 1, "ab", 1},
      {"then expansions again from the top", Expansion, 3, 1, "dog", 3},
      {"from -1 ends at the end", Expansion, -1, 1, "gh", std::nullopt},
      {"from -1 forward", Expansion, -1, 1, "AB", 2},
      {"backward", Expansion, 5, -1, "ab", 2},
      {"backward below 0: short forms from the bottom", Expansion, 2, -1, "x", 5},
      {"backward, nothing", Expansion, 2, -1, "zz", std::nullopt},
      {"empty text", Expansion, 2, 1, "", std::nullopt},
      {"empty text", Short, -1, 1, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::size_t> found = c.kind == Short
                                                 ? d.Find_Short(c.start, c.direction, c.text)
                                                 : d.Find_Expansion(c.start, c.direction, c.text);
    EXPECT_EQ(found, c.result);
  }
}

// If the top row's short form begins with the text in its exact case, Find_Next goes on as a
// short-form search from that row; otherwise it searches the expansions from it. With top 1 and
// "AB", the case differs, so the backward expansion search wraps to the short forms from the
// bottom and finds row 1.
TEST_F(ViewerDocumentFind, FindNextChoosesByTheTopRowsShortForm) {
  const Viewer_Document& d = *document_;
  struct Case {
    const char* name;
    std::size_t top;
    int direction;
    const char* text;
    std::optional<std::size_t> result;
  };
  const Case cases[] = {
      {"F3 from a matching top row goes on into the expansions", 1, 1, "ab", 2},
      {"Shift+F3 from a matching top row stops at the top", 1, -1, "ab", std::nullopt},
      // The top row's short form must begin with the text in its exact case.
      {"other letter case: expansions backward, then short forms", 1, -1, "AB", 1},
      {"top row not matching: the next expansion", 2, 1, "ab", 5},
      {"top row not matching, after the last expansion", 5, 1, "ab", 1},
      {"the empty entry on top", 0, 1, "bread", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(d.Find_Next(c.top, c.direction, c.text), c.result);
  }
}

// An empty INI gives the condensed form, and Comments=1 gives the full form. The path stays the
// same. A text with a comment line and entries in another order rebuilds to the same bytes.
TEST_F(ViewerDocument, CloseSavesRebuildsAndCondenses) {
  struct Case {
    const char* ini;
    const std::string* result;
  };
  for (const Case& c :
       {Case{"", &Fruit_Condensed}, Case{"[Customization]\nComments=1\n", &Fruit_Full}}) {
    SCOPED_TRACE(c.ini);
    const Viewer_Document document = Open(Fruit_Full);
    std::string path = Path();
    document.Close(ui_, Settings(c.ini), chooser_, path);
    EXPECT_EQ(path, Path());
    EXPECT_EQ(Read_File(Path()), *c.result);

    // Comment lines are gone, and the entries are where the builder puts them.
    const std::string with_comment =
        Lines({"[Glossary fruit   5   6]", "; a comment", "[Phrases]", "ty\tthank you",
               "gm\tgood morning", "tyvm\tthank you very much", "[Words]", "{10} b\tbanana",
               "a\tapple", "[end]", ""});
    Open(with_comment).Close(ui_, Settings(c.ini), chooser_, path);
    EXPECT_EQ(Read_File(Path()), *c.result);
  }
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_GE(ui_.Updates(), 1);
}

// Cancel at the read-only question saves under view2.glo and returns that name. The original keeps
// its bytes, and the new file is the condensed form without the 10-byte "a\t apple\r\n" line.
TEST_F(ViewerDocument, CloseOnAReadOnlyGlossaryFollowsTheNewName) {
  Viewer_Document document = Open(Fruit_Full);
  document.Delete(1);
  test::Set_Read_Only(Path(), true);
  ui_.Answer_Next(Answer::Cancel);
  std::string path = Path();
  document.Close(ui_, Settings(""), chooser_, path);
  EXPECT_EQ(path, dir_.File("view2.glo"));
  EXPECT_EQ(Read_File(Path()), Fruit_Full);
  std::string expected = Fruit_Condensed;
  expected.erase(expected.find("a\t apple\r\n"), 10);
  EXPECT_EQ(Read_File(path), expected);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Unused_Answers(), 0u);
}

// The message of a close whose glossary could not be stored at path.
std::string Unsaved_Message(const std::string& path, const std::string& reason) {
  return "The glossary cannot be saved as " + path + ":\r\n" + reason +
         "\r\n\r\nYour changes are kept. Choose another name to save the glossary under, or "
         "cancel to return to the viewer.";
}

bool Holds_Line(const Viewer_Document& document, const std::string& line) {
  const std::vector<std::string>& lines = document.Glossary_Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The folder is removed after opening, so saving fails with "No such file or directory", followed
// by a warning and a Save As dialog proposing view.glo. Cancelling returns false and leaves the
// path and the changes in place.
TEST_F(ViewerDocument, AGlossaryInAFolderThatIsGoneKeepsItsChangesUntilSavedElsewhere) {
  const std::string folder = dir_.File("lists");
  std::filesystem::create_directory(folder);
  std::string path = folder + "/view.glo";
  Write_File(path, Fruit_Full);
  std::optional<Viewer_Document> document = Viewer_Document::Open(ui_, path, "en");
  ASSERT_TRUE(document);
  document->Add("ab", "about");
  std::filesystem::remove_all(folder);

  // The person cancels the save dialog: back to the viewer, nothing lost.
  const Settings_File settings = Settings("");
  ui_.Choose_Next(std::nullopt);
  EXPECT_FALSE(document->Close(ui_, settings, chooser_, path));
  test::Expect_One_Message(ui_, Unsaved_Message(path, "No such file or directory"),
                           Save_Failed_Caption, Mb::Icon_Warning | Mb::Ok);
  ASSERT_EQ(ui_.Dialogs().size(), 1u);
  EXPECT_EQ(ui_.Dialogs()[0].mode, File_Dialog::Mode::Save);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[0].file_name, "view.glo");
  EXPECT_EQ(path, folder + "/view.glo");
  EXPECT_TRUE(Holds_Line(*document, "ab\tabout"));

  // Closed again, saved under another name: all of it reaches that file.
  const std::string elsewhere = dir_.File("elsewhere.glo");
  // The second close tries the original path again and warns a second time before using the chosen
  // name, which is why two messages are expected.
  ui_.Choose_Next(elsewhere);
  EXPECT_TRUE(document->Close(ui_, settings, chooser_, path));
  EXPECT_EQ(path, elsewhere);
  std::optional<Viewer_Document> saved = Viewer_Document::Open(ui_, elsewhere, "en");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Size(), Fruit_Entries.size() + 1);
  EXPECT_EQ(saved->Find_Short(-1, 1, "ab"), 1u);
  EXPECT_EQ(ui_.Messages().size(), 2u);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the missing folder is not made";
}

TEST_F(ViewerDocument, AFullDiskLeavesTheGlossaryAsItWasAndAsksAgainForEveryName) {
  Viewer_Document document = Open(Fruit_Full);
  document.Delete(1);
  const Settings_File settings = Settings("");
  std::string path = Path();
  {
    // The limit lasts only until the end of this block; both queued answers must be used while it
    // is in force.
    const test::File_Size_Limit limit(64);
    ui_.Choose_Next(dir_.File("other.glo"));  // just as full
    ui_.Choose_Next(std::nullopt);
    EXPECT_FALSE(document.Close(ui_, settings, chooser_, path));
  }
  ASSERT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[0].text, Unsaved_Message(Path(), "File too large"));
  EXPECT_EQ(ui_.Messages()[1].text, Unsaved_Message(dir_.File("other.glo"), "File too large"));
  EXPECT_EQ(ui_.Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "other.glo") << "proposes the name that failed last";
  EXPECT_EQ(path, Path());
  EXPECT_EQ(Read_File(Path()), Fruit_Full);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("other.glo")));

  // With room again, the same document closes over its own file.
  EXPECT_TRUE(document.Close(ui_, settings, chooser_, path));
  std::string expected = Fruit_Condensed;
  expected.erase(expected.find("a\t apple\r\n"), 10);
  EXPECT_EQ(Read_File(Path()), expected);
  EXPECT_EQ(ui_.Messages().size(), 2u);
}

TEST_F(ViewerDocument, ARebuildThatCannotBeStoredLeavesTheSavedChangesAndSaysWhy) {
  // The condensed text with its new line fits; the full form that the
  // rebuild writes when the settings keep glossaries in full form does not.
  Viewer_Document document = Open(Fruit_Condensed);
  document.Add("ab", "about");
  // Each line is stored with a two-byte CRLF, so this is the byte size of the saved text.
  const std::size_t saved_size = [&document] {
    std::size_t size = 0;
    for (const std::string& line : document.Glossary_Lines()) size += line.size() + 2;
    return size;
  }();
  ASSERT_LT(saved_size + 10, Fruit_Full.size());
  std::string path = Path();
  {
    // Ten bytes of room is enough for the saved text but less than the full form the rebuild
    // writes.
    const test::File_Size_Limit limit(saved_size + 10);
    EXPECT_TRUE(
        document.Close(ui_, Settings("[Customization]\nComments=1\n"), chooser_, path));
  }
  // The close still returns true, warns once that the rebuild failed, and shows no save dialog.
  test::Expect_One_Message(ui_,
                           "The glossary " + Path() +
                               " was saved with your changes, but could not be rebuilt:\r\n"
                               "File too large",
                           Save_Failed_Caption, Mb::Icon_Warning | Mb::Ok);
  EXPECT_NE(Read_File(Path()).find("ab\tabout\r\n"), std::string::npos);
  EXPECT_TRUE(ui_.Dialogs().empty());
}

TEST_F(ViewerDocument, AGlossaryInAFolderTheUserCannotWriteKeepsItsChanges) {
  // A shared folder: the glossary may be read and written, the folder not.
  const std::string shared = dir_.File("shared");
  const std::string mine = dir_.File("mine");
  std::filesystem::create_directory(shared);
  std::filesystem::create_directory(mine);
  const std::string path = shared + "/team.glo";
  Write_File(path, Fruit_Full);
  Write_File(dir_.File("RARUDADE.INI"), "");
  using std::filesystem::perms;
  // The temporary tree, the "mine" folder and the INI file are opened to every user, so the
  // unprivileged child can reach and write them.
  std::filesystem::permissions(dir_.Path(), perms::all);
  std::filesystem::permissions(mine, perms::all);
  std::filesystem::permissions(dir_.File("RARUDADE.INI"), perms::all);
  // The glossary itself is readable and writable by everyone, with only its execute bits removed.
  std::filesystem::permissions(
      path, perms::all & ~perms::owner_exec & ~perms::group_exec & ~perms::others_exec);
  // The shared folder lets others read and enter it but not write, so saving beside the file there
  // fails.
  std::filesystem::permissions(shared, perms::owner_all | perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec);

  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to become another user";
  // The child returns an empty string on success, or a description of the first step that went
  // wrong.
  const test::Child_Result child =
      test::Run_As_User(test::Nobody_Uid, test::Nobody_Gid, [&]() -> std::string {
    Scripted_UI ui;
    ui.Answer_Next(Answer::Cancel);  // should the read-only question come: another name
    Settings_File settings(dir_.File("RARUDADE.INI"), dir_.Path());
    Settings_File chooser_settings(dir_.File("chooser.ini"), dir_.Path());
    Full_Base_file chooser(ui, chooser_settings, nullptr, Choosers::Glossary_Save);
    std::optional<Viewer_Document> document = Viewer_Document::Open(ui, path, "en");
    if (!document) return "did not open";
    document->Delete(1);
    std::string current = path;
    ui.Choose_Next(std::nullopt);
    // Saving over the file in the unwritable folder must fail, keep the path unchanged, and report
    // "Permission denied" with the file's name.
    if (document->Close(ui, settings, chooser, current)) return "closed over an unwritable folder";
    if (current != path) return "the path moved to " + current;
    const Recorded_Message& said = ui.Messages().back();
    if (said.caption != Save_Failed_Caption ||
        said.text.find(shared + "/team") == std::string::npos ||
        said.text.find("Permission denied") == std::string::npos) {
      return "message: " + said.text;
    }
    if (document->Size() != Fruit_Entries.size() - 1) return "the change is gone";
    ui.Choose_Next(mine + "/team.glo");
    if (!document->Close(ui, settings, chooser, current)) return "not saved in my folder";
    if (current != mine + "/team.glo") return "saved as " + current;
    return {};
  });
  EXPECT_TRUE(child.started);
  EXPECT_EQ(child.signal, 0);
  EXPECT_EQ(child.report, "");
  // The parent then checks that the team's glossary is unchanged and that the user's copy is
  // condensed without the 10-byte apple line.
  EXPECT_EQ(Read_File(path), Fruit_Full) << "the team's glossary is as it was";
  std::string expected = Fruit_Condensed;
  expected.erase(expected.find("a\t apple\r\n"), 10);
  EXPECT_EQ(Read_File(mine + "/team.glo"), expected);
  EXPECT_EQ(std::filesystem::directory_iterator(shared)->path(), path) << "nothing left beside it";
}

// What a close left behind, for comparing a prepared close with the full
// sequence.
struct Close_Outcome {
  bool result = false;
  std::string path;                   // the name the close gave back
  std::string bytes;                  // of that file
  std::string original;               // of the file the document was opened from
  std::vector<std::string> messages;  // text, caption and flags of each
  std::vector<std::string> phases;    // of the close alone
  // The defaulted comparison compares every field, so tests copy the phases across to compare
  // everything else.
  bool operator==(const Close_Outcome&) const = default;
};

// Lets gtest print a whole outcome when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Close_Outcome& outcome) {
  out << "closed " << outcome.result << " as " << outcome.path << ", messages:";
  for (const std::string& message : outcome.messages) out << " [" << message << "]";
  out << ", phases:";
  for (const std::string& phase : outcome.phases) out << " [" << phase << "]";
  return out;
}

// The phases of the full sequence's rebuild, which a prepared close leaves out.
bool Rebuilt_At_Close(const Close_Outcome& outcome) {
  // The full sequence's rebuild shows the "Sorting the glossary" phase; a prepared close that
  // skips the rebuild does not show it.
  return std::find(outcome.phases.begin(), outcome.phases.end(), "Sorting the glossary") !=
         outcome.phases.end();
}

class ViewerDocumentPreparedClose : public ViewerDocument {
 protected:
  // Writes bytes to view.glo (and nothing beside it), opens it, preparing the
  // close in prepare_form or not at all, runs change on the document, then
  // before_close, and closes it with the settings ini.
  Close_Outcome Run(std::string_view bytes, std::optional<Write_Form> prepare_form,
                    std::string_view ini, const std::function<void(Viewer_Document&)>& change = {},
                    const std::function<void(Scripted_UI&)>& before_close = {}) {
    // Each run starts with neither file present; the read-only flag is cleared first in case an
    // earlier run set it.
    for (const std::string& name : {Path(), dir_.File("view2.glo")}) {
      if (File_Exists(name)) test::Set_Read_Only(name, false);
      std::filesystem::remove(name);
    }
    Write_File(Path(), bytes);
    const Settings_File settings = Settings(ini);
    Scripted_UI ui;
    // A fresh UI and chooser for each run, so its messages, answers and phases belong to this run
    // alone.
    Full_Base_file chooser(ui, chooser_settings_, nullptr, Choosers::Glossary_Save);
    Close_Outcome outcome;
    std::optional<Viewer_Document> document = Viewer_Document::Open(ui, Path(), "en", prepare_form);
    if (!document) throw std::runtime_error("the glossary did not open");
    if (change) change(*document);
    if (before_close) before_close(ui);
    // The phases recorded so far come from opening and from the change; only the ones after this
    // point are kept as the close's own.
    const std::size_t opening_phases = ui.Progress_Phases().size();
    outcome.path = Path();
    outcome.result = document->Close(ui, settings, chooser, outcome.path);
    outcome.bytes = Read_File(outcome.path);
    // Read after the close, so a close that moved to view2.glo still shows the untouched original
    // here.
    outcome.original = Read_File(Path());
    for (const Recorded_Message& message : ui.Messages()) {
      outcome.messages.push_back(message.text + " / " + message.caption + " / " +
                                 std::to_string(message.flags));
    }
    const std::vector<std::string> phases = ui.Progress_Phases();
    outcome.phases.assign(phases.begin() + static_cast<std::ptrdiff_t>(opening_phases),
                          phases.end());
    // Every answer queued by before_close must have been used by the close.
    EXPECT_EQ(ui.Unused_Answers(), 0u);
    return outcome;
  }
};

constexpr const char* Full_Settings = "[Customization]\nComments=1\n";

TEST_F(ViewerDocumentPreparedClose, StoresTheBytesOfTheFullSequenceOnceWhenNothingChanged) {
  const std::vector<std::string> glossaries = {
      Fruit_Full,
      Fruit_Condensed,
      // Comments, an unknown section, a repeated entry, an include, and line
      // ends of every kind without one at the end: the text saved is not the
      // file's bytes.
      "[Glossary fruit 9 3]\n; a comment\r[Note]\r\nx\ty\r\n[Phrases]\nty\tthank you\n"
      "{3 1} ty\tthank you\r\n2go\tto go\r\n[Words]\r\n{10} b\tbanana\ra\tapple\r\n"
      "{5} 1st\tfirst\r\n[end]\r\n[include common]",
  };
  for (const std::string& glossary : glossaries) {
    // Each prepared form matches the form the settings ask for: the empty INI with Condensed,
    // Full_Settings with Full.
    for (const auto& [ini, form] :
         {std::pair{"", Write_Form::Condensed}, std::pair{Full_Settings, Write_Form::Full}}) {
      SCOPED_TRACE(glossary + ini);
      const Close_Outcome full = Run(glossary, std::nullopt, ini);
      const Close_Outcome prepared = Run(glossary, form, ini);
      EXPECT_TRUE(Rebuilt_At_Close(full));
      EXPECT_FALSE(Rebuilt_At_Close(prepared)) << prepared;
      // Without a change, the prepared close shows only its saving phase and still gives the full
      // sequence's path, bytes and messages.
      EXPECT_EQ(prepared.phases, std::vector<std::string>{"Saving view.glo"});
      EXPECT_TRUE(full.messages.empty());
      // Everything but the close's own phases is the same.
      Close_Outcome same = prepared;
      same.phases = full.phases;
      EXPECT_EQ(same, full);
    }
  }
}

// A change, settings that differ from the prepared form, or a message from the builder make the
// prepared close run the full sequence, with the same outcome including phases.
TEST_F(ViewerDocumentPreparedClose, RunsTheFullSequenceAfterAChangeAnotherFormOrAMessage) {
  struct Case {
    const char* name;
    std::string glossary;
    std::optional<Write_Form> prepared;
    const char* ini;
    std::function<void(Viewer_Document&)> change;
    std::size_t messages;
  };
  const std::vector<Case> cases = {
      {"an entry deleted", Fruit_Full, Write_Form::Condensed, "",
       [](Viewer_Document& d) { d.Delete(1); }, 0},
      {"an entry added", Fruit_Full, Write_Form::Full, Full_Settings,
       [](Viewer_Document& d) { d.Add("ab", "about"); }, 0},
      {"an entry edited", Fruit_Condensed, Write_Form::Condensed, "",
       [](Viewer_Document& d) { d.Edit(2, "bn", "banana"); }, 0},
      {"the settings changed while the viewer was up",
       Fruit_Full,
       Write_Form::Condensed,
       Full_Settings,
       {},
       0},
      // The builder's empty-glossary message, once, as the full sequence shows it.
      {"no title, word or phrase",
       "x\r\n[include other.glo]\r\n[end]\r\n",
       Write_Form::Condensed,
       "",
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Close_Outcome full = Run(c.glossary, std::nullopt, c.ini, c.change);
    const Close_Outcome prepared = Run(c.glossary, c.prepared, c.ini, c.change);
    // In the empty-glossary case, the builder's message stands in for the rebuild phase as the
    // sign that the full sequence ran.
    EXPECT_TRUE(Rebuilt_At_Close(prepared) || c.messages > 0) << prepared;
    EXPECT_EQ(prepared, full);
    EXPECT_EQ(full.messages.size(), c.messages) << full;
  }
}

TEST_F(ViewerDocumentPreparedClose, AsksTheReadOnlyQuestionAsTheFullSequenceDoes) {
  for (const Answer answer : {Answer::Ok, Answer::Cancel}) {
    SCOPED_TRACE(answer == Answer::Ok ? "OK" : "Cancel");
    // The file is made read-only just before the close, after any preparation has run, and the
    // answer is queued for the close's question.
    const auto read_only = [answer, this](Scripted_UI& ui) {
      test::Set_Read_Only(Path(), true);
      ui.Answer_Next(answer);
    };
    const Close_Outcome full = Run(Fruit_Full, std::nullopt, "", {}, read_only);
    const Close_Outcome prepared = Run(Fruit_Full, Write_Form::Condensed, "", {}, read_only);
    EXPECT_FALSE(Rebuilt_At_Close(prepared));
    Close_Outcome same = prepared;
    same.phases = full.phases;
    EXPECT_EQ(same, full);
    ASSERT_EQ(full.messages.size(), 1u);
    // OK keeps the original name; Cancel saves under view2.glo.
    EXPECT_EQ(full.path, answer == Answer::Ok ? Path() : dir_.File("view2.glo"));
    EXPECT_EQ(full.bytes, Fruit_Condensed);
  }
}

TEST_F(ViewerDocumentPreparedClose, ADiskWithRoomForTheTextOnlyEndsAsTheFullSequence) {
  // The rebuilt full form does not fit, the saved text does: the text is
  // saved, and the rebuild says why it could not store its result.
  const auto limit = [](std::string_view text) {
    // The limit is created inside before_close, so it starts after opening and any preparation,
    // and lasts through the close until it is reset.
    return std::make_shared<test::File_Size_Limit>(text.size() + 10);
  };
  ASSERT_LT(Fruit_Condensed.size() + 10, Fruit_Full.size());
  std::shared_ptr<test::File_Size_Limit> full_limit;
  const Close_Outcome full = Run(Fruit_Condensed, std::nullopt, Full_Settings, {},
                                 [&](Scripted_UI&) { full_limit = limit(Fruit_Condensed); });
  // Lifting the limit before the next run lets that run's setup write its files.
  full_limit.reset();
  std::shared_ptr<test::File_Size_Limit> prepared_limit;
  const Close_Outcome prepared =
      Run(Fruit_Condensed, Write_Form::Full, Full_Settings, {},
          [&](Scripted_UI&) { prepared_limit = limit(Fruit_Condensed); });
  prepared_limit.reset();
  EXPECT_EQ(prepared, full);
  ASSERT_EQ(full.messages.size(), 1u);
  EXPECT_NE(full.messages[0].find("could not be rebuilt"), std::string::npos);
  EXPECT_EQ(full.bytes, Fruit_Condensed);
}

// The glossary is read-only for everyone and owned by the parent's user. The unprivileged child
// answers OK, but cannot make the file writable, and then cancels the chooser. The unprepared and
// the prepared open must give identical reports.
TEST_F(ViewerDocumentPreparedClose, AFileTheUserCannotMakeWritableGetsOneQuestionAsBefore) {
  // A read-only glossary of another user in a folder the user may write: OK
  // cannot make it writable, and the close says so after one question.
  Write_File(dir_.File("RARUDADE.INI"), "");
  using std::filesystem::perms;
  std::filesystem::permissions(dir_.Path(), perms::all);
  std::filesystem::permissions(dir_.File("RARUDADE.INI"), perms::all);
  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to become another user";
  std::vector<std::string> reports;
  for (const std::optional<Write_Form> prepare :
       {std::optional<Write_Form>{}, std::optional{Write_Form::Condensed}}) {
    Write_File(Path(), Fruit_Full);
    // Read permission only: the child can open the file, but nobody but its owner can change its
    // permissions.
    std::filesystem::permissions(Path(),
                                 perms::owner_read | perms::group_read | perms::others_read);
    const test::Child_Result child =
        test::Run_As_User(test::Nobody_Uid, test::Nobody_Gid, [&]() -> std::string {
          Scripted_UI ui;
          ui.Answer_Next(Answer::Ok);
          ui.Choose_Next(std::nullopt);
          Settings_File settings(dir_.File("RARUDADE.INI"), dir_.Path());
          Settings_File chooser_settings(dir_.File("chooser.ini"), dir_.Path());
          Full_Base_file chooser(ui, chooser_settings, nullptr, Choosers::Glossary_Save);
          std::optional<Viewer_Document> document =
              Viewer_Document::Open(ui, Path(), "en", prepare);
          if (!document) return "did not open";
          std::string path = Path();
          std::string report = document->Close(ui, settings, chooser, path) ? "closed" : "kept";
          report += " as " + path + ";";
          for (const Recorded_Message& message : ui.Messages()) report += " [" + message.text + "]";
          if (ui.Unused_Answers() != 0) report += " (an answer left)";
          return report;
        });
    EXPECT_TRUE(child.started);
    EXPECT_EQ(child.signal, 0);
    reports.push_back(child.report);
    EXPECT_EQ(Read_File(Path()), Fruit_Full);
  }
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_NE(reports[0].find("kept as " + Path()), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("read-only.\r\n"), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("cannot be saved as"), std::string::npos) << reports[0];
}

// The threads of this process.
std::size_t Thread_Count() {
  // On Linux /proc/self/task holds one entry per thread of the process.
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

// 200,000 phrase lines keep the preparation running when the document is destroyed. After the
// scope, the thread count must be back to where it was, the file unchanged and no message shown.
TEST_F(ViewerDocumentPreparedClose, ADocumentDestroyedUnclosedEndsItsPreparation) {
  // Large enough that the preparation still runs when the document goes.
  std::string glossary = "[Glossary big]\r\n[Phrases]\r\n";
  for (int i = 0; i < 200000; ++i) {
    glossary += "s" + std::to_string(i) + "\tphrase number " + std::to_string(i) + "\r\n";
  }
  glossary += "[end]\r\n";
  Write_File(Path(), glossary);
  const std::size_t threads = Thread_Count();
  bool was_running = false;
  {
    std::optional<Viewer_Document> document =
        Viewer_Document::Open(ui_, Path(), "en", Write_Form::Condensed);
    ASSERT_TRUE(document);
    was_running = document->Preparing_Close();
    // A move keeps one preparation running.
    Viewer_Document moved = std::move(*document);
    document.reset();
    EXPECT_EQ(moved.Preparing_Close(), was_running);
  }
  EXPECT_EQ(Thread_Count(), threads);
  EXPECT_TRUE(was_running) << "the glossary was prepared before the document went: too small";
  EXPECT_EQ(Read_File(Path()), glossary);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST(ViewerDocumentEditor, SuggestsSixInitials) {
  struct Case {
    std::string expansion;
    const char* short_form;
  };
  // Initials of the expansion's words, at most six. Only the first 31,950 characters are read:
  // with 31,948 letters and a blank, the b is character 31,950 and counts; one more letter pushes
  // it to 31,951 and it is dropped.
  const std::vector<Case> cases = {
      {"thank you very much", "tyvm"},
      {"3 little pigs", "n3lp"},
      {"one two three four five six seven eight", "ottffs"},
      {"", ""},
      // Only the first 31,950 characters count.
      {std::string(31948, 'a') + " b", "ab"},
      {std::string(31949, 'a') + " b", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expansion.substr(0, 40));
    EXPECT_EQ(Suggest_Short_Form(c.expansion), c.short_form);
  }
}

TEST(ViewerDocumentEditor, LineBreaksBecomeByte182) {
  // CRLF, LF and CR each become one byte 182. "\r\n\r\n" gives two, and a final "\n\r" also gives
  // two, because LF followed by CR is not one line break. A byte 182 already present is kept.
  EXPECT_EQ(Expansion_From_Memo("first line\r\nsecond line"), "first line\xB6second line");
  EXPECT_EQ(Expansion_From_Memo("a\nb\rc\r\n\r\nd\n\r"),
            "a\xB6"
            "b\xB6"
            "c\xB6\xB6"
            "d\xB6\xB6");
  EXPECT_EQ(Expansion_From_Memo("no break \xB6"), "no break \xB6");
}

}  // namespace
}  // namespace zz

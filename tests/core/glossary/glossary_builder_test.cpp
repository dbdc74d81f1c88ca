/*
 * Checks TGlossary, which collects titles, words, phrases and include names in memory; Write then
 * sorts, merges and writes them as a glossary file in full form. Add_Word and Add_Phrase return
 * false when an entry is refused. Add_Phrase takes the short form by reference and may rewrite it.
 * Written loads the file after a successful Write, and Between cuts the words or phrases block out
 * of those bytes so cases compare only that part. Errors and the read-only question go through the
 * scripted UI, which also supplies the queued answer.
 */
#include "glossary/glossary_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "io/file_io.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {


using test::Fruit_Full;
using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Set_Read_Only;
using test::Temp_Dir;
using test::Write_File;

// Bounds for the saturation test: sums past them must clamp instead of wrapping.
constexpr std::int32_t Int32_Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32_Min = std::numeric_limits<std::int32_t>::min();

// The bytes between the end of begin and the start of end in text.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t from = text.find(begin);
  if (from == std::string::npos) return "<no " + begin + ">";
  const std::size_t start = from + begin.size();
  // The search for end starts only after the first match of begin; a missing marker returns a
  // tagged string that makes the comparison fail visibly.
  const std::size_t to = text.find(end, start);
  if (to == std::string::npos) return "<no " + end + ">";
  return text.substr(start, to - start);
}

class GlossaryBuilder : public testing::Test {
 protected:
  // Writes the glossary and returns the file's bytes.
  std::string Written(TGlossary& glossary) {
    EXPECT_TRUE(glossary.Write());
    return Load_File(glossary.File_Name());
  }
  // The word lines of the written glossary.
  std::string Written_Words(TGlossary& glossary) {
    // Trace: "...apple\r\n\r\n[Phrases]" matches the end marker at the second CR LF, so the result
    // keeps the CR LF of the last word line, just as Lines does.
    return Between(Written(glossary), "[Words]\r\n\r\n", "\r\n[Phrases]\r\n");
  }
  // What the written glossary holds between "[Phrases]" and the blank line
  // before "[end]", blank lines of the groups included.
  std::string Written_Phrases(TGlossary& glossary) {
    return Between(Written(glossary), "[Phrases]\r\n", "\r\n[end]\r\n");
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
  std::string path_ = dir_.File("out.glo");
};

TEST_F(GlossaryBuilder, WritesTheFruitGlossaryByteForByte) {
  TGlossary glossary(ui_, path_);
  // Out of order on purpose: the builder sorts.
  std::string ty = "ty", gm = "gm", tyvm = "tyvm";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, tyvm, "thank you very much"));
  EXPECT_TRUE(glossary.Add_Word(10, "banana", "banana"));
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ty, "thank you"));
  EXPECT_TRUE(glossary.Add_Word(5, "apple", "apple"));
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, gm, "good morning"));
  // Add_Title(6, 5, "fruit") is written as "[Glossary fruit   5   6]": the second number comes
  // first in the header.
  EXPECT_TRUE(glossary.Add_Title(6, 5, "fruit"));

  EXPECT_EQ(Written(glossary), Fruit_Full);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(GlossaryBuilder, WritesTitlesAndIncludesInTheOrderAdded) {
  struct Case {
    const char* name;
    std::vector<std::string> titles;
    std::vector<std::string> includes;
    std::string bytes;
  } cases[] = {
      {"title only: no group lines after [Phrases]",
       {"fruit"},
       {},
       Lines({"[Glossary fruit   5   6]", "", "", "[Words]", "", "", "[Phrases]", "", "[end]", "",
              ""})},
      {"two titles, two includes, one of them empty",
       {"one", "two"},
       {"common", ""},
       Lines({"[Glossary one   5   6]", "[Glossary two   5   6]", "", "", "[Words]", "", "",
              "[Phrases]", "", "[end]", "", "", "[include common]", "", "[include ]", ""})},
  };
  // Titles come before [Words] and includes come after [end], each include followed by an empty
  // line; an empty include name still writes its line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGlossary glossary(ui_, path_);
    for (const std::string& title : c.titles) EXPECT_TRUE(glossary.Add_Title(6, 5, title));
    for (const std::string& name : c.includes) EXPECT_TRUE(glossary.Add_Include(name));
    EXPECT_EQ(Written(glossary), c.bytes);
  }
}

TEST_F(GlossaryBuilder, OrdersAndMergesWords) {
  struct Word {
    std::int32_t weight;
    std::string short_form;
    std::string word;
  };
  const std::string a260(260, 'a');
  const std::string e_acute = "\xE9";
  struct Case {
    const char* name;
    std::vector<Word> added;
    std::vector<std::string> lines;
  } cases[] = {
      {"repeated word adds its weights",
       {{5, "apple", "apple"}, {5, "apple", "apple"}, {5, "apple", "apple"}},
       {"{    15} a\tapple"}},
      {"ASCII case makes two entries, capital first",
       {{5, "apple", "apple"}, {7, "Apple", "Apple"}},
       {"{     7} a\tApple", "{     5} a\tapple"}},
      {"equal folded: upper-cased bytes decide, A (65) before A-umlaut (196)",
       {{5, "\xC4pple", "\xC4pple"}, {5, "apple", "apple"}},
       {"{     5} a\tapple", "{     5} a\t\xC4pple"}},
      {"accented capital files under its base letter",
       {{5, "\xC9", e_acute + "cole"}},
       {"{     5} e\t" + e_acute + "cole"}},
      {"the index letter comes first",
       {{5, "b", "apple"}, {5, "a", "zebra"}},
       {"{     5} a\tzebra", "{     5} b\tapple"}},
      {"folded words before bytes: e-acute a before eb",
       {{5, "e", "eb"}, {5, "e", e_acute + "a"}},
       {"{     5} e\t" + e_acute + "a", "{     5} e\teb"}},
      {"equal folded: upper-cased words decide before bytes, AA before A a-grave",
       {{5, "a", "A\xE0"}, {5, "a", "aa"}},
       {"{     5} a\taa", "{     5} a\tA\xE0"}},
      {"same letter, different short forms: one entry",
       {{5, "apple", "apple"}, {2, "\xC0", "apple"}},
       {"{     7} a\tapple"}},
      {"a prefix comes first",
       {{5, "a", "apple"}, {5, "a", "app"}},
       {"{     5} a\tapp", "{     5} a\tapple"}},
      {"folding stops after 260 characters, then F (70) before e-acute (233)",
       {{5, "a", a260 + "\xE9"}, {5, "a", a260 + "f"}},
       {"{     5} a\t" + a260 + "f", "{     5} a\t" + a260 + "\xE9"}},
      {"an empty short form gives no letter and sorts first",
       {{5, "b", "bee"}, {3, "", "x"}},
       {"{     3} \tx", "{     5} b\tbee"}},
      {"texts end at a 0 byte",
       {{5, std::string("a\0z", 3), std::string("ab\0cd", 5)}, {2, "a", "ab"}},
       {"{     7} a\tab"}},
  };
  // Across the cases, lines are ordered by index letter, then by the folded word, then by the
  // upper-cased word, then by raw bytes. Two adds merge and sum their weights when letter and word
  // match, whatever their short forms, so Word_Count counts merged entries. Trace: three adds of
  // weight 5 give "{    15}", right-aligned in six places.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TGlossary glossary(ui_, path_);
    for (const Word& w : c.added) EXPECT_TRUE(glossary.Add_Word(w.weight, w.short_form, w.word));
    EXPECT_EQ(glossary.Word_Count(), c.lines.size());
    EXPECT_EQ(Written_Words(glossary), Lines(c.lines));
  }
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(GlossaryBuilder, MergesPhrasesWithTheSameShortFormAndExpansion) {
  TGlossary glossary(ui_, path_);
  std::string ty = "ty";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ty, "thank you"));
  EXPECT_TRUE(glossary.Add_Phrase(0, 7, ty, "thank you"));
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ty, "thank you very much"));
  // Equal short form and expansion merge: weights 5 and 7 give 12. A different expansion stays a
  // separate phrase.
  EXPECT_EQ(glossary.Phrase_Count(), 2u);
  EXPECT_EQ(Written_Phrases(glossary), Lines({
                                           "",
                                           "{  12    36} ty\tthank you",
                                           "{   5    55} ty\tthank you very much",
                                           "",
                                       }));
}

TEST_F(GlossaryBuilder, KeepsEveryEntryOnOneLine) {
  // Texts from handheld databases may hold line breaks: each becomes the
  // pilcrow (byte 182), so no entry cuts its line or opens a section.
  TGlossary glossary(ui_, path_);
  std::string ty = "ty";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ty, "Dear Sir,\r\n[end]\nYours\rX"));
  EXPECT_TRUE(glossary.Add_Phrase(0, 2, ty, "Dear Sir,\n[end]\r\nYours\nX"));
  EXPECT_TRUE(glossary.Add_Word(5, "n", "new\r\nline"));
  EXPECT_EQ(glossary.Phrase_Count(), 1u) << "the same text once its breaks are marked";
  EXPECT_EQ(Written_Words(glossary), "{     5} n\tnew\xB6line\r\n");
  EXPECT_EQ(Written_Phrases(glossary),
            Lines({"", "{   7   119} ty\tDear Sir,\xB6[end]\xB6Yours\xB6X", ""}));
}

TEST_F(GlossaryBuilder, OrdersPhrasesByGroupOrByShortForm) {
  struct Case {
    Phrase_Order order;
    std::vector<std::string> lines;
  } cases[] = {
      {Phrase_Order::By_Group,
       {"", "{   5    15} abc\taaa", "{   5    15} abd\taaa", "{   5    15} abd\txyz",
        "{   5    15} abc\tzzz", ""}},
      {Phrase_Order::By_Short,
       {"", "{   5    15} abc\taaa", "{   5    15} abc\tzzz", "{   5    15} abd\taaa",
        "{   5    15} abd\txyz", ""}},
  };
  // The four phrases are equal in length and share a group. By_Group orders them by expansion and
  // then by short form; By_Short orders them by short form and then by expansion.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order == Phrase_Order::By_Group ? "by group" : "by short form");
    TGlossary glossary(ui_, path_, c.order);
    std::string abd = "abd", abc = "abc";
    glossary.Add_Phrase(0, 5, abd, "xyz");
    glossary.Add_Phrase(0, 5, abc, "zzz");
    glossary.Add_Phrase(0, 5, abc, "aaa");
    glossary.Add_Phrase(0, 5, abd, "aaa");
    EXPECT_EQ(Written_Phrases(glossary), Lines(c.lines));
  }
}

TEST_F(GlossaryBuilder, MovesLeadingDigitsOfTheCallersShortForm) {
  TGlossary glossary(ui_, path_);
  std::string short_form = "2go";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, short_form, "to go"));
  // Leading digits move to the end and the caller's string is rewritten, so a later "go2" merges
  // with it and the weights add to 6.
  EXPECT_EQ(short_form, "go2");
  std::string again = "go2";
  EXPECT_TRUE(glossary.Add_Phrase(0, 1, again, "to go"));
  EXPECT_EQ(glossary.Phrase_Count(), 1u);
  EXPECT_EQ(Written_Phrases(glossary), Lines({"", "{   6    24} go2\tto go", ""}));
}

TEST_F(GlossaryBuilder, WritesEachGroupShortestShortFormFirst) {
  TGlossary glossary(ui_, path_);
  const std::string cut_to_20 = "ab" + std::string(18, 'c') + "zzzzz";  // 25 characters
  const std::string twenty = "ab" + std::string(18, 'd');
  struct Phrase {
    std::string short_form;
    std::string expansion;
  } phrases[] = {
      {"abcd", "x"},     {"ab", "y"},     {"abc", "z"}, {twenty, "e1"},
      {cut_to_20, "e0"}, {"a", "w"},  // too short to be written, but a group of its own
      {"", "v"},                      // first in order: no blank line before it
      {"b\xE9", "u"},    {"b\xE9t", "t"},
  };
  // Groups follow the first two characters of the short form. Within group "ab", shorter short
  // forms come first, and short forms are cut to 20 characters as written.
  for (Phrase& p : phrases) EXPECT_TRUE(glossary.Add_Phrase(0, 5, p.short_form, p.expansion));

  EXPECT_EQ(Written_Phrases(glossary), Lines({
                                           "",  // ends the group of the empty short form
                                           "",  // ends the group "a"
                                           "{   5     5} ab\ty",
                                           "{   5     5} abc\tz",
                                           "{   5     5} abcd\tx",
                                           // both 20 characters as written, in phrase order
                                           "{   5    10} " + cut_to_20.substr(0, 20) + "\te0",
                                           "{   5    10} " + twenty + "\te1",
                                           "",
                                           "{   5     5} b\xE9\tu",
                                           "{   5     5} b\xE9t\tt",
                                           "",
                                       }));
}

TEST_F(GlossaryBuilder, KeepsTwentyThousandPhrasesOfOneGroup) {
  TGlossary glossary(ui_, path_);
  std::string ab = "ab";
  // The group "ab" gets 20,001 phrases; only the first 20,000 in order, 100000 to 119999, are
  // written, and the next group still follows after its empty line.
  for (int i = 0; i <= 20000; ++i) {
    std::string expansion = std::to_string(100000 + i);  // in order of i
    EXPECT_TRUE(glossary.Add_Phrase(0, 5, ab, expansion));
  }
  std::string ac = "ac";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ac, "next group"));

  const std::string phrases = Written_Phrases(glossary);
  EXPECT_NE(phrases.find("} ab\t119999\r\n"), std::string::npos);
  EXPECT_EQ(phrases.find("} ab\t120000\r"), std::string::npos);
  std::size_t ab_lines = 0;
  for (std::size_t at = phrases.find("} ab\t"); at != std::string::npos;
       at = phrases.find("} ab\t", at + 1)) {
    ++ab_lines;
  }
  EXPECT_EQ(ab_lines, 20000u);
  EXPECT_NE(phrases.find("\r\n\r\n{   5    20} ac\tnext group\r\n\r\n"), std::string::npos);
}

TEST_F(GlossaryBuilder, RefusesToWriteAGlossaryWithoutTitlesWordsOrPhrases) {
  TGlossary glossary(ui_, path_);
  // An include alone is not enough: Write refuses with an error and creates no file.
  EXPECT_TRUE(glossary.Add_Include("common"));
  EXPECT_FALSE(glossary.Write());
  EXPECT_FALSE(File_Exists(path_));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, path_ + " is not a glossary file or is empty.");
  EXPECT_EQ(ui_.Messages()[0].caption, "Attempt to open Glossary fails");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error);
}

TEST_F(GlossaryBuilder, SaturatesWeightsThatAddUp) {
  TGlossary glossary(ui_, path_);
  glossary.Add_Word(Int32_Max - 1, "u", "up");
  glossary.Add_Word(5, "u", "up");
  glossary.Add_Word(Int32_Min + 1, "d", "down");
  glossary.Add_Word(-5, "d", "down");
  std::string ty = "ty";
  glossary.Add_Phrase(Int32_Max, Int32_Max, ty, "thank you");
  glossary.Add_Phrase(Int32_Max, Int32_Max, ty, "thank you");
  glossary.Add_Title(6, 5, "limits");

  // Trace: Int32_Max-1 plus 5 clamps at 2147483647, and Int32_Min+1 plus -5 clamps at Int32_Min,
  // which is written unsigned as 2147483648; the phrase weight stays at Int32_Max, and its second
  // column tops out at 999999.
  const std::string bytes = Written(glossary);
  // Word weights are written unsigned.
  EXPECT_EQ(Between(bytes, "[Words]\r\n\r\n", "\r\n[Phrases]"),
            Lines({"{2147483648} d\tdown", "{2147483647} u\tup"}));
  EXPECT_EQ(Between(bytes, "[Phrases]\r\n", "\r\n[end]"),
            Lines({"", "{2147483647 999999} ty\tthank you", ""}));
}

TEST_F(GlossaryBuilder, AsksAboutAReadOnlyFileAtWrite) {
  struct Case {
    Answer answer;
    std::string stored_as;
    bool old_kept;
  } cases[] = {
      {Answer::Ok, "out.glo", false},
      {Answer::Cancel, "out2.glo", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored_as);
    // A fresh folder per case, because the Ok case writes over the read-only file.
    Temp_Dir dir;
    Scripted_UI ui;
    const std::string path = dir.File("out.glo");
    Write_File(path, "old");
    Set_Read_Only(path, true);
    TGlossary glossary(ui, path);
    glossary.Add_Title(6, 5, "new");
    ui.Answer_Next(c.answer);

    EXPECT_TRUE(glossary.Write());
    // File_Name reports where the bytes went: the original path after Ok, out2.glo after Cancel.
    EXPECT_EQ(glossary.File_Name(), dir.File(c.stored_as));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].caption, "Save the file");
    EXPECT_EQ(Read_File(dir.File(c.stored_as)).substr(0, 14), "[Glossary new ");
    EXPECT_EQ(Read_File(path) == "old", c.old_kept);
  }
}

TEST_F(GlossaryBuilder, PassesAStoreFailureToTheCaller) {
  const std::string path = dir_.File("missing/out.glo");
  TGlossary glossary(ui_, path);
  glossary.Add_Title(6, 5, "fruit");
  // A missing folder makes the store throw out of Write with no message, and File_Name is left
  // unchanged.
  EXPECT_THROW(glossary.Write(), EInOutError);
  EXPECT_EQ(glossary.File_Name(), path);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(GlossaryBuilder, RefusesTheWordBeyondTwoMillionButStillMerges) {
  TGlossary glossary(ui_, path_);
  // Five letters counting up from aaaaa: word order is the order of i.
  auto word = [](std::size_t i) {
    std::string text(5, 'a');
    // Writes i in base 26 into five letters, last letter lowest: word(0) is "aaaaa" and word(27)
    // is "aaabb", so word order follows i.
    for (std::size_t at = 5; at-- > 0; i /= 26) text[at] = static_cast<char>('a' + i % 26);
    return text;
  };
  for (std::size_t i = 0; i < TGlossary::Max_Entries; ++i) {
    const std::string w = word(i);
    ASSERT_TRUE(glossary.Add_Word(5, w, w));
  }
  EXPECT_TRUE(ui_.Messages().empty());

  const std::string refused = word(TGlossary::Max_Entries);
  // The entry past Max_Entries is refused, and exactly one error message is shown.
  EXPECT_FALSE(glossary.Add_Word(5, refused, refused));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text,
            path_ + "The word sections of the glossary contain too many words.");
  EXPECT_EQ(ui_.Messages()[0].caption, "Attempt to open Glossary fails");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error);

  // Merging into an existing entry still works at the limit: "aaaaa" gains weight 7, giving 12,
  // with no further message.
  EXPECT_TRUE(glossary.Add_Word(7, "a", "aaaaa"));
  std::string ty = "ty";
  EXPECT_TRUE(glossary.Add_Phrase(0, 5, ty, "thank you"));
  EXPECT_EQ(glossary.Word_Count(), TGlossary::Max_Entries);
  EXPECT_EQ(ui_.Messages().size(), 1u);

  const std::string words = Written_Words(glossary);
  EXPECT_EQ(words.substr(0, 18), "{    12} a\taaaaa\r\n");
  EXPECT_EQ(words.find(refused), std::string::npos);
  // All words are five letters long and weights are six wide, so every line has the same 18 bytes
  // and the total size proves the count.
  EXPECT_EQ(words.size(), TGlossary::Max_Entries * std::string("{     5} a\taaaaa\r\n").size());
}

TEST_F(GlossaryBuilder, RefusesThePhraseBeyondTwoMillionButStillMerges) {
  TGlossary glossary(ui_, path_);
  // 676 two-letter groups of about 2,959 phrases each, well under the 20,000
  // that a group writes; the expansion is the phrase's number.
  auto short_form = [](std::size_t i) {
    // The first letter comes from i % 26 and the second from i / 26 % 26: i = 27 gives "bb", and i
    // = 676 wraps back to "aa".
    return std::string{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
  };
  for (std::size_t i = 0; i < TGlossary::Max_Entries; ++i) {
    std::string s = short_form(i);
    ASSERT_TRUE(glossary.Add_Phrase(0, 5, s, std::to_string(i)));
  }
  EXPECT_TRUE(ui_.Messages().empty());

  std::string refused = short_form(TGlossary::Max_Entries);
  EXPECT_FALSE(glossary.Add_Phrase(0, 5, refused, std::to_string(TGlossary::Max_Entries)));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text,
            path_ + "The word sections of the glossary contain too many words.");
  EXPECT_EQ(ui_.Messages()[0].caption, "Attempt to open Glossary fails");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error);

  std::string first = short_form(0);
  // short_form(0) is "aa"; adding weight 7 to its phrase "0" merges with the existing 5.
  EXPECT_TRUE(glossary.Add_Phrase(0, 7, first, "0"));
  EXPECT_TRUE(glossary.Add_Word(5, "a", "apple"));
  EXPECT_EQ(glossary.Phrase_Count(), TGlossary::Max_Entries);
  EXPECT_EQ(ui_.Messages().size(), 1u);

  const std::string phrases = Written_Phrases(glossary);
  EXPECT_EQ(phrases.find("\t" + std::to_string(TGlossary::Max_Entries) + "\r\n"),
            std::string::npos);
  std::size_t lines = 0;
  // Each phrase line follows a CR LF and opens with a brace, while group empty lines do not, so
  // counting "\r\n{" counts the written phrases.
  for (std::size_t at = phrases.find("\r\n{"); at != std::string::npos;
       at = phrases.find("\r\n{", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, TGlossary::Max_Entries);
  // The merged phrase carries both weights.
  const std::size_t merged = phrases.find("} aa\t0\r\n");
  ASSERT_NE(merged, std::string::npos);
  // rfind goes back to the line's opening brace, whose first five bytes show the merged weight 12.
  EXPECT_EQ(phrases.substr(phrases.rfind('{', merged), 5), "{  12");
}

}  // namespace
}  // namespace zz

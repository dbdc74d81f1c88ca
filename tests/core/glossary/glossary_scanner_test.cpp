/*
 * Checks Scan_Glossary, which cuts glossary bytes into lines, hands each line to the Scan_Handlers
 * method picked by the line's kind and the open section, and returns whether the input ended
 * properly. Recorder turns every handler call into a string, so a test can compare the whole
 * sequence of calls. Thrower and Weight_Setter derive from Recorder: one throws from a chosen
 * handler, the other changes the Scan_Context that all handlers share during one scan. The Scan
 * helper always scans under "/g/fruit.glo", so every expected message caption names that path.
 */
#include "glossary/glossary_scanner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/scripted_ui.h"

namespace zz {
namespace {

using test::Scripted_UI;

// Records every handler call as "<handler> <what it got>".
class Recorder : public Scan_Handlers {
 public:
  // Each handler call appends one entry here, in the order the scanner made the calls, such as
  // "words [Words]" followed by "word 5/0 a|apple".
  std::vector<std::string> calls;

  void On_Title(Scan_Context&, std::string_view line) override { Add("title", line); }
  void On_Words(Scan_Context&, std::string_view line) override { Add("words", line); }
  void On_Phrases(Scan_Context&, std::string_view line) override { Add("phrases", line); }
  void On_End(Scan_Context&, std::string_view line) override { Add("end", line); }
  void On_Other(Scan_Context&, std::string_view line) override { Add("other", line); }
  void On_Include(Scan_Context&, std::string_view line) override { Add("include", line); }
  void On_Word(Scan_Context&, const Entry_Line& entry) override { Add("word", Entry(entry)); }
  void On_Phrase(Scan_Context&, const Entry_Line& entry) override { Add("phrase", Entry(entry)); }

 private:
  // Weight 5, savings 30, short form "gm" and text "good morning" give "5/30 gm|good morning", the
  // form the expected calls use.
  static std::string Entry(const Entry_Line& entry) {
    return std::to_string(entry.weight) + "/" + std::to_string(entry.savings) + " " +
           std::string(entry.short_form) + "|" + std::string(entry.text);
  }
  void Add(const char* handler, std::string_view what) {
    calls.push_back(std::string(handler) + " " + std::string(what));
  }
};

// When Scan is given its own handlers, its local Recorder receives no calls, so calls comes back
// empty and the test reads the handler's own record instead.
struct Scan_Result {
  bool ok;
  std::vector<std::string> calls;
};

// Each call gets a fresh Scan_Context and, unless told otherwise, Condenser_Digit_Limits.
Scan_Result Scan(Scripted_UI& ui, std::string bytes, Scan_Handlers* handlers = nullptr,
                 const Digit_Limits& limits = Condenser_Digit_Limits) {
  Recorder recorder;
  Scan_Context context;
  const bool ok = Scan_Glossary(ui, std::move(bytes), "/g/fruit.glo",
                                handlers ? *handlers : recorder, limits, context);
  return {ok, recorder.calls};
}

using Calls = std::vector<std::string>;

// The end of input sets ok. Input that ends in an end or include line succeeds, and so does input
// with an empty line at its end. Input that is empty, or that ends in an other line, an entry line
// or a section header, fails. None of these cases raises a message. The empty line that closes the
// input reaches no handler, while earlier empty lines go to On_Other.
TEST(GlossaryScanner, HandsEveryLineToItsHandler) {
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    Calls calls;
  };
  // A last entry line with no empty line after it is handed over twice, first to On_Word and then
  // to On_Other. Headers match in any letter case and in each listed spelling, but only with
  // nothing after the bracket. A brace prefix with a bad number turns the whole line into an other
  // line.
  const std::vector<Case> cases = {
      {"empty input", "", false, {}},
      {"builder's ending", "[end]\r\n\r\n\r\n", true, {"end [end]", "other "}},
      {"end line without line end",
       "[Glossary x]\r\n[end]",
       true,
       {"title [Glossary x]", "end [end]"}},
      {"end line with CR LF", "[end]\r\n", true, {"end [end]"}},
      {"include line last", "[include common]", true, {"include [include common]"}},
      {"other line last", "hello\r\n", false, {"other hello"}},
      {"other line then empty line", "hello\r\n\r\n", true, {"other hello"}},
      {"title spellings",
       "[GlossaryBook\r\n[GLOSSARY x]\r\n\r\n",
       true,
       {"title [GlossaryBook", "title [GLOSSARY x]"}},
      {"include needs its blank",
       "[include\r\n[INCLUDE x]\r\n\r\n",
       true,
       {"other [include", "include [INCLUDE x]"}},
      {"header spellings",
       "[WORDS]\r\n[Fullwords]\r\n[TUPLES]\r\n[phrases]\r\n\r\n",
       true,
       {"words [WORDS]", "words [Fullwords]", "phrases [TUPLES]", "phrases [phrases]"}},
      {"header with a trailing blank is an other line",
       "[Words] \r\na\tapple\r\n\r\n",
       true,
       {"other [Words] ", "other a\tapple"}},
      {"entries, blank lines and bad lines in sections",
       "[Words]\r\n\r\n{     5} a\tapple\r\n{7}apple pie\r\na\t\r\napple\r\n"
       "[Phrases]\r\n{   5    30} gm\tgood morning\r\n{5} ty\tthank you\r\n"
       "{5 12x} ty\tthank you\r\n2go\tto go\r\n\r\n[end]\r\n",
       true,
       {"words [Words]", "other ", "word 5/0 a|apple", "word 7/0 apple|pie", "other a\t",
        "other apple", "phrases [Phrases]", "phrase 5/30 gm|good morning",
        "phrase 5/0 ty|thank you", "other {5 12x} ty\tthank you", "other 2go\tto go", "other ",
        "end [end]"}},
      {"a line beginning with [ ends the section",
       "[Words]\r\na\tapple\r\n[Note]\r\nb\tbanana\r\n\r\n",
       true,
       {"words [Words]", "word 5/0 a|apple", "other [Note]", "other b\tbanana"}},
      {"entry outside any section", "a\tapple\r\n\r\n", true, {"other a\tapple"}},
      {"last entry line without empty line after",
       "[Words]\r\na\tapple\r\n",
       false,
       {"words [Words]", "word 5/0 a|apple", "other a\tapple"}},
      {"last line of a section empty",
       "[Words]\r\na\tapple\r\n\r\n",
       true,
       {"words [Words]", "word 5/0 a|apple"}},
      {"section header last",
       "[Words]\r\na\tapple\r\n[Phrases]\r\n",
       false,
       {"words [Words]", "word 5/0 a|apple", "phrases [Phrases]"}},
      {"section header alone without line end", "[tuples]", false, {"phrases [tuples]"}},
  };
  // A fresh Scripted_UI per case keeps one case's messages out of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scripted_UI ui;
    Scan_Result result = Scan(ui, c.bytes);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.calls, c.calls);
    EXPECT_TRUE(ui.Messages().empty());
  }
}

// A title as the last line fails with this one fixed message, whether or not CR LF follows it and
// even after an end line. The title still reaches On_Title first.
TEST(GlossaryScanner, TitleAsLastLineFailsWithItsMessage) {
  struct Case {
    std::string bytes;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {"[Glossary fruit   5   6]", {"title [Glossary fruit   5   6]"}},
      {"[Glossary fruit   5   6]\r\n", {"title [Glossary fruit   5   6]"}},
      {"[end]\r\n[Glossary fruit]\r\n", {"end [end]", "title [Glossary fruit]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Scripted_UI ui;
    Scan_Result result = Scan(ui, c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.calls, c.calls);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, "Error after Glossary Title");
    EXPECT_EQ(ui.Messages()[0].caption, "Condensing Glossary /g/fruit.glo");
    EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Warning | Mb::Ok);
  }
}

// 15,999 plus 4,001 gives a 20,000-character line, which must come through one On_Other call with
// its text unchanged.
TEST(GlossaryScanner, LongLinesArriveWhole) {
  const std::string line = std::string(15999, 'x') + std::string(4001, 'y');
  Scripted_UI ui;
  Scan_Result result = Scan(ui, line + "\r\n\r\n");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.calls, (Calls{"other " + line}));
}

// Throws from the handler named by where, after recording like Recorder.
class Thrower : public Recorder {
 public:
  // Std throws std::runtime_error, Glossary throws Glossary_Error, and Not_Std throws an int,
  // which is no std::exception.
  enum class Kind { Std, Glossary, Not_Std };
  Thrower(std::string where, Kind kind) : where_(std::move(where)), kind_(kind) {}

  void On_Title(Scan_Context& c, std::string_view line) override {
    Recorder::On_Title(c, line);
    Maybe_Throw("title");
  }
  void On_Word(Scan_Context& c, const Entry_Line& entry) override {
    Recorder::On_Word(c, entry);
    Maybe_Throw("word");
  }
  void On_Phrase(Scan_Context& c, const Entry_Line& entry) override {
    Recorder::On_Phrase(c, entry);
    Maybe_Throw("phrase");
  }
  void On_Other(Scan_Context& c, std::string_view line) override {
    Recorder::On_Other(c, line);
    Maybe_Throw("other");
  }

 private:
  // Throws only when handler matches the name given to the constructor. The call is already
  // recorded by then, so the throwing call counts among the calls.
  void Maybe_Throw(const char* handler) const {
    if (where_ != handler) return;
    switch (kind_) {
      case Kind::Std:
        throw std::runtime_error("out of memory");
      case Kind::Glossary:
        throw Glossary_Error("Too many titles");
      case Kind::Not_Std:
        throw 42;
    }
  }
  std::string where_;
  Kind kind_;
};

// The glossary makes eight calls: title, Words header, two words, Phrases header, two phrases and
// the other line "bad". So a throw from the first word stops at call 3, from the first phrase at
// 6, and from "bad" at 8. Inside a section, either exception type becomes that section's fixed
// message. A Glossary_Error from the title shows its own text.
TEST(GlossaryScanner, ExceptionsInASectionBecomeTheSectionsError) {
  const std::string glossary =
      "[Glossary fruit]\r\n[Words]\r\na\tapple\r\nb\tbanana\r\n[Phrases]\r\n"
      "gm\tgood morning\r\nty\tthank you\r\nbad\r\n\r\n";
  struct Case {
    const char* where;
    Thrower::Kind kind;
    std::string message;
    std::size_t calls;  // handler calls before the scan ended
  };
  const std::vector<Case> cases = {
      {"word", Thrower::Kind::Std, "Error in Word Section", 3},
      {"word", Thrower::Kind::Glossary, "Error in Word Section", 3},
      {"phrase", Thrower::Kind::Std, "Error in Phrase Section", 6},
      {"other", Thrower::Kind::Std, "Error in Phrase Section", 8},
      {"title", Thrower::Kind::Glossary, "Too many titles", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + " " + c.message);
    Scripted_UI ui;
    Thrower thrower(c.where, c.kind);
    EXPECT_FALSE(Scan(ui, glossary, &thrower).ok);
    EXPECT_EQ(thrower.calls.size(), c.calls);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, c.message);
    EXPECT_EQ(ui.Messages()[0].caption, "Condensing Glossary /g/fruit.glo");
    EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Warning | Mb::Ok);
  }
}

// A std::runtime_error from the title, outside any section, and an int from inside a section both
// leave Scan_Glossary unchanged and raise no message.
TEST(GlossaryScanner, OtherExceptionsPassToTheCaller) {
  const std::string glossary = "[Glossary fruit]\r\n[Words]\r\na\tapple\r\n\r\n";
  Scripted_UI ui;
  Thrower outside_section("title", Thrower::Kind::Std);
  EXPECT_THROW(Scan(ui, glossary, &outside_section), std::runtime_error);
  Thrower not_std("word", Thrower::Kind::Not_Std);
  EXPECT_THROW(Scan(ui, glossary, &not_std), int);
  EXPECT_TRUE(ui.Messages().empty());
}

// Sets the default weight to 9 at every title line, as the loader does.
class Weight_Setter : public Recorder {
 public:
  void On_Title(Scan_Context& context, std::string_view line) override {
    Recorder::On_Title(context, line);
    context.default_weight = 9;
  }
};

// The word before the title gets 5, not the 1 stored beforehand, and the word after the title gets
// the 9 the handler set.
TEST(GlossaryScanner, EntriesWithoutWeightTakeTheContextsDefault) {
  Scripted_UI ui;
  Weight_Setter setter;
  Scan_Context context;
  context.default_weight = 1;  // the scan starts every run at 5
  ASSERT_TRUE(Scan_Glossary(ui,
                            "[Words]\r\na\tapple\r\n[Glossary x]\r\n[Words]\r\nb\tbanana\r\n\r\n",
                            "p", setter, Condenser_Digit_Limits, context));
  EXPECT_EQ(setter.calls, (Calls{"words [Words]", "word 5/0 a|apple", "title [Glossary x]",
                                 "words [Words]", "word 9/0 b|banana"}));
}

// Limits {3, 2, 2} read 123, 12 and 34. With {2, 1, 1} those numbers have too many digits and are
// not read, yet both lines still arrive as entries with weight 5 and savings 0.
TEST(GlossaryScanner, ReadsNumbersWithTheGivenDigitLimits) {
  const std::string glossary =
      "[Words]\r\n{123} a\tapple\r\n[Phrases]\r\n{12 34} gm\tgood morning\r\n\r\n";
  struct Case {
    Digit_Limits limits;
    Calls entries;
  };
  const std::vector<Case> cases = {
      {{3, 2, 2}, {"word 123/0 a|apple", "phrase 12/34 gm|good morning"}},
      {{2, 1, 1}, {"word 5/0 a|apple", "phrase 5/0 gm|good morning"}},
  };
  for (const Case& c : cases) {
    Scripted_UI ui;
    Recorder recorder;
    Scan_Context context;
    ASSERT_TRUE(Scan_Glossary(ui, glossary, "p", recorder, c.limits, context));
    // calls[0] and calls[2] are the section headers, so indexes 1 and 3 hold the word and the
    // phrase.
    EXPECT_EQ(recorder.calls[1], c.entries[0]);
    EXPECT_EQ(recorder.calls[3], c.entries[1]);
  }
}

}  // namespace
}  // namespace zz

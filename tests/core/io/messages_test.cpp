/*
 * Checks the message helpers against Scripted_UI, which records each shown message with its text,
 * caption, flags and owner, and answers questions from a queue. Texts come from numeric string
 * ids. Join_Name_Message places a file name before or after a text and shortens long names by
 * whole characters, and Busy_Scope marks the cursor on entry and again when it ends.
 */
#include "io/messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "io/string_table.h"
#include "support/scripted_ui.h"

namespace zz {
namespace {

using test::Scripted_UI;

TEST(Messages, FileErrorPutsTheNameAfterTheTextUnderTheCaption) {
  Scripted_UI ui;
  Show_File_Error(ui, "/home/u/fruit.glo", 210);
  ASSERT_EQ(ui.Messages().size(), 1u);
  const auto& m = ui.Messages()[0];
  EXPECT_EQ(m.text, "Error in file: /home/u/fruit.glo");
  EXPECT_EQ(m.caption, "Opening File Fails");
  EXPECT_EQ(m.flags, Mb::Icon_Warning | Mb::Ok);
  EXPECT_EQ(m.owner, nullptr);
}

TEST(Messages, NameAndTextAreJoinedWithoutSeparatorInTheOrderGiven) {
  Scripted_UI ui;
  int owner = 0;
  // Show_Message_Name puts the text before the name, and Show_Name_Message puts the name first.
  // Neither adds a space, so any separator must come from the text itself.
  Show_Message_Name(ui, &owner, 252, "fruit.glo", Mb::Icon_Error, 250);
  Show_Name_Message(ui, &owner, "fruit.glo", 251, Mb::Icon_Error, 250);
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[0].text, "Cannot find file: fruit.glo");
  EXPECT_EQ(ui.Messages()[1].text, "fruit.glo is not a glossary file or is empty.");
  EXPECT_EQ(ui.Messages()[1].caption, "Attempt to open Glossary fails");
  EXPECT_EQ(ui.Messages()[1].owner, &owner);
  EXPECT_EQ(ui.Messages()[1].flags, Mb::Icon_Error);
}

TEST(Messages, ALongNameIsCutSoTheMessageKeeps1038Characters) {
  const std::string name(2000, 'n');
  const std::string text(40, 't');
  std::string joined = Join_Name_Message(name, text, true);
  // The 2000-character name is cut to 995 characters plus "...". With the 40-character text the
  // message comes to 995 + 3 + 40 = 1038.
  EXPECT_EQ(joined, std::string(995, 'n') + "..." + text);
  EXPECT_EQ(Join_Name_Message(name, text, false), text + std::string(995, 'n') + "...");

  // The largest message that needs no cut has 1,039 characters.
  EXPECT_EQ(Join_Name_Message(std::string(999, 'n'), text, true).size(), 1039u);
  // A 999-character name gives 999 + 40 = 1039 and is kept whole. A 1000-character name gives
  // 1040, so it is cut to 995 + 3 + 40 = 1038, which is shorter than the largest uncut message.
  EXPECT_EQ(Join_Name_Message(std::string(1000, 'n'), text, true).size(), 1038u);
}

TEST(Messages, TheCutCountsCharactersAndNeverSplitsOne) {
  // "é" is two bytes in UTF-8 but one character of the name.
  std::string name;
  // The name is 1000 two-byte characters, or 2000 bytes. The cut counts characters, so it keeps
  // 995 whole characters (1990 bytes) and never half of one.
  for (int i = 0; i < 1000; ++i) name += "\xC3\xA9";
  std::string joined = Join_Name_Message(name, std::string(40, 't'), true);
  std::string expected;
  for (int i = 0; i < 995; ++i) expected += "\xC3\xA9";
  EXPECT_EQ(joined, expected + "..." + std::string(40, 't'));
}

TEST(Messages, IdsWithoutTextShowAnEmptyBox) {
  Scripted_UI ui;
  // Ids with no text give an empty text and caption, yet the box is still shown and returns Ok.
  EXPECT_EQ(Show_Id_Message(ui, nullptr, 190, 189, Mb::Icon_Warning), Answer::Ok);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "");
  EXPECT_EQ(ui.Messages()[0].caption, "");
}

TEST(Messages, AQuestionReturnsTheAnswerGiven) {
  Scripted_UI ui;
  // Answers are used in the order they were queued, one per question.
  ui.Answer_Next(Answer::Yes);
  ui.Answer_Next(Answer::No);
  EXPECT_EQ(Show_Message(ui, nullptr, "q", "c", Mb::Icon_Warning | Mb::Yes_No), Answer::Yes);
  EXPECT_EQ(Show_Message(ui, nullptr, "q", "c", Mb::Icon_Warning | Mb::Yes_No), Answer::No);
}

TEST(Messages, TheArrowCursorComesBackOnEveryPath) {
  Scripted_UI ui;
  { Busy_Scope busy(ui); }
  try {
    Busy_Scope busy(ui);
    throw std::runtime_error("fails");
  } catch (const std::runtime_error&) {
  }
  // Each scope adds one mark on entry and one when destroyed. The trace must be the same for a
  // normal end and for unwinding from an exception.
  EXPECT_EQ(ui.Cursor_Trace(), "BABA");
}

}  // namespace
}  // namespace zz

/*
 * Scripted_UI records every message and dialog and answers questions and dialogs from queues
 * filled beforehand, failing the test when a queue runs out; the free functions then check the
 * recorded progress and messages.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace zz::test {

Answer Scripted_UI::Message_Box(Owner owner, std::string_view text, std::string_view caption,
                                unsigned flags) {
  messages_.push_back({owner, std::string(text), std::string(caption), flags});
  // Non-questions take nothing from the queue and give Ok.
  if (!Is_Question(flags)) return Answer::Ok;
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return Unasked_Answer(flags);
  }
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

Answer Scripted_UI::Detailed_Message_Box(Owner owner, std::string_view text,
                                         std::string_view caption, unsigned flags,
                                         std::string_view detail) {
  const Answer answer = Message_Box(owner, text, caption, flags);
  // Message_Box records and answers; the detail is then added to that record.
  messages_.back().detail = detail;
  return answer;
}

std::optional<File_Choice> Scripted_UI::Choose_File(const File_Dialog& dialog) {
  dialogs_.push_back(dialog);
  if (file_choices_.empty()) {
    ADD_FAILURE() << "unexpected file dialog: " << dialog.title;
    return std::nullopt;
  }
  std::optional<std::string> path = file_choices_.front();
  file_choices_.pop_front();
  // A queued nullopt acts as a cancelled dialog; a queued path comes back with 1 as its second
  // field.
  if (!path) return std::nullopt;
  return File_Choice{*path, 1};
}

std::optional<std::string> Scripted_UI::Choose_Directory(const Folder_Dialog& dialog) {
  folder_dialogs_.push_back(dialog);
  if (folder_choices_.empty()) {
    ADD_FAILURE() << "unexpected folder browser: " << dialog.title;
    return std::nullopt;
  }
  std::optional<std::string> folder = folder_choices_.front();
  folder_choices_.pop_front();
  return folder;
}

// Each call appends a letter, so "BA" means busy, then arrow.
void Scripted_UI::Busy_Cursor() { cursors_ += 'B'; }
void Scripted_UI::Arrow_Cursor() { cursors_ += 'A'; }

std::vector<std::string> Scripted_UI::Progress_Phases() const {
  std::vector<std::string> phases;
  bool open = false;
  for (const Recorded_Progress& call : progress_) {
    // A phase is counted only once the previous call reached 1; load 0, 0.5, 1 then save 0, 1
    // gives load, save.
    if (!open) phases.push_back(call.phase);
    open = call.fraction < 1.0;
  }
  return phases;
}

void Expect_Sound_Progress(const Scripted_UI& ui) {
  const Recorded_Progress* open = nullptr;
  for (const Recorded_Progress& call : ui.Progress_Calls()) {
    SCOPED_TRACE(call.phase + " at " + std::to_string(call.fraction));
    if (open == nullptr) {
      EXPECT_EQ(call.fraction, 0.0) << "a phase starts at 0";
    } else {
      EXPECT_EQ(call.phase, open->phase) << "a phase ends before the next starts";
      EXPECT_GE(call.fraction, open->fraction) << "fractions rise";
    }
    EXPECT_GE(call.fraction, 0.0);
    EXPECT_LE(call.fraction, 1.0);
    // A call below 1 keeps its phase open for the next call; reaching 1 closes it.
    open = call.fraction < 1.0 ? &call : nullptr;
  }
  EXPECT_EQ(open, nullptr) << "the last phase ends at 1";
}

void Expect_One_Message(const Scripted_UI& ui, std::string_view text, std::string_view caption,
                        unsigned flags) {
  // ASSERT returns here on a wrong count, so [0] below is never read from an empty list.
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, text);
  EXPECT_EQ(ui.Messages()[0].caption, caption);
  EXPECT_EQ(ui.Messages()[0].flags, flags);
}

}  // namespace zz::test

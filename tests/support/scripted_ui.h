// A User_Interface for tests: records every message and cursor change, and
// answers questions from a script given in advance.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "io/messages.h"

namespace zz::test {

struct Recorded_Message {
  Owner owner;
  std::string text;
  std::string caption;
  unsigned flags;
  std::string detail{};  // given with Detailed_Message_Box
};

struct Recorded_Progress {
  std::string phase;
  double fraction;
};

class Scripted_UI : public User_Interface {
 public:
  // Queues the answer to the next question (OK and Cancel, or Yes and No).
  void Answer_Next(Answer answer) { answers_.push_back(answer); }
  // Queues the outcome of the next file dialog: a path to confirm, or
  // nullopt to cancel it.
  void Choose_Next(std::optional<std::string> path) { file_choices_.push_back(std::move(path)); }
  // Queues the outcome of the next folder browser: a folder, or nullopt to
  // cancel it.
  void Choose_Folder_Next(std::optional<std::string> folder) {
    folder_choices_.push_back(std::move(folder));
  }

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override;
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override;
  void Busy_Cursor() override;
  void Arrow_Cursor() override;
  std::optional<File_Choice> Choose_File(const File_Dialog& dialog) override;
  std::optional<std::string> Choose_Directory(const Folder_Dialog& dialog) override;
  void Update_Windows() override { ++updates_; }
  void Progress(std::string_view phase, double fraction) override {
    progress_.push_back({std::string(phase), fraction});
  }

  const std::vector<Recorded_Message>& Messages() const { return messages_; }
  // The cursor changes in order: 'B' for busy, 'A' for arrow.
  const std::string& Cursor_Trace() const { return cursors_; }
  // Answers queued but never asked for.
  std::size_t Unused_Answers() const { return answers_.size(); }
  // The file dialogs shown, in order.
  const std::vector<File_Dialog>& Dialogs() const { return dialogs_; }
  // The folder browsers shown, in order.
  const std::vector<Folder_Dialog>& Folder_Dialogs() const { return folder_dialogs_; }
  // File choices queued but never asked for.
  std::size_t Unused_Choices() const { return file_choices_.size(); }
  int Updates() const { return updates_; }
  // The progress calls, in order.
  const std::vector<Recorded_Progress>& Progress_Calls() const { return progress_; }
  // The phases reported, in order, once each time one starts.
  std::vector<std::string> Progress_Phases() const;

 private:
  std::vector<Recorded_Message> messages_;
  std::deque<Answer> answers_;
  std::string cursors_;
  std::vector<File_Dialog> dialogs_;
  std::deque<std::optional<std::string>> file_choices_;
  std::vector<Folder_Dialog> folder_dialogs_;
  std::deque<std::optional<std::string>> folder_choices_;
  int updates_ = 0;
  std::vector<Recorded_Progress> progress_;
};

// Expects ui to have shown exactly one message, with this text, caption and
// flags.
void Expect_One_Message(const Scripted_UI& ui, std::string_view text, std::string_view caption,
                        unsigned flags);

// Expects the progress calls of ui to be sound: every phase starts at 0, its
// fractions rise (never fall) and stay below 1 until a call with 1 ends it,
// and one phase ends before the next starts.
void Expect_Sound_Progress(const Scripted_UI& ui);

}  // namespace zz::test

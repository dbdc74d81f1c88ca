// A User_Interface for tests: records every message and cursor change, and
// answers questions from a script given in advance.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/messages.h"

namespace zz::test {

struct Recorded_Message {
  Owner owner;
  std::string text;
  std::string caption;
  unsigned flags;
};

class Scripted_UI : public User_Interface {
 public:
  // Queues the answer to the next Yes/No question.
  void Answer_Next(Answer answer) { answers_.push_back(answer); }

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override;
  void Busy_Cursor() override;
  void Arrow_Cursor() override;

  const std::vector<Recorded_Message>& Messages() const { return messages_; }
  // The cursor changes in order: 'B' for busy, 'A' for arrow.
  const std::string& Cursor_Trace() const { return cursors_; }
  // Answers queued but never asked for.
  std::size_t Unused_Answers() const { return answers_.size(); }

 private:
  std::vector<Recorded_Message> messages_;
  std::deque<Answer> answers_;
  std::string cursors_;
};

}  // namespace zz::test

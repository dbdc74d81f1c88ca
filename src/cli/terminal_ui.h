// The command-line tool's User_Interface: every message box becomes
// "Caption: text" on standard error (followed by its detail, if any), and a question is asked on
// the terminal when there is one.
#pragma once

#include <iosfwd>
#include <optional>

#include "core/messages.h"

namespace zz::cli {

class Terminal_UI : public User_Interface {
 public:
  // Questions: `always_yes` answers OK (or Yes) to every question (--yes);
  // otherwise a question is asked on `in` when `interactive` ("Type OK or
  // Cancel (Enter: Cancel): "), and answered as a front end that cannot ask
  // (Cancel, or No) when not.
  Terminal_UI(std::istream& in, std::ostream& err, bool interactive, bool always_yes)
      : in_(in), err_(err), interactive_(interactive), always_yes_(always_yes) {}

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override;
  // The message, then its detail (the file and the reason) on a line of its
  // own: "zz-convert: DETAIL".
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override;
  void Busy_Cursor() override {}
  void Arrow_Cursor() override {}

  // The number of messages shown so far.
  int Messages_Shown() const { return messages_; }

 private:
  std::istream& in_;
  std::ostream& err_;
  bool interactive_;
  bool always_yes_;
  int messages_ = 0;
};

}  // namespace zz::cli

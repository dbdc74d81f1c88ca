// The command-line tool's User_Interface: every message box becomes
// "Caption: text" on standard error (followed by its detail, if any), and a question is asked on
// the terminal when there is one.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "io/messages.h"

namespace zz::cli {

class Terminal_UI : public User_Interface {
 public:
  // The time, for the progress line.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Questions: `always_yes` answers OK (or Yes) to every question (--yes);
  // otherwise a question is asked on `in` when `interactive` ("Type OK or
  // Cancel (Enter: Cancel): "), and answered as a front end that cannot ask
  // (Cancel, or No) when not.
  // Progress: shown on `err` only when `progress_terminal` (it is a terminal);
  // `clock` tells the time (the steady clock when empty).
  Terminal_UI(std::istream& in, std::ostream& err, bool interactive, bool always_yes,
              bool progress_terminal = false, Clock clock = {});

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override;
  // The message, then its detail (the file and the reason) on a line of its
  // own: "zz-convert: DETAIL".
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override;
  // The busy state only bounds the progress line: its end clears the line.
  void Busy_Cursor() override { ++busy_depth_; }
  void Arrow_Cursor() override;

  // On a progress terminal, once the work has lasted Progress_Delay: one line
  // "PHASE  42%", redrawn with a carriage return when the percentage changes
  // (at most every Progress_Redraw) or the phase does, and cleared when the
  // phase ends, the busy state ends or a message comes. Nothing otherwise.
  void Progress(std::string_view phase, double fraction) override;

  static constexpr std::chrono::milliseconds Progress_Delay{500};
  static constexpr std::chrono::milliseconds Progress_Redraw{100};
  // The most characters of a phase the line shows, so that it fits a terminal
  // of 80 columns and the carriage return finds its start.
  static constexpr std::size_t Progress_Phase_Width = 70;

  // The number of messages shown so far.
  int Messages_Shown() const { return messages_; }

 private:
  std::istream& in_;
  std::ostream& err_;
  bool interactive_;
  bool always_yes_;
  int messages_ = 0;

  // Clears the progress line, if one is drawn; and, with end_work, starts
  // the wait of Progress_Delay anew for the next progress.
  void Clear_Progress(bool end_work);

  bool progress_terminal_;
  Clock clock_;
  int busy_depth_ = 0;
  bool working_ = false;  // a progress came since the work began
  std::chrono::steady_clock::time_point work_start_{};
  std::chrono::steady_clock::time_point drawn_at_{};
  bool drawn_ = false;
  std::string drawn_phase_;
  int drawn_percent_ = -1;
  std::size_t drawn_width_ = 0;  // in characters
};

}  // namespace zz::cli

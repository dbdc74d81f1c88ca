/*
 * Shows messages on the error stream as "Caption: text" and answers questions from the input
 * stream, from --yes, or with the unasked answer when there is no terminal. Progress is drawn as
 * one line that is redrawn in place, and it shares its state with messages and busy states. A
 * message clears the line and ends the current work, and so does leaving the outermost busy state.
 * Progress shows only on a terminal and only after Progress_Delay has passed since the work began.
 */
#include "cli/terminal_ui.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <string>

#include "text/cp1252.h"

namespace zz::cli {

namespace {

// Message texts carry CR LF line ends; a terminal wants LF.
std::string Terminal_Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // A CR LF pair becomes one LF, and a lone CR also becomes LF; for example, "a\r\nb\rc"
      // becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') continue;
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

enum class Reply { Accept, Refuse, Unknown };

// A typed answer, in any letter case: OK or yes (and their first letters)
// accept, Cancel or no (and theirs) and an empty line refuse. Both spellings
// are taken for either question, so that `yes | zz-convert ...` still works.
Reply Reply_Of(std::string_view reply) {
  std::string word;
  for (const char c : reply) {
    // Spaces, tabs and CR are dropped wherever they occur, so " Y e s\r" is read as "yes".
    if (c != ' ' && c != '\t' && c != '\r') {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (word == "ok" || word == "o" || word == "yes" || word == "y") return Reply::Accept;
  if (word.empty() || word == "cancel" || word == "c" || word == "no" || word == "n") {
    return Reply::Refuse;
  }
  return Reply::Unknown;
}

}  // namespace

Terminal_UI::Terminal_UI(std::istream& in, std::ostream& err, bool interactive, bool always_yes,
                         bool progress_terminal, Clock clock)
    : in_(in),
      err_(err),
      interactive_(interactive),
      always_yes_(always_yes),
      progress_terminal_(progress_terminal),
      clock_(clock ? std::move(clock) : Clock(&std::chrono::steady_clock::now)) {}

void Terminal_UI::Arrow_Cursor() {
  // An unmatched call is ignored, so the depth never goes below zero.
  if (busy_depth_ == 0) return;
  if (--busy_depth_ == 0) Clear_Progress(true);
}

void Terminal_UI::Clear_Progress(bool end_work) {
  if (drawn_) {
    // The drawn line is overwritten with spaces and the cursor goes back to the start of the line.
    err_ << '\r' << std::string(drawn_width_, ' ') << '\r' << std::flush;
    drawn_ = false;
  }
  if (end_work) working_ = false;
}

void Terminal_UI::Progress(std::string_view phase, double fraction) {
  if (!progress_terminal_) return;
  const auto now = clock_();
  // The first call of a piece of work starts its timing, and the time is measured from then.
  if (!working_) {
    working_ = true;
    work_start_ = now;
  }
  if (fraction >= 1.0) {
    // Work outside a busy state ends with its phase.
    Clear_Progress(busy_depth_ == 0);
    return;
  }
  // Work that is done within Progress_Delay never draws a line.
  if (now - work_start_ < Progress_Delay) return;
  // The percentage is capped at 99, so a line never shows 100%; for example, 0.456 shows as 45.
  const int percent = std::clamp(static_cast<int>(fraction * 100.0), 0, 99);
  // A redraw is skipped when the phase is the same and either the percentage is unchanged or
  // Progress_Redraw has not yet passed since the last draw.
  if (drawn_ && phase == drawn_phase_ &&
      (percent == drawn_percent_ || now - drawn_at_ < Progress_Redraw)) {
    return;
  }
  const std::string_view shown = Utf8_Prefix(phase, Progress_Phase_Width);
  const std::size_t phase_width = Utf8_Length(shown);
  std::string line(shown);
  line += "  " + std::to_string(percent) + "%";
  // The width counts the phase's UTF-8 characters, two spaces, the digits and the percent sign;
  // for example, "Sorting" at 7% gives 7+2+1+1 = 11.
  const std::size_t width = phase_width + 2 + std::to_string(percent).size() + 1;
  err_ << '\r' << line;
  // What is left of a longer line before.
  if (drawn_ && drawn_width_ > width) err_ << std::string(drawn_width_ - width, ' ');
  err_ << std::flush;
  // The widest line drawn is kept, so that Clear_Progress blanks all of it.
  drawn_width_ = drawn_ ? std::max(width, drawn_width_) : width;
  drawn_ = true;
  drawn_at_ = now;
  drawn_phase_ = std::string(phase);
  drawn_percent_ = percent;
}

Answer Terminal_UI::Message_Box(Owner owner, std::string_view text, std::string_view caption,
                                unsigned flags) {
  return Detailed_Message_Box(owner, text, caption, flags, {});
}

Answer Terminal_UI::Detailed_Message_Box(Owner, std::string_view text, std::string_view caption,
                                         unsigned flags, std::string_view detail) {
  // The progress line is cleared first so that the message does not run into it.
  Clear_Progress(true);
  ++messages_;
  err_ << caption << ": " << Terminal_Text(text) << '\n';
  if (!detail.empty()) err_ << "zz-convert: " << Terminal_Text(detail) << '\n';
  if (!Is_Question(flags)) return Answer::Ok;
  const bool ok_cancel = (flags & Mb::Button_Mask) == Mb::Ok_Cancel;
  // The names of the buttons, as the question's own text uses them.
  const char* const accept = ok_cancel ? "OK" : "yes";
  const char* const refuse = ok_cancel ? "Cancel" : "no";
  const Answer accepted = ok_cancel ? Answer::Ok : Answer::Yes;
  // --yes is checked before interactivity, so it answers even at a terminal.
  if (always_yes_) {
    err_ << "Answered " << accept << " (--yes).\n";
    return accepted;
  }
  if (!interactive_) {
    err_ << "Answered " << refuse << " (no terminal to ask; --yes answers " << accept << ").\n";
    return Unasked_Answer(flags);
  }
  for (;;) {
    err_ << "Type " << accept << " or " << refuse << " (Enter: " << refuse << "): " << std::flush;
    std::string reply;
    // When input ends, the question gets the unasked answer.
    if (!std::getline(in_, reply)) {
      err_ << '\n';
      return Unasked_Answer(flags);
    }
    switch (Reply_Of(reply)) {
      case Reply::Accept:
        return accepted;
      case Reply::Refuse:
        return Unasked_Answer(flags);
      // An unrecognised reply makes the question be asked again.
      case Reply::Unknown:
        break;
    }
  }
}

}  // namespace zz::cli

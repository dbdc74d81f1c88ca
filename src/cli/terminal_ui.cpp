#include "cli/terminal_ui.h"

#include <cctype>
#include <istream>
#include <ostream>
#include <string>

namespace zz::cli {

namespace {

// Message texts carry CR LF line ends; a terminal wants LF.
std::string Terminal_Text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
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

Answer Terminal_UI::Message_Box(Owner owner, std::string_view text, std::string_view caption,
                                unsigned flags) {
  return Detailed_Message_Box(owner, text, caption, flags, {});
}

Answer Terminal_UI::Detailed_Message_Box(Owner, std::string_view text, std::string_view caption,
                                         unsigned flags, std::string_view detail) {
  ++messages_;
  err_ << caption << ": " << Terminal_Text(text) << '\n';
  if (!detail.empty()) err_ << "zz-convert: " << Terminal_Text(detail) << '\n';
  if (!Is_Question(flags)) return Answer::Ok;
  const bool ok_cancel = (flags & Mb::Button_Mask) == Mb::Ok_Cancel;
  // The names of the buttons, as the question's own text uses them.
  const char* const accept = ok_cancel ? "OK" : "yes";
  const char* const refuse = ok_cancel ? "Cancel" : "no";
  const Answer accepted = ok_cancel ? Answer::Ok : Answer::Yes;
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
    if (!std::getline(in_, reply)) {
      err_ << '\n';
      return Unasked_Answer(flags);
    }
    switch (Reply_Of(reply)) {
      case Reply::Accept:
        return accepted;
      case Reply::Refuse:
        return Unasked_Answer(flags);
      case Reply::Unknown:
        break;
    }
  }
}

}  // namespace zz::cli

#include "cli/terminal_ui.h"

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
  if ((flags & Mb::Button_Mask) != Mb::Yes_No) return Answer::Ok;
  // The question's own text speaks of OK and Cancel; on a terminal, Yes is OK.
  if (always_yes_) {
    err_ << "Answered yes (--yes).\n";
    return Answer::Yes;
  }
  if (!interactive_) {
    err_ << "Answered no (no terminal to ask; --yes answers yes).\n";
    return Answer::No;
  }
  for (;;) {
    err_ << "[y/N] " << std::flush;
    std::string reply;
    if (!std::getline(in_, reply)) {
      err_ << '\n';
      return Answer::No;
    }
    if (reply == "y" || reply == "Y" || reply == "yes") return Answer::Yes;
    if (reply.empty() || reply == "n" || reply == "N" || reply == "no") return Answer::No;
  }
}

}  // namespace zz::cli

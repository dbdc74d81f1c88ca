#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace zz::test {

Answer Scripted_UI::Message_Box(Owner owner, std::string_view text, std::string_view caption,
                                unsigned flags) {
  messages_.push_back({owner, std::string(text), std::string(caption), flags});
  if ((flags & Mb::Button_Mask) != Mb::Yes_No) return Answer::Ok;
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected question: " << text;
    return Answer::No;
  }
  Answer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

void Scripted_UI::Busy_Cursor() { cursors_ += 'B'; }
void Scripted_UI::Arrow_Cursor() { cursors_ += 'A'; }

}  // namespace zz::test

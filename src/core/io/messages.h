// Messages to the person at the keyboard.
//
// The core never shows a window itself. Everything it has to tell or ask goes
// through a User_Interface: the desktop program implements it with dialogs, the
// command-line tool with lines on standard error, the tests with a recorder
// that answers from a script. On top of that interface sit the message
// operations every other module uses: plain messages, messages whose text and
// caption come from the string table, and the two that join a name with a
// string-table text.
//
// Texts handed to a User_Interface are UTF-8. String-table texts are ASCII;
// file names are the platform's own (UTF-8 on Linux); a caller that puts
// glossary content (Windows-1252) into a message converts it first (cp1252.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zz {

// The window a message belongs to; nullptr for none. Front ends map it to
// their own window type.
using Owner = const void*;

// Icons and buttons of a message box, with the values of the classic
// message-box flags. Combine one icon with one button set.
namespace Mb {
inline constexpr unsigned Ok = 0;             // one OK button
inline constexpr unsigned Ok_Cancel = 1;      // OK and Cancel buttons
inline constexpr unsigned Yes_No = 4;         // Yes and No buttons
inline constexpr unsigned Icon_Error = 16;    // the error (stop) icon
inline constexpr unsigned Icon_Warning = 48;  // the warning (exclamation) icon
inline constexpr unsigned Icon_Mask = 0xF0;
inline constexpr unsigned Button_Mask = 0x0F;
}  // namespace Mb

// The button the person pressed, with the classic answer values.
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Whether flags ask a question (OK and Cancel, or Yes and No) rather than
// show a message with one OK button.
inline bool Is_Question(unsigned flags) { return (flags & Mb::Button_Mask) != Mb::Ok; }

// The answer of a front end that cannot ask: Cancel for OK and Cancel, No for
// Yes and No, Ok for a message.
inline Answer Unasked_Answer(unsigned flags) {
  switch (flags & Mb::Button_Mask) {
    case Mb::Ok_Cancel:
      return Answer::Cancel;
    case Mb::Yes_No:
      return Answer::No;
    default:
      return Answer::Ok;
  }
}

// One entry of a file dialog's list of file types.
struct File_Filter {
  std::string description;  // "Glossary Files (*.glo)"
  std::string patterns;     // "*.GLO", or several separated by ";"
};

// A standard open or save dialog, as a file chooser asks for it.
struct File_Dialog {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  Owner owner = nullptr;
  std::string title;
  std::vector<File_Filter> filters;
  int filter_index = 1;           // 1-based, into filters
  std::string folder;             // where the dialog starts
  std::string file_name;          // what the file-name box shows
  std::string default_extension;  // appended to a name typed without one ("glo")
  // Open: the file must exist. Save: ask before replacing an existing file.
};

// The outcome of a confirmed file dialog.
struct File_Choice {
  std::string path;  // the full path
  int filter_index = 1;
};

// The platform's folder browser, as the folder chooser asks for it.
struct Folder_Dialog {
  Owner owner = nullptr;
  std::string title;    // "Choose a Folder"
  std::string caption;  // "Select Folder", where the platform shows one
  std::string folder;   // where the browser starts, selected
};

// What the core needs from a front end. Every message box is modal: nothing
// else of the program reacts while it is up.
class User_Interface {
 public:
  virtual ~User_Interface() = default;

  // Shows text under caption with the icon and buttons of flags; returns the
  // button pressed. A front end that cannot ask gives Unasked_Answer(flags).
  virtual Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                             unsigned flags) = 0;

  // Message_Box with a detail that the front end may offer beside the text,
  // such as the file and the system's reason behind a failure ("PATH: No space
  // left on device"). By default the detail is left out.
  virtual Answer Detailed_Message_Box(Owner owner, std::string_view text,
                                      std::string_view caption, unsigned flags,
                                      std::string_view detail) {
    static_cast<void>(detail);
    return Message_Box(owner, text, caption, flags);
  }

  // The busy state of long operations, and its end. Use Busy_Scope.
  virtual void Busy_Cursor() = 0;
  virtual void Arrow_Cursor() = 0;

  // Shows a file dialog; nullopt when the person cancels it. A front end
  // without dialogs cancels.
  virtual std::optional<File_Choice> Choose_File(const File_Dialog& dialog);

  // Shows the folder browser; the chosen folder, or nullopt when the person
  // cancels it. A front end without dialogs cancels.
  virtual std::optional<std::string> Choose_Directory(const Folder_Dialog& dialog);

  // Redraws the program's windows at once (after a dialog closed, before a
  // long conversion starts). Nothing for a front end without windows.
  virtual void Update_Windows() {}

  // How far one phase of long work has come: phase is a short text a person
  // understands ("Reading words.txt"), fraction the share done, 0 to 1. A call
  // with fraction 1 ends the phase. Phases follow one another, never nest.
  // Called at most every few thousand entries (Progress_Phase); by default
  // nothing is shown.
  virtual void Progress(std::string_view phase, double fraction) {
    static_cast<void>(phase);
    static_cast<void>(fraction);
  }
};

// A front end without a person: shows nothing, answers every question as a
// front end that cannot ask (Cancel, or No). For steps run as a check.
class Quiet_UI : public User_Interface {
 public:
  Answer Message_Box(Owner, std::string_view, std::string_view, unsigned flags) override {
    return Unasked_Answer(flags);
  }
  void Busy_Cursor() override {}
  void Arrow_Cursor() override {}
};

// A front end that hands every call on to another one: the base of the front
// ends through which a step watches or changes a few calls and passes on the
// rest.
class Forwarding_UI : public User_Interface {
 public:
  explicit Forwarding_UI(User_Interface& ui) : ui_(ui) {}

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    return ui_.Message_Box(owner, text, caption, flags);
  }
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override {
    return ui_.Detailed_Message_Box(owner, text, caption, flags, detail);
  }
  void Busy_Cursor() override { ui_.Busy_Cursor(); }
  void Arrow_Cursor() override { ui_.Arrow_Cursor(); }
  std::optional<File_Choice> Choose_File(const File_Dialog& dialog) override {
    return ui_.Choose_File(dialog);
  }
  std::optional<std::string> Choose_Directory(const Folder_Dialog& dialog) override {
    return ui_.Choose_Directory(dialog);
  }
  void Update_Windows() override { ui_.Update_Windows(); }
  void Progress(std::string_view phase, double fraction) override { ui_.Progress(phase, fraction); }

 protected:
  // The front end the calls go on to.
  User_Interface& Next() const { return ui_; }

 private:
  User_Interface& ui_;
};

// Hands every call on and counts the message boxes shown, so that a caller
// learns whether a step that failed said why (the glossary scanner shows a
// message exactly when an error stopped the scan).
class Counting_UI : public Forwarding_UI {
 public:
  using Forwarding_UI::Forwarding_UI;

  Answer Message_Box(Owner owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    ++messages_;
    return Forwarding_UI::Message_Box(owner, text, caption, flags);
  }
  Answer Detailed_Message_Box(Owner owner, std::string_view text, std::string_view caption,
                              unsigned flags, std::string_view detail) override {
    ++messages_;
    return Forwarding_UI::Detailed_Message_Box(owner, text, caption, flags, detail);
  }

  int Messages() const { return messages_; }

 private:
  int messages_ = 0;
};

// Shows the busy cursor for its lifetime and the arrow cursor again on every
// path out of the scope, exceptions included.
class Busy_Scope {
 public:
  explicit Busy_Scope(User_Interface& ui) : ui_(ui) { ui_.Busy_Cursor(); }
  ~Busy_Scope() { ui_.Arrow_Cursor(); }
  Busy_Scope(const Busy_Scope&) = delete;
  Busy_Scope& operator=(const Busy_Scope&) = delete;

 private:
  User_Interface& ui_;
};

// How often long work reports its progress: after this many bytes of input
// read, or this many entries handled, since the last report.
inline constexpr std::uint64_t Progress_Bytes_Step = 256 * 1024;
inline constexpr std::uint64_t Progress_Entries_Step = 4096;

// One phase of long work over total units (bytes or entries): reports 0 when
// it starts, the share done as it goes (at most once every step units), and
// ends the phase with 1 on every path out of the scope, exceptions included.
// Reached is an inline comparison, cheap enough for every line or entry.
class Progress_Phase {
 public:
  Progress_Phase(User_Interface& ui, std::string phase, std::uint64_t total, std::uint64_t step);
  ~Progress_Phase() { ui_.Progress(phase_, 1.0); }
  Progress_Phase(const Progress_Phase&) = delete;
  Progress_Phase& operator=(const Progress_Phase&) = delete;

  // done units of total are done (done never goes back). The end of the work
  // is the scope's end: done = total reports nothing.
  void Reached(std::uint64_t done) {
    if (done >= next_) Report(done);
  }

 private:
  void Report(std::uint64_t done);

  User_Interface& ui_;
  std::string phase_;
  std::uint64_t total_;
  std::uint64_t step_;
  std::uint64_t next_;
};

// The text of a phase that works on a file: verb, a space and the file's name
// without its folder ("Reading words.txt" for "/home/ann/words.txt").
std::string Progress_Text(std::string_view verb, std::string_view path);

// Capacities of the string-table loads, terminator included: a loaded text has
// at most capacity - 1 characters.
inline constexpr std::size_t Message_Capacity = 1040;
inline constexpr std::size_t Caption_Capacity = 260;
inline constexpr std::size_t Hint_Capacity = 255;

// Shows a message box with the given text and caption; returns the answer.
Answer Show_Message(User_Interface& ui, Owner owner, std::string_view text,
                    std::string_view caption, unsigned flags);

// "Error in file: " and the file name, under the string-table caption
// caption_id, with the warning icon and no owner.
void Show_File_Error(User_Interface& ui, std::string_view file_name, int caption_id);

// Text and caption both from the string table.
Answer Show_Id_Message(User_Interface& ui, Owner owner, int text_id, int caption_id,
                       unsigned flags);

// The name followed by the string-table text text_id. A message that would
// reach 1,040 characters keeps only the start of the name, followed by "...".
void Show_Name_Message(User_Interface& ui, Owner owner, std::string_view name, int text_id,
                       unsigned flags, int caption_id);

// The string-table text text_id followed by the name; cut as Show_Name_Message.
void Show_Message_Name(User_Interface& ui, Owner owner, int text_id, std::string_view name,
                       unsigned flags, int caption_id);

// The message text of Show_Name_Message (name_first) or Show_Message_Name:
// lengths are counted in characters, so a cut never splits a UTF-8 sequence.
std::string Join_Name_Message(std::string_view name, std::string_view text, bool name_first);

}  // namespace zz

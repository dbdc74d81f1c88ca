/*
 * Shows the program's messages through a User_Interface. Texts and captions are loaded by number
 * from the string table, a file name is joined to a message and cut to fit, and Progress_Phase
 * reports the share of a job done. Every message box goes out through Message_Box.
 */
#include "io/messages.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "io/string_table.h"
#include "text/cp1252.h"

namespace zz {

namespace {

// The string-table number of the text that opens a file error; Show_File_Error appends the file
// name to it.
constexpr int File_Error_Text = 202;  // "Error in file: "

}  // namespace

// An interface that overrides neither chooser answers that nothing was chosen.
std::optional<File_Choice> User_Interface::Choose_File(const File_Dialog&) { return std::nullopt; }

std::optional<std::string> User_Interface::Choose_Directory(const Folder_Dialog&) {
  return std::nullopt;
}

Answer Show_Message(User_Interface& ui, Owner owner, std::string_view text,
                    std::string_view caption, unsigned flags) {
  return ui.Message_Box(owner, text, caption, flags);
}

void Show_File_Error(User_Interface& ui, std::string_view file_name, int caption_id) {
  std::string text = Load_String(File_Error_Text, Message_Capacity);
  text += file_name;
  ui.Message_Box(nullptr, text, Load_String(caption_id, Caption_Capacity),
                 Mb::Icon_Warning | Mb::Ok);
}

Answer Show_Id_Message(User_Interface& ui, Owner owner, int text_id, int caption_id,
                       unsigned flags) {
  return ui.Message_Box(owner, Load_String(text_id, Message_Capacity),
                        Load_String(caption_id, Caption_Capacity), flags);
}

std::string Join_Name_Message(std::string_view name, std::string_view text, bool name_first) {
  std::size_t text_length = Utf8_Length(text);
  std::string cut_name;
  // Example, with Message_Capacity taken as 256 and a text of 50 characters (as Utf8_Length counts
  // them): a name of 206 or more is cut to 201 characters plus "...", 254 in all.
  if (Utf8_Length(name) + text_length < Message_Capacity) {
    cut_name = name;
  } else {
    // Room for the text, the "..." and the terminator of the message buffer.
    std::size_t keep = Message_Capacity > text_length + 5 ? Message_Capacity - text_length - 5 : 0;
    // When the text alone leaves no room, keep is 0 and the name becomes just "...".
    cut_name = Utf8_Prefix(name, keep);
    cut_name += "...";
  }
  return name_first ? cut_name + std::string(text) : std::string(text) + cut_name;
}

void Show_Name_Message(User_Interface& ui, Owner owner, std::string_view name, int text_id,
                       unsigned flags, int caption_id) {
  ui.Message_Box(owner, Join_Name_Message(name, Load_String(text_id, Message_Capacity), true),
                 Load_String(caption_id, Caption_Capacity), flags);
}

void Show_Message_Name(User_Interface& ui, Owner owner, int text_id, std::string_view name,
                       unsigned flags, int caption_id) {
  ui.Message_Box(owner, Join_Name_Message(name, Load_String(text_id, Message_Capacity), false),
                 Load_String(caption_id, Caption_Capacity), flags);
}

// A step of 0 is raised to 1, so next_ always lies past the count last reported; the first report
// is due at step_.
Progress_Phase::Progress_Phase(User_Interface& ui, std::string phase, std::uint64_t total,
                               std::uint64_t step)
    : ui_(ui),
      phase_(std::move(phase)),
      total_(total),
      step_(std::max<std::uint64_t>(step, 1)),
      next_(step_) {
  ui_.Progress(phase_, 0.0);
}

void Progress_Phase::Report(std::uint64_t done) {
  // At or past total, no fraction above 1 is shown and next_ is pushed to the largest value.
  if (done >= total_) {
    // Nothing more to tell before the end.
    next_ = std::numeric_limits<std::uint64_t>::max();
    return;
  }
  next_ = done + step_;
  // Example: total 1000 and done 250 show 0.25, and the next report is due at 250 + step_.
  ui_.Progress(phase_, static_cast<double>(done) / static_cast<double>(total_));
}

std::string Progress_Text(std::string_view verb, std::string_view path) {
  // Only the part after the last '/' is shown: "Reading" and "/a/b.pdb" give "Reading b.pdb".
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string text(verb);
  text += ' ';
  text += name;
  return text;
}

}  // namespace zz

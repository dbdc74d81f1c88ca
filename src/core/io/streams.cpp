/*
 * Whole-file saving, in-memory streams and the glossary copy and join operations. Output is built
 * up in a VN_MemoryStream, or in a Buffered_Text that wraps one, and written in one piece by the
 * free Save_To_File. That function loops on the read-only question until the path can be written.
 * TTextStream reads a loaded file back line by line from memory. Copy_File and Join_Files load
 * whole source files, store them through the same paths, and show their own messages on failure.
 */
#include "io/streams.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <new>

#include "io/file_io.h"
#include "io/paths.h"
#include "io/string_table.h"

namespace zz {

namespace {

// String-table ids of the whole-file operations.
constexpr int Opening_File_Fails = 210;
constexpr int Copying_Files = 212;
constexpr int Error_In_Files = 213;
constexpr int File_Error_Text = 202;  // "Error in file: "

bool Is_Line_End(char c) { return c == '\r' || c == '\n'; }

// Only the first "%s" in the question is replaced by the path.
std::string Read_Only_Text(std::string_view path) {
  std::string text(Read_Only_Question);
  text.replace(text.find("%s"), 2, path);
  return text;
}

// The first of <base>2<ext>, <base>22<ext>, ... that names no existing file.
std::string Free_Name_Beside(const std::string& path) {
  // Each candidate keeps the folder and extension and grows the base: base "gloss" with extension
  // ".glo" gives "gloss2.glo", then "gloss22.glo".
  Path_Parts parts = Split_Path(path);
  std::string twos = "2";
  for (;;) {
    std::string candidate = parts.folder + parts.base + twos + parts.extension;
    if (!File_Exists(candidate)) return candidate;
    twos += '2';
  }
}

}  // namespace

void Show_File_Error_Detailed(User_Interface& ui, const std::string& name, int caption_id,
                              const std::string& reason) {
  // The message text is string 202 followed by the name, and the detail box shows "name: reason".
  ui.Detailed_Message_Box(nullptr, Load_String(File_Error_Text, Message_Capacity) + name,
                          Load_String(caption_id, Caption_Capacity), Mb::Icon_Warning | Mb::Ok,
                          name + ": " + reason);
}

void Save_To_File(User_Interface& ui, std::string_view bytes, std::string& path) {
  if (path.empty()) return;
  // The read-only test is repeated after each answer, so a name picked after Cancel is also
  // checked before it is stored to.
  while (Is_Read_Only(path)) {
    Answer answer = Show_Message(ui, nullptr, Read_Only_Text(path), Read_Only_Caption,
                                 Mb::Icon_Warning | Mb::Ok_Cancel);
    if (answer == Answer::Ok) {
      Make_Writable(path);
      // Asking again could not change the answer's outcome.
      if (Is_Read_Only(path)) throw EInOutError(path, EACCES, "still read-only");
    } else {
      // The caller's path is changed here, so it later names the file that was actually written.
      path = Free_Name_Beside(path);
    }
  }
  Store_File(path, bytes);
}

void VN_MemoryStream::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  // Appending at the end needs no resize and no overwrite.
  if (position_ == data_.size()) {  // the usual case: a writer appending
    data_.append(bytes);
    position_ += bytes.size();
    return;
  }
  // An overwrite that runs past the end first grows the buffer. With size 10, position 8 and 5
  // bytes, the buffer grows to 13 and bytes 8 to 12 are replaced.
  if (position_ + bytes.size() > data_.size()) data_.resize(position_ + bytes.size());
  data_.replace(position_, bytes.size(), bytes);
  position_ += bytes.size();
}

void VN_MemoryStream::Seek_To(std::int64_t offset) {
  // The sign is checked before the unsigned cast, so a negative offset cannot wrap into a large
  // in-range value.
  if (offset < 0 || static_cast<std::uint64_t>(offset) > data_.size()) throw VN_Stream_Exception();
  position_ = static_cast<std::size_t>(offset);
}

void VN_MemoryStream::Load_From_File(const std::string& path) {
  // If Load_File throws, the assignment never happens, so the old content and position stay as
  // they were.
  data_ = Load_File(path);
  position_ = 0;
}

void VN_MemoryStream::Save_To_File(User_Interface& ui, std::string& path) {
  if (path.empty()) return;
  // What lies beyond the position was never written by this writer.
  if (position_ < data_.size()) data_.resize(position_);
  zz::Save_To_File(ui, data_, path);
}

void TTextStream::Read_Line(std::string& line) {
  Read_Line(line, std::numeric_limits<std::size_t>::max());
}

void TTextStream::Read_Line(std::string& line, std::size_t capacity) {
  // Capacity is counted like a C buffer that keeps one byte for the terminator. With capacity 4,
  // at most 3 characters come back.
  const std::size_t limit = capacity - 1;
  // Clamping the position keeps rest at zero, not wrapping, when the position lies past the end.
  const std::size_t rest = data_.size() - std::min(position_, data_.size());
  const std::string_view ahead =
      std::string_view(data_).substr(data_.size() - rest, std::min(rest, limit));
  // A plain loop: find_first_of calls memchr for every byte.
  const std::size_t end = static_cast<std::size_t>(
      std::find_if(ahead.begin(), ahead.end(), Is_Line_End) - ahead.begin());
  if (end == ahead.size()) {
    line.assign(ahead);
    position_ += ahead.size();
    // A piece of a longer line consumes no line end. But a line that just
    // fills the capacity is a whole line: its line end is read with it, so
    // that it does not come back as an extra empty line.
    if (At_End() || !Is_Line_End(data_[position_])) return;
  } else {
    line.assign(ahead.substr(0, end));
    position_ += end;
  }
  // Skips the first line-end byte, found either at end or just after a full piece.
  ++position_;
  // The second byte of a pair of line ends belongs to this line end.
  if (!At_End() && Is_Line_End(data_[position_])) ++position_;
}

std::string Format_Number(std::string_view format, std::int64_t value) {
  // Text before the first '%' is copied as it is, and the conversion starts right after it.
  const std::size_t percent = format.find('%');
  if (percent == std::string_view::npos) throw std::invalid_argument("no conversion in format");
  std::size_t i = percent + 1;
  std::size_t width = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    width = width * 10 + static_cast<std::size_t>(format[i++] - '0');
    // Stopping at 64 keeps the width from overflowing and limits the padding.
    if (width > 64) throw std::invalid_argument("field width too large");
  }
  // A single 'l' is accepted and ignored, so "%6lu" formats like "%6u".
  if (i < format.size() && format[i] == 'l') ++i;
  if (i >= format.size()) throw std::invalid_argument("incomplete format");
  const char conversion = format[i];
  const std::string_view suffix = format.substr(i + 1);
  if (suffix.find('%') != std::string_view::npos) throw std::invalid_argument("two conversions");

  // The conversions of a 32-bit integer: %u wraps a negative value around.
  char digits[16];
  std::to_chars_result result{};
  switch (conversion) {
    case 'u':
      result = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(value));
      break;
    case 'i':
    case 'd':
      result = std::to_chars(digits, digits + sizeof digits, static_cast<std::int32_t>(value));
      break;
    default:
      throw std::invalid_argument("unsupported conversion in format");
  }
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  std::string text(format.substr(0, percent));
  // Padding goes on the left. "{%6lu" with 42 gives "{" then four spaces then "42".
  if (width > length) text.append(width - length, ' ');
  text.append(digits, length);
  text += suffix;
  return text;
}

void Buffered_Text::Put_Number(std::string_view format, std::int64_t value) {
  stream_.Write(Format_Number(format, value));
}

std::string Join_Lines(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  // Two extra bytes per line leave room for CR LF, so the text is allocated once.
  for (const std::string& line : lines) total += line.size() + 2;
  std::string text;
  text.reserve(total);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void Save_Lines(User_Interface& ui, const std::vector<std::string>& lines, std::string& path) {
  if (path.empty()) return;
  Save_To_File(ui, Join_Lines(lines), path);
}

bool Copy_File(User_Interface& ui, std::string& destination, const std::string& source,
               const std::string& source_named_as) {
  if (destination.empty() || source.empty()) return false;
  // Messages name source_named_as when it is given, but reading always uses source.
  const std::string& shown_source = source_named_as.empty() ? source : source_named_as;
  std::string content;
  try {
    content = Load_File(source);
  } catch (const EInOutError& error) {
    Show_File_Error_Detailed(ui, shown_source, Opening_File_Fails, error.Reason());
    return false;
  } catch (const std::bad_alloc&) {
    Show_File_Error_Detailed(ui, shown_source, Copying_Files, "not enough memory");
    return false;
  }
  // The store works on a copy, so destination changes only when the copy succeeds.
  std::string stored = destination;
  try {
    Save_To_File(ui, content, stored);
  } catch (const EInOutError& error) {
    // A store failure shows the generic string 213 instead of the file name, with the error's
    // what() as the detail.
    ui.Detailed_Message_Box(nullptr, Load_String(Error_In_Files, Message_Capacity),
                            Load_String(Copying_Files, Caption_Capacity), Mb::Icon_Warning | Mb::Ok,
                            error.what());
    return false;
  }
  destination = std::move(stored);
  return true;
}

bool Join_Files(User_Interface& ui, const std::vector<std::string>& sources,
                const std::string& destination, const std::string& destination_named_as) {
  if (destination.empty() || sources.empty()) return false;
  try {
    // A read-only destination is not replaced behind the person's back.
    if (Is_Read_Only(destination)) throw EInOutError(destination, EACCES, "read-only");
    Atomic_File out(destination);
    // Starting at '\n' means no CR LF is written before the first non-empty source.
    char last = '\n';  // nothing written yet: no line end is owed
    Progress_Phase progress(ui, "Joining the glossaries", sources.size(), 1);
    for (std::size_t i = 0; i < sources.size(); ++i) {
      progress.Reached(i);
      const std::string& source = sources[i];
      if (!File_Exists(source)) continue;
      std::string content;
      try {
        content = Load_File(source);
      } catch (const EInOutError& error) {
        Show_File_Error_Detailed(ui, source, Opening_File_Fails, error.Reason());
        continue;
      }
      // An empty source leaves last unchanged, so it cannot add a separator.
      if (content.empty()) continue;
      // CR LF is added only after a source whose last byte is not CR or LF.
      if (!Is_Line_End(last)) out.Write("\r\n");
      out.Write(content);
      last = content.back();
    }
    out.Commit();
  } catch (const EInOutError& error) {
    if (destination_named_as.empty()) {
      Show_File_Error_Detailed(ui, destination, Opening_File_Fails, error.Reason());
    } else {
      std::string folder = Split_Path(destination).folder;
      // A trailing '/' is dropped unless the folder is just "/", and an empty folder is shown as
      // ".".
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      Show_File_Error_Detailed(ui, destination_named_as, Opening_File_Fails,
                               error.Reason() + " (writing the working copy in " +
                                   (folder.empty() ? "." : folder) + ")");
    }
    return false;
  }
  return true;
}

}  // namespace zz

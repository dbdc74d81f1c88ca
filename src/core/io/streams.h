// In-memory streams and the whole-file operations built on them.
//
// A text file is loaded whole into a TTextStream and read from memory line by
// line; an output file is assembled whole in a Buffered_Text (or any
// VN_MemoryStream) and stored in one piece by Save_To_File, which first asks
// the person what to do about a read-only file. Copy_File and Join_Files are
// the two whole-file operations of the glossary merge.
//
// Stream content is bytes (Windows-1252 text); paths are the platform's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"

namespace zz {

// A stream position outside the stream was asked for.
class VN_Stream_Exception : public std::out_of_range {
 public:
  VN_Stream_Exception() : std::out_of_range("stream position out of range") {}
};

// The caption and text of the question asked before a read-only file is
// overwritten; %s stands for the path.
inline constexpr std::string_view Read_Only_Caption = "Save the file";
inline constexpr std::string_view Read_Only_Question =
    "File %s is read-only.\r\n\r\nClick OK to over-write it. Click Cancel to\r\n"
    "save the file under another name";

// Stores bytes to path, asking first when path is a read-only file, with OK
// and Cancel buttons as the question's text says: OK makes the file writable
// and stores over it; Cancel (also the answer of a front end that cannot ask)
// stores under the first of the names
// "<base>2<ext>", "<base>22<ext>", ... in the same folder that does not exist
// yet, and path is changed to that name. An empty path stores nothing.
// Throws EInOutError when the file cannot be written; the old file is then
// left as it was.
void Save_To_File(User_Interface& ui, std::string_view bytes, std::string& path);

// A growable byte buffer with a read/write position.
class VN_MemoryStream {
 public:
  VN_MemoryStream() = default;
  explicit VN_MemoryStream(std::string bytes) : data_(std::move(bytes)) {}
  virtual ~VN_MemoryStream() = default;

  // Writes bytes at the position, extending the stream as needed, and moves
  // the position past them.
  void Write(std::string_view bytes);

  // Moves the position to offset. Throws VN_Stream_Exception unless
  // 0 <= offset <= Get_Size().
  void Seek_To(std::int64_t offset);

  std::size_t Get_Position() const { return position_; }
  std::size_t Get_Size() const { return data_.size(); }
  bool At_End() const { return position_ >= data_.size(); }

  // Room for this many bytes in all, so that a writer that knows its output
  // size does not make the stream grow step by step.
  void Reserve(std::size_t bytes) { data_.reserve(bytes); }

  // Replaces the content with the whole file and moves the position to the
  // start. Throws EInOutError when the file cannot be read.
  void Load_From_File(const std::string& path);

  // Stores the stream up to its position (what was written) to path, through
  // the read-only question of the free function Save_To_File.
  void Save_To_File(User_Interface& ui, std::string& path);

  // All bytes of the stream.
  std::string_view Bytes() const { return data_; }

 protected:
  std::string data_;
  std::size_t position_ = 0;
};

// A stream read line by line.
class TTextStream : public VN_MemoryStream {
 public:
  using VN_MemoryStream::VN_MemoryStream;

  // Reads the next line into line, whole whatever its length, without its
  // line end. A line end is a lone CR or LF or any pair of them (CR LF, LF CR,
  // CR CR, LF LF). At the end of the stream, line is empty. The glossary
  // readers read this way, so that no line the program writes is cut when it
  // is read back.
  void Read_Line(std::string& line);

  // As Read_Line(line), except that a line longer than capacity - 1
  // characters comes back in pieces of capacity - 1 characters; a line of
  // exactly capacity - 1 characters comes back whole, with its line end.
  // REQUIRES: capacity >= 2.
  void Read_Line(std::string& line, std::size_t capacity);
};

// The text of a file being written, assembled in memory and stored whole.
class Buffered_Text {
 public:
  // An empty text for the file file_name; the file is not read.
  explicit Buffered_Text(std::string file_name) : file_name_(std::move(file_name)) {}

  void Put(std::string_view text) { stream_.Write(text); }
  void Put2(std::string_view text1, std::string_view text2) {
    stream_.Write(text1);
    stream_.Write(text2);
  }
  // Writes value formatted by a printf-style format with one conversion of an
  // integer: %Nu, %Nlu (32-bit unsigned), %Ni, %Nd (32-bit signed), with an
  // optional width N and literal text before and after it ("{%6lu", "%6i} ").
  // Throws std::invalid_argument for any other format.
  void Put_Number(std::string_view format, std::int64_t value);
  void New_Line() { stream_.Write("\r\n"); }

  void Reserve(std::size_t bytes) { stream_.Reserve(bytes); }
  std::string_view Bytes() const { return stream_.Bytes(); }
  // The file the text goes to; Store may have changed it (read-only question).
  const std::string& File_Name() const { return file_name_; }

  // Stores the text to File_Name() through the read-only question. Throws
  // EInOutError when the file cannot be written.
  void Store(User_Interface& ui) { stream_.Save_To_File(ui, file_name_); }

 private:
  VN_MemoryStream stream_;
  std::string file_name_;
};

// The integer formatted by a format accepted by Buffered_Text::Put_Number.
std::string Format_Number(std::string_view format, std::int64_t value);

// The lines as a text file holds them: each line followed by CR LF.
std::string Join_Lines(const std::vector<std::string>& lines);

// Stores every line followed by CR LF to path, through the read-only question
// (which may change path). An empty path stores nothing. Throws EInOutError.
void Save_Lines(User_Interface& ui, const std::vector<std::string>& lines, std::string& path);

// Show_File_Error (messages.h) with "name: reason" as the message's detail.
void Show_File_Error_Detailed(User_Interface& ui, const std::string& name, int caption_id,
                              const std::string& reason);

// Copies the file source to destination, asking about a read-only
// destination. Returns false without a message when a path is empty, and
// after its own message when the source cannot be read ("Opening File
// Fails": "Error in file: " and the source) or the copy cannot be stored
// ("Copying Files": "Error in files - operation terminated"); each message
// has "file: reason" as its detail. source_named_as, when not empty, is the
// name the messages give the source (the file the person named, when source
// is the program's own working copy). When the destination is read-only and
// the person chooses to save under another name, destination becomes that
// name.
bool Copy_File(User_Interface& ui, std::string& destination, const std::string& source,
               const std::string& source_named_as = {});

// Writes the sources one after another to destination. A source that does not
// exist is skipped silently; one that cannot be read is skipped after an
// "Opening File Fails" message. A source that does not end in a line end is
// followed by CR LF when another source comes after it. Returns false, after
// an "Opening File Fails" message for the destination, when the destination
// cannot be written (a read-only destination counts as such), and without a
// message when destination is empty or there are no sources. Messages say
// "Error in file: " and the file, with "file: reason" as their detail;
// destination_named_as, when not empty, is the name they give the destination
// (the file the person named, when destination is the program's own working
// copy), and the detail then names destination's folder too. Reports its
// progress as the phase "Joining the glossaries", by sources.
bool Join_Files(User_Interface& ui, const std::vector<std::string>& sources,
                const std::string& destination, const std::string& destination_named_as = {});

}  // namespace zz

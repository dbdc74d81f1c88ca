// The glossary line scanner: one pass over the lines of a glossary that hands
// every line to one of eight handlers, chosen by what the line is.
//
// The condenser, the PDB export, the viewer and the glossary loader all read
// glossaries through this scanner; they differ only in their handlers and in
// the digit limits of the entry reader. Lines are read whole, whatever their
// length (TTextStream::Read_Line), so that a line the program wrote reaches a
// handler as it was written.
//
// A scan succeeds when the input ends with an empty line, or its last line is
// an end line or an include line; the builder always writes such files. The
// empty line that ends the input is never handed to a handler, so a scan that
// copies every line it sees reproduces the input without that last line.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/glossary_format.h"
#include "io/messages.h"

namespace zz {

// Raised to abandon a scan. The scan catches it, shows its text under
// "Condensing Glossary " + the path with the warning icon, and fails.
class Glossary_Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The texts of the scan's own errors.
inline constexpr std::string_view Title_Error_Text = "Error after Glossary Title";
inline constexpr std::string_view Word_Section_Error_Text = "Error in Word Section";
inline constexpr std::string_view Phrase_Section_Error_Text = "Error in Phrase Section";
inline constexpr std::string_view Scan_Error_Caption = "Condensing Glossary ";

// What the handlers of one scan share.
struct Scan_Context {
  // The lines a handler set produces, in order, without line ends.
  std::vector<std::string> output;
  // The weight of entry lines without one. The scan sets it to Default_Weight
  // when it starts; a handler may change it for the lines that follow.
  std::int32_t default_weight = Default_Weight;
};

// The eight handlers of a scan; each does nothing unless overridden. The line
// and the entry are valid only during the call. A handler may throw: a
// Glossary_Error ends the scan as failed; inside a words or phrases section
// (the header's handler included) every exception derived from std::exception
// does so, turned into the section's error. Other exceptions pass to the
// caller of the scan.
class Scan_Handlers {
 public:
  virtual ~Scan_Handlers() = default;

  virtual void On_Title(Scan_Context& context, std::string_view line);
  virtual void On_Words(Scan_Context& context, std::string_view line);
  // A line of a words section that reads as a word entry.
  virtual void On_Word(Scan_Context& context, const Entry_Line& entry);
  virtual void On_Phrases(Scan_Context& context, std::string_view line);
  // A line of a phrases section that reads as a phrase entry.
  virtual void On_Phrase(Scan_Context& context, const Entry_Line& entry);
  virtual void On_End(Scan_Context& context, std::string_view line);
  // Every other line: blank lines, comments, unknown bracketed lines, and the
  // lines of a section that do not read as entries.
  virtual void On_Other(Scan_Context& context, std::string_view line);
  virtual void On_Include(Scan_Context& context, std::string_view line);
};

// Scans bytes, the whole content of a glossary file, calling handlers for
// its lines in order. Returns false when the scan fails: bytes is empty; the
// input ends on a line other than an empty line, an end line or an include
// line (the last line reaches a handler a second time, as an other line, when
// it is an entry line of a section); the last line is a words or phrases
// header (its handler is called once); or a Glossary_Error ended it, after
// its message (Show_Message: the error's text, caption Scan_Error_Caption +
// path_for_messages, warning icon, OK). Handlers have been called for every
// line read, also when the scan fails.
// Exceptions of the handlers other than those the sections turn into their
// error pass to the caller. context.output is appended to, not cleared.
// The scan reports its progress to ui as the share of bytes read, under phase
// (empty: "Reading " and the file name of path_for_messages).
bool Scan_Glossary(User_Interface& ui, std::string bytes, const std::string& path_for_messages,
                   Scan_Handlers& handlers, const Digit_Limits& limits, Scan_Context& context,
                   std::string_view phase = {});

}  // namespace zz

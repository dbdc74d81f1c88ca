// The glossary condenser: rewrites a glossary in its condensed form, every
// entry line without its statistics prefix and every other line as it was.
//
// Condense runs the glossary scanner over a file with a handler set and writes
// what the handlers put into the output lines. With Condense_Handlers it is the
// normalising step that the program runs on every glossary it writes (see
// Post_Import_Step); the PDB export and the viewer run it with handler sets of
// their own to collect the entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "glossary/glossary_scanner.h"
#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// The condense set: lines are copied as read; a word entry becomes its
// condensed word line, or disappears when its short form does not begin with
// a character that folds to a letter a to z; a phrase entry becomes its
// condensed phrase line.
class Condense_Handlers : public Scan_Handlers {
 public:
  void On_Title(Scan_Context& context, std::string_view line) override;
  void On_Words(Scan_Context& context, std::string_view line) override;
  void On_Word(Scan_Context& context, const Entry_Line& entry) override;
  void On_Phrases(Scan_Context& context, std::string_view line) override;
  void On_Phrase(Scan_Context& context, const Entry_Line& entry) override;
  void On_End(Scan_Context& context, std::string_view line) override;
  void On_Other(Scan_Context& context, std::string_view line) override;
  void On_Include(Scan_Context& context, std::string_view line) override;
};

// The condensed form of the glossary text bytes (Condense_Handlers, the
// condenser's digit limits, one empty line after the output lines, every line
// followed by CR LF), as Condense would store it. Returns nullopt after the
// scanner's message, which names path_for_messages, when the scan stops at an
// error, and without a message when the text does not end as a glossary ends.
std::optional<std::string> Condensed_Text(User_Interface& ui, std::string bytes,
                                          const std::string& path_for_messages);

// Scans the glossary input_path with handlers (digit limits of the condenser,
// default weight 5) and, when the scan succeeds, stores the output lines and
// one empty line after them to output_path, each line followed by CR LF,
// through the read-only question (which may change output_path). The two
// paths may be the same file, and even the same string. Shows the busy cursor
// while it runs.
// Returns true when the file was stored. Returns false without a message when
// input_path is empty, output_path is empty (nothing is stored, but the
// handlers have run) or the scan fails (the scan shows its own errors), and
// after "Cannot find file: " + input_path (caption "Attempt to open Glossary
// fails", error icon) when the input cannot be read. Throws EInOutError when
// the output cannot be stored; the old output file is then unchanged.
bool Condense(User_Interface& ui, const std::string& input_path, std::string& output_path,
              Scan_Handlers& handlers);

// The form the post-import step leaves glossaries in: full when the setting
// "Comments" of the section "Customization" is above 0, condensed otherwise.
// A builder made for this form writes the glossary as the step would leave it.
Write_Form Post_Import_Form(const Settings_File& settings);

// The step after every import, and after the viewer and the merge rewrote a
// glossary: condenses the glossary at path in place, unless path is empty or
// the setting "Comments" of the section "Customization" is above 0, which
// keeps glossaries in full form. When the glossary is read-only and the person
// chooses to save under another name, path becomes that name. Throws
// EInOutError as Condense does.
void Post_Import_Step(User_Interface& ui, const Settings_File& settings, std::string& path);

}  // namespace zz

// The program's commands, as the desktop program and the command-line tool
// run them once they know their files: a converter, then the post-import step
// that leaves the glossary in its canonical form, then the completion message.
// Every command runs under Run_Command, which turns an unexpected failure into
// the program's error message instead of ending the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/import_notes.h"
#include "core/messages.h"
#include "core/settings.h"

namespace zz {

// An import: reads input_path, writes the glossary output_path (which the
// read-only question may change) and adds to notes what the person is to be
// told once it has completed. Returns false after its own message when it
// could not; nothing is written then.
using Import_Converter = std::function<bool(User_Interface& ui, const std::string& input_path,
                                            std::string& output_path, Import_Notes& notes)>;

inline constexpr std::string_view Completion_Caption = "Importer";
inline constexpr std::string_view Import_Completed_Text =
    "Conversion of the input file is completed.\r\nThe converted glossary is the file:\r\n\r\n";
inline constexpr std::string_view Export_Completed_Text =
    "Conversion of the glossary is completed.\r\nThe converted PDB file is the file:\r\n\r\n";
inline constexpr std::string_view Error_Caption = "Error in the Importer";
inline constexpr std::string_view Command_Error_Text =
    "An error occurred in the current function\r\n\r\nwhich prevented its completion.";
inline constexpr std::string_view Severe_Error_Text =
    "An error occurred in the previous actions.\r\n\r\nThe Importer will be terminated.";

// Whether an import's glossary is condensed afterwards.
enum class Glossary_Form {
  As_Settings_Say,  // condensed unless "Comments" of "Customization" is above 0
  Full,             // left as the builder wrote it
};

// Runs convert, then the post-import step on output_path (which the
// read-only question may change), then shows the completion message naming
// output_path, then each note of the converter (warning icon). Returns false, without a further
// message, when the converter failed. Exceptions pass to the caller (see Run_Command).
bool Run_Import(User_Interface& ui, const Settings_File& settings, const Import_Converter& convert,
                const std::string& input_path, std::string& output_path, Glossary_Form form);

// How a command ended.
enum class Command_Outcome {
  Completed,  // the command returned true
  Failed,     // the command returned false, after its own message
  Error,      // an exception reached the command: the program's error message was shown
  Severe,     // a severe one: the program must end (both messages were shown)
};

// Runs command, catching every exception derived from std::exception: it is
// answered with Command_Error_Text under Error_Caption and the error icon,
// with the exception's own text as the message's detail, which is also put
// into *error_detail when that is given. Severe faults —
// memory exhausted (std::bad_alloc) and a broken internal rule
// (std::logic_error) — are first answered with Severe_Error_Text, after
// which the program is to end.
Command_Outcome Run_Command(User_Interface& ui, const std::function<bool()>& command,
                            std::string* error_detail = nullptr);

}  // namespace zz

// The program's commands, as the desktop program and the command-line tool
// run them once they know their files: a converter, then the post-import step
// that leaves the glossary in its canonical form, then the completion message.
// Every command runs under Run_Command, which turns an unexpected failure into
// the program's error message instead of ending the program.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "glossary/glossary_builder.h"
#include "glossary/import_notes.h"
#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// An import: reads input_path, writes the glossary output_path (which the
// read-only question may change) in the form given, and adds to notes what
// the person is to be told once it has completed. Returns false after its own
// message when it could not; nothing is written then.
using Import_Converter =
    std::function<bool(User_Interface& ui, const std::string& input_path,
                       std::string& output_path, Import_Notes& notes, Write_Form form)>;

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

// The message that refuses an output that is the input file; the output's path
// follows it.
inline constexpr std::string_view Same_File_Text = "The output file is the input file:\r\n\r\n";
inline constexpr std::string_view Same_File_Advice =
    "\r\n\r\nNothing was written. Choose another name for the output.";

// The form in which a command leaves the glossaries it writes: condensed as
// the post-import step would leave them, unless form or the settings keep the
// full form.
Write_Form Form_Of(const Settings_File& settings, Glossary_Form form);

// False, after Same_File_Text with output_path (and the input's path when the
// two names differ) under Error_Caption with the warning icon, when
// output_path names the file input_path names (the same file, through a
// symbolic or hard link as well): writing it would destroy the input.
// True otherwise, a missing output included.
bool Check_Output_Is_Not_Input(User_Interface& ui, const std::string& input_path,
                               const std::string& output_path);

// Refuses an output that is the input (Check_Output_Is_Not_Input), then runs
// convert, which writes the glossary output_path (the read-only question may
// change it) in the form the post-import step leaves, so that the file is
// stored once, whole, then shows the completion message naming output_path,
// then each note of the converter (warning icon). Returns false, without a
// further message, when the converter failed. Memory that runs out is
// reported as EOut_Of_Memory naming input_path. Other exceptions pass to the
// caller (see Run_Command).
bool Run_Import(User_Interface& ui, const Settings_File& settings, const Import_Converter& convert,
                const std::string& input_path, std::string& output_path, Glossary_Form form);

// The note after an export of a file that is not a sound glossary
// (Export_Result::sound): the glossary's path, then this text, then the number
// of entries, then Unsound_Export_Tail (Unsound_Export_Tail_One for one
// entry). Completion_Caption, warning icon.
inline constexpr std::string_view Unsound_Export_Text =
    " is not a sound glossary: the file is empty, or its last line is not an empty line, an "
    "[end] line or an [include] line, so it may have been cut off.\r\n\r\nThe PDB file holds "
    "the ";
inline constexpr std::string_view Unsound_Export_Tail = " entries that could be read.";
inline constexpr std::string_view Unsound_Export_Tail_One = " entry that could be read.";

// The export command once its files are known: refuses a PDB path that is the
// glossary (Check_Output_Is_Not_Input), writes the PDB (Glossary_To_Pdb, the
// user's locale), shows the completion message naming the PDB written and,
// for a glossary that is not sound, the note that says so and how many
// entries were written. Returns false, without a further message, when
// nothing was written; *written_path, when given, receives the PDB's path.
// Memory that runs out is reported as EOut_Of_Memory naming glossary_path.
bool Run_Export(User_Interface& ui, const std::string& glossary_path, const std::string& pdb_path,
                std::string* written_path = nullptr);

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

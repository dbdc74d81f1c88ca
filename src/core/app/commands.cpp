/*
 * Runs the import and export commands once their files are known, and turns any command's escaping
 * exception into an outcome. Both commands follow the same path. They first refuse an output that
 * names the input file, then run the conversion under Naming_Out_Of_Memory, then report completion
 * and any warnings through Show_Message on the caller's User_Interface. Run_Command wraps
 * whichever command it is given; it shows nothing when the command returns normally.
 */
#include "app/commands.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "glossary/condenser.h"
#include "io/errors.h"
#include "io/file_io.h"
#include "palm/pdb_export.h"

namespace zz {

// Full wins whatever the settings say; only As_Settings_Say lets Post_Import_Form read them.
Write_Form Form_Of(const Settings_File& settings, Glossary_Form form) {
  if (form == Glossary_Form::Full) return Write_Form::Full;
  return Post_Import_Form(settings);
}

bool Check_Output_Is_Not_Input(User_Interface& ui, const std::string& input_path,
                               const std::string& output_path) {
  // Same_File compares the files named, not the strings, so two spellings of one file are refused
  // too.
  if (!Same_File(input_path, output_path)) return true;
  std::string text = std::string(Same_File_Text) + output_path;
  // The input's path is added only when its text differs, so that the message does not name one
  // path twice.
  if (output_path != input_path) text += "\r\n(the input " + input_path + ")";
  text += Same_File_Advice;
  Show_Message(ui, nullptr, text, Error_Caption, Mb::Icon_Warning | Mb::Ok);
  return false;
}

bool Run_Import(User_Interface& ui, const Settings_File& settings, const Import_Converter& convert,
                const std::string& input_path, std::string& output_path, Glossary_Form form) {
  if (!Check_Output_Is_Not_Input(ui, input_path, output_path)) return false;
  // The form is settled before convert runs, so the glossary is written once in its final form.
  const Write_Form write_form = Form_Of(settings, form);
  Import_Notes notes;
  // A false result means the converter has already shown its own message, so nothing more is shown
  // here.
  if (!Naming_Out_Of_Memory(input_path, [&] {
        return convert(ui, input_path, output_path, notes, write_form);
      })) {
    return false;
  }
  Show_Message(ui, nullptr, std::string(Import_Completed_Text) + output_path, Completion_Caption,
               Mb::Ok);
  // Notes follow the completion message, in the order the converter added them.
  for (const Import_Note& note : notes) {
    Show_Message(ui, nullptr, note.text, note.caption, Mb::Icon_Warning | Mb::Ok);
  }
  return true;
}

bool Run_Export(User_Interface& ui, const std::string& glossary_path, const std::string& pdb_path,
                std::string* written_path) {
  if (!Check_Output_Is_Not_Input(ui, glossary_path, pdb_path)) return false;
  Export_Result result;
  if (!Naming_Out_Of_Memory(glossary_path, [&] {
        return Glossary_To_Pdb(ui, glossary_path, pdb_path, {}, nullptr, &result);
      })) {
    return false;
  }
  // The message names result.written_path, the path the export reports it wrote, rather than
  // pdb_path.
  Show_Message(ui, nullptr, std::string(Export_Completed_Text) + result.written_path,
               Completion_Caption, Mb::Ok);
  if (!result.sound) {
    // For example, 3 entries end the note with "the 3 entries that could be read."; 1 entry uses
    // the singular tail.
    Show_Message(ui, nullptr,
                 glossary_path + std::string(Unsound_Export_Text) +
                     std::to_string(result.entries) +
                     std::string(result.entries == 1 ? Unsound_Export_Tail_One
                                                     : Unsound_Export_Tail),
                 Completion_Caption, Mb::Icon_Warning | Mb::Ok);
  }
  // Set only after a completed export, so a failed one leaves *written_path untouched.
  if (written_path != nullptr) *written_path = result.written_path;
  return true;
}

Command_Outcome Run_Command(User_Interface& ui, const std::function<bool()>& command,
                            std::string* error_detail) {
  // Error stays the outcome for any std::exception that neither severe handler catches.
  Command_Outcome outcome = Command_Outcome::Error;
  std::string detail;
  try {
    // The return from inside try means that a command ending normally shows no message.
    return command() ? Command_Outcome::Completed : Command_Outcome::Failed;
  } catch (const std::bad_alloc& error) {
    detail = error.what();
    outcome = Command_Outcome::Severe;
  } catch (const std::logic_error& error) {
    detail = error.what();
    outcome = Command_Outcome::Severe;
  } catch (const std::exception& error) {
    detail = error.what();
  }
  if (error_detail != nullptr) *error_detail = detail;
  // The messages come after the exception has left the command, so that
  // everything it held is released first.
  if (outcome == Command_Outcome::Severe) {
    // A severe fault therefore shows two messages, Severe_Error_Text first, then the command error
    // with its detail.
    Show_Message(ui, nullptr, Severe_Error_Text, Error_Caption, Mb::Icon_Error | Mb::Ok);
  }
  // The exception's text (for a file, its name and the system's reason) goes
  // with the message as its detail.
  ui.Detailed_Message_Box(nullptr, Command_Error_Text, Error_Caption, Mb::Icon_Error | Mb::Ok,
                          detail);
  return outcome;
}

}  // namespace zz

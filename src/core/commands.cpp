#include "core/commands.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "core/condenser.h"

namespace zz {

bool Run_Import(User_Interface& ui, const Settings_File& settings, const Import_Converter& convert,
                const std::string& input_path, std::string& output_path, Glossary_Form form) {
  Import_Notes notes;
  if (!convert(ui, input_path, output_path, notes)) return false;
  if (form == Glossary_Form::As_Settings_Say) Post_Import_Step(ui, settings, output_path);
  Show_Message(ui, nullptr, std::string(Import_Completed_Text) + output_path, Completion_Caption,
               Mb::Ok);
  for (const Import_Note& note : notes) {
    Show_Message(ui, nullptr, note.text, note.caption, Mb::Icon_Warning | Mb::Ok);
  }
  return true;
}

Command_Outcome Run_Command(User_Interface& ui, const std::function<bool()>& command,
                            std::string* error_detail) {
  Command_Outcome outcome = Command_Outcome::Error;
  std::string detail;
  try {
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
    Show_Message(ui, nullptr, Severe_Error_Text, Error_Caption, Mb::Icon_Error | Mb::Ok);
  }
  // The exception's text (for a file, its name and the system's reason) goes
  // with the message as its detail.
  ui.Detailed_Message_Box(nullptr, Command_Error_Text, Error_Caption, Mb::Icon_Error | Mb::Ok,
                          detail);
  return outcome;
}

}  // namespace zz

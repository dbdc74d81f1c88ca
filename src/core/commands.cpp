#include "core/commands.h"

#include <exception>

#include "core/condenser.h"

namespace zz {

bool Run_Import(User_Interface& ui, const Settings_File& settings, const Import_Converter& convert,
                const std::string& input_path, std::string& output_path, Glossary_Form form) {
  if (!convert(ui, input_path, output_path)) return false;
  if (form == Glossary_Form::As_Settings_Say) Post_Import_Step(ui, settings, output_path);
  Show_Message(ui, nullptr, std::string(Import_Completed_Text) + output_path, Completion_Caption,
               Mb::Ok);
  return true;
}

Command_Outcome Run_Command(User_Interface& ui, const std::function<bool()>& command,
                            std::string* error_detail) {
  try {
    return command() ? Command_Outcome::Completed : Command_Outcome::Failed;
  } catch (const std::exception& error) {
    if (error_detail != nullptr) *error_detail = error.what();
    Show_Message(ui, nullptr, Command_Error_Text, Error_Caption, Mb::Icon_Error | Mb::Ok);
    return Command_Outcome::Error;
  }
}

}  // namespace zz

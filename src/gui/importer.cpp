/*
 * Starts the desktop program. The install check decides whether the main window opens at once or
 * after an offered installation. Connect_Windows can only follow a non-null result, since null
 * means no window was made.
 */
#include "gui/importer.h"

#include <utility>

#include "gui/merge_form.h"
#include "gui/view_glossary.h"

namespace zz::gui {

namespace {

std::unique_ptr<TMainForm> Show_Main_Window(User_Interface& ui, Settings_File& settings,
                                            Working_Folders folders) {
  auto form = std::make_unique<TMainForm>(ui, settings, std::move(folders));
  form->show();
  return form;
}

}  // namespace

std::string Install_Question(std::string_view program_folder) {
  std::string question = "\r\n\r\nInstall it now for this user";
  if (!program_folder.empty()) question += ", in " + std::string(program_folder);
  question +=
      ", as \"zz-convert install\" does? Yes installs it and opens the Importer; No ends the "
      "Importer.";
  return question;
}

std::unique_ptr<TMainForm> Start_Importer(User_Interface& ui, Settings_File& settings,
                                          const std::optional<Install_Options>& install) {
  // A passing check yields the working folders the window needs; otherwise the settings' problem
  // decides between a plain error and the install offer.
  if (std::optional<Working_Folders> folders = Install_Check(settings)) {
    return Show_Main_Window(ui, settings, std::move(*folders));
  }
  const std::string problem = settings.Problem();
  if (!problem.empty()) {
    ui.Detailed_Message_Box(nullptr, Not_Installed_Text, Start_Caption, Mb::Icon_Error | Mb::Ok,
                            problem);
    return nullptr;
  }
  // Options handed in are used; without them the per-user install for the settings path is
  // offered.
  const Install_Options options = install.value_or(User_Install_Options({}, settings.Path()));
  const Answer answer = Show_Message(
      ui, nullptr, std::string(Not_Installed_Text) + Install_Question(options.program_folder),
      Start_Caption, Mb::Icon_Error | Mb::Yes_No);
  if (answer != Answer::Yes) return nullptr;
  const Install_Result result = Install(options);
  // When the report returns false, no window is made and result.installed is never read.
  if (!Show_Install_Report(ui, result, Install_Report::Outcome_Only)) return nullptr;
  return Show_Main_Window(ui, settings, *result.installed);
}

void Connect_Windows(TMainForm& form, User_Interface& ui, Settings_File& settings) {
  form.Set_Viewer([&ui, &settings, window = &form](const std::string& glossary) {
    // A copy is passed, so the caller's glossary string stays as it was.
    std::string path = glossary;
    View_Glossary(window, ui, settings, path);
  });
  // The working folders, as the install check behind Start_Importer found them.
  form.Set_Merger([&ui, &settings, window = &form,
                   folders = Install_Check(settings).value_or(Working_Folders{})] {
    // The folders come from one install check made when Connect_Windows runs, and every merge
    // reuses them; a failing check leaves them empty.
    return Merge_Glossaries(window, ui, settings, folders);
  });
}

}  // namespace zz::gui

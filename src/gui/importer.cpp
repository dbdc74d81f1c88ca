#include "gui/importer.h"

namespace zz::gui {

std::unique_ptr<TMainForm> Start_Importer(User_Interface& ui, Settings_File& settings) {
  std::optional<Working_Folders> folders = Install_Check(settings);
  if (!folders) {
    Show_Message(ui, nullptr, Not_Installed_Text, Start_Caption, Mb::Icon_Error | Mb::Ok);
    return nullptr;
  }
  auto form = std::make_unique<TMainForm>(ui, settings, std::move(*folders));
  form->show();
  return form;
}

}  // namespace zz::gui

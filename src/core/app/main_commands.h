// The commands of the main window, without the window: each picks its files
// through the window's file choosers, runs one converter, and reports on the
// two status lines, the Input line and the Result line. The desktop program's
// buttons call these; tests drive them with a scripted User_Interface.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/commands.h"
#include "app/file_chooser.h"
#include "app/file_kind.h"
#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// The messages about a dropped file: the path, then the text.
inline constexpr std::string_view Drop_Caption = "Dropped File";
inline constexpr std::string_view Unknown_Drop_Text =
    "\r\n\r\nThe Importer does not know this kind of file. It converts glossaries, glossary PDB "
    "files, Scriblet PDB files, WordComplete dictionaries, and text files of words, phrases or "
    "short=expansion formulas.";
inline constexpr std::string_view Unreadable_Drop_Text = "\r\n\r\nThe file cannot be read: ";

class Main_Commands {
 public:
  // The five imports of the main window.
  enum class Import { Text, Formulas, Glossary_Pdb, Scriblet, WordComplete };

  // The viewer: shows the glossary at the path, returns when it is closed.
  using Viewer = std::function<void(const std::string& glossary_path)>;
  // The merge dialog: returns the names of the glossaries merged last
  // (joined by ", ") and the path of the merged glossary; both empty when
  // nothing was merged.
  using Merger = std::function<std::pair<std::string, std::string>()>;

  // owner: the main window, owner of the choosers' dialogs.
  Main_Commands(User_Interface& ui, Settings_File& settings, Owner owner);

  // The front end the commands talk through.
  User_Interface& Ui() const { return ui_; }

  // Each command runs under Run_Command: its outcome tells whether it
  // completed, failed after its own message, or met an error (Severe: the
  // program is to end).
  Command_Outcome Import_Command(Import which);
  Command_Outcome Export_Command();
  Command_Outcome View_Command(const Viewer& view);
  Command_Outcome Merge_Command(const Merger& merge);

  // A file dropped on the main window: recognises its kind from its content
  // (Recognise_File) and runs the matching command as its button does, with
  // the input already chosen. An import shows path on the Input line and goes
  // on from the save chooser, which proposes the usual name; a glossary opens
  // in view (after the windows are redrawn), leaving the status lines as View
  // does. A file of no known kind is answered with Unknown_Drop_Text under
  // Drop_Caption, and one that cannot be read with Unreadable_Drop_Text and
  // the reason (warning icon, no owner, as the other messages of the
  // commands); the command then fails and nothing changes.
  // REQUIRES: view is callable.
  Command_Outcome Drop_Command(const std::string& path, const Viewer& view);

  // The status lines, whole: the View command proposes the Result line.
  const std::string& Input_Line() const { return input_line_; }
  const std::string& Result_Line() const { return result_line_; }
  // Called whenever a status line changes.
  void On_Status_Changed(std::function<void()> listener) { listener_ = std::move(listener); }

  // The proposed output name: the input's base name (no folder) with
  // extension (".glo" or ".pdb").
  static std::string Proposed_Name(const std::string& input_path, std::string_view extension);

 private:
  bool Run_Import(Import which);
  bool Run_Export();
  bool Import_From(Import which, const std::string& input);
  void Set_Input_Line(const std::string& text);
  void Set_Result_Line(const std::string& text);
  Full_Base_file& Input_Chooser(Import which);

  User_Interface& ui_;
  Settings_File& settings_;
  Full_Base_file text_chooser_;
  Full_Base_file formula_chooser_;
  Full_Base_file glossary_pdb_chooser_;
  Full_Base_file scriblet_chooser_;
  Full_Base_file wordcomplete_chooser_;
  Full_Base_file glossary_save_chooser_;
  Full_Base_file pdb_source_chooser_;
  Full_Base_file pdb_save_chooser_;
  Full_Base_file view_chooser_;
  std::string input_line_;
  std::string result_line_;
  std::function<void()> listener_;
};

// The converter of an import, for both front ends. The PDB-based imports
// bring their own short forms, so their glossaries order phrases by short form.
Import_Converter Converter_Of(Main_Commands::Import which);

// The import that reads a file of the kind; nullopt for a glossary and Unknown.
std::optional<Main_Commands::Import> Import_Of(File_Kind kind);

}  // namespace zz

// File choosers: every file a person picks, to read or to write, is picked
// through one. A chooser knows its kind (name, extension, filter and titles),
// opens the dialog in the folder last used for that kind, even across program
// runs, proposes a name, and records a confirmed choice in the settings file
// ("Last Use": "<kind> Name"; "Directories": "<kind> Directory"). Choosers of
// one kind share those keys, and so their remembered folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// The creation parameters of a chooser: kind name, extension, and the
// string-table ids of its filter and titles.
struct Chooser_Kind {
  std::string_view name;
  std::string_view extension;
  int filter_id;
  int open_title_id;
  int save_title_id;
};

// The choosers of the program, by role.
namespace Choosers {
inline constexpr Chooser_Kind Glossary_Save{Setting::Kind::Glossary, "glo", 2, 119, 121};
inline constexpr Chooser_Kind Pdb_Source{Setting::Kind::Glossary, "glo", 2, 155, 121};
inline constexpr Chooser_Kind View{Setting::Kind::Glossary, "glo", 2, 157, 121};
inline constexpr Chooser_Kind Text{Setting::Kind::Text, "txt", 3, 122, 123};
inline constexpr Chooser_Kind Formula{Setting::Kind::Formula, "txt", 7, 135, 124};
inline constexpr Chooser_Kind Pdb_Save{Setting::Kind::Palm_Database, "pdb", 23, 151, 156};
inline constexpr Chooser_Kind Glossary_Pdb{Setting::Kind::Palm_Database, "pdb", 23, 152, 124};
inline constexpr Chooser_Kind Scriblet{Setting::Kind::Scriblet_Pdb, "pdb", 23, 153, 124};
inline constexpr Chooser_Kind WordComplete{Setting::Kind::Wordcomplete_Prc, "prc", 24, 154, 124};
}  // namespace Choosers

// The operations of a chooser.
class Base_File {
 public:
  virtual ~Base_File() = default;
  // Shows the open dialog; true when a file was chosen (see Current_Name).
  virtual bool Ask_Open_Name() = 0;
  // Shows the save dialog proposing proposed (nothing when it is empty or a
  // pattern: the kind's first filter then shows its files); true when a name
  // was chosen. A name that Refusal_Of_Save_Name refuses is not taken: its
  // message is shown (warning icon, the dialog's title as caption) and the
  // dialog comes up again, until a name is taken or the dialog is cancelled.
  virtual bool Ask_Save_Name(std::string_view proposed) = 0;
  // The path of the last confirmed dialog.
  virtual const std::string& Current_Name() const = 0;
  // The name the next dialog's file-name box shows, whole; a pattern leaves
  // the box empty.
  virtual void Set_Proposed_Name(std::string_view name) = 0;
};

// The characters that make a name a pattern ("*.glo"): a save dialog takes
// such a name as a filter of the files it shows, never as a name.
inline constexpr std::string_view Pattern_Characters = "*?";

// Whether the file name of path (after its last folder separator) holds a
// pattern character.
bool Is_Name_Pattern(std::string_view path);

// Why a save dialog must not take path, as the message to show: its file name
// is a pattern ("NAME is a pattern, not a file name: a name cannot contain *
// or ?."), or its folder does not exist ("The folder FOLDER does not
// exist."; a bare name is in the current folder). Empty when path can be
// taken.
std::string Refusal_Of_Save_Name(const std::string& path);

class Full_Base_file : public Base_File {
 public:
  Full_Base_file(User_Interface& ui, Settings_File& settings, Owner owner,
                 const Chooser_Kind& kind);

  bool Ask_Open_Name() override;
  bool Ask_Save_Name(std::string_view proposed) override;
  const std::string& Current_Name() const override { return current_name_; }
  void Set_Proposed_Name(std::string_view name) override;

  const Chooser_Kind& Kind() const { return kind_; }
  // The dialog's file types: the kind's filter text ("A|*.A|B|*.B|") as pairs.
  static std::vector<File_Filter> Parse_Filter(std::string_view text);

 private:
  File_Dialog Prepare(File_Dialog::Mode mode);
  bool Run(File_Dialog& dialog);
  // Records the confirmed choice in the settings file, unless its folder
  // does not exist.
  void Record();

  User_Interface& ui_;
  Settings_File& settings_;
  Owner owner_;
  Chooser_Kind kind_;
  std::string file_name_;     // the file-name box: the proposal going in, the choice coming out
  std::string current_name_;  // the path of the last confirmed dialog
  std::string remembered_folder_;
  int filter_index_ = 1;
};

}  // namespace zz

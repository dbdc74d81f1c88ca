// The glossary merge: the working state of the merge dialog, and the merge
// itself for the command-line tool.
//
// The person picks glossaries from one folder (the Input list), puts them in
// order (the Merge list, whose glossaries may come from several folders) and
// saves the merged glossary under a name of his choice. The merge joins the
// chosen files byte for byte, in the order of the Merge list, into a
// temporary file of the merge's own (".zz-merge-XXXXXX.glo", a name no other
// file has, created anew for every merge, so that merges run at the same
// time never meet and no existing file is touched); the glossary loader rebuilds it (repeated
// entries merged and their weights added, phrases ordered by short form, all
// titles and include lines kept, the first glossary's first); the result is
// copied to the chosen name through the read-only question and then goes
// through the post-import step. The temporary file is deleted on every path,
// failures, exceptions and the signals of Remove_Temporary_Files_On_Signals
// included. Messages name the files the person chose, never the temporary
// file, and carry the reason as their detail.
//
// Merge_dialog holds everything the dialog shows; a front end only displays
// it and passes the person's actions on. Texts are UTF-8 (file names are the
// platform's own; string-table texts are ASCII).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text/collation.h"
#include "app/commands.h"
#include "io/messages.h"
#include "io/settings.h"

namespace zz {

// The name of the merge's temporary file: the prefix, six random characters,
// the suffix.
inline constexpr std::string_view Merge_Temp_Prefix = ".zz-merge-";
inline constexpr std::string_view Merge_Temp_Suffix = ".glo";

// Merged_Names holds at most this many characters (Unicode code points).
inline constexpr std::size_t Merged_Names_Limit = 260;

// The next-step texts of the dialog (string-table ids).
namespace Next_Step {
inline constexpr int Select = 2057;     // select glossaries, then Add
inline constexpr int Order_Save = 2058;  // order them, then Save
inline constexpr int Done = 2059;       // start another merge, or Close
}  // namespace Next_Step

// The captions of the status bar panels.
inline constexpr std::string_view Folder_Status_Prefix = "Folder: ";
inline constexpr std::string_view Glossary_Status_Prefix = "Glossary: ";

// The name a glossary goes by in the lists and in Merged_Names: its file name
// (the part after the last "/") without a final ".glo" (in any letter case),
// so "a.b.glo" is "a.b". A name without that extension stays whole.
std::string Glossary_Display_Name(std::string_view path);

// names joined by ", ". When that exceeds Merged_Names_Limit characters, it
// keeps the leading names that fit together with a closing "…" (U+2026),
// giving "a, b, c…"; a first name that alone does not fit is cut at a
// character boundary. Never fails.
std::string Join_Merged_Names(const std::vector<std::string>& names);

// The merge's save sequence after the output name is known: creates the
// merge's temporary file in temp_folder (see Temporary_File); Join_Files of
// inputs into it; Rebuild_Glossary of it (phrases by short form), condensed
// in the same store as the post-import step would leave it unless form or the
// settings keep the full form (Form_Of); copying it to output through the
// read-only question (output becomes the "2" name when the person chooses
// another name), so that output is stored once, whole. merged_names receives Join_Merged_Names of the
// inputs' display names as soon as the join succeeded. The temporary file is
// deleted on every path.
// Returns true when the merged glossary was stored at output. Returns false
// when a step failed, after that step's own message (the join fails without
// one when inputs is empty); a failed copy leaves output as it was. A
// message about the temporary file ("Error in file: " when it cannot be
// created or written) names output instead, with the reason and the
// temporary file as its detail; when the rebuild fails, the inputs that are
// no glossaries are named (or, when none is, output).
// Throws EInOutError naming output when the rebuild cannot store the
// temporary file, and passes the loader's other exceptions; the temporary file is gone then,
// too.
bool Run_Merge(User_Interface& ui, const Settings_File& settings,
               const std::vector<std::string>& inputs, const std::string& temp_folder,
               std::string& output, Glossary_Form form, std::string& merged_names);

// The merge for the command-line tool: Run_Merge with the temporary file in
// the folder of the "Temp Directory" setting when the settings file holds
// one, otherwise in the output's folder. Returns false without touching
// anything when output is empty or inputs is empty (no message); after an
// "Opening File Fails" message naming the input, with the reason as its
// detail, when an input is missing, unreadable or not a regular file; after a
// message naming the input when one is empty; and after an "Opening File
// Fails" message naming output when the output's folder does not exist.
// Otherwise as Run_Merge.
bool Merge_Files(User_Interface& ui, const Settings_File& settings,
                 const std::vector<std::string>& inputs, std::string& output, Glossary_Form form,
                 std::string& merged_names);

inline constexpr std::string_view Merge_Caption = "Glossary Merge";

// The state of one merge dialog, from its opening to its closing.
class Merge_dialog {
 public:
  // Opens on the glossary folder of folders and fills the Input list; the
  // temporary file of each save goes into folders.temp. owner is the dialog's
  // window (for the file chooser, the folder browser and their messages).
  // collator orders the Input list; see Text_Collator.
  Merge_dialog(User_Interface& ui, Settings_File& settings, const Working_Folders& folders,
               Owner owner, Text_Collator collator = Text_Collator());

  // The front end the session talks through.
  User_Interface& Ui() const { return ui_; }

  // The folder of the Input list, always ending in "/".
  const std::string& Input_Folder() const { return input_folder_; }

  // Makes folder the Input folder ("/" added when missing; an empty folder
  // stands for the glossary folder) and fills the Input list
  // again. When the folder cannot be opened the list keeps its items (the
  // Input folder still changes, as the status bar shows).
  void Set_Folder(std::string_view folder);

  // Change Folder: runs the folder chooser, starting at the glossary folder,
  // and on a choice calls Set_Folder with it. Returns false, changing
  // nothing, when the person cancelled. The Merge list keeps its items.
  bool Change_Folder();

  // Reads the Input folder again: its "*.glo" files (any letter case of the
  // extension) that are regular files of more than 0 bytes and not hidden
  // (name starting with "."), listed by Glossary_Display_Name, sorted by the
  // collator (case-insensitive, ties by bytes). When the folder cannot be
  // opened the list keeps its items.
  void Fill_Input();

  // The Input list's captions, in display order.
  const std::vector<std::string>& Input_Captions() const { return input_captions_; }

  // Add: appends the files of the given Input rows (taken from the top; rows
  // out of range are ignored) to the Merge list, leaving out a path that the
  // list already holds with letter case ignored. The front end then deselects
  // the Input rows. The next-step text becomes Next_Step::Order_Save.
  void Add(const std::vector<std::size_t>& selected_input_rows);

  // Back: removes the given Merge rows (out of range ignored). Returns the row
  // the front end selects alone: the one that followed the last removed row,
  // or the last row when that was at the end; nullopt when the list is empty
  // (the next-step text then becomes Next_Step::Select) or nothing was removed.
  std::optional<std::size_t> Back(const std::vector<std::size_t>& selected_merge_rows);

  // Up/Down: moves the first of the given Merge rows one place (nothing moves
  // at the top for Up, at the bottom for Down). Returns the row the front end
  // selects alone afterwards; nullopt, changing nothing, when no valid row is
  // given.
  std::optional<std::size_t> Up(const std::vector<std::size_t>& selected_merge_rows);
  std::optional<std::size_t> Down(const std::vector<std::size_t>& selected_merge_rows);

  // The Merge list: full paths, in merge order.
  const std::vector<std::string>& Merge_Paths() const { return merge_paths_; }

  // Save is possible only while the Merge list has items.
  bool Can_Save() const { return !merge_paths_.empty(); }

  // Save: asks the glossary save chooser (title "Save Glossary As", no
  // proposed name) and runs the merge (Run_Merge) into the chosen name.
  // Output_Path is set as soon as a name was chosen, Merged_Names as soon as
  // the join succeeded; after a success the right status panel names the
  // output. The next-step text becomes Next_Step::Done whatever the outcome.
  // Returns true when the merged glossary was stored; false when the Merge
  // list is empty (nothing happens), the chooser was cancelled (nothing else
  // changes) or a step failed after its own message. Exceptions as Run_Merge,
  // the temporary file deleted and the next-step text set first.
  bool Save();

  // Base names of the glossaries merged last (see Join_Merged_Names); empty
  // at first.
  const std::string& Merged_Names() const { return merged_names_; }
  // The path chosen at the last save; empty at first.
  const std::string& Output_Path() const { return output_path_; }
  // The folder of the temporary file of the join.
  const std::string& Temp_Folder() const { return temp_folder_; }

  // The status bar: "Folder: " + Input_Folder(); and "Glossary: " + the
  // output of the last successful merge (empty before one).
  std::string Status_Left() const;
  const std::string& Status_Right() const { return status_right_; }

  // The string-table id of the next-step text shown (Next_Step).
  int Next_Step_Id() const { return next_step_id_; }

  // What Close hands to the main window: Merged_Names and Output_Path.
  std::pair<std::string, std::string> Merge_Result() const {
    return {merged_names_, output_path_};
  }

 private:
  User_Interface& ui_;
  Settings_File& settings_;
  Owner owner_;
  Text_Collator collator_;
  std::string glossary_folder_;
  std::string input_folder_;
  std::string temp_folder_;
  std::vector<std::string> input_captions_;
  std::vector<std::string> input_files_;  // the file names behind input_captions_
  std::vector<std::string> merge_paths_;
  std::string merged_names_;
  std::string output_path_;
  std::string status_right_;
  int next_step_id_ = Next_Step::Select;
};

}  // namespace zz

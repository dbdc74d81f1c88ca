#include "io/string_table.h"

#include <algorithm>
#include <array>

namespace zz {

namespace {

struct String_Entry {
  int id;
  std::string_view text;
};

// Every numbered text of the program, sorted by id. In hints and next-step
// texts "\n" is a line break (one LF); spaces in front of a break, and
// leading or trailing spaces of a text, belong to the text.
//
// Ids that are in use but deliberately have no text (they read as the empty
// text):
//   151       open title of the PDB save chooser (no command opens with it)
//   41, 42    caption and text: the chosen folder cannot be entered
//   189, 190  caption and text: the chosen folder holds no file
constexpr std::array String_Entries{
    // File choosers: filters (each "|" becomes a separator; the last one
    // ends the list).
    String_Entry{2, "Glossary Files (*.glo)|*.GLO|All Files (*.*)|*.*|"},
    String_Entry{3, "Text Files (*.txt)|*.TXT|All Files (*.*)|*.*|"},
    String_Entry{7, "Text Files (*.txt)|*.TXT|All Files (*.*)|*.*|"},
    String_Entry{23, "PDB Files (*.pdb)|*.PDB|All Files (*.*)|*.*|"},
    String_Entry{24, "PRC Files (*.prc)|*.PRC|All Files (*.*)|*.*|"},

    // File choosers: open and save titles.
    String_Entry{119, "Select a Glossary to Condense"},
    String_Entry{121, "Save Glossary As"},
    String_Entry{122, "Select a Text File"},
    String_Entry{123, "Save Text File"},
    String_Entry{124, "Save Document"},
    String_Entry{135, "Select a Text File Containing Formulas"},
    String_Entry{152, "Select an Varnel File PDB file"},
    String_Entry{153, "Select a Scriblet PDB file"},
    String_Entry{154, "Select a WordComplete PRC file"},
    String_Entry{155, "Select a Glossary to Convert to PDB Format"},
    String_Entry{156, "Save the resulting PDB file"},
    String_Entry{157, "Select a Glossary to view"},

    // File errors of the whole-file copy and join: text 202 followed by the
    // file name; captions 210 and 212.
    String_Entry{202, "Error in file: "},
    String_Entry{210, "Opening File Fails"},
    String_Entry{212, "Copying Files"},
    String_Entry{213, "Error in files - operation terminated"},

    // Glossary messages of the builder, the condenser and the loader: caption
    // 250; 251 and 967 follow the glossary's file name, 252 precedes it.
    String_Entry{250, "Attempt to open Glossary fails"},
    String_Entry{251, " is not a glossary file or is empty."},
    String_Entry{252, "Cannot find file: "},
    String_Entry{967, "The word sections of the glossary contain too many words."},

    // Glossary viewer: hints.
    String_Entry{2002, "Close the Glossary Viewer - Alt+C"},
    String_Entry{2004,
                 "Find an entry whose short form starts\n"
                 "with the letters of the Find editor - Alt+F"},
    String_Entry{2011,
                 "Viewer table - Alt+V\n"
                 "Double click on an entry to edit it."},
    String_Entry{2013, "Add a glossary entry - Alt+A"},
    String_Entry{2014, "Delete the current entry - Alt+D"},
    String_Entry{2015, "Edit the current entry - Alt+E"},

    // Glossary merge: hints (2051-2056, 2060-2062) and next-step texts
    // (2057-2059).
    String_Entry{2051,
                 "Change Folder button - to select the folder \n"
                 "of the glossaries you want to merge - Alt+F"},
    String_Entry{2052,
                 "Add button - to add the glossaries highlighted \n"
                 "on the left to the merge list on the right- Alt+A"},
    String_Entry{2053,
                 "Back button - to remove a glossary \n"
                 "from the merge list - Alt+B"},
    String_Entry{2054,
                 "Up button - to move the highlighted glossary \n"
                 "of the merge list one up - Alt+U"},
    String_Entry{2055,
                 "Down button - to move the highlighted glossary \n"
                 "of the merge list one down - Alt+D"},
    String_Entry{2056,
                 "Save Merge button - to merge the glossaries of \n"
                 "the merge list and save the result - Alt+S"},
    String_Entry{2057,
                 "Select the glossaries you want to merge.\n"
                 "Then press Add to add them to the merge list."},
    String_Entry{2058,
                 "Use Up and Down to order the glossaries.\n"
                 "Then press Save to complete the merge."},
    String_Entry{2059,
                 "You can now start another merge. \n"
                 "Otherwise, press Close to end the dialog."},
    String_Entry{2060,
                 "Input List - Ctrl+I \n"
                 "The glossaries of the current folder."},
    String_Entry{2061,
                 "Merge List - Ctrl+M \n"
                 "The glossaries to be merged."},
    String_Entry{2062,
                 "Left: The name of the current folder. \n"
                 "Right: The name of the last merged glossary."},

    // Main window: button hints.
    String_Entry{3013,
                 "Import lines of a text file to create \n"
                 "an Varnel glossary."},
    String_Entry{3014,
                 "Import entries that are \"short=expansion\" \n"
                 "formulas to create an Varnel glossary."},
    String_Entry{3015,
                 "Import entries of an Varnel PDB file \n"
                 "to create an Varnel glossary."},
    String_Entry{3016,
                 "Import entries of a Scriblet PDB file \n"
                 "to create an Varnel glossary."},
    String_Entry{3017,
                 "Import entries of a WordComplete list \n"
                 "to create an Varnel glossary."},
    String_Entry{3018,
                 "Convert an Varnel glossary \n"
                 "into an Varnel PDB File that \n"
                 "can be loaded to a Palm device."},
    String_Entry{3019, "Show entries of the last glossary."},
    String_Entry{3020, "Merge two or more glossaries."},
};

constexpr bool Ids_Ascending() {
  return std::adjacent_find(String_Entries.begin(), String_Entries.end(),
                            [](const String_Entry& a, const String_Entry& b) {
                              return a.id >= b.id;
                            }) == String_Entries.end();
}

// Ids are 16-bit resource numbers.
constexpr bool Ids_In_Range() {
  return std::all_of(String_Entries.begin(), String_Entries.end(),
                     [](const String_Entry& e) { return e.id >= 0 && e.id <= 0xFFFF; });
}

// Every text is plain ASCII: then a byte is a character, in the core's
// Windows-1252 as in the UTF-8 handed to the front ends, and Load_String may
// cut anywhere.
constexpr bool Texts_Ascii() {
  return std::all_of(String_Entries.begin(), String_Entries.end(), [](const String_Entry& e) {
    return std::all_of(e.text.begin(), e.text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
}

static_assert(Ids_Ascending(), "string table: ids must be strictly ascending (sorted, unique)");
static_assert(Ids_In_Range(), "string table: ids are 16-bit");
static_assert(Texts_Ascii(), "string table: texts must be ASCII");

}  // namespace

std::string_view String_Text(int id) {
  const auto* found = std::lower_bound(
      String_Entries.begin(), String_Entries.end(), id,
      [](const String_Entry& entry, int key) { return entry.id < key; });
  if (found == String_Entries.end() || found->id != id) return {};
  return found->text;
}

std::string Load_String(int id, std::size_t capacity) {
  if (capacity == 0) return {};  // outside the contract; nothing fits
  return std::string(String_Text(id).substr(0, capacity - 1));
}

}  // namespace zz

/*
 * Runs the main window's import, export, view, merge and drop commands through the window's file
 * choosers, independent of any real window. Each import kind is mapped to its converter and its
 * own input chooser; a dropped file is mapped from its recognised kind to an import. An import or
 * export sets the Input line before the save chooser opens, redraws the windows, runs the
 * converter and sets the Result line only on success. Each status-line change calls the listener
 * set by On_Status_Changed.
 */
#include "app/main_commands.h"

#include "glossary/condenser.h"
#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "io/paths.h"
#include "palm/pdb_import.h"
#include "palm/scriblet_import.h"
#include "glossary/text_import.h"
#include "palm/wordcomplete_import.h"

namespace zz {

// The three PDB-based imports are wrapped in lambdas so that all five share the Import_Converter
// signature; the wrappers ignore Import_Notes.
Import_Converter Converter_Of(Main_Commands::Import which) {
  using Import = Main_Commands::Import;
  switch (which) {
    case Import::Text:
      return Text_To_Glossary;
    case Import::Formulas:
      return Formulas_To_Glossary;
    case Import::Glossary_Pdb:
      return [](User_Interface& ui, const std::string& input, std::string& output,
                Import_Notes&, Write_Form form) {
        return Pdb_To_Glossary(ui, input, output, Phrase_Order::By_Short, form);
      };
    case Import::Scriblet:
      return [](User_Interface& ui, const std::string& input, std::string& output,
                Import_Notes&, Write_Form form) {
        return Scriblet_To_Glossary(ui, input, output, Phrase_Order::By_Short, form);
      };
    case Import::WordComplete:
      return [](User_Interface& ui, const std::string& input, std::string& output,
                Import_Notes&, Write_Form form) {
        return WordComplete_To_Glossary(ui, input, output, form);
      };
  }
  // Reached only by a value outside the enum, which falls back to the text converter.
  return Text_To_Glossary;
}

// Glossaries are viewed, not imported, so they share nullopt with Unknown; Drop_Command tests for
// Glossary before calling this.
std::optional<Main_Commands::Import> Import_Of(File_Kind kind) {
  using Import = Main_Commands::Import;
  switch (kind) {
    case File_Kind::Word_List:
      return Import::Text;
    case File_Kind::Formulas:
      return Import::Formulas;
    case File_Kind::Glossary_Pdb:
      return Import::Glossary_Pdb;
    case File_Kind::Scriblet:
      return Import::Scriblet;
    case File_Kind::WordComplete:
      return Import::WordComplete;
    case File_Kind::Glossary:
    case File_Kind::Unknown:
      break;
  }
  return std::nullopt;
}

Main_Commands::Main_Commands(User_Interface& ui, Settings_File& settings, Owner owner)
    : ui_(ui),
      settings_(settings),
      text_chooser_(ui, settings, owner, Choosers::Text),
      formula_chooser_(ui, settings, owner, Choosers::Formula),
      glossary_pdb_chooser_(ui, settings, owner, Choosers::Glossary_Pdb),
      scriblet_chooser_(ui, settings, owner, Choosers::Scriblet),
      wordcomplete_chooser_(ui, settings, owner, Choosers::WordComplete),
      glossary_save_chooser_(ui, settings, owner, Choosers::Glossary_Save),
      pdb_source_chooser_(ui, settings, owner, Choosers::Pdb_Source),
      pdb_save_chooser_(ui, settings, owner, Choosers::Pdb_Save),
      view_chooser_(ui, settings, owner, Choosers::View) {}

// For "notes/words.txt" and ".glo" this gives "words.glo": the folder is dropped, so the save
// chooser proposes a bare name.
std::string Main_Commands::Proposed_Name(const std::string& input_path,
                                         std::string_view extension) {
  return Split_Path(input_path).base + std::string(extension);
}

// Each import has its own chooser object; an out-of-range value falls back to the text chooser.
Full_Base_file& Main_Commands::Input_Chooser(Import which) {
  switch (which) {
    case Import::Text:
      return text_chooser_;
    case Import::Formulas:
      return formula_chooser_;
    case Import::Glossary_Pdb:
      return glossary_pdb_chooser_;
    case Import::Scriblet:
      return scriblet_chooser_;
    case Import::WordComplete:
      return wordcomplete_chooser_;
  }
  return text_chooser_;
}

// The value is stored before the listener runs, so a listener that reads Input_Line sees the new
// text.
void Main_Commands::Set_Input_Line(const std::string& text) {
  input_line_ = text;
  if (listener_) listener_();
}

void Main_Commands::Set_Result_Line(const std::string& text) {
  result_line_ = text;
  if (listener_) listener_();
}

bool Main_Commands::Run_Import(Import which) {
  Full_Base_file& input_chooser = Input_Chooser(which);
  // A cancelled open dialog ends the command before either status line changes.
  if (!input_chooser.Ask_Open_Name()) return false;
  return Import_From(which, input_chooser.Current_Name());
}

bool Main_Commands::Run_Export() {
  if (!pdb_source_chooser_.Ask_Open_Name()) return false;
  const std::string glossary = pdb_source_chooser_.Current_Name();
  // Set before the save dialog, so a cancelled save still leaves the chosen glossary on the Input
  // line.
  Set_Input_Line(glossary);
  if (!pdb_save_chooser_.Ask_Save_Name(Proposed_Name(glossary, ".pdb"))) return false;
  // Redraws the area the save dialog covered before the conversion, which may take a while.
  ui_.Update_Windows();
  std::string pdb;
  // A glossary that cannot be read gives no database: then there is nothing
  // to report as completed.
  if (!zz::Run_Export(ui_, glossary, pdb_save_chooser_.Current_Name(), &pdb)) return false;
  Set_Result_Line(pdb);
  return true;
}

Command_Outcome Main_Commands::Import_Command(Import which) {
  return Run_Command(ui_, [&] { return Run_Import(which); });
}

Command_Outcome Main_Commands::Export_Command() {
  return Run_Command(ui_, [&] { return Run_Export(); });
}

Command_Outcome Main_Commands::View_Command(const Viewer& view) {
  return Run_Command(ui_, [&] {
    // An empty Result line leaves the chooser's proposal unchanged.
    if (!result_line_.empty()) view_chooser_.Set_Proposed_Name(result_line_);
    if (!view_chooser_.Ask_Open_Name()) return false;
    ui_.Update_Windows();
    view(view_chooser_.Current_Name());
    return true;
  });
}

Command_Outcome Main_Commands::Merge_Command(const Merger& merge) {
  return Run_Command(ui_, [&] {
    // When nothing was merged, both parts are empty, so both status lines are cleared.
    const auto [names, merged] = merge();
    Set_Input_Line(names);
    Set_Result_Line(merged);
    return true;
  });
}

// The import once its input is known: from the save chooser on, as Run_Import.
bool Main_Commands::Import_From(Import which, const std::string& input) {
  // Shared by Run_Import and Drop_Command, so a drop goes through the same save chooser, proposed
  // ".glo" name and converter as a button.
  Set_Input_Line(input);
  if (!glossary_save_chooser_.Ask_Save_Name(Proposed_Name(input, ".glo"))) return false;
  ui_.Update_Windows();
  std::string output = glossary_save_chooser_.Current_Name();
  // The Result line is set only when the converter reports success, so a failed conversion leaves
  // the previous result in place.
  if (!zz::Run_Import(ui_, settings_, Converter_Of(which), input, output,
                      Glossary_Form::As_Settings_Say)) {
    return false;
  }
  Set_Result_Line(output);
  return true;
}

Command_Outcome Main_Commands::Drop_Command(const std::string& path, const Viewer& view) {
  return Run_Command(ui_, [&] {
    // Recognise_File reads the file's content, so a read error must be caught here and reported as
    // an unreadable drop, not a conversion failure.
    File_Kind kind;
    try {
      kind = Recognise_File(path);
    } catch (const EInOutError& error) {
      Show_Message(ui_, nullptr, path + std::string(Unreadable_Drop_Text) + error.Reason(),
                   Drop_Caption, Mb::Icon_Warning | Mb::Ok);
      return false;
    }
    // A glossary is shown directly, with no chooser, and neither status line changes.
    if (kind == File_Kind::Glossary) {
      ui_.Update_Windows();
      view(path);
      return true;
    }
    const std::optional<Import> which = Import_Of(kind);
    if (!which) {
      Show_Message(ui_, nullptr, path + std::string(Unknown_Drop_Text), Drop_Caption,
                   Mb::Icon_Warning | Mb::Ok);
      return false;
    }
    // The dropped path serves as the input, so no input chooser is opened.
    return Import_From(*which, path);
  });
}

}  // namespace zz

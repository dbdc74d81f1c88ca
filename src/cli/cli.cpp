#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>

#include "cli/dump.h"
#include "cli/terminal_ui.h"
#include "app/commands.h"
#include "glossary/condenser.h"
#include "io/errors.h"
#include "io/file_io.h"
#include "app/file_kind.h"
#include "glossary/glossary_builder.h"
#include "glossary/glossary_loader.h"
#include "app/installation.h"
#include "app/main_commands.h"
#include "app/merge_session.h"
#include "palm/palm_database.h"
#include "palm/pdb_export.h"
#include "palm/pdb_import.h"
#include "palm/scriblet_import.h"
#include "io/settings.h"
#include "glossary/text_import.h"
#include "palm/wordcomplete_import.h"

#ifndef ZZ_VERSION
#define ZZ_VERSION "unknown"
#endif

namespace zz::cli {

namespace {

// What a subcommand works with.
struct Run_Context {
  Terminal_UI& ui;
  const Settings_File& settings;
  std::vector<std::string>& files;  // as named on the command line, in the table's order
  Glossary_Form form;
  std::ostream& out;
  std::ostream& err;
  const Cli_Context& context;
};

// After a command failed on input: when the input cannot even be opened, the
// program's message ("Cannot find file: ...") is followed by the system's
// reason, so that a folder or a missing permission is told apart from a
// missing file.
void Explain_Unreadable(Run_Context& run, const std::string& input) {
  const std::string reason = Why_Unreadable(input);
  if (!reason.empty()) run.err << "zz-convert: " << input << ": " << reason << "\n";
}

// A glossary rewritten in place went to another file because the original is
// read-only and the person said No.
void Tell_Written_Elsewhere(Run_Context& run, const std::string& input,
                            const std::string& written) {
  if (written != input) {
    run.err << "zz-convert: " << input << " is read-only; the glossary was written to " << written
            << "\n";
  }
}

// "-" as the input of an import is standard input, read through its
// /dev/stdin name, which also names the glossary's title ("stdin").
constexpr std::string_view Standard_Input_Name = "/dev/stdin";

bool Import(Run_Context& run, Main_Commands::Import which) {
  const std::string input = run.files[0] == "-" ? std::string(Standard_Input_Name) : run.files[0];
  return Run_Import(run.ui, run.settings, Converter_Of(which), input, run.files[1], run.form);
}

bool Text_Command(Run_Context& run) { return Import(run, Main_Commands::Import::Text); }
bool Formulas_Command(Run_Context& run) { return Import(run, Main_Commands::Import::Formulas); }
bool Pdb_Command(Run_Context& run) { return Import(run, Main_Commands::Import::Glossary_Pdb); }
bool Scriblet_Command(Run_Context& run) { return Import(run, Main_Commands::Import::Scriblet); }
bool WordComplete_Command(Run_Context& run) {
  return Import(run, Main_Commands::Import::WordComplete);
}

// The import that suits the input's content: its kind is told first.
bool Recognised_Import_Command(Run_Context& run) {
  const std::string& input = run.files[0];
  if (input == "-") {
    // Recognising standard input would consume what the import is to read.
    run.err << "zz-convert: import: the kind of standard input cannot be recognised; name it "
               "with text, formulas, pdb, scriblet or wordcomplete\n";
    return false;
  }
  File_Kind kind;
  try {
    kind = Recognise_File(input);
  } catch (const EInOutError& error) {
    run.err << "zz-convert: " << error.what() << "\n";
    return false;
  }
  run.err << "zz-convert: " << input << ": " << Kind_Name(kind) << "\n";
  if (kind == File_Kind::Glossary) {
    run.err << "zz-convert: " << input << " is a glossary already: nothing to import\n";
    return false;
  }
  const std::optional<Main_Commands::Import> which = Import_Of(kind);
  if (!which) return false;
  return Import(run, *which);
}

bool Export_Command(Run_Context& run) {
  const std::string& glossary = run.files[0];
  if (!Run_Export(run.ui, glossary, run.files[1])) {
    Explain_Unreadable(run, glossary);
    return false;
  }
  return true;
}

bool Dump_Command(Run_Context& run) {
  TPalmPdb pdb;
  pdb.FileName = run.files[0];
  try {
    pdb.Read();
  } catch (const EAbort& error) {
    // The reason names the file already.
    run.err << "zz-convert: not a Palm database this tool can read: " << error.what() << "\n";
    return false;
  } catch (const EInOutError& error) {
    run.err << "zz-convert: " << error.what() << "\n";
    return false;
  }
  Dump_Palm_Database(pdb, run.out);
  return true;
}

bool Condense_Command(Run_Context& run) {
  std::string& path = run.files[0];
  const std::string input = path;
  const int shown = run.ui.Messages_Shown();
  Condense_Handlers handlers;
  if (Naming_Out_Of_Memory(input, [&] { return Condense(run.ui, input, path, handlers); })) {
    Tell_Written_Elsewhere(run, input, path);
    return true;
  }
  Explain_Unreadable(run, input);
  // The condenser fails silently on a file that does not end as a glossary
  // ends; a person at a terminal is owed a word about it.
  if (run.ui.Messages_Shown() == shown) {
    run.err << "zz-convert: " << input
            << ": not condensed: the file is empty, or its last line is not an empty line, "
               "an [end] line or an [include] line\n";
  }
  return false;
}

bool Rebuild_Command(Run_Context& run) {
  const std::string& input = run.files[0];
  std::string written;
  // Rebuilt and, as the settings say, condensed in memory: the file is stored
  // once, so a read-only glossary is asked about once and a failure leaves it
  // whole.
  const Write_Form form = Form_Of(run.settings, run.form);
  if (!Naming_Out_Of_Memory(
          input, [&] { return Rebuild_Glossary(run.ui, input, true, &written, form); })) {
    Explain_Unreadable(run, input);
    return false;
  }
  // A file without titles, words and phrases is not written: the builder's
  // message has said so.
  if (written.empty()) return false;
  Tell_Written_Elsewhere(run, input, written);
  return true;
}

bool Merge_Command(Run_Context& run) {
  std::string& output = run.files[0];
  const std::vector<std::string> inputs(run.files.begin() + 1, run.files.end());
  std::string names;
  if (!Naming_Out_Of_Memory(output, [&] {
        return Merge_Files(run.ui, run.settings, inputs, output, run.form, names);
      })) {
    return false;
  }
  Show_Message(run.ui, nullptr,
               "The glossaries " + names + " are merged into the file:\r\n\r\n" + output,
               Merge_Caption, Mb::Ok);
  return true;
}

bool Install_Command(Run_Context& run) {
  return Show_Install_Report(
      run.ui, Install(User_Install_Options(run.files[0], run.context.settings_path,
                                           run.context.data_home, run.context.importer_path)));
}

// The subcommands: the one table that both dispatches and lists them.
struct Tool_Command {
  const char* name;
  const char* summary;
  std::vector<const char*> files;  // the file arguments, in order
  bool (*run)(Run_Context&);
  std::size_t optional_files = 0;  // how many of the last file arguments may be left out
  bool last_repeats = false;       // the last file argument takes one or more files
};

const std::vector<Tool_Command>& Commands() {
  static const std::vector<Tool_Command> commands = {
      {"text",
       "Build a glossary from a text file: one word or phrase per line",
       {"INPUT", "OUTPUT"},
       Text_Command},
      {"formulas",
       "Build a glossary from a file of short=expansion lines",
       {"INPUT", "OUTPUT"},
       Formulas_Command},
      {"pdb",
       "Build a glossary from a glossary PDB taken back from the handheld",
       {"INPUT", "OUTPUT"},
       Pdb_Command},
      {"scriblet",
       "Build a glossary from a Scriblet PDB file",
       {"INPUT", "OUTPUT"},
       Scriblet_Command},
      {"wordcomplete",
       "Build a glossary of words from a WordComplete PRC dictionary",
       {"INPUT", "OUTPUT"},
       WordComplete_Command},
      {"import",
       "Build a glossary from INPUT of whatever kind its content shows (a word list, formulas, "
       "a glossary PDB, a Scriblet PDB or a WordComplete dictionary); the kind is told first",
       {"INPUT", "OUTPUT"},
       Recognised_Import_Command},
      {"export",
       "Convert a glossary into the PDB file that is loaded onto the handheld",
       {"INPUT", "OUTPUT"},
       Export_Command},
      {"condense",
       "Rewrite a glossary in place in condensed form (entries without statistics)",
       {"FILE"},
       Condense_Command},
      {"rebuild",
       "Re-sort a glossary in place, merging repeated entries (phrases by short form)",
       {"FILE"},
       Rebuild_Command},
      {"dump",
       "List the header and entries of a Palm database (and a glossary PDB's entries)",
       {"FILE"},
       Dump_Command},
      {"install",
       "Install the program for this user: the program folder (PROGRAM_DIR, by default "
       "$HOME/Zididi Zezuve) with its working folders and help manual, the desktop menu entry, "
       "and the settings file; nothing that exists is changed",
       {"PROGRAM_DIR"},
       Install_Command,
       1},
      {"merge",
       "Merge glossaries into OUTPUT: repeated entries become one, their weights added; the "
       "titles of all inputs are kept, in the order given",
       {"OUTPUT", "INPUT"},
       Merge_Command,
       0,
       true},
  };
  return commands;
}

}  // namespace

int Run_Cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const Cli_Context& context) {
  CLI::App app{
      "Converts word lists, formula files and Palm databases into Zididi Zezuve "
      "glossaries (.glo), and tidies glossaries.",
      "zz-convert"};
  app.set_version_flag("--version", std::string("zz-convert ") + ZZ_VERSION);
  app.require_subcommand(1);
  app.fallthrough();
  bool full = false;
  bool yes = false;
  app.add_flag("--full", full,
               "Leave the glossary in full form (entries with their statistics) instead of "
               "condensing it as the settings file says");
  app.add_flag("--yes", yes, "Answer OK (over-write it) when a file to be written is read-only");
  app.footer(
      "Messages appear on standard error as 'Caption: text'. Exit status: 0 when the command "
      "completed, 1 when it failed, 2 for a usage error.");

  // One slot for each file argument; only the chosen subcommand fills them.
  std::size_t most_files = 0;
  for (const Tool_Command& command : Commands()) {
    most_files = std::max(most_files, command.files.size());
  }
  std::vector<std::string> files(most_files);
  std::vector<std::string> repeated_files;  // the values of a last argument that repeats
  const Tool_Command* chosen = nullptr;
  for (const Tool_Command& command : Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    for (std::size_t i = 0; i < command.files.size(); ++i) {
      const bool required = i + command.optional_files < command.files.size();
      if (command.last_repeats && i + 1 == command.files.size()) {
        sub->add_option(command.files[i], repeated_files,
                        std::string("the ") + command.files[i] + " files (one or more)")
            ->required(required);
        continue;
      }
      sub->add_option(command.files[i], files[i], std::string("the ") + command.files[i] + " file")
          ->required(required);
    }
    sub->callback([&chosen, &command] { chosen = &command; });
  }

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e, out, err);
    return status == 0 ? Exit_Completed : Exit_Usage;
  }
  if (chosen == nullptr) return Exit_Usage;
  files.resize(chosen->files.size());
  if (chosen->last_repeats) {
    files.pop_back();
    files.insert(files.end(), repeated_files.begin(), repeated_files.end());
  }

  Terminal_UI ui(in, err, context.interactive, yes, context.progress_terminal);
  const Settings_File settings(context.settings_path);
  const Glossary_Form form = full ? Glossary_Form::Full : Glossary_Form::As_Settings_Say;
  Run_Context run{ui, settings, files, form, out, err, context};
  std::string detail;
  switch (Run_Command(
      ui, [&] { return chosen->run(run); }, &detail)) {
    case Command_Outcome::Completed:
      return Exit_Completed;
    case Command_Outcome::Failed:
      return Exit_Failed;
    case Command_Outcome::Error:
    case Command_Outcome::Severe:
      // The error message was followed by its detail (Terminal_UI).
      return Exit_Failed;
  }
  return Exit_Failed;
}

}  // namespace zz::cli

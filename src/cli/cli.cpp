#include "cli/cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/terminal_ui.h"
#include "core/commands.h"
#include "core/condenser.h"
#include "core/glossary_loader.h"
#include "core/settings.h"
#include "core/text_import.h"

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
  std::ostream& err;
};

bool Import(Run_Context& run, const Import_Converter& convert) {
  return Run_Import(run.ui, run.settings, convert, run.files[0], run.files[1], run.form);
}

bool Text_Command(Run_Context& run) { return Import(run, Text_To_Glossary); }
bool Formulas_Command(Run_Context& run) { return Import(run, Formulas_To_Glossary); }

bool Condense_Command(Run_Context& run) {
  std::string& path = run.files[0];
  const std::string input = path;
  const int shown = run.ui.Messages_Shown();
  Condense_Handlers handlers;
  if (Condense(run.ui, input, path, handlers)) return true;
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
  std::string& path = run.files[0];
  if (!Rebuild_Glossary(run.ui, path, true)) return false;
  if (run.form == Glossary_Form::As_Settings_Say) Post_Import_Step(run.ui, run.settings, path);
  return true;
}

// The subcommands: the one table that both dispatches and lists them.
struct Tool_Command {
  const char* name;
  const char* summary;
  std::vector<const char*> files;  // the file arguments, in order
  bool (*run)(Run_Context&);
};

const std::vector<Tool_Command>& Commands() {
  static const std::vector<Tool_Command> commands = {
      {"text", "Build a glossary from a text file: one word or phrase per line",
       {"INPUT", "OUTPUT"}, Text_Command},
      {"formulas", "Build a glossary from a file of short=expansion lines", {"INPUT", "OUTPUT"},
       Formulas_Command},
      {"condense", "Rewrite a glossary in place in condensed form (entries without statistics)",
       {"FILE"}, Condense_Command},
      {"rebuild",
       "Re-sort a glossary in place, merging repeated entries (phrases by short form)",
       {"FILE"}, Rebuild_Command},
  };
  return commands;
}

}  // namespace

int Run_Cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const Cli_Context& context) {
  CLI::App app{"Converts word lists, formula files and Palm databases into Zididi Zezuve "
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
  app.add_flag("--yes", yes, "Answer yes when a file to be written is read-only");
  app.footer(
      "Messages appear on standard error as 'Caption: text'. Exit status: 0 when the command "
      "completed, 1 when it failed, 2 for a usage error.");

  // One slot for each file argument; only the chosen subcommand fills them.
  std::size_t most_files = 0;
  for (const Tool_Command& command : Commands()) most_files = std::max(most_files, command.files.size());
  std::vector<std::string> files(most_files);
  const Tool_Command* chosen = nullptr;
  for (const Tool_Command& command : Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    for (std::size_t i = 0; i < command.files.size(); ++i) {
      sub->add_option(command.files[i], files[i], std::string("the ") + command.files[i] + " file")
          ->required();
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

  Terminal_UI ui(in, err, context.interactive, yes);
  const Settings_File settings(context.settings_path);
  Run_Context run{ui, settings, files, full ? Glossary_Form::Full : Glossary_Form::As_Settings_Say,
                  err};
  std::string detail;
  switch (Run_Command(ui, [&] { return chosen->run(run); }, &detail)) {
    case Command_Outcome::Completed:
      return Exit_Completed;
    case Command_Outcome::Failed:
      return Exit_Failed;
    case Command_Outcome::Error:
      err << "zz-convert: " << detail << "\n";
      return Exit_Failed;
  }
  return Exit_Failed;
}

}  // namespace zz::cli

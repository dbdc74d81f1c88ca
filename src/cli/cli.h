// zz-convert, the command-line front end: one subcommand per operation of the
// core, run in-process so that tests can call it like the shell does.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zz::cli {

// What the tool takes from its surroundings.
struct Cli_Context {
  std::string settings_path;  // the settings file; it need not exist
  bool interactive = false;   // standard input and standard error are a terminal
  // For the installation: the data folder that receives the desktop entry and
  // the icon, and the desktop program that the desktop entry starts.
  std::string data_home{};
  std::string importer_path{};
  // Standard error is a terminal: long work shows its progress there, as one
  // line redrawn and cleared at the end.
  bool progress_terminal = false;
};

// Exit statuses.
inline constexpr int Exit_Completed = 0;
inline constexpr int Exit_Failed = 1;  // a converter reported a failure, or an error occurred
inline constexpr int Exit_Usage = 2;

// Runs the tool with args (args[0] is the program name). Help and the version
// go to out; messages, questions and usage errors to err.
int Run_Cli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err, const Cli_Context& context);

}  // namespace zz::cli

/*
 * Starts zz-convert. It removes temporary files on signals, reports an unreadable settings file on
 * standard error, fills the Cli_Context from the environment, and returns Run_Cli's status as the
 * exit status.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "io/file_io.h"
#include "app/installation.h"
#include "io/settings.h"

int main(int argc, char** argv) {
  zz::Remove_Temporary_Files_On_Signals();
  std::vector<std::string> args(argv, argv + argc);
  zz::cli::Cli_Context context;
  context.settings_path = zz::Default_Settings_Path();
  const std::string settings_problem = zz::Settings_File(context.settings_path).Problem();
  if (!settings_problem.empty()) {
    std::cerr << "zz-convert: " << settings_problem
              << "; the settings file is not read, its defaults apply\n";
  }
  // Questions go to standard error and answers come from standard input, so asking needs both
  // streams to be terminals.
  context.interactive = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDERR_FILENO) != 0;
  context.progress_terminal = ::isatty(STDERR_FILENO) != 0;
  context.data_home = zz::Default_Data_Home();
  context.importer_path = zz::Importer_Beside_Self();
  return zz::cli::Run_Cli(args, std::cin, std::cout, std::cerr, context);
}

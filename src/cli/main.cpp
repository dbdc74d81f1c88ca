#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "core/settings.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  zz::cli::Cli_Context context;
  context.settings_path = zz::Default_Settings_Path();
  context.interactive = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDERR_FILENO) != 0;
  return zz::cli::Run_Cli(args, std::cin, std::cout, std::cerr, context);
}

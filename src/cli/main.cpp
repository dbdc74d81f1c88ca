#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli.h"
#include "core/file_io.h"
#include "core/installation.h"
#include "core/settings.h"

namespace {

// The desktop program is installed beside this tool; when this tool cannot
// find itself, the desktop entry names the program alone, to be found on PATH.
std::string Importer_Path() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return "zz-importer";
  return (self.parent_path() / "zz-importer").string();
}

}  // namespace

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
  context.interactive = ::isatty(STDIN_FILENO) != 0 && ::isatty(STDERR_FILENO) != 0;
  context.progress_terminal = ::isatty(STDERR_FILENO) != 0;
  context.data_home = zz::Default_Data_Home();
  context.importer_path = Importer_Path();
  return zz::cli::Run_Cli(args, std::cin, std::cout, std::cerr, context);
}

// Times the glossary merge: ten seeded glossaries of 100,000 entries each
// (half words, half phrases; a fifth of every glossary drawn from a pool that
// all ten share, so that the merge has repeated entries to add up) are written
// with TGlossary and merged with Merge_Files, once leaving the result in full
// form and once condensed as the settings say.
//
// Usage: zz_bench_merge [entries per glossary]
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "app/merge_session.h"
#include "io/settings.h"

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Seconds_Since;

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100'000;
  constexpr int Glossaries = 10;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zz_bench_merge_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Console_UI ui;

  const Clock::time_point build_start = Clock::now();
  const std::vector<std::string> inputs =
      zz::bench::Write_Merge_Inputs(ui, folder, Glossaries, entries);
  if (inputs.empty()) return 1;
  std::uintmax_t input_bytes = 0;
  for (const std::string& path : inputs) input_bytes += std::filesystem::file_size(path);
  std::cout << "merge: " << Glossaries << " glossaries of " << entries << " entries, "
            << input_bytes / 1024 << " KiB, written in " << Seconds_Since(build_start) << " s\n";

  const zz::Settings_File settings((folder / "RARUDADE.INI").string(), folder.string());
  int status = 0;
  for (const zz::Glossary_Form form : {zz::Glossary_Form::Full, zz::Glossary_Form::As_Settings_Say}) {
    std::string output = (folder / "merged.glo").string();
    std::string names;
    const Clock::time_point start = Clock::now();
    const bool merged = zz::Merge_Files(ui, settings, inputs, output, form, names);
    const double seconds = Seconds_Since(start);
    if (!merged) {
      std::cerr << "merge failed\n";
      status = 1;
      break;
    }
    std::cout << "merge: Merge_Files ("
              << (form == zz::Glossary_Form::Full ? "full form" : "condensed") << ") "
              << seconds << " s, " << std::filesystem::file_size(output) / 1024 << " KiB written\n";
  }
  std::filesystem::remove_all(folder);
  return status;
}

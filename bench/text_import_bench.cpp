// Times the text-line import on a large word list: a seeded file of lines
// (default 1,000,000) in Windows-1252 with CR LF line ends, about a third of
// them single words and the rest phrases of 2 to 6 words, drawn from a
// vocabulary with accented letters, capitals, hyphens and apostrophes and with
// the repeats a real list has. Text_To_Glossary builds the glossary and the
// post-import step condenses it (no settings file, so "Comments" is 0). Beside
// it: `LC_ALL=C sort -u` on the same file, and the peak memory of the process.
//
// Usage: zz_bench_text_import [lines]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "glossary/condenser.h"
#include "io/file_io.h"
#include "io/settings.h"
#include "glossary/text_import.h"

namespace {

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Make_Vocabulary;
using zz::bench::Random;
using zz::bench::Seconds_Since;

// Writes the input file and returns its size in bytes.
std::uintmax_t Write_Input(const std::string& path, std::size_t lines) {
  Random random(20240612);
  const std::vector<std::string> vocabulary = Make_Vocabulary(random, 60'000);
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (std::size_t i = 0; i < lines; ++i) {
    line.clear();
    const std::size_t words = random.Between(0, 2) == 0 ? 1 : random.Between(2, 6);
    for (std::size_t w = 0; w < words; ++w) {
      if (w > 0) line += ' ';
      line += vocabulary[random.Skewed(vocabulary.size())];
    }
    out << line << "\r\n";
  }
  out.close();
  return std::filesystem::file_size(path);
}

long Peak_Memory_Mb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zz_bench_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string input_path = (dir / "words.txt").string();
  std::string output_path = (dir / "words.glo").string();
  const std::string sorted_path = (dir / "sorted.txt").string();

  const std::uintmax_t input_bytes = Write_Input(input_path, lines);
  std::printf("input: %zu lines, %.1f MB\n", lines, static_cast<double>(input_bytes) / 1e6);
  const long base_mb = Peak_Memory_Mb();

  Console_UI ui;
  zz::Import_Notes notes;
  const Clock::time_point import_start = Clock::now();
  const bool imported = zz::Text_To_Glossary(ui, input_path, output_path, notes);
  const double import_seconds = Seconds_Since(import_start);
  const long import_peak_mb = Peak_Memory_Mb();
  const std::string full = zz::Load_File(output_path);
  // Every entry line of the full form, and no other line, holds a TAB.
  const auto entries = std::count(full.begin(), full.end(), '\t');
  const Clock::time_point condense_start = Clock::now();
  const zz::Settings_File settings((dir / "no-such-settings.ini").string(), dir.string());
  zz::Post_Import_Step(ui, settings, output_path);
  const double condense_seconds = Seconds_Since(condense_start);
  const long peak_mb = Peak_Memory_Mb();
  std::printf(
      "Text_To_Glossary: %.2f s%s (%ld entries, %.1f MB), post-import step: %.2f s (%.1f MB), "
      "total %.2f s\n",
      import_seconds, imported ? "" : " (failed)", static_cast<long>(entries),
      static_cast<double>(full.size()) / 1e6, condense_seconds,
      static_cast<double>(std::filesystem::file_size(output_path)) / 1e6,
      import_seconds + condense_seconds);
  std::printf(
      "  peak memory (ru_maxrss): %ld MB before the import, %ld MB after it, %ld MB after "
      "the post-import step\n",
      base_mb, import_peak_mb, peak_mb);

  std::fflush(stdout);
  const double sort_seconds = zz::bench::Time_Sort_Unique(input_path, sorted_path);
  std::printf("LC_ALL=C sort -u on the same file: %.2f s%s\n", sort_seconds,
              sort_seconds >= 0 ? "" : " (failed)");

  std::filesystem::remove_all(dir);
  return imported ? 0 : 1;
}

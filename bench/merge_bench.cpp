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
#include "core/file_io.h"
#include "core/glossary_builder.h"
#include "core/merge_session.h"
#include "core/settings.h"

namespace {

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Random;
using zz::bench::Seconds_Since;

std::string Letters(Random& random, std::size_t low, std::size_t high) {
  std::string text(random.Between(low, high), ' ');
  for (char& c : text) c = static_cast<char>('a' + random.Between(0, 25));
  return text;
}

std::string Phrase_Text(Random& random) {
  std::string text = Letters(random, 3, 9);
  for (std::size_t words = random.Between(1, 4); words > 0; --words) {
    text += ' ';
    text += Letters(random, 2, 9);
  }
  return text;
}

void Add_Random(zz::TGlossary& glossary, Random& random) {
  if (random.Next() % 2 == 0) {
    const std::string word = Letters(random, 4, 12);
    glossary.Add_Word(static_cast<std::int32_t>(random.Between(1, 50)), word, word);
  } else {
    std::string short_form = Letters(random, 2, 5);
    glossary.Add_Phrase(0, static_cast<std::int32_t>(random.Between(1, 50)), short_form,
                        Phrase_Text(random));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100'000;
  constexpr int Glossaries = 10;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zz_bench_merge_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  Console_UI ui;

  const Clock::time_point build_start = Clock::now();
  std::vector<std::string> inputs;
  std::uintmax_t input_bytes = 0;
  for (int g = 0; g < Glossaries; ++g) {
    const std::string path = (folder / ("g" + std::to_string(g) + ".glo")).string();
    zz::TGlossary glossary(ui, path);
    glossary.Add_Title(6, 5, "bench " + std::to_string(g));
    Random shared(42);  // the same sequence in every glossary
    Random own(1000 + static_cast<std::uint64_t>(g));
    for (std::size_t i = 0; i < entries; ++i) Add_Random(glossary, i % 5 == 0 ? shared : own);
    if (!glossary.Write()) return 1;
    input_bytes += std::filesystem::file_size(path);
    inputs.push_back(path);
  }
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

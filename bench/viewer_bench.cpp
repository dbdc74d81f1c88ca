// Times the glossary viewer's document on a large glossary: a seeded glossary
// of a number of entries (default 1,000,000: half words, half phrases, and
// one last phrase whose short form sorts after every other) is written with
// TGlossary, then opened as the viewer opens it (read, scan, display copy in
// collation order, glossary text), and searched: the incremental find for the
// last entry's short form, an expansion search that reaches the last entry,
// and a search that finds nothing and so reads every short form and every
// expansion.
//
// Usage: zz_bench_viewer [entries]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "bench_support.h"
#include "core/glossary_builder.h"
#include "core/viewer_document.h"

namespace {

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Random;
using zz::bench::Seconds_Since;

// The last phrase: no generated short form begins with its short form, and no
// generated expansion holds its marker (generated text is a-z and blanks).
constexpr const char* Last_Short = "zzzzzzzz";
constexpr const char* Last_Expansion = "the very-last-phrase of the glossary";
constexpr const char* Last_Marker = "VERY-LAST";

std::string Random_Word(Random& random) {
  std::string word(random.Between(3, 10), ' ');
  for (char& c : word) c = static_cast<char>('a' + random.Between(0, 25));
  return word;
}

void Write_Glossary(zz::User_Interface& ui, const std::string& path, std::size_t entries) {
  Random random(20240917);
  zz::TGlossary glossary(ui, path);
  glossary.Add_Title(6, 5, "viewer");
  const std::size_t words = entries / 2;
  std::unordered_set<std::string> seen;
  while (seen.size() < words) {
    std::string word = Random_Word(random);
    if (seen.insert(word).second) glossary.Add_Word(5, word, word);
  }
  seen.clear();
  std::string short_form;
  while (seen.size() + 1 < entries - words) {
    std::string expansion;
    short_form.clear();
    const std::size_t length = random.Between(2, 5);
    for (std::size_t i = 0; i < length; ++i) {
      const std::string word = Random_Word(random);
      if (i > 0) expansion += ' ';
      expansion += word;
      short_form += word.front();
    }
    if (!seen.insert(expansion).second) continue;
    glossary.Add_Phrase(0, 5, short_form, expansion);
  }
  short_form = Last_Short;
  glossary.Add_Phrase(0, 5, short_form, Last_Expansion);
  glossary.Write();
}

void Report(const char* what, double seconds, std::optional<std::size_t> found,
            std::size_t expected) {
  std::printf("%-44s %8.3f s  %s\n", what, seconds,
              found == expected                          ? "(found the last entry)"
              : found                                    ? "(FOUND ANOTHER ENTRY)"
              : expected == static_cast<std::size_t>(-1) ? "(nothing, as expected)"
                                                         : "(FOUND NOTHING)");
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zz_bench_viewer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "viewer.glo").string();
  Console_UI ui;

  const Clock::time_point write_start = Clock::now();
  Write_Glossary(ui, path, entries);
  std::printf("glossary of %zu entries written with TGlossary: %.2f s, %.1f MB\n", entries,
              Seconds_Since(write_start),
              static_cast<double>(std::filesystem::file_size(path)) / 1e6);

  const Clock::time_point open_start = Clock::now();
  const std::optional<zz::Viewer_Document> document = zz::Viewer_Document::Open(ui, path);
  const double open_seconds = Seconds_Since(open_start);
  if (!document) {
    std::printf("Viewer_Document::Open failed\n");
    std::filesystem::remove_all(dir);
    return 1;
  }
  std::printf("%-44s %8.3f s  (%zu rows, %d words, %d phrases, %zu lines)\n",
              "Viewer_Document::Open", open_seconds, document->Size(), document->Word_Count(),
              document->Phrase_Count(), document->Glossary_Lines().size());

  const std::size_t last = document->Size() - 1;
  Clock::time_point start = Clock::now();
  std::optional<std::size_t> found = document->Find_Short(-1, 1, Last_Short);
  Report("Find_Short for the last entry's short form", Seconds_Since(start), found, last);

  start = Clock::now();
  found = document->Find_Expansion(-1, 1, Last_Marker);
  Report("Find_Expansion reaching the last entry", Seconds_Since(start), found, last);

  start = Clock::now();
  found = document->Find_Short(-1, 1, "no such text");
  Report("Find_Short through everything, no match", Seconds_Since(start), found,
         static_cast<std::size_t>(-1));

  std::filesystem::remove_all(dir);
  return 0;
}

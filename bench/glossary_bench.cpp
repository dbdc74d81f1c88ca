// Times the glossary builder on a large glossary: a number of distinct words
// (default 1,000,000) and as many distinct phrases of pseudo-random text are
// added to a TGlossary and written. Beside it: `LC_ALL=C sort -u` on the same
// entries as text lines, and the glossary loader's rebuild of the file written.
//
// Usage: zz_bench_glossary [entries]
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/file_io.h"
#include "core/glossary_builder.h"
#include "core/letters.h"
#if __has_include("core/glossary_loader.h")
#include "core/glossary_loader.h"
#define ZZ_BENCH_LOADER 1
#endif

namespace {

using Clock = std::chrono::steady_clock;

double Seconds_Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// splitmix64: the same text on every platform and every run.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from low to high, both included.
  std::size_t Between(std::size_t low, std::size_t high) {
    return low + static_cast<std::size_t>(Next() % (high - low + 1));
  }

 private:
  std::uint64_t state_;
};

// Reports messages on standard error; answers No to questions.
class Console_UI : public zz::User_Interface {
 public:
  zz::Answer Message_Box(zz::Owner, std::string_view text, std::string_view caption,
                         unsigned flags) override {
    std::cerr << "[" << caption << "] " << text << "\n";
    return (flags & zz::Mb::Button_Mask) == zz::Mb::Yes_No ? zz::Answer::No : zz::Answer::Ok;
  }
  void Busy_Cursor() override {}
  void Arrow_Cursor() override {}
};

struct Phrase {
  std::string short_form;
  std::string expansion;
};

std::vector<std::string> Make_Words(Random& random, std::size_t count) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> words;
  words.reserve(count);
  while (words.size() < count) {
    std::string word(random.Between(4, 12), ' ');
    for (char& c : word) c = static_cast<char>('a' + random.Between(0, 25));
    if (seen.insert(word).second) words.push_back(std::move(word));
  }
  return words;
}

std::vector<Phrase> Make_Phrases(Random& random, const std::vector<std::string>& words,
                                 std::size_t count) {
  std::unordered_set<std::string> seen;
  std::vector<Phrase> phrases;
  phrases.reserve(count);
  while (phrases.size() < count) {
    Phrase phrase;
    const std::size_t length = random.Between(2, 6);
    for (std::size_t i = 0; i < length; ++i) {
      const std::string& word = words[random.Between(0, words.size() - 1)];
      if (i > 0) phrase.expansion += ' ';
      phrase.expansion += word;
      phrase.short_form += word.front();
    }
    if (seen.insert(phrase.expansion).second) phrases.push_back(std::move(phrase));
  }
  return phrases;
}

// A memory figure of this process in MB ("VmRSS:" now, "VmHWM:" the peak), or
// -1 where the system does not tell.
long Memory_Mb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0)
      return std::strtol(line.c_str() + field.size(), nullptr, 10) / 1024;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1'000'000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zz_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string glossary_path = (dir / "bench.glo").string();
  const std::string lines_path = (dir / "entries.txt").string();
  const std::string sorted_path = (dir / "sorted.txt").string();

  Random random(20240611);
  const std::vector<std::string> words = Make_Words(random, count);
  const std::vector<Phrase> phrases = Make_Phrases(random, words, count);
  std::printf("%zu words, %zu phrases\n", words.size(), phrases.size());

  const long input_mb = Memory_Mb("VmRSS:");

  Console_UI ui;
  double add_seconds = 0;
  double write_seconds = 0;
  {
    zz::TGlossary glossary(ui, glossary_path);
    const Clock::time_point add_start = Clock::now();
    glossary.Add_Title(6, 5, "bench");
    for (std::size_t i = 0; i < words.size(); ++i) {
      glossary.Add_Word(static_cast<std::int32_t>(1 + i % 20), words[i], words[i]);
    }
    std::string short_form;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      short_form = phrases[i].short_form;
      glossary.Add_Phrase(0, static_cast<std::int32_t>(1 + i % 20), short_form,
                          phrases[i].expansion);
    }
    add_seconds = Seconds_Since(add_start);
    const Clock::time_point write_start = Clock::now();
    glossary.Write();
    write_seconds = Seconds_Since(write_start);
  }
  std::printf("TGlossary: add %.2f s, write %.2f s, total %.2f s\n", add_seconds, write_seconds,
              add_seconds + write_seconds);
  std::printf("  file %.1f MB; memory: %ld MB with the input texts, peak %ld MB\n",
              static_cast<double>(std::filesystem::file_size(glossary_path)) / 1e6, input_mb,
              Memory_Mb("VmHWM:"));

  {
    std::ofstream lines(lines_path, std::ios::binary);
    for (const std::string& word : words) lines << zz::Folded(word.front()) << '\t' << word << '\n';
    for (const Phrase& phrase : phrases)
      lines << phrase.short_form << '\t' << phrase.expansion << '\n';
  }
  const std::string command = "LC_ALL=C sort -u '" + lines_path + "' -o '" + sorted_path + "'";
  const Clock::time_point sort_start = Clock::now();
  const int sort_status = std::system(command.c_str());
  const double sort_seconds = Seconds_Since(sort_start);
  std::printf("LC_ALL=C sort -u on the same %zu lines: %.2f s%s\n", words.size() + phrases.size(),
              sort_seconds, sort_status == 0 ? "" : " (failed)");

#ifdef ZZ_BENCH_LOADER
  const Clock::time_point load_start = Clock::now();
  const bool rebuilt = zz::Rebuild_Glossary(ui, glossary_path, true);
  std::printf("Rebuild_Glossary of the file written: %.2f s%s\n", Seconds_Since(load_start),
              rebuilt ? "" : " (failed)");
#else
  std::printf("Rebuild_Glossary: the glossary loader is not part of this build\n");
#endif

  std::filesystem::remove_all(dir);
  return 0;
}

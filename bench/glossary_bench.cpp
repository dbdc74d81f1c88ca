// Times the glossary builder on a large glossary: a number of distinct words
// (default 1,000,000) and as many distinct phrases of pseudo-random text are
// added to a TGlossary and written. Beside it: `LC_ALL=C sort -u` on the same
// entries as text lines, and the glossary loader's rebuild of the file written.
//
// Before the timings it checks that the builder and the loader still write,
// byte for byte, what they wrote when the check was recorded: a seeded
// glossary of about 100,000 entries (repeated entries, saturating weights,
// accented and over-long words, leading digits, a group beyond the group
// limit) is built in both phrase orders and rebuilt, and the digests of the
// files are compared with the recorded ones. A difference ends the benchmark
// with status 1. With ZZ_BENCH_KEEP=<folder> the checked files are kept there.
//
// Usage: zz_bench_glossary [entries]
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_support.h"
#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "text/letters.h"
#if __has_include("glossary/glossary_loader.h")
#include "glossary/glossary_loader.h"
#define ZZ_BENCH_LOADER 1
#endif

namespace {

using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Random;
using zz::bench::Seconds_Since;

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

// FNV-1a, 64 bits.
std::uint64_t Digest(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ULL;
  }
  return hash;
}

// A text of length bytes drawn from a mix of small and capital letters,
// accented Windows-1252 letters, digits, punctuation, blanks and TABs.
std::string Mixed_Text(Random& random, std::size_t length, bool blanks) {
  static constexpr std::string_view Alphabet =
      "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
      "\xC0\xC4\xC9\xD6\xDC\xDF\xE0\xE4\xE9\xF6\xFC\xFF\x8A\x9A\xA9\xB5"
      "0123456789-'.,;!?_~{}[]";
  std::string text(length, ' ');
  for (char& c : text) {
    const std::size_t pick = random.Between(0, blanks ? 39 : 35);
    if (pick >= 36) {
      c = pick == 39 ? '\t' : ' ';
    } else {
      c = Alphabet[random.Between(0, Alphabet.size() - 1)];
    }
  }
  return text;
}

std::int32_t Mixed_Weight(Random& random) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  switch (random.Between(0, 9)) {
    case 0: return static_cast<std::int32_t>(Max - random.Between(0, 1000));
    case 1: return static_cast<std::int32_t>(Min + random.Between(0, 1000));
    case 2: return -static_cast<std::int32_t>(random.Between(0, 200000));
    case 3: return static_cast<std::int32_t>(random.Between(0, 2000000));
    default: return static_cast<std::int32_t>(random.Between(0, 30));
  }
}

// The seeded glossary of the output check, in the phrase order given.
void Build_Check_Glossary(zz::TGlossary& glossary) {
  Random random(19970401);
  glossary.Add_Title(7, 5, "check");
  glossary.Add_Title(-3, 2147483647, std::string("two\0cut", 7));
  glossary.Add_Include("other.glo");
  std::vector<std::pair<std::string, std::string>> words;  // short form, word
  for (std::size_t i = 0; i < 45000; ++i) {
    if (!words.empty() && random.Between(0, 4) == 0) {
      // A repeat, under a short form with the same first character.
      const auto& [short_form, word] = words[random.Between(0, words.size() - 1)];
      glossary.Add_Word(Mixed_Weight(random), short_form, word);
      continue;
    }
    const std::size_t kind = random.Between(0, 99);
    std::string word = kind == 0   ? Mixed_Text(random, random.Between(250, 300), true)
                       : kind == 1 ? std::string(random.Between(1, 3), 'a')
                                   : Mixed_Text(random, random.Between(1, 14), kind < 5);
    if (kind == 2) word += std::string("\0tail", 5);
    std::string short_form = kind == 3 ? "" : Mixed_Text(random, random.Between(1, 4), false);
    glossary.Add_Word(Mixed_Weight(random), short_form, word);
    words.emplace_back(std::move(short_form), std::move(word));
  }
  std::vector<std::pair<std::string, std::string>> phrases;  // short form, expansion
  std::string short_form;
  for (std::size_t i = 0; i < 60000; ++i) {
    if (!phrases.empty() && random.Between(0, 4) == 0) {
      const auto& [repeat_short, expansion] = phrases[random.Between(0, phrases.size() - 1)];
      short_form = repeat_short;
      glossary.Add_Phrase(Mixed_Weight(random), Mixed_Weight(random), short_form, expansion);
      continue;
    }
    const std::size_t kind = random.Between(0, 99);
    std::string base = kind < 45   ? "qq" + Mixed_Text(random, random.Between(0, 24), false)
                       : kind < 50 ? std::to_string(random.Between(0, 99)) +
                                         Mixed_Text(random, random.Between(0, 3), false)
                                   : Mixed_Text(random, random.Between(1, 25), false);
    std::string expansion = kind == 50 ? Mixed_Text(random, random.Between(100, 400), true)
                                       : Mixed_Text(random, random.Between(1, 40), true);
    if (kind == 51) expansion += std::string("\0tail", 5);
    short_form = base;
    glossary.Add_Phrase(Mixed_Weight(random), Mixed_Weight(random), short_form, expansion);
    phrases.emplace_back(std::move(base), std::move(expansion));
  }
}

// Writes the check glossary in both phrase orders and rebuilds each file in
// both orders. Returns false when a file differs from what was recorded.
bool Check_Outputs(zz::User_Interface& ui, const std::filesystem::path& dir) {
  struct Recorded {
    const char* name;
    std::uint64_t digest;
  };
  static constexpr Recorded Expected[] = {
      {"group.glo", 0xb9a81efa752aa5e4},
      {"short.glo", 0x74fe036fd0457a6b},
      {"group-rebuilt-group.glo", 0x18038ebd08bf1132},
      {"group-rebuilt-short.glo", 0x8b3616b3376437a4},
      {"short-rebuilt-group.glo", 0x5e27b0f94249f1a1},
      {"short-rebuilt-short.glo", 0x80f6952d21f093cf},
  };
  auto path = [&dir](const char* name) { return (dir / name).string(); };
  for (const bool by_short : {false, true}) {
    const char* name = by_short ? "short.glo" : "group.glo";
    zz::TGlossary glossary(ui, path(name),
                           by_short ? zz::Phrase_Order::By_Short : zz::Phrase_Order::By_Group);
    Build_Check_Glossary(glossary);
    glossary.Write();
    for (const bool rebuild_by_short : {false, true}) {
      const std::string copy = path(by_short ? "short-rebuilt-" : "group-rebuilt-") +
                               (rebuild_by_short ? "short.glo" : "group.glo");
      std::filesystem::copy_file(path(name), copy);
#ifdef ZZ_BENCH_LOADER
      zz::Rebuild_Glossary(ui, copy, rebuild_by_short);
#endif
    }
  }
  bool same = true;
  for (const Recorded& file : Expected) {
    const std::uint64_t digest = Digest(zz::Load_File(path(file.name)));
    if (digest != file.digest) {
      std::printf("output check: %s has digest 0x%016llx, recorded 0x%016llx\n", file.name,
                  static_cast<unsigned long long>(digest),
                  static_cast<unsigned long long>(file.digest));
      same = false;
    }
  }
  if (const char* keep = std::getenv("ZZ_BENCH_KEEP")) {
    for (const Recorded& file : Expected) {
      std::filesystem::copy_file(path(file.name), std::filesystem::path(keep) / file.name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  std::printf("output check: %s\n", same ? "every file as recorded" : "FILES DIFFER");
  return same;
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

  Console_UI ui;
  if (!Check_Outputs(ui, dir)) {
    std::filesystem::remove_all(dir);
    return 1;
  }

  Random random(20240611);
  const std::vector<std::string> words = Make_Words(random, count);
  const std::vector<Phrase> phrases = Make_Phrases(random, words, count);
  std::printf("%zu words, %zu phrases\n", words.size(), phrases.size());

  const long input_mb = Memory_Mb("VmRSS:");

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
  const double sort_seconds = zz::bench::Time_Sort_Unique(lines_path, sorted_path);
  std::printf("LC_ALL=C sort -u on the same %zu lines: %.2f s%s\n", words.size() + phrases.size(),
              sort_seconds, sort_seconds >= 0 ? "" : " (failed)");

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

// What the benchmarks share: a clock, a seeded generator that gives the same
// text on every platform, the generated vocabulary and glossaries, a console
// that answers No, and the reference command they are measured against.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "glossary/glossary_builder.h"
#include "io/messages.h"

namespace zz::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds_Since(Clock::time_point start) {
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
  // An index below size that favours small ones, as word frequencies do (a
  // uniform draw squared).
  std::size_t Skewed(std::size_t size) {
    const double u = static_cast<double>(Next() >> 11) / 9007199254740992.0;
    return static_cast<std::size_t>(u * u * static_cast<double>(size));
  }

 private:
  std::uint64_t state_;
};

// Reports messages on standard error; answers No to questions.
class Console_UI : public User_Interface {
 public:
  Answer Message_Box(Owner, std::string_view text, std::string_view caption,
                     unsigned flags) override {
    std::cerr << "[" << caption << "] " << text << "\n";
    return (flags & Mb::Button_Mask) == Mb::Yes_No ? Answer::No : Answer::Ok;
  }
  void Busy_Cursor() override {}
  void Arrow_Cursor() override {}
};

// The reference: `LC_ALL=C sort -u input -o output`. Returns its time in
// seconds, or a negative number when it failed.
inline double Time_Sort_Unique(const std::string& input, const std::string& output) {
  const std::string command = "LC_ALL=C sort -u '" + input + "' -o '" + output + "'";
  const Clock::time_point start = Clock::now();
  const int status = std::system(command.c_str());
  const double seconds = Seconds_Since(start);
  return status == 0 ? seconds : -1.0;
}

// A pseudo-word of 1 to 4 syllables in Windows-1252: about one in eight has an
// accented letter, one in ten a capital, a few are joined with a hyphen to an
// earlier word (drawn from earlier, favouring its first ones) or end in 's.
inline std::string Make_Word(Random& random, const std::vector<std::string>& earlier) {
  static constexpr const char* Onsets[] = {"b", "c",  "d",  "f",  "g",  "h",  "j",  "k",  "l",
                                           "m", "n",  "p",  "r",  "s",  "t",  "v",  "w",  "z",
                                           "",  "br", "ch", "st", "tr", "pl", "gr", "sh", "th"};
  static constexpr const char* Vowels[] = {"a", "e", "i", "o", "u", "ou", "ea", "ie", "y"};
  static constexpr const char* Accented[] = {"\xE9", "\xE8", "\xFC", "\xF6", "\xE4",
                                             "\xE7", "\xF1", "\xEF", "\xE2", "\xF4"};
  static constexpr const char* Codas[] = {"", "", "n", "r", "s", "t", "l", "m", "nd", "ck"};
  std::string word;
  const std::size_t syllables = random.Between(1, 4);
  for (std::size_t s = 0; s < syllables; ++s) {
    word += Onsets[random.Between(0, std::size(Onsets) - 1)];
    word += random.Between(0, 7) == 0 ? Accented[random.Between(0, std::size(Accented) - 1)]
                                      : Vowels[random.Between(0, std::size(Vowels) - 1)];
    word += Codas[random.Between(0, std::size(Codas) - 1)];
  }
  switch (random.Between(0, 39)) {
    case 0:
      if (!earlier.empty()) word += "-" + earlier[random.Skewed(earlier.size())];
      break;
    case 1:
      word += "'s";
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
      break;
    default:
      break;
  }
  return word;
}

// count pseudo-words (Make_Word) in the order drawn; a word may come twice.
inline std::vector<std::string> Make_Vocabulary(Random& random, std::size_t count) {
  std::vector<std::string> words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) words.push_back(Make_Word(random, words));
  return words;
}

// low to high random letters a-z.
inline std::string Random_Letters(Random& random, std::size_t low, std::size_t high) {
  std::string text(random.Between(low, high), ' ');
  for (char& c : text) c = static_cast<char>('a' + random.Between(0, 25));
  return text;
}

// The glossaries that the merge benchmarks join: count glossaries of entries
// entries each, g0.glo, g1.glo... in folder, written with TGlossary in full
// form. Half the entries are words, half phrases (short forms of 2 to 5
// letters); a fifth of every glossary is drawn from a pool that all of them
// share, so that the merge has repeated entries to add up. Returns the paths,
// or an empty list when a glossary could not be written.
inline std::vector<std::string> Write_Merge_Inputs(User_Interface& ui,
                                                   const std::filesystem::path& folder, int count,
                                                   std::size_t entries) {
  const auto add_random = [](TGlossary& glossary, Random& random) {
    if (random.Next() % 2 == 0) {
      const std::string word = Random_Letters(random, 4, 12);
      glossary.Add_Word(static_cast<std::int32_t>(random.Between(1, 50)), word, word);
    } else {
      std::string short_form = Random_Letters(random, 2, 5);
      std::string text = Random_Letters(random, 3, 9);
      for (std::size_t words = random.Between(1, 4); words > 0; --words) {
        text += ' ';
        text += Random_Letters(random, 2, 9);
      }
      glossary.Add_Phrase(0, static_cast<std::int32_t>(random.Between(1, 50)), short_form, text);
    }
  };
  std::vector<std::string> paths;
  for (int g = 0; g < count; ++g) {
    const std::string path = (folder / ("g" + std::to_string(g) + ".glo")).string();
    TGlossary glossary(ui, path);
    glossary.Add_Title(6, 5, "bench " + std::to_string(g));
    Random shared(42);  // the same sequence in every glossary
    Random own(1000 + static_cast<std::uint64_t>(g));
    for (std::size_t i = 0; i < entries; ++i) add_random(glossary, i % 5 == 0 ? shared : own);
    if (!glossary.Write()) return {};
    paths.push_back(path);
  }
  return paths;
}

}  // namespace zz::bench

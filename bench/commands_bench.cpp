// Times every conversion command of zz-convert as a child process on the
// largest inputs, beside a reference command run the same way on the same
// bytes: `LC_ALL=C sort -u` for the imports that sort (text, formulas,
// rebuild, condense, merge), `cat` of the input as the floor for those that
// only read and write (export, the three PDB imports). Each child is started
// with posix_spawn and reaped with wait4, whose rusage gives its peak resident
// memory (ru_maxrss). zz-convert runs with an empty XDG_CONFIG_HOME and HOME of
// its own, so no settings file is read, and with --yes.
//
// The inputs are seeded and the same on every run:
// - text: 2,000,000 distinct single words and 2,000,000 distinct phrases, the
//   builder's limit for each list, Windows-1252 with CR LF. The first two
//   words of a phrase are drawn evenly over the initial letters, and a phrase
//   whose two-letter group already holds 20,000 phrases is drawn again, so
//   the builder drops none. Imported with --full, so that condense has
//   statistics to strip; text without --full costs about the two together.
// - formulas: 1,000,000 distinct short=expansion lines.
// - rebuild, condense: copies of the glossary the text import wrote.
// - export: a full-form glossary of 500,000 words and 500,000 phrases written
//   with TGlossary; pdb: the PDB that export wrote, imported back with --full.
//   The two glossaries must then hold the same entries (kind, short form,
//   expansion, weight, savings). The entries avoid what the PDB does not carry
//   back unchanged: weights are 1 to 65,535 (stored in 16 bits), phrase short
//   forms are 2 to 6 letters a-z (no leading digit to rewrite, no case to
//   interleave the group records), and no expansion holds {COMMAND}, the
//   rich-text mark or a 0 byte.
// - scriblet: words records of up to 6,500 nodes (a record's offsets are 16
//   bits) and phrases records; no path nests deeper than 90 visits, below the
//   walk's limit of 99.
// - wordcomplete: one entry for each letter A-Z and a-z.
// - merge: ten glossaries of 100,000 entries (Write_Merge_Inputs); the
//   reference sorts the ten files concatenated.
// Every command must exit with 0 and write the number of entries its input
// holds; the PDB must come back identical. Otherwise the benchmark prints
// why and exits with 1.
//
// The data lies in commands/ beside the bin/ folder of this program
// (build/bench/commands), made afresh on each run and removed at the end.
//
// Usage: zz_bench_commands [--keep] [--scale N]
//   --keep     leave the data folder in place
//   --scale N  divide every input size by N (a quick trial run)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench_support.h"
#include "text/cp1252.h"
#include "io/file_io.h"
#include "glossary/glossary_builder.h"
#include "text/letters.h"
#include "palm/palm_database.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zz::bench::Clock;
using zz::bench::Console_UI;
using zz::bench::Make_Word;
using zz::bench::Random;
using zz::bench::Random_Letters;

// Raised when an input cannot be made or an output is wrong; main reports it.
struct Bench_Failure {
  std::string what;
};

// ---------------------------------------------------------------------------
// Child processes

struct Child_Run {
  double seconds = 0;
  long peak_kb = 0;  // ru_maxrss of the child
  bool succeeded = false;
};

// Runs argv (argv[0] looked up in PATH when it holds no slash) with exactly
// the environment env, standard input from /dev/null, standard output into
// out_path and standard error appended to log_path, and waits for it.
// succeeded is true when the child exited with status 0; false, with a note on
// standard error, when it could not be started or failed.
Child_Run Spawn_And_Wait(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& out_path, const std::string& log_path) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& var : env) envp.push_back(const_cast<char*>(var.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  Child_Run run;
  pid_t pid = 0;
  const Clock::time_point start = Clock::now();
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::cerr << "cannot start " << argv[0] << ": " << std::strerror(spawned) << "\n";
    return run;
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::cerr << "wait4 failed for " << argv[0] << ": " << std::strerror(errno) << "\n";
      return run;
    }
  }
  run.seconds = zz::bench::Seconds_Since(start);
  run.peak_kb = usage.ru_maxrss;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!run.succeeded) {
    std::cerr << argv[0] << " failed ("
              << (WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status)))
              << "):";
    for (const std::string& arg : argv) std::cerr << " " << arg;
    std::cerr << "\n  its messages are in " << log_path << "\n";
  }
  return run;
}

// Starts the children from a small process of its own. Linux counts the
// resident memory of the process that forks into the child's ru_maxrss (the
// child starts as its copy, or with its memory under vfork), so children
// spawned from the benchmark itself, which holds its inputs, would all show
// its size. The launcher is forked before the benchmark allocates anything
// and serves requests over two pipes; what it adds to every child is
// Baseline_Kb, measured with `true`.
class Launcher {
 public:
  Launcher() {
    int requests[2];
    int replies[2];
    if (::pipe(requests) != 0 || ::pipe(replies) != 0) {
      throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
      ::close(requests[1]);
      ::close(replies[0]);
      Serve(requests[0], replies[1]);
      ::_exit(0);
    }
    ::close(requests[0]);
    ::close(replies[1]);
    to_launcher_ = requests[1];
    from_launcher_ = replies[0];
  }
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;
  ~Launcher() {
    ::close(to_launcher_);
    ::close(from_launcher_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  // Spawn_And_Wait, in the launcher. Throws std::runtime_error when the
  // launcher is gone.
  Child_Run Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                const std::string& out_path, const std::string& log_path) {
    std::string body;
    Put_List(body, argv);
    Put_List(body, env);
    Put_List(body, {out_path, log_path});
    std::string request;
    Put_Number(request, body.size());
    Write_All(to_launcher_, request + body);
    Child_Run run;
    if (!Read_All(from_launcher_, &run, sizeof run)) throw std::runtime_error("launcher lost");
    return run;
  }

 private:
  static void Put_Number(std::string& out, std::uint64_t number) {
    out.append(reinterpret_cast<const char*>(&number), sizeof number);
  }
  static void Put_List(std::string& out, const std::vector<std::string>& list) {
    Put_Number(out, list.size());
    for (const std::string& item : list) {
      Put_Number(out, item.size());
      out += item;
    }
  }
  static bool Read_All(int fd, void* data, std::size_t size) {
    char* at = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t got = ::read(fd, at, size);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      at += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }
  static void Write_All(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t put = ::write(fd, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) throw std::runtime_error("launcher lost");
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
  // The launcher's loop: one request, one child, one reply, until the pipe
  // closes.
  static void Serve(int requests, int replies) {
    std::uint64_t size = 0;
    while (Read_All(requests, &size, sizeof size)) {
      std::string request(size, '\0');
      if (!Read_All(requests, request.data(), size)) return;
      std::string_view rest = request;
      const auto number = [&rest] {
        std::uint64_t value = 0;
        std::memcpy(&value, rest.data(), sizeof value);
        rest.remove_prefix(sizeof value);
        return value;
      };
      const auto list = [&] {
        std::vector<std::string> items(number());
        for (std::string& item : items) {
          const std::size_t length = number();
          item = rest.substr(0, length);
          rest.remove_prefix(length);
        }
        return items;
      };
      const std::vector<std::string> argv = list();
      const std::vector<std::string> env = list();
      const std::vector<std::string> files = list();
      const Child_Run run = Spawn_And_Wait(argv, env, files[0], files[1]);
      Write_All(replies, std::string_view(reinterpret_cast<const char*>(&run), sizeof run));
    }
  }

  pid_t pid_ = -1;
  int to_launcher_ = -1;
  int from_launcher_ = -1;
};

// ---------------------------------------------------------------------------
// Reading glossaries back

// One entry line of a glossary in full form.
struct Glossary_Entry {
  bool is_word = false;
  std::int64_t weight = 0;
  std::int64_t savings = 0;  // phrases only
  std::string short_form;
  std::string text;

  auto operator<=>(const Glossary_Entry&) const = default;
};

std::string Describe(const Glossary_Entry& entry) {
  return std::string(entry.is_word ? "word" : "phrase") + " {" + std::to_string(entry.weight) +
         (entry.is_word ? "" : " " + std::to_string(entry.savings)) + "} '" +
         zz::Cp1252_To_Utf8(entry.short_form) + "' -> '" + zz::Cp1252_To_Utf8(entry.text) + "'";
}

// The entries of a glossary in the full form that the builder writes: lines
// ending in CR LF; in a [Words] or [Phrases] section (up to the next line that
// begins with "["), every line that is not empty is "{" weight [savings] "}",
// a space, the short form, a TAB and the text. Throws Bench_Failure naming the
// first line that is none of these.
std::vector<Glossary_Entry> Read_Full_Form(const std::string& path) {
  const std::string bytes = zz::Load_File(path);
  std::vector<Glossary_Entry> entries;
  enum class Section { None, Words, Phrases } section = Section::None;
  std::size_t line_number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line(bytes.data() + start, end - start);
    start = end + 2;
    ++line_number;
    const auto bad = [&](const char* why) {
      return Bench_Failure{path + ", line " + std::to_string(line_number) + ": " + why + ": '" +
                           std::string(line.substr(0, 80)) + "'"};
    };
    if (line.empty()) continue;
    if (line[0] == '[') {
      section = line == "[Words]"     ? Section::Words
                : line == "[Phrases]" ? Section::Phrases
                                      : Section::None;
      continue;
    }
    if (section == Section::None) throw bad("a line outside the sections");
    const std::size_t close = line.find('}');
    if (line[0] != '{' || close == std::string_view::npos || close + 1 >= line.size() ||
        line[close + 1] != ' ') {
      throw bad("no {statistics} in front");
    }
    std::vector<std::int64_t> numbers;
    std::size_t i = 1;
    while (i < close) {
      while (i < close && line[i] == ' ') ++i;
      if (i == close) break;
      std::int64_t number = 0;
      const std::size_t digits_start = i;
      for (; i < close && line[i] >= '0' && line[i] <= '9'; ++i)
        number = number * 10 + (line[i] - '0');
      if (i == digits_start || (i < close && line[i] != ' ')) throw bad("statistics not numbers");
      numbers.push_back(number);
    }
    const std::size_t tab = line.find('\t', close);
    if (tab == std::string_view::npos) throw bad("no TAB after the short form");
    Glossary_Entry entry;
    entry.is_word = section == Section::Words;
    if (numbers.size() != (entry.is_word ? 1u : 2u)) throw bad("wrong count of statistics");
    entry.weight = numbers[0];
    if (!entry.is_word) entry.savings = numbers[1];
    entry.short_form = line.substr(close + 2, tab - close - 2);
    entry.text = line.substr(tab + 1);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The number of TABs in the file: one for each entry line of a glossary in
// either form whose texts hold no TAB, as every glossary made here.
std::size_t Count_Tabs(const std::string& path) {
  const std::string bytes = zz::Load_File(path);
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\t'));
}

void Expect_Entries(const std::string& what, const std::string& path, std::size_t expected) {
  const std::size_t found = Count_Tabs(path);
  if (found != expected) {
    throw Bench_Failure{what + ": " + path + " holds " + std::to_string(found) +
                        " entries, expected " + std::to_string(expected)};
  }
}

// Compares the entries of two full-form glossaries as sets (the PDB import
// orders phrases by short form, the builder by group). Returns the number of
// entries; throws Bench_Failure with the first difference.
std::size_t Compare_Entries(const std::string& original_path, const std::string& copy_path) {
  std::vector<Glossary_Entry> original = Read_Full_Form(original_path);
  std::vector<Glossary_Entry> copy = Read_Full_Form(copy_path);
  std::sort(original.begin(), original.end());
  std::sort(copy.begin(), copy.end());
  if (original == copy) return original.size();
  // The first entry (in sorted order) that only one side holds.
  auto in_original = original.begin();
  auto in_copy = copy.begin();
  while (in_original != original.end() && in_copy != copy.end() && *in_original == *in_copy) {
    ++in_original;
    ++in_copy;
  }
  const bool lost =
      in_copy == copy.end() || (in_original != original.end() && *in_original < *in_copy);
  throw Bench_Failure{"round trip: " + std::to_string(original.size()) + " entries exported, " +
                      std::to_string(copy.size()) + " imported; first difference: " +
                      (lost ? "exported but not imported: " + Describe(*in_original)
                            : "imported but not exported: " + Describe(*in_copy))};
}

// ---------------------------------------------------------------------------
// Inputs

struct Input {
  std::string path;
  std::uintmax_t bytes = 0;
  std::size_t entries = 0;  // lines, entries or words, as the table states
};

class Line_File {
 public:
  explicit Line_File(const std::string& path) : path_(path), out_(path, std::ios::binary) {
    if (!out_) throw Bench_Failure{"cannot create " + path};
  }
  void Add(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    ++lines_;
    if (buffer_.size() > (1u << 20)) Flush();
  }
  Input Close() {
    Flush();
    out_.close();
    if (!out_) throw Bench_Failure{"cannot write " + path_};
    return {path_, fs::file_size(path_), lines_};
  }

 private:
  void Flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  std::string path_;
  std::ofstream out_;
  std::string buffer_;
  std::size_t lines_ = 0;
};

bool Starts_With_Ascii_Letter(std::string_view word) {
  const char c = word.empty() ? '\0' : static_cast<char>(word[0] | 0x20);
  return c >= 'a' && c <= 'z';
}

// The vocabulary that phrases are made of, sorted into lists by the initial
// that the program takes from each word, so that phrases can be drawn evenly
// over their first two initials.
struct Vocabulary {
  std::vector<std::string> words;
  std::vector<std::vector<std::size_t>> by_initial;  // indexes into words, for 'a' to 'z'

  Vocabulary(Random& random, std::size_t count)
      : words(zz::bench::Make_Vocabulary(random, count)), by_initial(26) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string initials = zz::Derive_Initials(words[i]);
      if (!initials.empty() && initials[0] >= 'a' && initials[0] <= 'z') {
        by_initial[static_cast<std::size_t>(initials[0] - 'a')].push_back(i);
      }
    }
    std::erase_if(by_initial, [](const auto& list) { return list.empty(); });
  }
  // A word whose initial is drawn evenly, then favouring the first words.
  const std::string& Even(Random& random) const {
    const auto& list = by_initial[random.Between(0, by_initial.size() - 1)];
    return words[list[random.Skewed(list.size())]];
  }
  const std::string& Skewed(Random& random) const { return words[random.Skewed(words.size())]; }
};

// The text-line import's input: words and phrases distinct lines, mixed.
Input Make_Text_Input(const std::string& path, std::size_t words, std::size_t phrases) {
  Random random(20261212);
  const Vocabulary vocabulary(random, 60'000);
  std::unordered_set<std::string> seen;
  seen.reserve(words + phrases);
  std::array<std::size_t, 36 * 36> group_sizes{};  // phrases by their first two initials
  const auto group_of = [](const std::string& initials) {
    const auto index = [](char c) {
      return static_cast<std::size_t>(c >= 'a' ? c - 'a' + 10 : c - '0');
    };
    return index(initials[0]) * 36 + index(initials[1]);
  };
  Line_File file(path);
  std::size_t words_left = words;
  std::size_t phrases_left = phrases;
  std::string line;
  while (words_left + phrases_left > 0) {
    if (random.Between(1, words_left + phrases_left) <= words_left) {
      line = Make_Word(random, vocabulary.words);
      // The word list files a word under its first letter, which must be a-z.
      if (!Starts_With_Ascii_Letter(line) || !seen.insert(line).second) continue;
      --words_left;
    } else {
      line = vocabulary.Even(random);
      line += ' ';
      line += vocabulary.Even(random);
      for (std::size_t more = random.Between(0, 4); more > 0; --more) {
        line += ' ';
        line += vocabulary.Skewed(random);
      }
      const std::string initials = zz::Derive_Initials(line);
      if (initials.size() < 2) throw Bench_Failure{"a phrase without two initials: " + line};
      std::size_t& group = group_sizes[group_of(initials)];
      if (group == zz::TGlossary::Max_Group_Phrases || !seen.insert(line).second) continue;
      ++group;
      --phrases_left;
    }
    file.Add(line);
  }
  return file.Close();
}

// The formula import's input: count distinct short=expansion lines, short
// forms of 2 to 6 letters, expansions of 1 to 5 words; one line in ten has
// blanks around the "=".
Input Make_Formulas_Input(const std::string& path, std::size_t count) {
  Random random(1212);
  const Vocabulary vocabulary(random, 60'000);
  std::unordered_set<std::string> seen;
  seen.reserve(count);
  Line_File file(path);
  std::string line;
  while (seen.size() < count) {
    const std::string short_form = Random_Letters(random, 2, 6);
    std::string expansion = vocabulary.Skewed(random);
    for (std::size_t more = random.Between(0, 4); more > 0; --more) {
      expansion += ' ';
      expansion += vocabulary.Skewed(random);
    }
    if (expansion.size() < 2 || !seen.insert(short_form + '=' + expansion).second) continue;
    line = short_form + (random.Between(0, 9) == 0 ? " = " : "=") + expansion;
    file.Add(line);
  }
  return file.Close();
}

// The export's input: a full-form glossary of words and phrases with weights
// of 1 to 65,535 (see the top of this file for what else they avoid).
Input Make_Export_Input(const std::string& path, std::size_t words, std::size_t phrases) {
  Random random(65535);
  const Vocabulary vocabulary(random, 60'000);
  Console_UI ui;
  zz::TGlossary glossary(ui, path);
  glossary.Add_Title(6, 5, "export");
  const auto weight = [&random] { return static_cast<std::int32_t>(random.Between(1, 65'535)); };
  // A repeated entry would add its weight to the first one's: each is new.
  std::unordered_set<std::string> seen;
  seen.reserve(words + phrases);
  while (glossary.Word_Count() < words) {
    const std::string word = Make_Word(random, vocabulary.words);
    if (!Starts_With_Ascii_Letter(word) || !seen.insert(word).second) continue;
    glossary.Add_Word(weight(), word, word);
  }
  while (glossary.Phrase_Count() < phrases) {
    std::string short_form = Random_Letters(random, 2, 6);
    std::string expansion = vocabulary.Skewed(random);
    for (std::size_t more = random.Between(1, 4); more > 0; --more) {
      expansion += ' ';
      expansion += vocabulary.Skewed(random);
    }
    if (!seen.insert(short_form + '\t' + expansion).second) continue;
    glossary.Add_Phrase(0, weight(), short_form, expansion);
  }
  if (!glossary.Write()) throw Bench_Failure{"cannot write " + path};
  return {path, fs::file_size(path), words + phrases};
}

// A Scriblet character tree under construction: nodes in the order added, the
// first one the root.
class Scriblet_Tree {
 public:
  static constexpr std::size_t Max_Nodes = 6'500;  // a record of at most 65,014 bytes
  static constexpr int Max_Nesting = 90;           // the walk stops at 100 visits in progress

  // Adds text (no 0 byte) as an entry with weight. Returns false, changing
  // nothing, when text is there already, or would take the tree over
  // Max_Nodes nodes or make its walk nest deeper than Max_Nesting visits.
  bool Add(std::string_view text, std::uint16_t weight) {
    // Follow the text down the existing nodes.
    int parent = -1;
    int head = nodes_.empty() ? -1 : 0;
    std::size_t i = 0;
    int last_sibling = -1;
    while (i < text.size()) {
      int node = head;
      last_sibling = -1;
      while (node != -1 && nodes_[Index(node)].character != text[i]) {
        last_sibling = node;
        node = nodes_[Index(node)].sibling;
      }
      if (node == -1) break;
      parent = node;
      head = nodes_[Index(node)].child;
      ++i;
    }
    if (i == text.size()) {
      Node& end = nodes_[Index(parent)];
      if (end.weight != 0) return false;
      end.weight = weight;
      return true;
    }
    // The new nodes: the first joins a list of siblings (a visit deeper than
    // the last sibling), or starts one below parent; the rest are its chain.
    const std::size_t added = text.size() - i;
    const int first_depth = last_sibling != -1 ? nodes_[Index(last_sibling)].depth + 1
                            : parent != -1     ? nodes_[Index(parent)].depth + 1
                                               : 1;
    if (nodes_.size() + added > Max_Nodes ||
        first_depth + static_cast<int>(added) - 1 > Max_Nesting) {
      return false;
    }
    int previous = -1;
    for (std::size_t k = i; k < text.size(); ++k) {
      const int index = static_cast<int>(nodes_.size());
      nodes_.push_back({text[k], 0, -1, -1, first_depth + static_cast<int>(k - i)});
      if (k == i) {
        if (last_sibling != -1) {
          nodes_[Index(last_sibling)].sibling = index;
        } else if (parent != -1) {
          nodes_[Index(parent)].child = index;
        }
      } else {
        nodes_[Index(previous)].child = index;
      }
      previous = index;
    }
    nodes_.back().weight = weight;
    return true;
  }

  bool Empty() const { return nodes_.empty(); }

  // The record: its length, the letter, the root at offset 14, the nodes.
  std::string Record(char letter) const {
    const auto offset = [](int node) {
      return node == -1 ? 0u : static_cast<unsigned>(14 + 10 * node);
    };
    std::string record(14 + 10 * nodes_.size(), '\0');
    const auto put16 = [&record](std::size_t at, unsigned value) {
      record[at] = static_cast<char>(value >> 8);
      record[at + 1] = static_cast<char>(value & 0xFF);
    };
    put16(0, static_cast<unsigned>(record.size()));
    record[4] = letter;
    put16(10, 14);
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
      const std::size_t at = 14 + 10 * n;
      record[at] = nodes_[n].character;
      put16(at + 2, nodes_[n].weight);
      put16(at + 6, offset(nodes_[n].child));
      put16(at + 8, offset(nodes_[n].sibling));
    }
    return record;
  }

 private:
  struct Node {
    char character;
    std::uint16_t weight;
    int child;
    int sibling;
    int depth;  // visits in progress when the walk reaches this node
  };
  static std::size_t Index(int node) { return static_cast<std::size_t>(node); }
  std::vector<Node> nodes_;
};

void Add_Record(zz::TPalmPdb& pdb, std::string bytes) { pdb.AddRecord().Data = std::move(bytes); }

// A Scriblet database of at least words distinct words (filed in records by
// their first letter, a-z) and phrases distinct phrases. entries is the
// number of distinct glossary entries it gives.
Input Make_Scriblet_Input(const std::string& path, std::size_t words, std::size_t phrases) {
  Random random(1995);
  const Vocabulary vocabulary(random, 60'000);
  zz::TPalmPdb pdb;
  pdb.FileName = path;
  pdb.Name = "Scriblet bench";
  pdb.DbType = zz::StrToCode("DATA");
  pdb.Creator = zz::StrToCode("Test");
  Add_Record(pdb, std::string(16, '\0'));  // entry 0, which the import does not read
  std::unordered_set<std::string> seen;
  const auto weight = [&random] { return static_cast<std::uint16_t>(random.Between(1, 999)); };
  std::size_t entries = 0;
  const std::size_t per_letter = (words + 25) / 26;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    Scriblet_Tree tree;
    std::size_t added = 0;
    std::size_t misses = 0;
    while (added < per_letter) {
      const std::string suffix = Make_Word(random, vocabulary.words);
      if (!seen.insert(letter + suffix).second) continue;
      if (tree.Add(suffix, weight())) {
        ++added;
        misses = 0;
        continue;
      }
      seen.erase(letter + suffix);
      if (++misses < 20) continue;           // too deep here; another word may still fit
      Add_Record(pdb, tree.Record(letter));  // the record is full
      tree = Scriblet_Tree();
      misses = 0;
    }
    if (!tree.Empty()) Add_Record(pdb, tree.Record(letter));
    entries += added;
  }
  Scriblet_Tree tree;
  std::size_t added = 0;
  while (added < phrases) {
    std::string text = vocabulary.Skewed(random);
    for (std::size_t more = random.Between(1, 3); more > 0; --more) {
      text += ' ';
      text += vocabulary.Skewed(random);
    }
    if (seen.contains(text)) continue;
    if (tree.Add(text, weight())) {
      seen.insert(text);
      ++added;
    } else {
      Add_Record(pdb, tree.Record('{'));
      tree = Scriblet_Tree();
    }
  }
  if (!tree.Empty()) Add_Record(pdb, tree.Record('{'));
  entries += added;
  pdb.Write();
  return {path, fs::file_size(path), entries};
}

// A WordComplete dictionary: entry 0 marks it; then one entry for each letter
// of the cycle A-Z, a-z, each of 1,024 unread bytes, per_letter distinct word
// endings each ended by a 0 byte, the 0 byte that closes the letter's group
// and one last byte, which the import never reads.
Input Make_WordComplete_Input(const std::string& path, std::size_t per_letter) {
  Random random(2002);
  const std::vector<std::string> vocabulary = zz::bench::Make_Vocabulary(random, 60'000);
  zz::TPalmPdb pdb;
  pdb.FileName = path;
  pdb.IsResourceDb = false;
  pdb.Name = "WordComplete bench";
  pdb.DbType = zz::StrToCode("DATA");
  pdb.Creator = zz::StrToCode("Test");
  Add_Record(pdb, std::string("I_AM_A_CIC_WORDCOMPLETE_DICT") + '\0' + "bench");
  std::size_t entries = 0;
  for (int letter = 0; letter < 52; ++letter) {
    std::string data(1024, ' ');
    std::unordered_set<std::string> endings;
    while (endings.size() < per_letter) {
      std::string ending = Make_Word(random, vocabulary);
      if (!endings.insert(ending).second) continue;
      data += ending;
      data += '\0';
    }
    data += '\0';
    data += 'x';
    Add_Record(pdb, std::move(data));
    entries += per_letter;
  }
  pdb.Write();
  return {path, fs::file_size(path), entries};
}

// ---------------------------------------------------------------------------
// The table

struct Row {
  std::string command;
  Input input;
  Child_Run run;
  std::string reference;
  Child_Run reference_run;
};

double Mb(std::uintmax_t bytes) { return static_cast<double>(bytes) / 1e6; }
double Mb_Of_Kb(long kilobytes) { return static_cast<double>(kilobytes) / 1024.0; }

void Print_Table(const std::vector<Row>& rows) {
  std::printf(
      "\n| command | input (MB) | entries | time (s) | reference | reference (s) | ratio "
      "| peak memory (MB) | reference peak (MB) |\n");
  std::printf("| --- | ---: | ---: | ---: | --- | ---: | ---: | ---: | ---: |\n");
  for (const Row& row : rows) {
    std::printf("| %s | %.1f | %zu | %.2f | %s | %.2f | %.1f | %.0f | %.0f |\n",
                row.command.c_str(), Mb(row.input.bytes), row.input.entries, row.run.seconds,
                row.reference.c_str(), row.reference_run.seconds,
                row.run.seconds / std::max(row.reference_run.seconds, 0.001),
                Mb_Of_Kb(row.run.peak_kb), Mb_Of_Kb(row.reference_run.peak_kb));
  }
  std::fflush(stdout);
}

// Runs the benchmark in folder; throws Bench_Failure at the first fault.
class Command_Bench {
 public:
  Command_Bench(Launcher& launcher, fs::path folder, std::string tool, std::size_t scale)
      : launcher_(launcher), folder_(std::move(folder)), tool_(std::move(tool)), scale_(scale) {
    const fs::path config = folder_ / "config";
    fs::create_directories(config);
    log_ = (folder_ / "messages.log").string();
    const char* path = std::getenv("PATH");
    const std::string search = path != nullptr ? path : "/usr/bin:/bin";
    tool_env_ = {"PATH=" + search, "HOME=" + config.string(), "XDG_CONFIG_HOME=" + config.string()};
    sort_env_ = {"PATH=" + search, "LC_ALL=C", "TMPDIR=" + folder_.string()};
  }

  void Run() {
    std::cout << "zz-convert: " << tool_ << "\ndata: " << folder_.string() << "\n";
    const Child_Run baseline = launcher_.Run({"true"}, sort_env_, "/dev/null", log_);
    if (!baseline.succeeded) throw Bench_Failure{"true failed"};
    baseline_ = "every peak includes the launcher's " + std::to_string(baseline.peak_kb / 1024) +
                " MB (the peak of `true`)";
    std::cout << baseline_ << "\n";

    const Input text = Step("text input", [&] {
      return Make_Text_Input(File("words.txt"), Count(2'000'000), Count(2'000'000));
    });
    const std::string text_glo = File("words.glo");
    Time_Tool("text", text, {"--full", "text", text.path, text_glo}, Sort_Reference(text));
    Expect_Entries("text", text_glo, text.entries);

    const Input glossary{text_glo, fs::file_size(text_glo), text.entries};
    const std::string rebuilt = File("rebuilt.glo");
    fs::copy_file(text_glo, rebuilt);
    Time_Tool("rebuild", glossary, {"rebuild", rebuilt}, Sort_Reference(glossary));
    Expect_Entries("rebuild", rebuilt, glossary.entries);
    const std::string condensed = File("condensed.glo");
    fs::copy_file(text_glo, condensed);
    Time_Tool("condense", glossary, {"condense", condensed}, Sort_Reference(glossary));
    Expect_Entries("condense", condensed, glossary.entries);

    const Input formulas = Step("formulas input", [&] {
      return Make_Formulas_Input(File("formulas.txt"), Count(1'000'000));
    });
    const std::string formulas_glo = File("formulas.glo");
    Time_Tool("formulas", formulas, {"formulas", formulas.path, formulas_glo},
              Sort_Reference(formulas));
    Expect_Entries("formulas", formulas_glo, formulas.entries);

    const Input exported = Step("export input", [&] {
      return Make_Export_Input(File("export.glo"), Count(500'000), Count(500'000));
    });
    const std::string pdb = File("export.pdb");
    Time_Tool("export", exported, {"export", exported.path, pdb}, Cat_Reference(exported));
    const Input pdb_input{pdb, fs::file_size(pdb), exported.entries};
    const std::string imported = File("imported.glo");
    Time_Tool("pdb", pdb_input, {"--full", "pdb", pdb, imported}, Cat_Reference(pdb_input));
    const std::size_t same = Compare_Entries(exported.path, imported);
    round_trip_ = "round trip: " + std::to_string(same) + " entries, identical";
    std::cout << round_trip_ << "\n";

    const Input scriblet = Step("scriblet input", [&] {
      return Make_Scriblet_Input(File("scriblet.pdb"), Count(300'000), Count(10'000));
    });
    const std::string scriblet_glo = File("scriblet.glo");
    Time_Tool("scriblet", scriblet, {"scriblet", scriblet.path, scriblet_glo},
              Cat_Reference(scriblet));
    Expect_Entries("scriblet", scriblet_glo, scriblet.entries);

    const Input wordcomplete = Step("wordcomplete input", [&] {
      return Make_WordComplete_Input(File("wordcomplete.prc"), Count(6'000));
    });
    const std::string wordcomplete_glo = File("wordcomplete.glo");
    Time_Tool("wordcomplete", wordcomplete, {"wordcomplete", wordcomplete.path, wordcomplete_glo},
              Cat_Reference(wordcomplete));
    Expect_Entries("wordcomplete", wordcomplete_glo, wordcomplete.entries);

    Run_Merge();
    Print_Table(rows_);
    std::cout << round_trip_ << "\n" << baseline_ << "\n";
  }

 private:
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  std::size_t Count(std::size_t full) const { return std::max<std::size_t>(full / scale_, 1); }

  template <typename Make>
  Input Step(const char* what, Make make) {
    const Clock::time_point start = Clock::now();
    Input input = make();
    std::cout << what << ": " << input.entries << " entries, " << Mb(input.bytes) << " MB, made in "
              << zz::bench::Seconds_Since(start) << " s\n";
    return input;
  }

  struct Reference {
    std::string name;
    std::vector<std::string> argv;
    std::vector<std::string> env;
    std::string out_path;
  };
  Reference Sort_Reference(const Input& input) const {
    return {"sort -u", {"sort", "-u", input.path}, sort_env_, File("reference.out")};
  }
  Reference Cat_Reference(const Input& input) const {
    return {"cat", {"cat", input.path}, sort_env_, File("reference.out")};
  }

  // Runs zz-convert --yes args and the reference; both must succeed.
  void Time_Tool(const std::string& command, const Input& input,
                 const std::vector<std::string>& args, const Reference& reference) {
    std::vector<std::string> argv = {tool_, "--yes"};
    argv.insert(argv.end(), args.begin(), args.end());
    Row row{
        command, input, launcher_.Run(argv, tool_env_, File("tool.out"), log_), reference.name, {}};
    if (!row.run.succeeded) throw Bench_Failure{"zz-convert " + command + " failed"};
    row.reference_run = launcher_.Run(reference.argv, reference.env, reference.out_path, log_);
    if (!row.reference_run.succeeded) throw Bench_Failure{reference.name + " failed"};
    fs::remove(reference.out_path);
    std::printf("%-12s %8.2f s %7.0f MB   %-8s %7.2f s %7.0f MB\n", command.c_str(),
                row.run.seconds, Mb_Of_Kb(row.run.peak_kb), reference.name.c_str(),
                row.reference_run.seconds, Mb_Of_Kb(row.reference_run.peak_kb));
    std::fflush(stdout);
    rows_.push_back(std::move(row));
  }

  void Run_Merge() {
    const fs::path merge_folder = folder_ / "merge";
    fs::create_directories(merge_folder);
    Console_UI ui;
    const std::vector<std::string> inputs =
        zz::bench::Write_Merge_Inputs(ui, merge_folder, 10, Count(100'000));
    if (inputs.empty()) throw Bench_Failure{"cannot write the merge inputs"};
    // The merged glossary holds each distinct entry once; the concatenation
    // is what the reference sorts.
    std::unordered_set<std::string> distinct;
    const std::string joined = File("merge-inputs.txt");
    std::ofstream out(joined, std::ios::binary);
    std::size_t entries = 0;
    for (const std::string& path : inputs) {
      for (const Glossary_Entry& entry : Read_Full_Form(path)) {
        distinct.insert((entry.is_word ? "w" : "p") + entry.short_form + '\t' + entry.text);
        ++entries;
      }
      const std::string bytes = zz::Load_File(path);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    const Input input{joined, fs::file_size(joined), entries};
    std::vector<std::string> args = {"merge", File("merged.glo")};
    args.insert(args.end(), inputs.begin(), inputs.end());
    Time_Tool("merge", input, args, Sort_Reference(input));
    Expect_Entries("merge", File("merged.glo"), distinct.size());
  }

  Launcher& launcher_;
  fs::path folder_;
  std::string tool_;
  std::size_t scale_;
  std::string log_;
  std::vector<std::string> tool_env_;
  std::vector<std::string> sort_env_;
  std::vector<Row> rows_;
  std::string round_trip_;
  std::string baseline_;
};

}  // namespace

int main(int argc, char** argv) {
  Launcher launcher;  // first, while this process is small
  bool keep = false;
  std::size_t scale = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--keep") {
      keep = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      scale = std::max<std::size_t>(std::strtoul(argv[++i], nullptr, 10), 1);
    } else {
      std::cerr << "usage: zz_bench_commands [--keep] [--scale N]\n";
      return 2;
    }
  }
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) self = fs::absolute(argv[0]);
  const fs::path bin = self.parent_path();
  const fs::path folder = bin.parent_path() / "commands";
  const std::string tool = (bin / "zz-convert").string();
  if (!fs::exists(tool)) {
    std::cerr << "zz_bench_commands: " << tool << " is missing\n";
    return 1;
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
  const Clock::time_point start = Clock::now();
  int status = 0;
  try {
    Command_Bench(launcher, folder, tool, scale).Run();
  } catch (const Bench_Failure& failure) {
    std::cerr << "zz_bench_commands: FAILED: " << failure.what << "\n";
    status = 1;
  } catch (const std::exception& failure) {
    std::cerr << "zz_bench_commands: FAILED: " << failure.what() << "\n";
    status = 1;
  }
  std::cout << "whole benchmark: " << zz::bench::Seconds_Since(start) << " s\n";
  if (!keep && status == 0) fs::remove_all(folder);
  if (status != 0) std::cerr << "the data is kept in " << folder.string() << "\n";
  return status;
}

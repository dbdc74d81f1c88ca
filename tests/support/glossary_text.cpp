/*
 * Joins and splits CR LF text, and holds the fruit glossary in its full and condensed forms.
 */
#include "support/glossary_text.h"

#include <cstdlib>

namespace zz::test {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> Split_Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Skips the two-byte separator, so a text ending in CR LF gives no empty last line: "a\r\n"
    // gives just "a", and an empty text gives no lines.
    start = end + 2;
  }
  return lines;
}

std::string Entry_Summary(const std::string& line) {
  // strtol skips the padding spaces after the brace: "{     5} a\tapple" gives "5 a\tapple".
  const long weight = std::strtol(line.c_str() + 1, nullptr, 10);
  return std::to_string(weight) + " " + line.substr(line.find("} ") + 2);
}

const std::vector<std::string> Fruit_Full_Lines = {
    "[Glossary fruit   5   6]",
    "",
    "",
    "[Words]",
    "",
    "{     5} a\tapple",
    "{    10} b\tbanana",
    "",
    "[Phrases]",
    "",
    "{   5    30} gm\tgood morning",
    "",
    "{   5    15} ty\tthank you",
    "{   5    55} tyvm\tthank you very much",
    "",
    "",
    "[end]",
    "",
    "",
};

// Defined after Fruit_Full_Lines in the same file, so that vector is already built when this runs.
const std::string Fruit_Full = Lines(Fruit_Full_Lines);

const std::string Fruit_Condensed = Lines({
    "[Glossary fruit   5   6]",
    "",
    "",
    "[Words]",
    "",
    "a\t apple",
    "b\t banana",
    "",
    "[Phrases]",
    "",
    "gm\tgood morning",
    "",
    "ty\tthank you",
    "tyvm\tthank you very much",
    "",
    "",
    "[end]",
    "",
    "",
});

}  // namespace zz::test

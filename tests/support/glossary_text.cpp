#include "support/glossary_text.h"

namespace zz::test {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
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

// Glossary texts for tests: lines joined with CR LF, and the fruit glossary
// (two words, three phrases) as the builder writes it and as it condenses.
#pragma once

#include <string>
#include <vector>

namespace zz::test {

// Every line followed by CR LF.
std::string Lines(const std::vector<std::string>& lines);

// The lines of text, split at CR LF (the last one may lack it).
std::vector<std::string> Split_Lines(const std::string& text);

// An entry line "{weight savings} short<TAB>text" as "weight short<TAB>text",
// the weight without its padding and the savings left out.
std::string Entry_Summary(const std::string& line);

// The fruit glossary in full form, byte for byte as the builder writes it, and
// its lines.
extern const std::string Fruit_Full;
extern const std::vector<std::string> Fruit_Full_Lines;
// The same glossary condensed.
extern const std::string Fruit_Condensed;

}  // namespace zz::test

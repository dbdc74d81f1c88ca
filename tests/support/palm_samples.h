// Small Palm databases of each kind the program imports, as file bytes, for
// tests that need a file of that kind rather than its details.
#pragma once

#include <string>
#include <string_view>

namespace zz::test {

// A Scriblet database: record 0, then one words record for "c" holding cat
// (weight 3) and cow (weight 2). Type and creator are "DATA" "Test".
std::string Scriblet_Sample();

// A WordComplete dictionary (a resource database): entry 0 names it, entry 1
// holds the words Ant and Ape.
std::string WordComplete_Sample();

// A glossary PDB with the word apple and the phrase ty (thank you), under the
// given type and creator.
std::string Glossary_Pdb_Sample(std::string_view type = "DATA", std::string_view creator = "RIDO");

}  // namespace zz::test

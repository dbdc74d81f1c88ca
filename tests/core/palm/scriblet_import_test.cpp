/*
 * Builds Scriblet record databases byte by byte and checks Scriblet_To_Glossary, which reads their
 * letter-rooted character trees and writes a glossary file. It also checks Add_Scriblet_Record,
 * which walks one record into a glossary and reports a visit counter. Scriblet_Record lays out a
 * 14-byte header and 10-byte nodes with big-endian fields, and Tree_Record turns a word list into
 * such a trie. Write_Database adds an unread record 0 before the trees. The fixture's Import and
 * Expect_Format_Error check the success and failure paths, including the cursor trace 'BA' and
 * that a failed import writes no file.
 */
#include "palm/scriblet_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "io/errors.h"
#include "io/file_io.h"
#include "palm/palm_database.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Lines;
using test::Read_File;
using test::Scripted_UI;
using test::Set_Read_Only;
using test::Temp_Dir;
using test::Write_File;

// Appends value high byte first, as every 16-bit record field is stored; 24 (0x0018) becomes 0x00
// then 0x18.
void Put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value & 0xFF));
}

// A node as stored; the links are record offsets.
struct Raw_Node {
  // The character this node adds to the word spelled by the path from the root.
  char character;
  // Weight of the word ending at this node; 0 means the path is no entry, as in cat/cow where 'ca'
  // and 'co' are not words.
  std::uint16_t weight = 0;
  // Record offset of the first child; 0 means none, the value Tree_Record writes for a missing
  // link.
  std::uint16_t child = 0;
  // Record offset of the next node at the same level; 0 means none.
  std::uint16_t sibling = 0;
};

// Offset of the i-th node of a record made by Scriblet_Record.
constexpr std::uint16_t At(int i) { return static_cast<std::uint16_t>(14 + 10 * i); }

// A record for letter with its nodes at 14, 24, 34, ...; its length field
// holds its size plus length_error.
std::string Scriblet_Record(char letter, std::uint16_t root, const std::vector<Raw_Node>& nodes,
                            int length_error = 0) {
  std::string record;
  // Length field: 14 header bytes plus 10 per node, shifted by length_error so that it can
  // disagree with the real size; two nodes with -1 give 33.
  Put16(record, static_cast<std::uint16_t>(14 + 10 * nodes.size() + length_error));
  record += std::string(2, '\xEE');  // bytes the import does not read
  // Byte 4 holds the record's letter, the first character of every word in the record.
  record += letter;
  record += std::string(5, '\xEE');
  // Bytes 10-11 hold the root node's offset; bytes 12-13 stay filler, so the first node starts at
  // 14.
  Put16(record, root);
  record += std::string(2, '\xEE');
  // Each node takes 10 bytes: character, one filler byte, weight, two filler bytes, child offset,
  // sibling offset. So node i starts at At(i).
  for (const Raw_Node& node : nodes) {
    record += node.character;
    record += '\xEE';
    Put16(record, node.weight);
    record += std::string(2, '\xEE');
    Put16(record, node.child);
    Put16(record, node.sibling);
  }
  return record;
}

// The record of a tree that spells the given (text, weight) entries.
std::string Tree_Record(char letter,
                        const std::vector<std::pair<std::string, std::uint16_t>>& entries) {
  // Working trie node whose links are vector indices, with -1 for none, turned into record offsets
  // at the end.
  struct Tree_Node {
    char character;
    std::uint16_t weight = 0;
    int child = -1;
    int sibling = -1;
  };
  std::vector<Tree_Node> nodes;
  int root = -1;
  // The link of owner (-1: the root) that leads to its child or its sibling.
  auto link = [&](int owner, bool child) -> int& {
    if (owner < 0) return root;
    return child ? nodes[owner].child : nodes[owner].sibling;
  };
  // Inserts each entry one character at a time. At each level it scans the sibling chain under the
  // owner for the character and appends a new node where the chain ends.
  for (const auto& [text, weight] : entries) {
    int owner = -1;
    for (const char character : text) {
      bool via_child = true;
      int at = link(owner, true);
      // Moving along siblings makes the previous sibling the owner, so a new node is linked as its
      // sibling and not as a child.
      while (at >= 0 && nodes[at].character != character) {
        owner = at;
        via_child = false;
        at = nodes[at].sibling;
      }
      if (at < 0) {
        nodes.push_back({character});
        at = static_cast<int>(nodes.size()) - 1;
        link(owner, via_child) = at;
      }
      owner = at;
    }
    // Only the node of the last character gets the weight; nodes made for longer entries keep 0,
    // so their prefixes are not entries.
    nodes[owner].weight = weight;
  }
  // Index -1 becomes offset 0, the no-link value; index i becomes 14 + 10i.
  auto offset = [](int i) { return i < 0 ? std::uint16_t{0} : At(i); };
  std::vector<Raw_Node> raw;
  for (const Tree_Node& node : nodes) {
    raw.push_back({node.character, node.weight, offset(node.child), offset(node.sibling)});
  }
  return Scriblet_Record(letter, offset(root), raw);
}

// A words record for c: cat (3) and cow (2), with a path through weight 0.
std::string Cat_Cow_Record() {
  // Root 'a' at 14 has child 't' (At(1)) and sibling 'o' (At(2)), and 'o' has child 'w'. So under
  // letter c the paths cat (3) and cow (2) are words, while ca and co have weight 0.
  return Scriblet_Record('c', 14, {{'a', 0, At(1), At(2)}, {'t', 3}, {'o', 0, At(3), 0}, {'w', 2}});
}

// Writes a record database with a record 0 the import does not read (its
// length field is wrong) followed by records.
void Write_Database(const std::string& path, const std::vector<std::string>& records) {
  TPalmPdb pdb;
  pdb.FileName = path;
  // Record 0's length field reads 0xFFFF against its real size, so the import would report a
  // format error if it read this record.
  pdb.AddRecord().Data = "\xFF\xFFnot a tree";
  for (const std::string& record : records) pdb.AddRecord().Data = record;
  pdb.Write();
}

// The entry lines of a glossary, each as "weight short-form TAB text".
std::vector<std::string> Entries_Of(const std::string& glossary) {
  std::vector<std::string> entries;
  for (const std::string& line : test::Split_Lines(glossary)) {
    if (line.starts_with("{")) entries.push_back(test::Entry_Summary(line));
  }
  return entries;
}

// Walks one record into a throwaway glossary and keeps each counter value the callback reports, in
// order.
std::vector<int> Counter_Trace(std::string_view record) {
  Scripted_UI ui;
  TGlossary glossary(ui, "unused.glo");
  std::vector<int> trace;
  Add_Scriblet_Record(glossary, record, [&](int counter) { trace.push_back(counter); });
  return trace;
}

// Each test gets a fresh temporary directory holding pdb_ and output_. The import may change
// output_ when it picks another file name.
class ScribletImport : public testing::Test {
 protected:
  // Imports a database of the records; expects success without a message and
  // returns the glossary written.
  std::string Import(const std::vector<std::string>& records,
                     Phrase_Order order = Phrase_Order::By_Short) {
    Write_Database(pdb_, records);
    EXPECT_TRUE(Scriblet_To_Glossary(ui_, pdb_, output_, order));
    EXPECT_TRUE(ui_.Messages().empty());
    // Every import that reaches the database, whether it succeeds or fails, must leave the cursor
    // trace 'BA'.
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    // No read-only file exists here, so the output name must stay out.glo.
    EXPECT_EQ(output_, dir_.File("out.glo"));
    return Read_File(output_);
  }

  // Expects the import of pdb_ to fail with the format message and to write
  // nothing.
  void Expect_Format_Error() {
    EXPECT_FALSE(Scriblet_To_Glossary(ui_, pdb_, output_, Phrase_Order::By_Short));
    test::Expect_One_Message(ui_, "Incorrect file format. Conversion aborted.",
                             "Converting Scriblet File: " + pdb_, Mb::Icon_Warning | Mb::Ok);
    EXPECT_EQ(ui_.Cursor_Trace(), "BA");
    EXPECT_FALSE(File_Exists(output_));
  }

  Temp_Dir dir_;
  Scripted_UI ui_;
  std::string pdb_ = dir_.File("scriblet.pdb");
  std::string output_ = dir_.File("out.glo");
};

TEST_F(ScribletImport, CatAndCowComeUnderTheirLetter) {
  // Both words file under short form 'c', their record's letter, with weights 3 and 2 padded
  // inside braces, and the phrases section stays empty.
  EXPECT_EQ(Import({Cat_Cow_Record()}),
            Lines({"[Glossary out   5   6]", "", "", "[Words]", "", "{     3} c\tcat",
                   "{     2} c\tcow", "", "[Phrases]", "", "[end]", "", ""}));
}

// For cat/cow the counter goes up as each visit starts and down as it ends: a 1, t 2, t ends 1, o
// 2, w 3, then 2, 1, 0. A broken link's visit counts up but never down, so that trace ends at 1
// and not 0. A record shorter than its 14-byte header is never walked.
TEST_F(ScribletImport, VisitCounterCountsVisitsInProgressAndEarlyStops) {
  struct Case {
    const char* name;
    std::string record;
    std::vector<int> trace;
  } cases[] = {
      {"cat and cow", Cat_Cow_Record(), {1, 2, 1, 2, 3, 2, 1, 0}},
      {"a child with a broken link stops without counting down",
       Scriblet_Record('c', 14, {{'a', 1, At(1), At(2)}, {'t', 1, 15}, {'o', 1}}),
       {1, 2, 3, 2, 1}},
      {"a node linking to itself is visited once",
       Scriblet_Record('c', 14, {{'a', 1, At(0)}}),
       {1}},
      {"a root of character 0", Scriblet_Record('c', 14, {{'\0', 1}}), {1}},
      {"a root beyond the record reads as zeros", Scriblet_Record('c', 500, {{'a', 1}}), {1}},
      {"a record shorter than its header is not walked",
       std::string("\x00\x0D", 2) + std::string(11, 'c'),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Counter_Trace(c.record), c.trace);
  }
}

// The record's letter starts each word and, with its case folded and its accent dropped, becomes
// the short form. A '{' record holds phrases, whose short form is their initials, with weight 5.
// Weights of one word in several records add up. Bad links or short records drop only what they
// lead to. Link 4 reads the header as a node, so the filler bytes give weight 0xEEEE = 61166.
TEST_F(ScribletImport, RecordsGiveTheirEntries) {
  using Entries = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<std::string> records;
    Entries expected;
  } cases[] = {
      {"a one-node tree", {Scriblet_Record('b', 14, {{'a', 7}})}, {"7 b\tba"}},
      {"a capital letter is kept in the word and folded in the short form",
       {Scriblet_Record('B', 14, {{'a', 7}})},
       {"7 b\tBa"}},
      {"an accented letter files under its base letter",
       {Scriblet_Record('\xC9', 14, {{'t', 4}})},
       {"4 e\t\xC9t"}},
      {"a path through weight 0 is no entry",
       {Scriblet_Record('c', 14, {{'a', 0, At(1)}, {'t', 2}})},
       {"2 c\tcat"}},
      {"a sibling link off the node grid hides the child and the siblings, not the node",
       {Scriblet_Record('c', 14, {{'a', 1, At(1), 15}, {'t', 2}, {'o', 2}})},
       {"1 c\tca"}},
      {"a child link to the record's end is broken",
       {Scriblet_Record('c', 14, {{'a', 1, At(2), At(1)}, {'o', 2}})},
       {"1 c\tca"}},
      {"link 4 is valid: the header read as a node, the letter its character, bytes 6-7 its "
       "weight, bytes 12-13 (0xEEEE, beyond the record) its sibling",
       {Scriblet_Record('c', 14, {{'a', 1, 0, 4}})},
       {"1 c\tca", "61166 c\tcc"}},
      {"a node linking to itself gives its own entry only",
       {Scriblet_Record('c', 14, {{'a', 1, 0, At(0)}})},
       {"1 c\tca"}},
      {"a last node one byte short is read, that byte as 0",
       {Scriblet_Record('c', 14, {{'a', 0, At(1)}, {'t', 2}}, -1).substr(0, 33)},
       {"2 c\tcat"}},
      {"a last node two bytes short reads as zeros",
       {Scriblet_Record('c', 14, {{'a', 0, At(1)}, {'t', 2}}, -2).substr(0, 32)},
       {}},
      {"records shorter than their header are skipped",
       {"", std::string("\x00\x0D", 2) + std::string(11, 'c'), Scriblet_Record('b', 14, {{'e', 1}}),
        std::string("\x00\x02", 2)},
       {"1 b\tbe"}},
      {"a words record for the byte 0 adds nothing", {Scriblet_Record('\0', 14, {{'a', 1}})}, {}},
      {"a words record for a line break files its words under the line-break mark, on one line",
       {Scriblet_Record('\n', 14, {{'a', 1}})},
       {"1 \xB6\t\xB6"
        "a"}},
      {"the same word in two records adds its weights",
       {Scriblet_Record('b', 14, {{'e', 1}}), Tree_Record('b', {{"e", 2}, {"ed", 3}})},
       {"3 b\tbe", "3 b\tbed"}},
      {"phrases get their initials as short form and weight 5; a text of one initial is dropped",
       {Tree_Record('{', {{"good morning", 900}, {"go", 3}, {"good night", 0}, {"goo", 1}})},
       {"5 gm\tgood morning"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh UI so that each case's messages and cursor trace start empty.
    ui_ = Scripted_UI();
    EXPECT_EQ(Entries_Of(Import(c.records)), c.expected);
  }
}

// The walk keeps at most 99 visits open, whether they nest through children or through siblings. A
// 120-node child chain gives words of 2 to 100 characters (the letter plus up to 99), and a
// sibling chain gives 99 two-character words.
TEST_F(ScribletImport, NoMoreThanNinetyNineVisitsAreInProgress) {
  struct Case {
    const char* name;
    bool siblings;  // a chain of siblings rather than of children
    std::size_t entries;
    std::size_t longest;
  } cases[] = {
      {"a chain of 120 nested nodes gives its first 99 levels", false, 99, 100},
      {"a chain of 120 siblings gives its first 99 nodes", true, 99, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Raw_Node> nodes;
    for (int i = 0; i < 120; ++i) {
      // Node i links to node i + 1 as child or as sibling; the last node links nowhere. Characters
      // start at 0x30, so none is 0.
      const std::uint16_t next = i + 1 < 120 ? At(i + 1) : 0;
      nodes.push_back({static_cast<char>(0x30 + i), 1, c.siblings ? std::uint16_t{0} : next,
                       c.siblings ? next : std::uint16_t{0}});
    }
    ui_ = Scripted_UI();
    const std::vector<std::string> entries = Entries_Of(Import({Scriblet_Record('z', 14, nodes)}));
    EXPECT_EQ(entries.size(), c.entries);
    std::size_t longest = 0;
    for (const std::string& entry : entries) {
      // Length of the text after the tab, the word itself.
      longest = std::max(longest, entry.size() - entry.find('\t') - 1);
    }
    EXPECT_EQ(longest, c.longest);
  }
}

TEST_F(ScribletImport, VisitsThatStoppedEarlyCountTowardsTheLimit) {
  // Siblings whose children hold the character 0: every level leaves one
  // stopped visit behind, so the counter reaches the limit at the 50th.
  std::vector<Raw_Node> nodes{{'\0'}};
  for (int i = 1; i <= 120; ++i) {
    nodes.push_back(
        {'a', static_cast<std::uint16_t>(i), At(0), i < 120 ? At(i + 1) : std::uint16_t{0}});
  }
  // Every sibling spells 'qa', so their weights i merge into one entry. Only siblings 1 to 50 are
  // reached before the limit.
  const std::vector<std::string> entries = Entries_Of(Import({Scriblet_Record('q', At(1), nodes)}));
  EXPECT_EQ(entries, std::vector<std::string>{"1275 q\tqa"});  // 1 + 2 + ... + 50
}

TEST_F(ScribletImport, PhrasesFollowTheOrderGiven) {
  // The initials are 'abd' for "a b d" and 'abc' for "a bee cat". "a b d" is inserted first, so
  // its branch comes first in the tree.
  const std::string record = Tree_Record('{', {{"a b d", 1}, {"a bee cat", 1}});
  // By_Short sorts phrases by short form, so 'abc' comes first; By_Group gives the other order
  // here.
  EXPECT_EQ(Entries_Of(Import({record}, Phrase_Order::By_Short)),
            (std::vector<std::string>{"5 abc\ta bee cat", "5 abd\ta b d"}));
  ui_ = Scripted_UI();
  EXPECT_EQ(Entries_Of(Import({record}, Phrase_Order::By_Group)),
            (std::vector<std::string>{"5 abd\ta b d", "5 abc\ta bee cat"}));
}

// A database holding only the unread record 0, and one with no records at all, both succeed and
// write a glossary with empty sections.
TEST_F(ScribletImport, DatabaseWithoutTreesGivesTheTitleOnly) {
  const std::string title_only = Lines(
      {"[Glossary out   5   6]", "", "", "[Words]", "", "", "[Phrases]", "", "[end]", "", ""});
  Write_Database(pdb_, {});
  EXPECT_TRUE(Scriblet_To_Glossary(ui_, pdb_, output_, Phrase_Order::By_Short));
  EXPECT_EQ(Read_File(output_), title_only);

  TPalmPdb empty;
  empty.FileName = pdb_;
  empty.Write();
  EXPECT_TRUE(Scriblet_To_Glossary(ui_, pdb_, output_, Phrase_Order::By_Short));
  EXPECT_EQ(Read_File(output_), title_only);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(ScribletImport, FormatErrorsWriteNothing) {
  // Each level's node links both ways to the next: 2^40 paths for 41 nodes.
  std::vector<Raw_Node> shared;
  // Both links of node i lead to node i + 1, so the number of paths doubles at each level while
  // the record stays small.
  for (int i = 0; i < 40; ++i) shared.push_back({'a', 1, At(i + 1), At(i + 1)});
  shared.push_back({'b', 1});

  struct Case {
    const char* name;
    std::vector<std::string> records;
  } cases[] = {
      {"a length field one too high after a good record",
       {Cat_Cow_Record(), Scriblet_Record('d', 14, {{'o', 1}}, +1)}},
      {"a length field one too low", {Scriblet_Record('d', 14, {{'o', 1}}, -1)}},
      {"nodes shared by many paths make a runaway walk", {Scriblet_Record('a', 14, shared)}},
  };
  // One bad record aborts the whole import, even after a good one: each case must show one warning
  // and leave no output file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_ = Scripted_UI();
    Write_Database(pdb_, c.records);
    Expect_Format_Error();
  }

  SCOPED_TRACE("a chained record list");
  ui_ = Scripted_UI();
  TPalmPdb pdb;
  // Serialize gives the raw bytes of a one-record database so that one header byte can be changed
  // before writing.
  pdb.AddRecord().Data = "x";
  std::string bytes = pdb.Serialize();
  bytes[75] = 1;  // the next record list
  Write_File(pdb_, bytes);
  Expect_Format_Error();
}

TEST_F(ScribletImport, MissingPathsReadErrorsAndTheReadOnlyQuestion) {
  // An empty database or output path returns false before any work, with no message and no cursor
  // trace.
  EXPECT_FALSE(Scriblet_To_Glossary(ui_, "", output_, Phrase_Order::By_Short));
  std::string no_output;
  EXPECT_FALSE(Scriblet_To_Glossary(ui_, pdb_, no_output, Phrase_Order::By_Short));
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Cursor_Trace(), "");

  // A missing database throws EInOutError from the read after the cursor trace has run, and no
  // output is written.
  EXPECT_THROW(Scriblet_To_Glossary(ui_, dir_.File("missing.pdb"), output_, Phrase_Order::By_Short),
               EInOutError);
  EXPECT_EQ(ui_.Cursor_Trace(), "BA");
  EXPECT_FALSE(File_Exists(output_));

  // Declining to overwrite a read-only glossary writes out2.glo and says so.
  ui_ = Scripted_UI();
  Write_Database(pdb_, {Cat_Cow_Record()});
  Write_File(output_, "old");
  Set_Read_Only(output_, true);
  // Cancel at the read-only question keeps the old file: the import writes out2.glo instead and
  // reports it through output_.
  ui_.Answer_Next(Answer::Cancel);
  EXPECT_TRUE(Scriblet_To_Glossary(ui_, pdb_, output_, Phrase_Order::By_Short));
  EXPECT_EQ(output_, dir_.File("out2.glo"));
  EXPECT_EQ(Entries_Of(Read_File(output_)), (std::vector<std::string>{"3 c\tcat", "2 c\tcow"}));
  // The read-only original is left untouched.
  EXPECT_EQ(Read_File(dir_.File("out.glo")), "old");
  Set_Read_Only(dir_.File("out.glo"), false);
}

}  // namespace
}  // namespace zz

#include "io/string_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace zz {
namespace {

using namespace std::string_view_literals;

struct Text_Case {
  int id;
  std::string_view text;
};

// Texts whose exact bytes matter: a trailing or leading space that joins a
// file name, separator bars of a filter, line breaks of a hint (one LF, with
// the space in front of it where there is one), double quotes.
TEST(StringTableText, TextsAreExact) {
  const Text_Case cases[] = {
      {202, "Error in file: "sv},
      {251, " is not a glossary file or is empty."sv},
      {252, "Cannot find file: "sv},
      {2, "Glossary Files (*.glo)|*.GLO|All Files (*.*)|*.*|"sv},
      {24, "PRC Files (*.prc)|*.PRC|All Files (*.*)|*.*|"sv},
      {121, "Save Glossary As"sv},
      {152, "Select an Varnel File PDB file"sv},
      {2011, "Viewer table - Alt+V\nDouble click on an entry to edit it."sv},
      {2052,
       "Add button - to add the glossaries highlighted \n"
       "on the left to the merge list on the right- Alt+A"sv},
      {2059, "You can now start another merge. \nOtherwise, press Close to end the dialog."sv},
      {3014,
       "Import entries that are \"short=expansion\" \n"
       "formulas to create an Varnel glossary."sv},
      {3018,
       "Convert an Varnel glossary \ninto an Varnel PDB File that \n"
       "can be loaded to a Palm device."sv},
      {967, "The word sections of the glossary contain too many words."sv},
  };
  for (const Text_Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(String_Text(c.id), c.text);
  }
}

// The formula chooser and the text chooser use two ids for the same filter.
TEST(StringTableText, TextFiltersThreeAndSevenAreTheSame) {
  EXPECT_EQ(String_Text(3), "Text Files (*.txt)|*.TXT|All Files (*.*)|*.*|"sv);
  EXPECT_EQ(String_Text(7), String_Text(3));
}

// Ids that are used but have no text, and ids nobody uses, read as empty.
TEST(StringTableText, IdWithoutTextIsEmpty) {
  for (int id : {41, 42, 151, 189, 190, 0, 1, 120, 203, 2003, 3012, 3021, 65535, -1, 70000}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(String_Text(id).empty());
  }
}

// Every id that the program uses with a text; nothing else has one.
constexpr std::array Ids_With_Text{
    2,    3,    7,    23,   24,   119,  121,  122,  123,  124,  135,  152,  153,  154,
    155,  156,  157,  202,  210,  212,  213,  250,  251,  252,  967,  2002, 2004, 2011,
    2013, 2014, 2015, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2058, 2059, 2060, 2061,
    2062, 3013, 3014, 3015, 3016, 3017, 3018, 3019, 3020,
};

// Scans the whole 16-bit id range (and a little beyond): the lookup finds
// every entry, which it would not if the table were out of order, and no
// stray id has a text.
TEST(StringTableText, ExactlyTheKnownIdsHaveText) {
  int with_text = 0;
  for (int id = -10; id <= 0x10010; ++id) {
    bool known = std::find(Ids_With_Text.begin(), Ids_With_Text.end(), id) != Ids_With_Text.end();
    EXPECT_EQ(!String_Text(id).empty(), known) << "id " << id;
    if (!String_Text(id).empty()) ++with_text;
  }
  EXPECT_EQ(with_text, static_cast<int>(Ids_With_Text.size()));
}

// Texts are ASCII, and a hint's line break is a lone LF, never CR LF.
TEST(StringTableText, TextsAreAsciiWithLoneLineFeeds) {
  for (int id : Ids_With_Text) {
    SCOPED_TRACE(id);
    std::string_view text = String_Text(id);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
    EXPECT_EQ(text.find('\r'), std::string_view::npos);
  }
}

// No text is cut by the buffer it is loaded into: hints and next-step texts
// 254 characters, chooser titles and filters 255, captions 259 (the message
// texts among the 2xx and 9xx ids, with room for 1039, are held to that too).
TEST(StringTableText, TextsFitTheirBuffers) {
  for (int id : Ids_With_Text) {
    SCOPED_TRACE(id);
    std::size_t limit = id >= 2000 ? 254 : id < 200 ? 255 : 259;
    EXPECT_LE(String_Text(id).size(), limit);
  }
}

struct Load_Case {
  int id;
  std::size_t capacity;
  std::string_view expected;
};

TEST(StringTableLoad, CutsToCapacityLessOne) {
  const Load_Case cases[] = {
      {202, 1, ""sv},                                      // room for the terminator only
      {202, 6, "Error"sv},                                 //
      {202, 15, "Error in file:"sv},                       // one short: the trailing space goes
      {202, 16, "Error in file: "sv},                      // exactly enough
      {202, 1040, "Error in file: "sv},                    // a message buffer
      {2011, 21, "Viewer table - Alt+V"sv},                // cut right before the line break
      {2011, 22, "Viewer table - Alt+V\n"sv},              // the line break is one character
      {3014, 26, "Import entries that are \""sv},          // cut after the opening quote
      {2, 24, "Glossary Files (*.glo)|"sv},                //
      {41, 260, ""sv},                                     // no text
      {151, 1, ""sv},                                      //
  };
  for (const Load_Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "id " << c.id << ", capacity " << c.capacity);
    EXPECT_EQ(Load_String(c.id, c.capacity), c.expected);
  }
}

TEST(StringTableLoad, WholeTextWhenItFits) {
  for (int id : Ids_With_Text) {
    SCOPED_TRACE(id);
    std::string_view text = String_Text(id);
    EXPECT_EQ(Load_String(id, text.size() + 1), text);
    EXPECT_EQ(Load_String(id, text.size()), text.substr(0, text.size() - 1));
  }
}

}  // namespace
}  // namespace zz

/*
 * Checks Recognise_File, which reads a file's bytes and names it as one File_Kind: a text
 * glossary, a word list, a formula list, one of three kinds of Palm database, or Unknown. The
 * cases are written one after another to the same path, so each result comes from the content
 * alone and never from a file name. Text may be UTF-8 with or without a byte-order mark, or UTF-16
 * with one. A glossary database is told by its type and creator codes or else by its records,
 * while the other database kinds are told by their records. A second test checks that missing,
 * directory, /dev/null and unreadable inputs raise EInOutError.
 */
#include "app/file_kind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "io/file_io.h"
#include "palm/palm_database.h"
#include "support/child_process.h"
#include "support/palm_samples.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Temp_Dir;
using test::Write_File;

// A small glossary with one word and one phrase, used as the condensed glossary case.
constexpr std::string_view Fruit_Glossary =
    "[Glossary fruit   5   6]\r\n\r\n\r\n[Words]\r\n\r\na\t apple\r\n\r\n[Phrases]\r\n"
    "\r\nty\tthank you\r\n\r\n\r\n[end]\r\n\r\n\r\n";

// A Palm database of another program, with the given records.
std::string Other_Database(const std::vector<std::string>& records) {
  // Every database built here carries the type Data and creator Othr, so whatever kind it is
  // recognised as comes from its records.
  TPalmPdb pdb;
  pdb.DbType = StrToCode("Data");
  pdb.Creator = StrToCode("Othr");
  for (const std::string& record : records) pdb.AddRecord().Data = record;
  return pdb.Serialize();
}

TEST(RecogniseFile, TellsEachKindFromItsContent) {
  // Builds a word list at least three times Recognition_Sample long, so the file is larger than
  // the sample recognition reads.
  const std::string big_word_list = [] {
    std::string text;
    while (text.size() < 3 * Recognition_Sample) text += "apple\r\nthank you\r\n";
    return text;
  }();
  // Replaces record 0 of the Scriblet sample with twice the sample size of x, so the records that
  // identify the database lie beyond the sample.
  std::string scriblet_beyond_sample = test::Scriblet_Sample();
  {
    // The same database with a long record 0: read whole to be told.
    TPalmPdb pdb;
    pdb.Parse(scriblet_beyond_sample, "sample");
    pdb.Entries[0].Data = std::string(2 * Recognition_Sample, 'x');
    scriblet_beyond_sample = pdb.Serialize();
  }
  // Each case's name states the rule it pins down. A title counts only on the first non-blank
  // line, and a header followed by a blank is a word. Two formula lines beside one plain line make
  // formulas, while one formula line beside one plain line is a word list. A database with broken
  // or misnamed records is Unknown.
  const struct {
    const char* name;
    std::string bytes;
    File_Kind kind;
  } cases[] = {
      {"a condensed glossary", std::string(Fruit_Glossary), File_Kind::Glossary},
      {"a glossary without title", "\r\n[words]\r\na\t apple\r\n[end]\r\n", File_Kind::Glossary},
      {"a glossary of phrases only", "[tuples]\r\nty\tthank you\r\n", File_Kind::Glossary},
      {"a title line first", "\r\n  \r\n[GlossaryBook x]\r\n", File_Kind::Glossary},
      {"a title line later is a word", "apple\r\n[Glossary x]\r\n", File_Kind::Word_List},
      {"a header with a trailing blank is no header", "[Words] \r\napple\r\n",
       File_Kind::Word_List},
      {"a word list", "apple\r\nthank you\r\n", File_Kind::Word_List},
      {"a word list with LF line ends", "apple\nNew York\n", File_Kind::Word_List},
      {"a word list longer than the sample", big_word_list, File_Kind::Word_List},
      {"formulas", "brb=be right back\r\nty=thank you\r\nhello\r\n", File_Kind::Formulas},
      {"formulas with CR line ends", "brb=be right back\rty=thank you\r", File_Kind::Formulas},
      {"half formulas is a word list", "brb=be right back\r\nhello\r\n\r\n\r\n",
       File_Kind::Word_List},
      {"UTF-8 formulas with a byte-order mark",
       "\xEF\xBB\xBF"
       "caf=caf\xC3\xA9\r\n",
       File_Kind::Formulas},
      {"UTF-16 formulas", std::string("\xFF\xFEt\0y\0=\0y\0o\0u\0\r\0\n\0", 18),
       File_Kind::Formulas},
      {"a UTF-16 glossary", std::string("\xFE\xFF\0[\0W\0o\0r\0d\0s\0]\0\r\0\n", 20),
       File_Kind::Glossary},
      {"an empty file", "", File_Kind::Unknown},
      {"blank lines only", "\r\n  \r\n\t\r\n", File_Kind::Unknown},
      {"binary bytes", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), File_Kind::Unknown},
      {"UTF-16 without a byte-order mark", std::string("a\0p\0p\0l\0e\0", 10), File_Kind::Unknown},
      {"a glossary PDB", test::Glossary_Pdb_Sample(), File_Kind::Glossary_Pdb},
      {"a glossary PDB under other codes", test::Glossary_Pdb_Sample("Data", "Othr"),
       File_Kind::Glossary_Pdb},
      {"an empty glossary PDB under other codes", Other_Database({std::string("\0\1empty\0", 8)}),
       File_Kind::Glossary_Pdb},
      {"a glossary PDB's codes decide alone", test::Glossary_Pdb_Sample().substr(0, 80),
       File_Kind::Glossary_Pdb},
      {"a Scriblet database", test::Scriblet_Sample(), File_Kind::Scriblet},
      {"a Scriblet database beyond the sample", scriblet_beyond_sample, File_Kind::Scriblet},
      {"a WordComplete dictionary", test::WordComplete_Sample(), File_Kind::WordComplete},
      {"a dictionary name in lower case",
       Other_Database({std::string("i_am_a_cic_wordcomplete_dict\0", 29)}), File_Kind::Unknown},
      {"a tree record whose length is wrong",
       Other_Database({"settings", std::string("\0\x30", 2) + std::string(20, 'x')}),
       File_Kind::Unknown},
      {"another program's database", Other_Database({"settings", "notes"}), File_Kind::Unknown},
      {"a database with no records", Other_Database({}), File_Kind::Unknown},
      {"a broken record list", Other_Database({"one", "two"}).substr(0, 90), File_Kind::Unknown},
  };
  // One path is rewritten for each case, so nothing from the previous case survives.
  Temp_Dir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("input");
    Write_File(path, c.bytes);
    // On failure, the message shows the name of the kind that was actually found.
    EXPECT_EQ(Recognise_File(path), c.kind) << Kind_Name(Recognise_File(path));
  }
}

// Missing files, folders and /dev/null must raise rather than report Unknown. The last part reruns
// recognition as another user on a file that only its owner can read.
TEST(RecogniseFile, AFileThatCannotBeReadIsAnError) {
  Temp_Dir dir;
  EXPECT_THROW(Recognise_File(dir.File("missing.txt")), EInOutError);
  EXPECT_THROW(Recognise_File(dir.Path()), EInOutError);
  EXPECT_THROW(Recognise_File("/dev/null"), EInOutError);

  const std::string secret = dir.File("secret.txt");
  Write_File(secret, "apple\r\n");
  // 0600 keeps other users out of the file while 0755 lets them reach the folder, so any failure
  // comes from the file itself.
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  // Switching user needs root, so without root the test stops here as skipped.
  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to act as another user";
  const test::Child_Result child =
      test::Run_As_User(test::Nobody_Uid, test::Nobody_Gid, [&]() -> std::string {
        try {
          Recognise_File(secret);
        } catch (const EInOutError& error) {
          // The child returns an empty string only for a permission error; any other reason is
          // passed back as text for the assertion to show.
          return error.Reason() == "Permission denied" ? "" : error.Reason();
        }
        return "an unreadable file was recognised";
      });
  ASSERT_TRUE(child.started);
  // An empty report means the child saw exactly the permission error and nothing else.
  EXPECT_EQ(child.report, "");
}

}  // namespace
}  // namespace zz

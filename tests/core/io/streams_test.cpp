/*
 * Tests the stream and file helpers from several sides. The line reader's rule for line ends and
 * capacities, memory-stream seeking and saving, and number formatting are checked on strings
 * alone. The file tests run in a Temp_Dir and record every dialog through a Scripted_UI. Its
 * Answer_Next must be set before any call that may ask about a read-only file, and its Messages
 * list is then checked for caption, text, flags and detail. Save, copy and join calls take the
 * destination path by reference, so the tests read back the name actually written.
 */
#include "io/streams.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "io/file_io.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Read_File;
using test::Scripted_UI;
using test::Set_Read_Only;
using test::Temp_Dir;
using test::Write_File;

// The lines of bytes, read whole as the glossary readers read them, or with
// the capacity given.
std::vector<std::string> All_Lines(std::string bytes,
                                   std::optional<std::size_t> capacity = std::nullopt) {
  TTextStream stream(std::move(bytes));
  std::vector<std::string> lines;
  std::string line;
  // At_End is checked before each read, so no trailing empty line is collected, and an empty
  // stream gives an empty vector.
  while (!stream.At_End()) {
    // With a capacity, a line longer than capacity less one comes back as several pieces, one per
    // call.
    if (capacity) {
      stream.Read_Line(line, *capacity);
    } else {
      stream.Read_Line(line);
    }
    lines.push_back(line);
  }
  return lines;
}

// Any two line-end characters count as one line end; a third starts a new one. So "a\n\n\nb" reads
// as "a", then "" (the third LF ends an empty line), then "b". Likewise CR LF CR LF keeps one
// empty line.
TEST(Streams, ReadLineTakesAnyPairOfLineEndsAsOne) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF keeps empty lines", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF LF is one line end", "a\n\nb", {"a", "b"}},
      {"LF CR is one line end", "a\n\rb", {"a", "b"}},
      {"CR CR is one line end", "a\r\rb", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF", "a\nb", {"a", "b"}},
      {"three LF leave one empty line", "a\n\n\nb", {"a", "", "b"}},
      {"last line without line end", "a\r\nlast", {"a", "last"}},
      {"line end at the very end", "a\r\n", {"a"}},
      {"empty stream", "", {}},
      {"bytes pass unchanged", std::string("\xE9t\xE9\0x", 5), {std::string("\xE9t\xE9\0x", 5)}},
  };
  // SCOPED_TRACE names the failing case, since all cases share one EXPECT.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(All_Lines(c.bytes), c.lines);
  }
}

// Once the last line is read, At_End is true, and a further Read_Line sets the line to empty
// rather than leaving the old text.
TEST(Streams, ReadingPastTheEndGivesEmptyText) {
  TTextStream stream(std::string("last"));
  std::string line;
  stream.Read_Line(line);
  EXPECT_EQ(line, "last");
  EXPECT_TRUE(stream.At_End());
  stream.Read_Line(line);
  EXPECT_EQ(line, "");
  EXPECT_TRUE(stream.At_End());
}

// Without a capacity, a 40001-character line, tab included, is returned whole, with or without a
// line end after it.
TEST(Streams, ALineIsReadWholeWhateverItsLength) {
  const std::string line = std::string(20000, 'x') + "\t" + std::string(20000, 'y');
  EXPECT_EQ(All_Lines(line + "\r\nnext"), (std::vector<std::string>{line, "next"}));
  EXPECT_EQ(All_Lines(line), (std::vector<std::string>{line}));
}

// Capacity 16000 gives a first piece of 15999 characters; the one x left over is its own piece,
// and only then is the CR LF consumed.
TEST(Streams, ALongLineComesInPiecesOfCapacityLessOne) {
  std::vector<std::string> lines = All_Lines(std::string(16000, 'x') + "\r\nnext", 16000);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 15999u);
  EXPECT_EQ(lines[1], "x") << "the piece boundary consumes no line end";
  EXPECT_EQ(lines[2], "next");
  // Capacity 4 gives pieces of three: "abc", "def", then "g" with its CR LF.
  EXPECT_EQ(All_Lines("abcdefg\r\n", 4), (std::vector<std::string>{"abc", "def", "g"}));
}

TEST(Streams, ALineThatFillsTheCapacityIsOneLine) {
  // Read back as a piece and an empty line, such a line would add a blank
  // line to a glossary at every rewrite.
  EXPECT_EQ(All_Lines("abc\r\n\r\nd", 4), (std::vector<std::string>{"abc", "", "d"}));
  // "abc" exactly fills the three characters, and the LF after it still ends that line instead of
  // yielding an empty one.
  EXPECT_EQ(All_Lines("abc\ndef\n", 4), (std::vector<std::string>{"abc", "def"}));
  // The second piece "def" also fills the capacity, and the CR LF after it is taken as its line
  // end.
  EXPECT_EQ(All_Lines("abcdef\r\n", 4), (std::vector<std::string>{"abc", "def"}));
  // A line that fills the capacity at the very end of the stream is one line, with no empty line
  // after it.
  EXPECT_EQ(All_Lines("abc", 4), (std::vector<std::string>{"abc"}));
}

// Seeking to the length is allowed and counts as the end. Positions past it or below zero throw
// and leave the position where it was.
TEST(Streams, SeekOutsideTheStreamThrows) {
  VN_MemoryStream stream(std::string("abc"));
  stream.Seek_To(3);
  EXPECT_TRUE(stream.At_End());
  EXPECT_THROW(stream.Seek_To(4), VN_Stream_Exception);
  EXPECT_THROW(stream.Seek_To(-1), VN_Stream_Exception);
  EXPECT_EQ(stream.Get_Position(), 3u);
}

TEST(Streams, StoringKeepsWhatWasWrittenUpToThePosition) {
  Temp_Dir dir;
  Scripted_UI ui;
  VN_MemoryStream stream;
  stream.Write("abc");
  // Writing an empty string adds nothing and does not move the position.
  stream.Write("");
  std::string path = dir.File("three.glo");
  stream.Save_To_File(ui, path);
  EXPECT_EQ(Read_File(path), "abc");

  // After the seek to 1 and writing "X", the position is 2. The buffer still holds "c" at index 2,
  // but only bytes before the position are saved.
  stream.Seek_To(1);
  stream.Write("X");
  stream.Save_To_File(ui, path);
  EXPECT_EQ(Read_File(path), "aX") << "bytes beyond the position are cut";

  std::string none;
  // An empty path saves nothing and shows no message.
  stream.Save_To_File(ui, none);
  EXPECT_TRUE(ui.Messages().empty());
}

// Width pads on the left with spaces but never cuts a wider value (12345 under %4u). Text before
// and after the conversion is kept. %u shows -1 as the 32-bit unsigned 4294967295.
TEST(Streams, PutNumberUsesTheGlossaryFormats) {
  struct Case {
    const char* format;
    std::int64_t value;
    const char* text;
  } cases[] = {
      {"%4lu", 5, "   5"},        {"%4u", 12345, "12345"},     {"{%6lu", 5, "{     5"},
      {"{%4i", -3, "{  -3"},      {"{%6i", 100000, "{100000"}, {"%6i} ", 30, "    30} "},
      {"%7i} ", 999999, " 999999} "}, {"%u", -1, "4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Format_Number(c.format, c.value), c.text);
  }
  // The format must hold exactly one number conversion: %s, two conversions, or none at all throw.
  EXPECT_THROW(Format_Number("%s", 1), std::invalid_argument);
  EXPECT_THROW(Format_Number("%4i%4i", 1), std::invalid_argument);
  EXPECT_THROW(Format_Number("plain", 1), std::invalid_argument);
}

TEST(Streams, BufferedTextAssemblesItsLines) {
  Temp_Dir dir;
  Scripted_UI ui;
  // The path is fixed at construction, and nothing reaches the file until Store.
  Buffered_Text out(dir.File("g.glo"));
  // Put and Put2 append to the current line; New_Line ends it with CR LF.
  out.Put("[Words]");
  out.New_Line();
  out.Put_Number("{%6lu", 5);
  out.Put2("} a\t", "apple");
  out.New_Line();
  out.Store(ui);
  EXPECT_EQ(Read_File(dir.File("g.glo")), "[Words]\r\n{     5} a\tapple\r\n");
}

TEST(Streams, SaveLinesEndsEveryLineWithCrLf) {
  Temp_Dir dir;
  Scripted_UI ui;
  std::string path = dir.File("l.glo");
  // An empty string becomes an empty line, and the last line is ended too.
  Save_Lines(ui, {"a", "", "b"}, path);
  EXPECT_EQ(Read_File(path), "a\r\n\r\nb\r\n");
}

// A folder with a read-only file "old" in it, and a person who answers.
class ReadOnlySave : public ::testing::Test {
 protected:
  // Writes "old", then marks the file read-only, so every test starts from the same file.
  std::string Read_Only_File(std::string_view name) {
    std::string path = dir.File(name);
    Write_File(path, "old");
    Set_Read_Only(path, true);
    return path;
  }

  Temp_Dir dir;
  Scripted_UI ui;
};

// OK keeps the path, replaces the content and clears the read-only attribute; exactly one warning
// with OK and Cancel is shown.
TEST_F(ReadOnlySave, YesOverwritesTheFile) {
  std::string path = Read_Only_File("fruit.glo");
  ui.Answer_Next(Answer::Ok);
  Save_To_File(ui, "new", path);

  EXPECT_EQ(path, dir.File("fruit.glo"));
  EXPECT_EQ(Read_File(path), "new");
  EXPECT_FALSE(Is_Read_Only(path)) << "the read-only attribute is removed";
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].caption, "Save the file");
  EXPECT_EQ(ui.Messages()[0].text, "File " + path +
                                       " is read-only.\r\n\r\nClick OK to over-write it. Click "
                                       "Cancel to\r\nsave the file under another name");
  EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Warning | Mb::Ok_Cancel);
}

// Cancel inserts a 2 into the name, and path is updated in place to the name written.
TEST_F(ReadOnlySave, NoSavesUnderTheFirstFreeNameWithTwos) {
  std::string path = Read_Only_File("fruit.glo");
  ui.Answer_Next(Answer::Cancel);
  Save_To_File(ui, "new", path);
  EXPECT_EQ(path, dir.File("fruit2.glo"));
  EXPECT_EQ(Read_File(path), "new");
  EXPECT_EQ(Read_File(dir.File("fruit.glo")), "old");

  // fruit2.glo exists now, read-only or not: it is never overwritten unasked.
  Set_Read_Only(path, true);
  // fruit2.glo now exists, so a second 2 is added, giving fruit22.glo. The existing fruit2.glo is
  // passed over without a question.
  path = dir.File("fruit.glo");
  ui.Answer_Next(Answer::Cancel);
  Save_To_File(ui, "newer", path);
  EXPECT_EQ(path, dir.File("fruit22.glo"));
  EXPECT_EQ(Read_File(path), "newer");
  EXPECT_EQ(Read_File(dir.File("fruit2.glo")), "new");
  EXPECT_EQ(ui.Messages().size(), 2u) << "one question for each save";
}

// my.words.txt becomes my2.words.txt, not my.words2.txt.
TEST_F(ReadOnlySave, TheTwoGoesBeforeTheFirstDotOfTheFileName) {
  std::string path = Read_Only_File("my.words.txt");
  ui.Answer_Next(Answer::Cancel);
  Save_To_File(ui, "new", path);
  EXPECT_EQ(path, dir.File("my2.words.txt"));
}

TEST_F(ReadOnlySave, AFailingSaveThrowsAndLeavesTheOldFileWhole) {
  std::string path = Read_Only_File("fruit.glo");
  ui.Answer_Next(Answer::Ok);
  {
    // File_Size_Limit caps file size only inside this block, so the 5000-byte write fails with
    // EInOutError after the OK answer.
    test::File_Size_Limit disk_full(100);
    EXPECT_THROW(Save_To_File(ui, std::string(5000, 'x'), path), EInOutError);
  }
  // The test expects "old" still in place after the failed write.
  EXPECT_EQ(Read_File(path), "old");
  EXPECT_EQ(ui.Messages().size(), 1u) << "the read-only question comes first";

  // A folder that does not exist fails with EInOutError as well.
  std::string missing = dir.File("missing-folder/x.glo");
  EXPECT_THROW(Save_To_File(ui, "new", missing), EInOutError);
}

// Another user's file (mode 0644) in a folder of the person's own: the
// person cannot write to it, so it is asked about; OK cannot make it
// writable, which fails naming the file, and Cancel saves beside it.
TEST(Streams, AnotherUsersFileIsAskedAboutAndNeverTakenOver) {
  // Run_As_User needs root; without it the test is skipped.
  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to act as another user";
  Temp_Dir dir;
  ::chmod(dir.Path().c_str(), 0755);
  const std::string folder = dir.File("mine");
  std::filesystem::create_directory(folder);
  // The inner folder belongs to the other user, so that user may create fruit2.glo there on
  // Cancel.
  ASSERT_EQ(::chown(folder.c_str(), test::Nobody_Uid, test::Nobody_Gid), 0);
  const std::string path = folder + "/fruit.glo";
  Write_File(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);  // root's, writable by root alone
  // OK runs first. Its failure leaves no fruit2.glo, so the Cancel run still finds fruit2.glo
  // free.
  for (const Answer answer : {Answer::Ok, Answer::Cancel}) {
    SCOPED_TRACE(answer == Answer::Ok ? "OK" : "Cancel");
    // The child returns an empty string when all its checks pass, and otherwise a short reason,
    // which is then compared with "".
    const test::Child_Result result =
        test::Run_As_User(test::Nobody_Uid, test::Nobody_Gid, [&]() -> std::string {
          Scripted_UI ui;
          ui.Answer_Next(answer);
          std::string saved = path;
          try {
            // saved is a copy, so the outer path stays fruit.glo for the checks after the child
            // ends.
            Save_To_File(ui, "new", saved);
          } catch (const EInOutError& error) {
            if (answer == Answer::Cancel) return std::string("Cancel failed: ") + error.what();
            if (error.Path() != path) return "names " + error.Path();
            if (error.Reason() != "read-only, and only its owner can make it writable") {
              return "reason: " + error.Reason();
            }
            return ui.Messages().size() == 1 ? "" : "not asked";
          }
          if (answer == Answer::Ok) return "stored over another user's file";
          if (ui.Messages().size() != 1) return "not asked";
          return saved == folder + "/fruit2.glo" ? "" : "saved to " + saved;
        });
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.report, "");
    // After either answer, the root-owned file keeps its content, owner 0 and mode 0644.
    EXPECT_EQ(Read_File(path), "old");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
  }
  // Only the Cancel run writes fruit2.glo.
  EXPECT_EQ(Read_File(folder + "/fruit2.glo"), "new");
}

TEST(Streams, CopyFileAsksAboutAReadOnlyDestination) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("src.glo"), "content");
  Write_File(dir.File("dst.glo"), "old");
  Set_Read_Only(dir.File("dst.glo"), true);
  ui.Answer_Next(Answer::Cancel);
  std::string destination = dir.File("dst.glo");
  // Cancel makes Copy_File write dst2.glo, return true and put the new name in destination.
  EXPECT_TRUE(Copy_File(ui, destination, dir.File("src.glo")));
  EXPECT_EQ(destination, dir.File("dst2.glo")) << "the caller learns the name written";
  EXPECT_EQ(Read_File(dir.File("dst.glo")), "old");
  EXPECT_EQ(Read_File(dir.File("dst2.glo")), "content");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].caption, "Save the file");
}

TEST(Streams, CopyFileReportsItsFailures) {
  Temp_Dir dir;
  Scripted_UI ui;
  std::string none;
  // An empty destination returns false without a message.
  EXPECT_FALSE(Copy_File(ui, none, dir.File("src.glo")));
  EXPECT_TRUE(ui.Messages().empty()) << "an empty path fails silently";

  std::string destination = dir.File("dst.glo");
  // A missing source is reported as "Opening File Fails", and the detail pairs the path with the
  // system error text.
  EXPECT_FALSE(Copy_File(ui, destination, dir.File("missing.glo")));
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Error in file: " + dir.File("missing.glo"));
  EXPECT_EQ(ui.Messages()[0].caption, "Opening File Fails");
  EXPECT_EQ(ui.Messages()[0].detail, dir.File("missing.glo") + ": No such file or directory");

  Write_File(dir.File("src.glo"), "content");
  std::string unwritable = dir.File("no/dst.glo");
  // A destination in a missing folder returns false and shows a "Copying Files" warning;
  // destination keeps its name.
  EXPECT_FALSE(Copy_File(ui, unwritable, dir.File("src.glo")));
  EXPECT_EQ(unwritable, dir.File("no/dst.glo"));
  ASSERT_EQ(ui.Messages().size(), 2u);
  EXPECT_EQ(ui.Messages()[1].text, "Error in files - operation terminated");
  EXPECT_EQ(ui.Messages()[1].caption, "Copying Files");
  EXPECT_EQ(ui.Messages()[1].flags, Mb::Icon_Warning);
  EXPECT_EQ(ui.Messages()[1].detail, unwritable + ": No such file or directory");

  // The source under the name the person knows it by.
  std::string destination2 = dir.File("dst.glo");
  // The fourth argument is the name shown in the message in place of the source path actually
  // opened.
  EXPECT_FALSE(Copy_File(ui, destination2, dir.File("work.tmp"), dir.File("mine.glo")));
  ASSERT_EQ(ui.Messages().size(), 3u);
  EXPECT_EQ(ui.Messages()[2].text, "Error in file: " + dir.File("mine.glo"));
  EXPECT_EQ(ui.Messages()[2].detail, dir.File("mine.glo") + ": No such file or directory");
}

TEST(Streams, JoinFilesSkipsMissingSourcesSilently) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("a.glo"), "a\r\n");
  Write_File(dir.File("c.glo"), "c\r\n");
  // Missing sources are skipped without a message, and the join still succeeds.
  EXPECT_TRUE(Join_Files(ui, {dir.File("a.glo"), dir.File("b.glo"), dir.File("c.glo")},
                         dir.File("out.glo")));
  EXPECT_EQ(Read_File(dir.File("out.glo")), "a\r\nc\r\n");
  EXPECT_TRUE(ui.Messages().empty());
}

TEST(Streams, JoinFilesReportsAnUnreadableSourceAndGoesOn) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("a.glo"), "a\n");
  std::filesystem::create_directory(dir.File("b.glo"));  // exists, cannot be read
  Write_File(dir.File("c.glo"), "c\n");
  // A source that exists but cannot be read is reported once; the others are still joined.
  EXPECT_TRUE(Join_Files(ui, {dir.File("a.glo"), dir.File("b.glo"), dir.File("c.glo")},
                         dir.File("out.glo")));
  EXPECT_EQ(Read_File(dir.File("out.glo")), "a\nc\n");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Error in file: " + dir.File("b.glo"));
  EXPECT_EQ(ui.Messages()[0].caption, "Opening File Fails");
  EXPECT_EQ(ui.Messages()[0].detail, dir.File("b.glo") + ": Is a directory");
}

TEST(Streams, JoinFilesEndsAnUnterminatedSourceBeforeTheNext) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("a.glo"), "[end]");
  Write_File(dir.File("b.glo"), "");
  Write_File(dir.File("c.glo"), "[Words]\r");
  Write_File(dir.File("d.glo"), "last");
  // An unterminated source gets CR LF before the next one, an empty source adds nothing, and the
  // last source is not ended.
  EXPECT_TRUE(Join_Files(
      ui, {dir.File("a.glo"), dir.File("b.glo"), dir.File("c.glo"), dir.File("d.glo")},
      dir.File("out.glo")));
  EXPECT_EQ(Read_File(dir.File("out.glo")), "[end]\r\n[Words]\rlast")
      << "a source that ends in a line end is joined byte for byte";
}

TEST(Streams, JoinFilesMayWriteOverOneOfItsSources) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("a.glo"), "a\n");
  Write_File(dir.File("b.glo"), "b\n");
  // The destination may be one of the sources; the expected file holds both old contents in order.
  EXPECT_TRUE(Join_Files(ui, {dir.File("a.glo"), dir.File("b.glo")}, dir.File("a.glo")));
  EXPECT_EQ(Read_File(dir.File("a.glo")), "a\nb\n");
}

TEST(Streams, JoinFilesFailsWhenTheDestinationCannotBeWritten) {
  Temp_Dir dir;
  Scripted_UI ui;
  Write_File(dir.File("a.glo"), "a\n");
  // An empty source list or an empty destination returns false without a message.
  EXPECT_FALSE(Join_Files(ui, {}, dir.File("out.glo")));
  EXPECT_FALSE(Join_Files(ui, {dir.File("a.glo")}, ""));
  EXPECT_TRUE(ui.Messages().empty());

  // A missing folder and a read-only destination both fail with a single "Opening File Fails"
  // message, with no read-only question.
  for (const std::string& destination : {dir.File("no/out.glo"), dir.File("ro.glo")}) {
    SCOPED_TRACE(destination);
    if (destination == dir.File("ro.glo")) {
      Write_File(destination, "keep");
      Set_Read_Only(destination, true);
    }
    Scripted_UI failing;
    EXPECT_FALSE(Join_Files(failing, {dir.File("a.glo")}, destination));
    ASSERT_EQ(failing.Messages().size(), 1u);
    EXPECT_EQ(failing.Messages()[0].text, "Error in file: " + destination);
    EXPECT_EQ(failing.Messages()[0].caption, "Opening File Fails");
    EXPECT_TRUE(failing.Messages()[0].detail.starts_with(destination + ": "))
        << failing.Messages()[0].detail;
  }
  // A working copy of the program's own is reported under the name the
  // person chose, with the folder where the writing failed.
  Scripted_UI named;
  // With a fourth argument, that name appears in the text and detail, and the detail adds the
  // folder where writing failed.
  EXPECT_FALSE(Join_Files(named, {dir.File("a.glo")}, dir.File("no/work.tmp"), "out.glo"));
  ASSERT_EQ(named.Messages().size(), 1u);
  EXPECT_EQ(named.Messages()[0].text, "Error in file: out.glo");
  EXPECT_EQ(
      named.Messages()[0].detail,
      "out.glo: No such file or directory (writing the working copy in " + dir.File("no") + ")");
  // The failed join leaves the read-only destination's content untouched.
  EXPECT_EQ(Read_File(dir.File("ro.glo")), "keep");
}

}  // namespace
}  // namespace zz

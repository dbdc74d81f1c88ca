/*
 * Runs zz-convert in the test's own process and checks the files it writes and what it prints on
 * standard error. The Cli fixture gives every run a fresh program name, captured output and error
 * streams, an optional stdin text, and a settings path inside the test's own folder. Tests within
 * one fixture run share that folder, so a later run can read or overwrite what an earlier run
 * wrote. The Terminal_UI tests instead drive a progress line against a clock the test moves by
 * hand. Standard_Input_From_Pipe swaps the process's real file descriptor 0 for the runs that read
 * "-".
 */
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/terminal_ui.h"
#include "support/palm_samples.h"
#include "support/temp_dir.h"

namespace zz::cli {
namespace {

using test::Read_File;
using test::Set_Read_Only;
using test::Temp_Dir;
using test::Write_File;

// The full form keeps a braced number field before each entry. The condensed form below drops it,
// and its word entry "a" then has a space after the tab while the phrase does not.
constexpr std::string_view Fruit_Full =
    "[Glossary fruit   5   6]\r\n\r\n\r\n[Words]\r\n\r\n{     5} a\tapple\r\n\r\n[Phrases]\r\n"
    "\r\n{   5    15} ty\tthank you\r\n\r\n\r\n[end]\r\n\r\n\r\n";
constexpr std::string_view Fruit_Condensed =
    "[Glossary fruit   5   6]\r\n\r\n\r\n[Words]\r\n\r\na\t apple\r\n\r\n[Phrases]\r\n"
    "\r\nty\tthank you\r\n\r\n\r\n[end]\r\n\r\n\r\n";

// Runs the tool in-process with its own settings file and captured streams.
class Cli : public ::testing::Test {
 protected:
  // Clearing out_ and err_ first makes Out() and Err() show only this run. The settings path
  // points under dir_/settings, which exists only if a test creates it, as
  // TheSettingsFileCanKeepTheFullForm does.
  int Run(std::vector<std::string> args, std::string input = "") {
    args.insert(args.begin(), "zz-convert");
    std::istringstream in(input);
    out_.str("");
    err_.str("");
    Cli_Context context{dir_.File("settings/RARUDADE.INI"), interactive_};
    return Run_Cli(args, in, out_, err_, context);
  }
  std::string Out() const { return out_.str(); }
  std::string Err() const { return err_.str(); }

  Temp_Dir dir_;
  // False means the run has no terminal to ask a question on. Without --yes, a read-only output is
  // then answered Cancel.
  bool interactive_ = false;
  std::ostringstream out_;
  std::ostringstream err_;
};

// The help must name each listed command, and a command's own help must mention OUTPUT.
TEST_F(Cli, HelpVersionAndUsageErrors) {
  EXPECT_EQ(Run({"--help"}), Exit_Completed);
  for (const char* command : {"text", "formulas", "condense", "rebuild"}) {
    EXPECT_NE(Out().find(command), std::string::npos) << command;
  }
  EXPECT_EQ(Run({"text", "--help"}), Exit_Completed);
  EXPECT_NE(Out().find("OUTPUT"), std::string::npos);
  EXPECT_EQ(Run({"--version"}), Exit_Completed);
  EXPECT_NE(Out().find("zz-convert "), std::string::npos);

  // These are, in order: no arguments, an unknown command, text with one path, text with three
  // paths, condense without a path, and an unknown option. Each must end with Exit_Usage and say
  // something on standard error.
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"nonsense"}, {"text", "in.txt"}, {"text", "a", "b", "c"}, {"condense"}, {"--bad"}};
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(Run(args), Exit_Usage);
    EXPECT_FALSE(Err().empty());
  }
}

// Without --full the glossary comes out condensed, and the completion message is the whole of
// standard error.
TEST_F(Cli, TextBuildsACondensedGlossary) {
  Write_File(dir_.File("fruit.txt"), "apple\r\nthank you\r\n");
  ASSERT_EQ(Run({"text", dir_.File("fruit.txt"), dir_.File("out.glo")}), Exit_Completed);
  EXPECT_EQ(Read_File(dir_.File("out.glo")), Fruit_Condensed);
  EXPECT_EQ(Err(), "Importer: Conversion of the input file is completed.\nThe converted glossary "
                   "is the file:\n\n" + dir_.File("out.glo") + "\n");

  // --full is accepted after the command name here and before it below; both give the same full
  // form.
  ASSERT_EQ(Run({"text", "--full", dir_.File("fruit.txt"), dir_.File("full.glo")}),
            Exit_Completed);
  EXPECT_EQ(Read_File(dir_.File("full.glo")), Fruit_Full);
  ASSERT_EQ(Run({"--full", "text", dir_.File("fruit.txt"), dir_.File("full2.glo")}),
            Exit_Completed);
  EXPECT_EQ(Read_File(dir_.File("full2.glo")), Fruit_Full);
}

// Long work on a standard error that is no terminal: the messages alone, as
// before, so that scripts see no progress.
TEST_F(Cli, LongWorkShowsNoProgressWhereNoTerminalIs) {
  // The 60,000 lines make the work long enough that a terminal would get progress lines. Comparing
  // Err() whole proves that none were written.
  std::string words;
  for (int i = 0; i < 60000; ++i) words += "word" + std::to_string(i) + "\r\n";
  Write_File(dir_.File("big.txt"), words);
  ASSERT_EQ(Run({"text", dir_.File("big.txt"), dir_.File("big.glo")}), Exit_Completed);
  EXPECT_EQ(Err(),
            "Importer: Conversion of the input file is completed.\nThe converted glossary "
            "is the file:\n\n" +
                dir_.File("big.glo") + "\n");
}

// The progress line of a terminal, with a clock the test sets.
TEST(TerminalUi, ProgressIsOneLineOnATerminalAndNothingElsewhere) {
  // On a terminal the expected trace is as follows. Nothing is drawn at 200 ms. 42% is drawn at
  // 600 ms, and 650 ms is skipped. 50% is drawn at 750 ms. 0.509 at 800 ms is still 50%, so
  // nothing is drawn. At 1.0 the 22 characters of "Reading words.txt  50%" are blanked. The new
  // phase shows 0% at once, and the message box blanks its 17 characters before printing. Without
  // a terminal, only the message appears.
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "no terminal");
    std::istringstream in;
    std::ostringstream err;
    std::chrono::steady_clock::time_point now{};
    Terminal_UI ui(in, err, false, false, terminal, [&now] { return now; });
    auto at = [&now](int ms) {
      now = std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(ms);
    };
    ui.Busy_Cursor();
    at(0);
    ui.Progress("Reading words.txt", 0.0);
    at(200);
    ui.Progress("Reading words.txt", 0.3);  // the work is young: nothing yet
    at(600);
    ui.Progress("Reading words.txt", 0.42);
    at(650);
    ui.Progress("Reading words.txt", 0.5);  // too soon after the last redraw
    at(750);
    ui.Progress("Reading words.txt", 0.5);
    at(800);
    ui.Progress("Reading words.txt", 0.509);  // the same percentage
    ui.Progress("Reading words.txt", 1.0);
    at(810);
    ui.Progress("Writing w.glo", 0.0);
    at(900);
    // The progress of 1.0 after the message box adds nothing to the expected output, since the
    // line was already cleared.
    ui.Message_Box(nullptr, "text", "Caption", Mb::Ok);
    ui.Progress("Writing w.glo", 1.0);
    ui.Arrow_Cursor();
    const std::string message = "Caption: text\n";
    if (!terminal) {
      EXPECT_EQ(err.str(), message);
      continue;
    }
    EXPECT_EQ(err.str(),
              "\rReading words.txt  42%"
              "\rReading words.txt  50%"
              "\r" +
                  std::string(22, ' ') +
                  "\r"
                  "\rWriting w.glo  0%"
                  "\r" +
                  std::string(17, ' ') + "\r" + message);
  }
}

// A longer line before is overwritten whole; a phase is cut to fit a line.
TEST(TerminalUi, ProgressLinesFitAndCoverTheLineBefore) {
  // The first call starts the wait and draws nothing. After a second, the 100-character phase is
  // cut to Progress_Phase_Width characters. The following shorter line is padded with spaces to
  // hide the rest of the first. The finish blanks the width of the longest line drawn.
  std::istringstream in;
  std::ostringstream err;
  std::chrono::steady_clock::time_point now{};
  Terminal_UI ui(in, err, false, false, true, [&now] { return now; });
  now += std::chrono::seconds(1);
  ui.Progress(std::string(100, 'x'), 0.0);  // the first call starts the wait
  now += std::chrono::seconds(1);
  ui.Progress(std::string(100, 'x'), 0.1);
  ui.Progress("Short", 0.2);
  ui.Progress("Short", 1.0);
  const std::string first = std::string(Terminal_UI::Progress_Phase_Width, 'x') + "  10%";
  const std::string second = "Short  20%";
  EXPECT_EQ(err.str(), "\r" + first + "\r" + second +
                           std::string(first.size() - second.size(), ' ') + "\r" +
                           std::string(first.size(), ' ') + "\r");
}

// The shipped examples, two folders above ZZ_TEST_DATA, must give the recorded full glossaries
// byte for byte.
TEST_F(Cli, TheShippedExamplesGiveTheRecordedGlossaries) {
  const std::string data = ZZ_TEST_DATA;
  const struct {
    const char* command;
    const char* input;
    const char* expected;
  } cases[] = {
      {"text", "words.txt", "words_example.glo"},
      {"formulas", "formulas.txt", "formulas_example.glo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string input = data + "/../../examples/" + c.input;
    ASSERT_EQ(Run({c.command, "--full", input, dir_.File("full.glo")}), Exit_Completed);
    EXPECT_EQ(Read_File(dir_.File("full.glo")), Read_File(data + "/" + c.expected));
    // Without --full the same glossary comes out condensed.
    ASSERT_EQ(Run({c.command, input, dir_.File("condensed.glo")}), Exit_Completed);
    // Condensing the full output in place must then equal the condensed import, so both paths
    // agree.
    ASSERT_EQ(Run({"condense", dir_.File("full.glo")}), Exit_Completed);
    EXPECT_EQ(Read_File(dir_.File("condensed.glo")), Read_File(dir_.File("full.glo")));
  }
}

// Comments=1 in the settings file makes the full form the default without --full. The input ends
// its lines with LF alone, yet the output matches Fruit_Full's CRLF bytes.
TEST_F(Cli, TheSettingsFileCanKeepTheFullForm) {
  std::filesystem::create_directories(dir_.File("settings"));
  Write_File(dir_.File("settings/RARUDADE.INI"), "[Customization]\r\nComments=1\r\n");
  Write_File(dir_.File("fruit.txt"), "apple\nthank you\n");
  ASSERT_EQ(Run({"text", dir_.File("fruit.txt"), dir_.File("out.glo")}), Exit_Completed);
  EXPECT_EQ(Read_File(dir_.File("out.glo")), Fruit_Full);
}

TEST_F(Cli, FormulasBuildAGlossary) {
  Write_File(dir_.File("fruit.txt"), "a=apple\r\nty=thank you\r\n");
  ASSERT_EQ(Run({"formulas", dir_.File("fruit.txt"), dir_.File("out.glo")}), Exit_Completed);
  EXPECT_EQ(Read_File(dir_.File("out.glo")), Fruit_Condensed);
}

// Standard input (file descriptor 0) reads bytes from a pipe for its lifetime.
class Standard_Input_From_Pipe {
 public:
  // The write end is closed after writing, so a reader sees end of input right after the bytes.
  // Because everything is written before anything reads, the bytes must fit in the pipe's buffer
  // or write blocks. dup keeps the old descriptor 0 so that the destructor can put it back.
  explicit Standard_Input_From_Pipe(std::string_view bytes) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(ends[1]);
    saved_ = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
  }
  ~Standard_Input_From_Pipe() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  // Copying is deleted so that only one destructor restores descriptor 0 and closes saved_.
  Standard_Input_From_Pipe(const Standard_Input_From_Pipe&) = delete;
  Standard_Input_From_Pipe& operator=(const Standard_Input_From_Pipe&) = delete;

 private:
  int saved_ = -1;
};

// "-" reads the process's descriptor 0, not the stream Run passes in. Each inner block ends the
// pipe before its result is read, and the glossary's title becomes "stdin".
TEST_F(Cli, ADashImportsStandardInputUnderTheTitleStdin) {
  {
    Standard_Input_From_Pipe piped("apple\nthank you\n");
    EXPECT_EQ(Run({"--full", "text", "-", dir_.File("words.glo")}), Exit_Completed) << Err();
  }
  const std::string words = Read_File(dir_.File("words.glo"));
  EXPECT_TRUE(words.starts_with("[Glossary stdin ")) << words;
  EXPECT_NE(words.find("ty\tthank you"), std::string::npos) << words;
  {
    Standard_Input_From_Pipe piped("gm=good morning\n");
    EXPECT_EQ(Run({"formulas", "-", dir_.File("formulas.glo")}), Exit_Completed) << Err();
  }
  EXPECT_NE(Read_File(dir_.File("formulas.glo")).find("gm\tgood morning"), std::string::npos);
}

// Standard error holds the importer's message and then the system's reason, and no output file is
// created.
TEST_F(Cli, AMissingInputFailsWithTheImportersMessageAndTheReason) {
  const std::string input = dir_.File("missing.txt");
  EXPECT_EQ(Run({"text", input, dir_.File("out.glo")}), Exit_Failed);
  EXPECT_EQ(Err(), input + ": Error opening file\nzz-convert: " + input +
                       ": No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out.glo")));
}

// The output's folder chain does not exist, so the write fails, and the message must name the
// output path.
TEST_F(Cli, AnOutputThatCannotBeWrittenIsAnErrorNamingTheFile) {
  Write_File(dir_.File("fruit.txt"), "apple\n");
  const std::string output = dir_.File("no/such/folder/out.glo");
  EXPECT_EQ(Run({"text", dir_.File("fruit.txt"), output}), Exit_Failed);
  EXPECT_NE(Err().find("Error in the Importer: An error occurred in the current function\n\n"
                       "which prevented its completion.\n"),
            std::string::npos);
  EXPECT_NE(Err().find("zz-convert: " + output + ": "), std::string::npos);
}

// A reply of "over-write" is not a known answer, so it is asked again. End of input, Enter, Cancel
// and n all leave the old file and write out2.glo instead, and the completion message names
// out2.glo.
TEST_F(Cli, AReadOnlyOutputIsAskedAbout) {
  Write_File(dir_.File("fruit.txt"), "apple\nthank you\n");
  const std::string output = dir_.File("out.glo");
  struct Case {
    const char* name;
    bool interactive;
    std::vector<std::string> extra;
    std::string reply;
    bool overwritten;
  } cases[] = {
      {"no terminal: Cancel", false, {}, "", false},
      {"--yes", false, {"--yes"}, "", true},
      {"terminal, OK", true, {}, "OK\n", true},
      {"terminal, ok", true, {}, "ok\n", true},
      {"terminal, Cancel", true, {}, "Cancel\n", false},
      {"terminal, Enter", true, {}, "\n", false},
      {"terminal, unknown word, then ok", true, {}, "over-write\nok\n", true},
      {"terminal, y (as `yes |` types it)", true, {}, "y\n", true},
      {"terminal, n", true, {}, "n\n", false},
      {"terminal, end of input", true, {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts clean: a leftover out2.glo would hide whether this case wrote one.
    std::filesystem::remove(dir_.File("out2.glo"));
    // The read-only bit is cleared first so that Write_File can put "old" back before the bit is
    // set again.
    if (std::filesystem::exists(output)) Set_Read_Only(output, false);
    Write_File(output, "old");
    Set_Read_Only(output, true);
    interactive_ = c.interactive;
    std::vector<std::string> args = c.extra;
    args.insert(args.end(), {"text", "--full", dir_.File("fruit.txt"), output});
    ASSERT_EQ(Run(args, c.reply), Exit_Completed);
    EXPECT_NE(Err().find("Save the file: File " + output + " is read-only.\n\n"),
              std::string::npos);
    // The terminal names the buttons as the question does.
    if (c.interactive) {
      EXPECT_NE(Err().find("Type OK or Cancel (Enter: Cancel): "), std::string::npos) << Err();
    } else {
      EXPECT_NE(
          Err().find(c.overwritten ? "Answered OK (--yes)."
                                   : "Answered Cancel (no terminal to ask; --yes answers OK)."),
          std::string::npos)
          << Err();
    }
    if (c.overwritten) {
      EXPECT_EQ(Read_File(output), Fruit_Full);
    } else {
      EXPECT_EQ(Read_File(output), "old");
      EXPECT_EQ(Read_File(dir_.File("out2.glo")), Fruit_Full);
      EXPECT_NE(Err().find(dir_.File("out2.glo")), std::string::npos)
          << "the completion message names the file written";
    }
  }
}

// condense and rebuild take one path and rewrite that file. rebuild --full brings back the full
// form, and a plain rebuild condenses it again.
TEST_F(Cli, CondenseAndRebuildWorkInPlace) {
  const std::string path = dir_.File("fruit.glo");
  Write_File(path, Fruit_Full);
  ASSERT_EQ(Run({"condense", path}), Exit_Completed);
  EXPECT_EQ(Read_File(path), Fruit_Condensed);

  ASSERT_EQ(Run({"rebuild", "--full", path}), Exit_Completed);
  EXPECT_EQ(Read_File(path), Fruit_Full);
  ASSERT_EQ(Run({"rebuild", path}), Exit_Completed);
  EXPECT_EQ(Read_File(path), Fruit_Condensed);
}

// The file has no [Glossary] line. condense refuses it and leaves its bytes as they were, while
// rebuild's message is the whole of standard error.
TEST_F(Cli, CondenseSaysWhyAFileWasLeftAlone) {
  const std::string path = dir_.File("cut.glo");
  Write_File(path, "[Words]\r\na\t apple\r\n");
  EXPECT_EQ(Run({"condense", path}), Exit_Failed);
  EXPECT_NE(Err().find("zz-convert: " + path + ": not condensed"), std::string::npos);
  EXPECT_EQ(Read_File(path), "[Words]\r\na\t apple\r\n");

  EXPECT_EQ(Run({"rebuild", path}), Exit_Failed);
  EXPECT_EQ(Err(),
            "Attempt to open Glossary fails: " + path + " is not a glossary file or is empty.\n");
}

// export writes a PDB that dump can then read back, listing its type, creator, entry count and the
// phrase. The pdb import then turns it back into a glossary.
TEST_F(Cli, ExportAndImportAGlossaryPdb) {
  const std::string glossary = dir_.File("fruit.glo");
  Write_File(glossary, Fruit_Full);
  const std::string pdb = dir_.File("fruit.pdb");
  ASSERT_EQ(Run({"export", glossary, pdb}), Exit_Completed);
  EXPECT_EQ(Err(), "Importer: Conversion of the glossary is completed.\nThe converted PDB file is "
                   "the file:\n\n" + pdb + "\n");

  ASSERT_EQ(Run({"dump", pdb}), Exit_Completed);
  EXPECT_NE(Out().find("Type, creator:       DATA, RIDO"), std::string::npos) << Out();
  EXPECT_NE(Out().find("Glossary entries:    2"), std::string::npos) << Out();
  EXPECT_NE(Out().find("phrase  5  ty\tthank you"), std::string::npos) << Out();

  // Back from the handheld, under the name of the new glossary.
  ASSERT_EQ(Run({"pdb", "--full", pdb, dir_.File("back.glo")}), Exit_Completed);
  // Only the first "fruit", the title, is replaced, because the import titles the glossary after
  // its output file, back.glo.
  std::string expected(Fruit_Full);
  expected.replace(expected.find("fruit"), 5, "back");
  EXPECT_EQ(Read_File(dir_.File("back.glo")), expected);
}

// The phrase is "long" plus 3,333 copies of " words": 4 + 6 × 3,333 = 20,002 characters. Its
// expected key is "l" followed by nineteen "w", twenty letters in all, even though the phrase has
// 3,334 words.
TEST_F(Cli, APhraseOfTwentyThousandCharactersSurvivesEveryStep) {
  std::string phrase = "long";
  while (phrase.size() < 20000) phrase += " words";
  const std::string line = "lwwwwwwwwwwwwwwwwwww\t" + phrase + "\r\n";
  const std::string glossary = dir_.File("long.glo");
  Write_File(dir_.File("long.txt"), "apple\r\n" + phrase + "\r\n");
  // The import condenses its glossary, then the glossary is rebuilt, exported
  // and imported back: each step reads the line whole.
  ASSERT_EQ(Run({"text", dir_.File("long.txt"), glossary}), Exit_Completed);
  EXPECT_NE(Read_File(glossary).find("\r\n" + line), std::string::npos);
  ASSERT_EQ(Run({"rebuild", glossary}), Exit_Completed);
  EXPECT_NE(Read_File(glossary).find("\r\n" + line), std::string::npos);
  ASSERT_EQ(Run({"export", glossary, dir_.File("long.pdb")}), Exit_Completed);
  ASSERT_EQ(Run({"pdb", dir_.File("long.pdb"), dir_.File("back.glo")}), Exit_Completed);
  const std::string back = Read_File(dir_.File("back.glo"));
  EXPECT_NE(back.find("\r\n" + line), std::string::npos);
  // The short entry next to the long one must come through unharmed as well.
  EXPECT_NE(back.find("\r\na\t apple\r\n"), std::string::npos);
}

// A file too short for a Palm database and a missing file must each fail, and the message must
// name the file.
TEST_F(Cli, DumpAndPdbSayWhatIsWrongWithAFile) {
  const std::string bad = dir_.File("bad.pdb");
  Write_File(bad, "too short for a Palm database");
  EXPECT_EQ(Run({"dump", bad}), Exit_Failed);
  EXPECT_NE(Err().find("zz-convert: " + bad), std::string::npos) << Err();
  EXPECT_EQ(Run({"dump", dir_.File("missing.pdb")}), Exit_Failed);
  EXPECT_NE(Err().find("missing.pdb"), std::string::npos);

  // A Palm database that is not a glossary PDB: the import's format message.
  const std::string other = dir_.File("other.pdb");
  // These bytes form a Palm database that is not a glossary PDB. The pdb import must print only
  // its format message and create no output.
  Write_File(other, std::string(72, '\0') + std::string("\0\0\0\0\0\1", 6) +
                        std::string("\0\0\0\x58\0\0\0\0", 8) + std::string(2, '\0') +
                        "xy");
  EXPECT_EQ(Run({"pdb", other, dir_.File("out.glo")}), Exit_Failed);
  EXPECT_EQ(Err(), "Converting Varnel File: " + other +
                       ": Incorrect file format. Conversion aborted.\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out.glo")));
}

// For each kind, import must print one line naming what it recognised, then exactly what the
// matching command prints. It writes nothing to standard output, and its glossary matches that
// command's byte for byte.
TEST_F(Cli, ImportTellsTheKindAndRunsTheImportOfThatKind) {
  const std::string examples = std::string(ZZ_TEST_DATA) + "/../../examples/";
  const struct {
    const char* command;  // the import of that kind
    std::string input;
    const char* kind;
  } cases[] = {
      {"text", examples + "words.txt", "a word list"},
      {"formulas", examples + "formulas.txt", "a file of formulas"},
      {"pdb", "fruit.pdb", "a glossary PDB"},
      {"scriblet", "scriblet.pdb", "a Scriblet PDB"},
      {"wordcomplete", "dict.prc", "a WordComplete dictionary"},
  };
  Write_File(dir_.File("fruit.pdb"), test::Glossary_Pdb_Sample());
  Write_File(dir_.File("scriblet.pdb"), test::Scriblet_Sample());
  Write_File(dir_.File("dict.prc"), test::WordComplete_Sample());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Example paths are absolute because they start from ZZ_TEST_DATA; the sample files are placed
    // under dir_.
    const std::string input = c.input.front() == '/' ? c.input : dir_.File(c.input);
    ASSERT_EQ(Run({c.command, input, dir_.File("named.glo")}), Exit_Completed);
    const std::string named_err = Err();
    ASSERT_EQ(Run({"import", input, dir_.File("named.glo")}), Exit_Completed);
    EXPECT_EQ(Err(), "zz-convert: " + input + ": " + c.kind + "\n" + named_err);
    EXPECT_EQ(Out(), "");
    // The same glossary, byte for byte, in a fresh file of the same name.
    const std::string by_kind = Read_File(dir_.File("named.glo"));
    ASSERT_EQ(Run({c.command, input, dir_.File("named.glo")}), Exit_Completed);
    EXPECT_EQ(by_kind, Read_File(dir_.File("named.glo")));
  }
}

// import refuses a glossary, a file of another kind, a missing path and "-". Standard input
// holding "apple\n" does not let the kind of "-" be recognised. In each case no output is created.
TEST_F(Cli, ImportRefusesWhatItCannotImport) {
  Write_File(dir_.File("fruit.glo"), Fruit_Condensed);
  Write_File(dir_.File("picture.png"), std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  const struct {
    const char* name;
    std::string input;
    std::string err;
  } cases[] = {
      {"a glossary", dir_.File("fruit.glo"),
       "zz-convert: " + dir_.File("fruit.glo") + ": a glossary\nzz-convert: " +
           dir_.File("fruit.glo") + " is a glossary already: nothing to import\n"},
      {"binary", dir_.File("picture.png"),
       "zz-convert: " + dir_.File("picture.png") + ": not a file the program can import\n"},
      {"missing", dir_.File("gone.txt"),
       "zz-convert: " + dir_.File("gone.txt") + ": No such file or directory\n"},
      {"standard input", "-",
       "zz-convert: import: the kind of standard input cannot be recognised; name it with text, "
       "formulas, pdb, scriblet or wordcomplete\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run({"import", c.input, dir_.File("out.glo")}, "apple\n"), Exit_Failed);
    EXPECT_EQ(Err(), c.err);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("out.glo")));
  }
  // The top-level help must list import along with the other commands.
  EXPECT_EQ(Run({"--help"}), Exit_Completed);
  EXPECT_NE(Out().find("import"), std::string::npos);
}

}  // namespace
}  // namespace zz::cli

/*
 * Drives the merge command through Run_Cli on glossary files built by Glossary, then checks the
 * merged text, the stderr report and which files remain in the folder. The first test covers two
 * inputs, one input and too few arguments. The second checks that a file under the temporary name
 * is neither overwritten nor removed, and that no temporary of the merge's own is left behind.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"

namespace zz::cli {
namespace {

using test::Read_File;
using test::Temp_Dir;
using test::Write_File;

// Builds a minimal glossary with CRLF line ends, one title line and one phrase line; the two
// numbers after the title are the same in every file built here.
std::string Glossary(const std::string& title, const std::string& phrase) {
  return "[Glossary " + title + "   5   6]\r\n\r\n\r\n[Words]\r\n\r\n\r\n[Phrases]\r\n\r\n" + phrase +
         "\r\n\r\n\r\n[end]\r\n\r\n\r\n";
}

class MergeCli : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "zz-convert");
    std::istringstream in;
    err_.str("");
    // Only the settings path and the false flag are given, so the context's remaining fields are
    // left to their defaults.
    Cli_Context context{dir_.File("settings/RARUDADE.INI"), false};
    return Run_Cli(args, in, out_, err_, context);
  }
  Temp_Dir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Both inputs hold the phrase gm, with counts 5 and 7. The merged file must carry both title lines
// in input order and a count of 12, the sum of 5 and 7, for the shared phrase.
TEST_F(MergeCli, MergesOneOrMoreInputsBesideTheOutput) {
  Write_File(dir_.File("a.glo"), Glossary("a", "{   5    30} gm\tgood morning"));
  Write_File(dir_.File("b.glo"), Glossary("b", "{   7    30} gm\tgood morning"));
  const std::string output = dir_.File("ab.glo");
  ASSERT_EQ(Run({"--full", "merge", output, dir_.File("a.glo"), dir_.File("b.glo")}),
            Exit_Completed)
      << err_.str();
  const std::string merged = Read_File(output);
  EXPECT_TRUE(merged.starts_with("[Glossary a   5   6]\r\n[Glossary b   5   6]\r\n")) << merged;
  EXPECT_NE(merged.find("{  12 "), std::string::npos) << merged;
  EXPECT_EQ(err_.str(), "Glossary Merge: The glossaries a, b are merged into the file:\n\n" +
                            output + "\n");
  // Checking for $merge$.glo shows that the merge left no temporary file beside the output.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("$merge$.glo")));

  // Without --full, the single input's phrase is written as a plain tab-separated line, with no
  // braced counts in front.
  ASSERT_EQ(Run({"merge", dir_.File("one.glo"), dir_.File("a.glo")}), Exit_Completed);
  EXPECT_NE(Read_File(dir_.File("one.glo")).find("\r\ngm\tgood morning\r\n"), std::string::npos);

  // An output with no input is a usage error.
  EXPECT_EQ(Run({"merge", output}), Exit_Usage);
}

// A file named as the merge's temporary file once was is left alone, and a
// merge leaves no file of its own behind, after success or failure.
TEST_F(MergeCli, AnExistingTemporaryFileIsNeverTouched) {
  Write_File(dir_.File("a.glo"), Glossary("a", "{   5    30} gm\tgood morning"));
  Write_File(dir_.File("junk.glo"), "not a glossary");
  // A file the user owns under the temporary name must still read mine after both a good merge and
  // a failed one.
  Write_File(dir_.File("$merge$.glo"), "mine");
  EXPECT_EQ(Run({"merge", dir_.File("out.glo"), dir_.File("a.glo")}), Exit_Completed) << err_.str();
  EXPECT_NE(Read_File(dir_.File("out.glo")).find("gm\tgood morning"), std::string::npos);
  // junk.glo is not a glossary, so this merge fails and must not create bad.glo.
  EXPECT_EQ(Run({"merge", dir_.File("bad.glo"), dir_.File("a.glo"), dir_.File("junk.glo")}),
            Exit_Failed);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("bad.glo")));
  EXPECT_EQ(Read_File(dir_.File("$merge$.glo")), "mine");
  // No entry starting with .zz- may remain, so whatever temporary file the merge used was removed
  // on both the success and the failure path.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".zz-")) << entry.path();
  }
}

}  // namespace
}  // namespace zz::cli

// The progress that long work reports: the phases of each operation, their
// fractions, and that reporting changes nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commands.h"
#include "glossary/condenser.h"
#include "app/file_chooser.h"
#include "app/merge_session.h"
#include "io/messages.h"
#include "palm/palm_database.h"
#include "palm/pdb_export.h"
#include "palm/pdb_import.h"
#include "io/settings.h"
#include "glossary/text_import.h"
#include "app/viewer_document.h"
#include "palm/wordcomplete_import.h"
#include "support/glossary_text.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// A phase of 100 units with a step of 10 is fed every 5 units from 0 to 100. The expected
// fractions show one report at the start, one each time a further 10 units are reached up to 90,
// and 1.0 at the end, so 21 calls of Reached give 11 reports.
TEST(ProgressPhase, ReportsAtMostEveryStepAndEndsOnEveryPath) {
  Scripted_UI ui;
  {
    // Built in an inner scope so that its destructor, which gives the closing 1.0, has run before
    // the recorded calls are read.
    Progress_Phase phase(ui, "Counting", 100, 10);
    for (std::uint64_t done = 0; done <= 100; done += 5) phase.Reached(done);
  }
  std::vector<double> fractions;
  for (const test::Recorded_Progress& call : ui.Progress_Calls()) {
    EXPECT_EQ(call.phase, "Counting");
    fractions.push_back(call.fraction);
  }
  // Reports at 10, 20, ... 90; reaching the total is left to the end.
  const std::vector<double> expected{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  ASSERT_EQ(fractions.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(fractions[i], expected[i]);

  // A second recorder keeps the failing phase's calls apart from the first phase's.
  Scripted_UI failing;
  // The exception leaves the block while the phase is alive, so its end is reported during
  // unwinding rather than by a normal return.
  EXPECT_THROW(
      {
        Progress_Phase phase(failing, "Failing", 10, 1);
        phase.Reached(3);
        throw std::runtime_error("stop");
      },
      std::runtime_error);
  // The shared progress checks must hold even for a phase that ended by an exception.
  test::Expect_Sound_Progress(failing);
  ASSERT_FALSE(failing.Progress_Calls().empty());
  EXPECT_EQ(failing.Progress_Calls().back().fraction, 1.0) << "the phase ends with the exception";
}

TEST(ProgressPhase, TextNamesTheFileWithoutItsFolder) {
  // Only the last part of the path follows the phase word, and a bare name is kept as given.
  EXPECT_EQ(Progress_Text("Reading", "/home/ann/lists/words.txt"), "Reading words.txt");
  EXPECT_EQ(Progress_Text("Writing", "words.glo"), "Writing words.glo");
}

// A word list big enough for several reports in each phase: more bytes than
// two byte steps, more entries than two entry steps.
std::string Big_Word_List() {
  // Each of the 40000 numbers gives a "wordN" line, and each even number also gives a phrase line,
  // so there are 60000 CRLF-ended lines; for example, i = 0 adds "word0" and "thank you number 0
  // very much".
  std::string text;
  for (int i = 0; i < 40000; ++i) {
    const std::string n = std::to_string(i);
    text += "word" + n + "\r\n";
    if (i % 2 == 0) text += "thank you number " + n + " very much\r\n";
  }
  return text;
}

// Whether some call of phase lies strictly between 0 and 1.
bool Has_Intermediate(const Scripted_UI& ui, const std::string& phase) {
  for (const test::Recorded_Progress& call : ui.Progress_Calls()) {
    if (call.phase == phase && call.fraction > 0.0 && call.fraction < 1.0) return true;
  }
  return false;
}

class LongWork : public ::testing::Test {
 protected:
  // Each test gets its own big.glo, written in condensed form, which the export, PDB import,
  // viewer and merge cases read as their input.
  LongWork() {
    Write_File(dir_.File("big.txt"), Big_Word_List());
    // The glossary the other operations start from.
    Scripted_UI setup;
    Import_Notes notes;
    std::string glossary = dir_.File("big.glo");
    // The setup recorder is discarded, so its progress calls never mix with those a test checks.
    EXPECT_TRUE(
        Text_To_Glossary(setup, dir_.File("big.txt"), glossary, notes, Write_Form::Condensed));
  }

  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
};

// Each case lists every phase text in the order it must appear, and a subset that must also show
// some fraction strictly between 0 and 1. Phases outside that subset, such as sorting, only need
// to appear.
TEST_F(LongWork, EachOperationReportsItsPhases) {
  struct Case {
    const char* name;
    std::function<bool(Scripted_UI&)> run;
    std::vector<std::string> phases;
    std::vector<std::string> with_steps;  // phases that report between 0 and 1
  };
  const std::string glossary = dir_.File("big.glo");
  const std::vector<Case> cases{
      {"text import",
       [&](Scripted_UI& ui) {
         Import_Notes notes;
         std::string output = dir_.File("words.glo");
         return Text_To_Glossary(ui, dir_.File("big.txt"), output, notes, Write_Form::Condensed);
       },
       {"Reading big.txt", "Sorting the glossary", "Writing words.glo", "Condensing words.glo"},
       {"Reading big.txt", "Writing words.glo", "Condensing words.glo"}},
      {"formula import, full form",
       [&](Scripted_UI& ui) {
         // One formula line is too little for any step to be reached, so no phase is expected to
         // report between 0 and 1.
         Write_File(dir_.File("f.txt"), "ty=thank you\r\n");
         Import_Notes notes;
         std::string output = dir_.File("f.glo");
         return Formulas_To_Glossary(ui, dir_.File("f.txt"), output, notes, Write_Form::Full);
       },
       {"Reading f.txt", "Sorting the glossary", "Writing f.glo"},
       {}},
      {"export",
       [&](Scripted_UI& ui) { return Glossary_To_Pdb(ui, glossary, dir_.File("big.pdb")); },
       {"Reading big.glo", "Sorting the glossary", "Building big.pdb"},
       {"Reading big.glo", "Sorting the glossary", "Building big.pdb"}},
      {"glossary PDB import",
       [&](Scripted_UI& ui) {
         Quiet_UI quiet;
         // The database is built through a quiet interface, so only the phases of Pdb_To_Glossary
         // reach ui.
         if (!Glossary_To_Pdb(quiet, glossary, dir_.File("back.pdb"))) return false;
         std::string output = dir_.File("back.glo");
         return Pdb_To_Glossary(ui, dir_.File("back.pdb"), output, Phrase_Order::By_Short,
                                Write_Form::Full);
       },
       {"Reading back.pdb", "Sorting the glossary", "Writing back.glo"},
       {"Writing back.glo"}},
      {"WordComplete import",
       [&](Scripted_UI& ui) {
         TPalmPdb pdb;
         pdb.FileName = dir_.File("dict.prc");
         // The first record carries the signature with a closing zero. The 300 records after it
         // give the reading phase enough work to report between its ends.
         pdb.AddRecord().Data = std::string(WordComplete_Signature) + '\0';
         for (int i = 0; i < 300; ++i) {
           // The length 8 is passed so the embedded zero bytes stay in the string.
           pdb.AddRecord().Data =
               std::string(WordComplete_Skipped_Bytes, 'k') + std::string("\0nt\0pe\0\0", 8);
         }
         pdb.Write();
         std::string output = dir_.File("dict.glo");
         return WordComplete_To_Glossary(ui, dir_.File("dict.prc"), output, Write_Form::Full);
       },
       {"Reading dict.prc", "Sorting the glossary", "Writing dict.glo"},
       {"Reading dict.prc"}},
      {"viewer open and close",
       [&](Scripted_UI& ui) {
         // Open gives the reading and sorting of the entries. Close then saves the glossary and
         // rebuilds it by reading, sorting, writing and condensing it again.
         const std::optional<Viewer_Document> document = Viewer_Document::Open(ui, glossary);
         if (!document) return false;
         Full_Base_file chooser(ui, settings_, nullptr, Choosers::Glossary_Save);
         std::string path = glossary;
         return document->Close(ui, settings_, chooser, path);
       },
       {"Reading big.glo", "Sorting the entries", "Saving big.glo", "Reading big.glo",
        "Sorting the glossary", "Writing big.glo", "Condensing big.glo"},
       {"Reading big.glo", "Writing big.glo"}},
      {"viewer open and close, the close prepared while open",
       [&](Scripted_UI& ui) {
         const std::optional<Viewer_Document> document =
             Viewer_Document::Open(ui, glossary, {}, Post_Import_Form(settings_));
         if (!document) return false;
         Full_Base_file chooser(ui, settings_, nullptr, Choosers::Glossary_Save);
         std::string path = glossary;
         return document->Close(ui, settings_, chooser, path);
       },
       // The rebuild ran before the close: the close only stores.
       {"Reading big.glo", "Sorting the entries", "Saving big.glo"},
       {"Reading big.glo"}},
      {"merge",
       [&](Scripted_UI& ui) {
         // big.glo is joined with a small full-form glossary. The joined text is read, sorted,
         // written and condensed under the "merged glossary" name before being copied to
         // merged.glo.
         Write_File(dir_.File("small.glo"), test::Fruit_Full);
         std::string output = dir_.File("merged.glo");
         std::string names;
         return Merge_Files(ui, settings_, {glossary, dir_.File("small.glo")}, output,
                            Glossary_Form::As_Settings_Say, names);
       },
       {"Joining the glossaries", "Reading the merged glossary", "Sorting the glossary",
        "Writing the merged glossary", "Condensing the merged glossary", "Copying to merged.glo"},
       {"Joining the glossaries", "Reading the merged glossary", "Writing the merged glossary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh recorder for each case, so the phase list holds only that case's calls.
    Scripted_UI ui;
    EXPECT_TRUE(c.run(ui));
    // Any message means the operation met a problem; when the check fails, the first message's
    // text is printed.
    EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front().text;
    test::Expect_Sound_Progress(ui);
    EXPECT_EQ(ui.Progress_Phases(), c.phases);
    for (const std::string& phase : c.with_steps) {
      EXPECT_TRUE(Has_Intermediate(ui, phase)) << phase;
    }
  }
}

// Reporting progress changes neither the messages nor the bytes written.
TEST_F(LongWork, ProgressChangesNothingElse) {
  // Both runs go through Run_Import with the same settings, so the two outputs differ only in the
  // interface that received the progress.
  auto import = [this](User_Interface& ui, const std::string& name) {
    std::string output = dir_.File(name);
    Run_Import(ui, settings_, Text_To_Glossary, dir_.File("big.txt"), output,
               Glossary_Form::As_Settings_Say);
    return Read_File(output);
  };
  Scripted_UI reporting;
  Quiet_UI quiet;
  // Byte equality of the two glossaries shows that reporting progress does not alter what is
  // written.
  EXPECT_EQ(import(reporting, "a.glo"), import(quiet, "b.glo"));
  EXPECT_FALSE(reporting.Progress_Calls().empty());
  ASSERT_EQ(reporting.Messages().size(), 1u) << "only the completion message";
  EXPECT_EQ(reporting.Messages()[0].text, std::string(Import_Completed_Text) + dir_.File("a.glo"));
}

}  // namespace
}  // namespace zz

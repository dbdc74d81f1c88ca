/*
 * Tests Main_Commands, which runs the main window's import, export, view, merge and drop commands
 * against a Scripted_UI. That UI answers file dialogs from a queue and records dialogs, messages
 * and window updates. Each command updates the Input_Line and Result_Line status lines and returns
 * a Command_Outcome. Completed means the command finished, and Failed means a cancel or a reported
 * failure. Error and Severe mean an exception was turned into messages. A fixture counts the
 * status-change callbacks and provides a two-line word list.
 */
#include "app/main_commands.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "io/file_io.h"
#include "app/merge_session.h"
#include "support/file_size_limit.h"
#include "support/glossary_text.h"
#include "support/palm_samples.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Read_File;
using test::Scripted_UI;
using test::Temp_Dir;
using test::Write_File;

// The completion message is this text followed by the output path.
constexpr std::string_view Import_Done =
    "Conversion of the input file is completed.\r\nThe converted glossary is the file:\r\n\r\n";
constexpr std::string_view Export_Done =
    "Conversion of the glossary is completed.\r\nThe converted PDB file is the file:\r\n\r\n";

class MainCommands : public ::testing::Test {
 protected:
  MainCommands() {
    // Registered before any command runs, so every status change is counted.
    commands_.On_Status_Changed([this] { ++status_changes_; });
    Write_File(dir_.File("my.words.txt"), "apple\r\nthank you\r\n");
  }

  Temp_Dir dir_;
  Settings_File settings_{dir_.File("RARUDADE.INI"), dir_.Path()};
  Scripted_UI ui_;
  int window_ = 0;
  // Declared after ui_ and settings_, so both exist when commands_ is built from them. window_'s
  // address stands for the owner window.
  Main_Commands commands_{ui_, settings_, &window_};
  int status_changes_ = 0;
};

TEST_F(MainCommands, ProposedNamesAreTheBaseNameWithTheNewExtension) {
  // Everything from the first dot of the base name is replaced: "my.words.txt" gives "my.glo", and
  // a name without a dot just gets the extension.
  EXPECT_EQ(Main_Commands::Proposed_Name("/lists/my.words.txt", ".glo"), "my.glo");
  EXPECT_EQ(Main_Commands::Proposed_Name("/lists/notes", ".glo"), "notes.glo");
  EXPECT_EQ(Main_Commands::Proposed_Name("/g/medical.glo", ".pdb"), "medical.pdb");
}

TEST_F(MainCommands, AnImportRunsEndToEnd) {
  const std::string output = dir_.File("my.glo");
  ui_.Choose_Next(dir_.File("my.words.txt"));
  ui_.Choose_Next(output);
  EXPECT_EQ(commands_.Import_Command(Main_Commands::Import::Text), Command_Outcome::Completed);

  ASSERT_EQ(ui_.Dialogs().size(), 2u);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Text File");
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save Glossary As");
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "my.glo");
  // The redraw comes between the dialogs and the conversion.
  EXPECT_EQ(ui_.Updates(), 1) << "the window is redrawn before the conversion";
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Import_Done) + output);
  EXPECT_EQ(ui_.Messages()[0].caption, "Importer");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Ok);
  EXPECT_EQ(commands_.Input_Line(), dir_.File("my.words.txt"));
  EXPECT_EQ(commands_.Result_Line(), output);
  // Two status changes in all, with both the input line and the result line set.
  EXPECT_EQ(status_changes_, 2);
  // Condensed after the import: no settings say otherwise.
  EXPECT_NE(Read_File(output).find("a\t apple\r\n"), std::string::npos);
}

TEST_F(MainCommands, CancellingADialogEndsTheCommandSilently) {
  ui_.Choose_Next(std::nullopt);
  // Cancelling the first dialog leaves the input line untouched.
  EXPECT_EQ(commands_.Import_Command(Main_Commands::Import::Formulas), Command_Outcome::Failed);
  EXPECT_EQ(commands_.Input_Line(), "");

  ui_.Choose_Next(dir_.File("my.words.txt"));
  ui_.Choose_Next(std::nullopt);
  EXPECT_EQ(commands_.Import_Command(Main_Commands::Import::Text), Command_Outcome::Failed);
  // Cancelling the save dialog keeps the input already chosen, but sets no result.
  EXPECT_EQ(commands_.Input_Line(), dir_.File("my.words.txt")) << "the new input stays";
  EXPECT_EQ(commands_.Result_Line(), "");
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(MainCommands, AFailedImportShowsOnlyTheImportersMessage) {
  ui_.Choose_Next(dir_.File("missing.txt"));
  ui_.Choose_Next(dir_.File("out.glo"));
  // The input is missing, so the importer's own message is the only one shown. No output file is
  // created and the result line stays empty.
  EXPECT_EQ(commands_.Import_Command(Main_Commands::Import::Text), Command_Outcome::Failed);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, "Error opening file");
  EXPECT_EQ(commands_.Result_Line(), "");
  EXPECT_FALSE(File_Exists(dir_.File("out.glo")));
}

TEST_F(MainCommands, TheExportReportsOnlyAWrittenDatabase) {
  Write_File(dir_.File("fruit.glo"), test::Fruit_Full);
  ui_.Choose_Next(dir_.File("fruit.glo"));
  ui_.Choose_Next(dir_.File("fruit.pdb"));
  EXPECT_EQ(commands_.Export_Command(), Command_Outcome::Completed);
  EXPECT_EQ(ui_.Dialogs()[0].title, "Select a Glossary to Convert to PDB Format");
  EXPECT_EQ(ui_.Dialogs()[1].title, "Save the resulting PDB file");
  EXPECT_EQ(ui_.Dialogs()[1].file_name, "fruit.pdb");
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, std::string(Export_Done) + dir_.File("fruit.pdb"));
  EXPECT_EQ(commands_.Result_Line(), dir_.File("fruit.pdb"));
  EXPECT_TRUE(File_Exists(dir_.File("fruit.pdb")));

  // A glossary that cannot be read: the reader's message, no database, no completion.
  ui_.Choose_Next(dir_.File("missing.glo"));
  ui_.Choose_Next(dir_.File("missing.pdb"));
  EXPECT_EQ(commands_.Export_Command(), Command_Outcome::Failed);
  ASSERT_EQ(ui_.Messages().size(), 2u);
  EXPECT_EQ(ui_.Messages()[1].text, "Cannot find file: " + dir_.File("missing.glo"));
  EXPECT_FALSE(File_Exists(dir_.File("missing.pdb")));
  // A failed export leaves the result line from the previous success.
  EXPECT_EQ(commands_.Result_Line(), dir_.File("fruit.pdb"));
}

TEST_F(MainCommands, ViewProposesTheLastResult) {
  std::string viewed;
  const auto view = [&viewed](const std::string& path) { viewed = path; };
  ui_.Choose_Next(std::nullopt);
  EXPECT_EQ(commands_.View_Command(view), Command_Outcome::Failed);
  // With no result yet, the dialog proposes no file name.
  EXPECT_EQ(ui_.Dialogs()[0].file_name, "") << "nothing the first time";

  ui_.Choose_Next(dir_.File("my.words.txt"));
  ui_.Choose_Next(dir_.File("my.glo"));
  commands_.Import_Command(Main_Commands::Import::Text);
  ui_.Choose_Next(dir_.File("my.glo"));
  EXPECT_EQ(commands_.View_Command(view), Command_Outcome::Completed);
  EXPECT_EQ(ui_.Dialogs().back().title, "Select a Glossary to view");
  // The view dialog proposes the last result, and the chosen path is passed to the view callback.
  EXPECT_EQ(ui_.Dialogs().back().file_name, dir_.File("my.glo"));
  EXPECT_EQ(viewed, dir_.File("my.glo"));
}

TEST_F(MainCommands, MergeReplacesBothStatusLines) {
  // The merge callback returns the new input and result lines. An empty pair clears both.
  commands_.Merge_Command([&] { return std::pair<std::string, std::string>{"a.glo, b.glo", "/m.glo"}; });
  EXPECT_EQ(commands_.Input_Line(), "a.glo, b.glo");
  EXPECT_EQ(commands_.Result_Line(), "/m.glo");
  commands_.Merge_Command([&] { return std::pair<std::string, std::string>{}; });
  EXPECT_EQ(commands_.Input_Line(), "");
  EXPECT_EQ(commands_.Result_Line(), "");
}

TEST_F(MainCommands, StatusLinesKeepLongNamesWhole) {
  // 300 characters of two bytes each: a cut by bytes would split one.
  std::string long_name;
  // 300 two-byte characters, so a cut by bytes could land inside one.
  for (int i = 0; i < 300; ++i) long_name += "\xc3\xa9";
  const std::string names = Join_Merged_Names({long_name});
  const std::string path = "/" + long_name + ".glo";
  commands_.Merge_Command([&] { return std::pair<std::string, std::string>{names, path}; });
  EXPECT_EQ(commands_.Input_Line(), names);
  // Whole characters: every lead byte with all its continuation bytes.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < names.size(); ++characters) {
    const auto lead = static_cast<unsigned char>(names[i]);
    // The byte count comes from the lead byte's high bits: below 0x80 it is one byte, from 0xE0
    // three, from 0xF0 four, otherwise two.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    ASSERT_LE(i + length, names.size()) << "a character cut at the end";
    for (std::size_t k = 1; k < length; ++k) {
      // Each continuation byte must have 10 as its top two bits.
      ASSERT_EQ(static_cast<unsigned char>(names[i + k]) & 0xC0, 0x80) << "at byte " << i;
    }
    i += length;
  }
  EXPECT_EQ(characters, Merged_Names_Limit) << "cut by characters";
  EXPECT_EQ(commands_.Result_Line(), path) << "a path is never cut";
}

TEST_F(MainCommands, ExceptionsBecomeTheProgramsMessages) {
  const std::string generic =
      "An error occurred in the current function\r\n\r\nwhich prevented its completion.";
  // An ordinary exception becomes Error. The generic message is shown with the exception's text as
  // its detail.
  EXPECT_EQ(commands_.Merge_Command([]() -> std::pair<std::string, std::string> {
              throw std::runtime_error("ordinary");
            }),
            Command_Outcome::Error);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Messages()[0].text, generic);
  EXPECT_EQ(ui_.Messages()[0].caption, "Error in the Importer");
  EXPECT_EQ(ui_.Messages()[0].flags, Mb::Icon_Error);
  EXPECT_EQ(ui_.Messages()[0].detail, "ordinary");

  // bad_alloc becomes Severe and adds two messages: a termination notice, then the generic
  // message.
  EXPECT_EQ(commands_.Merge_Command([]() -> std::pair<std::string, std::string> {
              throw std::bad_alloc();
            }),
            Command_Outcome::Severe);
  ASSERT_EQ(ui_.Messages().size(), 3u);
  EXPECT_EQ(ui_.Messages()[1].text,
            "An error occurred in the previous actions.\r\n\r\nThe Importer will be terminated.");
  EXPECT_EQ(ui_.Messages()[2].text, generic);

  // A glossary that cannot be stored is an ordinary error.
  ui_.Choose_Next(dir_.File("my.words.txt"));
  ui_.Choose_Next(dir_.File("my.glo"));
  {
    // A file size limit of zero makes writing the glossary fail, and the import ends in Error. The
    // limit is lifted when the block ends.
    const test::File_Size_Limit full_disk(0);
    EXPECT_EQ(commands_.Import_Command(Main_Commands::Import::Text), Command_Outcome::Error);
  }
  EXPECT_EQ(ui_.Messages().back().text, generic);
}

// Two cases are .txt files but import differently, so the import kind is chosen from the content,
// not the extension.
TEST_F(MainCommands, ADroppedFileRunsTheCommandOfItsKind) {
  const struct {
    const char* name;
    std::string bytes;
    const char* file;
    const char* entry;  // a line of the glossary written
  } imports[] = {
      {"a word list", "apple\r\nthank you\r\n", "fruit.list.txt", "a\t apple"},
      {"formulas", "ty=thank you\r\nbrb=be right back\r\n", "short.txt", "ty\tthank you"},
      {"a glossary PDB", test::Glossary_Pdb_Sample(), "fruit.pdb", "ty\tthank you"},
      {"a Scriblet PDB", test::Scriblet_Sample(), "scriblet.pdb", "c\t cow"},
      {"a WordComplete dictionary", test::WordComplete_Sample(), "dict.prc", "a\t Ape"},
  };
  for (const auto& c : imports) {
    SCOPED_TRACE(c.name);
    Scripted_UI ui;
    // A fresh UI and commands object for each case, sharing the fixture's settings and window.
    Main_Commands commands(ui, settings_, &window_);
    const std::string input = dir_.File(c.file);
    const std::string output = dir_.File(std::string(c.file) + ".glo");
    Write_File(input, c.bytes);
    ui.Choose_Next(output);
    int viewed = 0;
    EXPECT_EQ(commands.Drop_Command(input, [&](const std::string&) { ++viewed; }),
              Command_Outcome::Completed);

    // The dropped file is the input, so only the save dialog is shown, and it proposes the usual
    // name.
    ASSERT_EQ(ui.Dialogs().size(), 1u) << "the input is chosen already";
    EXPECT_EQ(ui.Dialogs()[0].title, "Save Glossary As");
    EXPECT_EQ(ui.Dialogs()[0].file_name, Main_Commands::Proposed_Name(input, ".glo"));
    EXPECT_EQ(ui.Updates(), 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, std::string(Import_Done) + output);
    EXPECT_EQ(commands.Input_Line(), input);
    EXPECT_EQ(commands.Result_Line(), output);
    EXPECT_EQ(viewed, 0);
    EXPECT_NE(Read_File(output).find(std::string(c.entry) + "\r\n"), std::string::npos);
  }
}

TEST_F(MainCommands, ADroppedGlossaryOpensInTheViewer) {
  Write_File(dir_.File("fruit.glo"), test::Fruit_Full);
  std::vector<std::string> viewed;
  // A glossary dropped on the window goes straight to the view callback. No dialog or message is
  // shown and the status lines stay unchanged.
  EXPECT_EQ(commands_.Drop_Command(dir_.File("fruit.glo"),
                                   [&](const std::string& path) { viewed.push_back(path); }),
            Command_Outcome::Completed);
  EXPECT_EQ(viewed, std::vector<std::string>{dir_.File("fruit.glo")});
  EXPECT_TRUE(ui_.Dialogs().empty());
  EXPECT_TRUE(ui_.Messages().empty());
  EXPECT_EQ(ui_.Updates(), 1) << "the window is redrawn before the viewer opens";
  EXPECT_EQ(status_changes_, 0) << "as View, the status lines stay";
}

TEST_F(MainCommands, ADroppedFileOfNoKnownKindIsNamedInAMessage) {
  const std::string picture = dir_.File("picture.png");
  // The first 16 bytes of a PNG file, which match no import kind.
  Write_File(picture, std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
  const struct {
    const char* name;
    std::string path;
    std::string text;
  } cases[] = {
      {"binary", picture, picture + std::string(Unknown_Drop_Text)},
      {"missing", dir_.File("gone.txt"),
       dir_.File("gone.txt") + std::string(Unreadable_Drop_Text) + "No such file or directory"},
      {"a folder", dir_.Path(), dir_.Path() + std::string(Unreadable_Drop_Text) + "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scripted_UI ui;
    Main_Commands commands(ui, settings_, &window_);
    bool viewed = false;
    EXPECT_EQ(commands.Drop_Command(c.path, [&](const std::string&) { viewed = true; }),
              Command_Outcome::Failed);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, c.text);
    EXPECT_EQ(ui.Messages()[0].caption, "Dropped File");
    EXPECT_EQ(ui.Messages()[0].flags, Mb::Icon_Warning | Mb::Ok);
    EXPECT_TRUE(ui.Dialogs().empty());
    EXPECT_FALSE(viewed);
    EXPECT_EQ(commands.Input_Line(), "");
  }
}

TEST_F(MainCommands, ADroppedImportEndsSilentlyWhenItsSaveDialogIsCancelled) {
  // Cancelling the save dialog after a drop is silent. The dropped file still becomes the input
  // line.
  ui_.Choose_Next(std::nullopt);
  EXPECT_EQ(commands_.Drop_Command(dir_.File("my.words.txt"), [](const std::string&) {}),
            Command_Outcome::Failed);
  EXPECT_EQ(commands_.Input_Line(), dir_.File("my.words.txt"));
  EXPECT_EQ(commands_.Result_Line(), "");
  EXPECT_TRUE(ui_.Messages().empty());
}

}  // namespace
}  // namespace zz

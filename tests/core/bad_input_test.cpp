// The commands of the desktop program against inputs they cannot use and
// outputs they cannot write. Each row runs one command the way its button or
// window runs it (the main window's commands, the viewer's open and close, the
// merge under the command guard) and checks every message in order with its
// caption, icon and buttons, how the command ended, and which files of its
// folder changed: a failed command leaves every file as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "glossary/condenser.h"
#include "glossary/glossary_loader.h"
#include "glossary/glossary_scanner.h"
#include "app/main_commands.h"
#include "app/merge_session.h"
#include "palm/palm_database.h"
#include "palm/pdb_export.h"
#include "glossary/text_import.h"
#include "app/viewer_document.h"
#include "palm/wordcomplete_import.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/glossary_text.h"
#include "support/random_bytes.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

namespace fs = std::filesystem;
using test::Changes;
using test::File_Size_Limit;
using test::Random_Bytes;
using test::Scripted_UI;
using test::Snapshot;
using test::Temp_Dir;
using test::Write_File;

// Where a command reads and writes. Texts of expected messages and changes
// name them as "{in}", "{out}" and "{dir}".
struct Files {
  std::string dir;
  std::string input;
  std::string output;
};

std::string With_Files(std::string text, const Files& files) {
  const std::pair<std::string_view, const std::string*> names[] = {
      {"{in}", &files.input}, {"{out}", &files.output}, {"{dir}", &files.dir}};
  for (const auto& [name, path] : names) {
    for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
      text.replace(at, name.size(), *path);
    }
  }
  return text;
}

struct Message {
  std::string text;
  std::string caption;
  unsigned flags;
  std::string detail{};  // what the front end may show beside the text
};

// One line per message, so that a mismatch shows the whole sequence.
std::vector<std::string> Describe(const std::vector<Message>& messages, const Files& files) {
  std::vector<std::string> lines;
  for (const Message& m : messages) {
    lines.push_back("[" + With_Files(m.caption, files) + "] " + With_Files(m.text, files) +
                    " (flags " + std::to_string(m.flags) + ")" +
                    (m.detail.empty() ? "" : " {" + With_Files(m.detail, files) + "}"));
  }
  return lines;
}
std::vector<std::string> Describe(const Scripted_UI& ui) {
  std::vector<std::string> lines;
  for (const test::Recorded_Message& m : ui.Messages()) {
    lines.push_back("[" + m.caption + "] " + m.text + " (flags " + std::to_string(m.flags) + ")" +
                    (m.detail.empty() ? "" : " {" + m.detail + "}"));
  }
  return lines;
}

// How many busy cursors are still up after the command: 0 when every one was
// followed by the arrow cursor. An arrow cursor while none is up changes
// nothing (the text imports show one after a failed load).
int Busy_Depth(const Scripted_UI& ui) {
  int depth = 0;
  for (const char c : ui.Cursor_Trace()) depth = c == 'B' ? depth + 1 : std::max(depth - 1, 0);
  return depth;
}

constexpr unsigned Warning = Mb::Icon_Warning | Mb::Ok;
constexpr unsigned Error = Mb::Icon_Error | Mb::Ok;
// The program's error message for an exception, with the exception's text
// (the file and the system's reason) as its detail.
Message Command_Error(std::string detail) {
  return {std::string(Command_Error_Text), std::string(Error_Caption), Error, std::move(detail)};
}
const Message No_Such_Input = Command_Error("{in}: No such file or directory");
const Message Input_Is_Folder = Command_Error("{in}: Is a directory");
const Message Import_Done{std::string(Import_Completed_Text) + "{out}", "Importer", Mb::Ok};
const Message Export_Done{std::string(Export_Completed_Text) + "{out}", "Importer", Mb::Ok};
// "Error opening file", with the file and the reason as its detail.
Message Open_Error(std::string reason) {
  return {"Error opening file", "{in}", Warning, "{in}: " + std::move(reason)};
}
const Message Cannot_Find{"Cannot find file: {in}", "Attempt to open Glossary fails", Error};
const Message Not_Glossary{"{in} is not a glossary file or is empty.",
                           "Attempt to open Glossary fails", Error};
Message Unsound_Export(int entries) {
  return {"{in}" + std::string(Unsound_Export_Text) + std::to_string(entries) +
              std::string(Unsound_Export_Tail),
          "Importer", Mb::Icon_Warning | Mb::Ok};
}
Message Lines_Left_Out(std::string text) { return {std::move(text), "Lines left out", Warning}; }
Message Format_Error(std::string_view kind) {
  return {"Incorrect file format. Conversion aborted.",
          "Converting " + std::string(kind) + " File: {in}", Warning};
}

// A command as the desktop program runs it, from the person's choice of files
// to the last message.
using Command =
    std::function<Command_Outcome(Scripted_UI& ui, Settings_File& settings, const Files& files)>;

Command Import(Main_Commands::Import which) {
  return [which](Scripted_UI& ui, Settings_File& settings, const Files& files) {
    Main_Commands commands(ui, settings, nullptr);
    ui.Choose_Next(files.input);
    ui.Choose_Next(files.output);
    return commands.Import_Command(which);
  };
}

const Command Text = Import(Main_Commands::Import::Text);
const Command Formulas = Import(Main_Commands::Import::Formulas);
const Command Glossary_Pdb = Import(Main_Commands::Import::Glossary_Pdb);
const Command Scriblet = Import(Main_Commands::Import::Scriblet);
const Command WordComplete = Import(Main_Commands::Import::WordComplete);

const Command Export = [](Scripted_UI& ui, Settings_File& settings, const Files& files) {
  Main_Commands commands(ui, settings, nullptr);
  ui.Choose_Next(files.input);
  ui.Choose_Next(files.output);
  return commands.Export_Command();
};

// The step after every import, run on its own.
const Command Condense_In_Place = [](Scripted_UI& ui, Settings_File& settings, const Files& files) {
  return Run_Command(ui, [&] {
    std::string path = files.input;
    Post_Import_Step(ui, settings, path);
    return true;
  });
};

// The rebuild the viewer and the merge run on a glossary.
const Command Rebuild = [](Scripted_UI& ui, Settings_File&, const Files& files) {
  return Run_Command(ui, [&] { return Rebuild_Glossary(ui, files.input, true); });
};

// View: the glossary is opened and, unchanged, closed again.
const Command View = [](Scripted_UI& ui, Settings_File& settings, const Files& files) {
  Main_Commands commands(ui, settings, nullptr);
  ui.Choose_Next(files.input);
  return commands.View_Command([&](const std::string& chosen) {
    std::optional<Viewer_Document> document = Viewer_Document::Open(ui, chosen);
    if (!document) return;
    std::string path = chosen;
    Busy_Scope busy(ui);
    Full_Base_file chooser(ui, settings, nullptr, Choosers::Glossary_Save);
    ui.Choose_Next(std::nullopt);  // no other name, should the glossary not be stored
    document->Close(ui, settings, chooser, path);
  });
};

// Merge: a good glossary, then the input, into the output.
const Command Merge = [](Scripted_UI& ui, Settings_File& settings, const Files& files) {
  return Run_Command(ui, [&] {
    std::string output = files.output;
    std::string names;
    return Merge_Files(ui, settings, {files.dir + "/good.glo", files.input}, output,
                       Glossary_Form::As_Settings_Say, names);
  });
};

enum class Input { File, Missing, Folder };

struct Bad_Input_Case {
  std::string what;
  Command command;
  std::string output_name;  // in the case's folder
  Input kind;
  std::string bytes;  // of the input, for Input::File
  Command_Outcome outcome;
  std::vector<Message> messages;
  std::vector<std::string> changes{};  // as Changes gives them
};

class BadInput : public ::testing::Test {
 protected:
  // Runs each case in a folder of its own, beside a good glossary.
  void Check(const std::vector<Bad_Input_Case>& cases) {
    for (const Bad_Input_Case& c : cases) {
      SCOPED_TRACE(c.what);
      Temp_Dir dir;
      const Files files{dir.Path(), dir.File("input.in"), dir.File(c.output_name)};
      if (c.kind == Input::File) Write_File(files.input, c.bytes);
      if (c.kind == Input::Folder) fs::create_directory(files.input);
      Write_File(dir.File("good.glo"), test::Fruit_Full);
      const auto before = Snapshot(dir.Path());
      Scripted_UI ui;
      EXPECT_EQ(c.command(ui, settings_, files), c.outcome);
      EXPECT_EQ(Busy_Depth(ui), 0) << ui.Cursor_Trace();
      EXPECT_EQ(Describe(ui), Describe(c.messages, files));
      std::vector<std::string> changes;
      for (const std::string& change : c.changes) changes.push_back(With_Files(change, files));
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), changes);
    }
  }

  Temp_Dir settings_dir_;  // apart from the cases' folders, which are compared
  Settings_File settings_{settings_dir_.File("RARUDADE.INI"), settings_dir_.Path()};
  const std::string random_ = Random_Bytes(20240229, 4096);
};

using Outcome = Command_Outcome;
using K = Input;

TEST_F(BadInput, ImportInputs) {
  const Message Varnel_Format = Format_Error("Varnel");
  const Message Scriblet_Format = Format_Error("Scriblet");
  const Message WordComplete_Format = Format_Error("WordComplete");
  const Message Ends_Early = Command_Error("{in}: the file ends inside its header");
  const std::vector<std::string> Added{"added {out}"};
  // clang-format off
  Check({
      {"text: missing", Text, "out.glo", K::Missing, "", Outcome::Failed,
       {Open_Error("No such file or directory")}},
      {"text: folder", Text, "out.glo", K::Folder, "", Outcome::Failed,
       {Open_Error("Is a directory")}},
      // Any bytes are text: a glossary with its title alone, or with whatever
      // lines of the random bytes make entries, is written and reported.
      {"text: empty", Text, "out.glo", K::File, "", Outcome::Completed, {Import_Done}, Added},
      {"text: random bytes", Text, "out.glo", K::File, random_, Outcome::Completed,
       {Import_Done}, Added},
      {"formulas: missing", Formulas, "out.glo", K::Missing, "", Outcome::Failed,
       {Open_Error("No such file or directory")}},
      {"formulas: folder", Formulas, "out.glo", K::Folder, "", Outcome::Failed,
       {Open_Error("Is a directory")}},
      {"formulas: empty", Formulas, "out.glo", K::File, "", Outcome::Completed, {Import_Done},
       Added},
      {"formulas: random bytes", Formulas, "out.glo", K::File, random_, Outcome::Completed,
       {Import_Done}, Added},
      // UTF-8 and UTF-16 are read as the letters they hold; a line with a
      // character no glossary can hold is left out, and the person is told
      // which after the completion message.
      {"text: UTF-8", Text, "out.glo", K::File, "caf\xC3\xA9\n\xC3\x9C" "ber\n",
       Outcome::Completed, {Import_Done}, Added},
      {"text: UTF-16 with a line left out", Text, "out.glo", K::File,
       std::string("\xFF\xFEo\0k\0\n\0\x92\x21\n\0", 12), Outcome::Completed,
       {Import_Done, Lines_Left_Out("1 line of {in} holds characters that a glossary cannot hold "
                                    "and was left out: line 2.")},
       Added},
      {"formulas: UTF-8 with lines left out", Formulas, "out.glo", K::File,
       "ab=\xE2\x86\x92\nbrb=be right back\ncd=\xE2\x86\x90\n", Outcome::Completed,
       {Import_Done, Lines_Left_Out("2 lines of {in} hold characters that a glossary cannot "
                                    "hold and were left out: lines 1, 3.")},
       Added},
      // A Palm database that cannot be read, or ends inside its header, is a
      // read error: the command guard answers it with the program's error
      // message, whose detail names the file and the reason.
      {"glossary pdb: missing", Glossary_Pdb, "out.glo", K::Missing, "", Outcome::Error,
       {No_Such_Input}},
      {"glossary pdb: folder", Glossary_Pdb, "out.glo", K::Folder, "", Outcome::Error,
       {Input_Is_Folder}},
      {"glossary pdb: empty", Glossary_Pdb, "out.glo", K::File, "", Outcome::Error,
       {Ends_Early}},
      {"glossary pdb: random bytes", Glossary_Pdb, "out.glo", K::File, random_, Outcome::Failed,
       {Varnel_Format}},
      {"scriblet: missing", Scriblet, "out.glo", K::Missing, "", Outcome::Error, {No_Such_Input}},
      {"scriblet: folder", Scriblet, "out.glo", K::Folder, "", Outcome::Error, {Input_Is_Folder}},
      {"scriblet: empty", Scriblet, "out.glo", K::File, "", Outcome::Error, {Ends_Early}},
      {"scriblet: random bytes", Scriblet, "out.glo", K::File, random_, Outcome::Failed,
       {Scriblet_Format}},
      {"wordcomplete: missing", WordComplete, "out.glo", K::Missing, "", Outcome::Error,
       {No_Such_Input}},
      {"wordcomplete: folder", WordComplete, "out.glo", K::Folder, "", Outcome::Error,
       {Input_Is_Folder}},
      {"wordcomplete: empty", WordComplete, "out.glo", K::File, "", Outcome::Error,
       {Ends_Early}},
      {"wordcomplete: random bytes", WordComplete, "out.glo", K::File, random_, Outcome::Failed,
       {WordComplete_Format}},
  });
  // clang-format on
}

TEST_F(BadInput, GlossaryInputs) {
  // The merge's messages name the file the person chose, with the reason as
  // their detail.
  const Message Merge_Missing{"Error in file: {in}", "Opening File Fails", Warning,
                              "{in}: No such file or directory"};
  const Message Merge_Folder{"Error in file: {in}", "Opening File Fails", Warning,
                             "{in}: Is a directory"};
  // clang-format off
  Check({
      {"export: missing", Export, "out.pdb", K::Missing, "", Outcome::Failed, {Cannot_Find}},
      {"export: folder", Export, "out.pdb", K::Folder, "", Outcome::Failed, {Cannot_Find}},
      // A scan that stops without a message before the glossary's end writes
      // what it read, and a note after the completion says how sound that is.
      {"export: empty", Export, "out.pdb", K::File, "", Outcome::Completed,
       {Export_Done, Unsound_Export(0)}, {"added {out}"}},
      {"export: random bytes", Export, "out.pdb", K::File, random_, Outcome::Completed,
       {Export_Done, Unsound_Export(0)}, {"added {out}"}},
      {"export: cut off after four entries", Export, "out.pdb", K::File,
       test::Fruit_Full.substr(0, test::Fruit_Full.find("{   5    55} tyvm")), Outcome::Completed,
       {Export_Done, Unsound_Export(4)}, {"added {out}"}},
      // The step after an import reports no outcome: the command completes
      // after its message, and a glossary it cannot scan stays as it is
      // without a word.
      {"condense: missing", Condense_In_Place, "input.in", K::Missing, "", Outcome::Completed,
       {Cannot_Find}},
      {"condense: folder", Condense_In_Place, "input.in", K::Folder, "", Outcome::Completed,
       {Cannot_Find}},
      {"condense: empty", Condense_In_Place, "input.in", K::File, "", Outcome::Completed, {}},
      {"condense: random bytes", Condense_In_Place, "input.in", K::File, random_,
       Outcome::Completed, {}},
      {"rebuild: missing", Rebuild, "input.in", K::Missing, "", Outcome::Failed, {Cannot_Find}},
      {"rebuild: folder", Rebuild, "input.in", K::Folder, "", Outcome::Failed, {Cannot_Find}},
      {"rebuild: empty", Rebuild, "input.in", K::File, "", Outcome::Failed, {Not_Glossary}},
      {"rebuild: random bytes", Rebuild, "input.in", K::File, random_, Outcome::Failed,
       {Not_Glossary}},
      // Read as a glossary, but without titles, words or phrases: the builder
      // refuses to write it, and the file stays as it was.
      {"rebuild: no entries", Rebuild, "input.in", K::File, "hello\n[end]\n\n",
       Outcome::Completed, {Not_Glossary}},
      // The View command completes once the viewer returns, opened or not.
      {"view: missing", View, "input.in", K::Missing, "", Outcome::Completed, {Cannot_Find}},
      {"view: folder", View, "input.in", K::Folder, "", Outcome::Completed, {Cannot_Find}},
      {"view: empty", View, "input.in", K::File, "", Outcome::Completed, {Not_Glossary}},
      {"view: random bytes", View, "input.in", K::File, random_, Outcome::Completed,
       {Not_Glossary}},
      // The bad input comes second, after a good glossary.
      {"merge: missing", Merge, "out.glo", K::Missing, "", Outcome::Failed, {Merge_Missing}},
      {"merge: folder", Merge, "out.glo", K::Folder, "", Outcome::Failed, {Merge_Folder}},
      {"merge: empty", Merge, "out.glo", K::File, "", Outcome::Failed, {Not_Glossary}},
      // The rebuild of the joined file fails; the input that broke it is
      // named, never the merge's own temporary file.
      {"merge: random bytes", Merge, "out.glo", K::File, random_, Outcome::Failed,
       {Not_Glossary}},
  });
  // clang-format on
}

// An output that names the input file, by its own path or through a link, is
// refused before anything is written: the import or export would replace
// the input with its result.
TEST_F(BadInput, OutputThatIsTheInput) {
  const struct {
    const char* name;
    Command command;
    std::string input;
  } commands[] = {
      {"text", Text, "apple\r\nthank you\r\n"},
      {"formulas", Formulas, "a=apple\r\n"},
      {"glossary pdb", Glossary_Pdb, "not read"},
      {"scriblet", Scriblet, "not read"},
      {"wordcomplete", WordComplete, "not read"},
      {"export", Export, test::Fruit_Full},
  };
  enum class Link { None, Symbolic, Hard };
  for (const auto& c : commands) {
    for (const Link link : {Link::None, Link::Symbolic, Link::Hard}) {
      SCOPED_TRACE(std::string(c.name) + (link == Link::None       ? ": same path"
                                          : link == Link::Symbolic ? ": symbolic link"
                                                                   : ": hard link"));
      Temp_Dir dir;
      Files files{dir.Path(), dir.File("input.in"), dir.File("input.in")};
      Write_File(files.input, c.input);
      if (link != Link::None) files.output = dir.File("link.out");
      if (link == Link::Symbolic) fs::create_symlink(files.input, files.output);
      if (link == Link::Hard) fs::create_hard_link(files.input, files.output);
      const auto before = Snapshot(dir.Path());
      Scripted_UI ui;
      EXPECT_EQ(c.command(ui, settings_, files), Outcome::Failed);
      const std::string named =
          link == Link::None ? "{out}" : "{out}\r\n(the input {in})";
      EXPECT_EQ(Describe(ui),
                Describe({{std::string(Same_File_Text) + named + std::string(Same_File_Advice),
                           std::string(Error_Caption), Warning}},
                         files));
      EXPECT_EQ(Busy_Depth(ui), 0) << ui.Cursor_Trace();
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), std::vector<std::string>{});
    }
  }
}

// An import or a merge stores its glossary once, already condensed: the full
// form is never on disk, so a disk with room for the condensed glossary but not for
// the full form beside it takes the import whole.
TEST_F(BadInput, ImportAndMergeStoreTheirGlossaryOnceCondensed) {
  Temp_Dir dir;
  const Files files{dir.Path(), dir.File("input.in"), dir.File("out.glo")};
  std::string words;
  for (int i = 0; i < 200; ++i) words += "word" + std::to_string(i) + "\r\n";
  Write_File(files.input, words);
  // Room for the condensed glossary, not for the full one.
  std::string full_path = dir.File("full.glo");
  Scripted_UI quiet;
  Import_Notes notes;
  ASSERT_TRUE(Text_To_Glossary(quiet, files.input, full_path, notes));
  const std::size_t full_size = fs::file_size(full_path);
  fs::remove(full_path);
  Scripted_UI ui;
  Command_Outcome outcome{};
  {
    File_Size_Limit limit(full_size - 1);
    outcome = Text(ui, settings_, files);
  }
  EXPECT_EQ(outcome, Outcome::Completed);
  EXPECT_EQ(Describe(ui), Describe({Import_Done}, files));
  const std::string written = test::Read_File(files.output);
  EXPECT_LT(written.size(), full_size);
  EXPECT_EQ(written.find("{     5}"), std::string::npos) << "the entries keep no statistics";
  EXPECT_NE(written.find("\r\nw\t word0\r\n"), std::string::npos) << written;

  // The merge of that glossary and a small one: the merged glossary is
  // condensed on the merge's own file and copied once.
  Write_File(dir.File("other.glo"),
             "[Glossary other   5   6]\r\n\r\n\r\n[Words]\r\n\r\nx\t xylophone\r\n\r\n"
             "[Phrases]\r\n\r\n\r\n[end]\r\n\r\n\r\n");
  const std::string merged = dir.File("merged.glo");
  Scripted_UI merge_ui;
  {
    File_Size_Limit limit(full_size - 1);
    std::string output = merged;
    std::string names;
    EXPECT_TRUE(Merge_Files(merge_ui, settings_, {files.output, dir.File("other.glo")}, output,
                            Glossary_Form::As_Settings_Say, names));
  }
  EXPECT_TRUE(merge_ui.Messages().empty()) << Describe(merge_ui).front();
  const std::string merged_text = test::Read_File(merged);
  EXPECT_EQ(merged_text.find("{     5}"), std::string::npos);
  EXPECT_NE(merged_text.find("\r\nx\t xylophone\r\n"), std::string::npos) << merged_text;
  EXPECT_NE(merged_text.find("\r\nw\t word0\r\n"), std::string::npos);
}

// Memory that runs out while a command works on a file is told with the
// file's name, never as a glossary that cannot be read.
TEST_F(BadInput, MemoryThatRunsOutIsToldWithTheFile) {
  // A scan whose handler runs out of memory: the scanner lets it pass.
  struct Exhausting : Scan_Handlers {
    void On_Word(Scan_Context&, const Entry_Line&) override { throw std::bad_alloc(); }
  } exhausting;
  Scripted_UI scan_ui;
  Scan_Context context;
  EXPECT_THROW(Scan_Glossary(scan_ui, test::Fruit_Full, "fruit.glo", exhausting,
                             Loader_Digit_Limits, context),
               std::bad_alloc);
  EXPECT_TRUE(scan_ui.Messages().empty());

  // An import that runs out of memory: the severe message, then the error
  // message whose detail names the input.
  Temp_Dir dir;
  const Files files{dir.Path(), dir.File("input.in"), dir.File("out.glo")};
  Write_File(files.input, "apple\r\n");
  Scripted_UI ui;
  const Import_Converter exhausted = [](User_Interface&, const std::string&, std::string&,
                                        Import_Notes&, Write_Form) -> bool {
    throw std::bad_alloc();
  };
  std::string output = files.output;
  EXPECT_EQ(Run_Command(ui, [&] {
              return Run_Import(ui, settings_, exhausted, files.input, output,
                                Glossary_Form::As_Settings_Say);
            }),
            Outcome::Severe);
  EXPECT_EQ(Describe(ui),
            Describe({{std::string(Severe_Error_Text), std::string(Error_Caption), Error},
                      Command_Error("{in}: memory ran out while working on this file")},
                     files));
  EXPECT_FALSE(fs::exists(files.output));
}

// The databases of the Palm imports, each with one entry.
void Write_Glossary_Pdb(const std::string& path, const std::string& glossary) {
  Scripted_UI ui;
  ASSERT_TRUE(Glossary_To_Pdb(ui, glossary, path));
}
void Write_Scriblet(const std::string& path) {
  TPalmPdb pdb;
  pdb.FileName = path;
  pdb.AddRecord().Data = "\xFF\xFFnot a tree";
  // The words record of "c", 34 bytes: a header with the letter and the root
  // at 14, then the nodes "a" (at 14, weight 0, child at 24) and "t" (at 24,
  // weight 3), which spell "cat".
  const std::string header = std::string("\0\x22\xEE\xEE", 4) + "c" + std::string(5, '\xEE') +
                             std::string("\0\x0E\xEE\xEE", 4);
  const std::string a("a\xEE\0\0\xEE\xEE\0\x18\0\0", 10);
  const std::string t("t\xEE\0\x03\xEE\xEE\0\0\0\0", 10);
  pdb.AddRecord().Data = header + a + t;
  pdb.Write();
}
void Write_WordComplete(const std::string& path) {
  TPalmPdb pdb;
  pdb.FileName = path;
  pdb.AddRecord().Data = std::string(WordComplete_Signature) + '\0';
  // "nt" in the group of "A": the word "Ant".
  pdb.AddRecord().Data = std::string(WordComplete_Skipped_Bytes, 'k') + std::string("nt\0", 3);
  pdb.Write();
}

// A command whose output cannot be written: the file system is full.
struct Output_Case {
  const char* name;
  Command command;
  std::function<void(const Files& files)> write_input;
  bool in_place;  // the input is the output
  Command_Outcome outcome = Command_Outcome::Error;
  // A write that fails throws; the command guard answers with the program's
  // error message, whose detail names the file and the reason.
  std::vector<Message> messages{Command_Error("{out}: File too large")};
};

TEST_F(BadInput, OutputsThatCannotBeWritten) {
  const auto text = [](const std::string& bytes) {
    return [bytes](const Files& files) { Write_File(files.input, bytes); };
  };
  const auto glossary = text(test::Fruit_Full);
  // clang-format off
  const Output_Case cases[] = {
      {"text", Text, text("apple\r\nthank you\r\n"), false},
      {"formulas", Formulas, text("a=apple\r\nty=thank you\r\n"), false},
      {"glossary pdb", Glossary_Pdb,
       [](const Files& f) { Write_Glossary_Pdb(f.input, f.dir + "/good.glo"); }, false},
      {"scriblet", Scriblet, [](const Files& f) { Write_Scriblet(f.input); }, false},
      {"wordcomplete", WordComplete, [](const Files& f) { Write_WordComplete(f.input); }, false},
      {"export", Export, glossary, false},
      {"condense", Condense_In_Place, glossary, true},
      {"rebuild", Rebuild, glossary, true},
      // The viewer says why and offers another name; the person cancels
      // that dialog (and would be back in the viewer, every change kept).
      {"view", View, glossary, true, Command_Outcome::Completed,
       {{"The glossary cannot be saved as {out}:\r\nFile too large\r\n\r\nYour changes are "
         "kept. Choose another name to save the glossary under, or cancel to return to the "
         "viewer.", "Save the glossary", Warning}}},
      // The join into the merge's own file is the first write; its message
      // names the output the person chose, and the detail where it failed.
      {"merge", Merge, glossary, false, Command_Outcome::Failed,
       {{"Error in file: {out}", "Opening File Fails", Warning,
         "{out}: File too large (writing the working copy in {dir})"}}},
  };
  // clang-format on
  const std::string old_output = "the old output, " + std::string(400, 'x') + "\r\n";
  for (const Output_Case& c : cases) {
    SCOPED_TRACE(c.name);
    // First nothing can be written, and there is no old output (but the
    // input, for a command that works in place); then a write stops after its
    // first bytes, and the old output must stay as it was, byte for byte.
    for (const bool had_output : {false, true}) {
      SCOPED_TRACE(had_output ? "write stops after 64 bytes, old output"
                              : "nothing can be written");
      Temp_Dir dir;
      const Files files{dir.Path(), dir.File("input.in"),
                        c.in_place ? dir.File("input.in") : dir.File("out.out")};
      Write_File(dir.File("good.glo"), test::Fruit_Full);
      c.write_input(files);
      if (had_output && !c.in_place) Write_File(files.output, old_output);
      const auto before = Snapshot(dir.Path());
      Scripted_UI ui;
      Command_Outcome outcome{};
      {
        File_Size_Limit limit(had_output ? 64 : 0);
        outcome = c.command(ui, settings_, files);
      }
      EXPECT_EQ(outcome, c.outcome);
      EXPECT_EQ(Busy_Depth(ui), 0) << ui.Cursor_Trace();
      EXPECT_EQ(Describe(ui), Describe(c.messages, files));
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace zz

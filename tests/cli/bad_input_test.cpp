// zz-convert against inputs it cannot use and outputs it cannot write: every
// input kind, every failing write. Each case checks the exit status, that the
// message on standard error is the program's own and names the file, and that
// a failed command leaves every file as it found it and writes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/file_size_limit.h"
#include "support/folder_snapshot.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

namespace zz::cli {
namespace {

namespace fs = std::filesystem;
using test::Changes;
using test::File_Size_Limit;
using test::Random_Bytes;
using test::Read_File;
using test::Set_Read_Only;
using test::Snapshot;
using test::Temp_Dir;
using test::Write_File;

constexpr std::string_view Glossary_Text =
    "[Glossary fruit   5   6]\r\n\r\n\r\n[Words]\r\n\r\n{     5} a\tapple\r\n\r\n[Phrases]\r\n"
    "\r\n{   5    15} ty\tthank you\r\n\r\n\r\n[end]\r\n\r\n\r\n";
constexpr std::string_view Error_Function =
    "Error in the Importer: An error occurred in the current function\n\nwhich prevented its "
    "completion.\n";

void Put_U16(std::string& bytes, std::uint16_t value) {
  bytes += static_cast<char>(value >> 8);
  bytes += static_cast<char>(value & 0xFF);
}
void Put_U32(std::string& bytes, std::uint32_t value) {
  Put_U16(bytes, static_cast<std::uint16_t>(value >> 16));
  Put_U16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
}

// The header of a record database as the handheld writes it, with the fields
// that the tests push to their extremes.
struct Pdb_Header {
  bool name_terminated = true;
  // Attributes, version, dates, modification number and unique-id seed all
  // 0xFF bytes (the resource bit of the attributes cleared: a record database).
  bool all_ones = false;
  std::uint32_t app_info = 0;
  std::uint32_t sort_info = 0;
  std::uint32_t next_list = 0;
  std::uint16_t count = 0;
  std::vector<std::uint32_t> offsets{};  // the record list; may be shorter than count
  std::string after_list{};
};

std::string Pdb_Bytes(const Pdb_Header& header) {
  std::string bytes = header.name_terminated ? std::string("fruit") + std::string(27, '\0')
                                             : std::string(32, 'N');
  const std::uint32_t ones = header.all_ones ? 0xFFFFFFFF : 0;
  Put_U16(bytes, static_cast<std::uint16_t>(ones & 0xFFFE));  // attributes
  Put_U16(bytes, header.all_ones ? 0xFFFF : 1);               // version
  for (int i = 0; i < 4; ++i) Put_U32(bytes, ones);  // dates and modification number
  Put_U32(bytes, header.app_info);
  Put_U32(bytes, header.sort_info);
  bytes += "DATARIDO";
  Put_U32(bytes, ones);  // unique id seed
  Put_U32(bytes, header.next_list);
  Put_U16(bytes, header.count);
  for (std::uint32_t offset : header.offsets) {
    Put_U32(bytes, offset);
    Put_U32(bytes, 0);
  }
  return bytes + header.after_list;
}

class BadInput : public ::testing::Test {
 public:
  int Run(std::vector<std::string> args, bool yes = false) {
    if (yes) args.insert(args.begin(), "--yes");
    args.insert(args.begin(), "zz-convert");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    Cli_Context context{settings_.File("RARUDADE.INI"), false};
    const int status = Run_Cli(args, in, out, err, context);
    err_ = err.str();
    return status;
  }

  Temp_Dir settings_;  // kept apart, so that a snapshot of a test's folder leaves it out
  std::string err_;
};

// What a command makes of its input, and where in its arguments the input goes.
struct Command {
  const char* name;
  std::vector<std::string> (*args)(const std::string& folder, const std::string& input);
};

std::vector<std::string> Convert_Args(const char* name, const std::string& folder,
                                      const std::string& input) {
  return {name, input, folder + "/out.out"};
}

const Command Text{"text", [](auto& f, auto& i) { return Convert_Args("text", f, i); }};
const Command Formulas{"formulas", [](auto& f, auto& i) { return Convert_Args("formulas", f, i); }};
const Command Pdb{"pdb", [](auto& f, auto& i) { return Convert_Args("pdb", f, i); }};
const Command Scriblet{"scriblet", [](auto& f, auto& i) { return Convert_Args("scriblet", f, i); }};
const Command WordComplete{"wordcomplete",
                           [](auto& f, auto& i) { return Convert_Args("wordcomplete", f, i); }};
const Command Export{"export", [](auto& f, auto& i) { return Convert_Args("export", f, i); }};
const Command Condense{"condense", [](auto&, auto& i) { return std::vector<std::string>{"condense", i}; }};
const Command Rebuild{"rebuild", [](auto&, auto& i) { return std::vector<std::string>{"rebuild", i}; }};
const Command Dump{"dump", [](auto&, auto& i) { return std::vector<std::string>{"dump", i}; }};
// The bad input comes second, after a good glossary.
const Command Merge{"merge", [](auto& f, auto& i) {
                      return std::vector<std::string>{"merge", f + "/out.out", f + "/good.glo", i};
                    }};

struct Bad_Input_Case {
  std::string what;
  Command command;
  std::string input;  // the bytes of the input file
  int status;
  // Texts that standard error holds; "{}" stands for the input's path.
  std::vector<std::string> messages;
  // Device: a symbolic link to /dev/zero, an input that never ends.
  enum Input_Kind { File, Missing, Folder, Device } kind = File;
  // For a command that completes: bytes its output holds.
  std::string output_holds{};
};

std::string With_Path(std::string text, const std::string& path) {
  for (std::size_t at; (at = text.find("{}")) != std::string::npos;) text.replace(at, 2, path);
  return text;
}

// Runs each case in a folder of its own beside a good glossary: the command
// ends with the case's status and messages; a failed command changes no file,
// and one that completes adds its output and nothing else.
void Check_Cases(BadInput& test, const std::vector<Bad_Input_Case>& cases) {
  for (const Bad_Input_Case& c : cases) {
    SCOPED_TRACE(c.what);
    Temp_Dir dir;
    const std::string input = dir.File("input.in");
    if (c.kind == Bad_Input_Case::File) Write_File(input, c.input);
    if (c.kind == Bad_Input_Case::Folder) fs::create_directory(input);
    if (c.kind == Bad_Input_Case::Device) fs::create_symlink("/dev/zero", input);
    Write_File(dir.File("good.glo"), Glossary_Text);
    const auto before = Snapshot(dir.Path());
    EXPECT_EQ(test.Run(c.command.args(dir.Path(), input)), c.status) << test.err_;
    for (const std::string& message : c.messages) {
      EXPECT_NE(test.err_.find(With_Path(message, input)), std::string::npos)
          << "expected: " << With_Path(message, input) << "\nstandard error: " << test.err_;
    }
    std::vector<std::string> expected_changes;
    if (c.status == Exit_Completed && c.command.args(dir.Path(), input).size() > 2) {
      expected_changes.push_back("added " + dir.File("out.out"));
      EXPECT_NE(Read_File(dir.File("out.out")).find(c.output_holds), std::string::npos);
    }
    EXPECT_EQ(Changes(before, Snapshot(dir.Path())), expected_changes);
  }
}

const std::string Open_Error = "{}: Error opening file\n";
const std::string Line_Too_Long = "{}: Improper file format\n";
const std::string Varnel_Format =
    "Converting Varnel File: {}: Incorrect file format. Conversion aborted.\n";
const std::string Scriblet_Format =
    "Converting Scriblet File: {}: Incorrect file format. Conversion aborted.\n";
const std::string WordComplete_Format =
    "Converting WordComplete File: {}: Incorrect file format. Conversion aborted.\n";
const std::string Cannot_Find = "Attempt to open Glossary fails: Cannot find file: {}\n";
const std::string No_Such_File = "zz-convert: {}: No such file or directory\n";
const std::string Is_A_Folder = "zz-convert: {}: Is a directory\n";
const std::string Is_A_Device = "zz-convert: {}: a device, not a file\n";
const std::string Not_Glossary =
    "Attempt to open Glossary fails: {} is not a glossary file or is empty.\n";
const std::string Importer_Error = std::string(Error_Function) + "zz-convert: {}: ";
const std::string Unsound = "Importer: {} is not a sound glossary: the file is empty, or its last "
                            "line is not an empty line, an [end] line or an [include] line, so it "
                            "may have been cut off.\n\nThe PDB file holds the ";

TEST_F(BadInput, TextAndFormulaInputs) {
  const std::string random = Random_Bytes(20240229, 4096);
  const std::string longest(32000, 'a');
  using K = Bad_Input_Case;
  Check_Cases(
      *this,
      {
          {"text: missing", Text, "", 1, {Open_Error, No_Such_File}, K::Missing},
          {"text: folder", Text, "", 1, {Open_Error, Is_A_Folder}, K::Folder},
          {"text: empty", Text, "", 0, {}, K::File, "[Glossary input   5   6]\r\n"},
          {"text: random bytes", Text, random, 0, {}, K::File, "[Glossary input   5   6]\r\n"},
          {"text: a 0 byte ends the line",
           Text,
           std::string("pear\0tree\r\nplum\r\n", 17),
           0,
           {},
           K::File,
           "pear"},
          {"text: 32,000 characters",
           Text,
           longest + "\r\n",
           0,
           {},
           K::File,
           longest.substr(0, 200)},
          {"text: 32,001 characters", Text, "plum\r\n" + longest + "a\r\n", 1, {Line_Too_Long}},
          {"formulas: missing", Formulas, "", 1, {Open_Error}, K::Missing},
          {"formulas: folder", Formulas, "", 1, {Open_Error}, K::Folder},
          {"formulas: empty", Formulas, "", 0, {}, K::File, "[Glossary input   5   6]\r\n"},
          {"formulas: random bytes",
           Formulas,
           random,
           0,
           {},
           K::File,
           "[Glossary input   5   6]\r\n"},
          {"formulas: a 0 byte ends the line",
           Formulas,
           std::string("p=pear\0tree\r\n", 13),
           0,
           {},
           K::File,
           "pear"},
          {"formulas: 32,000 characters",
           Formulas,
           "p=" + longest.substr(2) + "\r\n",
           0,
           {},
           K::File,
           longest.substr(0, 200)},
          {"formulas: 32,001 characters",
           Formulas,
           "p=" + longest.substr(1) + "\r\n",
           1,
           {Line_Too_Long}},
          // UTF-8 and UTF-16 are read as the letters they hold; a line with a
          // character no glossary can hold is left out and named on standard error.
          {"text: UTF-8",
           Text,
           "caf\xC3\xA9\nna\xC3\xAFve r\xC3\xA9sum\xC3\xA9\n",
           0,
           {},
           K::File,
           "nr\tna\xEFve r\xE9sum\xE9\r\n"},
          {"text: UTF-8 with a line left out",
           Text,
           "\xC3\x9C"
           "ber\n\xE2\x86\x92 x\n",
           0,
           {"Lines left out: 1 line of {} holds characters that a glossary cannot hold and was "
            "left "
            "out: line 2.\n"},
           K::File,
           "u\t \xDC"
           "ber\r\n"},
          {"text: UTF-16LE",
           Text,
           std::string("\xFF\xFEn\0y\0 \0c\0\r\0\n\0", 14),
           0,
           {},
           K::File,
           "nc\tny c\r\n"},
          {"formulas: UTF-16BE",
           Formulas,
           std::string("\xFE\xFF\0b\0r\0=\0b\0 \0r", 14),
           0,
           {},
           K::File,
           "br\tb r\r\n"},
      });
}

TEST_F(BadInput, PalmDatabaseInputs) {
  const std::string random = Random_Bytes(20240229, 4096);
  // Header fields and offsets at their extremes.
  const std::string count_without_list = Pdb_Bytes({.count = 65535});
  const std::string offset_at_end = Pdb_Bytes({.count = 1, .offsets = {0xFFFFFFFF}});
  const std::string chained = Pdb_Bytes({.next_list = 0x100, .count = 1, .offsets = {88},
                                         .after_list = std::string("\0\1\0\0", 4)});
  const std::string one_record("\0\0\0\1", 4);
  const std::string unterminated_name =
      Pdb_Bytes({.name_terminated = false, .count = 1, .offsets = {88}, .after_list = one_record});
  const std::string fields_all_ones =
      Pdb_Bytes({.all_ones = true, .count = 1, .offsets = {88}, .after_list = one_record});
  const std::string app_info_at_end = Pdb_Bytes(
      {.app_info = 0xFFFFFFFF, .count = 1, .offsets = {88}, .after_list = one_record});
  const std::string app_info_in_header =
      Pdb_Bytes({.app_info = 40, .count = 1, .offsets = {88}, .after_list = one_record});
  const std::string sort_info_at_end = Pdb_Bytes(
      {.sort_info = 0xFFFFFFFF, .count = 1, .offsets = {88}, .after_list = one_record});
  using K = Bad_Input_Case;
  std::vector<Bad_Input_Case> cases;
  const struct {
    Command command;
    std::string format_message;
  } kinds[] = {{Pdb, Varnel_Format}, {Scriblet, Scriblet_Format},
               {WordComplete, WordComplete_Format},
               {Dump, "zz-convert: not a Palm database this tool can read: {}: "}};
  for (const auto& kind : kinds) {
    const bool dump = std::string_view(kind.command.name) == "dump";
    const std::string read_error = dump ? "zz-convert: {}: " : Importer_Error;
    cases.push_back({"missing", kind.command, "", 1, {read_error + "No such file"}, K::Missing});
    cases.push_back({"folder", kind.command, "", 1, {read_error + "Is a directory"}, K::Folder});
    cases.push_back({"empty", kind.command, "", 1, {read_error + "the file ends inside"}});
    cases.push_back({"random bytes", kind.command, random, 1, {kind.format_message}});
    cases.push_back({"count 65,535, no list", kind.command, count_without_list, 1,
                     {read_error + "the file ends inside"}});
    cases.push_back({"offset 0xFFFFFFFF", kind.command, offset_at_end, 1, {kind.format_message}});
    cases.push_back({"chained list", kind.command, chained, 1, {kind.format_message}});
    cases.push_back({"AppInfo offset 0xFFFFFFFF", kind.command, app_info_at_end, 1,
                     {kind.format_message}});
    cases.push_back({"AppInfo offset inside the header", kind.command, app_info_in_header, 1,
                     {kind.format_message}});
    cases.push_back({"SortInfo offset 0xFFFFFFFF", kind.command, sort_info_at_end, 1,
                     {kind.format_message}});
    // Only the WordComplete import reads the first entry as a signature.
    const bool signature = std::string_view(kind.command.name) == "wordcomplete";
    // Fields that only describe the database are taken as they are.
    cases.push_back({"name without a 0 byte", kind.command, unterminated_name, signature ? 1 : 0,
                     {signature ? kind.format_message : ""}});
    cases.push_back({"other fields all ones", kind.command, fields_all_ones, signature ? 1 : 0,
                     {signature ? kind.format_message : ""}});
  }
  for (Bad_Input_Case& c : cases) {
    c.what = std::string(c.command.name) + ": " + c.what;
  }
  Check_Cases(*this, cases);
}
TEST_F(BadInput, GlossaryInputs) {
  const std::string random = Random_Bytes(20240229, 4096);
  using K = Bad_Input_Case;
  Check_Cases(*this, {
      // The program's message for a file it cannot load, then the reason.
      {"export: missing", Export, "", 1, {Cannot_Find, No_Such_File}, K::Missing},
      {"export: folder", Export, "", 1, {Cannot_Find, Is_A_Folder}, K::Folder},
      // A file without glossary lines gives a PDB without entries, and a file
      // cut off a PDB of the entries before the cut; a note says so.
      {"export: empty", Export, "", 0, {Unsound + "0 entries"}, K::File, "DATARIDO"},
      {"export: random bytes", Export, random, 0, {Unsound + "0 entries"}, K::File, "DATARIDO"},
      {"export: cut off", Export,
       std::string(Glossary_Text.substr(0, Glossary_Text.find("thank you\r\n") + 11)), 0,
       {Unsound + "2 entries"}, K::File, "thank you"},
      {"export: cut off after one entry", Export,
       std::string(Glossary_Text.substr(0, Glossary_Text.find("apple\r\n") + 7)), 0,
       {Unsound + "1 entry that"}, K::File, "apple"},
      {"condense: missing", Condense, "", 1, {Cannot_Find, No_Such_File}, K::Missing},
      {"condense: folder", Condense, "", 1, {Cannot_Find, Is_A_Folder}, K::Folder},
      {"condense: empty", Condense, "", 1, {"zz-convert: {}: not condensed: the file is empty"}},
      {"condense: random bytes", Condense, random, 1, {"zz-convert: {}: not condensed"}},
      {"rebuild: missing", Rebuild, "", 1, {Cannot_Find, No_Such_File}, K::Missing},
      {"rebuild: folder", Rebuild, "", 1, {Cannot_Find, Is_A_Folder}, K::Folder},
      {"rebuild: empty", Rebuild, "", 1, {Not_Glossary}},
      {"rebuild: random bytes", Rebuild, random, 1, {Not_Glossary}},
      // Read as a glossary, but without titles, words or phrases: not written.
      {"rebuild: no entries", Rebuild, "hello\n[end]\n\n", 1, {Not_Glossary}},
      // A merge input that is missing, a folder or empty stops the merge before
      // anything is written, naming the input.
      {"merge: missing", Merge, "", 1, {"Opening File Fails: Error in file: {}\n"}, K::Missing},
      {"merge: folder", Merge, "", 1, {"Opening File Fails: Error in file: {}\n"}, K::Folder},
      {"merge: empty", Merge, "", 1,
       {"Attempt to open Glossary fails: {} is not a glossary file or is empty.\n"}},
      // The input that is not a glossary is named, never the merge's own file.
      {"merge: random bytes", Merge, random, 1, {Not_Glossary}},
      // A device is refused as an input, naming it and saying why.
      {"export: device", Export, "", 1, {Cannot_Find, Is_A_Device}, K::Device},
      {"condense: device", Condense, "", 1, {Cannot_Find, Is_A_Device}, K::Device},
      {"rebuild: device", Rebuild, "", 1, {Cannot_Find, Is_A_Device}, K::Device},
      {"merge: device", Merge, "", 1, {"Opening File Fails: Error in file: {}\n" + Is_A_Device},
       K::Device},
  });
}

TEST_F(BadInput, DevicesAsImportInputs) {
  using K = Bad_Input_Case;
  Check_Cases(*this, {
      {"text: device", Text, "", 1, {Open_Error, Is_A_Device}, K::Device},
      {"formulas: device", Formulas, "", 1, {Open_Error, Is_A_Device}, K::Device},
      {"pdb: device", Pdb, "", 1, {Importer_Error + "a device, not a file"}, K::Device},
      {"scriblet: device", Scriblet, "", 1, {Importer_Error + "a device, not a file"}, K::Device},
      {"wordcomplete: device", WordComplete, "", 1, {Importer_Error + "a device, not a file"},
       K::Device},
      {"dump: device", Dump, "", 1, {"zz-convert: {}: a device, not a file"}, K::Device},
  });
}

// A command whose output would replace its own input, by the same path or
// through a link, is refused before anything is written.
TEST_F(BadInput, OutputThatIsTheInput) {
  const struct {
    const char* name;
    std::string input;
  } commands[] = {
      {"text", "apple\r\nthank you\r\n"}, {"formulas", "a=apple\r\n"},
      {"pdb", "not read"},   {"scriblet", "not read"},
      {"wordcomplete", "not read"}, {"export", std::string(Glossary_Text)},
  };
  for (const auto& command : commands) {
    for (const char* link : {"same path", "symbolic link", "hard link"}) {
      SCOPED_TRACE(std::string(command.name) + ": " + link);
      Temp_Dir dir;
      const std::string input = dir.File("words.txt");
      Write_File(input, command.input);
      std::string output = input;
      if (std::string_view(link) != "same path") output = dir.File("out.glo");
      if (std::string_view(link) == "symbolic link") fs::create_symlink(input, output);
      if (std::string_view(link) == "hard link") fs::create_hard_link(input, output);
      const auto before = Snapshot(dir.Path());
      EXPECT_EQ(Run({command.name, input, output}), Exit_Failed) << err_;
      EXPECT_NE(err_.find("Error in the Importer: The output file is the input file:\n\n" +
                          output),
                std::string::npos)
          << err_;
      EXPECT_NE(err_.find("Nothing was written."), std::string::npos) << err_;
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), std::vector<std::string>{});
    }
  }
}

// A command whose output is written, run on a good input.
struct Output_Command {
  const char* name;
  std::string input;  // the bytes of the input
  bool in_place;      // the input is the output
  // The message of a write that fails.
  std::string write_error = std::string(Error_Function) + "zz-convert: ";
  bool asks_read_only = true;  // a read-only output is asked about
};

TEST_F(BadInput, OutputsThatCannotBeWritten) {
  const Output_Command commands[] = {
      {.name = "text", .input = "apple\r\nthank you\r\n", .in_place = false},
      {.name = "formulas", .input = "a=apple\r\nty=thank you\r\n", .in_place = false},
      {.name = "export", .input = std::string(Glossary_Text), .in_place = false},
      {.name = "condense", .input = std::string(Glossary_Text), .in_place = true},
      {.name = "rebuild", .input = std::string(Glossary_Text), .in_place = true},
      // The merge works on a file of its own beside the output; a write that
      // fails there is reported on the output, the reason as the detail.
      {.name = "merge",
       .input = std::string(Glossary_Text),
       .in_place = false,
       .write_error = "Opening File Fails: Error in file: "},
  };
  const std::string old_output = "the old output, " + std::string(400, 'x') + "\r\n";
  for (const Output_Command& command : commands) {
    SCOPED_TRACE(command.name);
    const auto args = [&](const std::string& input, const std::string& output) {
      if (command.in_place) return std::vector<std::string>{command.name, output};
      if (std::string_view(command.name) == "merge") {
        return std::vector<std::string>{command.name, output, input};
      }
      return std::vector<std::string>{command.name, input, output};
    };
    // For a command that works in place, a missing folder is a missing input.
    if (!command.in_place) {
      SCOPED_TRACE("output folder missing");
      Temp_Dir dir;
      Write_File(dir.File("in.glo"), command.input);
      const std::string output = dir.File("no/out.glo");
      const auto before = Snapshot(dir.Path());
      EXPECT_EQ(Run(args(dir.File("in.glo"), output)), Exit_Failed) << err_;
      EXPECT_NE(err_.find(command.write_error), std::string::npos) << err_;
      EXPECT_NE(err_.find(output), std::string::npos)
          << err_;
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), std::vector<std::string>{});
    }
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(yes ? "read-only, --yes" : "read-only, no terminal");
      Temp_Dir dir;
      const std::string output = dir.File("out.glo");
      Write_File(dir.File("in.glo"), command.input);
      Write_File(output, command.in_place ? command.input : old_output);
      Set_Read_Only(output, true);
      const std::string old = Read_File(output);
      EXPECT_EQ(Run(args(dir.File("in.glo"), output), yes), Exit_Completed) << err_;
      // Asked once, even where a rebuild is followed by a condense.
      const std::string question = "Save the file: File " + output + " is read-only.";
      const std::size_t asked = err_.find(question);
      EXPECT_EQ(asked != std::string::npos, command.asks_read_only) << err_;
      if (asked != std::string::npos) {
        EXPECT_EQ(err_.find(question, asked + 1), std::string::npos) << err_;
      }
      if (yes || !command.asks_read_only) {
        EXPECT_FALSE(fs::exists(dir.File("out2.glo")));
        if (!command.in_place) {
          EXPECT_NE(Read_File(output), old);
        }
      } else {
        EXPECT_EQ(Read_File(output), old);
        EXPECT_TRUE(fs::exists(dir.File("out2.glo")));
        EXPECT_NE(err_.find(dir.File("out2.glo")), std::string::npos) << err_;
      }
    }
    // A full file system: every write past the first bytes of a file fails.
    // The first case has no old output, the second an old output that the
    // failed write must leave as it was, byte for byte.
    for (const bool had_output : {false, true}) {
      SCOPED_TRACE(had_output ? "write interrupted, old output kept" : "file system full");
      Temp_Dir dir;
      const std::string output = dir.File("out.glo");
      Write_File(dir.File("in.glo"), command.input);
      if (had_output || command.in_place) {
        Write_File(output, command.in_place ? command.input : old_output);
      }
      const auto before = Snapshot(dir.Path());
      int status = 0;
      {
        File_Size_Limit limit(had_output ? 64 : 0);
        status = Run(args(dir.File("in.glo"), output));
      }
      EXPECT_EQ(status, Exit_Failed) << err_;
      EXPECT_NE(err_.find(command.write_error + dir.Path()), std::string::npos) << err_;
      EXPECT_NE(err_.find("zz-convert: " + output + ": File too large"), std::string::npos)
          << err_;
      EXPECT_EQ(Changes(before, Snapshot(dir.Path())), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace zz::cli

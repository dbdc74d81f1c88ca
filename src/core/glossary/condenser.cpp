/*
 * Condenses glossaries by running the glossary scanner with handlers that copy every structural
 * line and rewrite word and phrase entries as their condensed lines. Condensed_Text does this in
 * memory and returns the joined text, with a progress text. Condense loads a file, scans it with
 * the caller's handlers and saves the output lines. Post_Import_Step uses the "Comments" setting
 * to decide whether to condense a file in place. Both the in-memory and the file path append one
 * empty line after the output, so they end the same way.
 */
#include "glossary/condenser.h"

#include <optional>
#include <utility>

#include "io/file_io.h"
#include "io/streams.h"

namespace zz {

namespace {

// String-table ids of the condenser's messages.
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Cannot_Find_File = 252;    // "Cannot find file: "

// Title, section, end, include and other lines all pass through this unchanged, in the order the
// scanner reports them.
void Copy_Line(Scan_Context& context, std::string_view line) { context.output.emplace_back(line); }

}  // namespace

void Condense_Handlers::On_Title(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}
void Condense_Handlers::On_Words(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}
void Condense_Handlers::On_Phrases(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}
void Condense_Handlers::On_End(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}
void Condense_Handlers::On_Other(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}
void Condense_Handlers::On_Include(Scan_Context& context, std::string_view line) {
  Copy_Line(context, line);
}

// A word entry with no condensed line (nullopt) leaves nothing in the output.
void Condense_Handlers::On_Word(Scan_Context& context, const Entry_Line& entry) {
  if (std::optional<std::string> line = Condensed_Word_Line(entry.short_form, entry.text)) {
    context.output.push_back(std::move(*line));
  }
}

void Condense_Handlers::On_Phrase(Scan_Context& context, const Entry_Line& entry) {
  context.output.push_back(Condensed_Phrase_Line(entry.short_form, entry.text));
}

std::optional<std::string> Condensed_Text(User_Interface& ui, std::string bytes,
                                          const std::string& path_for_messages) {
  Condense_Handlers handlers;
  Scan_Context context;
  if (!Scan_Glossary(ui, std::move(bytes), path_for_messages, handlers, Condenser_Digit_Limits,
                     context, Progress_Text("Condensing", path_for_messages))) {
    return std::nullopt;
  }
  // The extra empty line gives the joined text the same trailing blank line that Condense writes
  // to a file.
  context.output.emplace_back();
  return Join_Lines(context.output);
}

bool Condense(User_Interface& ui, const std::string& input_path, std::string& output_path,
              Scan_Handlers& handlers) {
  if (input_path.empty()) return false;
  Busy_Scope busy(ui);
  std::string bytes;
  try {
    bytes = Load_File(input_path);
  } catch (const EInOutError&) {
    Show_Message_Name(ui, nullptr, Cannot_Find_File, input_path, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return false;
  }
  Scan_Context context;
  if (!Scan_Glossary(ui, std::move(bytes), input_path, handlers, Condenser_Digit_Limits, context)) {
    return false;
  }
  context.output.emplace_back();
  Save_Lines(ui, context.output, output_path);
  // The result depends on output_path after saving: Save_Lines may change it through the read-only
  // question, and an empty path here counts as nothing stored.
  return !output_path.empty();
}

Write_Form Post_Import_Form(const Settings_File& settings) {
  // A "Comments" value of 1 or more keeps the full form; 0 or below condenses.
  return settings.Read_Int(Setting::Comments, Setting::Comments_Default) > 0 ? Write_Form::Full
                                                                            : Write_Form::Condensed;
}

void Post_Import_Step(User_Interface& ui, const Settings_File& settings, std::string& path) {
  if (path.empty()) return;
  if (Post_Import_Form(settings) == Write_Form::Full) return;
  Condense_Handlers handlers;
  // The copy keeps the source name fixed while Condense may rewrite path, which it takes by
  // reference, through the read-only question.
  const std::string input = path;
  Condense(ui, input, path, handlers);
}

}  // namespace zz

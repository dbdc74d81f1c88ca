#include "glossary/glossary_scanner.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "io/streams.h"

namespace zz {

void Scan_Handlers::On_Title(Scan_Context&, std::string_view) {}
void Scan_Handlers::On_Words(Scan_Context&, std::string_view) {}
void Scan_Handlers::On_Word(Scan_Context&, const Entry_Line&) {}
void Scan_Handlers::On_Phrases(Scan_Context&, std::string_view) {}
void Scan_Handlers::On_Phrase(Scan_Context&, const Entry_Line&) {}
void Scan_Handlers::On_End(Scan_Context&, std::string_view) {}
void Scan_Handlers::On_Other(Scan_Context&, std::string_view) {}
void Scan_Handlers::On_Include(Scan_Context&, std::string_view) {}

namespace {

// The input and its current line.
class Line_Source {
 public:
  Line_Source(std::string bytes, Progress_Phase& progress)
      : stream_(std::move(bytes)), progress_(progress) {}

  // Reads the next line (empty at the end of the input). Returns whether the
  // input was not at its end before the read.
  bool Read() {
    const bool was_left = !stream_.At_End();
    stream_.Read_Line(line_);
    progress_.Reached(stream_.Get_Position());
    return was_left;
  }
  bool At_End() const { return stream_.At_End(); }
  const std::string& Line() const { return line_; }

 private:
  TTextStream stream_;
  Progress_Phase& progress_;
  std::string line_;
};

enum class Section { Words, Phrases };

// Runs the section whose header is the current line, up to the next line that
// begins with "[" (left current) or the end of the input. Returns false when
// the header was the last line, so that nothing could be read.
bool Run_Section(Section section, Line_Source& source, Scan_Handlers& handlers,
                 Scan_Context& context, const Digit_Limits& limits) {
  const bool words = section == Section::Words;
  try {
    if (words) {
      handlers.On_Words(context, source.Line());
    } else {
      handlers.On_Phrases(context, source.Line());
    }
    bool read_any = false;
    while (!source.At_End()) {
      source.Read();
      read_any = true;
      const std::string& line = source.Line();
      if (Ends_Section(line)) break;
      // The empty line that ends the input belongs to no section; the scan
      // ends on it.
      if (line.empty() && source.At_End()) break;
      const std::optional<Entry_Line> entry =
          words ? Read_Word_Entry(line, context.default_weight, limits)
                : Read_Phrase_Entry(line, context.default_weight, limits);
      if (!entry) {
        handlers.On_Other(context, line);
      } else if (words) {
        handlers.On_Word(context, *entry);
      } else {
        handlers.On_Phrase(context, *entry);
      }
    }
    return read_any;
  } catch (const std::bad_alloc&) {
    // Memory that runs out says nothing about the glossary.
    throw;
  } catch (const std::exception&) {
    throw Glossary_Error(std::string(words ? Word_Section_Error_Text : Phrase_Section_Error_Text));
  }
}

}  // namespace

bool Scan_Glossary(User_Interface& ui, std::string bytes, const std::string& path_for_messages,
                   Scan_Handlers& handlers, const Digit_Limits& limits, Scan_Context& context,
                   std::string_view phase) {
  context.default_weight = Default_Weight;
  Progress_Phase progress(
      ui, phase.empty() ? Progress_Text("Reading", path_for_messages) : std::string(phase),
      bytes.size(), Progress_Bytes_Step);
  Line_Source source(std::move(bytes), progress);
  if (!source.Read()) return false;
  try {
    for (;;) {
      const std::string& line = source.Line();
      if (source.At_End() && line.empty()) return true;
      switch (Classify_Line(line)) {
        case Line_Kind::Title:
          handlers.On_Title(context, line);
          if (!source.Read()) throw Glossary_Error(std::string(Title_Error_Text));
          break;
        case Line_Kind::Words_Header:
          if (!Run_Section(Section::Words, source, handlers, context, limits)) return false;
          break;
        case Line_Kind::Phrases_Header:
          if (!Run_Section(Section::Phrases, source, handlers, context, limits)) return false;
          break;
        case Line_Kind::Include:
          handlers.On_Include(context, line);
          source.Read();
          break;
        case Line_Kind::End:
          handlers.On_End(context, line);
          source.Read();
          break;
        case Line_Kind::Other:
          handlers.On_Other(context, line);
          if (!source.Read()) return false;
          break;
      }
    }
  } catch (const Glossary_Error& error) {
    Show_Message(ui, nullptr, error.what(), std::string(Scan_Error_Caption) + path_for_messages,
                 Mb::Icon_Warning | Mb::Ok);
    return false;
  }
}

}  // namespace zz

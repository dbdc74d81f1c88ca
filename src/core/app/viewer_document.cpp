#include "app/viewer_document.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <system_error>
#include <utility>

#include "text/collation.h"
#include "glossary/condenser.h"
#include "io/file_io.h"
#include "glossary/glossary_format.h"
#include "glossary/glossary_loader.h"
#include "glossary/glossary_scanner.h"
#include "text/letters.h"
#include "io/paths.h"
#include "io/streams.h"

namespace zz {

namespace {

// String-table ids of the viewer's messages.
constexpr int Open_Fails_Caption = 250;  // "Attempt to open Glossary fails"
constexpr int Not_A_Glossary = 251;      // " is not a glossary file or is empty."
constexpr int Cannot_Find_File = 252;    // "Cannot find file: "

// The part of an expansion the short-form suggestion looks at.
constexpr std::size_t Suggestion_Scan_Limit = 31950;
constexpr std::size_t Suggestion_Length = 6;
// What a line break of the editor's memo becomes in an expansion.
constexpr char Line_Break_Mark = '\xB6';

// Ends a close preparation that was asked to stop.
struct Preparation_Stopped {};

// The front end of a close prepared on another thread: it shows nothing and
// touches no window, counts the messages (answering as a front end that
// cannot ask), and ends the work at its next progress report once stop is
// set. The end of a phase (fraction 1, also reported while an exception
// unwinds) never throws.
class Preparing_UI : public Quiet_UI {
 public:
  explicit Preparing_UI(const std::atomic<bool>& stop) : stop_(stop) {}

  Answer Message_Box(Owner, std::string_view, std::string_view, unsigned flags) override {
    ++messages_;
    return Unasked_Answer(flags);
  }
  void Progress(std::string_view, double fraction) override {
    if (fraction < 1.0 && stop_.load(std::memory_order_relaxed)) throw Preparation_Stopped{};
  }

  int Messages() const { return messages_; }

 private:
  const std::atomic<bool>& stop_;
  int messages_ = 0;
};

// The message of a close sequence whose text could not be stored.
std::string Unsaved_Text(const EInOutError& error) {
  return "The glossary cannot be saved as " + error.Path() + ":\r\n" + error.Reason() +
         "\r\n\r\nYour changes are kept. Choose another name to save the glossary under, "
         "or cancel to return to the viewer.";
}

// The message of a close sequence whose text was stored, but not the
// rebuilt glossary.
std::string Unsorted_Text(const EInOutError& error) {
  return "The glossary " + error.Path() +
         " was saved with your changes, but could not be rebuilt:\r\n" + error.Reason();
}

// The viewer's handler set: every entry is counted and its line, the line
// the display copy is made of, appended to one block of text; all other lines
// are passed over.
class Viewer_Handlers : public Scan_Handlers {
 public:
  void On_Word(Scan_Context&, const Entry_Line& entry) override {
    ++words;
    if (std::optional<std::string> line = Viewer_Word_Line(entry.short_form, entry.text)) {
      Append(*line);
    }
  }
  void On_Phrase(Scan_Context&, const Entry_Line& entry) override {
    ++phrases;
    Append(Condensed_Phrase_Line(entry.short_form, entry.text));
  }

  std::int32_t words = 0;
  std::int32_t phrases = 0;
  // The lines, one after the other: line i runs from starts[i] to
  // starts[i + 1] (texts' end for the last).
  std::string texts;
  std::vector<std::size_t> starts;

 private:
  void Append(std::string_view line) {
    starts.push_back(texts.size());
    texts += line;
  }
};

// The lines of bytes: a line ends at CR LF, at a lone CR or at a lone LF. The
// line end of the last line makes no empty line after it, so that the lines,
// each followed by CR LF, give the bytes of a CR LF file back.
std::vector<std::string> Split_Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return lines;
}

// The sort keys of lines first to last (of texts and starts, as
// Viewer_Handlers keeps them) in one block: key i - first ends at ends[i - first].
struct Key_Block {
  std::string bytes;
  std::vector<std::size_t> ends;
};

Key_Block Make_Keys(const Text_Collator& collator, std::string_view texts,
                    const std::vector<std::size_t>& starts, std::size_t first, std::size_t last) {
  Key_Block block;
  block.ends.reserve(last - first);
  // About one and a half key bytes per text byte at secondary strength.
  const std::size_t text_bytes =
      (last < starts.size() ? starts[last] : texts.size()) - (first < starts.size() ? starts[first] : texts.size());
  block.bytes.reserve(text_bytes + text_bytes / 2 + 8 * (last - first));
  std::u16string scratch;
  for (std::size_t i = first; i < last; ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : texts.size();
    collator.Append_Sort_Key(texts.substr(starts[i], end - starts[i]), block.bytes, scratch);
    block.ends.push_back(block.bytes.size());
  }
  return block;
}

// The first eight bytes of a key, big-endian, padded with 0 bytes. Keys hold
// no 0 byte, so where two prefixes differ the keys compare as they do.
std::uint64_t Key_Prefix(std::string_view key) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return prefix;
}

// The collation keys of all lines of texts: made in two halves on two
// threads, each with a collator of its own.
struct Collation_Keys {
  std::array<Key_Block, 2> blocks;
  std::vector<std::string_view> keys;  // into blocks
};

void Make_Collation_Keys(std::string_view texts, const std::vector<std::size_t>& starts,
                         const std::string& locale, Collation_Keys& out) {
  const Text_Collator collator(locale);
  const std::size_t count = starts.size();
  const std::size_t middle = count / 2;
  const Text_Collator other(collator);
  std::future<Key_Block> second = std::async(
      std::launch::async, [&] { return Make_Keys(other, texts, starts, middle, count); });
  out.blocks[0] = Make_Keys(collator, texts, starts, 0, middle);
  out.blocks[1] = second.get();
  out.keys.reserve(count);
  for (const Key_Block& block : out.blocks) {
    std::size_t start = 0;
    for (const std::size_t end : block.ends) {
      out.keys.push_back(std::string_view(block.bytes).substr(start, end - start));
      start = end;
    }
  }
}

// The line numbers sorted by their keys, equal keys in line order: the
// order of a stable sort by key. The two halves are sorted on two threads
// and merged.
std::vector<std::size_t> Collation_Order(const std::vector<std::string_view>& keys) {
  const std::size_t count = keys.size();
  const std::size_t middle = count / 2;
  struct Item {
    std::uint64_t prefix;
    std::size_t line;
  };
  std::vector<Item> items(count);
  for (std::size_t i = 0; i < count; ++i) items[i] = {Key_Prefix(keys[i]), i};
  const auto less = [&keys](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (const int c = keys[a.line].compare(keys[b.line]); c != 0) return c < 0;
    return a.line < b.line;
  };
  const auto half = items.begin() + static_cast<std::ptrdiff_t>(middle);
  {
    std::future<void> second =
        std::async(std::launch::async, [&] { std::sort(half, items.end(), less); });
    std::sort(items.begin(), half, less);
    second.get();
  }
  std::inplace_merge(items.begin(), half, items.end(), less);

  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = items[i].line;
  return order;
}

// Whether the line of a words (words) or phrases section is the displayed
// entry: the entry it reads as (the scanner reads lines whole) has the entry's
// short form and text, or its viewer line is the entry's line; or the line is
// the one the viewer wrote for the entry.
bool Is_Entry_Line(std::string_view line, bool words, const Display_Entry& entry) {
  const std::optional<Entry_Line> read =
      words ? Read_Word_Entry(line, Default_Weight, Condenser_Digit_Limits)
            : Read_Phrase_Entry(line, Default_Weight, Condenser_Digit_Limits);
  const std::size_t length = entry.short_form.size() + 1 + entry.expansion.size();
  auto is_displayed = [&entry, length](std::string_view text) {
    return text.size() == length && text.starts_with(entry.short_form) &&
           text[entry.short_form.size()] == '\t' && text.ends_with(entry.expansion);
  };
  if (read) {
    if (read->short_form == entry.short_form && read->text == entry.expansion) return true;
    const std::optional<std::string> viewer_line =
        words ? Viewer_Word_Line(read->short_form, read->text)
              : Condensed_Phrase_Line(read->short_form, read->text);
    if (viewer_line && is_displayed(*viewer_line)) return true;
  }
  return is_displayed(line);
}

// The index of the entry's line in lines: the first line that reads as the
// entry in the words or phrases section it stands in (sections as the scanner
// sees them: a header opens one, any other line that begins with "[" ends it).
// nullopt when no line does.
std::optional<std::size_t> Find_Entry_Line(const std::vector<std::string>& lines,
                                           const Display_Entry& entry) {
  enum class Section { None, Words, Phrases };
  Section section = Section::None;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    switch (Classify_Line(line)) {
      case Line_Kind::Words_Header:
        section = Section::Words;
        continue;
      case Line_Kind::Phrases_Header:
        section = Section::Phrases;
        continue;
      default:
        if (Ends_Section(line)) section = Section::None;
    }
    if (section != Section::None && Is_Entry_Line(line, section == Section::Words, entry)) {
      return i;
    }
  }
  return std::nullopt;
}

// The folded find text, and where it stands in other texts.
class Folded_Finder {
 public:
  explicit Folded_Finder(std::string_view find) : find_(Fold(find)), searcher_(Make_Searcher()) {}
  // The searcher points into find_.
  Folded_Finder(const Folded_Finder&) = delete;
  Folded_Finder& operator=(const Folded_Finder&) = delete;

  // Whether folded other begins with the find text; never for an empty one.
  bool Begins(std::string_view other) const {
    if (find_.empty() || other.size() < find_.size()) return false;
    return std::equal(find_.begin(), find_.end(), other.begin(),
                      [](char f, char o) { return f == Folded(o); });
  }

  // The 1-based position of the find text in folded other; 0 when either is
  // empty or it does not occur.
  std::size_t Position(std::string_view other) const {
    if (find_.empty() || other.empty()) return 0;
    const auto found = std::search(other.begin(), other.end(), searcher_);
    return found == other.end() ? 0 : static_cast<std::size_t>(found - other.begin()) + 1;
  }

 private:
  struct Folded_Hash {
    std::size_t operator()(char c) const { return static_cast<unsigned char>(Folded(c)); }
  };
  struct Folded_Equal {
    bool operator()(char a, char b) const { return Folded(a) == Folded(b); }
  };
  using Searcher =
      std::boyer_moore_horspool_searcher<std::string::const_iterator, Folded_Hash, Folded_Equal>;

  static std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = Folded(c);
    return folded;
  }
  Searcher Make_Searcher() const { return Searcher(find_.begin(), find_.end()); }

  std::string find_;
  Searcher searcher_;
};

}  // namespace

std::optional<Viewer_Document> Viewer_Document::Open(User_Interface& ui, const std::string& path,
                                                     const std::string& locale,
                                                     std::optional<Write_Form> prepare_close) {
  Busy_Scope busy(ui);
  std::string bytes;
  try {
    bytes = Load_File(path);
  } catch (const EInOutError&) {
    Show_Message_Name(ui, nullptr, Cannot_Find_File, path, Mb::Icon_Error | Mb::Ok,
                      Open_Fails_Caption);
    return std::nullopt;
  }
  Viewer_Document document;
  // The glossary text is split into lines on a second thread while the
  // scan reads a copy of the bytes; for a close to prepare, the lines are
  // joined there too, as the close would save them.
  std::string saved_text;
  std::future<std::vector<std::string>> lines =
      std::async(std::launch::async, [&bytes, &saved_text, prepare = prepare_close.has_value()] {
        std::vector<std::string> split = Split_Lines(bytes);
        if (prepare) saved_text = Join_Lines(split);
        return split;
      });
  Counting_UI counting(ui);
  Viewer_Handlers handlers;
  Scan_Context context;
  bool scanned = false;
  try {
    scanned = Scan_Glossary(counting, bytes, path, handlers, Condenser_Digit_Limits, context);
  } catch (...) {
    lines.wait();
    throw;
  }
  document.lines_ = lines.get();
  if (!scanned) {
    if (counting.Messages() == 0) {
      Show_Name_Message(ui, nullptr, path, Not_A_Glossary, Mb::Icon_Error | Mb::Ok,
                        Open_Fails_Caption);
    }
    return std::nullopt;
  }
  document.word_count_ = handlers.words;
  document.phrase_count_ = handlers.phrases;
  {
    const Progress_Phase sorting(ui, "Sorting the entries", 1, 1);
    document.Make_Display_Copy(std::move(handlers.texts), handlers.starts, locale);
  }
  if (prepare_close) document.preparation_.Start(std::move(saved_text), path, *prepare_close);
  return document;
}

void Viewer_Document::Make_Display_Copy(std::string texts, const std::vector<std::size_t>& starts,
                                        const std::string& locale) {
  const std::vector<std::size_t> order = [&] {
    Collation_Keys keys;
    Make_Collation_Keys(texts, starts, locale, keys);
    std::vector<std::size_t> sorted = Collation_Order(keys.keys);
    // One line of each run of equal keys, the first in file order; a line
    // whose key is empty collates equal to the empty entry.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const std::string_view key = keys.keys[sorted[i]];
      if (key.empty() || (kept > 0 && keys.keys[sorted[kept - 1]] == key)) continue;
      sorted[kept++] = sorted[i];
    }
    sorted.resize(kept);
    return sorted;
  }();
  texts_ = std::move(texts);
  entries_.clear();
  entries_.reserve(order.size() + 1);
  entries_.emplace_back();  // the empty entry
  for (const std::size_t line : order) {
    const std::size_t start = starts[line];
    const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : texts_.size();
    const std::string_view text = std::string_view(texts_).substr(start, end - start);
    const std::size_t tab = text.find('\t');
    Entry_Span span;
    span.offset = start;
    if (tab == std::string_view::npos) {
      span.short_length = text.size();
      span.expansion_offset = text.size();
    } else {
      span.short_length = tab;
      span.expansion_offset = tab + 1;
      span.expansion_length = text.size() - tab - 1;
    }
    entries_.push_back(span);
  }
}

Viewer_Document::Entry_Span Viewer_Document::Store(std::string_view short_form,
                                                   std::string_view expansion) {
  Entry_Span span;
  span.offset = texts_.size();
  span.short_length = short_form.size();
  span.expansion_offset = short_form.size();
  span.expansion_length = expansion.size();
  texts_ += short_form;
  texts_ += expansion;
  return span;
}

std::size_t Viewer_Document::Add(const std::string& short_form, const std::string& expansion) {
  std::size_t greater = 0;
  while (greater < entries_.size() && Entry(greater).short_form <= short_form) ++greater;
  const std::size_t position = std::max<std::size_t>(greater, 1);

  const bool word = Is_Single_Word(expansion);
  std::vector<std::string> added{word ? "[Words]" : "[Phrases]", "", short_form + '\t' + expansion};
  const auto end = std::find_if(lines_.begin(), lines_.end(), [](const std::string& line) {
    return Classify_Line(line) == Line_Kind::End;
  });
  if (end == lines_.end()) added.emplace_back("[end]");
  lines_.insert(end, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  Changed();
  ++(word ? word_count_ : phrase_count_);

  // With every entry deleted, the empty entry included, position 1 does not
  // exist; the entry then goes at the end.
  const std::size_t at = std::min(position, entries_.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  Store(short_form, expansion));
  return at;
}

void Viewer_Document::Edit(std::size_t index, const std::string& short_form,
                           const std::string& expansion) {
  if (index == 0 || index >= entries_.size()) return;
  if (const std::optional<std::size_t> line = Find_Entry_Line(lines_, Entry(index))) {
    lines_[*line] = short_form + '\t' + expansion;
    Changed();
  }
  entries_[index] = Store(short_form, expansion);
}

void Viewer_Document::Delete(std::size_t index) {
  if (index == 0 || index >= entries_.size()) return;
  if (const std::optional<std::size_t> line = Find_Entry_Line(lines_, Entry(index))) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    Changed();
    --(Is_Single_Word(Entry(index).expansion) ? word_count_ : phrase_count_);
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Viewer_Document::Changed() {
  ++changes_;
  // The prepared close is of the text as opened: no longer of use.
  preparation_.Stop();
}

Viewer_Document::Close_Preparation& Viewer_Document::Close_Preparation::operator=(
    Close_Preparation&& other) noexcept {
  if (this != &other) {
    Stop_And_Wait();
    form_ = other.form_;
    stop_ = std::move(other.stop_);
    work_ = std::move(other.work_);
    text_ = std::move(other.text_);
  }
  return *this;
}

void Viewer_Document::Close_Preparation::Start(std::string text, const std::string& path,
                                               Write_Form form) {
  Stop_And_Wait();
  text_.reset();
  form_ = form;
  stop_ = std::make_shared<std::atomic<bool>>(false);
  try {
    work_ = std::async(
        std::launch::async,
        [text = std::move(text), path, form, stop = stop_]() mutable -> std::optional<std::string> {
          try {
            Preparing_UI quiet(*stop);
            std::optional<std::string> rebuilt =
                Rebuilt_Text(quiet, std::move(text), path, true, form);
            if (quiet.Messages() != 0) return std::nullopt;
            return rebuilt;
          } catch (...) {
            // Stopped, or out of memory: nothing prepared; the close runs in full.
            return std::nullopt;
          }
        });
  } catch (const std::system_error&) {
    // No thread to run it on: nothing prepared.
  }
}

void Viewer_Document::Close_Preparation::Stop() {
  if (stop_) stop_->store(true, std::memory_order_relaxed);
}

bool Viewer_Document::Close_Preparation::Running() const {
  return work_.valid() && work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

const std::string* Viewer_Document::Close_Preparation::Text(Write_Form form) {
  if (work_.valid()) {
    const bool stopped = stop_->load(std::memory_order_relaxed);
    std::optional<std::string> made = work_.get();
    if (!stopped) text_ = std::move(made);
  }
  return text_ && form == form_ ? &*text_ : nullptr;
}

void Viewer_Document::Close_Preparation::Stop_And_Wait() noexcept {
  if (!work_.valid()) return;
  stop_->store(true, std::memory_order_relaxed);
  work_.wait();
  work_ = {};
}

std::size_t Viewer_Document::Match_Position(std::string_view find, std::string_view other) {
  return Folded_Finder(find).Position(other);
}

namespace {

// The index after start in direction, or after the end of the list.
struct Walk {
  std::int64_t next;
  std::int64_t step;
  bool Inside(std::size_t size) const {
    return next >= 0 && next < static_cast<std::int64_t>(size);
  }
};

// start is held to -1 .. size.
Walk Start_Walk(std::int64_t start, int direction, std::size_t size) {
  const std::int64_t step = direction < 0 ? -1 : 1;
  return {std::clamp<std::int64_t>(start, -1, static_cast<std::int64_t>(size)) + step, step};
}

}  // namespace

std::optional<std::size_t> Viewer_Document::Find_Short(std::int64_t start, int direction,
                                                       std::string_view text) const {
  const Folded_Finder finder(text);
  Walk walk = Start_Walk(start, direction, entries_.size());
  for (; walk.Inside(entries_.size()); walk.next += walk.step) {
    const auto index = static_cast<std::size_t>(walk.next);
    if (finder.Begins(Entry(index).short_form)) return index;
  }
  if (walk.step < 0) return std::nullopt;
  return Find_Expansion(-1, 1, text);
}

std::optional<std::size_t> Viewer_Document::Find_Expansion(std::int64_t start, int direction,
                                                           std::string_view text) const {
  const Folded_Finder finder(text);
  Walk walk = Start_Walk(start, direction, entries_.size());
  for (; walk.Inside(entries_.size()); walk.next += walk.step) {
    const auto index = static_cast<std::size_t>(walk.next);
    if (finder.Position(Entry(index).expansion) != 0) return index;
  }
  if (walk.step < 0) return Find_Short(static_cast<std::int64_t>(entries_.size()), -1, text);
  if (start <= -1) return std::nullopt;
  return Find_Short(-1, 1, text);
}

std::optional<std::size_t> Viewer_Document::Find_Next(std::size_t top, int direction,
                                                      std::string_view text) const {
  const auto start = static_cast<std::int64_t>(top);
  if (top < entries_.size() && Entry(top).short_form.starts_with(text)) {
    return Find_Short(start, direction, text);
  }
  return Find_Expansion(start, direction, text);
}

bool Viewer_Document::Close(User_Interface& ui, const Settings_File& settings, Base_File& chooser,
                            std::string& path) const {
  ui.Update_Windows();
  const Write_Form form = Post_Import_Form(settings);
  // The glossary rebuilt from the text as opened, when the text is still that.
  const std::string* prepared = changes_ == 0 ? preparation_.Text(form) : nullptr;
  std::string name = path;
  for (;;) {
    std::string target = name;  // the read-only question may change it
    try {
      const Progress_Phase saving(ui, Progress_Text("Saving", target), 1, 1);
      if (prepared != nullptr) {
        try {
          Save_To_File(ui, *prepared, target);
          path = target;
          return true;
        } catch (const EInOutError&) {
          // Still read-only after the question: the text's store would fail
          // the same way, and asking again is not what the sequence does.
          if (Is_Read_Only(target)) throw;
          // Room for the text but not for the rebuilt glossary, say: the
          // sequence goes on at the name the question left, which is asked
          // about no more.
        }
      }
      Save_Lines(ui, lines_, target);
      path = target;
      break;
    } catch (const EInOutError& error) {
      // A failed store leaves the old file as it was: the changes live only
      // in this document.
      Show_Message(ui, nullptr, Unsaved_Text(error), Save_Failed_Caption,
                   Mb::Icon_Warning | Mb::Ok);
      const Path_Parts parts = Split_Path(name);
      if (!chooser.Ask_Save_Name(parts.base + parts.extension)) return false;
      name = chooser.Current_Name();
    }
  }
  try {
    // Rebuilt and, as the settings say, condensed in one store.
    std::string written;
    Rebuild_Glossary(ui, path, true, &written, Post_Import_Form(settings));
    if (!written.empty()) path = written;
  } catch (const EInOutError& error) {
    Show_Message(ui, nullptr, Unsorted_Text(error), Save_Failed_Caption, Mb::Icon_Warning | Mb::Ok);
  }
  return true;
}

std::string Suggest_Short_Form(std::string_view expansion) {
  std::string initials = Derive_Initials(expansion.substr(0, Suggestion_Scan_Limit));
  initials.resize(std::min(initials.size(), Suggestion_Length));
  return initials;
}

std::string Expansion_From_Memo(std::string_view memo) {
  std::string expansion;
  expansion.reserve(memo.size());
  for (std::size_t i = 0; i < memo.size(); ++i) {
    const char c = memo[i];
    if (c == '\r' || c == '\n') {
      expansion += Line_Break_Mark;
      if (c == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') ++i;
    } else {
      expansion += c;
    }
  }
  return expansion;
}

}  // namespace zz

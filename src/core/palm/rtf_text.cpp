#include "palm/rtf_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "text/cp1252.h"

namespace zz {

namespace {

// Groups nested deeper than this are read past, their text dropped; the state
// of the groups above them is kept in one entry per level.
constexpr std::size_t Max_Depth = 10000;

// Numbers of control words saturate here, so that any count of digits is read
// without overflow.
constexpr long long Max_Parameter = 2147483647;

// What a control word does.
enum class Action {
  Paragraph,     // CR LF; a paragraph mark that ends the document gives nothing
  Line_Break,    // CR LF
  Tab,           // TAB
  Row,           // CR LF
  Byte,          // one Windows-1252 byte
  Destination,   // the rest of the group holds no body text
  Unicode_Skip,  // \ucN: fallback length after \uN
  Unicode,       // \uN
  Binary,        // \binN: N raw bytes follow
};

struct Word_Entry {
  std::string_view name;
  Action action;
  char byte = 0;
};

// The control words that matter for the plain text, sorted by name; every
// other control word is formatting and is read past.
constexpr std::array Words = std::to_array<Word_Entry>({
    {"aftncn", Action::Destination},
    {"aftnsep", Action::Destination},
    {"aftnsepc", Action::Destination},
    {"annotation", Action::Destination},
    {"atnauthor", Action::Destination},
    {"atndate", Action::Destination},
    {"atnicn", Action::Destination},
    {"atnid", Action::Destination},
    {"atnparent", Action::Destination},
    {"atnref", Action::Destination},
    {"atntime", Action::Destination},
    {"atrfend", Action::Destination},
    {"atrfstart", Action::Destination},
    {"author", Action::Destination},
    {"bin", Action::Binary},
    {"bkmkend", Action::Destination},
    {"bkmkstart", Action::Destination},
    {"bullet", Action::Byte, '\x95'},
    {"cell", Action::Tab},
    {"colorschememapping", Action::Destination},
    {"colortbl", Action::Destination},
    {"comment", Action::Destination},
    {"datastore", Action::Destination},
    {"do", Action::Destination},
    {"docvar", Action::Destination},
    {"emdash", Action::Byte, '\x97'},
    {"emspace", Action::Byte, ' '},
    {"endash", Action::Byte, '\x96'},
    {"enspace", Action::Byte, ' '},
    {"filetbl", Action::Destination},
    {"fldinst", Action::Destination},
    {"fonttbl", Action::Destination},
    {"footer", Action::Destination},
    {"footerf", Action::Destination},
    {"footerl", Action::Destination},
    {"footerr", Action::Destination},
    {"footnote", Action::Destination},
    {"ftncn", Action::Destination},
    {"ftnsep", Action::Destination},
    {"ftnsepc", Action::Destination},
    {"generator", Action::Destination},
    {"header", Action::Destination},
    {"headerf", Action::Destination},
    {"headerl", Action::Destination},
    {"headerr", Action::Destination},
    {"info", Action::Destination},
    {"latentstyles", Action::Destination},
    {"ldblquote", Action::Byte, '\x93'},
    {"line", Action::Line_Break},
    {"listoverridetable", Action::Destination},
    {"listpicture", Action::Destination},
    {"listtable", Action::Destination},
    {"listtext", Action::Destination},
    {"lquote", Action::Byte, '\x91'},
    {"nestcell", Action::Tab},
    {"nestrow", Action::Row},
    {"nonshppict", Action::Destination},
    {"object", Action::Destination},
    {"page", Action::Paragraph},
    {"par", Action::Paragraph},
    {"pgdsctbl", Action::Destination},
    {"pict", Action::Destination},
    {"pntext", Action::Destination},
    {"private", Action::Destination},
    {"protusertbl", Action::Destination},
    {"qmspace", Action::Byte, ' '},
    {"rdblquote", Action::Byte, '\x94'},
    {"revtbl", Action::Destination},
    {"row", Action::Row},
    {"rquote", Action::Byte, '\x92'},
    {"rsidtbl", Action::Destination},
    {"sect", Action::Paragraph},
    {"shp", Action::Destination},
    {"stylesheet", Action::Destination},
    {"tab", Action::Tab},
    {"tc", Action::Destination},
    {"template", Action::Destination},
    {"themedata", Action::Destination},
    {"txe", Action::Destination},
    {"u", Action::Unicode},
    {"uc", Action::Unicode_Skip},
    {"userprops", Action::Destination},
    {"xe", Action::Destination},
    {"xmlnsttbl", Action::Destination},
});

static_assert(std::ranges::is_sorted(Words, {}, &Word_Entry::name));

const Word_Entry* Find_Word(std::string_view name) {
  const auto* found = std::ranges::lower_bound(Words, name, {}, &Word_Entry::name);
  return found != Words.end() && found->name == name ? found : nullptr;
}

// The Windows-1252 byte of a \u code point, or nothing when the code page has
// none.
std::optional<char> Unicode_Byte(long long code) {
  if (code < 0 || code > 0xFFFF) return std::nullopt;
  return Cp1252_Byte(static_cast<char32_t>(code));
}

bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

int Hex_Value(char c) {
  if (Is_Digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What a group brace saves and restores.
struct Group_State {
  long long unicode_skip = 1;  // \ucN
  bool dropping = false;       // inside a destination without body text
};

// One pass over an RTF text that starts with "{".
//
// After \uN the next \ucN "units" (a text byte, a control symbol, a control
// word with its \bin data) are the fallback of that character: they are
// skipped when the character has a Windows-1252 byte and read as its text
// when it has none. A brace ends the fallback early.
class Rtf_Reader {
 public:
  explicit Rtf_Reader(std::string_view rtf) : in_(rtf) {}

  std::string Read() && {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{':
          Open_Group();
          break;
        case '}':
          if (Close_Group()) return Finish();
          break;
        case '\\':
          Control();
          break;
        case '\r':
        case '\n':
          break;  // line ends of the RTF source are not text
        default:
          if (Begin_Unit()) break;
          if (!Dropping()) Put_Char(c);
          End_Unit();
      }
    }
    return Finish();
  }

 private:
  bool Dropping() const { return deep_groups_ > 0 || state_.dropping; }

  void Open_Group() {
    End_Fallbacks();
    if (groups_.size() >= Max_Depth) {
      ++deep_groups_;
    } else {
      groups_.push_back(state_);
    }
  }

  // True when the outermost group has closed.
  bool Close_Group() {
    End_Fallbacks();
    if (deep_groups_ > 0) {
      --deep_groups_;
      return false;
    }
    if (groups_.empty()) return true;
    state_ = groups_.back();
    groups_.pop_back();
    return groups_.empty();
  }

  // A backslash has been read.
  void Control() {
    if (pos_ >= in_.size()) return;
    if (Is_Letter(in_[pos_])) {
      Control_Word();
    } else {
      Control_Symbol(in_[pos_++]);
    }
  }

  void Control_Symbol(char symbol) {
    std::optional<char> byte;
    if (symbol == '\'') {
      // \'hh: anything but two hex digits gives nothing, and what follows
      // the quote is read as it is.
      if (in_.size() - pos_ >= 2) {
        const int high = Hex_Value(in_[pos_]);
        const int low = Hex_Value(in_[pos_ + 1]);
        if (high >= 0 && low >= 0) {
          byte = static_cast<char>(high * 16 + low);
          pos_ += 2;
        }
      }
    }
    if (Begin_Unit()) return;
    if (!Dropping()) {
      switch (symbol) {
        case '\'':
          if (byte) Put_Char(*byte);
          break;
        case '\\':
        case '{':
        case '}':
          Put_Char(symbol);
          break;
        case '~':
          Put_Char('\xA0');
          break;
        case '_':
          Put_Char('-');
          break;
        case '\r':
        case '\n':
          Put_Break(true);  // a backslash before a source line end is \par
          break;
        case '*':
          state_.dropping = true;
          break;
        default:
          break;  // \- (optional hyphen) and the rest show nothing
      }
    }
    End_Unit();
  }

  void Control_Word() {
    const std::size_t name_start = pos_;
    while (pos_ < in_.size() && Is_Letter(in_[pos_])) ++pos_;
    const std::string_view name = in_.substr(name_start, pos_ - name_start);

    std::optional<long long> parameter;
    bool negative = false;
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && Is_Digit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    if (pos_ < in_.size() && Is_Digit(in_[pos_])) {
      long long value = 0;
      for (; pos_ < in_.size() && Is_Digit(in_[pos_]); ++pos_) {
        value = std::min(value * 10 + (in_[pos_] - '0'), Max_Parameter);
      }
      parameter = negative ? -value : value;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

    const Word_Entry* word = Find_Word(name);
    if (word && word->action == Action::Binary) {
      const auto length = static_cast<std::size_t>(std::max(parameter.value_or(0), 0LL));
      pos_ += std::min(length, in_.size() - pos_);
    }
    if (word && word->action == Action::Unicode && parameter && !Dropping() && skip_units_ == 0) {
      Unicode_Char(*parameter);
      return;
    }
    if (Begin_Unit()) return;
    if (word && !Dropping()) Act(*word, parameter);
    End_Unit();
  }

  void Act(const Word_Entry& word, std::optional<long long> parameter) {
    switch (word.action) {
      case Action::Paragraph:
        Put_Break(true);
        break;
      case Action::Line_Break:
      case Action::Row:
        Put_Break(false);
        break;
      case Action::Tab:
        Put_Char('\t');
        break;
      case Action::Byte:
        Put_Char(word.byte);
        break;
      case Action::Destination:
        state_.dropping = true;
        break;
      case Action::Unicode_Skip:
        if (parameter) state_.unicode_skip = std::max(*parameter, 0LL);
        break;
      case Action::Unicode:
      case Action::Binary:
        break;
    }
  }

  void Unicode_Char(long long parameter) {
    End_Fallbacks();
    const std::optional<char> byte = Unicode_Byte(parameter < 0 ? parameter + 65536 : parameter);
    if (byte) {
      Put_Char(*byte);
      skip_units_ = state_.unicode_skip;
    } else if (state_.unicode_skip == 0) {
      Put_Char('?');
    } else {
      fallback_units_ = state_.unicode_skip;
      fallback_at_ = out_.size();
      fallback_char_seen_ = false;
    }
  }

  // True when the unit that starts here is a skipped fallback.
  bool Begin_Unit() {
    if (skip_units_ == 0) return false;
    --skip_units_;
    return true;
  }

  void End_Unit() {
    if (fallback_units_ > 0 && --fallback_units_ == 0) End_Fallbacks();
  }

  // A fallback that gave no character stands as "?" for its character.
  void End_Fallbacks() {
    skip_units_ = 0;
    if (fallback_at_ == std::string::npos) return;
    if (!fallback_char_seen_) {
      if (fallback_at_ == out_.size()) ends_with_paragraph_ = false;
      out_.insert(fallback_at_, 1, '?');
    }
    fallback_units_ = 0;
    fallback_at_ = std::string::npos;
  }

  void Put_Char(char c) {
    if (c == '\0') return;  // the handheld's records end their texts with 0
    out_ += c;
    ends_with_paragraph_ = false;
    fallback_char_seen_ = true;
  }

  void Put_Break(bool paragraph) {
    out_ += "\r\n";
    ends_with_paragraph_ = paragraph;
  }

  std::string Finish() {
    End_Fallbacks();
    // The last paragraph mark of a document ends its last paragraph; it adds
    // no line to the plain text.
    if (ends_with_paragraph_) out_.resize(out_.size() - 2);
    return std::move(out_);
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::string out_;

  Group_State state_;
  std::vector<Group_State> groups_;  // the states of the enclosing groups
  std::size_t deep_groups_ = 0;      // open groups beyond Max_Depth

  long long skip_units_ = 0;                     // fallback units still to skip
  long long fallback_units_ = 0;                 // fallback units still to read as text
  std::size_t fallback_at_ = std::string::npos;  // where a missing fallback goes
  bool fallback_char_seen_ = false;
  bool ends_with_paragraph_ = false;
};

}  // namespace

std::string Rtf_To_Text(std::string_view rtf) {
  if (!rtf.starts_with("{\\rtf")) return std::string(rtf);
  return Rtf_Reader(rtf).Read();
}

std::string Rich_To_Plain(std::string_view text) {
  std::string_view rtf_part = text;
  if (text.starts_with('\xAB')) {
    const std::size_t close = text.find('\xBB');
    if (close != std::string_view::npos) {
      const std::size_t start = text.find("{\\rtf1", close);
      if (start != std::string_view::npos) rtf_part = text.substr(start);
    }
  }
  return Rtf_To_Text(rtf_part);
}

}  // namespace zz

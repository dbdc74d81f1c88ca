/*
 * Applies the byte tables of letters.h to derive and repair short forms, strip braced text, and
 * test and classify expansions. Compile-time checks first prove the relations between Char_Class,
 * Fold_Char, Lower_Char and Is_Alpha that these rules rely on, so a table edit that breaks one
 * stops the build. Every rule reads its text only up to the first 0 byte.
 */
#include "text/letters.h"

#include <algorithm>

namespace zz {

namespace {

// Lists every Cc value. A byte left at letters_detail::Unset, or given any other value, fails
// Tables_Agree.
constexpr bool Is_Listed_Class(std::uint8_t c) {
  return c == Cc::Accented_Letter || c == Cc::Ascii_Letter || c == Cc::Digit || c == Cc::Control ||
         c == Cc::Sentence_Mark || c == Cc::Symbol || c == Cc::Other_High || c == Cc::White_Space;
}

constexpr bool Is_Small_Ascii(std::uint8_t c) { return c >= 'a' && c <= 'z'; }

// The relations between the two tables that the short-form rules rely on.
constexpr bool Tables_Agree() {
  for (std::size_t b = 0; b < 256; ++b) {
    const std::uint8_t cls = Char_Class[b];
    const std::uint8_t fold = Fold_Char[b];
    if (!Is_Listed_Class(cls)) return false;
    // An accented letter must fold to a-z so that it yields an initial like its base letter, and
    // only letters may fold there.
    if (cls == Cc::Accented_Letter && !Is_Small_Ascii(fold)) return false;
    if (Is_Small_Ascii(fold) && cls != Cc::Accented_Letter && cls != Cc::Ascii_Letter) {
      return false;
    }
    // Digits fold to themselves, so a digit initial keeps its value.
    if (cls == Cc::Digit && fold != b) return false;
    // Derive_Initials steps over the separator after a word unseen.
    if (cls > Cc::Digit && Folds_To_Alnum(static_cast<char>(b))) return false;
  }
  return Char_Class[0] == Cc::Control;  // a 0 byte ends every word
}
static_assert(Tables_Agree());

// A lower-cased letter is still a letter, and only letters change.
constexpr bool Lower_Keeps_Letters() {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (Lower_Char(c) != c && !(Is_Alpha(c) && Is_Alpha(Lower_Char(c)))) return false;
  }
  return true;
}
static_assert(Lower_Keeps_Letters());

// With no 0 byte, find returns npos and the whole text is kept.
std::string_view Until_Nul(std::string_view text) { return text.substr(0, text.find('\0')); }

constexpr char Ascii_Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

// True when text begins with marker, ASCII letters compared without regard
// to case; marker is in capitals.
bool Starts_With_Upper(std::string_view text, std::string_view marker) {
  // Only the text side is upper-cased, so marker must be in capitals. Non-letters such as the
  // braces must match exactly.
  return text.size() >= marker.size() &&
         std::equal(marker.begin(), marker.end(), text.begin(),
                    [](char m, char t) { return m == Ascii_Upper(t); });
}

constexpr std::string_view Command_Marker = "{COMMAND}";
constexpr char Left_Guillemet = '\xAB';
constexpr char Right_Guillemet = '\xBB';
constexpr std::string_view Rtf_Start = "{\\rtf1";

}  // namespace

std::string Derive_Initials(std::string_view text) {
  text = Until_Nul(text);
  const std::size_t end = text.size();
  std::string initials;
  std::size_t i = 0;
  // For "rock-and-roll 2go" the loop takes r, skips the joined word up to the space, then takes 2,
  // giving "r2". For "2 go" the first initial is a digit, so the result is "n2g".
  while (i < end) {
    while (i < end && !Folds_To_Alnum(text[i])) ++i;
    // The limit is checked before each initial, and the n is added only to an empty result, so the
    // result never exceeds Max_Initials.
    if (i == end || initials.size() >= Max_Initials) break;
    const char initial = Folded(text[i]);
    if (initials.empty() && Is_Digit_Class(initial)) initials += 'n';
    initials += initial;
    ++i;
    while (i < end && Is_Word_Char(text[i])) ++i;
    ++i;  // the separator that ended the word, or one past the end
  }
  return initials;
}

std::string Strip_Braced_Text(std::string_view line) {
  // The text is cut at the 0 byte first, then to Braced_Scan_Limit characters. Example: "a{b}c}d"
  // keeps "acd".
  line = Until_Nul(line).substr(0, Braced_Scan_Limit);
  std::string kept;
  kept.reserve(line.size());
  bool braced = false;
  for (char c : line) {
    if (c == '{') {
      braced = true;
    } else if (c == '}') {
      braced = false;
    } else if (!braced) {
      kept += c;
    }
  }
  return kept;
}

bool Is_Single_Word(std::string_view text) {
  text = Until_Nul(text);
  return std::all_of(text.begin(), text.end(), Is_Word_Char);
}

void Fix_Leading_Digit(std::string& short_form) {
  if (short_form.empty() || !Is_Digit_Class(short_form[0])) return;
  // short_form[0] is a digit, so this cut never empties it.
  short_form.resize(Until_Nul(short_form).size());
  const auto letter = std::find_if(short_form.begin(), short_form.end(), Is_Alpha);
  if (letter == short_form.end()) {
    short_form.insert(short_form.begin(), 'n');
  } else {
    // Everything before the first letter moves to the end, so "1st2" rotates to "st21".
    std::rotate(short_form.begin(), letter, short_form.end());
  }
}

bool Has_Command_Marker(std::string_view text) {
  text = Until_Nul(text);
  // Tries every offset at which the 9-character marker still fits. A text shorter than the marker
  // gives false.
  for (std::size_t i = 0; i + Command_Marker.size() <= text.size(); ++i) {
    if (Starts_With_Upper(text.substr(i), Command_Marker)) return true;
  }
  return false;
}

bool Has_Rich_Marker(std::string_view text) {
  return Until_Nul(text).find(Left_Guillemet) != std::string_view::npos;
}

Classified_Expansion Entry_Kind(std::string_view text) {
  text = Until_Nul(text);
  if (Starts_With_Upper(text, Command_Marker)) {
    return {Expansion_Kind::Command, text.substr(Command_Marker.size())};
  }
  if (!text.empty() && text.front() == Left_Guillemet) {
    const std::size_t close = text.find(Right_Guillemet);
    if (close != std::string_view::npos) {
      // The search starts at the first », so an "{\rtf1" inside the guillemet part is not taken.
      const std::size_t rtf = text.find(Rtf_Start, close);
      if (rtf != std::string_view::npos) return {Expansion_Kind::Rich_Text, text.substr(rtf)};
    }
  }
  return {Expansion_Kind::Plain_Text, text};
}

}  // namespace zz

// Rich text to plain text: what a rich-text control shows for an RTF text.
// Phrases whose expansion holds rich text («…» followed by an RTF part) go to
// the handheld as their plain text.
#pragma once

#include <string>
#include <string_view>

namespace zz {

// The plain text of an RTF text, in Windows-1252: the text of the document's
// body with paragraph and line breaks as CR LF and tabs as TAB; destinations
// that hold no body text (font, colour and style tables, \info, pictures,
// field instructions, \* destinations) are left out; \'hh and \uN are decoded
// (a character Windows-1252 cannot hold becomes its \uc fallback, or "?").
// Malformed input gives what was read up to the fault; never fails.
std::string Rtf_To_Text(std::string_view rtf);

// The plain text of a phrase's expansion that holds rich text: the RTF part is
// the text from the first "{\rtf1" at or after the first "»" when the text
// begins with "«" and contains "»", or else the whole text; its plain text is
// Rtf_To_Text of that part.
std::string Rich_To_Plain(std::string_view text);

}  // namespace zz

#include "text/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "text/cp1252.h"

namespace zz {

namespace {

constexpr std::string_view Utf8_Bom = "\xEF\xBB\xBF";
constexpr std::string_view Utf16_Le_Bom = "\xFF\xFE";
constexpr std::string_view Utf16_Be_Bom = "\xFE\xFF";

// ICU's names of the converters.
const char* Converter_Name(Text_Encoding encoding) {
  switch (encoding) {
    case Text_Encoding::Utf8:
      return "UTF-8";
    case Text_Encoding::Utf16_Le:
      return "UTF-16LE";
    case Text_Encoding::Utf16_Be:
      return "UTF-16BE";
    case Text_Encoding::Windows_1252:
      break;
  }
  return "windows-1252";
}

struct Converter_Closer {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, Converter_Closer>;

// Appends the UTF-16 units of one chunk to out. A supplementary character
// (a surrogate pair; ICU's output holds no lone surrogates) is one character
// that the code page lacks: its lead gives the "?", its trail nothing.
void Append_Units(const UChar* units, const UChar* end, Cp1252_Text& out) {
  for (; units != end; ++units) {
    const UChar unit = *units;
    if (U16_IS_TRAIL(unit)) continue;
    const std::optional<char> byte = U16_IS_LEAD(unit) ? std::nullopt : Cp1252_Byte(unit);
    if (!byte) out.unmappable.push_back(out.bytes.size());
    out.bytes += byte.value_or('?');
  }
}

// Converts text from encoding into out.bytes and out.unmappable. Strict: an
// ill-formed sequence stops the conversion, and the result is false; otherwise
// it becomes U+FFFD, which the code page lacks.
bool Convert(std::string_view text, Text_Encoding encoding, bool strict, Cp1252_Text& out) {
  UErrorCode status = U_ZERO_ERROR;
  const Converter converter(ucnv_open(Converter_Name(encoding), &status));
  if (U_FAILURE(status)) throw std::runtime_error("the text converters of ICU are missing");
  if (strict) {
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  }
  out.bytes.reserve(text.size());
  std::array<UChar, 16384> chunk;
  const char* source = text.data();
  const char* const source_end = source + text.size();
  // The whole input is given at once (flush): each call converts until the
  // chunk is full, and the next call goes on where it stopped.
  do {
    status = U_ZERO_ERROR;
    UChar* target = chunk.data();
    ucnv_toUnicode(converter.get(), &target, chunk.data() + chunk.size(), &source, source_end,
                   nullptr, true, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) return false;
    Append_Units(chunk.data(), target, out);
  } while (status == U_BUFFER_OVERFLOW_ERROR);
  return true;
}

bool Has_High_Byte(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace

Cp1252_Text To_Cp1252_Text(std::string file_bytes) {
  const std::string_view bytes = file_bytes;
  Cp1252_Text text;
  for (const auto& [bom, encoding] :
       {std::pair{Utf8_Bom, Text_Encoding::Utf8}, std::pair{Utf16_Le_Bom, Text_Encoding::Utf16_Le},
        std::pair{Utf16_Be_Bom, Text_Encoding::Utf16_Be}}) {
    if (!bytes.starts_with(bom)) continue;
    text.encoding = encoding;
    Convert(bytes.substr(bom.size()), encoding, false, text);
    return text;
  }
  // Without a byte-order mark, only well-formed UTF-8 with a byte above 0x7F
  // (the start of a multi-byte sequence) is read as UTF-8.
  if (Has_High_Byte(bytes) && Convert(bytes, Text_Encoding::Utf8, true, text)) {
    text.encoding = Text_Encoding::Utf8;
    return text;
  }
  text = Cp1252_Text{};
  text.bytes = std::move(file_bytes);
  return text;
}

}  // namespace zz

/*
 * Wraps one ICU collator at secondary strength and turns Windows-1252 text into sort keys that
 * compare byte for byte. Sort_Key converts the text through UTF-8 into an ICU string.
 * Append_Sort_Key gets the same UTF-16 from a per-byte table and writes the key in place at the
 * end of a shared buffer. Both start from a guessed buffer size and fill again when ICU reports a
 * longer key, then drop its terminating 0 byte.
 */
#include "text/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <array>
#include <cstdint>
#include <stdexcept>

#include "text/cp1252.h"

namespace zz {

// Holds the ICU collator behind the pointer, so the header declares no ICU type.
struct Text_Collator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

Text_Collator::Text_Collator(const std::string& locale) : impl_(std::make_unique<Impl>()) {
  icu::Locale where = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  // The C and POSIX locales reach ICU as en_US_POSIX, whose collation is the
  // ASCII order with case as a first-level difference; the lists must ignore
  // case, so they take the language's own collation.
  if (std::string_view(where.getVariant()) == "POSIX") {
    where = icu::Locale(where.getLanguage(), where.getCountry());
  }
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(where, status));
  if (U_FAILURE(status) || impl_->collator == nullptr) {
    throw std::runtime_error("no collator for the locale \"" + locale +
                             "\": " + u_errorName(status));
  }
  // Secondary strength weighs base letters and accents but not case, so "Apple" and "apple" get
  // equal keys while "resume" and "résumé" do not.
  impl_->collator->setStrength(icu::Collator::SECONDARY);
}

Text_Collator::Text_Collator(const Text_Collator& other) : impl_(std::make_unique<Impl>()) {
  impl_->collator.reset(other.impl_->collator->clone());
  if (impl_->collator == nullptr) throw std::runtime_error("the collator cannot be copied");
}

Text_Collator::~Text_Collator() = default;
Text_Collator::Text_Collator(Text_Collator&&) noexcept = default;
Text_Collator& Text_Collator::operator=(Text_Collator&&) noexcept = default;

std::string Text_Collator::Sort_Key(std::string_view text) const {
  const std::string utf8 = Cp1252_To_Utf8(text);
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  // The first guess is three key bytes per UTF-16 unit plus 16, so "ab" gets 22 bytes. getSortKey
  // returns the full length it needs, its terminating 0 included, even when the buffer is too
  // small.
  std::string key(static_cast<std::size_t>(unicode.length()) * 3 + 16, '\0');
  auto fill = [&] {
    return impl_->collator->getSortKey(unicode, reinterpret_cast<std::uint8_t*>(key.data()),
                                       static_cast<std::int32_t>(key.size()));
  };
  std::int32_t length = fill();
  // The buffer was too small, so it grows to exactly the reported length and the second fill fits.
  if (length > static_cast<std::int32_t>(key.size())) {
    key.assign(static_cast<std::size_t>(length), '\0');
    length = fill();
  }
  // A length of 0 yields an empty key.
  key.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
  return key;
}

namespace {

// The UTF-16 character of every Windows-1252 byte, as Cp1252_To_Utf8 gives it
// (one character of the Basic Multilingual Plane per byte).
const std::array<char16_t, 256>& Cp1252_Characters() {
  // Built on first use and kept for the program's life. Function-local static initialisation is
  // thread-safe, so collators on several threads can share the table.
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> characters{};
    for (int byte = 0; byte < 256; ++byte) {
      const std::string utf8 = Cp1252_To_Utf8(std::string(1, static_cast<char>(byte)));
      const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
          icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
      // One unit per byte is enough, because every byte converts to a single BMP character; byte 0
      // gives U+0000.
      characters[static_cast<std::size_t>(byte)] = unicode.charAt(0);
    }
    return characters;
  }();
  return table;
}

}  // namespace

void Text_Collator::Append_Sort_Key(std::string_view text, std::string& keys,
                                    std::u16string& scratch) const {
  const std::array<char16_t, 256>& characters = Cp1252_Characters();
  // The table lookup gives the same UTF-16 as the UTF-8 round trip in Sort_Key, so both functions
  // produce equal keys.
  scratch.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    scratch[i] = characters[static_cast<unsigned char>(text[i])];
  }
  const std::size_t start = keys.size();
  std::size_t room = text.size() * 3 + 16;
  for (;;) {
    keys.resize(start + room);
    const std::int32_t length = impl_->collator->getSortKey(
        scratch.data(), static_cast<std::int32_t>(scratch.size()),
        reinterpret_cast<std::uint8_t*>(keys.data() + start), static_cast<std::int32_t>(room));
    if (length <= static_cast<std::int32_t>(room)) {
      // Without ICU's terminating 0 byte.
      keys.resize(start + (length > 0 ? static_cast<std::size_t>(length - 1) : 0));
      return;
    }
    // ICU reported a longer key, so the next pass resizes keys to exactly that room after start.
    room = static_cast<std::size_t>(length);
  }
}

}  // namespace zz

/*
 * Writes a language id as hexadecimal keys and tries them in the language map, the more specific
 * one first. For 0x0407 it looks for "0407" and then, from the low byte, for "07".
 */
#include "mui/mui_language.h"

namespace {

// The last `digits` hexadecimal digits of value, lower case, with leading zeros.
std::wstring Hex(unsigned value, int digits) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring text(static_cast<size_t>(digits), L'0');
  // Fills from the right, taking the lowest four bits each time; places that are not needed keep a
  // zero.
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

const std::wstring* Lookup(const MuiTextMap& languages, const std::wstring& id) {
  const auto found = languages.find(id);
  return found == languages.end() ? nullptr : &found->second;
}

}  // namespace

const std::wstring* MuiChooseLanguage(const MuiTextMap& languages, uint16_t langId) {
  if (const std::wstring* name = Lookup(languages, Hex(langId, 4))) return name;
  return Lookup(languages, Hex(langId & 0xFFu, 2));
}

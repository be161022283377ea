/*
 * Compares resource ids by kind first: a number never equals a text. Texts must match in length,
 * and only a to z are folded, so accented letters stay case-sensitive.
 */
#include "platform/resource_id.h"

namespace platform {

namespace {

wchar_t AsciiUpper(wchar_t c) {
  return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

}  // namespace

bool SameResourceId(const ResourceId& a, const ResourceId& b) {
  if (a.IsNumber() || b.IsNumber()) return a.IsNumber() && b.IsNumber() && a.number == b.number;
  if (a.text.size() != b.text.size()) return false;
  for (size_t i = 0; i < a.text.size(); ++i) {
    if (AsciiUpper(a.text[i]) != AsciiUpper(b.text[i])) return false;
  }
  return true;
}

}  // namespace platform

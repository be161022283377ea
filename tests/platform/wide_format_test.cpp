// Formatting messages into the fixed message buffer.

#include "platform/wide_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t kCapacity = 4096;

std::wstring Format(const wchar_t* format, ...) {
  // One guard character past the buffer shows a write beyond it.
  static wchar_t buffer[kCapacity + 1];
  buffer[kCapacity] = L'#';
  va_list args;
  va_start(args, format);
  platform::FormatWideCut(buffer, kCapacity, format, args);
  va_end(args);
  EXPECT_EQ(buffer[kCapacity], L'#');
  return buffer;
}

TEST(FormatWideCut, FillsInTheArguments) {
  EXPECT_EQ(Format(L"%ls: %d of %u", L"Gain", -3, 500u), L"Gain: -3 of 500");
  EXPECT_EQ(Format(L"The exposure time is invalid."), L"The exposure time is invalid.");
  EXPECT_EQ(Format(nullptr), L"");
}

// Also results far beyond any buffer a formatter might try on the way: they are cut, never
// emptied.
TEST(FormatWideCut, CutsLongResultsToTheBuffer) {
  for (const size_t length :
       {kCapacity - 1, kCapacity, kCapacity + 1, 3 * kCapacity, (size_t{3} << 20) + 5}) {
    const std::wstring text(length, L'x');
    const std::wstring formatted = Format(L"%ls|", text.c_str());
    const std::wstring whole = text + L"|";
    EXPECT_EQ(formatted, whole.substr(0, kCapacity - 1)) << length;
  }
  EXPECT_EQ(Format(L"ab%2000000dz", 7), L"ab" + std::wstring(kCapacity - 3, L' '));
}

#ifndef _WIN32
// glibc refuses a narrow text that is no multibyte string in the current locale.
TEST(FormatWideCut, EmptiesWhatCannotBeFormatted) {
  EXPECT_EQ(Format(L"before %s after", "\xff\xfe"), L"");
}
#endif

}  // namespace

// Formatting messages into the fixed message buffer.

#include "mui/mui_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that a formatted message is cut to fit the buffer together with its terminator. Format
// passes its arguments on as a va_list and returns what landed in the buffer.
constexpr size_t kCapacity = 4096;

std::wstring Format(const wchar_t* format, ...) {
  // One guard character past the buffer shows a write beyond it.
  wchar_t buffer[kCapacity + 1];
  buffer[kCapacity] = L'#';
  va_list args;
  va_start(args, format);
  MuiFormatCut(buffer, kCapacity, format, args);
  va_end(args);
  EXPECT_EQ(buffer[kCapacity], L'#');
  return buffer;
}

TEST(MuiFormatCut, FillsInTheArguments) {
  EXPECT_EQ(Format(L"%ls: %d of %u", L"Gain", -3, 500u), L"Gain: -3 of 500");
  EXPECT_EQ(Format(L"The exposure time is invalid."), L"The exposure time is invalid.");
}

TEST(MuiFormatCut, CutsLongResultsToTheBuffer) {
  // With the bar added the results have 4096, 4097, 4098 and 12289 characters. Only 4095 fit
  // beside the terminator, so even the shortest loses its bar.
  for (const size_t length : {kCapacity - 1, kCapacity, kCapacity + 1, 3 * kCapacity}) {
    const std::wstring text(length, L'x');
    const std::wstring formatted = Format(L"%ls|", text.c_str());
    const std::wstring whole = text + L"|";
    EXPECT_EQ(formatted, whole.substr(0, kCapacity - 1)) << length;
  }
}

}  // namespace

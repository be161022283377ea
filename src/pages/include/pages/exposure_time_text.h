#pragma once
// The Exposure Time dialog's texts: the check of a typed exposure time in milliseconds, with the
// message that tells what is wrong with it, and the range line above the edit.
//
// The dialog runs the check on every change of the edit (a valid time moves the up-down to it, so
// the arrows continue from what was typed) and at OK, where it shows the message through
// MuiMessageBox with kExposureTextCaption, an OK button and the information icon.

#include <cstddef>
#include <cstdint>
#include <string>

namespace pages {

// The English messages; the message box translates them.
constexpr wchar_t kExposureTextEmpty[] = L"The exposure time must not be empty.";
constexpr wchar_t kExposureTextInvalid[] = L"The exposure time is invalid.";
constexpr wchar_t kExposureTextOutOfRange[] = L"The exposure time is out of range.";
constexpr wchar_t kExposureTextCaption[] = L"Error";
// The dialog reads at most this many characters of its edit.
constexpr size_t kExposureTextMaxLength = 255;
// One step of the dialog's up-down, in microseconds (its range is the camera's exposure range).
constexpr uint32_t kExposureUpDownStepUs = 1;

struct ExposureTextCheck {
  uint32_t timeUs = 0;               // the time typed, when valid
  const wchar_t* message = nullptr;  // one of the three messages; null when valid
  bool valid() const { return message == nullptr; }
};

// Reads text (null counts as empty) as a decimal number of milliseconds: optional leading blanks,
// sign, digits with an optional decimal point, optional exponent, and nothing after it, not even
// blanks. Valid when the time truncated to whole microseconds lies in the camera's range; the
// truncation is exact on the decimal typed, so that 1.001 is 1001 us.
ExposureTextCheck ValidateExposureText(const wchar_t* text);

// "Range: [0.127, 60000.000] ms" for rangeLabel "Range:" (the page passes its translation).
std::wstring ExposureRangeText(const wchar_t* rangeLabel);

}  // namespace pages

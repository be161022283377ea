#pragma once
// The pixel formats the pin offers, in the order it proposes them, and its types: one per format
// and size of the size table. Every format carries the picture of the RGB24 output: RGB24 itself
// (the default type, bottom-up), 8-bit grey as the FourCC type Y800 (its grey values, the luma
// where a step coloured the picture; top-down, as FourCC formats are) and RGB32 (the RGB24 bytes
// with a fourth byte of 0xFF, bottom-up). A type's position is its format's index times the
// number of sizes plus its size's index, so the default format's types come first.

#include <cstdint>
#include <iterator>

#include "filter/size_table.h"
#include "imaging/output_format.h"
#include "system/dshow.h"
#include "system/fourcc_subtypes.h"

struct PinFormat {
  const GUID* subtype;
  DWORD compression;  // BI_RGB, or the FourCC code
  WORD bitCount;
  imaging::OutputFormat layout;  // what the pipeline writes into the sample
};

constexpr PinFormat kPinFormats[] = {
    {&MEDIASUBTYPE_RGB24, BI_RGB, 24, imaging::OutputFormat::kBgr24},
    {&MEDIASUBTYPE_Y800, kFourCcY800, 8, imaging::OutputFormat::kGrey8TopDown},
    {&MEDIASUBTYPE_RGB32, BI_RGB, 32, imaging::OutputFormat::kBgrx32},
};
constexpr int kFormatCount = static_cast<int>(std::size(kPinFormats));
constexpr int kDefaultFormat = 0;
constexpr int kTypeCount = kFormatCount * kSizeCount;

// The index of the format of that subtype; -1 for none.
inline int FindFormat(const GUID& subtype) {
  for (int i = 0; i < kFormatCount; ++i) {
    if (*kPinFormats[i].subtype == subtype) return i;
  }
  return -1;
}

// The index of the size entry that a type of format with (width, height) asks for; -1 for none.
// An RGB height counts with its sign, and a negative one (top-down rows) matches no entry. A
// FourCC format's rows are top-down whatever the sign, which a program may give either way.
constexpr int FindFormatSize(const PinFormat& format, int32_t width, int32_t height) {
  const bool fourCc = format.compression != BI_RGB;
  if (fourCc && height < 0 && height > INT32_MIN) return FindSize(width, -height);
  return FindSize(width, height);
}

struct PinType {
  int size;
  int format;
};

constexpr int TypePosition(int size, int format) { return format * kSizeCount + size; }
// For a position from 0 to kTypeCount - 1.
constexpr PinType TypeAt(int position) { return {position % kSizeCount, position / kSizeCount}; }

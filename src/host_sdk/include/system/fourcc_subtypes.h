#pragma once
// Video subtypes named by a FourCC code that the system's headers leave out on both targets. Every
// FourCC subtype is the same GUID, {XXXXXXXX-0000-0010-8000-00AA00389B71}, with the code in its
// first field, and the bitmap header of such a type carries the code as its biCompression.

#include "system/dshow.h"

// The code of four characters as biCompression and a subtype's first field hold it: the first
// character in the lowest byte.
constexpr DWORD FourCc(char first, char second, char third, char fourth) {
  return static_cast<DWORD>(static_cast<unsigned char>(first)) |
         static_cast<DWORD>(static_cast<unsigned char>(second)) << 8 |
         static_cast<DWORD>(static_cast<unsigned char>(third)) << 16 |
         static_cast<DWORD>(static_cast<unsigned char>(fourth)) << 24;
}

constexpr GUID FourCcSubtype(DWORD code) {
  return GUID{code, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
}

// 8-bit grey, one byte per pixel, top-down rows.
constexpr DWORD kFourCcY800 = FourCc('Y', '8', '0', '0');
inline constexpr GUID MEDIASUBTYPE_Y800 = FourCcSubtype(kFourCcY800);

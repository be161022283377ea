#pragma once
// The string table resource turned into lookup maps for one language.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Keys compare character by character: case-sensitive, no normalisation. std::less<> lets a
// lookup use a plain string view without building a string.
using MuiTextMap = std::map<std::wstring, std::wstring, std::less<>>;

struct MuiTables {
  MuiTextMap languages;  // language id text ("0804", "07") -> language name ("hans", "de")
  MuiTextMap strings;    // English text -> translation in the chosen language
};

// Parses the resource bytes (UTF-16 little-endian, with or without the byte-order mark) and fills
// tables: every language the table lists, and the translations into the language of langId (which
// must not be 0). Stops at the first problem (no text, not well-formed, no root "mui", no matching
// language, out of memory) with false, keeping what was filled up to then; never reads outside
// the size bytes at data.
bool MuiBuildTables(const uint8_t* data, size_t size, uint16_t langId, MuiTables& tables) noexcept;

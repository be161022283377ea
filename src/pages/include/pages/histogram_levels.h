#pragma once
// The Histogram page's rules for the camera's level range: the page edits only the grey pair and
// writes the other three back as it read them; a marker drag keeps the pair ordered and apart, a
// typed field keeps it ordered.

#include <array>
#include <cstdint>
#include <optional>

namespace pages {

constexpr uint8_t kLevelMin = 0;
constexpr uint8_t kLevelMax = 255;
// The camera's pairs, in its order blue, green, red, grey.
constexpr int kLevelPairs = 4;
constexpr int kGreyPair = 3;

// The four low and high levels. A default one is the full range, which is also what a read
// yields when the camera does not answer (the page fills its arrays so before each read).
struct LevelRange {
  std::array<uint8_t, kLevelPairs> low{kLevelMin, kLevelMin, kLevelMin, kLevelMin};
  std::array<uint8_t, kLevelPairs> high{kLevelMax, kLevelMax, kLevelMax, kLevelMax};
};
inline bool operator==(const LevelRange& a, const LevelRange& b) {
  return a.low == b.low && a.high == b.high;
}
inline bool operator!=(const LevelRange& a, const LevelRange& b) { return !(a == b); }

// The grey pair's two ends: the Left field and left marker hold the low level, the Right ones the
// high level.
enum class LevelSide { kLeft, kRight };

// Swaps a grey pair whose low level lies above its high one; moves equal levels one apart each
// way, as far as 0 and 255 allow (100/100 -> 99/101, 0/0 -> 0/1, 255/255 -> 254/255).
LevelRange OrderAndSeparate(LevelRange levels);
// The levels after a marker is released on `level`: that end set, then ordered and separated.
LevelRange ReleaseMarker(LevelRange levels, LevelSide side, uint8_t level);
// The levels after a field is applied with `value`: clamped to 0 ... 255 into that end, then
// swapped when low > high; equal levels stay equal.
LevelRange ApplyTypedLevel(LevelRange levels, LevelSide side, uint32_t value);

// A field's text as an unsigned decimal: optional blanks around digits, nothing else; values too
// large for 32 bits give the largest. None when the text holds no number.
std::optional<uint32_t> ParseLevelText(const wchar_t* text);

}  // namespace pages

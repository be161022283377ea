/*
 * Pure rules on a LevelRange passed and returned by value, so a caller must write the result back
 * itself. Changes go through End, which picks the grey entry for a side, and then Order; a
 * released marker also gets the separation step.
 */
#include "pages/histogram_levels.h"

#include <limits>
#include <utility>

#include "pages/page_text.h"

namespace pages {
namespace {

uint8_t& End(LevelRange& levels, LevelSide side) {
  return side == LevelSide::kLeft ? levels.low[kGreyPair] : levels.high[kGreyPair];
}

void Order(LevelRange& levels) {
  if (levels.low[kGreyPair] > levels.high[kGreyPair]) {
    std::swap(levels.low[kGreyPair], levels.high[kGreyPair]);
  }
}

}  // namespace

LevelRange OrderAndSeparate(LevelRange levels) {
  Order(levels);
  uint8_t& low = levels.low[kGreyPair];
  uint8_t& high = levels.high[kGreyPair];
  // 100/100 becomes 99/101 and 1/1 becomes 0/2; at a limit one end stays put, so 255/255 becomes
  // 254/255.
  if (low == high) {
    low = low <= kLevelMin + 1 ? kLevelMin : static_cast<uint8_t>(low - 1);
    high = high >= kLevelMax - 1 ? kLevelMax : static_cast<uint8_t>(high + 1);
  }
  return levels;
}

LevelRange ReleaseMarker(LevelRange levels, LevelSide side, uint8_t level) {
  End(levels, side) = level;
  return OrderAndSeparate(levels);
}

LevelRange ApplyTypedLevel(LevelRange levels, LevelSide side, uint32_t value) {
  End(levels, side) = static_cast<uint8_t>(value > kLevelMax ? kLevelMax : value);
  Order(levels);
  return levels;
}

std::optional<uint32_t> ParseLevelText(const wchar_t* text) {
  if (text == nullptr) return std::nullopt;
  while (IsBlank(*text)) ++text;
  if (!IsDecimalDigit(*text)) return std::nullopt;
  uint64_t value = 0;
  constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
  for (; IsDecimalDigit(*text); ++text) {
    value = value * 10 + static_cast<uint64_t>(*text - L'0');
    // Capping after each digit keeps value * 10 + 9 far inside 64 bits, however long the text is.
    if (value > kLargest) value = kLargest;
  }
  while (IsBlank(*text)) ++text;
  if (*text != L'\0') return std::nullopt;
  return static_cast<uint32_t>(value);
}

}  // namespace pages

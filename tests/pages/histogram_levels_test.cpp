#include "pages/histogram_levels.h"

#include <gtest/gtest.h>

#include <optional>

#include "pages/histogram_markers.h"

namespace pages {
namespace {

// Levels as a camera might hold them: the colour pairs away from the full range, so that a change
// to any of them shows.
LevelRange CameraLevels(uint8_t greyLow, uint8_t greyHigh) {
  LevelRange levels;
  levels.low = {10, 20, 30, greyLow};
  levels.high = {200, 210, 220, greyHigh};
  return levels;
}

void ExpectColourPairsKept(const LevelRange& levels) {
  for (int pair = 0; pair < kGreyPair; ++pair) {
    EXPECT_EQ(levels.low[pair], CameraLevels(0, 0).low[pair]) << "pair " << pair;
    EXPECT_EQ(levels.high[pair], CameraLevels(0, 0).high[pair]) << "pair " << pair;
  }
}

struct ReleaseCase {
  uint8_t low, high;  // read before the release
  LevelSide side;
  uint8_t level;  // where the marker was released
  uint8_t expectedLow, expectedHigh;
};

TEST(HistogramLevels, MarkerRelease) {
  const ReleaseCase cases[] = {
      {20, 200, LevelSide::kLeft, 50, 50, 200},
      {20, 200, LevelSide::kRight, 150, 20, 150},
      // Dragged past the other marker: the roles swap.
      {20, 200, LevelSide::kLeft, 230, 200, 230},
      {20, 200, LevelSide::kRight, 5, 5, 20},
      // Released on the other marker's level: one apart each way, within 0 ... 255.
      {20, 100, LevelSide::kLeft, 100, 99, 101},
      {0, 200, LevelSide::kRight, 0, 0, 1},
      {20, 255, LevelSide::kLeft, 255, 254, 255},
      {1, 200, LevelSide::kRight, 1, 0, 2},
  };
  for (const ReleaseCase& c : cases) {
    const LevelRange result = ReleaseMarker(CameraLevels(c.low, c.high), c.side, c.level);
    EXPECT_EQ(result.low[kGreyPair], c.expectedLow) << int{c.low} << "/" << int{c.high};
    EXPECT_EQ(result.high[kGreyPair], c.expectedHigh) << int{c.low} << "/" << int{c.high};
    ExpectColourPairsKept(result);
  }
}

struct TypedCase {
  uint8_t low, high;
  LevelSide side;
  uint32_t value;
  uint8_t expectedLow, expectedHigh;
};

TEST(HistogramLevels, TypedField) {
  const TypedCase cases[] = {
      {20, 200, LevelSide::kLeft, 300, 200, 255},  // clamped to 255, then above the high level
      {20, 200, LevelSide::kRight, 300, 20, 255},
      {20, 200, LevelSide::kRight, 10, 10, 20},    // below Left: swapped
      {20, 200, LevelSide::kLeft, 200, 200, 200},  // equal values are sent as they are
      {20, 200, LevelSide::kRight, 20, 20, 20},
      {20, 200, LevelSide::kLeft, 0, 0, 200},
      {20, 200, LevelSide::kRight, 4294967295u, 20, 255},
  };
  for (const TypedCase& c : cases) {
    const LevelRange result = ApplyTypedLevel(CameraLevels(c.low, c.high), c.side, c.value);
    EXPECT_EQ(result.low[kGreyPair], c.expectedLow) << c.value;
    EXPECT_EQ(result.high[kGreyPair], c.expectedHigh) << c.value;
    ExpectColourPairsKept(result);
  }
}

TEST(HistogramLevels, DefaultsAreTheFullRangeOfEveryPair) {
  const LevelRange defaults;
  for (int pair = 0; pair < kLevelPairs; ++pair) {
    EXPECT_EQ(defaults.low[pair], 0);
    EXPECT_EQ(defaults.high[pair], 255);
  }
  EXPECT_NE(defaults, CameraLevels(0, 255));
}

TEST(HistogramLevels, FieldText) {
  const struct {
    const wchar_t* text;
    std::optional<uint32_t> value;
  } cases[] = {
      {L"0", 0u},
      {L"255", 255u},
      {L"300", 300u},
      {L" 42 ", 42u},
      {L"", std::nullopt},
      {L"  ", std::nullopt},
      {L"-1", std::nullopt},
      {L"4a", std::nullopt},
      {L"99999999999", 4294967295u},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseLevelText(c.text), c.value) << (c.text != nullptr ? c.text : L"(null)");
  }
}

// The area of a 272-dialog-unit control: 408 pixels wide, 226 high, at the control's origin.
constexpr platform::WindowRect kArea = {0, 0, 408, 226};

TEST(HistogramMarkers, LevelPositions) {
  EXPECT_EQ(LevelX(kArea, 0), 0);
  EXPECT_EQ(LevelX(kArea, 100), 160);  // 40800 / 255
  EXPECT_EQ(LevelX(kArea, 127), 203);  // 203.2 truncated
  EXPECT_EQ(LevelX(kArea, 255), 408);
  const platform::WindowRect shifted = {10, 5, 265, 100};  // 255 wide: one pixel a level
  EXPECT_EQ(LevelX(shifted, 37), 47);
}

TEST(HistogramMarkers, HitZones) {
  const std::optional<LevelRange> levels = CameraLevels(100, 200);  // markers at x 160 and 320
  const struct {
    int x, y;
    std::optional<LevelSide> hit;
  } cases[] = {
      {158, 10, LevelSide::kLeft}, {161, 10, LevelSide::kLeft}, {162, 10, std::nullopt},
      {157, 10, std::nullopt},     {318, 0, LevelSide::kRight}, {321, 225, LevelSide::kRight},
      {160, 226, std::nullopt},    {160, -1, std::nullopt},     {240, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HitMarker(kArea, levels, c.x, c.y), c.hit) << c.x << "," << c.y;
  }
  // Where the zones overlap the left marker wins; without levels read nothing is hit.
  // (markers at 160 and 161).
  EXPECT_EQ(HitMarker(kArea, CameraLevels(100, 101), 161, 10), LevelSide::kLeft);
  EXPECT_EQ(HitMarker(kArea, CameraLevels(100, 101), 162, 10), LevelSide::kRight);
  EXPECT_EQ(HitMarker(kArea, std::nullopt, 160, 10), std::nullopt);
  EXPECT_EQ(MarkerCursor(LevelSide::kRight), CursorKind::kSizeWestEast);
  EXPECT_EQ(MarkerCursor(std::nullopt), CursorKind::kArrow);
}

TEST(HistogramMarkers, ReleaseLevel) {
  const struct {
    int x;
    uint8_t level;
  } cases[] = {{0, 0}, {160, 100}, {203, 126}, {407, 254}, {408, 255}, {-30, 0}, {900, 255}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelAtX(kArea, c.x), c.level) << c.x;
  }
  EXPECT_EQ(LevelAtX({5, 0, 5, 10}, 5), 0);  // an area without width
}

}  // namespace
}  // namespace pages

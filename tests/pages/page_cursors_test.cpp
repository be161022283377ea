// The cursors of the Histogram and ROI pages' areas: each asks where the mouse is when the window
// system asks for a cursor, and shows the one of the zone found there. On Windows this moves the
// system's pointer, so these tests run apart from each other (their own program, one at a time).

#include "histogram_page_fixture.h"
#include "platform/window_cursor.h"
#include "roi_page_fixture.h"
#include "test_support/case_name.h"

namespace pages_test {
namespace {

using platform::LoadSystemCursor;
using platform::SystemCursor;

// Over a marker the cursor offers to move it sideways, before the first histogram has drawn any
// marker too; elsewhere, and where the levels cannot be read, it is the arrow.
TEST_F(HistogramPage, TheCursorOverTheMarkers) {
  OpenOn(40, 180);
  const HCURSOR sideways = LoadSystemCursor(SystemCursor::kSizeWestEast);
  const HCURSOR arrow = LoadSystemCursor(SystemCursor::kArrow);
  const int left = pages::LevelX(Drawn(), 40);
  const int right = pages::LevelX(Drawn(), 180);
  const struct {
    int x;
    HCURSOR cursor;
  } points[] = {{left, sideways},           {left - 2, sideways},  {left + 1, sideways},
                {left + 2, arrow},          {right - 2, sideways}, {right + 10, arrow},
                {(left + right) / 2, arrow}};
  for (const auto& point : points) {
    PointAt(Area(), point.x, MiddleY());
    EXPECT_EQ(ShownCursor(), point.cursor) << "x " << point.x;
  }
  camera_.FailRead("GetLevelRange");
  PointAt(Area(), left, MiddleY());
  EXPECT_EQ(ShownCursor(), arrow);
}

struct ZoneCase {
  const char* name;
  int x, y;  // camera pixels of the small frame, at scale 1
  SystemCursor cursor;
  bool moveCursor;  // the module's own instead
};

// The measuring rectangle is 100, 50, 200, 150: edges within 2 pixels, the top and bottom ones
// first; inside; the free picture; beside the picture.
const ZoneCase kZoneCases[] = {
    {"TopEdge", 150, 50, SystemCursor::kSizeNorthSouth, false},
    {"NearTheTopEdge", 150, 52, SystemCursor::kSizeNorthSouth, false},
    {"CornerIsTheTopEdge", 100, 50, SystemCursor::kSizeNorthSouth, false},
    {"BottomEdge", 150, 148, SystemCursor::kSizeNorthSouth, false},
    {"LeftEdge", 98, 100, SystemCursor::kSizeWestEast, false},
    {"RightEdge", 202, 100, SystemCursor::kSizeWestEast, false},
    {"Inside", 150, 53, SystemCursor::kArrow, true},
    {"FreePicture", 20, 20, SystemCursor::kCrossHair, false},
    {"BesideThePicture", -20, 100, SystemCursor::kArrow, false},
};

void PrintTo(const ZoneCase& c, std::ostream* out) { PrintCaseName(c, out); }

class RoiCursor : public RoiPage, public testing::WithParamInterface<ZoneCase> {};

TEST_P(RoiCursor, ShowsTheCursorOfTheZone) {
  const ZoneCase& zone = GetParam();
  OpenSmall();
  const HCURSOR expected =
      zone.moveCursor ? platform::LoadModuleCursor(IDC_MOVE_CURSOR) : LoadSystemCursor(zone.cursor);
  ASSERT_NE(expected, nullptr);
  PointAt(Area(), X(zone.x), Y(zone.y));
  EXPECT_EQ(ShownCursor(), expected);
}

INSTANTIATE_TEST_SUITE_P(Zones, RoiCursor, testing::ValuesIn(kZoneCases), CaseNameOf<ZoneCase>);

}  // namespace
}  // namespace pages_test

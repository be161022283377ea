// What the Histogram and ROI pages draw into their areas, read back from the host's headless
// window layer, which records every drawing operation (headless_ui/headless_drawing.h): the shapes,
// where they are, and the objects they were drawn with, also when the system refuses to make one.
// Windows reads the same drawings back as pixels (property_frame_win32_test.cpp).

#include <algorithm>
#include <optional>
#include <vector>

#include "headless_ui/headless_drawing.h"
#include "histogram_page_fixture.h"
#include "pages/histogram_drawing.h"
#include "pages/roi_drawing.h"
#include "platform/window_input.h"
#include "roi_page_fixture.h"

namespace pages_test {
namespace {

using platform::HeadlessShape;
using Kind = platform::HeadlessShape::Kind;

std::vector<HeadlessShape> Only(Kind kind, const std::vector<HeadlessShape>& shapes) {
  std::vector<HeadlessShape> chosen;
  std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(chosen),
               [&](const HeadlessShape& shape) { return shape.kind == kind; });
  return chosen;
}

bool IsMagentaLine(const HeadlessShape& shape) {
  return shape.kind == Kind::kLine && shape.pen.colour == pages::kMarkerMagenta;
}

class HistogramDrawing : public HistogramPage {
 protected:
  void SetUp() override {
    HistogramPage::SetUp();
    SetGrey(40, 180);
    for (int bin = 0; bin < pages::kHistogramBins; ++bin) bins_[bin] = SomeHistogram()[bin];
  }
  void Deliver() {
    DeliverHistogram();
    PumpMessages();
  }
  std::vector<HeadlessShape> Shown() const { return platform::HeadlessShownDrawing(Area()); }
  pages::HistogramPicture Expected() const {
    return pages::ComputeHistogramPicture(Drawn(), bins_, Levels(), std::nullopt);
  }
  pages::LevelRange Levels() const {
    pages::LevelRange levels;
    const FakeCamera::Settings settings = camera_.Get();
    std::copy(settings.low.begin(), settings.low.end(), levels.low.begin());
    std::copy(settings.high.begin(), settings.high.end(), levels.high.begin());
    return levels;
  }
  std::vector<int> MarkerXs() const {
    std::vector<int> xs;
    for (const HeadlessShape& shape : Shown()) {
      if (IsMagentaLine(shape)) xs.push_back(shape.points[0].x);
    }
    return xs;
  }

  pages::HistogramBins bins_{};
};

// The white picture outlined, the ticks and numbers of the scale, the area's outline, and nothing
// else: no polygon, no markers.
TEST_F(HistogramDrawing, BeforeTheFirstHistogramOnlyTheScale) {
  Open(CreateHistogramPropertyPage);
  PumpMessages();
  const std::vector<HeadlessShape> shapes = Shown();
  ASSERT_FALSE(shapes.empty()) << "the area was painted when it came into view";
  const pages::HistogramPicture expected = Expected();
  EXPECT_EQ(shapes.front().kind, Kind::kRectangle);
  EXPECT_EQ(shapes.front().rect, expected.picture);
  EXPECT_EQ(shapes.front().brush.colour, platform::kColourWhite);
  EXPECT_FALSE(shapes.front().pen.none);
  EXPECT_EQ(shapes.back().rect, expected.outline);
  EXPECT_TRUE(shapes.back().brush.none) << "the outline leaves the inside as it is";
  EXPECT_EQ(Only(Kind::kLine, shapes).size(), expected.ticks.size());
  const std::vector<HeadlessShape> texts = Only(Kind::kText, shapes);
  ASSERT_EQ(texts.size(), expected.numbers.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].text, expected.numbers[i].text);
    EXPECT_EQ(texts[i].rect, expected.numbers[i].box);
    EXPECT_EQ(texts[i].font.fontHeight, pages::kScaleFontHeight);
  }
  EXPECT_TRUE(Only(Kind::kPolygon, shapes).empty());
  EXPECT_TRUE(MarkerXs().empty());
}

TEST_F(HistogramDrawing, AHistogramIsDrawnWithItsMarkers) {
  Open(CreateHistogramPropertyPage);
  Deliver();
  const pages::HistogramPicture expected = Expected();
  const std::vector<HeadlessShape> polygons = Only(Kind::kPolygon, Shown());
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].points.size(), expected.polygon.size());
  for (size_t i = 0; i < expected.polygon.size(); ++i) {
    EXPECT_EQ(polygons[0].points[i].x, expected.polygon[i].x) << i;
    EXPECT_EQ(polygons[0].points[i].y, expected.polygon[i].y) << i;
  }
  EXPECT_EQ(polygons[0].brush.colour, pages::kHistogramGrey);
  EXPECT_TRUE(polygons[0].pen.none) << "without outline";
  EXPECT_EQ(MarkerXs(),
            (std::vector<int>{pages::LevelX(Drawn(), 40), pages::LevelX(Drawn(), 180)}));
  for (const HeadlessShape& shape : Shown()) {
    if (!IsMagentaLine(shape)) continue;
    EXPECT_EQ(shape.pen.penWidth, 1);
    EXPECT_EQ(shape.points[0].y, Drawn().bottom) << "bottom to top";
    EXPECT_EQ(shape.points[1].y, Drawn().top);
  }
}

// Only the marker moves while it is dragged; at the release it stands at its new level.
TEST_F(HistogramDrawing, ADraggedMarkerFollowsTheMouse) {
  Open(CreateHistogramPropertyPage);
  Deliver();
  const int y = MiddleY();
  SendMouse(Area(), WM_LBUTTONDOWN, pages::LevelX(Drawn(), 180), y);
  SendMouse(Area(), WM_MOUSEMOVE, 300, y);
  PumpMessages();
  EXPECT_EQ(MarkerXs(), (std::vector<int>{pages::LevelX(Drawn(), 40), 300}));
  EXPECT_TRUE(camera_.Calls().size() == 1 && camera_.Calls()[0] == "RequestHistogram");
  SendMouse(Area(), WM_LBUTTONUP, 300, y);
  PumpMessages();
  const int level = pages::LevelAtX(Drawn(), 300);
  EXPECT_EQ(MarkerXs(),
            (std::vector<int>{pages::LevelX(Drawn(), 40), pages::LevelX(Drawn(), level)}));
}

// What each refusal leaves of the picture; the fixture checks that nothing made is kept.
TEST_F(HistogramDrawing, WhatIsDrawnWhenTheSystemRefusesAnObject) {
  Open(CreateHistogramPropertyPage);
  Deliver();
  const size_t whole = Shown().size();
  struct Refusal {
    platform::GdiKind kind;
    size_t shapes;  // how many shapes are drawn
  };
  const Refusal refusals[] = {
      {platform::GdiKind::kBrush, 0},         {platform::GdiKind::kBitmap, 0},
      {platform::GdiKind::kMemoryContext, 0}, {platform::GdiKind::kPen, whole - 2},
      {platform::GdiKind::kFont, whole},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(testing::Message() << "refused kind " << static_cast<int>(refusal.kind));
    const platform::ScopedGdiRefusal refused(refusal.kind);
    RepaintNow(Area());
    EXPECT_EQ(Shown().size(), refusal.shapes);
  }
  {
    // Without the font the numbers are written in the area's own.
    const platform::ScopedGdiRefusal refused(platform::GdiKind::kFont);
    RepaintNow(Area());
    for (const HeadlessShape& text : Only(Kind::kText, Shown())) {
      EXPECT_EQ(text.font.fontHeight, 0);
    }
  }
  // Without a context to paint with, nothing is drawn, and the area still counts as painted.
  const int drawings = platform::HeadlessDrawingCount(Area());
  {
    const platform::ScopedGdiRefusal refused(platform::GdiKind::kWindowContext);
    RepaintNow(Area());
  }
  EXPECT_EQ(platform::HeadlessDrawingCount(Area()), drawings);
  EXPECT_FALSE(platform::HeadlessNeedsPaint(Area()));
}

class RoiDrawing : public RoiPage {
 protected:
  void Open() {
    OpenOn(1360, 1024, {200, 100, 600, 500}, {true, false});
    PumpMessages();
  }
  std::vector<HeadlessShape> Shown() const { return platform::HeadlessShownDrawing(Area()); }
  void ExpectPictureHatch(platform::Colour colour) const {
    const std::vector<HeadlessShape> shapes = Shown();
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(shapes[0].rect, Layout().picture);
    EXPECT_TRUE(shapes[0].brush.hatched);
    EXPECT_EQ(shapes[0].brush.hatch, platform::HatchPattern::kDiagonalCross);
    EXPECT_EQ(shapes[0].brush.colour, colour);
  }
};

// The picture hatched in the caption's colour (the area has the focus), and the measuring
// rectangle mirrored as the video is, hatched grey; both outlined black.
TEST_F(RoiDrawing, DrawsThePictureAndTheMeasuringRectangle) {
  Open();
  const std::vector<HeadlessShape> shapes = Shown();
  ASSERT_EQ(shapes.size(), 2u);
  ExpectPictureHatch(platform::SystemColourValue(platform::SystemColour::kActiveCaption));
  EXPECT_EQ(shapes[1].rect, Drawn());
  EXPECT_EQ(shapes[1].brush.hatch, platform::HatchPattern::kSquareCross);
  EXPECT_EQ(shapes[1].brush.colour, pages::kMeasuringHatchGrey);
  for (const HeadlessShape& shape : shapes) {
    EXPECT_EQ(shape.pen.colour, platform::kColourBlack);
    EXPECT_FALSE(shape.pen.none);
  }
}

TEST_F(RoiDrawing, TheFocusShowsInThePicturesHatch) {
  Open();
  platform::FocusWindow(frame_);
  ExpectPictureHatch(platform::kColourBlack);
  platform::FocusWindow(Area());
  ExpectPictureHatch(platform::SystemColourValue(platform::SystemColour::kActiveCaption));
}

// Every change is drawn at once, without waiting for a paint.
TEST_F(RoiDrawing, AChangeIsDrawnAtOnce) {
  Open();
  const int drawings = platform::HeadlessDrawingCount(Area());
  PressDialogKey(Dialog(), Area(), VK_RIGHT);
  EXPECT_EQ(platform::HeadlessDrawingCount(Area()), drawings + 1);
  EXPECT_EQ(CameraRect(), WindowRect({199, 100, 599, 500}));
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1].rect, Drawn());
}

TEST_F(RoiDrawing, NoMeasuringRectangleWhenTheCameraGivesNone) {
  camera_.FailRead("GetMeasureRect");
  Open();
  EXPECT_EQ(Shown().size(), 1u);
  ExpectPictureHatch(platform::SystemColourValue(platform::SystemColour::kActiveCaption));
}

}  // namespace
}  // namespace pages_test

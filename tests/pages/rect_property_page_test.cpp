// The ROI page on both targets: the area set up at the dialog's first message, and the measuring
// rectangle moved, resized and drawn anew with the mouse and nudged with the arrow keys, under
// every combination of the picture's flips; what it sends the camera, and what it does not.
//
// Most cases use the fixture's small frame, which the area shows at scale 1.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/window_input.h"
#include "platform/window_styles.h"
#include "roi_page_fixture.h"
#include "test_support/case_name.h"

namespace pages_test {
namespace {

TEST_F(RoiPage, SetsTheAreaUpAtTheFirstMessage) {
  OpenSmall();
  EXPECT_TRUE(platform::HasKeyboardFocus(Area()));
  EXPECT_NE(platform::WindowStyle(Area()) & platform::kStaticNotify, 0u) << "hears the mouse";
  EXPECT_EQ(Layout().scale, 1.0) << "a small frame is not enlarged";
  EXPECT_TRUE(camera_.Calls().empty());
}

// A frame larger than the area is scaled down: a move of the inside by 10 control pixels moves
// the rectangle by 10 / s camera pixels.
TEST_F(RoiPage, ALargeFrameIsShownScaled) {
  OpenOn(1360, 1024, {400, 300, 800, 600});
  const pages::RoiLayout layout = Layout();
  ASSERT_LT(layout.scale, 1.0);
  const WindowRect drawn = Drawn();
  const int x = (drawn.left + drawn.right) / 2;
  const int y = (drawn.top + drawn.bottom) / 2;
  Drag(x, y, x + 10, y);
  ASSERT_FALSE(camera_.Calls().empty());
  const int dx = static_cast<int>(10 / layout.scale);
  EXPECT_EQ(camera_.Calls().back(), RectCall({400 + dx, 300, 800 + dx, 600}));
}

// A drag sends the rectangle at every move; each case names where the press and the release are.
struct DragCase {
  const char* name;
  pages::RoiFlips flips;
  int fromX, fromY;  // camera pixels, turned into control pixels at scale 1 without flips
  int toX, toY;      // likewise; beyond the frame the mouse is held at its border
  WindowRect sent;   // the last rectangle sent
};

const DragCase kDragCases[] = {
    // Edges: one that crosses the opposite edge trades places with it.
    {"LeftEdge", {}, 100, 100, 70, 100, {70, 50, 200, 150}},
    {"LeftEdgePastTheRight", {}, 100, 100, 250, 100, {200, 50, 250, 150}},
    {"TopEdgePastTheBottom", {}, 150, 50, 150, 180, {100, 150, 200, 180}},
    {"RightEdgeClippedAtTheBorder", {}, 200, 100, 400, 100, {100, 50, 299, 150}},
    {"BottomEdgeClippedAtTheBorder", {}, 150, 150, 150, 300, {100, 50, 200, 199}},
    // Under a flip the edge drawn on the left is the camera's right one.
    {"DrawnLeftEdgeUnderHorizontalFlip", {true, false}, 100, 100, 70, 100, {100, 50, 230, 150}},
    {"DrawnTopEdgeUnderVerticalFlip", {false, true}, 150, 50, 150, 30, {100, 50, 200, 170}},
    // Moves keep the size and stop at the borders.
    {"Move", {}, 150, 100, 160, 90, {110, 40, 210, 140}},
    {"MoveAgainstTheLeftBorder", {}, 150, 100, -100, 100, {0, 50, 100, 150}},
    {"MoveAgainstTheRightBorder", {}, 150, 100, 500, 100, {199, 50, 299, 150}},
    {"MoveAgainstTheTopBorder", {}, 150, 100, 150, -100, {100, 0, 200, 100}},
    {"MoveAgainstTheBottomBorder", {}, 150, 100, 150, 400, {100, 99, 200, 199}},
    {"MoveUnderBothFlips", {true, true}, 150, 100, 160, 90, {90, 60, 190, 160}},
    // A new rectangle spans the press and the mouse.
    {"NewRectangle", {}, 20, 20, 60, 40, {20, 20, 60, 40}},
    {"NewRectangleUnderHorizontalFlip", {true, false}, 20, 20, 60, 40, {240, 20, 280, 40}},
};

void PrintTo(const DragCase& c, std::ostream* out) { PrintCaseName(c, out); }

class RoiDrag : public RoiPage, public testing::WithParamInterface<DragCase> {};

TEST_P(RoiDrag, SendsTheRectangle) {
  const DragCase& drag = GetParam();
  OpenSmall(drag.flips);
  SendMouse(Area(), WM_LBUTTONDOWN, X(drag.fromX), Y(drag.fromY));
  EXPECT_TRUE(platform::HasMouseCapture(Area()));
  SendMouse(Area(), WM_MOUSEMOVE, X(drag.toX), Y(drag.toY));
  EXPECT_EQ(camera_.Calls(), Calls{RectCall(drag.sent)}) << "sent while dragging";
  SendMouse(Area(), WM_LBUTTONUP, X(drag.toX), Y(drag.toY));
  EXPECT_FALSE(platform::HasMouseCapture(Area()));
  EXPECT_EQ(camera_.Calls(), (Calls{RectCall(drag.sent), RectCall(drag.sent)}));
  // Moves after the release are no drag.
  SendMouse(Area(), WM_MOUSEMOVE, X(drag.fromX), Y(drag.fromY));
  EXPECT_EQ(camera_.Calls().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Gestures, RoiDrag, testing::ValuesIn(kDragCases), CaseNameOf<DragCase>);

// Back on its start point, or without width or height, a new rectangle is not sent.
TEST_F(RoiPage, NewRectanglesWithoutSizeAreNotSent) {
  OpenSmall();
  Drag(X(20), Y(20), X(20), Y(80));
  Drag(X(20), Y(20), X(90), Y(20));
  SendMouse(Area(), WM_LBUTTONDOWN, X(20), Y(20));
  SendMouse(Area(), WM_LBUTTONUP, X(20), Y(20));
  EXPECT_TRUE(camera_.Calls().empty());
  EXPECT_EQ(CameraRect(), WindowRect({100, 50, 200, 150}));
}

// Without a frame size every gesture gives an empty rectangle, which is not sent.
TEST_F(RoiPage, NothingIsSentWithoutAFrameSize) {
  camera_.FailRead("GetSize");
  OpenSmall();
  const WindowRect client = platform::ClientRect(Area());
  const pages::RoiLayout noFrame = pages::LayoutRoiArea(0, 0, client.right, client.bottom);
  const WindowRect drawn = pages::CameraToControl(noFrame, CameraRect(), {});
  const int x = (drawn.left + drawn.right) / 2;
  const int y = (drawn.top + drawn.bottom) / 2;
  ASSERT_EQ(pages::HitRoiZone(noFrame, drawn, x, y), pages::RoiZone::kInside);
  Drag(x, y, x + 30, y + 30);
  PressDialogKey(Dialog(), Area(), VK_RIGHT);
  EXPECT_TRUE(camera_.Calls().empty());
}

// A press outside the picture starts nothing but takes the focus, as does one when the camera
// gives no rectangle to start from.
TEST_F(RoiPage, APressThatStartsNoDragStillTakesTheFocus) {
  OpenSmall();
  const pages::RoiLayout layout = Layout();
  ASSERT_GT(platform::ClientRect(Area()).right, layout.picture.right + 5);
  for (const bool rectReadable : {true, false}) {
    SCOPED_TRACE(rectReadable ? "outside the picture" : "no rectangle");
    camera_.FailRead("GetMeasureRect", !rectReadable);
    // Not to the dialog, which would hand the focus straight back to its control.
    platform::FocusWindow(frame_);
    ASSERT_FALSE(platform::HasKeyboardFocus(Area()));
    const int x = rectReadable ? layout.picture.right + 5 : X(150);
    Drag(x, Y(100), x - 40, Y(60));
    EXPECT_TRUE(platform::HasKeyboardFocus(Area()));
    EXPECT_FALSE(platform::HasMouseCapture(Area()));
    EXPECT_TRUE(camera_.Calls().empty());
  }
}

// An arrow key moves the drawn rectangle one pixel the way it points, whatever the flips: the
// camera's rectangle moves the other way under the flip of that axis.
TEST_F(RoiPage, ArrowKeysMoveTheDrawnRectangleTheWayTheyPoint) {
  struct Arrow {
    WPARAM key;
    int dx;
    int dy;
  };
  const Arrow arrows[] = {{VK_RIGHT, 1, 0}, {VK_LEFT, -1, 0}, {VK_DOWN, 0, 1}, {VK_UP, 0, -1}};
  for (const bool horizontal : {false, true}) {
    for (const bool vertical : {false, true}) {
      OpenSmall({horizontal, vertical});
      for (const Arrow& arrow : arrows) {
        SCOPED_TRACE(testing::Message()
                     << "flips " << horizontal << vertical << ", key " << arrow.key);
        const WindowRect before = Drawn();
        const WindowRect camera = CameraRect();
        PressDialogKey(Dialog(), Area(), arrow.key);
        const WindowRect after = Drawn();
        EXPECT_EQ(after.left - before.left, arrow.dx);
        EXPECT_EQ(after.right - before.right, arrow.dx);
        EXPECT_EQ(after.top - before.top, arrow.dy);
        EXPECT_EQ(after.bottom - before.bottom, arrow.dy);
        ASSERT_FALSE(camera_.Calls().empty()) << "the dialog manager kept the key";
        const int cameraDx = horizontal ? -arrow.dx : arrow.dx;
        const int cameraDy = vertical ? -arrow.dy : arrow.dy;
        EXPECT_EQ(camera_.Calls().back(),
                  RectCall({camera.left + cameraDx, camera.top + cameraDy, camera.right + cameraDx,
                            camera.bottom + cameraDy}));
      }
      page_->Release();
      page_ = nullptr;
    }
  }
}

// A nudge against a border stops there with the size kept; other keys and a rectangle that cannot
// be read send nothing.
TEST_F(RoiPage, NudgesStopAtTheBorders) {
  OpenOn(kFrameWidth, kFrameHeight, {0, 0, 100, 80});
  PressDialogKey(Dialog(), Area(), VK_LEFT);
  PressDialogKey(Dialog(), Area(), VK_UP);
  EXPECT_EQ(camera_.Calls(), (Calls{RectCall({0, 0, 100, 80}), RectCall({0, 0, 100, 80})}));
  camera_.ForgetCalls();
  PressDialogKey(Dialog(), Area(), VK_TAB);
  camera_.FailRead("GetMeasureRect");
  PressDialogKey(Dialog(), Area(), VK_RIGHT);
  EXPECT_TRUE(camera_.Calls().empty());
}

// Whatever the system refuses to make, the drawing releases all it made.
TEST_F(RoiPage, NothingOfADrawingIsLeftBehind) {
  OpenSmall();
  WithEachKindRefused([this] {
    RepaintNow(Area());
    Drag(X(150), Y(100), X(151), Y(100));
    PressDialogKey(Dialog(), Area(), VK_LEFT);
    platform::FocusWindow(frame_);
    platform::FocusWindow(Area());
  });
}

}  // namespace
}  // namespace pages_test

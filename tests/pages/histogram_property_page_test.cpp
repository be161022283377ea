// The Histogram page on both targets: the grey level pair shown in its fields and changed through
// them (Enter and the up-down arrows), by the three buttons and by dragging the markers with the
// mouse, the other three pairs always written back as read; histograms that arrive from the
// camera's thread, also after the page is gone; and nothing of the drawing left behind.

#include <initializer_list>
#include <string>
#include <vector>

#include "histogram_page_fixture.h"
#include "platform/window_input.h"
#include "platform/window_messages.h"
#include "platform/window_styles.h"
#include "test_support/case_name.h"
#ifndef _WIN32
#include "headless_ui/headless_windows.h"
#endif

namespace pages_test {
namespace {

TEST_F(HistogramPage, ShowsTheGreyPairAndAsksForAHistogram) {
  SetGrey(30, 200);
  platform::WindowRect before{};
  // The first read comes before the page sizes its area.
  camera_.OnRead([&] {
    if (Dialog() != nullptr && before.right == 0) before = platform::ClientRect(Area());
  });
  Open(CreateHistogramPropertyPage);
  camera_.OnRead(nullptr);
  EXPECT_EQ(Fields(), Grey(30, 200));
  EXPECT_EQ(camera_.Calls(), Calls{"RequestHistogram"});
  EXPECT_TRUE(camera_.HistogramRequested());
  const platform::WindowRect after = platform::ClientRect(Area());
  EXPECT_EQ(after.right, before.right + pages::kAreaControlExtraWidth) << "4 pixels wider";
  EXPECT_EQ(after.bottom, before.bottom);
  EXPECT_GT(Drawn().right - Drawn().left, pages::kLevelMax) << "every level has an x of its own";
  EXPECT_NE(platform::WindowStyle(Area()) & platform::kStaticNotify, 0u) << "hears the mouse";
}

TEST_F(HistogramPage, LevelsThatCannotBeReadLeaveTheFieldsEmpty) {
  camera_.FailRead("GetLevelRange");
  Open(CreateHistogramPropertyPage);
  EXPECT_EQ(Text(IDC_LEFT_LEVEL_EDIT), L"");
  EXPECT_EQ(Text(IDC_RIGHT_LEVEL_EDIT), L"");
  EXPECT_TRUE(camera_.HistogramRequested());
}

// A field is applied by Enter: clamped into 0 ... 255, swapped with the other when they cross,
// equal values kept.
struct TypedCase {
  const char* name;
  int field;
  const wchar_t* typed;
  Grey before;
  bool sent;
  Grey after;
};

const TypedCase kTypedCases[] = {
    {"TooLargeIsTheTop", IDC_LEFT_LEVEL_EDIT, L"300", {0, 255}, true, {255, 255}},
    {"LeftAboveRightSwaps", IDC_LEFT_LEVEL_EDIT, L"220", {30, 200}, true, {200, 220}},
    {"RightBelowLeftSwaps", IDC_RIGHT_LEVEL_EDIT, L"10", {30, 200}, true, {10, 30}},
    {"EqualValuesAreKept", IDC_RIGHT_LEVEL_EDIT, L"30", {30, 200}, true, {30, 30}},
    {"OnlyThreeDigitsAreTaken", IDC_RIGHT_LEVEL_EDIT, L"1234", {30, 200}, true, {30, 123}},
    {"NoNumberIsIgnored", IDC_LEFT_LEVEL_EDIT, L"ab", {30, 200}, false, {30, 200}},
};

void PrintTo(const TypedCase& c, std::ostream* out) { PrintCaseName(c, out); }

class TypedLevel : public HistogramPage, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedLevel, EnterAppliesTheField) {
  const TypedCase& typed = GetParam();
  OpenOn(typed.before.first, typed.before.second);
  TypeText(Dialog(), typed.field, typed.typed);
  PumpMessages();
  EXPECT_TRUE(camera_.Calls().empty()) << "typing alone applies nothing";
  PressDialogKey(Dialog(), Item(typed.field), VK_RETURN);
  PumpMessages();
  EXPECT_EQ(camera_.Calls(),
            typed.sent ? Calls{LevelsCall(typed.after.first, typed.after.second)} : Calls{});
  EXPECT_EQ(GreyPair(), typed.after);
  ExpectOtherPairsKept();
  if (typed.sent) {
    EXPECT_EQ(Fields(), typed.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, TypedLevel, testing::ValuesIn(kTypedCases), CaseNameOf<TypedCase>);

// An up-down arrow writes its number into the field, which is then applied; the arrows stay
// within 0 ... 255.
TEST_F(HistogramPage, UpDownArrowsApplyTheirField) {
  struct Step {
    int spin;
    bool up;
    Grey before;
    Grey after;
  };
  const Step steps[] = {
      {IDC_LEFT_LEVEL_SPIN, true, {30, 200}, {31, 200}},
      {IDC_RIGHT_LEVEL_SPIN, false, {30, 200}, {30, 199}},
      {IDC_LEFT_LEVEL_SPIN, true, {200, 200}, {200, 201}},
      {IDC_RIGHT_LEVEL_SPIN, true, {30, 255}, {30, 255}},
      {IDC_LEFT_LEVEL_SPIN, false, {0, 200}, {0, 200}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "spin " << step.spin << (step.up ? " up" : " down")
                                    << " from " << step.before.first << "/" << step.before.second);
    OpenOn(step.before.first, step.before.second);
    StepUpDown(Dialog(), step.spin, step.up);
    const Calls calls = camera_.Calls();
    ASSERT_FALSE(calls.empty());
    for (const std::string& call : calls) {
      EXPECT_EQ(call, LevelsCall(step.after.first, step.after.second));
    }
    EXPECT_EQ(Fields(), step.after);
    ExpectOtherPairsKept();
    page_->Release();
    page_ = nullptr;
  }
}

TEST_F(HistogramPage, ButtonsAskTheCamera) {
  struct Press {
    int button;
    Calls calls;
    Grey fields;
  };
  const Press presses[] = {
      {IDC_LEVEL_DEFAULTS, {"SetLevelRange 0 0 0 0 / 255 255 255 255"}, {0, 255}},
      {IDC_AUTO_LEVELS, {"RequestHistogram", "AutoLevelRange"}, {12, 240}},
      {IDC_HISTOGRAM_REFRESH, {"RequestHistogram"}, {30, 200}},
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(testing::Message() << "button " << press.button);
    OpenOn(30, 200);
    ClickControl(Dialog(), press.button);
    EXPECT_EQ(camera_.Calls(), press.calls);
    EXPECT_EQ(Fields(), press.fields);
    page_->Release();
    page_ = nullptr;
  }
}

// A marker dragged and released sets its end of the grey pair to the level under the mouse:
// past the other marker the two trade roles, on the other's level they move one apart each way,
// and a release beside the area gives the end of the range.
struct DragCase {
  const char* name;
  Grey before;
  LevelSide marker;
  int releaseLevel;  // -1 and 256: released left and right of the area
  Grey after;
};

const DragCase kDragCases[] = {
    {"WithinTheRange", {50, 200}, LevelSide::kLeft, 100, {100, 200}},
    {"LeftPastRight", {50, 100}, LevelSide::kLeft, 150, {100, 150}},
    {"RightPastLeft", {100, 200}, LevelSide::kRight, 20, {20, 100}},
    {"OntoTheOther", {50, 100}, LevelSide::kLeft, 100, {99, 101}},
    {"OntoTheOtherAtTheBottom", {0, 10}, LevelSide::kRight, -1, {0, 1}},
    {"OntoTheOtherAtTheTop", {200, 255}, LevelSide::kLeft, 256, {254, 255}},
};

void PrintTo(const DragCase& c, std::ostream* out) { PrintCaseName(c, out); }

class MarkerRelease : public HistogramPage, public testing::WithParamInterface<DragCase> {};

TEST_P(MarkerRelease, SetsTheGreyPair) {
  const DragCase& drag = GetParam();
  OpenOn(drag.before.first, drag.before.second);
  const int level = drag.marker == LevelSide::kLeft ? drag.before.first : drag.before.second;
  int releaseX = ReleaseX(drag.releaseLevel);
  if (drag.releaseLevel < 0) releaseX = Drawn().left - 10;
  if (drag.releaseLevel > pages::kLevelMax) releaseX = Drawn().right + 10;
  SendMouse(Area(), WM_LBUTTONDOWN, pages::LevelX(Drawn(), level), MiddleY());
  EXPECT_TRUE(platform::HasMouseCapture(Area()));
  SendMouse(Area(), WM_MOUSEMOVE, releaseX, MiddleY());
  EXPECT_TRUE(camera_.Calls().empty()) << "the camera hears of the drag at its end";
  SendMouse(Area(), WM_LBUTTONUP, releaseX, MiddleY());
  EXPECT_FALSE(platform::HasMouseCapture(Area()));
  EXPECT_EQ(camera_.Calls(), Calls{LevelsCall(drag.after.first, drag.after.second)});
  EXPECT_EQ(Fields(), drag.after);
  ExpectOtherPairsKept();
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerRelease, testing::ValuesIn(kDragCases),
                         CaseNameOf<DragCase>);

TEST_F(HistogramPage, APressBesideTheMarkersDragsNothing) {
  OpenOn(50, 200);
  Drag(pages::LevelX(Drawn(), 100), ReleaseX(150));
  EXPECT_TRUE(camera_.Calls().empty());
  // Nor does one where the levels cannot be read.
  camera_.FailRead("GetLevelRange");
  DragMarker(50, ReleaseX(150));
  EXPECT_TRUE(camera_.Calls().empty());
}

// Someone else taking the mouse ends the drag: the release that follows sets nothing.
TEST_F(HistogramPage, ADragEndsWhenTheCaptureIsTaken) {
  OpenOn(50, 200);
  SendMouse(Area(), WM_LBUTTONDOWN, pages::LevelX(Drawn(), 50), MiddleY());
  platform::CaptureMouse(Item(IDC_HISTOGRAM_REFRESH));
  platform::ReleaseMouseCapture();
  SendMouse(Area(), WM_LBUTTONUP, ReleaseX(150), MiddleY());
  EXPECT_TRUE(camera_.Calls().empty());
  // A new press on the other marker drags that one alone.
  DragMarker(200, ReleaseX(180));
  EXPECT_EQ(camera_.Calls(), Calls{LevelsCall(50, 180)});
}

TEST_F(HistogramPage, ArrivingHistogramRefreshesTheFields) {
  OpenOn(30, 200);
  SetGrey(60, 190);
  DeliverHistogram();
  EXPECT_EQ(Fields(), Grey(30, 200)) << "the work waits for the dialog's thread";
  PumpMessages();
  EXPECT_EQ(Fields(), Grey(60, 190));
  EXPECT_TRUE(camera_.Calls().empty());
}

// The callback finds no dialog: it posts nothing and keeps nothing (the host's leak checker sees
// what it would keep).
TEST_F(HistogramPage, HistogramAfterThePageIsGoneIsDropped) {
  for (const bool released : {false, true}) {
    SCOPED_TRACE(released ? "released" : "deactivated");
    OpenOn(30, 200);
    const HWND dialog = Dialog();
    if (released) {
      page_->Release();
      page_ = nullptr;
    } else {
      ASSERT_EQ(page_->Deactivate(), S_OK);
    }
    EXPECT_FALSE(platform::IsLiveWindow(dialog));
    DeliverHistogram();
#ifndef _WIN32
    EXPECT_EQ(platform::PendingHeadlessMessages(dialog), 0u);
#endif
    PumpMessages();
    if (page_ != nullptr) page_->Release();
    page_ = nullptr;
  }
}

// Without a histogram there are no markers to place, so drawing asks the camera nothing; once one
// has arrived, the markers are drawn where the camera's levels put them.
TEST_F(HistogramPage, DrawingReadsTheLevelsOnlyOnceThereIsAHistogram) {
  OpenOn(50, 200);
  RepaintNow(Area());
  EXPECT_EQ(camera_.Reads(), Calls{});
  DeliverHistogram();
  PumpMessages();
  camera_.ForgetCalls();
  RepaintNow(Area());
  EXPECT_EQ(camera_.Reads(), Calls{"GetLevelRange"});
}

// Whatever the system refuses to make, the drawing releases all it made.
TEST_F(HistogramPage, NothingOfADrawingIsLeftBehind) {
  OpenOn(50, 200);
  DeliverHistogram();
  PumpMessages();
  WithEachKindRefused([this] {
    RepaintNow(Area());
    SendMouse(Area(), WM_LBUTTONDOWN, pages::LevelX(Drawn(), 50), MiddleY());
    SendMouse(Area(), WM_MOUSEMOVE, ReleaseX(80), MiddleY());
    RepaintNow(Area());
    SendMouse(Area(), WM_LBUTTONUP, ReleaseX(50), MiddleY());
    PumpMessages();
  });
}

}  // namespace
}  // namespace pages_test

// The pages in the system's own property frame (OleCreatePropertyFrame), opened on an object with
// the filter's page list and on one with the pin's, as a capture program opens them: each page is
// brought up, worked through its controls with window messages, and the frame closed with OK.
// The frame is modal, so a second thread works it while the test's thread runs it.
//
// The object here stands in for the filter and its pin (FakeCamera with their page lists); the
// page classes are served as the registered module serves them.

#include "test_support/property_frame_win32.h"

#include <commctrl.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "property_frame_fixture_win32.h"
#include "resource_ids.h"
#include "test_support/exposure_frame_win32.h"

namespace pages_test {
namespace {

// The calls among calls to the named methods, in their order.
Calls CallsTo(const Calls& calls, std::initializer_list<std::string> methods) {
  Calls chosen;
  for (const std::string& call : calls) {
    for (const std::string& method : methods) {
      if (call.compare(0, method.size() + 1, method + " ") == 0) chosen.push_back(call);
    }
  }
  return chosen;
}

TEST_F(PropertyFrame, FilterShowsItsFourPagesAndTheyReachTheCamera) {
  FakeCamera filter(kFilterPages);
  WithFrame(filter, [&](FrameDriver& frame) {
    ASSERT_EQ(frame.PageCount(), 4);
    const std::wstring titles[] = {L"Belichtung", L"ROI", L"Histogram", L"Sonstiges"};
    const int shownControl[] = {IDC_AUTO_EXPOSURE, IDC_ROI_AREA, IDC_HISTOGRAM_REFRESH,
                                IDC_HORIZONTAL_FLIP};
    for (int page = 0; page < 4; ++page) {
      EXPECT_EQ(frame.PageTitle(page), titles[page]);
      ASSERT_TRUE(frame.SelectPage(page, shownControl[page])) << "page " << page;
    }
    wchar_t text[64] = L"";
    GetWindowTextW(frame.ShownControl(IDC_VERTICAL_FLIP), text, 64);
    EXPECT_EQ(std::wstring(text), L"Vertikal");

    // The Misc page is in front: a click on a check box, and the slider moved with the keyboard.
    SendMessageW(frame.ShownControl(IDC_HORIZONTAL_FLIP), BM_CLICK, 0, 0);
    const HWND slider = frame.ShownControl(IDC_FRAME_RATE_SLIDER);
    ASSERT_NE(slider, nullptr);
    SendMessageW(slider, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(slider, WM_KEYUP, VK_RIGHT, 0);
    int flip = -1;
    EXPECT_EQ(filter.GetHFlip(&flip), S_OK);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(filter.GetVFlip(&flip), S_OK);
    EXPECT_EQ(flip, 0);
    BYTE level = 0;
    EXPECT_EQ(filter.GetFrameRate(&level), S_OK);
    EXPECT_EQ(level, 1);
  });
  // The key's press and its release are two notifications, each passed on.
  EXPECT_EQ(CallsTo(filter.Calls(), {"SetHFlip", "SetVFlip", "SetFrameRate"}),
            (Calls{"SetHFlip 1", "SetFrameRate 1", "SetFrameRate 1"}));
}

// The page shows the auto-exposure rectangle from its activation until the frame closes.
TEST_F(PropertyFrame, ExposurePageFollowsAutoExposureAndTakesATypedTime) {
  FakeCamera filter(kFilterPages);
  filter.ConvergeUnderAutoExposure(40000, 250, 5);
  WithFrame(filter, [&](FrameDriver& frame) { WorkExposurePage(frame, &filter); });
  EXPECT_EQ(CallsTo(filter.Calls(), {"SetAutoExposureEnable", "SetExposureTime", "SetShowAERect"}),
            (Calls{"SetShowAERect 1", "SetAutoExposureEnable 0", "SetAutoExposureEnable 1",
                   "SetAutoExposureEnable 0", "SetExposureTime 25500", "SetShowAERect 0"}));
  ExposureCallback callback = nullptr;
  void* argument = nullptr;
  EXPECT_FALSE(filter.RegisteredCallback(callback, argument)) << "notices withdrawn";
}

TEST_F(PropertyFrame, PinShowsTheSizePage) {
  FakeCamera pin(kPinPages);
  WithFrame(pin, [&](FrameDriver& frame) {
    ASSERT_EQ(frame.PageCount(), 1);
    EXPECT_EQ(frame.PageTitle(0), L"Size");
    ASSERT_TRUE(frame.SelectPage(0, IDC_RESOLUTION));
    const HWND resolution = frame.ShownControl(IDC_RESOLUTION);
    EXPECT_EQ(SendMessageW(resolution, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(resolution, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(resolution, BM_GETCHECK, 0, 0), BST_CHECKED);
  });
  EXPECT_TRUE(pin.Calls().empty());
}

}  // namespace
}  // namespace pages_test

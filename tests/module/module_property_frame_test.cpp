// The registered test module's pages in the system's property frame, opened as a capture program
// opens them: on the filter that the system device enumerator made, and on its pin "Preview". The
// frame makes each page through the registration, so the pages, their templates and their texts
// are the module's. Each page is worked through its controls with window messages and the result
// read back through IVexlo on the same filter; the Exposure and Histogram pages need a running
// stream (auto exposure and the histogram come with frames), the other pages work on settings the
// filter keeps without one. Afterwards nothing of the module may be left alive.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <ostream>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "module_fixture.h"
#include "resource_ids.h"
#include "test_support/case_name.h"
#include "test_support/custom_areas_frame_win32.h"
#include "test_support/exposure_frame_win32.h"
#include "test_support/property_frame_win32.h"

namespace module_test {
namespace {

using pages_test::FrameDriver;
using pages_test::IsChecked;
using pages_test::SliderPosition;

constexpr LCID kEnglishLocale = 0x0409;
constexpr LCID kGermanLocale = 0x0407;
constexpr int kFrameWidth = 1360;
// A stream's first frames show it has started.
constexpr size_t kStartedFrames = 2;
// A short time, far from where auto exposure takes the simulated camera's picture: switched on,
// auto exposure has to move.
constexpr unsigned kUnsettledExposureUs = 1000;

// The filter in a graph, its pages shown in the system's frame; a stream when the case needs one.
// The stored settings the pages change are put back for the later cases of the prefix, the picture
// left plain as the graph cases want it, and once the filter is gone the module must have no
// object left.
class ModuleFrameTest : public GraphTestOn<ModuleTest> {
 protected:
  void SetUp() override {
    GraphTestOn<ModuleTest>::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(filter_->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&camera_)), S_OK);
    ASSERT_EQ(camera_->GetFrameRate(&frameRateBefore_), S_OK);
    ASSERT_EQ(camera_->GetMeasureRect(&measureRectBefore_), S_OK);
  }
  void TearDown() override {
    if (camera_ != nullptr) {
      camera_->SetFrameRate(frameRateBefore_);
      camera_->SetMeasureRect(&measureRectBefore_);
      UseThePlainPicture();
      wine_graph::Release(camera_);
    }
    graph_.reset();
    wine_graph::Release(filter_);
    auto* canUnloadNow = ExportOf<decltype(DllCanUnloadNow)>("DllCanUnloadNow");
    ASSERT_NE(canUnloadNow, nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK) << "an object of the module is still alive";
    GraphTestOn<ModuleTest>::TearDown();
  }

  void Stream() {
    ConnectDirectly();
    ASSERT_TRUE(SUCCEEDED(graph_->control->Run()));
    ASSERT_TRUE(graph_->callback.WaitFor(kStartedFrames, kPatienceMs));
  }

  // Shows the frame on object while work drives it from a second thread; closed with OK.
  void WithFrame(IUnknown* object, LCID locale, const std::function<void(FrameDriver&)>& work) {
    const pages_test::FrameOutcome outcome = pages_test::WorkFrame(object, locale, work);
    EXPECT_TRUE(outcome.shown) << "no frame showed";
    EXPECT_EQ(outcome.result, S_OK);
  }
  void WithFilterFrame(const std::function<void(FrameDriver&)>& work) {
    WithFrame(filter_, kEnglishLocale, work);
  }

  IVexlo* camera_ = nullptr;

 private:
  BYTE frameRateBefore_ = 0;
  RECT measureRectBefore_{};
};

struct Titles {
  const char* name;
  LCID locale;
  std::vector<std::wstring> pages;
};
void PrintTo(const Titles& titles, std::ostream* out) { pages_test::PrintCaseName(titles, out); }

class FilterPageTitles : public ModuleFrameTest, public ::testing::WithParamInterface<Titles> {};

// Each case is a process of its own, the first in it to load the module's strings.
INSTANTIATE_TEST_SUITE_P(
    Locales, FilterPageTitles,
    ::testing::Values(
        Titles{"English", kEnglishLocale, {L"Exposure", L"ROI", L"Histogram", L"Misc"}},
        Titles{"German", kGermanLocale, {L"Belichtung", L"ROI", L"Histogram", L"Sonstiges"}}),
    pages_test::CaseNameOf<Titles>);

TEST_P(FilterPageTitles, TheFilterShowsItsFourPagesInOrderEachActivatedOnSelection) {
  const int shownControl[] = {IDC_AUTO_EXPOSURE, IDC_ROI_AREA, IDC_HISTOGRAM_REFRESH,
                              IDC_HORIZONTAL_FLIP};
  WithFrame(filter_, GetParam().locale, [&](FrameDriver& frame) {
    ASSERT_EQ(frame.PageCount(), 4);
    for (int page = 0; page < 4; ++page) {
      EXPECT_EQ(frame.PageTitle(page), GetParam().pages[page]);
      EXPECT_TRUE(frame.SelectPage(page, shownControl[page])) << "page " << page;
    }
  });
}

TEST_F(ModuleFrameTest, MiscPageFlipsAtOnceAndStoresTheFrameRateForTheNextFilter) {
  BYTE level = 0;
  ASSERT_EQ(camera_->GetFrameRate(&level), S_OK);
  const int otherLevel = level == 0 ? 1 : 0;
  WithFilterFrame([&](FrameDriver& frame) {
    ASSERT_TRUE(frame.SelectPage(3, IDC_HORIZONTAL_FLIP));
    const HWND slider = frame.ShownControl(IDC_FRAME_RATE_SLIDER);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(SliderPosition(slider), level) << "the page opens on the filter's level";

    int flip = -1;
    SendMessageW(frame.ShownControl(IDC_HORIZONTAL_FLIP), BM_CLICK, 0, 0);
    EXPECT_EQ(camera_->GetHFlip(&flip), S_OK);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(camera_->GetVFlip(&flip), S_OK);
    EXPECT_EQ(flip, 0);
    SendMessageW(frame.ShownControl(IDC_VERTICAL_FLIP), BM_CLICK, 0, 0);
    EXPECT_EQ(camera_->GetVFlip(&flip), S_OK);
    EXPECT_EQ(flip, 1);

    const WPARAM towardsOther = otherLevel > level ? VK_RIGHT : VK_LEFT;
    SendMessageW(slider, WM_KEYDOWN, towardsOther, 0);
    SendMessageW(slider, WM_KEYUP, towardsOther, 0);
    EXPECT_EQ(SliderPosition(slider), otherLevel);
    BYTE now = 0;
    EXPECT_EQ(camera_->GetFrameRate(&now), S_OK);
    EXPECT_EQ(now, level) << "a running filter keeps its level";
  });

  // The next filter the enumerator makes starts at the stored level, and its page shows it.
  IBaseFilter* next = CaptureDevice();
  ASSERT_NE(next, nullptr);
  IVexlo* nextCamera = nullptr;
  ASSERT_EQ(next->QueryInterface(IID_IVexlo, reinterpret_cast<void**>(&nextCamera)), S_OK);
  BYTE stored = 0;
  EXPECT_EQ(nextCamera->GetFrameRate(&stored), S_OK);
  EXPECT_EQ(stored, otherLevel);
  WithFrame(next, kEnglishLocale, [&](FrameDriver& frame) {
    ASSERT_TRUE(frame.SelectPage(3, IDC_FRAME_RATE_SLIDER));
    EXPECT_EQ(SliderPosition(frame.ShownControl(IDC_FRAME_RATE_SLIDER)), otherLevel);
  });
  nextCamera->Release();
  next->Release();
}

TEST_F(ModuleFrameTest, RoiPageDrawsTheMeasuringRectangleAndArrowKeysMoveIt) {
  pages_test::PrepareRoiCase(camera_);
  WithFilterFrame([&](FrameDriver& frame) { pages_test::WorkRoiPage(frame, camera_); });
}

TEST_F(ModuleFrameTest, ExposurePageFollowsAutoExposureOfAStreamAndTakesATypedTime) {
  ASSERT_EQ(camera_->SetAutoExposureEnable(0), S_OK);
  ASSERT_EQ(camera_->SetExposureTime(kUnsettledExposureUs), S_OK);
  Stream();
  WithFilterFrame([&](FrameDriver& frame) { pages_test::WorkExposurePage(frame, camera_); });
  int autoExposure = -1;
  EXPECT_EQ(camera_->GetAutoExposureEnable(&autoExposure), S_OK);
  EXPECT_EQ(autoExposure, 0);
  unsigned timeUs = 0;
  EXPECT_EQ(camera_->GetExposureTime(&timeUs), S_OK);
  EXPECT_EQ(timeUs, pages_test::kTypedExposureTimeUs) << "the typed time outlasts the frame";
}

// The stream answers the page's request with the histogram of its next frame. The levels are no
// stored setting, and a stream starts from the full range: the case's levels are set after.
TEST_F(ModuleFrameTest, HistogramPageDrawsTheStreamsHistogramAndADragSetsTheLevels) {
  Stream();
  pages_test::PrepareHistogramCase(camera_);
  WithFilterFrame([&](FrameDriver& frame) {
    pages_test::WorkHistogramPage(frame, {camera_, nullptr, std::nullopt});
  });
}

TEST_F(ModuleFrameTest, ThePinShowsTheSizePageWithItsOneResolutionChosen) {
  IPin* pin = wine_graph::PinOf(filter_, PINDIR_OUTPUT);
  ASSERT_NE(pin, nullptr);
  WithFrame(pin, kGermanLocale, [&](FrameDriver& frame) {
    ASSERT_EQ(frame.PageCount(), 1);
    EXPECT_EQ(frame.PageTitle(0), L"Size") << "never translated";
    ASSERT_TRUE(frame.SelectPage(0, IDC_RESOLUTION));
    const HWND resolution = frame.ShownControl(IDC_RESOLUTION);
    wchar_t text[32] = L"";
    GetWindowTextW(resolution, text, 32);
    EXPECT_STREQ(text, L"1360*1024");
    EXPECT_TRUE(IsChecked(resolution));
    SendMessageW(resolution, BM_CLICK, 0, 0);
    EXPECT_TRUE(IsChecked(resolution));
  });
  int index = -1;
  int width = 0;
  int height = 0;
  EXPECT_EQ(camera_->GetSizeIndex(&index), S_OK);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(camera_->GetSize(&width, &height), S_OK);
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameHeight);
  pin->Release();
}

}  // namespace
}  // namespace module_test

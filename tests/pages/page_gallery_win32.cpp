// Shows each property page in the system's property frame, one after the other, for
// tools/page-screenshots.sh: the filter's four pages, then the pin's Size page, on a camera
// stand-in with plausible settings (the Histogram page gets the histogram of a scene of a dark
// background with a brighter object in front), and after the Exposure page its Exposure Time
// dialog. For each
// page it prints "page NAME LEFT TOP RIGHT BOTTOM" (the frame's place on the screen), for the
// dialog "dialog NAME LEFT TOP RIGHT BOTTOM TITLE" (the dialog's place and caption), and waits for
// a line on its input before it goes on; it ends with 0 once everything was shown.

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "fake_camera.h"
#include "resource_ids.h"
#include "rq5500/rq5500_page_ids.h"
#include "served_page_classes_win32.h"
#include "test_support/property_frame_win32.h"

namespace {

using pages_test::FakeCamera;
using pages_test::FrameDriver;

constexpr LCID kEnglishLocale = 0x0409;
// Time for the frame's drawing to reach the screen before it is taken.
constexpr DWORD kSettleMs = 500;
constexpr int kTitleCapacity = 128;

struct Page {
  const char* name;
  int shownControl;
  // A button of the page that opens a dialog to show as well, with that dialog's name and one of
  // its controls; none when openedBy is 0.
  int openedBy = 0;
  const char* dialogName = nullptr;
  int dialogControl = 0;
  std::function<void()> whenShown = nullptr;  // what the camera does once the page shows, if any
};

// Two humps: the background around level 60, the object around 170; each bin the fraction of the
// picture's pixels.
std::vector<double> SceneHistogram() {
  constexpr int kBins = 256;
  const auto hump = [](int level, double centre, double spread) {
    const double d = (level - centre) / spread;
    return std::exp(-0.5 * d * d);
  };
  std::vector<double> bins(kBins);
  double total = 0.0;
  for (int level = 0; level < kBins; ++level) {
    bins[level] = 0.6 * hump(level, 60.0, 18.0) + 0.4 * hump(level, 170.0, 25.0);
    total += bins[level];
  }
  for (double& bin : bins) bin /= total;
  return bins;
}

// Whether window is the screen's active window, as the system and the window's own thread see it.
bool IsActive(HWND window) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetForegroundWindow() == window &&
         GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
         thread.hwndActive == window;
}

// Makes window the foreground window, and its title bar show that: a window's bar shows whether
// it was the foreground window when its thread last activated it, and Wine activates a frame (and
// the frame again when a dialog of it closes) before it has moved the foreground there, so that
// the bar would be active or not by how the two raced.
bool Activate(HWND window) {
  const bool active = pages_test::WaitUntil([&] {
    if (!IsActive(window)) SetForegroundWindow(window);
    return IsActive(window);
  });
  if (active) SendMessageW(window, WM_NCACTIVATE, TRUE, 0);
  return active;
}

// Makes the window active, lets the screen catch up with it (its title bar too), prints where it
// is (and, for a dialog, its caption), and waits for the go-ahead; false when it did not become
// active or the input ended.
bool Offer(const char* kind, const char* name, HWND window, bool withTitle) {
  if (!Activate(window)) return false;
  RedrawWindow(window, nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(kSettleMs);
  RECT place{};
  GetWindowRect(window, &place);
  wchar_t title[kTitleCapacity] = L"";
  if (withTitle) GetWindowTextW(window, title, kTitleCapacity);
  std::printf("%s %s %ld %ld %ld %ld %ls\n", kind, name, place.left, place.top, place.right,
              place.bottom, title);
  std::fflush(stdout);
  char answer[16];
  return std::fgets(answer, sizeof answer, stdin) != nullptr;
}

// Opens the page's dialog, offers it and closes it with Cancel; false when it did not show.
bool OfferDialog(const FrameDriver& driver, const Page& page) {
  // Posted: the dialog's modal loop runs inside the click's handling on the frame's thread.
  PostMessageW(driver.ShownControl(page.openedBy), BM_CLICK, 0, 0);
  const HWND dialog = driver.WaitForDialog(page.dialogControl);
  if (dialog == nullptr) return false;
  const bool offered = Offer("dialog", page.dialogName, dialog, true);
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  return pages_test::WaitUntil([&] { return !IsWindow(dialog); }) && offered;
}

// Shows the frame on camera and offers each of its pages in turn; false when one did not show.
bool ShowPages(FakeCamera& camera, const std::vector<Page>& pages) {
  bool allShown = false;
  const pages_test::FrameOutcome outcome = pages_test::WorkFrame(
      static_cast<IVexlo*>(&camera), kEnglishLocale, [&](FrameDriver& driver) {
        const HWND frame = driver.Frame();
        SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        allShown = true;
        for (size_t index = 0; index < pages.size() && allShown; ++index) {
          const Page& page = pages[index];
          allShown = driver.SelectPage(static_cast<int>(index), page.shownControl);
          if (allShown && page.whenShown) page.whenShown();
          allShown = allShown && Offer("page", page.name, frame, false) &&
                     (page.openedBy == 0 || OfferDialog(driver, page));
        }
      });
  return SUCCEEDED(outcome.result) && outcome.shown && allShown;
}

}  // namespace

int main() {
  if (FAILED(CoInitialize(nullptr))) return 1;
  bool done = false;
  {
    pages_test::ServedPageClasses classes;
    FakeCamera filter({CLSID_RQ5500ExposurePage, CLSID_RQ5500ROIPage, CLSID_RQ5500HistogramPage,
                       CLSID_RQ5500MiscPage});
    FakeCamera::Settings settings{1, 1, 0, 1};
    settings.low[3] = 20;
    settings.high[3] = 225;
    filter.Set(settings);
    const std::vector<double> scene = SceneHistogram();
    const auto deliverScene = [&] {
      pages_test::WaitUntil([&] { return filter.HistogramRequested(); });
      filter.DeliverHistogram(scene.data());
    };
    FakeCamera::ExposureSettings exposure;
    exposure.timeUs = 33000;
    exposure.gain = 150;
    exposure.vignetting = 1;
    exposure.amount = 0.5;
    filter.SetExposure(exposure);
    FakeCamera pin({CLSID_RQ5500SizePage});
    done = classes.Served() &&
           ShowPages(filter, {{"exposure", IDC_AUTO_EXPOSURE, IDC_TIME_BUTTON,
                               "exposure-time-dialog", IDC_TIME_EDIT},
                              {"roi", IDC_ROI_AREA},
                              {"histogram", IDC_HISTOGRAM_REFRESH, 0, nullptr, 0, deliverScene},
                              {"misc", IDC_HORIZONTAL_FLIP}}) &&
           ShowPages(pin, {{"size", IDC_RESOLUTION}});
  }
  CoUninitialize();
  return done ? 0 : 1;
}

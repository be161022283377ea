// Shows each property page in the system's property frame, one after the other, for
// tools/page-screenshots.sh: the filter's four pages, then the pin's Size page, on a camera
// stand-in with plausible settings. For each page it prints "page NAME LEFT TOP RIGHT BOTTOM" (the
// frame's place on the screen) and waits for a line on its input before it goes on; it ends with 0
// once every page was shown.

#include <windows.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "fake_camera.h"
#include "filter/page_class_ids.h"
#include "property_frame_win32.h"
#include "resource_ids.h"

namespace {

using pages_test::FakeCamera;
using pages_test::FrameDriver;

constexpr LCID kEnglishLocale = 0x0409;
// Time for the frame's drawing to reach the screen before it is taken.
constexpr DWORD kSettleMs = 500;

struct Page {
  const char* name;
  int shownControl;
};

// Shows the frame on camera and offers each of its pages in turn; false when one did not show.
bool ShowPages(FakeCamera& camera, const std::vector<Page>& pages) {
  const DWORD frameThread = GetCurrentThreadId();
  bool allShown = false;
  std::thread driverThread([&] {
    FrameDriver driver(frameThread);
    if (!driver.WaitForFrame()) return;
    const HWND frame = driver.Frame();
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    allShown = true;
    for (size_t index = 0; index < pages.size() && allShown; ++index) {
      allShown = driver.SelectPage(static_cast<int>(index), pages[index].shownControl);
      RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(kSettleMs);
      RECT place{};
      GetWindowRect(frame, &place);
      std::printf("page %s %ld %ld %ld %ld\n", pages[index].name, place.left, place.top,
                  place.right, place.bottom);
      std::fflush(stdout);
      char answer[16];
      if (std::fgets(answer, sizeof answer, stdin) == nullptr) allShown = false;
    }
    driver.PressOk();
  });
  const HRESULT shown =
      pages_test::ShowPropertyFrame(static_cast<IVexlo*>(&camera), kEnglishLocale);
  driverThread.join();
  return SUCCEEDED(shown) && allShown;
}

}  // namespace

int main() {
  if (FAILED(CoInitialize(nullptr))) return 1;
  bool done = false;
  {
    pages_test::ServedPageClasses classes;
    FakeCamera filter({CLSID_RQ5500ExposurePage, CLSID_RQ5500ROIPage, CLSID_RQ5500HistogramPage,
                       CLSID_RQ5500MiscPage});
    filter.Set({1, 1, 0, 1});
    FakeCamera pin({CLSID_RQ5500SizePage});
    done = classes.Served() &&
           ShowPages(filter, {{"exposure", IDC_AUTO_EXPOSURE},
                              {"roi", IDC_ROI_AREA},
                              {"histogram", IDC_HISTOGRAM_REFRESH},
                              {"misc", IDC_HORIZONTAL_FLIP}}) &&
           ShowPages(pin, {{"size", IDC_RESOLUTION}});
  }
  CoUninitialize();
  return done ? 0 : 1;
}

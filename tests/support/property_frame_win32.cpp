#include "test_support/property_frame_win32.h"

#include <commctrl.h>
#include <prsht.h>

#include <chrono>
#include <thread>

#include "dshow_client/property_frame.h"
#include "test_support/wait_until.h"

namespace pages_test {

namespace {

// Long enough for a Wine prefix that has just started; a working frame takes a fraction.
constexpr DWORD kWaitMs = 30000;

struct Search {
  int controlId;
  HWND found;
};

BOOL CALLBACK FindShownControl(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<Search*>(search);
  if (GetDlgCtrlID(window) != wanted->controlId || !IsWindowVisible(window)) return TRUE;
  wanted->found = window;
  return FALSE;
}

bool IsShownDialog(HWND window) {
  wchar_t className[16] = L"";
  GetClassNameW(window, className, 16);
  return IsWindowVisible(window) && std::wstring(className) == L"#32770";
}

BOOL CALLBACK FindShownDialog(HWND window, LPARAM found) {
  if (!IsShownDialog(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

struct DialogSearch {
  HWND frame;
  int controlId;
  HWND found;
};

BOOL CALLBACK FindOpenedDialog(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<DialogSearch*>(search);
  if (window == wanted->frame || !IsShownDialog(window)) return TRUE;
  if (GetDlgItem(window, wanted->controlId) == nullptr) return TRUE;
  wanted->found = window;
  return FALSE;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done) {
  return test_support::WaitUntil(done, std::chrono::milliseconds(kWaitMs));
}

HRESULT ShowPropertyFrame(IUnknown* object, LCID locale) {
  return ::ShowPropertyFrame(nullptr, object, L"RQ5500", locale);
}

FrameOutcome WorkFrame(IUnknown* object, LCID locale,
                       const std::function<void(FrameDriver&)>& work) {
  return WorkFrameShownBy([&] { return ShowPropertyFrame(object, locale); }, work);
}

FrameOutcome WorkFrameShownBy(const std::function<HRESULT()>& show,
                              const std::function<void(FrameDriver&)>& work) {
  const DWORD frameThread = GetCurrentThreadId();
  FrameOutcome outcome;
  std::thread driverThread([&] {
    FrameDriver driver(frameThread);
    outcome.shown = driver.WaitForFrame();
    if (!outcome.shown) return;
    work(driver);
    driver.PressOk();
  });
  outcome.result = show();
  driverThread.join();
  return outcome;
}

int SliderPosition(HWND slider) { return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); }

bool IsChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool FrameDriver::WaitForFrame() {
  return WaitUntil([this] {
    EnumThreadWindows(frameThread_, FindShownDialog, reinterpret_cast<LPARAM>(&frame_));
    return frame_ != nullptr;
  });
}

int FrameDriver::PageCount() const {
  const auto tabs = reinterpret_cast<HWND>(SendMessageW(frame_, PSM_GETTABCONTROL, 0, 0));
  return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
}

std::wstring FrameDriver::PageTitle(int index) const {
  const auto tabs = reinterpret_cast<HWND>(SendMessageW(frame_, PSM_GETTABCONTROL, 0, 0));
  wchar_t title[128] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title;
  item.cchTextMax = 128;
  SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return title;
}

bool FrameDriver::SelectPage(int index, int controlId) {
  SendMessageW(frame_, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return WaitUntil([&] { return ShownControl(controlId) != nullptr; });
}

HWND FrameDriver::ShownControl(int controlId) const {
  Search search{controlId, nullptr};
  EnumChildWindows(frame_, FindShownControl, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void FrameDriver::PressOk() const { PostMessageW(frame_, PSM_PRESSBUTTON, PSBTN_OK, 0); }

HWND FrameDriver::WaitForDialog(int controlId) const {
  DialogSearch search{frame_, controlId, nullptr};
  WaitUntil([&] {
    EnumThreadWindows(frameThread_, FindOpenedDialog, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

}  // namespace pages_test

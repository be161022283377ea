#include <gtest/gtest.h>

#include "ui_driver.h"

namespace pages_test {

namespace {

// How soon a modal dialog's drive starts, and how often message boxes are looked for while it
// runs; the timers fire within the dialogs' own modal loops.
constexpr UINT kDriveDelayMs = 10;
constexpr UINT kMessageBoxPollMs = 20;
// The id of a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kTextCapacity = 512;

// The WithModalDialog in progress on the test's thread, where its timers run too.
struct ModalRun {
  const std::function<void(HWND)>* drive = nullptr;
  HWND dialog = nullptr;
};
ModalRun* g_modalRun = nullptr;
std::vector<SeenMessageBox> g_seenBoxes;

struct DialogSearch {
  HWND skip;
  HWND found;
};

BOOL CALLBACK FindShownDialog(HWND window, LPARAM search) {
  auto* wanted = reinterpret_cast<DialogSearch*>(search);
  wchar_t className[16] = L"";
  GetClassNameW(window, className, 16);
  if (window == wanted->skip || !IsWindowVisible(window) || std::wstring(className) != L"#32770") {
    return TRUE;
  }
  wanted->found = window;
  return FALSE;
}

// A shown top-level dialog of this thread other than skip (a modal dialog or a message box), or
// null. A modal loop shows its dialog only once its queue has run empty.
HWND ShownDialog(HWND skip) {
  DialogSearch search{skip, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindShownDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

VOID CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR, DWORD) {
  if (g_modalRun == nullptr) return;
  const HWND box = ShownDialog(g_modalRun->dialog);
  if (box == nullptr) return;
  wchar_t text[kTextCapacity] = L"";
  wchar_t caption[kTextCapacity] = L"";
  GetDlgItemTextW(box, kMessageBoxTextId, text, kTextCapacity);
  GetWindowTextW(box, caption, kTextCapacity);
  g_seenBoxes.push_back({text, caption});
  SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

VOID CALLBACK DriveModalDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  ModalRun* run = g_modalRun;
  if (run == nullptr || run->dialog != nullptr) return;
  const HWND dialog = ShownDialog(nullptr);
  if (dialog == nullptr) return;
  KillTimer(nullptr, timer);
  run->dialog = dialog;
  const UINT_PTR answering = SetTimer(nullptr, 0, kMessageBoxPollMs, AnswerMessageBox);
  (*run->drive)(dialog);
  KillTimer(nullptr, answering);
  // Ended dialogs are hidden at once.
  if (IsWindow(dialog) && IsWindowVisible(dialog)) EndDialog(dialog, -1);
}

}  // namespace

HWND MakeFrameWindow() {
  const HWND frame = CreateWindowExW(0, L"Static", L"Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return frame;
}

void DestroyFrameWindow(HWND frame) { DestroyWindow(frame); }

HWND FirstChild(HWND parent) { return GetWindow(parent, GW_CHILD); }

void ClickControl(HWND dialog, int controlId) {
  const HWND button = GetDlgItem(dialog, controlId);
  // A click activates the window it lands in, which another program on the same screen may have
  // taken the activation from meanwhile.
  SetActiveWindow(GetAncestor(button, GA_ROOT));
  SendMessageW(button, BM_CLICK, 0, 0);
}

void ScrollSlider(HWND dialog, int controlId, int position, WORD scrollCode) {
  const HWND slider = GetDlgItem(dialog, controlId);
  SendMessageW(slider, TBM_SETPOS, TRUE, position);
  const auto kept = static_cast<WORD>(SendMessageW(slider, TBM_GETPOS, 0, 0));
  const UINT message =
      (GetWindowLongW(slider, GWL_STYLE) & TBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
  SendMessageW(dialog, message, MAKEWPARAM(scrollCode, kept), reinterpret_cast<LPARAM>(slider));
}

void PressDialogKey(HWND dialog, HWND target, WPARAM key) {
  MSG pressed{target, WM_KEYDOWN, key, 0, 0, {0, 0}};
  if (!IsDialogMessageW(dialog, &pressed)) {
    TranslateMessage(&pressed);
    DispatchMessageW(&pressed);
  }
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TypeText(HWND dialog, int controlId, const wchar_t* text) {
  // Typed as keys, so that the edit keeps to its limit and its digits as it does for the user.
  const HWND edit = GetDlgItem(dialog, controlId);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, WM_CLEAR, 0, 0);
  for (; *text != L'\0'; ++text) SendMessageW(edit, WM_CHAR, *text, 0);
}

void StepUpDown(HWND dialog, int controlId, bool up) {
  // The arrow keys in the buddy edit step the control as its arrows do (UDS_ARROWKEYS).
  const auto buddy =
      reinterpret_cast<HWND>(SendMessageW(GetDlgItem(dialog, controlId), UDM_GETBUDDY, 0, 0));
  const WPARAM key = up ? VK_UP : VK_DOWN;
  SendMessageW(buddy, WM_KEYDOWN, key, 0);
  SendMessageW(buddy, WM_KEYUP, key, 0);
}

void ReleaseSlider(HWND dialog, int controlId) {
  NMHDR released{GetDlgItem(dialog, controlId), static_cast<UINT_PTR>(controlId),
                 NM_RELEASEDCAPTURE};
  SendMessageW(dialog, WM_NOTIFY, static_cast<WPARAM>(controlId),
               reinterpret_cast<LPARAM>(&released));
}

void MoveMouseOnto(HWND dialog, int controlId) {
  SendMessageW(GetDlgItem(dialog, controlId), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
}

void MoveMouseOff(HWND dialog, int controlId) {
  SendMessageW(GetDlgItem(dialog, controlId), WM_MOUSELEAVE, 0, 0);
}

uint32_t ButtonType(HWND dialog, int controlId) {
  return static_cast<uint32_t>(GetWindowLongW(GetDlgItem(dialog, controlId), GWL_STYLE)) &
         BS_TYPEMASK;
}

HWND FocusOnceActive(HWND dialog) {
  // An activated dialog gives the focus back to the control that had it when it lost it.
  SetActiveWindow(dialog);
  return GetFocus();
}

void WithModalDialog(const std::function<void()>& open,
                     const std::function<void(HWND dialog)>& drive) {
  ModalRun run;
  run.drive = &drive;
  g_modalRun = &run;
  const UINT_PTR driving = SetTimer(nullptr, 0, kDriveDelayMs, DriveModalDialog);
  open();
  KillTimer(nullptr, driving);
  g_modalRun = nullptr;
  EXPECT_NE(run.dialog, nullptr) << "no modal dialog opened";
}

std::vector<SeenMessageBox> TakeMessageBoxes() {
  std::vector<SeenMessageBox> seen;
  seen.swap(g_seenBoxes);
  return seen;
}

void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void SendMouse(HWND window, UINT message, int x, int y) {
  const HWND captured = GetCapture();
  const HWND target = captured != nullptr ? captured : window;
  POINT point{x, y};
  MapWindowPoints(window, target, &point, 1);
  const WPARAM buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
  SendMessageW(target, message, buttons,
               MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void PointAt(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  SetCursorPos(point.x, point.y);
  if (GetCapture() == nullptr) {
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
}

HCURSOR ShownCursor() { return GetCursor(); }

SIZE WindowSize(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace pages_test

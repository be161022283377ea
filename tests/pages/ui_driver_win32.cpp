#include "ui_driver.h"

namespace pages_test {

HWND MakeFrameWindow() {
  const HWND frame = CreateWindowExW(0, L"Static", L"Frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  return frame;
}

void DestroyFrameWindow(HWND frame) { DestroyWindow(frame); }

HWND FirstChild(HWND parent) { return GetWindow(parent, GW_CHILD); }

void ClickControl(HWND dialog, int controlId) {
  SendMessageW(GetDlgItem(dialog, controlId), BM_CLICK, 0, 0);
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

SIZE WindowSize(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace pages_test

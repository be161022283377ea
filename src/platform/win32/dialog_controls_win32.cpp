#include "platform/dialog_controls.h"

namespace platform {

namespace {

LRESULT SendToItem(HWND dialog, int controlId, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendDlgItemMessageW(dialog, controlId, message, wParam, lParam);
}

}  // namespace

HWND DialogItem(HWND dialog, int controlId) { return GetDlgItem(dialog, controlId); }

int ControlId(HWND control) { return GetDlgCtrlID(control); }

void SetButtonCheck(HWND dialog, int controlId, bool checked) {
  CheckDlgButton(dialog, controlId, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool IsButtonChecked(HWND dialog, int controlId) {
  return IsDlgButtonChecked(dialog, controlId) == BST_CHECKED;
}

void SetSliderRange(HWND dialog, int controlId, int minimum, int maximum, bool redraw) {
  // The 32-bit forms: TBM_SETRANGE packs both ends into 16 bits each.
  SendToItem(dialog, controlId, TBM_SETRANGEMIN, FALSE, minimum);
  SendToItem(dialog, controlId, TBM_SETRANGEMAX, redraw ? TRUE : FALSE, maximum);
}

void GetSliderRange(HWND dialog, int controlId, int& minimum, int& maximum) {
  minimum = static_cast<int>(SendToItem(dialog, controlId, TBM_GETRANGEMIN, 0, 0));
  maximum = static_cast<int>(SendToItem(dialog, controlId, TBM_GETRANGEMAX, 0, 0));
}

void SetSliderPosition(HWND dialog, int controlId, int position, bool redraw) {
  SendToItem(dialog, controlId, TBM_SETPOS, redraw ? TRUE : FALSE, position);
}

int SliderPosition(HWND dialog, int controlId) {
  return static_cast<int>(SendToItem(dialog, controlId, TBM_GETPOS, 0, 0));
}

void SetUpDownRange(HWND dialog, int controlId, int minimum, int maximum) {
  SendToItem(dialog, controlId, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void SetUpDownPosition(HWND dialog, int controlId, int position) {
  SendToItem(dialog, controlId, UDM_SETPOS32, 0, position);
}

bool UpDownPosition(HWND dialog, int controlId, int& position) {
  BOOL failed = FALSE;
  position = static_cast<int>(
      SendToItem(dialog, controlId, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  return failed == FALSE;
}

void LimitControlText(HWND dialog, int controlId, int characters) {
  SendToItem(dialog, controlId, EM_SETLIMITTEXT, static_cast<WPARAM>(characters), 0);
}

void EnableControl(HWND dialog, int controlId, bool enabled) {
  EnableWindow(GetDlgItem(dialog, controlId), enabled ? TRUE : FALSE);
}

bool IsControlEnabled(HWND dialog, int controlId) {
  return IsWindowEnabled(GetDlgItem(dialog, controlId)) != FALSE;
}

void FocusControl(HWND dialog, int controlId) { SetFocus(GetDlgItem(dialog, controlId)); }

HWND FocusedWindow() { return GetFocus(); }

}  // namespace platform

/*
 * Carries out the tests' user actions on the host by passing each one to the headless window
 * layer, which simulates it. Actions on a control first look its window up from the dialog and the
 * id, while mouse, paint and size calls take the window itself. No state is kept here between
 * calls: focus, cursor and shown message boxes are all asked of that layer.
 */
#include <gtest/gtest.h>

#include "headless_ui/headless_windows.h"
#include "platform/dialog_controls.h"
#include "platform/window_drawing.h"
#include "platform/window_styles.h"
#include "ui_driver.h"

namespace pages_test {

HWND MakeFrameWindow() {
  platform::HeadlessWindowInfo info;
  // The system's class name for dialogs.
  info.className = L"#32770";
  info.style = platform::kStylePopup | platform::kStyleVisible;
  info.rect = {0, 0, 800, 600};
  return platform::CreateHeadlessWindow(nullptr, info, L"Frame");
}

void DestroyFrameWindow(HWND frame) { platform::DestroyHeadlessWindow(frame); }

HWND FirstChild(HWND parent) {
  const auto children = platform::HeadlessChildren(parent);
  return children.empty() ? nullptr : children.front();
}

void ClickControl(HWND dialog, int controlId) {
  platform::HeadlessClickButton(platform::DialogItem(dialog, controlId));
}

void ScrollSlider(HWND dialog, int controlId, int position, WORD scrollCode) {
  platform::HeadlessScrollSlider(platform::DialogItem(dialog, controlId), position, scrollCode);
}

void PressDialogKey(HWND dialog, HWND target, WPARAM key) {
  platform::HeadlessDialogKey(dialog, target, key);
}

void PumpMessages() { platform::PumpHeadlessMessages(); }

void TypeText(HWND dialog, int controlId, const wchar_t* text) {
  platform::HeadlessTypeText(platform::DialogItem(dialog, controlId), text);
}

void StepUpDown(HWND dialog, int controlId, bool up) {
  platform::HeadlessClickUpDownArrow(platform::DialogItem(dialog, controlId), up);
}

void ReleaseSlider(HWND dialog, int controlId) {
  platform::HeadlessReleaseSlider(platform::DialogItem(dialog, controlId));
}

void MoveMouseOnto(HWND dialog, int controlId) {
  platform::HeadlessMouseMove(platform::DialogItem(dialog, controlId));
}

void MoveMouseOff(HWND dialog, int controlId) {
  platform::HeadlessMouseLeave(platform::DialogItem(dialog, controlId));
}

uint32_t ButtonType(HWND dialog, int controlId) {
  platform::HeadlessWindowInfo info;
  platform::GetHeadlessWindowInfo(platform::DialogItem(dialog, controlId), info);
  return info.style & platform::kButtonTypeMask;
}

// The focus is read as it stands, since no other program shares this simulated screen and the
// dialog needs no activating first.
HWND FocusOnceActive(HWND) { return platform::FocusedWindow(); }

void WithModalDialog(const std::function<void()>& open,
                     const std::function<void(HWND dialog)>& drive) {
  bool opened = false;
  // The driver must be in place before open runs, because the dialog is driven from within that
  // call. The lambda refers to this function's locals, so it must not stay installed after the
  // return; putting back the previous driver also lets a drive call WithModalDialog again for a
  // nested dialog.
  const platform::HeadlessModalDriver before =
      platform::SetHeadlessModalDriver([&](platform::WindowHandle dialog) {
        opened = true;
        drive(dialog);
      });
  open();
  platform::SetHeadlessModalDriver(before);
  EXPECT_TRUE(opened) << "no modal dialog opened";
}

std::vector<SeenMessageBox> TakeMessageBoxes() {
  std::vector<SeenMessageBox> seen;
  for (const platform::ShownMessageBox& box : platform::TakeShownMessageBoxes()) {
    seen.push_back({box.text, box.caption});
  }
  return seen;
}

void RepaintNow(HWND window) {
  // Marks the window for painting; the pump that follows does the painting, and delivers whatever
  // else is pending too.
  platform::InvalidateWindow(window, platform::Erase::kNothing);
  platform::PumpHeadlessMessages();
}

void SendMouse(HWND window, UINT message, int x, int y) {
  platform::HeadlessMouseMessage(window, message, x, y);
}

void PointAt(HWND window, int x, int y) { platform::HeadlessPointAt(window, x, y); }

HCURSOR ShownCursor() { return platform::HeadlessShownCursor(); }

SIZE WindowSize(HWND window) {
  platform::HeadlessWindowInfo info;
  platform::GetHeadlessWindowInfo(window, info);
  // Right and bottom lie just outside the window, so the frame's {0, 0, 800, 600} gives 800 x 600.
  return {info.rect.right - info.rect.left, info.rect.bottom - info.rect.top};
}

}  // namespace pages_test

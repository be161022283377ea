#include "platform/dialog_controls.h"
#include "platform/headless_windows.h"
#include "platform/window_styles.h"
#include "ui_driver.h"

namespace pages_test {

HWND MakeFrameWindow() {
  platform::HeadlessWindowInfo info;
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

SIZE WindowSize(HWND window) {
  platform::HeadlessWindowInfo info;
  platform::GetHeadlessWindowInfo(window, info);
  return {info.rect.right - info.rect.left, info.rect.bottom - info.rect.top};
}

}  // namespace pages_test

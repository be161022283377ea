#include "headless_ui/headless_dialog.h"

#include "headless_tree.h"
#include "platform/page_dialog.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"
#include "platform/window_styles.h"

namespace platform {

namespace {

// Horizontal dialog units are quarters of the base unit, vertical ones eighths.
constexpr int kDialogUnitsPerBaseX = 4;
constexpr int kDialogUnitsPerBaseY = 8;
// The class that the window system gives a dialog whose template names none.
constexpr const wchar_t* kDialogClassName = L"#32770";

// value * numerator / denominator rounded half away from zero, as the window system's MulDiv.
int ScaleRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

int PixelsX(int units) {
  return ScaleRounded(units, kHeadlessDialogBaseUnitX, kDialogUnitsPerBaseX);
}
int PixelsY(int units) {
  return ScaleRounded(units, kHeadlessDialogBaseUnitY, kDialogUnitsPerBaseY);
}

// The dialog made from the template under parent, its messages handed to handler from
// WM_INITDIALOG on; answer is the handler's to WM_INITDIALOG. Null when it cannot be made.
HWND CreateHandledDialog(HWND parent, int templateId, DialogMessageHandler& handler,
                         INT_PTR& answer) {
  const HWND dialog = CreateHeadlessDialogFromResource(parent, templateId);
  if (dialog == nullptr) return nullptr;
  {
    headless::Tree& tree = headless::TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::Window* made = headless::Find(tree, dialog);
    made->procedure = headless::DialogProcedure;
    made->dialogHandler = &handler;
  }
  answer = SendWindowMessage(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&handler));
  return dialog;
}

// Guarded by the tree's lock.
HeadlessModalDriver& TheModalDriver() {
  static HeadlessModalDriver driver;
  return driver;
}

// The keyboard focus to the dialog's first control that is a tab stop, shown and enabled.
void FocusFirstTabStop(HWND dialog) {
  headless::Tree& tree = headless::TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = headless::Find(tree, dialog);
  if (found == nullptr) return;
  for (const uintptr_t child : found->children) {
    const headless::Window& control = tree.windows.at(child);
    if ((control.info.style & kStyleTabStop) != 0 && control.visible && control.enabled) {
      tree.focus = child;
      return;
    }
  }
}

// Whether EndModalDialog ended the dialog, and with which result.
bool ModalEnded(HWND dialog, INT_PTR& result) {
  headless::Tree& tree = headless::TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  const headless::Window* found = headless::Find(tree, dialog);
  if (found == nullptr || !found->modalEnded) return false;
  result = found->modalResult;
  return true;
}

}  // namespace

WindowRect DialogUnitsToPixels(const DialogUnitRect& rect) {
  const int left = PixelsX(rect.x);
  const int top = PixelsY(rect.y);
  return {left, top, left + PixelsX(rect.width), top + PixelsY(rect.height)};
}

WindowHandle CreateHeadlessDialog(WindowHandle parent, const DialogTemplate& dialog) {
  HeadlessWindowInfo info;
  info.className = dialog.windowClass.IsNumber() && dialog.windowClass.number == 0
                       ? kDialogClassName
                       : ControlClassName(dialog.windowClass);
  info.style = dialog.style;
  info.exStyle = dialog.exStyle;
  info.rect = DialogUnitsToPixels(dialog.rect);
  const WindowHandle window = CreateHeadlessWindow(parent, info, dialog.caption.c_str());
  if (window == nullptr) return nullptr;
  for (const DialogControlTemplate& control : dialog.controls) {
    HeadlessWindowInfo controlInfo;
    controlInfo.className = ControlClassName(control.windowClass);
    controlInfo.controlId = control.id;
    controlInfo.style = control.style;
    controlInfo.exStyle = control.exStyle;
    controlInfo.rect = DialogUnitsToPixels(control.rect);
    // A number in place of the text names a resource (a static's icon): no text to show.
    CreateHeadlessWindow(window, controlInfo, control.text.text.c_str());
  }
  return window;
}

WindowHandle CreateHeadlessDialogFromResource(WindowHandle parent, int templateId) {
  DialogTemplate dialog;
  if (!LoadDialogTemplate(templateId, dialog)) return nullptr;
  return CreateHeadlessDialog(parent, dialog);
}

HWND CreateModelessDialog(HWND parent, int templateId, DialogMessageHandler& handler) {
  INT_PTR answer = 0;
  return CreateHandledDialog(parent, templateId, handler, answer);
}

void DestroyDialog(HWND dialog) {
  {
    headless::Tree& tree = headless::TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::Window* found = headless::Find(tree, dialog);
    if (found == nullptr) return;
    found->dialogHandler = nullptr;
  }
  DestroyHeadlessWindow(dialog);
}

bool MeasureDialog(int templateId, int& width, int& height) {
  DialogTemplate dialog;
  if (!LoadDialogTemplate(templateId, dialog)) return false;
  const WindowRect pixels = DialogUnitsToPixels(dialog.rect);
  width = pixels.right - pixels.left;
  height = pixels.bottom - pixels.top;
  return true;
}

INT_PTR RunModalDialog(HWND /*owner*/, int templateId, DialogMessageHandler& handler) {
  // A top-level window, as a modal dialog is; its owner plays no part in the headless layer.
  INT_PTR focusFirst = 0;
  const HWND dialog = CreateHandledDialog(nullptr, templateId, handler, focusFirst);
  if (dialog == nullptr) return -1;
  ShowWindowAs(dialog, SW_SHOW);
  if (focusFirst != 0) FocusFirstTabStop(dialog);
  HeadlessModalDriver driver;
  {
    headless::Tree& tree = headless::TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    driver = TheModalDriver();
  }
  INT_PTR result = -1;
  if (driver && !ModalEnded(dialog, result)) driver(dialog);
  if (!ModalEnded(dialog, result)) result = -1;
  DestroyDialog(dialog);
  return result;
}

void EndModalDialog(HWND dialog, INT_PTR result) {
  headless::Tree& tree = headless::TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  if (headless::Window* found = headless::Find(tree, dialog)) {
    found->modalEnded = true;
    found->modalResult = result;
    found->visible = false;
  }
}

HeadlessModalDriver SetHeadlessModalDriver(HeadlessModalDriver driver) {
  headless::Tree& tree = headless::TheTree();
  std::lock_guard<std::mutex> hold(tree.lock);
  TheModalDriver().swap(driver);
  return driver;
}

}  // namespace platform

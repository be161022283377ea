/*
 * Builds dialogs in the headless window tree from the module's dialog templates. A template is
 * loaded, its rectangles are turned from dialog units into pixels, and the dialog window is made
 * first so that its controls can be created under it. A modeless dialog is then tied to its
 * message handler under the tree's lock and told to initialise.
 */
#include "platform/headless_dialog.h"

#include "platform/headless_tree.h"
#include "platform/page_dialog.h"
#include "platform/window_messages.h"

namespace platform {

namespace {

// Horizontal dialog units are quarters of the base unit, vertical ones eighths.
constexpr int kDialogUnitsPerBaseX = 4;
constexpr int kDialogUnitsPerBaseY = 8;
// The class that the window system gives a dialog whose template names none.
constexpr const wchar_t* kDialogClassName = L"#32770";

// value * numerator / denominator rounded half away from zero, as the window system's MulDiv.
int ScaleRounded(int value, int numerator, int denominator) {
  // The product is taken in 64 bits so that it cannot overflow an int. Half the denominator is
  // added away from zero because division truncates: 5 * 6 / 4 is 32 / 4 = 8, and -5 gives -8.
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

}  // namespace

// Position and size are scaled separately, so equal sizes stay equal wherever they stand. With a
// base unit of 6, x 1 and width 1 each round from 1.5 to 2, giving right = 4, where scaling the
// edge at 2 would give 3.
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

// The handler is kept by address, so it must outlive the dialog or its DestroyDialog call.
HWND CreateModelessDialog(HWND parent, int templateId, DialogMessageHandler& handler) {
  const HWND dialog = CreateHeadlessDialogFromResource(parent, templateId);
  if (dialog == nullptr) return nullptr;
  {
    headless::Tree& tree = headless::TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::Window* made = headless::Find(tree, dialog);
    made->procedure = headless::DialogProcedure;
    made->dialogHandler = &handler;
  }
  // Sent once the controls exist and the handler is set, and after the lock's scope has ended: the
  // mutex is not recursive, so a handler reaching code that takes it would deadlock.
  SendWindowMessage(dialog, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&handler));
  return dialog;
}

void DestroyDialog(HWND dialog) {
  {
    headless::Tree& tree = headless::TheTree();
    std::lock_guard<std::mutex> hold(tree.lock);
    headless::Window* found = headless::Find(tree, dialog);
    if (found == nullptr) return;
    // Detached before the window is destroyed, so the record no longer points to a handler that
    // its owner may be about to free.
    found->dialogHandler = nullptr;
  }
  DestroyHeadlessWindow(dialog);
}

// Works from the template alone and creates no window; width and height stay untouched when
// loading fails.
bool MeasureDialog(int templateId, int& width, int& height) {
  DialogTemplate dialog;
  if (!LoadDialogTemplate(templateId, dialog)) return false;
  const WindowRect pixels = DialogUnitsToPixels(dialog.rect);
  width = pixels.right - pixels.left;
  height = pixels.bottom - pixels.top;
  return true;
}

}  // namespace platform

#include "own_module_win32.h"
#include "platform/module_resource.h"
#include "platform/page_dialog.h"

namespace platform {

namespace {

// The page templates hold trackbars and up-down controls, whose classes the common-controls
// library registers only when asked.
bool RegisterCommonControls() {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                     ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
  return InitCommonControlsEx(&classes) != FALSE;
}

const DLGTEMPLATE* FindTemplate(int templateId) {
  ResourceBytes bytes{};
  if (!FindModuleResource(kResourceTypeDialog, templateId, bytes)) return nullptr;
  return reinterpret_cast<const DLGTEMPLATE*>(bytes.data);
}

// The handler rides in on WM_INITDIALOG and is kept in the dialog's user slot; the messages
// before it (WM_SETFONT) and after DestroyDialog cleared the slot reach no handler. Modeless and
// modal dialogs alike.
INT_PTR CALLBACK PageDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* handler = reinterpret_cast<DialogMessageHandler*>(GetWindowLongPtrW(dialog, DWLP_USER));
  return handler != nullptr ? handler->HandleDialogMessage(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR CALLBACK MeasuringProcedure(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

HWND CreateModelessDialog(HWND parent, int templateId, DialogMessageHandler& handler) {
  const DLGTEMPLATE* dialog = FindTemplate(templateId);
  if (dialog == nullptr || !RegisterCommonControls()) return nullptr;
  return CreateDialogIndirectParamW(OwnModule(), dialog, parent, PageDialogProcedure,
                                    reinterpret_cast<LPARAM>(&handler));
}

void DestroyDialog(HWND dialog) {
  if (!IsWindow(dialog)) return;
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
  DestroyWindow(dialog);
}

bool MeasureDialog(int templateId, int& width, int& height) {
  const DLGTEMPLATE* dialog = FindTemplate(templateId);
  if (dialog == nullptr || !RegisterCommonControls()) return false;
  // A child dialog needs a parent to be made at all; the desktop serves, and it stays hidden.
  const HWND measured =
      CreateDialogIndirectParamW(OwnModule(), dialog, GetDesktopWindow(), MeasuringProcedure, 0);
  if (measured == nullptr) return false;
  RECT rect{};
  const bool measuredOk = GetWindowRect(measured, &rect) != FALSE;
  DestroyWindow(measured);
  if (!measuredOk) return false;
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
  return true;
}

INT_PTR RunModalDialog(HWND owner, int templateId, DialogMessageHandler& handler) {
  const DLGTEMPLATE* dialog = FindTemplate(templateId);
  if (dialog == nullptr || !RegisterCommonControls()) return -1;
  return DialogBoxIndirectParamW(OwnModule(), dialog, owner, PageDialogProcedure,
                                 reinterpret_cast<LPARAM>(&handler));
}

void EndModalDialog(HWND dialog, INT_PTR result) { EndDialog(dialog, result); }

}  // namespace platform

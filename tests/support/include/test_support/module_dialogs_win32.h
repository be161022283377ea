#pragma once
// Dialogs made from the templates the test program carries (the module's), as real dialogs of the
// window system, for the Windows tests: the common controls' classes registered, and a hidden
// window that owns every dialog, so that the pages' child dialogs have one to live in, as the
// property frame gives them. The dialogs handle nothing of their own.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "platform/module_resource.h"

namespace testing_support {

class ModuleDialogHost {
 public:
  ModuleDialogHost() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    if (InitCommonControlsEx(&classes) == FALSE) return;
    owner_ = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  ~ModuleDialogHost() {
    if (owner_ != nullptr) DestroyWindow(owner_);
  }
  ModuleDialogHost(const ModuleDialogHost&) = delete;
  ModuleDialogHost& operator=(const ModuleDialogHost&) = delete;

  bool Ready() const { return owner_ != nullptr; }

  // The dialog of the template, not shown yet; null when it cannot be made (GetLastError tells
  // why).
  HWND MakeDialog(int templateId) const {
    platform::ResourceBytes bytes{};
    if (!platform::FindModuleResource(platform::kResourceTypeDialog, templateId, bytes)) {
      return nullptr;
    }
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data), owner_,
                                      NoHandling, 0);
  }

 private:
  static INT_PTR CALLBACK NoHandling(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }

  HWND owner_ = nullptr;
};

}  // namespace testing_support

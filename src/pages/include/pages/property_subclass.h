#pragma once
// Custom behaviour for a dialog's control: the handling object is kept on the control as a window
// property under its kind's own name, and the control's procedure is replaced by one shared
// procedure per kind, which finds the object through that property and hands it every message.
// The object answers what it handles and passes the rest to the procedure the control had.
//
// Handler needs: static constexpr const wchar_t* kPropertyName (a fixed GUID string, one per
// kind), and LRESULT HandleMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam).
//
// The property goes when the control is destroyed; a handler that goes first calls Remove.
//
// Threads: the dialog's thread only.

#include "platform/window_subclass.h"

namespace pages {

template <typename Handler>
class PropertySubclass {
 public:
  // Routes control's messages to handler; the procedure it had, for the handler to call, or null
  // when control does not exist.
  static WNDPROC Install(HWND control, Handler& handler) {
    if (!platform::SetWindowProperty(control, Handler::kPropertyName, &handler)) return nullptr;
    return platform::ReplaceWindowProcedure(control, Procedure);
  }

  // Gives control back its previous procedure, if handler still is its handler.
  static void Remove(HWND control, const Handler& handler, WNDPROC previous) {
    if (platform::GetWindowProperty(control, Handler::kPropertyName) != &handler) return;
    platform::RemoveWindowProperty(control, Handler::kPropertyName);
    platform::ReplaceWindowProcedure(control, previous);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* handler =
        static_cast<Handler*>(platform::GetWindowProperty(control, Handler::kPropertyName));
    if (handler == nullptr) return 0;
    // The last message a window gets: the property must not outlive it.
    if (message == WM_NCDESTROY) platform::RemoveWindowProperty(control, Handler::kPropertyName);
    return handler->HandleMessage(control, message, wParam, lParam);
  }
};

}  // namespace pages

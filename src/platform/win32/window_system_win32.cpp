/*
 * Reads and writes window texts, visits descendants and shows message boxes, with WindowHandle
 * standing for HWND. A visit travels through EnumChildWindows as a pointer to a VisitRequest,
 * which VisitOne unpacks.
 */
#include <windows.h>

#include "platform/window_system.h"

namespace platform {

namespace {

HWND Native(WindowHandle window) { return reinterpret_cast<HWND>(window); }

struct VisitRequest {
  WindowVisitor visit;
  void* context;
};

BOOL CALLBACK VisitOne(HWND window, LPARAM request) {
  const auto* r = reinterpret_cast<const VisitRequest*>(request);
  r->visit(reinterpret_cast<WindowHandle>(window), r->context);
  // TRUE keeps the enumeration going; the visitor cannot stop it.
  return TRUE;
}

}  // namespace

size_t ReadWindowText(WindowHandle window, wchar_t* buffer, size_t capacity) {
  if (capacity == 0) return 0;
  // The buffer holds an empty string even if the read fails.
  buffer[0] = L'\0';
  // GetWindowTextW takes an int, so a larger capacity is capped before the cast.
  const int limit = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
  const int copied = GetWindowTextW(Native(window), buffer, limit);
  return copied > 0 ? static_cast<size_t>(copied) : 0;
}

bool WriteWindowText(WindowHandle window, const wchar_t* text) {
  return SetWindowTextW(Native(window), text) != FALSE;
}

void ForEachDescendantWindow(WindowHandle parent, WindowVisitor visit, void* context) {
  if (parent == nullptr) return;
  // May live on the stack, because EnumChildWindows returns only after the last visit.
  VisitRequest request{visit, context};
  EnumChildWindows(Native(parent), VisitOne, reinterpret_cast<LPARAM>(&request));
}

int ShowMessageBox(WindowHandle owner, const wchar_t* text, const wchar_t* caption,
                   uint32_t style) {
  return MessageBoxW(Native(owner), text, caption, style);
}

uint16_t UserInterfaceLanguage() { return GetUserDefaultUILanguage(); }

}  // namespace platform

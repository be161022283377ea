#pragma once
// An edit control that turns the Enter key into a message to another window (the page), instead
// of letting the dialog manager press the frame's default button with it.
//
// Threads: the dialog's thread only.

#include "platform/window_types.h"

class EnterKeyEdit {
 public:
  // The window-property name of this kind of handler.
  static constexpr const wchar_t* kPropertyName = L"{6F1C3A52-8B0E-4D27-A9C4-2E71B5D09F38}";

  explicit EnterKeyEdit(UINT message);
  // Lets go of the edit if it still exists.
  ~EnterKeyEdit();
  EnterKeyEdit(const EnterKeyEdit&) = delete;
  EnterKeyEdit& operator=(const EnterKeyEdit&) = delete;

  // From now on, Enter in edit sends the message to receiver. Called when the dialog is created
  // (WM_INITDIALOG); an edit attached before is let go.
  void Attach(HWND receiver, HWND edit);

  LRESULT HandleMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  void Detach();

  HWND receiver_ = nullptr;
  const UINT message_;
  WNDPROC previous_ = nullptr;
  HWND edit_ = nullptr;
};

#pragma once
// Dialogs made from the module's dialog templates, with every message from WM_INITDIALOG on handed
// to a handler object: the modeless ones that property pages live in, created hidden as a child of
// the frame's window and measured before anything is shown, and the small modal ones a page opens.
// On Windows these are the system's dialogs and controls (the common controls are initialised
// here); on the host, the headless window layer's (headless_ui/headless_windows.h).
//
// Threads: a dialog's messages reach its handler on the thread that created it, which is also the
// only one that may destroy it.

#include "platform/window_types.h"

namespace platform {

class DialogMessageHandler {
 public:
  // The dialog procedure's answer: nonzero when the message was handled.
  virtual INT_PTR HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~DialogMessageHandler() = default;
};

// Creates the module's dialog templateId as a child of parent; it receives WM_INITDIALOG before
// this returns. Hidden unless the template says otherwise. Null when the template is missing or
// the window cannot be made.
HWND CreateModelessDialog(HWND parent, int templateId, DialogMessageHandler& handler);

// Destroys the dialog and its controls. Its handler hears nothing more, not even the messages of
// the destruction itself, so a handler that is going away may call this.
void DestroyDialog(HWND dialog);

// The size in pixels of the dialog made from templateId, found by making it hidden once; false
// when it cannot be made.
bool MeasureDialog(int templateId, int& width, int& height);

// Shows the module's dialog templateId owned by owner, which takes no input meanwhile, and runs
// the dialog's messages until its handler ends it; returns the result the handler gave
// EndModalDialog, or -1 when the dialog could not be made. A WM_INITDIALOG answered nonzero puts
// the keyboard focus on the dialog's first tab stop.
INT_PTR RunModalDialog(HWND owner, int templateId, DialogMessageHandler& handler);
// Called by a modal dialog's handler: the dialog disappears at once and closes once the message
// at hand is handled; RunModalDialog returns result.
void EndModalDialog(HWND dialog, INT_PTR result);

}  // namespace platform

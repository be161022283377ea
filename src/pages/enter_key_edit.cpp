/*
 * Puts a handler in front of an edit control's window procedure, remembering the previous one.
 * Enter is sent to the receiver and goes no further; other messages pass to the previous
 * procedure. A non-null edit_ means the handler is attached.
 */
#include "pages/enter_key_edit.h"

#include "pages/property_subclass.h"
#include "platform/window_messages.h"

using EnterKeySubclass = pages::PropertySubclass<EnterKeyEdit>;

EnterKeyEdit::EnterKeyEdit(UINT message) : message_(message) {}

EnterKeyEdit::~EnterKeyEdit() { Detach(); }

void EnterKeyEdit::Attach(HWND receiver, HWND edit) {
  Detach();
  receiver_ = receiver;
  previous_ = EnterKeySubclass::Install(edit, *this);
  // A null previous procedure means nothing was installed, so Detach then has nothing to remove.
  edit_ = previous_ != nullptr ? edit : nullptr;
}

void EnterKeyEdit::Detach() {
  if (edit_ != nullptr && platform::IsLiveWindow(edit_)) {
    EnterKeySubclass::Remove(edit_, *this, previous_);
  }
  edit_ = nullptr;
  previous_ = nullptr;
}

LRESULT EnterKeyEdit::HandleMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    platform::SendWindowMessage(receiver_, message_, 0, 0);
    return 0;
  }
  const LRESULT answer = platform::CallWindowProcedure(previous_, edit, message, wParam, lParam);
  // The dialog manager asks before it handles a key itself; wanting all keys keeps Enter here.
  if (message == WM_GETDLGCODE) return answer | DLGC_WANTALLKEYS;
  // The window is going away, so its handle is forgotten and a later Detach leaves it alone.
  if (message == WM_NCDESTROY) edit_ = nullptr;
  return answer;
}

#pragma once
// What a test does to the pages' windows, on both targets alike: a frame window to put pages in,
// the user's clicks, slider moves, typing, keys and mouse, the message loop, and the modal dialogs
// and message boxes a click opens. On Windows these are the system's own messages (BM_CLICK,
// IsDialogMessage, mouse messages, a PeekMessage loop) and modal loops; on the host, the headless
// window layer's simulation of them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/property_page.h"  // SIZE and the window types

namespace pages_test {

// A shown top-level window for pages to live in, as a property frame's.
HWND MakeFrameWindow();
void DestroyFrameWindow(HWND frame);
// The first child window of parent (a page's dialog in its frame), or null.
HWND FirstChild(HWND parent);

// A click on the dialog's button with the id.
void ClickControl(HWND dialog, int controlId);
// The dialog's slider with the id put at position, then reported to the dialog with scrollCode.
void ScrollSlider(HWND dialog, int controlId, int position, WORD scrollCode);
// A key pressed in target, handled by the dialog manager of dialog.
void PressDialogKey(HWND dialog, HWND target, WPARAM key);
// Delivers the posted messages of this thread's windows, and paints what needs it, until nothing
// is left.
void PumpMessages();
// Paints the window at once, all of it.
void RepaintNow(HWND window);

// The mouse, at points of window's client area. A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN,
// WM_LBUTTONUP) goes to the window that holds the capture, or else to window.
void SendMouse(HWND window, UINT message, int x, int y);
// The mouse brought over window to (x, y), which then sets its cursor; it moves the system's
// pointer, which all programs on the screen share.
void PointAt(HWND window, int x, int y);
HCURSOR ShownCursor();

// The user selects all of the dialog's edit with the id and types text in its place, as far as the
// edit's limit and style let it; the dialog hears that it changed.
void TypeText(HWND dialog, int controlId, const wchar_t* text);
// One step of the up or down arrow of the dialog's up-down control with the id.
void StepUpDown(HWND dialog, int controlId, bool up);
// The mouse lets go of the dialog's slider with the id, after a drag or a click on it.
void ReleaseSlider(HWND dialog, int controlId);
// The mouse moves onto the dialog's control with the id, or leaves it.
void MoveMouseOnto(HWND dialog, int controlId);
void MoveMouseOff(HWND dialog, int controlId);
// The type of the dialog's button with the id: the low four bits of its style (BS_OWNERDRAW...).
uint32_t ButtonType(HWND dialog, int controlId);
// The window with the keyboard focus once the dialog is the active window: on Windows the
// dialog is activated first, since other programs on the same screen (tests run side by side) may
// have taken the activation, and with it the focus, meanwhile.
HWND FocusOnceActive(HWND dialog);

// Runs open, which opens a modal dialog, and while that dialog shows, drive on it; drive ends it
// with the dialog's own buttons. A dialog that drive leaves open is closed afterwards, and a
// dialog that never opened fails the test.
void WithModalDialog(const std::function<void()>& open,
                     const std::function<void(HWND dialog)>& drive);
// The message boxes shown since the last call, oldest first; each was answered with OK. On
// Windows only those shown while a drive of WithModalDialog runs are seen.
struct SeenMessageBox {
  std::wstring text;
  std::wstring caption;
};
std::vector<SeenMessageBox> TakeMessageBoxes();

// The size in pixels of the window (its whole rectangle).
SIZE WindowSize(HWND window);

}  // namespace pages_test

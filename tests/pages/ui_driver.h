#pragma once
// What a test does to the pages' windows, on both targets alike: a frame window to put pages in,
// the user's clicks, slider moves and keys, and the message loop. On Windows these are the
// system's own messages (BM_CLICK, IsDialogMessage, a PeekMessage loop); on the host, the headless
// window layer's simulation of them.

#include "platform/property_page.h"  // SIZE and the window types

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
// Delivers the posted messages of this thread's windows until none is left.
void PumpMessages();

// The size in pixels of the window (its whole rectangle).
SIZE WindowSize(HWND window);

}  // namespace pages_test

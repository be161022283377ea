#pragma once
// A dialog's push button that reads as a right-aligned text label until the mouse is over it: its
// two looks, the label's painting, and the one mouse-leave notice that tells when to go back to
// the label (a repaint after a change is asked for through platform/window_drawing.h). Which look
// to show when is the caller's decision; on Windows these are the system's button styles and
// painting, on the host the headless window layer records them (headless_ui/headless_windows.h).
//
// Threads: only the thread that made the button.

#include "platform/window_types.h"

namespace platform {

enum class ButtonLook {
  Label,       // owner drawn: the system paints nothing of a button, PaintButtonAsLabel does
  PushButton,  // the system's push button, painted and pressed as any other
};

// Gives the button the look, keeping the rest of its style (alignment, tab stop), and has it
// repainted.
void SetButtonLook(HWND button, ButtonLook look);

// Paints the button as its label, in answer to WM_PAINT: the dialog's face colour, and on it the
// button's text in its dialog's font, right aligned, vertically centred, on one line, with no
// mnemonic underlined.
void PaintButtonAsLabel(HWND button);

// Asks for one WM_MOUSELEAVE when the mouse next leaves the window; false when the window system
// refused.
bool TrackMouseLeave(HWND window);

}  // namespace platform

#pragma once
// The host's stand-in for the window system: a tree of windows that exist only as records
// (class, control id, text, styles, rectangle, parent, and the state of the standard controls),
// created and destroyed by the code that drives the pages or by tests
// (headless_ui/headless_dialog.h builds them from dialog templates), a log of the message boxes
// that were shown, and a queue of posted messages that tests deliver. Each window has a procedure,
// as on Windows: the standard controls' own, a dialog's that hands messages to its handler, or one
// that replaced it. Handles of destroyed windows stay invalid: every operation on them fails as it
// does on Windows.
//
// The platform's window operations (window_system.h, page_dialog.h, window_messages.h,
// window_state.h, dialog_controls.h, window_subclass.h) act on this tree on the host; the functions
// below add what only tests need: making windows directly, looking inside them, the message loop
// and the user's clicks and keys.
//
// Threads: any thread; procedures run on the thread that sends or pumps.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host_sdk/window_types_host.h"
#include "platform/window_system.h"

namespace platform {

// What a headless window is besides its text and its place in the tree.
struct HeadlessWindowInfo {
  std::wstring className;
  int controlId = 0;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  WindowRect rect;  // client area, in the parent's client coordinates
};

// Creates a window under parent (null for a top-level window); returns null when parent is
// not a live window.
WindowHandle CreateHeadlessWindow(WindowHandle parent, const HeadlessWindowInfo& info,
                                  const wchar_t* text);
// The same, for a window of which only class, control id and text matter.
WindowHandle CreateHeadlessWindow(WindowHandle parent, const wchar_t* className, int controlId,
                                  const wchar_t* text);
// What the window was created with; false for an invalid window.
bool GetHeadlessWindowInfo(WindowHandle window, HeadlessWindowInfo& out);
// The direct children of parent, in creation order; none for an invalid window.
std::vector<WindowHandle> HeadlessChildren(WindowHandle parent);
// Destroys the window and all its descendants.
void DestroyHeadlessWindow(WindowHandle window);
// The first direct child of parent with the control id, or null.
WindowHandle FindHeadlessChild(WindowHandle parent, int controlId);
// Whether the handle names a live window.
bool IsHeadlessWindow(WindowHandle window);

struct ShownMessageBox {
  WindowHandle owner;
  std::wstring text;
  std::wstring caption;
  uint32_t style;
};
// The message boxes shown since the last call, oldest first; each was answered with OK.
std::vector<ShownMessageBox> TakeShownMessageBoxes();

// The message loop: delivers posted messages, oldest first, and once none is left paints the
// windows that were invalidated or came into view (each hears WM_PAINT), until neither is left;
// returns how many posted messages were delivered. Messages of windows destroyed since they were
// posted are gone, as on Windows.
size_t PumpHeadlessMessages();
// Posted messages waiting for window.
size_t PendingHeadlessMessages(WindowHandle window);

// What a user does, and what the window system makes of it.
// A click on a button: the button takes the keyboard focus, an auto check box toggles, an auto
// radio button is checked and the other auto radio buttons of its group cleared; then the parent
// hears WM_COMMAND with BN_CLICKED. A disabled button ignores the click.
void HeadlessClickButton(WindowHandle button);
// The slider's thumb put at position (kept within the range), then reported to the parent as
// WM_HSCROLL (WM_VSCROLL for a vertical slider) with scrollCode and the position.
void HeadlessScrollSlider(WindowHandle slider, int position, WORD scrollCode);
// A key pressed in target, as the dialog manager of dialog (IsDialogMessage) handles it: a target
// that answers WM_GETDLGCODE with DLGC_WANTALLKEYS gets WM_KEYDOWN; otherwise Enter presses the
// dialog's default push button (dialog hears WM_COMMAND with its id), the arrow keys reach target
// only when it answers DLGC_WANTARROWS (the dialog manager would move the focus with them), and
// other keys go to target.
void HeadlessDialogKey(WindowHandle dialog, WindowHandle target, WPARAM key);
// The user types text into an edit in place of what it held: as many characters as its limit
// allows, and only digits into a number edit (ES_NUMBER); then its parent hears WM_COMMAND with
// EN_CHANGE.
void HeadlessTypeText(WindowHandle edit, const wchar_t* text);
// A click on an up-down control's up or down arrow: the position moves one step within the range
// (the up arrow toward the range's second end), a buddy that shows the number is rewritten, and the
// parent hears WM_VSCROLL with SB_THUMBPOSITION and the position, then with SB_ENDSCROLL.
void HeadlessClickUpDownArrow(WindowHandle upDown, bool up);
// The mouse button let go of a slider that it dragged or clicked: its parent hears WM_NOTIFY with
// NM_RELEASEDCAPTURE.
void HeadlessReleaseSlider(WindowHandle slider);
// The mouse moved over the window (WM_MOUSEMOVE; a disabled window hears nothing), or left it:
// WM_MOUSELEAVE reaches only a window that asked for it (platform::TrackMouseLeave), once per
// asking, as on Windows.
void HeadlessMouseMove(WindowHandle window);
void HeadlessMouseLeave(WindowHandle window);

// What a window painted when it last heard WM_PAINT: nothing yet, the system's painting of a
// standard control, or its text as a label (platform::PaintButtonAsLabel).
struct HeadlessPainting {
  enum class Kind { None, System, Label };
  Kind kind = Kind::None;
  std::wstring text;
};
// The window system asks the window to paint itself (WM_PAINT).
void HeadlessPaint(WindowHandle window);
HeadlessPainting LastHeadlessPainting(WindowHandle window);
// How often the window was asked to repaint (platform::InvalidateWindow).
size_t HeadlessInvalidations(WindowHandle window);

// Runs, in place of the window system's modal loop, while a modal dialog is open
// (platform::RunModalDialog), on the dialog's thread: the user's work on the dialog, which ends it
// with one of its buttons. A dialog still open when the driver returns is destroyed and its run
// answers -1, as does every modal dialog while there is no driver. Returns the driver before.
using HeadlessModalDriver = std::function<void(WindowHandle dialog)>;
HeadlessModalDriver SetHeadlessModalDriver(HeadlessModalDriver driver);

// The mouse. Points are in window's client coordinates.
// The mouse comes to rest over window at (x, y): unless a window holds the capture, window hears
// WM_SETCURSOR to set the cursor it shows there.
void HeadlessPointAt(WindowHandle window, int x, int y);
// A mouse message at (x, y) (WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP), to the window that
// holds the capture, at the point in its own coordinates, or else to window; the left button is
// held but in WM_LBUTTONUP.
void HeadlessMouseMessage(WindowHandle window, UINT message, int x, int y);
// The cursor set last (platform/window_cursor.h), or null.
HCURSOR HeadlessShownCursor();

}  // namespace platform

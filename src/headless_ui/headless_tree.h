#pragma once
// Inside the host's headless window layer: the one tree of window records that every headless
// operation reads and changes, and the queue of posted messages. Only the layer's own files
// include this.
//
// Threads: every access holds the tree's lock; window procedures are always called without it,
// since they call back into the layer.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "headless_ui/headless_drawing.h"
#include "headless_ui/headless_windows.h"
#include "platform/page_dialog.h"

namespace platform {
namespace headless {

struct Window {
  uintptr_t parent = 0;
  HeadlessWindowInfo info;  // rect and exStyle follow moves and style changes
  std::wstring text;
  std::vector<uintptr_t> children;  // in creation order
  WNDPROC procedure = nullptr;
  DialogMessageHandler* dialogHandler = nullptr;  // dialogs made by CreateModelessDialog
  std::map<std::wstring, void*> properties;
  bool enabled = true;
  bool visible = false;
  int checkState = 0;
  // Sliders and up-down controls; an up-down control starts with the system's reversed range.
  int rangeMinimum = 0;
  int rangeMaximum = 100;
  int position = 0;
  // Edits: how many characters the user may type; 0 for the system's own limit.
  int textLimit = 0;
  // Painting: what the last drawing (platform/window_drawing.h) left, how many there were, whether
  // a paint is due and how often one was asked for; what WM_PAINT of a standard control or a label
  // (platform/label_button.h) painted last, and whether a mouse-leave notice is due.
  std::vector<HeadlessShape> shown;
  int drawings = 0;
  bool needsPaint = false;
  size_t invalidations = 0;
  bool tracksMouseLeave = false;
  HeadlessPainting painting;
  // Modal dialogs: set by EndModalDialog.
  bool modalEnded = false;
  INT_PTR modalResult = 0;
};

struct PostedMessage {
  uintptr_t window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Handles are serial numbers, never reused, so a stale handle finds nothing.
struct Tree {
  std::mutex lock;
  std::map<uintptr_t, Window> windows;
  uintptr_t lastHandle = 0;
  std::vector<ShownMessageBox> shownBoxes;
  std::deque<PostedMessage> posted;
  uintptr_t focus = 0;
  uintptr_t capture = 0;
  DrawingPoint mouse{0, 0};  // on the screen
  HCURSOR cursor = nullptr;
};

Tree& TheTree();

inline uintptr_t Key(HWND window) { return reinterpret_cast<uintptr_t>(window); }
inline HWND Handle(uintptr_t key) { return reinterpret_cast<HWND>(key); }

// The record of a live window, or null; only while the lock is held.
Window* Find(Tree& tree, HWND window);

// The dialog's first control with the id, or null; only while the lock is held.
HWND FindItem(Tree& tree, HWND dialog, int controlId);

// Windows under parent, each before its own children, siblings in creation order.
void CollectDescendants(const Tree& tree, uintptr_t parent, std::vector<uintptr_t>& out);

// The procedure a window of the class starts with: the standard controls' answers to the dialog
// manager, and nothing else.
WNDPROC DefaultProcedure(const std::wstring& className);

// The procedure of the dialogs that CreateModelessDialog makes: it hands every message to the
// dialog's handler.
LRESULT DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The screen point of the client point (x, y) of window; only while the lock is held.
DrawingPoint ClientToScreen(Tree& tree, uintptr_t window, DrawingPoint point);

// Gives window (a live one) the keyboard focus: the window losing it hears WM_KILLFOCUS, then
// window hears WM_SETFOCUS, as on Windows. Called without the lock.
void MoveFocus(HWND window);

// Whether a class is one of the standard controls, in the window system's spelling.
bool IsClass(const Window& window, const wchar_t* className);

// Keeps what the window painted for WM_PAINT, with its text as it is now.
void RecordPainting(HWND window, HeadlessPainting::Kind kind);

}  // namespace headless
}  // namespace platform

#pragma once
// Dialogs of the host's headless window layer, built from dialog templates as the window system
// builds them: one window for the dialog and one child for each control, in template order, with
// the template's classes, ids, texts and styles, and rectangles turned from dialog units into
// pixels with the base units the module's font has on Windows.

#include "headless_ui/headless_windows.h"
#include "platform/dialog_template.h"

namespace platform {

// Base units of the 8-point "MS Shell Dlg" font at 96 dots per inch on Windows (average character
// width and height in pixels), so that the pages meet on the host the pixel sizes they meet there.
constexpr int kHeadlessDialogBaseUnitX = 6;
constexpr int kHeadlessDialogBaseUnitY = 13;

// Turns a rectangle in dialog units into pixels with the base units above as the dialog manager
// places a control: position and size each scaled and rounded on their own.
WindowRect DialogUnitsToPixels(const DialogUnitRect& rect);

// Creates the dialog under parent (null for a top-level dialog); the dialog window's rectangle is
// its client area. Null when parent is not a live window.
WindowHandle CreateHeadlessDialog(WindowHandle parent, const DialogTemplate& dialog);
// The same for the module's dialog resource with the id; null when there is none.
WindowHandle CreateHeadlessDialogFromResource(WindowHandle parent, int templateId);

}  // namespace platform

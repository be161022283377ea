#pragma once
// The controls of a dialog, found by their ids: check boxes and radio buttons, sliders (trackbars),
// up-down controls, edits' limits, and what every control has (enabled state, keyboard focus).
// Texts are read and written with platform/window_system.h.
//
// Threads: only the thread that made the dialog.

#include "platform/window_types.h"

namespace platform {

// The dialog's control with the id, or null.
HWND DialogItem(HWND dialog, int controlId);
// The control's id; 0 for a window that does not exist.
int ControlId(HWND control);

void SetButtonCheck(HWND dialog, int controlId, bool checked);
bool IsButtonChecked(HWND dialog, int controlId);

// A slider's range and thumb; redraw false leaves the painting to a later change.
void SetSliderRange(HWND dialog, int controlId, int minimum, int maximum, bool redraw);
void GetSliderRange(HWND dialog, int controlId, int& minimum, int& maximum);
// Set into the range.
void SetSliderPosition(HWND dialog, int controlId, int position, bool redraw);
int SliderPosition(HWND dialog, int controlId);

// An up-down control's range and position; one that sets its buddy's number writes the position
// into the buddy's text.
void SetUpDownRange(HWND dialog, int controlId, int minimum, int maximum);
void SetUpDownPosition(HWND dialog, int controlId, int position);
// The position, taken from the buddy's text when the control sets its buddy's number; false when
// that text is no number within the range (the position then is the nearest valid one).
bool UpDownPosition(HWND dialog, int controlId, int& position);

// How many characters the user may type into an edit (texts the program sets are not cut).
void LimitControlText(HWND dialog, int controlId, int characters);

void EnableControl(HWND dialog, int controlId, bool enabled);
bool IsControlEnabled(HWND dialog, int controlId);

// Gives the control the keyboard focus.
void FocusControl(HWND dialog, int controlId);
// The window with the keyboard focus, or null.
HWND FocusedWindow();

}  // namespace platform

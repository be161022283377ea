#pragma once
// The system's property frame on one object, as capture programs open a filter's or a pin's
// settings: the pages that the object's ISpecifyPropertyPages lists, made by COM from their
// registration (Windows).
//
// Threads: a thread with COM in a single-threaded apartment and a message loop; the frame is modal
// and runs its own loop on that thread.

#include <objbase.h>
#include <windows.h>

// Shows the frame on object with the pages it lists, owned by owner (which it disables while it
// is open; null for none), with caption in its title, in the locale's language; returns when the
// frame is closed. E_NOINTERFACE when the object lists no pages.
HRESULT ShowPropertyFrame(HWND owner, IUnknown* object, const wchar_t* caption, LCID locale);

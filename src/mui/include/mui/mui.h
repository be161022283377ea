#pragma once
// Localised texts: every English text of the pages is looked up, whole and exactly, in the string
// table that the module carries (resources/mui.xml) and replaced by its translation into the
// user's language; whatever has no translation stays English. The table is read once per process,
// at the first call of any operation, in the language of that call's id (0 for the user's
// interface language); later ids change nothing. Called only from the pages' window thread.

#include <cstdint>

#include "platform/window_system.h"

// Base of the objects that translate: carries the language id they pass to every operation.
class CMuiLangID {
 public:
  uint16_t LangId = 0;  // a window-system language id; 0 is the user's interface language
};

// Reads the table once per process; later calls return at once.
void MuiLoad(uint16_t langId);

// Replaces the text of every descendant window of window (and, when includeSelf is nonzero, of
// window itself first) that has a translation. Empty texts and texts without one are left alone.
void MuiTranslateDialog(uint16_t langId, platform::WindowHandle window, int includeSelf);

// The translation of text, or null. Valid as long as the module is loaded.
const wchar_t* MuiFind(uint16_t langId, const wchar_t* text);

// The translation of text, or text itself.
const wchar_t* MuiText(uint16_t langId, const wchar_t* text);

// Shows a message box owned by owner whose text is the translated format filled with the further
// arguments (printf rules for wide text; cut to 4095 characters). Caption and style are used as
// given.
void MuiMessageBox(uint16_t langId, platform::WindowHandle owner, const wchar_t* format,
                   const wchar_t* caption, uint32_t style, ...);

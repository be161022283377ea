// The style constants of the platform layer carry the window system's values.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "platform/window_styles.h"

namespace {

using namespace platform;

// Checked at compile time: a constant that differs from the Windows header stops the build, and no
// test has to run.
static_assert(kStylePopup == WS_POPUP && kStyleChild == WS_CHILD && kStyleVisible == WS_VISIBLE);
static_assert(kStyleCaption == WS_CAPTION && kStyleBorder == WS_BORDER);
static_assert(kStyleSystemMenu == WS_SYSMENU && kStyleGroup == WS_GROUP);
static_assert(kStyleTabStop == WS_TABSTOP);
static_assert(kDialogSetFont == DS_SETFONT && kDialogModalFrame == DS_MODALFRAME);
// DS_SHELLFONT combines DS_SETFONT and DS_FIXEDSYS, so masking with it covers two bits and both
// must be set to match.
static_assert(kDialogShellFont == DS_SHELLFONT);
// The type masks here and for statics matter as much as the types: BS_PUSHBUTTON and SS_LEFT are
// both 0 and can be recognised only by comparing the whole masked field.
static_assert(kButtonTypeMask == BS_TYPEMASK && kButtonPush == BS_PUSHBUTTON);
static_assert(kButtonDefaultPush == BS_DEFPUSHBUTTON && kButtonAutoCheckBox == BS_AUTOCHECKBOX);
static_assert(kButtonGroupBox == BS_GROUPBOX && kButtonAutoRadio == BS_AUTORADIOBUTTON);
static_assert(kButtonOwnerDraw == BS_OWNERDRAW && kButtonRight == BS_RIGHT);
static_assert(kStaticTypeMask == SS_TYPEMASK && kStaticLeft == SS_LEFT);
static_assert(kStaticCenter == SS_CENTER && kStaticRight == SS_RIGHT);
static_assert(kStaticBlackFrame == SS_BLACKFRAME && kStaticNotify == SS_NOTIFY);
static_assert(kEditRight == ES_RIGHT && kEditAutoHorizontalScroll == ES_AUTOHSCROLL);
static_assert(kEditNumber == ES_NUMBER);
static_assert(kTrackbarAutoTicks == TBS_AUTOTICKS && kTrackbarVertical == TBS_VERT);
static_assert(kTrackbarTicksOnTop == TBS_TOP && kTrackbarNoTicks == TBS_NOTICKS);
static_assert(kTrackbarToolTips == TBS_TOOLTIPS);
// UDS_SETBUDDYINT is the bit that separates the level up-downs from the time up-down in the
// expected templates.
static_assert(kUpDownSetBuddyInteger == UDS_SETBUDDYINT && kUpDownAlignRight == UDS_ALIGNRIGHT);
static_assert(kUpDownAutoBuddy == UDS_AUTOBUDDY && kUpDownArrowKeys == UDS_ARROWKEYS);

}  // namespace

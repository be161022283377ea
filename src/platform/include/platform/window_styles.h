#pragma once
// Style bits of windows, dialogs and the standard controls, with the window system's values, for
// code on both targets that reads dialog templates or the styles of headless windows.

#include <cstdint>

namespace platform {

// Any window.
constexpr uint32_t kStylePopup = 0x80000000;
constexpr uint32_t kStyleChild = 0x40000000;
constexpr uint32_t kStyleVisible = 0x10000000;
constexpr uint32_t kStyleCaption = 0x00C00000;
constexpr uint32_t kStyleBorder = 0x00800000;
constexpr uint32_t kStyleSystemMenu = 0x00080000;
constexpr uint32_t kStyleGroup = 0x00020000;
constexpr uint32_t kStyleTabStop = 0x00010000;

// Dialogs.
constexpr uint32_t kDialogSetFont = 0x0040;
constexpr uint32_t kDialogModalFrame = 0x0080;
// The system's dialog font for the "MS Shell Dlg" face (set font and fixed system together).
constexpr uint32_t kDialogShellFont = 0x0048;

// Buttons: one type in the low four bits, alignment above.
constexpr uint32_t kButtonTypeMask = 0x000F;
constexpr uint32_t kButtonPush = 0x0000;
constexpr uint32_t kButtonDefaultPush = 0x0001;
constexpr uint32_t kButtonAutoCheckBox = 0x0003;
constexpr uint32_t kButtonGroupBox = 0x0007;
constexpr uint32_t kButtonAutoRadio = 0x0009;
constexpr uint32_t kButtonOwnerDraw = 0x000B;
constexpr uint32_t kButtonRight = 0x0200;

// Statics: one type in the low five bits.
constexpr uint32_t kStaticTypeMask = 0x001F;
constexpr uint32_t kStaticLeft = 0x0000;
constexpr uint32_t kStaticCenter = 0x0001;
constexpr uint32_t kStaticRight = 0x0002;
constexpr uint32_t kStaticBlackFrame = 0x0007;
constexpr uint32_t kStaticNotify = 0x0100;

// Edits.
constexpr uint32_t kEditRight = 0x0002;
constexpr uint32_t kEditAutoHorizontalScroll = 0x0080;
constexpr uint32_t kEditNumber = 0x2000;

// Trackbars (sliders); horizontal when kTrackbarVertical is clear.
constexpr uint32_t kTrackbarAutoTicks = 0x0001;
constexpr uint32_t kTrackbarVertical = 0x0002;
constexpr uint32_t kTrackbarTicksOnTop = 0x0004;
constexpr uint32_t kTrackbarNoTicks = 0x0010;
constexpr uint32_t kTrackbarToolTips = 0x0100;

// Up-down controls.
constexpr uint32_t kUpDownSetBuddyInteger = 0x0002;
constexpr uint32_t kUpDownAlignRight = 0x0004;
constexpr uint32_t kUpDownAutoBuddy = 0x0010;
constexpr uint32_t kUpDownArrowKeys = 0x0020;

}  // namespace platform

/*
 * Holds the one table of expected dialogs that the headless test and the Win32 test both run over,
 * so the two targets are held to the same layouts. Each test takes an ExpectedTemplate as its
 * parameter, creates the dialog with that id and walks its children in step with the controls
 * list, by position rather than by id. The style constants reach the table as pairs of mask and
 * value, while TemplateName and the PrintTo overloads only shape case names and failure output. A
 * test that opens resources_test with a using directive sees the names of platform through it as
 * well.
 */
#pragma once
// What the pages rely on in the module's dialog templates: each template's size, styles and
// caption, and each control's id, class, text, the style bits that matter and its rectangle.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/window_styles.h"
#include "platform/window_system.h"
#include "resource_ids.h"

namespace platform {

// Readable failure messages for the rectangles.
inline void PrintTo(const DialogUnitRect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
// Prints the four edges, whereas a DialogUnitRect prints a position and a size, so the two kinds
// of output cannot be compared number by number.
inline void PrintTo(const WindowRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace platform

namespace resources_test {

using namespace platform;

// Style bits that matter (mask) and their values.
struct StyleBits {
  // A style passes when (style & mask) == bits. A bit in the mask but not in bits must therefore
  // be clear, and a bit outside the mask is ignored.
  uint32_t mask;
  // Must be a subset of mask: a bit set here but missing there could never match.
  uint32_t bits;
};

// The table fills this by position in braces, so reordering the members would mean reordering each
// row.
struct ExpectedControl {
  // IDC_UNNAMED may occur several times in one template; other ids are looked up by the headless
  // test and must lead back to this very control.
  int id;
  const wchar_t* className;  // as the window system spells it
  const wchar_t* text;
  StyleBits style;
  // Position and size in dialog units, relative to the dialog's client area.
  DialogUnitRect rect;
};

struct ExpectedTemplate {
  int id;
  const wchar_t* caption;
  StyleBits style;
  // Width and height are those of the client area in dialog units, without caption or frame.
  int width;
  int height;
  // Compared index by index with the created children, so a control inserted in the template needs
  // its row at the same place here.
  std::vector<ExpectedControl> controls;
};

// The dialog manager's ids of the OK and Cancel buttons.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;

// The tests compare class names exactly, including case.
constexpr const wchar_t* kButton = L"Button";
constexpr const wchar_t* kStatic = L"Static";
constexpr const wchar_t* kEdit = L"Edit";
constexpr const wchar_t* kSlider = L"msctls_trackbar32";
constexpr const wchar_t* kUpDown = L"msctls_updown32";

// The type is compared under its whole mask because button types are numbers, not separate flags:
// testing single bits would confuse one type with another.
constexpr uint32_t kButtonBits = kButtonTypeMask | kButtonRight | kStyleTabStop;
constexpr StyleBits kCheckBox{kButtonBits, kButtonAutoCheckBox | kStyleTabStop};
constexpr StyleBits kRadioButton{kButtonBits, kButtonAutoRadio | kStyleTabStop};
constexpr StyleBits kPushButton{kButtonBits, kButtonPush | kStyleTabStop};
constexpr StyleBits kDefaultButton{kButtonBits, kButtonDefaultPush | kStyleTabStop};
// The tab stop is in the mask but not in the value, so a group box that takes a tab stop fails.
constexpr StyleBits kGroupBox{kButtonBits, kButtonGroupBox};
// Looks like a right-aligned value; the page draws it.
constexpr StyleBits kValueButton{kButtonBits, kButtonOwnerDraw | kButtonRight | kStyleTabStop};

// Left alignment is type zero, so only the type mask in here tells a left label from a right or
// centred one. The notify bit appears in none of the values below and must be clear in each static
// control.
constexpr uint32_t kStaticBits = kStaticTypeMask | kStaticNotify | kStyleTabStop;
constexpr StyleBits kLabel{kStaticBits, kStaticLeft};
constexpr StyleBits kRightLabel{kStaticBits, kStaticRight};
constexpr StyleBits kCentredLabel{kStaticBits, kStaticCenter};
// Drawn by the page, which adds the notify style itself; the ROI area takes the focus.
constexpr StyleBits kDrawnArea{kStaticBits, kStaticBlackFrame};
constexpr StyleBits kFocusArea{kStaticBits, kStaticBlackFrame | kStyleTabStop};

constexpr uint32_t kEditBits = kEditRight | kEditAutoHorizontalScroll | kEditNumber | kStyleTabStop;
// The number style must be clear here, since it would let the user type digits only and so keep
// out a decimal separator.
constexpr StyleBits kTimeEdit{kEditBits, kEditRight | kEditAutoHorizontalScroll | kStyleTabStop};
// Digits only, and right alignment must be clear.
constexpr StyleBits kLevelEdit{kEditBits, kEditNumber | kEditAutoHorizontalScroll | kStyleTabStop};

// The vertical bit is in the mask but in neither slider value, so a slider turned vertical fails.
constexpr uint32_t kSliderBits = kTrackbarAutoTicks | kTrackbarVertical | kTrackbarTicksOnTop |
                                 kTrackbarNoTicks | kTrackbarToolTips | kStyleTabStop;
constexpr StyleBits kValueSlider{kSliderBits, kTrackbarNoTicks | kTrackbarToolTips | kStyleTabStop};
constexpr StyleBits kLevelSlider{kSliderBits,
                                 kTrackbarAutoTicks | kTrackbarTicksOnTop | kStyleTabStop};

// With the auto-buddy style an up-down takes the control before it as its buddy, so in the table
// each one must directly follow its edit field.
constexpr uint32_t kUpDownBits =
    kUpDownSetBuddyInteger | kUpDownAlignRight | kUpDownAutoBuddy | kUpDownArrowKeys;
// The buddy-integer style must be clear, so the up-down does not write its position into the time
// field by itself.
constexpr StyleBits kTimeUpDown{kUpDownBits,
                                kUpDownAlignRight | kUpDownAutoBuddy | kUpDownArrowKeys};
// Demands all four bits, so here the up-down does write its position into the level field.
constexpr StyleBits kLevelUpDown{kUpDownBits, kUpDownBits};

// Pages are child dialogs that the property frame places and shows.
constexpr uint32_t kDialogBits = kDialogShellFont | kDialogModalFrame | kStylePopup | kStyleChild |
                                 kStyleVisible | kStyleCaption | kStyleSystemMenu;
// The popup, visible, caption, system menu and modal frame bits must all be clear.
constexpr StyleBits kPage{kDialogBits, kDialogShellFont | kStyleChild};
constexpr StyleBits kModalDialog{kDialogBits, kDialogShellFont | kDialogModalFrame | kStylePopup |
                                                  kStyleCaption | kStyleSystemMenu};

// GoogleTest finds this by the parameter's namespace; without it a failing case would show the
// struct's raw bytes.
inline void PrintTo(const ExpectedTemplate& expected, std::ostream* out) {
  *out << "template " << expected.id;
}

// Names the cases of a test over the table by template id.
inline std::string TemplateName(const testing::TestParamInfo<ExpectedTemplate>& info) {
  // GoogleTest accepts only letters, digits and underscores here and needs distinct names, so no
  // template id may appear twice in the table.
  return "Dialog" + std::to_string(info.param.id);
}

// Controls are listed in template order, which is also the order of creation and of tabbing.
inline const std::vector<ExpectedTemplate>& ExpectedTemplates() {
  // Built on the first call and then shared by later ones.
  static const std::vector<ExpectedTemplate> templates = {
      {IDD_SIZE_PAGE,
       L"",
       kPage,
       186,
       98,
       {{IDC_RESOLUTION, kButton, L"1360*1024", kRadioButton, {19, 17, 89, 10}}}},
      {IDD_EXPOSURE_PAGE,
       L"",
       kPage,
       350,
       187,
       {
           {IDC_EXPOSURE_GROUP, kButton, L"Exposure", kGroupBox, {3, 2, 338, 106}},
           {IDC_AUTO_EXPOSURE, kButton, L"Auto Exposure", kCheckBox, {16, 16, 110, 13}},
           {IDC_EXPOSURE_DEFAULTS, kButton, L"Defaults", kPushButton, {279, 15, 53, 14}},
           {IDC_UNNAMED, kStatic, L"Target:", kLabel, {16, 37, 64, 10}},
           {IDC_TARGET_SLIDER, kSlider, L"", kValueSlider, {81, 36, 196, 12}},
           {IDC_TARGET_VALUE, kStatic, L"0", kRightLabel, {279, 38, 53, 8}},
           {IDC_UNNAMED, kStatic, L"Exposure Time:", kLabel, {16, 62, 60, 10}},
           {IDC_TIME_SLIDER, kSlider, L"", kValueSlider, {81, 61, 196, 12}},
           {IDC_TIME_BUTTON, kButton, L"0", kValueButton, {279, 56, 53, 16}},
           {IDC_UNNAMED, kStatic, L"Gain:", kLabel, {16, 88, 60, 10}},
           {IDC_GAIN_SLIDER, kSlider, L"", kValueSlider, {81, 87, 196, 12}},
           {IDC_GAIN_VALUE, kStatic, L"0", kRightLabel, {279, 89, 53, 8}},
           {IDC_UNNAMED, kButton, L"", kGroupBox, {3, 113, 338, 66}},
           {IDC_VIGNETTING, kButton, L"Vignetting", kCheckBox, {11, 111, 53, 14}},
           {IDC_VIGNETTING_DEFAULTS, kButton, L"Defaults", kPushButton, {279, 124, 53, 14}},
           {IDC_UNNAMED, kStatic, L"Amount:", kLabel, {16, 141, 60, 10}},
           {IDC_AMOUNT_SLIDER, kSlider, L"", kValueSlider, {81, 143, 196, 12}},
           {IDC_AMOUNT_VALUE, kStatic, L"0", kRightLabel, {279, 145, 53, 8}},
           {IDC_UNNAMED, kStatic, L"MidPoint:", kLabel, {16, 160, 60, 10}},
           {IDC_MIDPOINT_SLIDER, kSlider, L"", kValueSlider, {81, 160, 196, 12}},
           {IDC_MIDPOINT_VALUE, kStatic, L"0", kRightLabel, {279, 162, 53, 8}},
       }},
      {IDD_EXPOSURE_TIME,
       L"Exposure Time",
       kModalDialog,
       214,
       94,
       {
           {IDC_TIME_RANGE, kStatic, L"Static", kCentredLabel, {28, 8, 158, 13}},
           {IDC_TIME_EDIT, kEdit, L"", kTimeEdit, {66, 37, 80, 14}},
           {IDC_TIME_SPIN, kUpDown, L"", kTimeUpDown, {136, 36, 10, 14}},
           {IDC_UNNAMED, kStatic, L"ms", kLabel, {150, 38, 23, 11}},
           {kOkId, kButton, L"OK", kDefaultButton, {51, 69, 50, 14}},
           {kCancelId, kButton, L"Cancel", kPushButton, {112, 69, 50, 14}},
       }},
      {IDD_MISC_PAGE,
       L"",
       kPage,
       350,
       160,
       {
           {IDC_UNNAMED, kButton, L"Frame Rate", kGroupBox, {4, 3, 337, 89}},
           {IDC_UNNAMED, kStatic, L"Low", kLabel, {16, 16, 38, 9}},
           {IDC_UNNAMED, kStatic, L"High", kRightLabel, {290, 15, 38, 9}},
           {IDC_FRAME_RATE_SLIDER, kSlider, L"", kLevelSlider, {16, 28, 312, 21}},
           {IDC_UNNAMED,
            kStatic,
            L"Move the slider to the right to ensure that the camera plays live video at the "
            L"fastest frame rate that the computer USB hub supports. If live video fails to "
            L"display, move the slider to the left to decrease the frame rate.",
            kLabel,
            {21, 56, 306, 28}},
           {IDC_UNNAMED, kButton, L"Flip", kGroupBox, {4, 99, 337, 34}},
           {IDC_HORIZONTAL_FLIP, kButton, L"Horizontal", kCheckBox, {40, 115, 118, 10}},
           {IDC_VERTICAL_FLIP, kButton, L"Vertical", kCheckBox, {179, 115, 118, 10}},
       }},
      {IDD_HISTOGRAM_PAGE,
       L"",
       kPage,
       350,
       200,
       {
           {IDC_HISTOGRAM_AREA, kStatic, L"", kDrawnArea, {7, 9, 272, 164}},
           {IDC_HISTOGRAM_REFRESH, kButton, L"Refresh", kPushButton, {289, 9, 50, 14}},
           {IDC_LEVEL_DEFAULTS, kButton, L"Defaults", kPushButton, {289, 36, 50, 14}},
           {IDC_AUTO_LEVELS, kButton, L"Auto", kPushButton, {289, 60, 50, 14}},
           {IDC_UNNAMED, kStatic, L"Left:", kLabel, {8, 180, 25, 8}},
           {IDC_LEFT_LEVEL_EDIT, kEdit, L"", kLevelEdit, {36, 178, 36, 14}},
           {IDC_LEFT_LEVEL_SPIN, kUpDown, L"", kLevelUpDown, {73, 179, 10, 10}},
           {IDC_UNNAMED, kStatic, L"Right:", kLabel, {110, 180, 25, 8}},
           {IDC_RIGHT_LEVEL_EDIT, kEdit, L"", kLevelEdit, {140, 178, 36, 14}},
           {IDC_RIGHT_LEVEL_SPIN, kUpDown, L"", kLevelUpDown, {177, 179, 10, 10}},
       }},
      {IDD_ROI_PAGE,
       L"",
       kPage,
       350,
       246,
       {{IDC_ROI_AREA, kStatic, L"", kFocusArea, {8, 11, 334, 190}}}},
  };
  return templates;
}

}  // namespace resources_test

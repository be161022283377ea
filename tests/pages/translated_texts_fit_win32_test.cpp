// Every localised text of the pages fits its control, in English and in every language of the
// module's string table: each dialog is made from the module's template, translated as the pages
// translate it, and each control's text measured in the dialog's font against the room the system
// draws it in. A text that is too wide is cut (buttons, check boxes, group boxes) or wraps onto a
// line its static has no room for, where it is lost.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

#include "mui/mui.h"
#include "mui/mui_tables.h"
#include "mui/mui_testing.h"
#include "pages/exposure_time_text.h"
#include "pages/page_table.h"
#include "platform/module_resource.h"
#include "platform/module_string.h"
#include "resource_ids.h"
#include "test_support/module_dialogs_win32.h"

namespace pages_test {
namespace {

// The space the system leaves between a check box's (or radio button's) box and its text, in
// pixels at 96 dots per inch.
constexpr int kCheckBoxTextGap = 4;

struct Language {
  std::string name;
  uint16_t id;
};

// UTF-8, for the failure messages.
std::string Narrow(const std::wstring& text) {
  std::string out;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return out;
  out.resize(static_cast<size_t>(bytes - 1));
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), bytes, nullptr, nullptr);
  return out;
}

// English, which the templates hold, and each language the table lists: an id of four digits is a
// whole language id, one of two a primary language (taken with its default sublanguage).
std::vector<Language> TableLanguages() {
  std::vector<Language> languages{{"en", 0x0409}};
  platform::ResourceBytes table{};
  if (!platform::FindModuleResource(L"MUI", L"MUI", table)) return languages;
  MuiTables tables;
  // English has no entry of its own: the build stops there, with the languages read.
  MuiBuildTables(table.data, table.size, 0x0409, tables);
  for (const auto& [idText, name] : tables.languages) {
    const auto id = static_cast<uint16_t>(std::wcstoul(idText.c_str(), nullptr, 16));
    languages.push_back(
        {Narrow(name),
         static_cast<uint16_t>(idText.size() == 4 ? id : MAKELANGID(id, SUBLANG_DEFAULT))});
  }
  return languages;
}

struct Dialog {
  int id;
  std::string name;
};

// The five pages, named by their titles, and the dialog the Exposure page opens.
std::vector<Dialog> ModuleDialogs() {
  std::vector<Dialog> dialogs;
  for (const pages::PageDescription& page :
       {pages::kSizePage, pages::kExposurePage, pages::kMiscPage, pages::kHistogramPage,
        pages::kRoiPage}) {
    dialogs.push_back({page.dialogId, Narrow(platform::LoadModuleString(page.titleId)) + " page"});
  }
  dialogs.push_back({IDD_EXPOSURE_TIME, "Exposure Time dialog"});
  return dialogs;
}

BOOL CALLBACK CollectDialogId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR ids) {
  if (IS_INTRESOURCE(name)) {
    reinterpret_cast<std::vector<int>*>(ids)->push_back(
        static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
  }
  return TRUE;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The text as drawn where '&' marks the next character as the mnemonic ("&&" draws one '&').
std::wstring WithoutPrefixes(const std::wstring& text) {
  std::wstring drawn;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size()) ++i;
    drawn += text[i];
  }
  return drawn;
}

// How the system lays out a control's text.
enum class TextRoom {
  kNone,         // no text of ours, or one the page draws itself
  kPushButton,   // one line, centred inside the button's edges
  kCheckBox,     // one line, right of the box
  kGroupTitle,   // one line in the frame's top edge, set in from its corners
  kWrappedText,  // a static: broken at word ends into as many lines as its height holds
};

TextRoom RoomOf(HWND control) {
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const std::wstring className = ClassOf(control);
  if (className == L"Button") {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return TextRoom::kPushButton;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return TextRoom::kCheckBox;
      case BS_GROUPBOX:
        return TextRoom::kGroupTitle;
      default:
        return TextRoom::kNone;
    }
  }
  if (className == L"Static") {
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) return TextRoom::kWrappedText;
  }
  return TextRoom::kNone;
}

// A device context of the control with the control's font (the dialog's) selected.
class ControlFont {
 public:
  explicit ControlFont(HWND control) : control_(control), dc_(GetDC(control)) {
    old_ = SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc_, &metrics_);
  }
  ~ControlFont() {
    SelectObject(dc_, old_);
    ReleaseDC(control_, dc_);
  }
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

  int LineWidth(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // The size that text takes broken into lines no wider than width (wider only where one word
  // alone is).
  SIZE WrappedSize(const std::wstring& text, int width, UINT prefixFlag) const {
    RECT box{0, 0, width, 0};
    DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &box,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | prefixFlag);
    return {box.right, box.bottom};
  }
  int LineHeight() const { return metrics_.tmHeight; }
  int AverageCharWidth() const { return metrics_.tmAveCharWidth; }

 private:
  HWND control_;
  HDC dc_;
  HGDIOBJ old_;
  TEXTMETRICW metrics_{};
};

// What a text that does not fit needs, and what its control has; empty when it fits.
std::string Misfit(HWND control) {
  const TextRoom room = RoomOf(control);
  const std::wstring text = TextOf(control);
  if (room == TextRoom::kNone || text.empty()) return "";
  const ControlFont font(control);
  RECT client{};
  GetClientRect(control, &client);
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const bool showsPrefixes = room != TextRoom::kWrappedText || (style & SS_NOPREFIX) == 0;
  const int needed = font.LineWidth(showsPrefixes ? WithoutPrefixes(text) : text);
  int available = client.right;
  switch (room) {
    case TextRoom::kPushButton:
      available -= 2 * GetSystemMetrics(SM_CXEDGE);
      break;
    case TextRoom::kCheckBox:
      available -= GetSystemMetrics(SM_CXMENUCHECK) + kCheckBoxTextGap;
      break;
    case TextRoom::kGroupTitle:
      // The title starts about a character in from the frame's corner, and ends as far before the
      // other one.
      available -= 2 * (GetSystemMetrics(SM_CXEDGE) + font.AverageCharWidth());
      break;
    case TextRoom::kWrappedText:
      // A static one line high loses whatever wraps, so its text must fit the width; a taller one
      // must hold all the lines its text breaks into.
      if (client.bottom >= 2 * font.LineHeight()) {
        const SIZE wrapped =
            font.WrappedSize(text, client.right, showsPrefixes ? 0 : UINT{DT_NOPREFIX});
        if (wrapped.cx <= client.right && wrapped.cy <= client.bottom) return "";
        std::ostringstream out;
        out << "needs " << wrapped.cx << " x " << wrapped.cy << " px, has " << client.right << " x "
            << client.bottom;
        return out.str();
      }
      break;
    case TextRoom::kNone:
      break;
  }
  if (needed <= available) return "";
  std::ostringstream out;
  out << "needs " << needed << " px wide, has " << available;
  return out.str();
}

class TranslatedTexts : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.Ready()); }
  void TearDown() override { MuiResetForTesting(); }

  // The dialog in language as its page shows it.
  HWND Translated(int dialogId, uint16_t language) const {
    const HWND dialog = host_.MakeDialog(dialogId);
    if (dialog == nullptr) return nullptr;
    // As the Exposure Time dialog shows its range.
    if (dialogId == IDD_EXPOSURE_TIME) {
      SetDlgItemTextW(dialog, IDC_TIME_RANGE,
                      pages::ExposureRangeText(MuiText(language, L"Range:")).c_str());
    }
    MuiTranslateDialog(language, reinterpret_cast<platform::WindowHandle>(dialog), 1);
    return dialog;
  }

  testing_support::ModuleDialogHost host_;
};

TEST_F(TranslatedTexts, TheListCoversEveryDialogOfTheModule) {
  std::vector<int> inModule;
  EnumResourceNamesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(platform::kResourceTypeDialog),
                     CollectDialogId, reinterpret_cast<LONG_PTR>(&inModule));
  std::vector<int> listed;
  for (const Dialog& dialog : ModuleDialogs()) listed.push_back(dialog.id);
  std::sort(inModule.begin(), inModule.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, inModule);
}

TEST_F(TranslatedTexts, FitTheirControlsInEveryLanguage) {
  const std::vector<Language> languages = TableLanguages();
  ASSERT_GT(languages.size(), 1u) << "no languages in the string table";
  for (const Language& language : languages) {
    // The first translation of a process fixes its language.
    MuiResetForTesting();
    for (const Dialog& page : ModuleDialogs()) {
      const HWND dialog = Translated(page.id, language.id);
      ASSERT_NE(dialog, nullptr) << page.name;
      int index = 0;
      for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
           control = GetWindow(control, GW_HWNDNEXT), ++index) {
        const std::string misfit = Misfit(control);
        EXPECT_EQ(misfit, "") << language.name << " (0x" << std::hex << language.id << std::dec
                              << "), " << page.name << ", control " << index << " (id "
                              << static_cast<int16_t>(GetDlgCtrlID(control)) << ") \""
                              << Narrow(TextOf(control)) << "\"";
      }
      DestroyWindow(dialog);
    }
  }
}

}  // namespace
}  // namespace pages_test

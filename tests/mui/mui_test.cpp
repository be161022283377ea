// The string operations as the pages use them, on the host's headless windows.

#include "mui/mui.h"

#include <gtest/gtest.h>

#include <string>

#include "headless_ui/headless_windows.h"
#include "mui/mui_testing.h"

namespace {

using platform::WindowHandle;

// Runs the dialog, lookup and message box operations on headless windows and checks the window
// texts and the recorded boxes. The language is shared by the whole process and fixed by the first
// call, and boxes shown earlier may still be on record, so the setup clears both and the teardown
// resets the language again. A case that tries a second language has to reset in between. A text
// without an entry must come through unchanged.
constexpr uint16_t kGerman = 0x0407;
constexpr uint16_t kChinese = 0x0804;

class Mui : public testing::Test {
 protected:
  void SetUp() override {
    MuiResetForTesting();
    platform::TakeShownMessageBoxes();
  }
  void TearDown() override {
    if (dialog_ != nullptr) platform::DestroyHeadlessWindow(dialog_);
    MuiResetForTesting();
  }

  WindowHandle Add(WindowHandle parent, const wchar_t* className, int id, const wchar_t* text) {
    return platform::CreateHeadlessWindow(parent, className, id, text);
  }
  static std::wstring Text(WindowHandle window) {
    // Large enough for the longest text used here, the label of 5008 characters, which a smaller
    // buffer would cut.
    wchar_t text[8192];
    platform::ReadWindowText(window, text, 8192);
    return text;
  }

  // A dialog like the Exposure page, with a group box that holds controls of its own.
  void BuildDialog() {
    dialog_ = Add(nullptr, L"#32770", 0, L"Exposure Time");
    const WindowHandle group = Add(dialog_, L"Button", 10, L"Auto Exposure");
    // A child of the group box, not of the dialog, so it is reached only if the translation goes
    // down more than one level.
    Add(group, L"Static", 11, L"Gain:");
    Add(dialog_, L"Button", 12, L"&Color");
    Add(dialog_, L"Button", 13, L"Defaults");
    Add(dialog_, L"Static", 14, L"");
    Add(dialog_, L"Edit", 15, L"110000");
    Add(dialog_, L"Static", 16, L"Range:");
    // This text and the next differ from real keys only by case and by a trailing blank. Keys
    // match exactly, so both must stay as they are.
    Add(dialog_, L"Static", 17, L"exposure");
    Add(dialog_, L"Static", 18, L"Defaults ");
  }
  // Looks among the dialog's own children first and then inside group box 10, which is how control
  // 11 is found.
  std::wstring Control(int id) const {
    WindowHandle found = platform::FindHeadlessChild(dialog_, id);
    if (found == nullptr)
      found = platform::FindHeadlessChild(platform::FindHeadlessChild(dialog_, 10), id);
    return Text(found);
  }

  WindowHandle dialog_ = nullptr;
};

TEST_F(Mui, TranslatesEveryDescendantThatHasAnEntry) {
  BuildDialog();
  MuiTranslateDialog(kGerman, dialog_, 0);
  EXPECT_EQ(Text(dialog_), L"Exposure Time");  // the window itself only when asked
  EXPECT_EQ(Control(10), L"Automatische Belichtung");
  EXPECT_EQ(Control(11), L"Verst\u00e4rkung:");  // inside the group box
  EXPECT_EQ(Control(12), L"&Farbe");
  EXPECT_EQ(Control(13), L"Standardwerte");
  EXPECT_EQ(Control(14), L"");
  EXPECT_EQ(Control(15), L"110000");
  EXPECT_EQ(Control(16), L"Range:");  // no German entry
  EXPECT_EQ(Control(17), L"exposure");
  EXPECT_EQ(Control(18), L"Defaults ");
}

TEST_F(Mui, TranslatesTheWindowItselfWhenAsked) {
  BuildDialog();
  MuiTranslateDialog(kChinese, dialog_, 1);
  EXPECT_EQ(Text(dialog_), L"\u66dd\u5149\u65f6\u95f4");
  EXPECT_EQ(Control(16), L"\u8303\u56f4\uff1a");
}

TEST_F(Mui, LongWindowTextsAreLeftAlone) {
  dialog_ = Add(nullptr, L"#32770", 0, L"");
  // Starts with the key "Defaults" and runs to 5008 characters, so a lookup made with a cut or
  // trimmed copy would wrongly find an entry.
  const std::wstring longText = L"Defaults" + std::wstring(5000, L' ');
  const WindowHandle label = Add(dialog_, L"Static", 1, longText.c_str());
  MuiTranslateDialog(kGerman, dialog_, 1);
  EXPECT_EQ(Text(label), longText);
  EXPECT_EQ(Text(dialog_), L"");
}

TEST_F(Mui, FindAndTextFallBackToEnglish) {
  EXPECT_STREQ(MuiFind(kGerman, L"Misc"), L"Sonstiges");
  EXPECT_EQ(MuiFind(kGerman, L"Histogram"), nullptr);
  EXPECT_EQ(MuiFind(kGerman, L"Not in the table"), nullptr);
  const wchar_t* range = L"Range:";
  // Compares addresses, not characters: without an entry MuiText gives back the caller's own
  // pointer, which lives no longer than the argument.
  EXPECT_EQ(MuiText(kGerman, range), range);
  EXPECT_STREQ(MuiText(kGerman, L"Defaults"), L"Standardwerte");
}

TEST_F(Mui, TheFirstCallChoosesTheLanguageForGood) {
  EXPECT_STREQ(MuiText(kChinese, L"Exposure"), L"\u66dd\u5149");
  // Comes too late to change anything: the call above has already settled on Chinese, and later
  // ids are not considered.
  MuiLoad(kGerman);
  EXPECT_STREQ(MuiText(kGerman, L"Exposure"), L"\u66dd\u5149");
  EXPECT_STREQ(MuiText(0x0409, L"Exposure"), L"\u66dd\u5149");
}

TEST_F(Mui, EnglishAndTheNeutralUserDefaultIdFindNoLanguage) {
  for (const uint16_t langId : {uint16_t{0x0409}, uint16_t{0x0400}}) {
    // Without this, the choice made for 0x0409 could also answer for 0x0400, and the second id
    // would go untested.
    MuiResetForTesting();
    EXPECT_EQ(MuiFind(langId, L"Exposure"), nullptr) << langId;
  }
}

TEST_F(Mui, MessageBoxShowsTheTranslatedFormattedText) {
  dialog_ = Add(nullptr, L"#32770", 0, L"Exposure Time");
  const uint32_t style = platform::kMessageBoxOk | platform::kMessageBoxIconInformation;
  MuiMessageBox(kChinese, dialog_, L"The exposure time is invalid.", L"Error", style);
  // This format has no entry, so the English text itself is filled in with 42.
  MuiMessageBox(kChinese, dialog_, L"%d is not a key.", L"Error", style, 42);
  const std::wstring longText(6000, L'z');
  MuiMessageBox(kChinese, nullptr, L"%ls", L"Error", style, longText.c_str());
  const auto shown = platform::TakeShownMessageBoxes();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].owner, dialog_);
  EXPECT_EQ(shown[0].text, L"\u66dd\u5149\u65f6\u95f4\u65e0\u6548\u3002");
  EXPECT_EQ(shown[0].caption, L"Error");  // captions are not translated
  EXPECT_EQ(shown[0].style, style);
  EXPECT_EQ(shown[1].text, L"42 is not a key.");
  // The message buffer holds 4096 characters with the terminator, so 4095 of the 6000 remain.
  EXPECT_EQ(shown[2].text, longText.substr(0, 4095));
}

}  // namespace

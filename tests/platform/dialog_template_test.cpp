// Reading extended dialog templates: every field, and bytes that are no template.

#include "platform/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using platform::DialogTemplate;
using platform::ResourceBytes;

// Writes a template field by field, as the resource compiler lays it out.
class TemplateWriter {
 public:
  TemplateWriter& Word(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
  }
  TemplateWriter& Dword(uint32_t value) {
    return Word(static_cast<uint16_t>(value)).Word(static_cast<uint16_t>(value >> 16));
  }
  TemplateWriter& Text(const char16_t* text) {
    for (; *text != 0; ++text) Word(*text);
    return Word(0);
  }
  TemplateWriter& Number(uint16_t value) { return Word(0xFFFF).Word(value); }
  TemplateWriter& Byte(uint8_t value) {
    bytes_.push_back(value);
    return *this;
  }
  TemplateWriter& Align() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    return *this;
  }
  ResourceBytes Bytes() const { return {bytes_.data(), bytes_.size()}; }

 private:
  std::vector<uint8_t> bytes_;
};

TEST(DialogTemplate, ReadsEveryField) {
  TemplateWriter t;
  t.Word(1).Word(0xFFFF).Dword(7).Dword(0x10000).Dword(0x80C80000);      // no font
  t.Word(2).Word(static_cast<uint16_t>(-5)).Word(6).Word(100).Word(50);  // two controls
  t.Text(u"MENU").Text(u"OwnDialog").Text(u"Hi");
  // A static whose text names icon 101, with four bytes of creation data.
  t.Align().Dword(3).Dword(0x20).Dword(0x50000003).Word(1).Word(2).Word(30).Word(40).Dword(1001);
  t.Number(0x0082).Number(101).Word(4).Byte(9).Byte(8).Byte(7).Byte(6);
  // A trackbar named in capitals, with the id -1 and no padding after its entry.
  t.Align().Dword(0).Dword(0).Dword(0x50010110).Word(5).Word(6).Word(70).Word(8);
  t.Dword(0xFFFFFFFF).Text(u"MSCTLS_TRACKBAR32").Text(u"x").Word(0);

  DialogTemplate dialog;
  ASSERT_TRUE(platform::ReadDialogTemplate(t.Bytes(), dialog));
  EXPECT_EQ(dialog.helpId, 7u);
  EXPECT_EQ(dialog.exStyle, 0x10000u);
  EXPECT_EQ(dialog.style, 0x80C80000u);
  EXPECT_EQ(dialog.rect, (platform::DialogUnitRect{-5, 6, 100, 50}));
  EXPECT_EQ(dialog.menu.text, L"MENU");
  EXPECT_EQ(dialog.windowClass.text, L"OwnDialog");
  EXPECT_EQ(dialog.caption, L"Hi");
  EXPECT_FALSE(dialog.hasFont);
  ASSERT_EQ(dialog.controls.size(), 2u);

  const platform::DialogControlTemplate& icon = dialog.controls[0];
  EXPECT_EQ(icon.helpId, 3u);
  EXPECT_EQ(icon.exStyle, 0x20u);
  EXPECT_EQ(icon.style, 0x50000003u);
  EXPECT_EQ(icon.rect, (platform::DialogUnitRect{1, 2, 30, 40}));
  EXPECT_EQ(icon.id, 1001);
  EXPECT_EQ(platform::ControlClassName(icon.windowClass), L"Static");
  EXPECT_TRUE(icon.text.IsNumber());
  EXPECT_EQ(icon.text.number, 101);
  EXPECT_EQ(icon.creationData, (std::vector<uint8_t>{9, 8, 7, 6}));

  const platform::DialogControlTemplate& slider = dialog.controls[1];
  EXPECT_EQ(slider.id, -1);
  EXPECT_EQ(platform::ControlClassName(slider.windowClass), L"msctls_trackbar32");
  EXPECT_EQ(slider.text.text, L"x");
  EXPECT_TRUE(slider.creationData.empty());
}

TEST(DialogTemplate, ClassNamesTakeTheSystemsSpellingOnlyForItsClasses) {
  EXPECT_EQ(platform::ControlClassName(platform::kControlAtomButton), L"Button");
  EXPECT_EQ(platform::ControlClassName(platform::kControlAtomComboBox), L"ComboBox");
  EXPECT_EQ(platform::ControlClassName(L"EDIT"), L"Edit");
  EXPECT_EQ(platform::ControlClassName(L"MSCTLS_UPDOWN32"), L"msctls_updown32");
  EXPECT_EQ(platform::ControlClassName(L"OwnControl"), L"OwnControl");
  EXPECT_EQ(platform::ControlClassName(0), L"");
}

TEST(DialogTemplate, RejectsOldTemplatesAndCutOnes) {
  // An old-style template begins with its style, not with version 1 and the signature.
  TemplateWriter old;
  old.Dword(0x80C80000).Dword(0).Word(0).Word(0).Word(0).Word(10).Word(10).Word(0).Word(0).Word(0);
  DialogTemplate dialog;
  EXPECT_FALSE(platform::ReadDialogTemplate(old.Bytes(), dialog));

  // The module's own Exposure page, cut anywhere before its end.
  ResourceBytes full{};
  ASSERT_TRUE(platform::FindModuleResource(platform::kResourceTypeDialog, 125, full));
  ASSERT_TRUE(platform::ReadDialogTemplate(full, dialog));
  for (size_t size = 0; size < full.size; ++size) {
    // A copy of exactly the cut length, so that a read past it is caught.
    const std::vector<uint8_t> cut(full.data, full.data + size);
    EXPECT_FALSE(platform::ReadDialogTemplate({cut.data(), cut.size()}, dialog)) << size;
  }
}

}  // namespace

// The module's resources as both targets find them: the dialog templates the pages are built
// from, the string table and the move cursor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "expected_templates.h"
#include "platform/module_resource.h"
#include "platform/module_string.h"
#include "platform/resource_reader.h"

namespace {

using namespace resources_test;

class ModuleTemplate : public testing::TestWithParam<ExpectedTemplate> {};

TEST_P(ModuleTemplate, HoldsWhatThePagesRelyOn) {
  const ExpectedTemplate& expected = GetParam();
  DialogTemplate dialog;
  ASSERT_TRUE(LoadDialogTemplate(expected.id, dialog));
  EXPECT_EQ(dialog.rect.width, expected.width);
  EXPECT_EQ(dialog.rect.height, expected.height);
  EXPECT_EQ(dialog.style & expected.style.mask, expected.style.bits);
  EXPECT_EQ(dialog.caption, expected.caption);
  EXPECT_TRUE(dialog.menu.IsNumber() && dialog.menu.number == 0);
  EXPECT_TRUE(dialog.windowClass.IsNumber() && dialog.windowClass.number == 0);
  ASSERT_TRUE(dialog.hasFont);
  EXPECT_EQ(dialog.font.pointSize, 8);
  EXPECT_EQ(dialog.font.typeface, L"MS Shell Dlg");

  ASSERT_EQ(dialog.controls.size(), expected.controls.size());
  for (size_t i = 0; i < expected.controls.size(); ++i) {
    const DialogControlTemplate& control = dialog.controls[i];
    const ExpectedControl& want = expected.controls[i];
    SCOPED_TRACE(testing::Message() << "control " << i << " (id " << want.id << ")");
    EXPECT_EQ(control.id, want.id);
    EXPECT_EQ(ControlClassName(control.windowClass), want.className);
    EXPECT_FALSE(control.text.IsNumber() && control.text.number != 0);
    EXPECT_EQ(control.text.text, want.text);
    EXPECT_EQ(control.style & want.style.mask, want.style.bits);
    EXPECT_EQ(control.style & (kStyleChild | kStyleVisible), kStyleChild | kStyleVisible);
    EXPECT_EQ(control.rect, want.rect);
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, ModuleTemplate, testing::ValuesIn(ExpectedTemplates()),
                         TemplateName);

TEST(ModuleStrings, HoldThePageTitles) {
  const struct {
    int id;
    const wchar_t* text;
  } titles[] = {
      {IDS_SIZE_TITLE, L"Size"},
      {IDS_COLOR_TITLE, L"Color"},
      {IDS_MISC_TITLE, L"Misc"},
      {IDS_EXPOSURE_TITLE, L"Exposure"},
      {IDS_HISTOGRAM_TITLE, L"Histogram"},
      {IDS_ROI_TITLE, L"ROI"},
      {IDS_FAULT_PIXEL_TITLE, L"FaultPixel"},
  };
  for (const auto& title : titles) EXPECT_EQ(platform::LoadModuleString(title.id), title.text);
  // Neighbours in the same block of the table, an id in no block, and ids out of range.
  for (const int missing : {IDS_SIZE_TITLE - 1, IDS_FAULT_PIXEL_TITLE + 1, 4000, -1, 0x10000}) {
    EXPECT_EQ(platform::LoadModuleString(missing), L"") << missing;
  }
}

// The cursor as the window system loads it: a group entry naming one image, whose first two
// words are its hot spot, followed by a one-bit bitmap of twice its height (colour mask above the
// AND mask, rows bottom-up).
struct CursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::vector<bool>> opaque;  // [y][x], top row first
};

bool ReadMoveCursor(CursorImage& out) {
  platform::ResourceBytes group{};
  if (!platform::FindModuleResource(platform::kResourceTypeGroupCursor, IDC_MOVE_CURSOR, group)) {
    return false;
  }
  platform::ResourceReader directory(group.data, group.size);
  directory.Skip(4);  // reserved, type
  if (directory.Word() != 1) return false;
  directory.Skip(12);  // width, height, planes, bits per pixel, size
  const uint16_t imageId = directory.Word();
  platform::ResourceBytes image{};
  if (!directory.Ok() ||
      !platform::FindModuleResource(platform::kResourceTypeCursor, imageId, image)) {
    return false;
  }
  platform::ResourceReader bitmap(image.data, image.size);
  out.hotX = bitmap.Word();
  out.hotY = bitmap.Word();
  const uint32_t headerSize = bitmap.Dword();
  out.width = static_cast<int>(bitmap.Dword());
  out.height = static_cast<int>(bitmap.Dword()) / 2;
  bitmap.Skip(2);                        // planes
  if (bitmap.Word() != 1) return false;  // one bit per pixel
  bitmap.Skip(headerSize - 16 + 8);      // rest of the header, two palette entries
  const size_t rowBytes = static_cast<size_t>(out.width + 31) / 32 * 4;
  const std::vector<uint8_t> colour = bitmap.Bytes(rowBytes * out.height);
  const std::vector<uint8_t> andMask = bitmap.Bytes(rowBytes * out.height);
  if (!bitmap.Ok()) return false;
  out.opaque.assign(out.height, std::vector<bool>(out.width));
  for (int y = 0; y < out.height; ++y) {
    const size_t row = (out.height - 1 - y) * rowBytes;
    for (int x = 0; x < out.width; ++x) {
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      // Transparent where the AND mask is set and the colour is clear.
      const bool transparent = (andMask[row + x / 8] & bit) && !(colour[row + x / 8] & bit);
      out.opaque[y][x] = !transparent;
    }
  }
  return true;
}

TEST(ModuleCursor, MoveCursorHasItsHotSpotAtTheCentreOfItsArrow) {
  CursorImage cursor;
  ASSERT_TRUE(ReadMoveCursor(cursor));
  EXPECT_EQ(cursor.width, 32);
  EXPECT_EQ(cursor.height, 32);
  // The drawing's bounding box is centred on the hot spot, and the hot spot on the image.
  int left = cursor.width, right = -1, top = cursor.height, bottom = -1;
  for (int y = 0; y < cursor.height; ++y) {
    for (int x = 0; x < cursor.width; ++x) {
      if (!cursor.opaque[y][x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left);
  ASSERT_EQ(right - left, bottom - top);
  EXPECT_EQ(left + right, 2 * cursor.hotX);
  EXPECT_EQ(top + bottom, 2 * cursor.hotY);
  EXPECT_LE(std::abs(2 * cursor.hotX - (cursor.width - 1)), 1);
  EXPECT_LE(std::abs(2 * cursor.hotY - (cursor.height - 1)), 1);
  // A four-way arrow looks the same mirrored about the hot spot either way and turned a quarter.
  for (int dy = top - cursor.hotY; dy <= bottom - cursor.hotY; ++dy) {
    for (int dx = left - cursor.hotX; dx <= right - cursor.hotX; ++dx) {
      const bool pixel = cursor.opaque[cursor.hotY + dy][cursor.hotX + dx];
      ASSERT_EQ(pixel, cursor.opaque[cursor.hotY + dy][cursor.hotX - dx]) << dx << "," << dy;
      ASSERT_EQ(pixel, cursor.opaque[cursor.hotY - dy][cursor.hotX + dx]) << dx << "," << dy;
      ASSERT_EQ(pixel, cursor.opaque[cursor.hotY + dx][cursor.hotX + dy]) << dx << "," << dy;
    }
  }
}

}  // namespace

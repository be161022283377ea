// The host's headless window tree.

#include "headless_ui/headless_windows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::WindowHandle;

// The visitor is a plain function that cannot capture anything, so the result vector travels
// through the context pointer. The order is that of the visit.
std::vector<WindowHandle> Descendants(WindowHandle parent) {
  std::vector<WindowHandle> seen;
  platform::ForEachDescendantWindow(
      parent,
      [](WindowHandle w, void* c) { static_cast<std::vector<WindowHandle>*>(c)->push_back(w); },
      &seen);
  return seen;
}

// The tree is dialog over group and button, with inner under group. The expected order group,
// inner, button goes down into a branch before its next sibling; a level-by-level walk would give
// button before inner.
TEST(HeadlessWindows, VisitsDescendantsEachBeforeItsChildren) {
  const WindowHandle dialog = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"Dialog");
  const WindowHandle group = platform::CreateHeadlessWindow(dialog, L"Button", 1, L"Group");
  const WindowHandle inner = platform::CreateHeadlessWindow(group, L"Static", 2, L"Inner");
  const WindowHandle button = platform::CreateHeadlessWindow(dialog, L"Button", 3, L"OK");
  EXPECT_EQ(Descendants(dialog), (std::vector<WindowHandle>{group, inner, button}));
  EXPECT_EQ(platform::FindHeadlessChild(dialog, 3), button);
  EXPECT_EQ(platform::FindHeadlessChild(dialog, 2), nullptr);  // a grandchild, not a child

  // Takes inner along, although only its parent is named.
  platform::DestroyHeadlessWindow(group);
  EXPECT_FALSE(platform::IsHeadlessWindow(inner));
  EXPECT_EQ(Descendants(dialog), (std::vector<WindowHandle>{button}));
  platform::DestroyHeadlessWindow(dialog);
  EXPECT_FALSE(platform::IsHeadlessWindow(button));
}

TEST(HeadlessWindows, TextsAreCutToTheBufferAndStaleHandlesFail) {
  const WindowHandle window = platform::CreateHeadlessWindow(nullptr, L"Static", 0, L"Exposure");
  // Room for four characters and the terminator, so "Exposure" is cut to "Expo" and the result 4
  // leaves the terminator out. The filler shows whether the buffer was written.
  wchar_t text[5] = L"????";
  EXPECT_EQ(platform::ReadWindowText(window, text, 5), 4u);
  EXPECT_STREQ(text, L"Expo");
  EXPECT_TRUE(platform::WriteWindowText(window, L"Gain:"));
  // "Gain:" has five characters, just one too many, and is cut to four as well.
  EXPECT_EQ(platform::ReadWindowText(window, text, 5), 4u);
  platform::DestroyHeadlessWindow(window);
  EXPECT_FALSE(platform::WriteWindowText(window, L"x"));
  // A failed read still empties the buffer, so the caller does not go on with the earlier text.
  EXPECT_EQ(platform::ReadWindowText(window, text, 5), 0u);
  EXPECT_STREQ(text, L"");
  // A dead parent gives no window at all, not a top-level one.
  EXPECT_EQ(platform::CreateHeadlessWindow(window, L"Static", 1, L"orphan"), nullptr);
  platform::HeadlessWindowInfo info;
  EXPECT_FALSE(platform::GetHeadlessWindowInfo(window, info));
  EXPECT_TRUE(platform::HeadlessChildren(window).empty());
  // With a dead owner the box answers 0 and is not recorded as shown either.
  EXPECT_EQ(platform::ShowMessageBox(window, L"text", L"caption", 0), 0);
  EXPECT_TRUE(platform::TakeShownMessageBoxes().empty());
}

// The visitor destroys the second child while it is at the first. A walk that only followed a list
// made beforehand would still hand out the dead handle.
TEST(HeadlessWindows, WindowsDestroyedDuringAVisitAreNotVisited) {
  const WindowHandle dialog = platform::CreateHeadlessWindow(nullptr, L"#32770", 0, L"");
  const WindowHandle first = platform::CreateHeadlessWindow(dialog, L"Static", 1, L"a");
  const WindowHandle second = platform::CreateHeadlessWindow(dialog, L"Static", 2, L"b");
  // Carries both the window to destroy and the windows seen through the single context pointer.
  struct Visit {
    WindowHandle doomed;
    std::vector<WindowHandle> seen;
  } visit{second, {}};
  platform::ForEachDescendantWindow(
      dialog,
      [](WindowHandle w, void* c) {
        auto* v = static_cast<Visit*>(c);
        v->seen.push_back(w);
        platform::DestroyHeadlessWindow(v->doomed);
      },
      &visit);
  EXPECT_EQ(visit.seen, (std::vector<WindowHandle>{first}));
  platform::DestroyHeadlessWindow(dialog);
}

}  // namespace

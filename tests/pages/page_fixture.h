#pragma once
// A property frame's side of one page, for tests on both targets: a frame window, a page site
// with the German locale, the fake camera the frame hands over, and the page made by its
// creation function. At the end the test's page is released as a frame releases it (without
// SetObjects(0) or SetPageSite(NULL)), and nothing may be left behind: no object of the kit, no
// reference to the camera or the site, no graphics object or device context.

#include <gtest/gtest.h>

#include "fake_camera.h"
#include "fake_page_site.h"
#include "kit/class_factory.h"
#include "mui/mui_testing.h"
#include "platform/dialog_controls.h"
#include "platform/window_drawing.h"
#include "ui_driver.h"

namespace pages_test {

constexpr LCID kGerman = 0x0407;

using PageCreator = CUnknown* (*)(IUnknown* outer, HRESULT* result);

class PageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The first translation of the process fixes the language: each test starts afresh.
    MuiResetForTesting();
    liveBefore_ = KitLiveObjectCount();
    gdiBefore_ = platform::LiveGdiCount();
    frame_ = MakeFrameWindow();
    ASSERT_NE(frame_, nullptr);
  }

  void TearDown() override {
    if (page_ != nullptr) page_->Release();
    page_ = nullptr;
    DestroyFrameWindow(frame_);
    EXPECT_EQ(KitLiveObjectCount(), liveBefore_) << "a kit object was left alive";
    EXPECT_EQ(camera_.OtherReferences(), 0u) << "the camera is still held";
    EXPECT_EQ(site_.OtherReferences(), 0u) << "the site is still held";
    EXPECT_EQ(platform::LiveGdiCount(), gdiBefore_) << "a graphics object was left behind";
    MuiResetForTesting();
  }

  // Makes the page and keeps it as the test's page; the object itself is returned for looking
  // inside.
  CUnknown* Make(PageCreator create) {
    HRESULT result = S_OK;
    CUnknown* made = create(nullptr, &result);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(result, S_OK);
    if (made == nullptr) return nullptr;
    void* page = nullptr;
    EXPECT_EQ(made->NonDelegatingQueryInterface(IID_IPropertyPage, &page), S_OK);
    page_ = static_cast<IPropertyPage*>(page);
    return made;
  }

  HRESULT SetSite() { return page_->SetPageSite(&site_); }
  HRESULT Connect() { return Connect(static_cast<IVexlo*>(&camera_)); }
  HRESULT Connect(IUnknown* object) { return page_->SetObjects(1, &object); }
  HRESULT Activate() { return page_->Activate(frame_, &kPlace, FALSE); }
  // The page's dialog while it is activated.
  HWND Dialog() const { return FirstChild(frame_); }
  // The control of the page's dialog with the id.
  HWND Item(int controlId) const { return platform::DialogItem(Dialog(), controlId); }

  // Site, connection and activation, as a frame does them before the user sees the page.
  void Open(PageCreator create) {
    Make(create);
    ASSERT_EQ(SetSite(), S_OK);
    ASSERT_EQ(Connect(), S_OK);
    ASSERT_EQ(Activate(), S_OK);
    ASSERT_NE(Dialog(), nullptr);
  }

  // Runs work once with each kind of graphics object refused, as when the system runs out of
  // them; whatever work made must be released again each time.
  template <typename Work>
  void WithEachKindRefused(Work work) {
    for (int kind = 0; kind < platform::kGdiKinds; ++kind) {
      SCOPED_TRACE(testing::Message() << "refused kind " << kind);
      const int before = platform::LiveGdiCount();
      {
        const platform::ScopedGdiRefusal refused(static_cast<platform::GdiKind>(kind));
        work();
      }
      EXPECT_EQ(platform::LiveGdiCount(), before);
    }
  }

  static constexpr RECT kPlace{10, 20, 510, 320};

  FakeCamera camera_;
  FakePageSite site_{kGerman};
  HWND frame_ = nullptr;
  IPropertyPage* page_ = nullptr;

 private:
  LONG liveBefore_ = 0;
  int gdiBefore_ = 0;
};

}  // namespace pages_test

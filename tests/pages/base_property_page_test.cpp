// The kit's page base on its own: a dirty page, the hooks' order, and the dialog's messages.

#include "kit/base_property_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "page_fixture.h"
#include "resource_ids.h"

namespace pages_test {
namespace {

// Records its hooks; Apply's work can be made to fail.
class HookPage final : public CBasePropertyPage {
 public:
  explicit HookPage(std::vector<std::string>& hooks)
      : CBasePropertyPage(L"Hook page", nullptr, IDD_SIZE_PAGE, IDS_SIZE_TITLE), hooks_(hooks) {}

  // What OnApplyChanges returns; a test puts a failure here to see the page keep its changes.
  HRESULT applyResult = S_OK;
  using CBasePropertyPage::SetDirty;

  HRESULT OnConnect(IUnknown*) override { return Hook("connect"); }
  HRESULT OnDisconnect() override { return Hook("disconnect"); }
  HRESULT OnActivate() override {
    // Tells whether the dialog already exists when the hook runs. A base that called the hook
    // before making its window would record the plain name and fail the order test.
    hooks_.push_back(DialogWindow() != nullptr ? "activate with dialog" : "activate");
    return S_OK;
  }
  HRESULT OnDeactivate() override { return Hook("deactivate"); }
  HRESULT OnApplyChanges() override {
    // Recorded before the result is returned, so a failed attempt counts too.
    Hook("apply");
    return applyResult;
  }
  INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only noted in passing: this message, like the others, still goes on to the base.
    if (message == WM_INITDIALOG) Hook("first message");
    return CBasePropertyPage::OnReceiveMessage(dialog, message, wParam, lParam);
  }

 private:
  HRESULT Hook(const char* name) {
    hooks_.push_back(name);
    return S_OK;
  }
  std::vector<std::string>& hooks_;
};

class BasePage : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    made_ = new HookPage(hooks_);
    void* page = nullptr;
    // The query's reference goes to page_; made_ points at the same object without one of its own,
    // for the members IPropertyPage does not offer.
    ASSERT_EQ(made_->NonDelegatingQueryInterface(IID_IPropertyPage, &page), S_OK);
    page_ = static_cast<IPropertyPage*>(page);
  }

  std::vector<std::string> hooks_;
  HookPage* made_ = nullptr;
};

TEST_F(BasePage, HooksInTheFramesOrder) {
  ASSERT_EQ(SetSite(), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  ASSERT_EQ(Activate(), S_OK);
  ASSERT_EQ(page_->Deactivate(), S_OK);
  // An empty object list lets go of the connected object, which is what runs the disconnect hook.
  ASSERT_EQ(page_->SetObjects(0, nullptr), S_OK);
  EXPECT_EQ(hooks_, (std::vector<std::string>{"connect", "first message", "activate with dialog",
                                              "deactivate", "disconnect"}));
}

TEST_F(BasePage, ApplyDoesTheWorkOfADirtyPage) {
  ASSERT_EQ(SetSite(), S_OK);
  ASSERT_EQ(Connect(), S_OK);
  made_->SetDirty();
  EXPECT_EQ(site_.statusChanges, 1);
  EXPECT_EQ(page_->IsPageDirty(), S_OK);
  made_->applyResult = E_FAIL;
  EXPECT_EQ(page_->Apply(), E_FAIL);
  EXPECT_EQ(page_->IsPageDirty(), S_OK) << "still holds its changes";
  made_->applyResult = S_OK;
  EXPECT_EQ(page_->Apply(), S_OK);
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  EXPECT_EQ(page_->Apply(), S_OK);
  // Three calls of Apply, two runs of the hook: the one that failed and the one that succeeded.
  // The last call found the page clean and returned S_OK without any work.
  EXPECT_EQ(std::count(hooks_.begin(), hooks_.end(), "apply"), 2);
}

TEST_F(BasePage, AskedForOtherInterfaces) {
  void* other = nullptr;
  EXPECT_EQ(page_->QueryInterface(IID_IPropertyPageSite, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  void* unknown = nullptr;
  ASSERT_EQ(page_->QueryInterface(IID_IUnknown, &unknown), S_OK);
  // Gives back the reference the query added.
  static_cast<IUnknown*>(unknown)->Release();
  EXPECT_EQ(page_->TranslateAccelerator(nullptr), E_NOTIMPL);
}

}  // namespace
}  // namespace pages_test

// What every page does for its frame: site, page information, objects, activation and the rest of
// IPropertyPage, on real dialogs on Windows and headless ones on the host.

#include <ostream>
#include <string>

#include "mui/mui.h"
#include "page_fixture.h"
#include "pages/page_factories.h"
#include "pages/page_table.h"
#include "platform/dialog_controls.h"
#include "platform/page_dialog.h"
#include "platform/window_messages.h"
#include "platform/window_state.h"

namespace pages_test {
namespace {

using namespace pages;

// One page under test: its factory, the description its object name and dialog template are
// checked against, and the title expected from a German site.
struct PageCase {
  const char* name;
  PageCreator create;
  PageDescription page;
  const wchar_t* germanTitle;
};

// The order matters: CameraPage below takes this array from its second entry on, so an entry put
// before Size changes which pages must refuse an object that is no camera.
const PageCase kPages[] = {
    {"Size", CreateSizePropertyPage, kSizePage, L"Size"},
    {"Histogram", CreateHistogramPropertyPage, kHistogramPage, L"Histogram"},
    {"Exposure", CreateExposurePropertyPage, kExposurePage, L"Belichtung"},
    {"Misc", CreateMiscPropertyPage, kMiscPage, L"Sonstiges"},
    {"ROI", CreateRoiPropertyPage, kRoiPage, L"ROI"},
};

// googletest finds this through the parameter's namespace and prints the page's name in failures
// instead of the struct's raw bytes.
void PrintTo(const PageCase& page, std::ostream* out) { *out << page.name; }

class EveryPage : public PageTest, public testing::WithParamInterface<PageCase> {};

// Becomes the last part of the test's name, as in Pages/EveryPage.OneSiteAtATime/Size, so the
// names must stay unique and hold only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<PageCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Pages, EveryPage, testing::ValuesIn(kPages), CaseName);

// Histogram has no German entry and Size is never translated; both stay English.
TEST_P(EveryPage, TitleInTheSitesLanguageAndTheTemplatesSize) {
  CUnknown* made = Make(GetParam().create);
  EXPECT_STREQ(made->ObjectName(), GetParam().page.objectName);
  ASSERT_EQ(SetSite(), S_OK);
  PROPPAGEINFO info{};
  ASSERT_EQ(page_->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
  EXPECT_EQ(std::wstring(info.pszTitle), GetParam().germanTitle);
  int width = 0;
  int height = 0;
  ASSERT_TRUE(platform::MeasureDialog(GetParam().page.dialogId, width, height));
  EXPECT_EQ(info.size.cx, width);
  EXPECT_EQ(info.size.cy, height);
  EXPECT_EQ(info.pszDocString, nullptr);
  EXPECT_EQ(info.pszHelpFile, nullptr);
  // GetPageInfo hands the title over in task memory, which the caller must free.
  CoTaskMemFree(info.pszTitle);
  EXPECT_EQ(page_->GetPageInfo(nullptr), E_POINTER);
}

// A site must be taken back with null before another is accepted, and null with no site set is
// itself an error. The refused second site must end with no reference left on it, and the first
// with none once it is taken back.
TEST_P(EveryPage, OneSiteAtATime) {
  Make(GetParam().create);
  FakePageSite other(kGerman);
  EXPECT_EQ(page_->SetPageSite(nullptr), E_UNEXPECTED);
  EXPECT_EQ(SetSite(), S_OK);
  EXPECT_EQ(page_->SetPageSite(&other), E_UNEXPECTED);
  EXPECT_EQ(other.OtherReferences(), 0u);
  EXPECT_EQ(page_->SetPageSite(nullptr), S_OK);
  EXPECT_EQ(site_.OtherReferences(), 0u);
  EXPECT_EQ(page_->SetPageSite(nullptr), E_UNEXPECTED);
}

// Walks one page through its states: with a site but no object it refuses to activate, show, move
// or deactivate; connected, it activates once; deactivated, it can be activated again.
TEST_P(EveryPage, ActivationNeedsARectangleAndAnObject) {
  Make(GetParam().create);
  ASSERT_EQ(SetSite(), S_OK);
  // The null rectangle is reported although the object is missing as well, so the pointer is
  // checked first.
  EXPECT_EQ(page_->Activate(frame_, nullptr, FALSE), E_POINTER);
  EXPECT_EQ(Activate(), E_UNEXPECTED);
  EXPECT_EQ(FirstChild(frame_), nullptr);
  EXPECT_EQ(page_->Show(SW_SHOW), E_UNEXPECTED);
  EXPECT_EQ(page_->Move(&kPlace), E_UNEXPECTED);
  EXPECT_EQ(page_->Deactivate(), E_UNEXPECTED);

  ASSERT_EQ(Connect(), S_OK);
  ASSERT_EQ(Activate(), S_OK);
  const HWND dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(platform::IsWindowShown(dialog));
  EXPECT_EQ(WindowSize(dialog).cx, kPlace.right - kPlace.left);
  EXPECT_EQ(WindowSize(dialog).cy, kPlace.bottom - kPlace.top);
  EXPECT_EQ(Activate(), E_UNEXPECTED) << "already active";
  EXPECT_EQ(page_->Show(SW_HIDE), S_OK);
  EXPECT_FALSE(platform::IsWindowShown(dialog));
  EXPECT_EQ(page_->Show(SW_SHOWNORMAL), S_OK);
  constexpr UINT kShowMaximized = 3;  // a show command the frame never gives a page
  EXPECT_EQ(page_->Show(kShowMaximized), E_INVALIDARG);
  EXPECT_EQ(page_->Move(nullptr), E_POINTER);

  EXPECT_EQ(page_->Deactivate(), S_OK);
  // Deactivate destroys the dialog rather than hiding it, so the handle is dead and a second call
  // has nothing to end.
  EXPECT_FALSE(platform::IsLiveWindow(dialog));
  EXPECT_EQ(page_->Deactivate(), E_UNEXPECTED);
  // Activated again while connected: a new dialog.
  ASSERT_EQ(Activate(), S_OK);
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(page_->Deactivate(), S_OK);
}

// Apply needs both an object and a site, yet it makes no camera call and tells the site of no
// status change.
TEST_P(EveryPage, NeverDirtySoApplyChangesNothing) {
  Make(GetParam().create);
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  ASSERT_EQ(Connect(), S_OK);
  EXPECT_EQ(page_->Apply(), E_UNEXPECTED) << "no site";
  ASSERT_EQ(SetSite(), S_OK);
  ASSERT_EQ(Activate(), S_OK);
  // Opening the page may have called the camera already; clearing the record here leaves just what
  // Apply does.
  camera_.ForgetCalls();
  EXPECT_EQ(page_->Apply(), S_OK);
  EXPECT_EQ(page_->IsPageDirty(), S_FALSE);
  EXPECT_TRUE(camera_.Calls().empty());
  EXPECT_EQ(site_.statusChanges, 0);
  EXPECT_EQ(page_->Help(L""), E_NOTIMPL);
}

// The count may be one or nought: a missing array and a null entry both give E_POINTER, a count of
// two is refused even when both entries are the same camera, and nought needs no array.
TEST_P(EveryPage, ObjectListsOfOneOrNone) {
  Make(GetParam().create);
  EXPECT_EQ(page_->SetObjects(1, nullptr), E_POINTER);
  IUnknown* none = nullptr;
  EXPECT_EQ(page_->SetObjects(1, &none), E_POINTER);
  IUnknown* two[] = {static_cast<IVexlo*>(&camera_), static_cast<IVexlo*>(&camera_)};
  EXPECT_EQ(page_->SetObjects(2, two), E_UNEXPECTED);
  EXPECT_EQ(page_->SetObjects(0, nullptr), S_OK);
  // A second object without the first taken back: the first is let go.
  ASSERT_EQ(Connect(), S_OK);
  FakeCamera second;
  ASSERT_EQ(Connect(static_cast<IVexlo*>(&second)), S_OK);
  EXPECT_EQ(camera_.OtherReferences(), 0u);
  EXPECT_EQ(page_->SetObjects(0, nullptr), S_OK);
  EXPECT_EQ(second.OtherReferences(), 0u);
  EXPECT_EQ(Activate(), E_UNEXPECTED) << "disconnected";
}

// The frame closes without SetObjects(0), SetPageSite(NULL) or even Deactivate: the page's own
// release lets go of everything (the fixture checks the camera, the site and the kit's count).
TEST_P(EveryPage, ReleasedWhileActiveLetsGoOfEverything) {
  Open(GetParam().create);
  const HWND dialog = Dialog();
  // Drops the last reference, so page_ is cleared: the object is gone and nothing may use the
  // pointer again.
  page_->Release();
  page_ = nullptr;
  EXPECT_FALSE(platform::IsLiveWindow(dialog));
}

// The style lets keyboard navigation in the frame reach the page's controls. Writing 0 over the
// extended style must not remove it, so the bit has to survive a change made from outside.
TEST_P(EveryPage, KeepsItselfAControlParent) {
  Open(GetParam().create);
  EXPECT_NE(platform::WindowExStyle(Dialog()) & WS_EX_CONTROLPARENT, 0u);
  platform::SetWindowExStyle(Dialog(), 0);
  EXPECT_NE(platform::WindowExStyle(Dialog()) & WS_EX_CONTROLPARENT, 0u);
}

class CameraPage : public PageTest, public testing::WithParamInterface<PageCase> {};

// The end pointer is one past the last entry, so +1 to +5 gives Histogram, Exposure, Misc and ROI
// and leaves Size out. A page added to the array needs the end moved too.
INSTANTIATE_TEST_SUITE_P(Pages, CameraPage, testing::ValuesIn(kPages + 1, kPages + 5), CaseName);

// An object without the camera's interface: the page stays unconnected and cannot be activated.
TEST_P(CameraPage, NeedsTheCamerasInterface) {
  Make(GetParam().create);
  ASSERT_EQ(SetSite(), S_OK);
  FakePageSite notACamera(kGerman);
  EXPECT_EQ(Connect(&notACamera), E_NOINTERFACE);
  EXPECT_EQ(notACamera.OtherReferences(), 0u);
  EXPECT_EQ(Activate(), E_UNEXPECTED);
  EXPECT_EQ(page_->Apply(), E_UNEXPECTED);
}

struct TranslatedControl {
  const char* name;
  PageCreator create;
  int controlId;
  const wchar_t* german;
};

void PrintTo(const TranslatedControl& control, std::ostream* out) { *out << control.name; }

class TranslatedDialog : public PageTest, public testing::WithParamInterface<TranslatedControl> {};

INSTANTIATE_TEST_SUITE_P(Pages, TranslatedDialog,
                         testing::Values(TranslatedControl{"Exposure", CreateExposurePropertyPage,
                                                           IDC_AUTO_EXPOSURE,
                                                           L"Automatische Belichtung"},
                                         TranslatedControl{"Histogram", CreateHistogramPropertyPage,
                                                           IDC_LEVEL_DEFAULTS, L"Standardwerte"},
                                         TranslatedControl{"Misc", CreateMiscPropertyPage,
                                                           IDC_VERTICAL_FLIP, L"Vertikal"}),
                         [](const testing::TestParamInfo<TranslatedControl>& translated) {
                           return translated.param.name;
                         });

TEST_P(TranslatedDialog, InTheSitesLanguage) {
  Open(GetParam().create);
  wchar_t text[256] = L"";
  const HWND control = platform::DialogItem(Dialog(), GetParam().controlId);
  platform::ReadWindowText(platform::AsWindowHandle(control), text, 256);
  EXPECT_EQ(std::wstring(text), GetParam().german);
}

// The site decides the language; one that tells none leaves the page's language as it was.
TEST_F(PageTest, LanguageFromTheSiteOrKept) {
  // Make returns the page as a CUnknown; the cast across to CMuiLangID gives the test the language
  // field to set and read directly.
  auto* translating = dynamic_cast<CMuiLangID*>(Make(CreateMiscPropertyPage));
  ASSERT_NE(translating, nullptr);
  EXPECT_EQ(translating->LangId, 0);
  FakePageSite silent(0, false);
  // A value put in by hand shows that the silent site leaves it alone; with the initial 0, a page
  // that reset the field would pass unnoticed.
  translating->LangId = 0x0804;
  ASSERT_EQ(page_->SetPageSite(&silent), S_OK);
  EXPECT_EQ(translating->LangId, 0x0804);
  ASSERT_EQ(page_->SetPageSite(nullptr), S_OK);
  translating->LangId = 0;
  ASSERT_EQ(page_->SetPageSite(&silent), S_OK);
  EXPECT_EQ(translating->LangId, 0);
  ASSERT_EQ(page_->SetPageSite(nullptr), S_OK);
  // The identifier is kept whole, as 0x0C07, and not cut down to its primary language.
  FakePageSite austrian(0x0C07);
  ASSERT_EQ(page_->SetPageSite(&austrian), S_OK);
  EXPECT_EQ(translating->LangId, 0x0C07);
  ASSERT_EQ(page_->SetPageSite(nullptr), S_OK);
}

}  // namespace
}  // namespace pages_test

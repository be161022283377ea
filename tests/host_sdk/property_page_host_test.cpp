// The property-page and window declarations the kit's page and the pages are written against must
// be the Windows headers' own: the same layouts, slot orders, identifiers and values. The layout
// and slot checks are built on both targets (on Windows against mingw-w64's headers, on the host
// against ours), and the identifiers and values of our lists are compared with the Windows
// definitions there.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/window_input.h"
#include "slot_of.h"
#include "system/property_page.h"
#ifdef _WIN32
#include <windowsx.h>
#endif

namespace {

using declarations_test::ExpectSlots;
using declarations_test::kUnknownSlots;

constexpr size_t kPointer = sizeof(void*);

static_assert(sizeof(POINT) == 8 && sizeof(STYLESTRUCT) == 8);
static_assert(sizeof(WPARAM) == kPointer && sizeof(LPARAM) == kPointer);
static_assert(sizeof(LRESULT) == kPointer && sizeof(INT_PTR) == kPointer);
static_assert(sizeof(LCID) == 4 && sizeof(LANGID) == 2);

static_assert(offsetof(MSG, message) == kPointer);
static_assert(offsetof(MSG, wParam) == 2 * kPointer);
static_assert(offsetof(MSG, lParam) == 3 * kPointer);
static_assert(offsetof(MSG, time) == 4 * kPointer);
static_assert(offsetof(MSG, pt) == 4 * kPointer + 4);
static_assert(sizeof(MSG) == (kPointer == 4 ? 28 : 48));

static_assert(offsetof(PROPPAGEINFO, pszTitle) == kPointer);
static_assert(offsetof(PROPPAGEINFO, size) == 2 * kPointer);
static_assert(offsetof(PROPPAGEINFO, pszDocString) == 2 * kPointer + 8);
static_assert(offsetof(PROPPAGEINFO, pszHelpFile) == 3 * kPointer + 8);
static_assert(offsetof(PROPPAGEINFO, dwHelpContext) == 4 * kPointer + 8);
static_assert(sizeof(PROPPAGEINFO) == (kPointer == 4 ? 28 : 48));

static_assert(LOWORD(0x12345678u) == 0x5678 && HIWORD(0x12345678u) == 0x1234);
static_assert(MAKEWPARAM(0x5678, 0x1234) == 0x12345678u);
static_assert(MAKELPARAM(0x5678, 0xFFFF) == static_cast<LPARAM>(0xFFFF5678u));
static_assert(LANGIDFROMLCID(0x00010407u) == 0x0407);

// A point left of or above the window that holds the capture comes as negative numbers.
TEST(PageDeclarations, MousePointsAreSigned) {
  const LPARAM point = MAKELPARAM(static_cast<WORD>(-5), 7);
  EXPECT_EQ(platform::MouseX(point), -5);
  EXPECT_EQ(platform::MouseY(point), 7);
#ifdef _WIN32
  EXPECT_EQ(platform::MouseX(point), GET_X_LPARAM(point));
  EXPECT_EQ(platform::MouseY(point), GET_Y_LPARAM(point));
#endif
}

TEST(PageDeclarations, SlotOrders) {
  ExpectSlots("IPropertyPageSite", kUnknownSlots, &IPropertyPageSite::OnStatusChange,
              &IPropertyPageSite::GetLocaleID, &IPropertyPageSite::GetPageContainer,
              &IPropertyPageSite::TranslateAccelerator);
  ExpectSlots("IPropertyPage", kUnknownSlots, &IPropertyPage::SetPageSite, &IPropertyPage::Activate,
              &IPropertyPage::Deactivate, &IPropertyPage::GetPageInfo, &IPropertyPage::SetObjects,
              &IPropertyPage::Show, &IPropertyPage::Move, &IPropertyPage::IsPageDirty,
              &IPropertyPage::Apply, &IPropertyPage::Help, &IPropertyPage::TranslateAccelerator);
}

#ifdef _WIN32
// Every value of our list is the Windows headers' own.
#define RQ_WINDOW_VALUE(type, name, value)                                                        \
  static_assert(static_cast<long long>(name) == static_cast<long long>(static_cast<type>(value)), \
                #name);
#include "host_sdk/window_values.inc"
#undef RQ_WINDOW_VALUE

TEST(PageDeclarations, IdentifiersAreTheSystemsOwn) {
#define RQ_PROPERTY_PAGE_GUID(name, data1, data2, data3, ...) \
  EXPECT_TRUE(IsEqualGUID(name, GUID{data1, data2, data3, {__VA_ARGS__}})) << #name;
#include "host_sdk/property_page_guids.inc"
#undef RQ_PROPERTY_PAGE_GUID
}
#endif

}  // namespace

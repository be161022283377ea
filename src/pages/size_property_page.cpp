/*
 * Builds the page from its page-table entry, checks the resolution button on each activation, and
 * passes Apply on to the base class's OnApplyChanges only while a site is set.
 */
#include "pages/size_property_page.h"

#include "pages/page_table.h"
#include "platform/dialog_controls.h"

CSizePropertyPage::CSizePropertyPage(IUnknown* outer)
    : CBasePropertyPage(pages::kSizePage.objectName, outer, pages::kSizePage.dialogId,
                        pages::kSizePage.titleId) {}

STDMETHODIMP CSizePropertyPage::Apply() {
  return PageSite() != nullptr ? OnApplyChanges() : E_UNEXPECTED;
}

HRESULT CSizePropertyPage::OnActivate() {
  platform::SetButtonCheck(DialogWindow(), IDC_RESOLUTION, true);
  return S_OK;
}

#pragma once
// The localised property page: it takes the language of its frame's site and shows its title in
// that language (the dialog's texts are translated by the pages when they are activated).
//
// Threads: the frame's user-interface thread only.

#include "kit/base_property_page.h"
#include "mui/mui.h"
#include "pages/page_table.h"

class CMuiPropertyPage : public CBasePropertyPage, public CMuiLangID {
 public:
  CMuiPropertyPage(const pages::PageDescription& page, IUnknown* outer);

  // The kit's, then the site's locale becomes the page's language; a site that tells none leaves
  // the language as it was.
  STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
  // The kit's, with the title translated when the string table has it.
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;

 protected:
  // Translates the texts of the dialog's controls into the page's language.
  void TranslateDialog();
};

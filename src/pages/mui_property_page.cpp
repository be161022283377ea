/*
 * Takes the language from the property frame and applies it to the page's title and dialog.
 * SetPageSite stores it in LangId, with which GetPageInfo and TranslateDialog then look texts up,
 * so the site has to be set before either can follow the frame's language.
 */
#include "pages/mui_property_page.h"

#include <cwchar>

CMuiPropertyPage::CMuiPropertyPage(const pages::PageDescription& page, IUnknown* outer)
    : CBasePropertyPage(page.objectName, outer, page.dialogId, page.titleId) {}

STDMETHODIMP CMuiPropertyPage::SetPageSite(IPropertyPageSite* site) {
  const HRESULT result = CBasePropertyPage::SetPageSite(site);
  LCID locale = 0;
  if (SUCCEEDED(result) && PageSite() != nullptr && SUCCEEDED(PageSite()->GetLocaleID(&locale))) {
    LangId = LANGIDFROMLCID(locale);
  }
  return result;
}

STDMETHODIMP CMuiPropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  const HRESULT result = CBasePropertyPage::GetPageInfo(info);
  if (FAILED(result)) return result;
  const wchar_t* translated = MuiFind(LangId, info->pszTitle);
  if (translated == nullptr) return result;
  const size_t length = std::wcslen(translated) + 1;
  // Whoever receives the info frees the title with the COM task allocator, so the copy has to come
  // from it too.
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(length * sizeof(wchar_t)));
  // Without memory for the translation the English title stays.
  if (copy == nullptr) return result;
  std::wmemcpy(copy, translated, length);
  CoTaskMemFree(info->pszTitle);
  info->pszTitle = copy;
  return result;
}

void CMuiPropertyPage::TranslateDialog() {
  MuiTranslateDialog(LangId, platform::AsWindowHandle(DialogWindow()), 0);
}

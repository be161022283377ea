#pragma once
// Host declarations of the property-page interfaces that a property frame and its pages speak:
// IPropertyPage, IPropertyPageSite and PROPPAGEINFO, with the names, layouts, slot orders and
// values of the Windows headers.

#include "host_sdk/dshow_host.h"  // SIZE
#include "host_sdk/window_types_host.h"

#define RQ_PROPERTY_PAGE_GUID(name, ...) extern const GUID name;
#include "host_sdk/property_page_guids.inc"
#undef RQ_PROPERTY_PAGE_GUID

// What a page tells its frame about itself; the title is task memory that the frame frees.
struct PROPPAGEINFO {
  ULONG cb;
  LPOLESTR pszTitle;
  SIZE size;
  LPOLESTR pszDocString;
  LPOLESTR pszHelpFile;
  DWORD dwHelpContext;
};

struct IPropertyPageSite : IUnknown {
  STDMETHOD(OnStatusChange)(DWORD flags) = 0;
  STDMETHOD(GetLocaleID)(LCID* locale) = 0;
  STDMETHOD(GetPageContainer)(IUnknown** container) = 0;
  STDMETHOD(TranslateAccelerator)(MSG* message) = 0;

 protected:
  ~IPropertyPageSite() = default;
};

struct IPropertyPage : IUnknown {
  STDMETHOD(SetPageSite)(IPropertyPageSite* site) = 0;
  STDMETHOD(Activate)(HWND parent, LPCRECT rect, BOOL modal) = 0;
  STDMETHOD(Deactivate)() = 0;
  STDMETHOD(GetPageInfo)(PROPPAGEINFO* info) = 0;
  STDMETHOD(SetObjects)(ULONG count, IUnknown** objects) = 0;
  STDMETHOD(Show)(UINT showCommand) = 0;
  STDMETHOD(Move)(LPCRECT rect) = 0;
  STDMETHOD(IsPageDirty)() = 0;
  STDMETHOD(Apply)() = 0;
  STDMETHOD(Help)(LPCOLESTR helpFolder) = 0;
  STDMETHOD(TranslateAccelerator)(MSG* message) = 0;

 protected:
  ~IPropertyPage() = default;
};

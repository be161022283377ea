#pragma once
// A property frame's page site as the pages meet it: it tells a locale (or fails to, as some
// frames' sites do) and counts the status changes it hears.

#include <atomic>

#include "system/property_page.h"

namespace pages_test {

class FakePageSite final : public IPropertyPageSite {
 public:
  // A site without a locale answers GetLocaleID with E_NOTIMPL.
  explicit FakePageSite(LCID locale, bool tellsLocale = true)
      : locale_(locale), tellsLocale_(tellsLocale) {}

  int statusChanges = 0;

  ULONG OtherReferences() const { return references_ - 1; }

  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPropertyPageSite)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IPropertyPageSite*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override { return --references_; }

  STDMETHODIMP OnStatusChange(DWORD) override {
    ++statusChanges;
    return S_OK;
  }
  STDMETHODIMP GetLocaleID(LCID* locale) override {
    if (!tellsLocale_) return E_NOTIMPL;
    if (locale == nullptr) return E_POINTER;
    *locale = locale_;
    return S_OK;
  }
  STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

 private:
  const LCID locale_;
  const bool tellsLocale_;
  std::atomic<ULONG> references_{1};
};

}  // namespace pages_test

#pragma once
// The output pin's page, "Size": the one output resolution the camera offers, shown selected. It
// changes nothing and is not translated.
//
// Threads: the frame's user-interface thread only.

#include "kit/base_property_page.h"

class CSizePropertyPage final : public CBasePropertyPage {
 public:
  explicit CSizePropertyPage(IUnknown* outer);

  // E_UNEXPECTED without a site; otherwise there is nothing to apply.
  STDMETHODIMP Apply() override;
  HRESULT OnActivate() override;
};

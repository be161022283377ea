/*
 * Keeps one camera reference from connection to disconnection, and marks when control
 * notifications may be passed on. Connecting fetches the interface, activation translates the
 * dialog and loads the controls from the camera, and deactivation closes the gate again.
 */
#include "pages/camera_property_page.h"

#include "pages/page_messages.h"

CCameraPropertyPage::CCameraPropertyPage(const pages::PageDescription& page, IUnknown* outer)
    : CMuiPropertyPage(page, outer) {}

CCameraPropertyPage::~CCameraPropertyPage() {
  if (DialogWindow() != nullptr) pages::DiscardPendingPageMessages(DialogWindow());
  if (camera_ != nullptr) camera_->Release();
}

HRESULT CCameraPropertyPage::OnConnect(IUnknown* object) {
  if (object == nullptr) return E_POINTER;
  void* found = nullptr;
  const HRESULT result = object->QueryInterface(IID_IVexlo, &found);
  if (FAILED(result)) return E_NOINTERFACE;
  if (found == nullptr) return E_FAIL;
  // QueryInterface has already added the reference that is kept here, so no AddRef follows.
  camera_ = static_cast<IVexlo*>(found);
  activated_ = false;
  return S_OK;
}

HRESULT CCameraPropertyPage::OnDisconnect() {
  activated_ = false;
  if (camera_ != nullptr) camera_->Release();
  // Cleared so that the destructor does not release the same reference again.
  camera_ = nullptr;
  return S_OK;
}

HRESULT CCameraPropertyPage::OnActivate() {
  TranslateDialog();
  if (camera_ != nullptr) LoadControls();
  // Set last, so that notifications caused by loading the controls still find Activated() false.
  activated_ = true;
  return S_OK;
}

HRESULT CCameraPropertyPage::OnDeactivate() {
  activated_ = false;
  pages::DiscardPendingPageMessages(DialogWindow());
  return S_OK;
}

HRESULT CCameraPropertyPage::OnApplyChanges() { return camera_ != nullptr ? S_OK : E_POINTER; }

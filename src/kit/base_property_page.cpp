#include "kit/base_property_page.h"

#include <cwchar>
#include <string>

#include "platform/module_string.h"
#include "platform/window_state.h"

namespace {

bool IsShowCommand(UINT showCommand) {
  const int command = static_cast<int>(showCommand);
  return command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_HIDE;
}

// A task-memory copy of text, which the frame frees; null when there is no memory.
LPOLESTR TaskMemoryCopy(const std::wstring& text) {
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (copy != nullptr) std::wmemcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

CBasePropertyPage::CBasePropertyPage(const wchar_t* objectName, IUnknown* outer, int dialogId,
                                     int titleId)
    : CUnknown(objectName, outer), titleId_(titleId), dialogId_(dialogId) {}

CBasePropertyPage::~CBasePropertyPage() {
  // The derived page's hooks are gone by now: its dialog is destroyed without them.
  if (page_ != nullptr) platform::DestroyDialog(page_);
  if (site_ != nullptr) site_->Release();
}

HRESULT CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IPropertyPage) return GetInterface(static_cast<IPropertyPage*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBasePropertyPage::SetPageSite(IPropertyPageSite* site) {
  if (site != nullptr) {
    if (site_ != nullptr) return E_UNEXPECTED;
    site_ = site;
    site_->AddRef();
    return S_OK;
  }
  if (site_ == nullptr) return E_UNEXPECTED;
  site_->Release();
  site_ = nullptr;
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND parent, LPCRECT rect, BOOL /*modal*/) {
  if (rect == nullptr) return E_POINTER;
  if (!objectSet_ || page_ != nullptr) return E_UNEXPECTED;
  page_ = platform::CreateModelessDialog(parent, dialogId_, *this);
  if (page_ == nullptr) {
    dialog_ = nullptr;
    return E_OUTOFMEMORY;
  }
  // Without it, Tab in the frame skips the page's controls.
  platform::SetWindowExStyle(page_, platform::WindowExStyle(page_) | WS_EX_CONTROLPARENT);
  OnActivate();
  Move(rect);
  return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
  if (page_ == nullptr) return E_UNEXPECTED;
  OnDeactivate();
  // A control parent that is destroyed while the frame's dialog manager moves the focus through it
  // can send that search round in circles; the page stops being one first.
  deactivating_ = true;
  platform::SetWindowExStyle(page_, platform::WindowExStyle(page_) & ~WS_EX_CONTROLPARENT);
  deactivating_ = false;
  platform::DestroyDialog(page_);
  page_ = nullptr;
  dialog_ = nullptr;
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  if (info == nullptr) return E_POINTER;
  LPOLESTR title = TaskMemoryCopy(platform::LoadModuleString(titleId_));
  if (title == nullptr) return E_OUTOFMEMORY;
  info->cb = sizeof(PROPPAGEINFO);
  info->pszTitle = title;
  info->size = {kDefaultWidth, kDefaultHeight};
  int width = 0;
  int height = 0;
  if (platform::MeasureDialog(dialogId_, width, height)) info->size = {width, height};
  info->pszDocString = nullptr;
  info->pszHelpFile = nullptr;
  info->dwHelpContext = 0;
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 1) {
    if (objects == nullptr || objects[0] == nullptr) return E_POINTER;
    // A frame that hands over another object without taking the first back first: the page lets
    // go of the first, so nothing stays connected twice.
    if (objectSet_) OnDisconnect();
    const HRESULT connected = OnConnect(objects[0]);
    // A page whose connection failed holds nothing to show, so it cannot be activated.
    objectSet_ = SUCCEEDED(connected);
    return connected;
  }
  if (count == 0) {
    objectSet_ = false;
    return OnDisconnect();
  }
  return E_UNEXPECTED;
}

STDMETHODIMP CBasePropertyPage::Show(UINT showCommand) {
  if (page_ == nullptr) return E_UNEXPECTED;
  if (!IsShowCommand(showCommand)) return E_INVALIDARG;
  platform::ShowWindowAs(page_, static_cast<int>(showCommand));
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT rect) {
  if (rect == nullptr) return E_POINTER;
  if (page_ == nullptr) return E_UNEXPECTED;
  platform::MoveWindowTo(page_, *rect);
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP CBasePropertyPage::Apply() {
  if (!objectSet_ || site_ == nullptr) return E_UNEXPECTED;
  if (!dirty_) return S_OK;
  const HRESULT applied = OnApplyChanges();
  if (SUCCEEDED(applied)) dirty_ = false;
  return applied;
}

STDMETHODIMP CBasePropertyPage::Help(LPCOLESTR /*helpFolder*/) { return E_NOTIMPL; }

STDMETHODIMP CBasePropertyPage::TranslateAccelerator(MSG* /*message*/) { return E_NOTIMPL; }

HRESULT CBasePropertyPage::OnConnect(IUnknown* /*object*/) { return S_OK; }

HRESULT CBasePropertyPage::OnDisconnect() { return S_OK; }

HRESULT CBasePropertyPage::OnActivate() { return S_OK; }

HRESULT CBasePropertyPage::OnDeactivate() { return S_OK; }

HRESULT CBasePropertyPage::OnApplyChanges() { return S_OK; }

INT_PTR CBasePropertyPage::OnReceiveMessage(HWND /*dialog*/, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  if (message == WM_STYLECHANGING && static_cast<int>(wParam) == GWL_EXSTYLE && !deactivating_) {
    // Some frames clear the style behind the page's back.
    auto* change = reinterpret_cast<STYLESTRUCT*>(lParam);
    if (change != nullptr) change->styleNew |= WS_EX_CONTROLPARENT;
  }
  return FALSE;
}

void CBasePropertyPage::SetDirty() {
  dirty_ = true;
  if (site_ != nullptr) site_->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

INT_PTR CBasePropertyPage::HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_INITDIALOG) dialog_ = dialog;
  return OnReceiveMessage(dialog, message, wParam, lParam);
}

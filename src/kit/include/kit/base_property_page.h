#pragma once
// The kit's property page: IPropertyPage over a modeless dialog made from a dialog template. The
// page keeps its frame's site, gives the frame its title (a string-table text) and the size of its
// template, creates its dialog as a child of the frame's window when activated and destroys it when
// deactivated. A page class derives from it, passes its object name, template and title, and
// overrides the hooks:
//   OnConnect / OnDisconnect   the frame handed the page its object, or took it back;
//   OnActivate / OnDeactivate  the dialog was just created (before it is shown), or is about to go;
//   OnApplyChanges             Apply found the page dirty (see SetDirty);
//   OnReceiveMessage           every message of the dialog from WM_INITDIALOG on; the default
//                              keeps the dialog's WS_EX_CONTROLPARENT style, so that Tab moves
//                              through the page's controls even when the frame clears it.
// Everything the page holds (its site, its dialog) is also let go by its destructor: some frames
// never call SetObjects(0) or SetPageSite(NULL).
//
// Threads: the frame's user-interface thread only, like the dialog.

#include "kit/unknown.h"
#include "platform/page_dialog.h"
#include "system/property_page.h"

class CBasePropertyPage : public CUnknown,
                          public IPropertyPage,
                          private platform::DialogMessageHandler {
 public:
  CBasePropertyPage(const wchar_t* objectName, IUnknown* outer, int dialogId, int titleId);
  ~CBasePropertyPage() override;

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
  STDMETHODIMP Activate(HWND parent, LPCRECT rect, BOOL modal) override;
  STDMETHODIMP Deactivate() override;
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
  STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
  STDMETHODIMP Show(UINT showCommand) override;
  STDMETHODIMP Move(LPCRECT rect) override;
  STDMETHODIMP IsPageDirty() override;
  STDMETHODIMP Apply() override;
  STDMETHODIMP Help(LPCOLESTR helpFolder) override;
  STDMETHODIMP TranslateAccelerator(MSG* message) override;

  virtual HRESULT OnConnect(IUnknown* object);
  virtual HRESULT OnDisconnect();
  virtual HRESULT OnActivate();
  virtual HRESULT OnDeactivate();
  virtual HRESULT OnApplyChanges();
  virtual INT_PTR OnReceiveMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // The size a page gets when its template cannot be measured.
  static constexpr LONG kDefaultWidth = 340;
  static constexpr LONG kDefaultHeight = 150;

 protected:
  IPropertyPageSite* PageSite() const { return site_; }
  // The page's dialog from its first message (WM_INITDIALOG) until it is destroyed; else null.
  HWND DialogWindow() const { return dialog_; }
  bool ObjectSet() const { return objectSet_; }
  // Marks the page as holding changes that Apply must make, and tells the frame.
  void SetDirty();

 private:
  INT_PTR HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  IPropertyPageSite* site_ = nullptr;  // an owned reference
  HWND page_ = nullptr;                // the dialog Activate made, until Deactivate
  HWND dialog_ = nullptr;
  bool dirty_ = false;
  bool objectSet_ = false;
  // Set while Deactivate takes the control-parent style away, which the default handler would
  // otherwise put back.
  bool deactivating_ = false;
  const int titleId_;
  const int dialogId_;
};

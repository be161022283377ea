#pragma once
// What the localised pages share: they steer the camera through the IVexlo interface of the object
// the frame hands them (the filter or its pin), translate their dialog when it is created, then
// load its controls from the camera's current settings. Changes take effect at once through
// IVexlo, so a page is never dirty and Apply has nothing left to do. The Exposure, Histogram, Misc
// and ROI pages derive from it.
//
// A page is "activated" from the end of its activation until its deactivation: control
// notifications that arrive before (while the dialog is made and its controls loaded) are no
// user's doing, and the pages ignore them.
//
// Threads: the frame's user-interface thread only.

#include "pages/mui_property_page.h"
#include "rq5500/rq5500_interfaces.h"

class CCameraPropertyPage : public CMuiPropertyPage {
 public:
  CCameraPropertyPage(const pages::PageDescription& page, IUnknown* outer);
  // Releases the camera, and drops messages still waiting for the dialog, when the frame never
  // disconnected or deactivated the page.
  ~CCameraPropertyPage() override;

  // The object's IVexlo: E_POINTER without an object, E_NOINTERFACE when it has none, E_FAIL when
  // it answered without one.
  HRESULT OnConnect(IUnknown* object) override;
  HRESULT OnDisconnect() override;
  // Translates the dialog, loads the controls, and only then counts as activated.
  HRESULT OnActivate() override;
  HRESULT OnDeactivate() override;
  // S_OK while the camera is held, E_POINTER without it.
  HRESULT OnApplyChanges() override;

 protected:
  // Sets the controls from the camera's settings; a setting that cannot be read leaves its
  // control as the template made it.
  virtual void LoadControls() {}

  IVexlo* Camera() const { return camera_; }
  // Whether control notifications are the user's, to be passed to the camera.
  bool Activated() const { return activated_ && camera_ != nullptr; }

 private:
  bool activated_ = false;
  IVexlo* camera_ = nullptr;  // an owned reference, null while not connected
};

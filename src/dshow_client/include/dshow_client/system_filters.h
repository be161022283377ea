#pragma once
// What programs use of the system's Sample Grabber and Null Renderer (Windows): their class ids,
// which the import libraries of the cross compiler do not all carry, and the COM side of a grabber
// callback that its owner keeps (on its stack or as a member) for longer than the graph calls it.

#include <qedit.h>
#include <windows.h>

namespace system_filters {

const CLSID kSampleGrabber = {
    0xc1f400a0, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};
const CLSID kNullRenderer = {
    0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};

// A callback of samples only; its owner's lifetime, not references, keeps it alive.
class OwnedGrabberCallback : public ISampleGrabberCB {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB) {
      *object = static_cast<ISampleGrabberCB*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

 protected:
  OwnedGrabberCallback() = default;
  ~OwnedGrabberCallback() = default;
};

}  // namespace system_filters

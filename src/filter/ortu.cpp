// The filter's life, its answers to the graph, and its own interfaces.
#include "filter/ortu.h"

#include <new>

#include "engine/comm_usb_rq5500.h"
#include "filter/interface_table.h"
#include "filter/page_list.h"
#include "filter/push_pin_ortu.h"
#include "filter/size_table.h"
#include "rq5500/rq5500_interfaces.h"
#include "rq5500/rq5500_page_ids.h"

namespace {

constexpr const wchar_t* kFilterName = L"RQ5500";

// In the order the filter answers them; anything else is the kit's.
const InterfaceRow<COrtu> kOrtuInterfaces[] = {
    {&IID_IVexlo, &AsInterface<COrtu, IVexlo>},
    {&IID_IVexloInstance, &AsInterface<COrtu, IVexloInstance>},
    {&IID_IVexloInternal, &AsInterface<COrtu, IVexloInternal>},
    {&IID_IVexloSerialNumber, &AsInterface<COrtu, IVexloSerialNumber>},
    {&IID_ISpecifyPropertyPages, &AsInterface<COrtu, ISpecifyPropertyPages>},
    {&IID_IAMFilterMiscFlags, &AsInterface<COrtu, IAMFilterMiscFlags>},
    {&IID_IAMVideoProcAmp, &AsInterface<COrtu, IAMVideoProcAmp>},
    {&IID_IAMCameraControl, &AsInterface<COrtu, IAMCameraControl>},
    {&IID_IAMVideoControl, &AsInterface<COrtu, IAMVideoControl>},
    {&IID_IKsPropertySet, &AsInterface<COrtu, IKsPropertySet>},
    {&IID_IMediaSeeking, &AsInterface<COrtu, IMediaSeeking>},
    {&IID_IPersistPropertyBag, &AsInterface<COrtu, IPersistPropertyBag>},
};

const CLSID* const kFilterPages[] = {&CLSID_RQ5500ExposurePage, &CLSID_RQ5500ROIPage,
                                     &CLSID_RQ5500HistogramPage, &CLSID_RQ5500MiscPage};

}  // namespace

CUnknown* COrtu::CreateInstance(IUnknown* outer, HRESULT* result) {
  return new (std::nothrow) COrtu(outer, result);
}

COrtu::COrtu(IUnknown* outer, HRESULT* result, const SettingsPlaces& places)
    : CSource(kFilterName, outer, CLSID_RQ5500), places_(places) {
  factoryMode_ = ReadFactorySetting(places_);
  wake_.Set();
  frameReady_.Reset();
  const uint8_t frameRateLevel = ReadFrameRateSetting(places_);
  const FrameSize size = SizeAt(sizeIndex_);
  frameWidth_ = size.width;
  frameHeight_ = size.height;

  pin_ = new (std::nothrow) CPushPinOrtu(result, this);
  if (pin_ == nullptr) {
    *result = E_OUTOFMEMORY;
    return;
  }
  engine_.reset(new (std::nothrow)
                    CommUsbRq5500(places_.keyPath, places_.section, places_.iniSubPath,
                                  frameRateLevel, &COrtu::FrameRateCallback, this));
  if (engine_ == nullptr) *result = E_OUTOFMEMORY;
}

// A filter let go while active was stopped by the kit before this runs, so the pin's streaming
// thread and the acquisition thread have ended. The pin goes first, then the engine (which saves
// the camera's settings); the events, locks and ring follow with the members, and the kit's filter
// last.
COrtu::~COrtu() {
  delete pin_;
  engine_.reset();
}

void COrtu::FrameRateCallback(void* filter, uint32_t level) {
  WriteFrameRateSetting(static_cast<COrtu*>(filter)->places_, level);
}

HRESULT COrtu::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  const HRESULT own = QueryInterfaceTable(this, kOrtuInterfaces, riid, object);
  if (own != E_NOINTERFACE) return own;
  return CSource::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP COrtu::Stop() {
  // Before the pin is deactivated, so that its wait for the acquisition thread is short.
  stop_.Set();
  return CSource::Stop();
}

STDMETHODIMP COrtu::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  *state = GraphState();
  // Without this a graph of a live source and a renderless sink never completes its pause.
  return *state == State_Paused ? VFW_S_CANT_CUE : S_OK;
}

STDMETHODIMP COrtu::GetPages(CAUUID* pages) { return HandOutPages(kFilterPages, pages); }

STDMETHODIMP_(ULONG) COrtu::GetMiscFlags() { return AM_FILTER_MISC_FLAGS_IS_SOURCE; }

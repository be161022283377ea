// The pin's life, its part in connecting, and its streaming thread's hooks.
#include "filter/push_pin_ortu.h"

#include "filter/interface_table.h"
#include "filter/ortu.h"
#include "filter/page_list.h"
#include "rq5500/rq5500_page_ids.h"

namespace {

constexpr const wchar_t* kPinObjectName = L"RQ5500Video";
constexpr const wchar_t* kPinName = L"Preview";
// Samples asked of the allocator when the input pin states no count.
constexpr LONG kDefaultSampleCount = 3;

// In the order the pin answers them; anything else is the kit's.
const InterfaceRow<CPushPinOrtu> kPinInterfaces[] = {
    {&IID_IAMStreamConfig, &AsInterface<CPushPinOrtu, IAMStreamConfig>},
    {&IID_IKsPropertySet, &AsInterface<CPushPinOrtu, IKsPropertySet>},
    {&IID_ISpecifyPropertyPages, &AsInterface<CPushPinOrtu, ISpecifyPropertyPages>},
    {&IID_IVexlo, &AsInterface<CPushPinOrtu, IVexlo>},
    {&IID_IVexloInternal, &AsInterface<CPushPinOrtu, IVexloInternal>},
    {&IID_IVexloSerialNumber, &AsInterface<CPushPinOrtu, IVexloSerialNumber>},
    {&IID_IAMVideoProcAmp, &AsInterface<CPushPinOrtu, IAMVideoProcAmp>},
    {&IID_IAMDroppedFrames, &AsInterface<CPushPinOrtu, IAMDroppedFrames>},
    {&IID_IAMPushSource, &AsInterface<CPushPinOrtu, IAMPushSource>},
    {&IID_IAMLatency, &AsInterface<CPushPinOrtu, IAMLatency>},
    {&IID_IAMStreamControl, &AsInterface<CPushPinOrtu, IAMStreamControl>},
    {&IID_IAMBufferNegotiation, &AsInterface<CPushPinOrtu, IAMBufferNegotiation>},
    {&IID_IMediaSeeking, &AsInterface<CPushPinOrtu, IMediaSeeking>},
};

const CLSID* const kPinPages[] = {&CLSID_RQ5500SizePage};

}  // namespace

// The filter pointer is kept without AddRef: the pin's references count on the filter, so holding
// one here would keep the filter alive for good.
CPushPinOrtu::CPushPinOrtu(HRESULT* result, COrtu* filter)
    : CSourceStream(kPinObjectName, result, filter, kPinName), ortu_(filter) {}

// A pin is deleted inactive, so this only keeps a clock from outliving it.
CPushPinOrtu::~CPushPinOrtu() { ReleaseClock(); }

HRESULT CPushPinOrtu::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  // Only E_NOINTERFACE falls through to the kit; any other result from the pin's own table,
  // failures included, is final.
  const HRESULT own = QueryInterfaceTable(this, kPinInterfaces, riid, object);
  if (own != E_NOINTERFACE) return own;
  return CSourceStream::NonDelegatingQueryInterface(riid, object);
}

HRESULT CPushPinOrtu::GetMediaType(int position, CMediaType* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  if (position < 0) return E_INVALIDARG;
  platform::RecursiveMutexLock lock(lock_);
  if (!Ortu().FormatSet()) return Ortu().BuildMediaType(position, mediaType);
  if (position > 0) return VFW_S_NO_MORE_ITEMS;
  return Ortu().BuildMediaType(Ortu().SelectedType(), mediaType);
}

HRESULT CPushPinOrtu::CheckMediaType(const AM_MEDIA_TYPE* mediaType) {
  return Ortu().CheckOutputType(mediaType);
}

HRESULT CPushPinOrtu::SetMediaType(const AM_MEDIA_TYPE* mediaType) {
  // The filter judges first and, on success, selects the matching size; a type it refuses never
  // becomes the pin's current type.
  const HRESULT result = Ortu().AcceptOutputType(mediaType);
  if (FAILED(result)) return result;
  return CSourceStream::SetMediaType(mediaType);
}

HRESULT CPushPinOrtu::BreakConnect() {
  const HRESULT result = CSourceStream::BreakConnect();
  platform::RecursiveMutexLock lock(lock_);
  if (!Ortu().FormatSet()) Ortu().SelectFormat(kDefaultFormat);
  return result;
}

HRESULT CPushPinOrtu::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  if (allocator == nullptr || request == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(lock_);
  // The frame of the connected format, whatever image size the connection's type states: a type
  // the input pin proposed may give none.
  const auto frameBytes = static_cast<LONG>(Ortu().FrameBytes());
  if (request->cBuffers == 0) request->cBuffers = kDefaultSampleCount;
  request->cbBuffer = frameBytes;
  ApplySuggestion(*request, frameBytes);
  ALLOCATOR_PROPERTIES actual = {};
  const HRESULT result = allocator->SetProperties(request, &actual);
  if (FAILED(result)) return result;
  // Fewer buffers than asked still work; shorter ones cannot hold a frame.
  return actual.cbBuffer < frameBytes ? E_FAIL : S_OK;
}

HRESULT CPushPinOrtu::FillBuffer(IMediaSample* sample) {
  const HRESULT result = Ortu().DeliverFrame(sample);
  const REFERENCE_TIME offset = streamOffset_;
  if (result != S_OK || offset == 0) return result;
  REFERENCE_TIME start = 0;
  REFERENCE_TIME end = 0;
  if (SUCCEEDED(sample->GetTime(&start, &end))) {
    start += offset;
    end += offset;
    sample->SetTime(&start, &end);
  }
  return result;
}

HRESULT CPushPinOrtu::Deliver(IMediaSample* sample) {
  const HRESULT result = CSourceStream::Deliver(sample);
  if (result == S_OK) {
    delivered_ = delivered_ + 1;
    deliveredBytes_ = deliveredBytes_ + static_cast<uint64_t>(sample->GetActualDataLength());
  }
  return result;
}

HRESULT CPushPinOrtu::OnThreadCreate() {
  delivered_ = 0;
  deliveredBytes_ = 0;
  return Ortu().StartAcquisition() ? S_OK : E_FAIL;
}

HRESULT CPushPinOrtu::OnThreadDestroy() {
  Ortu().StopAcquisition();
  return S_OK;
}

HRESULT CPushPinOrtu::OnThreadStartPlay() { return Ortu().BeginPlay(); }

STDMETHODIMP CPushPinOrtu::Notify(IBaseFilter*, Quality) { return E_FAIL; }

// The array overload deduces the count, so a page added to kPinPages needs no change here.
STDMETHODIMP CPushPinOrtu::GetPages(CAUUID* pages) { return HandOutPages(kPinPages, pages); }

// Converts the filter to its interface base without AddRef; the reference stays good because the
// filter owns the pin.
IVexlo& CPushPinOrtu::ForwardedVexlo() const { return Ortu(); }

IVexloInternal& CPushPinOrtu::ForwardedInternal() const { return Ortu(); }

IVexloSerialNumber& CPushPinOrtu::ForwardedSerialNumber() const { return Ortu(); }

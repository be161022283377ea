/*
 * Produces a small, predictable video stream whose bytes and times follow from a frame number,
 * with faults switched on by a script. MakeVideoType turns a format into a media type; the pin
 * offers and checks such types, sizes the allocator's buffers from the agreed one, and FillBuffer
 * then writes one frame into each sample. The counters are atomic because tests read them while
 * the worker runs, and the format list is guarded by the state lock. The script is read without a
 * lock, so it must be set before the worker starts.
 */
#include "test_source.h"

#include <new>

#include "platform/clock.h"

namespace kit_test {

const CLSID CLSID_KitTestSource = {
    0x3f0c6a51, 0x2d4e, 0x4b7a, {0x9c, 0x61, 0x5e, 0x1d, 0x27, 0x83, 0xa4, 0x0b}};

namespace {

// Used when the request leaves the buffer count at 0. The tests that hold samples rely on there
// being two.
constexpr int kDefaultBufferCount = 2;

const AMOVIESETUP_MEDIATYPE kSetupType = {&MEDIATYPE_Video, &MEDIASUBTYPE_RGB24};
// The setup records name pins through non-const pointers, though nothing writes through them.
const AMOVIESETUP_PIN kSetupPin = {
    const_cast<LPWSTR>(L"Out"), FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, nullptr, 1, &kSetupType};

// Rows are padded to 4 bytes: 8 pixels of 24 bits are 192 bits, or 24 bytes, and 4 rows make 96.
// At 32 bits the same picture takes 128.
LONG ImageBytes(const VideoFormat& format) {
  const LONG stride = (format.width * format.bitCount + 31) / 32 * 4;
  return stride * format.height;
}

}  // namespace

// MERIT_DO_NOT_USE keeps the graph from choosing this filter by itself when it looks for one to
// connect.
const AMOVIESETUP_FILTER kTestSourceSetup = {&CLSID_KitTestSource, L"Kit test source",
                                             MERIT_DO_NOT_USE, 1, &kSetupPin};

HRESULT MakeVideoType(const VideoFormat& format, CMediaType* mediaType) {
  // Cleared first, so nothing of an earlier type remains, even when the allocation below fails.
  mediaType->Clear();
  auto* info =
      reinterpret_cast<VIDEOINFOHEADER*>(mediaType->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
  if (info == nullptr) return E_OUTOFMEMORY;
  info->AvgTimePerFrame = kFrameDuration;
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = format.width;
  info->bmiHeader.biHeight = format.height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = format.bitCount;
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = static_cast<DWORD>(ImageBytes(format));
  mediaType->majortype = MEDIATYPE_Video;
  mediaType->subtype = *format.subtype;
  mediaType->formattype = FORMAT_VideoInfo;
  mediaType->bFixedSizeSamples = TRUE;
  // FillBuffer takes its frame length from here, while DecideBufferSize reads biSizeImage; the two
  // must agree.
  mediaType->lSampleSize = info->bmiHeader.biSizeImage;
  return S_OK;
}

// Wraps at 256: byte 0 of frame 9 is 279 - 256 = 23. Because 31 is odd, the pattern repeats only
// after 256 frames.
BYTE PatternByte(int frame, size_t i) { return static_cast<BYTE>((frame * 31 + i) & 0xFF); }

TestStream::TestStream(HRESULT* result, TestSource* filter, const wchar_t* name)
    : CSourceStream(L"Kit test stream", result, filter, name),
      formats_{kRgb32Format, kRgb24Format} {}

HRESULT TestStream::GetMediaType(int position, CMediaType* mediaType) {
  if (mediaType == nullptr) return E_POINTER;
  if (position < 0) return E_INVALIDARG;
  platform::RecursiveMutexLock lock(lock_);
  // The end of the list is a success code, so a caller must compare against S_OK and not use
  // SUCCEEDED.
  if (position >= static_cast<int>(formats_.size())) return VFW_S_NO_MORE_ITEMS;
  return MakeVideoType(formats_[static_cast<size_t>(position)], mediaType);
}

HRESULT TestStream::CheckMediaType(const AM_MEDIA_TYPE* mediaType) {
  const HRESULT own = CSourceStream::CheckMediaType(mediaType);
  // Only a plain "not offered" goes on to the unlisted type; acceptance and errors are returned as
  // they are.
  if (own != S_FALSE) return own;
  CMediaType unlisted;
  MakeVideoType(kUnlistedFormat, &unlisted);
  return MediaTypesEqual(unlisted, *mediaType) ? S_OK : S_FALSE;
}

HRESULT TestStream::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) {
  if (allocator == nullptr || request == nullptr) return E_POINTER;
  platform::RecursiveMutexLock lock(lock_);
  const auto* info = reinterpret_cast<const VIDEOINFOHEADER*>(CurrentMediaType().pbFormat);
  if (info == nullptr) return E_UNEXPECTED;
  // A count already in the request is kept; the buffer size is always replaced by the image size.
  if (request->cBuffers == 0) request->cBuffers = kDefaultBufferCount;
  request->cbBuffer = static_cast<LONG>(info->bmiHeader.biSizeImage);
  ALLOCATOR_PROPERTIES actual = {};
  const HRESULT result = allocator->SetProperties(request, &actual);
  if (FAILED(result)) return result;
  // An allocator may succeed and still grant less than was asked, and a frame would not fit such a
  // buffer.
  return actual.cbBuffer < request->cbBuffer ? E_FAIL : S_OK;
}

HRESULT TestStream::FillBuffer(IMediaSample* sample) {
  // The count is not reset by a stop, so numbers and times continue after a restart. It advances
  // only once a frame is complete, so a scripted failure or end meets the same frame again on the
  // next call.
  const int frame = framesFilled.load();
  if (frame == script.failFillAt) return script.fillFailure;
  if (frame == script.endAt) return S_FALSE;
  if (script.paceMs > 0) platform::SleepMs(script.paceMs);
  BYTE* data = nullptr;
  sample->GetPointer(&data);
  const LONG length = static_cast<LONG>(CurrentMediaType().lSampleSize);
  // Must come before the loop, which would otherwise write past the end of the buffer.
  if (sample->GetSize() < length) return E_FAIL;
  for (LONG i = 0; i < length; ++i) data[i] = PatternByte(frame, static_cast<size_t>(i));
  sample->SetActualDataLength(length);
  REFERENCE_TIME start = frame * kFrameDuration;
  REFERENCE_TIME end = start + kFrameDuration;
  sample->SetTime(&start, &end);
  sample->SetSyncPoint(TRUE);
  framesFilled.store(frame + 1);
  return S_OK;
}

HRESULT TestStream::OnThreadCreate() {
  // Counted before the scripted failure, so failed starts are included.
  ++threadsCreated;
  if (failedCreates_ < script.failThreadCreates) {
    ++failedCreates_;
    return E_FAIL;
  }
  return S_OK;
}

HRESULT TestStream::OnThreadDestroy() {
  ++threadsDestroyed;
  if (script.workersEnded != nullptr) ++*script.workersEnded;
  return S_OK;
}

HRESULT TestStream::OnThreadStartPlay() {
  ++playsStarted;
  return S_OK;
}

void TestStream::SetFormats(const std::vector<VideoFormat>& formats) {
  platform::RecursiveMutexLock lock(lock_);
  formats_ = formats;
  // Raised under the same lock as the change, so no holder of the lock sees the new list with the
  // old version.
  IncrementTypeVersion();
}

TestSource::TestSource(IUnknown* outer, HRESULT* result)
    : CSource(L"Kit test source", outer, CLSID_KitTestSource),
      stream_(new (std::nothrow) TestStream(result, this, L"Out")) {
  // The stream reports its own failures through result; this covers the case where it was never
  // built.
  if (stream_ == nullptr) *result = E_OUTOFMEMORY;
}

TestSource* TestSource::Create(const StreamScript& script) {
  HRESULT result = S_OK;
  auto* filter = new TestSource(nullptr, &result);
  // Set before the caller has the filter, so no worker can be running yet.
  filter->stream_->script = script;
  filter->NonDelegatingAddRef();
  return filter;
}

// Unlike Create, this adds no reference and returns null when memory runs out.
CUnknown* TestSource::CreateInstance(IUnknown* outer, HRESULT* result) {
  return new (std::nothrow) TestSource(outer, result);
}

HRESULT TestSource::AddSecondPin() {
  HRESULT result = S_OK;
  new TestStream(&result, this, L"Second");  // the filter owns and deletes it
  return result;
}

STDMETHODIMP TestSource::GetState(DWORD timeoutMs, FILTER_STATE* state) {
  const HRESULT result = CSource::GetState(timeoutMs, state);
  if (FAILED(result)) return result;
  // Reached only when the base class succeeded, so state is not null here.
  return *state == State_Paused ? VFW_S_CANT_CUE : S_OK;
}

const AMOVIESETUP_FILTER* TestSource::GetSetupData() { return &kTestSourceSetup; }

}  // namespace kit_test

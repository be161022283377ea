#pragma once
// A source filter built on the kit alone, with small frames of its own, so that the kit's tests
// need no camera: one (or, on demand, a second) output pin that offers RGB32 then RGB24 at 8 x 4
// pixels, also accepts one type it does not offer (RGB24 at 16 x 2), and fills each sample with a
// pattern of its frame number. A script declares the faults a test wants.

#include <atomic>
#include <vector>

#include "kit/source.h"
#include "kit/source_stream.h"

namespace kit_test {

extern const CLSID CLSID_KitTestSource;

struct VideoFormat {
  const GUID* subtype;
  LONG width;
  LONG height;
  WORD bitCount;
};

constexpr VideoFormat kRgb32Format = {&MEDIASUBTYPE_RGB32, 8, 4, 32};
constexpr VideoFormat kRgb24Format = {&MEDIASUBTYPE_RGB24, 8, 4, 24};
// Accepted by the pin's CheckMediaType, never offered by it.
constexpr VideoFormat kUnlistedFormat = {&MEDIASUBTYPE_RGB24, 16, 2, 24};
constexpr REFERENCE_TIME kFrameDuration = 333333;

// Fills a media type with an uncompressed video-info type of the format.
HRESULT MakeVideoType(const VideoFormat& format, CMediaType* mediaType);
// The pattern byte i of frame n holds.
BYTE PatternByte(int frame, size_t i);

struct StreamScript {
  int failThreadCreates = 0;  // OnThreadCreate fails this many times, with E_FAIL
  int failFillAt = -1;        // FillBuffer answers fillFailure at this frame (counted from 0)
  HRESULT fillFailure = E_FAIL;
  int endAt = -1;       // FillBuffer answers S_FALSE (end of stream) at this frame
  uint32_t paceMs = 1;  // real time between frames, to keep the streaming thread gentle
  // OnThreadDestroy counts here too, where the count outlives the filter.
  std::atomic<int>* workersEnded = nullptr;
};

class TestSource;

class TestStream final : public CSourceStream {
 public:
  TestStream(HRESULT* result, TestSource* filter, const wchar_t* name);

  HRESULT GetMediaType(int position, CMediaType* mediaType) override;
  HRESULT CheckMediaType(const AM_MEDIA_TYPE* mediaType) override;
  HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
  HRESULT FillBuffer(IMediaSample* sample) override;
  HRESULT OnThreadCreate() override;
  HRESULT OnThreadDestroy() override;
  HRESULT OnThreadStartPlay() override;

  // Replaces the offered formats; open enumerators fall out of step.
  void SetFormats(const std::vector<VideoFormat>& formats);

  StreamScript script;
  std::atomic<int> threadsCreated{0};
  std::atomic<int> threadsDestroyed{0};
  std::atomic<int> playsStarted{0};
  std::atomic<int> framesFilled{0};

 private:
  std::vector<VideoFormat> formats_;  // under the state lock
  int failedCreates_ = 0;             // worker thread only
};

class TestSource final : public CSource {
 public:
  // A new filter with one reference.
  static TestSource* Create(const StreamScript& script = {});
  // The class table's creation function.
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);

  TestStream& Stream() { return *stream_; }
  IPin* OutputPin() { return stream_; }
  HRESULT AddSecondPin();

  // A live source cannot cue a frame while paused.
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  const AMOVIESETUP_FILTER* GetSetupData() override;

 private:
  TestSource(IUnknown* outer, HRESULT* result);

  TestStream* stream_;
};

extern const AMOVIESETUP_FILTER kTestSourceSetup;

}  // namespace kit_test

#pragma once
// The host's stand-in for a downstream filter (a renderer or grabber): one input pin that takes
// samples as the test or program asks and records what it received. It can accept samples,
// refuse them with VFW_E_WRONG_STATE, or hold them (a downstream that does not take them yet)
// until they are released on demand or the filter stops. It offers an allocator of its own or
// none (as the run time's grabber), can grant shorter buffers than asked, states allocator
// requirements or none, and offers media types of its own for the upstream pin to try after its
// own. Like the run time's filters, it refuses samples while stopped.
//
// Threads: the graph's thread connects and commands; the upstream streaming thread calls Receive
// and the end-of-stream and flush calls; the controlling thread reads the records and may wait
// for samples. One lock guards the records and the held samples.
//
// References: the pin lives and dies with the filter. The filter holds its upstream peer while
// connected, the allocator it was told about, and held samples.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "host_runtime/host_object.h"
#include "kit/media_type.h"

namespace host_runtime {

enum class ReceiveMode { kAccept, kRefuse, kHold };

struct SinkOptions {
  // Types the pin lists as its own, in order (copied).
  std::vector<const AM_MEDIA_TYPE*> offeredTypes;
  // Whether a type is acceptable; null accepts every complete type.
  std::function<bool(const AM_MEDIA_TYPE&)> accepts;
  bool ownAllocator = false;
  LONG ownAllocatorMaxBuffer = 0;  // 0: the own allocator grants what is asked
  bool statesRequirements = false;
  ALLOCATOR_PROPERTIES requirements = {};
  // Whether every sample's record is kept; off, only the counts and the last record are.
  bool keepRecords = true;
  // Whether records carry a checksum of the data, which reads every byte of every sample; off
  // for long streams and benchmarks, where it would cost more than the upstream filter.
  bool checksums = true;
};

struct ReceivedSample {
  HRESULT timeResult;  // of GetTime
  REFERENCE_TIME start;
  REFERENCE_TIME end;
  bool syncPoint;
  LONG actualLength;
  uint32_t checksum;  // FNV-1a over the actual data; 0 without SinkOptions::checksums
  BYTE firstBytes[8];
};

// A type an upstream pin proposed to ReceiveConnection, accepted or not.
struct ProposedType {
  GUID subtype;
  LONG width;  // of a video-info format, else 0
  LONG height;
  bool accepted;
};

class HostSinkPin;

class HostSinkFilter final : public HostObject<IBaseFilter> {
 public:
  // A new sink with one reference.
  static HostSinkFilter* Create(const SinkOptions& options);

  IPin* InputPin();
  void SetReceiveMode(ReceiveMode mode);
  // Lets go of up to count held samples, oldest first.
  void ReleaseHeld(size_t count = SIZE_MAX);
  // Runs for every accepted or held sample on the upstream thread, before it is recorded.
  void SetSampleHandler(std::function<void(IMediaSample*)> handler);

  std::vector<ReceivedSample> Samples();
  ReceivedSample LastSample();
  size_t SampleCount();
  size_t RefusedCount();
  size_t HeldCount();
  int EndOfStreamCount();
  // Waits until at least count samples were taken; false after timeoutMs.
  bool WaitForSamples(size_t count, uint32_t timeoutMs);
  bool WaitForEndOfStream(uint32_t timeoutMs);
  // The allocator NotifyAllocator named (no reference added), and the connection's type.
  std::vector<ProposedType> Proposals();
  IMemAllocator* NotifiedAllocator();
  HRESULT ConnectionType(CMediaType& type);

  // IPersist, IMediaFilter, IBaseFilter
  STDMETHODIMP GetClassID(CLSID* clsid) override;
  STDMETHODIMP Stop() override;  // lets go of held samples
  STDMETHODIMP Pause() override;
  STDMETHODIMP Run(REFERENCE_TIME start) override;
  STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* state) override;
  STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
  STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
  STDMETHODIMP EnumPins(IEnumPins** pins) override;  // E_NOTIMPL
  STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
  STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
  STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
  STDMETHODIMP QueryVendorInfo(LPWSTR* vendorInfo) override;

 private:
  friend class HostSinkPin;
  explicit HostSinkFilter(const SinkOptions& options);
  ~HostSinkFilter() override;
  IUnknown* Find(REFIID riid) override;

  HRESULT Take(IMediaSample* sample);
  void RecordProposal(const AM_MEDIA_TYPE& mediaType, bool accepted);
  void Record(IMediaSample* sample);

  SinkOptions options_;
  std::vector<CMediaType*> offered_;
  HostSinkPin* pin_;
  std::mutex lock_;
  std::condition_variable changed_;
  FILTER_STATE state_ = State_Stopped;
  ReceiveMode mode_ = ReceiveMode::kAccept;
  std::function<void(IMediaSample*)> handler_;
  std::vector<ReceivedSample> records_;
  ReceivedSample last_ = {};
  size_t sampleCount_ = 0;
  size_t refusedCount_ = 0;
  int endOfStreamCount_ = 0;
  std::vector<IMediaSample*> held_;
  std::vector<ProposedType> proposals_;
  IFilterGraph* graph_ = nullptr;
};

}  // namespace host_runtime

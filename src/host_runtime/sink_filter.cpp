/*
 * Receives samples at the end of a chain and records what arrived. Take decides under lock_
 * whether a sample is let in, runs the handler without the lock, and passes the sample to Record,
 * which stores its data, keeps a reference in hold mode and wakes the waiting calls. Stop, Pause
 * and Run only switch state_, which Take checks, except that Stop also releases the held samples.
 * The readers return copies made under the same lock, so their results do not change as more
 * samples arrive.
 */
#include "host_runtime/sink_filter.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "host_runtime/sink_pin.h"

namespace host_runtime {
namespace {

constexpr wchar_t kPinName[] = L"In";
constexpr uint32_t kFnvOffset = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// The unsigned product wraps modulo 2^32 by design. A length of 0 returns kFnvOffset, not 0, so an
// empty sample differs from a record made with checksums off.
uint32_t Checksum(const BYTE* data, LONG length) {
  uint32_t hash = kFnvOffset;
  for (LONG i = 0; i < length; ++i) hash = (hash ^ data[i]) * kFnvPrime;
  return hash;
}

}  // namespace

HostSinkFilter* HostSinkFilter::Create(const SinkOptions& options) {
  auto* filter = new HostSinkFilter(options);
  filter->AddRef();
  return filter;
}

HostSinkFilter::HostSinkFilter(const SinkOptions& options)
    : options_(options), pin_(new HostSinkPin(*this)) {
  for (const AM_MEDIA_TYPE* type : options.offeredTypes) {
    auto* copy = new CMediaType;
    copy->Set(*type);
    offered_.push_back(copy);
  }
  options_.offeredTypes.clear();  // the caller's types need not outlive the filter
}

HostSinkFilter::~HostSinkFilter() {
  // The held references belong to this filter and must be given back; the pin is deleted directly,
  // whatever its own count, because it lives as long as the filter.
  ReleaseHeld();
  delete pin_;
  for (CMediaType* type : offered_) delete type;
}

IUnknown* HostSinkFilter::Find(REFIID riid) {
  // IBaseFilter derives from IMediaFilter, and that from IPersist, so one pointer serves all
  // three.
  if (riid == IID_IBaseFilter || riid == IID_IMediaFilter || riid == IID_IPersist) {
    return static_cast<IBaseFilter*>(this);
  }
  return nullptr;
}

IPin* HostSinkFilter::InputPin() { return pin_; }

void HostSinkFilter::SetReceiveMode(ReceiveMode mode) {
  std::lock_guard<std::mutex> guard(lock_);
  mode_ = mode;
}

void HostSinkFilter::ReleaseHeld(size_t count) {
  std::vector<IMediaSample*> released;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Asking for more than is held releases what there is: a count of 5 with 2 held lets go of 2.
    const size_t n = std::min(count, held_.size());
    released.assign(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Outside the lock: a sample going back may wake the upstream thread, which may deliver.
  for (IMediaSample* sample : released) sample->Release();
}

void HostSinkFilter::SetSampleHandler(std::function<void(IMediaSample*)> handler) {
  std::lock_guard<std::mutex> guard(lock_);
  handler_ = std::move(handler);
}

HRESULT HostSinkFilter::Take(IMediaSample* sample) {
  std::function<void(IMediaSample*)> handler;
  {
    std::lock_guard<std::mutex> guard(lock_);
    // A refused sample is counted but not recorded, and the handler does not see it.
    if (state_ == State_Stopped || mode_ == ReceiveMode::kRefuse) {
      ++refusedCount_;
      changed_.notify_all();
      return VFW_E_WRONG_STATE;
    }
    // The copy stays valid if SetSampleHandler replaces the handler during the call, and running
    // it without lock_ lets it use this filter's own methods.
    handler = handler_;
  }
  // Runs before Record, so a change the handler makes to the sample shows in the record.
  if (handler) handler(sample);
  Record(sample);
  return S_OK;
}

void HostSinkFilter::Record(IMediaSample* sample) {
  ReceivedSample record = {};
  // The result is kept with the times because a sample without times is still recorded; start and
  // end mean nothing when it is a failure.
  record.timeResult = sample->GetTime(&record.start, &record.end);
  record.syncPoint = sample->IsSyncPoint() == S_OK;
  record.actualLength = sample->GetActualDataLength();
  BYTE* data = nullptr;
  if (SUCCEEDED(sample->GetPointer(&data)) && data != nullptr) {
    if (options_.checksums) record.checksum = Checksum(data, record.actualLength);
    // A sample of 3 bytes fills the first three places and leaves the other five 0.
    std::memcpy(record.firstBytes, data,
                std::min(sizeof record.firstBytes, static_cast<size_t>(record.actualLength)));
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    // The mode is read again here, so a switch to kHold made by the handler already applies to
    // this sample. The added reference keeps the sample from returning to its allocator until
    // ReleaseHeld drops it.
    if (mode_ == ReceiveMode::kHold) {
      sample->AddRef();
      held_.push_back(sample);
    }
    // With keepRecords off, memory use does not grow with the stream, while LastSample and
    // WaitForSamples still work.
    if (options_.keepRecords) records_.push_back(record);
    last_ = record;
    ++sampleCount_;
  }
  changed_.notify_all();
}

void HostSinkFilter::RecordProposal(const AM_MEDIA_TYPE& mediaType, bool accepted) {
  ProposedType proposal = {mediaType.subtype, 0, 0, accepted};
  // The size test keeps the cast from reading past a short format block; other formats are
  // recorded with width and height 0. A negative biHeight is kept as it is.
  if (mediaType.formattype == FORMAT_VideoInfo && mediaType.cbFormat >= sizeof(VIDEOINFOHEADER)) {
    const auto* format = reinterpret_cast<const VIDEOINFOHEADER*>(mediaType.pbFormat);
    proposal.width = format->bmiHeader.biWidth;
    proposal.height = format->bmiHeader.biHeight;
  }
  std::lock_guard<std::mutex> guard(lock_);
  proposals_.push_back(proposal);
}

std::vector<ProposedType> HostSinkFilter::Proposals() {
  std::lock_guard<std::mutex> guard(lock_);
  return proposals_;
}

std::vector<ReceivedSample> HostSinkFilter::Samples() {
  std::lock_guard<std::mutex> guard(lock_);
  return records_;
}

ReceivedSample HostSinkFilter::LastSample() {
  std::lock_guard<std::mutex> guard(lock_);
  return last_;
}

size_t HostSinkFilter::SampleCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return sampleCount_;
}

size_t HostSinkFilter::RefusedCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return refusedCount_;
}

size_t HostSinkFilter::HeldCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return held_.size();
}

int HostSinkFilter::EndOfStreamCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return endOfStreamCount_;
}

bool HostSinkFilter::WaitForSamples(size_t count, uint32_t timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  // The count is a running total that Stop does not reset: with 3 samples already taken, waiting
  // for 3 returns at once. To wait for one more, pass SampleCount() + 1.
  return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return sampleCount_ >= count; });
}

bool HostSinkFilter::WaitForEndOfStream(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  // An end of stream counted before the call satisfies the wait at once.
  return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return endOfStreamCount_ > 0; });
}

IMemAllocator* HostSinkFilter::NotifiedAllocator() { return pin_->Notified(); }

HRESULT HostSinkFilter::ConnectionType(CMediaType& type) { return type.Set(pin_->Type()); }

STDMETHODIMP HostSinkFilter::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = GUID_NULL;
  return S_OK;
}

STDMETHODIMP HostSinkFilter::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set before the held samples go, so that a delivery set off by their return is refused in
    // Take.
    state_ = State_Stopped;
  }
  // A stopped filter keeps no samples.
  ReleaseHeld();
  return S_OK;
}

STDMETHODIMP HostSinkFilter::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = State_Paused;
  return S_OK;
}

STDMETHODIMP HostSinkFilter::Run(REFERENCE_TIME) {
  std::lock_guard<std::mutex> guard(lock_);
  state_ = State_Running;
  return S_OK;
}

// State changes finish within the command itself, so there is nothing to wait for and the timeout
// is ignored.
STDMETHODIMP HostSinkFilter::GetState(DWORD, FILTER_STATE* state) {
  if (state == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *state = state_;
  return S_OK;
}

// The clock is accepted but not kept, so GetSyncSource reports null; samples are taken as they
// come, without regard to their times.
STDMETHODIMP HostSinkFilter::SetSyncSource(IReferenceClock*) { return S_OK; }

STDMETHODIMP HostSinkFilter::GetSyncSource(IReferenceClock** clock) {
  if (clock == nullptr) return E_POINTER;
  *clock = nullptr;
  return S_OK;
}

STDMETHODIMP HostSinkFilter::EnumPins(IEnumPins**) { return E_NOTIMPL; }

STDMETHODIMP HostSinkFilter::FindPin(LPCWSTR id, IPin** pin) {
  if (id == nullptr || pin == nullptr) return E_POINTER;
  *pin = nullptr;
  if (std::wcscmp(id, kPinName) != 0) return VFW_E_NOT_FOUND;
  // The caller gets a reference of its own and must release it.
  return HandOut(static_cast<IPin*>(pin_), reinterpret_cast<void**>(pin));
}

STDMETHODIMP HostSinkFilter::QueryFilterInfo(FILTER_INFO* info) {
  if (info == nullptr) return E_POINTER;
  std::wcscpy(info->achName, L"Sink");
  // The graph pointer may be null; otherwise it carries a new reference that the caller must
  // release.
  info->pGraph = graph_;
  if (graph_ != nullptr) graph_->AddRef();
  return S_OK;
}

STDMETHODIMP HostSinkFilter::JoinFilterGraph(IFilterGraph* graph, LPCWSTR) {
  // No reference is taken: the graph holds its filters, and a counted pointer back would form a
  // cycle that keeps both alive. The name is ignored, so QueryFilterInfo still answers "Sink".
  graph_ = graph;
  return S_OK;
}

STDMETHODIMP HostSinkFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

}  // namespace host_runtime

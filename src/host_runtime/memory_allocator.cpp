/*
 * Lends out a fixed set of samples cut from one memory block. SetProperties must come before
 * Commit, which lays out the block and fills the free list; GetBuffer takes samples from that
 * list, and a sample's last Release brings it back through ReleaseBuffer. After a decommit the
 * block is freed as soon as outstanding_ is 0, either by Decommit itself or by the ReleaseBuffer
 * that returns the last sample.
 */
#include "host_runtime/memory_allocator.h"

#include <new>

#include "host_runtime/media_sample.h"

namespace host_runtime {
namespace {

// The run time's allocator takes only alignments that divide a memory page.
constexpr LONG kPageBytes = 4096;

// 4096 % 16 is 0, so 16 passes; 4096 % 48 is 16, so 48 is refused. The sign test comes first
// because a remainder by 0 is undefined.
bool ValidAlignment(LONG align) { return align > 0 && kPageBytes % align == 0; }

// Integer division drops the remainder: 1000 rounded to 16 is 1015 / 16 = 63, times 16 = 1008.
LONG RoundUp(LONG value, LONG multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

HRESULT HostMemAllocator::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  HostMemAllocator* allocator = Create();
  // The query adds the caller's reference and the Release below drops the one from Create, so a
  // refused riid deletes the allocator here.
  const HRESULT result = allocator->QueryInterface(riid, object);
  allocator->Release();
  return result;
}

HostMemAllocator* HostMemAllocator::Create(LONG maxBufferBytes) {
  auto* allocator = new HostMemAllocator(maxBufferBytes);
  allocator->AddRef();
  return allocator;
}

HostMemAllocator::HostMemAllocator(LONG maxBufferBytes) : maxBufferBytes_(maxBufferBytes) {}

HostMemAllocator::~HostMemAllocator() = default;

IUnknown* HostMemAllocator::Find(REFIID riid) {
  return riid == IID_IMemAllocator ? static_cast<IMemAllocator*>(this) : nullptr;
}

STDMETHODIMP HostMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* request,
                                             ALLOCATOR_PROPERTIES* actual) {
  if (request == nullptr || actual == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  // Together these two refusals mean that no block exists when the sizes change, so the next
  // Commit allocates by the new ones.
  if (committed_) return VFW_E_ALREADY_COMMITTED;
  if (outstanding_ > 0) return VFW_E_BUFFERS_OUTSTANDING;
  if (!ValidAlignment(request->cbAlign)) return VFW_E_BADALIGN;
  properties_ = *request;
  if (maxBufferBytes_ > 0 && properties_.cbBuffer > maxBufferBytes_) {
    properties_.cbBuffer = maxBufferBytes_;
  }
  propertiesSet_ = true;
  *actual = properties_;
  return S_OK;
}

STDMETHODIMP HostMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* properties) {
  if (properties == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  *properties = properties_;
  return S_OK;
}

STDMETHODIMP HostMemAllocator::Commit() {
  std::lock_guard<std::mutex> guard(lock_);
  if (!propertiesSet_ || properties_.cBuffers <= 0 || properties_.cbBuffer <= 0) {
    return VFW_E_SIZENOTSET;
  }
  // Buffers still there after a decommit (samples were out) serve again, as in the run time.
  if (memory_ == nullptr) {
    const LONG align = properties_.cbAlign;
    // With cbAlign 16, cbPrefix 4 and cbBuffer 1000, prefix is 16 and slot is 16 + 1008 = 1024, so
    // buffer i starts at base + 1024 * i + 16: aligned, with its prefix bytes just before it.
    const LONG prefix = RoundUp(properties_.cbPrefix, align);
    const LONG slot = prefix + RoundUp(properties_.cbBuffer, align);
    const size_t bytes = static_cast<size_t>(slot) * static_cast<size_t>(properties_.cBuffers);
    // The extra align bytes leave room to move base up to an aligned address.
    memory_.reset(new (std::nothrow) BYTE[bytes + static_cast<size_t>(align)]);
    if (memory_ == nullptr) return E_OUTOFMEMORY;
    BYTE* base = memory_.get();
    const uintptr_t misalignment =
        reinterpret_cast<uintptr_t>(base) % static_cast<uintptr_t>(align);
    if (misalignment != 0) base += static_cast<uintptr_t>(align) - misalignment;
    for (LONG i = 0; i < properties_.cBuffers; ++i) {
      BYTE* buffer = base + static_cast<size_t>(i) * static_cast<size_t>(slot) + prefix;
      samples_.push_back(std::make_unique<HostMediaSample>(this, buffer, properties_.cbBuffer));
      free_.push_back(samples_.back().get());
    }
  }
  committed_ = true;
  return S_OK;
}

STDMETHODIMP HostMemAllocator::Decommit() {
  std::lock_guard<std::mutex> guard(lock_);
  committed_ = false;
  if (outstanding_ == 0) FreeBuffersLocked();
  sampleReturned_.notify_all();  // waiting GetBuffer calls fail now
  return S_OK;
}

// Needs lock_ held and no sample out, since the samples and the memory they point into are
// destroyed here.
void HostMemAllocator::FreeBuffersLocked() {
  free_.clear();
  samples_.clear();
  memory_.reset();
}

STDMETHODIMP HostMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME*, REFERENCE_TIME*,
                                         DWORD flags) {
  if (sample == nullptr) return E_POINTER;
  *sample = nullptr;
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    // Checked again after each wake: a decommit may have ended the wait, or another caller may
    // have taken the returned sample first.
    if (!committed_) return VFW_E_NOT_COMMITTED;
    if (!free_.empty()) break;
    if ((flags & AM_GBF_NOWAIT) != 0) return VFW_E_TIMEOUT;
    sampleReturned_.wait(guard);
  }
  HostMediaSample* taken = free_.back();
  free_.pop_back();
  ++outstanding_;
  guard.unlock();
  AddRef();  // a sample that is out keeps its allocator
  taken->AddRef();
  *sample = taken;
  return S_OK;
}

STDMETHODIMP HostMemAllocator::ReleaseBuffer(IMediaSample* sample) {
  if (sample == nullptr) return E_POINTER;
  auto* returned = static_cast<HostMediaSample*>(sample);
  {
    std::lock_guard<std::mutex> guard(lock_);
    returned->Recycle();
    free_.push_back(returned);
    --outstanding_;
    if (!committed_ && outstanding_ == 0) FreeBuffersLocked();
    sampleReturned_.notify_all();
  }
  // Balances the AddRef in GetBuffer. It stays outside the guard's scope because deleting the
  // allocator destroys lock_.
  Release();  // may delete this allocator
  return S_OK;
}

bool HostMemAllocator::IsCommitted() {
  std::lock_guard<std::mutex> guard(lock_);
  return committed_;
}

int HostMemAllocator::OutstandingCount() {
  std::lock_guard<std::mutex> guard(lock_);
  return outstanding_;
}

}  // namespace host_runtime

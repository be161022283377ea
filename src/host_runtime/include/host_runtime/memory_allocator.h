#pragma once
// The host's stand-in for the run time's standard memory allocator (CLSID_MemoryAllocator) and
// its media samples. It behaves as the run time's does where filters can tell: the alignment must
// be a power of two that divides 4096 (0 is refused), buffers are allocated at Commit and freed
// at Decommit once every sample is back (a Commit before that keeps them), GetBuffer waits for a
// free sample and fails once the allocator is decommitted, a sample goes back to the allocator when
// its last reference goes, and a sample's actual data length starts as the buffer size.
//
// A limit on the buffer size makes it grant shorter buffers than asked, like a downstream
// allocator that cannot give what the upstream pin needs.
//
// Threads: any thread; one lock guards the allocator and its samples' bookkeeping, and waiting
// GetBuffer calls sleep on it.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "host_runtime/host_object.h"

namespace host_runtime {

class HostMediaSample;

class HostMemAllocator final : public HostObject<IMemAllocator> {
 public:
  // The class table's creation function (no aggregation).
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object);
  // A new allocator with one reference; maxBufferBytes 0 grants what is asked.
  static HostMemAllocator* Create(LONG maxBufferBytes = 0);

  STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
  STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* properties) override;
  STDMETHODIMP Commit() override;
  STDMETHODIMP Decommit() override;
  STDMETHODIMP GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end,
                         DWORD flags) override;
  STDMETHODIMP ReleaseBuffer(IMediaSample* sample) override;

  bool IsCommitted();
  // Samples handed out and not yet back.
  int OutstandingCount();

 private:
  explicit HostMemAllocator(LONG maxBufferBytes);
  ~HostMemAllocator() override;
  IUnknown* Find(REFIID riid) override;
  void FreeBuffersLocked();

  const LONG maxBufferBytes_;
  std::mutex lock_;
  std::condition_variable sampleReturned_;
  ALLOCATOR_PROPERTIES properties_ = {};
  bool propertiesSet_ = false;
  bool committed_ = false;
  std::unique_ptr<BYTE[]> memory_;
  std::vector<std::unique_ptr<HostMediaSample>> samples_;
  std::vector<HostMediaSample*> free_;
  int outstanding_ = 0;
};

}  // namespace host_runtime

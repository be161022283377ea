#pragma once
// IAMBufferNegotiation for an output pin: an application suggests allocator properties before the
// pin connects, and reads what the connection's allocator granted afterwards. The pin's
// DecideBufferSize lets the suggestion override the input pin's request, member by member, where
// it is set (not negative) and sane:
// - a count of 1 to kMostSuggestedBuffers buffers;
// - a size of at least the pin's sample, to which a smaller one is raised, and at most twice it;
// - an alignment that is a power of two up to kLargestAlignment, and a prefix up to that many
//   bytes (what the system's memory allocator accepts); other values are ignored.
// Pin is the output pin that mixes it in (CRTP).
//
// Threads: graph and application threads; the suggestion is kept and read under the filter's
// state lock, which the connection holds too.

#include "kit/base_filter.h"
#include "system/dshow.h"

constexpr LONG kMostSuggestedBuffers = 16;
constexpr LONG kLargestAlignment = 4096;
constexpr LONG kMostSampleSizes = 2;

template <typename Pin>
class CBufferNegotiation : public IAMBufferNegotiation {
 public:
  STDMETHODIMP SuggestAllocatorProperties(const ALLOCATOR_PROPERTIES* properties) override {
    if (properties == nullptr) return E_POINTER;
    platform::RecursiveMutexLock lock(Self().Filter()->StateLock());
    if (Self().IsConnected()) return VFW_E_ALREADY_CONNECTED;
    suggested_ = *properties;
    return S_OK;
  }
  STDMETHODIMP GetAllocatorProperties(ALLOCATOR_PROPERTIES* properties) override {
    if (properties == nullptr) return E_POINTER;
    platform::RecursiveMutexLock lock(Self().Filter()->StateLock());
    IMemAllocator* allocator = Self().Allocator();
    if (allocator == nullptr) return VFW_E_NO_ALLOCATOR;
    return allocator->GetProperties(properties);
  }

 protected:
  ~CBufferNegotiation() = default;

  // Puts the sane members of the suggestion into request, for samples of sampleBytes. Under the
  // state lock.
  void ApplySuggestion(ALLOCATOR_PROPERTIES& request, LONG sampleBytes) const {
    if (suggested_.cBuffers > 0) {
      request.cBuffers =
          suggested_.cBuffers < kMostSuggestedBuffers ? suggested_.cBuffers : kMostSuggestedBuffers;
    }
    if (suggested_.cbBuffer >= 0) {
      const LONG largest = sampleBytes * kMostSampleSizes;
      request.cbBuffer = suggested_.cbBuffer < sampleBytes ? sampleBytes
                         : suggested_.cbBuffer > largest   ? largest
                                                           : suggested_.cbBuffer;
    }
    if (IsPowerOfTwoUpTo(suggested_.cbAlign, kLargestAlignment)) {
      request.cbAlign = suggested_.cbAlign;
    }
    if (suggested_.cbPrefix >= 0 && suggested_.cbPrefix <= kLargestAlignment) {
      request.cbPrefix = suggested_.cbPrefix;
    }
  }

 private:
  static bool IsPowerOfTwoUpTo(LONG value, LONG largest) {
    return value > 0 && value <= largest && (value & (value - 1)) == 0;
  }
  Pin& Self() { return *static_cast<Pin*>(this); }

  // Negative members: the pin's own choice.
  ALLOCATOR_PROPERTIES suggested_ = {-1, -1, -1, -1};
};

#pragma once
// The ring of three frame buffers through which raw frames pass from the acquisition thread to
// the streaming thread, with its two intrusive lists: free buffers, the last returned first, and
// filled ones, the oldest first. Each buffer is always in exactly one place: one of the lists, or
// the hands of one thread. Nothing is allocated: the buffers are part of the ring, and the ring
// is part of its filter.
//
// Threads: the acquisition thread takes free buffers and queues filled ones; the streaming thread
// takes filled ones and returns them. One lock guards both lists and is held only for the pointer
// moves. Reset only while no thread holds a buffer.

#include <cstddef>
#include <cstdint>

#include "device/link_protocol.h"
#include "platform/mutex.h"

constexpr int kRingBufferCount = 3;
// A raw frame, and 1,872 bytes that the engine never writes.
constexpr size_t kFrameAreaBytes = 1394512;

// The hand-off record: the list link, then the frame area.
struct FrameBuffer {
  FrameBuffer* next;  // null at the end of a list and while a thread holds the buffer
  uint8_t frame[kFrameAreaBytes];
};
static_assert(offsetof(FrameBuffer, frame) == sizeof(FrameBuffer*),
              "the frame area follows the link directly");
static_assert(kFrameAreaBytes >= device::kRawFrameBytes, "a raw frame fits the frame area");

class FrameRing {
 public:
  FrameRing();  // every buffer free, in order
  FrameRing(const FrameRing&) = delete;
  FrameRing& operator=(const FrameRing&) = delete;

  // Every buffer free again, in order, whatever the lists held.
  void Reset();
  // The head of the free list, or null when every buffer is taken.
  FrameBuffer* TakeFree();
  // Puts a buffer on the front of the free list, so that it is the next one taken.
  void ReturnFree(FrameBuffer* buffer);
  // Puts a filled buffer at the tail of the ready list.
  void QueueFilled(FrameBuffer* buffer);
  // The oldest filled buffer, or null when none is queued.
  FrameBuffer* TakeFilled();

  // Which of the ring's buffers this is (0 to 2), -1 for none of them; for tests.
  int IndexOf(const FrameBuffer* buffer) const;

 private:
  platform::Mutex lock_;
  FrameBuffer* readyList_ = nullptr;  // under lock_
  FrameBuffer* freeList_ = nullptr;   // under lock_
  FrameBuffer buffers_[kRingBufferCount];
};

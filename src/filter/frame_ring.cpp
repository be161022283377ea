/*
 * Moves three fixed buffers between a free stack and a ready queue by relinking their next
 * pointers under the lock. A buffer's round is TakeFree, QueueFilled, TakeFilled, ReturnFree.
 * Between a take and the following put it is in neither list, and the caller alone may touch it.
 */
#include "filter/frame_ring.h"

namespace {

// Takes the head of a list out of it; null for an empty list.
FrameBuffer* PopHead(FrameBuffer*& list) {
  FrameBuffer* const head = list;
  if (head != nullptr) {
    list = head->next;
    head->next = nullptr;
  }
  return head;
}

}  // namespace

FrameRing::FrameRing() { Reset(); }

void FrameRing::Reset() {
  platform::MutexLock lock(lock_);
  for (int i = 0; i < kRingBufferCount; ++i) {
    buffers_[i].next = i + 1 < kRingBufferCount ? &buffers_[i + 1] : nullptr;
  }
  freeList_ = &buffers_[0];
  readyList_ = nullptr;
}

FrameBuffer* FrameRing::TakeFree() {
  platform::MutexLock lock(lock_);
  return PopHead(freeList_);
}

void FrameRing::ReturnFree(FrameBuffer* buffer) {
  platform::MutexLock lock(lock_);
  buffer->next = freeList_;
  freeList_ = buffer;
}

void FrameRing::QueueFilled(FrameBuffer* buffer) {
  buffer->next = nullptr;
  platform::MutexLock lock(lock_);
  // tail points at the link to be written, not at a buffer, so an empty list needs no case of its
  // own.
  FrameBuffer** tail = &readyList_;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = buffer;
}

FrameBuffer* FrameRing::TakeFilled() {
  platform::MutexLock lock(lock_);
  return PopHead(readyList_);
}

int FrameRing::IndexOf(const FrameBuffer* buffer) const {
  for (int i = 0; i < kRingBufferCount; ++i) {
    if (buffer == &buffers_[i]) return i;
  }
  return -1;
}

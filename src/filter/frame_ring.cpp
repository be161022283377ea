#include "filter/frame_ring.h"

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
  FrameBuffer* const buffer = freeList_;
  if (buffer != nullptr) {
    freeList_ = buffer->next;
    buffer->next = nullptr;
  }
  return buffer;
}

void FrameRing::ReturnFree(FrameBuffer* buffer) {
  platform::MutexLock lock(lock_);
  buffer->next = freeList_;
  freeList_ = buffer;
}

void FrameRing::QueueFilled(FrameBuffer* buffer) {
  buffer->next = nullptr;
  platform::MutexLock lock(lock_);
  FrameBuffer** tail = &readyList_;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = buffer;
}

FrameBuffer* FrameRing::TakeFilled() {
  platform::MutexLock lock(lock_);
  FrameBuffer* const buffer = readyList_;
  if (buffer != nullptr) {
    readyList_ = buffer->next;
    buffer->next = nullptr;
  }
  return buffer;
}

int FrameRing::IndexOf(const FrameBuffer* buffer) const {
  for (int i = 0; i < kRingBufferCount; ++i) {
    if (buffer == &buffers_[i]) return i;
  }
  return -1;
}

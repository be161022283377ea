#pragma once
// A non-recursive lock (a critical section on Windows) and its scope guard.

#include <cstddef>

namespace platform {

// Room for the system's lock inside the object.
constexpr size_t kNativeMutexBytes = 64;

// The system's lock lives inside the object, so making one allocates nothing and cannot fail.
class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Lock();
  void Unlock();

 private:
  alignas(16) unsigned char native_[kNativeMutexBytes];
};

class MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexLock() { mutex_.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& mutex_;
};

}  // namespace platform

#pragma once
// Locks: a non-recursive one (a critical section on Windows), a recursive one for state whose
// operations call each other under the lock, and their scope guard.

#include <cstddef>

namespace platform {

// Room for the system's lock inside the object.
constexpr size_t kNativeMutexBytes = 64;

// The system's lock lives inside the object, so making one allocates nothing and cannot fail.
// The same holds for RecursiveMutex.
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

// The thread that holds it may take it again; each Lock needs its Unlock.
class RecursiveMutex {
 public:
  RecursiveMutex();
  ~RecursiveMutex();
  RecursiveMutex(const RecursiveMutex&) = delete;
  RecursiveMutex& operator=(const RecursiveMutex&) = delete;

  void Lock();
  void Unlock();

 private:
  alignas(16) unsigned char native_[kNativeMutexBytes];
};

template <typename Lockable>
class ScopedLock {
 public:
  explicit ScopedLock(Lockable& lock) : lock_(lock) { lock_.Lock(); }
  ~ScopedLock() { lock_.Unlock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  Lockable& lock_;
};

using MutexLock = ScopedLock<Mutex>;
using RecursiveMutexLock = ScopedLock<RecursiveMutex>;

}  // namespace platform

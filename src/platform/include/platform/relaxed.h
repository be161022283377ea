#pragma once
// A value that several threads read and write without a lock, where a reader may see the old or
// the new value but never a torn one. It reads and writes like a plain field; the accesses are
// relaxed atomics, which cost nothing over plain loads and stores on the targets we build for.

#include <atomic>

namespace platform {

template <typename T>
class Relaxed {
  // Keeps the cost promised above on every target, 32-bit x86 with its 8-byte values included: an
  // atomic that needed a lock would cost far more than the plain access it stands for.
  static_assert(std::atomic<T>::is_always_lock_free, "accesses must be plain loads and stores");

 public:
  constexpr Relaxed() noexcept : value_{} {}
  constexpr Relaxed(T value) noexcept : value_{value} {}  // NOLINT: reads like the plain field
  Relaxed(const Relaxed& other) noexcept : value_{other.load()} {}

  Relaxed& operator=(T value) noexcept {
    store(value);
    return *this;
  }
  Relaxed& operator=(const Relaxed& other) noexcept {
    store(other.load());
    return *this;
  }
  operator T() const noexcept { return load(); }  // NOLINT: reads like the plain field

  T load() const noexcept { return value_.load(std::memory_order_relaxed); }
  void store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<T> value_;
};

}  // namespace platform

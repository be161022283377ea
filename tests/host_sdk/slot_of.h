#pragma once
// Which vtable slot a virtual method of an interface takes, read from a pointer to it, for the
// tests that hold our declarations of the system's interfaces against the Windows headers.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace declarations_test {

// g++ follows the Itanium C++ ABI on both targets: a pointer to a virtual member function holds
// one more than the byte offset of the function's slot in the vtable.
template <typename Member>
size_t SlotOf(Member member) {
  struct {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  } raw;
  static_assert(sizeof(Member) == sizeof(raw));
  std::memcpy(&raw, &member, sizeof raw);
  return (raw.pointer - 1) / sizeof(void*);
}

inline void ExpectSlot(const char* interfaceName, size_t actual, size_t expected) {
  EXPECT_EQ(actual, expected) << interfaceName;
}

// The methods, in order, take the slots from first on.
template <typename... Members>
void ExpectSlots(const char* interfaceName, size_t first, Members... members) {
  size_t slot = first;
  (ExpectSlot(interfaceName, SlotOf(members), slot++), ...);
}

constexpr size_t kUnknownSlots = 3;

}  // namespace declarations_test

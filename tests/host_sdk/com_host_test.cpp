/*
 * Checks that the COM basics from system/com.h behave as Windows defines them: GUID text, size and
 * comparison, result codes and task memory. The tests are independent of each other and need no
 * COM initialization.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "system/com.h"

namespace {

const GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(Com, GuidStringFormMatchesWindows) {
  // The text form has 38 characters, and the terminator makes 39. The result counts the
  // terminator, and a buffer of 38 gives 0 instead of a cut text.
  OLECHAR text[39];
  EXPECT_EQ(StringFromGUID2(kSample, text, 39), 39);
  EXPECT_EQ(std::wcscmp(text, L"{12345678-9ABC-DEF0-0123-456789ABCDEF}"), 0);
  EXPECT_EQ(StringFromGUID2(kSample, text, 38), 0) << "too small a buffer";
}

TEST(Com, ResultCodesHaveWindowsValues) {
  EXPECT_EQ(static_cast<uint32_t>(E_POINTER), 0x80004003u);
  EXPECT_EQ(static_cast<uint32_t>(E_INVALIDARG), 0x80070057u);
  EXPECT_EQ(static_cast<uint32_t>(E_OUTOFMEMORY), 0x8007000Eu);
  EXPECT_EQ(static_cast<uint32_t>(E_NOINTERFACE), 0x80004002u);
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(sizeof(GUID), 16u);
  EXPECT_TRUE(IsEqualGUID(IID_IUnknown, IID_IUnknown));
  EXPECT_FALSE(IsEqualGUID(IID_IUnknown, IID_IClassFactory));
}

TEST(Com, TaskMemoryRoundTrip) {
  auto* block = static_cast<unsigned char*>(CoTaskMemAlloc(64));
  // The last byte of the old block is marked to show that growing keeps the whole content.
  ASSERT_NE(block, nullptr);
  block[63] = 7;
  block = static_cast<unsigned char*>(CoTaskMemRealloc(block, 128));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[63], 7);
  CoTaskMemFree(block);
  // Freeing null is allowed and does nothing.
  CoTaskMemFree(nullptr);
}

}  // namespace

/*
 * Defines a few COM identifiers, the task allocator and GUID formatting in portable C++. The
 * allocator functions all rest on the C heap, so a block from one can be resized or freed by the
 * others.
 */
#include "platform/com_host.h"

#include <cstdlib>

const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// A zero size becomes one byte, because malloc(0) may return null, which looks like running out of
// memory.
void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

void* CoTaskMemRealloc(void* block, SIZE_T size) {
  return std::realloc(block, size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) { std::free(block); }

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  constexpr int kLength = 39;  // 38 characters and the terminator
  if (text == nullptr || capacity < kLength) return 0;
  static const char kHex[] = "0123456789ABCDEF";
  int at = 0;
  // Writes the highest digit first and keeps leading zeros: 0x0A with two digits uses shifts 4 and
  // 0 and gives "0A".
  const auto put = [&](uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
      text[at++] = static_cast<WCHAR>(kHex[(value >> shift) & 0xF]);
    }
  };
  text[at++] = L'{';
  put(guid.Data1, 8);
  text[at++] = L'-';
  put(guid.Data2, 4);
  text[at++] = L'-';
  put(guid.Data3, 4);
  text[at++] = L'-';
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  text[at++] = L'-';
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  text[at++] = L'}';
  text[at++] = 0;
  return at;
}

/*
 * Implements the COM basics on the C heap and one process-wide class table. HostRegisterClass
 * fills the table and CoCreateInstance searches it, both under g_classLock, so a class must be
 * registered before it can be created. Task memory is plain malloc memory, whichever function
 * allocated it.
 */
#include "host_sdk/com_host.h"

#include <cstdlib>
#include <mutex>
#include <vector>

const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// malloc(0) may return null, which a caller would take for exhausted memory.
void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

// A size of 0 shrinks the block to one byte, since realloc to 0 may free it.
void* CoTaskMemRealloc(void* block, SIZE_T size) {
  return std::realloc(block, size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) { std::free(block); }

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  constexpr int kLength = 39;  // 38 characters and the terminator
  if (text == nullptr || capacity < kLength) return 0;
  static const char kHex[] = "0123456789ABCDEF";
  int at = 0;
  // Writes the low hex digits of value, highest first: put(0x1F, 4) shifts by 12, 8, 4, 0 and
  // gives 001F.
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

HRESULT CoInitialize(void*) { return S_OK; }

void CoUninitialize() {}

namespace {

struct HostClass {
  CLSID clsid;
  HostClassCreator creator;
};

// Guards the class table; classes are registered once at start-up and looked up rarely.
std::mutex g_classLock;

// Built on first use, so registration during static initialisation finds it constructed.
std::vector<HostClass>& ClassTable() {
  static std::vector<HostClass> table;
  return table;
}

}  // namespace

void HostRegisterClass(REFCLSID clsid, HostClassCreator creator) {
  std::lock_guard<std::mutex> lock(g_classLock);
  auto& table = ClassTable();
  // Erasing first keeps at most one entry per class.
  for (auto it = table.begin(); it != table.end(); ++it) {
    if (it->clsid == clsid) {
      table.erase(it);
      break;
    }
  }
  if (creator != nullptr) table.push_back({clsid, creator});
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if ((context & CLSCTX_INPROC_SERVER) == 0) return REGDB_E_CLASSNOTREG;
  HostClassCreator creator = nullptr;
  {
    // The lock ends before the creator runs, so a creator may use the table itself without
    // deadlock.
    std::lock_guard<std::mutex> lock(g_classLock);
    for (const HostClass& entry : ClassTable()) {
      if (entry.clsid == clsid) creator = entry.creator;
    }
  }
  if (creator == nullptr) return REGDB_E_CLASSNOTREG;
  return creator(outer, riid, object);
}

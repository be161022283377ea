#include "kit/unknown.h"

namespace {

std::atomic<LONG> g_liveObjects{0};
std::atomic<LONG> g_serverLocks{0};

// Set as the count while an object is being deleted, so that references its destructor takes and
// drops again cannot bring the count to zero a second time.
constexpr LONG kDestroying = 0x40000000;

}  // namespace

CUnknown::CUnknown(const wchar_t* objectName, IUnknown* outer)
    : objectName_(objectName), inner_(*this), owner_(outer != nullptr ? outer : &inner_) {
  g_liveObjects.fetch_add(1, std::memory_order_relaxed);
}

CUnknown::~CUnknown() { g_liveObjects.fetch_sub(1, std::memory_order_relaxed); }

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  // Answers with inner_, not the owner, so that an outer object's reference is counted here
  // instead of coming back to itself.
  if (riid == IID_IUnknown) return GetInterface(&inner_, object);
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG CUnknown::NonDelegatingAddRef() {
  return static_cast<ULONG>(references_.fetch_add(1, std::memory_order_relaxed) + 1);
}

ULONG CUnknown::NonDelegatingRelease() {
  const LONG left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left != 0) return static_cast<ULONG>(left);
  references_.store(kDestroying, std::memory_order_relaxed);
  LastReferenceReleased();
  delete this;
  return 0;
}

HRESULT GetInterface(IUnknown* unknown, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = unknown;
  unknown->AddRef();
  return S_OK;
}

LONG KitLiveObjectCount() { return g_liveObjects.load(std::memory_order_relaxed); }

LONG KitServerLockCount() { return g_serverLocks.load(std::memory_order_relaxed); }

void KitLockServer(bool lock) {
  if (lock) {
    g_serverLocks.fetch_add(1, std::memory_order_relaxed);
  } else {
    g_serverLocks.fetch_sub(1, std::memory_order_relaxed);
  }
}

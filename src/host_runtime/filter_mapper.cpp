/*
 * Keeps filter registrations in one in-memory list shared by every mapper object in the process.
 * RegisterFilter copies the caller's structures into a self-contained record and adds it or
 * replaces its predecessor; UnregisterFilter takes it out again, both finding it by category and
 * instance name. The free functions read the list, empty it and plan a failure, which the two
 * mapper calls consult before they touch the list. Everything that uses the shared state takes its
 * lock first.
 */
#include "host_runtime/filter_mapper.h"

#include <algorithm>
#include <mutex>

namespace host_runtime {
namespace {

struct MapperState {
  std::mutex lock;
  std::vector<RegisteredFilter> filters;
  int successesLeft = -1;  // -1: no failure planned
  HRESULT plannedFailure = S_OK;
};

// The static is built on the first call, which C++ makes safe between threads, and it outlives
// each mapper object, so registrations stay after the mapper that made them is released.
MapperState& State() {
  static MapperState state;
  return state;
}

// Counts one call against a planned failure; true, with the failure, when this call is it. Under
// the lock.
bool TakePlannedFailure(MapperState& state, HRESULT& result) {
  if (state.successesLeft < 0) return false;
  // With 2 planned successes the count goes 2, 1, 0 over two calls that proceed; the third call
  // finds 0, leaves -1 and fails. At -1 the plan is spent, so later calls work again.
  if (state.successesLeft-- > 0) return false;
  result = state.plannedFailure;
  return true;
}

std::wstring InstanceName(LPCOLESTR instance, REFCLSID filter) {
  if (instance != nullptr) return instance;
  // A GUID in braces takes 38 characters, and the terminating null makes 39; StringFromGUID2
  // writes nothing into a shorter buffer.
  constexpr int kGuidTextLength = 39;
  OLECHAR text[kGuidTextLength];
  StringFromGUID2(filter, text, kGuidTextLength);
  return text;
}

// Copies the GUIDs themselves, so the record does not depend on the caller's arrays after the
// call. Both pointers of a listed type must be set; types may be null when count is 0.
std::vector<std::pair<GUID, GUID>> TypesOf(const REGPINTYPES* types, UINT count) {
  std::vector<std::pair<GUID, GUID>> listed;
  for (UINT i = 0; i < count; ++i) {
    listed.emplace_back(*types[i].clsMajorType, *types[i].clsMinorType);
  }
  return listed;
}

std::vector<RegisteredPin> PinsOf(const REGFILTER2& registration) {
  std::vector<RegisteredPin> pins;
  // The version tells which half of REGFILTER2's union is filled in: cPins with rgPins, or cPins2
  // with rgPins2. RegisterFilter has let through only 1 and 2, so the other branch means version
  // 2.
  if (registration.dwVersion == 1) {
    for (ULONG i = 0; i < registration.cPins; ++i) {
      const REGFILTERPINS& pin = registration.rgPins[i];
      // A pin with bMany and bOutput set gets REG_PINFLAG_B_MANY | REG_PINFLAG_B_OUTPUT, so a
      // reader can test flags the same way for both versions.
      const DWORD flags =
          (pin.bZero ? REG_PINFLAG_B_ZERO : 0) | (pin.bRendered ? REG_PINFLAG_B_RENDERER : 0) |
          (pin.bMany ? REG_PINFLAG_B_MANY : 0) | (pin.bOutput ? REG_PINFLAG_B_OUTPUT : 0);
      pins.push_back({pin.strName != nullptr ? pin.strName : L"", pin.bOutput != FALSE, flags, 0,
                      TypesOf(pin.lpMediaType, pin.nMediaTypes), GUID_NULL});
    }
  } else {
    for (ULONG i = 0; i < registration.cPins2; ++i) {
      const REGFILTERPINS2& pin = registration.rgPins2[i];
      pins.push_back({L"", (pin.dwFlags & REG_PINFLAG_B_OUTPUT) != 0, pin.dwFlags, pin.cInstances,
                      TypesOf(pin.lpMediaType, pin.nMediaTypes),
                      pin.clsPinCategory != nullptr ? *pin.clsPinCategory : GUID_NULL});
    }
  }
  return pins;
}

}  // namespace

HRESULT HostFilterMapper::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  auto* mapper = new HostFilterMapper();
  // This temporary reference holds the mapper during QueryInterface. After the Release below, only
  // the interface handed to the caller keeps it, or nothing if the query failed.
  mapper->AddRef();
  const HRESULT result = mapper->QueryInterface(riid, object);
  mapper->Release();
  return result;
}

IUnknown* HostFilterMapper::Find(REFIID riid) {
  return riid == IID_IFilterMapper2 ? static_cast<IFilterMapper2*>(this) : nullptr;
}

STDMETHODIMP HostFilterMapper::CreateCategory(REFCLSID, DWORD, LPCWSTR) { return S_OK; }

STDMETHODIMP HostFilterMapper::UnregisterFilter(const CLSID* category, LPCOLESTR instance,
                                                REFCLSID filter) {
  MapperState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HRESULT result = S_OK;
  // Taken before the search, so a planned failure leaves the list as it was, and a call that ends
  // in "not found" still counts as one of the planned successes.
  if (TakePlannedFailure(state, result)) return result;
  const GUID inCategory = category != nullptr ? *category : CLSID_LegacyAmFilterCategory;
  const std::wstring name = InstanceName(instance, filter);
  // The class identifier is not compared: it matters only when instance is null, as the name made
  // from it.
  const auto matches = [&](const RegisteredFilter& entry) {
    return entry.category == inCategory && entry.instance == name;
  };
  const auto end = std::remove_if(state.filters.begin(), state.filters.end(), matches);
  if (end == state.filters.end()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  state.filters.erase(end, state.filters.end());
  return S_OK;
}

STDMETHODIMP HostFilterMapper::RegisterFilter(REFCLSID filter, LPCWSTR name, IMoniker** moniker,
                                              const CLSID* category, LPCOLESTR instance,
                                              const REGFILTER2* registration) {
  // Calls turned away by these argument checks do not use up the countdown of a planned failure.
  if (name == nullptr || registration == nullptr) return E_POINTER;
  if (registration->dwVersion != 1 && registration->dwVersion != 2) return E_INVALIDARG;
  if (moniker != nullptr) *moniker = nullptr;  // the host has no monikers to hand out
  MapperState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  HRESULT result = S_OK;
  if (TakePlannedFailure(state, result)) return result;
  RegisteredFilter entry{filter,
                         category != nullptr ? *category : CLSID_LegacyAmFilterCategory,
                         InstanceName(instance, filter),
                         name,
                         registration->dwMerit,
                         registration->dwVersion,
                         PinsOf(*registration)};
  // A new registration under the same category and instance replaces the old one.
  for (RegisteredFilter& existing : state.filters) {
    if (existing.category == entry.category && existing.instance == entry.instance) {
      // Overwriting in place keeps the entry's position in the list and leaves one entry per
      // category and instance.
      existing = entry;
      return S_OK;
    }
  }
  state.filters.push_back(entry);
  return S_OK;
}

STDMETHODIMP HostFilterMapper::EnumMatchingFilters(IEnumMoniker**, DWORD, BOOL, DWORD, BOOL, DWORD,
                                                   const GUID*, const REGPINMEDIUM*, const CLSID*,
                                                   BOOL, BOOL, DWORD, const GUID*,
                                                   const REGPINMEDIUM*, const CLSID*) {
  return E_NOTIMPL;
}

std::vector<RegisteredFilter> RegisteredFilters() {
  MapperState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // The copy is made while the lock is held, so the caller's list is a snapshot that later
  // registrations do not change.
  return state.filters;
}

void ClearRegisteredFilters() {
  MapperState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  state.filters.clear();
  // Also cancels a planned failure that has not yet happened, so it cannot reach into the next
  // test.
  state.successesLeft = -1;
}

void FailMapperCallAfter(int successes, HRESULT result) {
  MapperState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // 0 makes the very next counted call fail; a negative number plans nothing and cancels an
  // earlier plan.
  state.successesLeft = successes;
  state.plannedFailure = result;
}

}  // namespace host_runtime

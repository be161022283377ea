#pragma once
// The host's stand-in for the run time's filter mapper (CLSID_FilterMapper2): it keeps the
// registrations in a process-wide list that tests read, as the registry would, and answers an
// unregistration of something not registered with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), as
// the run time does. A failure can be planned for the next call.
//
// Threads: any thread; one lock guards the list.

#include <string>
#include <utility>
#include <vector>

#include "host_runtime/host_object.h"

namespace host_runtime {

struct RegisteredPin {
  std::wstring name;  // version-1 records only
  bool output;
  DWORD flags;     // version 2: REG_PINFLAG_ values; version 1: made from the pin's booleans
  UINT instances;  // version 2 only
  std::vector<std::pair<GUID, GUID>> types;  // major type, subtype
  GUID category;                             // version 2 only; GUID_NULL when none
};

struct RegisteredFilter {
  CLSID clsid;
  GUID category;
  std::wstring instance;  // the instance name, or the class identifier's string form
  std::wstring name;
  DWORD merit;
  DWORD version;
  std::vector<RegisteredPin> pins;
};

class HostFilterMapper final : public HostObject<IFilterMapper2> {
 public:
  // The class table's creation function (no aggregation).
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object);

  STDMETHODIMP CreateCategory(REFCLSID category, DWORD merit, LPCWSTR description) override;
  STDMETHODIMP UnregisterFilter(const CLSID* category, LPCOLESTR instance,
                                REFCLSID filter) override;
  STDMETHODIMP RegisterFilter(REFCLSID filter, LPCWSTR name, IMoniker** moniker,
                              const CLSID* category, LPCOLESTR instance,
                              const REGFILTER2* registration) override;
  STDMETHODIMP EnumMatchingFilters(IEnumMoniker** filters, DWORD flags, BOOL exactMatch,
                                   DWORD merit, BOOL inputNeeded, DWORD inputTypeCount,
                                   const GUID* inputTypes, const REGPINMEDIUM* inputMedium,
                                   const CLSID* inputCategory, BOOL render, BOOL outputNeeded,
                                   DWORD outputTypeCount, const GUID* outputTypes,
                                   const REGPINMEDIUM* outputMedium,
                                   const CLSID* outputCategory) override;  // E_NOTIMPL

 private:
  HostFilterMapper() = default;
  IUnknown* Find(REFIID riid) override;
};

std::vector<RegisteredFilter> RegisteredFilters();
void ClearRegisteredFilters();
// The mapper call after the next `successes` calls (registrations and unregistrations) answers
// result instead of doing its work.
void FailMapperCallAfter(int successes, HRESULT result);

}  // namespace host_runtime

/*
 * Turns a class id into a COM object. GetClassObjectFrom looks the id up in a table and wraps the
 * matching entry in a CClassFactory, whose CreateInstance calls the entry's create function and
 * queries the new object for the requested interface. CanUnloadNow agrees only when both the
 * server lock count and the live object count are zero.
 */
#include "kit/class_factory.h"

#include <new>

// Searches in table order, so the first of two entries with the same id wins; null means the id is
// absent.
const CFactoryTemplate* FactoryTable::Find(REFCLSID clsid) const {
  for (int i = 0; i < count; ++i) {
    if (*entries[i].clsid == clsid) return &entries[i];
  }
  return nullptr;
}

CClassFactory::CClassFactory(const CFactoryTemplate& entry)
    : CUnknown(L"Class factory", nullptr), entry_(entry) {}

HRESULT CClassFactory::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IClassFactory) return GetInterface(static_cast<IClassFactory*>(this), object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // An aggregated object's only interface for its outer object is its own IUnknown.
  if (outer != nullptr && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  HRESULT result = S_OK;
  CUnknown* made = entry_.create(outer, &result);
  if (made == nullptr) return E_OUTOFMEMORY;
  if (FAILED(result)) {
    // A constructor can report failure through result although the object exists; no reference has
    // been taken yet, so it is deleted directly.
    delete made;
    return result;
  }
  // The object's own reference is held around the query, so a refused interface deletes it.
  made->NonDelegatingAddRef();
  result = made->NonDelegatingQueryInterface(riid, object);
  made->NonDelegatingRelease();
  return result;
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
  KitLockServer(lock != FALSE);
  return S_OK;
}

HRESULT GetClassObjectFrom(const FactoryTable& table, REFCLSID clsid, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Both interfaces let through can be served by the IClassFactory pointer, so the last step needs
  // no further query.
  if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
  const CFactoryTemplate* entry = table.Find(clsid);
  if (entry == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) CClassFactory(*entry);
  if (factory == nullptr) return E_OUTOFMEMORY;
  return GetInterface(static_cast<IClassFactory*>(factory), object);
}

HRESULT CanUnloadNow() {
  return KitServerLockCount() == 0 && KitLiveObjectCount() == 0 ? S_OK : S_FALSE;
}

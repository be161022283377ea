#pragma once
// The classes a module serves, and the factory that makes their objects: a table of templates
// (name, class identifier, creation function, init routine, setup data) and CClassFactory, which
// creates one template's objects. Every factory counts as a live object of the module.
//
// Threads: any thread; the table is constant.

#include "kit/setup_data.h"
#include "kit/unknown.h"

// Makes a new object for outer (null when not aggregated); *result may report a failure, and
// the factory then deletes what was made. Null means no memory.
using LPFNNewCOMObject = CUnknown* (*)(IUnknown* outer, HRESULT* result);
// Called with TRUE when the module is loaded and FALSE when it is unloaded.
using LPFNInitRoutine = void (*)(BOOL loading, const CLSID* clsid);

struct CFactoryTemplate {
  const WCHAR* name;
  const CLSID* clsid;
  LPFNNewCOMObject create;
  LPFNInitRoutine init;             // may be null
  const AMOVIESETUP_FILTER* setup;  // null for classes that are no filters
};

// A table of templates: the module's g_Templates, or another one in tests.
struct FactoryTable {
  const CFactoryTemplate* entries;
  int count;

  const CFactoryTemplate* Find(REFCLSID clsid) const;
};

class CClassFactory final : public CUnknown, public IClassFactory {
 public:
  explicit CClassFactory(const CFactoryTemplate& entry);

  DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override;

  // Aggregation only with IUnknown asked for; a creation that fails deletes what it made.
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  const CFactoryTemplate& entry_;
};

// The class factory of clsid from table, for DllGetClassObject.
HRESULT GetClassObjectFrom(const FactoryTable& table, REFCLSID clsid, REFIID riid, void** object);
// S_OK when no object of the kit's classes lives and no lock is held, else S_FALSE.
HRESULT CanUnloadNow();

#pragma once
// The COM object base of the kit: reference counting behind a non-delegating IUnknown, so that an
// object can live inside an outer object (aggregation), and the module's counts of live objects
// and server locks that decide whether the module may be unloaded.
//
// Threads: reference counts and the module counts are atomic; any thread may AddRef, Release and
// QueryInterface.

#include <atomic>

#include "system/com.h"

// An object's own IUnknown behaviour. A class derives from CUnknown and from its interfaces, puts
// DECLARE_IUNKNOWN in its body (its IUnknown methods go to the owner: the outer object when
// aggregated, else this object's own unknown), and answers its interfaces in
// NonDelegatingQueryInterface before handing the rest to its base class.
class CUnknown {
 public:
  CUnknown(const wchar_t* objectName, IUnknown* outer);
  virtual ~CUnknown();
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;

  // The IUnknown that this object's interfaces delegate to.
  IUnknown* GetOwner() const { return owner_; }
  // This object's own IUnknown: what an outer object holds, and what the class factory hands
  // out when asked for IUnknown.
  IUnknown* NonDelegatingUnknown() { return &inner_; }
  const wchar_t* ObjectName() const { return objectName_; }

  virtual HRESULT NonDelegatingQueryInterface(REFIID riid, void** object);
  virtual ULONG NonDelegatingAddRef();
  virtual ULONG NonDelegatingRelease();

 protected:
  // Runs once, when the last reference has gone and before the object is deleted, while all of it
  // (its derived parts too) still exists: the place to end threads that run derived code, which
  // no destructor can do safely. References taken and dropped in it do not delete the object.
  virtual void LastReferenceReleased() {}

 private:
  // The vtable of an IUnknown in front of the non-delegating methods.
  class InnerUnknown final : public IUnknown {
   public:
    explicit InnerUnknown(CUnknown& object) : object_(object) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
      return object_.NonDelegatingQueryInterface(riid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return object_.NonDelegatingAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return object_.NonDelegatingRelease(); }

   private:
    CUnknown& object_;
  };

  const wchar_t* objectName_;
  InnerUnknown inner_;
  IUnknown* owner_;
  std::atomic<LONG> references_{0};
};

// The IUnknown methods of a class over CUnknown: they all go to the owner.
#define DECLARE_IUNKNOWN                                                  \
  STDMETHODIMP QueryInterface(REFIID riid, void** object) override {      \
    return GetOwner()->QueryInterface(riid, object);                      \
  }                                                                       \
  STDMETHODIMP_(ULONG) AddRef() override { return GetOwner()->AddRef(); } \
  STDMETHODIMP_(ULONG) Release() override { return GetOwner()->Release(); }

// Hands out one interface of an object with a new reference; E_POINTER for a null out-pointer.
HRESULT GetInterface(IUnknown* unknown, void** object);

// Objects of the kit's classes alive in the module (filters, pins, enumerators, factories).
LONG KitLiveObjectCount();
// Locks that clients hold on the server through IClassFactory::LockServer.
LONG KitServerLockCount();
void KitLockServer(bool lock);

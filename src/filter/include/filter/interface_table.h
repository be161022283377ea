#pragma once
// A non-delegating QueryInterface written as a table: each row names an interface identifier and
// how the object hands out that interface, in the order the object answers them. The object looks
// up its own rows first and gives every other identifier to its base class, so an interface joins
// by adding its row where it belongs in the order.

#include <cstddef>

#include "kit/unknown.h"
#include "system/com.h"

template <typename Object>
struct InterfaceRow {
  const IID* iid;
  IUnknown* (*get)(Object* object);
};

// The row's getter: the object seen as one of its interfaces.
template <typename Object, typename Interface>
IUnknown* AsInterface(Object* object) {
  return static_cast<Interface*>(object);
}

// S_OK with a new reference when the table has riid; E_NOINTERFACE, *out untouched, when not.
template <typename Object, size_t N>
HRESULT QueryInterfaceTable(Object* object, const InterfaceRow<Object> (&table)[N], REFIID riid,
                            void** out) {
  for (const InterfaceRow<Object>& row : table) {
    if (*row.iid == riid) return GetInterface(row.get(object), out);
  }
  return E_NOINTERFACE;
}

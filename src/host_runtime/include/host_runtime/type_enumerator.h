#pragma once
// IEnumMediaTypes over a fixed list of types that an owner keeps alive; the enumerator holds a
// reference on the owner. Each type is handed out as a task-memory copy.
//
// Threads: one thread at a time, as COM enumerators are used.

#include <vector>

#include "host_runtime/host_object.h"

namespace host_runtime {

class HostTypeEnumerator final : public HostObject<IEnumMediaTypes> {
 public:
  // A new enumerator with one reference in *out.
  static HRESULT Create(IUnknown* owner, const std::vector<const AM_MEDIA_TYPE*>& types,
                        size_t position, IEnumMediaTypes** out);

  STDMETHODIMP Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) override;
  STDMETHODIMP Skip(ULONG count) override;
  STDMETHODIMP Reset() override;
  STDMETHODIMP Clone(IEnumMediaTypes** copy) override;

 private:
  HostTypeEnumerator(IUnknown* owner, const std::vector<const AM_MEDIA_TYPE*>& types,
                     size_t position);
  ~HostTypeEnumerator() override;
  IUnknown* Find(REFIID riid) override;

  IUnknown* const owner_;
  const std::vector<const AM_MEDIA_TYPE*> types_;
  size_t position_;
};

}  // namespace host_runtime

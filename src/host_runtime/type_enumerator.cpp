/*
 * Walks a private copy of a pointer list, with position_ as the cursor that Next, Skip and Reset
 * move. The types themselves are not copied until Next hands them out, so the reference on owner_
 * must last as long as the enumerator.
 */
#include "host_runtime/type_enumerator.h"

#include "kit/media_type.h"

namespace host_runtime {

HRESULT HostTypeEnumerator::Create(IUnknown* owner, const std::vector<const AM_MEDIA_TYPE*>& types,
                                   size_t position, IEnumMediaTypes** out) {
  if (out == nullptr) return E_POINTER;
  *out = new HostTypeEnumerator(owner, types, position);
  (*out)->AddRef();
  return S_OK;
}

HostTypeEnumerator::HostTypeEnumerator(IUnknown* owner,
                                       const std::vector<const AM_MEDIA_TYPE*>& types,
                                       size_t position)
    : owner_(owner), types_(types), position_(position) {
  owner_->AddRef();
}

HostTypeEnumerator::~HostTypeEnumerator() { owner_->Release(); }

IUnknown* HostTypeEnumerator::Find(REFIID riid) {
  return riid == IID_IEnumMediaTypes ? static_cast<IEnumMediaTypes*>(this) : nullptr;
}

STDMETHODIMP HostTypeEnumerator::Next(ULONG count, AM_MEDIA_TYPE** types, ULONG* fetched) {
  if (types == nullptr) return E_POINTER;
  ULONG given = 0;
  // A failed copy ends the loop without moving position_, so a later call retries that type. With
  // one type left and count 2, one is given and S_FALSE returned.
  while (given < count && position_ < types_.size()) {
    types[given] = CreateMediaType(types_[position_]);
    if (types[given] == nullptr) break;
    ++given;
    ++position_;
  }
  if (fetched != nullptr) *fetched = given;
  return given == count ? S_OK : S_FALSE;
}

STDMETHODIMP HostTypeEnumerator::Skip(ULONG count) {
  // Clamping keeps position_ within the size, so this subtraction cannot wrap. From position 1 of
  // 3, Skip(5) stops at 3 and returns S_FALSE.
  const size_t left = types_.size() - position_;
  position_ += count < left ? count : left;
  return count <= left ? S_OK : S_FALSE;
}

STDMETHODIMP HostTypeEnumerator::Reset() {
  position_ = 0;
  return S_OK;
}

STDMETHODIMP HostTypeEnumerator::Clone(IEnumMediaTypes** copy) {
  return Create(owner_, types_, position_, copy);
}

}  // namespace host_runtime

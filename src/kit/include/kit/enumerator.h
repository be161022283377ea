#pragma once
// The shared body of the kit's COM enumerators (IEnumPins, IEnumMediaTypes): a position in a
// numbered list that its source may change. The enumerator remembers the source's version when it
// was made or reset; once the list has changed, Next, Skip and Clone answer
// VFW_E_ENUM_OUT_OF_SYNC until Reset.
//
// Traits name the list: `Source` (held with AddRef/Release for the enumerator's life), `Item`,
// `static const IID& Iid()`, `static int Version(Source&)`, `static bool Exists(Source&, int)` and
// `static HRESULT Fetch(Source&, int position, Item* out)` (S_OK with a new reference or copy,
// S_FALSE past the end, or an error).
//
// Threads: an enumerator is used by one thread at a time, as COM enumerators are; the sources'
// versions are atomic.

#include <new>

#include "kit/unknown.h"
#include "system/dshow.h"

template <typename Interface, typename Traits>
class CEnumerator final : public CUnknown, public Interface {
 public:
  using Source = typename Traits::Source;
  using Item = typename Traits::Item;

  // A new enumerator at the start of source's list, with one reference, in *out.
  static HRESULT Create(Source* source, Interface** out) {
    if (out == nullptr) return E_POINTER;
    return Hand(new (std::nothrow) CEnumerator(source, 0, Traits::Version(*source)), out);
  }

  DECLARE_IUNKNOWN

  HRESULT NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (object != nullptr && riid == Traits::Iid()) {
      return GetInterface(static_cast<Interface*>(this), object);
    }
    return CUnknown::NonDelegatingQueryInterface(riid, object);
  }

  STDMETHODIMP Next(ULONG count, Item* items, ULONG* fetched) override {
    if (items == nullptr) return E_POINTER;
    if (fetched == nullptr && count != 1) return E_INVALIDARG;
    if (fetched != nullptr) *fetched = 0;
    if (!InSync()) return VFW_E_ENUM_OUT_OF_SYNC;
    ULONG taken = 0;
    while (taken < count) {
      const HRESULT result = Traits::Fetch(*source_, position_, &items[taken]);
      if (result != S_OK) {
        if (FAILED(result) && taken == 0) return result;
        break;
      }
      ++taken;
      ++position_;
    }
    if (fetched != nullptr) *fetched = taken;
    return taken == count ? S_OK : S_FALSE;
  }

  STDMETHODIMP Skip(ULONG count) override {
    if (!InSync()) return VFW_E_ENUM_OUT_OF_SYNC;
    for (ULONG skipped = 0; skipped < count; ++skipped) {
      if (!Traits::Exists(*source_, position_)) return S_FALSE;
      ++position_;
    }
    return S_OK;
  }

  STDMETHODIMP Reset() override {
    position_ = 0;
    version_ = Traits::Version(*source_);
    return S_OK;
  }

  STDMETHODIMP Clone(Interface** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    if (!InSync()) return VFW_E_ENUM_OUT_OF_SYNC;
    return Hand(new (std::nothrow) CEnumerator(source_, position_, version_), copy);
  }

 private:
  CEnumerator(Source* source, int position, int version)
      : CUnknown(L"Enumerator", nullptr), source_(source), position_(position), version_(version) {
    source_->AddRef();
  }
  ~CEnumerator() override { source_->Release(); }

  static HRESULT Hand(CEnumerator* made, Interface** out) {
    *out = made;
    if (made == nullptr) return E_OUTOFMEMORY;
    made->AddRef();
    return S_OK;
  }

  bool InSync() const { return version_ == Traits::Version(*source_); }

  Source* source_;
  int position_;
  int version_;
};

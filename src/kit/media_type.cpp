/*
 * Copies, frees and compares AM_MEDIA_TYPE records. CopyMediaType is the base: CreateMediaType
 * wraps it in a task-memory record and CMediaType::Set in an owning object, and FreeMediaType
 * releases the contents for both. Equality and matching look at the three type identifiers and the
 * format bytes, and ignore the sample fields and pUnk.
 */
#include "kit/media_type.h"

#include <cstring>

// The null pointers left behind make a second call harmless. The type identifiers stay, which is
// why Clear also zeroes the record.
void FreeMediaType(AM_MEDIA_TYPE& mediaType) {
  if (mediaType.pbFormat != nullptr) CoTaskMemFree(mediaType.pbFormat);
  mediaType.pbFormat = nullptr;
  mediaType.cbFormat = 0;
  if (mediaType.pUnk != nullptr) mediaType.pUnk->Release();
  mediaType.pUnk = nullptr;
}

void DeleteMediaType(AM_MEDIA_TYPE* mediaType) {
  if (mediaType == nullptr) return;
  FreeMediaType(*mediaType);
  CoTaskMemFree(mediaType);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source) {
  *target = *source;
  // The struct copy duplicated the pointer, so target needs a reference of its own, even if the
  // format allocation then fails.
  if (target->pUnk != nullptr) target->pUnk->AddRef();
  if (source->cbFormat == 0 || source->pbFormat == nullptr) {
    // A size without a block, or a block without a size, becomes no format, so target never keeps
    // source's pointer.
    target->cbFormat = 0;
    target->pbFormat = nullptr;
    return S_OK;
  }
  target->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source->cbFormat));
  if (target->pbFormat == nullptr) {
    target->cbFormat = 0;
    return E_OUTOFMEMORY;
  }
  std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
  return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source) {
  auto* copy = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
  if (copy == nullptr) return nullptr;
  if (FAILED(CopyMediaType(copy, source))) {
    // The failed copy still holds its pUnk reference, which this releases along with the record.
    DeleteMediaType(copy);
    return nullptr;
  }
  return copy;
}

namespace {

bool SameFormatBlock(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  // With the sizes known to be equal, memcmp stays within both blocks; size 0 matches without
  // reading the pointers, which may be null.
  if (a.cbFormat != b.cbFormat) return false;
  return a.cbFormat == 0 || std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0;
}

}  // namespace

bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
  return a.majortype == b.majortype && a.subtype == b.subtype && a.formattype == b.formattype &&
         SameFormatBlock(a, b);
}

bool IsPartialMediaType(const AM_MEDIA_TYPE& mediaType) {
  return mediaType.majortype == GUID_NULL || mediaType.subtype == GUID_NULL ||
         mediaType.formattype == GUID_NULL;
}

bool MatchesPartialMediaType(const AM_MEDIA_TYPE& candidate, const AM_MEDIA_TYPE& pattern) {
  const auto fits = [](REFGUID fixed, REFGUID value) {
    return fixed == GUID_NULL || fixed == value;
  };
  if (!fits(pattern.majortype, candidate.majortype)) return false;
  if (!fits(pattern.subtype, candidate.subtype)) return false;
  if (!fits(pattern.formattype, candidate.formattype)) return false;
  // A pattern with just a major type accepts any format; one with a fixed format type and cbFormat
  // 0 accepts any format bytes of that type.
  return pattern.formattype == GUID_NULL || pattern.cbFormat == 0 ||
         SameFormatBlock(pattern, candidate);
}

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CMediaType::~CMediaType() { FreeMediaType(*this); }

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& source) {
  // Clear would otherwise free the contents before they are copied.
  if (&source == this) return S_OK;
  Clear();
  const HRESULT result = CopyMediaType(this, &source);
  if (FAILED(result)) Clear();
  return result;
}

void CMediaType::Clear() {
  FreeMediaType(*this);
  static_cast<AM_MEDIA_TYPE&>(*this) = AM_MEDIA_TYPE{};
}

BYTE* CMediaType::AllocFormatBuffer(ULONG size) {
  // The old block goes first, so its bytes are lost even when the allocation fails.
  if (pbFormat != nullptr) CoTaskMemFree(pbFormat);
  pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(size));
  cbFormat = pbFormat != nullptr ? size : 0;
  if (pbFormat != nullptr) std::memset(pbFormat, 0, size);
  return pbFormat;
}

#pragma once
// Media types: the helpers that copy, free, compare and match AM_MEDIA_TYPE records (format
// blocks in task memory, the pUnk reference counted), and CMediaType, a media type that owns what
// it holds.

#include "system/dshow.h"

// Releases the format block and pUnk of mediaType and leaves it without a format.
void FreeMediaType(AM_MEDIA_TYPE& mediaType);
// Frees a media type made in task memory (CreateMediaType, or an enumerator's Next) with its
// contents; null is ignored.
void DeleteMediaType(AM_MEDIA_TYPE* mediaType);
// Copies source into target, whose own contents are overwritten without being freed.
// E_OUTOFMEMORY when the format block cannot be copied (target then has no format).
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// A copy in task memory, for handing out through COM; null when memory ran out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);

// Same major type, subtype and format type, and byte-equal format blocks.
bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
// A type that leaves its major type, subtype or format type open (GUID_NULL): a pattern for
// choosing a type rather than a type to connect with.
bool IsPartialMediaType(const AM_MEDIA_TYPE& mediaType);
// True when candidate has every field that the pattern fixes; a fixed format type with a format
// block also fixes the format.
bool MatchesPartialMediaType(const AM_MEDIA_TYPE& candidate, const AM_MEDIA_TYPE& pattern);

class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();  // empty: every field zero
  ~CMediaType();
  CMediaType(const CMediaType&) = delete;
  CMediaType& operator=(const CMediaType&) = delete;

  // Replaces the contents with a copy of source; E_OUTOFMEMORY leaves this type empty.
  HRESULT Set(const AM_MEDIA_TYPE& source);
  void Clear();
  // Replaces the format block with size zeroed bytes; null when memory ran out (the type then has
  // no format).
  BYTE* AllocFormatBuffer(ULONG size);
  bool IsValid() const { return majortype != GUID_NULL; }
};

/*
 * Reads the pin's type at a position into a local CMediaType, whose destructor frees it.
 */
#include "kit/enum_media_types.h"

bool MediaTypeEnumTraits::Exists(CBasePin& pin, int position) {
  CMediaType mediaType;
  return pin.GetMediaType(position, &mediaType) == S_OK;
}

HRESULT MediaTypeEnumTraits::Fetch(CBasePin& pin, int position, AM_MEDIA_TYPE** mediaType) {
  CMediaType found;
  const HRESULT result = pin.GetMediaType(position, &found);
  if (FAILED(result)) return result;
  // A success such as VFW_S_NO_MORE_ITEMS becomes the enumerator's end of list.
  if (result != S_OK) return S_FALSE;
  *mediaType = CreateMediaType(&found);
  return *mediaType != nullptr ? S_OK : E_OUTOFMEMORY;
}

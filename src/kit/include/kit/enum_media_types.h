#pragma once
// IEnumMediaTypes over a pin's GetMediaType positions (CBasePin::EnumMediaTypes). Each type is
// handed out as a task-memory copy that the caller frees with DeleteMediaType.

#include "kit/base_pin.h"
#include "kit/enumerator.h"

struct MediaTypeEnumTraits {
  using Source = CBasePin;
  using Item = AM_MEDIA_TYPE*;
  static const IID& Iid() { return IID_IEnumMediaTypes; }
  static int Version(CBasePin& pin) { return pin.GetMediaTypeVersion(); }
  static bool Exists(CBasePin& pin, int position);
  static HRESULT Fetch(CBasePin& pin, int position, AM_MEDIA_TYPE** mediaType);
};

using CEnumMediaTypes = CEnumerator<IEnumMediaTypes, MediaTypeEnumTraits>;

#pragma once
// The answer of ISpecifyPropertyPages::GetPages: a list of page class identifiers in task memory,
// which the caller frees.

#include <cstddef>

#include "system/dshow.h"

// E_POINTER for a null pages; E_OUTOFMEMORY when the list cannot be allocated.
HRESULT HandOutPages(const CLSID* const* ids, size_t count, CAUUID* pages);

template <size_t N>
HRESULT HandOutPages(const CLSID* const (&ids)[N], CAUUID* pages) {
  return HandOutPages(ids, N, pages);
}

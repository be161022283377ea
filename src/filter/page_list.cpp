/*
 * Copies the identifiers behind a table of pointers into one task-memory array, leaving the count
 * zero if the allocation fails.
 */
#include "filter/page_list.h"

HRESULT HandOutPages(const CLSID* const* ids, size_t count, CAUUID* pages) {
  if (pages == nullptr) return E_POINTER;
  pages->cElems = 0;
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(count * sizeof(GUID)));
  if (pages->pElems == nullptr) return E_OUTOFMEMORY;
  for (size_t i = 0; i < count; ++i) pages->pElems[i] = *ids[i];
  pages->cElems = static_cast<ULONG>(count);
  return S_OK;
}

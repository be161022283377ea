/*
 * Asks an object for its property pages and shows them in one frame, stopping at the first call
 * that fails.
 */
#include "dshow_client/property_frame.h"

#include <ocidl.h>
#include <olectl.h>

HRESULT ShowPropertyFrame(HWND owner, IUnknown* object, const wchar_t* caption, LCID locale) {
  ISpecifyPropertyPages* specify = nullptr;
  HRESULT result =
      object->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&specify));
  if (FAILED(result)) return result;
  CAUUID pages{};
  result = specify->GetPages(&pages);
  specify->Release();
  if (FAILED(result)) return result;
  result = OleCreatePropertyFrame(owner, 0, 0, caption, 1, &object, pages.cElems, pages.pElems,
                                  locale, 0, nullptr);
  // GetPages allocates the array with the COM task allocator and leaves freeing it to the caller.
  CoTaskMemFree(pages.pElems);
  return result;
}

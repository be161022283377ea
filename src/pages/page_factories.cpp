/*
 * Creates the property pages for the class table. Each creation function names its page class and
 * passes the outer object on to Make, which holds the one allocation and its failure path for them
 * all.
 */
#include "pages/page_factories.h"

#include <new>
#include <utility>

#include "pages/camera_property_page.h"
#include "pages/exposure_property_page.h"
#include "pages/histogram_property_page.h"
#include "pages/misc_property_page.h"
#include "pages/rect_property_page.h"
#include "pages/size_property_page.h"

namespace {

// The non-throwing new turns a failed allocation of the page into a null return and E_OUTOFMEMORY.
// On success *result is left as the caller set it, and result itself may be null.
template <typename Page, typename... Arguments>
CUnknown* Make(HRESULT* result, Arguments&&... arguments) {
  CUnknown* page = new (std::nothrow) Page(std::forward<Arguments>(arguments)...);
  if (page == nullptr && result != nullptr) *result = E_OUTOFMEMORY;
  return page;
}

}  // namespace

CUnknown* CreateSizePropertyPage(IUnknown* outer, HRESULT* result) {
  return Make<CSizePropertyPage>(result, outer);
}

CUnknown* CreateHistogramPropertyPage(IUnknown* outer, HRESULT* result) {
  return Make<CHistogramPropertyPage>(result, outer);
}

// The Exposure page shows its translated dialog and holds the camera; its controls come with its
// own class.
CUnknown* CreateExposurePropertyPage(IUnknown* outer, HRESULT* result) {
  return Make<CExposurePropertyPage>(result, outer);
}

CUnknown* CreateMiscPropertyPage(IUnknown* outer, HRESULT* result) {
  return Make<CMiscPropertyPage>(result, outer);
}

CUnknown* CreateRoiPropertyPage(IUnknown* outer, HRESULT* result) {
  return Make<CRectPropertyPage>(result, outer);
}

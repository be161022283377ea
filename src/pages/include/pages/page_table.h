#pragma once
// What makes each of the module's five property pages: the object name it gives the kit, its
// dialog template and its title in the string table.

#include "resource_ids.h"

namespace pages {

struct PageDescription {
  const wchar_t* objectName;
  int dialogId;
  int titleId;
};

constexpr PageDescription kSizePage{L"RQ5500Size", IDD_SIZE_PAGE, IDS_SIZE_TITLE};
constexpr PageDescription kHistogramPage{L"RQ5500Histogram", IDD_HISTOGRAM_PAGE,
                                         IDS_HISTOGRAM_TITLE};
constexpr PageDescription kExposurePage{L"RQ5500Exposure", IDD_EXPOSURE_PAGE, IDS_EXPOSURE_TITLE};
constexpr PageDescription kMiscPage{L"RQ5500Misc", IDD_MISC_PAGE, IDS_MISC_TITLE};
constexpr PageDescription kRoiPage{L"RQ5500ROI", IDD_ROI_PAGE, IDS_ROI_TITLE};

}  // namespace pages

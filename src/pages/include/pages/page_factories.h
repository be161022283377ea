#pragma once
// The module's five property pages as class-table entries: registered name, class id and creation
// function of each, in the order the module's class table lists them after the filter (Size,
// Histogram, Exposure, Misc, ROI). The module's table takes them as they stand:
//
//   const CFactoryTemplate g_Templates[] = {
//       {L"RQ5500", &CLSID_RQ5500, <the filter's creation function>, nullptr, &<its setup>},
//       RQ5500_PAGE_FACTORY_TEMPLATES};
//
// Each creation function makes its page for the outer object (null when not aggregated); without
// memory it reports E_OUTOFMEMORY and makes none.

#include "kit/class_factory.h"
#include "rq5500/rq5500_page_ids.h"

CUnknown* CreateSizePropertyPage(IUnknown* outer, HRESULT* result);
CUnknown* CreateHistogramPropertyPage(IUnknown* outer, HRESULT* result);
CUnknown* CreateExposurePropertyPage(IUnknown* outer, HRESULT* result);
CUnknown* CreateMiscPropertyPage(IUnknown* outer, HRESULT* result);
CUnknown* CreateRoiPropertyPage(IUnknown* outer, HRESULT* result);

// clang-format off
#define RQ5500_PAGE_FACTORY_TEMPLATES                                                             \
  {L"RQ5500SizePage", &CLSID_RQ5500SizePage, CreateSizePropertyPage, nullptr, nullptr},           \
  {L"RQ5500HistogramPage", &CLSID_RQ5500HistogramPage, CreateHistogramPropertyPage, nullptr,      \
   nullptr},                                                                                      \
  {L"RQ5500ExposurePage", &CLSID_RQ5500ExposurePage, CreateExposurePropertyPage, nullptr,         \
   nullptr},                                                                                      \
  {L"RQ5500MiscPage", &CLSID_RQ5500MiscPage, CreateMiscPropertyPage, nullptr, nullptr},           \
  {L"RQ5500ROIPage", &CLSID_RQ5500ROIPage, CreateRoiPropertyPage, nullptr, nullptr}
// clang-format on

// The same entries as a table of their own, for code that serves the pages without the filter.
inline constexpr CFactoryTemplate kPageFactoryTemplates[] = {RQ5500_PAGE_FACTORY_TEMPLATES};
inline constexpr int kPageFactoryTemplateCount =
    sizeof kPageFactoryTemplates / sizeof kPageFactoryTemplates[0];

#pragma once
// The class identifiers of the five property pages, for the module's class table and the filter's
// and the pin's page lists; applications reach the pages through those lists, never by these ids.

#if defined(_WIN32)
#include <objbase.h>
#else
#include "host_sdk/com_host.h"  // the host build's own declarations of the same COM names
#endif

// {A11B9049-6D92-4E29-9E77-111A4E9DAFE4} "RQ5500SizePage"
DEFINE_GUID(CLSID_RQ5500SizePage, 0xa11b9049, 0x6d92, 0x4e29, 0x9e, 0x77, 0x11, 0x1a, 0x4e, 0x9d,
            0xaf, 0xe4);
// {EEB7E8AC-80EA-441D-9A1F-83832831DF67} "RQ5500HistogramPage"
DEFINE_GUID(CLSID_RQ5500HistogramPage, 0xeeb7e8ac, 0x80ea, 0x441d, 0x9a, 0x1f, 0x83, 0x83, 0x28,
            0x31, 0xdf, 0x67);
// {D64B9D2B-C538-4295-B13C-074BE43B17BA} "RQ5500ExposurePage"
DEFINE_GUID(CLSID_RQ5500ExposurePage, 0xd64b9d2b, 0xc538, 0x4295, 0xb1, 0x3c, 0x07, 0x4b, 0xe4,
            0x3b, 0x17, 0xba);
// {BCAA68FC-B41B-4636-84A1-EE13275B8A94} "RQ5500MiscPage"
DEFINE_GUID(CLSID_RQ5500MiscPage, 0xbcaa68fc, 0xb41b, 0x4636, 0x84, 0xa1, 0xee, 0x13, 0x27, 0x5b,
            0x8a, 0x94);
// {A89C4480-58F2-40AC-A5EA-AAC54F1BB10E} "RQ5500ROIPage"
DEFINE_GUID(CLSID_RQ5500ROIPage, 0xa89c4480, 0x58f2, 0x40ac, 0xa5, 0xea, 0xaa, 0xc5, 0x4f, 0x1b,
            0xb1, 0x0e);

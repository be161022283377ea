#pragma once
// A filter's registration data as a module declares it: the filter, its pins and their media
// types, in the layout the filter mapper's version-1 records use.

#include "system/dshow.h"

using AMOVIESETUP_MEDIATYPE = REGPINTYPES;
using AMOVIESETUP_PIN = REGFILTERPINS;

struct AMOVIESETUP_FILTER {
  const CLSID* clsID;
  const WCHAR* strName;
  DWORD dwMerit;
  UINT nPins;
  const AMOVIESETUP_PIN* lpPin;
};
